#include "map/ui/map_widget.h"
#include "map/operators.h"
#include "map/ui/preview_control.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "support/point_record.h"
#include "ui/dialog.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <random>
#include <set>

using scene::Key;

namespace {

struct WidgetFixture {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  QLMMapWidget widget{view};
  WidgetFixture() {
    widget.resize(400, 300);
    view.SetWindowSize(widget.size());
    view.Init();
  }
  Key Points(std::initializer_list<std::array<double, 3>> points) {
    scene.OpenByKey(model.GetModelKey());
    const Key key = scene.OpenSegment("");
    for (const auto& p : points) model.InsertMarkerXYZ(p[0], p[1], p[2], 1);
    scene.Close();
    scene.Close();
    return key;
  }
};

}  // namespace

TEST(MapWidget, PointsAMillimetreApartAtTenMillionNorthAreToldApart) {
  WidgetFixture f;
  f.view.SetMarkersSelectable(1);
  f.Points({{500000.000, 10000000.000, 100}});
  const Key segment = f.Points({{500123.456, 10004567.890, 100}, {500123.457, 10004567.890, 100}});
  const auto markers = f.scene.Contents(segment, scene::Filter::Parse("markers"));
  Pnt centre;
  centre.easting = 500123.4565;
  centre.northing = 10004567.890;
  centre.elevation = 100;
  f.view.CenterOnPoint(centre, 0);
  f.view.FitCameraToBox(f.model.LocalX(500123.455), f.model.LocalX(500123.458), f.model.LocalY(10004567.889),
                        f.model.LocalY(10004567.891), 0, 0, 0);
  const auto pixel = [&](double e) {
    return f.view.GetProjector().ToPixels({f.model.LocalX(e), f.model.LocalY(10004567.890), 0});
  };
  EXPECT_GT(pixel(500123.457).x() - pixel(500123.456).x(), 50) << "a millimetre spans many pixels";
  const auto first = f.view.SelectAtPixel(pixel(500123.456));
  const auto second = f.view.SelectAtPixel(pixel(500123.457));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first[0].item, markers[0]);
  EXPECT_EQ(second[0].item, markers[1]);
}

// A view that outlives its window, as the map's view does while the main window takes its children down at the
// close, and is asked to show a prompt after the window went: it repaints nothing.
TEST(MapWidget, AViewWhoseWindowIsGoneRepaintsNothing) {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  {
    QLMMapWidget widget{view};
    widget.resize(400, 300);
    view.SetWindowSize(widget.size());
    view.Init();
  }
  view.SetStatusText(QStringLiteral("Pick the point"), 0);
  view.Update();
  SUCCEED() << "no window was repainted after it went";
}

TEST(MapWidget, DraggingAPanMovesThePictureItAlreadyHas) {
  WidgetFixture f;
  f.Points({{0, 0, 0}, {100, 50, 0}});
  f.view.FitWorld();
  f.view.SetOperator(std::make_unique<QLMOpCameraPan>(&f.view));
  f.view.SetOperatorId(OperatorId::Pan);
  const QImage before = f.widget.Grab();
  const int renders = f.widget.StillRenders();
  QTest::mousePress(&f.widget, Qt::LeftButton, {}, QPoint(200, 150));
  QMouseEvent move(QEvent::MouseMove, QPointF(230, 160), QPointF(230, 160), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&f.widget, &move);
  const QImage dragged = f.widget.Grab();
  EXPECT_EQ(f.widget.StillRenders(), renders) << "no new drawing while dragging";
  EXPECT_NE(dragged, before);
  QTest::mouseRelease(&f.widget, Qt::LeftButton, {}, QPoint(230, 160));
  (void)f.widget.Grab();
  EXPECT_EQ(f.widget.StillRenders(), renders + 1) << "the full drawing when the drag ends";
}

TEST(MapWidget, ACameraWithNoFieldShowsTheSamePictureAgain) {
  WidgetFixture f;
  f.Points({{0, 0, 0}, {100, 50, 0}});
  f.view.FitWorld();
  (void)f.widget.Grab();
  // A field of no height makes no place of any point on the map.
  scene::Camera camera = f.view.GetCamera();
  camera.fieldHeight = 0;
  f.view.SetCamera(camera);
  // Painted as the frame paints it: beside other windows' parts, within the part to be painted again.
  const auto paint = [&f] {
    QImage frame(f.widget.width() + 150, f.widget.height() + 40, QImage::Format_RGB32);
    frame.fill(Qt::red);
    f.widget.render(&frame, QPoint(150, 40), QRegion(0, 0, f.widget.width(), f.widget.height()));
    return frame;
  };
  const QImage drawn = paint();
  const int renders = f.widget.StillRenders();
  EXPECT_EQ(paint(), drawn) << "nothing changed: the picture it has is shown as it was drawn";
  EXPECT_EQ(f.widget.StillRenders(), renders);
}

namespace {

/// A map of crossing layers: a grid of 60 markers, lines over them in a later layer, and a long label whose
/// text runs over the middle from far off.
struct LayeredMap : WidgetFixture {
  Key points = scene::kNoKey, lines = scene::kNoKey, labels = scene::kNoKey;
  LayeredMap() {
    scene.OpenByKey(model.GetModelKey());
    points = scene.OpenSubsegment("points");
    scene.SetColourByValue("markers", Qt::darkGreen);
    scene.SetMarkerSymbol("x");
    for (int i = 0; i < 60; ++i) scene.InsertMarker({10.0 * (i % 10), 10.0 * (i / 10), 0});
    scene.Close();
    lines = scene.OpenSubsegment("lines");
    scene.SetColourByValue("lines", Qt::blue);
    scene.SetLineWeight(2);
    for (int i = 0; i < 6; ++i)
      scene.InsertPolyline(std::vector<scene::Vec3>{{-5, 10.0 * i + 3, 0}, {95, 10.0 * i - 2, 0}});
    scene.Close();
    labels = scene.OpenSubsegment("labels");
    scene.SetColourByValue("text", Qt::red);
    scene.InsertText({0, 25, 0}, "A LONG LABEL THAT RUNS ACROSS THE WHOLE MIDDLE OF THE MAP");
    scene.Close();
    scene.Close();
    view.FitWorld();
  }
  /// What a window that has drawn nothing yet paints of the same view.
  QImage Fresh() {
    QLMMapWidget fresh(view);
    fresh.resize(widget.size());
    view.SetWindowSize(widget.size());
    const QImage image = fresh.Grab();
    view.SetRepaint([this] { widget.update(); });
    return image;
  }
};

}  // namespace

