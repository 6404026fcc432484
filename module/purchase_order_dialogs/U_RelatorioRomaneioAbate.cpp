/*
 * Builds the carcass-by-carcass slaughter report of one or more lots, with a summary by species,
 * classification and typification and another by species alone. Three functions write the SQL with
 * one placeholder per lot, and a fourth binds the lot ids to those placeholders by name. The
 * report object either creates and opens its own queries from the lot ids or borrows three from
 * the caller, and both constructors end in monta, which lays out the bands. Hooks set there
 * compute the lot numbers, the user and the upper weight limit at print time.
 */
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"

#include <QStringList>
#include <tuple>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/RelatorioPincel.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

using framework::pincel;
using korva::db::Query;
using namespace korva::report;

namespace {

// The column lists in monta spell out the same format as literals, so a change here has to be
// repeated there.
const QString kPeso = QStringLiteral("##,###,##0.00");

QString u(const char* s) { return QString::fromUtf8(s); }

// ":ID_LOTE_ABATE, :ID_LOTE_ABATE_2, ..." for n lots.
QString parametrosLotes(int n) {
  // The first name carries no number and the following ones start at 2. LotesRomaneioAbate
  // rebuilds these names to bind the values, so the two must change together. A count below 1
  // still yields one placeholder, which keeps the IN list valid.
  QStringList p{QStringLiteral(":ID_LOTE_ABATE")};
  for (int i = 2; i <= n; ++i) p << QStringLiteral(":ID_LOTE_ABATE_%1").arg(i);
  return p.join(QStringLiteral(", "));
}

// The species in the plant's order: steers, bulls, heifers, cows, then the others.
const char* const kOrdemEspecie =
    "DECODE(E.DESCRICAO, 'NOVILLOS', 1, 'TOROS', 2, 'VAQUILLAS', 3, 'VACAS', 4, 5) ORDEM_ESPECIE";

}  // namespace

// Both variants are filled by position: the title, the product text of the footer, then the flags
// that monta tests. A member left out takes its default, and a new one inserted in the middle
// would shift the values here.
VarianteRomaneioAbate RomaneioAbateDetalhe() { return {QStringLiteral("Romaneio de Abate"), QString(), true}; }
VarianteRomaneioAbate RomaneioAbateAcerto() {
  return {QStringLiteral("Romaneo de Faena"), QStringLiteral("Morvelan - Sistemas Corporativos"), false, true};
}

// The inner query numbers the carcasses in weighing order across all the lots given, so the
// highest number is also the head count. The outer one derives the side numbers: carcass 1 has
// sides 1 and 2, carcass 3 has 2 * 3 - 1 = 5 and 6. Totals use OVER () and therefore repeat on
// every row, which lets the summary band and page header read them from whichever row is current.
QString sqlRomaneioAbate(int lotes) {
  // The species is an inner join, so a weighing without one is dropped; typification, weight
  // class, property and owner are left joins and come back null without losing the carcass. A
  // missing side weight counts as zero. The producer's name is taken from the lot's package
  // function, then the order, then the owner's record.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ X.*, DECODE(X.numero_carcaca, 1, 1, 2 * X.numero_carcaca - 1) seqbanda1,\n"
             "       DECODE(X.numero_carcaca, 1, 2, 2 * X.numero_carcaca) seqbanda2,\n"
             "       MAX(X.numero_carcaca) OVER () QUANTIDADE_CABECA,\n"
             "       SUM(X.PESO1) OVER () TOTAL_PESO1, SUM(X.PESO2) OVER () TOTAL_PESO2,\n"
             "       SUM(X.TOTAL) OVER () TOTAL_GERAL\n"
             "  FROM (\n"
             "SELECT ROW_NUMBER() OVER (ORDER BY CP.ID_CARCACA_PESAGEM, CP.CARCACA1) numero_carcaca,\n"
             "       CP.ID_CARCACA_PESAGEM,\n"
             "       DECODE(O.CODIGO_EMPRESA, 50, 'CENTRAL', 54, 'PLANTA 4', 55, 'PLANTA 5', 56, 'PLANTA 35', '') "
             "ESTABELECIMENTO,\n"
             "       SUBSTR(NVL(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),\n"
             "                  NVL(O.NOME_PECUARISTA, P.NOME)), 1, 100) PECUARISTA,\n"
             "       PR.DESCRICAO PROPRIEDADE, PR.ENDERECO, CI.NOME CIDADE, TO_CHAR(L.DATA, 'DD/MM/YYYY') DATA_ABATE,\n"
             "       L.NUMERO_LOTE LOTE, O.ID_ORDEM_COMPRA_GADO OC, IND.DESCRICAO MOEDA,\n"
             "       KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE, 1) CURRAL,\n"
             "       NVL(CP.PESO1, 0) PESO1, NVL(CP.PESO2, 0) PESO2, NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0) TOTAL,\n"
             "       E.DESCRICAO ESPECIE, T.DESCRICAO TIPIFICACAO, C.PESO_INICIAL, C.PESO_FINAL\n"
             "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
             "  LEFT JOIN KORVA_FIN.INDICE IND ON IND.CODIGO_INDICE = O.CODIGO_INDICE\n"
             "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
             "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL\n"
             "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
             "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
             "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
             "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
             "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
             " WHERE CP.ID_LOTE_ABATE IN (%1)\n"
             ") X\n"
             " ORDER BY X.numero_carcaca")
      .arg(parametrosLotes(lotes));
}

