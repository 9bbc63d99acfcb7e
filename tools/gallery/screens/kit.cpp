// The screen kit's own screens, and one screen of each kind of row it offers, filled with a believable job.

#include "gallery.h"

#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/progress_window.h"
#include "ui/combo.h"
#include "ui/dialog.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "ui/keypad.h"
#include "ui/option_tree.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "ui/text_viewer.h"
#include "ui/wait_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// A dialog of form rows: a point with its coordinates and code.
class FormSample : public CKWDialog {
  Q_OBJECT
 public:
  FormSample() {
    SetTitle(QStringLiteral("Edit Point"));
    SetHelpTopic(QStringLiteral("Lists_and_Fields.htm"));
    auto* form = AddForm();
    form->AddPointName({63990, "Point"})->SetText(QStringLiteral("1042"));
    form->AddDistance({63991, "Northing"})->SetText(QStringLiteral("5012.384"));
    form->AddDistance({63992, "Easting"})->SetText(QStringLiteral("2207.915"));
    form->AddDistance({63993, "Elevation"})->SetText(QStringLiteral("101.250"));
    form->AddText({63994, "Code"}, 20)->SetText(QStringLiteral("FENCE"));
    form->AddValue({63995, "Slope distance"}, QStringLiteral("m"))->setText(QStringLiteral("48.316"));
    form->AddCheck({63996, "Control point"});
  }
};

/// A dialog with a grid of stored points.
class GridSample : public CKWDialog {
  Q_OBJECT
 public:
  GridSample() {
    SetTitle(QStringLiteral("Points"));
    SetHelpTopic(QStringLiteral("Lists_and_Fields.htm"));
    SetButtonMode(ButtonMode::ThreeEqual);
    SetExtraButton(QStringLiteral("Find"), icon::ViewFile.id, icon::ViewFile.id);
    auto* grid = new CGridCtrl;
    grid->SetColumns({"Point", "Northing", "Easting", "Elevation", "Code"});
    const char* codes[] = {"CP", "FENCE", "TREE", "EDGE", "MH"};
    for (int i = 1; i <= 40; ++i)
      grid->InsertRow({QString::number(1000 + i), QString::number(5000 + i * 3.217, 'f', 3),
                       QString::number(2200 + i * 1.871, 'f', 3), QString::number(100 + i * 0.041, 'f', 3),
                       codes[i % 5]});
    grid->SetItemIcon(1, 0, icon::Ok.id);
    grid->AutoSizeColumns();
    grid->SetSelectedRow(3);
    SetMainGrid(grid);
  }
};

/// A settings page made of option rows.
class OptionTreeSample : public CKWDialog {
  Q_OBJECT
 public:
  OptionTreeSample() {
    SetTitle(QStringLiteral("Settings"));
    SetHelpTopic(QStringLiteral("Lists_and_Fields.htm"));
    auto* tree = new COptionTree;
    tree->Create(kShadedMargin | kShadedCategories, 2578);
    auto* units = tree->InsertItem(new COptionTreeItem, nullptr, QStringLiteral("Units"));
    auto* distance = tree->Insert(new COptionTreeItemComboBox, units, QStringLiteral("Distance"));
    distance->CreateComboItem();
    distance->AddItem(QStringLiteral("Metres"), 2);
    distance->AddItem(QStringLiteral("US survey feet"), 1);
    distance->SelectByData(2, true);
    auto* angle = tree->Insert(new COptionTreeItemComboBox, units, QStringLiteral("Angle"));
    angle->CreateComboItem();
    angle->AddItem(QStringLiteral("Degrees, minutes, seconds"), 0);
    angle->SelectByData(0, true);
    auto* decimals = tree->Insert(new COptionTreeItemEdit, units, QStringLiteral("Decimals"));
    decimals->CreateEditItem(kDigitsOnly);
    decimals->SetEditInt(3);
    auto* store = tree->InsertItem(new COptionTreeItem, nullptr, QStringLiteral("Storing points"));
    auto* raw = tree->Insert(new COptionTreeItemCheckBox, store, QStringLiteral("Write raw records"));
    raw->CreateCheckBoxItem(true, kShowCheck | kShowCheckText);
    auto* height = tree->Insert(new COptionTreeItemEdit, store, QStringLiteral("Target height"));
    height->CreateEditItem(0);
    height->SetEditDouble(1.8, 3);
    auto* version = tree->Insert(new COptionTreeItemStatic, store, QStringLiteral("Table version"));
    version->CreateStaticItem(0);
    version->SetStaticText(QStringLiteral("7"));
    tree->ExpandAllItems();
    SetMainGrid(tree);
  }
};

