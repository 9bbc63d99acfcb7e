#include "view_fixture.h"

#include "map/redraw_suspend.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <QTemporaryDir>
#include <cmath>
#include <thread>
#include <utility>

using scene::Key;

TEST(MapView, UpdateDrawsOnlyWhenTheMapIsReady) {
  ViewFixture f;
  f.host.mapEnabled = false;
  f.view.Update(0);
  EXPECT_EQ(f.repaints, 0);
  f.host.mapEnabled = true;
  f.view.Update(0);
  EXPECT_EQ(f.repaints, 1);
  const std::uint64_t before = f.scene.SubtreeRevision(f.view.HudSegment());
  f.view.RedrawEverything(f.view.HudSegment());
  EXPECT_GT(f.scene.SubtreeRevision(f.view.HudSegment()), before);
  EXPECT_EQ(f.repaints, 2);
}

TEST(MapView, RedrawGuardsNestAndRedrawOnceAtTheEnd) {
  ViewFixture f;
  {
    CRedrawSuspend outer;
    {
      CRedrawSuspend inner;
      f.view.Update(0);
    }
    EXPECT_FALSE(f.host.mapEnabled);
    EXPECT_EQ(f.repaints, 0);
  }
  EXPECT_TRUE(f.host.mapEnabled);
  EXPECT_EQ(f.repaints, 1);
  {
    CRedrawSuspend quiet;
    quiet.m_noUpdate = 1;
  }
  EXPECT_EQ(f.repaints, 1);
  f.host.mapEnabled = false;
  { CRedrawSuspend early; }
  EXPECT_FALSE(f.host.mapEnabled);
  EXPECT_EQ(f.repaints, 1);
}

TEST(MapView, MouseFlagsColourLockAndDrivers) {
  EXPECT_EQ(QLMView::MouseFlagsToKit(0x1D), 0x36u);
  ViewFixture f;
  f.DrawPoints(1, {{10, 10, 0}});
  const struct {
    int theme;
    int index;
  } themes[] = {{2, 253}, {1, 249}};
  for (const auto& t : themes) {
    f.host.displayTheme = t.theme;
    f.view.SetFullColour(0, 1);
    const auto& a = f.scene.AttributesOf(f.model.GetModelKey());
    EXPECT_EQ(a.colour[static_cast<int>(scene::Kind::Lines)]->index, t.index);
    EXPECT_EQ(a.colourLocked, true);
    f.view.SetFullColour(1, 1);
    EXPECT_FALSE(f.scene.AttributesOf(f.model.GetModelKey()).colourLocked.has_value());
  }
  int window = 0;
  EXPECT_EQ(f.view.CreateWindowDriver(nullptr), 0);
  EXPECT_EQ(f.scene.PathOf(f.view.CreateWindowDriver(&window)), "/driver/msw/window0+1");
  EXPECT_EQ(f.scene.PathOf(f.view.CreateWindowDriver(&window)), "/driver/msw/window0+2");
}

TEST(MapCamera, FitWorldGrowsTinyDrawingsAndKeepsTheFieldForNone) {
  ViewFixture f;
  const scene::Camera before = f.view.GetCamera();
  f.view.FitWorld();
  EXPECT_EQ(f.view.GetCamera().fieldWidth, before.fieldWidth) << "nothing drawn: the field stays";
  f.DrawPoints(1, {{1000, 2000, 0}, {1001, 2001, 0}});
  scene::Vec3 centre;
  f.view.FitWorld(&centre);
  EXPECT_DOUBLE_EQ(centre.x, 1000.5);
  // 1 x 1 grows by 25 on each side: 51 x 51, in a window twice as wide as high.
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldHeight, 51);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, 102);
}

TEST(MapCamera, FitWorldOnADrawingWithoutHeightFitsItsWidth) {
  // Points on one northing (a straight east-west line): the box has no height, so the width sets the field.
  ViewFixture f;
  f.DrawPoints(1, {{1000, 2000, 0}, {1100, 2000, 0}});
  f.view.FitWorld();
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, 110);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldHeight, 55);
}

