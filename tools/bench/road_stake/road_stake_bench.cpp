// One position of the prism while a road is slope staked, from its arrival at the map view to the painted
// map: the catch point on the alignment's cross section, the three rows, the sketch and the map's paint. On an
// alignment of 2,000 elements (lines and arcs by turns) with 1,000 cross sections, beside the guidance to a
// single design point on the same map: finding the station of the hinge and of each position must not make
// the road cost more than twice the point.

#include "landxml/alignment.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "platform/base/format.h"
#include "stake_map.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using bench::kEastOrigin;
using bench::kNorthOrigin;

constexpr int kElements = 2000;
constexpr int kSections = 1000;
constexpr double kLineLength = 10;
constexpr double kRadius = 400;
constexpr double kTurn = 1.0;  ///< Degrees each arc turns, right and left by turns.

/// The road as a LandXML file: from the job's south-west corner heading north-east, a line and an arc by
/// turns, the arcs bending right and left so that the road keeps its heading; a cross section every two
/// elements, 7 m each side with a crown and ditches.
QByteArray RoadFile() {
  QByteArray xml = "<LandXML><Alignments name=\"R\"><Alignment name=\"Road\" staStart=\"0\"><CoordGeom>";
  double n = kNorthOrigin + 100, e = kEastOrigin + 100, heading = 45;
  double station = 0;
  std::vector<double> ends;
  constexpr double kDegree = M_PI / 180;
  for (int i = 0; i < kElements; ++i) {
    if (i % 2 == 0) {
      const double n2 = n + kLineLength * std::cos(heading * kDegree),
                   e2 = e + kLineLength * std::sin(heading * kDegree);
      xml +=
          QSprintf(QStringLiteral("<Line><Start>%.6f %.6f</Start><End>%.6f %.6f</End></Line>"), n, e, n2, e2).toUtf8();
      n = n2;
      e = e2;
      station += kLineLength;
    } else {
      const int right = (i / 2) % 2 == 0 ? 1 : -1;
      const double toCentre = (heading + right * 90) * kDegree;
      const double cn = n + kRadius * std::cos(toCentre), ce = e + kRadius * std::sin(toCentre);
      const double back = (heading - right * 90) * kDegree + right * kTurn * kDegree;
      const double n2 = cn + kRadius * std::cos(back), e2 = ce + kRadius * std::sin(back);
      xml += QSprintf(QStringLiteral("<Curve rot=\"%s\"><Start>%.6f %.6f</Start><Center>%.6f %.6f</Center>"
                                     "<End>%.6f %.6f</End></Curve>"),
                      right > 0 ? "cw" : "ccw", n, e, cn, ce, n2, e2)
                 .toUtf8();
      n = n2;
      e = e2;
      heading += right * kTurn;
      station += kRadius * kTurn * kDegree;
    }
    ends.push_back(station);
  }
  xml += "</CoordGeom><CrossSects>";
  for (int i = 0; i < kSections; ++i)
    xml += QSprintf(QStringLiteral("<CrossSect sta=\"%.4f\"><CrossSectSurf name=\"FG\"><PntList2D>"
                                   "-7 99.4 -6 99.8 -3.5 99.93 0 100 3.5 99.93 6 99.8 7 99.4</PntList2D>"
                                   "</CrossSectSurf></CrossSect>"),
                    ends[static_cast<std::size_t>(2 * i)] - kLineLength / 2)
               .toUtf8();
  xml += "</CrossSects></Alignment></Alignments></LandXML>";
  return xml;
}

void Stake(benchmark::State& state, bool road) {
  bench::Widgets();
  lx::LXDocQV document;
  lx::LandXML reader;
  if (!reader.LoadBytes(RoadFile(), document)) {
    state.SkipWithError("the road file was not read");
    return;
  }
  lx::AlignmentQV* alignment = document.FindAlignment("Road");
  bench::StakeMap map;
  bench::FitToJob(map.view);
  CStakeBar bar(map.host, map.settings, map.units);
  map.Take(bar);

  // Halfway along the road, 6 m to the right: the shoulder's hinge of the middle cross section.
  const lx::CrossSectQV* section = alignment->GetCrossSects()->GetSections().GetAt(kSections / 2);
  const double station = section->getSta();
  Pnt hinge;
  alignment->PointAtStation(hinge, station, 6, 0);
  hinge.elevation = 99.8;
  StakeObject object(alignment);
  object.station = station;
  Pnt design = hinge;
  design.name = QStringLiteral("101");
  if (road)
    bar.StakePoint(design, false, station, 6, false, &object, true, &hinge);
  else
    bar.StakePoint(design, false, kUndefined, kUndefined, false);
  bar.OnTimer();
  (void)map.widget.Grab();

  // The crew walks round the catch point, 3 m out, 5 cm a step: each position differs from the last.
  const double normal = alignment->NormalAzimuthAt(station) * M_PI / 180;
  double angle = 0;
  for (auto _ : state) {
    angle += 0.05 / 3.0;
    const double out = 4 + 3 * std::cos(angle), along = 3 * std::sin(angle);
    map.view.SetCurrentPosition(hinge.northing + out * std::cos(normal) - along * std::sin(normal),
                                hinge.easting + out * std::sin(normal) + along * std::cos(normal), 98.5, 0, 0);
    const QImage painted = map.widget.Grab();
    benchmark::DoNotOptimize(painted.constBits());
  }
  if (!IsDefined(bar.Guidance().m_cutFill) || (road && !IsDefined(bar.Guidance().m_designPnt.northing)))
    state.SkipWithError("the positions were not guided");
  bar.EndStaking(1);
}

void measured(benchmark::State& state) { Stake(state, true); }
void yardstick(benchmark::State& state) { Stake(state, false); }

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
