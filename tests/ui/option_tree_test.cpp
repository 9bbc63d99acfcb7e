#include "ui/option_tree.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/option_tree_items.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <set>
#include <utility>
#include <vector>

namespace {

/// Records the notifications; vetoes the codes in `veto`.
class Target : public IOptionTreeTarget {
 public:
  long OnOptionTreeNotify(int code, COptionTreeItem* item) override {
    notices.emplace_back(code, item);
    return veto.count(code) ? 1 : 0;
  }
  [[nodiscard]] int Count(int code) const {
    int n = 0;
    for (const auto& notice : notices) n += notice.first == code;
    return n;
  }
  std::vector<std::pair<int, COptionTreeItem*>> notices;
  std::set<int> veto;
};

/// A tree 300 x 400 with a category "Units" holding a plain group row, a static row, a read-only edit, an
/// edit, a check box and a combo box, and a second category "Display".
class OptionTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    CHiDpi::Program().SetScale(1);
    window.resize(300, 400);
    tree = new COptionTree(&window);
    tree->setGeometry(0, 0, 300, 400);
    tree->Create(kShadedMargin | kShadedCategories, 2578);
    tree->SetNotify(true, &target);
    units = tree->InsertItem(new COptionTreeItem, nullptr, "Units");
    group = tree->InsertItem(new COptionTreeItem, units, "Group");
    staticRow = tree->Insert(new COptionTreeItemStatic, units, "Version");
    staticRow->CreateStaticItem(0);
    staticRow->SetStaticText("7.2");
    locked = tree->Insert(new COptionTreeItemEdit, units, "Locked");
    locked->CreateEditItem(0);
    locked->SetReadOnly(true);
    height = tree->Insert(new COptionTreeItemEdit, units, "Target height");
    height->CreateEditItem(0);
    height->SetEditDouble(1.5, 3);
    check = tree->Insert(new COptionTreeItemCheckBox, units, "Store raw");
    check->CreateCheckBoxItem(false, kShowCheck);
    combo = tree->Insert(new COptionTreeItemComboBox, units, "Distance unit");
    combo->CreateComboItem();
    combo->AddItem("Metres", 2);
    combo->AddItem("US feet", 1);
    display = tree->InsertItem(new COptionTreeItem, nullptr, "Display");
    units->Expand(true);
    window.show();
    tree->LayoutRows();
    target.notices.clear();
  }
  QPoint ValuePoint(COptionTreeItem* item) {
    tree->LayoutRows();
    return {tree->GetColumn() + 40, item->GetLocation().y() - tree->GetOrigin() + 5};
  }
  void Tap(const QPoint& point) { QTest::mouseClick(tree->List(), Qt::LeftButton, {}, point); }
  void Key(int key) { QTest::keyClick(tree->List(), static_cast<Qt::Key>(key)); }

  QWidget window;
  Target target;
  COptionTree* tree;
  COptionTreeItem *units, *group, *display;
  COptionTreeItemStatic* staticRow;
  COptionTreeItemEdit *locked, *height;
  COptionTreeItemCheckBox* check;
  COptionTreeItemComboBox* combo;
};

}  // namespace

TEST_F(OptionTreeTest, NumbersItemsFromOneAndAgainFromTwoAfterDeletingAll) {
  EXPECT_EQ(units->GetCtrlID(), 1);
  EXPECT_EQ(display->GetCtrlID(), 8);
  EXPECT_EQ(tree->InsertItem(nullptr, nullptr, "none"), nullptr);
  tree->DeleteAllItems();
  EXPECT_EQ(tree->InsertItem(new COptionTreeItem, nullptr, "Again")->GetCtrlID(), 2);
}

TEST_F(OptionTreeTest, TapsOnLabelsOpenAndCloseButNeverSelect) {
  Tap(QPoint(30, display->GetLocation().y() + 5));  // a category without children
  EXPECT_FALSE(display->IsSelected());
  Tap(QPoint(30, 5));  // the category "Units" closes
  EXPECT_FALSE(units->IsExpanded());
  EXPECT_EQ(target.Count(kItemExpanding), 1);
  EXPECT_EQ(tree->GetFocusedItem(), nullptr);
  target.veto = {kItemExpanding};
  Tap(QPoint(30, 5));
  EXPECT_FALSE(units->IsExpanded());  // vetoed
}