TEST(MapCamera, ZoomingOutStopsWhereTheProjectFitsAHundredTimesOver) {
  ViewFixture f;
  f.DrawPoints(1, {{1000, 2000, 0}, {1100, 2000, 0}});
  f.view.FitWorld();
  const double fitted = f.view.GetCamera().fieldWidth;
  for (int step = 0; step < 100; ++step) f.view.ZoomStep(-1, 0);
  const scene::Camera widest = f.view.GetCamera();
  EXPECT_DOUBLE_EQ(widest.fieldWidth, QLMView::kWidestZoomOut * fitted);
  EXPECT_DOUBLE_EQ(widest.fieldHeight, QLMView::kWidestZoomOut * fitted / 2);
  EXPECT_DOUBLE_EQ(widest.target.x, 1050) << "the limit keeps the centre";
  f.view.ZoomStep(1, 0);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, widest.fieldWidth / 1.25) << "zooming in goes on";
  // A background layer wider than the points widens the limit with it.
  f.host.backgroundExtents = {{0, 0, 10000, 100}};
  for (int step = 0; step < 100; ++step) f.view.ZoomStep(-1, 0);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, QLMView::kWidestZoomOut * 11000);
  // With nothing drawn the world is a square of kSmallestWorld across.
  ViewFixture empty;
  for (int step = 0; step < 100; ++step) empty.view.ZoomStep(-1, 0);
  const scene::Camera far = empty.view.GetCamera();
  EXPECT_DOUBLE_EQ(std::max(far.fieldWidth, far.fieldHeight * 2), QLMView::kWidestZoomOut * QLMView::kSmallestWorld);
}

TEST(MapView, TheStatusTextWrapsShortOfTheNorthArrow) {
  ViewFixture f;
  f.view.SetWindowSize({480, 300});
  f.view.SetViewRotation(0, nullptr);
  const int arrow = f.model.GetImageSize(2868)[0];  // the north arrow's bitmap
  ASSERT_GT(arrow, 0);
  EXPECT_LE(f.view.StatusTextRoom(1).right(), 480 - arrow) << "the arrow's corner stays free";
  // A turned map names its rotation left of the arrow: the text keeps clear of that label too.
  const QString label = "Backsight 1002";
  f.view.SetViewRotation(35, &label);
  EXPECT_LE(f.view.StatusTextRoom(1).right(), 480 - 2 * arrow - 40);
}

TEST(MapCamera, BoxesLinesObjectsAndSteps) {
  ViewFixture f;
  f.view.FitCameraToBox(100, 0, 50, 0, 0, 0.1, 0);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldWidth, 120);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().fieldHeight, 60);
  EXPECT_DOUBLE_EQ(f.view.GetCamera().target.x, 50);
  const float w0 = static_cast<float>(f.view.GetCamera().fieldWidth);
  f.view.ZoomStep(0, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(f.view.GetCamera().fieldWidth), w0 / 0.75f);
  f.view.ZoomStep(3, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(f.view.GetCamera().fieldWidth), w0 / 0.75f / 1.25f);
  // Two points 5 mm apart: centred on the first, field kept.
  const scene::Camera kept = f.view.GetCamera();
  f.view.FitToLine(P(50, 50, 0), P(50.005, 50, 0), 0.1);
  EXPECT_EQ(f.view.GetCamera().fieldWidth, kept.fieldWidth);
  // One point: centred on it, field and eye distance kept.
  const Key one = f.DrawPoints(2, {{500, 500, 0}});
  const double distance = scene::Length(f.view.GetCamera().position - f.view.GetCamera().target);
  f.view.FitToObject(one);
  EXPECT_EQ(f.view.GetCamera().fieldWidth, kept.fieldWidth);
  EXPECT_NEAR(scene::Length(f.view.GetCamera().position - f.view.GetCamera().target), distance, 1e-6);
  EXPECT_NE(f.view.GetCamera().position, f.view.GetCamera().target);
  const double same[3] = {1, 2, 3};
  EXPECT_EQ(f.view.SetSectionLine(same, same, 5), 0);
  const double other[3] = {4, 2, 3};
  EXPECT_NE(f.view.SetSectionLine(same, other, 5), 0);
}

TEST(MapCamera, LookingFromTheOccupiedPointItselfStaysFinite) {
  ViewFixture f;
  const Pnt occupied = P(100, 100, 10), backsight = P(200, 100, 12);
  f.view.LookFromPoints(occupied, backsight, occupied, 2);
  const scene::Camera camera = f.view.GetCamera();
  EXPECT_TRUE(std::isfinite(camera.fieldWidth));
  EXPECT_DOUBLE_EQ(camera.fieldWidth, 100 * 1.1);
  EXPECT_EQ(camera.projection, scene::Projection::Perspective);
}

