// The serial bar-code reader types scanned codes into the bank page on screen. The port lives
// as long as the window: opened at every showing with the workstation's settings, it stays open
// between showings; its lines reach the window through the dispatcher.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "module/core/U_KORVA.h"
#include "module/payment_modality/LeitorCodBar.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/serial/LineAssembler.h"
#include "platform/serial/SerialReader.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Lamp.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SerialSettingsDialog.h"

using korva::serial::SerialReader;
using korva::ui::MsgType;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

SerialReader* porta(const TF_Titulo_Pagar_Detalhe_Modalidade& w) {
  return w.Controle<SerialReader>(QStringLiteral("ComPortLeitor"));
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveLeitor() {
  B_Leitor->setToolTip(u("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
  B_Leitor->OnClick = [this](QObject* s) { B_LeitorClick(s); };

  auto* ComPortLeitor = new SerialReader(this);
  ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
  // The design values (COM2, 9600 baud, 8 data bits, one stop bit, no parity, hardware
  // handshake) are the settings' own defaults.
  ComPortLeitor->OnLine = [this, ComPortLeitor](const QString& linha) {
    korva::ui::dispatch([&] { ComDataPacketLeitorPacket(ComPortLeitor, linha); });
  };
  ComPortLeitor->OnConnection = [this](bool aberta) {
    for (const LampadaLeitor& l : LampadasLeitor())
      if (auto* lampada = Controle<korva::ui::Lamp>(QString::fromLatin1(l.lampada))) lampada->SetState(aberta);
  };

  Q_ParametroPerifericos = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Q_ParametroPerifericos->SetName(QStringLiteral("Q_ParametroPerifericos"));
  Q_ParametroPerifericos->SQL().SetText(
      QStringLiteral("SELECT /*PRG #6018 */ *\n"
                     "  FROM KORVA_PCP.parametro_balanca\n"
                     " WHERE codigo_empresa = :codigo_empresa\n"
                     "   AND estacao = :estacao"));

  // A lamp and its label at the foot of every slip and bill sub-page.
  for (const LampadaLeitor& l : LampadasLeitor()) {
    QWidget* pagina = Pagina(QString::fromLatin1(l.pagina));
    auto* linha = new QWidget(pagina);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* lampada = new korva::ui::Lamp(linha, QString::fromLatin1(l.lampada));
    h->addWidget(lampada);
    h->addWidget(new korva::ui::Label(linha, QString::fromLatin1(l.rotulo), LegendaLeitor(false)));
    h->addStretch(1);
    if (auto* g = qobject_cast<QGridLayout*>(pagina->layout()))
      g->addWidget(linha, g->rowCount(), 0, 1, qMax(1, g->columnCount()));
    else if (pagina->layout())
      pagina->layout()->addWidget(linha);
    lampada->OnChange = [this](QObject* s, bool ligada) { ComLedChange(s, ligada); };
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComLedChange(QObject* Sender, bool AState) {
  for (const LampadaLeitor& l : LampadasLeitor())
    if (Sender->objectName() == QLatin1String(l.lampada))
      Controle<korva::ui::Label>(QString::fromLatin1(l.rotulo))->setText(LegendaLeitor(AState));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar() {
  SerialReader* ComPortLeitor = porta(*this);
  try {
    if (ComPortLeitor->IsOpen()) ComPortLeitor->Close();
    Q_ParametroPerifericos->Close();
    Q_ParametroPerifericos->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(EmpresaAtual().toInt());
    Q_ParametroPerifericos->ParamByName(QStringLiteral("estacao")).SetAsString(NomeMaquinaCliente().toUpper());
    Q_ParametroPerifericos->Open();
    // No row for the workstation: no reader, nothing to say.
    if (Q_ParametroPerifericos->IsEmpty()) return;
    ComPortLeitor->setSettings(ConfiguracaoLeitorCodBar(ComPortLeitor->settings(), *Q_ParametroPerifericos));
    if (!ComPortLeitor->Open()) throw korva::Error(ComPortLeitor->errorString());
  } catch (const std::exception&) {
    korva::ui::MessageDlg(u("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
                            "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                          MsgType::Error, korva::ui::mbOK);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(QObject*) {
  SerialReader* ComPortLeitor = porta(*this);
  // The settings chosen here last until the next showing reads the workstation's row again.
  try {
    if (ComPortLeitor->IsOpen()) ComPortLeitor->Close();
    korva::serial::PortSettings s = ComPortLeitor->settings();
    if (korva::ui::EditSerialSettings(s, this)) ComPortLeitor->setSettings(s);
    if (!ComPortLeitor->IsOpen()) ComPortLeitor->Open();
  } catch (const std::exception&) {
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(QObject*, const QString& Str) {
  const QString linha = korva::serial::trimLine(Str);
  // A reader that sends an extra CR LF must not empty a code just read.
  if (linha.isEmpty()) return;
  // Only a row shown for insert or change takes a code (the window may be closed: the port
  // stays open between showings).
  if (!isVisible() || !MainTable || !MainTable->Active() || !EmEdicao()) return;
  const QString nome = CampoLeitorCodBar(Campo("CODIGO_BANCO_MODALIDADE").AsFloat(),
                                         Campo("MODALIDADE_PAGAMENTO").AsString(), leiaute_pagfor);
  if (nome.isEmpty()) {
    korva::ui::MessageDlg(u("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"), MsgType::Error,
                          korva::ui::mbOK);
    return;
  }
  // The code is checked and cut when the user leaves the field; a locked field takes nothing.
  auto* campo = Controle<QLineEdit>(nome);
  if (!campo || campo->isReadOnly() || !campo->isEnabled()) return;
  if (auto* ligado = qobject_cast<korva::ui::DbEdit*>(campo)) {
    if (korva::db::Field* f = ligado->Field()) f->SetAsString(linha);
    return;
  }
  campo->setText(linha);
}
