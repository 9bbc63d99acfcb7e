// What the device ports of the total-station driver and the GNSS receivers learn of the program: the trace
// switch, "BluetoothOff", the product title of the trace header and the message box, and the machine's
// Bluetooth radio with the device picker on the screen.

#include "app/app_commands.h"
#include "app/application.h"
#include "gnss/drivers/gnss_manager.h"
#include "instruments/device_port.h"
#include "instruments/t2.h"
#include "instruments/ui/bluetooth_picker.h"

#include <QApplication>

namespace {

/// Beeps on the screens' thread for a port's reader; made there by `InstallDriverPorts`, before any port opens.
class Beeper : public QObject {
  Q_OBJECT
 public:
  Beeper() {
    connect(
        this, &Beeper::BeepPosted, this, [] { QApplication::beep(); }, Qt::QueuedConnection);
  }
  /// Any thread.
  void Beep() { emit BeepPosted(); }

 signals:
  void BeepPosted();
};

Beeper& TheBeeper() {
  static Beeper beeper;
  return beeper;
}

/// The picker of every port; its screens cover the main window.
CBluetoothPicker& Picker() {
  static CBluetoothPicker picker;
  return picker;
}

PortEnvironment Environment(CQuenterlodeApp& app) {
  PortEnvironment environment;
  environment.traceLog = app.Settings().traceLog;
  environment.bluetoothOff = app.Settings().bluetoothOff;
  environment.productTitle = app.GetProgramTitle() + QString::fromLatin1(CQuenterlodeApp::kVersion);
  environment.prompt = &app.Prompt();
  // A frame left untaken beeps from the port's reader; the sound is made on the user-interface thread.
  environment.beep = [] { TheBeeper().Beep(); };
  return environment;
}

}  // namespace

void InstallDriverPorts(CQuenterlodeApp& app, CAppCommands& commands) {
  TheBeeper();
  if (T2* driver = app.GetT2()) {
    driver->SetPortEnvironment(Environment(app));
    // The machine's own radio; with no adapter the search says so and the link is refused.
    driver->SetBluetooth(nullptr, &Picker());
  }
  // The receiver's port reads the settings as they stand when it opens.
  if (G2* gnss = app.GetGnss())
    gnss->SetPortEnvironment([&app] {
      PortEnvironment environment = Environment(app);
      environment.instrumentKind = app.GetInstrumentKind();
      return environment;
    });
  // A receiver's profile chooses its device through the same picker.
  if (!commands.gnss.pickBluetoothDevice)
    commands.gnss.pickBluetoothDevice = [&app](structPortSettings& port) {
      CGPSSerial serial;
      PortEnvironment environment = Environment(app);
      environment.instrumentKind = app.GetInstrumentKind();
      serial.SetEnvironment(environment);
      serial.SetBluetoothPicker(&Picker());
      return serial.PickBluetoothDevice(port.BluetoothName, port.BluetoothAddress, port.BluetoothPIN,
                                        port.BluetoothParameter, 5);
    };
}

#include "driver_ports.moc"
