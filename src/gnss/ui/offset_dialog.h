#pragma once

/// The offset from a GNSS-occupied position to the point really wanted, one the antenna can't stand on: an
/// azimuth, a horizontal distance and a vertical difference (positive raises the point). Typed values are
/// evaluated when a field is left and shown again formatted. The distances are held in metres whatever the
/// display unit; the measurement converts them before use.

#include "ui/dialog.h"

class CEditEx;
class CSurveyUtility;

class CGPSOffsetDlg : public CKWDialog {
  Q_OBJECT

 public:
  explicit CGPSOffsetDlg(CSurveyUtility& units, QWidget* parent = nullptr);

  [[nodiscard]] double Azimuth() const { return m_azimuth; }        ///< degrees
  [[nodiscard]] double Horizontal() const { return m_horizontal; }  ///< metres
  [[nodiscard]] double Vertical() const { return m_vertical; }      ///< metres

  [[nodiscard]] CEditEx* AzimuthField() const { return m_fields[0]; }
  [[nodiscard]] CEditEx* HorizontalField() const { return m_fields[1]; }
  [[nodiscard]] CEditEx* VerticalField() const { return m_fields[2]; }

 protected:
  void OnInitDialog() override;

 private:
  void OnFieldLeft(int field);
  void ShowValues();

  CSurveyUtility& m_units;
  CEditEx* m_fields[3] = {};
  double m_azimuth = 0;
  double m_horizontal = 0;
  double m_vertical = 0;
};
