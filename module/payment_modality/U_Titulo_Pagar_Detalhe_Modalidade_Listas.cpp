// The payment-form lists of the bank pages, their change rules and the tax payment codes.
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveFormas() {}

void TF_Titulo_Pagar_Detalhe_Modalidade::CarregaModalidadesBanco() {}
