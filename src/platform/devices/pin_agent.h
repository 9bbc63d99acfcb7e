#pragma once
/// The pairing agent that the system's Bluetooth service asks for a PIN while the program pairs a device.
#include <QByteArray>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

/// Answers the PIN request of one pairing with the PIN given, for the device being paired alone: any other
/// device that asks while the pairing runs is refused, so that a nearby device cannot learn the PIN.
class PinAgent : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.bluez.Agent1")

 public:
  /// `devicePath` is the service's object path of the device being paired.
  PinAgent(QString devicePath, QByteArray pin) : m_devicePath(std::move(devicePath)), m_pin(std::move(pin)) {}

 public slots:
  /// The PIN for the device being paired; for another, an empty text and the service's refusal.
  Q_SCRIPTABLE QString RequestPinCode(const QDBusObjectPath& device) {
    if (device.path() == m_devicePath) return QString::fromLatin1(m_pin);
    if (calledFromDBus()) sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Not paired"));
    return {};
  }
  Q_SCRIPTABLE void Release() {}
  Q_SCRIPTABLE void Cancel() {}

 private:
  QString m_devicePath;
  QByteArray m_pin;
};
