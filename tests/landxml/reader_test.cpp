#include "landxml/reader.h"

#include "landxml/feature.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lx;

namespace {

struct RecordingProgress : IProgress {
  void SetText(const QString& text) override { texts << text; }
  void SetFraction(double done) override {
    fraction = done;
    ++steps;
  }
  [[nodiscard]] bool IsCancelled() const override { return false; }
  QStringList texts;
  double fraction = 0;
  int steps = 0;
};

struct RecordingPrompt : IUserPrompt {
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString& question, const QString&) override {
    asked << question;
    return answer;
  }
  QStringList told, asked;
  bool answer = false;
};

// A road: 100 of line due north from the origin, a 40 clothoid into radius 200 to the right, then 60 of
// that curve. Spiral and curve ends were integrated outside the program.
constexpr char kRoad[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<LandXML>
 <Units><Metric linearUnit="meter" areaUnit="squareMeter"/></Units>
 <Alignments name="Road">
  <Alignment name="Main" length="200" staStart="1000">
   <Start>0 0</Start>
   <CoordGeom>
    <Line><Start>0 0</Start><End>100 0</End></Line>
    <Spiral length="40" radiusStart="INF" radiusEnd="200" rot="cw" spiType="clothoid">
     <Start>100 0</Start><PI>126.680648305873 0</PI><End>139.960018514246 1.33238125535835</End>
    </Spiral>
    <Curve rot="cw" radius="200" length="60">
     <Start>139.960018514246 1.33238125535835</Start><Center>119.99333518488 200.333214310964</Center>
     <End>197.87700364661 16.1210155103865</End>
    </Curve>
   </CoordGeom>
   <Profile name="P">
    <ProfAlign name="FG"><PVI>1000 100</PVI><ParaCurve length="40">1100 102</ParaCurve><PVI>1200 100</PVI></ProfAlign>
   </Profile>
  </Alignment>
 </Alignments>
</LandXML>
)";

bool Read(LXDocQV& document, const char* xml, IUserPrompt* prompt = nullptr, Units* target = nullptr) {
  LandXML reader(prompt);
  return reader.LoadBytes(QByteArray(xml), document, target);
}

struct NoSaveTarget : ISaveTarget {
  QString GetLandXmlLayerFile() const override { return layer; }
  void ReloadLandXmlLayer(const QString& path) override { layer = path; }
  QString ChooseFile() override { return chosen; }
  QString layer, chosen;
};

void ExpectRoad(const AlignmentQV& alignment) {
  Pnt point;
  const struct {
    double station, offset, northing, easting;
  } cases[] = {{1050, 0, 50, 0},
               {1120, -3, 120.073742223913, -2.83240332248867},
               {1140, 0, 139.960018514246, 1.33238125535835},
               {1170, 2.5, 168.855617137648, 8.97301102311116},
               {1200, 0, 197.87700364661, 16.1210155103865}};
  for (const auto& c : cases) {
    // The last station is the alignment's very end, which the rounded file coordinates miss by a hair.
    ASSERT_EQ(alignment.PointAtStation(point, c.station, c.offset, 1), 1) << c.station;
    EXPECT_NEAR(point.northing, c.northing, 1e-6) << c.station;
    EXPECT_NEAR(point.easting, c.easting, 1e-6) << c.station;
    double station = 0, offset = 0;
    ASSERT_EQ(alignment.StationOffsetOfPoint(&station, &offset, point, 0), 1);
    EXPECT_NEAR(station, c.station, 1e-4);
    EXPECT_NEAR(offset, c.offset, 1e-4);
  }
  const ProfAlignQV* profile = alignment.GetProfiles()->Lookup("P")
                                   ? alignment.GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG")
                                   : nullptr;
  ASSERT_NE(profile, nullptr);
  double elevation = 0;
  ASSERT_EQ(profile->GetElevationAt(&elevation, 100), 1);
  EXPECT_NEAR(elevation, 101.8, 1e-9);
}

/// The parts of a document that a save writes beside its alignments and parcels.
struct SavedParts {
  int pointGroups = 1;
  int gradeModels = 1;
};

/// Saves `document` into `path` with the parts given, telling the user nothing, and reads the file into
/// `again`; asserts.
void SaveAndRead(LXDocQV& document, const QString& path, SavedParts parts, LXDocQV& again) {
  NoSaveTarget target;
  RecordingPrompt prompt;
  ASSERT_EQ(document.Save(path, 1, 0, 0, parts.pointGroups, parts.gradeModels, 1, target, &prompt, 1), 1);
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
  LandXML reader;
  ASSERT_TRUE(reader.Load(path, again)) << reader.errorText().toStdString();
}

}  // namespace

TEST(LandXmlReader, ARoadReadsSavesAndReadsBackToTheSameNumbers) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, kRoad));
  AlignmentQV* alignment = document.FindAlignment("Main");
  ASSERT_NE(alignment, nullptr);
  EXPECT_EQ(document.GetCurrentAlignment(), alignment) << "the first alignment read is current";
  ExpectRoad(*alignment);

  QTemporaryDir folder;
  document.InitDocument(1);
  LXDocQV again;
  ASSERT_NO_FATAL_FAILURE(SaveAndRead(document, folder.filePath("road.xml"), {}, again));
  AlignmentQV* reread = again.FindAlignment("Main");
  ASSERT_NE(reread, nullptr);
  ExpectRoad(*reread);
  EXPECT_EQ(again.units()->GetCount(), 1);
}

TEST(LandXmlReader, AHandWrittenLineAndCurveHasItsEndStation) {
  // A line of 100 north and a clockwise curve of radius 100 and length 100, its end rounded to the mm.
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="Road"><Alignment name="LC" length="200" staStart="0">
<CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line>
<Curve rot="cw" radius="100" length="100"><Start>100 0</Start><Center>100 100</Center><End>184.147 45.970</End></Curve>
</CoordGeom></Alignment></Alignments></LandXML>)"));
  AlignmentQV* alignment = document.FindAlignment("LC");
  ASSERT_NE(alignment, nullptr);
  Pnt point;
  ASSERT_EQ(alignment->PointAtStation(point, 200, 0, 1), 1);
  EXPECT_NEAR(point.northing, 184.147, 0.001);
  EXPECT_NEAR(point.easting, 45.970, 0.001);
  EXPECT_EQ(alignment->PointAtStation(point, 200.01, 0, 1), 0) << "a centimetre beyond the end is off the road";
  EXPECT_EQ(alignment->PointAtStation(point, -0.01, 0, 1), 0);
}

