#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

TEST(HiDpi, ScaleFollowsTheShortSideBetweenOneAndTwo) {
  const struct {
    QSize window;
    int scaled32;
  } cases[] = {{{320, 240}, 32},  {{240, 320}, 32}, {{480, 640}, 64},
               {{1024, 640}, 64}, {{360, 640}, 48}, {{200, 150}, 32}};
  for (const auto& [window, scaled32] : cases) {
    CHiDpi dpi;
    dpi.SetWindowSize(window);
    EXPECT_EQ(dpi.ScaleY(32), scaled32) << window.width() << "x" << window.height();
    EXPECT_EQ(dpi.ScaleX(32), scaled32);
  }
}

TEST(Icons, EveryNamedIconHasAGlyphAndUnknownIdsDrawNothing) {
  ASSERT_TRUE(IconFontAvailable());
  for (int id : {594, 628, 595, 3153, 2744, 570, 2781, 2784, 2782, 2796, 3214, 3216, 3215}) {
    EXPECT_TRUE(HasIcon(id)) << id;
    EXPECT_FALSE(IconPixmap(id, 16, Qt::black).isNull()) << id;
  }
  EXPECT_TRUE(IconPixmap(0, 16, Qt::black).isNull());
  EXPECT_TRUE(IconPixmap(12345, 16, Qt::black).isNull());
}

TEST(Button, ReportsItsCommandAfterTheClickHasEnded) {
  auto* button = CBtn::AddButton(nullptr, 2624, QRect(0, 0, 80, 40), 594, QStringLiteral("Store"));
  QSignalSpy commands(button, &CBtn::Command);
  button->show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(commands.count(), 0);  // not yet: a handler may delete the button
  QCoreApplication::processEvents();
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), 2624);
  delete button;
}

TEST(Button, ACaptionOfTwoLinesFitsByItsWidestLine) {
  CBtn button;
  button.setText(QStringLiteral("Rover\n(00078011AABB)"));
  const QFontMetrics metrics(button.font());
  const int widest = metrics.horizontalAdvance(QStringLiteral("(00078011AABB)"));
  button.resize(widest + 40, 60);
  EXPECT_TRUE(button.CaptionFits());
  EXPECT_LE(button.sizeHint().width(), std::max(widest + 14, button.sizeHint().height()));
  button.setText(QStringLiteral("Rover\n(00078011AABB) in the north field"));
  EXPECT_FALSE(button.CaptionFits());
}

