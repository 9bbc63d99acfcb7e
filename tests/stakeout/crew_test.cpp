// A crew that does only what the three rows say, word by word, must arrive at the design.

#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "platform/survey/computations.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

Pnt NE(double northing, double easting, double elevation = 0, const QString& name = {}) {
  Pnt point;
  point.northing = northing;
  point.easting = easting;
  point.elevation = elevation;
  point.name = name;
  return point;
}

class Points : public IPointLookup {
 public:
  [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override {
    const auto found = points.find(name);
    return found == points.end() ? std::nullopt : std::optional<Pnt>(found->second);
  }
  std::map<QString, Pnt> points;
};

struct Crew {
  Crew() : manager(units) {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    manager.SetInstrumentKind(2);
    points.points["R"] = NE(950, 1080, 0, "R");
    points.points["L1"] = NE(990, 960, 0, "L1");
    points.points["L2"] = NE(1040, 1010, 0, "L2");
    manager.SetRefPoint("R");
    manager.SetRefLine1("L1");
    manager.SetRefLine2("L2");
    context.settings = &manager;
    context.occupied = NE(1000, 1000, 0, "1");
    context.points = &points;
    rowContext.units = &units;
    rowContext.settings = &manager;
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

  /// Follows the rows until they hold still; the distance left to the target.
  double Follow(Pnt start) {
    position = start;
    for (int step = 0; step < 6; ++step) {
      guidance.SetActive(true);
      guidance.SetCurrentPosition(position.northing, position.easting, 0, context);
      GuidanceRows rows;
      FillGuidanceRows(guidance, rowContext, rows);
      // Toward and away name the reference (or the run of the reference line); right and left the side
      // as the crew faces.
      const double facing = Facing(guidance.m_refMode);
      const double toward = guidance.m_refMode == 2 ? normang(facing + 180) : facing;
      Walk(rows.labels[0], rows.values[0], facing, toward);
      Walk(rows.labels[1], rows.values[1], facing, toward);
    }
    guidance.SetCurrentPosition(position.northing, position.easting, 0, context);
    return guidance.m_distance;
  }

  CSurveyUtility units;
  StkManager manager;
  Points points;
  GuidanceContext context;
  RowContext rowContext;
  StakeGuidance guidance;
  Pnt position;
};

}  // namespace

TEST(Crew, ReachesAPointInEveryReferenceMode) {
  for (const int kind : {2, 4}) {
    for (const int mode : {0, 1, 2, 4, 7}) {
      for (const Pnt& start : {NE(1030, 1020), NE(1007, 985), NE(990, 1040)}) {
        Crew crew;
        crew.manager.SetInstrumentKind(kind);
        crew.manager.RefModeTS = mode;
        crew.manager.RefModeGS = mode;
        crew.guidance.StartPoint(NE(1012.345, 1003.21, 0, "101"));
        EXPECT_LE(crew.Follow(start), crew.manager.GetStakeTolerance(0))
            << "kind " << kind << " mode " << mode << " from " << start.northing << " " << start.easting;
      }
    }
  }
}

/// From every reference mode and line mode the crew comes within tolerance of the alignment.
void ExpectEveryModeReaches(lx::AlignmentQV& alignment) {
  for (const int mode : {0, 1, 2, 4}) {
    for (const int lineMode : {0, 1, 2}) {
      Crew crew;
      crew.manager.RefModeTS = mode;
      crew.manager.LineMode = lineMode;
      crew.guidance.StartLine(StakeObject(&alignment), false);
      EXPECT_LE(crew.Follow(NE(1010, 990)), crew.manager.GetStakeTolerance(0))
          << "mode " << mode << " line mode " << lineMode;
    }
  }
}

TEST(Crew, ReachesALine) {
  lx::AlignmentQV alignment;
  auto* geometries = alignment.GetCoordGeoms();
  geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  auto line = std::make_unique<lx::LineQV>(geometries->GetHead());
  line->SetEndPoints(NE(1020, 900), NE(1060, 1100));
  geometries->GetHead()->GeomList().AddTail(std::move(line));
  ExpectEveryModeReaches(alignment);
}

TEST(Crew, ReachesAnArc) {
  lx::AlignmentQV alignment;
  auto* geometries = alignment.GetCoordGeoms();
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
  ASSERT_EQ(curve->CalcCurv(), 1);
  geometries->GetHead()->GeomList().AddTail(std::move(curve));
  ExpectEveryModeReaches(alignment);
}

TEST(Crew, ReachesAnElevation) {
  for (const int kind : {2, 4}) {
    for (const double start : {97.2, 100.0, 104.81}) {
      Crew crew;
      crew.manager.SetInstrumentKind(kind);
      crew.guidance.StartElevation(101.234);
      double elevation = start;
      for (int step = 0; step < 4; ++step) {
        crew.guidance.SetActive(true);
        crew.guidance.SetCurrentPosition(1005, 1005, elevation, crew.context);
        GuidanceRows rows;
        FillGuidanceRows(crew.guidance, crew.rowContext, rows);
        // Cut: the ground is too high, dig down; fill: build up.
        const QString& word = rows.labels[2];
        if (!rows.values[2].endsWith('m')) continue;
        const double value = rows.values[2].chopped(1).toDouble();
        if (word.startsWith(CLoadStr(text::Cut)))
          elevation -= value;
        else if (word.startsWith(CLoadStr(text::Fill)))
          elevation += value;
      }
      crew.guidance.SetCurrentPosition(1005, 1005, elevation, crew.context);
      EXPECT_LE(std::abs(crew.guidance.m_cutFill), crew.manager.GetStakeTolerance(0)) << kind << " " << start;
    }
  }
}