TEST(LandXmlReader, TheProgressNamesWhatIsReadAndEndsWithTheFile) {
  RecordingProgress progress;
  LXDocQV document;
  LandXML reader(nullptr, &progress);
  ASSERT_TRUE(reader.LoadBytes(QByteArray(kRoad), document));
  EXPECT_EQ(progress.texts, QStringList({"Reading the design file", "Reading alignments"}));
  EXPECT_EQ(progress.fraction, 1.0);
}

TEST(LandXmlReader, BadFilesTellTheUserWithTheLine) {
  const struct {
    const char* xml;
    const char* line;
  } cases[] = {
      {"<LandXML>\n<CgPoints>\n<CgPoint name=\"1\">1 2", "line 3"},
      {"<LandXML>\n<Alignments>\n</CgPoints>\n</LandXML>", "line 3"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE l [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
       "]>\n<l>&e;</l>",
       "line "},
  };
  for (const auto& c : cases) {
    LXDocQV document;
    RecordingPrompt prompt;
    EXPECT_FALSE(Read(document, c.xml, &prompt)) << c.xml;
    ASSERT_EQ(prompt.told.size(), 1) << c.xml;
    EXPECT_TRUE(prompt.told.front().contains(c.line)) << prompt.told.front().toStdString();
  }
  // An external entity is never fetched: the point gets no text from it.
  LXDocQV external;
  ASSERT_TRUE(Read(external,
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n"
                   "<LandXML><CgPoints name=\"G\"><CgPoint name=\"a\">&x;</CgPoint></CgPoints></LandXML>"));
  ASSERT_NE(external.FindCgPoint("a"), nullptr);
  EXPECT_FALSE(external.FindCgPoint("a")->HasPlanPosition());

  LXDocQV document;
  RecordingPrompt prompt;
  LandXML reader(&prompt);
  EXPECT_FALSE(reader.Load("/nonexistent/design.xml", document));
  EXPECT_TRUE(prompt.told.front().contains("/nonexistent/design.xml"));
}

TEST(LandXmlReader, PointGroupsMergeByNameAndCountEveryPoint) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><cgpoints name="G">
      <CgPoint name="1">10 20 30</CgPoint><CgPoint>1 2</CgPoint><CgPoint name="2">11 21</CgPoint>
    </cgpoints><CgPoints name="G"><CgPoint name="3">12 22</CgPoint></CgPoints></LandXML>)"));
  CgPointsQV* group = document.GetCgPoints()->Lookup("G");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetPointCollection().GetCount(), 3) << "the second group of the name adds its point";
  CgPoint* point = document.FindCgPoint("1");
  ASSERT_NE(point, nullptr);
  EXPECT_DOUBLE_EQ(point->getElevation(), 30);
  EXPECT_NE(document.FindCgPoint("3"), nullptr);
}

TEST(LandXmlReader, SurfacesKeepEveryVertexIdAndOnlyWholeFaces) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><Surfaces name="Design"><Surface name="S"><Definition surfType="TIN">
      <Pnts><P id="1">10.5 20.25</P><P id="70000">1 2 3</P><P id="4464">5 6 7</P><P>9 9 9</P></Pnts>
      <Faces><F>1 70000 4464</F><F>1 2</F><F>1 4464 70000 1</F></Faces></Definition></Surface></Surfaces></LandXML>)"));
  SurfacesQV* group = document.GetSurfaces()->Lookup("LandXML Surfaces");
  ASSERT_NE(group, nullptr);
  SurfaceQV* surface = group->GetSurfaces()->Lookup("S");
  ASSERT_NE(surface, nullptr);
  const Definition* definition = surface->getDefinition();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->PointCount(), 3) << "ids 70000 and 4464 differ in their low 16 bits only";
  const LXP& first = definition->getPnts()->points.at(1);
  EXPECT_DOUBLE_EQ(first.northing, 10.5);
  EXPECT_DOUBLE_EQ(first.easting, 20.25);
  EXPECT_EQ(first.elevation, kUndefined);
  EXPECT_EQ(definition->FaceCount(), 2);
}

TEST(LandXmlReader, ElementsAttachOnlyToTheirOwnOpenParents) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="0">
      <Start>5 5</Start>
      <CoordGeom><IrregularLine><Start>900 900</Start></IrregularLine>
        <Curve rot="ccw"><Start>0 0</Start><Center>0 -10</Center><End>10 -10</End></Curve></CoordGeom>
      <Profile name="P"><ProfSurf name="Ground"><PntList2D>0 1 10 2 20</PntList2D></ProfSurf>
        <ProfAlign name="V"><PVI>0 1</PVI><CircCurve length="10" radius="100">50 4</CircCurve><PVI>100 2</PVI></ProfAlign>
      </Profile>
      <PntList2D>1 1 1 1</PntList2D>
    </Alignment></Alignments></LandXML>)"));
  AlignmentQV* alignment = document.FindAlignment("X");
  ASSERT_NE(alignment, nullptr);
  ASSERT_NE(alignment->getStart(), nullptr);
  EXPECT_DOUBLE_EQ(alignment->getStart()->getNorthing(), 5)
      << "a Start inside an unread element is not the alignment's";
  const CoordGeomType* curve = alignment->GetElement(0);
  ASSERT_NE(curve, nullptr);
  EXPECT_DOUBLE_EQ(curve->getStart()->getNorthing(), 0);
  EXPECT_NEAR(curve->getLength(), 5 * M_PI, 1e-9);

  Profile* profile = alignment->GetProfiles()->Lookup("P");
  ASSERT_NE(profile, nullptr);
  ProfSurf* ground = profile->GetProfSurfs()->Lookup("Ground");
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->lists.GetCount(), 1) << "a later list outside the ground profile does not join it";
  EXPECT_EQ(ground->lists.GetHead()->points.size(), 2u) << "the last unpaired value is ignored";
  const ProfAlignQV* vertical = profile->GetProfAligns()->Lookup("V");
  ASSERT_NE(vertical, nullptr);
  ASSERT_EQ(vertical->PVIElements().GetCount(), 3);
  EXPECT_DOUBLE_EQ(vertical->PVIElements().GetAt(1)->getStation(), 50) << "a circular curve reads its text";
  EXPECT_DOUBLE_EQ(vertical->PVIElements().GetAt(1)->getElevation(), 4);
}

TEST(LandXmlReader, TwoFilesMergeGroupsAndUnitsGoToTheTarget) {
  LXDocQV document;
  document.InitDocument(0);
  Units target;
  ASSERT_TRUE(Read(document, R"(<LandXML><Units><Imperial linearUnit="USSurveyFoot"/></Units>
      <Alignments name="Road"><Alignment name="A"/></Alignments></LandXML>)",
                   nullptr, &target));
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="Road"><Alignment name="B"/></Alignments></LandXML>)"));
  EXPECT_EQ(document.GetAlignments()->GetCount(), 1);
  EXPECT_EQ(document.GetAlignments()->GetAlignmentCount(), 2);
  EXPECT_EQ(document.units()->GetCount(), 0) << "a loaded document keeps its own units";
  ASSERT_NE(target.getSelectedUnits(), nullptr);
  EXPECT_DOUBLE_EQ(target.getLinearScale(), 1200.0 / 3937.0);
}

