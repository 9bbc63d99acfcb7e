#include "data/ui/raw_file_editor.h"

#include "data/point_store.h"
#include "landxml/cgpoint_qv.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "support/screen_driver.h"
#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "processing_job.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

namespace {

class EditorHost : public IRawEditorHost {
 public:
  QString NextPointName() const override { return QStringLiteral("17"); }
  void SetNextPointName(const QString& name) override { given = name; }
  QWidget* CreatePreview(QWidget* parent) override { return preview = new QWidget(parent); }
  void ShowRecordPoints(const RawRecordPoints& points) override { shown << points.point.name; }
  void EditorClosed() override { closed = true; }
  QString given;
  QWidget* preview = nullptr;
  QStringList shown;
  bool closed = false;
};

/// A tap: the button's command goes out once the click has run to its end.
void Tap(QAbstractButton* button) {
  button->click();
  QCoreApplication::processEvents();
}

QStringList Lines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

struct RawEditor : testing::Test, ProcessingJob {
  EditorHost host;
  QString path;

  void SetUp() override {
    path = folder.filePath("Site.raw");
    ASSERT_NO_FATAL_FAILURE(OpenProcessingJob());
    for (const char* line : {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0", "SP,PN1,N 5000.0000,E 1000.0000,EL100.0000,--",
                             "SP,PN2,N 5100.0000,E 1000.0000,EL100.0000,--", "LS,HI1.500,HR1.500",
                             "BK,OP1,BP2,BS0.00000,BC0.00000", "SS,OP1,FP3,AR90.30000,ZE90.00000,SD100.0000,--FENCE"})
      EXPECT_EQ(raw.WriteLine(QString::fromLatin1(line)), 1);
    ASSERT_EQ(raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute), {}, 1), 1);
  }
};

TEST_F(RawEditor, ACorrectedRodHeightIsSavedBehindABackupAndMovesThePointWhenProcessed) {
  const lx::CgPointQV* shot = store.FindPoint("3");
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->getNorthing(), 4999.1273, 1e-4);
  EXPECT_NEAR(shot->getEasting(), 1099.9962, 1e-4);
  EXPECT_NEAR(shot->getElevation(), 100, 1e-4);
  const QStringList before = Lines(path);

  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  EXPECT_EQ(editor.GetLineCount(), 6);
  EXPECT_EQ(editor.SelectedRow(), 5);
  EXPECT_EQ(editor.RecordField()->text(), before[5]);
  EXPECT_EQ(host.shown.value(0), "3");
  EXPECT_FALSE(editor.ExtraButton()->isEnabled());

  editor.SelectRow(3);
  editor.OnCommand(CRawToolbar::kEdit);
  ASSERT_EQ(editor.CurrentOperation(), CRawToolbar::Operation::Replace);
  EXPECT_FALSE(editor.LineList()->isEnabled());
  editor.RecordField()->setText("LS,HI1.500,HR2.000");
  driver.Expect("Raw File Editor", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("line 4")) << screen.Message().toStdString();
    screen.Tap("Yes");
  });
  editor.OnCommand(CRawToolbar::kApply);
  driver.Finish();
  EXPECT_EQ(editor.CurrentOperation(), CRawToolbar::Operation::None);

  const QStringList after = Lines(path);
  ASSERT_EQ(after.size(), 7);
  EXPECT_EQ(after[3], "--Record edited, it was: LS,HI1.500,HR1.500");
  EXPECT_EQ(after[4], "LS,HI1.500,HR2.000");
  EXPECT_EQ(Lines(folder.filePath("Site_bak1.raw")), before);
  EXPECT_NEAR(store.FindPoint("3")->getElevation(), 100, 1e-4);  // nothing moves before processing

  ASSERT_TRUE(editor.ExtraButton()->isEnabled());
  Tap(editor.ExtraButton());
  EXPECT_NEAR(store.FindPoint("3")->getElevation(), 99.5, 1e-4);
  EXPECT_FALSE(editor.ExtraButton()->isEnabled());

  Tap(editor.CancelButton());
  EXPECT_EQ(host.given, "17");
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(editor.GetLineCount(), 0);
}

TEST_F(RawEditor, AProcessThatCouldNotReadTheFileIsNotTakenForSuccess) {
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  editor.SelectRow(3);
  editor.OnCommand(CRawToolbar::kEdit);
  editor.RecordField()->setText("LS,HI1.500,HR2.000");
  driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("Yes"); });
  editor.OnCommand(CRawToolbar::kApply);
  ASSERT_TRUE(editor.IsModified());
  // A folder in place of the raw file: it can't be opened to be processed.
  raw.SetPath(folder.path());
  driver.Expect("Raw File Editor", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains(folder.path())) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  Tap(editor.ExtraButton());
  driver.Finish();
  EXPECT_TRUE(editor.IsModified());
  EXPECT_TRUE(editor.ExtraButton()->isEnabled()) << "the edit is still to be processed";
  EXPECT_NEAR(store.FindPoint("3")->getElevation(), 100, 1e-4);
  raw.SetPath(path);
  Tap(editor.CancelButton());
}