QString SampleCard() {
  static QTemporaryDir card;
  static const bool made = [] {
    QDir(card.path()).mkpath(QStringLiteral("Jobs/Bridge North"));
    QDir(card.path()).mkpath(QStringLiteral("Jobs/Bypass"));
    QDir(card.path()).mkpath(QStringLiteral("Maps"));
    for (const char* name : {"Bridge North.csv", "Control.csv", "Stakeout.txt", "Topo day 2.csv"}) {
      QFile file(card.path() + QStringLiteral("/Jobs/Bridge North/") + QLatin1String(name));
      if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(1500 + 700 * static_cast<int>(qstrlen(name)), '1'));
    }
    return true;
  }();
  (void)made;
  return card.path() + QLatin1Char('/');
}

}  // namespace

GALLERY_SCREEN(CPrompt) {
  CPrompt prompt(QStringLiteral("Delete Point"), 4);
  prompt.AskYesNo(QStringLiteral("Delete point 1042 and its raw records? This can't be undone."), false,
                  QStringLiteral("Don't ask again in this job"));
  return nullptr;
}

GALLERY_SCREEN(InputText) {
  CPrompt prompt(QStringLiteral("New Surface"), 4);
  prompt.InputText(QStringLiteral("Name of the new surface:"), QStringLiteral("Ground 2026-03"), 31);
  return nullptr;
}

GALLERY_SCREEN(CTextDlg) {
  CTextDlg viewer;
  QString report = QStringLiteral("Inverse 1001 .. 1042\n\n");
  report += QStringLiteral("Azimuth       123°45'12\"\nHorizontal    48.316 m\nSlope         48.402 m\n");
  report += QStringLiteral("Vertical      +2.871 m\nGrade         +5.94 %\n");
  viewer.ShowText(QStringLiteral("Inverse"), report, false, QStringLiteral("Show this report after every inverse"));
  return nullptr;
}

GALLERY_SCREEN(CKeyPadDlg) {
  CKeyPadDlg keypad;
  keypad.ShowKeypad(QStringLiteral("1042"), false);
  return nullptr;
}

GALLERY_SCREEN(CFileBrowseQV) {
  CFileBrowse browse;
  browse.Dialog()->SetRoot(SampleCard());
  browse.SetFlags(kBrowseOpen | kBrowseView);
  browse.SetFolder(SampleCard() + QStringLiteral("Jobs/Bridge North"));
  browse.SetFilter(QStringLiteral("*.csv,*.txt"));
  browse.SetTitle(QStringLiteral("Import Points"));
  browse.DoModal();
  return nullptr;
}

GALLERY_SCREEN(SaveFile) {
  CFileBrowse browse;
  browse.Dialog()->SetRoot(SampleCard());
  browse.SetFlags(kBrowseSave | kBrowseReplace);
  browse.SetFolder(SampleCard() + QStringLiteral("Jobs/Bridge North"));
  browse.SetFileName(QStringLiteral("Cut sheet.csv"));
  browse.SetFilter(QStringLiteral("*.csv"));
  browse.SetTitle(QStringLiteral("Save Cut Sheet"));
  browse.DoModal();
  return nullptr;
}

GALLERY_SCREEN(FormSample) {
  FormSample dialog;
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(GridSample) {
  GridSample dialog;
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(OptionTreeSample) {
  OptionTreeSample dialog;
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CWaitDlg) {
  auto* wait = new CWaitDlg(&gallery::Frame());
  wait->SetTitle(QStringLiteral("Configuring the receiver"));
  wait->SetMessage(QStringLiteral("Sending the base position to the receiver..."));
  wait->PostUpdate();
  for (int i = 0; i < 6; ++i) wait->Tick();
  wait->adjustSize();
  return wait;
}

GALLERY_SCREEN(CProgressWnd) {
  auto* progress = new CProgressWnd(QStringLiteral("Importing points"), &gallery::Frame());
  progress->SetText(QStringLiteral("Line 4 210 of 10 000"));
  progress->SetFraction(0.42);
  QCoreApplication::processEvents();
  progress->adjustSize();
  return progress;
}

#include "kit.moc"
