/*
 * Lays out the slaughter report as a tree of bands, groups and sub-reports bound to queries the
 * caller supplies. The carcass query drives the pages and feeds the title, the species groups and
 * the closing lot totals, while sub-reports in the summary band print the other queries. Computed
 * texts are made by hooks that run at print time, after the building function has returned. One of
 * these hooks reopens three detail queries for the species about to print, so the lists nested in
 * its header show that species.
 */
#include "module/purchase_order_dialogs/U_RelatorioLayoutM.h"

#include <tuple>

#include "module/core/U_KORVA.h"
#include "module/framework/RelatorioPincel.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

using framework::pincel;
using framework::subRelatorio;
using korva::db::Query;
using namespace korva::report;

namespace {

// Two decimals serve the kilograms but also Valor@ and Total@ of the classification list, so a
// change here reaches those columns too.
const char* const kKg = "##,###,##0.00";
const char* const kArroba = "##,###,##0.000";

// Captions and field names here hold accents, such as Média@, and must be decoded as UTF-8 to
// match the names the queries return.
QString u(const char* s) { return QString::fromUtf8(s); }

// Runs a query again for new parameter values. It closes first so that Open executes the statement
// afresh; parameters not listed keep the value they had.
void reabre(Query* q, std::initializer_list<std::pair<const char*, QVariant>> parametros) {
  q->Close();
  for (const auto& [nome, valor] : parametros) q->ParamByName(u(nome)).SetValue(valor);
  q->Open();
}

// Five totals in a row: heads, kilograms, arrobas, arrobas per head and kilograms per head.
void totais(Band* b, const QString& prefixo, Query* ds, double topo, const char* cabecas, const char* kg,
            const char* arrobas, const char* mediaArroba, const char* mediaKg) {
  framework::Pincel c = pincel(b);
  // Each entry gives caption, field, format, left edge and caption width; the value starts where
  // the caption ends. Total @ begins at 268 with a caption of 42, so its value runs from 310 to
  // 376, clear of the next caption at 384.
  const std::tuple<const char*, const char*, const char*, double, double> campos[] = {
      {"Qtd. de Animais:", cabecas, "", 0, 82},         {"Total Kg:", kg, kKg, 146, 46},
      {"Total @:", arrobas, kArroba, 268, 42},          {"Média por cabeça @:", mediaArroba, kArroba, 384, 102},
      {"Média Kg:", mediaKg, kKg, 560, 50}};
  // The index and the caller's prefix form the element names, ppEspecieRotulo0 and ppEspecieTotal0
  // for instance, so the species footer and the lot band can both use this row without sharing
  // names.
  int i = 0;
  for (const auto& [rotulo, campo, formato, x, w] : campos) {
    c.rotulo(QStringLiteral("%1Rotulo%2").arg(prefixo).arg(i), u(rotulo), x, topo, w);
    c.dado(QStringLiteral("%1Total%2").arg(prefixo).arg(i), ds, u(campo), x + w, topo, 66, u(formato),
           Alignment::Right);
    ++i;
  }
}

// A sub-report of one dataset with a summary band of the given height for its totals.
Band* comResumo(SubReport* s, double altura) {
  return s->report().AddBand(BandKind::Summary, s->report().Name + QStringLiteral("Resumo"), altura);
}

}  // namespace