TEST(MapWidget, WhatWasOnlyAddedIsDrawnIntoTheStillPictureAsAFullDrawingWouldShowIt) {
  using Change = std::function<void(LayeredMap&)>;
  const struct {
    const char* name;
    Change change;
    bool whole;  ///< The still picture must be drawn anew in full.
  } cases[] = {
      {"a marker under the lines and the label",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.points);
         m.scene.InsertMarker({45, 24, 0});
         m.scene.Close();
       },
       false},
      {"an inked line over the markers",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.lines);
         m.scene.RestartInk();
         m.scene.InsertInk({12, 8, 0});
         m.scene.InsertInk({38, 31, 0});
         m.scene.InsertInk({52, 12, 0});
         m.scene.Close();
       },
       false},
      {"a text",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.labels);
         m.scene.InsertText({60, 40, 0}, "PT 61");
         m.scene.Close();
       },
       false},
      {"a marker in a new layer",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.model.GetModelKey());
         m.scene.OpenSubsegment("new layer");
         m.scene.InsertMarker({33, 33, 0});
         m.scene.Close();
         m.scene.Close();
       },
       false},
      {"an insert, then its delete",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.points);
         const Key key = m.scene.InsertMarker({45, 24, 0});
         m.scene.Close();
         m.scene.Delete(key);
       },
       true},
      {"an empty segment emptied again",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.model.GetModelKey());
         const Key empty = m.scene.OpenSubsegment("empty layer");
         m.scene.Close();
         m.scene.Close();
         m.scene.Flush(empty, scene::Filter::Parse("everything"));
       },
       false},
      {"a segment of markers emptied", [](LayeredMap& m) { m.scene.Flush(m.points, scene::Filter::Parse("markers")); },
       true},
      {"a colour",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.lines);
         m.scene.SetColourByValue("lines", Qt::magenta);
         m.scene.Close();
       },
       true},
      {"the camera, and a marker",
       [](LayeredMap& m) {
         scene::Camera camera = m.view.GetCamera();
         scene::Zoom(camera, 1.5);
         m.view.SetCamera(camera);
         m.scene.OpenByKey(m.points);
         m.scene.InsertMarker({45, 24, 0});
         m.scene.Close();
       },
       true},
      {"a surface shell",
       [](LayeredMap& m) {
         m.scene.OpenByKey(m.points);
         const std::vector<scene::Vec3> corners{{20, 20, 0}, {30, 20, 0}, {25, 30, 0}};
         const std::vector<int> faces{3, 0, 1, 2};
         m.scene.InsertShell(corners, faces);
         m.scene.Close();
       },
       true},
  };
  for (const auto& c : cases) {
    LayeredMap m;
    (void)m.widget.Grab();
    const int renders = m.widget.StillRenders();
    c.change(m);
    const QImage updated = m.widget.Grab();
    EXPECT_EQ(m.widget.StillRenders(), renders + (c.whole ? 1 : 0)) << c.name;
    EXPECT_TRUE(updated == m.Fresh()) << c.name;
  }
}

TEST(MapWidget, AGrabIsPaintedOverTheLastGrabsPictureOnlyOnceNobodyHoldsIt) {
  LayeredMap m;
  const uchar* picture = nullptr;
  {
    const QImage first = m.widget.Grab();
    picture = first.constBits();
  }
  const QImage held = m.widget.Grab();
  EXPECT_EQ(held.constBits(), picture) << "the same picture, painted again";
  const QImage kept = held.copy();
  m.scene.OpenByKey(m.points);
  m.scene.InsertMarker({45, 24, 0});
  m.scene.Close();
  const QImage next = m.widget.Grab();
  EXPECT_NE(next.constBits(), held.constBits());
  EXPECT_TRUE(held == kept) << "a grab still held shows what it showed";
  EXPECT_FALSE(next == held);
  EXPECT_TRUE(next == m.Fresh());
}

TEST(MapWidget, TheStillPictureShowsAlikeWhereverThePainterPaintsIt) {
  LayeredMap m;
  (void)m.widget.Grab();
  m.scene.OpenByKey(m.points);
  m.scene.InsertMarker({45, 24, 0});
  m.scene.Close();
  const QImage grabbed = m.widget.Grab();
  const QSize size = m.widget.size();
  // A picture of the window's own size and layout, one beside other windows' parts, and one of the window's
  // size that only a part of is to be painted again.
  const struct {
    const char* name;
    QSize picture;
    QPoint at;
    QRegion region;
  } cases[] = {
      {"own size", size, {0, 0}, {}},
      {"framed", size + QSize(150, 40), {150, 40}, QRegion(0, 0, size.width(), size.height())},
      {"a part again", size, {0, 0}, QRegion(0, 0, size.width() / 2, size.height())},
  };
  for (const auto& c : cases) {
    QImage picture(c.picture, QImage::Format_RGB32);
    picture.fill(Qt::red);
    m.widget.render(&picture, c.at, c.region);
    const QRect part = c.region.isEmpty() ? QRect({0, 0}, size) : c.region.boundingRect();
    EXPECT_TRUE(picture.copy(part.translated(c.at)) == grabbed.copy(part)) << c.name;
    if (c.region.isEmpty() || part.size() == size) continue;
    // Beyond the part to be painted again the picture keeps what it had.
    EXPECT_EQ(picture.pixelColor(size.width() - 1, 0), QColor(Qt::red)) << c.name;
  }
}

TEST(MapWidget, InstallingAPanAndChangingWhatCanBePickedDrawsNothingAnew) {
  LayeredMap m;
  m.scene.OpenByKey(m.lines);
  m.scene.SetVisibility("lines=on");
  m.scene.Close();
  (void)m.widget.Grab();
  const int renders = m.widget.StillRenders();
  m.view.SetOperator(std::make_unique<QLMOpCameraPan>(&m.view));
  m.view.SetOperatorId(OperatorId::Pan);
  m.view.SetMarkersSelectable(0);
  m.scene.OpenByKey(m.lines);
  m.scene.SetVisibility("lines=on");  // Again.
  m.scene.Close();
  QTest::mousePress(&m.widget, Qt::LeftButton, {}, QPoint(200, 150));
  QMouseEvent move(QEvent::MouseMove, QPointF(230, 160), QPointF(230, 160), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&m.widget, &move);
  (void)m.widget.Grab();
  EXPECT_EQ(m.widget.StillRenders(), renders) << "the first drag step moves the picture it has";
  QTest::mouseRelease(&m.widget, Qt::LeftButton, {}, QPoint(230, 160));
  m.view.SetOperator(std::make_unique<HOpSelectAperture>(&m.view));
  m.view.SetOperatorId(OperatorId::Select);
  m.view.SetMarkersSelectable(1);
  const QImage shown = m.widget.Grab();
  EXPECT_EQ(m.widget.StillRenders(), renders + 1) << "the drawing where the drag ended";
  const QPointF marker = m.view.GetProjector().ToPixels({50, 50, 0});
  const auto markerPicked = [&] {
    const auto hits = m.view.SelectAtPixel(marker);
    return std::any_of(hits.begin(), hits.end(), [](const scene::Hit& h) { return h.type == scene::ItemType::Marker; });
  };
  EXPECT_TRUE(markerPicked());
  m.view.SetMarkersSelectable(0);
  EXPECT_FALSE(markerPicked()) << "the markers are no longer picked";
  EXPECT_EQ(m.widget.Grab(), shown);
  EXPECT_EQ(m.widget.StillRenders(), renders + 1);
}