TEST(Button, ACaptionThatDoesNotFitBreaksAtItsFirstBlankAndThenGivesWayToTheIcon) {
  ASSERT_TRUE(IconFontAvailable());
  const QString caption = QStringLiteral("Previous view");
  CBtn probe;
  const QFontMetrics metrics(probe.font());
  const int oneLine = metrics.horizontalAdvance(caption) + 20;
  const int twoLines = metrics.horizontalAdvance(QStringLiteral("Previous")) + 20;
  const struct {
    int icon;
    int width;
    QString shown, tooltip;
  } cases[] = {{595, oneLine, caption, {}},
               {595, twoLines, QStringLiteral("Previous\nview"), {}},
               {595, 12, {}, caption},
               {0, 12, QStringLiteral("Previous\nview"), {}}};
  for (const auto& c : cases) {
    CBtn button;
    button.Initialize(1, c.icon, caption);
    button.setToolTip(QStringLiteral("stale"));
    button.resize(c.width, 60);
    FitCaption(button, caption);
    EXPECT_EQ(button.text(), c.shown) << c.icon << " " << c.width;
    EXPECT_EQ(button.toolTip(), c.tooltip) << c.icon << " " << c.width;
  }
  // Fitting again at a larger size brings the full caption back and drops the tooltip.
  CBtn button;
  button.Initialize(1, 595, caption);
  button.resize(12, 60);
  FitCaption(button, caption);
  button.resize(oneLine, 60);
  FitCaption(button, caption);
  EXPECT_EQ(button.text(), caption);
  EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST(Button, ACaptionThatMustReadWholeWrapsAtItsBlanksThenTakesASmallerTypeAndKeepsItsTooltip) {
  ASSERT_TRUE(IconFontAvailable());
  const CHiDpi& dpi = CHiDpi::Program();
  const QString caption = QStringLiteral("Previous view");
  CBtn probe;
  const QFontMetrics metrics(probe.font());
  const int tall = 3 * metrics.lineSpacing() + dpi.ScaleY(2);
  const int oneLine = dpi.ScaleY(2) + metrics.lineSpacing();
  QFont smallest = theme::FontOfSize(theme::kSmallTextSize, true);
  smallest.setFamily(probe.font().family());
  const int smallWidth = QFontMetrics(smallest).horizontalAdvance(caption) + dpi.ScaleX(6) + 1;
  const struct {
    int icon;
    int width, height;
    QString shown;
    bool smaller;
  } cases[] = {
      // Two lines beside the picture before one line without it.
      {595, dpi.ScaleX(theme::kButtonIconSize + 10) + metrics.horizontalAdvance(QStringLiteral("Previous")) + 2, tall,
       QStringLiteral("Previous\nview"), false},
      // A button one line high takes the smaller type rather than a second line.
      {0, smallWidth, oneLine, caption, true},
  };
  for (const auto& c : cases) {
    CBtn button;
    button.Initialize(1, c.icon, caption);
    button.setToolTip(QStringLiteral("Back to the view before"));
    button.resize(c.width, c.height);
    const int given = button.font().pixelSize();
    FitCaption(button, caption, CaptionFit::ReadWhole);
    EXPECT_EQ(button.text(), c.shown) << c.width << " x " << c.height;
    EXPECT_EQ(button.font().pixelSize() < given, c.smaller) << c.width << " x " << c.height;
    EXPECT_GE(button.font().pixelSize(), smallest.pixelSize());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Back to the view before"))
        << "the caption is never moved to the tooltip";
  }
}

TEST(Button, TheButtonsOfARowThatMustReadWholeTakeOneForm) {
  ASSERT_TRUE(IconFontAvailable());
  const CHiDpi& dpi = CHiDpi::Program();
  const QStringList captions = {QStringLiteral("Topo"), QStringLiteral("Linework"), QStringLiteral("Exit")};
  CBtn probe;
  const QFontMetrics metrics(probe.font());
  const int height = dpi.ScaleY(2) + metrics.lineSpacing();
  // The middle caption fits its button alone but not beside its picture; the other two fit beside theirs.
  const int narrow = metrics.horizontalAdvance(captions[1]) + dpi.ScaleX(6) + 1;
  const int wide = narrow + dpi.ScaleX(theme::kButtonIconSize + 4);
  QWidget window;
  CBtn buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i].setParent(&window);
    buttons[i].Initialize(i + 1, 595, captions[i]);
  }
  CBtn* row[] = {&buttons[0], &buttons[1], &buttons[2]};
  const auto fit = [&](int width) {
    for (CBtn* button : row) button->resize(width, height);
    FitCaptionRow({row[0], row[1], row[2]});
  };
  // Narrowed and widened again, the row takes one form each time and gives its pictures back.
  for (const auto& [width, pictures] : {std::pair{wide, true}, std::pair{narrow, false}, std::pair{wide, true}}) {
    fit(width);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(row[i]->IconShown(), pictures) << captions[i].toStdString() << " at " << width;
      EXPECT_EQ(row[i]->text(), captions[i]) << "at " << width;
      EXPECT_TRUE(row[i]->CaptionFits()) << captions[i].toStdString() << " at " << width;
      EXPECT_EQ(row[i]->IconId(), 595) << "the picture is set aside, not forgotten";
    }
  }
  // A button hidden on purpose does not decide the row's form.
  row[1]->hide();
  fit(narrow);
  EXPECT_TRUE(row[0]->IconShown());
  EXPECT_TRUE(row[2]->IconShown());
  // Nor does a button made without a picture: its neighbours keep theirs where they have room.
  row[1]->show();
  row[1]->Initialize(2, 0, captions[1]);
  fit(wide);
  EXPECT_TRUE(row[0]->IconShown());
  EXPECT_TRUE(row[2]->IconShown());
  EXPECT_EQ(row[1]->text(), captions[1]);
}

TEST(Button, TheLinesOfACaptionWithoutAPictureStandCentred) {
  CBtn button;
  button.Initialize(1, 0, QStringLiteral("PDOP\n1.6"), CBtn::Align::IconBeside, 24);
  button.resize(150, 80);
  const QImage picture = button.grab().toImage();
  const QRgb fill = picture.pixel(1, 1);
  // The ink of each line, the top half holding the first, the bottom half the second.
  const auto centreOfInk = [&](int top, int bottom) {
    int left = picture.width(), right = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 4; x < picture.width() - 4; ++x)
        if (picture.pixel(x, y) != fill) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right < 0 ? -1.0 : (left + right) / 2.0;
  };
  const double middle = picture.width() / 2.0;
  EXPECT_NEAR(centreOfInk(4, picture.height() / 2), middle, 3);
  EXPECT_NEAR(centreOfInk(picture.height() / 2, picture.height() - 4), middle, 3) << "the short line is centred";
}

