// The payee page of the payable-title editor and the sales-order field of its "Documento"
// page, over the list window's title row; and the page change of the editor.
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Field;
using korva::ui::MsgType;

namespace {

// The payee accounts registered for the title's supplier.
const QString kContasFavorecido = QStringLiteral(
    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\",\n"
    "       CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\", CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\",\n"
    "       F.CGC \"CNPJ\"\n"
    "  FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE, KORVA_MAT.FORNECEDOR F, KORVA_MAT.FORNECEDOR F2\n"
    " WHERE F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO\n"
    "   AND CCE.ID_ENTIDADE = F2.ID_ENTIDADE\n"
    "   AND F2.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR");

}  // namespace

// Both code fields follow one pattern: the button opens a search, leaving the field looks the code
// up. The click handlers also hand the exit handler on to Escolhido, so the rules for a code are
// kept in the exit handlers alone.
void TF_Titulo_Pagar_Detalhe::LigaFavorecido() {
  using T = TF_Titulo_Pagar_Detalhe;
  framework::LigaCodigoPesquisa(this, edtFavorecido, btnFavorecido, &T::btnFavorecidoClick, &T::edtFavorecidoExit);
  framework::LigaCodigoPesquisa(this, edtOrdemExp, btnOrdemVenda, &T::btnOrdemVendaClick, &T::edtOrdemExpExit);
  PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
}

// The supplier is asked for first because the search is restricted by it: with a null
// :CODIGO_FORNECEDOR the SQL comparison matches no row, and the user would face an empty list
// without knowing why. Abort leaves the handler before the search window is opened.
void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(QObject*) {
  if (Campo("CODIGO_FORNECEDOR").IsNull()) {
    korva::ui::MessageDlg(QStringLiteral("Informe o Fornecedor!"), MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
  SetActiveControl(edtFavorecido);
  Escolhido(F_PesquisaGlobal5->Open(kContasFavorecido, 1, 2, 3, pgWordSearch, {},
                                    {{QStringLiteral("CODIGO_FORNECEDOR"), Campo("CODIGO_FORNECEDOR").AsVariant()}}),
            "CODIGO_FAVORECIDO", edtFavorecido, &TF_Titulo_Pagar_Detalhe::edtFavorecidoExit);
}

// The payee must be one of the supplier's payee accounts; the first account read is shown.
void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(QObject*) {
  // Both conditions are needed to leave here. A title shown for viewing whose row is nevertheless
  // in edit goes on to the lookup, as does an editable title that is not in edit yet; EditaLinha
  // below takes care of that second case.
  if (SomenteVisualizacao() && !EmEdicao()) return;  // a viewed title keeps its payee as stored
  Field& codigo = Campo("CODIGO_FAVORECIDO");
  // Null and 0 both mean that no payee was given. The handler then ends without a message and
  // leaves the descriptive columns as they are.
  if (codigo.IsNull() || codigo.AsFloat() == 0) return;
  // The F2 join ties the account to the title's supplier, so a payee code that exists but has no
  // account under this supplier yields no record. The bank is an inner join as well: an account
  // whose bank code is not in BANCO is not found either.
  const std::unique_ptr<korva::db::Params> r = BuscaRegistro(
      QStringLiteral("KORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE, KORVA_MAT.FORNECEDOR F, KORVA_MAT.FORNECEDOR F2, "
                     "KORVA_FIN.BANCO B"),
      QStringLiteral("F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA, "
                     "CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, B.NOME AS NOME_BANCO, CCE.TIPO_PESSOA_FAVORECIDO"),
      QStringLiteral("F.CODIGO_FORNECEDOR"),
      QStringLiteral("CCE.CODIGO_BANCO = B.CODIGO_BANCO AND CCE.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE AND "
                     "CCE.ID_ENTIDADE = F2.ID_ENTIDADE AND F2.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"),
      codigo.AsVariant(), {{QStringLiteral("CODIGO_FORNECEDOR"), Campo("CODIGO_FORNECEDOR").AsVariant()}});
  if (!r) {
    // The name, document and account are emptied before the message, so the data of an earlier
    // payee does not stay on view beside a refused code. The row has to be in edit before its
    // fields can be changed.
    EditaLinha();
    for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
      Campo(c).Clear();
    korva::ui::MessageDlg(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), MsgType::Warning,
                          korva::ui::mbOK);
    // Leaving by exception also protects the code below, which reads through r and needs a record.
    throw korva::Abort();
  }
  auto de = [&r](const char* nome) { return r->ParamByName(QString::fromLatin1(nome)).AsString(); };
  EditaLinha();
  Campo("RAZAO_FAVORECIDO").SetAsString(de("RAZAO_SOCIAL"));
  Campo("CGC_FAVORECIDO").SetAsString(de("CGC"));
  // These three columns hold joined text for display: agency "1234" with digit "5" becomes
  // "1234-5". The dash is added even when the second part is empty.
  Campo("BANCO_FAV").SetAsString(de("CODIGO_BANCO") + QLatin1Char('-') + de("NOME_BANCO"));
  Campo("CODIGO_AGENCIA_FAV").SetAsString(de("AGENCIA") + QLatin1Char('-') + de("DIGITO_AGENCIA"));
  Campo("CONTA_CORRENTE_FAV").SetAsString(de("CONTA") + QLatin1Char('-') + de("DIGITO_CONTA"));
  // The same account is also kept in separate columns, so that its parts need not be cut out of
  // the joined text again. TIPO_PESSOA_FAVORECIDO_CCE is read back by PageControl1Change to choose
  // label and mask without a new lookup.
  Campo("CODIGO_BANCO_FAVORECIDO_CCE").SetAsString(de("CODIGO_BANCO"));
  Campo("TIPO_PESSOA_FAVORECIDO_CCE").SetAsString(de("TIPO_PESSOA_FAVORECIDO"));
  Campo("CONTA_FAVORECIDO_CCE").SetAsString(de("CONTA"));
  Campo("DIGITO_CONTA_FAVORECIDO_CCE").SetAsString(de("DIGITO_CONTA"));
  Campo("AGENCIA_FAVORECIDO_CCE").SetAsString(de("AGENCIA"));
  Campo("DIGITO_AGENCIA_CCE").SetAsString(de("DIGITO_AGENCIA"));
  RotuloMascaraFavorecido(de("TIPO_PESSOA_FAVORECIDO"));
}

// "CNPJ" with the configuration's CNPJ mask for a company, "CPF" otherwise (no mask unless
// the kind is a person's).
void TF_Titulo_Pagar_Detalhe::RotuloMascaraFavorecido(const QString& Tipo) {
  lblCNPJ->setText(Tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
  // Closed first, so that the reopened query answers for the new kind. When it has no row the mask
  // is set to empty text, which removes the mask left by the payee shown before.
  Q_Aux->Close();
  Q_Aux->ParamByName(QStringLiteral("TIPO_ENTIDADE")).SetAsString(Tipo);
  Q_Aux->Open();
  Campo("CGC_FAVORECIDO").SetEditMask(Q_Aux->IsEmpty() ? QString() : Q_Aux->FieldByName(QStringLiteral("MASCARA")).AsString());
  txtCNPJ->SetDataField(txtCNPJ->DataField());  // shown again through the new mask
}

void TF_Titulo_Pagar_Detalhe::btnOrdemVendaClick(QObject*) {
  SetActiveControl(edtOrdemExp);
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT /*PRG #7801*/ O.Descricao \"Descrição\", o.id_ordem_venda \"Nº Orden de Venda\", "
                     "O.numero_referencia_frigorifico \"N° Ref. Frigorífico\", O.numero_referencia_cliente \"N° Ref. "
                     "Cliente\" FROM korva_ven.ordem_venda O "),
      2, 1, 1, pgWordSearch, {});
  Escolhido(v, "ID_ORDEM_VENDA", edtOrdemExp, &TF_Titulo_Pagar_Detalhe::edtOrdemExpExit);
}

