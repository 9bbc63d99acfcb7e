#include "app/menu_app.h"
#include "app/point_file_commands.h"

#include "app/app_commands.h"

#include "app/application.h"
#include "app/document.h"
#include "app/inst_prof_dialog.h"
#include "app/key_map_dialog.h"
#include "app/main_frame.h"
#include "app/project_manager.h"
#include "app/settings_dialog.h"
#include "app/texts.h"

#include "instruments/t2.h"
#include "map/redraw_suspend.h"

#include "ui/menu_dialog.h"
#include "ui/prompt.h"

#include "platform/base/format.h"
#include "platform/widgets/icons.h"

#include <QFileInfo>

namespace {

constexpr int kCloseIcon = 2922;
constexpr int kCancelIcon = 595;
constexpr int kCancelDisabledIcon = 3153;

/// Adds an item that this build cannot run yet: it shows, greyed.
void AddUnavailable(CMenu1Dlg& menu, const Text& label, int id, int bitmap) {
  menu.SetItemEnabled(menu.AddItem(CLoadStr(label), id, bitmap), false);
}

}  // namespace

void CMenuApp::SetUpSubMenu(CMenu1Dlg& menu, const char* helpPage) {
  menu.SetHelpTopic(QString::fromLatin1(helpPage));
  menu.SetButtonMode(ButtonMode::CancelOnly);
  menu.SetCancelButton(CLoadStr(text::CloseButton), kCloseIcon);
  menu.SetLargeFont(m_app.Settings().largeFont);
}

void CMenuApp::RunMainMenu() {
  m_bReturnToMenu = false;
  MainMenuLoop();
}

void CMenuApp::MainMenuLoop() {
  const CRedrawSuspend suspend;
  CInstProfDlg instruments(m_app, m_app.GetFrame());
  while (!m_app.IsClosing()) {
    // With no project open the project menu stands in, as at start-up; leaving it closes the program.
    if (m_app.GetDocument().GetProjectName().isEmpty()) {
      if (ProjectMenu(true) == kMenuLeft) {
        m_app.CloseApplication();
        return;
      }
      continue;
    }
    CMenu1Dlg menu(m_app.GetFrame());
    menu.SetTitle(m_app.GetDocument().GetProjectName());
    menu.SetHelpTopic(QStringLiteral("Main_Menu_Button.htm"));
    menu.SetButtonMode(ButtonMode::ThreeEqual);
    menu.SetOkButton(CLoadStr(text::MenuTopo), 2915);
    menu.SetExtraButton(CLoadStr(text::MenuLinework), 3284);
    menu.SetCancelButton(CLoadStr(text::MenuExit), kCancelIcon, kCancelDisabledIcon);
    menu.SetLargeFont(m_app.Settings().largeFont);
    menu.AddItem(CLoadStr(text::MenuProject), 0, 2917);
    menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuDraw), 1, 2916), m_app.Commands().HasCommand(kCmdDraw));
    menu.AddItem(CLoadStr(text::MenuCalculations), 2, 2912);
    menu.AddItem(CLoadStr(text::MenuDataManagement), 3, 2914);
    if (instruments.IsInstrumentConnected())
      menu.AddItem(CLoadStr(text::MenuDisconnect), 5, 2913);
    else
      menu.AddItem(CLoadStr(text::MenuInstrument), 4, 2913);
    menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuAlignments), 7, 1971),
                        m_app.Commands().HasCommand(kCmdAlignmentList));
    const int result = menu.DoModalMenu(true);
    if (m_app.IsClosing()) return;
    if (result == CMenu1Dlg::kOk || (result == CMenu1Dlg::kItemChosen && menu.GetSelectedId() == CMenu1Dlg::kExtraId)) {
      m_nTopoMode = result == CMenu1Dlg::kOk ? 1 : 0;
      if (CMainFrame* frame = m_app.GetFrame()) frame->ShowTopoToolbars(1, m_nTopoMode);
      return;
    }
    if (result == CMenu1Dlg::kCancel) {
      if (ConfirmExit()) return;
      continue;
    }
    if (result != CMenu1Dlg::kItemChosen) continue;
    switch (menu.GetSelectedId()) {
      case 0:
        if (ProjectMenu(false) == 0 || m_bReturnToMenu) return;
        break;
      case 2:
        if (!CalculationsMenu()) return;
        break;
      case 3:
        if (!DataManagementMenu()) return;
        break;
      case 4:
        instruments.DoModal();
        break;
      case 5:
        instruments.ConnectInstrument(0);
        break;
      case 1:
        // The third topo row's drawing; the bar brings the menu back when it closes.
        m_bReturnToMenu = true;
        m_app.Commands().RunCommand(kCmdDraw);
        return;
      case 7:
        m_bReturnToMenu = true;
        if (m_app.GetFrame()) m_app.GetFrame()->OnCommand(kCmdAlignmentList);
        return;
      default:
        break;
    }
  }
}