TEST(MapWidget, TheWheelZoomsAboutThePointUnderTheCursor) {
  WidgetFixture f;
  f.Points({{0, 0, 0}, {100, 50, 0}});
  f.view.FitWorld();
  const QPointF cursor(100, 100);
  const scene::Vec3 under = f.view.GetProjector().ToWorld(cursor);
  const double width = f.view.GetCamera().fieldWidth;
  QWheelEvent wheel(cursor, f.widget.mapToGlobal(cursor), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.widget, &wheel);
  EXPECT_NEAR(f.view.GetCamera().fieldWidth, width / 1.25, 1e-9);
  const scene::Vec3 still = f.view.GetProjector().ToWorld(cursor);
  EXPECT_NEAR(still.x, under.x, 1e-9);
  EXPECT_NEAR(still.y, under.y, 1e-9);
}

TEST(PreviewControl, FitsSwappedCornersAlikeAndOpensTheMapOnlyFromInside) {
  WidgetFixture f;
  CQLMControl control(f.view);
  control.resize(100, 80);
  control.FitCameraToBox(10, 0, 5, 0, 0.1, 0);
  const scene::Camera swapped = scene::CameraAt(f.scene, control.GetKey());
  control.FitCameraToBox(0, 10, 0, 5, 0.1, 0);
  const scene::Camera ordered = scene::CameraAt(f.scene, control.GetKey());
  EXPECT_EQ(swapped.target, ordered.target);
  EXPECT_EQ(swapped.fieldWidth, ordered.fieldWidth);
  EXPECT_DOUBLE_EQ(ordered.fieldWidth, 12);
  {
    // A preview in a dialog asks for the map for that dialog, and hides nothing itself.
    CKWDialog dialog;
    dialog.resize(200, 200);
    dialog.show();
    auto* preview = new CQLMControl(f.view, &dialog);
    preview->resize(100, 80);
    QSignalSpy opened(preview, &CQLMControl::MapRequested);
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(0, 40));
    EXPECT_EQ(opened.count(), 0) << "the border does not open the map";
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(50, 40));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<CKWDialog*>(), &dialog);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
  }
  {
    // One in a window that is no dialog (the frame's section view bar) leaves the window as it is.
    QWidget frame;
    frame.resize(200, 200);
    frame.show();
    auto* preview = new CQLMControl(f.view, &frame);
    preview->resize(100, 80);
    QSignalSpy opened(preview, &CQLMControl::MapRequested);
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(frame.isVisible()) << "the program stays on the screen";
  }
  control.SetPanEnabled(false);
  QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(50, 40));
  QTest::mouseMove(&control, QPoint(70, 40));
  EXPECT_EQ(scene::CameraAt(f.scene, control.GetKey()).target, ordered.target);
  const Key key = control.GetKey();
  { CQLMControl gone(f.view); }
  EXPECT_TRUE(f.scene.Exists(key));
}

#include "map/ui/grid_settings_dialog.h"
#include "ui/edit.h"

TEST(GridSettingsDialog, CancelRestoresTheOriginButKeepsTheHeightAndPickEndsWithThree) {
  WidgetFixture f;
  f.Points({{100, 200, 7}, {150, 220, 3}});
  C3DGridSettings grids(f.view);
  grids.BuildXYGrid(1);
  const auto before = grids.SavedValues();
  {
    C3DSettingsDlg dialog(grids, f.host);
    dialog.OnInitDialog();
    dialog.Field(0)->SetText("120");
    dialog.Field(7)->SetText("8");
    dialog.OnEditKillFocus();
    EXPECT_EQ(grids.origin.easting, 120) << "leaving a field rebuilds at once";
    dialog.OnCancel();
  }
  EXPECT_EQ(grids.SavedValues(), before);
  EXPECT_EQ(grids.verticalHeight, 8);
  C3DSettingsDlg again(grids, f.host);
  QTimer::singleShot(0, &again, [&] { again.OnPickOrigin(); });
  EXPECT_EQ(again.DoModal(), C3DSettingsDlg::kPickOrigin);
}

#include "map/ui/control_bar_3d.h"
#include "platform/widgets/button.h"

namespace {

struct FakeFrame : I3DBarFrame {
  QLMView* view = nullptr;  // Given, the frame puts the map into orbit and back as the program's does.
  std::vector<QString> calls;
  int recorded = 0;
  bool setupComplete = true;
  std::pair<Pnt, Pnt> setup;
  std::function<void(int, const Pnt*)> pick;
  std::vector<int> results;  // Results of the grid settings dialog, in turn.
  void Show3DControlBar(int show) override { calls.push_back(QString("show %1").arg(show)); }
  void ShowSelectPointToolbar(int show, const QString&, std::function<void(int, const Pnt*)> callback) override {
    calls.push_back(QString("pick %1").arg(show));
    if (show) pick = std::move(callback);
  }
  void ResetMouseOperator() override {
    calls.push_back("reset");
    if (view) view->SetOperator(std::make_unique<HOpSelectAperture>(view));
  }
  void SetOrbitFlag(bool) override {}
  int RecordedOperator() const override { return recorded; }
  void RecordOperator(int id) override { recorded = id; }
  void SetOrbitMode(int on) override {
    calls.push_back(QString("orbit %1").arg(on));
    if (!view) return;
    if (on == 1)
      view->SetOperator(std::make_unique<QLMOpCameraOrbit>(view));
    else
      view->SetOperator(std::make_unique<HOpSelectAperture>(view));
  }
  bool IsSetupComplete() const override { return setupComplete; }
  std::pair<Pnt, Pnt> SetupPoints() const override { return setup; }
  std::optional<Pnt> OccupiedPoint() const override { return setup.first; }
  int RunGridSettings() override {
    calls.push_back("settings");
    if (results.empty()) return 2;
    const int r = results.front();
    results.erase(results.begin());
    return r;
  }
};

Pnt Named(const QString& name, double e, double n, double z) { return Record(name, n, e, z); }

}  // namespace

TEST(ControlBar3D, SetUpButtonsNeedTwoSetUpPoints) {
  WidgetFixture f;
  C3DGridSettings grids(f.view);
  FakeFrame frame;
  C3DCtrlBar bar(f.view, grids, frame);
  frame.setup = {Named("1", 0, 0, 0), Named("1", 0, 0, 0)};
  bar.Setup();
  EXPECT_FALSE(bar.Button(C3DCtrlBar::kVertGrid)->isEnabled());
  EXPECT_FALSE(bar.Button(C3DCtrlBar::kLookAlong)->isEnabled());
  frame.setup = {Named("1", 0, 0, 0), Named("2", 10, 0, 0)};
  bar.Refresh();
  EXPECT_TRUE(bar.Button(C3DCtrlBar::kVertGrid)->isEnabled());
  EXPECT_TRUE(bar.Button(C3DCtrlBar::kLookAlong)->isEnabled());
  bar.OnLookAlongSetup();
  EXPECT_EQ(f.view.GetCamera().projection, scene::Projection::Perspective);
}

TEST(ControlBar3D, ClosingEndsOrbitOnlyWhenOrbiting) {
  WidgetFixture f;
  C3DGridSettings grids(f.view);
  FakeFrame frame;
  frame.view = &f.view;
  C3DCtrlBar bar(f.view, grids, frame);
  bar.OnClose();
  EXPECT_EQ(frame.calls, (std::vector<QString>{"show 0"}));
  frame.calls.clear();
  bar.Button(C3DCtrlBar::kOrbit)->SetCheck(true);
  bar.OnOrbit();
  EXPECT_EQ(frame.recorded, 12);
  bar.OnClose();
  EXPECT_EQ(frame.recorded, 0);
  EXPECT_EQ(frame.calls, (std::vector<QString>{"orbit 1", "orbit 0", "show 0"}));
  // Put into orbit by another bar: the close still ends it.
  frame.calls.clear();
  frame.SetOrbitMode(1);
  bar.OnClose();
  EXPECT_EQ(frame.calls, (std::vector<QString>{"orbit 1", "orbit 0", "show 0"}));
}

