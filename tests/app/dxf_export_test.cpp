// The DXF export of the running program: the contours of a shown surface of the project's design file go
// out on the layer CONTOUR at the surface's own coordinates, and the file reads back as a background.

#include "app/app_commands.h"
#include "app/application.h"
#include "app/document.h"

#include "coordsys/geo_coord_sys.h"
#include "landxml/document.h"
#include "landxml/surface_elements.h"
#include "map/dxf.h"
#include "map/model.h"
#include "platform/base/ini_file.h"
#include "platform/base/numbers.h"
#include "platform/surface/surface_library.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/file_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Two faces over a 10 m square near northing 4,000,000 rising from 10.5 in the south to 12.5 in the north:
// the contours of a 1 m interval are the east-west lines at 11 (northing 4000002.5) and 12 (4000007.5).
constexpr char kDesign[] = R"(<LandXML>
<Units><Metric linearUnit="meter" areaUnit="squareMeter"/></Units>
<Surfaces><Surface name="Ground"><Definition surfType="TIN"><Pnts>
<P id="1">4000000 500000 10.5</P><P id="2">4000000 500010 10.5</P>
<P id="3">4000010 500010 12.5</P><P id="4">4000010 500000 12.5</P>
</Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces>
</LandXML>
)";

/// The group pairs of a DXF file, code and trimmed value.
std::vector<std::pair<int, QString>> Pairs(const QByteArray& file) {
  std::vector<std::pair<int, QString>> pairs;
  const QList<QByteArray> lines = file.split('\n');
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
    pairs.emplace_back(lines[i].trimmed().toInt(), QString::fromUtf8(lines[i + 1].trimmed()));
  return pairs;
}

struct Polyline {
  QString layer;
  double elevation = 0;
  std::vector<std::array<double, 3>> vertices;
};

/// The POLYLINE entities of the file with their layers, header elevations and vertices.
std::vector<Polyline> Polylines(const std::vector<std::pair<int, QString>>& pairs) {
  std::vector<Polyline> found;
  Polyline* current = nullptr;
  std::array<double, 3>* vertex = nullptr;
  for (const auto& [code, value] : pairs) {
    if (code == 0) {
      vertex = nullptr;
      if (value == "POLYLINE") {
        current = &found.emplace_back();
      } else if (value == "VERTEX" && current) {
        vertex = &current->vertices.emplace_back();
      } else if (value != "VERTEX") {
        current = nullptr;
      }
      continue;
    }
    if (!current) continue;
    const double number = ReadDouble(value).value_or(0);
    if (code == 8 && !vertex) current->layer = value;
    if (code == 30 && !vertex) current->elevation = number;
    if (vertex && code >= 10 && code <= 30 && code % 10 == 0) (*vertex)[code / 10 - 1] = number;
  }
  return found;
}

class Layers : public IDxfLayers {
 public:
  explicit Layers(scene::Scene& s) : m_scene(s) {}
  [[nodiscard]] scene::Key LayerSegment(const QString& name) const override {
    const auto it = names.find(name);
    return it == names.end() ? scene::kNoKey : it->second;
  }
  scene::Key AddLayer(const QString& name, const QString&) override {
    const scene::Key key = m_scene.CreateSegment(QStringLiteral("/drawing/") + name);
    names[name] = key;
    return key;
  }
  void SetLayerVisible(const QString&, bool) override {}
  void BeginRead() override {}
  void DiscardRead() override {}
  std::map<QString, scene::Key> names;

 private:
  scene::Scene& m_scene;
};

}  // namespace

TEST(DxfExport, TheShownSurfacesContoursAreWrittenOnTheirLayerAtTheSurfacesCoordinates) {
  CGeoCoordSys().SetDictionaryFolder({});
  QTemporaryDir home;
  const QString folder = home.filePath("Jobs/Site");
  ASSERT_NO_FATAL_FAILURE(MakeDrawingSite(home, "design.xml", kDesign, "", [](IniFile& ini) {
    ini.SetItemValue("SETTINGS", "LengthUnit", "1");  // metres, as the design file
  }));
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  const double interval = TheSurfaceLibrary().twGetContourInterval();
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                lx::SurfacesCollectionQV* surfaces = app.LandXml().GetSurfaces();
                ASSERT_NE(surfaces, nullptr);
                lx::SurfaceQV* ground = nullptr;
                lx::ForEachSurface(*surfaces, [&](lx::SurfacesQV&, lx::SurfaceQV& surface) {
                  if (surface.getName() == "Ground") ground = &surface;
                });
                ASSERT_NE(ground, nullptr);
                // The surface with its contours shown, as the surface manager leaves it.
                ground->setFlag(lx::kFlagDisplay2000);
                lx::SurfaceBuildContext context;
                context.model = app.LandXml().GraphicsModel();
                ground->Build(1, context);
                TheSurfaceLibrary().twSetContourInterval(1);
                app.Commands().RunCommand(kCmdExportDxf);
                screen.Tap("Exit");
              })
      .Expect("Export DXF",
              [](Screen& screen) {
                screen.Check("Points", false);
                screen.Check("Linework", false);
                screen.Check("Contours", true);
                screen.Tap("Export");
              })
      .Expect("Export DXF",
              [](Screen& screen) {
                static_cast<CFileBrowseQV&>(screen.Dialog()).NameField()->setText("contours");
                screen.Tap("Save");
              })
      .Expect("Export DXF", [](Screen& screen) { screen.Tap("OK"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
  TheSurfaceLibrary().twSetContourInterval(interval);

  QFile written(folder + "/contours.dxf");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  const auto pairs = Pairs(bytes);
  int contourLayers = 0;
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i] == std::pair(0, QString("LAYER")) && pairs[i + 1] == std::pair(2, QString("CONTOUR"))) ++contourLayers;
  EXPECT_EQ(contourLayers, 1) << "the layer table declares CONTOUR";

  const std::vector<Polyline> lines = Polylines(pairs);
  ASSERT_EQ(lines.size(), 2u) << bytes.toStdString();
  std::vector<double> levels;
  for (const Polyline& line : lines) {
    EXPECT_EQ(line.layer, "CONTOUR");
    levels.push_back(line.elevation);
    const double northing = 4000000 + (line.elevation - 10.5) * 5;
    ASSERT_GE(line.vertices.size(), 2u);
    for (const auto& v : line.vertices) {
      EXPECT_GE(v[0], 500000 - 1e-6);
      EXPECT_LE(v[0], 500010 + 1e-6);
      EXPECT_NEAR(v[1], northing, 1e-6) << "world northings, not the map's local ones";
      EXPECT_DOUBLE_EQ(v[2], line.elevation);
    }
  }
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<double>{11, 12}));

  // The file reads again as a background drawing with the contours on their layer.
  scene::Scene s;
  QLMModel model(s);
  Layers layers(s);
  QLMDxf reader(layers);
  QString message;
  ASSERT_EQ(reader.Read(model, written.fileName(), &message), 1) << message.toStdString();
  ASSERT_TRUE(layers.names.contains("CONTOUR"));
  EXPECT_EQ(s.Contents(layers.names["CONTOUR"], scene::Filter::Parse("geometry")).size(), 2u);
}
