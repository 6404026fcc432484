#pragma once
// TF_OrdemCompraItens: the item dialog of the purchase-order detail window. The detail
// window's item buttons create it, hand it the item dataset through the editor protocol
// (NovoRegistro, AlteraRegistro, ExcluiRegistro) and release it; saving runs the item
// dataset's own checks. The dialog decides which fields may be typed, fills the descriptions,
// the default commission rate and the negotiated price, and refuses inactive species.
#include <QPointer>

#include "module/purchase_order_dialogs/C_OrdemCompraItens.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

class TF_OrdemCompraItens : public TCF_OrdemCompraItens {
  Q_OBJECT
public:
  explicit TF_OrdemCompraItens(QWidget* owner = nullptr);
  ~TF_OrdemCompraItens() override;

  // The agent's commission setting, read each time the dialog is shown.
  TF_OrdemCompraDetalhe::TComissaoEspecie Comissao;

  void DBEdit1Exit(QObject* Sender);
  void DBEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit5Exit(QObject* Sender);
  void DBEdit5KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void SpeedButton12Click(QObject* Sender);
  void b_racaClick(QObject* Sender);
  void B_NovoClick(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;

private:
  TF_OrdemCompraDetalhe* detalhe() const;
  // The purchase price is the negotiated one: typed only without the negotiated price table.
  bool precoTravado() const;
  void foca(QWidget* controle);
};

// The open item dialog; empty once it is released.
extern QPointer<TF_OrdemCompraItens> F_OrdemCompraItens;
