#pragma once
// The bar-code reader's port settings from its row of KORVA_PCP.PARAMETRO_BALANCA (one per
// company and workstation): each column either names a setting or keeps the one in force.
#include <QVariant>

#include "platform/serial/SerialSettings.h"

namespace korva::db {
class Dataset;
}

// The six reader columns of the row, as read.
struct LinhaLeitorCodBar {
  QVariant porta_leitor;
  QVariant bits_segundos_leitor;
  QVariant bits_dados_leitor;
  QVariant Bits_Parada_leitor;
  QVariant Paridade_leitor;
  QVariant Controle_Fluxo_leitor;
};

// Atual with the row applied in the order port name, rate, data bits, stop bits, parity, flow
// control: a rate or a number of data bits outside the known ones, and a flow control other than
// "Nenhum", "Hardware" or "Software", keep Atual's; stop bits other than 1 and 1.5 are two; a
// parity other than "Nenhum", "Par", "Ímpar" or "Marca" is space.
korva::serial::PortSettings ConfiguracaoLeitorCodBar(const korva::serial::PortSettings& Atual,
                                                     const LinhaLeitorCodBar& Linha);
// The same over the current row of the settings query.
korva::serial::PortSettings ConfiguracaoLeitorCodBar(const korva::serial::PortSettings& Atual,
                                                     korva::db::Dataset& Q_ParametroPerifericos);
