#pragma once

/// The two screens of the instrument setup: the occupied point with the backsight, given by a point or an
/// azimuth (modeless, so that the map stays in view), and the backsight summary with its residuals, which
/// are shown bold red beyond the profile's tolerances.

#include "measure/setup_flow.h"
#include "setup/setup_record.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <functional>
#include <memory>
#include <utility>

class CComboEx;
class CEditEx;
class CStaticEx;
class CSurveyController;
class CSurveyUtility;
class QCheckBox;
class QRadioButton;
class T2;
struct Text;

class COrientateSetupDlg : public CKWDialog {
  Q_OBJECT

 public:
  COrientateSetupDlg(CSurveyController& controller, T2& driver, const CSurveyUtility& utility,
                     QWidget* parent = nullptr);

  void SetSetup(const CSetupObs& setup) { m_setup = setup; }
  [[nodiscard]] CSetupObs GetSetup() const { return m_setup; }
  void SetMultiSet(bool on) { m_multiSet = on; }
  /// Another project opened: the named points are looked up in it and shown, with the figures from them, at
  /// once; a name it lacks is cleared and told. The instrument height taken keeps its length, from
  /// `closedUnit` (the closed project's distance unit; 0 when unknown) into the new project's. Text typed and
  /// not yet taken stays to be read.
  void FollowProject(int closedUnit);
  /// The target button's action; the application hangs the target manager on it.
  std::function<void()> editTargets;
  /// Hides the main frame's point tool when it shows; run when the setup is accepted.
  std::function<void()> hidePointTool;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void UpdateControls();
  /// The backsight azimuth of the record, as the project shows directions; by point, once both points are
  /// known and differ.
  void ShowAzimuth();
  void OccupiedChanged();
  void BacksightChanged();
  void HeightChanged();
  void AzimuthChanged();
  void ByPoint();
  void ByAzimuth();
  bool Resolve(CEditEx* field, const Text& notFound, bool occupied);
  /// The named points read again from the store and shown; the field and the message of the first one that
  /// it lacks, whose name is cleared, or a null field when it has them all.
  std::pair<CEditEx*, const Text*> ReadPointsAgain();

  CSurveyController& m_controller;
  T2& m_driver;
  const CSurveyUtility& m_utility;
  CSetupObs m_setup;
  bool m_multiSet = false;
  CEditEx* m_occupied;
  CEditEx* m_backsight;
  CEditEx* m_targetHeight;
  CEditEx* m_height;
  CEditEx* m_distance;
  CEditEx* m_azimuth;
  QRadioButton* m_byPoint;
  QRadioButton* m_byAzimuth;
  CComboEx* m_circle;
  CDirectionFields m_directions;
};

class COrientateResultDlg : public CKWDialog {
  Q_OBJECT

 public:
  COrientateResultDlg(T2& driver, const CSurveyUtility& utility, bool reciprocalOffered, QWidget* parent = nullptr);
  void SetSetup(const CSetupObs& setup) { m_setup = setup; }
  [[nodiscard]] CSetupObs GetSetup() const { return m_setup; }
  /// The texts as shown, for the screens' tests: summary, circle reading, known distance, distance residual,
  /// measured elevation, height residual.
  [[nodiscard]] QStringList Texts() const;
  [[nodiscard]] bool IsDistanceFlagged() const { return m_distanceFlag; }
  [[nodiscard]] bool IsHeightFlagged() const { return m_heightFlag; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  void ShowBacksightSummary();
  T2& m_driver;
  const CSurveyUtility& m_utility;
  bool m_reciprocalOffered;
  CSetupObs m_setup;
  CStaticEx* m_summary;
  CStaticEx* m_circleReading;
  CStaticEx* m_knownDistance;
  CStaticEx* m_distanceResidual;
  CStaticEx* m_measuredElevation;
  CStaticEx* m_heightResidual;
  CComboEx* m_circle;
  QCheckBox* m_reciprocal;
  bool m_distanceFlag = false;
  bool m_heightFlag = false;
};

/// The setup flow's screens: the modeless setup dialog, destroyed after its own handler has returned, and
/// the backsight summary. The frame's parts come as functions that the application sets.
class CSetupScreens : public ISetupScreens {
 public:
  CSetupScreens(CSurveyController& controller, T2& driver, const CSurveyUtility& utility);
  ~CSetupScreens() override;

  void SelectInstrument() override {
    if (selectInstrument) selectInstrument();
  }
  void ShowSetupDialog(const CSetupObs& proposal, bool multiSet) override;
  bool SetupDialogRecord(CSetupObs& into) const override;
  void CloseSetupDialog() override;
  void ReadSetupPointsAgain(int closedUnit) override;
  int RunBacksightSummary(CSetupObs& record) override;
  void DrawSetup(const COrientate& setup) override {
    if (drawSetup) drawSetup(setup);
  }
  void ClearPositionArrow() override {
    if (clearPositionArrow) clearPositionArrow();
  }
  void ClearCurrentPoint() override {
    if (clearCurrentPoint) clearCurrentPoint();
  }
  void SuspendRedraw() override;
  void ResumeRedraw() override;
  void PostMeasure() override {
    if (postMeasure) postMeasure();
  }
  [[nodiscard]] COrientateSetupDlg* SetupDialog() const { return m_dialog; }

  std::function<void()> selectInstrument;
  std::function<void(const COrientate&)> drawSetup;
  std::function<void()> clearPositionArrow;
  std::function<void()> clearCurrentPoint;
  std::function<void()> postMeasure;
  std::function<void()> editTargets;
  /// Hides the main frame's point tool when it shows.
  std::function<void()> hidePointTool;
  /// "TraverseReciprocate": the summary offers the reciprocal records when the backsight allows them.
  std::function<bool()> reciprocalWanted;

 private:
  CSurveyController& m_controller;
  T2& m_driver;
  const CSurveyUtility& m_utility;
  COrientateSetupDlg* m_dialog = nullptr;
};
