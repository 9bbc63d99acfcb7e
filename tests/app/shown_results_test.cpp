// Results that open screens show as text follow a change of the project's units made while they are open:
// worked again from the stored points, or shown again from what the screen holds, never left standing in
// units they are no longer in.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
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
#include "ui/edit.h"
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
