#pragma once

/// The two entries that complete an observation by hand: a whole observation typed in, and a distance for
/// a shot whose angles the instrument measured, typed or read from a laser rangefinder. Neither stores
/// anything; the caller reads the values after OK. Angles in degrees, distances in the display unit.

#include "ui/dialog.h"

class CEditEx;
class CSurveyUtility;
class QRadioButton;
class T2;

class CDlgManualShot : public CKWDialog {
  Q_OBJECT

 public:
  explicit CDlgManualShot(const CSurveyUtility& utility, QWidget* parent = nullptr);
  /// 1 with distance, 2 angles only.
  void SetMeasureKind(int kind) { m_kind = kind; }
  /// Becomes the last manual observation when all three are defined; 0 otherwise.
  static int SetLastShot(double horizontal, double zenith, double slope);
  [[nodiscard]] double HorizontalAngle() const { return m_horizontal; }
  [[nodiscard]] double Zenith() const { return m_zenith; }
  /// Undefined for an angles-only entry.
  [[nodiscard]] double SlopeDistance() const { return m_slope; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Display();
  const CSurveyUtility& m_utility;
  int m_kind = 1;
  double m_horizontal = 0.0;
  double m_zenith = 90.0;
  double m_slope = 0.0;
  CEditEx* m_horizontalEdit;
  CEditEx* m_zenithEdit;
  CEditEx* m_slopeEdit;
};

class CManualDistanceDlg : public CKWDialog {
  Q_OBJECT

 public:
  CManualDistanceDlg(T2& driver, const CSurveyUtility& utility, QWidget* parent = nullptr);
  /// An empty title gives the dialog's own.
  void SetCustomTitle(const QString& title) { m_title = title; }
  /// 1 slope, 0 horizontal.
  void SetKind(int kind) { m_kind = kind; }
  [[nodiscard]] int Kind() const { return m_kind; }
  /// Off hides the slope choice (the trilateration tool's use).
  void SetChoiceShown(bool shown) { m_choiceShown = shown; }
  [[nodiscard]] double Distance() const { return m_distance; }
  [[nodiscard]] bool IsWaiting() const { return m_waiting; }
  /// A rangefinder reading arrived: kind 0 a distance.
  void OnRangefinderReading(int kind);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  /// Closed by its window: the driver, too, stops telling it of readings.
  void OnClose() override;

 private:
  void StopWaiting();
  T2& m_driver;
  const CSurveyUtility& m_utility;
  QString m_title;
  int m_kind = 1;
  bool m_choiceShown = true;
  bool m_waiting = false;
  double m_distance = 0.0;
  CEditEx* m_edit;
  QRadioButton* m_slope;
  QRadioButton* m_horizontal;
};
