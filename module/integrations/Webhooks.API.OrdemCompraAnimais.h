#pragma once
// TOrdemCompraAnimais: posts a purchase order to the webhook service as the document
// "OrdemCompraAnimais" after its approval ("I") and after the approval's undo ("D"). The order
// is read through the shared database, inside the caller's transaction; the integration log is
// written through a connection of its own, so it stays when the caller rolls back.
#include <QPointer>
#include <QString>

#include <QObject>

#include "platform/db/Query.h"

class TOrdemCompraAnimais : public QObject {
  Q_OBJECT
public:
  explicit TOrdemCompraAnimais(QObject* owner = nullptr);
  ~TOrdemCompraAnimais() override;

  // "OK" when no webhook is configured or the service answered status "OK"; otherwise the
  // failure's text. Only a failure to open the log connection raises.
  QString Post_OrdemCompraAnimais(const QString& AId_OrdemCompraAnimais, const QString& AOperacao,
                                  const QString& AJsonRetorno);

  // The order's header (one row), payment terms and items, by ID_ORDEM_COMPRA_GADO.
  korva::db::Query TDadosOrdemCompraAnimais;
  korva::db::Query TFormaPagamentoOrdemCompraAnimais;
  korva::db::Query TItemOrdemCompraAnimal;

private:
  void TItemOrdemCompraAnimalAfterOpen(korva::db::Dataset& DataSet);
};

// The module of the post under way; clears itself when the module dies.
extern QPointer<TOrdemCompraAnimais> OrdemCompraAnimais;
