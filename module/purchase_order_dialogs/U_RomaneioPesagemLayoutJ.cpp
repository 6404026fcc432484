#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutJ.h"

#include <QDate>
#include <utility>
#include <vector>

#include "module/core/Rotinas.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemSQL.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/textprint/TextPrinter.h"

using korva::db::Field;
using korva::db::Query;
using korva::textprint::expandido;
using korva::textprint::negrito;

namespace romaneio {

namespace {

// The weight of a carcass, whole and after its discount.
const char* const kTotal = "(CP.PESO1 + NVL(CP.PESO2, 0))";
// A percentage, with a missing one counted as 0. Without the NVL, a carcass with no recorded
// discount would get null discounted weights.
const char* const kDesconto = "NVL(CP.PERCENTUAL_DESCONTO_PESO, 0)";
// PA supplies no column to the queries here, yet its inner join affects the result: a company
// without a PARAMETROS row gives an empty list, and a second row for it would repeat each carcass.
// The slaughter sequence, typification and weight class are optional through their left joins.
const char* const kJuncoes =
    "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
    "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
    "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "  JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
    "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
    "  LEFT JOIN KORVA_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = CP.ID_REGISTRO_ABATE\n"
    "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
    "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
    " WHERE CP.ID_LOTE_ABATE = :ID_LOTE_ABATE\n";


class LayoutJ {
public:
  LayoutJ(korva::textprint::TextPrinter& p, double lote, bool layoutI) : p_(p), lote_(lote), i_(layoutI) {}

  void compoe() {
    // Only the lot and its purchase order are required. The left joins let the header print with
    // blanks when the company, rancher, buyer, farm or city is missing. The print date comes from
    // the database server's clock, and the user is the one of the database session.
    cabecalho_.SQL().SetText(QStringLiteral(
        "SELECT /*PRG# 3362*/ EM.RAZAO_SOCIAL RAZAO_EMPRESA, L.NUMERO_LOTE LOTE, TRUNC(SYSDATE) DATA_IMPRESSA,\n"
        "       O.DATA_ABATE, P.NOME PECUARISTA, TRIM(USER) USUARIO, A.NOME ASSESSOR, PR.DESCRICAO FAZENDA,\n"
        "       CI.NOME CIDADE, O.ID_ORDEM_COMPRA_GADO CONTRATO\n"
        "  FROM KORVA_PEC.LOTE_ABATE L\n"
        "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "  LEFT JOIN KORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
        "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
        "  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR\n"
        "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL\n"
        "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
        " WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE"));
    cabecalho_.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(lote_);
    cabecalho_.Open();
    if (i_) {
      // Layout I's rancher, farm and city: the header rows of the lot being listed.
      lote_cabecalho_.SQL().SetText(sqlCabecalhoLote());
      lote_cabecalho_.ParamByName(QStringLiteral("id_lote_abate")).SetAsFloat(lote_);
      lote_cabecalho_.Open();
    }
    cabecalho();
    carcacas();
    resumo();
  }

private:
  // The width matches the 90 columns that the document entry points request from Documento.
  void regua() { p_.Imp(linha_, 1, RepeteCaractere(QLatin1Char('-'), 90)); }

  // Lines 1 to 7; the line counter is then 8.
  void cabecalho() {
    const Query& c = cabecalho_;
    // With no header row, the title and the rule still print and the counter still ends at 8, so
    // the tables keep their place.
    const bool vazio = c.IsEmpty();
    p_.ImpF(1, 2, vazio ? QString() : Texto(c, "RAZAO_EMPRESA"), expandido);
    p_.ImpF(2, 25, QStringLiteral("ROMANEIO DE ABATE"), expandido);
    if (!vazio) {
      // i_ is tested first because in the full layout lote_cabecalho_ was never opened. In layout
      // I, a lot without a row there prints blank names; it does not fall back to those of the
      // other query.
      const bool doLote = i_ && !lote_cabecalho_.IsEmpty();
      const QString pecuarista = i_ ? (doLote ? Texto(lote_cabecalho_, "Pecuarista") : QString()) : Texto(c, "PECUARISTA");
      const QString fazenda = i_ ? (doLote ? Texto(lote_cabecalho_, "Propriedade Rural") : QString()) : Texto(c, "FAZENDA");
      const QString cidade = i_ ? (doLote ? Texto(lote_cabecalho_, "Cidade") : QString()) : Texto(c, "CIDADE");
      p_.Imp(3, 1, QStringLiteral("LOTE......:"));
      p_.Imp(3, 13, Formata("00000", Numero(c, "LOTE")));
      p_.Imp(3, 20, QStringLiteral("DATA:"));
      p_.Imp(3, 27, Data(c, "DATA_ABATE"));
      p_.Imp(3, 50, QStringLiteral("IMPRESSO EM:"));
      p_.Imp(3, 63, Data(c, "DATA_IMPRESSA"));
      p_.Imp(4, 1, QStringLiteral("PECUARISTA:"));
      // Names are cut to the room they have: 36 characters from column 13 end at column 48, before
      // the label at 50.
      p_.Imp(4, 13, pecuarista.left(36));
      p_.Imp(4, 50, QStringLiteral("USUARIO....:"));
      p_.Imp(4, 63, Texto(c, "USUARIO"));
      p_.Imp(5, 1, QStringLiteral("FAZENDA...:"));
      p_.Imp(5, 13, fazenda.left(36));
      p_.Imp(5, 50, QStringLiteral("CIDADE.....:"));
      p_.Imp(5, 63, cidade.left(24));
      p_.Imp(6, 1, QStringLiteral("COMPRADOR.:"));
      p_.Imp(6, 13, Texto(c, "ASSESSOR").left(36));
      p_.Imp(6, 50, QStringLiteral("CONTRATO...:"));
      p_.Imp(6, 63, Texto(c, "CONTRATO"));
    }
    linha_ = 7;
    regua();
    linha_ = 8;
  }

