/*
 * Edits the cancellation reason straight in the order row owned by the purchase-order list window;
 * the dialog has no dataset of its own. Showing it puts that row into edit, the memo fills one
 * field, and the exit button stores the row and reopens the edit. Without the list window the memo
 * stays unbound and the row steps are skipped.
 */
#include "module/purchase_order_dialogs/U_JustificativaOrdemCompraGado.h"

#include <QResizeEvent>

#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Dataset.h"

QPointer<TF_JustificativaOrdemCompraGado> F_JustificativaOrdemCompraGado;

using korva::db::DataSetState;

namespace {

korva::db::Dataset* ordem() { return F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr; }

}  // namespace

TF_JustificativaOrdemCompraGado::TF_JustificativaOrdemCompraGado(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_JustificativaOrdemCompraGado"));
  SetCaption(QStringLiteral("Justificativa Ordem de Compra Gado"));
  B_Sair->setText(QStringLiteral("&Gravar"));
  resize(480, 260);

  DBMemo1 = new korva::ui::DbMemo(this, QStringLiteral("DBMemo1"));
  if (F_OrdemCompra) DBMemo1->SetDataSource(F_OrdemCompra->DS_MainTable);
  DBMemo1->SetDataField(QStringLiteral("JUSTIFICATIVA_CANCELAMENTO"));
}

TF_JustificativaOrdemCompraGado::~TF_JustificativaOrdemCompraGado() = default;

void TF_JustificativaOrdemCompraGado::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  DBMemo1->setGeometry(0, 37, e->size().width(), qMax(0, e->size().height() - 37));
}

void TF_JustificativaOrdemCompraGado::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  korva::db::Dataset* d = ordem();
  // A row already in edit is left as it is, with its pending changes.
  if (d && d->State() != DataSetState::Edit) d->Edit();
}

// The text is stored at once; the row goes back into edit, as the window found it.
void TF_JustificativaOrdemCompraGado::B_SairClick(QObject* Sender) {
  TF_Single_Form5::B_SairClick(Sender);
  korva::db::Dataset* d = ordem();
  if (!d) return;
  // Comes before Post so that text still held by the memo is part of the stored row.
  DBMemo1->UpdateRecord();
  d->Post();
  d->ApplyUpdates();
  d->CommitUpdates();
  d->Edit();
}
