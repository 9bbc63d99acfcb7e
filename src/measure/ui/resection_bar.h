#pragma once

/// The resection mode: a toolbar beside the map on which the crew chooses the known point to measure next,
/// by name or by tapping it, and types the instrument height; each shot of the instrument bar becomes a
/// sight, the station is fitted after every change and shown as a green or red line and a sketch on the
/// map. The residuals dialog lists the sights and switches each in or out of the position and the
/// elevation and chooses the backsight. Store keeps the station as a point, writes the resection records
/// and hands the station and the backsight sight to the setup. Distances in the display unit.

#include "platform/survey/pnt.h"
#include "platform/widgets/toolbar.h"
#include "setup/resection.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <functional>
#include <optional>
#include <vector>

class CBtn;
class CEditEx;
class CGridCtrl;
class CStaticEx;
class CSurveyController;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class QLabel;
class T2;

/// What the map shows of a resection.
struct ResectionSketch {
  bool solved = false;
  Pnt station;  ///< When solved.
  struct Sight {
    Pnt point;
    bool position = true;  ///< Used for the position; else for the elevation only.
  };
  std::vector<Sight> sights;  ///< Each known point in use once.
  std::optional<Pnt> chosen;  ///< The point to be measured next.
};

/// What the toolbar needs of the frame and the map.
struct ResectionFrame {
  /// The map's pick of a known point on (true) or off.
  std::function<void(bool on)> pickPoints;
  std::function<void(const QString&)> statusText;
  /// Draws the sketch; null removes it.
  std::function<void(const ResectionSketch*)> sketch;
  /// Runs the store-point dialog on the station, which stores it with the raw records that `writeRecords`
  /// writes, or not at all when they are refused: true when stored, with the name and description given.
  std::function<bool(Pnt& station, const std::function<bool(const Pnt& stored)>& writeRecords)> storeStation;
  /// Hides the toolbar and gives the instrument bar its measurement mode back.
  std::function<void()> endMode;
  /// The instrument bar's measure button follows the chosen point.
  std::function<void()> refreshInstrumentBar;
};

class CResectionDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CResectionDlg(const CSurveyUtility& utility, QWidget* parent = nullptr);
  /// Lists the solver's sights, solving again after each change of a flag; the result is not used.
  int ShowResiduals(CResection* solver);
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// A tap on a check cell: column 1 the backsight, 2 the position, 3 the elevation.
  void OnGridClick(int row, int column, bool checked);

 protected:
  void OnInitDialog() override;

 private:
  void SetupGrid();
  void FillGrid();

  const CSurveyUtility& m_utility;
  CResection* m_solver = nullptr;
  CStaticEx* m_status;
  CGridCtrl* m_grid;
};

class CResectionToolbar : public CKWToolbar {
  Q_OBJECT
 public:
  CResectionToolbar(CSurveyController& controller, CSvPnts& store, CTDSRaw& raw, T2* driver,
                    const CSurveyUtility& utility, ResectionFrame frame, QWidget* parent = nullptr);
  ~CResectionToolbar() override;

  /// A new resection: no sights, the height typed last time.
  void Activate();
  /// The instrument bar's shot becomes a sight of the chosen point.
  void AddObservation(Shot shot);
  [[nodiscard]] int HasChosenPoint() const { return m_chosen.has_value() ? 1 : 0; }
  /// 1 only removes the sketch.
  void DrawSketch(int removeOnly);
  /// A known point tapped on the map.
  void OnPointPicked(const Pnt& point);
  void OnResiduals();
  void OnStore();
  void OnClose();
  /// Fits the station again and shows the result, the buttons and the sketch.
  void Solve();

  [[nodiscard]] CResection& Solver() { return m_solver; }
  [[nodiscard]] CEditEx* PointField() const { return m_pointEdit; }
  [[nodiscard]] CEditEx* HeightField() const { return m_heightEdit; }
  [[nodiscard]] CStaticEx* Status() const { return m_status; }
  [[nodiscard]] CBtn* StoreButton() const { return m_store; }
  [[nodiscard]] CBtn* ResidualsButton() const { return m_residuals; }

 private:
  void LookUpPoint();
  void OnHeightLeft();
  /// The resection's records, ending with the station's store record; false at the first one refused.
  bool WriteRecords(const Pnt& station);
  void EndMode();

  CSurveyController& m_controller;
  CSvPnts& m_points;
  CTDSRaw& m_raw;
  T2* m_driver;
  const CSurveyUtility& m_utility;
  ResectionFrame m_frame;
  CResection m_solver;
  /// The instrument height and the resection's word on its answer, shown again in the units in force when
  /// they change.
  CDirectionFields m_shownAgain;
  std::optional<Pnt> m_chosen;
  bool m_activated = false;

  CStaticEx* m_status;
  CBtn* m_residuals;
  CBtn* m_store;
  CBtn* m_close;
  QLabel* m_pointLabel;
  QLabel* m_heightLabel;
  CEditEx* m_pointEdit;
  CEditEx* m_heightEdit;
};