TEST(ControlBar3D, TheOrbitButtonShowsWhetherTheMapOrbits) {
  WidgetFixture f;
  C3DGridSettings grids(f.view);
  FakeFrame frame;
  frame.view = &f.view;
  C3DCtrlBar bar(f.view, grids, frame);
  bar.Setup();
  EXPECT_FALSE(bar.Button(C3DCtrlBar::kOrbit)->GetCheck());
  bar.Button(C3DCtrlBar::kOrbit)->SetCheck(true);
  bar.OnOrbit();
  EXPECT_TRUE(bar.Button(C3DCtrlBar::kOrbit)->GetCheck());
  // Centring on a picked point returns the map to the selection: the button no longer says it orbits, so the
  // next press puts it into orbit again rather than out of an orbit that has already ended.
  bar.OnPickPoint();
  ASSERT_TRUE(frame.pick);
  const Pnt picked = Named("7", 123, 456, 7);
  frame.pick(2472, &picked);
  EXPECT_FALSE(bar.Button(C3DCtrlBar::kOrbit)->GetCheck());
  bar.Setup();
  EXPECT_FALSE(bar.Button(C3DCtrlBar::kOrbit)->GetCheck()) << "shown again";
  frame.calls.clear();
  bar.Button(C3DCtrlBar::kOrbit)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.calls, (std::vector<QString>{"orbit 1"}));
  // Put into orbit by another bar, the bar shows it when it is shown.
  frame.SetOrbitMode(0);
  frame.SetOrbitMode(1);
  bar.Setup();
  EXPECT_TRUE(bar.Button(C3DCtrlBar::kOrbit)->GetCheck());
}

TEST(ControlBar3D, PickingTheGridOriginReopensTheSettings) {
  WidgetFixture f;
  C3DGridSettings grids(f.view);
  FakeFrame frame;
  C3DCtrlBar bar(f.view, grids, frame);
  frame.results = {3, 2, 3, 2};
  bar.OnGridSettings();
  ASSERT_TRUE(frame.pick);
  const Pnt picked = Named("7", 123, 456, 7);
  frame.pick(C3DCtrlBar::kPickCode, &picked);
  EXPECT_EQ(grids.origin.easting, 123);
  EXPECT_EQ(frame.calls, (std::vector<QString>{"settings", "pick 1", "pick 0", "settings"}));
  frame.calls.clear();
  bar.OnGridSettings();
  frame.pick(2472, nullptr);
  EXPECT_EQ(grids.origin.easting, 123) << "a cancelled pick leaves the origin";
  EXPECT_EQ(frame.calls, (std::vector<QString>{"settings", "pick 1", "reset", "pick 0", "settings"}));
}

TEST(ControlBar3D, CentringOnASecondPointMovesTheMarker) {
  WidgetFixture f;
  f.model.Settings().loadBitmap = [](int) {
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(Qt::red);
    return image;
  };
  C3DGridSettings grids(f.view);
  FakeFrame frame;
  C3DCtrlBar bar(f.view, grids, frame);
  const Pnt first = Named("1", 100, 100, 5), second = Named("2", 200, 100, kUndefined);
  bar.CenterOnPickedPoint(&first);
  bar.CenterOnPickedPoint(&second);
  EXPECT_EQ(bar.CentredName(), "2");
  const Key layer = f.scene.FindSegment(f.scene.PathOf(f.view.WorkareaSegment()) + "/markers/7/1448");
  ASSERT_NE(layer, scene::kNoKey);
  EXPECT_EQ(f.scene.Contents(layer, scene::Filter::Parse("images")).size(), 1u);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().target.x, f.model.LocalX(200));
  EXPECT_TRUE(std::isfinite(f.view.GetCamera().target.z) && std::abs(f.view.GetCamera().target.z) < 1e6)
      << "a point without elevation does not send the camera millions down";
}

#include "map/ui/select_point_toolbar.h"

namespace {

struct FakePointFrame : ISelectPointFrame {
  std::map<QString, Pnt> stored;
  std::vector<QString> calls;
  bool answer = true;
  std::optional<Pnt> storeResult;
  int colour = 0;
  std::optional<Pnt> ResolvePoint(const QString& name) const override {
    const auto found = stored.find(name);
    return found == stored.end() ? std::nullopt : std::optional<Pnt>(found->second);
  }
  std::optional<QString> ChoosePointFromDatabase() override { return std::nullopt; }
  std::optional<Pnt> StoreNewPoint(const Pnt&) override {
    calls.push_back("store");
    return storeResult;
  }
  bool AskYesNo(const QString&, const QString& text) override {
    calls.push_back("ask " + text);
    return answer;
  }
  void PlaySoundEvent(int event) override { calls.push_back(QString("sound %1").arg(event)); }
  void ShowSelectPointToolbar(int show) override { calls.push_back(QString("show %1").arg(show)); }
  QString CoordinateLabel(int axis) const override { return QString("axis %1:").arg(axis); }
  QString FormatCoordinate(const Pnt& p, int axis) const override {
    return QString::number(axis == 0 ? p.northing : axis == 1 ? p.easting : p.elevation);
  }
  int ColourState() const override { return colour; }
  void SetColourState(int state) override { colour = state; }
};

Pnt Stored(const QString& name, double e, double n, PntSource source = PntSource::MainGroup) {
  Pnt p = Named(name, e, n, 1);
  p.source = source;
  p.description = "CURB";
  return p;
}

}  // namespace

TEST(SelectPointToolbar, ATypedNameThatMatchesNothingClearsTheChoice) {
  WidgetFixture f;
  FakePointFrame frame;
  frame.stored["1"] = Stored("1", 10, 20);
  CSelectPointToolbar bar(f.view, frame);
  std::vector<std::pair<int, QString>> results;
  bar.Start(
      "Pick the backsight", "",
      [&](int code, const Pnt* p) {
        results.emplace_back(code, p ? p->name : QString());
        return 1;
      },
      0);
  EXPECT_EQ(frame.colour, 1) << "the map shows full colour while the bar is up";
  bar.NameField()->SetText("1");
  bar.Refresh();
  ASSERT_TRUE(bar.SelectedPoint());
  EXPECT_EQ(bar.CoordinateText(0), "20");
  EXPECT_EQ(bar.CodeText(), "CURB");
  bar.NameField()->SetText("12");
  bar.Refresh();
  EXPECT_FALSE(bar.SelectedPoint()) << "accept must not hand back point 1 while the field shows 12";
  EXPECT_FALSE(bar.Button(CSelectPointToolbar::kAccept)->isEnabled());
  EXPECT_EQ(bar.CoordinateText(0), "");
  bar.NameField()->SetText("1");
  bar.Refresh();
  bar.OnAccept();
  EXPECT_EQ(results, (std::vector<std::pair<int, QString>>{{2382, "1"}}));
  EXPECT_EQ(frame.calls, (std::vector<QString>{"sound 6"}));
  EXPECT_EQ(frame.colour, 0) << "the colour state comes back";
}

