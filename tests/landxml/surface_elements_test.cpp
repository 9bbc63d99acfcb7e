#include "landxml/surface_elements.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/fstream.h"
#include "landxml/reader.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/surface/surface_library.h"
#include "support/linked_vertex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace lx;

namespace {

struct Map {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  Map() { scene.SetColourMap(std::vector<QColor>(256, QColor(1, 2, 3))); }
  [[nodiscard]] const scene::Item* Shell(const SurfaceQV& s) const { return scene.ItemOf(s.facesKey); }
  [[nodiscard]] int Contours(const SurfaceQV& s) const {
    return s.contoursKey ? static_cast<int>(scene.Contents(s.contoursKey, scene::Filter::Parse("geometry")).size()) : 0;
  }
};

struct Answers : IUserPrompt {
  bool answer = false;
  int asked = 0;
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override {
    ++asked;
    return answer;
  }
};

struct CancelAfter : IProgress {
  mutable int calls = 0;
  int limit;
  explicit CancelAfter(int n) : limit(n) {}
  void SetText(const QString&) override {}
  void SetFraction(double) override {}
  bool IsCancelled() const override { return ++calls > limit; }
};

/// A document whose main point group holds the given points (name, easting, northing, elevation, code, dtm;
/// a dtm of -1 means none).
struct Doc {
  LXDocQV document;
  CgPointsQV* group = nullptr;
  SurfaceLibrary lib;
  SurfaceBuildContext context;
  Doc() {
    document.InitDocument(0);
    auto owned = std::make_unique<CgPointsQV>(document.GetCgPoints());
    group = owned.get();
    document.GetCgPoints()->SetAt("main", std::move(owned));
    document.SetMainPointGroup(group);
    context.library = &lib;
  }
  void Add(const QString& name, double e, double n, double z, const QString& code = {}, int dtm = -1) {
    auto p = std::make_unique<CgPointQV>(group);
    p->setName(name);
    p->setCoordinates(n, e, z);
    if (!code.isEmpty()) p->setCode(code);
    if (dtm >= 0) p->setDTMAttribute(dtm);
    group->AddPoint(name, std::move(p));
  }
  SurfaceQV& Pdb() { return *document.GetPointDatabaseSurface(); }
};

void AllOn(SurfaceQV& s) { s.setFlag(kFlagDisplay200 | kFlagDisplay1000 | kFlagDisplay2000); }
void AllOff(SurfaceQV& s) { s.clearFlag(kFlagDisplay200 | kFlagDisplay1000 | kFlagDisplay2000); }

double Volume(SurfaceLibrary& lib, const std::string& name) {
  double r[5] = {};
  EXPECT_TRUE(lib.twVolSurface(name, "", 0, &r[0], &r[1], &r[2], &r[3], &r[4]));
  return r[0];
}

using Vertex = LinkedVertex;

/// A figure of straight segments through the positions.
std::vector<std::unique_ptr<Vertex>> Figure(const std::vector<std::array<double, 3>>& points) {
  std::vector<std::unique_ptr<Vertex>> v;
  for (const auto& p : points) {
    v.push_back(std::make_unique<Vertex>());
    v.back()->point.easting = p[0];
    v.back()->point.northing = p[1];
    v.back()->point.elevation = p[2];
  }
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    v[i]->next = v[i + 1].get();
    v[i + 1]->prev = v[i].get();
  }
  return v;
}

}  // namespace

TEST(SurfaceBuild, TheDisplayBitsDecideWhatTheLibraryHolds) {
  Doc p;
  for (auto [name, e, n] : {std::tuple{"1", 0.0, 0.0}, {"2", 10.0, 0.0}, {"3", 10.0, 10.0}, {"4", 0.0, 10.0}})
    p.Add(name, e, n, 0);
  p.Add("5", 5, 5, 3);
  SurfaceQV& s = p.Pdb();
  AllOff(s);
  EXPECT_EQ(s.Build(0, p.context), 1);
  EXPECT_FALSE(s.built);
  EXPECT_FALSE(p.lib.twHasSurface("Point Database")) << "a surface with every part off is never sent";

  s.setFlag(kFlagDisplay2000);
  ASSERT_EQ(s.Build(0, p.context), 1);
  EXPECT_TRUE(s.built);
  EXPECT_NEAR(Volume(p.lib, "Point Database"), 100.0, 1e-9) << "the stockpile";

  p.Add("6", 5, 5.5, 30);  // Not seen without a rebuild.
  ASSERT_EQ(s.Build(0, p.context), 1);
  EXPECT_NEAR(Volume(p.lib, "Point Database"), 100.0, 1e-9) << "force 0 on a built surface only redraws";
  ASSERT_EQ(s.Build(1, p.context), 1);
  EXPECT_GT(Volume(p.lib, "Point Database"), 100.0) << "force 1 rebuilds";

  AllOff(s);
  ASSERT_EQ(s.Build(0, p.context), 1);
  EXPECT_FALSE(s.built);
  EXPECT_FALSE(p.lib.twHasSurface("Point Database")) << "switched off, the user surface leaves the library";
}