TEST(Button, ADisabledPictureTheIconSetLacksDrawsTheNormalIconGreyed) {
  ASSERT_TRUE(IconFontAvailable());
  ASSERT_FALSE(HasIcon(3217));
  CBtn button;
  button.Initialize(1, 424, QString(), CBtn::Align::Centred);
  button.SetDisabledIcon(3217);
  button.setEnabled(false);
  button.resize(60, 40);
  const QImage picture = button.grab().toImage();
  const QRgb fill = picture.pixel(1, 1);
  bool inked = false;
  for (int y = 0; y < picture.height() && !inked; ++y)
    for (int x = 0; x < picture.width() && !inked; ++x) inked = picture.pixel(x, y) != fill;
  EXPECT_TRUE(inked) << "the disabled button is blank";
}

TEST(Grid, RowsCountFromOneBelowTheHeaderAndCarryTheirData) {
  CGridCtrl grid;
  grid.SetColumns({"Point", "North"});
  EXPECT_EQ(grid.InsertRow({"PT2", "20.0"}), 1);
  EXPECT_EQ(grid.InsertRow({"PT3", "3.5"}, -1), 2);
  EXPECT_EQ(grid.InsertRow({"PT1", "100"}, 1), 1);
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetItemText(0, 1), "North");
  EXPECT_EQ(grid.GetItemText(1, 0), "PT1");
  const std::intptr_t pointer = reinterpret_cast<std::intptr_t>(&grid);  // wider than 32 bits on 64-bit builds
  grid.SetItemData(2, -1, pointer);
  grid.SetItemData(2, 1, 7);
  EXPECT_EQ(grid.GetItemData(2, -1), pointer);
  EXPECT_EQ(grid.GetItemData(2, 1), 7);

  grid.SortByColumn(1, true);  // numbers compare as numbers: 3.5 < 20.0 < 100
  EXPECT_EQ(grid.GetItemText(1, 0), "PT3");
  EXPECT_EQ(grid.GetItemText(3, 0), "PT1");
  EXPECT_EQ(grid.GetItemData(2, -1), pointer);  // data travels with its row
  grid.SortByColumn(0, false);
  EXPECT_EQ(grid.GetItemText(1, 0), "PT3");
  grid.DeleteRow(1);
  EXPECT_EQ(grid.GetItemText(1, 0), "PT2");
}

TEST(Grid, AnIconAloneKeepsItsTextAsTheCellsAccessibleName) {
  CGridCtrl grid;
  grid.SetColumns({"Point", "Use"});
  grid.InsertRow({"PT1", "Used"});
  grid.SetItemIconOnly(1, 1, 61120);
  const QModelIndex cell = grid.model()->index(0, 1);
  EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), "");
  EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), "Used");
  EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), "Used");
  EXPECT_FALSE(cell.data(Qt::DecorationRole).value<QPixmap>().isNull());
  EXPECT_EQ(grid.GetItemText(1, 1), "Used");
  EXPECT_EQ(grid.model()->index(0, 0).data(Qt::DisplayRole).toString(), "PT1");  // other cells show their text
}

TEST(Grid, ReportsTheUsersActionsButNotTheProgramsChanges) {
  CGridCtrl grid;
  grid.SetColumns({"Use", "Code"});
  grid.InsertRow({"", "TREE"});
  grid.InsertRow({"", "FENCE"});
  grid.SetCheckCell(1, 0, false);
  grid.SetEditable(2, 1, true);
  grid.SetChoiceCell(1, 1, {"TREE", "POLE"});
  QSignalSpy chosen(&grid, &CGridCtrl::RowChosen), checks(&grid, &CGridCtrl::CheckChanged),
      edits(&grid, &CGridCtrl::CellEdited), taps(&grid, &CGridCtrl::CellTapped);
  grid.SetSelectedRow(2);
  grid.SetItemText(2, 1, "WALL");
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  EXPECT_EQ(chosen.count() + edits.count(), 0);

  grid.resize(300, 200);
  grid.show();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 1)).center());
  EXPECT_EQ(taps.count(), 1);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
  grid.model()->setData(grid.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);  // as the view does on a tap
  EXPECT_TRUE(grid.GetCheck(1, 0));
  EXPECT_EQ(checks.count(), 1);
  grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("GATE"), Qt::EditRole);
  ASSERT_EQ(edits.count(), 1);
  EXPECT_EQ(edits.at(0).at(2).toString(), "GATE");
  EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 0)) & Qt::ItemIsEditable);  // read-only by default
  EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);   // a choice
}

