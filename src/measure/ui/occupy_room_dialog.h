#pragma once

/// The room setup: the crew types the coordinates of an origin point and the instrument height and chooses
/// the direction of a baseline through the origin; the dialog then waits for two shots, to the origin and to
/// a point on the baseline, and computes, stores and adopts the station. It runs twice for each setup: to
/// enter the values (OK starts measuring) and once both shots are in (Compute stores the station).
/// Distances in the display unit.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "ui/dialog.h"

#include <functional>

class CEditEx;
class CSurveyController;
class CSurveyUtility;
class CTDSRaw;
class QComboBox;
class T2;

/// What the dialog needs of the frame.
struct OccupyRoomFrame {
  std::function<void(const QString&)> statusText;
  /// The instrument bar's measurement mode.
  std::function<void(int mode)> setMeasureMode;
  /// Runs the store-point dialog with the title: true when stored, with the name given. `writeRecords` writes
  /// the station's raw records as it is stored; a station whose records the raw file refuses is not stored.
  std::function<bool(Pnt& station, const QString& title, const std::function<bool(const Pnt& stored)>& writeRecords)>
      storeStation;
};

class COccupyRoomDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// The result with which the entry ends to measure the two points.
  static constexpr int kMeasure = 3;

  COccupyRoomDlg(CSurveyController& controller, CTDSRaw& raw, T2* driver, const CSurveyUtility& utility,
                 OccupyRoomFrame frame, QWidget* parent = nullptr);

  void Reset();
  /// Takes the next shot: 1 once both are held.
  int AddShot(const Shot& shot);
  void OnCompute();
  [[nodiscard]] CEditEx* HeightField() const { return m_fields[0]; }
  [[nodiscard]] CEditEx* OriginField(int axis) const { return m_fields[1 + axis]; }
  [[nodiscard]] QComboBox* DirectionChoice() const { return m_direction; }
  [[nodiscard]] int ShotCount() const { return m_count; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override { OnCompute(); }

 private:
  void RefreshFields();
  /// The notes of the room setup; false at the first the raw file refuses.
  bool WriteNotes();

  CSurveyController& m_controller;
  CTDSRaw& m_raw;
  T2* m_driver;
  const CSurveyUtility& m_utility;
  OccupyRoomFrame m_frame;
  double m_height = 0;
  int m_directionIndex = 0;
  int m_count = 0;
  Shot m_shots[2];
  Pnt m_origin;
  int m_ask = 1;

  CEditEx* m_fields[4];  ///< height, easting, northing, elevation
  QComboBox* m_direction;
};