TEST(SurfaceBuild, TheUserSurfaceTakesPointsByTheirDtmAttributeAndCode) {
  Doc p;
  p.context.codeKeepsOutOfSurfaces = [](const QString& code) { return code == "TREE"; };
  for (auto [name, e, n] : {std::tuple{"1", 0.0, 0.0}, {"2", 10.0, 0.0}, {"3", 10.0, 10.0}, {"4", 0.0, 10.0}})
    p.Add(name, e, n, 0);
  // Each of these would raise the centre if it entered.
  p.Add("never", 5, 5, 50, {}, 2);
  p.Add("tree", 5, 5.01, 50, "TREE");
  p.Add("tree1", 5, 5.02, 50, "TREE", 1);
  p.Add("noz", 5, 5.03, kUndefined);
  SurfaceQV& s = p.Pdb();
  AllOn(s);
  ASSERT_EQ(s.Build(0, p.context), 1);
  SurfaceStats st;
  ASSERT_TRUE(p.lib.twGetStats("Point Database", st));
  EXPECT_EQ(st.points, 4u) << "dtm 2, a kept-out code and an undefined elevation stay out";
  EXPECT_EQ(st.minZ, 0.0) << "no point was triangulated at the undefined value";

  p.Add("ground", 5, 5, 3, "TREE", 12);
  ASSERT_EQ(s.Build(1, p.context), 1);
  ASSERT_TRUE(p.lib.twGetStats("Point Database", st));
  EXPECT_EQ(st.points, 5u) << "any other dtm attribute enters whatever its code";
}

TEST(SurfaceBuild, FiguresBecomeBreaklinesUnlessKeptOutOrOnUndefinedPoints) {
  Doc p;
  // A flat square with a ridge along the diagonal the triangulation would not choose on its own.
  p.Add("1", 0, 0, 0);
  p.Add("2", 10, -1, 5);
  p.Add("3", 20, 0, 0);
  p.Add("4", 10, 1, 5);
  auto ridge = Figure({{0, 0, 0}, {20, 0, 0}});
  auto broken = Figure({{0, 0, 0}, {20, 0, kUndefined}});
  auto kept = Figure({{0, 0, 0}, {20, 0, 0}});
  std::vector<SurfaceFigure> figures;
  p.context.figures = [&] { return figures; };
  p.context.codeKeepsOutOfSurfaces = [](const QString& code) { return code == "OUT"; };
  SurfaceQV& s = p.Pdb();
  AllOn(s);
  double z = 0;

  figures = {{broken[0].get(), "EP"}, {kept[0].get(), "OUT"}};
  ASSERT_EQ(s.Build(1, p.context), 1);
  ASSERT_TRUE(p.lib.twGetZ("Point Database", 10, 0, z));
  EXPECT_NEAR(z, 5, 1e-9) << "no breakline ends on an undefined elevation, and a kept-out code adds none";

  figures = {{ridge[0].get(), "EP"}};
  ASSERT_EQ(s.Build(1, p.context), 1);
  ASSERT_TRUE(p.lib.twGetZ("Point Database", 10, 0, z));
  EXPECT_NEAR(z, 0, 1e-9) << "the figure is an edge of the surface";
}

