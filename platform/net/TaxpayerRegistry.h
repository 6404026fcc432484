#pragma once
// The electronic-invoice component's one operation the module uses: the taxpayer-registry
// entry of a document in a state, asked of the tax authority with the company's certificate.
// Its protocol is the component's own; here a seam with a stand-in that always fails with a
// clear text. Tests install a double.
#include <QString>

namespace korva::net {

struct TaxpayerRegistrySettings {
  QString configFile;           // the component's settings file; empty: its defaults
  QString companyCnpj;
  QString companyUf;
  QString certificateFile;
  QString certificatePassword;  // handed to the component only; never logged
};

class TaxpayerRegistry {
public:
  virtual ~TaxpayerRegistry() = default;
  // The registry's answer, an XML text in the registry query's layout. A failure throws
  // korva::Error with a readable text.
  virtual QString query(const TaxpayerRegistrySettings& settings, const QString& documentKind,
                        const QString& document, const QString& uf) = 0;
};

// The registry in use: the stand-in unless one was installed.
TaxpayerRegistry& taxpayerRegistry();
// Installs a registry (not owned); nullptr restores the stand-in.
void setTaxpayerRegistry(TaxpayerRegistry* registry);

}  // namespace korva::net
