#pragma once

/// The program's menus: the main menu (its home screen), the project menu and their sub-menus. Each menu
/// is built anew every time it comes up, so that its title and items follow the current state. An item
/// either runs something and comes back to its menu, or hands the screen to a bar or a tool and leaves the
/// menus; the tool brings the main menu back when it closes.

class CQuenterlodeApp;
class CMenu1Dlg;

class CMenuApp {
 public:
  /// The results of `ProjectMenu`.
  static constexpr int kProjectChosen = 0;
  static constexpr int kMenuLeft = 1;

  explicit CMenuApp(CQuenterlodeApp& app) : m_app(app) {}

  /// Clears the return-to-menu flag and runs the main menu until the user leaves it.
  void RunMainMenu();
  /// The project menu. `startUp` true: 1 when the user left without a project (the program then closes),
  /// 0 when a project was opened or made. From the main menu: 1 when a project was opened or made or the
  /// menu was cancelled.
  int ProjectMenu(bool startUp);
  bool ImportExportMenu();
  bool SettingsMenu();
  bool DataManagementMenu();
  /// The calculations menu; false when a modeless tool took the screen.
  bool CalculationsMenu();
  /// Asks whether to close the program and closes it on yes; true when closed.
  bool ConfirmExit();
  /// The frame's main-menu command: the main menu comes back when a tool opened from it closes, unless the
  /// tool came from the map's view bar.
  void OnMainMenuCommand();

  int m_nTopoMode = 1;  ///< 1 stakeout topo bar, 0 linework topo bar.
  bool m_bReturnToMenu = false;
  bool m_bSuppressMenu = false;

 private:
  void MainMenuLoop();
  void SetUpSubMenu(CMenu1Dlg& menu, const char* helpPage);

  CQuenterlodeApp& m_app;
};