TEST(SurfaceBuild, ACancelledBuildLeavesNoHalfSurface) {
  Doc p;
  for (int i = 0; i < 300; ++i) p.Add(QString::number(i), i % 20, i / 20, i % 7);
  Map map;
  p.context.model = &map.model;
  SurfaceQV& s = p.Pdb();
  AllOn(s);
  ASSERT_EQ(s.Build(0, p.context), 1);
  ASSERT_NE(map.Shell(s), nullptr);
  CancelAfter cancel(1);
  p.context.progress = &cancel;
  EXPECT_EQ(s.Build(1, p.context), 0);
  EXPECT_FALSE(s.built);
  EXPECT_FALSE(p.lib.twHasSurface("Point Database"));
  EXPECT_EQ(s.facesKey, 0);
  EXPECT_EQ(s.contoursKey, 0);
}

TEST(SurfaceBuild, DrawsFacesContoursAndColoursAtFullPrecision) {
  Doc p;
  const double e0 = 2500000.25, n0 = 7100000.75;
  for (auto [name, e, n] : {std::tuple{"1", 0.0, 0.0}, {"2", 10.0, 0.0}, {"3", 10.0, 10.0}, {"4", 0.0, 10.0}})
    p.Add(name, e0 + e, n0 + n, 100);
  p.Add("5", e0 + 5.003, n0 + 5.001, 107);
  Map map;
  p.context.model = &map.model;
  p.context.mapColour = 2;
  p.lib.twSetContourInterval(1);
  SurfaceQV& s = p.Pdb();
  s.setFlag(kFlagDisplay200);
  ASSERT_EQ(s.Build(0, p.context), 1);
  const scene::Item* shell = map.Shell(s);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(map.Contours(s), 0) << "contours only with their bit";
  const auto origin = map.model.Origin();
  bool centre = false;
  for (const scene::Vec3& v : shell->points)
    if (std::abs(v.x + origin[0] - (e0 + 5.003)) < 1e-4 && std::abs(v.y + origin[1] - (n0 + 5.001)) < 1e-4)
      centre = true;
  EXPECT_TRUE(centre) << "the millimetres survive the local origin";
  EXPECT_EQ(shell->faceColours.size(), 4u);

  s.setFlag(kFlagDisplay2000);
  ASSERT_EQ(s.Build(0, p.context), 1);
  EXPECT_GT(map.Contours(s), 0);

  // A white background draws faces coloured 7 or 255 in the foreground colour.
  std::vector<QColor> colours(256, Qt::red);
  colours[0] = Qt::black;
  colours[7] = Qt::white;
  map.scene.SetColourMap(colours);
  s.SetFaceColours(p.context, {7, 255, 3, -1});
  EXPECT_EQ(map.Shell(s)->faceColours[0], QColor(Qt::black));
  EXPECT_EQ(map.Shell(s)->faceColours[1], QColor(Qt::black));
  EXPECT_EQ(map.Shell(s)->faceColours[2], QColor(Qt::red));

  AllOff(s);
  ASSERT_EQ(s.Build(0, p.context), 1);
  EXPECT_EQ(s.facesKey, 0);
  EXPECT_EQ(s.contoursKey, 0) << "switched off, the drawing goes";
}

TEST(SurfaceBuild, StatisticsOnlyForABuiltSurface) {
  Doc p;
  for (auto [name, e, n] : {std::tuple{"1", 0.0, 0.0}, {"2", 10.0, 0.0}, {"3", 10.0, 10.0}}) p.Add(name, e, n, 0);
  SurfaceQV& s = p.Pdb();
  EXPECT_TRUE(s.GetStatisticsText(p.context).isEmpty());
  AllOn(s);
  ASSERT_EQ(s.Build(0, p.context), 1);
  const QString text = s.GetStatisticsText(p.context);
  EXPECT_EQ(text.count("\r\n"), 18);
  EXPECT_TRUE(text.startsWith("Surface: Point Database\r\n"));
  QString hud;
  s.getHUDInfo(hud);
  EXPECT_EQ(hud, "Surface: Point Database");
}

