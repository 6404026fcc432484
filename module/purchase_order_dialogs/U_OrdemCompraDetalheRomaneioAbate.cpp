/*
 * Prints the slaughter report of one lot: a line per weighed carcass, then a summary with the
 * slaughter by species, the lot's weights and yields, the negotiation and the occurrences. The
 * constructor creates the four queries and lays out the report once; each preview binds the lot to
 * them, reopens them and prints from that same layout. The arithmetic is done in the SQL, and the
 * heading and the lot's figures are repeated on each carcass row, so the title, the detail and the
 * weights block all read QRelatorio. The other three blocks are sub-reports on their own queries,
 * with species totals that the SQL has already summed.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRomaneioAbate.h"

#include <tuple>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/CriaConsulta.h"
#include "module/framework/RelatorioPincel.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

using framework::Pincel;
using framework::pincel;
using korva::db::Query;
using namespace korva::report;

namespace {

// Two decimals with a thousands separator; the negotiation block also uses this mask for its money
// columns.
const char* const kPeso = "#,##0.00";

// Captions and SQL here hold accented letters in UTF-8, such as 'FÊMEA', so they must be decoded
// as UTF-8 to reach the database and the paper intact.
QString u(const char* s) { return QString::fromUtf8(s); }

// A percentage with two decimals followed by " %"; "0 %" when the divisor is not positive.
QString percentual(const char* dividendo, const char* divisor) {
  // Both arguments are pasted as raw SQL text, so a dividend that is a sum or a difference needs
  // its own parentheses; without them only its last term would be divided. A null divisor fails
  // the test and also gives '0 %'. For 5000 over 9600 the ratio rounds to 52.08, printed with the
  // decimal sign of the database session because the mask uses D and G. The result is text, so the
  // report places it without a numeric mask.
  return QStringLiteral("CASE WHEN %2 > 0 THEN TO_CHAR(ROUND(%1 / %2 * 100, 2), 'FM999G999G990D00') || ' %' "
                        "ELSE '0 %' END")
      .arg(u(dividendo), u(divisor));
}
// A weight per head with two decimals.
QString media(const char* peso) {
  // The expression names N.CABECAS, so it works only in a statement that joins the lot's figures
  // under the alias N. A weight of 5400 over 20 heads gives 270, and a lot without slaughter
  // records gives 0 instead of a division by zero.
  return QStringLiteral("CASE WHEN N.CABECAS > 0 THEN ROUND(%1 / N.CABECAS, 2) ELSE 0 END").arg(u(peso));
}

// The lot's figures, one row: farm, scale and carcass weights, heads, rendering, loss.
QString sqlNumerosLote() {
  // The carcass, rendering and discount sums and the head count are separate scalar subqueries,
  // because joining those tables directly would multiply the weights by one another's rows.
  // Example: farm weight 10000, discounts 50 and plant gross 9600 give a farm net of 9950 and a
  // QUEBRA of 400, since the loss compares the two gross weights. QUEBRA is negative when the
  // plant scale shows more than the farm did, and 0 when there is no farm weight. CABECAS counts
  // slaughter records, weighed or not.
  return u("SELECT F.*, CASE WHEN F.PESO_PROPRIEDADE_BRUTO > 0 THEN F.PESO_PROPRIEDADE_BRUTO - F.PESO_FRIGORIFICO_BRUTO\n"
           "                 ELSE 0 END QUEBRA\n"
           "  FROM (SELECT L2.ID_LOTE_ABATE, NVL(L2.PESO_FAZENDA, 0) PESO_PROPRIEDADE_BRUTO,\n"
           // Without a farm weight there is nothing to discount from.
           "               CASE WHEN NVL(L2.PESO_FAZENDA, 0) > 0 THEN L2.PESO_FAZENDA\n"
           "                    - NVL((SELECT SUM(RO.DESCONTO_QUILOS) FROM KORVA_PEC.REGISTRO_ABATE R2\n"
           "                             JOIN KORVA_PEC.REGISTRO_ABATE_OCORRENCIA RO ON RO.ID_REGISTRO_ABATE = R2.ID_REGISTRO_ABATE\n"
           "                            WHERE R2.ID_LOTE_ABATE = L2.ID_LOTE_ABATE), 0)\n"
           "                    ELSE 0 END PESO_PROPRIEDADE_LIQUIDO,\n"
           "               NVL(B.PESO_BRUTO, 0) PESO_FRIGORIFICO_BRUTO, NVL(B.PESO_LIQUIDO, 0) PESO_FRIGORIFICO_LIQUIDO,\n"
           // A carcass with a side not weighed adds nothing to the lot's weight.
           "               NVL((SELECT SUM(C2.PESO1 + C2.PESO2) FROM KORVA_PEC.REGISTRO_ABATE R2\n"
           "                      JOIN KORVA_PEC.CARCACA_PESAGEM C2 ON C2.ID_REGISTRO_ABATE = R2.ID_REGISTRO_ABATE\n"
           "                     WHERE R2.ID_LOTE_ABATE = L2.ID_LOTE_ABATE), 0) PESO_CARCACAS,\n"
           "               NVL((SELECT SUM(C2.PESO1 + C2.PESO2) FROM KORVA_PEC.REGISTRO_ABATE R2\n"
           "                      JOIN KORVA_PEC.CARCACA_PESAGEM C2 ON C2.ID_REGISTRO_ABATE = R2.ID_REGISTRO_ABATE\n"
           "                      JOIN KORVA_PEC.TIPIFICACAO_GADO T2 ON T2.ID_TIPIFICACAO_GADO = C2.ID_TIPIFICACAO_GADO\n"
           "                     WHERE R2.ID_LOTE_ABATE = L2.ID_LOTE_ABATE AND T2.GRAXARIA = 1), 0) PESO_GRAXARIA,\n"
           "               (SELECT COUNT(1) FROM KORVA_PEC.REGISTRO_ABATE R2 WHERE R2.ID_LOTE_ABATE = L2.ID_LOTE_ABATE) CABECAS\n"
           "          FROM KORVA_PEC.LOTE_ABATE L2\n"
           "          LEFT JOIN KORVA_PEC.V_CARCACA_PESAGEM_BALANCAO B ON B.ID_LOTE_ABATE = L2.ID_LOTE_ABATE\n"
           "         WHERE L2.ID_LOTE_ABATE = :id_lote_abate) F");
}

// The join to CARCACA_PESAGEM is an inner one, so an animal without a weighing gets no line, while
// the left joins keep a carcass whose age, finish, quality or chamber is not filled in.
// Occurrences are tested with EXISTS, so an animal with three of them still prints once. The CASE
// tests around code and description avoid a lone ' - ' when the record is absent. The plant yield
// leaves rendering out: carcasses 5200, rendering 200 and plant net 10000 give 50 percent; the
// farm yield uses the full carcass weight.
QString sqlRelatorio() {
  return u("SELECT /*PRG# 3363*/ O.ID_ORDEM_COMPRA_GADO, L.DATA DATA_ABATE, L.SEQUENCIA, L.NUMERO_LOTE,\n"
           "       LPAD(EF.CODIGO_ENTIDADE, 8, '0') || ' - ' || EF.NOME NOME_FORNECEDOR,\n"
           "       CASE WHEN EA.ID_ENTIDADE IS NOT NULL THEN LPAD(EA.CODIGO_ENTIDADE, 8, '0') || ' - ' || EA.NOME END NOME_ASSESSOR,\n"
           "       SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), 1, 200) PROCEDENCIA,\n"
           "       KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS(L.ID_LOTE_ABATE) NOTAS_PRODUTOR,\n"
           "       KORVA_PEC.PKG_REGISTRO_ABATE.GTA_LOTE_ABATE(O.ID_ORDEM_COMPRA_GADO, L.ID_LOTE_ABATE, 0) GTAS,\n"
           "       RA.SEQUENCIA_ABATE, NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0) PESO_CARCACA,\n"
           "       CASE WHEN EG.SEXO = 'F' THEN 'FÊMEA' ELSE 'MACHO' END SEXO,\n"
           "       CASE WHEN I.ID_IDADE IS NOT NULL THEN I.ID_IDADE || ' - ' || I.DESCRICAO END IDADE,\n"
           "       T.DESCRICAO TIPIFICACAO,\n"
           "       CASE WHEN Q.ID_QUALIDADE_CARCACA IS NOT NULL THEN Q.ID_QUALIDADE_CARCACA || ' - ' || Q.DESCRICAO END QUALIDADE,\n"
           "       C.DESCRICAO CLASSIFICACAO_PESAGEM, D.DESCRICAO DESTINO,\n"
           "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE_OCORRENCIA RO\n"
           "                          WHERE RO.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE) THEN 'Sim' ELSE 'Não' END OCORRENCIA,\n"
           "       CASE WHEN CA.ID_CAMARA IS NOT NULL THEN CA.ID_CAMARA || ' - ' || CA.DESCRICAO END CAMARA,\n"
           "       N.PESO_PROPRIEDADE_BRUTO, N.PESO_PROPRIEDADE_LIQUIDO, N.PESO_FRIGORIFICO_BRUTO, N.PESO_FRIGORIFICO_LIQUIDO,\n"
           "       N.QUEBRA, N.PESO_CARCACAS, N.PESO_CARCACAS PESO_CARCACAS_LIQUIDO, N.CABECAS, N.PESO_GRAXARIA,\n") +
         percentual("(N.PESO_CARCACAS - N.PESO_GRAXARIA)", "N.PESO_FRIGORIFICO_LIQUIDO") +
         u(" RENDIMENTO_FRIGORIFICO,\n       ") + percentual("N.PESO_CARCACAS", "N.PESO_PROPRIEDADE_LIQUIDO") +
         u(" RENDIMENTO_PROPRIEDADE,\n       ") + media("N.PESO_PROPRIEDADE_LIQUIDO") + u(" MEDIA_PROPRIEDADE,\n       ") +
         media("N.PESO_FRIGORIFICO_LIQUIDO") + u(" MEDIA_FRIGORIFICO,\n       ") + media("N.PESO_CARCACAS") +
         u(" MEDIA_ABATE,\n       ") + media("N.QUEBRA") + u(" MEDIA_QUEBRA,\n       ") +
         percentual("N.QUEBRA", "N.PESO_PROPRIEDADE_BRUTO") +
         u(" PERCENTUAL_QUEBRA\n"
           "  FROM KORVA_PEC.REGISTRO_ABATE RA\n"
           "  JOIN KORVA_PEC.CARCACA_PESAGEM CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE\n"
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = RA.ID_LOTE_ABATE\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
           "  JOIN KORVA_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
           "  LEFT JOIN KORVA_VEN.ENTIDADE EA ON EA.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR\n"
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
           "  LEFT JOIN KORVA_PEC.IDADE_GADO I ON I.ID_IDADE = RA.ID_IDADE\n"
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
           "  LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = T.ID_DESTINO_ABATE\n"
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = CP.ID_QUALIDADE_CARCACA\n"
           "  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EN ON EN.ID_ENDERECO_ALMOXARIFADO = CP.ID_ENDERECO_ALMOXARIFADO\n"
           "  LEFT JOIN KORVA_MAT.CAMARA CA ON CA.ID_CAMARA = EN.ID_CAMARA\n"
           "  JOIN (") +
         sqlNumerosLote() +
         u(") N ON N.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
           " WHERE RA.ID_LOTE_ABATE = :id_lote_abate\n"
           " ORDER BY RA.SEQUENCIA_ABATE, RA.ID_REGISTRO_ABATE");
}

