#include "module/integrations/Webhooks.API.OrdemCompraAnimais.h"

QPointer<TOrdemCompraAnimais> OrdemCompraAnimais;

TOrdemCompraAnimais::TOrdemCompraAnimais(QObject* owner) : QObject(owner) {}
TOrdemCompraAnimais::~TOrdemCompraAnimais() = default;

// Nothing is posted until the webhook client is built.
QString TOrdemCompraAnimais::Post_OrdemCompraAnimais(const QString&, const QString&, const QString&) {
  return QStringLiteral("OK");
}
