// The labels that the running program's map paints for a view of part of the job: the points in the window
// and no other, hidden features and staked points as the settings say, a stakeout target whatever its role
// or marker, and none at all once the shown points crowd the window; a shot adds its point to the picture.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/map_commands.h"

#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/enumerations.h"
#include "linework/automap.h"
#include "linework/feature_library.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "support/point_record.h"
#include "support/program_site.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextItem>

#include <string>

namespace {

/// A paint device of the map window's size that keeps the texts painted on it.
class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(QSize size) : m_size(size) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }
  /// The texts painted, sorted.
  [[nodiscard]] QStringList Texts() const {
    QStringList texts = m_engine.texts;
    texts.sort();
    return texts;
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return m_size.width();
      case PdmHeight:
        return m_size.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 1;
    }
  }

 private:
  struct Engine : QPaintEngine {
    QStringList texts;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
  };
  QSize m_size;
  mutable Engine m_engine;
};

/// The labels that a paint of the map's labels draws now, sorted.
QStringList LabelList(CQuenterlodeApp& app) {
  CMainFrame& frame = *app.GetFrame();
  TextRecorder recorder(frame.MapView().WindowSize());
  QPainter painter(&recorder);
  PaintProjectPointLabels(app, frame, painter);
  painter.end();
  return recorder.Texts();
}

std::string Labels(CQuenterlodeApp& app) { return LabelList(app).join(' ').toStdString(); }

/// The project "Site" with a library that knows the code IP, and its points 10 m apart along northing 1000:
/// 1 (IP), 2 (staked), 3 (stored while staking), 4, and 5 and 6 beyond the window at 1040 and 1050.
void MakeStakedSite(const QTemporaryDir& home) {
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, [](CQuenterlodeApp& maker) {
    const struct {
      const char* name;
      double easting;
      const char* code;
      int role;
    } points[] = {{"1", 1000, "IP", 0},
                  {"2", 1010, "", lx::kRoleStaked},
                  {"3", 1020, "", lx::kRoleStakeStored},
                  {"4", 1030, "", 0},
                  {"5", 1040, "", 0},
                  {"6", 1050, "", 0}};
    for (const auto& [name, easting, code, role] : points) {
      Pnt point = Record(name, 1000, easting, 100, code);
      ASSERT_EQ(maker.GetPointStore().StorePoint(&point, 0, 1, role, 0, 0, 1, 0, 0, 1), 1) << name;
    }
  }));
  QFile library(home.filePath("Jobs/Site/Site_automap.csv"));
  ASSERT_TRUE(library.open(QIODevice::WriteOnly));
  library.write(kAutomapHeader);
  library.write("IP,Iron pin,,3,,,,,,,,N,,,5\n");
}

/// Fits the map's window, the frame at 1024 x 640, to the world box; the map is enabled.
void ShowBox(CQuenterlodeApp& app, double minE, double maxE, double minN, double maxN) {
  CMainFrame& frame = *app.GetFrame();
  frame.resize(1024, 640);
  frame.Host().SetMapEnabled(true);
  QLMView& view = frame.MapView();
  const auto origin = view.Model().Origin();
  view.FitCameraToBox(minE - origin[0], maxE - origin[0], minN - origin[1], maxN - origin[1], 0, 0, 0);
}

/// The world easting of the window's right edge.
double RightEdge(CQuenterlodeApp& app) {
  const QLMView& view = app.GetFrame()->MapView();
  return view.GetProjector().WindowToWorld(1, 1).x + view.Model().Origin()[0];
}

TEST(MapLabelsInView, TheWindowsPointsAreLabelledAsTheirFeatureRoleAndTargetSay) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeStakedSite(home));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    // The window reaches past point 4 at 1030 and short of point 5 at 1040, whatever its shape.
    const auto show = [&] {
      ShowBox(app, 995, 1035, 999.5, 1000.5);
      ASSERT_GT(RightEdge(app), 1030);
      ASSERT_LT(RightEdge(app), 1040);
    };
    ASSERT_NO_FATAL_FAILURE(show());
    app.GetFrame()->MapView().SetFullColour(1, 1);
    app.Settings().fadeStakedOut = false;
    app.Settings().showStakedStoredPoints = true;
    EXPECT_EQ(Labels(app), "1 2 3 4");

    // Points of a hidden feature are not labelled; faded staked points and hidden stake-stored points are not.
    FEATURE_CONTROL* pin = app.GetDocument().GetFeatureLibrary().Features().FindFeatureNotDefault("IP");
    ASSERT_NE(pin, nullptr);
    pin->layerVisible = 0;
    app.Settings().fadeStakedOut = true;
    app.Settings().showStakedStoredPoints = false;
    lx::CgPointsQV& group = *app.GetPointStore().Group();
    group.ApplyFeatureStyles();
    EXPECT_EQ(app.Hosts().MarkerCount(), 5) << "point 3 has no marker";
    EXPECT_EQ(Labels(app), "4");

    // A target staked on a wall keeps its label although its point has no marker, on a dimmed map too.
    auto* stake = dynamic_cast<CStakeBar*>(app.GetFrame()->Bar(FrameBar::StakeBar));
    ASSERT_NE(stake, nullptr);
    stake->StakePoint(Record("3", 1000, 1020, 100), false, kUndefined, kUndefined, false);
    app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Wall));
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(Labels(app), "3") << "the stake bar dims the map";
    app.GetFrame()->MapView().SetFullColour(1, 1);
    EXPECT_EQ(Labels(app), "3 4");
    app.GetStkManager().SetStakeMode(static_cast<int>(StakeMode::Point));
    app.GetFrame()->ShowStakeBar(0);
    pin->layerVisible = 1;
    app.Settings().fadeStakedOut = false;
    app.Settings().showStakedStoredPoints = true;
  });
}