// The lot's dead-weight price lines, with the heads and weight of their species.
const char* const kResumoAbate =
    "SELECT /*PRG# 3363*/ X.*, SUM(X.QUANTIDADE) OVER (PARTITION BY X.ID_ESPECIE_GADO) TOTAL_QUANTIDADE,\n"
    "       SUM(X.PESO_LIQUIDO) OVER (PARTITION BY X.ID_ESPECIE_GADO) TOTAL_PESO\n"
    "  FROM (SELECT P.ID_ESPECIE_GADO, E.DESCRICAO ESPECIE, D.DESCRICAO DESTINO, C.DESCRICAO CLASSIFICACAO,\n"
    "               Q.DESCRICAO QUALIDADE, I.DESCRICAO IDADE, NVL(P.QUANTIDADE, 0) QUANTIDADE,\n"
    "               NVL(P.PESO_LIQUIDO, 0) PESO_LIQUIDO, P.ID_LOTE_ABATE_PRECO\n"
    "          FROM KORVA_PEC.LOTE_ABATE_PRECO P\n"
    "          JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO\n"
    "          LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = P.ID_DESTINO_ABATE\n"
    "          LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM\n"
    "          LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA\n"
    "          LEFT JOIN KORVA_PEC.IDADE_GADO I ON I.ID_IDADE = P.ID_IDADE\n"
    "         WHERE P.ID_LOTE_ABATE = :id_lote_abate AND P.TIPO_PESO = 'M') X\n"
    " ORDER BY X.ESPECIE, X.ID_ESPECIE_GADO, X.DESTINO, X.CLASSIFICACAO, X.QUALIDADE, X.IDADE, X.ID_LOTE_ABATE_PRECO";

