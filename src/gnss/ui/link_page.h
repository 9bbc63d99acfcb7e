#pragma once

/// The correction link of the working GNSS profile: the link kind, the receiver port and its serial
/// settings, the correction format, a reference receiver's RTCM message kind and the reference station id.
/// Every choice goes into the profile at once and first stops a running link; OK starts the link, or stops
/// it while it runs, and an NTRIP client link then leads on to the choice of the mountpoint.

#include "gnss/ui/profile_page.h"

#include <QString>

class CBtn;
class CComboEx;
class CForm;
class CGPSConfig;
struct GnssMenu;

/// What the page needs of the GNSS manager, its current driver and the program.
class ILinkPageSource : public IGnssProfileSource {
 public:
  [[nodiscard]] virtual bool HasDriver() = 0;
  /// The driver's link state: 0 stopped, 1 or 2 running; 0 without a driver.
  [[nodiscard]] virtual int LinkState() = 0;
  virtual void SetLinkState(int state) = 0;
  /// Whether the driver was given the reference position (false without a driver).
  [[nodiscard]] virtual bool HasReferencePosition() = 0;
  /// Sets the driver's link role (1 rover, 2 reference), clears its sub-kind and runs the start task behind
  /// the wait window: 1 when the link runs. The driver reports its own error.
  virtual int StartLink(int role) = 0;
  /// Runs the stop task behind the wait window.
  virtual void StopLink() = 0;
  /// Runs the mountpoint connection task: 1 connected, 0 not.
  virtual int ConnectMountpoint() = 0;
  /// The manager's check that the receiver has a position when `sendPosition` is 1; false after the user
  /// was told.
  virtual bool RequireFix(int sendPosition) = 0;
  virtual void StoreSelectedMountpoint(const QByteArray& name, int format, int sendPosition) = 0;
  virtual void SetRoverCorrections(int format) = 0;
  /// The application's instrument kind: 4 rover, 16 reference.
  [[nodiscard]] virtual int InstrumentKind() = 0;
  /// Whether the program has the screen that configures the device of `linkKind` (the link device dialog
  /// of kinds 4, 32 and 256, the modem and network source page of kinds 8 and 1024); the configure button
  /// is greyed for a missing one.
  [[nodiscard]] virtual bool HasDeviceScreen(int /*linkKind*/) { return true; }
  /// The link device dialog of link kind 4, 32 or 256.
  virtual void OpenLinkDeviceDialog(int linkKind) = 0;
  /// The modem and network source page, modally.
  virtual void RunModemPage() = 0;
  /// The mountpoint choice, modally; true when it ended with OK.
  virtual bool RunMountpointDialog() = 0;
  /// The chosen item's id, or -1 when the menu was left without a choice.
  virtual int RunMenu(const GnssMenu& menu) = 0;
};

class CPageGPSCfgLnk : public CGnssProfilePage {
  Q_OBJECT
 public:
  /// Item values of the link-kind list above the plain link kinds.
  static constexpr int kRadioItem = 0x10000000;
  static constexpr int kMobileItem = 0x20000000;

  explicit CPageGPSCfgLnk(ILinkPageSource& source, QWidget* parent = nullptr);
  ~CPageGPSCfgLnk() override;

  [[nodiscard]] CComboEx* LinkKindList() const { return m_kind; }
  [[nodiscard]] CBtn* ConfigureButton() const { return m_configure; }
  [[nodiscard]] CComboEx* PortList() const { return m_port; }
  [[nodiscard]] CComboEx* BaudList() const { return m_baud; }
  [[nodiscard]] CComboEx* ParityList() const { return m_parity; }
  [[nodiscard]] CComboEx* DataBitsList() const { return m_dataBits; }
  [[nodiscard]] CComboEx* StopBitsList() const { return m_stopBits; }
  [[nodiscard]] CComboEx* FlowList() const { return m_flow; }
  [[nodiscard]] CComboEx* FormatList() const { return m_format; }
  [[nodiscard]] CComboEx* RtcmList() const { return m_rtcm; }
  [[nodiscard]] CComboEx* ReferenceIdList() const { return m_referenceId; }
  /// 1 when OK starts the link, 0 when it stops it.
  [[nodiscard]] int OkAction() const { return m_okAction; }
  [[nodiscard]] bool IsRowShown(CComboEx* list) const;

  void Refresh();
  void StopLink();
  int StartLink();
  void OnConfigure();

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Changed(CComboEx* list) override;
  void ShowRow(CComboEx* list, bool shown);
  void FillLinkKinds();
  void ChooseMountpoint();

  ILinkPageSource& m_source;
  int m_okAction = 1;
  int m_initialised = 0;
  int m_rangeStart = -1;
  int m_rangeEnd = -1;
  CForm* m_form = nullptr;
  CComboEx* m_kind = nullptr;
  CBtn* m_configure = nullptr;
  CComboEx* m_port = nullptr;
  CComboEx* m_baud = nullptr;
  CComboEx* m_parity = nullptr;
  CComboEx* m_dataBits = nullptr;
  CComboEx* m_stopBits = nullptr;
  CComboEx* m_flow = nullptr;
  CComboEx* m_format = nullptr;
  CComboEx* m_rtcm = nullptr;
  CComboEx* m_referenceId = nullptr;
};