TEST_F(OptionTreeTest, AValueTapSelectsFocusesAndActivatesUnlessVetoed) {
  Tap(ValuePoint(height));
  EXPECT_TRUE(height->IsSelected());
  EXPECT_EQ(tree->GetFocusedItem(), height);
  EXPECT_TRUE(height->IsActivated());
  EXPECT_TRUE(height->Editor()->isVisible());
  EXPECT_EQ(target.Count(kItemClicked), 1);
  EXPECT_EQ(target.Count(kFocusChanged), 1);

  target.veto = {kItemActivating};
  Tap(ValuePoint(combo));
  EXPECT_TRUE(combo->IsSelected());
  EXPECT_FALSE(combo->IsActivated());

  Tap(ValuePoint(locked));  // read-only: selected, never activated
  EXPECT_FALSE(locked->IsActivated());

  target.notices.clear();
  Tap(QPoint(100, 390));  // below the last row
  EXPECT_EQ(tree->GetFocusedItem(), nullptr);
  EXPECT_EQ(target.Count(kFocusChanged), 1);
  EXPECT_EQ(target.notices.back().second, nullptr);
}

TEST_F(OptionTreeTest, KeysMoveDownOverPlainAndReadOnlyRowsButUpOverEveryRow) {
  tree->SetFocusedItem(staticRow);
  Key(Qt::Key_Down);
  EXPECT_EQ(tree->GetFocusedItem(), height);  // skips the read-only edit
  Key(Qt::Key_Up);
  EXPECT_EQ(tree->GetFocusedItem(), locked);  // Up takes any row
  tree->SetFocusedItem(combo);
  target.notices.clear();
  Key(Qt::Key_Down);  // the last selectable row: nothing moves, nothing is said
  EXPECT_EQ(tree->GetFocusedItem(), combo);
  EXPECT_EQ(target.Count(kFocusChanged), 0);
  tree->SetFocusedItem(units);
  Key(Qt::Key_Up);
  EXPECT_EQ(tree->GetFocusedItem(), units);

  Key(Qt::Key_Left);  // an expanded item closes
  EXPECT_FALSE(units->IsExpanded());
  Key(Qt::Key_Right);
  EXPECT_TRUE(units->IsExpanded());
  tree->SetFocusedItem(group);
  Key(Qt::Key_Left);  // without children Left is Up
  EXPECT_EQ(tree->GetFocusedItem(), units);
}

TEST_F(OptionTreeTest, AnEditCommitsEveryTimeItIsLeftAndMovesWithTheArrowKeys) {
  Tap(ValuePoint(height));
  auto* edit = qobject_cast<QLineEdit*>(height->Editor());
  ASSERT_NE(edit, nullptr);
  window.activateWindow();
  QCoreApplication::processEvents();
  edit->setFocus();
  QTest::keyClicks(edit, "1.8");
  QTest::keyClick(edit, Qt::Key_Right);  // at the end of the text: the next row
  EXPECT_EQ(tree->GetFocusedItem(), check);
  EXPECT_EQ(target.Count(kItemChanged), 2);  // the edit, and the check box that the selection committed
  EXPECT_EQ(height->GetEditDouble(), 1.8);

  Tap(ValuePoint(height));
  target.notices.clear();  // the tap took the focus from the check box, which committed
  edit->setFocus();
  edit->setCursorPosition(0);
  QTest::keyClick(edit, Qt::Key_Left);  // at position 0: the previous row, unchanged text still commits
  EXPECT_EQ(tree->GetFocusedItem(), locked);
  EXPECT_EQ(target.Count(kItemChanged), 1);
}