namespace {

/// A LandXML surface on a sheared grid of `cells` by `cells` whose faces take the long diagonal of each
/// cell, which the triangulation never chooses.
QByteArray ShearedGrid(int cells, const char* name = "ground") {
  QByteArray xml = "<LandXML><Surfaces><Surface name=\"";
  xml += name;
  xml += "\" desc=\"d\"><Definition surfType=\"TIN\"><Pnts>";
  const auto id = [&](int i, int j) { return i * (cells + 1) + j + 1; };
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j)
      xml += QByteArray("<P id=\"") + QByteArray::number(id(i, j)) + "\">" + QByteArray::number(j * 1.0) + " " +
             QByteArray::number(i * 10.0 + j * 8.0) + " " + QByteArray::number((i * 7 + j * 3) % 5) + "</P>";
  xml += "</Pnts><Faces>";
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      // The cell (i, j), (i+1, j), (i+1, j+1), (i, j+1) split along (i, j)-(i+1, j+1), its long diagonal.
      xml += QByteArray("<F>") + QByteArray::number(id(i, j)) + " " + QByteArray::number(id(i + 1, j)) + " " +
             QByteArray::number(id(i + 1, j + 1)) + "</F>";
      xml += QByteArray("<F>") + QByteArray::number(id(i, j)) + " " + QByteArray::number(id(i + 1, j + 1)) + " " +
             QByteArray::number(id(i, j + 1)) + "</F>";
    }
  xml += "</Faces></Definition></Surface></Surfaces></LandXML>";
  return xml;
}

/// The library's edges of the named surface as pairs of plan positions.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> Edges(SurfaceLibrary& lib,
                                                                                const std::string& name) {
  std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edges;
  lib.twTinNew(name);
  std::vector<SurfacePoint> pts;
  std::vector<int> faces;
  lib.twGetPoints(pts, faces);
  for (std::size_t i = 0; i + 3 < faces.size() + 1; i += 4)
    for (int k = 0; k < 3; ++k) {
      const SurfacePoint& a = pts[static_cast<std::size_t>(faces[i + 1 + k])];
      const SurfacePoint& b = pts[static_cast<std::size_t>(faces[i + 1 + (k + 1) % 3])];
      auto u = std::pair{a.x, a.y}, v = std::pair{b.x, b.y};
      edges.insert(u < v ? std::pair{u, v} : std::pair{v, u});
    }
  return edges;
}

SurfaceQV* Ground(LXDocQV& document, const char* name = "ground") {
  for (auto& group : *document.GetSurfaces())
    if (SurfaceQV* s = group.value->GetSurfaces()->Lookup(name)) return s;
  return nullptr;
}

}  // namespace

TEST(SurfaceBuild, ADesignKeepsItsTrianglesWhenAsked) {
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(ShearedGrid(4), p.document));
  SurfaceQV* s = Ground(p.document);
  ASSERT_NE(s, nullptr);
  AllOn(*s);
  p.context.preserveTin = false;
  ASSERT_EQ(s->Build(0, p.context), 1);
  EXPECT_FALSE(Edges(p.lib, "ground").contains({{0, 0}, {18, 1}})) << "the library's own triangles";
  p.context.preserveTin = true;
  ASSERT_EQ(s->Build(1, p.context), 1);
  const auto edges = Edges(p.lib, "ground");
  EXPECT_TRUE(edges.contains({{0, 0}, {18, 1}}));
  EXPECT_TRUE(edges.contains({{18, 1}, {36, 2}}));
  SurfaceStats st;
  ASSERT_TRUE(p.lib.twGetStats("ground", st));
  EXPECT_EQ(st.points, 25u) << "no point added by the breaklines";
  EXPECT_EQ(st.triangles, 32u);
}

TEST(SurfaceBuild, ManyMissingEdgesAreAddedOnlyAfterAYes) {
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(ShearedGrid(33), p.document));  // 1089 missing edges.
  SurfaceQV* s = Ground(p.document);
  ASSERT_NE(s, nullptr);
  Answers ask;
  p.context.prompt = &ask;
  AllOn(*s);
  ASSERT_EQ(s->Build(0, p.context), 1);
  EXPECT_EQ(ask.asked, 1);
  EXPECT_FALSE(Edges(p.lib, "ground").contains({{0, 0}, {18, 1}})) << "no: the library's own triangulation";
  ask.answer = true;
  ASSERT_EQ(s->Build(1, p.context), 1);
  EXPECT_EQ(ask.asked, 2);
  EXPECT_TRUE(Edges(p.lib, "ground").contains({{0, 0}, {18, 1}}));
}