TEST(MapCamera, RotationLabels) {
  ViewFixture f;
  const struct {
    double azimuth;
    const char* label;
  } cases[] = {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}, {45, " 45°"}};
  for (const auto& c : cases) EXPECT_EQ(f.view.RotationLabel(c.azimuth), c.label) << c.azimuth;
  f.host.oriented = 30;
  f.view.SetViewRotation(30, nullptr);
  EXPECT_EQ(f.view.GetCamera().up, (scene::Vec3{0, 1, 0}));
  f.view.SetViewRotation(120, nullptr);
  EXPECT_NEAR(f.view.GetCamera().up.x, 1, 1e-12);
  const QString site = "Site N";
  f.view.SetViewRotation(10, &site);
  EXPECT_EQ(f.view.RotationLabel(90), "Site N") << "a label given once is kept";
}

TEST(MapHud, StatusTextsRememberAndTakeTheInstrumentsColour) {
  ViewFixture f;
  f.view.SetStatusText("Pick a point", 0);
  f.view.SetStatusText("Measuring", 1);
  EXPECT_EQ(f.view.StatusText(), "Measuring");
  f.view.SetStatusText("", 1);
  EXPECT_EQ(f.view.StatusText(), "Pick a point");
  EXPECT_EQ(f.view.StatusColour(), QColor(0, 0, 255));
  f.host.modeUnconfirmed = true;
  f.view.SetStatusText("Mode?", 1);
  EXPECT_EQ(f.view.StatusColour(), QColor(255, 0, 0));
  f.view.SetStatusText("", 0);
  f.view.SetStatusText("", 1);
  EXPECT_EQ(f.view.StatusText(), "");
}

TEST(MapHud, PositionsAreThrottledByKindAndMovement) {
  ViewFixture f;
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  f.host.instrumentKind = 32;
  f.view.SetCurrentPosition(1000, 2000, 10, 0, 0);
  EXPECT_EQ(f.host.livePositions, 1);
  EXPECT_EQ(f.view.ArrowDrawCount(), 1);
  f.view.SetCurrentPosition(1000.0005, 2000.0005, 10.0005, 0, 0);
  EXPECT_EQ(f.host.livePositions, 1) << "GNSS moves of half a millimetre are dropped";
  f.view.SetCurrentPosition(1000.0005, 2000.0005, 10.003, 0, 0);
  EXPECT_EQ(f.host.livePositions, 2) << "a change in elevation reaches the guidance";
  EXPECT_EQ(f.view.ArrowDrawCount(), 1) << "but the arrow only looks at the plan";
  f.view.SetForcePosition(true);
  f.view.SetCurrentPosition(1000.0005, 2000.0005, 10.003, 0, 0);
  EXPECT_EQ(f.host.livePositions, 3);
  f.host.instrumentKind = 2;
  f.host.canSearch = false;
  f.view.SetCurrentPosition(1000.0005, 2000.0005, 10.003, 0, 0);
  EXPECT_EQ(f.host.livePositions, 4) << "a total station that cannot search passes every position on";
  f.view.SetCurrentPosition(1030, 2000, 10, 0.1, 45);
  EXPECT_EQ(f.view.ArrowDrawCount(), 2);
  EXPECT_EQ(f.view.ClearPositionArrow(), 1);
  EXPECT_EQ(f.view.ClearPositionArrow(), 0);
}

TEST(MapHud, APositionCreepingAMillimetreAtATimeStillReachesTheGuidance) {
  // A GNSS receiver, and robotic total stations that track their prism.
  for (const int kind : {32, 2, 256}) {
    ViewFixture f;
    f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
    f.host.instrumentKind = kind;
    f.host.canSearch = true;
    f.view.SetCurrentPosition(1000, 2000, 10, 0, 0);
    // Five readings 0.8 mm apart: each is within a millimetre of the one before it, but not of the position
    // the guidance last got.
    for (int i = 1; i <= 5; ++i) f.view.SetCurrentPosition(1000 + 0.0008 * i, 2000, 10, 0, 0);
    EXPECT_EQ(f.host.livePositions, 3) << kind;
    EXPECT_DOUBLE_EQ(f.host.liveNorthing, 1000.0032) << kind;
    // Jitter about one place stays dropped, and so does the position passed on last, read again.
    for (double d : {0.0004, -0.0003, 0.0002, -0.0004, 0.0}) f.view.SetCurrentPosition(1000.0032 + d, 2000, 10, 0, 0);
    EXPECT_EQ(f.host.livePositions, 3) << kind;
    // A move of two centimetres goes on at once, once.
    f.view.SetCurrentPosition(1000.0232, 2000, 10, 0, 0);
    f.view.SetCurrentPosition(1000.0232, 2000, 10, 0, 0);
    EXPECT_EQ(f.host.livePositions, 4) << kind;
    EXPECT_DOUBLE_EQ(f.host.liveNorthing, 1000.0232) << kind;
  }
}

