#pragma once
// The field maps of the bank-slip issuing interface: title and payer, print type,
// beneficiary, account and agreement.
#include "module/integrations/UDeDadosParaJSON.h"

extern TMapaDadosParaJSON* MapaPlugBoletoTitulo;  // title and payer
extern TMapaDadosParaJSON* MapaPlugBoletoTipoImpressao;  // print type
extern TMapaDadosParaJSON* MapaPlugBoletoCedente;  // beneficiary
extern TMapaDadosParaJSON* MapaPlugBoletoConta;  // account
extern TMapaDadosParaJSON* MapaPlugBoletoConvenio;  // agreement

// The unit's initialization (at load, before the library's main block) and finalization
// (frees every map with its items). Building again after a finalization gives the same maps.
void InicializaMapeamentoPlugBoleto();
void FinalizaMapeamentoPlugBoleto();
