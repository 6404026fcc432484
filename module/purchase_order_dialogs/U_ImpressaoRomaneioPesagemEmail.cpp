/*
 * Builds eight queries from the shared romaneio SQL and passes them to ComporRomaneio in one
 * Fontes record, inside the callback given to Documento. Only the header and the carcasses are
 * bound to the lot and opened here; the six total queries are handed over unopened, without
 * parameters.
 */
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioPesagemEmail.h"

#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemSQL.h"
#include "platform/db/Query.h"

#include <memory>

using korva::db::Query;

void ImprimeRomaneioPesagemEmail(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                                 double idLoteAbate, double codigoEmpresa) {
  // The queries live for this run only.
  auto consulta = [](const QString& sql) {
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL().SetText(sql);
    return q;
  };
  using romaneio::Contagem;
  const auto cabecalho = consulta(romaneio::sqlCabecalhoLote());
  const auto carcacas = consulta(romaneio::sqlCarcacas(false));
  const auto especies = consulta(romaneio::sqlTotalEspecie());
  const auto totalizacao = consulta(romaneio::sqlTotalizacao());
  const auto classificacao = consulta(romaneio::sqlCalcTotalClassif());
  // The three totals from here on must share one way of counting, or their head counts would not
  // agree within the same list.
  const auto tipificacao = consulta(romaneio::sqlTotalTipificacao(Contagem::PorPesagem));
  const auto qualidade = consulta(romaneio::sqlTotalQualidade(Contagem::PorPesagem));
  const auto layoutD = consulta(romaneio::sqlTotalLayoutD(Contagem::PorPesagem));

  // The callback borrows the queries by reference and f holds plain pointers to them, so neither
  // may be kept beyond this call.
  romaneio::Documento(impressora, 90, false, imprime, arquivo, [&] {
    cabecalho->ParamByName(QStringLiteral("id_lote_abate")).SetAsFloat(idLoteAbate);
    cabecalho->Open();
    carcacas->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(idLoteAbate);
    carcacas->Open();
    romaneio::Fontes f;
    f.impressora = &impressora;
    f.cabecalho = cabecalho.get();
    f.carcacas = carcacas.get();
    f.especies = especies.get();
    f.totalizacao = totalizacao.get();
    f.classificacao = classificacao.get();
    f.tipificacao = tipificacao.get();
    f.qualidade = qualidade.get();
    f.layoutD = layoutD.get();
    f.empresa = romaneio::NomeEmpresaRomaneio(codigoEmpresa);
    // The whole lot, whatever range the detail window last printed.
    f.ultima = 0;
    romaneio::ComporRomaneio(romaneio::VarianteEmail(), f);
  });
}
