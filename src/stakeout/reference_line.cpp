#include "stakeout/reference_line.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/survey/computations.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadians = std::numbers::pi / 180;

bool DefinedNonZero(double value) { return IsDefined(value) && value != 0; }

/// The point moved by a plan distance along an azimuth, the distance scaled; the elevation stays.
Pnt Moved(const Pnt& from, double distance, double azimuth, double scaleFactor) {
  Pnt moved = from;
  moved.northing += distance * scaleFactor * std::cos(azimuth * kRadians);
  moved.easting += distance * scaleFactor * std::sin(azimuth * kRadians);
  return moved;
}

Pnt GridPoint(double northing, double easting, double elevation) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  point.elevation = elevation;
  return point;
}

/// The point sighted from a station whose circle reads azimuths: no scale factor, the height of the
/// instrument added and the target's taken off.
Pnt Sighted(const Pnt& station, const Shot& shot, double instrumentHeight) {
  const double horizontal = shot.slopeDistance * std::sin(shot.zenith * kRadians);
  Pnt point = station;
  point.northing += horizontal * std::cos(shot.horizontalAngle * kRadians);
  point.easting += horizontal * std::sin(shot.horizontalAngle * kRadians);
  point.elevation += shot.slopeDistance * std::cos(shot.zenith * kRadians) + instrumentHeight - shot.targetHeight;
  return point;
}

bool ShotDefined(const Shot& shot) {
  return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith) && IsDefined(shot.slopeDistance) &&
         IsDefined(shot.targetHeight);
}

}  // namespace

std::optional<double> AngleAtFirstPoint(double g, double i, double l) {
  if (g == 0 || l == 0) return std::nullopt;
  const double cosine = std::clamp((g * g + l * l - i * i) / (2 * g * l), -1.0, 1.0);
  return std::acos(cosine) / kRadians;
}

ReferenceLineSolution SolveReferenceLine(const ReferenceLineValues& values,
                                         const ReferenceLineObservations& observations, double scaleFactor) {
  ReferenceLineSolution solution;
  if (!DefinedNonZero(values.lineLength) || !IsDefined(values.lineAzimuth) || !DefinedNonZero(values.startOffset) ||
      !DefinedNonZero(values.endOffset))
    return solution;
  const double azimuth = values.lineAzimuth;
  Pnt& point1 = solution.point1;
  point1 = GridPoint(kReferenceLineNorthing, kReferenceLineEasting, kReferenceLineElevation);
  solution.firstMark = Moved(point1, values.startOffset, azimuth, scaleFactor);
  solution.secondMark = Moved(point1, values.startOffset + values.lineLength, azimuth, scaleFactor);

  const bool measured = observations.point1Measured && observations.point2Measured &&
                        IsDefined(values.instrumentHeight) && ShotDefined(observations.point1) &&
                        ShotDefined(observations.point2);
  if (measured) {
    const Pnt provisional = GridPoint(1000, 1000, 100);
    const Pnt p1 = Sighted(provisional, observations.point1, values.instrumentHeight);
    const Pnt p2 = Sighted(provisional, observations.point2, values.instrumentHeight);
    const double g = dist(provisional, p1);
    const double i = dist(provisional, p2);
    const double l = dist(p1, p2);
    if (const std::optional<double> alpha = AngleAtFirstPoint(g, i, l)) {
      solution.point2 = Moved(point1, l, azimuth, scaleFactor);
      solution.point2.elevation = kReferenceLineElevation + (p2.elevation - p1.elevation);
      solution.closureError = values.startOffset + values.lineLength + values.endOffset - l;
      // The station keeps its side of the line: a station left of point 1 towards point 2 turns the other way.
      const double crossing = (p2.easting - p1.easting) * (provisional.northing - p1.northing) -
                              (p2.northing - p1.northing) * (provisional.easting - p1.easting);
      const double side = crossing > 0 ? -1 : 1;
      solution.station = Moved(point1, g, azimuth + side * *alpha, scaleFactor);
      solution.station.elevation = kReferenceLineElevation + (kReferenceLineElevation - p1.elevation);
      solution.lineDefined = solution.solved = true;
      return solution;
    }
  }
  solution.point2 = Moved(point1, values.startOffset + values.lineLength + values.endOffset, azimuth, scaleFactor);
  solution.lineDefined = true;
  return solution;
}

std::vector<QString> AcceptReferenceLine(const ReferenceLineSolution& solution, const Shot& point1Observation,
                                         double instrumentHeight, ReferenceLineServices services) {
  if (!solution.solved) return {};
  CSurveyController& controller = services.controller;
  // Each point goes with its store-point record. After a record the raw file refused, and told, the points
  // after it wait too.
  bool recordRefused = false;
  const auto writeRecord = [&](const Pnt& stored) {
    recordRefused = services.raw.WriteStorePoint(stored) != 1;
    return !recordRefused;
  };
  const auto store = [&](Pnt point) -> QString {
    if (recordRefused) return {};
    point.element = 0;
    controller.CopyNextPointName(point.name);
    // Where no free name follows, the store refuses the taken one and the acceptance stops with nothing.
    if (services.store.PointExists(point.name) && !services.store.MakeUniqueName(point.name)) return {};
    if (services.store.StorePointWithRecord(&point, 0, 1, crds_roleCalcd(), crds_dtmNull(), 0, 1, 0, 0, 1,
                                            writeRecord) != 1)
      return {};
    controller.SetNextPointName(point.name);
    return point.name;
  };
  std::vector<QString> names;
  const QString station = store(solution.station);
  if (station.isEmpty()) return {};
  names.push_back(station);
  for (const Pnt* point : {&solution.point1, &solution.firstMark, &solution.secondMark, &solution.point2})
    names.push_back(store(*point));
  // The setup needs its backsight and the line its marks: the points stored before keep their records.
  if (recordRefused) return {};

  COrientate& setup = controller.currentSetup;
  setup.Clear();
  setup.backsightAzimuth = point1Observation.horizontalAngle;
  setup.orientationSet = 1;
  setup.backsightShot = FaceLeft(point1Observation);
  setup.backsightMeasured = 1;
  setup.instrumentHeight = instrumentHeight;
  setup.heightSet = 1;
  setup.SetOccupiedPoint(station);
  setup.SetBacksightPoint(names[1]);
  // The backsight's azimuth between the two stored points, not the circle reading, goes into BK.
  setup.ComputeBacksightAzimuth();
  const double heightMetres = services.units.ConvertDistance(instrumentHeight, 0, units::kMetre);
  if (services.setInstrumentHeight) services.setInstrumentHeight(heightMetres);
  if (const Pnt* occupied = setup.GetOccupiedPnt())
    // A refused record is told by the raw file; the setup stands in the program.
    (void)services.raw.WriteSetupRecords(*occupied, setup.GetBacksightPnt(), setup.backsightAzimuth,
                                         setup.backsightShot, heightMetres);
  controller.DrawSetup(nullptr);
  return names;
}
