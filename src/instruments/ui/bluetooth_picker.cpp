#include "instruments/ui/bluetooth_picker.h"

#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"

#include <QApplication>

CBluetoothPicker::~CBluetoothPicker() { SetWaitCursor(false); }

void CBluetoothPicker::SetWaitCursor(bool on) {
  // The cursor is set and restored in pairs, so a second call of the same kind changes nothing.
  if (on == m_waitCursor) return;
  m_waitCursor = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

int CBluetoothPicker::ChooseDevice(const QString& title, const QString& okCaption, const QStringList& entries) {
  CMenu1Dlg menu(m_parent);
  menu.SetTitle(title);
  menu.SetHelpTopic(QStringLiteral("Bluetooth_Devices.htm"));
  menu.SetButtonMode(ButtonMode::OkCancel);
  menu.SetOkButton(okCaption);
  for (int k = 0; k < int(entries.size()) && k < CMenu1Dlg::kMaxItems; ++k) menu.AddItem(entries[k], k, 0);
  const int result = menu.DoModalMenu(true);
  if (result == CMenu1Dlg::kOk) return kSearchAgain;
  if (result == CMenu1Dlg::kItemChosen && menu.GetSelectedId() >= 0 && menu.GetSelectedId() < int(entries.size()))
    return menu.GetSelectedId();
  return kCancelled;
}

bool CBluetoothPicker::AskPin(const QString& title, const QString& text, QString& pin) {
  CPrompt prompt(title, 4, m_parent);
  prompt.InputField()->setEchoMode(QLineEdit::Password);
  if (prompt.InputText(text, QString(), kMaxPinLength) != 1) return false;
  pin = prompt.GetInputText();
  return true;
}
