/*
 * Prints layout G for one lot by passing its composer to Documento as a callback, along with the
 * choice between printer and text file.
 */
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioEmail.h"

#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutG.h"

void ImprimeRomaneioLayoutGEmail(korva::textprint::TextPrinter& impressora, bool imprime, const QString& arquivo,
                                 double idLoteAbate) {
  romaneio::Documento(impressora, 80, false, imprime, arquivo,
                      [&] { romaneio::ComporLayoutG(impressora, idLoteAbate, true); });
}