// By species, classification and typification. With the band declassification each carcass
// counts half a head and only its second side.
QString sqlResumoRomaneioAbate(int lotes) {
  // The half-head rule is read from the parameters of the order's company, and a company without a
  // parameter row counts as not using it. With sides of 120 and 118 kg a carcass normally adds 1
  // head and 238 kg; under the rule it adds 0.5 and 118, and the average of 118 / 0.5 = 236 is
  // still per whole head. The species totals repeat on each of its rows, where the group footer
  // reads them.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ X.*, ROUND(X.PESO / X.QUANTIDADE, 2) MEDIA,\n"
             "       SUM(X.QUANTIDADE) OVER (PARTITION BY X.ORDEM_ESPECIE, X.ESPECIE) QUANTIDADE_ESPECIE,\n"
             "       SUM(X.PESO) OVER (PARTITION BY X.ORDEM_ESPECIE, X.ESPECIE) PESO_ESPECIE,\n"
             "       ROUND(SUM(X.PESO) OVER (PARTITION BY X.ORDEM_ESPECIE, X.ESPECIE)\n"
             "             / SUM(X.QUANTIDADE) OVER (PARTITION BY X.ORDEM_ESPECIE, X.ESPECIE), 2) MEDIA_ESPECIE\n"
             "  FROM (\n"
             "SELECT E.DESCRICAO ESPECIE, C.DESCRICAO CLASSIFICACAO, T.DESCRICAO CG,\n"
             "       SUM(DECODE(NVL(PA.UTILIZA_DESCLASSIFICACAO_BANDA, 0), 1, 0.5, 1)) QUANTIDADE,\n"
             "       SUM(DECODE(NVL(PA.UTILIZA_DESCLASSIFICACAO_BANDA, 0), 1, NVL(CP.PESO2, 0),\n"
             "                  NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0))) PESO,\n"
             "       %2\n"
             "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
             "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
             "  LEFT JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
             "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
             "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
             "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
             " WHERE CP.ID_LOTE_ABATE IN (%1)\n"
             " GROUP BY E.DESCRICAO, C.DESCRICAO, T.DESCRICAO\n"
             ") X\n"
             " ORDER BY X.ORDEM_ESPECIE, X.ESPECIE, X.CLASSIFICACAO, X.CG")
      .arg(parametrosLotes(lotes), u(kOrdemEspecie));
}

