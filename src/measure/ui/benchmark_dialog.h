#pragma once

/// The benchmark shot: the occupied point's elevation from one shot to a point of known elevation, typed or
/// a stored point. The user may correct the instrument and target heights; the station elevation from the
/// benchmark shows beside the current one. On confirmation the occupied point takes the new elevation, the
/// raw file gets the heights, the remote-elevation and the stored-point records, and a changed instrument
/// height goes to the driver and the current setup. Distances in the display unit.

#include "ui/dialog.h"

class CBtn;
class CEditEx;
class COrientate;
class CStaticEx;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class QRadioButton;
class T2;
struct Pnt;
struct Shot;

class CDlgShootBm : public CKWDialog {
  Q_OBJECT
 public:
  /// The result that asks the caller to pick the benchmark on the map.
  static constexpr int kPickResult = 3;

  /// `benchmark`, `shot` and `instrumentHeight` are the controller's and are written here; `driver` and
  /// `raw` may be null.
  CDlgShootBm(CSvPnts& store, CTDSRaw* raw, const CSurveyUtility& utility, COrientate& setup, T2* driver,
              Pnt& benchmark, Shot& shot, double& instrumentHeight, QWidget* parent = nullptr);

  /// 1 typed elevation, 0 a stored point.
  [[nodiscard]] int Mode() const { return m_mode; }
  /// The station elevation from the benchmark; undefined while it can't be computed.
  [[nodiscard]] double StationElevation() const { return m_station; }
  [[nodiscard]] CStaticEx* Result(int row) const { return m_results[row]; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Display();
  void OnNameLeft();

  CSvPnts& m_store;
  CTDSRaw* m_raw;
  const CSurveyUtility& m_utility;
  COrientate& m_setup;
  T2* m_driver;
  Pnt& m_benchmark;
  Shot& m_shot;
  double& m_instrumentHeight;
  double m_startHeight;
  int m_mode = 1;
  double m_elevation = 0.0;
  double m_station;

  QRadioButton* m_typed;
  QRadioButton* m_stored;
  CEditEx* m_name;
  CBtn* m_pick;
  CEditEx* m_elevationEdit;
  CEditEx* m_targetEdit;
  CEditEx* m_heightEdit;
  CStaticEx* m_results[3];
};
