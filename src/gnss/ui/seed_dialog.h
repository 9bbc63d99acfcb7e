#pragma once

/// A known position from which a receiver with an L-band correction service starts its precise solution at
/// once (a quick start, or seed): typed as latitude, longitude and height, typed as grid coordinates of the
/// current coordinate system in the user's axis order, or taken from a stored point, with standard
/// deviations when the service takes them. The dialog only collects the position; the task menu hands it to
/// the driver.

#include "gnss/core/gnss_data.h"
#include "platform/base/undefined.h"
#include "ui/dialog.h"

#include <QString>

#include <array>
#include <optional>

class CComboEx;
class CEditEx;
class CForm;
class CSurveyUtility;
class QLabel;

/// A stored point as the seed dialog takes it: its grid position in the display unit and, when it carries
/// one, its geodetic position with the deviations in metres.
struct SeedPoint {
  double northing = kUndefined, easting = kUndefined, elevation = kUndefined;
  bool hasGeodetic = false;
  G2DataPosGeod geodetic;
};

/// What the seed dialog needs of the program.
class ISeedHost {
 public:
  virtual ~ISeedHost() = default;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
  /// WGS84 degrees and ellipsoidal metres to grid metres through the coordinate system, and back: 1 when
  /// converted.
  virtual int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                             double& elevation) = 0;
  virtual int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                             double& height) = 0;
  [[nodiscard]] virtual QString CoordSysName() = 0;
  /// The user picks a stored point from the point list; nothing when none was picked.
  virtual std::optional<SeedPoint> PickPoint() = 0;
};

class CGPSDlgSeed : public CKWDialog {
  Q_OBJECT

 public:
  explicit CGPSDlgSeed(ISeedHost& host, QWidget* parent = nullptr);
  ~CGPSDlgSeed() override;

  /// Runs the dialog, offering the deviations when `withDeviations` is 1; 1 when accepted.
  int DoModal(int withDeviations);
  /// The position entered, after an accepted run.
  void GetSeedPosition(G2DataPosGeod& position) const { position = m_seed; }

  void OnModeChange();
  void OnPickPoint();
  void ShowValues();

  [[nodiscard]] int EntryMode() const { return m_mode; }
  [[nodiscard]] CComboEx* ModeList() const { return m_modeList; }
  [[nodiscard]] CEditEx* Value(int index) const { return m_values[std::size_t(index)]; }
  [[nodiscard]] CEditEx* Deviation(int index) const { return m_deviations[std::size_t(index)]; }
  [[nodiscard]] QString ValueLabel(int index) const;
  [[nodiscard]] QString DeviationLabel(int index) const;
  [[nodiscard]] QString CoordSysLine() const;
  [[nodiscard]] const G2DataPosGeod& Seed() const { return m_seed; }
  /// The grid position in metres.
  [[nodiscard]] std::array<double, 3> Grid() const { return {m_north, m_east, m_elevation}; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  bool GeodeticToGrid();
  bool GridToGeodetic();
  /// A typed distance in metres, or an angle of `angleUnit` (latitude or longitude) in degrees; nothing, after
  /// the reader's message, for a text that is none.
  [[nodiscard]] std::optional<double> ReadTyped(const QString& typed, int angleUnit) const;
  void OnValue(int index, const QString& typed);
  void OnDeviation(int index, const QString& typed);

  ISeedHost& m_host;
  CForm* m_form = nullptr;
  std::array<CEditEx*, 3> m_values{};
  std::array<CEditEx*, 3> m_deviations{};
  std::array<QLabel*, 3> m_valueLabels{};
  std::array<QLabel*, 3> m_deviationLabels{};
  QLabel* m_coordSys = nullptr;
  CComboEx* m_modeList = nullptr;
  G2DataPosGeod m_seed;
  int m_mode = 0;
  double m_north = 0, m_east = 0, m_elevation = 0;  ///< metres
  int m_withDeviations = 1;
};
