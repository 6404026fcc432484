/*
 * Gives the payee dialogs shared helpers that act on the dataset and controls passed in and keep
 * no state of their own. A bank picked in the search goes through the same exit routine as a typed
 * one, so its check and the writing of the name stay in one place. The order's field is the
 * exception, read through the global order window.
 */
#include "module/purchase_order_dialogs/FavorecidoDialogos.h"

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

namespace favorecido {

namespace {
}  // namespace

// A missing window, a closed table and an unknown field all give the same invalid QVariant, so the
// caller cannot tell them apart.
QVariant DaOrdem(const char* campo) {
  korva::db::Dataset* o = F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr;
  const korva::db::Field* f = o && o->Active() ? o->FindField(QString::fromUtf8(campo)) : nullptr;
  return f ? f->AsVariant() : QVariant();
}

void SaidaBanco(korva::db::Dataset* d, const char* campoBanco, const char* campoNome) {
  if (!d) return;
  const QVariant banco = d->FieldByName(QString::fromUtf8(campoBanco)).AsVariant();
  if (korva::db::isNull(banco) || banco.toDouble() == 0) {
    korva::ui::MessageDlg(QStringLiteral("Este Banco não existe!"), korva::ui::MsgType::Error, korva::ui::mbOK);
    return;
  }
  // The bank is checked before this test, so the message also appears while the row is merely
  // browsed; the name is written only in edit.
  if (!EmEdicao(d)) return;
  const QVariant nome = BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                   QStringLiteral("CODIGO_BANCO"), QString(), banco);
  d->FieldByName(QString::fromUtf8(campoNome)).SetAsString(korva::db::isNull(nome) ? QString() : nome.toString());
}

void PesquisaBanco(korva::ui::Form& dialogo, korva::ui::DbEdit* edit, korva::db::Dataset* d, const char* campoBanco,
                   const char* campoNome) {
  dialogo.SetActiveControl(edit);
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QStringLiteral(" select /*PRG# 3357*/ codigo_banco \"Banco\", nome \"Nome\" from KORVA_FIN.banco "), 1, 2, 3,
      pgWordSearch, QString());
  if (korva::db::isNull(escolha) || !d) return;
  // Editing is needed for the write below and also lets SaidaBanco pass its own edit test and fill
  // in the name.
  if (!EmEdicao(d)) d->Edit();
  d->FieldByName(QString::fromUtf8(campoBanco)).SetValue(escolha);
  SaidaBanco(d, campoBanco, campoNome);
}

void MascaraCnpjCpf(korva::db::Query& aux, korva::db::Dataset* d, korva::ui::DbEdit* edit, const QVariant& tipo) {
  aux.Close();
  aux.ParamByName(QStringLiteral("TIPO_ENTIDADE")).SetValue(tipo);
  aux.Open();
  if (!d) return;
  d->FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO"))
      .SetEditMask(aux.IsEmpty() ? QString() : aux.FieldByName(QStringLiteral("MASCARA")).AsString());
  edit->SetDataField(edit->DataField());  // shown again through the new mask
}

QString SemContaRegistradaIgual() {
  // The text is a bare condition: the caller supplies WHERE or AND and must name its supplier row
  // F.
  return QStringLiteral(
      "NOT EXISTS (SELECT 1 FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C2\n"
      "             WHERE C2.ID_ENTIDADE = F.ID_ENTIDADE\n"
      "               AND C2.CODIGO_BANCO = F.CODIGO_BANCO\n"
      "               AND C2.AGENCIA = F.CODIGO_AGENCIA\n"
      "               AND C2.DIGITO_AGENCIA = F.DIGITO_AGENCIA\n"
      "               AND C2.CONTA = F.CONTA_CORRENTE_FORNECEDOR\n"
      "               AND C2.DIGITO_CONTA = F.DIGITO_CONTA_CORRENTE)");
}

}  // namespace favorecido
