// The Bluetooth device picker, after a search near a total station, a rover and a data collector.

#include "gallery.h"

#include "instruments/texts.h"
#include "instruments/ui/bluetooth_picker.h"
#include "platform/base/format.h"

GALLERY_SCREEN(BluetoothDeviceMenu) {
  CBluetoothPicker picker;
  picker.ChooseDevice(CLoadStr(text::BluetoothChoose), CLoadStr(text::BluetoothSearchAgain),
                      {QStringLiteral("Total station 2207\n(0007800A0B0C)"),
                       QStringLiteral("Rover R12\n(00078011AABB)"), QStringLiteral("<Empty>\n(001A7DDA7113)")});
  return nullptr;
}

GALLERY_SCREEN(BluetoothPin) {
  CBluetoothPicker picker;
  QString pin;
  picker.AskPin(CLoadStr(text::BluetoothTitle),
                QString::fromStdString(Sprintf(CLoadStr(text::BluetoothPinPrompt).toStdString().c_str(), "Rover R12")),
                pin);
  return nullptr;
}
