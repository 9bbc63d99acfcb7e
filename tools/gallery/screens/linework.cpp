// The linework dialogs, on a job with fences, a kerb and a hedge drawn from the site's code library.

#include "gallery.h"

#include "linework/feature_attributes.h"
#include "linework/feature_library.h"
#include "linework/figures.h"
#include "linework/ui/automap_dialogs.h"
#include "linework/ui/draw_toolbar.h"
#include "linework/ui/feature_dialog.h"
#include "linework/ui/figure_list_dialog.h"
#include "linework/ui/line_cmd_bar.h"
#include "linework/ui/line_tool_bars.h"
#include "linework/ui/template_toolbars.h"
#include "platform/base/user_prompt.h"
#include "support/silent_prompt.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

SilentPrompt& Prompt() {
  static SilentPrompt prompt;
  return prompt;
}

/// The site's code library, read from a file as the program reads it.
CEdFcfDoc& Library() {
  static QTemporaryDir folder;
  static CEdFcfDoc library(Prompt());
  static const bool read = [] {
    const QString path = QDir(folder.path()).filePath("Site_automap.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kAutomapLibraryHeader);
    file.write(
        "BM,Bench mark,,,,,,,,,,0,,,,,,,,,4,1.5,1\n"
        "CL,Centre line,,,,,,,,,,1,ROAD,,2,,1\n"
        "FENCE,Fence,,,,,,,,,,1,FENCES,,3,,1,,,,1,1,3\n"
        "HEDGE,Hedge,,,,,,,,,,1,PLANTS,,3,,,,,,12,1,3\n"
        "KERB,Kerb top,,,,,,,,,,1,ROAD,,5,,1\n"
        "TREE,Tree,,,,,,,,,,0,,,,,,,,,9,2.5,3\n"
        "WALL,Garden wall,,,,,,,,,,1,WALLS,,8,,1");
    file.close();
    return library.OnOpenDocument(path);
  }();
  (void)read;
  return library;
}

class GalleryFigureHost : public IFigureDialogsHost {
 public:
  int CurrentFigureId() const override { return 2; }
  QString TopoDescription() const override { return "FENCE"; }
};

GalleryFigureHost& FigureHost() {
  static GalleryFigureHost host;
  return host;
}

/// Five figures of the library's codes, one of them ended.
CFigures& Figures() {
  static CFigures figures(Library().Features(), Prompt());
  static const bool made = [] {
    struct {
      const char* code;
      int number;
      QStringList names;
      bool finished;
    } drawn[] = {{"FENCE", 1, {"101", "102", "103", "104", "101"}, true},
                 {"FENCE", 2, {"110", "111", "112"}, false},
                 {"KERB", 1, {"200", "201", "202", "203", "204", "205"}, false},
                 {"HEDGE", 1, {"300", "301"}, false},
                 {"WALL", 1, {"400", "401", "402", "403"}, true}};
    for (const auto& d : drawn) {
      auto figure = CFigures::NewFigure();
      figure->id = figures.GetFreeFigureId(1);
      figure->feature = Library().Features().FindFeature(d.code);
      figure->codeNumber = d.number;
      figure->codeText = d.code;
      figure->valid = 1;
      figure->finished = d.finished ? 1 : 0;
      double east = 1000;
      for (const QString& name : d.names) {
        Pnt point;
        point.name = name;
        point.easting = east += 12.5;
        point.northing = 5000 + name.toInt() % 7;
        point.elevation = 102.4;
        figures.NewVertex(figure.get(), point, 0, figure->lastVertex())->index = figure->vertexCount();
      }
      figures.InsertFigure(std::move(figure), false);
    }
    figures.SetActiveFigure(2);
    return true;
  }();
  (void)made;
  return figures;
}

struct GalleryAutomapHost : IAutomapDialogsHost {
  QString DefaultAutomapPath() const override { return "/data/jobs/Site/Site_automap.csv"; }
};

GalleryAutomapHost& AutomapHost() {
  static GalleryAutomapHost host;
  return host;
}

/// The bar's side of the frame, for a polyline tapped on the drawing layer KERB or a fence of the job.
class GalleryLineBarHost : public ILineCmdBarHost {
 public:
  [[nodiscard]] QString FigureLabel(const segment_pnt& vertex) const override {
    if (vertex.figure->figureType == CLineCmdBar::kDrawingFigure) return "Drawing polyline " + vertex.figure->codeText;
    return CFigures::GetFigureLabel(vertex.figure) + ": " + vertex.pnt.name + " to " + vertex.next()->pnt.name;
  }
  void SetStatusText(const QString&) override {}
  [[nodiscard]] CFigures* Figures() override { return &::Figures(); }
  void UpdateMap() override {}
  int StorePickedChain(linear_info*) override { return 1; }
  void HideLineCmdBar() override {}
  void ShowLineCmdBar(segment_pnt*) override {}
  [[nodiscard]] QString SegmentReport(const segment_pnt& vertex) override {
    if (vertex.figure->figureType != CLineCmdBar::kDrawingFigure) return ::Figures().GetSegmentInfo(&vertex);
    return "Drawing line. Length 10.000 m, azimuth 90°00'00\".";
  }
  void StakeFigure(segment_pnt*) override {}
  void SelectFigureOfVertex(segment_pnt*) override {}
  void EndLinework() override {}
  bool ChooseFigure(linear_info*&) override { return false; }
  void DrawOn(linear_info*) override {}
  void PartitionSegment(segment_pnt*) override {}
  void OffsetFigure(linear_info*) override {}
};

GalleryLineBarHost& LineBarHost() {
  static GalleryLineBarHost host;
  return host;
}

}  // namespace