// The lot's price lines of the order's weight type grouped by invoice species, destination and
// unit price, with their Funrural and Fundesa; only for companies that group them so.
const char* const kNegociacao =
    "SELECT /*PRG# 3363*/ Y.*, Y.VALOR_BRUTO - Y.VALOR_FUNRURAL - Y.VALOR_FUNDESA VALOR_LIQUIDO,\n"
    "       SUM(Y.QUANTIDADE_CABECA) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_CABECAS,\n"
    "       SUM(Y.PESO_LIQUIDO) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_PESO_LIQUIDO,\n"
    "       SUM(Y.VALOR_BRUTO) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_VALOR_BRUTO,\n"
    "       SUM(Y.VALOR_FUNRURAL) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_VALOR_FUNRURAL,\n"
    "       SUM(Y.VALOR_FUNDESA) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_VALOR_FUNDESA,\n"
    "       SUM(Y.VALOR_BRUTO - Y.VALOR_FUNRURAL - Y.VALOR_FUNDESA) OVER (PARTITION BY Y.ID_ESPECIE_GADO) TOTAL_VALOR_LIQUIDO\n"
    "  FROM (SELECT X.*, ROUND(X.VALOR_BRUTO * X.ALIQUOTA / 100, 2) VALOR_FUNRURAL,\n"
    "               X.QUANTIDADE_CABECA * X.FUNDESA VALOR_FUNDESA,\n"
    "               'R$ ' || TO_CHAR(X.FUNDESA, 'FM90.00') FUNDESA_CABECA,\n"
    "               TO_CHAR(X.ALIQUOTA, 'FM90.00') || '%' ALIQUOTA_FUNRURAL\n"
    "          FROM (SELECT 'Negociação ' || CASE WHEN NVL(O.PESO_MORTO, 0) = 1 THEN 'Peso de Carcaça (Morto)'\n"
    "                                             ELSE 'Peso Vivo' END DESCRICAO_NEGOCIACAO,\n"
    "                       CASE WHEN " SQL_DIVISOR_UNIDADE_COMPRA("O.CODIGO_EMPRESA") " = 15 THEN '@' ELSE 'KG' END UNIDADE_COMPRA,\n"
    "                       NVL(P.ID_ESPECIE_GADO_NOTA, P.ID_ESPECIE_GADO) ID_ESPECIE_GADO, E.DESCRICAO ESPECIE,\n"
    "                       D.DESCRICAO DESTINO, P.VALOR_UNITARIO,\n"
    "                       SUM(NVL(P.QUANTIDADE, 0)) QUANTIDADE_CABECA, SUM(NVL(P.PESO, 0)) PESO_BRUTO,\n"
    "                       SUM(NVL(P.DESCONTO_PESO, 0)) DESCONTO_PESO, SUM(NVL(P.PESO_LIQUIDO, 0)) PESO_LIQUIDO,\n"
    "                       ROUND(P.VALOR_UNITARIO * SUM(NVL(P.PESO_LIQUIDO, 0)) / " SQL_DIVISOR_UNIDADE_COMPRA("O.CODIGO_EMPRESA") ",\n"
    "                             2) VALOR_BRUTO,\n"
    "                       KORVA_PEC.PKG_PARAMETROS.ALIQUTA_FUNRURAL_PECUARISTA(O.ID_ORDEM_COMPRA_GADO) ALIQUOTA,\n"
    "                       KORVA_PEC.PKG_PARAMETROS.VALOR_FUNDESA_CABECA(O.ID_ORDEM_COMPRA_GADO,\n"
    "                                                                     NVL(P.ID_ESPECIE_GADO_NOTA, P.ID_ESPECIE_GADO)) FUNDESA\n"
    "                  FROM KORVA_PEC.LOTE_ABATE_PRECO P\n"
    "                  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
    "                  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "                  JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"

    "                  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = NVL(P.ID_ESPECIE_GADO_NOTA, P.ID_ESPECIE_GADO)\n"
    "                  LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = P.ID_DESTINO_ABATE\n"
    "                 WHERE P.ID_LOTE_ABATE = :id_lote_abate AND NVL(PA.AGRUPAR_ITENS_VALOR_UNITARIO, 0) = 1\n"
    "                   AND P.TIPO_PESO = CASE WHEN NVL(O.PESO_MORTO, 0) = 1 THEN 'M' ELSE 'V' END\n"
    "                   AND NVL(P.PESO, 0) > 0\n"
    "                 GROUP BY O.ID_ORDEM_COMPRA_GADO, O.PESO_MORTO, O.CODIGO_EMPRESA,\n"
    "                          NVL(P.ID_ESPECIE_GADO_NOTA, P.ID_ESPECIE_GADO), E.DESCRICAO, D.DESCRICAO, P.VALOR_UNITARIO) X) Y\n"
    " ORDER BY Y.ESPECIE, Y.ID_ESPECIE_GADO, Y.DESTINO, Y.VALOR_UNITARIO";

