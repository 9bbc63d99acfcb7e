// The calculations menu in the running program: its tools open over the map, keep their answers in the
// project's computation history and the raw file, and bring the main menu back when they close.

#include "app/application.h"
#include "app/main_frame.h"
#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/cogo_dialogs.h"
#include "cogo/ui/texts.h"
#include "data/ui/coordinate_database_dialog.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "support/file_bytes.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "ui/menu_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

/// Works the bar of `slot` once the menu that opened it has gone and the bar shows, then taps its Close.
template <class Bar>
void WorkBarLater(FrameBar slot, int mode, std::function<void(Bar&)> work, int tries = 200) {
  QTimer::singleShot(1, [slot, mode, work, tries] {
    CMainFrame* frame = CQuenterlodeApp::Instance()->GetFrame();
    auto* bar = dynamic_cast<Bar*>(frame->BarIfMade(slot));
    if ((!bar || !bar->isVisible() || QApplication::activeModalWidget()) && tries > 0)
      return WorkBarLater<Bar>(slot, mode, work, tries - 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(frame->GetFrameMode(), mode);
    work(*bar);
    bar->Button(CCogoBar::kClose)->click();
  });
}

void Type(CCogoBar& bar, const Text& label, const char* typed) {
  bar.Field(label)->setText(QString::fromLatin1(typed));
  bar.Field(label)->Commit();
}

}  // namespace

TEST(CogoMenu, TheInverseAndTheTraverseKeepTheirAnswersAndGiveTheMainMenuBack) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 1000, 1100, 100)}));
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                WorkBarLater<CInverseToolbar>(FrameBar::InverseToolbar, kModeInverse, [](CInverseToolbar& bar) {
                  Type(bar, text::CogoFrom, "1");
                  Type(bar, text::CogoTo, "2");
                  bar.Button(CCogoBar::kStore)->click();
                  QApplication::processEvents();
                });
                screen.Tap("Inverse");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                WorkBarLater<CTravIntersect>(FrameBar::TravIntersect, kModeTraverse, [](CTravIntersect& bar) {
                  Type(bar, text::CogoPointA, "2");
                  Type(bar, text::CogoDirectionA, "0");
                  Type(bar, text::CogoDistanceA, "25");
                  bar.Button(CCogoBar::kStore)->click();
                  QApplication::processEvents();
                });
                screen.Tap("Traverse / Intersection");
              })
      .Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                EXPECT_EQ(CQuenterlodeApp::Instance()->GetFrame()->GetFrameMode(), kModeTopo)
                    << "the bar gave its mode back";
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();

  const QString history = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/CogoCalcs.txt")));
  EXPECT_TRUE(history.startsWith(u"Inverse\r\nFrom: 1")) << history.toStdString();
  // The site keeps the program's first units, feet and inches.
  EXPECT_TRUE(history.contains(u"Distance: 100'0\"")) << history.toStdString();
  EXPECT_TRUE(history.contains(u"Result: 3  N 1025'0\"")) << history.toStdString();
  EXPECT_TRUE(history.contains(u"\r\n\r\nTraverse\r\n")) << history.toStdString();
  const QString raw = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/Site.raw")));
  EXPECT_TRUE(raw.contains(u"OB,OP2,FP")) << raw.toStdString();
}

