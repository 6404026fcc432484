#include "suite/database/packages/Packages.h"

#include <mutex>

#include "platform/db/oracle/PackageRegistry.h"

namespace korva::suite::packages {

void registerAll() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerNls();
    registerPkgKorva();
    registerPkgErro();
    registerPkgTituloPagar();
    registerPkgCustoTitulo();
    registerPkgSituacaoFornecedor();
    registerPkgInconsistenciaContabil();
    registerPkgOrdemCompraGado();
    registerPkgLoteAbate();
    registerPkgLoteAbatePreco();
    registerPkgDetalheOrdemCompra();
    registerPkgOrdemRecebimento();
    registerPkgSituacaoOrdemCompra();
    registerPkgFinanceiro();
    registerPkgPrecoOriginacao();
    registerPkgLiberacao();
    registerPkgEscalaOrdemCompra();
    registerPkgAcerto();
    registerPkgIntegracaoLog();
    registerPkgOcorrenciaPagar();
    registerPkgAdiantamentoCompraGado();
    registerPkgTituloReceber();
    registerPkgOrdemCompraEntregue();
  });
}

void registerNls() {
  // The session's NLS settings are fixed in this engine (dates and numbers travel in one
  // form), so the procedure has nothing to set; it exists because connecting calls it.
  db::oracle::PackageRegistry::instance().addProcedure(QStringLiteral("KORVA.SET_NLS_PARAMETERS"),
                                                       [](db::oracle::CallContext&) {});
}

}  // namespace korva::suite::packages