TEST_F(RawEditor, HeightsAndNotesAreInsertedWhereAskedAndANoLeavesTheFile) {
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();

  // A new LS record starts as the nearest one above; without one, as zero heights.
  editor.SelectRow(5);
  editor.OnCommand(CRawToolbar::kInsertHeights);
  EXPECT_EQ(editor.RecordField()->text(), "LS,HI1.500,HR1.500");
  editor.OnCommand(CRawToolbar::kCancelEdit);
  editor.SelectRow(1);
  editor.OnCommand(CRawToolbar::kInsertHeights);
  EXPECT_EQ(editor.RecordField()->text(), "LS,HI0.000,HR0.000");
  editor.RecordField()->setText("LS,HI1.600,HR0.000");
  driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("No"); });
  editor.OnCommand(CRawToolbar::kApply);
  EXPECT_EQ(Lines(path).size(), 6);
  EXPECT_FALSE(QFile::exists(folder.filePath("Site_bak1.raw")));

  // A note gets its "--" unless it has one; an added note is selected.
  editor.SelectRow(1);
  editor.OnCommand(CRawToolbar::kInsertComment);
  editor.RecordField()->setText("checked the tripod");
  driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("Yes"); });
  editor.OnCommand(CRawToolbar::kApply);
  editor.OnCommand(CRawToolbar::kAppendComment);
  editor.RecordField()->setText("--end of day");
  driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("Yes"); });
  editor.OnCommand(CRawToolbar::kApply);
  driver.Finish();
  const QStringList lines = Lines(path);
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[1], "--checked the tripod");
  EXPECT_EQ(lines[7], "--end of day");
  EXPECT_EQ(editor.SelectedRow(), 7);
  EXPECT_FALSE(editor.ExtraButton()->isEnabled());  // notes change no point
}

TEST_F(RawEditor, CheckingASetupOrHeightRecordAnsweredNoLeavesTheSetupAndHeights) {
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  ASSERT_DOUBLE_EQ(raw.LastTargetHeight(), 1.5);
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  const struct {
    int row;
    const char* edited;
  } cases[] = {{4, "BK,OP2,BP1,BS0.00000,BC0.00000"}, {3, "LS,HI1.700,HR2.300"}};
  for (const auto& [row, edited] : cases) {
    editor.SelectRow(row);
    editor.OnCommand(CRawToolbar::kEdit);
    editor.RecordField()->setText(edited);
    driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("No"); });
    editor.OnCommand(CRawToolbar::kApply);
    EXPECT_EQ(setup.OccupiedName(), "1") << edited;
    EXPECT_EQ(setup.BacksightName(), "2") << edited;
    EXPECT_DOUBLE_EQ(raw.LastInstrumentHeight(), 1.5) << edited;
    EXPECT_DOUBLE_EQ(raw.LastTargetHeight(), 1.5) << edited;
  }
  driver.Finish();
  EXPECT_EQ(Lines(path).size(), 6);
  Tap(editor.CancelButton());
}

TEST_F(RawEditor, TheMapLiesBesideTheListOnAWideEditorAndBelowItOnATallOne) {
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  ASSERT_NE(host.preview, nullptr);
  EXPECT_FALSE(host.preview->isVisibleTo(&editor));
  Tap(editor.OkButton());
  ASSERT_TRUE(editor.IsMapShown());
  EXPECT_FALSE(editor.RecordField()->isVisibleTo(&editor));
  for (const QSize size : {QSize(800, 480), QSize(320, 480)}) {
    editor.resize(size);
    QCoreApplication::processEvents();
    const QRect list = editor.LineList()->geometry();
    const QRect map = host.preview->geometry();
    const bool wide = size.width() > size.height();
    EXPECT_EQ(wide ? map.left() > list.right() : map.top() > list.bottom(), true) << size.width();
    EXPECT_NEAR(wide ? map.width() : map.height(), wide ? list.width() : list.height(), 8) << "halves";
  }
  Tap(editor.OkButton());
  EXPECT_FALSE(host.preview->isVisibleTo(&editor));
  Tap(editor.CancelButton());
}

TEST_F(RawEditor, ARecordThatCantBeReadKeepsTheEditOpen) {
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  editor.SelectRow(5);
  editor.OnCommand(CRawToolbar::kEdit);
  editor.RecordField()->setText("SS,OP1,FP3,ARxyz,ZE90.00000,SD100.0000,--FENCE");
  driver.Expect("Raw File Editor", [](Screen& screen) {
    EXPECT_EQ(screen.Message(), "The record can't be read as it stands. Check its fields and apply again.");
    screen.Tap("OK");
  });
  editor.OnCommand(CRawToolbar::kApply);
  driver.Finish();
  EXPECT_EQ(editor.CurrentOperation(), CRawToolbar::Operation::Replace);
  EXPECT_EQ(Lines(path).size(), 6);
  editor.OnCommand(CRawToolbar::kCancelEdit);
  Tap(editor.CancelButton());
}

TEST_F(RawEditor, ARecordLongerThanTheTypingLimitIsEditedWhole) {
  const QString comment = QString(300, 'x');
  const QString longShot = "SS,OP1,FP4,AR10.00000,ZE90.00000,SD50.0000,--" + comment;
  ASSERT_EQ(raw.WriteLine(longShot), 1);
  ScreenDriver driver;
  driver.Expect("Raw File Editor", [](Screen&) {});
  CRawToolbar editor(raw, host);
  editor.LoadRawFile();
  ASSERT_EQ(editor.SelectedRow(), 6);
  EXPECT_EQ(editor.RecordField()->text(), longShot);
  editor.OnCommand(CRawToolbar::kEdit);
  QString corrected = editor.RecordField()->text();
  corrected.replace("SD50.0000", "SD50.5000");
  editor.RecordField()->setText(corrected);
  driver.Expect("Raw File Editor", [](Screen& screen) { screen.Tap("Yes"); });
  editor.OnCommand(CRawToolbar::kApply);
  driver.Finish();
  const QStringList after = Lines(path);
  ASSERT_EQ(after.size(), 8);
  EXPECT_EQ(after[7], "SS,OP1,FP4,AR10.00000,ZE90.00000,SD50.5000,--" + comment);
  Tap(editor.CancelButton());
}

}  // namespace
