#pragma once
/// The target heights of the auto-location mode: heights A, B and C, whether the laser dot is on the point
/// or held above it by one of them, and whether the auto-locator refines the layout shot. It serves the laser
/// dot offset of the instrument bar and the setup dialog, and the inaccessible point of the automatic
/// layout, on its own copy of the record; the caller takes the edited record after OK.
#include "instruments/profile.h"
#include "ui/dialog.h"

#include <array>

class CEditEx;
class CSurveyUtility;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

class CAutoLocTHDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// What the dialog is opened for.
  enum Kind : int { kLaserDotOffset = 0, kInaccessiblePoint = 1 };
  /// Control ids, as the help pages name them.
  enum Control : int {
    kHeightA = 744,
    kHeightB = 747,
    kHeightC = 772,
    kModeGroup = 1195,  ///< the radio group 1195, 1202, 1424, 2855: mode 0-3
    kAutoLocator = 1401,
    kNote = 821,
  };

  explicit CAutoLocTHDlg(const CSurveyUtility& utility, QWidget* parent = nullptr);

  /// Takes a copy of `record` (mode, switch, heights A-C in metres) and shows it; `kind` is a `Kind`.
  void SetTargetHeightData(const CTH_Data& record, int kind);
  /// The dialog's record; after OK it holds what the user chose.
  [[nodiscard]] const CTH_Data& GetTargetHeightData() const { return m_record; }
  /// Stores the fields into the record: 1 when the three heights were read, else 0 with the failing field
  /// reported and focused (heights before it stay stored).
  int Apply();
  /// The auto-locator box from the record, enabled only in mode 0; then the fields are shown again.
  void UpdateSwitch();

  [[nodiscard]] int GetKind() const { return m_kind; }
  [[nodiscard]] int GetModeIndex() const { return m_modeIndex; }
  /// Height edit 1-3 (A-C).
  [[nodiscard]] CEditEx* HeightEdit(int which) const { return m_heights[which - 1]; }
  /// Radio button of mode 0-3.
  [[nodiscard]] QRadioButton* ModeButton(int mode) const { return m_modes[mode]; }
  [[nodiscard]] QCheckBox* AutoLocatorBox() const { return m_autoLocator; }
  [[nodiscard]] QLabel* Note() const { return m_note; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// The controls into the members: the mode of the checked radio button.
  void ReadFields();
  /// The members into the controls.
  void ShowFields();
  void OnModeChosen();
  void OnHeightLeft(int which);

  const CSurveyUtility& m_utility;
  CTH_Data m_record;
  int m_modeIndex = 0;
  int m_kind = kLaserDotOffset;
  std::array<CEditEx*, 3> m_heights{};
  std::array<QRadioButton*, 4> m_modes{};
  QButtonGroup* m_modeGroup = nullptr;
  QCheckBox* m_autoLocator = nullptr;
  QLabel* m_note = nullptr;
};

/// The laser dot offset on `record` (the instrument profile's): the dialog runs on a copy, and the record
/// takes the result only after OK and when it differs. 1 after OK, 0 after Cancel.
int RunLaserDotOffset(CTH_Data& record, const CSurveyUtility& utility, QWidget* parent = nullptr);
