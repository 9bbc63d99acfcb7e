// Results that open screens show as text follow a change of the project's units made while they are open:
// worked again from the stored points, or shown again from what the screen holds, never left standing in
// units they are no longer in.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/settings_dialog.h"
#include "app/texts.h"
#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/cogo_dialogs.h"
#include "cogo/ui/texts.h"
#include "data/ui/coord_average_dialog.h"
#include "map/ui/map_toolbar.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/project_form.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/option_tree_items.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

namespace {

/// The friendly project's units, and the unfriendly ones as the units page sets them: US survey feet to two
/// decimals, gon to four, south azimuths.
void UseFriendly(CSurveyUtility& units) {
  UseProject(FormOf(ProjectKind::Friendly), units);
  units.SetDistancePrecision(3, false);
  units.SetAnglePrecision(0, false);
}
void UseUnfriendly(CSurveyUtility& units) {
  UseProject(FormOf(ProjectKind::Unfriendly), units);
  units.SetDistancePrecision(2, false);
  units.SetAnglePrecision(4, false);
}

/// What reads the result of an open screen, and what closes it.
struct OpenScreen {
  std::function<QString()> result;
  std::function<void()> close;
};

/// One screen with a result: `open` shows it with its result.
struct ShownResult {
  const char* screen;
  std::function<OpenScreen(CQuenterlodeApp&)> open;
  const char* inMetres;
  const char* inFeetAndGon;
};

void Commit(CEditEx* field, const QString& text) {
  field->setText(text);
  field->Commit();
}

}  // namespace

