#pragma once
// The settings of a serial port as a reader's owner chooses them, independent of the serial
// library underneath.
#include <QString>
#include <QStringList>

namespace korva::serial {

enum class Parity { None, Even, Odd, Mark, Space };
// Linux has no one-and-a-half stop bits: OneAndHalf opens with one, which reads such a sender.
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, Hardware, Software };

struct PortSettings {
  QString portName = QStringLiteral("COM2");
  int baudRate = 9600;
  int dataBits = 8;
  StopBits stopBits = StopBits::One;
  Parity parity = Parity::None;
  FlowControl flowControl = FlowControl::Hardware;

  bool operator==(const PortSettings&) const = default;
};

// The device a stored port name stands for: "COMn" (any case) is /dev/ttyS(n-1); any other
// name is used as stored.
QString deviceForPortName(const QString& portName);

// The names of the serial ports the machine has, as the serial library lists them (a
// pseudo-terminal is not among them: its name is typed).
QStringList availablePortNames();

}  // namespace korva::serial
