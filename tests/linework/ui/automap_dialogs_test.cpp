#include "linework/ui/automap_dialogs.h"

#include "data/ui/texts.h"
#include "landxml/point_texts.h"
#include "linework/figures.h"
#include "linework/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Answering : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString& question, const QString&) override {
    asked << question;
    return answer;
  }
  QStringList told, asked;
  bool answer = true;
};

struct Host : IAutomapDialogsHost {
  QString DefaultAutomapPath() const override { return "/data/site/default.csv"; }
  void SetTopoDescription(const QString& code) override { topo = code; }
  void RestylePoints() override { ++restyled; }
  bool ActiveSurfaceBuilt() const override { return built; }
  void RebuildSurface() override { ++rebuilt; }
  QString topo;
  int restyled = 0, rebuilt = 0;
  bool built = false;
};

/// The field (from 1) of the library line of the code, as written in the file.
QString FieldOf(const QString& path, const QString& code, int column) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<no file>";
  for (const QString& line : QString::fromLatin1(file.readAll()).split(u'\n'))
    if (line.section(u',', 0, 0) == code) return line.section(u',', column - 1, column - 1);
  return "<no line>";
}

bool FileHolds(const QString& path, const QString& code) { return FieldOf(path, code, 1) == code; }

class AutomapDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.filePath("Site_automap.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kAutomapLibraryHeader);
    file.write("TREE,Tree,,,,,,,,,,0,TREES,,3\nTRAIL,Trail,,,,,,,,,,1,PATHS,,2\nFENCE,Fence,,,,,,,,,,1,FENCES\n");
    file.close();
    ASSERT_TRUE(library.OnOpenDocument(path));
  }
  CDlgAutomapList& List(Screen& screen) { return static_cast<CDlgAutomapList&>(screen.Dialog()); }
  CDlgAutomapAttr& Attr(Screen& screen) { return static_cast<CDlgAutomapAttr&>(screen.Dialog()); }

  QTemporaryDir dir;
  QString path;
  Answering prompt;
  CEdFcfDoc library{prompt};
  Host host;
  ScreenDriver driver;
};

TEST_F(AutomapDialogs, TypingCompletesTheFirstCodeInGridOrderAndBackspaceStopsCompleting) {
  driver.Expect("CDlgAutomapList", [this](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Codes: default.csv");
    ASSERT_EQ(screen.RowCount(), 3);
    EXPECT_EQ(screen.Row(1), (QStringList{"FENCE", "Fence", "FENCES"}));
    CEditEx* field = List(screen).CodeField();
    screen.TypeHere("tr");
    EXPECT_EQ(field->text(), "TRAIL");
    EXPECT_EQ(field->selectedText(), "AIL");
    EXPECT_EQ(List(screen).Grid()->GetSelectedRow(), 2);
    screen.TypeHere("e");
    EXPECT_EQ(field->text(), "TREE") << "typing over the completion narrows it";
    screen.Press(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "TRE") << "the marked part goes and nothing completes again";
    EXPECT_LE(List(screen).Grid()->GetSelectedRow(), 0);
    screen.TapRow(3);
    EXPECT_EQ(field->text(), "TREE");
    screen.Tap("OK");
  });
  CDlgAutomapList dialog(library, nullptr, prompt, host);
  EXPECT_EQ(dialog.RunWithCode(CLoadStr(text::NoDescription)), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.Code(), "TREE");
  EXPECT_EQ(host.topo, "TREE");
  EXPECT_TRUE(prompt.asked.isEmpty());
}

TEST_F(AutomapDialogs, TheListsCommandsAreInALargerTypeThanTheScreen) {
  int screenType = 0;
  std::vector<int> commandTypes;
  driver.Expect("CDlgAutomapList", [&](Screen& screen) {
    screenType = QFontInfo(screen.Dialog().font()).pixelSize();
    for (QPushButton* command : screen.Dialog().findChildren<QPushButton*>())
      commandTypes.push_back(QFontInfo(command->font()).pixelSize());
    screen.Dialog().close();
  });
  CDlgAutomapList dialog(library, nullptr, prompt, host);
  dialog.RunWithCode({});
  driver.Finish();
  ASSERT_EQ(commandTypes.size(), 3u) << "Add, Edit and Delete";
  for (int type : commandTypes) EXPECT_GE(type, screenType * 5 / 4);
}