// From point 1 to point 2 is 60.5 north and 123.25 east: 137.2983 long, with the north azimuth
// 63.854862° (63°51'17.5"), 70.9498 gon, shown as the south azimuth 270.9498 gon (worked apart from the
// program). The project's coordinates are held in its unit, so the same points are 137.30 US survey feet
// apart once the project counts in them. Each screen shows its result in metres and degrees, then the units
// change while it is open, and it shows the same result the new way.
TEST(ShownResults, AResultOnAnOpenScreenFollowsAChangeOfUnits) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(
      home, {Record("1", 1000, 1000, 100), Record("2", 1060.5, 1123.25, 101.5), Record("3", 1100, 1000, 100)}));
  const ShownResult cases[] = {
      {"inverse bar",
       [](CQuenterlodeApp& app) -> OpenScreen {
         Pnt from;
         from.name = QStringLiteral("1");
         app.GetPointStore().GetPntByName(from, from.name);
         app.Commands().inverseFrom(from);
         auto* bar = dynamic_cast<CInverseToolbar*>(app.GetFrame()->BarIfMade(FrameBar::InverseToolbar));
         if (!bar) return {};
         EXPECT_TRUE(bar->isVisible());
         Commit(bar->Field(text::CogoTo), QStringLiteral("2"));
         return {[bar] { return bar->AnswerText() + " | " + bar->FirstResultText() + " | " + bar->SecondResultText(); },
                 [bar] {
                   bar->Button(CCogoBar::kClose)->click();
                   QCoreApplication::processEvents();
                 }};
       },
       "Direction 63°51'18\"   Distance 137.298m   Height 1.500m   Slope 137.306m | 137.298m | 63°51'18\"",
       "Direction 270.9498gon   Distance 137.30'   Height 1.50'   Slope 137.31' | 137.30' | 270.9498gon"},
      {"map toolbar",
       [](CQuenterlodeApp& app) -> OpenScreen {
         CMainFrame& frame = *app.GetFrame();
         Pnt one, two;
         app.GetPointStore().GetPntByName(one, QStringLiteral("1"));
         app.GetPointStore().GetPntByName(two, QStringLiteral("2"));
         ShowMapToolbarAt(frame, one);
         auto* bar = dynamic_cast<CMapToolbar*>(frame.BarIfMade(FrameBar::MapToolbar));
         if (!bar) return {};
         bar->Button(CMapToolbar::kMeasure)->click();
         QCoreApplication::processEvents();
         ShowMapToolbarAt(frame, two);
         return {[bar] { return bar->CoordinateLine() + " | " + bar->MeasureLine(); }, [bar] { bar->OnClose(); }};
       },
       "N 1060.500m  E 1123.250m | Distance 137.298m  Direction 63°51'18\"",
       "N 1060.50'  E 1123.25' | Distance 137.30'  Direction 270.9498gon"},
      // Point 3, 100 north of point 1, lies at the station 44.065 on the line from 1 to 2 and 89.768 left of it.
      {"station and offset bar",
       [](CQuenterlodeApp& app) -> OpenScreen {
         app.Commands().RunCommand(kCmdCogoStationOffset);
         auto* bar = dynamic_cast<COffsetX*>(app.GetFrame()->BarIfMade(FrameBar::OffsetIntersect));
         if (!bar) return {};
         EXPECT_TRUE(bar->isVisible());
         Commit(bar->Field(text::CogoStart), QStringLiteral("1"));
         Commit(bar->Field(text::CogoEnd), QStringLiteral("2"));
         Commit(bar->Field(text::CogoPoint), QStringLiteral("3"));
         return {[bar] { return bar->AnswerText(); },
                 [bar] {
                   bar->Button(CCogoBar::kClose)->click();
                   QCoreApplication::processEvents();
                 }};
       },
       "Line 137.298m at 63°51'18\"\nStation 44.065   Offset 89.768m left",
       "Line 137.30' at 270.9498gon\nStation 44.06   Offset 89.77' left"},
      // The triangle 1, 2, 3 holds 6162.5 square units within 366.723 (137.298 + 129.425 + 100).
      {"area dialog",
       [](CQuenterlodeApp& app) -> OpenScreen {
         app.Commands().RunCommand(kCmdCogoArea);
         auto* dialog = app.GetFrame()->findChild<CAreaCalcDlg*>();
         if (!dialog) return {};
         for (const char* name : {"1", "2", "3"})
           dialog->AddVertex(QString::fromLatin1(name), cogo::VertexKind::Corner);
         return {[dialog] { return dialog->AnswerText(); }, [dialog] { dialog->hide(); }};
       },
       "Area 6162.500m²   Perimeter 366.723m", "Area 6162.500SqFt   Perimeter 366.72'"},
      // From point 1 on the north azimuth 45° (50 gon, the south azimuth 250 gon) and 100 along: N 1070.711,
      // E 1070.711, 100 US survey feet along once the project counts in them.
      {"traverse bar",
       [](CQuenterlodeApp& app) -> OpenScreen {
         app.Commands().RunCommand(kCmdCogoTraverse);
         auto* bar = dynamic_cast<CTravIntersect*>(app.GetFrame()->BarIfMade(FrameBar::TravIntersect));
         if (!bar) return {};
         EXPECT_TRUE(bar->isVisible());
         Commit(bar->Field(text::CogoPointA), QStringLiteral("1"));
         Commit(bar->Field(text::CogoDirectionA), QStringLiteral("45"));
         Commit(bar->Field(text::CogoDistanceA), QStringLiteral("100"));
         return {[bar] { return bar->AnswerText(); },
                 [bar] {
                   bar->Button(CCogoBar::kClose)->click();
                   QCoreApplication::processEvents();
                 }};
       },
       "N 1070.711m  E 1070.711m  Elev 100.000m", "N 1070.71'  E 1070.71'  Elev 100.00'"},
      // On the line from 1 to 2, the station 50 and 10 right lies at N 1013.0555, E 1049.2905.
      {"baseline bar",
       [](CQuenterlodeApp& app) -> OpenScreen {
         app.Commands().RunCommand(kCmdCogoStationOffset);
         auto* offset = dynamic_cast<COffsetX*>(app.GetFrame()->BarIfMade(FrameBar::OffsetIntersect));
         if (!offset) return {};
         Commit(offset->Field(text::CogoStart), QStringLiteral("1"));
         Commit(offset->Field(text::CogoEnd), QStringLiteral("2"));
         offset->Button(CCogoBar::kBaseline)->click();
         QCoreApplication::processEvents();
         auto* bar = dynamic_cast<CBaselineToolbar*>(app.GetFrame()->BarIfMade(FrameBar::BaselineToolbar));
         if (!bar) return {};
         EXPECT_TRUE(bar->isVisible());
         Commit(bar->Field(text::CogoStation), QStringLiteral("50"));
         Commit(bar->Field(text::CogoOffset), QStringLiteral("10"));
         return {[bar] { return bar->AnswerText(); },
                 [bar] {
                   bar->Button(CCogoBar::kClose)->click();
                   QCoreApplication::processEvents();
                 }};
       },
       "N 1013.056m  E 1049.291m", "N 1013.06'  E 1049.29'"},
      {"coordinate average",
       [](CQuenterlodeApp& app) -> OpenScreen {
         auto* dialog =
             new CCoordAveragerDlg(app.GetPointStore(), app.Units(), app.Hosts(), &app.RawFile(), app.GetFrame());
         for (const char* name : {"1", "2"}) dialog->Averager().Add(QString::fromLatin1(name));
         dialog->ShowModeless(true);
         // From the mean, half-way, point 1 lies 68.649 away on the north azimuth 243.854862°, the south
         // azimuth 70.9498 gon.
         return {[dialog] {
                   CGridCtrl& grid = *dialog->Grid();
                   return grid.GetItemText(1, 3) + " " + grid.GetItemText(1, 4) + " " + grid.GetItemText(1, 5) + " | " +
                          dialog->ResultLine(0);
                 },
                 [dialog] { delete dialog; }};
       },
       "68.649m 243°51'18\" 0.750m | Mean northing: 1030.250m", "68.65' 70.9498gon 0.75' | Mean northing: 1030.25'"},
  };
  ASSERT_NO_FATAL_FAILURE(RunOnSite(home, [&](CQuenterlodeApp& app) {
    for (const ShownResult& c : cases) {
      SCOPED_TRACE(c.screen);
      UseFriendly(app.Units());
      const OpenScreen screen = c.open(app);
      ASSERT_TRUE(screen.result);
      EXPECT_EQ(screen.result().toStdString(), c.inMetres);
      UseUnfriendly(app.Units());
      EXPECT_EQ(screen.result().toStdString(), c.inFeetAndGon);
      UseFriendly(app.Units());
      EXPECT_EQ(screen.result().toStdString(), c.inMetres) << "and back";
      screen.close();
    }
  }));
}

