#include "stakeout/surface_elevation.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/reader.h"
#include "landxml/surface_elements.h"
#include "platform/surface/surface_library.h"
#include "stakeout/guidance.h"
#include "stakeout/guidance_rows.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

namespace {

/// The design plane of the fixture: 100 at the origin, rising 0.1 to the east and 0.05 to the north.
double Plane(double easting, double northing) { return 100.0 + 0.1 * easting + 0.05 * northing; }

/// A project whose point database surface is built from points on the plane over E 0-100, N 0-100.
struct Project {
  lx::LXDocQV document;
  SurfaceLibrary library;
  Project() {
    document.InitDocument(0);
    auto owned = std::make_unique<lx::CgPointsQV>(document.GetCgPoints());
    lx::CgPointsQV* group = owned.get();
    document.GetCgPoints()->SetAt("main", std::move(owned));
    document.SetMainPointGroup(group);
    int n = 0;
    for (const auto& [e, nn] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {40.0, 60.0}}) {
      auto p = std::make_unique<lx::CgPointQV>(group);
      const QString name = QString::number(++n);
      p->setName(name);
      p->setCoordinates(nn, e, Plane(e, nn));
      group->AddPoint(name, std::move(p));
    }
  }
  lx::SurfaceQV& Surface() { return *document.GetPointDatabaseSurface(); }
  bool Build() {
    lx::SurfaceBuildContext context;
    context.library = &library;
    Surface().setFlag(lx::kFlagDisplay200 | lx::kFlagDisplay1000 | lx::kFlagDisplay2000);
    return Surface().Build(0, context) == 1;
  }
};

/// Surface staking from a total station set up south-west of the surface, with the rows of the elevation display mode.
struct SurfaceStaking {
  explicit SurfaceStaking(const ISurfaceElevation& surface, const QString& name) : manager(units) {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    manager.SetInstrumentKind(2);
    manager.StakeToSurface = 1;
    context.settings = &manager;
    context.occupied.northing = -50;
    context.occupied.easting = -50;
    context.occupied.elevation = 100;
    context.surface = &surface;
    context.surfaceName = name;
    rows.units = &units;
    rows.settings = &manager;
    rows.displayMode = 5;
    guidance.StakeSurface();
    guidance.SetActive(true);
  }
  GuidanceRows At(double northing, double easting, double elevation) {
    guidance.SetCurrentPosition(northing, easting, elevation, context);
    GuidanceRows filled;
    FillGuidanceRows(guidance, rows, filled);
    return filled;
  }
  CSurveyUtility units;
  StkManager manager;
  GuidanceContext context;
  RowContext rows;
  StakeGuidance guidance;
};

}  // namespace

TEST(SurfaceStaking, CutAndFillFollowTheBuiltSurface) {
  Project project;
  ASSERT_TRUE(project.Build());
  const DocumentSurfaceElevation surface(project.document, &project.library);
  SurfaceStaking s(surface, project.Surface().getName());

  struct Case {
    double northing, easting, elevation;
    double cutFill;  // position minus plane
    QString label;
  };
  const QString toSurface = CLoadStr(text::ToSurfaceSuffix);
  const Case cases[] = {
      {40.0, 30.0, 106.5, 1.5, CLoadStr(text::Cut) + toSurface},      // plane 105.000
      {80.0, 90.0, 112.25, -0.75, CLoadStr(text::Fill) + toSurface},  // plane 113.000
      {10.0, 70.0, 107.505, 0.005, CLoadStr(text::OnGrade)},          // plane 107.500
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.easting);
    const GuidanceRows rows = s.At(c.northing, c.easting, c.elevation);
    EXPECT_NEAR(s.guidance.m_designPnt.elevation, Plane(c.easting, c.northing), 1e-6);
    EXPECT_NEAR(s.guidance.m_cutFill, c.cutFill, 1e-6);
    EXPECT_EQ(rows.labels[2], c.label);
    EXPECT_EQ(rows.values[2], s.units.FormatDistance(std::abs(c.cutFill)));
  }
}

TEST(SurfaceStaking, NoSurfaceHeightGivesNoCutOrFill) {
  Project project;
  ASSERT_TRUE(project.Build());
  const DocumentSurfaceElevation surface(project.document, &project.library);
  {
    SurfaceStaking s(surface, project.Surface().getName());
    s.At(50, 150, 100);  // east of the surface's faces
    EXPECT_FALSE(IsDefined(s.guidance.m_cutFill));
    EXPECT_FALSE(IsDefined(s.guidance.m_designPnt.elevation));
    s.At(50, 50, kUndefined);  // no elevation at the position
    EXPECT_FALSE(IsDefined(s.guidance.m_cutFill));
  }
  {
    SurfaceStaking s(surface, QStringLiteral("Other"));
    s.At(50, 50, 100);
    EXPECT_FALSE(IsDefined(s.guidance.m_cutFill)) << "no surface of that name";
  }
  project.Surface().clearFlag(lx::kFlagDisplay200 | lx::kFlagDisplay1000 | lx::kFlagDisplay2000);
  lx::SurfaceBuildContext context;
  context.library = &project.library;
  project.Surface().Build(0, context);
  ASSERT_FALSE(project.Surface().built);
  SurfaceStaking s(surface, project.Surface().getName());
  s.At(50, 50, 100);
  EXPECT_FALSE(IsDefined(s.guidance.m_cutFill)) << "the surface is no longer built";
}

TEST(SurfaceTruth, StakingFindsNoGroundWhereTheDesignHasNoFaces) {
  // A design on the plane over a 10 m grid of 3 by 3 points whose north-east cell has no faces.
  QByteArray xml = "<LandXML><Surfaces><Surface name=\"notch\"><Definition surfType=\"TIN\"><Pnts>";
  for (int n = 0; n < 3; ++n)
    for (int e = 0; e < 3; ++e)
      xml += QByteArray("<P id=\"") + QByteArray::number(n * 3 + e + 1) + "\">" + QByteArray::number(n * 10) + " " +
             QByteArray::number(e * 10) + " " + QByteArray::number(Plane(e * 10, n * 10), 'f', 3) + "</P>";
  xml += "</Pnts><Faces><F>1 2 5</F><F>1 5 4</F><F>2 3 6</F><F>2 6 5</F><F>4 5 8</F><F>4 8 7</F></Faces>";
  xml += "</Definition></Surface></Surfaces></LandXML>";
  lx::LXDocQV document;
  document.InitDocument(0);
  lx::LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(xml, document));
  lx::SurfaceQV* notch = nullptr;
  lx::ForEachSurface(*document.GetSurfaces(), [&](lx::SurfacesQV&, lx::SurfaceQV& s) { notch = &s; });
  ASSERT_NE(notch, nullptr);
  SurfaceLibrary library;
  lx::SurfaceBuildContext context;
  context.library = &library;
  notch->setFlag(lx::kFlagDisplay200);
  ASSERT_EQ(notch->Build(0, context), 1);
  const DocumentSurfaceElevation surface(document, &library);
  SurfaceStaking s(surface, QStringLiteral("notch"));
  s.At(15, 15, 104);
  EXPECT_FALSE(IsDefined(s.guidance.m_cutFill)) << "no cut or fill to ground the design does not have";
  s.At(5, 15, 104);
  EXPECT_NEAR(s.guidance.m_cutFill, 104 - Plane(15, 5), 1e-6);
}