TEST(SelectPointToolbar, CancelGivesTheInitialTextBackAndPicksMayBeAcceptedAtOnce) {
  WidgetFixture f;
  FakePointFrame frame;
  frame.stored["5"] = Stored("5", 1, 2);
  CSelectPointToolbar bar(f.view, frame);
  bar.Start("Pick", "OLD", nullptr, 0);
  const Pnt picked = Stored("5", 1, 2);
  bar.InputCallback(CSelectPointToolbar::kPicked, &picked);
  EXPECT_EQ(bar.GetResult(), "5");
  bar.OnCancel();
  EXPECT_EQ(bar.GetResult(), "OLD");
  EXPECT_EQ(frame.calls.back(), "show 0");
  frame.calls.clear();
  bar.Start("Pick", "", nullptr, 0);
  bar.SetAcceptAtOnce(true);
  bar.InputCallback(CSelectPointToolbar::kPicked, &picked);
  EXPECT_EQ(frame.calls, (std::vector<QString>{"sound 6", "show 0"}));
}

TEST(SelectPointToolbar, DesignPointsAreOfferedForStoring) {
  WidgetFixture f;
  FakePointFrame frame;
  CSelectPointToolbar bar(f.view, frame);
  int accepted = 0;
  bar.Start(
      "Pick", "", [&](int code, const Pnt*) { return accepted += code == 2382; }, 1);
  const Pnt design = Stored("D1", 5, 5, PntSource::OtherGroup);
  frame.answer = false;
  bar.InputCallback(CSelectPointToolbar::kPicked, &design);
  EXPECT_FALSE(bar.SelectedPoint()) << "declining leaves the bar without a point";
  frame.answer = true;
  frame.storeResult = Stored("101", 5, 5);
  frame.stored["101"] = *frame.storeResult;
  bar.InputCallback(CSelectPointToolbar::kPicked, &design);
  ASSERT_TRUE(bar.SelectedPoint());
  EXPECT_EQ(bar.SelectedPoint()->name, "101") << "the newly stored point is taken";
  EXPECT_TRUE(frame.calls[0].startsWith("ask This is a design point"));
}

#include "map/ui/point_tool.h"

namespace {

struct FakeStore : IPointToolFrame {
  std::vector<Pnt> points;  // In table order.
  std::vector<QString> raw;
  std::vector<QString> calls;
  std::function<bool(Pnt&)> edit = [](Pnt&) { return true; };
  int mode = 5;
  int row = 0;  // The topo toolbar's row: 1 is the stakeout row.
  std::optional<Pnt> FindPoint(const QString& name) const override {
    for (const Pnt& p : points)
      if (p.name == name) return p;
    return std::nullopt;
  }
  bool Step(Pnt& point, int by) const {
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i].name == point.name) {
        const int j = static_cast<int>(i) + by;
        if (j < 0 || j >= static_cast<int>(points.size())) return false;
        point = points[j];
        return true;
      }
    return false;
  }
  bool GetNextPnt(Pnt& point) const override { return Step(point, 1); }
  bool GetPrevPnt(Pnt& point) const override { return Step(point, -1); }
  bool DeletePoint(const QString& name) override {
    raw.push_back("DP,PN" + name);
    std::erase_if(points, [&](const Pnt& p) { return p.name == name; });
    return true;
  }
  bool EditPoint(Pnt& point) override {
    const Pnt before = point;
    if (!edit(point)) return false;
    if (point.elevation != before.elevation || point.easting != before.easting) raw.push_back("SP,PN" + point.name);
    for (Pnt& p : points)
      if (p.name == before.name) p = point;
    return true;
  }
  bool StoreNewPoint(Pnt&) override { return false; }
  QString NextPointName() const override { return "100"; }
  QString OccupiedName() const override { return "1"; }
  QString BacksightName() const override { return {}; }
  bool AskYesNo(const QString&, const QString& text) override {
    calls.push_back(text);
    return true;
  }
  int FrameMode() const override { return mode; }
  int TopoToolbarRow() const override { return row; }
  void ShowPointTool(int show) override { calls.push_back(QString("show %1").arg(show)); }
  void ClearCurrentPoint() override {}
  void ShowInverseToolbar(const Pnt& p) override {
    calls.push_back(QString("inverse %1 %2").arg(p.name).arg(p.easting));
  }
  void ShowDrawToolbar(const Pnt&) override {}
  void ShowOffsetToolbar(const Pnt&) override {}
  void StakePoint(const Pnt& p) override { calls.push_back("stake " + p.name); }
  void OpenStakeList() override {}
  std::optional<QString> ChoosePointFromDatabase() override { return std::nullopt; }
  void PostNewPointCommand() override {}
};

}  // namespace

TEST(PointTool, AnEditGoesThroughTheFramesStoreAndDeleteMovesOn) {
  WidgetFixture f;
  FakeStore store;
  for (const char* name : {"1", "2", "3"}) store.points.push_back(Stored(name, 10, 20));
  CPointTool tool(f.view, store);
  const Pnt two = store.points[1];
  tool.ShowPoint(&two);
  EXPECT_EQ(tool.IsValid(), 1);
  EXPECT_EQ(f.view.StatusText(), "Point 2  CURB");
  tool.OnCommand(CPointTool::kEdit);
  EXPECT_TRUE(store.raw.empty()) << "an edit that changed nothing writes nothing";
  store.edit = [](Pnt& p) {
    p.elevation = 12.5;
    return true;
  };
  tool.OnCommand(CPointTool::kEdit);
  EXPECT_EQ(store.raw, (std::vector<QString>{"SP,PN2"}));
  // The edited point, not the one the bar showed before, is where the inverse starts.
  store.edit = [](Pnt& p) {
    p.easting = 25;
    p.description = "KERB";
    return true;
  };
  tool.OnCommand(CPointTool::kEdit);
  EXPECT_EQ(f.view.StatusText(), "Point 2  KERB");
  tool.OnCommand(CPointTool::kInverse);
  EXPECT_EQ(store.calls.back(), "inverse 2 25");
  tool.OnCommand(CPointTool::kDelete);
  EXPECT_EQ(store.raw.back(), "DP,PN2");
  EXPECT_EQ(store.calls.back(), "Delete point 2 (KERB)?");
  EXPECT_EQ(tool.PointName(), "3") << "the bar moves to the next point";
  EXPECT_EQ(tool.IsValid(), 1);
}