TEST(MapHud, AReceiverOnASouthOrientedGridTurnsThePositionArrowHalfAround) {
  // Where the arrow points on the map: its modelling applied to its own forward direction.
  const auto pointing = [](bool reversed) {
    ViewFixture f;
    f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
    f.host.instrumentKind = 32;
    f.host.reversed = reversed;
    f.view.SetCurrentPosition(1000, 2000, 10, 1.5, 90);  // moving, so the arrow follows the heading
    const scene::Scene& s = f.view.GetScene();
    const scene::Key arrow = s.FindSubsegment(f.view.TargetSegment(), "arrow");
    EXPECT_NE(arrow, scene::kNoKey);
    const scene::Matrix4 m = s.AttributesOf(arrow).modelling.value_or(scene::Matrix4{});
    const scene::Vec3 tip = m.Apply({0, 1, 0}), foot = m.Apply({0, 0, 0});
    const double length = std::hypot(tip.x - foot.x, tip.y - foot.y);
    return std::pair{(tip.x - foot.x) / length, (tip.y - foot.y) / length};
  };
  const auto [plainX, plainY] = pointing(false);
  const auto [reversedX, reversedY] = pointing(true);
  EXPECT_GT(std::abs(plainX) + std::abs(plainY), 0.99);
  EXPECT_NEAR(reversedX, -plainX, 1e-9);
  EXPECT_NEAR(reversedY, -plainY, 1e-9);
}

TEST(MapHud, TheStatusThreadClearsTheArrowOnTheScreensThread) {
  ViewFixture f;
  f.host.instrumentKind = 2;
  f.view.SetCurrentPosition(100, 200, 0, 0, 0);
  const int before = f.repaints;
  std::thread status([&] { f.view.PostClearPositionArrow(); });
  status.join();
  EXPECT_TRUE(f.view.PositionKnown()) << "nothing happens on the status thread itself";
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.view.PositionKnown());
  EXPECT_EQ(f.repaints, before + 1);
}

TEST(MapHud, ScaleBarRounding) {
  const struct {
    double target;
    double length;
    int decimals;
  } cases[] = {{0.35, 0.4, 1}, {3.5, 4, 0}, {35, 40, 0}, {350, 350, 0}, {0.95, 1.0, 0}, {0.035, 0.04, 2}};
  for (const auto& c : cases) {
    const auto bar = QLMView::RoundScaleBar(c.target);
    EXPECT_NEAR(bar.length, c.length, 1e-12) << c.target;
    EXPECT_EQ(bar.decimals, c.decimals) << c.target;
  }
  EXPECT_EQ(QLMView::RoundScaleBar(0).length, 0);
  ViewFixture f;
  f.view.SetStandardView(2);
  f.view.FitCameraToBox(0, 200, 0, 100, 0, 0, 0);
  QString label;
  int x = 0;
  f.view.UpdateScaleBar(&label, &x);
  EXPECT_EQ(label, "40") << "0.35 of half the width, 35, rounds up to 40, with no decimals";
  EXPECT_GT(x, 100);
  f.host.scaleBar = false;
  f.view.UpdateScaleBar(&label, &x);
  EXPECT_EQ(label, "");
}

