/*
 * Prints layout K by passing its variant to romaneio::ImprimeDaJanela.
 */
#include "module/purchase_order_dialogs/U_RomaneioPesagemSemDestino.h"

#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"

void ImprimeRomaneioLayoutK() { romaneio::ImprimeDaJanela(romaneio::VarianteK()); }
