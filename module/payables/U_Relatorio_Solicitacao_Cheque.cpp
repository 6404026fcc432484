/*
 * Builds the cheque request as a report whose query and layout are both made in the constructor,
 * so a caller has only to open Q_Relatorio before generating the pages. The query takes no
 * parameters: it finds its titles through the rows left in KORVA.CLAUSULA_IN under key 0, which
 * have to be in place before the open. Both the query and the report belong to the object and end
 * with it.
 */
#include "module/payables/U_Relatorio_Solicitacao_Cheque.h"

#include "module/framework/CriaConsulta.h"
#include "module/framework/RelatorioPincel.h"

using korva::report::Band;
using korva::report::BandKind;

TF_Relatorio_Solicitacao_Cheque::TF_Relatorio_Solicitacao_Cheque(QObject* owner)
    : QObject(owner), owned_(std::make_unique<korva::report::Report>()) {
  setObjectName(QStringLiteral("Relatorio_Solicitacao_Cheque"));
  Q_Relatorio = framework::CriaConsulta(ownedRelatorio_, "Q_Relatorio", SQLRelatorio());
  ppRelatorio = owned_.get();
  ppRelatorio->Name = QStringLiteral("ppRelatorio");
  ppRelatorio->DocumentName = QStringLiteral("Solicitação de Cheque");
  ppRelatorio->DataSet = Q_Relatorio;

  Band* cabecalho = ppRelatorio->AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 60);
  framework::Pincel c = framework::pincel(cabecalho, 8);
  auto* titulo = c.rotulo(QStringLiteral("lblTitulo"), QStringLiteral("Solicitação de Cheque"), 0, 0, 710);
  titulo->Font.setPointSize(13);
  titulo->Height = 22;
  titulo->Align = korva::report::Alignment::Center;
  Band* detalhe = ppRelatorio->AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 16);
  // The widths add up to 710 (50 + 80 + 210 + 70 + 80 + 70 + 70 + 80), the width of the title
  // above, and the page number ends there too (600 + 110). A wider column has to take its space
  // from another one.
  framework::colunas(cabecalho, 40, detalhe, Q_Relatorio, QStringLiteral("Coluna"),
                     {{"Chave", "SEQUENCIAL_TITULO_PAGAR", 50, "", true},
                      {"Número", "NUMERO_TITULO", 80, "", false},
                      {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 210, "", false},
                      {"Vencimento", "DATA_VENCIMENTO", 70, "dd/mm/yyyy", false},
                      {"Valor", "VALOR", 80, "#,0.00", true},
                      {"Mora", "VALOR_MORA", 70, "#,0.00", true},
                      {"Desconto", "VALOR_DESCONTO", 70, "#,0.00", true},
                      {"Finalidade", "FINALIDADE_CHEQUE", 80, "", false}});
  Band* rodape = ppRelatorio->AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 16);
  auto* pagina = framework::pincel(rodape, 7).poe<korva::report::SysData>(
      QStringLiteral("ppPagina"), 600, 0, 110, 14, korva::report::SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Página: ");
  pagina->Align = korva::report::Alignment::Right;
}

// Members are destroyed in reverse order of declaration, so the report goes before the query it
// holds as its DataSet.
TF_Relatorio_Solicitacao_Cheque::~TF_Relatorio_Solicitacao_Cheque() = default;

QString TF_Relatorio_Solicitacao_Cheque::SQLRelatorio() {
  // TRUNC on both dates makes the late days whole: 2.00 a day on a title due 10 days ago gives a
  // VALOR_MORA of 20.00. A VALOR of 500.00 with a DESCONTO of 2 gives a VALOR_DESCONTO of 10.00.
  // The LEFT JOIN keeps a title whose supplier has no row.
  return QStringLiteral(
      "SELECT /*PRG #4043*/ V.*, F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,\n"
      "       NVL(V.MORA_DIARIA, 0) * (TRUNC(SYSDATE) - TRUNC(V.DATA_VENCIMENTO)) VALOR_MORA,\n"
      "       NVL(V.VALOR, 0) * NVL(V.DESCONTO, 0) / 100 VALOR_DESCONTO\n"
      "  FROM KORVA_FIN.V_TITULO_PAGAR V\n"
      "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = V.CODIGO_FORNECEDOR\n"
      " WHERE V.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
      " ORDER BY V.SEQUENCIAL_TITULO_PAGAR");
}
