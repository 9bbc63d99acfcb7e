#pragma once

/// The program settings: one tree of up to nine sections (display, points, map labels, the defaults of new
/// projects' units, GNSS, input, stations, stakeout, general), each row bound to a setting. OK writes the
/// rows back into their owners and the settings file and returns to the main menu; a value that can't be
/// used keeps the screen open with its row selected. An open mode shows one section only, for the screens
/// that open it on their own settings. The program shows it modelessly (`CQuenterlodeApp::OpenSettingsDlg`)
/// and keeps it, hidden, until it is opened again.

#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class CQuenterlodeApp;
class COptionTreeItemCheckBox;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;
class COptionTreeItemStatic;
struct Text;

class CSettingsDlg : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT
 public:
  /// 0 every section (the main menu); 1 stakeout only; 2 stations only; 3 map labels only.
  enum OpenMode { AllSections = 0, StakeoutOnly = 1, StationsOnly = 2, MapLabelsOnly = 3 };

  CSettingsDlg(CQuenterlodeApp& app, int mode, QWidget* parent = nullptr);
  ~CSettingsDlg() override;

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;
  [[nodiscard]] COptionTree& Tree() const { return *m_tree; }
  /// Refills the six unit lists from the pending default units.
  void RefreshUnitChoices();
  void ChooseLanguage();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  using Entries = std::initializer_list<std::pair<const Text*, int>>;
  COptionTreeItem* Section(const Text& title);
  COptionTreeItemCheckBox* Check(COptionTreeItem* section, const Text& label, bool checked);
  COptionTreeItemComboBox* List(COptionTreeItem* section, const Text& label, Entries entries, int value);
  COptionTreeItemEdit* Edit(COptionTreeItem* section, const Text& label, int options, const QString& text);

  void BuildDisplay();
  void BuildPoints();
  void BuildMapLabels();
  void BuildUnits();
  void BuildGnss();
  void BuildInput();
  void BuildStations();
  void BuildStakeout();
  void BuildGeneral();
  void UpdateReferencePoint();

  // Each applies its section and answers true when the change needs the restart notice.
  bool ApplyDisplay();
  void ApplyInput();
  bool ApplyGeneral();
  void ApplyGnss();
  bool ApplyPoints();
  bool ApplyStakeout();
  void ApplyStations();
  bool ApplyMapLabels();
  bool ApplyUnits();
  void Refuse(COptionTreeItem* item, const QString& message);
  /// After OK (`accepted`) or Cancel: the screen hides, the main menu comes back, and the stake bar that
  /// opened it takes up its settings again.
  void Close(bool accepted);

  CQuenterlodeApp& m_app;
  int m_mode;
  COptionTree* m_tree;
  QString m_languagePath;
  int m_pendingDistance = 1;
  int m_shownDistance = 0;  ///< the unit the decimals list was last filled for
  int m_pendingAngle = 8;
  COptionTreeItem* m_failing = nullptr;
  QString m_failure;

  COptionTreeItem *m_display = nullptr, *m_points = nullptr, *m_mapLabels = nullptr, *m_units = nullptr,
                  *m_gnss = nullptr, *m_input = nullptr, *m_stations = nullptr, *m_stakeout = nullptr,
                  *m_general = nullptr;
  COptionTreeItemComboBox *m_theme = nullptr, *m_largeFont = nullptr;
  COptionTreeItemComboBox* m_coordinateOrder = nullptr;
  COptionTreeItemCheckBox *m_alphaNumeric = nullptr, *m_promptDescription = nullptr, *m_timeStamp = nullptr;
  COptionTreeItemEdit *m_rangeMin = nullptr, *m_rangeMax = nullptr;
  COptionTreeItemCheckBox *m_labelId = nullptr, *m_labelDescription = nullptr, *m_labelElevation = nullptr,
                          *m_labelLod = nullptr;
  COptionTreeItemEdit* m_hudFont = nullptr;
  COptionTreeItemComboBox *m_distanceFamily = nullptr, *m_distanceForm = nullptr, *m_distanceDecimals = nullptr,
                          *m_angleFamily = nullptr, *m_angleFormat = nullptr, *m_angleDecimals = nullptr,
                          *m_direction = nullptr;
  COptionTreeItemCheckBox* m_showUnits = nullptr;
  COptionTreeItemEdit* m_scale = nullptr;
  QString m_scaleShown;
  COptionTreeItemCheckBox *m_epRecord = nullptr, *m_pozTagging = nullptr, *m_autoStats = nullptr,
                          *m_autoStore = nullptr, *m_promptRawLogging = nullptr, *m_skipModem = nullptr,
                          *m_refSetup = nullptr;
  COptionTreeItemEdit* m_maxAge = nullptr;
  QString m_maxAgeShown;
  COptionTreeItemComboBox *m_sipType = nullptr, *m_extendedEdit = nullptr;
  COptionTreeItemComboBox* m_stationFormat = nullptr;
  COptionTreeItemCheckBox *m_forceTangential = nullptr, *m_dynamicHorizontal = nullptr;
  COptionTreeItemEdit* m_tolerance = nullptr;
  QString m_toleranceShown;
  COptionTreeItemComboBox *m_refModeTs = nullptr, *m_refModeGs = nullptr;
  COptionTreeItemEdit *m_refPoint = nullptr, *m_refLine1 = nullptr, *m_refLine2 = nullptr, *m_addToId = nullptr;
  COptionTreeItemComboBox *m_turn3D = nullptr, *m_lineMode = nullptr, *m_surface = nullptr;
  COptionTreeItemCheckBox *m_robotic = nullptr, *m_fade = nullptr, *m_layoutDialog = nullptr,
                          *m_resultsDialog = nullptr, *m_storeStake = nullptr, *m_showStakeStored = nullptr,
                          *m_stakeList = nullptr, *m_nextNearest = nullptr;
  COptionTreeItemStatic* m_language = nullptr;
  COptionTreeItemCheckBox *m_startTips = nullptr, *m_traceLog = nullptr, *m_lastSetup = nullptr, *m_bluetooth = nullptr;
};
