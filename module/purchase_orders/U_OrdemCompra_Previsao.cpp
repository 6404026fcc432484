// The list window's search dialog, the slaughter-day forecast and the reprogramming of an
// order.
#include <algorithm>
#include "module/framework/C_Global_Form5.h"
#include "module/purchase_order_dialogs/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_order_dialogs/U_OrdemCompraPesquisa.h"
#include "module/purchase_order_dialogs/U_OrdemCompraReprogramar.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Field.h"

namespace {

// Shows the dialog modally; then, also when the show raises, releases it and reads the list
// again.
template <class Dialogo>
void mostraELocaliza(TF_OrdemCompra& lista, QPointer<Dialogo>& dialogo) {
  auto depois = [&] {
    if (dialogo) dialogo->Free();
    lista.B_LocalizaClick(lista.B_Localiza);
  };
  try {
    dialogo->ShowModal();
  } catch (...) {
    depois();
    throw;
  }
  depois();
}

}  // namespace

void TF_OrdemCompra::FormCreate(QObject* Sender) {
  TF_EntryGrid5::FormCreate(Sender);
  pesquisa_ = korva::ui::Form::Create<TF_OrdemCompraPesquisa>(this);
  F_OrdemCompraPesquisa = pesquisa_;
}

void TF_OrdemCompra::B_Pesquisa_PrincipalClick(QObject*) {
  if (pesquisa_) pesquisa_->Show();
}

void TF_OrdemCompra::btnFecharPrevisaoClick(QObject*) {
  QPointer<TF_OrdemCompraFecharPrevisaoEscala> dialogo = korva::ui::Form::Create<TF_OrdemCompraFecharPrevisaoEscala>(this);
  F_OrdemCompraFecharPrevisaoEscala = dialogo;
  // An empty list gives line 0 and the zero date: a day without orders.
  const korva::db::Field& dia = MainTable->FieldByName(QStringLiteral("Data Abate"));
  dialogo->vDataAbate = dia.IsNull() ? QDate(1899, 12, 30).startOfDay() : dia.AsDateTime();
  dialogo->vIdLinhaProducao = MainTable->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
  dialogo->btnFechar->setText(btnFecharPrevisao->text());
  dialogo->btnFechar->setToolTip(btnFecharPrevisao->toolTip());
  // The list's caption is longer than the dialog's own: the button grows to show it whole.
  dialogo->btnFechar->resize(std::max(dialogo->btnFechar->width(), dialogo->btnFechar->sizeHint().width()),
                             dialogo->btnFechar->height());
  framework::ArrangeToolBar({dialogo->btnFechar, dialogo->B_Sair});
  mostraELocaliza(*this, dialogo);
}

void TF_OrdemCompra::btnReprogramarClick(QObject*) {
  if (!ExigeOrdemSelecionada()) return;
  QPointer<TF_OrdemCompraReprogramar> dialogo = korva::ui::Form::Create<TF_OrdemCompraReprogramar>(
      this, MainTable->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).AsFloat());
  F_OrdemCompraReprogramar = dialogo;
  mostraELocaliza(*this, dialogo);
}