TEST(PointTool, ANameThatIsNotStoredLeavesNothingToActOn) {
  WidgetFixture f;
  FakeStore store;
  store.points.push_back(Stored("1", 10, 20));
  CPointTool tool(f.view, store);
  const Pnt one = store.points[0];
  tool.ShowPoint(&one);
  tool.NameField()->SetText("99");
  tool.OnNameChanged();
  EXPECT_EQ(tool.IsValid(), 0);
  EXPECT_FALSE(tool.Button(CPointTool::kDelete)->isEnabled());
  EXPECT_FALSE(tool.Button(CPointTool::kStake)->isEnabled());
  tool.OnCommand(CPointTool::kDelete);
  EXPECT_TRUE(store.raw.empty()) << "no DP for a name that was only typed";
  tool.ShowPoint(nullptr);
  EXPECT_EQ(tool.IsValid(), 0);
  EXPECT_EQ(tool.PointName(), "");
  // The only stored point deleted: the bar is left empty.
  tool.ShowPoint(&one);
  tool.OnCommand(CPointTool::kDelete);
  EXPECT_EQ(store.calls.back(), "Point 1 (CURB) is the occupied point of the current setup. Delete it?");
  EXPECT_EQ(tool.PointName(), "");
  EXPECT_EQ(tool.IsValid(), 0);
}

TEST(PointTool, DrawingPointsOfferStoringButNotEditing) {
  WidgetFixture f;
  FakeStore store;
  CPointTool tool(f.view, store);
  tool.show();
  const Pnt dxf = Stored("", 10, 20, PntSource::DxfObject);
  tool.ShowPoint(&dxf);
  EXPECT_EQ(f.view.StatusText(), "Point from a background drawing");
  EXPECT_TRUE(tool.Button(CPointTool::kStoreAs)->isVisible());
  EXPECT_FALSE(tool.NameField()->isVisible());
  for (int id : {CPointTool::kEdit, CPointTool::kDelete, CPointTool::kOffset, CPointTool::kDraw})
    EXPECT_FALSE(tool.Button(id)->isEnabled()) << id;
  const Key marker = f.scene.FindSubsegment(f.scene.FindSubsegment(f.view.WorkareaSegment(), "sketch"), "pointtoolbar");
  EXPECT_NE(marker, scene::kNoKey) << "marked in frame mode 5";
}

TEST(PointTool, TheListButtonShowsTheStakeListInTheStakeoutRow) {
  WidgetFixture f;
  FakeStore store;
  store.points.push_back(Stored("1", 10, 20));
  CPointTool tool(f.view, store);
  for (const auto& [row, icon] : {std::pair{1, 3075}, std::pair{0, 394}}) {
    store.row = row;
    tool.ShowPoint(&store.points[0]);
    EXPECT_EQ(tool.Button(CPointTool::kList)->IconId(), icon) << row;
  }
}

TEST(PointBars, OnAHighResolutionScreenTheirFieldsAndTextsTakeTheLargeFont) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    CHiDpi::Program().SetScale(scale);
    const bool large = scale > 1;
    WidgetFixture f;
    FakeStore store;
    CPointTool tool(f.view, store);
    const Pnt point = Stored("1", 10, 20);
    tool.ShowPoint(&point);
    EXPECT_EQ(tool.NameField()->font(), large ? theme::TitleFont() : theme::BodyFont());
    for (const int id : {CPointTool::kDelete, CPointTool::kNew, CPointTool::kEdit, CPointTool::kStoreAs})
      EXPECT_EQ(tool.Button(id)->font(), large ? theme::TitleFont() : theme::BodyFont()) << id;
    EXPECT_EQ(tool.Button(CPointTool::kZoom)->font(), theme::BodyFont()) << "icon buttons keep theirs";

    FakePointFrame frame;
    CSelectPointToolbar bar(f.view, frame);
    bar.Start("Pick", "", nullptr, 0);
    int texts = 0;
    for (QWidget* control : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QCheckBox*>(control) && control != bar.NameField()) continue;
      ++texts;
      EXPECT_EQ(control->font(), large ? theme::TitleFont() : theme::BodyFont()) << control->metaObject()->className();
    }
    EXPECT_EQ(texts, 1 + 1 + 9) << "the name field, the check box, the prompt and the four labels and values";
  }
  CHiDpi::Program().SetScale(1);
}

#include "map/ui/map_toolbar.h"

namespace {

struct FakeToolbarFrame : IMapToolbarFrame {
  int kind = 2;
  bool canTurn = true;
  std::vector<QString> calls;
  std::optional<Setup> setup;
  QString CoordinateLabel(int axis) const override { return axis == 0 ? "N" : "E"; }
  QString FormatCoordinate(const Pnt& p, int axis) const override {
    return QString::number(axis == 0 ? p.northing : p.easting, 'f', 1);
  }
  QString FormatDistance(double v) const override { return QString::number(v, 'f', 3); }
  QString FormatDirection(double a) const override { return QString::number(a, 'f', 1); }
  int InstrumentKind() const override { return kind; }
  bool CanTurn() const override { return canTurn; }
  std::optional<Setup> CurrentSetup() const override { return setup; }
  void TurnToAngles(double h, double z) override { calls.push_back(QString("turn %1 %2").arg(h).arg(z)); }
  bool StoreNewPoint(Pnt&) override {
    calls.push_back("store");
    return true;
  }
  void HideMapToolbar() override { calls.push_back("hide"); }
};

}  // namespace

TEST(MapToolbar, MeasuresARunningDistanceBetweenKnownPointsOnly) {
  WidgetFixture f;
  FakeToolbarFrame frame;
  CMapToolbar bar(f.view, frame);
  const Pnt p0 = Named("", 0, 0, 0), p1 = Named("", 30, 40, 0), p2 = Named("", 30, 50, 0);
  Pnt unknown;
  crds_initPnt(unknown);
  bar.SetPoint(&p0);
  EXPECT_EQ(bar.CoordinateLine(), "N 0.0  E 0.0");
  bar.Button(CMapToolbar::kMeasure)->SetCheck(true);
  bar.OnMeasure();
  bar.SetPoint(&p1);
  bar.SetPoint(&unknown);
  EXPECT_DOUBLE_EQ(bar.RunningDistance(), 50) << "an unknown point adds nothing";
  bar.SetPoint(&p2);
  EXPECT_DOUBLE_EQ(bar.RunningDistance(), 50) << "nor does the leg from it";
  bar.SetPoint(&p1);
  EXPECT_DOUBLE_EQ(bar.RunningDistance(), 60);
  const Key lines = f.scene.FindSegment(f.scene.PathOf(f.view.WorkareaSegment()) + "/constructionlines");
  EXPECT_EQ(f.scene.Contents(lines, scene::Filter::Parse("polylines")).size(), 2u);
  bar.SetPoint(&p2);
  EXPECT_DOUBLE_EQ(bar.RunningDistance(), 70);
  EXPECT_EQ(bar.MeasureLine(), "Distance 70.000  Direction 0.0");
  bar.Button(CMapToolbar::kMeasure)->SetCheck(false);
  bar.OnMeasure();
  EXPECT_EQ(bar.RunningDistance(), 0);
  EXPECT_TRUE(f.scene.Contents(lines, scene::Filter::Parse("polylines")).empty());
}

TEST(MapToolbar, TurnsByTheCircleInAProjectWithSouthAzimuths) {
  WidgetFixture f;
  FakeToolbarFrame frame;
  CMapToolbar bar(f.view, frame);
  const Pnt east = Named("", 10, 0, 0);
  bar.SetPoint(&east);
  IMapToolbarFrame::Setup setup;
  setup.occupied = Named("S", 0, 0, 0);
  setup.state.directionDisplayFormat = DirectionDisplay::SouthAzimuth;
  setup.backsightAzimuth = 180;  // due north, as a south azimuth
  setup.circleOnBacksight = 0;
  frame.setup = setup;
  bar.OnTurn();
  ASSERT_EQ(frame.calls.size(), 1u);
  EXPECT_TRUE(frame.calls[0].startsWith("turn 90 ")) << frame.calls[0].toStdString();
}

