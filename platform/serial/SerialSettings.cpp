/*
 * Turns a stored port name into a device name and lists the ports the machine has.
 */
#include "platform/serial/SerialSettings.h"

#include <QSerialPortInfo>

namespace korva::serial {

QString deviceForPortName(const QString& portName) {
  const QString name = portName.trimmed();
  if (name.size() > 3 && name.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0) {
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    // COM2 gives /dev/ttyS1; COM0 or COMx falls through to the name as stored, untrimmed.
    if (ok && n >= 1) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
  }
  return portName;
}

QStringList availablePortNames() {
  QStringList names;
  for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) names << p.portName();
  return names;
}

}  // namespace korva::serial
