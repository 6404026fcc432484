#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutI.h"

#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutJ.h"

void ImprimeRomaneioLayoutI(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                            double idLoteAbate) {
  romaneio::Documento(impressora, 90, true, imprime, arquivo,
                      [&] { romaneio::ComporLayoutJ(impressora, idLoteAbate, true); });
}
