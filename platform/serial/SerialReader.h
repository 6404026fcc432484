#pragma once
// A line reader on a serial port (a bar-code reader): opened with its settings, it hands every
// CR LF-terminated line to OnLine, in order, and reports each change of its open state to
// OnConnection. A port that disappears under it (the device unplugged, a pseudo-terminal's
// master closed) is closed at the first read or resource error: OnConnection(false), no retry.
// The serial library stays inside the implementation, so only this unit links it.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/serial/SerialSettings.h"

namespace korva::serial {

class SerialReader : public QObject {
  Q_OBJECT
public:
  explicit SerialReader(QObject* parent = nullptr);
  ~SerialReader() override;

  const PortSettings& settings() const { return settings_; }
  // Takes effect at the next Open.
  void setSettings(const PortSettings& s) { settings_ = s; }

  // Opens the port with the settings; false (and errorString) when the device is missing,
  // busy or refuses a setting. An open port is closed first.
  bool Open();
  // Closes the port (a partial line is dropped); nothing when it is closed.
  void Close();
  bool IsOpen() const;
  QString errorString() const { return error_; }

  std::function<void(const QString& line)> OnLine;
  std::function<void(bool open)> OnConnection;

private:
  void readAvailable();
  void failed(int error);
  void closeQuietly(bool notify);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  PortSettings settings_;
  QString error_;
};

}  // namespace korva::serial