// By species, every carcass one head with both sides, and the totals of all.
QString sqlResumoRomaneioAbate2(int lotes) {
  // The company parameters are not consulted here, so the two summaries can differ for the same
  // lots: ten carcasses are 10 heads here and 5 in the other one under the half-head rule. A group
  // exists only if it has a carcass, so the divisions never meet a zero quantity.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ X.*, ROUND(X.PESO / X.QUANTIDADE, 2) MEDIA,\n"
             "       SUM(X.QUANTIDADE) OVER () QUANTIDADE_ANIMAIS, SUM(X.PESO) OVER () PESO_TOTAL,\n"
             "       ROUND(SUM(X.PESO) OVER () / SUM(X.QUANTIDADE) OVER (), 2) MEDIA_TOTAL\n"
             "  FROM (\n"
             "SELECT E.DESCRICAO ESPECIE, COUNT(1) QUANTIDADE, SUM(NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0)) PESO,\n"
             "       %2\n"
             "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
             "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
             " WHERE CP.ID_LOTE_ABATE IN (%1)\n"
             " GROUP BY E.DESCRICAO\n"
             ") X\n"
             " ORDER BY X.ORDEM_ESPECIE, X.ESPECIE")
      .arg(parametrosLotes(lotes), u(kOrdemEspecie));
}

// Binds the lots by position: ids 70 and 85 go to ID_LOTE_ABATE and ID_LOTE_ABATE_2. It neither
// opens nor reopens the query, so it has to be called before Open.
void LotesRomaneioAbate(Query& q, const QList<double>& lotes) {
  for (int i = 0; i < lotes.size(); ++i) {
    const QString nome = i == 0 ? QStringLiteral("ID_LOTE_ABATE") : QStringLiteral("ID_LOTE_ABATE_%1").arg(i + 1);
    // A lot for which the query has no placeholder is skipped without notice, so the SQL must have
    // been written for at least as many lots as are bound.
    if (korva::db::Param* p = q.FindParam(nome)) p->SetValue(lotes.at(i));
  }
}

RelatorioRomaneioAbate::RelatorioRomaneioAbate(const QString& banco, const QList<double>& lotes,
                                               const VarianteRomaneioAbate& variante) {
  // An empty list still asks for one placeholder, because an IN list with nothing in it is not
  // valid SQL.
  const int n = std::max<int>(1, static_cast<int>(lotes.size()));
  // The three texts are written for the same count, so a single list of lots can fill each of
  // them. Their order is also that of the names and of the pointers assigned after the loop.
  const QString sql[3] = {sqlRomaneioAbate(n), sqlResumoRomaneioAbate(n), sqlResumoRomaneioAbate2(n)};
  const char* const nomes[3] = {"Q_RomaneioAbate", "Q_ResumoRomaneioAbate", "Q_ResumoRomaneioAbate2"};
  for (int i = 0; i < 3; ++i) {
    proprias_[i] = std::make_unique<Query>(banco);
    proprias_[i]->SetName(QString::fromLatin1(nomes[i]));
    proprias_[i]->SQL().SetText(sql[i]);
    // With no lots the binding call below does nothing, so the single placeholder is cleared
    // explicitly.
    if (lotes.isEmpty()) proprias_[i]->ParamByName(QStringLiteral("ID_LOTE_ABATE")).Clear();
    LotesRomaneioAbate(*proprias_[i], lotes);
    proprias_[i]->Open();
  }
  // The plain pointers only view the queries held in proprias_; they let monta and Vazio work the
  // same way for owned and borrowed queries.
  carcacas_ = proprias_[0].get();
  resumo_ = proprias_[1].get();
  resumo2_ = proprias_[2].get();
  monta(variante);
}

// Works over queries the caller owns, which must outlive this object. They are neither bound nor
// opened here, and they need the column names produced by the SQL functions above, since monta
// looks fields up by those names.
RelatorioRomaneioAbate::RelatorioRomaneioAbate(Query& carcacas, Query& resumo, Query& resumo2,
                                               const VarianteRomaneioAbate& variante)
    : carcacas_(&carcacas), resumo_(&resumo), resumo2_(&resumo2) {
  monta(variante);
}

// Defaulted here, where Query and Report are complete types, as unique_ptr needs them to be when
// it deletes its object.
RelatorioRomaneioAbate::~RelatorioRomaneioAbate() = default;

// The carcass query alone decides; the summaries are not looked at. A query that is not open
// counts as empty.
bool RelatorioRomaneioAbate::Vazio() const { return !carcacas_->Active() || carcacas_->IsEmpty(); }