// The bar stands 2.5 % of the map's height above its bottom; on a tall map that is higher than the label's
// 20 pixels, and the label then goes above the bar rather than under its stroke.
TEST(MapHud, AStatusTextWiderThanTheMapGoesOnOverTheNextLines) {
  ViewFixture f;
  f.view.SetWindowSize({200, 300});
  f.view.SetStatusText("Sight the backsight and measure.", 0);
  QImage window(200, 300, QImage::Format_RGB32);
  window.fill(Qt::white);
  QPainter painter(&window);
  f.view.DrawWindowTexts(painter, 1);
  painter.end();
  int rightmost = -1, lowest = -1;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x)
      if (window.pixelColor(x, y).blue() > 200 && window.pixelColor(x, y).red() < 100) {
        rightmost = std::max(rightmost, x);
        lowest = std::max(lowest, y);
      }
  ASSERT_GE(rightmost, 0) << "the text is drawn";
  EXPECT_LT(rightmost, 196) << "nothing runs off the map's right edge";
  // The window texts are bold 10-point type at the view's display scale of 1.
  QFont font("Tahoma");
  font.setPointSizeF(10);
  font.setBold(true);
  EXPECT_GT(lowest, QFontMetrics(font).height()) << "the rest stands on a second line";
}

TEST(MapHud, TheScaleLabelIsNeverStruckThroughByItsBar) {
  for (const int height : {100, 320, 600}) {
    SCOPED_TRACE(height);
    ViewFixture f;
    f.view.SetWindowSize({400, height});
    f.view.SetStandardView(2);
    f.view.FitCameraToBox(0, 200, 0, 100, 0, 0, 0);
    f.view.Redraw(1);
    ASSERT_FALSE(f.view.ScaleLabel().isEmpty());
    QImage window(400, height, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    f.view.DrawWindowTexts(painter, 1);
    painter.end();
    // The label is the blue that the window texts hold; the bar is not drawn into the window.
    int lowest = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 400; ++x)
        if (window.pixelColor(x, y).blue() > 200 && window.pixelColor(x, y).red() < 100) lowest = y;
    ASSERT_GE(lowest, 0) << "a label is drawn";
    const int bar = static_cast<int>(std::lround(height * 0.975));
    EXPECT_LT(lowest, bar - 1) << "the label ends above the bar";
  }
}

TEST(MapHud, FittingTheViewToTwoPointsRescalesTheScaleBar) {
  ViewFixture f;
  f.view.SetWindowSize({400, 200});
  f.view.SetStandardView(2);
  f.view.FitCameraToBox(0, 2000000, 0, 1000000, 0, 0, 0);
  f.view.Redraw(1);
  const QString whole = f.view.ScaleLabel();
  f.view.FitToLine(P(50, 50, 0), P(50, 60, 0), 0.2);
  EXPECT_NE(f.view.ScaleLabel(), whole);
  // A 12 m tall field, 24 m wide: 0.35 of half its width is 4.2, which rounds up to whole units of 2.
  EXPECT_EQ(f.view.ScaleLabel(), QStringLiteral("6"));
}

TEST(MapHud, TheScaleLabelKeepsTheStatusTextsMarginFromTheMapsRightEdge) {
  // On a narrow map the label centred under its bar would reach the edge, where a bar beside the map begins;
  // zoomed far out the label is longer than the map is wide.
  const struct {
    int width;
    double field;
  } cases[] = {{60, 200}, {90, 200}, {400, 200}, {90, 2e13}, {400, 2e16}};
  for (const auto& [width, field] : cases) {
    SCOPED_TRACE(width);
    SCOPED_TRACE(field);
    ViewFixture f;
    f.view.SetWindowSize({width, 300});
    f.view.SetStandardView(2);
    f.view.FitCameraToBox(0, field, 0, field / 2, 0, 0, 0);
    f.view.Redraw(1);
    ASSERT_FALSE(f.view.ScaleLabel().isEmpty());
    QImage window(width, 300, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    f.view.DrawWindowTexts(painter, 2);
    painter.end();
    int leftmost = width, rightmost = -1;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < width; ++x)
        if (window.pixelColor(x, y).blue() > 200 && window.pixelColor(x, y).red() < 100) {
          leftmost = std::min(leftmost, x);
          rightmost = std::max(rightmost, x);
        }
    ASSERT_GE(rightmost, 0) << "a label is drawn";
    EXPECT_LT(rightmost, width - 10) << "the margin of 5 pixels at the display scale of 2";
    EXPECT_GE(leftmost, 10);
  }
}

