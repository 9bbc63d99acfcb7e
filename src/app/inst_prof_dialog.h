#pragma once

/// The choice of what the program works with: the instrument kind (total station, its demo, a laser
/// distance meter, a GNSS rover, reference or demo, or none), the profile of that kind, and connecting it.
/// It also makes, deletes and configures profiles. The profiles live in the total-station driver and in the
/// GNSS profile store; both are saved with the settings. The right button connects (result 1) and the left
/// one only keeps the choice (result 2): callers read these results.

#include "ui/dialog.h"

#include <array>

class CBtn;
class CComboEx;
class CQuenterlodeApp;
class QRadioButton;

class CInstProfDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CInstProfDlg(CQuenterlodeApp& app, QWidget* parent = nullptr);

  /// 0 disconnects both drivers and returns 0; 1 connects the driver of the current kind and returns its
  /// result (1 success).
  int ConnectInstrument(int connect);
  [[nodiscard]] bool IsInstrumentConnected();
  /// The raw file's note of the choice.
  void LogInstrumentSelection();

  /// The kinds in the order of their buttons.
  static constexpr std::array<int, 7> kKinds = {2, 3, 256, 4, 16, 32, 64};

 protected:
  void OnInitDialog() override;
  /// Left button: keeps the selection, no connection.
  void OnOK() override;
  /// Right button: connects, or disconnects what is connected.
  void OnCancel() override;

 private:
  /// The kind buttons, the profile list and the profile buttons.
  void MakeControls();
  void RefreshKind(int refreshing);
  void UpdateConnectButton();
  void OnKindButton();
  void OnProfileChanged();
  void OnNewProfile();
  void CreateNamedProfile();
  void OnDeleteProfile();
  void OnConfigureProfile();
  void CloseKeepingSelection();
  void RefreshInstrumentBars();
  void DisconnectAll();
  [[nodiscard]] static bool GnssKind(int kind) { return kind == 4 || kind == 16 || kind == 32; }
  [[nodiscard]] static bool StationKind(int kind) { return kind == 2 || kind == 256; }

  CQuenterlodeApp& m_app;
  std::array<QRadioButton*, 7> m_kindButtons{};
  CComboEx* m_profiles = nullptr;
  CBtn* m_new = nullptr;
  CBtn* m_delete = nullptr;
  CBtn* m_configure = nullptr;
  QString m_newName;
  int m_refreshed = 1;
};
