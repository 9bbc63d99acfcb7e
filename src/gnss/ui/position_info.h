#pragma once

/// The receiver's latest position and its quality as a read-only grid of label and value, refreshed once a
/// second: geodetic position, heights, baseline, grid coordinates in the current system, the systems in
/// use, solution, precisions, PDOP, satellites, date and time. A value is rewritten only when it changes.

#include "gnss/core/gnss_data.h"
#include "ui/dialog.h"

#include <cstdint>

class CGridCtrl;
class CSurveyUtility;
class G2;
class QTimer;

/// What the dialog reads of the GNSS manager and the application.
class IPositionInfoSource {
 public:
  virtual ~IPositionInfoSource() = default;
  virtual bool GetLatestData(G2Data& data) = 0;
  /// The antenna height as entered, metres.
  [[nodiscard]] virtual double AntennaHeight() = 0;
  [[nodiscard]] virtual std::uint32_t ModelCode() = 0;
  [[nodiscard]] virtual QString SolutionText(int code) = 0;
  /// Grid metres; 4 when the conversion service is busy.
  virtual int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                             double& elevation) = 0;
  [[nodiscard]] virtual QString CoordSysName() = 0;
  [[nodiscard]] virtual QString GeoidModelName() = 0;
  [[nodiscard]] virtual bool IsLocalTransformationActive() = 0;
  /// Display-unit grid coordinates through the current local transformation.
  virtual void TransformPoint(double& easting, double& northing, double& elevation) = 0;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
};

/// Whether a baseline of `length` metres means something for this solution of this model.
[[nodiscard]] bool IsBaselineShown(double length, int solution, std::uint32_t model);

class CGPSDlgDatumInfo : public CKWDialog {
  Q_OBJECT
 public:
  enum Row : int {
    kLatitude = 1,
    kLongitude,
    kHeight,
    kAntennaHeight,
    kBaseline,
    kAxis0,
    kAxis1,
    kAxis2,
    kCoordSys,
    kVerticalModel,
    kSolution,
    kHorizontalPrecision,
    kVerticalPrecision,
    kPdop,
    kSatellites,
    kDate,
    kTime,
  };
  static constexpr int kRefreshMs = 1000;

  explicit CGPSDlgDatumInfo(IPositionInfoSource& source, QWidget* parent = nullptr);

  void Refresh();
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] QTimer* Timer() const { return m_timer; }
  /// How many value cells have been written, for the tests of unchanged data.
  [[nodiscard]] int CellWrites() const { return m_writes; }

 protected:
  void OnInitDialog() override;

 private:
  void SetRowValue(int row, const QString& text, bool red, bool groupEnd);
  void ShowNoPosition();

  IPositionInfoSource& m_source;
  CGridCtrl* m_grid = nullptr;
  QTimer* m_timer = nullptr;
  int m_writes = 0;
};