TEST(MapPicking, OneLineAtOnceSeveralPointsThroughThePopup) {
  ViewFixture f;
  f.view.SetMarkersSelectable(1);
  f.view.SetLinesSelectable(1);
  f.view.FitCameraToBox(0, 100, 0, 50, 0, 0, 0);
  const MapObject group = 7001, pointA = 11, pointB = 12;
  f.host.kinds[group] = kMapKindPointGroup;
  const Key segment = f.DrawPoints(group, {{50, 25, 0}, {50.2, 25, 0}});
  const auto markers = f.scene.Contents(segment, scene::Filter::Parse("markers"));
  f.host.children[{group, markers[0]}] = pointA;
  f.host.children[{group, markers[1]}] = pointB;
  f.host.labels[pointA] = "1 : CURB";
  f.host.labels[pointB] = "2 : CURB";
  f.host.popupChoice = 1;
  HSelectionSet selection(&f.view);
  for (const auto& hit : f.view.SelectAtPixel({100, 50})) selection.Select(hit);
  ASSERT_EQ(selection.GetSize(), 2);
  const QPoint screen(5, 5);
  EXPECT_EQ(f.view.PickObject(&selection, &screen), pointB);
  EXPECT_EQ(f.host.popupEntries, (QStringList{"1 : CURB", "2 : CURB"}));
  EXPECT_EQ(f.host.calls.back(), "popup Multiple Pts");
  EXPECT_EQ(f.view.PickObject(&selection, nullptr), pointA) << "no screen point, no popup";
  // A line under the stylus is taken at once.
  f.OpenElement("line");
  f.scene.SetUserValue(f.scene.Current(), 0, 99);
  const Pnt a = P(0, 25, 0), b = P(100, 25.1, 0);
  f.model.InkLine(&a, &b, 1);
  f.CloseElement();
  HSelectionSet lines(&f.view);
  for (const auto& hit : f.view.SelectAtPixel({60, 50})) lines.Select(hit);
  EXPECT_EQ(f.view.PickObject(&lines, &screen), 99u);
}

TEST(MapPicking, TheErrorLogAppendsWhileViewDebugIsOnAndOutlivesTheView) {
  QTemporaryDir folder;
  const QString log = QDir(folder.path()).filePath("HoopsErrorOutput.log");
  {
    ViewFixture f;
    f.host.folder = folder.path();
    f.view.ErrorHandler(1, 2, 3);
    EXPECT_FALSE(QFile::exists(log));
    f.host.viewDebug = true;
    f.view.ErrorHandler(1, 2, 3);
    dblprec_reportAllocFailure(16);
  }
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Quenterlode  0.1.0  "));
  EXPECT_TRUE(lines[0].endsWith("Hoops Error cat:1  specific:2  severity:3"));
  EXPECT_TRUE(lines[1].endsWith("Hoops Error cat:2  specific:6  severity:3"));
}

TEST(MapPicking, SavedViewsStartEmpty) {
  auto views = QLMViewCollection::Create();
  EXPECT_TRUE(views->IsEmpty());
  EXPECT_EQ(QLMViewCollection::RuntimeClassName(), "QLMViewCollection");
  EXPECT_EQ(views->Lookup("north"), nullptr);
}

TEST(MapView, EndingAPickStepClearsTheStatusTextAndResetsTheFramesOperatorEvenWithNoPickRunning) {
  ViewFixture f;
  f.view.SetStatusText("Pick the start point", 0);
  map_endPickMode();
  EXPECT_TRUE(f.view.StatusText().isEmpty());
  map_endPickMode();
  EXPECT_EQ(f.host.calls, (std::vector<QString>{"reset", "reset"}));
}

TEST(MapView, TheInstrumentSegmentShowsForTheTotalStationKindsOnlyAndAGnssConnectionClearsTheStatusText) {
  ViewFixture f;
  const struct {
    int kind;
    bool shown;
    bool textCleared;
  } cases[] = {{2, true, false},  {3, true, false},  {256, true, false}, {4, false, true},
               {16, false, true}, {32, false, true}, {64, false, false}, {1, false, false}};
  for (const auto& [kind, shown, textCleared] : cases) {
    f.host.instrumentKind = kind;
    f.view.SetStatusText("Stake", 0);
    const int repaints = f.repaints;
    f.view.SetupForInstrumentKind();
    const auto& visible = f.scene.AttributesOf(f.view.OrientationSegment()).visible;
    for (int k = 0; k < static_cast<int>(visible.size()); ++k) EXPECT_EQ(visible[k], shown) << kind;
    EXPECT_EQ(f.view.StatusText().isEmpty(), textCleared) << kind;
    EXPECT_GT(f.repaints, repaints) << kind;
  }
}
