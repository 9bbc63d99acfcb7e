#pragma once

/// The averaging screen: the points chosen in the coordinate database with their spread around the mean,
/// a check box on each to leave it out, and the mean, which OK stores as a new point through the store
/// dialog and records in the raw file.

#include "data/coord_averager.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

class CGridCtrl;
class CTDSRaw;
class CSurveyUtility;
class IStorePointHost;
class QLabel;

class CCoordAveragerDlg : public CKWDialog {
  Q_OBJECT
 public:
  CCoordAveragerDlg(CSvPnts& store, CSurveyUtility& units, IStorePointHost& storeHost, CTDSRaw* raw,
                    QWidget* parent = nullptr);

  [[nodiscard]] CCoordAverager& Averager() { return m_averager; }
  /// Points the store dialog stored on OK (0 or 1).
  [[nodiscard]] int StoredCount() const { return m_storedCount; }
  /// The notes of each used observation, then the stored-point record; false when the raw file refused them.
  bool WriteRawRecords(const Pnt& stored);

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// The three result lines: northing, easting, elevation.
  [[nodiscard]] QString ResultLine(int line) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Recompute();
  [[nodiscard]] QString Distance(double value) const;

  CSvPnts& m_store;
  CSurveyUtility& m_units;
  IStorePointHost& m_storeHost;
  CTDSRaw* m_raw;
  CCoordAverager m_averager;
  /// The spreads and the mean, shown again in the units in force when they change.
  CDirectionFields m_shown;
  CGridCtrl* m_grid = nullptr;
  QLabel* m_results[3] = {};
  int m_storedCount = 0;
};