TEST(MapToolbar, TurnAndStoreAreOfferedOnlyWhereTheyWork) {
  WidgetFixture f;
  FakeToolbarFrame frame;
  CMapToolbar bar(f.view, frame);
  Pnt stored = Named("1", 10, 0, 0);
  stored.element = 7;
  bar.SetPoint(&stored);
  EXPECT_FALSE(bar.Button(CMapToolbar::kStore)->isEnabled());
  const Pnt free = Named("", 10, 0, 0);
  bar.SetPoint(&free);
  EXPECT_TRUE(bar.Button(CMapToolbar::kStore)->isEnabled());
  EXPECT_TRUE(bar.Button(CMapToolbar::kTurn)->isEnabled());
  IMapToolbarFrame::Setup setup;
  setup.occupied = Named("S", 0, 0, 0);
  frame.setup = setup;
  bar.OnTurn();
  ASSERT_EQ(frame.calls.size(), 1u);
  EXPECT_TRUE(frame.calls[0].startsWith("turn ")) << frame.calls[0].toStdString();
  for (int kind : {4, 16, 32}) {
    frame.kind = kind;
    bar.Refresh();
    EXPECT_FALSE(bar.Button(CMapToolbar::kTurn)->isEnabled()) << kind;
  }
  frame.kind = 2;
  frame.canTurn = false;
  bar.Refresh();
  EXPECT_FALSE(bar.Button(CMapToolbar::kTurn)->isEnabled());
  bar.OnStore();
  bar.OnClose();
  EXPECT_EQ(frame.calls.back(), "hide");
  EXPECT_EQ(frame.calls[frame.calls.size() - 2], "store");
}

#include "map/ui/view_bars.h"

TEST(ViewBars, BackWithoutARequesterOnlyReturnsAndTheSectionWindowIsMadeOnce) {
  WidgetFixture f;
  CMapViewBar bar;
  QSignalSpy back(&bar, &CMapViewBar::BackRequested);
  bar.Show(nullptr);
  bar.OnBack();
  EXPECT_EQ(back.count(), 1);
  CKWDialog dialog;
  bar.Show(&dialog);
  bar.OnBack();
  EXPECT_TRUE(dialog.isVisible()) << "the requesting dialog shows again";
  dialog.HideModeless();
  CQLMSectionViewbar section(f.view);
  CQLMControl& first = section.Prepare();
  CQLMControl& second = section.Prepare();
  EXPECT_EQ(&first, &second);
}

#include "map/ui/view_control_bar.h"

namespace {

struct FakeViewFrame : IViewControlFrame {
  std::vector<QString> calls;
  void ZoomExtents() override { calls.push_back("reset"); }
  void SetZoomMode(int on) override { calls.push_back(QString("zoom %1").arg(on)); }
  void SetZoomWindowMode(int on) override { calls.push_back(QString("window %1").arg(on)); }
  void SetPanMode(int on) override { calls.push_back(QString("pan %1").arg(on)); }
  void SetOrbitMode(int on) override { calls.push_back(QString("orbit %1").arg(on)); }
  void RestorePreviousCamera() override { calls.push_back("previous"); }
  void ShowObservationToolbar(bool) override {}
  bool ObservationToolbarShown() const override { return false; }
  void OpenBackgroundManager() override {}
  void OpenSurfaceManager() override {}
  void OpenMapSettings() override {}
  bool InstrumentBarVisible() const override { return false; }
  int CurrentBarType() const override { return 5; }
  bool HasBarHelp(int type) const override { return type == 0; }
  void ShowBarHelp(int type) override { calls.push_back(QString("help %1").arg(type)); }
  int ChooseFromMenu(const std::vector<std::pair<int, QString>>& items, QPoint) override {
    calls.push_back(QString("menu %1").arg(items.size()));
    return items.front().first;
  }
  void Show3DControlBar() override { calls.push_back("3d"); }
};

}  // namespace

TEST(ViewControlBar, ModesToggleAndOrbitComesBack) {
  WidgetFixture f;
  FakeViewFrame frame;
  CViewControlDlg bar(f.view, frame);
  bar.OnCommand(CViewControlDlg::kZoom);
  bar.OnCommand(CViewControlDlg::kZoom);
  EXPECT_EQ(frame.calls, (std::vector<QString>{"zoom 1", "zoom 0"}));
  bar.OnCommand(CViewControlDlg::kZoom);
  bar.OnCommand(CViewControlDlg::kPan);
  EXPECT_EQ(bar.CameraMode(), 6) << "pan ends the zoom by starting";
  frame.calls.clear();
  bar.Button(CViewControlDlg::kOrbit)->SetCheck(true);
  bar.OnCommand(CViewControlDlg::kOrbit);
  bar.OnCommand(CViewControlDlg::kPan);
  bar.OnCommand(CViewControlDlg::kPan);
  EXPECT_EQ(frame.calls, (std::vector<QString>{"orbit 1", "pan 1", "pan 0", "orbit 1"}));
  bar.OnCommand(CViewControlDlg::kHelp);
  EXPECT_EQ(frame.calls.back(), "help 0") << "the map's help page, the only one that exists";
  bar.OnCommand(CViewControlDlg::k3DControl);
  EXPECT_EQ(frame.calls.back(), "3d");
}

TEST(ViewControlBar, ArrowKeysStepTheCameraOnlyInAMode) {
  WidgetFixture f;
  FakeViewFrame frame;
  CViewControlDlg bar(f.view, frame);
  const QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier), escape(QEvent::KeyPress, Qt::Key_Escape, {});
  EXPECT_FALSE(bar.PreTranslateKey(up)) << "with no mode the keys reach the other windows";
  bar.OnCommand(CViewControlDlg::kZoom);
  const double width = f.view.GetCamera().fieldWidth;
  EXPECT_TRUE(bar.PreTranslateKey(up));
  EXPECT_NEAR(f.view.GetCamera().fieldWidth, width / 1.25, 1e-9);
  bar.OnCommand(CViewControlDlg::kZoom);
  bar.Button(CViewControlDlg::kOrbit)->SetCheck(true);
  bar.OnCommand(CViewControlDlg::kOrbit);
  EXPECT_TRUE(bar.PreTranslateKey(escape)) << "swallowed";
  EXPECT_EQ(bar.CameraMode(), 12) << "and orbit stays";
  f.Points({{0, 0, 0}});
  bar.SetFullColour(0);
  bar.SetFullColour(0);
  EXPECT_EQ(f.view.FullColour(), 0);
  EXPECT_EQ(bar.FullColour(), 0);
}