TEST(CogoMenu, TheCoordinateDatabasesRotateMovesOnlyItsChosenPointWithAnAdjustedPointRecord) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 1000, 1100, 100)}));
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinates"); })
      .Expect("CCgPointDBFDlg",
              [](Screen& screen) {
                auto* list = dynamic_cast<CCgPointDBFDlg*>(&screen.Dialog());
                ASSERT_NE(list, nullptr);
                for (int row = 1; row <= list->Grid()->GetRowCount(); ++row)
                  if (list->Grid()->GetItemText(row, 0) == "2") list->Grid()->SetSelectedRow(row);
                QMetaObject::invokeMethod(
                    list,
                    [list] {
                      Screen later(*list);
                      later.Tap("More commands");
                      QApplication::processEvents();
                      later.Tap("Rotate");
                    },
                    Qt::QueuedConnection);
              })
      .Expect("Rotate, Translate, Scale",
              [](Screen& screen) {
                QMetaObject::invokeMethod(
                    &screen.Dialog(),
                    [page = &screen.Dialog()] {
                      Screen later(*page);
                      EXPECT_EQ(later.Read("Points chosen"), u"1 (2)");
                      later.Type("About point", "1");
                      later.Type("Rotation", "90");
                      later.Tap("Apply");
                    },
                    Qt::QueuedConnection);
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), u"1 point moved.");
                screen.Tap("OK");
                if (auto* page = CQuenterlodeApp::Instance()->GetFrame()->findChild<CPageRotTrans*>())
                  QMetaObject::invokeMethod(
                      page, [page] { Screen(*page).Tap("Close"); }, Qt::QueuedConnection);
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();

  const QString raw = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/Site.raw")));
  // 2 lay 100 ft east of 1; turned a quarter clockwise about 1 it lies 100 ft south of it.
  EXPECT_TRUE(raw.contains(u"AP,PN2,N 900.0000,E 1000.0000,EL100.0000")) << raw.toStdString();
  EXPECT_FALSE(raw.contains(u"AP,PN1")) << "the pivot was not chosen";
  const QString history = QString::fromUtf8(ReadFile(home.filePath("Jobs/Site/CogoCalcs.txt")));
  EXPECT_TRUE(history.startsWith(u"Rotate, translate and scale\r\n")) << history.toStdString();
}

TEST(CogoMenu, OffsetsAreaTriangleAndCalculatorOpenFromTheMenuAndGiveItBack) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, {Record("1", 1000, 1000, 100), Record("2", 1000, 1100, 100)}));
  const auto later = [](Screen& screen, const char* caption) {
    QMetaObject::invokeMethod(
        &screen.Dialog(), [dialog = &screen.Dialog(), caption] { Screen(*dialog).Tap(caption); }, Qt::QueuedConnection);
  };
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                // Station and offset, then the points at offsets of the same line in a bar of their own.
                WorkBarLater<COffsetX>(FrameBar::OffsetIntersect, kModeOffsetIntersect, [](COffsetX& bar) {
                  Type(bar, text::CogoStart, "1");
                  Type(bar, text::CogoEnd, "2");
                  WorkBarLater<CBaselineToolbar>(FrameBar::BaselineToolbar, kModeBaseline,
                                                 [](CBaselineToolbar& baseline) {
                                                   EXPECT_EQ(baseline.Field(text::CogoStart)->text(), u"1");
                                                   EXPECT_EQ(baseline.Field(text::CogoEnd)->text(), u"2");
                                                 });
                  bar.Button(CCogoBar::kBaseline)->click();
                  QApplication::processEvents();
                });
                screen.Tap("Offsets");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Area"); })
      .Expect("Area",
              [later](Screen& screen) {
                // The area dialog hands over to the bar that takes points tapped on the map.
                WorkBarLater<CAreaToolbar>(FrameBar::AreaToolbar, kModeArea, [](CAreaToolbar&) {});
                later(screen, "Pick on map");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Triangle"); })
      .Expect("Triangle", [later](Screen& screen) { later(screen, "Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculations"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Calculator"); })
      .Expect("Calculator",
              [](Screen& screen) {
                screen.Type("Expression", "2*(3+4)");
                // The calculator icon of its own header, or a keypad's Calc over it, finds it open: it stays
                // as it is, and nothing is taken from it.
                QString taken = "untouched";
                CQuenterlodeApp::Instance()->ShowCalculator(&taken, "9", 0);
                EXPECT_EQ(taken, "");
                EXPECT_TRUE(screen.Dialog().isVisible());
                EXPECT_EQ(screen.Read("Expression"), "2*(3+4)");
                screen.Tap("Close");
              })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                EXPECT_EQ(CQuenterlodeApp::Instance()->GetFrame()->GetFrameMode(), kModeTopo);
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
}
