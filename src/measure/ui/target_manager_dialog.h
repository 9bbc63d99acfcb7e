#pragma once

/// The target manager: the current foresight and backsight targets with their heights and EDM modes, and a
/// temporary target height for the next shots. It works on a copy of the program's target collection and
/// hands everything to the driver, the target file and the settings only on OK. The default target heights
/// dialog beside it sets the three heights that its default buttons give.

#include "instruments/driver_edm_modes.h"
#include "setup/targets.h"
#include "ui/dialog.h"

#include <array>
#include <functional>

class CBtn;
class CComboEx;
class CEditEx;
class CStaticEx;
class CSurveyUtility;
class QCheckBox;
class QLabel;
class T2;

/// The three default target heights of the driver (metres) and, for generic instruments, whether the
/// instrument applies prism offsets. Nothing is written to the settings file here.
class CTargetHeightDefaults : public CKWDialog {
  Q_OBJECT
 public:
  enum Field : int { kPrism, kReflectorless, kTemporary, kFieldCount };

  CTargetHeightDefaults(T2& driver, const CSurveyUtility& utility, QWidget* parent = nullptr);

  [[nodiscard]] CEditEx* Edit(Field field) const { return m_edits[field]; }
  [[nodiscard]] QCheckBox* ApplyBox() const { return m_apply; }
  /// Each valid field shows its value in the current distance unit; a field whose text didn't parse keeps it.
  void FormatFields();

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnFieldLeft(Field field);

  T2& m_driver;
  const CSurveyUtility& m_utility;
  std::array<double, kFieldCount> m_values{};
  std::array<bool, kFieldCount> m_valid{true, true, true};
  std::array<CEditEx*, kFieldCount> m_edits{};
  QCheckBox* m_apply = nullptr;
};

/// What the target manager hands on besides the driver.
struct TargetManagerContext {
  QString targetFile;  ///< Settings.xml in the program folder
  /// The demonstration instrument keeps its target indexes in the program's defaults, not in a profile.
  bool indexesInDefaults = false;
  TargetIndexes* defaultIndexes = nullptr;
  /// Writes the program's settings file; false when it could not be written.
  std::function<bool()> saveSettings;
};

class CTargetManager : public CKWDialog {
  Q_OBJECT
 public:
  /// Control ids of the buttons, as the help pages name them.
  enum Control : int {
    kBacksightSide = 1151,
    kForesightSide = 1157,
    kDefaultHeight = 1158,
    kDefaultTemporary = 2935,
    kTargetList = 1159,
    kDefaultHeights = 1153,
    kUseTemporary = 1163,
  };

  /// `targets` is the program's collection, which OK replaces. `backsightSide` 1 opens on the backsight.
  CTargetManager(T2& driver, CTargetCollection& targets, const CSurveyUtility& utility, TargetManagerContext context,
                 int backsightSide, QWidget* parent = nullptr);
  ~CTargetManager() override;

  /// Runs the dialog's data exchange from the controls; true when it succeeded.
  virtual bool SaveControls();
  /// Shows the current side's target, its EDM modes, heights and the temporary height switch.
  virtual void Refresh();
  /// True when the height and the temporary height parse; both are then stored. Otherwise tells the user and
  /// focuses the field.
  bool Validate();
  /// Hands the choices to the driver and saves the settings.
  void Apply();
  void FillTargetList();
  void FillEdmList(CTarget* target);
  void UpdateConstantLine();
  void ShowSide();

  [[nodiscard]] bool IsForesightSide() const { return m_side == 1; }
  [[nodiscard]] const CTargetCollection& Working() const { return m_working; }
  [[nodiscard]] int WorkingIndex(bool foresight) const { return foresight ? m_foresight : m_backsight; }
  [[nodiscard]] CComboEx* TargetCombo() const { return m_targetCombo; }
  [[nodiscard]] CComboEx* EdmCombo() const { return m_edmCombo; }
  [[nodiscard]] CEditEx* HeightEdit() const { return m_heightEdit; }
  [[nodiscard]] CEditEx* TemporaryEdit() const { return m_temporaryEdit; }
  [[nodiscard]] CStaticEx* ConstantLine() const { return m_constantLine; }
  [[nodiscard]] CBtn* Button(Control control) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  [[nodiscard]] int& SideIndex() { return m_side == 1 ? m_foresight : m_backsight; }
  [[nodiscard]] CTarget* SideTarget() { return m_working.GetAt(SideIndex()); }
  [[nodiscard]] QString FormatHeight(double metres) const;
  bool ParseHeight(CEditEx* edit, double& metres, QString* error) const;
  void SwitchSide(int side, CBtn* button);
  void OnTargetChosen(int item);
  void OnEdmChosen(int item);
  void OnHeightLeft();
  void OnTemporaryLeft();
  void OnDefaultHeight();
  void OnDefaultTemporary();
  void OnUseTemporary();
  void OnTargetList();
  void OnDefaultHeights();
  void SelectIndexItem(CComboEx* combo, int data);
  void FollowRemovedTarget(int removed);

  T2& m_driver;
  CTargetCollection& m_targets;
  const CSurveyUtility& m_utility;
  TargetManagerContext m_context;
  CDriverEdmModes m_edm;
  int m_side;
  int m_family = 0;
  CTargetCollection m_working;
  int m_foresight = 0;
  int m_backsight = 0;
  bool m_useTemporary = false;
  bool m_wasTemporary = false;
  double m_temporaryHeight = 0;
  bool m_heightValid = true;
  bool m_temporaryValid = true;
  int m_edmAtOpening = 0;
  /// Working indexes whose target the target list deleted; they fall back to the first listed target.
  bool m_foresightLost = false;
  bool m_backsightLost = false;

  CComboEx* m_targetCombo;
  CComboEx* m_edmCombo;
  CEditEx* m_heightEdit;
  CEditEx* m_temporaryEdit;
  QWidget* m_temporaryRow = nullptr;
  QLabel* m_temporaryLabel = nullptr;
  CStaticEx* m_constantLine;
  CBtn* m_backsightButton;
  CBtn* m_foresightButton;
  CBtn* m_defaultHeightButton;
  CBtn* m_defaultTemporaryButton;
  CBtn* m_listButton;
  CBtn* m_defaultsButton;
  CBtn* m_useTemporaryButton;
};