TEST(LandXmlReader, DirectionsAndAnglesInTheFilesUnitsAreHeldInDecimalDegrees) {
  // A line given by its direction and length alone, and a clothoid of 40 into radius 200 to the right from
  // its start direction alone; due east, the spiral ends 39.96002 along and 1.33238 to the right (series).
  const struct {
    const char* units;
    const char* lineDir;
    const char* spiralDir;
    double degrees;
  } cases[] = {{R"(directionUnit="grads")", "150", "100", 135},
               {R"(directionUnit="radians")", "2.35619449019234", "1.5707963267949", 135},
               {R"(directionUnit="decimal dd.mm.ss")", "135.3000", "90", 135.5},
               {R"(directionUnit="decimal degrees")", "135", "90", 135},
               {"", "135", "90", 135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    const QByteArray xml =
        QStringLiteral(R"(<LandXML><Units><Metric linearUnit="meter" %1/></Units>
<Alignments name="Road"><Alignment name="A" staStart="0"><CoordGeom>
<Line dir="%2" length="100"><Start>1000 2000</Start></Line></CoordGeom></Alignment>
<Alignment name="S" staStart="0"><CoordGeom>
<Spiral length="40" radiusStart="INF" radiusEnd="200" rot="cw" dirStart="%3"><Start>0 0</Start></Spiral>
</CoordGeom></Alignment></Alignments></LandXML>)")
            .arg(QString::fromUtf8(c.units), QString::fromUtf8(c.lineDir), QString::fromUtf8(c.spiralDir))
            .toUtf8();
    LXDocQV document;
    document.InitDocument(0);
    ASSERT_TRUE(Read(document, xml.constData()));
    AlignmentQV* line = document.FindAlignment("A");
    AlignmentQV* spiral = document.FindAlignment("S");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(spiral, nullptr);
    Pnt point;
    const double radians = c.degrees * 3.14159265358979 / 180;
    ASSERT_EQ(line->PointAtStation(point, 100, 0, 1), 1);
    EXPECT_NEAR(point.northing, 1000 + 100 * std::cos(radians), 1e-6);
    EXPECT_NEAR(point.easting, 2000 + 100 * std::sin(radians), 1e-6);
    ASSERT_EQ(spiral->PointAtStation(point, 40, 0, 1), 1);
    EXPECT_NEAR(point.northing, -1.33238125535835, 1e-6);
    EXPECT_NEAR(point.easting, 39.960018514246, 1e-6);
  }
}

TEST(LandXmlReader, HexmlPointsAreCollectedAsTexts) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<HexagonLandXML><Point uniqueID="P1"><Grid n="1.5" e="2.5" hghthO="3"/>
      <PointCode code="TREE"/></Point><Grid n="9"/><Point uniqueID="P2"><Grid n="4" e="5" hghtE="6"/></Point>
      </HexagonLandXML>)"));
  CHexPointCollection* points = document.GetHexPoints();
  ASSERT_EQ(points->GetCount(), 2);
  EXPECT_EQ(points->GetAt(0)->GetCode(), "TREE");
  EXPECT_EQ(points->GetAt(0)->GetHghthO(), "3");
  EXPECT_EQ(points->GetAt(1)->GetN(), "4");
  EXPECT_EQ(points->GetAt(1)->GetCode(), "");
  EXPECT_EQ(points->GetAt(1)->GetHghtE(), "6");
}

TEST(LandXmlDocument, ClearingForgetsTheCurrentAlignmentAndKeepsTheUserSurfaces) {
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, kRoad));
  ASSERT_NE(document.GetCurrentAlignment(), nullptr);
  document.ClearContents();
  EXPECT_EQ(document.GetCurrentAlignment(), nullptr);
  EXPECT_EQ(document.FindAlignment("Main"), nullptr);
  ASSERT_NE(document.GetPointDatabaseSurface(), nullptr);
  EXPECT_EQ(document.GetPointDatabaseSurface()->getName(), "Point Database");
  ASSERT_NE(document.GetApplicationEntry(), nullptr);
  EXPECT_EQ(document.GetApplicationEntry()->getName(), "Quenterlode");
  document.InitDocument(0);
  EXPECT_EQ(document.GetSurfaces()->GetCount(), 1);
}

TEST(LandXmlDocument, UnitsFollowTheProjectsDistanceUnit) {
  const struct {
    int unit;
    const char* linear;
  } cases[] = {{1, "linearUnit=\"meter\""}, {2, "linearUnit=\"foot\""}, {4, "linearUnit=\"USSurveyFoot\""}};
  for (const auto& [unit, linear] : cases) {
    LXDocQV document;
    document.EnsureUnits(unit);
    document.EnsureUnits(unit);
    ASSERT_EQ(document.units()->GetCount(), 1);
    FStream out("unused");
    document.toXml(out);
    EXPECT_NE(out.contents().indexOf(linear), -1) << out.contents().data();
  }
  LXDocQV none;
  none.EnsureUnits(3);
  EXPECT_EQ(none.units()->GetCount(), 0);
}

TEST(LandXmlDocument, SavingAsksBeforeOverwritingAnotherProgramsFileAndReportsFailure) {
  QTemporaryDir folder;
  const QString layer = folder.filePath("theirs.xml");
  const struct {
    const char* application;
    bool asks;
  } cases[] = {
      {"<Application name=\"Other Designer\"/>", true}, {"", true}, {"<Application name=\"Quenterlode\"/>", false}};
  for (const auto& c : cases) {
    LXDocQV document;
    document.InitDocument(0);
    const std::string xml = std::string("<LandXML>") + c.application + "</LandXML>";
    ASSERT_TRUE(Read(document, xml.c_str()));
    if (!*c.application) document.GetApplicationEntry()->resetValue_Name();
    NoSaveTarget target;
    target.layer = layer;
    RecordingPrompt prompt;
    ASSERT_EQ(document.Save("", 1, 0, 0, 1, 0, 0, target, &prompt, 1), 1);
    EXPECT_EQ(prompt.asked.size(), c.asks ? 1 : 0) << c.application;
  }

  LXDocQV document;
  document.InitDocument(0);
  NoSaveTarget target;
  target.chosen = folder.filePath("missing/folder/new.xml");
  RecordingPrompt prompt;
  EXPECT_EQ(document.Save("", 1, 0, 0, 1, 0, 0, target, &prompt, 1), 0);
  EXPECT_TRUE(target.layer.isEmpty()) << "the layer is not registered for a file that was not written";
  EXPECT_EQ(prompt.told.size(), 2) << "no layer yet, then the failure";

  RecordingProgress progress;
  EXPECT_EQ(document.Save(folder.filePath("given.xml"), 1, 0, 0, 1, 0, 0, target, &prompt, 1, &progress), 1);
  EXPECT_EQ(progress.texts, QStringList({"Saving the design file"}));
  EXPECT_EQ(progress.steps, 12) << "once at the start and after each of the eleven parts";
  EXPECT_EQ(progress.fraction, 1.0);
}