GALLERY_SCREEN(CLineCmdBar) {
  GalleryLineBarHost& host = LineBarHost();
  static linear_info kerb;
  if (kerb.vertices.empty()) {
    kerb.figureType = CLineCmdBar::kDrawingFigure;
    kerb.codeText = "KERB";
    for (double easting : {500000.0, 500010.0, 500020.0}) {
      segment_pnt& vertex = kerb.vertices.emplace_back();
      vertex.self = std::prev(kerb.vertices.end());
      vertex.figure = &kerb;
      vertex.pnt.easting = easting;
      vertex.pnt.northing = 4000000.0;
    }
  }
  auto* bar = new CLineCmdBar(host, &gallery::Frame());
  // Docked across the frame.
  bar->resize(gallery::Frame().width(), bar->height());
  bar->SetVertex(kerb.firstVertex());
  return bar;
}

/// The bar on the second fence of the job, in the two rows of topo row 3, where every command shows.
GALLERY_SCREEN(CLineCmdBarFigure) {
  CFigures& figures = Figures();
  linear_info* fence = nullptr;
  for (linear_info* figure = figures.GetFirstFigure(); figure; figure = figures.GetNextFigure(figure))
    if (figure->codeText == "FENCE" && figure->codeNumber == 2) fence = figure;
  auto* bar = new CLineCmdBar(LineBarHost(), &gallery::Frame());
  bar->SetRowMode(3);
  bar->resize(gallery::Frame().width(), bar->height());
  if (fence) bar->SetVertex(fence->firstVertex());
  return bar;
}

GALLERY_SCREEN(CFigureListDlg) {
  CFigureListDlg dialog(Figures(), FigureHost(), true, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

/// The entry grid as the store dialog's attributes button opens it, for a new pole.
class GalleryEntry : public IFeatureEntry {
 public:
  void RunEntryGrid(CFeatureDB& library, const QString& title) override {
    CFeatureDlg dialog(library, title, &gallery::Frame());
    dialog.DoModal();
  }
};

GALLERY_SCREEN(CFeatureDlg) {
  static QTemporaryDir folder;
  static GalleryEntry entry;
  static CFeatureDB library(Prompt(), entry, folder.path(), "Site");
  const QString path = QDir(folder.path()).filePath("attributes.txt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(
        "$F1,\nPOLE,,1,,,,,\n2,Height,2,99.5,0,1.5,\n3,Material,2,2,Wood,0,,Steel,0,,\n"
        "1,Owner,20,\n100,OWNER,1,,\n500,Lit,LIT,0,TRUE,\n1,Network,10,\n100,NETWORK,2,Grid,\n");
    file.close();
  }
  library.Load(path);
  library.ResetPointState();
  library.EditPointAttributes(false, "1204", "POLE");
  return nullptr;
}

/// The frame around the template bars: no map, and a project folder for the files.
class GalleryTemplateHost : public ITemplateBarHost, public ITemplatePlacement {
 public:
  QLMView* MapView() const override { return nullptr; }
  void SetMouseOperator(int) override {}
  void EndPickStep() override {}
  bool BarShown() const override { return true; }
  void HideBar() override {}
  QString ProjectFolder() const override { return folder.path(); }
  QString NextPointName() const override { return "500"; }
  bool PointExists(const QString&) const override { return false; }
  bool StorePoint(Pnt&) override { return false; }
  void AdvancePastName(const QString&) override {}
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }
  QTemporaryDir folder;
};