TEST(Grid, VirtualRowsAskOnlyForWhatShows) {
  CGridCtrl grid;
  grid.SetColumns({"Point", "Code"});
  int asked = 0;
  grid.SetVirtualRows(100000, [&](int row, int column) {
    ++asked;
    return QStringLiteral("%1/%2").arg(row).arg(column);
  });
  grid.resize(300, 200);
  grid.show();
  grid.grab();
  EXPECT_EQ(grid.GetRowCount(), 100000);
  EXPECT_EQ(grid.GetItemText(99999, 1), "99999/1");
  EXPECT_LT(asked, 200);
}

TEST(Grid, AutoSizedColumnsHoldTheTextBesideAPictureInTheGridsFont) {
  CGridCtrl grid;
  QFont large = grid.font();
  large.setPixelSize(large.pixelSize() * 2);  // a font set after the grid was made
  grid.setFont(large);
  grid.SetColumns({"Code", "Layer", "Used"});
  grid.InsertRow({"FENCE", "FENCES", "Used codes only"});
  QPixmap picture(40, 40);
  picture.fill(Qt::black);
  grid.SetItemPicture(1, 0, picture);
  grid.SetCheckCell(1, 2, true);
  grid.AutoSizeColumns();
  const QFontMetrics metrics(large);
  EXPECT_GE(grid.columnWidth(0), picture.width() + metrics.horizontalAdvance("FENCE"));
  EXPECT_GE(grid.columnWidth(1), metrics.horizontalAdvance("FENCES"));
  EXPECT_GE(grid.columnWidth(2), metrics.horizontalAdvance("Used codes only") + metrics.height());  // and its box
}

TEST(ProgressWindow, ShowsTheJobsLastNoticeAndPassesCancel) {
  CProgressWnd window(QStringLiteral("Importing points"));
  QTimer::singleShot(0, &window, &CProgressWnd::Cancel);  // the user's tap, once the window runs
  window.Run([&](IProgress& progress) {
    progress.SetText(QStringLiteral("Line 1"));
    progress.SetText(QStringLiteral("Line 200"));
    progress.SetFraction(0.5);
    while (!progress.IsCancelled()) Clock::SleepFor(std::chrono::milliseconds(1));
  });
  EXPECT_EQ(window.Text(), "Line 200");
  EXPECT_EQ(window.Percent(), 50);
  EXPECT_TRUE(window.IsCancelled());
}

TEST(ProgressWindow, AJobCancelsThroughItsProgressAndTheWindowFollowsOnItsOwnThread) {
  CProgressWnd window(QStringLiteral("Connecting"));
  QSignalSpy cancelled(&window, &CProgressWnd::Cancelled);
  Qt::HANDLE signalThread = nullptr;
  QObject::connect(&window, &CProgressWnd::Cancelled, [&] { signalThread = QThread::currentThreadId(); });
  // A choice the user turned down inside the job ends it as the Cancel button would.
  window.Run([](IProgress& progress) { progress.Cancel(); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.IsCancelled());
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(signalThread, QThread::currentThreadId());
  window.Cancel();
  QCoreApplication::processEvents();
  EXPECT_EQ(cancelled.count(), 1);
}

TEST(Theme, EachDisplayThemeSetsTheFacesFillsAndEdgesAndTheScreensGetThem) {
  const struct {
    int theme;
    QColor face, fillA, fillB;
  } cases[] = {
      {1, QColor(0xFF, 0xFF, 0xFF), QColor(0xF5, 0xF5, 0xFF), QColor(0xFF, 0xFF, 0xFF)},
      {2, QColor(0xAC, 0xA8, 0x99), QColor(0xD6, 0xD3, 0xCD), QColor(0xEC, 0xE9, 0xD8)},
      {3, QColor(0x7A, 0x96, 0xDF), QColor(0xFF, 0xFF, 0xFF), QColor(0xD8, 0xE0, 0xF5)},
      {0, QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8)},
      {7, QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8), QColor(0xEC, 0xE9, 0xD8)},
  };
  for (const auto& [number, face, fillA, fillB] : cases) {
    theme::SetDisplayTheme(number);
    EXPECT_EQ(theme::kSurface, face) << number;
    EXPECT_EQ(theme::kHeaderStart, fillA) << number;
    EXPECT_EQ(theme::kHeaderEnd, fillB) << number;
  }
  EXPECT_EQ(theme::kBorder, QColor(0xAC, 0xA8, 0x99)) << "the standard theme's edges";
  theme::SetDisplayTheme(2);
  theme::Apply(*qApp);
  EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(0xAC, 0xA8, 0x99));
  theme::SetDisplayTheme(0);
  theme::Apply(*qApp);
}
