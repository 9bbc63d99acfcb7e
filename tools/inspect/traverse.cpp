// inspect traverse: reads from standard input "E N H" of the start station, "E N H" of its backsight, one
// leg a line, "angle-right horizontal-distance height-difference" (degrees clockwise from the previous
// station, metres), and last "E N H" of the known point on which the last leg ends. Prints each station
// after the horizontal and the elevation adjustment, "E N H", one a line from the first new station to the
// one on the known point.

#include "inspect.h"

#include "measure/traverse.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"

#include <QStringList>

#include <array>
#include <vector>

namespace {

bool ReadTriple(const QString& line, double v[3]) {
  const QStringList fields = line.simplified().split(' ', Qt::SkipEmptyParts);
  if (fields.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = fields[i].toDouble(&ok);
    if (!ok) return false;
  }
  return true;
}

Pnt Station(const QString& name, double e, double n, double z) {
  Pnt p;
  p.name = name;
  p.easting = e;
  p.northing = n;
  p.elevation = z;
  return p;
}

int PrintTraverse(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (!arguments.isEmpty()) {
    err << "usage: inspect traverse < start, backsight, legs and known point\n";
    return 2;
  }
  QTextStream in(stdin);
  std::vector<std::array<double, 3>> rows;
  int lineNumber = 0;
  for (QString line; in.readLineInto(&line);) {
    ++lineNumber;
    if (line.trimmed().isEmpty()) continue;
    std::array<double, 3> v{};
    if (!ReadTriple(line, v.data())) {
      err << "line " << lineNumber << ": expected three numbers\n";
      return 1;
    }
    rows.push_back(v);
  }
  if (rows.size() < 4) {
    err << "expected a start, a backsight, at least one leg and the known point\n";
    return 1;
  }
  TraverseState state;
  CTraverse traverse(state);
  const Pnt start = Station("S", rows[0][0], rows[0][1], rows[0][2]);
  const Pnt backsight = Station("B", rows[1][0], rows[1][1], rows[1][2]);
  traverse.AddLeg(backsight, kLegStartBacksight);
  traverse.AddLeg(start, kLegStart);
  Pnt previous = backsight, here = start;
  for (std::size_t i = 2; i + 1 < rows.size(); ++i) {
    Pnt next = dcalc_trav(here, normang(azm(here, previous) + rows[i][0]), rows[i][1]);
    next.name = QString::number(i - 1);
    next.elevation = here.elevation + rows[i][2];
    if (i + 2 < rows.size()) traverse.AddLeg(next, kLegStation);
    state.lastStation = here;
    state.lastForesight = next;
    previous = here;
    here = next;
  }
  // The last leg ends on the known point, which closes the traverse without a closing azimuth.
  state.closingReference = Station("K", rows.back()[0], rows.back()[1], rows.back()[2]);
  state.closureType = kClosureOnPoint;
  const TraverseClosure closure = SummarizeTraverse(traverse.legs, state);
  const std::vector<Pnt> plan = AdjustHorizontal(traverse.legs, closure, state);
  const std::vector<Pnt> heights = AdjustElevations(traverse.legs, closure, state);
  if (plan.empty()) {
    err << "a traverse of one leg, or of no length, has nothing to adjust\n";
    return 1;
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const double z = i < heights.size() ? heights[i].elevation : plan[i].elevation;
    out << QString::fromStdString(Sprintf("%.4f %.4f %.4f", plan[i].easting, plan[i].northing, z)) << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Traverse, "traverse", "< start, backsight, legs and known point", PrintTraverse);