TEST(ViewControlBar, EveryButtonOfAPageTakesOneFormAtEveryWidth) {
  // A picture beside some captions and not beside others, or a few words among pictures, reads as a fault.
  CHiDpi& dpi = CHiDpi::Program();
  const double scale = dpi.Scale();
  dpi.SetScale(2);
  {
    WidgetFixture f;
    FakeViewFrame frame;
    CViewControlDlg bar(f.view, frame);
    bar.show();  // a hidden bar is laid out only when it is shown
    enum Form { kBoth, kCaption, kPicture };
    for (const int width : {480, 640, 800, 1024}) {
      bar.resize(width, bar.sizeHint().height());
      for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(testing::Message() << width << " page " << bar.Page());
        std::set<Form> forms;
        int shown = 0, pictures = 0;
        for (CBtn* button : bar.findChildren<CBtn*>()) {
          if (!button->isVisibleTo(&bar)) continue;
          ++shown;
          EXPECT_TRUE(button->CaptionFits());
          if (button->text().isEmpty()) {
            ++pictures;
            EXPECT_FALSE(button->toolTip().isEmpty()) << "the caption stands in the tooltip";
            EXPECT_TRUE(button->IconShown());
          } else {
            forms.insert(button->IconShown() ? kBoth : kCaption);
          }
        }
        EXPECT_LE(forms.size(), 1U) << "captions all beside their pictures or all alone";
        EXPECT_TRUE(pictures == shown || pictures <= 1) << "words among several pictures";
        const CBtn* zoom = bar.Button(CViewControlDlg::kZoom);
        if (width >= 800 && bar.Page() == 0) {
          EXPECT_FALSE(zoom->text().isEmpty()) << "the usual map is wide enough for the words";
        }
        if (width == 1024 && bar.Page() == 0) {
          EXPECT_TRUE(zoom->IconShown()) << "and a wider one for the pictures beside them";
        }
        bar.OnCommand(CViewControlDlg::kNextPage);
      }
    }
  }
  dpi.SetScale(scale);
}

namespace {

/// An operator that notes what reaches it, with the pixel of each step.
class NotingOperator : public HBaseOperator {
 public:
  explicit NotingOperator(HBaseView* view, QStringList* steps) : HBaseOperator(view), m_steps(steps) {}
  int OnLButtonDown(HEventInfo& event) override { return Note("down", event); }
  int OnMouseMove(HEventInfo& event) override { return Note("move", event); }
  int OnLButtonUp(HEventInfo& event) override { return Note("up", event); }
  int OnLButtonDblClk(HEventInfo& event) override { return Note("double", event); }
  [[nodiscard]] std::unique_ptr<HBaseOperator> Clone() override {
    return std::make_unique<NotingOperator>(m_view, m_steps);
  }
  [[nodiscard]] QString GetName() const override { return "noting"; }

 private:
  int Note(const char* what, HEventInfo& event) {
    const QPointF at = event.GetPixel();
    *m_steps << QString("%1 %2,%3").arg(what).arg(at.x()).arg(at.y());
    return 0;
  }
  QStringList* m_steps;
};

}  // namespace

TEST(MapWidget, ATapAndADragReachTheViewsToolAndAPinchZoomsAboutTheFingers) {
  WidgetFixture f;
  f.Points({{0, 0, 0}, {100, 50, 0}});
  f.view.FitWorld();
  f.widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.widget));
  // The test's own touch screen: registered with the toolkit until it is deleted.
  const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
  QPointingDevice* screen = touch.get();
  QStringList steps;
  f.view.SetOperator(std::make_unique<NotingOperator>(&f.view, &steps));

  QTest::touchEvent(&f.widget, screen).press(0, QPoint(100, 100));
  QTest::touchEvent(&f.widget, screen).release(0, QPoint(100, 100));
  QTest::touchEvent(&f.widget, screen).press(0, QPoint(101, 100));
  QTest::touchEvent(&f.widget, screen).release(0, QPoint(101, 100));
  EXPECT_EQ(steps, QStringList({"down 100,100", "up 100,100", "double 101,100", "up 101,100"})) << "a double tap";
  steps.clear();
  QTest::touchEvent(&f.widget, screen).press(0, QPoint(300, 200));
  QTest::touchEvent(&f.widget, screen).move(0, QPoint(250, 180));
  QTest::touchEvent(&f.widget, screen).release(0, QPoint(250, 180));
  EXPECT_EQ(steps, QStringList({"down 300,200", "move 250,180", "up 250,180"})) << "a drag";

  // Two fingers, the second landing after the first, move apart from 100 to 150 pixels.
  steps.clear();
  const double width = f.view.GetCamera().fieldWidth;
  const scene::Vec3 between = f.view.GetProjector().ToWorld(QPointF(200, 150));
  QTest::touchEvent(&f.widget, screen).press(0, QPoint(150, 150));
  QTest::touchEvent(&f.widget, screen).move(0, QPoint(150, 150)).press(1, QPoint(250, 150));
  QTest::touchEvent(&f.widget, screen).move(0, QPoint(125, 150)).move(1, QPoint(275, 150));
  QTest::touchEvent(&f.widget, screen).release(0, QPoint(125, 150)).release(1, QPoint(275, 150));
  EXPECT_NEAR(f.view.GetCamera().fieldWidth, width / 1.5, 1e-9);
  const scene::Vec3 still = f.view.GetProjector().ToWorld(QPointF(200, 150));
  EXPECT_NEAR(still.x, between.x, 1e-9) << "the point between the fingers stays under them";
  EXPECT_NEAR(still.y, between.y, 1e-9);
  EXPECT_EQ(steps, QStringList({"down 150,150", "up 150,150"})) << "the second finger ends the first one's stroke";
}

TEST(MapWidget, OnADenseMapEachAddedPointOrLineDrawsAsTheFullDrawingWould) {
  // Thin antialiased lines packed so close that every new item meets several: the part drawn again must
  // take in all they touch, and no more than the window's edge cuts.
  WidgetFixture f;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> e(0, 200), n(0, 150), step(-4, 4);
  const auto line = [&] {
    const double x = e(random), y = n(random);
    f.scene.RestartInk();
    f.scene.InsertInk({x, y, 0});
    f.scene.InsertInk({x + step(random), y + step(random), 0});
  };
  f.scene.OpenByKey(f.model.GetModelKey());
  const Key points = f.scene.OpenSubsegment("points");
  f.scene.SetMarkerSymbol("x");
  f.scene.SetMarkerSize(0.5);
  for (int i = 0; i < 2000; ++i) f.scene.InsertMarker({e(random), n(random), 0});
  f.scene.Close();
  const Key lines = f.scene.OpenSubsegment("lines");
  for (int i = 0; i < 8000; ++i) line();
  f.scene.Close();
  f.scene.Close();
  f.view.FitWorld();
  (void)f.widget.Grab();
  for (int i = 0; i < 20; ++i) {
    const int renders = f.widget.StillRenders();
    f.scene.OpenByKey(i % 2 ? lines : points);
    if (i % 2)
      line();
    else
      f.scene.InsertMarker({e(random), n(random), 0});
    f.scene.Close();
    const QImage updated = f.widget.Grab();
    ASSERT_EQ(f.widget.StillRenders(), renders) << i;
    QLMMapWidget fresh(f.view);
    fresh.resize(f.widget.size());
    f.view.SetWindowSize(f.widget.size());
    EXPECT_TRUE(updated == fresh.Grab()) << i;
    f.view.SetRepaint([&] { f.widget.update(); });
  }
}
