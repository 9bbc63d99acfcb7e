// inspect resection: reads from standard input the instrument height, then one sight a line, "E N H circle
// zenith slope-distance target-height" (the known point, then the reading; metres and degrees, "-" for a
// distance not measured), and prints the station and the orientation of the circle, "E N H orientation":
// the degrees to add to a circle reading to give a grid azimuth, taken from the first sight as the setup
// takes it from its backsight. An elevation that can't be found prints as "-".

#include "inspect.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "setup/resection.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QStringList>

namespace {

bool ReadNumber(const QString& field, double& value) {
  if (field == u"-") {
    value = kUndefined;
    return true;
  }
  bool ok = false;
  value = field.toDouble(&ok);
  return ok;
}

int PrintResection(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (!arguments.isEmpty()) {
    err << "usage: inspect resection < sights\n";
    return 2;
  }
  QTextStream in(stdin);
  TscStat state;
  CSurveyUtility utility(&state);
  utility.SetDistanceUnit(units::kMetre, false);
  CResection solver(state, utility);
  bool heightRead = false;
  int lineNumber = 0;
  for (QString line; in.readLineInto(&line);) {
    ++lineNumber;
    const QStringList fields = line.simplified().split(' ', Qt::SkipEmptyParts);
    if (fields.isEmpty()) continue;
    if (!heightRead) {
      if (fields.size() != 1 || !ReadNumber(fields[0], solver.instrumentHeight) ||
          !IsDefined(solver.instrumentHeight)) {
        err << "line " << lineNumber << ": expected the instrument height\n";
        return 1;
      }
      heightRead = true;
      continue;
    }
    double v[7] = {};
    bool ok = fields.size() == 7;
    for (int i = 0; ok && i < 7; ++i) ok = ReadNumber(fields[i], v[i]);
    if (!ok || !IsDefined(v[0]) || !IsDefined(v[1]) || !IsDefined(v[3]) || !IsDefined(v[4])) {
      err << "line " << lineNumber << ": expected E N H circle zenith slope-distance target-height\n";
      return 1;
    }
    Pnt point;
    point.name = QString::number(lineNumber);
    point.easting = v[0];
    point.northing = v[1];
    point.elevation = v[2];
    solver.AddObservation(point, Shot{v[3], v[4], v[5], IsDefined(v[6]) ? v[6] : 0});
  }
  if (solver.solveResection() != 1) {
    err << solver.GetMessage() << '\n';
    return 1;
  }
  Pnt station;
  solver.GetStation(station);
  const ResectionObs* backsight = solver.GetBacksightObservation();
  Pnt known;
  known.easting = backsight->easting;
  known.northing = backsight->northing;
  const double orientation = normang(azm(station, known) - FaceLeftDirection(backsight->shot));
  out << QString::fromStdString(Sprintf("%.4f %.4f ", station.easting, station.northing))
      << (station.HasElevation() ? QString::fromStdString(Sprintf("%.4f", station.elevation)) : QStringLiteral("-"))
      << QString::fromStdString(Sprintf(" %.6f", orientation)) << '\n';
  return 0;
}

}  // namespace

INSPECT_KIND(Resection, "resection", "< height and sights", PrintResection);
