#pragma once

/// The device behind the correction link of the working profile: a radio (link kind 4), an L-band
/// satellite service (32) or the fixed-frequency link (256). For the radios and L-band receivers that the
/// driver can talk to, the settings are read from the receiver at opening, shown in rows that follow the
/// radio model, and written back on OK; for the other radios only the profile is edited. A choice with a
/// profile field goes into the working profile at once, whatever button closes the page.

#include "gnss/core/link_device.h"
#include "ui/dialog.h"

#include <QString>

class CComboEx;
class CEditEx;
class CForm;
class G2;
class QCheckBox;

class CPageGPSCfgRad : public CKWDialog {
  Q_OBJECT

 public:
  explicit CPageGPSCfgRad(G2& manager, QWidget* parent = nullptr);
  ~CPageGPSCfgRad() override;

  /// Runs the page for link kind 4, 32 or 256.
  int DoModal(int linkKind);
  /// Builds the rows from the settings record and the profile.
  void Refresh();

  [[nodiscard]] const structRadioSettings& Settings() const { return m_settings; }
  [[nodiscard]] CComboEx* ChannelList() const { return m_channel; }
  [[nodiscard]] CEditEx* FrequencyField() const { return m_frequencyField; }
  [[nodiscard]] CComboEx* FrequencyList() const { return m_frequencyList; }
  [[nodiscard]] CComboEx* ProtocolList() const { return m_protocol; }
  [[nodiscard]] CComboEx* SpacingList() const { return m_spacing; }
  [[nodiscard]] CComboEx* ScramblingList() const { return m_scrambling; }
  [[nodiscard]] CComboEx* PowerList() const { return m_power; }
  [[nodiscard]] CComboEx* LinkRateList() const { return m_linkRate; }
  [[nodiscard]] QCheckBox* VbsCheck() const { return m_vbs; }
  [[nodiscard]] QCheckBox* HpCheck() const { return m_hp; }
  [[nodiscard]] QCheckBox* AntennaCheck() const { return m_antenna; }
  /// Whether the row that holds `control` is shown.
  [[nodiscard]] bool IsRowShown(QWidget* control) const;
  /// The label of the row that holds `control`.
  [[nodiscard]] QString RowLabel(QWidget* control) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// Builders of the three link kinds.
  enum Builder : int { kBuildRadio = 0, kBuildLBand = 1, kBuildFixed = 3 };

  void BuildRadio();
  void BuildLBand();
  void BuildFixed();
  void ShowRow(QWidget* control, bool shown);
  /// Empties and hides every row, save those kept from the first filling.
  void ClearRows();
  void FillLinkRates(int selected);
  /// Has the driver read (3) or write (4) the settings record: true when it answered 1.
  bool RunRadioTask(int subKind);

  void OnChannel();
  void OnFrequencyList();
  void OnFrequencyField(const QString& typed);
  void OnLinkRate();
  void OnProtocol();
  void OnSpacing();
  void OnScrambling();
  void OnPower();
  void OnServiceCheck(QCheckBox* check, int bit);
  void OnAntenna();

  G2& m_manager;
  CForm* m_form = nullptr;
  CComboEx* m_channel = nullptr;
  CEditEx* m_frequencyField = nullptr;
  CComboEx* m_frequencyList = nullptr;
  CComboEx* m_protocol = nullptr;
  CComboEx* m_spacing = nullptr;
  CComboEx* m_scrambling = nullptr;
  CComboEx* m_power = nullptr;
  CComboEx* m_linkRate = nullptr;
  QCheckBox* m_vbs = nullptr;
  QCheckBox* m_hp = nullptr;
  QCheckBox* m_antenna = nullptr;

  int m_linkKind = 4;
  int m_builder = kBuildRadio;
  int m_readDone = 0;
  int m_initialised = 0;
  int m_radioModel = 0;
  bool m_networkIdsBuilt = false;   ///< the 4091 network ids, built on the first filling only
  bool m_frequenciesBuilt = false;  ///< the 400 MHz list, built on the first filling only
  QString m_title;
  structRadioSettings m_settings;
};