TEST(LandXmlDocument, LineBreaksAndTabsInAttributesComeBackAsTheyWere) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G">
      <CgPoint name="1" desc="kerb&#10;north&#9;side&#13;">1 2</CgPoint></CgPoints></LandXML>)"));
  FStream out("unused");
  document.writeSwitches.pointGroups = 1;
  document.toXml(out);
  LXDocQV again;
  ASSERT_TRUE(Read(again, out.contents().constData()));
  const CgPointQV* point = again.GetCgPoints()->Lookup("G")->Find("1");
  ASSERT_NE(point, nullptr) << out.contents().data();
  EXPECT_EQ(point->getDesc(), "kerb\nnorth\tside\r");
}

TEST(LandXmlDocument, SavingKeepsThePlanFeaturesOfTheFile) {
  QTemporaryDir folder;
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, R"(<LandXML><PlanFeatures name="Kerbs"><PlanFeature name="K1"><CoordGeom>
      <Line><Start>0 0</Start><End>10 0</End></Line></CoordGeom></PlanFeature></PlanFeatures></LandXML>)"));
  LXDocQV again;
  ASSERT_NO_FATAL_FAILURE(SaveAndRead(document, folder.filePath("saved.xml"), {}, again));
  PlanFeaturesQV* group = again.GetPlanFeatures()->Lookup("Kerbs");
  ASSERT_NE(group, nullptr);
  PlanFeatureQV* feature = group->features.Lookup("K1");
  ASSERT_NE(feature, nullptr);
  ASSERT_EQ(feature->GetCoordGeoms()->GetCount(), 1);
  EXPECT_NEAR(feature->GetCoordGeoms()->GetHead()->getLength(), 10, 1e-9);
}

TEST(LandXmlDocument, SavingKeepsTheFeaturesOfPointAndParcelGroups) {
  QTemporaryDir folder;
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G"><CgPoint name="1">1 2</CgPoint>
      <Feature name="Survey" code="SV"><Property label="crew" value="A &amp; B"/>
        <Feature code="note"><Property label="text" value="north side"/></Feature></Feature>
      <feature code="Extra"><DocFileRef name="photo.jpg"/><Remark>kerb &lt;low&gt;</Remark></feature></CgPoints>
    <Parcels name="Block 7"><Parcel name="Lot 1"><Feature code="Title"><Property label="ref" value="T-1"/></Feature>
      </Parcel><Feature code="Zoning"><Property label="zone" value="R2"/></Feature></Parcels></LandXML>)"));
  const auto features = [](const LXDocQV& doc) {
    FStream out("unused");
    WriteFeatures(out, doc.GetCgPoints()->Lookup("G")->Features());
    WriteFeatures(out, doc.GetParcels()->Lookup("Block 7")->Features());
    return QString::fromUtf8(out.contents());
  };
  const QString read = features(document);
  EXPECT_EQ(read,
            "<Feature name=\"Survey\" code=\"SV\">\n<Property label=\"crew\" value=\"A &amp; B\"/>\n"
            "<Feature code=\"note\">\n<Property label=\"text\" value=\"north side\"/>\n</Feature>\n"
            "</Feature>\n<feature code=\"Extra\">\n<DocFileRef name=\"photo.jpg\"/>\n"
            "<Remark>kerb &lt;low&gt;</Remark>\n</feature>\n"
            "<Feature code=\"Zoning\">\n<Property label=\"zone\" value=\"R2\"/>\n</Feature>\n");
  // A point's or a parcel's own feature is no group's.
  EXPECT_EQ(read.count("Title"), 0);
  EXPECT_TRUE(document.GetCgPoints()->Lookup("G")->Find("1"));

  document.writeSwitches.pointGroups = 1;
  LXDocQV again;
  again.InitDocument(0);
  ASSERT_NO_FATAL_FAILURE(SaveAndRead(document, folder.filePath("saved.xml"), {}, again));
  EXPECT_EQ(features(again), read);
  EXPECT_TRUE(again.GetCgPoints()->Lookup("G")->Find("1"));
}

TEST(LandXmlDocument, SavingKeepsTheFeaturesOfCrossSections) {
  QTemporaryDir folder;
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
      <CrossSects name="Design"><CrossSect sta="20"><CrossSectSurf name="EG"><PntList2D>-5 10 5 11</PntList2D>
          <Feature code="line"><Property label="source" value="scan"/></Feature></CrossSectSurf>
        <Feature name="Kerb" code="KB"><Property label="height" value="0.15"/><Property label="side" value="L &amp; R"/>
          <Feature code="note"><Property label="text" value="&lt;drop&gt;"/></Feature></Feature>
        <feature code="Second"/></CrossSect>
        <CrossSect sta="40"/>
        <Feature code="Survey"><Property label="crew" value="B"/></Feature><Feature code="Last"/></CrossSects>
    </Alignment></Alignments></LandXML>)"));
  const auto features = [](const LXDocQV& doc) {
    const CrossSectsQV* sections = doc.FindAlignment("X")->GetCrossSects();
    FStream out("unused");
    WriteFeatures(out, sections->Features());
    for (const auto& section : sections->GetSections()) {
      out.write("|");
      WriteFeatures(out, section->Features());
      for (const auto& surface : *section->GetSurfaces()) WriteFeatures(out, surface->features);
    }
    return QString::fromUtf8(out.contents());
  };
  const QString read = features(document);
  EXPECT_EQ(read,
            "<Feature code=\"Survey\">\n<Property label=\"crew\" value=\"B\"/>\n</Feature>\n<Feature code=\"Last\"/>\n"
            "|<Feature name=\"Kerb\" code=\"KB\">\n<Property label=\"height\" value=\"0.15\"/>\n"
            "<Property label=\"side\" value=\"L &amp; R\"/>\n"
            "<Feature code=\"note\">\n<Property label=\"text\" value=\"&lt;drop&gt;\"/>\n</Feature>\n</Feature>\n"
            "<feature code=\"Second\"/>\n"
            "<Feature code=\"line\">\n<Property label=\"source\" value=\"scan\"/>\n</Feature>\n|");

  document.writeSwitches.alignments = 1;
  LXDocQV again;
  again.InitDocument(0);
  ASSERT_NO_FATAL_FAILURE(
      SaveAndRead(document, folder.filePath("saved.xml"), {.pointGroups = 0, .gradeModels = 0}, again));
  ASSERT_NE(again.FindAlignment("X"), nullptr);
  EXPECT_EQ(features(again).toStdString(), read.toStdString());
  // The sections and their surface lines are read again as before.
  const auto& sections = again.FindAlignment("X")->GetCrossSects()->GetSections();
  ASSERT_EQ(sections.GetCount(), 2);
  EXPECT_EQ(sections.GetHead()->GetSurfaces()->GetHead()->getCount(), 2);
}

