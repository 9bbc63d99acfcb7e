#pragma once

/// The receiver of the working GNSS profile: its make and model, the receiver port the handheld is cabled
/// to, and the handheld's side of the link, a numbered serial port with its settings or a Bluetooth device.
/// Every choice goes into the profile at once and ends a running connection; OK connects the receiver, or
/// disconnects it while one is connected.

#include "gnss/ui/profile_page.h"

#include <QString>

#include <cstdint>
#include <vector>

class CBtn;
class CComboEx;
class CForm;
class CGPSConfig;
class CStaticEx;
class QLabel;
struct structPortSettings;

/// What the page needs of the GNSS manager and the program.
class IReceiverPageSource : public IGnssProfileSource {
 public:
  virtual bool IsReceiverActive() = 0;
  /// 1 when the receiver is connected; the manager tells the user why not.
  virtual int Connect() = 0;
  virtual void Disconnect() = 0;
  /// Lets the user pick a Bluetooth device into `port`; false when none was picked.
  virtual bool PickBluetoothDevice(structPortSettings& port) = 0;
};

class CPageGPSCfgSen : public CGnssProfilePage {
  Q_OBJECT
 public:
  struct Make {
    std::uint32_t code;
    QString name;
  };
  /// The receiver makes in the order the make list shows them.
  static const std::vector<Make>& Makes();

  explicit CPageGPSCfgSen(IReceiverPageSource& source, QWidget* parent = nullptr);
  ~CPageGPSCfgSen() override;

  [[nodiscard]] CComboEx* MakeList() const { return m_make; }
  [[nodiscard]] CComboEx* ModelList() const { return m_model; }
  [[nodiscard]] CComboEx* ReceiverPortList() const { return m_receiverPort; }
  [[nodiscard]] CComboEx* HandheldPortList() const { return m_port; }
  [[nodiscard]] CComboEx* BaudList() const { return m_baud; }
  [[nodiscard]] CComboEx* ParityList() const { return m_parity; }
  [[nodiscard]] CComboEx* DataBitsList() const { return m_dataBits; }
  [[nodiscard]] CComboEx* StopBitsList() const { return m_stopBits; }
  [[nodiscard]] CStaticEx* Status() const { return m_status; }
  [[nodiscard]] QLabel* DeviceText() const { return m_device; }
  [[nodiscard]] CBtn* DeviceButton() const { return m_pick; }

  void Refresh();
  void OnPickDevice();

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Changed(CComboEx* list) override;

  IReceiverPageSource& m_source;
  bool m_filling = false;
  CForm* m_form = nullptr;
  CStaticEx* m_status = nullptr;
  CComboEx* m_make = nullptr;
  CComboEx* m_model = nullptr;
  CComboEx* m_receiverPort = nullptr;
  CComboEx* m_port = nullptr;
  CComboEx* m_baud = nullptr;
  CComboEx* m_parity = nullptr;
  CComboEx* m_dataBits = nullptr;
  CComboEx* m_stopBits = nullptr;
  QLabel* m_device = nullptr;
  CBtn* m_pick = nullptr;
};
