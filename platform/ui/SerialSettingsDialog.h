#pragma once
// The settings dialog of a serial port: port name (one of the machine's ports or any typed
// name), rate, data bits, stop bits, parity and flow control. It runs through the modal runner,
// so tests script it like any window; its texts follow the language dispatcher.
#include <QStringList>

#include "platform/serial/SerialSettings.h"
#include "platform/ui/Form.h"

namespace korva::ui {

class SerialSettingsDialog : public Form {
  Q_OBJECT
public:
  // ports: the names offered in the port list (the current name is added when missing).
  SerialSettingsDialog(const serial::PortSettings& settings, const QStringList& ports, QWidget* owner = nullptr);

  // The settings as the controls show them.
  serial::PortSettings Settings() const;

  ComboBox* cbPort;
  ComboBox* cbBaudRate;
  ComboBox* cbDataBits;
  ComboBox* cbStopBits;
  ComboBox* cbParity;
  ComboBox* cbFlowControl;
  Button* btnOk;
  Button* btnCancel;

private:
  serial::PortSettings start_;  // what a setting the controls cannot show keeps
};

// Shows the dialog over the machine's ports; on OK the settings take what it shows and true is
// returned, otherwise they stay as they were.
bool EditSerialSettings(serial::PortSettings& settings, QWidget* owner = nullptr);

}  // namespace korva::ui