// The inverse from 1 to 2 shown through one change after another, each of one setting: quadrant bearings,
// then the angle precision alone, the distance precision alone, the same again (which changes nothing), and
// back (63.854862° is 63°51'17.50"). A bar closed meanwhile starts in the units in force. A direction typed
// and not yet taken names the direction it was typed as: "45" is shown as 50 gon when the angle unit becomes
// gon, never read as 45 gon (which would put the point at N 1076.041, E 1064.945), and from point 1 and
// 100 along it lies at N 1070.711, E 1070.711.
TEST(ShownResults, AResultFollowsEachChangeInTurnAndATypedDirectionKeepsItsDirection) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 1060.5, 1123.25, 101.5)}));
  ASSERT_NO_FATAL_FAILURE(RunOnSite(home, [&](CQuenterlodeApp& app) {
    CSurveyUtility& units = app.Units();
    UseFriendly(units);
    Pnt from;
    app.GetPointStore().GetPntByName(from, QStringLiteral("1"));
    app.Commands().inverseFrom(from);
    auto* bar = dynamic_cast<CInverseToolbar*>(app.GetFrame()->BarIfMade(FrameBar::InverseToolbar));
    ASSERT_TRUE(bar);
    Commit(bar->Field(text::CogoTo), QStringLiteral("2"));
    const auto shown = [bar] { return (bar->FirstResultText() + " | " + bar->SecondResultText()).toStdString(); };
    const struct {
      const char* change;
      std::function<void()> make;
      const char* shows;
    } steps[] = {
        {"quadrant bearings", [&] { units.SetDirectionType(units::kQuadrantBearing, false); },
         "137.298m | N63°51'18\"E"},
        {"angle precision", [&] { units.SetAnglePrecision(1, false); }, "137.298m | N63°51'17.5\"E"},
        {"distance precision", [&] { units.SetDistancePrecision(1, false); }, "137.3m | N63°51'17.5\"E"},
        {"the same again", [&] { units.SetDistancePrecision(1, false); }, "137.3m | N63°51'17.5\"E"},
        {"back", [&] { UseFriendly(units); }, "137.298m | 63°51'18\""},
    };
    for (const auto& step : steps) {
      step.make();
      EXPECT_EQ(shown(), step.shows) << step.change;
    }

    bar->Button(CCogoBar::kClose)->click();
    QCoreApplication::processEvents();
    units.SetDistanceUnit(units::kFootUs, false);
    EXPECT_FALSE(bar->HasResult()) << "closed";
    app.Commands().inverseFrom(from);
    Commit(bar->Field(text::CogoTo), QStringLiteral("2"));
    EXPECT_EQ(shown(), "137.298' | 63°51'18\"") << "opened again";
    bar->Button(CCogoBar::kClose)->click();
    QCoreApplication::processEvents();

    UseFriendly(units);
    app.Commands().RunCommand(kCmdCogoTraverse);
    auto* traverse = dynamic_cast<CTravIntersect*>(app.GetFrame()->BarIfMade(FrameBar::TravIntersect));
    ASSERT_TRUE(traverse);
    Commit(traverse->Field(text::CogoPointA), QStringLiteral("1"));
    Commit(traverse->Field(text::CogoDistanceA), QStringLiteral("100"));
    traverse->Field(text::CogoDirectionA)->setText(QStringLiteral("45"));
    units.SetAngleUnit(units::kGon, false);
    EXPECT_EQ(traverse->Field(text::CogoDirectionA)->text(), QStringLiteral("50.000000gon"));
    traverse->Field(text::CogoDirectionA)->Commit();
    EXPECT_EQ(traverse->AnswerText().toStdString(), "N 1070.711m  E 1070.711m  Elev 100.000m");
    traverse->Button(CCogoBar::kClose)->click();
    QCoreApplication::processEvents();
  }));
}

