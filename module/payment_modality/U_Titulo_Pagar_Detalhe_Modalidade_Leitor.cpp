// The serial bar-code reader types scanned codes into the bank page on screen.
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveLeitor() {}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar() {}