TEST(MapLabelsInView, ShownPointsThatCrowdTheWindowDropEveryLabelAndHiddenOnesCountForNothing) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeStakedSite(home));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    ShowBox(app, 2000, 2100, 2000, 2100);
    app.GetFrame()->MapView().SetFullColour(1, 1);
    const QLMView& view = app.GetFrame()->MapView();
    // The most labels the window takes: one for each 1000 square pixels at the map's scale, less one.
    const QSize size = view.WindowSize();
    const double scale = view.Model().Settings().scaleY;
    const double area = static_cast<double>(size.width()) * size.height(), limit = 1000 * scale * scale;
    int most = 0;
    while (area / (most + 1) > limit) ++most;
    ASSERT_GT(most, 10);

    lx::CgPointsQV& group = *app.GetPointStore().Group();
    group.SetAutoFlush(0);
    // Rows of 100 points half a metre apart, well inside the window.
    const auto store = [&](const QString& name, int at, const QString& code) {
      Pnt point = Record(name, 2010 + at / 100 * 0.5, 2010 + at % 100 * 0.5, 100, code);
      ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1) << name.toStdString();
    };
    FEATURE_CONTROL* pin = app.GetDocument().GetFeatureLibrary().Features().FindFeatureNotDefault("IP");
    ASSERT_NE(pin, nullptr);
    pin->layerVisible = 0;
    // The hidden points lie among the shown ones: counted, they would crowd the window.
    int at = 0;
    for (int i = 0; i < most; ++i) {
      if (i % 10 == 0) {
        ASSERT_NO_FATAL_FAILURE(store(QString("H%1").arg(i), at++, "IP"));
      }
      ASSERT_NO_FATAL_FAILURE(store(QString("S%1").arg(i), at++, ""));
    }
    EXPECT_EQ(LabelList(app).size(), most) << "every shown point, the hidden ones uncounted";
    ASSERT_NO_FATAL_FAILURE(store("S", at, ""));
    EXPECT_EQ(Labels(app), "") << "one more crowds the window";
    pin->layerVisible = 1;
    group.SetAutoFlush(1);
  });
}

TEST(MapLabelsInView, AShotAddsItsPointToThePictureOfTheMapWithoutDrawingTheRestAnew) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeStakedSite(home));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    app.SetInstrumentKind(kKindTotalStation);
    COrientate& setup = app.GetSurveyController()->currentSetup;
    setup.SetOccupiedPoint(QStringLiteral("1"));
    setup.SetBacksightPoint(QStringLiteral("2"));
    setup.backsightShot = {0, 90, 10, 1.5};
    setup.instrumentHeight = 1.5;
    setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
    ShowBox(app, 995, 1035, 999.5, 1000.5);
    auto* map = app.GetFrame()->findChild<QLMMapWidget*>("map");
    ASSERT_NE(map, nullptr);
    (void)map->Grab();
    const int renders = map->StillRenders();

    // Point 7 lands 25 m east of the instrument, between points 3 and 4.
    app.GetSurveyController()->nextPointName = QStringLiteral("7");
    Shot shot{0, 90, 25, 1.5};
    ASSERT_EQ(app.GetSurveyController()->StoreShotDirect(&shot), 1);
    const QImage added = map->Grab();
    EXPECT_EQ(map->StillRenders(), renders) << "only the new point is drawn into the picture";
    EXPECT_EQ(Labels(app), "1 4 7") << "the staked points 2 and 3 faded, as they were";

    app.GetFrame()->MapView().RedrawEverything(0);
    EXPECT_TRUE(map->Grab() == added) << "as a full drawing shows it";
    EXPECT_EQ(map->StillRenders(), renders + 1);
  });
}

}  // namespace
