#pragma once
// TF_AcertoDetalheItem: one payment line of a settlement. The settlement detail's payment-line
// buttons create it, hand it the lines through the editor protocol (NovoRegistro,
// AlteraRegistro, ExcluiRegistro) and release it; its save stores the line at once. The
// payment form proposes the due date and the commitment; the percentage proposes the value.
#include <QPointer>
#include <memory>

#include "module/purchase_order_dialogs/C_DetalheAcertoFormaPagamento.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

class TF_AcertoDetalheItem : public TCF_DetalheAcertoFormaPagamento {
  Q_OBJECT
public:
  explicit TF_AcertoDetalheItem(QWidget* owner = nullptr);
  ~TF_AcertoDetalheItem() override;

  korva::db::Query* Q_EspecieTitulo;
  korva::db::DataSource* DS_EspecieTitulo;
  // 1: the commitment is a ledger account of the unified chart of accounts. Read at show.
  qint32 plano_contas_unificado = 0;

  void SpeedButton12Click(QObject* Sender);
  void DBEdit1Exit(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void DBEdit2Exit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  // The settlement row's value of a field.
  QVariant acerto(const char* campo) const;
  void dataLivre(bool livre);

  bool saindoForma_ = false;

  std::unique_ptr<korva::db::Query> especies_;
  std::unique_ptr<korva::db::DataSource> dsEspecies_;
};

extern QPointer<TF_AcertoDetalheItem> F_AcertoDetalheItem;

// Whether a commitment code is an active financial commitment whose code is a leaf ledger
// account of the company, or of a company that has it among its branches.
bool ContaContabilValida(const QVariant& CodigoEmpenho, const QVariant& CodigoEmpresa);