TEST(LandXmlDocument, SavingKeepsTheFeaturesOfAlignmentsSurfacesAndGradeModels) {
  QTemporaryDir folder;
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
      <Feature name="Centre" code="CL"><Property label="class" value="A &amp; B"/></Feature></Alignment>
      <Feature code="Group"/></Alignments>
    <Surfaces><Surface name="S"><Definition surfType="TIN"><Pnts><P id="1">0 0 1</P><P id="2">10 0 1</P>
      <P id="3">0 10 1</P></Pnts><Faces><F>1 2 3</F></Faces></Definition>
      <Feature code="Ground"><Property label="source" value="scan"/></Feature></Surface>
      <Feature code="Volumes"/></Surfaces>
    <GradeModel name="GM"><GradeSurface name="GS" alignmentRef="X">
      <Feature code="Template"><Property label="lane" value="2"/><Feature code="inner"/></Feature></GradeSurface>
      <Feature code="Model"/></GradeModel></LandXML>)"));
  // The features of the alignments and grade models of `doc` and of the surfaces of `surfaceDoc`.
  const auto features = [](const LXDocQV& doc, const LXDocQV& surfaceDoc) {
    FStream out("unused");
    const Alignments* group = doc.GetAlignments()->Lookup("A");
    WriteFeatures(out, group->Features());
    out.write("|");
    WriteFeatures(out, doc.FindAlignment("X")->Features());
    out.write("|");
    const SurfacesQV* surfaces = surfaceDoc.GetSurfaces()->Lookup("LandXML Surfaces");
    if (surfaces) {
      WriteFeatures(out, surfaces->Features());
      out.write("|");
      if (const SurfaceQV* surface = surfaces->GetSurfaces()->Lookup("S")) WriteFeatures(out, surface->Features());
    }
    out.write("|");
    for (const auto& model : *doc.GetGradeModels()) {
      WriteFeatures(out, model->Features());
      out.write("|");
      for (const auto& surface : *model->GetGradeSurfaces()) WriteFeatures(out, surface.value->Features());
    }
    return QString::fromUtf8(out.contents()).toStdString();
  };
  const std::string read = features(document, document);
  EXPECT_EQ(read,
            "<Feature code=\"Group\"/>\n|<Feature name=\"Centre\" code=\"CL\">\n"
            "<Property label=\"class\" value=\"A &amp; B\"/>\n</Feature>\n|"
            "<Feature code=\"Volumes\"/>\n|<Feature code=\"Ground\">\n<Property label=\"source\" value=\"scan\"/>\n"
            "</Feature>\n|<Feature code=\"Model\"/>\n|<Feature code=\"Template\">\n"
            "<Property label=\"lane\" value=\"2\"/>\n<Feature code=\"inner\"/>\n</Feature>\n");

  // Alignments and grade models are saved by the document; surfaces by its writer with their switch on.
  LXDocQV again;
  again.InitDocument(0);
  ASSERT_NO_FATAL_FAILURE(SaveAndRead(document, folder.filePath("saved.xml"), {.pointGroups = 0}, again));
  ASSERT_NE(again.FindAlignment("X"), nullptr);
  const QString surfacePath = folder.filePath("surfaces.xml");
  {
    document.writeSwitches = WriteSwitches{};
    document.writeSwitches.surfaces = 1;
    FStream out(surfacePath);
    document.toXml(out);
    ASSERT_TRUE(out.Close());
  }
  LXDocQV surfacesAgain;
  surfacesAgain.InitDocument(0);
  LandXML surfaceReader;
  ASSERT_TRUE(surfaceReader.Load(surfacePath, surfacesAgain));
  EXPECT_EQ(features(again, surfacesAgain), read);
}

TEST(LandXmlDocument, SavingKeepsTheHingesMaterialsStructuresAndFeaturesOfZones) {
  QTemporaryDir folder;
  LXDocQV document;
  document.InitDocument(0);
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="0">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment></Alignments>
    <GradeModel name="GM"><GradeSurface name="GS" alignmentRef="X">
      <Zones side="right"><Zone priority="1" staStart="0" staEnd="100" startWidth="3.5" endWidth="3.5">
        <ZoneWidth staStart="0" staEnd="50" startWidth="3.5" endWidth="4"/>
        <ZoneMaterial name="asphalt" thickness="0.05"/>
        <ZoneCrossSectStructure name="kerb"><PntList2D>0 0 0.15 0.1</PntList2D></ZoneCrossSectStructure>
        <Feature code="lane"/></Zone>
      <ZoneHinge priority="1" staStart="0" staEnd="100"/><Feature code="carriageway"/></Zones>
    </GradeSurface></GradeModel></LandXML>)"));
  // The kept parts of the first zone group and its zone.
  const auto kept = [](const LXDocQV& doc) {
    FStream out("unused");
    for (const auto& model : *doc.GetGradeModels())
      for (const auto& surface : *model->GetGradeSurfaces())
        for (const auto& group : *surface.value->GetZoneGroups()) {
          WriteFeatures(out, group->kept);
          out.write("|");
          for (const auto& zone : group->zone()) WriteFeatures(out, zone->kept);
        }
    return QString::fromUtf8(out.contents()).toStdString();
  };
  const std::string read = kept(document);
  EXPECT_EQ(read,
            "<ZoneHinge priority=\"1\" staStart=\"0\" staEnd=\"100\"/>\n<Feature code=\"carriageway\"/>\n|"
            "<ZoneMaterial name=\"asphalt\" thickness=\"0.05\"/>\n<ZoneCrossSectStructure name=\"kerb\">\n"
            "<PntList2D>0 0 0.15 0.1</PntList2D>\n</ZoneCrossSectStructure>\n<Feature code=\"lane\"/>\n");
  const GradeSurfaceQV& surface = *document.GetGradeModels()->GetHead()->GetGradeSurfaces()->begin()->value;
  EXPECT_EQ(surface.GetZoneGroups()->GetHead()->zone().GetHead()->zonewidth.GetCount(), 1) << "a change is read";

  // The road settings' save writes grade models; a copy, as the template editor makes, keeps them too.
  NoSaveTarget target;
  RecordingPrompt prompt;
  const QString path = folder.filePath("saved.xml");
  ASSERT_EQ(document.Save(path, 1, 0, 0, 0, 1, 1, target, &prompt, 1), 1);
  LXDocQV again;
  again.InitDocument(0);
  LandXML reader;
  ASSERT_TRUE(reader.Load(path, again));
  EXPECT_EQ(kept(again), read);
  GradeSurfaceQV copy;
  copy.Copy(surface);
  FStream out("unused");
  WriteFeatures(out, copy.GetZoneGroups()->GetHead()->kept);
  WriteFeatures(out, copy.GetZoneGroups()->GetHead()->zone().GetHead()->kept);
  EXPECT_EQ(QString::fromUtf8(out.contents()).toStdString(), QString::fromStdString(read).remove('|').toStdString());
}