TEST_F(OptionTreeTest, PickingAnotherComboEntryCommitsAtOnce) {
  Tap(ValuePoint(combo));
  ASSERT_TRUE(combo->Combo()->isVisible());
  target.notices.clear();  // the first selection commits the check box once, as it always has
  combo->Combo()->setCurrentIndex(1);
  emit combo->Combo()->activated(1);  // the user's pick in the list
  EXPECT_FALSE(combo->Combo()->isVisible());
  EXPECT_EQ(target.Count(kItemChanged), 1);
  EXPECT_EQ(combo->GetSelectedData(), 1);
}

TEST_F(OptionTreeTest, HiddenChildrenTakeNoRoomAndCannotBeHit) {
  const int before = tree->TotalHeight();
  check->SetHidden(true);
  EXPECT_EQ(tree->TotalHeight(), before - check->GetItemHeight());
  tree->LayoutRows();
  EXPECT_FALSE(tree->IsItemVisible(check));
  display->SetHidden(true);  // a hidden category is still drawn
  tree->LayoutRows();
  EXPECT_TRUE(tree->IsItemVisible(display));
}

TEST_F(OptionTreeTest, DeletingTheFocusedItemClearsTheFocusSilently) {
  tree->SetFocusedItem(height);
  target.notices.clear();
  tree->DeleteItem(height);
  EXPECT_EQ(tree->GetFocusedItem(), nullptr);
  EXPECT_EQ(target.Count(kFocusChanged), 0);
  EXPECT_EQ(target.Count(kItemDeleted), 1);
}

TEST_F(OptionTreeTest, TheColumnKeepsItsLimits) {
  const int s16 = 16;
  tree->SetColumn(0);
  EXPECT_EQ(tree->GetColumn(), s16);
  tree->SetColumn(1000);
  EXPECT_EQ(tree->GetColumn(), tree->List()->ClientRect().width() - s16);
  QTest::mousePress(tree->List(), Qt::LeftButton, {}, ValuePoint(height) - QPoint(40, 0));
  EXPECT_TRUE(tree->List()->IsDragging());
  QTest::mouseRelease(tree->List(), Qt::LeftButton, {}, QPoint(2, 20));
  EXPECT_EQ(tree->GetColumn(), s16 + 25);
}

TEST_F(OptionTreeTest, AFittedColumnLeavesTheWidestValueItsRoomAndTheLabelsGiveWay) {
  ASSERT_TRUE(tree->AutoSizeColumn());
  const int labelsOwn = tree->GetColumn();
  // A label as wide as the tree would push every value out; the value's own width is kept.
  auto* solution = tree->Insert(new COptionTreeItemComboBox, units, "Horizontal standard deviation at most");
  solution->CreateComboItem();
  solution->AddItem("Autonomous", 8);
  solution->SelectByData(8, true);
  tree->LayoutRows();
  ASSERT_TRUE(tree->AutoSizeColumn());
  const int client = tree->List()->ClientRect().width();
  EXPECT_GE(client - tree->GetColumn(), QFontMetrics(theme::BodyFont()).horizontalAdvance("Autonomous") + 5)
      << "the value reads whole";
  EXPECT_GE(tree->GetColumn(), client / 2);
  // With short labels again the column is the labels' own.
  tree->DeleteItem(solution);
  tree->LayoutRows();
  ASSERT_TRUE(tree->AutoSizeColumn());
  EXPECT_EQ(tree->GetColumn(), labelsOwn);
}

TEST_F(OptionTreeTest, ScrollingStaysAtTheTopWhenEveryRowFits) {
  tree->ExpandAllChildren(units);
  EXPECT_EQ(tree->GetOrigin(), 0);
  for (int i = 0; i < 40; ++i) tree->Insert(new COptionTreeItemStatic, display, QString("Row %1").arg(i));
  display->Expand(true);
  tree->EnsureVisible(tree->GetRootItem()->GetChild()->GetSibling()->GetChild()->GetSibling());
  tree->List()->Scroll(100000);
  EXPECT_EQ(tree->GetOrigin(), tree->TotalHeight() - tree->PageHeight());
}