bool CMenuApp::ConfirmExit() {
  CPrompt prompt(m_app.GetDocument().GetProjectName(), 4, m_app.GetFrame());
  if (prompt.AskYesNo(QSprintf(text::ConfirmExitQuestion, CLoadStr(text::ProgramTitle))) != 1) return false;
  m_app.CloseApplication();
  return true;
}

int CMenuApp::ProjectMenu(bool startUp) {
  const CRedrawSuspend suspend;
  int result = kProjectChosen;
  while (!m_app.IsClosing()) {
    CMenu1Dlg menu(m_app.GetFrame());
    menu.SetTitle(CLoadStr(text::ProgramTitle));
    menu.SetButtonMode(ButtonMode::CancelOnly);
    if (startUp)
      menu.SetCancelButton(CLoadStr(text::MenuExitProgram), kCancelIcon, kCancelDisabledIcon);
    else
      menu.SetCancelButton(CLoadStr(text::CloseButton), kCloseIcon);
    menu.SetHelpTopic(QStringLiteral("Project_Menu.htm"));
    menu.SetLargeFont(m_app.Settings().largeFont);
    const QString recent = m_app.Settings().recentProject;
    if (startUp && !recent.isEmpty() && QFileInfo::exists(QSprintf("%s%s/%s.ini", m_app.GetDataPath(), recent, recent)))
      menu.AddItem(QSprintf(text::MenuRecentProject, recent), 0, 2950);
    menu.AddItem(CLoadStr(text::MenuProjectManager), 1, 2947);
    if (!startUp) {
      menu.AddItem(CLoadStr(text::MenuImportExport), 2, 2949);
      menu.AddItem(CLoadStr(text::MenuSettings), 3, 2948);
    }
    const int ended = menu.DoModalMenu(true);
    if (m_app.IsClosing()) return kMenuLeft;
    if (ended != CMenu1Dlg::kItemChosen) return kMenuLeft;
    switch (menu.GetSelectedId()) {
      case 0:
        if (m_app.RunProjectStart(1) != 0) return result;
        break;
      case 1: {
        const int chosen = m_app.RunProjectStart(0);
        if (chosen == CDlgStart::kNewProject || chosen == CDlgStart::kOpenProject) {
          if (const T2* driver = m_app.GetT2(); driver && driver->isConnected == 1) m_app.OfferLastSetup();
          return startUp ? kProjectChosen : kMenuLeft;
        }
        break;
      }
      case 2:
        if (ImportExportMenu()) return kMenuLeft;
        break;
      case 3:
        if (SettingsMenu()) return kMenuLeft;
        break;
      default:
        break;
    }
  }
  return kMenuLeft;
}

bool CMenuApp::ImportExportMenu() {
  const CRedrawSuspend suspend;
  CMenu1Dlg menu(m_app.GetFrame());
  menu.SetTitle(CLoadStr(text::MenuImportExportTitle));
  SetUpSubMenu(menu, "Import_Export_Menu.htm");
  menu.AddItem(CLoadStr(text::MenuImportAscii), 0, 3082);
  menu.AddItem(CLoadStr(text::MenuExportAscii), 1, 3083);
  const CAppCommands& commands = m_app.Commands();
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuImportBackground), 2, 3084),
                      commands.HasCommand(kCmdImportBackground));
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuExportDxf), 3, 3085), commands.HasCommand(kCmdExportDxf));
  // The design-file import adds a layer through the layer manager, as the background import does; the manager
  // closes again once the file is added, and this menu comes back.
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuImportLandXml), 4, 3086),
                      commands.HasCommand(kCmdImportBackground));
  if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return true;
  if (menu.GetSelectedId() == 0) ImportAsciiCoordinates(m_app);
  if (menu.GetSelectedId() == 1) ExportAsciiCoordinates(m_app);
  if (menu.GetSelectedId() == 2 || menu.GetSelectedId() == 4) commands.RunCommand(kCmdImportBackground);
  if (menu.GetSelectedId() == 3) commands.RunCommand(kCmdExportDxf);
  return true;
}

bool CMenuApp::SettingsMenu() {
  const CRedrawSuspend suspend;
  CMenu1Dlg menu(m_app.GetFrame());
  menu.SetTitle(CLoadStr(text::MenuSettingsTitle));
  SetUpSubMenu(menu, "Settings_Menu.htm");
  menu.AddItem(CLoadStr(text::MenuUnits), 0, 2951);
  menu.AddItem(CLoadStr(text::MenuInstrumentSettings), 1, 3051);
  menu.AddItem(CLoadStr(text::MenuJobInfo), 2, 2952);
  menu.AddItem(CLoadStr(text::MenuProgramSettings), 3, 2954);
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuCoordinateSystem), 4, 3052),
                      m_app.Commands().HasCommand(kCmdCoordSysSelection));
  menu.AddItem(CLoadStr(text::MenuKeyboardShortcuts), 5, icon::Keyboard.id);
  if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return true;
  if (menu.GetSelectedId() == 0) m_app.ShowUnitsDialog(false);
  if (menu.GetSelectedId() == 1) {
    CInstProfDlg instruments(m_app, m_app.GetFrame());
    instruments.DoModal();
  }
  if (menu.GetSelectedId() == 2) m_app.EditJobInfo();
  if (menu.GetSelectedId() == 3) {
    // The settings screen is modeless: the menus give way to it, and the main menu comes back when it closes.
    m_bReturnToMenu = true;
    m_app.OpenSettingsDlg(CSettingsDlg::AllSections);
  }
  if (menu.GetSelectedId() == 4) m_app.Commands().RunCommand(kCmdCoordSysSelection);
  if (menu.GetSelectedId() == 5) {
    CKeyMapDlg keys(
        m_app.GetKeyMap(), [this] { m_app.SaveSettings(); }, m_app.GetFrame());
    if (T2* driver = m_app.GetT2()) keys.edmModeName = [driver](int index) { return driver->GetEdmModeName(index); };
    keys.DoModal();
  }
  return true;
}