// Needs the three query pointers set beforehand. The hooks capture the queries, elements and
// shared values they use but not this object, so they read no member at print time.
void RelatorioRomaneioAbate::monta(const VarianteRomaneioAbate& v) {
  report_ = std::make_unique<korva::report::Report>();
  korva::report::Report& r = *report_;
  r.Name = QStringLiteral("rbRelatorioRomaneioAbate");
  r.DocumentName = v.Titulo;
  r.PaperSize = QPageSize::A4;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = carcacas_;
  r.PrintIfEmpty = false;
  Query* q = carcacas_;

  // --- header: the logo, the title, the lot and the column heads on every page
  Band* h = r.AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 168);
  framework::Pincel c = pincel(h);
  Image* logo = c.poe<Image>(QStringLiteral("ppImage1"), 0, 0, 120, 50);
  Label* titulo = c.rotulo(QStringLiteral("ppLabelTitulo"), v.Titulo, 0, 14, h->Width());
  titulo->Align = Alignment::Center;
  titulo->Font.setPointSizeF(13);
  titulo->Height = 22;
  h->BeforePrint = [logo](Band&, bool&) { framework::carregaLogotipo(logo); };
  // Places a caption 96 wide and its value beside it. Left-column values are 330 wide and end at 0
  // + 96 + 330 = 426, short of the right column, which starts at 440.
  auto campo = [&](const char* rotulo, const char* nome, double x, double y) {
    c.rotulo(QStringLiteral("ppLabel%1").arg(u(nome)), u(rotulo), x, y, 96);
    return c.dado(QStringLiteral("ppDBText%1").arg(u(nome)), q, u(nome), x + 96, y, x == 0 ? 330 : 250);
  };
  campo("Estabelecimento:", "ESTABELECIMENTO", 0, 56);
  campo("Pecuarista:", "PECUARISTA", 0, 70);
  campo("Propriedade:", "PROPRIEDADE", 0, 84);
  campo("Endereço:", "ENDERECO", 0, 98);
  campo("Cidade:", "CIDADE", 0, 112);
  campo("Data de Abate:", "DATA_ABATE", 0, 126);
  // Several lots print their numbers together.
  c.rotulo(QStringLiteral("ppLabelLOTE"), QStringLiteral("Lote:"), 440, 56, 96);
  auto* lotes = c.poe<CalcText>(QStringLiteral("ppDBTextLOTE"), 536, 56, 210, 14);
  lotes->Font = c.normal;
  // The text is shared by two hooks: the report's BeforePrint fills it and this field reads it on
  // each page. A shared pointer is needed because a local string would be gone when the hooks run.
  auto numeros = std::make_shared<QString>();
  lotes->OnGetText = [numeros] { return *numeros; };
  campo("OC:", "OC", 440, 70);
  campo("Moeda:", "MOEDA", 440, 84);
  campo("Quantidade:", "QUANTIDADE_CABECA", 440, 98);
  campo("Curral:", "CURRAL", 440, 112);
  c.poe<Shape>(QStringLiteral("ppLineCabecalho1"), 0, 144, h->Width(), 1, Shape::HorizontalLine);
  c.poe<Shape>(QStringLiteral("ppLineCabecalho2"), 0, 164, h->Width(), 1, Shape::HorizontalLine);

  Band* d = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 15);
  const double fim = framework::colunas(h, 148, d, q, QStringLiteral("ppCarcaca"),
                                        {{"Categoria", "ESPECIE", 110, "", false},
                                         {"CG", "TIPIFICACAO", 100, "", false},
                                         {"Banda Um", "seqbanda1", 64, "0000", true},
                                         {"Kilos", "PESO1", 70, "##,###,##0.00", true},
                                         {"Banda Dois", "seqbanda2", 72, "0000", true},
                                         {"Kilos", "PESO2", 70, "##,###,##0.00", true},
                                         {"Total", "TOTAL", 80, "##,###,##0.00", true},
                                         {"Desde", "PESO_INICIAL", 70, "##,###,##0.00", true}});
  // The last column is drawn by hand because its text is computed; colunas returns the left edge
  // where it goes, so head and value stay aligned if the widths above change.
  pincel(h).rotulo(QStringLiteral("ppLabelAte"), QStringLiteral("Até"), fim, 148, 66)->Align = Alignment::Right;
  // A class without an upper bound shows a dash, or 0 where the variant says so.
  auto* ate = pincel(d).poe<CalcText>(QStringLiteral("ppDBTextAte"), fim, 1, 66, 14);
  ate->Font = pincel(d).normal;
  ate->Align = Alignment::Right;
  const bool zero = v.ZeroSemLimite;
  // The null test comes first: a carcass without a weight class has no PESO_FINAL through the left
  // join and prints blank. Past that, a limit of 270 prints as a weight, while 1500 lies above
  // 999.98 and is treated as no limit.
  ate->OnGetText = [q, zero]() -> QString {
    const korva::db::Field& f = q->FieldByName(QStringLiteral("PESO_FINAL"));
    if (f.IsNull()) return QString();
    if (ComparaValor(kCasasValor, f.AsFloat(), 999.98) > 0)
      return zero ? korva::db::Field::formatFloat(kPeso, 0) : QStringLiteral("  -    ");
    return korva::db::Field::formatFloat(kPeso, f.AsFloat());
  };

  // --- summary: totals of both sides and the two summaries
  Band* s = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 26);
  framework::Pincel t = pincel(s);
  t.poe<Shape>(QStringLiteral("ppLineTotal"), 0, 2, s->Width(), 1, Shape::HorizontalLine);
  t.rotulo(QStringLiteral("ppLabelTotal"), QStringLiteral("TOTAL"), 0, 6, 100);
  // Lefts and widths are worked out by hand from the columns above: 110 + 100 + 64 = 274 for the
  // first side, 274 + 70 + 72 = 416 for the second and 416 + 70 = 486 for the total, each 4
  // narrower than its column. Changing a column width means changing these too.
  for (const auto& [campoTotal, x, w] : {std::tuple{"TOTAL_PESO1", 274.0, 66.0}, std::tuple{"TOTAL_PESO2", 416.0, 66.0},
                                        std::tuple{"TOTAL_GERAL", 486.0, 76.0}})
    t.dado(QStringLiteral("ppDBCalc%1").arg(u(campoTotal)), q, u(campoTotal), x, 6, w, kPeso, Alignment::Right)->Font =
        t.negrito;

  // By species, classification and typification, with the species' totals.
  {
    SubReport* sub = framework::subRelatorio(s, QStringLiteral("ppSubReportResumo"), 26, resumo_, QString(),
                                             {{"Espécie", "ESPECIE", 130, "", false},
                                              {"Classificação Kg", "CLASSIFICACAO", 150, "", false},
                                              {"CG", "CG", 100, "", false},
                                              {"Quantidade", "QUANTIDADE", 80, "##,###,##0.0", true},
                                              {"Peso", "PESO", 90, "##,###,##0.00", true},
                                              {"Média", "MEDIA", 80, "##,###,##0.00", true}});
    // The group breaks when ESPECIE changes between rows, so it relies on the query sorting by
    // species before classification; otherwise a species would print its total more than once.
    Group* g = sub->report().AddGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("ESPECIE"), 0, 18);
    framework::Pincel f = pincel(g->Footer);
    f.rotulo(QStringLiteral("ppLabelTotalEspecie"), QStringLiteral("Total"), 130, 2, 100);
    // The footer figures sit under Quantidade, Peso and Média: 130 + 150 + 100 = 380, then 460 and
    // 550. They are read from the query and not added up here.
    const std::tuple<const char*, const char*, double, double> totais[] = {
        {"QUANTIDADE_ESPECIE", "##,###,##0.0", 380, 76},
        {"PESO_ESPECIE", "##,###,##0.00", 460, 86},
        {"MEDIA_ESPECIE", "##,###,##0.00", 550, 76}};
    for (const auto& [nome, formato, x, w] : totais)
      f.dado(QStringLiteral("ppDBCalc%1").arg(u(nome)), resumo_, u(nome), x, 2, w, u(formato), Alignment::Right)->Font =
          f.negrito;
  }
  // By species, and all the carcasses.
  {
    SubReport* sub = framework::subRelatorio(s, QStringLiteral("ppSubReportResumo2"), 26, resumo2_, QString(),
                                             {{"Espécie", "ESPECIE", 130, "", false},
                                              {"Quantidade", "QUANTIDADE", 80, "##,###,##0", true},
                                              {"Peso", "PESO", 90, "##,###,##0.00", true},
                                              {"Média", "MEDIA", 80, "##,###,##0.00", true}});
    Band* su = sub->report().AddBand(BandKind::Summary, QStringLiteral("ppSummaryBandResumo2"), 52);
    framework::Pincel f = pincel(su);
    f.poe<Shape>(QStringLiteral("ppLineResumo2"), 0, 2, 380, 1, Shape::HorizontalLine);
    const char* const totais[][4] = {{"Quantidade de Animais", "QUANTIDADE_ANIMAIS", "##,###,##0", ""},
                                     {"Total", "PESO_TOTAL", "##,###,##0.00", "Kg"},
                                     {"Média", "MEDIA_TOTAL", "##,###,##0.00", "Kg"}};
    // Three rows 15 apart, at 6, 21 and 36, have to fit in the band's height of 52; a fourth would
    // need a taller band.
    double y = 6;
    for (const auto& [rotulo, nome, formato, unidade] : totais) {
      f.rotulo(QStringLiteral("ppLabel%1").arg(u(nome)), u(rotulo), 0, y, 150);
      f.dado(QStringLiteral("ppDBText%1").arg(u(nome)), resumo2_, u(nome), 150, y, 110, u(formato), Alignment::Right);
      f.rotulo(QStringLiteral("ppLabelUnidade%1").arg(u(nome)), u(unidade), 264, y, 30, false);
      y += 15;
    }
  }

  // --- footer
  Band* p = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 20);
  framework::Pincel rp = pincel(p);
  rp.poe<Shape>(QStringLiteral("ppLineRodape"), 0, 0, p->Width(), 1, Shape::HorizontalLine);
  // The product text and the issue date share the position 0, 4, so a variant that asks for both
  // would print one over the other.
  if (!v.Produto.isEmpty()) rp.rotulo(QStringLiteral("ppLabelProduto"), v.Produto, 0, 4, 240);
  if (v.Emissao) {
    auto* emissao = rp.poe<SysData>(QStringLiteral("ppSystemVariableEmissao"), 0, 4, 180, 14, SysData::DateTime);
    emissao->Prefix = QStringLiteral("Emissão: ");
    emissao->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    emissao->Font = rp.normal;
    auto* pagina = rp.poe<SysData>(QStringLiteral("ppSystemVariablePagina"), 280, 4, 160, 14, SysData::PageNumberOfCount);
    pagina->Prefix = QStringLiteral("Página ");
    pagina->Font = rp.normal;
  }
  Label* usuario = rp.rotulo(QStringLiteral("ppLabel106"), QString(), 480, 4, p->Width() - 480, false);
  usuario->Align = Alignment::Right;

  // Runs before the pages, so the lot numbers are ready when the first page header asks for them.
  r.BeforePrint = [usuario, numeros, q](korva::report::Report&) {
    usuario->Caption = QStringLiteral("Usuário: ") + UsuarioAtual();
    // The lot numbers in the order their weighings print, each once.
    QStringList lista;
    // Without an open query the loop is skipped and the Lote field stays blank.
    if (q->Active()) {
      for (q->First(); !q->Eof(); q->Next()) {
        const QString n = q->FieldByName(QStringLiteral("LOTE")).AsString();
        // Compared against the whole list and not just the previous row, so lots 12, 15, 12 in
        // weighing order print as 12, 15.
        if (!lista.contains(n)) lista << n;
      }
      // Puts the cursor back on the first carcass, since the report prints from this same query
      // and the loop has left it at the end.
      q->First();
    }
    *numeros = lista.join(QStringLiteral(", "));
  };
}