  void quebra() {
    if (linha_ < 64) return;
    p_.Novapagina();
    p_.Imp(1, 1, QString());
    cabecalho();
  }

  void carcacas() {
    Query q(QStringLiteral("Data_Base"));
    // Each side and the total are discounted and rounded separately, so the printed sides may not
    // add up to the printed total. With sides of 120.50 and 118.30 and a 3% discount, the sides
    // become 116.88 and 114.75, which add to 231.63, while the total is 238.80 - 7.16 = 231.64.
    // The arroba figure divides that discounted total by 15, here 15.44, in both layouts.
    q.SQL().SetText(QStringLiteral(
                        "SELECT /*PRG# 3362*/ RA.SEQUENCIA_ABATE, E.DESCRICAO ESPECIE, CP.PESO1, CP.PESO2, %1 PESO_TOTAL,\n"
                        "       CP.PESO1 - ROUND(CP.PESO1 * %2 / 100, 2) PESO1_DESCONTADO,\n"
                        "       NVL(CP.PESO2, 0) - ROUND(NVL(CP.PESO2, 0) * %2 / 100, 2) PESO2_DESCONTADO,\n"
                        "       %1 - ROUND(%1 * %2 / 100, 2) PESO_TOTAL_DESCONTADO,\n"
                        "       ROUND((%1 - ROUND(%1 * %2 / 100, 2)) / 15, 2) PESO_ARROBA,\n"
                        "       T.DESCRICAO CLASSIFICACAO, C.DESCRICAO FAIXA_PESO\n%3"
                        " ORDER BY RA.SEQUENCIA_ABATE, CP.ID_CARCACA_PESAGEM")
                        .arg(QLatin1String(kTotal), QLatin1String(kDesconto), QLatin1String(kJuncoes)));
    q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(lote_);
    q.Open();

    linha_ = 8;
    auto titulo = [this](int coluna, const char* t, bool forte = false) {
      p_.ImpF(linha_, coluna, QString::fromLatin1(t), forte ? korva::textprint::Estilos(negrito) : korva::textprint::Estilos());
    };
    titulo(1, "SEQ");
    titulo(5, "DESCRICAO");
    titulo(15, "BANDA1");
    titulo(22, "BANDA2");
    titulo(29, "PESO");
    if (i_) {
      titulo(36, "@/CAB");
      titulo(44, "CLASSIFICACAO");
    } else {
      // Bold tells the discounted BANDA1, BANDA2 and PESO apart from the whole weights, which
      // carry the same titles.
      titulo(36, "BANDA1", true);
      titulo(43, "BANDA2", true);
      titulo(50, "PESO", true);
      titulo(57, "@/CAB");
      titulo(63, "DESTINO");
      titulo(73, "CLASSIFICACAO");
    }
    ++linha_;
    regua();
    ++linha_;
    for (q.First(); !q.Eof(); q.Next()) {
      p_.Imp(linha_, 1, Formata("000", Numero(q, "SEQUENCIA_ABATE")));
      p_.Imp(linha_, 5, Texto(q, "ESPECIE").left(10));
      p_.Imp(linha_, 15, Formata("000.00", Numero(q, "PESO1")));
      p_.Imp(linha_, 22, Formata("000.00", Numero(q, "PESO2")));
      p_.Imp(linha_, 29, Formata("000.00", Numero(q, "PESO_TOTAL")));
      if (i_) {
        p_.Imp(linha_, 36, Formata("00.00", Numero(q, "PESO_ARROBA")));
        p_.Imp(linha_, 44, Texto(q, "FAIXA_PESO").left(17));
      } else {
        p_.ImpF(linha_, 36, Formata("000.00", Numero(q, "PESO1_DESCONTADO")), negrito);
        p_.ImpF(linha_, 43, Formata("000.00", Numero(q, "PESO2_DESCONTADO")), negrito);
        p_.ImpF(linha_, 50, Formata("000.00", Numero(q, "PESO_TOTAL_DESCONTADO")), negrito);
        p_.Imp(linha_, 57, Formata("00.00", Numero(q, "PESO_ARROBA")));
        // The field names and the printed titles differ here: CLASSIFICACAO holds the typification
        // and goes under DESTINO, while FAIXA_PESO holds the weight class and goes under
        // CLASSIFICACAO. The summary query names the same two descriptions DESTINO and
        // CLASSIFICACAO.
        p_.Imp(linha_, 63, Texto(q, "CLASSIFICACAO").left(9));
        p_.Imp(linha_, 73, Texto(q, "FAIXA_PESO").left(17));
      }
      ++linha_;
      quebra();
    }
    regua();
    ++linha_;
  }