// The returned report does not own the queries: the hooks keep plain pointers to them, so the
// caller has to keep the queries alive until the last printing is done.
std::unique_ptr<Report> CriaLayoutM(const ConsultasLayoutM& q) {
  auto relatorio = std::make_unique<Report>();
  Report& r = *relatorio;
  r.Name = QStringLiteral("ppLayout_M");
  r.DocumentName = QStringLiteral("Romaneio de Abate");
  r.PaperSize = QPageSize::A4;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = q.LayoutM;
  r.PrintIfEmpty = false;
  Query* m = q.LayoutM;

  // --- title: the logo and the lot
  Band* t = r.AddBand(BandKind::Title, QStringLiteral("ppTitleBand1"), 158);
  framework::Pincel c = pincel(t);
  Image* logo = c.poe<Image>(QStringLiteral("ppImageLayoutM"), 0, 0, 120, 50);
  Label* titulo = c.rotulo(QStringLiteral("ppLabelTitulo"), QStringLiteral("Romaneio de Abate"), 0, 14, t->Width());
  titulo->Align = Alignment::Center;
  titulo->Font.setPointSizeF(13);
  titulo->Height = 22;
  // Caption, field, left, top and value width. Captions take 70, so Lote at 480 shows its number
  // from 550 to 700; rows are 14 apart, from 56 to 126.
  const std::tuple<const char*, const char*, double, double, double> cabecalho[] = {
      {"Pecuarista:", "PECUARISTA", 0, 56, 360},   {"Lote:", "NUMERO_LOTE", 480, 56, 150},
      {"Propriedade:", "PROPRIEDADE", 0, 70, 360}, {"OC:", "ID_ORDEM_COMPRA_GADO", 480, 70, 150},
      {"Cidade:", "CIDADE", 0, 84, 240},           {"UF:", "UF", 330, 84, 40},
      {"Data:", "DATA_INICIO", 480, 84, 150},      {"Quantidade:", "QUANTIDADE_CABECA", 0, 98, 120},
      {"Hora:", "HORA_INICIO", 480, 98, 150},      {"Espécie:", "ESPECIE_TEXTO", 0, 112, 620},
      {"Destino:", "DESTINO", 0, 126, 620}};
  for (const auto& [rotulo, campo, x, y, w] : cabecalho) {
    c.rotulo(QStringLiteral("ppLabel%1").arg(u(campo)), u(rotulo), x, y, 70);
    c.dado(QStringLiteral("ppDBText%1").arg(u(campo)), m, u(campo), x + 70, y, w);
  }
  c.rotulo(QStringLiteral("ppLabelOBSERVACOES"), QStringLiteral("OBS:"), 0, 140, 70);
  c.dado(QStringLiteral("ppDBTextOBSERVACOES"), m, QStringLiteral("OBSERVACOES"), 70, 140, t->Width() - 70);

  // --- one group per species: its carcasses and their totals
  Group* g = r.AddGroup(QStringLiteral("ppGroupEspecie"), QStringLiteral("ID_ESPECIE_GADO"), 40, 36);
  // The group breaks when the species id changes from one row to the next, so the query must
  // deliver the carcasses of a species together, or that species would get several headers and
  // footers.
  framework::Pincel gh = pincel(g->Header);
  auto* especie = gh.poe<CalcText>(QStringLiteral("ppEspecie"), 0, 4, 400, 14);
  especie->Font = gh.negrito;
  // Evaluated as the header prints, since the text joins two fields of the current row: id 4 with
  // species VACAS reads 4 - VACAS.
  especie->OnGetText = [m] {
    return m->FieldByName(QStringLiteral("ID_ESPECIE_GADO")).AsString() + QStringLiteral(" - ") +
           m->FieldByName(QStringLiteral("ESPECIE")).AsString();
  };
  Band* d = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 14);
  framework::colunas(g->Header, 22, d, m, QStringLiteral("ppCarcaca"),
                     {{"Seq", "NUMERO_CARCACA", 50, "", true},
                      {"Produto", "ESPECIE", 200, "", false},
                      {"Peso A", "PESO1", 90, kKg, true},
                      {"Peso B", "PESO2", 90, kKg, true},
                      {"Peso Liquído", "PESO_TOTAL", 100, kKg, true},
                      {"Peso @", "ARROBA_TOTAL", 100, kArroba, true}});
  pincel(g->Footer).poe<Shape>(QStringLiteral("ppLineEspecie"), 0, 4, g->Footer->Width(), 1, Shape::HorizontalLine);
  // These totals are columns of the carcass query, not sums made by the report, so the row current
  // at the footer must already carry the figures of its species.
  totais(g->Footer, QStringLiteral("ppEspecie"), m, 10, "QTD_ANIMAL_ESP", "PESO_KG_ESP", "PESO_ARROBA_ESP",
         "MEDIA_ARROBA_ESP", "MEDIA_KG_ESP");

  // --- summary
  Band* s = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 4);
  const double largura = s->Width();

  // Per species of the lot: its totals, then its classification, typification and quality in
  // the weighing range, re-queried as the species prints.
  SubReport* porEspecie = pincel(s).poe<SubReport>(QStringLiteral("ppSubReportTotalGeral"), 0, 0, largura, 0);
  {
    Report& rr = porEspecie->report();
    rr.Name = QStringLiteral("ppSubReportTotalGeral");
    rr.DataSet = q.TotalGeral;
    // The species totals print from a group header without a detail band: each new ID_ESPECIE_GADO
    // produces one header holding heads, values and the three nested lists.
    Group* ge = rr.AddGroup(QStringLiteral("ppGroupTotalGeral"), QStringLiteral("ID_ESPECIE_GADO"), 50, 0);
    Band* h = ge->Header;
    h->Name = QStringLiteral("ppGroupHeaderBand2");
    framework::Pincel p = pincel(h);
    p.poe<Shape>(QStringLiteral("ppLineTotalGeral"), 0, 2, largura, 1, Shape::HorizontalLine);
    framework::colunas(h, 6, h, q.TotalGeral, QStringLiteral("ppTotalGeral"),
                       {{"Espécie", "ESPECIE", 200, "", false},
                        {"Total Kg", "TOTAL_KG", 100, kKg, true},
                        {"Cabeças", "CABECAS", 80, "", true},
                        {"Média Kg", "MEDIA_KG", 100, kKg, true},
                        {"Média @", "MEDIA_ARROBA", 100, kArroba, true},
                        {"Total @", "TOTAL_ARROBA", 100, kArroba, true}});
    // colunas placed the fields on the title line: move them below it.
    for (const auto& e : h->Elements())
      if (e->Name.startsWith(QStringLiteral("ppTotalGeralCampo"))) e->Top = 22;
    Band* classi = comResumo(subRelatorio(h, QStringLiteral("ppSubReportClassificacao"), 40, q.Classificacao,
                                QStringLiteral("Classificação"),
                                {{"Classificação", "CLASSIFICACAO", 170, "", false},
                                 {"Qtd", "Qtd", 70, "##,###,##0.0", true},
                                 {"Peso", "Peso", 90, kKg, true},
                                 {"Média", "Média", 80, kKg, true},
                                 {"Média@", "Média@", 80, kArroba, true},
                                 {"Valor@", "Valor@", 80, kKg, true},
                                 {"Total@", "Total@", 100, kKg, true}}),
                             18);
    {
      framework::Pincel cp = pincel(classi);
      cp.rotulo(QStringLiteral("ppLabelTotalProduto"), QStringLiteral("Total Produto:"), 0, 2, 120);
      // Placed under the Total@ column: the columns before it take 170, 70, 90, 80, 80 and 80,
      // which makes 570, and the width is the column's 100 less 4.
      auto* total = cp.poe<CalcText>(QStringLiteral("ppTotalProduto"), 570, 2, 96, 14);
      total->Font = cp.negrito;
      total->Align = Alignment::Right;
      Query* cq = q.Classificacao;
      // The sum is made at print time by walking the classification query, because that query is
      // reopened for each species. Rows of 10.50 and 20.25 give 30.75; an empty list gives zero.
      total->OnGetText = [cq] {
        double soma = 0;
        // The walk moves the same cursor the sub-report prints from, so the record number is kept
        // first and restored afterwards. Zero or less means there is no record to go back to.
        const int atual = cq->RecNo();
        for (cq->First(); !cq->Eof(); cq->Next()) soma += cq->FieldByName(QStringLiteral("Total@")).AsFloat();
        if (atual > 0) cq->SetRecNo(atual);
        return korva::db::Field::formatFloat(u(kKg), soma);
      };
    }
    subRelatorio(h, QStringLiteral("ppSubReportTipificacao"), 40, q.Tipificacao,
                 QStringLiteral("Tipificação"),
                 {{"Tipificação", "TIPIFICACAO", 200, "", false},
                  {"Qtd", "Qtd", 70, "##,###,##0.0", true},
                  {"Peso", "Peso", 90, kKg, true}});
    subRelatorio(h, QStringLiteral("ppSubReportQualidade"), 40, q.Qualidade, QStringLiteral("Qualidade"),
                 {{"Qualidade", "QUALIDADE", 200, "", false},
                  {"Qtd", "Qtd", 70, "##,###,##0.0", true},
                  {"Peso", "Peso", 90, kKg, true},
                  {"Média", "Média", 80, kKg, true}});
    Query* lm = m;
    // Copies the struct of pointers, because q refers to the caller's object and the hook runs
    // after this function has returned.
    ConsultasLayoutM cs = q;
    // Runs before the species header and its nested lists print; without it the lists would still
    // hold the rows of the previous species.
    h->BeforePrint = [cs, lm](Band&, bool&) {
      const QVariant lote = lm->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant();
      const QVariant especie = cs.TotalGeral->FieldByName(QStringLiteral("ID_ESPECIE_GADO")).AsVariant();
      const QVariant primeira = lm->FieldByName(QStringLiteral("primeira_cabeca")).AsVariant();
      const QVariant ultima = lm->FieldByName(QStringLiteral("ultima_cabeca")).AsVariant();
      // The classification is bound by lot and species alone, while typification and quality below
      // are also given the range from primeira_cabeca to ultima_cabeca.
      reabre(cs.Classificacao, {{"id_lote_abate", lote}, {"id_especie_gado", especie}});
      for (Query* x : {cs.Tipificacao, cs.Qualidade})
        reabre(x, {{"id_lote_abate", lote},
                   {"id_especie_gado", especie},
                   {"primeira_cabeca", primeira},
                   {"ultima_cabeca", ultima}});
    };
  }

  // The lot's price rows of the order's weight type.
  SubReport* totalGeral = pincel(s).poe<SubReport>(QStringLiteral("ppSubReportTotalGeralClassi"), 0, 0, largura, 0);
  {
    Report& rr = totalGeral->report();
    rr.Name = QStringLiteral("ppSubReportTotalGeralClassi");
    rr.DataSet = q.TotalGeral_Classi;
    Band* b = rr.AddBand(BandKind::Detail, QStringLiteral("ppDetailTotalGeralClassi"), 22);
    framework::Pincel p = pincel(b);
    p.poe<Shape>(QStringLiteral("ppLineTotalGeralClassi"), 0, 2, largura, 1, Shape::HorizontalLine);
    p.rotulo(QStringLiteral("ppLabelTotalGeral"), QStringLiteral("Total Geral:"), 0, 6, 170);
    p.dado(QStringLiteral("ppTotalGeralCabecas"), q.TotalGeral_Classi, QStringLiteral("CABECAS"), 170, 6, 66,
           u("##,###,##0.0"), Alignment::Right)->Font = p.negrito;
    p.dado(QStringLiteral("ppTotalGeralPeso"), q.TotalGeral_Classi, QStringLiteral("PESO"), 240, 6, 86, u(kKg),
           Alignment::Right)->Font = p.negrito;
    p.dado(QStringLiteral("ppTotalGeralArrobas"), q.TotalGeral_Classi, QStringLiteral("ARROBAS"), 330, 6, 86,
           u(kArroba), Alignment::Right)->Font = p.negrito;
  }

  // The value of each kind of animal, and the list's.
  Band* animais = comResumo(subRelatorio(s, QStringLiteral("ppSubReportAnimais"), 0, q.Animais_Detalhe, QString(),
                                         {{"Animal", "Animal", 200, "", false},
                                          {"Valor T.", "Valor T.", 120, kArroba, true}}),
                            18);
  {
    framework::Pincel p = pincel(animais);
    p.rotulo(QStringLiteral("ppLabelTotalRomaneio"), QStringLiteral("Total Romaneio"), 0, 2, 150);
    // TOTAL_ROMANEIO is read from a row of the list's own query, so that row has to carry the
    // grand total. Left 200 and width 116 put it under Valor T.
    p.dado(QStringLiteral("ppTotalRomaneio"), q.Animais_Detalhe, QStringLiteral("TOTAL_ROMANEIO"), 200, 2, 116,
           u(kArroba), Alignment::Right)->Font = p.negrito;
  }

  // The condemned carcasses; without any the totals read zero and the separator goes.
  Band* condenados = comResumo(subRelatorio(s, QStringLiteral("ppSubReportCondenados"), 0, q.Condenados,
                                  QStringLiteral("Condenados"),
                                  {{"Classificação", "CLASSIFICACAO", 170, "", false},
                                   {"Espécie", "ESPECIE", 130, "", false},
                                   {"Tipificação", "TIPIFICACAO", 130, "", false},
                                   {"Qtd", "QTD", 60, "", true},
                                   {"Peso", "PESO", 90, kKg, true},
                                   {"Media@", "Media@", 80, kArroba, true}}),
                               22);
  {
    framework::Pincel p = pincel(condenados);
    Shape* separador = p.poe<Shape>(QStringLiteral("ppLineCondenados"), 0, 2, largura, 1, Shape::HorizontalLine);
    p.rotulo(QStringLiteral("ppLabelTotalCondenados"), QStringLiteral("Total Condenados:"), 0, 6, 170);
    // Plain labels rather than bound fields, because they must show zeros when there is no row to
    // read. They start empty and the hook below fills them; 430 is the sum of 170, 130 and 130,
    // the left edge of Qtd.
    Label* qtd = p.rotulo(QStringLiteral("ppTotalCondenadosQtd"), QString(), 430, 6, 56);
    qtd->Align = Alignment::Right;
    Label* peso = p.rotulo(QStringLiteral("ppTotalCondenadosPeso"), QString(), 490, 6, 86);
    peso->Align = Alignment::Right;
    Query* cq = q.Condenados;
    condenados->BeforePrint = [cq, separador, qtd, peso](Band&, bool&) {
      // A closed query counts as empty too, so no field is read without a row. Otherwise both
      // totals come from the current row, which has to carry them for the whole list.
      const bool vazio = !cq->Active() || cq->IsEmpty();
      separador->Visible = !vazio;
      qtd->Caption = vazio ? QStringLiteral("0") : cq->FieldByName(QStringLiteral("TOTAL_QTD")).AsString();
      peso->Caption = vazio ? QStringLiteral("0,0")
                            : korva::db::Field::formatFloat(u(kKg), cq->FieldByName(QStringLiteral("TOTAL_PESO")).AsFloat());
    };
  }

  // The whole lot, last: a sub-report without data prints its band once, below the others.
  SubReport* lote = pincel(s).poe<SubReport>(QStringLiteral("ppSubReportLote"), 0, 0, largura, 0);
  lote->report().Name = QStringLiteral("ppSubReportLote");
  Band* fim = lote->report().AddBand(BandKind::Detail, QStringLiteral("ppDetailLote"), 30);
  pincel(fim).poe<Shape>(QStringLiteral("ppLineLote"), 0, 4, largura, 1, Shape::HorizontalLine);
  totais(fim, QStringLiteral("ppLote"), m, 10, "QUANTIDADE_CABECA", "TOTAL_GERAL", "TOTAL_GERAL_ARROBA",
         "TOTAL_MEDIA_ARROBA", "TOTAL_GERAL_MEDIA");

  // --- footer
  Band* f = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 20);
  framework::Pincel rp = pincel(f);
  rp.poe<Shape>(QStringLiteral("ppLineRodape"), 0, 0, f->Width(), 1, Shape::HorizontalLine);
  auto* emissao = rp.poe<SysData>(QStringLiteral("ppSystemVariableEmissao"), 0, 4, 180, 14, SysData::DateTime);
  emissao->Prefix = QStringLiteral("Emissão: ");
  emissao->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  emissao->Font = rp.normal;
  auto* pagina = rp.poe<SysData>(QStringLiteral("ppSystemVariablePagina"), 300, 4, 100, 14, SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Pag.: ");
  pagina->Font = rp.normal;
  rp.rotulo(QStringLiteral("ppLabelNomeUsuario"), QStringLiteral("Nome Usuário:"), 480, 4, 80);
  Label* usuario = rp.rotulo(QStringLiteral("ppNomeUsuario"), QString(), 560, 4, f->Width() - 560, false);

  // Runs when the report is printed, so the footer names the user of that moment and not the one
  // who built the layout. A logo the caller has made invisible is not loaded.
  r.BeforePrint = [logo, usuario](Report&) {
    if (logo->Visible) framework::carregaLogotipo(logo);
    usuario->Caption = UsuarioAtual();
  };
  return relatorio;
}