TEST(LandXmlDocument, TheRootNamesTheTimeOnTheTwentyFourHourClock) {
  LXDocQV document;
  document.SetDateTimeSource([] { return QDateTime(QDate(2026, 3, 7), QTime(15, 4, 5)); });
  FStream out("unused");
  document.toXml(out);
  EXPECT_NE(out.contents().indexOf("date=\"2026-03-07\" time=\"15:04:05\""), -1) << out.contents().data();
}

TEST(LandXmlReader, CrossSectionsGiveTheirVerticesOnThePlan) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="100">
      <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>
      <CrossSects><CrossSect sta="120"><CrossSectSurf name="EG" desc="ground"><PntList2D>-5 10 0 11 5 12 7</PntList2D>
        </CrossSectSurf></CrossSect><CrossSect sta="150"><CrossSectSurf name="FG"><PntList2D>0 1</PntList2D>
        </CrossSectSurf></CrossSect><CrossSect sta="250"><CrossSectSurf name="EG" desc="ground"/></CrossSect>
      </CrossSects></Alignment></Alignments></LandXML>)"));
  AlignmentQV* alignment = document.FindAlignment("X");
  ASSERT_NE(alignment, nullptr);
  CrossSectsQV* sections = alignment->GetCrossSects();
  ASSERT_EQ(sections->GetSections().GetCount(), 3);
  EXPECT_EQ(sections->FindNext(120), sections->GetSections().GetAt(1));
  EXPECT_EQ(sections->FindPrevious(120), nullptr);
  EXPECT_EQ(sections->FindPrevious(150.5), sections->GetSections().GetAt(1));
  EXPECT_EQ(alignment->FindCrossSect(150), sections->GetSections().GetAt(1));

  QStringList labels;
  EXPECT_EQ(alignment->CollectSurfaceLabels(labels), 2);
  EXPECT_EQ(labels, QStringList({"EG (ground)", "FG"}));
  const auto stations = alignment->FillCrossSectStations("EG (ground)");
  ASSERT_EQ(stations.size(), 2u);
  EXPECT_EQ(stations[1].first, 250);

  CrossSectSurfQV* ground = sections->GetSections().GetAt(0)->GetSurfaces()->GetHead();
  EXPECT_EQ(ground->getCount(), 3) << "the unpaired last value is ignored";
  Pnt point;
  ASSERT_EQ(ground->GetPointAtOffset(point, 0, 1.0, 1), 1);
  EXPECT_NEAR(point.northing, 20, 1e-9);
  EXPECT_NEAR(point.easting, -6, 1e-9) << "the extra offset moves a left vertex further left";
  EXPECT_EQ(point.elevation, 10);
  EXPECT_EQ(ground->GetPointAtOffset(point, 3, 0, 0), 0);
  CrossSectSurfQV* beyond = sections->GetSections().GetAt(2)->GetSurfaces()->GetHead();
  EXPECT_EQ(beyond->GetPointAtOffset(point, 0, 0, 0), 0) << "station 250 lies beyond the alignment";
}

TEST(LandXmlReader, ACrossSectionAMillimetreBeyondTheEndStillGivesItsVertices) {
  const struct {
    const char* station;
    int found;
  } cases[] = {{"99.9999", 0}, {"100", 1}, {"200.001", 1}, {"200.0011", 0}};
  for (const auto& c : cases) {
    LXDocQV document;
    const std::string xml = std::string(R"(<LandXML><Alignments name="A"><Alignment name="X" staStart="100">
        <CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom><CrossSects><CrossSect sta=")") +
                            c.station +
                            R"("><CrossSectSurf name="FG"><PntList2D>-3 10 2 11</PntList2D></CrossSectSurf></CrossSect>
        </CrossSects></Alignment></Alignments></LandXML>)";
    ASSERT_TRUE(Read(document, xml.c_str()));
    CrossSectSurfQV* line =
        document.FindAlignment("X")->GetCrossSects()->GetSections().GetAt(0)->GetSurfaces()->GetHead();
    Pnt point;
    EXPECT_EQ(line->GetPointAtOffset(point, 1, 0.5, 1), c.found) << c.station;
    if (c.found) {
      EXPECT_NEAR(point.easting, 2.5, 1e-6) << "a right vertex moves further right";
    }
  }
}

TEST(LandXmlReader, ChainsRunThroughStoredPointsByName) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G">
      <CgPoint name="A">0 0 10</CgPoint><CgPoint name="B">100 0 20</CgPoint><CgPoint name="C" pointGeometry="curve">110 10</CgPoint>
      <CgPoint name="D">100 20</CgPoint></CgPoints>
      <Alignments name="R"><Alignment name="X" staStart="0"><CoordGeom><Chain>A	missing
