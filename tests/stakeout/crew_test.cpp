// A crew that does only what the three rows say, word by word, must arrive at the design.

#include "design_points.h"
#include "guidance_rig.h"
#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "platform/survey/computations.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Crew : GuidanceRig {
  Crew() : GuidanceRig(0) {
    points.points["R"] = NE(950, 1080, 0, "R");
    points.points["L1"] = NE(990, 960, 0, "L1");
    points.points["L2"] = NE(1040, 1010, 0, "L2");
    manager.SetRefPoint("R");
    manager.SetRefLine1("L1");
    manager.SetRefLine2("L2");
  }

  /// The direction the crew faces for the words of the rows.
  double Facing(int mode) const {
    const Pnt& here = guidance.m_currentPnt;
    switch (mode) {
      case 1:
        return azm(here, context.occupied);
      case 2:
        return azm(context.occupied, here);
      case 4:
        return azm(here, points.points.at("R"));
      case 6:
        return azm(guidance.m_linePnt, guidance.m_referencePnt);
      case 7:
        return azm(points.points.at("L1"), points.points.at("L2"));
      default:
        return 0;
    }
  }

  /// Walks by one row: its word says where, its value how far.
  void Walk(const QString& word, const QString& value, double facing, double toward) {
    if (word.isEmpty() || !value.endsWith('m')) return;
    const double distance = value.chopped(1).toDouble();
    double direction = 0;
    if (word == CLoadStr(text::MoveNorth))
      direction = 0;
    else if (word == CLoadStr(text::MoveSouth))
      direction = 180;
    else if (word == CLoadStr(text::MoveEast))
      direction = 90;
    else if (word == CLoadStr(text::MoveWest))
      direction = 270;
    else if (word == CLoadStr(text::MoveToward) || word == CLoadStr(text::MoveAhead))
      direction = toward;
    else if (word == CLoadStr(text::MoveAway) || word == CLoadStr(text::MoveBack))
      direction = toward + 180;
    else if (word == CLoadStr(text::MoveRight))
      direction = facing + 90;
    else if (word == CLoadStr(text::MoveLeft))
      direction = facing - 90;
    else
      return;
    position = dcalc_trav(position, normang(direction), distance);
  }

  /// A shown distance, or nothing when the value is not a distance.
  std::optional<double> Number(const QString& value) const {
    if (!value.endsWith('m')) return std::nullopt;
    return value.chopped(1).toDouble();
  }

  /// Azimuth of the staked line's run at the crew's station: right and left of the station modes.
  double Run() const {
    double station = 0, offset = 0;
    if (!guidance.m_stakeObject || !guidance.m_stakeObject->StationOffset(position, nullptr, station, offset)) return 0;
    return normang(guidance.m_stakeObject->NormalAzimuthAt(station) - 90);
  }

  /// Walks by the rows of one display mode.
  void Step(const GuidanceRows& rows) {
    switch (rowContext.displayMode) {
      case 2: {  // Direction and distance to the point.
        const auto distance = Number(rows.values[1]);
        if (rows.values[0].isEmpty() || !distance) return;
        const auto direction = units.ParseAngle(rows.values[0], 0, 0, false, nullptr, false, false, false);
        if (!direction) return;
        position = dcalc_trav(position, normang(*direction), *distance);
        return;
      }
      case 3: {  // Where the crew stands on the line; the target's station and offset are in the title.
        const double run = Run();
        const QString offsetText = rows.values[1];
        const bool left = offsetText.startsWith(CLoadStr(text::LeftPrefix));
        const QString bare = offsetText.mid(
            offsetText.startsWith(CLoadStr(text::RightPrefix)) || left ? CLoadStr(text::RightPrefix).size() : 0);
        const auto offset = Number(bare);
        if (!offset || rows.values[0].isEmpty()) return;
        const double station = units.ParseDistance(rows.values[0], 0, 0, false, nullptr, false, false).value_or(0);
        const double shownOffset = left ? -*offset : *offset;
        const double goStation = guidance.m_byStation ? guidance.m_designStation - station : 0;
        const double goOffset = (guidance.m_byStation ? guidance.m_designOffset : 0) - shownOffset;
        position = dcalc_trav(position, run, goStation);
        position = dcalc_trav(position, normang(run + 90), goOffset);
        return;
      }
      case 4: {  // Station and offset still to go, by the line's run.
        const double run = Run();
        Walk(rows.labels[0], rows.values[0], run, run);
        Walk(rows.labels[1], rows.values[1], run, run);
        return;
      }
      default: {
        // Toward and away name the reference (or the run of the reference line); right and left the side
        // as the crew faces.
        const double facing = Facing(guidance.m_refMode);
        const double toward = guidance.m_refMode == 2 ? normang(facing + 180) : facing;
        Walk(rows.labels[0], rows.values[0], facing, toward);
        Walk(rows.labels[1], rows.values[1], facing, toward);
      }
    }
  }

  /// Follows the rows until they hold still; the distance left to the target.
  double Follow(Pnt start) {
    position = start;
    for (int step = 0; step < 6; ++step) {
      guidance.SetActive(true);
      guidance.SetCurrentPosition(position.northing, position.easting, 0, context);
      GuidanceRows rows;
      FillGuidanceRows(guidance, rowContext, rows);
      Step(rows);
    }
    guidance.SetCurrentPosition(position.northing, position.easting, 0, context);
    return guidance.m_distance;
  }

  /// Digs or builds up by the cut/fill row, standing still; the cut/fill left.
  double Grade(double elevation) {
    for (int step = 0; step < 4; ++step) {
      guidance.SetActive(true);
      guidance.SetCurrentPosition(1005, 1005, elevation, context);
      GuidanceRows rows;
      FillGuidanceRows(guidance, rowContext, rows);
      const QString& word = rows.labels[2];
      const auto value = Number(rows.values[2]);
      if (!value) continue;
      // Cut: the ground is too high, dig down; fill: build up.
      if (word.startsWith(CLoadStr(text::Cut)))
        elevation -= *value;
      else if (word.startsWith(CLoadStr(text::Fill)))
        elevation += *value;
    }
    guidance.SetCurrentPosition(1005, 1005, elevation, context);
    return guidance.m_cutFill;
  }

  Pnt position;
};

}  // namespace