TEST(SurfaceBuild, AnUnloadedDefinitionIsReadAgainAloneAndDroppedAfterwards) {
  QTemporaryDir dir;
  const QString path = dir.filePath("design.xml");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ShearedGrid(2));
  }
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.Load(path, p.document));
  SurfaceQV* s = Ground(p.document);
  ASSERT_NE(s, nullptr);
  const int groups = p.document.GetSurfaces()->GetCount();
  s->getDefinition()->CacheUnload();
  s->setDesc("edited");
  p.context.landXmlFile = [&] { return path; };
  AllOn(*s);
  ASSERT_EQ(s->Build(0, p.context), 1);
  EXPECT_TRUE(s->built);
  EXPECT_EQ(s->getDesc(), "edited");
  EXPECT_EQ(p.document.GetSurfaces()->GetCount(), groups) << "the file is not read into the document again";
  EXPECT_FALSE(s->getDefinition()->hasFlag(kFlagLoaded)) << "loaded for the build only";
  SurfaceStats st;
  ASSERT_TRUE(p.lib.twGetStats("ground", st));
  EXPECT_EQ(st.points, 9u);

  s->getDefinition()->CacheUnload();
  p.context.landXmlFile = [] { return QString(); };
  EXPECT_EQ(s->Build(1, p.context), 0) << "no file to read it from";
  EXPECT_FALSE(s->built);
}

TEST(SurfaceFiles, AFileGroupComesAndGoesWhole) {
  QTemporaryDir dir;
  Doc p;
  p.lib.twAddListStart("pile");
  for (auto [e, n, z] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {5.0, 8.0, 2.0}}) p.lib.twAddListPnt(e, n, z);
  p.lib.twAddListEnd();
  const QString good = dir.filePath("pile.twb"), dot = dir.filePath("dot.twb"), bad = dir.filePath("bad.twb");
  ASSERT_TRUE(p.lib.twWriteTWBfile("pile", good, "Stockpile"));
  ASSERT_TRUE(p.lib.twWriteTWBfile("pile", dot, "DOT"));
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a surface");
  }
  SurfacesCollectionQV& groups = *p.document.GetSurfaces();
  const int before = groups.GetCount();
  QString error;
  EXPECT_EQ(groups.AddFromFile(p.context, bad, &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(groups.GetCount(), before) << "a damaged file leaves no group";

  SurfacesQV* first = groups.AddFromFile(p.context, good);
  SurfacesQV* second = groups.AddFromFile(p.context, dot);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->getName(), "pile");
  EXPECT_EQ(first->sourceFile, good);
  EXPECT_EQ(second->GetSurfaces()->GetCount(), 0) << "a surface named DOT makes no surface";
  SurfaceQV* loaded = first->GetSurfaces()->Lookup("Stockpile");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->sourceKind, SurfaceSource::File);
  EXPECT_TRUE(first->hasFlag(kFlagLoaded) && first->hasFlag(kFlagSegment));

  // The same file again, once its surface is gone, goes into the group it made, not into "pile (2)"; a
  // damaged file of that name leaves the group as it was.
  first->GetSurfaces()->RemoveKey("Stockpile");
  ASSERT_EQ(groups.AddFromFile(p.context, good), first);
  EXPECT_EQ(groups.Lookup("pile (2)"), nullptr);
  loaded = first->GetSurfaces()->Lookup("Stockpile");
  ASSERT_NE(loaded, nullptr);
  const QString damaged = dir.filePath("other/pile.twb");
  ASSERT_TRUE(QDir(dir.path()).mkpath("other"));
  ASSERT_TRUE(QFile::copy(bad, damaged));
  EXPECT_EQ(groups.AddFromFile(p.context, damaged), nullptr);
  EXPECT_EQ(groups.Lookup("pile"), first);
  EXPECT_EQ(first->sourceFile, good);
  EXPECT_EQ(first->GetSurfaces()->Lookup("Stockpile"), loaded);

  AllOn(*loaded);
  ASSERT_EQ(loaded->Build(0, p.context), 1);
  EXPECT_TRUE(loaded->built);
  AllOff(*loaded);
  ASSERT_EQ(loaded->Build(0, p.context), 1);
  EXPECT_FALSE(loaded->built);
  EXPECT_TRUE(p.lib.twHasSurface("Stockpile")) << "a loaded surface stays in the library when switched off";

  SurfacesQV* user = groups.Lookup("User Surfaces");
  EXPECT_FALSE(groups.RemoveBySourceKind(SurfaceSource::File, &p.context, user)) << "only a group from a file";
  EXPECT_TRUE(groups.RemoveBySourceKind(SurfaceSource::File, &p.context, first));
  EXPECT_FALSE(p.lib.twHasSurface("Stockpile"));
  EXPECT_EQ(groups.Lookup("pile"), nullptr);
  EXPECT_NE(groups.Lookup("dot"), nullptr) << "the other file's group stays";
  EXPECT_NE(groups.Lookup("User Surfaces"), nullptr);
  EXPECT_TRUE(groups.RemoveBySourceKind(SurfaceSource::File, &p.context)) << "a file that gave no surface";
  EXPECT_EQ(groups.Lookup("dot"), nullptr);
  EXPECT_FALSE(groups.RemoveBySourceKind(SurfaceSource::File, &p.context));
}

