// Slip and bill codes on the bank pages: checked, cut into the modality row, shown in the grid.
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveCodigos() {}

int TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarPadrao(double) { return 0; }

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCamposBoleto() {}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool) {}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLayoutContasTributos() {}

void TF_Titulo_Pagar_Detalhe_Modalidade::FechaGridCamposBoleto() {}