TEST_F(AutomapDialogs, OkOnACodeTheLibraryLacksOffersToAddItWithItsLineAttributes) {
  driver.Expect("CDlgAutomapList", [this](Screen& screen) {
    CEditEx* field = List(screen).CodeField();
    field->setText("HEDGE");
    List(screen).SetEditLeft(true);
    screen.Tap("OK");
  });
  CDlgAutomapList dialog(library, nullptr, prompt, host);
  EXPECT_EQ(dialog.RunWithCode({}), IdOk);
  driver.Finish();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], "HEDGE" + CLoadStr(text::AutomapAddMissing));
  ASSERT_NE(library.Features().FindFeatureNotDefault("HEDGE"), nullptr);
  EXPECT_TRUE(FileHolds(path, "HEDGE"));
  EXPECT_EQ(FieldOf(path, "HEDGE", 13), "HEDGE") << "the new record's line layer";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString all = QString::fromLatin1(file.readAll());
  const QString line = all.mid(all.indexOf("HEDGE,")).section(u'\n', 0, 0);
  EXPECT_EQ(line.count(u','), 31) << "padded to 32 fields";
  EXPECT_EQ(host.topo, "HEDGE");
}

TEST_F(AutomapDialogs, AKeyReleasedAfterTheCodeEditLostTheFocusActsAsOk) {
  driver.Expect("CDlgAutomapList", [this](Screen& screen) {
    CEditEx* field = List(screen).CodeField();
    screen.Press(Qt::Key_Right);
    ASSERT_TRUE(screen.Dialog().isVisible()) << "keys in the code edit keep the dialog open";
    field->setText("HEDGE");
    List(screen).Grid()->setFocus();
    ASSERT_FALSE(field->hasFocus());
    screen.Press(Qt::Key_Right);
  });
  CDlgAutomapList dialog(library, nullptr, prompt, host);
  EXPECT_EQ(dialog.RunWithCode({}), IdOk);
  driver.Finish();
  EXPECT_EQ(prompt.asked, (QStringList{"HEDGE" + CLoadStr(text::AutomapAddMissing)}));
  EXPECT_NE(library.Features().FindFeatureNotDefault("HEDGE"), nullptr);
  EXPECT_EQ(host.topo, "HEDGE");
}

TEST_F(AutomapDialogs, AddThenCancelLeavesTheCodeNowhereAndAnExistingCodeIsRefused) {
  driver.Expect("CDlgAutomapList", [this](Screen& screen) {
    CDlgAutomapList& list = List(screen);
    QString next = "wall";
    list.askNewCode = [&next](QString& code) {
      code = next;
      return true;
    };
    // The attributes dialog writes the file before it is cancelled.
    list.runAttributes = [](AutomapObjectQV& entry) {
      entry.SaveDescription("Wall");
      return static_cast<int>(IdCancel);
    };
    list.OnCommand(CDlgAutomapList::kAdd);
    EXPECT_EQ(screen.RowCount(), 3);
    next = "fence";
    list.OnCommand(CDlgAutomapList::kAdd);
    next = "A,B";
    list.OnCommand(CDlgAutomapList::kAdd);
    screen.Tap("Cancel");
  });
  CDlgAutomapList dialog(library, nullptr, prompt, host);
  EXPECT_EQ(dialog.RunWithCode({}), IdCancel);
  driver.Finish();
  EXPECT_EQ(library.Features().FindFeatureNotDefault("WALL"), nullptr);
  EXPECT_EQ(library.Automap().Find("WALL"), nullptr);
  EXPECT_FALSE(FileHolds(path, "WALL"));
  EXPECT_EQ(prompt.told, (QStringList{CLoadStr(text::AutomapCodeExists), CLoadStr(text::AutomapCodeRefused)}));
  EXPECT_TRUE(host.topo.isEmpty()) << "Cancel hands no code on";
}