TEST(SurfaceFiles, ClearingTheDesignTakesItsSurfacesOffTheMapAndOutOfTheLibrary) {
  Doc p;
  Map map;
  p.document.SetGraphicsModel(&map.model);
  // The document knows only the program's library, which it clears the design's surfaces from.
  p.context.library = &TheSurfaceLibrary();
  p.context.model = &map.model;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(ShearedGrid(2, "cleared design"), p.document));
  SurfaceQV* s = Ground(p.document, "cleared design");
  ASSERT_NE(s, nullptr);
  AllOn(*s);
  ASSERT_EQ(s->Build(0, p.context), 1);
  const scene::Key faces = s->facesKey, contours = s->contoursKey;
  ASSERT_TRUE(map.scene.Exists(faces));
  ASSERT_TRUE(TheSurfaceLibrary().twHasSurface("cleared design"));

  p.document.ClearContents();
  EXPECT_EQ(Ground(p.document, "cleared design"), nullptr);
  EXPECT_FALSE(TheSurfaceLibrary().twHasSurface("cleared design"));
  EXPECT_FALSE(map.scene.Exists(faces));
  EXPECT_FALSE(contours && map.scene.Exists(contours));
  EXPECT_NE(p.document.GetPointDatabaseSurface(), nullptr) << "the user surface stays";
}

TEST(SurfaceOutput, OnlyDesignSurfacesAreWrittenAndReadBack) {
  QTemporaryDir dir;
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(ShearedGrid(1), p.document));
  const QString path = dir.filePath("out.xml");
  {
    FStream out(path);
    out.write("<LandXML>");
    p.document.GetSurfaces()->toXml(out);
    out.write("</LandXML>");
    ASSERT_TRUE(out.Close());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_FALSE(written.contains("Point Database")) << "the user surface is not written";
  EXPECT_TRUE(written.contains("<Surfaces name=\"User Surfaces\">"));
  EXPECT_TRUE(written.contains("<Surface name=\"ground\" desc=\"d\">\n<Definition surfType=\"TIN\">"));

  LXDocQV again;
  LandXML second;
  ASSERT_TRUE(second.LoadBytes(written, again));
  SurfaceQV* s = Ground(again);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getDefinition()->PointCount(), 4);
  EXPECT_EQ(s->getDefinition()->FaceCount(), 2);
  EXPECT_EQ(s->getDefinition()->getPnts()->points.at(4).northing, 1.0);
  EXPECT_EQ(s->getDefinition()->getPnts()->points.at(4).easting, 18.0);
}

TEST(SurfaceSourceData, UnloadingEmptiesItsSegmentAndRedrawsTheMap) {
  Map map;
  QLMBasicHost host;
  QLMView view(map.model, host);
  view.Init();
  int repaints = 0;
  view.SetRepaint([&] { ++repaints; });
  SourceDataQV data;
  data.BeginRead();
  ASSERT_NE(data.segmentKey(), 0u);
  map.scene.OpenByKey(data.segmentKey());
  double line[] = {0, 0, 0, 1, 1, 0};
  map.model.InsertStoredPolyline(2, line, 0);
  map.scene.Close();
  data.EndRead();
  ASSERT_FALSE(map.scene.Contents(data.segmentKey(), scene::Filter::Parse("geometry")).empty());
  repaints = 0;
  data.CacheUnload();
  EXPECT_TRUE(map.scene.Contents(data.segmentKey(), scene::Filter::Parse("geometry")).empty());
  EXPECT_GE(repaints, 1) << "the map shows the emptied linework at once";
  EXPECT_FALSE(data.hasFlag(kFlagLoaded));
}