// The settings screen's station form is a unit of the results too: the station and offset bar shows its
// station again in the form chosen there while it stays open (0+44.065 with three digits after the "+",
// the code 1; 44.065 plain, the code 2).
TEST(ShownResults, AStationShownFollowsTheStationFormOfTheSettings) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(
      home, {Record("1", 1000, 1000, 100), Record("2", 1060.5, 1123.25, 101.5), Record("3", 1100, 1000, 100)}));
  const auto choose = [](std::intptr_t form) {
    return [form](Screen& screen) {
      auto& dialog = dynamic_cast<CSettingsDlg&>(screen.Dialog());
      COptionTreeItemComboBox* list = nullptr;
      dialog.Tree().EnumItems(
          nullptr,
          [&](COptionTree&, COptionTreeItem& item, long) {
            if (!list && item.GetLabelText() == CLoadStr(text::SetStationFormat))
              list = dynamic_cast<COptionTreeItemComboBox*>(&item);
            return false;
          },
          0);
      ASSERT_TRUE(list);
      list->SelectByData(form, true);
      screen.Tap("OK");
    };
  };
  ASSERT_NO_FATAL_FAILURE(RunOnSite(
      home,
      [&](CQuenterlodeApp& app) {
        UseFriendly(app.Units());
        app.Commands().RunCommand(kCmdCogoStationOffset);
        auto* bar = dynamic_cast<COffsetX*>(app.GetFrame()->BarIfMade(FrameBar::OffsetIntersect));
        ASSERT_TRUE(bar);
        Commit(bar->Field(text::CogoStart), QStringLiteral("1"));
        Commit(bar->Field(text::CogoEnd), QStringLiteral("2"));
        Commit(bar->Field(text::CogoPoint), QStringLiteral("3"));
        ASSERT_EQ(app.Units().StationFormat, units::kStationPlain);
        const std::string plain = bar->AnswerText().toStdString();
        EXPECT_EQ(plain, "Line 137.298m at 63°51'18\"\nStation 44.065   Offset 89.768m left");
        app.OpenSettingsDlg(CSettingsDlg::StationsOnly);
        QCoreApplication::processEvents();
        ASSERT_EQ(app.Units().StationFormat, units::kStationPlusThree);
        EXPECT_EQ(bar->AnswerText().toStdString(),
                  "Line 137.298m at 63°51'18\"\nStation 0+044.065   Offset 89.768m left");
        app.OpenSettingsDlg(CSettingsDlg::StationsOnly);
        QCoreApplication::processEvents();
        ASSERT_EQ(app.Units().StationFormat, units::kStationPlain);
        EXPECT_EQ(bar->AnswerText().toStdString(), plain) << "and back";
        bar->Button(CCogoBar::kClose)->click();
        QCoreApplication::processEvents();
      },
      [&](ScreenDriver& screens) {
        screens.Expect("CSettingsDlg", choose(units::kStationPlusThree))
            .Expect("CSettingsDlg", choose(units::kStationPlain));
      }));
}
