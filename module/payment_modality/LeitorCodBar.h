#pragma once
// The bar-code reader's port settings from its row of KORVA_PCP.PARAMETRO_BALANCA (one per
// company and workstation): each column either names a setting or keeps the one in force.
#include <QString>
#include <QVariant>
#include <vector>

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

// The field of the bank page that receives a line the reader sends, by the modality row's bank,
// payment form and file layout (the utility-bill form "11" has a bar-code field of its own);
// empty for a bank without one: the line is refused.
QString CampoLeitorCodBar(double Banco, const QString& MODALIDADE_PAGAMENTO, const QString& leiaute_pagfor);

// The reader's status lamps, one on every slip or bill sub-page, each with the label beside it
// that tells whether the reader is on.
struct LampadaLeitor {
  const char* lampada;
  const char* pagina;
  const char* rotulo;
};
const std::vector<LampadaLeitor>& LampadasLeitor();
QString LegendaLeitor(bool Ativado);  // "Leitor CodBar ativado" / "Leitor CodBar desativado"