TEST_F(AutomapDialogs, DeletingACodeGivesItsFiguresTheDefaultRecord) {
  CFigures figures(library.Features(), prompt);
  FEATURE_CONTROL* fence = library.Features().FindFeatureNotDefault("FENCE");
  auto figure = CFigures::NewFigure();
  figure->id = 1;
  figure->feature = fence;
  linear_info* f = figures.InsertFigure(std::move(figure), false);
  driver.Expect("CDlgAutomapList", [](Screen& screen) {
    screen.TapRow(1);
    screen.Tap(CLoadStr(text::AutomapDelete));
    EXPECT_EQ(screen.RowCount(), 2);
    screen.Tap("Cancel");
  });
  CDlgAutomapList dialog(library, &figures, prompt, host);
  dialog.RunWithCode({});
  driver.Finish();
  EXPECT_EQ(prompt.asked, QStringList{QSprintf(text::AutomapDeleteQuestion, "FENCE")});
  EXPECT_EQ(library.Features().FindFeatureNotDefault("FENCE"), nullptr);
  EXPECT_EQ(f->feature, library.Features().FindFeature({}));
  EXPECT_FALSE(FileHolds(path, "FENCE"));
  EXPECT_EQ(host.restyled, 1);
}

TEST_F(AutomapDialogs, TheUsedOnlyFilterShowsDrawnCodesAndStaysForTheRun) {
  library.Features().FindFeatureNotDefault("TREE")->pointSegment = 7;
  CDlgAutomapList::SetUsedOnly(false);
  driver.Expect("CDlgAutomapList", [](Screen& screen) {
    screen.Check(CLoadStr(text::AutomapUsedOnly), true);
    EXPECT_EQ(screen.RowCount(), 1);
    EXPECT_EQ(screen.Row(1)[0], "TREE");
    screen.Tap("Cancel");
  });
  driver.Expect("CDlgAutomapList", [](Screen& screen) {
    EXPECT_EQ(screen.RowCount(), 1) << "the filter is restored at the next opening";
    screen.Check(CLoadStr(text::AutomapUsedOnly), false);
    screen.Tap("Cancel");
  });
  CDlgAutomapList first(library, nullptr, prompt, host);
  first.RunWithCode({});
  CDlgAutomapList second(library, nullptr, prompt, host);
  second.RunWithCode({});
  driver.Finish();
  EXPECT_FALSE(CDlgAutomapList::UsedOnly());
}

