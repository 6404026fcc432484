#include "platform/net/TaxpayerRegistry.h"

#include "platform/db/Errors.h"

namespace korva::net {
namespace {

// The component itself is not part of this system: every query fails with a clear text.
class StandInRegistry : public TaxpayerRegistry {
public:
  QString query(const TaxpayerRegistrySettings&, const QString&, const QString&, const QString&) override {
    throw korva::Error(QStringLiteral(
        "O componente de Nota Fiscal Eletrônica não está disponível nesta instalação: consulte o cadastro pelo "
        "gerenciador eDoc (MENSAGEIRO \"M\")."));
  }
};

StandInRegistry standIn;
TaxpayerRegistry* current = nullptr;

}  // namespace

TaxpayerRegistry& taxpayerRegistry() { return current ? *current : standIn; }
void setTaxpayerRegistry(TaxpayerRegistry* registry) { current = registry; }

}  // namespace korva::net