B C D</Chain></CoordGeom>
      <Profile name="P"><ProfAlign name="V"><PVI>0 10</PVI><PVI>200 30</PVI></ProfAlign></Profile>
      </Alignment></Alignments></LandXML>)"));
  AlignmentQV* alignment = document.FindAlignment("X");
  ASSERT_NE(alignment, nullptr);
  auto* chain = static_cast<ChainQV*>(alignment->GetElement(0));
  ASSERT_EQ(chain->names, QStringList({"A", "missing", "B", "C", "D"})) << "names split at any white space";
  EXPECT_EQ(chain->AllPointsExist(), 0);
  EXPECT_NEAR(chain->StartAzimuth(), 0, 1e-12) << "from A to the missing point: none";
  EXPECT_NEAR(chain->EndAzimuth(), 135, 1e-9);
  ASSERT_NE(chain->UpdateEnd(), nullptr);
  EXPECT_EQ(chain->getEnd()->getPntRef(), "D");
  EXPECT_NEAR(chain->getLength(), 100 + 10 * M_PI, 1e-9) << "a line A-B, then the half circle B-C-D";

  Pnt point;
  ASSERT_EQ(alignment->PointAtStation(point, 50, 2, 1), 1);
  EXPECT_NEAR(point.northing, 50, 1e-9);
  EXPECT_NEAR(point.easting, 2, 1e-9);
  EXPECT_NEAR(point.elevation, 15, 1e-9);
  // A point beside the arc, nearer to the extension of the line than to the arc itself.
  double station = 0, offset = 0;
  ASSERT_EQ(alignment->StationOffsetOfPoint(
                &station, &offset,
                [] {
                  Pnt p;
                  p.northing = 111;
                  p.easting = 12;
                  return p;
                }(),
                1),
            1);
  EXPECT_GT(station, 100) << "the leg the point's foot lies on wins";

  const ProfAlignQV* vertical = alignment->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("V");
  ASSERT_EQ(vertical->PointAtDistance(point, 100), 1);
  EXPECT_NEAR(point.northing, 100, 1e-9);
  EXPECT_NEAR(point.elevation, 20, 1e-9);
  EXPECT_EQ(vertical->PointAtDistance(point, 500), 0);
}

TEST(LandXmlReader, AChainsStationsRunAlongTheLegsItIsDrawnWithAndEndWhereItsLengthDoes) {
  // A half circle P1-A-B about 10 0; B, the arc's end, is marked as an arc point too, and so is C, the last
  // name, which has no point after it. Drawn, the chain is the arc, then the lines B-P2 and P2-P3.
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G"><CgPoint name="P1">0 0</CgPoint>
      <CgPoint name="A" pointGeometry="curve">10 10</CgPoint><CgPoint name="B" pointGeometry="curve">20 0</CgPoint>
      <CgPoint name="P2">30 0</CgPoint><CgPoint name="P3">30 10</CgPoint>
      <CgPoint name="C" pointGeometry="curve">40 10</CgPoint></CgPoints>
      <Alignments name="R"><Alignment name="X" staStart="0"><CoordGeom><Chain>P1 A B P2 P3 C</Chain></CoordGeom>
      </Alignment></Alignments></LandXML>)"));
  const auto* chain = static_cast<const ChainQV*>(document.FindAlignment("X")->GetElement(0));
  const double length = 10 * M_PI + 20;
  ASSERT_NEAR(chain->getLength(), length, 1e-9);
  const struct {
    double along, northing, easting;
  } cases[] = {{10 * M_PI + 5, 25, 0}, {10 * M_PI + 10, 30, 0}, {10 * M_PI + 15, 30, 5}, {length, 30, 10}};
  for (const auto& c : cases) {
    Pnt point;
    ASSERT_EQ(chain->getPntAtDistanceOffset(point, c.along, 0), 1) << c.along;
    EXPECT_NEAR(point.northing, c.northing, 1e-9) << c.along;
    EXPECT_NEAR(point.easting, c.easting, 1e-9) << c.along;
    double along = 0, offset = 0;
    ASSERT_EQ(chain->getDistanceOffsetAtPnt(&along, &offset, c.easting, c.northing), 1) << c.along;
    EXPECT_NEAR(along, c.along, 1e-9);
    EXPECT_NEAR(offset, 0, 1e-9);
  }
  Pnt beyond;
  EXPECT_EQ(chain->getPntAtDistanceOffset(beyond, length + 5, 0), 0) << "nothing runs on to C";
}

TEST(LandXmlReader, AChainGivesTheStationOfTheLegUnderThePoint) {
  // A to B due north, B to C due east. The point beyond B is only 10 off the northward line's extension,
  // but its foot lies on the eastward leg.
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G"><CgPoint name="A">0 0</CgPoint>
      <CgPoint name="B">100 0</CgPoint><CgPoint name="C">100 100</CgPoint></CgPoints>
      <Alignments name="R"><Alignment name="X" staStart="0"><CoordGeom><Chain>A B C</Chain></CoordGeom>
      </Alignment></Alignments></LandXML>)"));
  const auto* chain = static_cast<const ChainQV*>(document.FindAlignment("X")->GetElement(0));
  const struct {
    double northing, easting, along, offset;
  } cases[] = {{200, 10, 110, -100}, {50, 3, 50, 3}, {120, -5, 120, -5}};
  for (const auto& c : cases) {
    double along = 0, offset = 0;
    ASSERT_EQ(chain->getDistanceOffsetAtPnt(&along, &offset, c.easting, c.northing), 1) << c.northing;
    EXPECT_NEAR(along, c.along, 1e-9) << c.northing << " " << c.easting;
    EXPECT_NEAR(offset, c.offset, 1e-9) << c.northing << " " << c.easting;
  }
}

