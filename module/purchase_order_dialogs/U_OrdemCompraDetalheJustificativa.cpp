/*
 * Asks for the reason behind a changed unit price and stores it in the price row. Showing the form
 * reloads the list of reasons; OK checks that one is chosen, updates the row that is current in
 * the detail window's Q_LoteAbatePreco and then lets the inherited handler finish. That row must
 * therefore not move while the dialog is open.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheJustificativa.h"

#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraDetalheJustificativa> F_OrdemCompraDetalheJustificativa;

using korva::db::Query;

TF_OrdemCompraDetalheJustificativa::TF_OrdemCompraDetalheJustificativa(QWidget* owner) : TFilter5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalheJustificativa"));
  SetCaption(QStringLiteral("Justificativa"));
  resize(420, 120);

  motivos_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Q_MotivoReclassificacao = motivos_.get();
  Q_MotivoReclassificacao->SQL().SetText(QStringLiteral(
      "SELECT ID_MOTIVO_RECLASSIFICACAO, DESCRICAO FROM KORVA_PEC.MOTIVO_RECLASSIFICACAO ORDER BY DESCRICAO"));
  // The data source stands between query and combo box; the form owns both, the combo box only
  // refers to them.
  fonte_ = std::make_unique<korva::db::DataSource>(Q_MotivoReclassificacao);
  DS_MotivoReclassificacao = fonte_.get();

  Label1 = new korva::ui::Label(this, QStringLiteral("Label1"),
                                QStringLiteral("Informe a justificativa por modificar o valor unitário"));
  Label1->setGeometry(10, 46, 400, 18);
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(this, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->KeyField = QStringLiteral("ID_MOTIVO_RECLASSIFICACAO");
  DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
  DBLookupComboBox1->SetListSource(DS_MotivoReclassificacao);
  DBLookupComboBox1->setGeometry(10, 68, 400, 26);
}

TF_OrdemCompraDetalheJustificativa::~TF_OrdemCompraDetalheJustificativa() {
  // The combo box is a child widget, deleted by the QWidget base after fonte_ and motivos_ are
  // gone. Detaching it first keeps it from holding a dead source in between.
  DBLookupComboBox1->SetListSource(nullptr);
}

// The list is read again each time: reasons may have been added since the last change.
void TF_OrdemCompraDetalheJustificativa::FormShow(QObject* Sender) {
  TFilter5::FormShow(Sender);
  Q_MotivoReclassificacao->Close();
  Q_MotivoReclassificacao->Open();
  DBLookupComboBox1->RefreshList();
}

void TF_OrdemCompraDetalheJustificativa::SpeedButton2Click(QObject* Sender) {
  const QVariant motivo = DBLookupComboBox1->KeyValue();
  if (korva::db::isNull(motivo)) {
    korva::ui::MessageDlg(QStringLiteral("É necessário informar a Justificativa! "), korva::ui::MsgType::Error,
                          korva::ui::mbOK);
    // Leaves before the update and before the inherited OK handler, so an empty choice does not
    // count as an answer.
    throw korva::Abort();
  }
  QVariant preco;
  if (F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->Q_LoteAbatePreco->Active() &&
      !F_OrdemCompraDetalhe->Q_LoteAbatePreco->IsEmpty())
    preco = F_OrdemCompraDetalhe->Q_LoteAbatePreco->FieldByName(QStringLiteral("ID_LOTE_ABATE_PRECO")).Value();
  Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral(" update /*PRG# 8018*/ KORVA_PEC.lote_abate_preco "));
  q.SQL().Add(QStringLiteral("    set id_motivo_reclassificacao = :id_motivo_reclassificacao "));
  q.SQL().Add(QStringLiteral("  where id_lote_abate_preco = :id_lote_abate_preco "));
  q.ParamByName(QStringLiteral("id_motivo_reclassificacao")).SetValue(motivo);
  q.ParamByName(QStringLiteral("id_lote_abate_preco")).SetValue(preco);
  q.ExecSQL();
  // Called last, so a failed update throws before the dialog is accepted.
  TFilter5::SpeedButton2Click(Sender);
}