  void resumo() {
    Query q(QStringLiteral("Data_Base"));
    // The discount percentage is part of the grouping, so one rate applies to a group's whole
    // weight and carcasses with different rates stay on separate rows. The loss is rounded once
    // per group, so it can differ by cents from the carcass table: two carcasses of 238.80 at 3%
    // give 477.60 - 14.33 = 463.27 here, against 2 * 231.64 = 463.28 there. The average in arrobas
    // is taken from the already rounded average in kilos.
    q.SQL().SetText(QStringLiteral(
                        "SELECT /*PRG# 3362*/ X.*, SUM(X.QTDE_CABECAS) OVER () QTDE_CABECAS_TOTAL,\n"
                        "       SUM(X.PESO_BRUTO) OVER () PESO_BRUTO_TOTAL,\n"
                        "       SUM(X.PESO_BRUTO) OVER () - SUM(X.PESO_LIQUIDO) OVER () QUEBRA_PESO_TOTAL,\n"
                        "       SUM(X.PESO_LIQUIDO) OVER () PESO_LIQUIDO_TOTAL,\n"
                        "       ROUND(SUM(X.PESO_LIQUIDO) OVER () / SUM(X.QTDE_CABECAS) OVER (), 2) MEDIA_KG_TOTAL\n"
                        "  FROM (SELECT Y.*, Y.PESO_BRUTO - Y.QUEBRA_PESO PESO_LIQUIDO,\n"
                        "               ROUND((Y.PESO_BRUTO - Y.QUEBRA_PESO) / Y.QTDE_CABECAS, 2) MEDIA_KG,\n"
                        "               ROUND(ROUND((Y.PESO_BRUTO - Y.QUEBRA_PESO) / Y.QTDE_CABECAS, 2) / 15, 2) MEDIA_KG_ARROBA\n"
                        "          FROM (SELECT E.DESCRICAO ESPECIE, T.DESCRICAO DESTINO, C.DESCRICAO CLASSIFICACAO,\n"
                        "                       %2 DESCONTO, COUNT(1) QTDE_CABECAS, SUM(%1) PESO_BRUTO,\n"
                        "                       ROUND(SUM(%1) * %2 / 100, 2) QUEBRA_PESO\n%3"
                        "                 GROUP BY E.DESCRICAO, T.DESCRICAO, C.DESCRICAO, %2) Y) X\n"
                        " ORDER BY X.ESPECIE, X.DESTINO, X.CLASSIFICACAO, X.DESCONTO")
                        .arg(QLatin1String(kTotal), QLatin1String(kDesconto), QLatin1String(kJuncoes)));
    q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(lote_);
    q.Open();

    quebra();
    ++linha_;
    p_.ImpF(linha_, 36, QStringLiteral("RESUMO DO ROMANEIO"), negrito);
    ++linha_;
    // The row code below repeats these column numbers, so moving a title means moving its figures
    // in the same layout branch.
    const std::vector<std::pair<int, const char*>> titulos =
        i_ ? std::vector<std::pair<int, const char*>>{{1, "ESPECIE"}, {9, "CLASSIFICACAO"}, {27, "CBCS"}, {32, "PESO BRUTO"},
                                                      {46, "@"}, {54, "MED. KG"}, {62, "MED. @"}}
           : std::vector<std::pair<int, const char*>>{{1, "ESPECIE"}, {9, "DESTINO"}, {19, "CLASSIFICACAO"}, {37, "CBCS"},
                                                      {42, "PESO BRUTO"}, {54, "QUEBRA"}, {62, "PESO LIQUIDO"},
                                                      {76, "MED. KG"}, {84, "MED. @"}};
    for (const auto& [coluna, t] : titulos) p_.Imp(linha_, coluna, QString::fromLatin1(t));
    ++linha_;
    for (q.First(); !q.Eof(); q.Next()) {
      quebra();
      p_.Imp(linha_, 1, Texto(q, "ESPECIE").left(8));
      if (i_) {
        p_.Imp(linha_, 9, Texto(q, "CLASSIFICACAO").left(17));
        p_.Imp(linha_, 27, Formata("0000", Numero(q, "QTDE_CABECAS")));
        p_.Imp(linha_, 32, Formata("0000.00", Numero(q, "PESO_BRUTO")));
        p_.Imp(linha_, 46, Formata("00.00", Numero(q, "PESO_BRUTO") / 15));
        p_.Imp(linha_, 54, Formata("000.00", Numero(q, "MEDIA_KG")));
        p_.Imp(linha_, 62, Formata("00.00", Numero(q, "MEDIA_KG_ARROBA")));
      } else {
        p_.Imp(linha_, 9, Texto(q, "DESTINO").left(9));
        p_.Imp(linha_, 19, Texto(q, "CLASSIFICACAO").left(17));
        p_.Imp(linha_, 37, Formata("0000", Numero(q, "QTDE_CABECAS")));
        p_.Imp(linha_, 42, Formata("0000.00", Numero(q, "PESO_BRUTO")));
        p_.Imp(linha_, 54, Formata("000.00", Numero(q, "QUEBRA_PESO")));
        p_.Imp(linha_, 62, Formata("0000.00", Numero(q, "PESO_LIQUIDO")));
        p_.Imp(linha_, 76, Formata("000.00", Numero(q, "MEDIA_KG")));
        p_.Imp(linha_, 84, Formata("00.00", Numero(q, "MEDIA_KG_ARROBA")));
      }
      ++linha_;
    }
    regua();
    ++linha_;
    // After the last row linha_ can be 64. The rule is then printed there, and this check moves
    // the total line to a new page.
    quebra();
    const bool vazio = q.IsEmpty();
    // The loop has left the query past its last row. The overall totals are the same on each row,
    // so returning to the first is enough to read them; an empty lot prints zeros.
    if (!vazio) q.First();
    auto total = [&](const char* campo) { return vazio ? 0.0 : Numero(q, campo); };
    if (i_) {
      p_.ImpF(linha_, 9, QStringLiteral("TOTAL:"), negrito);
      p_.Imp(linha_, 27, Formata("0000", total("QTDE_CABECAS_TOTAL")));
      p_.Imp(linha_, 32, Formata("0000.00", total("PESO_BRUTO_TOTAL")));
      p_.Imp(linha_, 46, Formata("00.00", total("PESO_BRUTO_TOTAL") / 15));
      p_.Imp(linha_, 54, Formata("000.00", total("MEDIA_KG_TOTAL")));
      // The query has no overall average in arrobas, so it is derived from the rounded average in
      // kilos: 231.64 / 15 prints as 15.44.
      p_.Imp(linha_, 62, Formata("00.00", total("MEDIA_KG_TOTAL") / 15));
    } else {
      p_.ImpF(linha_, 19, QStringLiteral("TOTAL:"), negrito);
      p_.Imp(linha_, 37, Formata("0000", total("QTDE_CABECAS_TOTAL")));
      p_.Imp(linha_, 42, Formata("0000.00", total("PESO_BRUTO_TOTAL")));
      p_.Imp(linha_, 54, Formata("000.00", total("QUEBRA_PESO_TOTAL")));
      p_.Imp(linha_, 62, Formata("0000.00", total("PESO_LIQUIDO_TOTAL")));
      p_.Imp(linha_, 76, Formata("000.00", total("MEDIA_KG_TOTAL")));
    }
  }

  korva::textprint::TextPrinter& p_;
  double lote_;
  bool i_;
  // Stays open for the whole run, since each page break prints the header from it again.
  Query cabecalho_{QStringLiteral("Data_Base")};
  Query lote_cabecalho_{QStringLiteral("Data_Base")};
  // The list's own state.
  int linha_ = 1;
};

}  // namespace

// Needs a document that is already open and leaves it open. layoutI selects the short form.
void ComporLayoutJ(korva::textprint::TextPrinter& impressora, double idLoteAbate, bool layoutI) {
  LayoutJ(impressora, idLoteAbate, layoutI).compoe();
}

}  // namespace romaneio

void ImprimeRomaneioLayoutJ(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                            double idLoteAbate) {
  // Capturing by reference works because Documento composes during this call, while the parameters
  // are still alive.
  romaneio::Documento(impressora, 90, true, imprime, arquivo,
                      [&] { romaneio::ComporLayoutJ(impressora, idLoteAbate, false); });
}
