#pragma once

/// What the two reference-position screens need of the GNSS manager and of the program: the receiver's
/// snapshots and its position notices, the conversions, the working profile, the driver's base flags, and
/// the project's points, raw file and local transformation. The manager's part is `G2ReferenceHost`; the
/// application derives from it and adds the rest.

#include "gnss/core/gnss_data.h"
#include "platform/base/undefined.h"

#include <QString>

#include <functional>
#include <optional>

class CSurveyUtility;
class G2;
struct Pnt;
struct structProfileG2;
struct structToleranceG2;
class G2DataStatistics;

/// A stored point as the reference screens see it: its grid position in the display unit and its geodetic
/// position when it carries one.
struct ReferencePoint {
  QString name;
  double northing = kUndefined, easting = kUndefined, elevation = kUndefined;
  bool hasGeodetic = false;
  double latitude = 0, longitude = 0, height = 0;  ///< degrees, ellipsoidal metres
};

class IReferenceHost {
 public:
  virtual ~IReferenceHost() = default;

  // The manager and the receiver.
  virtual bool GetLatestData(G2Data& data) = 0;
  [[nodiscard]] virtual structProfileG2& Profile() = 0;
  /// WGS84 degrees and ellipsoidal metres to grid metres through the coordinate system, and back: 1 when
  /// converted.
  virtual int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                             double& elevation) = 0;
  virtual int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                             double& height) = 0;
  /// The straight distance in metres between two positions; nothing when it can't be computed.
  virtual std::optional<double> DistanceBetween(double latitude1, double longitude1, double height1, double latitude2,
                                                double longitude2, double height2) = 0;
  /// The antenna height in metres, reduced by `kind` (0 as measured, 1 to the phase centre).
  [[nodiscard]] virtual double ReduceAntennaHeight(int kind) = 0;
  /// No rover correction input, and the correction link stopped.
  virtual void StopRoverLink() = 0;
  /// The driver has a reference position now; nothing without a driver.
  virtual void SetReferencePositionSet() = 0;
  /// The manager posts a notice after each new position while this is on.
  virtual void SetPositionNotices(bool on) = 0;
  /// Takes the notice (the next position may post another) and the latest snapshot; false without one.
  virtual bool TakeNotice(G2Data& data) = 0;
  virtual void ResetOccupation(const structToleranceG2& tolerance) = 0;
  /// 1 when the occupation is complete, else 4.
  virtual int ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics) = 0;
  /// The correction link page, from which the base output starts.
  virtual void PromptLinkSettings() = 0;
  /// The antenna page, then the profile checked and the settings saved.
  virtual void RunAntennaPage() = 0;
  virtual void SaveSettings() = 0;

  // The program.
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
  /// A local transformation is in force (its origin easting is not 0).
  [[nodiscard]] virtual bool IsLocalTransformationInForce() = 0;
  [[nodiscard]] virtual std::optional<ReferencePoint> FindPoint(const QString& name) = 0;
  /// The store dialog on `point` (display unit), titled `title`; 1 when it stored the point.
  virtual int RunStorePoint(Pnt& point, const QString& title) = 0;
  /// Gives the stored point of that name a geodetic position with zero deviations.
  virtual void SetGeodetic(const QString& name, double latitude, double longitude, double height) = 0;
  /// The antenna note, AH, BP and, with a point, its GS: heights in the display unit, the position in
  /// degrees and ellipsoidal metres.
  virtual void WriteReferenceRecords(const Pnt* point, double trueHeight, double measuredHeight, double latitude,
                                     double longitude, double height) = 0;
  /// Pairs the known point with the measured one (CT and RP), fits the local transformation again from the
  /// raw file, takes its scale from the position and writes the scale note, HA and VA. False, after the user
  /// was told, when the pair's records were not written or the raw file not read: the transformation is
  /// then not fitted, since it would leave the pair out.
  [[nodiscard]] virtual bool LocalizeOnKnownPoint(const Pnt& known, const Pnt& measured, double latitude,
                                                  double longitude, double height) = 0;
  /// Lets the user pick a stored point on the map with `prompt` shown; `picked` gets it, or nothing when the
  /// pick was given up. The caller has hidden its screen.
  virtual void PickPointOnMap(const QString& prompt, std::function<void(std::optional<ReferencePoint>)> picked) = 0;
};

/// The manager's part of the host.
class G2ReferenceHost : public IReferenceHost {
 public:
  explicit G2ReferenceHost(G2& manager) : m_manager(manager) {}

  bool GetLatestData(G2Data& data) override;
  [[nodiscard]] structProfileG2& Profile() override;
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override;
  int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                     double& height) override;
  std::optional<double> DistanceBetween(double latitude1, double longitude1, double height1, double latitude2,
                                        double longitude2, double height2) override;
  [[nodiscard]] double ReduceAntennaHeight(int kind) override;
  void StopRoverLink() override;
  void SetReferencePositionSet() override;
  void SetPositionNotices(bool on) override;
  bool TakeNotice(G2Data& data) override;
  void ResetOccupation(const structToleranceG2& tolerance) override;
  int ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics) override;

 protected:
  G2& m_manager;
};