// The lot's slaughter occurrences that discount kilos.
const char* const kOcorrencias =
    "SELECT /*PRG# 3363*/ X.*, SUM(X.DESCONTO_QUILOS) OVER (PARTITION BY X.ID_ESPECIE_GADO) TOTAL_DESCONTO_QUILOS\n"
    "  FROM (SELECT RA.SEQUENCIA_ABATE, CP.ID_ESPECIE_GADO, E.DESCRICAO ESPECIE, OA.ID_OCORRENCIA_ABATE OCORRENCIA,\n"
    "               OA.DESCRICAO, NVL(RO.DESCONTO_QUILOS, 0) DESCONTO_QUILOS, RO.ID_REGISTRO_ABATE_OCORRENCIA\n"
    "          FROM KORVA_PEC.REGISTRO_ABATE RA\n"
    "          JOIN KORVA_PEC.REGISTRO_ABATE_OCORRENCIA RO ON RO.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE\n"
    "          JOIN KORVA_PEC.OCORRENCIA_ABATE OA ON OA.ID_OCORRENCIA_ABATE = RO.ID_OCORRENCIA_ABATE\n"
    "          LEFT JOIN KORVA_PEC.CARCACA_PESAGEM CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE\n"
    "          LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
    "         WHERE RA.ID_LOTE_ABATE = :id_lote_abate AND OA.DESCONTO_QUILO > 0) X\n"
    " ORDER BY X.ESPECIE, X.ID_ESPECIE_GADO, X.SEQUENCIA_ABATE, X.ID_REGISTRO_ABATE_OCORRENCIA";

