// The shell's screens: the main menu and its largest sub-menu, the project manager over a data folder of three
// jobs, the new project's name and the key map.

#include "gallery.h"

#include "app/key_map_dialog.h"
#include "app/new_project_dialog.h"
#include "app/project_manager.h"
#include "app/texts.h"
#include "platform/widgets/icons.h"
#include "ui/menu_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Item {
  const Text& text;
  int id;
  int picture;
};

void RunMenu(const QString& title, std::initializer_list<Item> items, bool mainMenu) {
  CMenu1Dlg menu(&gallery::Frame());
  menu.SetTitle(title);
  menu.SetHelpTopic(QString::fromLatin1(mainMenu ? "Main_Menu_Button.htm" : "Calculations_Menu.htm"));
  if (mainMenu) {
    menu.SetButtonMode(ButtonMode::ThreeEqual);
    menu.SetOkButton(CLoadStr(text::MenuTopo), icon::TopoStaking.id);
    menu.SetExtraButton(CLoadStr(text::MenuLinework), icon::MenuLinework.id);
    menu.SetCancelButton(CLoadStr(text::MenuExit), icon::Cancel.id, icon::CancelDisabled.id);
  } else {
    menu.SetButtonMode(ButtonMode::CancelOnly);
    menu.SetCancelButton(CLoadStr(text::CloseButton), icon::Close.id);
  }
  for (const Item& item : items) menu.AddItem(CLoadStr(item.text), item.id, item.picture);
  menu.DoModalMenu(true);
}

}  // namespace

GALLERY_SCREEN(MainMenu) {
  RunMenu(QStringLiteral("Site12"),
          {{text::MenuProject, 0, icon::MenuProject.id},
           {text::MenuDraw, 1, icon::MenuDraw.id},
           {text::MenuCalculations, 2, icon::MenuCalculations.id},
           {text::MenuDataManagement, 3, icon::MenuData.id},
           {text::MenuInstrument, 4, icon::MenuInstrument.id},
           {text::MenuAlignments, 7, icon::MenuAlignments.id}},
          true);
  return nullptr;
}

GALLERY_SCREEN(CalculationsMenu) {
  RunMenu(CLoadStr(text::MenuCalculationsTitle),
          {{text::MenuInverse, 0, icon::TopoInverse.id},
           {text::MenuCalculator, 1, icon::MenuCalculator.id},
           {text::MenuOffsets, 2, icon::MenuOffsets.id},
           {text::MenuTraverse, 3, icon::MenuTraverse.id},
           {text::MenuArea, 4, icon::MenuArea.id},
           {text::MenuTriangle, 5, icon::MenuTriangle.id},
           {text::MenuTape, 6, icon::MenuTape.id},
           {text::MenuGeoCalculator, 7, icon::MenuGeoCalculator.id},
           {text::MenuLocalTransformation, 8, icon::MenuLocalization.id},
           {text::MenuCurveEditor, 9, icon::MenuCurveEditor.id}},
          false);
  return nullptr;
}

GALLERY_SCREEN(CDlgStart) {
  QTemporaryDir data;
  for (const char* name : {"Site12", "Bridge North", "Kerb survey"}) {
    QDir().mkpath(data.filePath(name));
    QFile file(data.filePath(QStringLiteral("%1/%1.ini").arg(QString::fromLatin1(name))));
    if (file.open(QIODevice::WriteOnly)) file.write("[FILES]\nProjectType=QV2004\n");
  }
  CDlgStart manager({}, &gallery::Frame());
  manager.SetFolder(data.path());
  manager.SetProjectName(QStringLiteral("Site12"));
  manager.DoModalStart(0);
  return nullptr;
}

GALLERY_SCREEN(CDlgNewProj) {
  QTemporaryDir data;
  CDlgNewProj dialog(&gallery::Frame());
  dialog.SetFolder(data.path());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CKeyMapDlg) {
  KeyMap keys;
  CKeyMapDlg dialog(keys, {}, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}
