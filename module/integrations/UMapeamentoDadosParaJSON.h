#pragma once
// The field maps of the slaughter-traceability interface: slaughter batch with farm and
// producer, producer invoice, individual carcass, carcass weighings, batch and carcass side.
#include "module/integrations/UDeDadosParaJSON.h"

extern TMapaDadosParaJSON* MapaLoteAbate;  // slaughter batch with farm and producer
extern TMapaDadosParaJSON* MapaNotaProdutor;  // producer invoice
extern TMapaDadosParaJSON* MapaCarcacaIndividual;  // individual carcass
extern TMapaDadosParaJSON* MapaPesagemCarcacaLote;  // carcass weighing with batch
extern TMapaDadosParaJSON* MapaPesagemCarcaca;  // carcass weighing
extern TMapaDadosParaJSON* MapaCarcacaLote;  // carcass by batch
extern TMapaDadosParaJSON* MapaLote;  // batch
extern TMapaDadosParaJSON* MapaLadoCarcaca;  // carcass side

// The unit's initialization (at load, before the library's main block) and finalization
// (frees every map with its items). Building again after a finalization gives the same maps.
void InicializaMapeamentoParaJSON();
void FinalizaMapeamentoParaJSON();