// A block of a sub-report grouped by species: the rows, and per species a footer with the
// caption "Total" and the given totals under their columns (prefix + "Campo" + index).
void totaisPorEspecie(SubReport* s, const QString& campoEspecie,
                      std::initializer_list<std::tuple<int, const char*, const char*>> totais) {
  // The sub-report's name is the prefix of the names of its elements, so it must be the one the
  // block was built with, or the column lookup below finds nothing.
  Report& r = s->report();
  // The group breaks when the species id changes. The three queries sort by species description
  // and then by this id, which keeps the rows of a species together; another order would print
  // several footers for one species, each with the full total.
  Group* g = r.AddGroup(r.Name + QStringLiteral("Especie"), campoEspecie, 0, 18);
  Band* rodape = g->Footer;
  Pincel p = pincel(rodape);
  p.poe<Shape>(r.Name + QStringLiteral("LinhaTotal"), 0, 1, rodape->Width(), 1, Shape::HorizontalLine);
  p.rotulo(r.Name + QStringLiteral("Total"), QStringLiteral("Total"), 0, 3, 60);
  // The totals copy their positions from the detail columns, so this function has to run after the
  // sub-report has received its detail band.
  Band* detalhe = r.FindBand(BandKind::Detail);
  for (const auto& [coluna, campo, formato] : totais) {
    // The index is the column's position in the block's list, counted from 0: for ppResumoAbate, 5
    // leads to ppResumoAbateCampo5, the heads. The result is used without a test, so each index
    // must name an existing column.
    const Element* e = detalhe->FindElement(r.Name + QStringLiteral("Campo") + QString::number(coluna));
    // Nothing is added up here. The query's window sums put the species total on each of its rows,
    // so the footer can show it from whichever row of the group is current. Left and width come
    // from the column, so a resized column takes its total along.
    p.dado(r.Name + QStringLiteral("Total") + QString::number(coluna), r.DataSet, u(campo), e->Left, 3, e->Width,
           u(formato), Alignment::Right)
        ->Font = p.negrito;
  }
}

}  // namespace

// The order matters: the layout stores the query pointers as data sets and captures them in its
// print handlers, so the queries and the report must exist before descreveRelatorio runs. No query
// is opened here, which means that the layout cannot depend on data.
TF_OrdemCompraDetalheRomaneioAbate::TF_OrdemCompraDetalheRomaneioAbate(QWidget* owner) : TF_Print_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalheRomaneioAbate"));
  // The returned pointer is kept in a member and handed to the report, so each query must stay at
  // the same address while consultas_ grows with the later calls.
  auto consulta = [this](const char* nome, const QString& sql) {
    consultas_.emplace_back();
    return framework::CriaConsulta(consultas_.back(), nome, sql);
  };
  QRelatorio = consulta("QRelatorio", sqlRelatorio());
  // Only price lines with TIPO_PESO 'M' enter, whatever weight type the order was negotiated in.
  // Two lines of one species with 12 and 8 heads both carry TOTAL_QUANTIDADE 20.
  Q_ResumoAbate = consulta("Q_ResumoAbate", u(kResumoAbate));
  // Lines of equal species, destination and unit price are summed first and the amount is rounded
  // once per group. With divisor 15 the unit is '@': 3000 kg at 300 give 60000, a rate of 1.5
  // percent takes 900, 10 heads at 2 of Fundesa take 20, and 59080 is left. Lines with a null or
  // zero PESO are dropped, and there are no rows at all unless the company's
  // AGRUPAR_ITENS_VALOR_UNITARIO is 1.
  Q_Negociacao = consulta("Q_Negociacao", u(kNegociacao));
  // The filter tests DESCONTO_QUILO of the occurrence type, while the kilos come from
  // DESCONTO_QUILOS of the animal's own record, so a line may be listed with 0 kilos.
  Q_Ocorrencias = consulta("Q_Ocorrencias", u(kOcorrencias));
  // relatorio_ keeps the report alive; ppRelatorio is only a plain pointer to the same object and
  // must not be deleted.
  relatorio_ = std::make_unique<Report>();
  ppRelatorio = relatorio_.get();
  descreveRelatorio();
}

TF_OrdemCompraDetalheRomaneioAbate::~TF_OrdemCompraDetalheRomaneioAbate() = default;

// The four statements share the parameter name id_lote_abate, which lets one loop serve them; a
// query added to the list must use that name too. Each is closed before binding, so a second call
// reads the new lot and not the rows of the previous one. The id travels as a double, which holds
// whole numbers exactly up to 2 to the 53rd power.
void TF_OrdemCompraDetalheRomaneioAbate::abreConsultas(double id_lote_abate) {
  for (Query* q : {QRelatorio, Q_ResumoAbate, Q_Negociacao, Q_Ocorrencias}) {
    q->Close();
    q->ParamByName(QStringLiteral("id_lote_abate")).SetAsFloat(id_lote_abate);
    q->Open();
  }
}

// May be called again for another lot, since only the data changes between previews. The queries
// must be open before the preview starts, because the bands and their handlers read the fields
// while printing.
void TF_OrdemCompraDetalheRomaneioAbate::visualizarRomaneio(double id_lote_abate) {
  abreConsultas(id_lote_abate);
  Preview(this, *ppRelatorio);
}