GalleryTemplateHost& TemplateHost() {
  static GalleryTemplateHost host;
  return host;
}

CSurveyUtility& TemplateUnits() {
  static CSurveyUtility units;
  return units;
}

template <class Bar>
Bar* DockTemplateBar(Bar* bar) {
  QWidget& frame = gallery::Frame();
  for (int pass = 0; pass < 2; ++pass) {
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, frame.height() - height, frame.width(), height);
    bar->show();
  }
  return bar;
}

GALLERY_SCREEN(CTemplateSaveToolbar) {
  auto* bar = DockTemplateBar(new CTemplateSaveToolbar(TemplateUnits(), Figures(), TemplateHost(), &gallery::Frame()));
  bar->Start();
  // The kerb picked on the map.
  for (linear_info* figure = Figures().GetFirstFigure(); figure; figure = Figures().GetNextFigure(figure))
    if (figure->codeText == "KERB") bar->FigurePicked(*figure);
  return bar;
}

GALLERY_SCREEN(CTemplateOpenToolbar) {
  auto* bar = DockTemplateBar(
      new CTemplateOpenToolbar(TemplateUnits(), Figures(), TemplateHost(), TemplateHost(), &gallery::Frame()));
  const QString path = QDir(TemplateHost().folder.path()).filePath("shed.tpl");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write("Points_Start\n  Point,1,0,0,0,\n  Point,2,0,6,0,\n  Point,3,4,6,0,\nPoints_End\n\n");
    file.close();
  }
  bar->OpenFile(path);
  Pnt corner;
  corner.name = "402";
  corner.northing = 5003;
  corner.easting = 1050;
  corner.elevation = 102.4;
  bar->PointPicked(corner);
  return bar;
}

/// The job's points and the frame around the drawing toolbar: no map.
class GalleryDrawHost : public IDrawPoints, public IDrawBarHost, public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    if (name != "101") return std::nullopt;
    Pnt corner;
    corner.name = "101";
    corner.northing = 5000;
    corner.easting = 1000;
    corner.elevation = 102.4;
    return corner;
  }
  std::optional<Pnt> FindPointNear(const Pnt&, double) const override { return std::nullopt; }
  double Millimetre() const override { return 0.001; }
  double ScaleFactor() const override { return 1; }
  QString NextPointName() const override { return "500"; }
  void AdvancePastName(const QString&) override {}
  bool StorePoint(Pnt&, QString&, const RecordWriter&) override { return false; }
  DialogStore StoreWithDialog(Pnt&, const QString&, const RecordWriter&) override { return DialogStore::Cancelled; }
  bool WriteObservation(const Pnt&, const Pnt&, double, double, double) override { return false; }
  void DeletePoint(const QString&) override {}
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }
  bool AskYesNo(const QString&, const QString&) override { return false; }
  void Tell(const QString&, const QString&) override {}
  QLMView* MapView() const override { return nullptr; }
  void StartPointPick() override {}
  void EndPickStep() override {}
  bool BarShown() const override { return true; }
  void HideBar() override {}
  bool IsLandscape() const override { return gallery::Frame().width() > gallery::Frame().height(); }
};

GalleryDrawHost& DrawHost() {
  static GalleryDrawHost host;
  return host;
}

CSurveyUtility& DrawUnits() {
  static CSurveyUtility units;
  static const bool ready = [] {
    gallery::UseMetres(units);
    units.SetPointLookup(&DrawHost());
    return true;
  }();
  (void)ready;
  return units;
}

