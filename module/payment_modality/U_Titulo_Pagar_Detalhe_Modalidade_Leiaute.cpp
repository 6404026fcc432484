// The payment form chosen lays its bank page out.
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveLeiaute() {}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade() {}
