// The road entry screens: the alignment list, the road settings, the alignment editor and its line, curve,
// spiral-curve-spiral, spiral and chain panels, on a road of a line and a spiral-curve-spiral group.

#include "gallery.h"

#include "landxml/document.h"
#include "landxml/reader.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/scene/scene.h"
#include "roads/ui/road_dialogs.h"
#include "roads/ui/road_host.h"

namespace {

constexpr char kRoad[] = R"(<LandXML>
 <CgPoints name="Site">
  <CgPoint name="101">1000 1000 100</CgPoint><CgPoint name="102">1100 1000 101.5</CgPoint>
  <CgPoint name="103">1150 1010 102.1</CgPoint><CgPoint name="104">1240 1040 103</CgPoint>
 </CgPoints>
 <Alignments name="Bypass"><Alignment name="Main Street" staStart="0" length="300"><Start>1000 1000</Start>
  <CoordGeom>
   <Line staStart="0"><Start>1000 1000</Start><End>1100 1000</End></Line>
   <Spiral length="50" radiusStart="INF" radiusEnd="200" rot="cw" spiType="clothoid" staStart="100">
    <Start>1100 1000</Start><PI>1133.3343 1000</PI><End>1149.92193 1002.08101</End></Spiral>
   <Curve rot="cw" radius="200" length="100" staStart="150"><Start>1149.92193 1002.08101</Start>
    <Center>1125.00650 1200.52275</Center><End>1242.00644 1038.32792</End></Curve>
   <Spiral length="50" radiusStart="200" radiusEnd="INF" rot="cw" spiType="clothoid" staStart="250">
    <Start>1242.00644 1038.32792</Start><PI>1255.72 1048.80</PI><End>1279.95226 1070.83399</End></Spiral>
  </CoordGeom></Alignment>
  <Alignment name="Side Road" staStart="0" length="0"><Start>1000 1000</Start><CoordGeom/></Alignment>
 </Alignments>
</LandXML>)";

/// The job's road, its map and the gallery's metric units; kept for the run, since the screens refer to them.
class GalleryRoads final : public IRoadHost {
 public:
  GalleryRoads() {
    document.InitDocument(0);
    lx::LandXML reader;
    reader.LoadBytes(QByteArray(kRoad), document);
    road = document.FindAlignment("Main Street");
    view.Init();
  }
  lx::LXDocQV& Document() override { return document; }
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
  [[nodiscard]] QString ProjectName() const override { return QStringLiteral("Bypass"); }
  [[nodiscard]] QString ProjectLandXmlPath() const override { return QStringLiteral("Bypass.xml"); }
  roads::EditSettings EditSettings() override {
    roads::EditSettings settings;
    settings.gaps.forceTangential = true;
    settings.gaps.quiet = true;
    return settings;
  }
  bool SaveDocument() override { return true; }
  [[nodiscard]] QLMView* MapView() const override { return &view; }
  [[nodiscard]] std::optional<Pnt> FindStoredPoint(const QString&) const override { return std::nullopt; }
  [[nodiscard]] bool HasProfileEditor() const override { return true; }
  [[nodiscard]] bool HasTemplateTool() const override { return true; }
  [[nodiscard]] bool HasSurfaceManager() const override { return true; }
  [[nodiscard]] bool HasRoadOptions() const override { return true; }
  [[nodiscard]] bool HasAlignmentStaking() const override { return true; }
  [[nodiscard]] bool CanPickLine() const override { return true; }

  lx::CoordGeomType* Element(int index) const { return road->GetElement(index); }

  lx::LXDocQV document;
  lx::AlignmentQV* road = nullptr;
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  mutable QLMView view{model, mapHost};
  CAlignEditor* editor = nullptr;
};

GalleryRoads& Roads() {
  static auto* roads = new GalleryRoads;
  return *roads;
}

/// The alignment editor open on the road, as the panels return to it; made again for each size, since its
/// panels take their fonts and their size from the screen they are first shown on.
CAlignEditor& Editor() {
  static QSize madeFor;
  if (Roads().editor && madeFor != gallery::Frame().size()) {
    delete Roads().editor;
    Roads().editor = nullptr;
  }
  if (!Roads().editor) {
    Roads().editor = new CAlignEditor(Roads(), &gallery::Frame());
    Roads().editor->Open(*Roads().road, [](bool) {});
    madeFor = gallery::Frame().size();
  }
  return *Roads().editor;
}

}  // namespace

GALLERY_SCREEN(CAlignmentDlg) {
  auto* list = new CAlignmentDlg(
      Roads(), [](lx::AlignmentQV&) {}, &gallery::Frame());
  list->Open(Roads().document.GetAlignments(), nullptr, QString());
  list->ShowModeless(true);
  return nullptr;
}

GALLERY_SCREEN(CAlignSettings) {
  auto* settings = new CAlignSettings(
      Roads(), [] { return false; }, &gallery::Frame());
  settings->SetRoad(Roads().road, QString());
  settings->ShowModeless(true);
  return nullptr;
}

GALLERY_SCREEN(CAlignEditor) {
  auto* editor = new CAlignEditor(Roads(), &gallery::Frame());
  editor->Open(*Roads().road, [](bool) {});
  editor->ShowModeless(true);
  editor->OnGridClick(3);
  return nullptr;
}

GALLERY_SCREEN(CLineEditor) {
  CLineEditor& panel = Editor().LinePanel();
  panel.ShowModeless(true);
  panel.EditLine(static_cast<lx::Line*>(Editor().Edit().Element(0)), nullptr);
  return nullptr;
}

GALLERY_SCREEN(CCurveEditor) {
  CCurveEditor& panel = Editor().CurvePanel();
  panel.ShowModeless(true);
  panel.EditCurve(static_cast<lx::Curve*>(Editor().Edit().Element(2)), &Editor());
  return nullptr;
}

GALLERY_SCREEN(CSCSEditor) {
  CSCSEditor& panel = Editor().GroupPanel();
  roads::AlignmentEdit& edit = Editor().Edit();
  panel.ShowModeless(true);
  panel.EditGroup(static_cast<lx::Spiral*>(edit.Element(1)), static_cast<lx::Curve*>(edit.Element(2)),
                  static_cast<lx::Spiral*>(edit.Element(3)), nullptr);
  return nullptr;
}

GALLERY_SCREEN(CSpiralEditor) {
  CSpiralEditor& panel = Editor().SpiralPanel();
  panel.ShowModeless(true);
  panel.EditSpiral(static_cast<lx::Spiral*>(Editor().Edit().Element(1)), nullptr);
  return nullptr;
}

GALLERY_SCREEN(CChainEditor) {
  static lx::ChainQV chain(Roads().road->GetCoordGeoms()->GetHead());
  chain.names = {"101", "102", "103", "104", "105"};
  CChainEditor& panel = Editor().ChainPanel();
  panel.ShowModeless(true);
  panel.EditChain(&chain, Roads().road, nullptr);
  return nullptr;
}
