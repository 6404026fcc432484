#include "platform/serial/SerialReader.h"

#include <QSerialPort>

#include "platform/serial/LineAssembler.h"

namespace korva::serial {

struct SerialReader::Impl {
  QSerialPort port;
  LineAssembler lines;
};

namespace {

QSerialPort::Parity parityOf(Parity p) {
  switch (p) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::FlowControl flowOf(FlowControl f) {
  switch (f) {
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    case FlowControl::None: break;
  }
  return QSerialPort::NoFlowControl;
}

QSerialPort::DataBits dataBitsOf(int n) {
  switch (n) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
  }
}

}  // namespace

SerialReader::SerialReader(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
  connect(&impl_->port, &QSerialPort::readyRead, this, [this] { readAvailable(); });
  connect(&impl_->port, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError e) { failed(static_cast<int>(e)); });
}

SerialReader::~SerialReader() {
  // The owner is going away: no notification reaches it.
  OnLine = nullptr;
  OnConnection = nullptr;
  closeQuietly(false);
}

bool SerialReader::Open() {
  Close();
  error_.clear();
  QSerialPort& p = impl_->port;
  p.setPortName(deviceForPortName(settings_.portName));
  // Linux has no 1.5 stop bits; one stop bit reads a sender that uses 1.5.
  const bool ok = p.setBaudRate(settings_.baudRate) && p.setDataBits(dataBitsOf(settings_.dataBits)) &&
                  p.setStopBits(settings_.stopBits == StopBits::Two ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                  p.setParity(parityOf(settings_.parity)) && p.setFlowControl(flowOf(settings_.flowControl)) &&
                  p.open(QIODevice::ReadOnly);
  if (!ok) {
    error_ = p.errorString();
    if (p.isOpen()) p.close();
    p.clearError();
    return false;
  }
  impl_->lines.reset();
  if (OnConnection) OnConnection(true);
  return true;
}

void SerialReader::Close() { closeQuietly(true); }

void SerialReader::closeQuietly(bool notify) {
  QSerialPort& p = impl_->port;
  impl_->lines.reset();
  if (!p.isOpen()) return;
  p.close();
  p.clearError();
  if (notify && OnConnection) OnConnection(false);
}

bool SerialReader::IsOpen() const { return impl_->port.isOpen(); }

void SerialReader::readAvailable() {
  QSerialPort& p = impl_->port;
  if (!p.isOpen()) return;
  const QStringList lines = impl_->lines.feed(p.readAll());
  for (const QString& line : lines) {
    // A handler may close the port (its window going away): later lines are dropped with it.
    if (!p.isOpen()) return;
    if (OnLine) OnLine(line);
  }
}

// A port that can no longer be read is closed at once: some drivers report the same error
// again and again while the port stays open.
void SerialReader::failed(int error) {
  const auto e = static_cast<QSerialPort::SerialPortError>(error);
  if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError) return;
  if (!impl_->port.isOpen()) return;
  error_ = impl_->port.errorString();
  Close();
}

}  // namespace korva::serial