TEST(LandXmlReader, GapClosingCountsAChainsLengthAndLeavesTheElementAfterItAlone) {
  // North 100, a chain of 50 on north, then a curve that starts 10 degrees off the line before the chain.
  LXDocQV document;
  ASSERT_TRUE(Read(document, R"(<LandXML><CgPoints name="G"><CgPoint name="A">100 0</CgPoint>
      <CgPoint name="B">150 0</CgPoint></CgPoints>
      <Alignments name="R"><Alignment name="X" staStart="1000"><CoordGeom>
      <Line><Start>0 0</Start><End>100 0</End></Line><Chain>A B</Chain>
      <Curve rot="cw"><Start>150 0</Start><Center>132.635182233307 98.480775301221</Center>
      <End>182.635182233307 11.878234922777</End></Curve></CoordGeom></Alignment></Alignments></LandXML>)"));
  AlignmentQV* alignment = document.FindAlignment("X");
  ASSERT_NE(alignment, nullptr);
  CoordGeomType* curve = alignment->GetElement(2);
  const double direction = curve->getDirStart();
  ASSERT_NEAR(direction, 10, 1e-6);
  EXPECT_EQ(alignment->CloseGeometryGaps(false, GapClosingSettings{true, true, nullptr, {}}), 0);
  EXPECT_NEAR(curve->getStaStart(), 1150, 1e-9) << "the chain's 50 count in the curve's station";
  EXPECT_NEAR(curve->getDirStart(), direction, 1e-9) << "no turn for the element after a chain";
  EXPECT_NEAR(curve->PositionOf(curve->getStart()).northing, 150, 1e-9);
}

TEST(LandXmlReader, DegenerateGeometryFailsQuietlyAndStaysFinite) {
  const char* files[] = {
      R"(<LandXML><Alignments name="R"><Alignment name="X"><CoordGeom><Line><Start>5 5</Start><End>5 5</End></Line>
         </CoordGeom></Alignment></Alignments></LandXML>)",
      R"(<LandXML><Alignments name="R"><Alignment name="X"><CoordGeom><Curve radius="0" length="10" rot="cw">
         <Start>0 0</Start><Center>0 0</Center><End>0 0</End></Curve></CoordGeom></Alignment></Alignments></LandXML>)",
      R"(<LandXML><Alignments name="R"><Alignment name="X"><CoordGeom><Spiral length="0" radiusStart="0" radiusEnd="0">
         <Start>0 0</Start><PI>0 0</PI><End>0 0</End></Spiral></CoordGeom></Alignment></Alignments></LandXML>)",
      R"(<LandXML><Alignments name="R"><Alignment name="X"><CoordGeom><Line><Start pntRef="nowhere"/><End>1 1</End>
         </Line><Chain>nobody none</Chain></CoordGeom></Alignment></Alignments></LandXML>)",
      R"(<LandXML><Alignments name="R"><Alignment name="X"><CoordGeom/><Profile><ProfAlign><PVI>0 1</PVI>
         <ParaCurve length="0">0 1</ParaCurve><PVI>0 2</PVI></ProfAlign></Profile></Alignment></Alignments></LandXML>)",
  };
  for (const char* xml : files) {
    LXDocQV document;
    ASSERT_TRUE(Read(document, xml)) << xml;
    AlignmentQV* alignment = document.FindAlignment("X");
    ASSERT_NE(alignment, nullptr);
    for (double station : {-1.0, 0.0, 0.5, 1.0, 100.0}) {
      Pnt point;
      if (alignment->PointAtStation(point, station, 1, 0)) {
        EXPECT_TRUE(std::isfinite(point.northing) && std::isfinite(point.easting)) << xml;
        double s = 0, o = 0;
        if (alignment->StationOffsetOfPoint(&s, &o, point, 0)) {
          EXPECT_TRUE(std::isfinite(s) && std::isfinite(o));
        }
      }
      const double normal = alignment->NormalAzimuthAt(station);
      EXPECT_TRUE(normal == kUndefined || std::isfinite(normal));
    }
    for (const auto& profile : *alignment->GetProfiles())
      for (const auto& vertical : *profile.value->GetProfAligns()) {
        double elevation = 0;
        if (vertical.value->GetElevationAt(&elevation, 0.0)) {
          EXPECT_TRUE(std::isfinite(elevation));
        }
        EXPECT_NE(vertical.value->FindInconsistentPVI(), nullptr) << "PVIs on one station are inconsistent";
      }
  }
}

TEST(LandXmlReader, ElementsDescribeThemselvesForTheMap) {
  LXDocQV document;
  ASSERT_TRUE(Read(document, kRoad));
  AlignmentQV* alignment = document.FindAlignment("Main");
  QString text;
  alignment->getHUDInfo(text);
  EXPECT_TRUE(text.contains("Main")) << text.toStdString();
  EXPECT_TRUE(text.contains("1000.000")) << text.toStdString();
  EXPECT_TRUE(text.contains("1200.000")) << text.toStdString();
  text.clear();
  alignment->GetElement(0)->getHUDInfo(text);
  EXPECT_TRUE(text.contains("100.000")) << text.toStdString();
  const ProfAlignQV* vertical = alignment->GetProfiles()->Lookup("P")->GetProfAligns()->Lookup("FG");
  text.clear();
  vertical->PVIElements().GetAt(0)->getHUDInfo(text);
  EXPECT_TRUE(text.contains("FG")) << text.toStdString();
}

TEST(LandXmlDocument, AProfileWritesBackOnlyTheAttributesItRead) {
  const struct {
    const char* attributes;
    const char* written;
  } cases[] = {
      {R"(name="P" staStart="12.5")", R"(<Profile name="P" staStart="12.5">)"},
      {R"(name="P" staStart="twelve")", R"(<Profile name="P">)"},
      {R"(name="P")", R"(<Profile name="P">)"},
      {R"(desc="Finished" name="P" state="proposed")", R"(<Profile desc="Finished" name="P" state="proposed">)"},
  };
  for (const auto& c : cases) {
    LXDocQV document;
    const std::string xml = std::string(R"(<LandXML><Alignments name="R"><Alignment name="X"><Profile )") +
                            c.attributes +
                            R"(><Feature code="x"/><ProfAlign name="V"><PVI>0 1</PVI></ProfAlign></Profile>)"
                            "</Alignment></Alignments></LandXML>";
    ASSERT_TRUE(Read(document, xml.c_str())) << c.attributes;
    FStream out("unused");
    document.writeSwitches.alignments = 1;
    document.toXml(out);
    const std::string written = out.contents().toStdString();
    EXPECT_NE(written.find(c.written), std::string::npos) << written;
    EXPECT_NE(written.find("<ProfAlign"), std::string::npos) << written;
    EXPECT_EQ(written.find("<Feature"), std::string::npos) << "a profile's features are not written back";
  }
}

TEST(LandXmlReader, LongTextsAreReadWhole) {
  std::string pairs;
  for (int i = 0; i < 5000; ++i) pairs += std::to_string(i) + ".125 " + std::to_string(100 + i % 7) + ".5 ";
  ASSERT_GT(pairs.size(), 40000u);
  const std::string xml =
      "<LandXML><Alignments name=\"R\"><Alignment name=\"X\"><Profile name=\"P\"><ProfSurf name=\"G\">"
      "<PntList2D>" +
      pairs + "</PntList2D></ProfSurf></Profile></Alignment></Alignments></LandXML>";
  LXDocQV document;
  ASSERT_TRUE(Read(document, xml.c_str()));
  const ProfSurf* ground = document.FindAlignment("X")->GetProfiles()->Lookup("P")->GetProfSurfs()->Lookup("G");
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->lists.GetHead()->points.size(), 5000u);
  EXPECT_DOUBLE_EQ(ground->lists.GetHead()->points.back().first, 4999.125);
}

TEST(FigureGeometry, ANewElementStartsWhereTheLastEnds) {
  AlignmentQV alignment;
  alignment.setStaStart(200);
  CoordGeomQV* geometry = alignment.GetCoordGeoms()->AddTail(std::make_unique<CoordGeomQV>(alignment.GetCoordGeoms()));
  Pnt a, b, c;
  a.northing = 0, a.easting = 0;
  b.northing = 30, b.easting = 40;
  c.northing = 30, c.easting = 100;
  geometry->AddLine(a, b);
  geometry->AddLine(b, c);
  EXPECT_DOUBLE_EQ(geometry->GeomList().GetAt(0)->getStaStart(), 0) << "the first element: the list was empty";
  EXPECT_DOUBLE_EQ(geometry->GeomList().GetAt(1)->getStaStart(), 250) << "the station at the first line's end";
}