// The instrument kinds: a total station and a GNSS receiver.
constexpr int kInstruments[] = {2, 4};

TEST(Crew, ReachesAPointInEveryReferenceAndDisplayMode) {
  for (const int instrument : kInstruments) {
    for (const int mode : {0, 1, 2, 3, 4, 7}) {
      for (const int display : {1, 2}) {
        for (const Pnt& start : {NE(1030, 1020, 0), NE(1007, 985, 0), NE(990, 1040, 0)}) {
          Crew crew;
          crew.manager.SetInstrumentKind(instrument);
          crew.manager.RefModeTS = mode;
          crew.manager.RefModeGS = mode;
          crew.rowContext.displayMode = display;
          crew.guidance.StakePoint(NE(1012.345, 1003.21, 0, "101"));
          EXPECT_LE(crew.Follow(start), crew.manager.GetStakeTolerance(0))
              << "instrument " << instrument << " mode " << mode << " display " << display << " from " << start.northing
              << " " << start.easting;
        }
      }
    }
  }
}

/// A straight line and an arc, each on an alignment of its own.
struct Lines {
  Lines() {
    {
      auto* geometries = straight.GetCoordGeoms();
      geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
      auto line = std::make_unique<lx::LineQV>(geometries->GetHead());
      line->SetEndPoints(NE(1020, 900, 0), NE(1060, 1100, 0));
      geometries->GetHead()->GeomList().AddTail(std::move(line));
    }
    auto* geometries = arc.GetCoordGeoms();
    geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
    auto curve = std::make_unique<lx::CurveQV>(geometries->GetHead());
    curve->Init();
    curve->setStart(std::make_unique<lx::Start>());
    curve->getStart()->setCoordinates(1020, 950, kUndefined);
    curve->setDirStart(70);
    curve->setRadius(80);
    curve->setDelta(60);
    curve->setRot(1);
    curve->givenMask = 3097;
    built = curve->CalcCurv() == 1;
    geometries->GetHead()->GeomList().AddTail(std::move(curve));
  }
  lx::AlignmentQV straight;
  lx::AlignmentQV arc;
  bool built = false;
};