// The number is taken from the text of the control, not from the title's field. An empty text
// clears the label without a query; otherwise the label takes whatever the lookup returns, and an
// order that is not found is not refused here.
void TF_Titulo_Pagar_Detalhe::edtOrdemExpExit(QObject*) {
  const QString numero = edtOrdemExp->Text().trimmed();
  lblOrdemVenda->setText(numero.isEmpty() ? QString()
                                          : BuscaValor(QStringLiteral("korva_ven.ordem_venda"), QStringLiteral("Descricao"),
                                                       QStringLiteral("id_ordem_Venda"), {}, numero)
                                                .toString());
}

// The page just picked by the user.
void TF_Titulo_Pagar_Detalhe::PageControl1Change(QObject*) {
  korva::ui::TabSheet* pagina = PageControl1->ActivePage();
  // This does more than refresh a grid: opening the rows runs Q_Titulo_ModalidadeAfterOpen, which
  // may recompute VALOR_CARTEIRA and save the title. A title shown for viewing is left out of that
  // by SomenteVisualizacao.
  if (pagina == TabSheet4) ReabreModalidades();
  if (pagina == TabSheet2) GeraCustoTituloPagar();
  desabilita_origem_avulso();
  if (pagina == TabSheet3) {
    const QVariant indice = Campo("CODIGO_INDICE").AsVariant();
    // The codes are compared as integers, so a title without a currency counts as 0 and is treated
    // as foreign unless the configured national code is 0 too.
    if (indice.toInt() != LeValorConfig(QStringLiteral("MOEDA_NACIONAL")).toInt()) {
      ConfiguraPaineisMoeda(true);
      lbMoedaEstrangeira->setText(CifraMoeda(indice));
    } else {
      ConfiguraPaineisMoeda(false);
    }
    // A viewed title keeps the rate it was read with: only a row being changed takes it.
    if (Field* aberto = MainTable->FindField(QStringLiteral("VALOR_ABERTO"));
        aberto && !aberto->IsNull() && SinalValor(kCasasValor, aberto->AsFloat()) == 0 && EmEdicao())
      Campo("COTACAO_HOJE").SetAsFloat(0);
  }
  if (pagina == tbFavorecido) RotuloMascaraFavorecido(Campo("TIPO_PESSOA_FAVORECIDO_CCE").AsString());
}