/// A side of a building drawn on from its corner 101: 12.5 m at 90 degrees.
GALLERY_SCREEN(CDrawToolbar) {
  auto* bar = DockTemplateBar(new CDrawToolbar(DrawUnits(), Figures(), DrawHost(), DrawHost(), &gallery::Frame()));
  const std::optional<Pnt> corner = DrawHost().FindPoint("101");
  bar->Open(&*corner, nullptr);
  bar->SetMode(DrawMode::Line);
  bar->Session().values.direction = 90;
  bar->Session().values.distance = 12.5;
  bar->UpdateControls();
  return bar;
}

/// The same bar joining stored points by an arc about a centre.
GALLERY_SCREEN(CDrawToolbarJoin) {
  auto* bar = DockTemplateBar(new CDrawToolbar(DrawUnits(), Figures(), DrawHost(), DrawHost(), &gallery::Frame()));
  const std::optional<Pnt> corner = DrawHost().FindPoint("101");
  bar->Open(&*corner, nullptr);
  bar->SetMode(DrawMode::Connect);
  bar->SetJoin(ConnectKind::ArcClockwise);
  return bar;
}

/// And drawing an arc by its radius and delta.
GALLERY_SCREEN(CDrawToolbarArc) {
  auto* bar = DockTemplateBar(new CDrawToolbar(DrawUnits(), Figures(), DrawHost(), DrawHost(), &gallery::Frame()));
  const std::optional<Pnt> corner = DrawHost().FindPoint("101");
  bar->Open(&*corner, nullptr);
  bar->SetMode(DrawMode::Arc);
  bar->Session().values.radius = 8;
  bar->UpdateControls();
  return bar;
}

/// The frame around the partition and offset bars: no map, and stored names from 500.
class GalleryLineToolHost : public ILineToolHost {
 public:
  QLMView* MapView() const override { return nullptr; }
  void StartPointPick() override {}
  void EndPickStep() override {}
  bool BarShown() const override { return true; }
  void HideBar() override {}
  QStringList StorePoints(std::vector<Pnt>&) override { return {}; }
};

GalleryLineToolHost& LineToolHost() {
  static GalleryLineToolHost host;
  return host;
}

linear_info* Kerb() {
  for (linear_info* figure = Figures().GetFirstFigure(); figure; figure = Figures().GetNextFigure(figure))
    if (figure->codeText == "KERB") return figure;
  return nullptr;
}

/// The kerb's first segment in seven parts.
GALLERY_SCREEN(CLinePartitionToolbar) {
  auto* bar = DockTemplateBar(new CLinePartitionToolbar(DrawUnits(), Figures(), LineToolHost(), &gallery::Frame()));
  if (linear_info* kerb = Kerb()) bar->Start(kerb->firstVertex());
  bar->ValueField()->setText("7");
  bar->ValueField()->Commit();
  return bar;
}

/// A point 12.5 along the kerb and 1.2 right of it, and the station and offset of the corner 101.
GALLERY_SCREEN(COffsetToolbar) {
  auto* bar = DockTemplateBar(new COffsetToolbar(DrawUnits(), Figures(), LineToolHost(), &gallery::Frame()));
  const std::optional<Pnt> corner = DrawHost().FindPoint("101");
  if (linear_info* kerb = Kerb()) bar->Start(kerb->id, &*corner);
  bar->StationField()->setText("12.5");
  bar->StationField()->Commit();
  bar->OffsetField()->setText("1.2");
  bar->OffsetField()->Commit();
  return bar;
}

GALLERY_SCREEN(CDlgNewFig) {
  CDlgNewFig dialog(Figures(), FigureHost(), &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgAutomapList) {
  CDlgAutomapList dialog(Library(), &Figures(), Prompt(), AutomapHost(), &gallery::Frame());
  dialog.RunWithCode("FENCE");
  return nullptr;
}

GALLERY_SCREEN(CDlgAutomapAttr) {
  CDlgAutomapAttr dialog(Library().Automap(), Prompt(), AutomapHost(), &gallery::Frame());
  if (AutomapObjectQV* entry = Library().Automap().Find("HEDGE")) dialog.RunForEntry(*entry);
  return nullptr;
}