/// From every reference mode, line mode and display mode the crew comes within tolerance of the line.
TEST(Crew, ReachesALineAndAnArc) {
  Lines lines;
  ASSERT_TRUE(lines.built);
  for (lx::AlignmentQV* alignment : {&lines.straight, &lines.arc}) {
    for (const int instrument : kInstruments) {
      for (const int mode : {0, 1, 2, 4, 6}) {
        for (const int lineMode : {0, 1, 2}) {
          for (const int display : {1, 3, 4}) {
            Crew crew;
            crew.manager.SetInstrumentKind(instrument);
            crew.manager.RefModeTS = mode;
            crew.manager.RefModeGS = mode;
            crew.manager.LineMode = lineMode;
            crew.rowContext.displayMode = display;
            crew.guidance.StakeLine(StakeObject(alignment), false);
            EXPECT_LE(crew.Follow(NE(1010, 990, 0)), crew.manager.GetStakeTolerance(0))
                << (alignment == &lines.arc ? "arc" : "line") << " instrument " << instrument << " mode " << mode
                << " line mode " << lineMode << " display " << display;
          }
        }
      }
    }
  }
}

/// A station and offset of a line, staked as a point: the station rows lead there too.
TEST(Crew, ReachesAStationAndOffset) {
  Lines lines;
  ASSERT_TRUE(lines.built);
  for (lx::AlignmentQV* alignment : {&lines.straight, &lines.arc}) {
    const StakeObject object(alignment);
    Pnt design;
    ASSERT_TRUE(object.PointAt(40, -3.5, design));
    for (const int instrument : kInstruments) {
      for (const int display : {1, 2, 3, 4}) {
        Crew crew;
        crew.manager.SetInstrumentKind(instrument);
        crew.rowContext.displayMode = display;
        crew.guidance.StakePoint(design);
        crew.guidance.m_stakeObject = object;
        crew.guidance.m_byStation = true;
        crew.guidance.m_designStation = 40;
        crew.guidance.m_designOffset = -3.5;
        EXPECT_LE(crew.Follow(NE(1010, 990, 0)), crew.manager.GetStakeTolerance(0))
            << (alignment == &lines.arc ? "arc" : "line") << " instrument " << instrument << " display " << display;
      }
    }
  }
}

TEST(Crew, ReachesAnElevation) {
  for (const int instrument : kInstruments) {
    for (const int display : {1, 5}) {
      for (const double start : {97.2, 100.0, 104.81}) {
        Crew crew;
        crew.manager.SetInstrumentKind(instrument);
        crew.rowContext.displayMode = display;
        crew.guidance.StakeElevation(101.234);
        EXPECT_LE(std::abs(crew.Grade(start)), crew.manager.GetStakeTolerance(0))
            << instrument << " " << display << " " << start;
      }
    }
  }
}

/// A tilted plane for a staking surface.
class Plane : public ISurfaceElevation {
 public:
  [[nodiscard]] std::optional<double> ElevationAt(const QString& surface, double easting,
                                                  double northing) const override {
    if (surface != "Ground") return std::nullopt;
    return 100 + 0.03 * (easting - 1000) - 0.02 * (northing - 1000);
  }
};

TEST(Crew, ReachesASurface) {
  const Plane plane;
  for (const int instrument : kInstruments) {
    for (const int display : {1, 5}) {
      for (const double start : {97.2, 100.0, 104.81}) {
        Crew crew;
        crew.manager.SetInstrumentKind(instrument);
        crew.rowContext.displayMode = display;
        crew.context.surface = &plane;
        crew.context.surfaceName = "Ground";
        crew.guidance.StakeSurface();
        const double left = crew.Grade(start);
        ASSERT_TRUE(IsDefined(left));
        EXPECT_LE(std::abs(left), crew.manager.GetStakeTolerance(0)) << instrument << " " << display << " " << start;
        EXPECT_NEAR(crew.guidance.m_designPnt.elevation, 100.05, 1e-9);
      }
    }
  }
}