TEST_F(AutomapDialogs, AttributeChangesGoIntoTheRecordAndTheFileAtOnce) {
  AutomapObjectQV* tree = library.Automap().Find("TREE");
  ASSERT_NE(tree, nullptr);
  host.built = true;
  driver.Expect("CDlgAutomapAttr", [this](Screen& screen) {
    CDlgAutomapAttr& attr = Attr(screen);
    EXPECT_EQ(screen.Title(), CLoadStr(text::AutomapAttributesTitle) + "TREE");
    attr.StartPick(CDlgAutomapAttr::kPickSymbol);
    EXPECT_EQ(attr.Picker()->count(), 27);
    attr.ApplyPick(5);
    EXPECT_EQ(attr.Mode(), CDlgAutomapAttr::kNoPick);
    attr.StartPick(CDlgAutomapAttr::kPickLineColour);
    EXPECT_EQ(attr.Picker()->count(), 255);
    attr.ApplyPick(4);
    screen.Check(CLoadStr(text::AutomapConnect), true);
    screen.Check(CLoadStr(text::AutomapKeepOutOfSurfaces), true);
    attr.SizeField()->setText("12");
    attr.DescriptionField()->setText("Tree, big");
    screen.Tap("OK");
    EXPECT_EQ(prompt.told, QStringList{CLoadStr(text::AutomapTextRefused)}) << "a comma would shift the columns";
    attr.DescriptionField()->setText("Big tree");
    screen.Tap("OK");
  });
  CDlgAutomapAttr dialog(library.Automap(), prompt, host);
  EXPECT_EQ(dialog.RunForEntry(*tree), IdOk);
  driver.Finish();
  const FEATURE_CONTROL* feature = tree->GetFeature();
  EXPECT_EQ(feature->symbol, 5);
  EXPECT_EQ(FieldOf(path, "TREE", 21), "5");
  EXPECT_EQ(feature->lineColor, 4);
  EXPECT_EQ(FieldOf(path, "TREE", 15), "4");
  EXPECT_TRUE(feature->Connects());
  EXPECT_EQ(FieldOf(path, "TREE", 12), "1");
  EXPECT_EQ(FieldOf(path, "TREE", 17), "1") << "an empty LINES column says straight, so it reads back straight";
  EXPECT_EQ(feature->dtmFlag, 1);
  EXPECT_EQ(FieldOf(path, "TREE", 24), "1");
  EXPECT_EQ(host.rebuilt, 1);
  EXPECT_NE(feature->symSize, 12.0f);
  EXPECT_EQ(FieldOf(path, "TREE", 2), "Big tree");

  // A size in range is applied and written.
  driver.Expect("CDlgAutomapAttr", [this](Screen& screen) {
    Attr(screen).SizeField()->setText("0.75");
    screen.Tap("OK");
  });
  CDlgAutomapAttr again(library.Automap(), prompt, host);
  again.RunForEntry(*tree);
  driver.Finish();
  EXPECT_FLOAT_EQ(feature->symSize, 0.75f);
  EXPECT_EQ(FieldOf(path, "TREE", 22).toDouble(), 0.75);

  CEdFcfDoc reread(prompt);
  ASSERT_TRUE(reread.OnOpenDocument(path));
  EXPECT_EQ(reread.Features().FindFeatureNotDefault("TREE")->curved, 0);
}

// Each pick and check writes the file at once and shows the code again; the size, description and layer
// typed before it are not yet taken, and stay for OK.
TEST_F(AutomapDialogs, WhatIsTypedStaysWhenAPickOrACheckComesBeforeOk) {
  AutomapObjectQV* tree = library.Automap().Find("TREE");
  ASSERT_NE(tree, nullptr);
  driver.Expect("CDlgAutomapAttr", [this](Screen& screen) {
    CDlgAutomapAttr& attr = Attr(screen);
    screen.Type(CLoadStr(text::AutomapSize), "0.75");
    screen.Type(CLoadStr(text::AutomapDescription), "Big tree");
    auto* layer = static_cast<CComboEx*>(screen.Field(CLoadStr(text::AutomapLayer)));
    ASSERT_NE(layer, nullptr);
    layer->setCurrentText("HEDGES");
    screen.Check(CLoadStr(text::AutomapConnect), true);
    screen.Check(CLoadStr(text::AutomapKeepOutOfSurfaces), true);
    attr.StartPick(CDlgAutomapAttr::kPickSymbolColour);
    attr.ApplyPick(3);
    EXPECT_EQ(attr.SizeField()->text(), "0.75");
    EXPECT_EQ(attr.DescriptionField()->text(), "Big tree");
    EXPECT_EQ(layer->currentText(), "HEDGES");
    screen.Tap("OK");
  });
  CDlgAutomapAttr dialog(library.Automap(), prompt, host);
  EXPECT_EQ(dialog.RunForEntry(*tree), IdOk);
  driver.Finish();
  const FEATURE_CONTROL* feature = tree->GetFeature();
  EXPECT_FLOAT_EQ(feature->symSize, 0.75f);
  EXPECT_EQ(FieldOf(path, "TREE", 2), "Big tree");
  EXPECT_EQ(feature->lineLayer, "HEDGES");
  EXPECT_TRUE(feature->Connects());
  EXPECT_EQ(feature->dtmFlag, 1);
  EXPECT_EQ(feature->symColor, 3);
}

}  // namespace