// Meant to run once per form, from the constructor: it only adds bands and elements, so a second
// run would add them all again to the same report.
void TF_OrdemCompraDetalheRomaneioAbate::descreveRelatorio() {
  Report& r = *ppRelatorio;
  r.Name = QStringLiteral("ppRelatorio");
  r.DocumentName = QStringLiteral("Romaneio Abate");
  r.PaperSize = QPageSize::A4;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = QRelatorio;
  Query* d = QRelatorio;

  // --- title: logo, the lot's heading and the column titles
  Band* t = r.AddBand(BandKind::Title, QStringLiteral("ppTitleBand1"), 164);
  Pincel c = pincel(t);
  Image* logo = c.poe<Image>(QStringLiteral("ppImageLogo"), 0, 0, 120, 50);
  Label* titulo = c.rotulo(QStringLiteral("ppLabelTitulo"), QStringLiteral("Romaneio Abate"), 0, 14, t->Width());
  // Centring works on the label's own width, which is why the title was given the full width of
  // the band.
  titulo->Align = Alignment::Center;
  titulo->Font.setPointSizeF(13);
  titulo->Height = 22;
  // Caption, field, mask, left, top, caption width, field width.
  const std::tuple<const char*, const char*, const char*, double, double, double, double> cabecalho[] = {
      {"Data Abate:", "DATA_ABATE", "dd/mm/yyyy", 0, 56, 70, 80},
      {"Lote:", "NUMERO_LOTE", "", 170, 56, 40, 80},
      {"Ordem de Compra:", "ID_ORDEM_COMPRA_GADO", "", 310, 56, 115, 80},
      {"Sequência:", "SEQUENCIA", "", 530, 56, 75, 60},
      {"Fornecedor:", "NOME_FORNECEDOR", "", 0, 70, 120, 600},
      {"Assessor Pecuário:", "NOME_ASSESSOR", "", 0, 84, 120, 600},
      {"Município:", "PROCEDENCIA", "", 0, 98, 120, 600},
      {"NF Produtor:", "NOTAS_PRODUTOR", "", 0, 112, 120, 600},
      {"GTA:", "GTAS", "", 0, 126, 120, 600}};
  // Each value starts where its caption ends: the lot's caption at 170 with width 40 puts the
  // number at 210. Element names are built from the field name, so a field may appear only once in
  // this table.
  for (const auto& [rotulo, campo, formato, x, y, wr, w] : cabecalho) {
    c.rotulo(QStringLiteral("ppLabel%1").arg(u(campo)), u(rotulo), x, y, wr);
    c.dado(QStringLiteral("ppDBText%1").arg(u(campo)), d, u(campo), x + wr, y, w, u(formato));
  }
  Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 14);
  // The titles go into the title band at 146, below the last heading line at 126, and the values
  // into the detail band, from the same list of widths. The widths already add up to 740, so a
  // wider column has to take its space from another one.
  framework::colunas(t, 146, detalhe, d, QStringLiteral("ppAnimal"),
                     {{"Seq.", "SEQUENCIA_ABATE", 40, "", true},
                      {"Peso", "PESO_CARCACA", 60, kPeso, true},
                      {"Sexo", "SEXO", 50, "", false},
                      {"Idade", "IDADE", 90, "", false},
                      {"Tipificação", "TIPIFICACAO", 85, "", false},
                      {"Qualidade", "QUALIDADE", 85, "", false},
                      {"Classificação", "CLASSIFICACAO_PESAGEM", 90, "", false},
                      {"Ocorrência", "OCORRENCIA", 65, "", false},
                      {"Destino", "DESTINO", 85, "", false},
                      {"Câmara", "CAMARA", 90, "", false}});

  // --- summary: the slaughter by species, the lot's weights, its negotiation and occurrences
  Band* s = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 4);
  const double largura = s->Width();

  SubReport* resumo = framework::subRelatorio(s, QStringLiteral("ppResumoAbate"), 0, Q_ResumoAbate, u("Resumo do Abate"),
                                              {{"Espécie", "ESPECIE", 110, "", false},
                                               {"Destino", "DESTINO", 110, "", false},
                                               {"Classificação", "CLASSIFICACAO", 130, "", false},
                                               {"Qualidade", "QUALIDADE", 110, "", false},
                                               {"Idade", "IDADE", 110, "", false},
                                               {"Cabeças", "QUANTIDADE", 60, "#,##0", true},
                                               {"Peso", "PESO_LIQUIDO", 90, kPeso, true}});
  // Columns 5 and 6 are the heads and the weight in the list above; inserting a column before them
  // means changing these numbers as well.
  totaisPorEspecie(resumo, QStringLiteral("ID_ESPECIE_GADO"),
                   {{5, "TOTAL_QUANTIDADE", "#,##0"}, {6, "TOTAL_PESO", kPeso}});

  // The lot's weights: a sub-report without data prints its band once.
  SubReport* pesos = pincel(s).poe<SubReport>(QStringLiteral("ppResumo"), 0, 0, largura, 0);
  // This sub-report is given no data set of its own; its fields point to QRelatorio. The lot's
  // figures are equal on all rows of that query, so it does not matter on which row the cursor
  // stands when the summary prints.
  pesos->report().Name = QStringLiteral("ppResumo");
  // The lines are 14 apart and the last one starts at 118, which gives the height of 132; a
  // further line needs a taller band.
  Band* b = pesos->report().AddBand(BandKind::Detail, QStringLiteral("ppResumoDetalhe"), 132);
  {
    Pincel p = pincel(b);
    p.poe<Shape>(QStringLiteral("ppLinhaResumo"), 0, 4, largura, 1, Shape::HorizontalLine);
    p.rotulo(QStringLiteral("ppResumoTitulo"), QStringLiteral("Resumo"), 0, 8, 200);
    // Two columns, "Propriedade" and "Frigorífico": scale weight, mean net weight and yield.
    const std::tuple<const char*, const char*, const char*, const char*, double> colunas[] = {
        {"Propriedade", "PESO_PROPRIEDADE_BRUTO", "MEDIA_PROPRIEDADE", "RENDIMENTO_PROPRIEDADE", 0},
        {"Frigorífico", "PESO_FRIGORIFICO_BRUTO", "MEDIA_FRIGORIFICO", "RENDIMENTO_FRIGORIFICO", 250}};
    for (const auto& [nome, peso, mediaLiquida, rendimento, x] : colunas) {
      // The weight field becomes part of the prefix so that names such as RendimentoRotulo do not
      // occur twice, once for the farm and once for the plant.
      const QString n = QStringLiteral("ppResumo") + u(peso);
      p.rotulo(n + QStringLiteral("Titulo"), u(nome), x, 26, 200);
      const std::pair<const char*, const char*> linhas[] = {{"Peso Balança:", peso}, {"Média Líquida:", mediaLiquida}};
      // The loop leaves y at 68 after the lines at 40 and 54, and the yield is then placed there,
      // level with the mean carcass weight of the block at 500.
      double y = 40;
      for (const auto& [rotulo, campo] : linhas) {
        p.rotulo(n + u(campo) + QStringLiteral("Rotulo"), u(rotulo), x, y, 100, false);
        p.dado(n + u(campo), d, u(campo), x + 100, y, 100, u(kPeso), Alignment::Right);
        y += 14;
      }
      p.rotulo(n + QStringLiteral("RendimentoRotulo"), QStringLiteral("Rendimento:"), x, y, 100, false);
      // The yield arrives as finished text with its ' %', hence the empty mask; PERCENTUAL_QUEBRA
      // below has none for the same reason.
      p.dado(n + QStringLiteral("Rendimento"), d, u(rendimento), x + 100, y, 100, QString(), Alignment::Right);
    }
    // The carcasses: weight, heads and mean; the loss block with the three net weights.
    const std::tuple<const char*, const char*, const char*, double, double> linhas[] = {
        {"Peso Carcaças:", "PESO_CARCACAS", kPeso, 500, 40},
        {"Cabeças:", "CABECAS", "#,##0", 500, 54},
        {"Média Carcaça:", "MEDIA_ABATE", kPeso, 500, 68},
        {"Quebra:", "QUEBRA", kPeso, 0, 90},
        {"Média Quebra:", "MEDIA_QUEBRA", kPeso, 0, 104},
        {"% Quebra:", "PERCENTUAL_QUEBRA", "", 0, 118},
        {"Peso Líquido Propriedade:", "PESO_PROPRIEDADE_LIQUIDO", kPeso, 250, 90},
        {"Peso Líquido Frigorífico:", "PESO_FRIGORIFICO_LIQUIDO", kPeso, 250, 104},
        {"Peso Líquido Carcaças:", "PESO_CARCACAS_LIQUIDO", kPeso, 250, 118}};
    p.rotulo(QStringLiteral("ppResumoQuebraTitulo"), QStringLiteral("Quebra"), 0, 76, 200);
    for (const auto& [rotulo, campo, formato, x, y] : linhas) {
      // The block at 250 has the longer captions, so it gets 140 instead of 100; its values then
      // run from 390 to 490. The comparison with 250 is exact because x comes straight from the
      // table above, so moving that block means changing this test too.
      const double w = x == 250 ? 140 : 100;
      p.rotulo(QStringLiteral("ppResumo%1Rotulo").arg(u(campo)), u(rotulo), x, y, w, false);
      p.dado(QStringLiteral("ppResumo%1").arg(u(campo)), d, u(campo), x + w, y, 100, u(formato), Alignment::Right);
    }
  }

  // The prices grouped by unit price: its captions name the unit, the Funrural rate and the
  // Fundesa per head; nothing prints for a company that does not group them.
  SubReport* negociacao = framework::subRelatorio(s, QStringLiteral("ppNegociacao"), 0, Q_Negociacao, QString(),
                                                  {{"Espécie", "ESPECIE", 55, "", false},
                                                   {"Destino", "DESTINO", 90, "", false},
                                                   {"Cabeças", "QUANTIDADE_CABECA", 42, "#,##0", true},
                                                   {"Peso Bruto", "PESO_BRUTO", 58, kPeso, true},
                                                   {"Desconto", "DESCONTO_PESO", 50, kPeso, true},
                                                   {"Peso Líquido", "PESO_LIQUIDO", 65, kPeso, true},
                                                   {"Valor", "VALOR_UNITARIO", 55, "#,##0.00##", true},
                                                   {"Valor Bruto", "VALOR_BRUTO", 62, kPeso, true},
                                                   {"Funrural", "VALOR_FUNRURAL", 75, kPeso, true},
                                                   {"Fundesa", "VALOR_FUNDESA", 80, kPeso, true},
                                                   {"Valor Líquido", "VALOR_LIQUIDO", 70, kPeso, true}});
  {
    Report& rn = negociacao->report();
    Band* cab = rn.FindBand(BandKind::Title);
    // Eleven columns and captions that carry the rate and the value per head: a smaller type
    // keeps each caption inside its column.
    for (int i = 0; i < 11; ++i)
      if (auto* t = static_cast<Label*>(cab->FindElement(QStringLiteral("ppNegociacaoTitulo%1").arg(i))))
        t->Font.setPointSizeF(t->Font.pointSizeF() * 0.8);
    Pincel p = pincel(cab);
    // The sub-report was created with an empty title, and this field takes that place, because the
    // heading depends on the order: carcass weight when PESO_MORTO is 1, live weight otherwise.
    p.dado(QStringLiteral("ppNegociacaoDescricao"), Q_Negociacao, QStringLiteral("DESCRICAO_NEGOCIACAO"), 0, 2, 400)->Font =
        p.negrito;
    Query* q = Q_Negociacao;
    // Titles 6, 8 and 9 are the unit price, Funrural and Fundesa columns, counted from 0. The
    // handler below uses the three labels without a test, so these numbers must follow any change
    // in the column list.
    auto* unidade = static_cast<Label*>(cab->FindElement(QStringLiteral("ppNegociacaoTitulo6")));
    auto* funrural = static_cast<Label*>(cab->FindElement(QStringLiteral("ppNegociacaoTitulo8")));
    auto* fundesa = static_cast<Label*>(cab->FindElement(QStringLiteral("ppNegociacaoTitulo9")));
    // The captions are set as the band prints because the queries are still closed while the
    // layout is described. They become, for example, 'Valor (@)', 'Funrural 1.50%' and 'Fundesa R$
    // 2.00'; the last two are formatted by the SQL.
    cab->BeforePrint = [q, unidade, funrural, fundesa](Band&, bool&) {
      unidade->Caption = QStringLiteral("Valor (") + q->FieldByName(QStringLiteral("UNIDADE_COMPRA")).AsString() +
                         QStringLiteral(")");
      funrural->Caption =
          QStringLiteral("Funrural ") + q->FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).AsString();
      fundesa->Caption = QStringLiteral("Fundesa ") + q->FieldByName(QStringLiteral("FUNDESA_CABECA")).AsString();
    };
    // The choice is made in the summary band that holds the sub-report, before its contents print,
    // and is taken anew each time, so a lot without negotiation rows does not hide the block for
    // the next lot. Active is tested first so that IsEmpty is not asked of a closed query.
    s->BeforePrint = [q, negociacao](Band&, bool&) { negociacao->Visible = q->Active() && !q->IsEmpty(); };
    // The quantities and amounts get totals, but column 6, the unit price, does not, since a sum
    // of prices means nothing. Gross weight and discount, columns 3 and 4, have no total in the
    // query either.
    totaisPorEspecie(negociacao, QStringLiteral("ID_ESPECIE_GADO"),
                     {{2, "TOTAL_CABECAS", "#,##0"},
                      {5, "TOTAL_PESO_LIQUIDO", kPeso},
                      {7, "TOTAL_VALOR_BRUTO", kPeso},
                      {8, "TOTAL_VALOR_FUNRURAL", kPeso},
                      {9, "TOTAL_VALOR_FUNDESA", kPeso},
                      {10, "TOTAL_VALOR_LIQUIDO", kPeso}});
  }

  // The occurrences that discount kilos; without any the block prints its titles alone.
  SubReport* ocorrencias = framework::subRelatorio(s, QStringLiteral("ppOcorrencias"), 0, Q_Ocorrencias,
                                                   u("Ocorrências Abate"),
                                                   {{"Sequência", "SEQUENCIA_ABATE", 70, "", true},
                                                    {"Espécie", "ESPECIE", 140, "", false},
                                                    {"Ocorrência", "OCORRENCIA", 70, "", true},
                                                    {"Descrição", "DESCRICAO", 240, "", false},
                                                    {"Kg Desconto", "DESCONTO_QUILOS", 90, kPeso, true}});
  totaisPorEspecie(ocorrencias, QStringLiteral("ID_ESPECIE_GADO"), {{4, "TOTAL_DESCONTO_QUILOS", kPeso}});

  // --- footer
  Band* f = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 20);
  Pincel rp = pincel(f);
  rp.poe<Shape>(QStringLiteral("ppLineRodape"), 0, 0, f->Width(), 1, Shape::HorizontalLine);
  rp.rotulo(QStringLiteral("ppLabelProduto"), QStringLiteral("MORVELAN Software"), 0, 4, 140);
  // Left empty here; the report's BeforePrint handler at the end fills it.
  Label* usuario = rp.rotulo(QStringLiteral("ppNomeUsuario"), QString(), 150, 4, 160, false);
  // The date and time come from a system element and not from a query, so they tell when the
  // report was issued, while the slaughter date stands in the heading.
  auto* emissao = rp.poe<SysData>(QStringLiteral("ppSystemVariableEmissao"), 320, 4, 180, 14, SysData::DateTime);
  emissao->Prefix = QStringLiteral("Emissão: ");
  emissao->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  emissao->Font = rp.normal;
  auto* pagina = rp.poe<SysData>(QStringLiteral("ppSystemVariablePagina"), 620, 4, 100, 14, SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Pag.: ");
  pagina->Font = rp.normal;

  // The logo and the user name are fetched when a print starts and not in the constructor, so each
  // preview of a form that stays open shows the current ones. The handler keeps plain pointers to
  // two elements placed in this report's own bands, so they must not be removed from the layout
  // while it is in use.
  r.BeforePrint = [logo, usuario](Report&) {
    framework::carregaLogotipo(logo);
    usuario->Caption = UsuarioAtual();
  };
}