bool CMenuApp::CalculationsMenu() {
  const CRedrawSuspend suspend;
  CMenu1Dlg menu(m_app.GetFrame());
  menu.SetTitle(CLoadStr(text::MenuCalculationsTitle));
  SetUpSubMenu(menu, "Calculations_Menu.htm");
  const CAppCommands& commands = m_app.Commands();
  // Each item with the command that runs it; the modeless ones leave the menus until they close.
  const struct {
    const Text& label;
    int id;
    int bitmap;
    int command;
    bool modeless;
  } items[] = {
      {text::MenuInverse, 0, 2923, kCmdCogoInverse, true},
      {text::MenuCalculator, 1, 2925, kCmdCogoCalculator, false},
      {text::MenuOffsets, 2, 2924, kCmdCogoStationOffset, true},
      {text::MenuTraverse, 3, 2926, kCmdCogoTraverse, true},
      {text::MenuArea, 4, 2930, kCmdCogoArea, true},
      {text::MenuTriangle, 5, 2929, kCmdCogoTriangle, true},
      {text::MenuTape, 6, 2928, kCmdTapeLayout, true},
      {text::MenuGeoCalculator, 7, 3071, kCmdGeoCalculator, false},
      {text::MenuLocalTransformation, 8, 3061, kCmdLocalTransformation, true},
      {text::MenuCurveEditor, 9, 3068, kCmdCurveCalculator, true},
  };
  for (const auto& item : items) {
    if (item.command == 0)
      AddUnavailable(menu, item.label, item.id, item.bitmap);
    else
      menu.SetItemEnabled(menu.AddItem(CLoadStr(item.label), item.id, item.bitmap), commands.HasCommand(item.command));
  }
  if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return true;
  for (const auto& item : items) {
    if (item.id != menu.GetSelectedId() || item.command == 0 || !commands.HasCommand(item.command)) continue;
    // The modeless tools are on the screen now; the main menu comes back when they close.
    if (item.modeless) m_bReturnToMenu = true;
    commands.RunCommand(item.command);
    return !item.modeless;
  }
  return true;
}

bool CMenuApp::DataManagementMenu() {
  const CRedrawSuspend suspend;
  CMenu1Dlg menu(m_app.GetFrame());
  menu.SetTitle(CLoadStr(text::MenuDataManagementTitle));
  SetUpSubMenu(menu, "Data_Management_Menu.htm");
  const CAppCommands& commands = m_app.Commands();
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuCoordinateDatabase), 0, 2919),
                      commands.HasCommand(kCmdCoordinateDatabase));
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuLayers), 1, 2920), commands.HasCommand(kCmdBackgroundManager));
  menu.AddItem(CLoadStr(text::MenuCutSheet), 2, 2944);
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuTemplateSave), 3, 2989), commands.HasCommand(kCmdTemplateSave));
  menu.SetItemEnabled(menu.AddItem(CLoadStr(text::MenuTemplateOpen), 4, 2990), commands.HasCommand(kCmdTemplateOpen));
  if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return true;
  if (menu.GetSelectedId() == 2) {
    RunCutSheetReport(m_app);
    return true;
  }
  if (menu.GetSelectedId() == 3 || menu.GetSelectedId() == 4) {
    // The bars leave the menus; the main menu comes back when they close.
    m_bReturnToMenu = true;
    commands.RunCommand(menu.GetSelectedId() == 3 ? kCmdTemplateSave : kCmdTemplateOpen);
    return false;
  }
  // The modeless tools leave the menus; the main menu comes back when they close.
  const int command = menu.GetSelectedId() == 0 ? kCmdCoordinateDatabase : kCmdBackgroundManager;
  if (menu.GetSelectedId() > 1 || !m_app.GetFrame()) return true;
  m_bReturnToMenu = true;
  m_app.GetFrame()->OnCommand(command);
  return false;
}

void CMenuApp::OnMainMenuCommand() {
  if (m_bReturnToMenu && !m_bSuppressMenu) RunMainMenu();
  m_bSuppressMenu = false;
}
