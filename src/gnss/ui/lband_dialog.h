#pragma once

/// The L-band correction service of the connected receiver, as a property tree for the receiver's family:
/// a beam list with three user bands, a seeding mode and three distances (family A); OmniSTAR's beam or user
/// frequency, data rate, service levels and HP reference stations (family B); the Corvanel service over
/// satellite or IP, its satellite and its datum transformation (family C). The driver reads the service's
/// configuration when the dialog opens and sends it on OK; the dialog stays open when the receiver refuses.
///
/// The driver's configuration holds the tree's values in these fields: enabled `pppMode`; the service
/// identifier, the code and the second text `userId`, `accessText` and `accessFile`; the source
/// `ipFallback`; Lumex `lbandSetting1`; Dovrekin `dovrekinEnabled` and its figure of merit `dovrekinValue`;
/// the primary and backup casters `lbandSetting2` and `lbandSetting3`; the beam selection and its data rate
/// `frequency` and `baudRate`; the user frequency and data rate `frequency2` and `baudRate2`; the seeding
/// mode `pppAutoSeed`; the three distances `datumOffsetX`, `datumOffsetY` and `datumOffsetZ`.

#include "gnss/core/link_device.h"
#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <QString>

#include <array>
#include <functional>

class COptionTreeItem;
class COptionTreeItemCheckBox;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;
class COptionTreeItemStatic;
class CSurveyUtility;
class G2;
class G2DataLBandConfig;

class CGPSDlgLBand : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT

 public:
  /// `saveSettings` writes the application settings (after OmniSTAR's choices are applied).
  CGPSDlgLBand(G2& manager, CSurveyUtility& units, std::function<void()> saveSettings, QWidget* parent = nullptr);
  ~CGPSDlgLBand() override;

  void BuildTree();
  /// Takes the tree into the service's settings; false when a typed offset did not read.
  bool ApplyTree();
  void UpdateVisibility();
  void RefreshTexts();
  void FillDatumValues();
  /// True when the user satellite passes, or the user lets it through.
  bool ValidateUserSatellite();

  [[nodiscard]] COptionTree* Tree() const { return m_tree; }
  [[nodiscard]] LBandFamily Family() const { return m_family; }
  /// The first item with this label anywhere in the tree, or null.
  [[nodiscard]] COptionTreeItem* Item(const QString& label) const;

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  COptionTreeItem* AddRoot(const QString& label);
  COptionTreeItemComboBox* AddList(COptionTreeItem* root, const QString& label);
  COptionTreeItemComboBox* AddOnOff(COptionTreeItem* root, const QString& label, int value);
  COptionTreeItemEdit* AddEdit(COptionTreeItem* root, const QString& label, const QString& shown, int options);
  COptionTreeItemStatic* AddStatic(COptionTreeItem* root, const QString& label, const QString& shown);
  COptionTreeItemCheckBox* AddCheck(COptionTreeItem* root, const QString& label, bool checked);
  void BuildBeams(G2DataLBandConfig& config);
  void BuildOmniStar(G2DataLBandConfig& config);
  void BuildCorvanel(G2DataLBandConfig& config);
  void ClearItems();
  /// The dialog's own notice after an edit: families A and B apply the tree and show the values again.
  void OnOwnMessage();
  [[nodiscard]] G2DataLBandConfig* Config() const;

  G2& m_manager;
  CSurveyUtility& m_units;
  std::function<void()> m_saveSettings;
  COptionTree* m_tree = nullptr;
  LBandFamily m_family = LBandFamily::None;
  QString m_title;

  // Every family.
  COptionTreeItemComboBox* m_enabled = nullptr;
  // Family A.
  COptionTreeItemEdit* m_code = nullptr;
  COptionTreeItemComboBox* m_beam = nullptr;
  std::array<COptionTreeItemEdit*, 3> m_userBands{};
  COptionTreeItemComboBox* m_seedMode = nullptr;
  std::array<COptionTreeItemEdit*, 3> m_distances{};
  // Family B.
  COptionTreeItemComboBox* m_frequency = nullptr;
  COptionTreeItemEdit* m_userFrequency = nullptr;
  COptionTreeItemComboBox* m_userRate = nullptr;
  COptionTreeItemCheckBox* m_vbs = nullptr;
  COptionTreeItemCheckBox* m_hp = nullptr;
  std::array<COptionTreeItemEdit*, 6> m_stations{};
  // Family C.
  COptionTreeItemComboBox* m_source = nullptr;
  COptionTreeItemCheckBox* m_autoConnect = nullptr;
  COptionTreeItemComboBox* m_lumex = nullptr;
  COptionTreeItemComboBox* m_dovrekin = nullptr;
  COptionTreeItemComboBox* m_figureOfMerit = nullptr;
  COptionTreeItemComboBox* m_satellite = nullptr;
  COptionTreeItemEdit* m_satelliteId = nullptr;
  COptionTreeItemEdit* m_satelliteFrequency = nullptr;
  COptionTreeItemComboBox* m_mountpoint = nullptr;
  COptionTreeItemComboBox* m_datumMode = nullptr;
  std::array<COptionTreeItemEdit*, 15> m_datum{};
};
