#pragma once

/// The Bluetooth device picker on the screen: the wait cursor during a search, the menu of the devices found
/// with "Search again" on its OK button, and the PIN asked in a masked field. The device port leads the user
/// through it (search, menu, PIN); this class only shows each step. Every call runs on the screen's thread.

#include "instruments/device_port.h"

#include <QPointer>

class QWidget;

class CBluetoothPicker final : public IBluetoothPicker {
 public:
  /// Characters the PIN field takes: the profile's field holds 30 with its closing zero.
  static constexpr int kMaxPinLength = 29;

  explicit CBluetoothPicker(QWidget* parent = nullptr) : m_parent(parent) {}
  ~CBluetoothPicker() override;
  CBluetoothPicker(const CBluetoothPicker&) = delete;
  CBluetoothPicker& operator=(const CBluetoothPicker&) = delete;

  void SetWaitCursor(bool on) override;
  int ChooseDevice(const QString& title, const QString& okCaption, const QStringList& entries) override;
  bool AskPin(const QString& title, const QString& text, QString& pin) override;

 private:
  QPointer<QWidget> m_parent;
  bool m_waitCursor = false;
};
