#pragma once

/// The traverse on the screen: the definition dialog, where the user says how the traverse closes (on a
/// known end point with its reference point, by a foresight to a known reference, or on a known end point
/// with a typed azimuth), and the closure dialog with its report and the three adjustments. Both work on
/// the measurement controller's traverse, which the raw file rebuilds as it is read.

#include "ui/dialog.h"

#include <functional>
#include <vector>

class CBtn;
class CEditEx;
class CForm;
class CStaticEx;
class CSurveyController;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class QLabel;
class QRadioButton;
struct Pnt;
struct TraverseClosure;

/// How the definition dialog reaches the map.
struct TraverseDrawing {
  /// A dashed construction line from each point to the next.
  std::function<void(const std::vector<Pnt>&)> draw;
  std::function<void()> clear;
};

class CTravDefineDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// Results of the pick buttons: the caller picks the point on the map and opens the dialog again.
  static constexpr int kPickReference = 3;
  static constexpr int kPickClosingPoint = 4;

  CTravDefineDlg(CSurveyController& controller, CTDSRaw& raw, CSvPnts& store, const CSurveyUtility& utility,
                 TraverseDrawing drawing = {}, QWidget* parent = nullptr);

  void OnClosureBacksight() { SetClosingMode(0); }
  void OnClosureForesight() { SetClosingMode(1); }
  void OnClosureAzimuth() { SetClosingMode(2); }
  [[nodiscard]] QRadioButton* ModeButton(int mode) const { return m_modes[mode]; }
  [[nodiscard]] CEditEx* ClosingPointField() const { return m_closingPoint; }
  [[nodiscard]] CEditEx* ReferenceField() const { return m_reference; }
  [[nodiscard]] CEditEx* AzimuthField() const { return m_azimuth; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void SetClosingMode(int mode);
  void Refresh();
  void OnFieldKillFocus();
  void DrawTraverse();
  void EndWithPick(int result);

  CSurveyController& m_controller;
  CTDSRaw& m_raw;
  CSvPnts& m_store;
  const CSurveyUtility& m_utility;
  TraverseDrawing m_drawing;
  bool m_processing = false;

  CForm* m_form;
  QRadioButton* m_modes[3];
  QLabel* m_lastStation;
  QLabel* m_lastForesight;
  CEditEx* m_closingPoint;
  CBtn* m_pickClosingPoint;
  CEditEx* m_reference;
  CBtn* m_pickReference;
  CEditEx* m_azimuth;
};

class CTravCloseDlg : public CKWDialog {
  Q_OBJECT
 public:
  CTravCloseDlg(CSurveyController& controller, CTDSRaw& raw, const CSurveyUtility& utility, QWidget* parent = nullptr);
  ~CTravCloseDlg() override;

  void AdjustHorizontal();
  void AdjustAngles();
  void AdjustElevations();
  [[nodiscard]] CBtn* AdjustButton(int which) const { return m_buttons[which]; }
  [[nodiscard]] CStaticEx* Value(int row) const { return m_values[row]; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  enum Adjustment : int { kHorizontal = 0, kElevation = 1, kAngles = 2 };
  void SummarizeTraverse();
  void WriteReport();
  void Adjust(Adjustment which);

  CSurveyController& m_controller;
  CTDSRaw& m_raw;
  const CSurveyUtility& m_utility;
  std::unique_ptr<TraverseClosure> m_closure;
  CStaticEx* m_values[8];
  CBtn* m_buttons[3];
};
