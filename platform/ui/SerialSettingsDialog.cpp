/*
 * Builds a modal form that shows a serial port's settings in combo boxes and reads them back.
 * EditSerialSettings drives it: it creates the form from the current settings and the machine's
 * port names, runs it, and copies the result out only after OK. The constructor fills each box
 * before selecting its current value; Settings turns the boxes back into values, falling back on
 * the copy in start_. Stop bits, parity and flow control travel as item positions, so item order
 * and enum values must stay in step.
 */
#include "platform/ui/SerialSettingsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

#include "platform/ui/Language.h"

namespace korva::ui {

namespace {

using serial::FlowControl;
using serial::Parity;
using serial::StopBits;

const int kRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

QString t(const Texts& x) { return x.in(LanguageDispatcher::main().ActiveLanguage()); }

}  // namespace

SerialSettingsDialog::SerialSettingsDialog(const serial::PortSettings& s, const QStringList& ports, QWidget* owner)
    : Form(owner), start_(s) {
  SetName(QStringLiteral("SerialSettingsDialog"));
  SetCaption(t({QStringLiteral("Configuração da porta serial"), QStringLiteral("Configuración del puerto serie"),
                QStringLiteral("Serial port settings")}));
  auto* g = new QGridLayout(this);
  int row = 0;
  // Puts a label and its box on one grid row; row moves on only in the second addWidget, so the
  // order of the calls to add is the order on screen.
  auto add = [&](const Texts& caption, ComboBox* c) {
    g->addWidget(new Label(this, QStringLiteral("lbl") + c->objectName(), t(caption)), row, 0);
    g->addWidget(c, row++, 1);
    return c;
  };

  cbPort = add({QStringLiteral("Porta"), QStringLiteral("Puerto"), QStringLiteral("Port")},
               new ComboBox(this, QStringLiteral("cbPort"), true));
  QStringList names = ports;
  // A configured port that is not in the list goes first, so it can still be chosen; an empty name
  // adds no blank entry.
  if (!s.portName.isEmpty() && !names.contains(s.portName)) names.prepend(s.portName);
  cbPort->SetItems(names);
  cbPort->SetText(s.portName);

  cbBaudRate = add({QStringLiteral("Bits por segundo"), QStringLiteral("Bits por segundo"),
                    QStringLiteral("Bits per second")},
                   new ComboBox(this, QStringLiteral("cbBaudRate")));
  QStringList rates;
  for (int r : kRates) rates << QString::number(r);
  // A rate outside kRates, such as 250000, is appended so the list holds the current value; it
  // lands last, not in numeric order.
  if (!rates.contains(QString::number(s.baudRate))) rates << QString::number(s.baudRate);
  cbBaudRate->SetItems(rates);
  cbBaudRate->SetText(QString::number(s.baudRate));

  cbDataBits = add({QStringLiteral("Bits de dados"), QStringLiteral("Bits de datos"), QStringLiteral("Data bits")},
                   new ComboBox(this, QStringLiteral("cbDataBits")));
  cbDataBits->SetItems({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
  cbDataBits->SetText(QString::number(s.dataBits));

  cbStopBits = add({QStringLiteral("Bits de parada"), QStringLiteral("Bits de parada"), QStringLiteral("Stop bits")},
                   new ComboBox(this, QStringLiteral("cbStopBits")));
  cbStopBits->SetItems({QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2")});
  // The enum value serves as the position: value 1 selects "1,5". Settings casts the position
  // back, so reordering the items would change the setting's meaning.
  cbStopBits->SetItemIndex(static_cast<int>(s.stopBits));

  cbParity = add({QStringLiteral("Paridade"), QStringLiteral("Paridad"), QStringLiteral("Parity")},
                 new ComboBox(this, QStringLiteral("cbParity")));
  // Only the position is read back, so the translated texts never reach the settings.
  cbParity->SetItems({t({QStringLiteral("Nenhuma"), QStringLiteral("Ninguna"), QStringLiteral("None")}),
                      t({QStringLiteral("Par"), QStringLiteral("Par"), QStringLiteral("Even")}),
                      t({QStringLiteral("Ímpar"), QStringLiteral("Impar"), QStringLiteral("Odd")}),
                      t({QStringLiteral("Marca"), QStringLiteral("Marca"), QStringLiteral("Mark")}),
                      t({QStringLiteral("Espaço"), QStringLiteral("Espacio"), QStringLiteral("Space")})});
  cbParity->SetItemIndex(static_cast<int>(s.parity));

  cbFlowControl = add({QStringLiteral("Controle de fluxo"), QStringLiteral("Control de flujo"),
                       QStringLiteral("Flow control")},
                      new ComboBox(this, QStringLiteral("cbFlowControl")));
  cbFlowControl->SetItems({t({QStringLiteral("Nenhum"), QStringLiteral("Ninguno"), QStringLiteral("None")}),
                           QStringLiteral("Hardware"), QStringLiteral("Software")});
  cbFlowControl->SetItemIndex(static_cast<int>(s.flowControl));

  auto* buttons = new QWidget(this);
  auto* h = new QHBoxLayout(buttons);
  h->setContentsMargins(0, 0, 0, 0);
  h->addStretch(1);
  btnOk = new Button(buttons, QStringLiteral("btnOk"), LanguageDispatcher::main().messageCaption(MsgCaption::OK));
  btnOk->SetModalResult(mrOk);
  btnCancel = new Button(buttons, QStringLiteral("btnCancel"),
                         LanguageDispatcher::main().messageCaption(MsgCaption::Cancel));
  btnCancel->SetModalResult(mrCancel);
  h->addWidget(btnOk);
  h->addWidget(btnCancel);
  g->addWidget(buttons, row, 0, 1, 2);
}

serial::PortSettings SerialSettingsDialog::Settings() const {
  serial::PortSettings s = start_;
  s.portName = cbPort->Text().trimmed();
  bool ok = false;
  const int rate = cbBaudRate->Text().toInt(&ok);
  // Text that is no number clears ok; in that case, and for zero or a negative rate, the starting
  // rate stays.
  if (ok && rate > 0) s.baudRate = rate;
  const int bits = cbDataBits->Text().toInt(&ok);
  if (ok) s.dataBits = bits;
  // A negative index, with no item selected, keeps the starting value instead of being cast to the
  // enum.
  if (cbStopBits->ItemIndex() >= 0) s.stopBits = static_cast<StopBits>(cbStopBits->ItemIndex());
  if (cbParity->ItemIndex() >= 0) s.parity = static_cast<Parity>(cbParity->ItemIndex());
  if (cbFlowControl->ItemIndex() >= 0) s.flowControl = static_cast<FlowControl>(cbFlowControl->ItemIndex());
  return s;
}

bool EditSerialSettings(serial::PortSettings& settings, QWidget* owner) {
  auto* d = Form::Create<SerialSettingsDialog>(settings, serial::availablePortNames(), owner);
  // Frees the form on every way out, exceptions included; the settings are copied before the guard
  // runs.
  auto free = qScopeGuard([d] { d->Free(); });
  if (d->ShowModal() != mrOk) return false;
  settings = d->Settings();
  return true;
}

}  // namespace korva::ui