TEST_F(OptionTreeTest, LongLabelsEndInDotsAndKeepTheirFirstCharacter) {
  const QFontMetrics metrics(QApplication::font());
  EXPECT_EQ(ShortenLabel("Height", metrics, 500), "Height");
  const QString cut = ShortenLabel("Instrument height above the mark", metrics, 80);
  EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(cut), 80);
  EXPECT_EQ(ShortenLabel("Instrument", metrics, 2), "I...");
}

TEST(OptionTreeItems, EditNumbersAndMasksAsTheScreensExpect) {
  CHiDpi::Program().SetScale(1);
  COptionTreeItemEdit outside;
  EXPECT_FALSE(outside.CreateEditItem(0));  // not in a tree
  EXPECT_EQ(outside.GetEditInt(), std::nullopt);

  COptionTree tree;
  tree.resize(300, 200);
  tree.Create(0, 2578);
  auto* category = tree.InsertItem(new COptionTreeItem, nullptr, "Link");
  auto* edit = tree.Insert(new COptionTreeItemEdit, category, "Port");
  ASSERT_TRUE(edit->CreateEditItem(0));
  edit->SetEditLong(0);
  EXPECT_EQ(edit->GetEditText(), "");
  EXPECT_EQ(edit->GetEditInt(), std::nullopt) << "an empty field is no number";
  edit->SetEditDouble(1.23456, 2);
  EXPECT_EQ(edit->GetEditText(), "1.23");
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"-3.5", -3.5},          {"1e-3", 0.001},        {"12abc", std::nullopt}, {"abc", std::nullopt},
               {"2,5", std::nullopt},   {"nan", std::nullopt},  {"inf", std::nullopt},   {"-infinity", std::nullopt},
               {"1e999", std::nullopt}, {"1.2.3", std::nullopt}};
  for (const auto& [typed, value] : cases) {
    edit->SetEditText(typed);
    EXPECT_EQ(edit->GetEditDouble(), value) << typed;
  }
  edit->SetEditText("12");
  EXPECT_EQ(edit->GetEditInt(), 12);
  for (const char* typed : {"1.5", "1e1", "99999999999"}) {
    edit->SetEditText(typed);
    EXPECT_EQ(edit->GetEditInt(), std::nullopt) << typed;
  }
  auto* password = tree.Insert(new COptionTreeItemEdit, category, "Password");
  password->CreateEditItem(kPassword);
  password->SetEditText("abcde");
  EXPECT_EQ(qobject_cast<QLineEdit*>(password->Editor())->echoMode(), QLineEdit::Password);
  auto* notes = tree.Insert(new COptionTreeItemEdit, category, "Notes");
  notes->CreateEditItem(kMultiLine);
  EXPECT_EQ(notes->GetItemHeight(), 75);

  auto* check = tree.Insert(new COptionTreeItemCheckBox, category, "Use");
  EXPECT_TRUE(check->CreateCheckBoxItem(false, kShowCheck));
  EXPECT_FALSE(check->CreateCheckBoxItem(true, kShowCheck));  // a second button is refused
  check->ShowEditor();
  check->TapButton(QPoint(200, 10));  // right of the square, without the text option: nothing
  EXPECT_FALSE(check->GetCheck());
  check->TapButton(QPoint(5, 8));
  EXPECT_TRUE(check->GetCheck());

  auto* combo = tree.Insert(new COptionTreeItemComboBox, category, "Baud");
  combo->CreateComboItem();
  combo->AddItem("5", 5);
  combo->AddItem("9", 9);
  combo->SelectByData(7, false);
  EXPECT_EQ(combo->GetSelectedData(), 5);  // both are 2 away: the first wins
  combo->SelectByData(8, true);
  EXPECT_EQ(combo->GetSelectedData(), 5);
  // A second list replaces the first, which goes (its address may come back for the new one).
  const QPointer<CComboEx> first = combo->Combo();
  combo->CreateComboItem();
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(combo->Combo(), nullptr);
}