namespace {

/// A design surface `name` on a grid of 10 m cells, `cells` to a side, its point heights `height(n, e)` at
/// northing 10 n and easting 10 e. Each cell but those `skipped(n, e)` has two faces, split from its south-west
/// corner to its north-east one; the points of skipped cells are listed all the same.
template <typename Height, typename Skipped>
QByteArray GridDesign(const char* name, int cells, Height height, Skipped skipped) {
  QByteArray xml = QByteArray("<LandXML><Surfaces><Surface name=\"") + name + "\"><Definition surfType=\"TIN\"><Pnts>";
  const auto id = [cells](int n, int e) { return n * (cells + 1) + e + 1; };
  for (int n = 0; n <= cells; ++n)
    for (int e = 0; e <= cells; ++e)
      xml += QByteArray("<P id=\"") + QByteArray::number(id(n, e)) + "\">" + QByteArray::number(n * 10) + " " +
             QByteArray::number(e * 10) + " " + QByteArray::number(double(height(n, e))) + "</P>";
  xml += "</Pnts><Faces>";
  const auto face = [&](int a, int b, int c) {
    xml += "<F>" + QByteArray::number(a) + " " + QByteArray::number(b) + " " + QByteArray::number(c) + "</F>";
  };
  for (int n = 0; n < cells; ++n)
    for (int e = 0; e < cells; ++e) {
      if (skipped(n, e)) continue;
      face(id(n, e), id(n, e + 1), id(n + 1, e + 1));
      face(id(n, e), id(n + 1, e + 1), id(n + 1, e));
    }
  xml += "</Faces></Definition></Surface></Surfaces></LandXML>";
  return xml;
}

/// A design on a 10 m grid of 3 by 3 points whose north-east cell has no faces, though its corner point
/// (20, 20) is listed. Heights by (easting, northing):
///   N 20:  3  1  9
///   N 10:  2  4  1
///   N  0:  1  2  3
QByteArray NotchedDesign() {
  const double z[3][3] = {{1, 2, 3}, {2, 4, 1}, {3, 1, 9}};  // [north][east]
  return GridDesign(
      "notch", 2, [&z](int n, int e) { return z[n][e]; }, [](int n, int e) { return n == 1 && e == 1; });
}

}  // namespace

TEST(SurfaceTruth, AKeptDesignHasExactlyItsOwnFaces) {
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(NotchedDesign(), p.document));
  SurfaceQV* s = Ground(p.document, "notch");
  ASSERT_NE(s, nullptr);
  AllOn(*s);
  ASSERT_EQ(s->Build(0, p.context), 1);
  // No ground in the notch, for heights and for staking alike.
  EXPECT_FALSE(SurfaceElevationAt(*s, 15, 15, &p.lib).has_value());
  EXPECT_FALSE(SurfaceElevationAt(*s, 10.5, 10.5, &p.lib).has_value());
  EXPECT_DOUBLE_EQ(SurfaceElevationAt(*s, 5, 5, &p.lib).value_or(NAN), 2.5);    // halfway from 1 to 4
  EXPECT_DOUBLE_EQ(SurfaceElevationAt(*s, 15, 5, &p.lib).value_or(NAN), 1.5);   // halfway from 2 to 1
  EXPECT_DOUBLE_EQ(SurfaceElevationAt(*s, 10, 15, &p.lib).value_or(NAN), 2.5);  // on the notch's side
  // Each face holds 50 m^2 times its mean height: (50 / 3) * (7 + 7 + 6 + 7 + 7 + 6) = 666.67 over 300 m^2,
  // inside an outline of 80 m.
  double r[5] = {};
  ASSERT_TRUE(p.lib.twVolSurface("notch", "", 0, &r[0], &r[1], &r[2], &r[3], &r[4]));
  EXPECT_NEAR(r[0], 50.0 / 3.0 * 40.0, 1e-9);
  EXPECT_NEAR(r[4], 300.0, 1e-9);
  EXPECT_NEAR(r[3], 80.0, 1e-9);
  SurfaceStats st;
  ASSERT_TRUE(p.lib.twGetStats("notch", st));
  EXPECT_EQ(st.triangles, 6u);
  EXPECT_EQ(st.points, 8u) << "the corner point of the notch belongs to no face";
  EXPECT_DOUBLE_EQ(st.maxZ, 4.0);
  EXPECT_NEAR(st.planArea, 300.0, 1e-9);
  // Without the design's triangles the library's own fill the outline's hull.
  p.context.preserveTin = false;
  ASSERT_EQ(s->Build(1, p.context), 1);
  EXPECT_TRUE(SurfaceElevationAt(*s, 15, 15, &p.lib).has_value());
}

namespace {

/// A 3 x 3 grid of 10 m cells on the plane z = 1 + 0.1 E + 0.2 N, without faces in its centre cell (a hole) and in
/// its north-east cell (a notch).
QByteArray HoledDesign() {
  return GridDesign(
      "holed", 3, [](int n, int e) { return 1 + e + 2 * n; },
      [](int n, int e) { return (n == 1 && e == 1) || (n == 2 && e == 2); });
}

}  // namespace

TEST(SurfaceTruth, AKeptDesignWithAHoleAndANotchHasGroundOnlyOnItsFaces) {
  Doc p;
  LandXML reader;
  ASSERT_TRUE(reader.LoadBytes(HoledDesign(), p.document));
  SurfaceQV* s = Ground(p.document, "holed");
  ASSERT_NE(s, nullptr);
  AllOn(*s);
  ASSERT_EQ(s->Build(0, p.context), 1);
  for (auto [e, n] : {std::pair{15.0, 15.0}, {12.0, 18.0}, {25.0, 25.0}, {29.0, 21.0}})
    EXPECT_FALSE(SurfaceElevationAt(*s, e, n, &p.lib).has_value()) << e << " " << n;
  EXPECT_NEAR(SurfaceElevationAt(*s, 5, 5, &p.lib).value_or(NAN), 2.5, 1e-12);
  EXPECT_NEAR(SurfaceElevationAt(*s, 10, 15, &p.lib).value_or(NAN), 5.0, 1e-12) << "on the hole's side";
  // By hand: each kept cell holds 100 m^2 times the plane at its centre, 1 + 0.1 E + 0.2 N; over all nine cells
  // that sums to 49.5, less 5.5 for the hole and 8.5 for the notch.
  double r[5] = {};
  ASSERT_TRUE(p.lib.twVolSurface("holed", "", 0, &r[0], &r[1], &r[2], &r[3], &r[4]));
  EXPECT_NEAR(r[0], 3550.0, 1e-9);
  EXPECT_NEAR(r[4], 700.0, 1e-9);
  // A boundary wholly inside the hole has no ground to compute over.
  p.lib.twVolAreaStart("holed", "", 0);
  for (auto [e, n] : {std::pair{11.0, 11.0}, {19.0, 11.0}, {19.0, 19.0}, {11.0, 19.0}})
    p.lib.twVolAreaAddVertex(n, e, 0);
  EXPECT_FALSE(p.lib.twVolAreaEnd(&r[0], &r[1], &r[2], &r[3], &r[4]));
  EXPECT_EQ(p.lib.twVolOutcome(), VolumeOutcome::NoOverlap);
  // A boundary across the hole counts the ground beside it alone: E 5 to 25 at N 12 to 18 holds two strips of
  // 5 x 6 either side of the hole, at the plane's 1 + 0.75 + 3 and 1 + 2.25 + 3 at their centres.
  p.lib.twVolAreaStart("holed", "", 0);
  for (auto [e, n] : {std::pair{5.0, 12.0}, {25.0, 12.0}, {25.0, 18.0}, {5.0, 18.0}}) p.lib.twVolAreaAddVertex(n, e, 0);
  ASSERT_TRUE(p.lib.twVolAreaEnd(&r[0], &r[1], &r[2], &r[3], &r[4]));
  EXPECT_NEAR(r[0], 30 * 4.75 + 30 * 6.25, 1e-9);
  EXPECT_NEAR(r[4], 60.0, 1e-9);
  // A second surface that shares only the design's west edge has no ground in common with it.
  p.lib.twAddListStart("west");
  for (auto [e, n] : {std::pair{0.0, 0.0}, {-10.0, 0.0}, {-10.0, 30.0}, {0.0, 30.0}}) p.lib.twAddListPnt(e, n, 0);
  p.lib.twAddListEnd();
  ASSERT_TRUE(p.lib.twCallTri());
  EXPECT_FALSE(p.lib.twVolSurface("holed", "west", 0, &r[0], &r[1], &r[2], &r[3], &r[4]));
  EXPECT_EQ(p.lib.twVolOutcome(), VolumeOutcome::NoOverlap);
}
