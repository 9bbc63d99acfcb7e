#pragma once

/// The road settings and the alignment list. The list shows the project's alignment groups and their
/// alignments, makes, deletes and opens them; the road settings make one alignment the road that stakeout
/// works on: its start, its vertical profile and what gives its shape across (the cross sections, a
/// template or a surface), and open the alignment editor, the profile editor and the template tool.

#include "roads/road_settings.h"
#include "roads/ui/alignment_editor.h"
#include "ui/dialog.h"

#include <functional>
#include <memory>

class CBtn;
class CComboEx;
class CEditEx;
class CGridCtrl;
class CQLMControl;
class CStaticEx;
class IRoadHost;
class QCheckBox;
class QLabel;
class QMenu;

class CAlignSettings : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int {
    kProfileList = 2613,
    kTemplateList = 2614,
    kXsectList = 2615,
    kSurfaceList = 2616,
    kUseXsect = 1202,
    kUseTemplate = 1203,
    kUseSurface = 1195,
    kStartStation = 2906,
    kPickStart = 1798,
    kEditAlignment = 1802,
    kEditProfile = 1796,
    kEditTemplate = 1795,
    kNewProfile = 1799,
    kNewTemplate = 1801,
    kSurfaceManager = 31517,
    kRoadOptions = 566,
    kMenuEdit = 1748,
    kMenuProfile = 2797,
    kMenuTemplate = 2796,
    kMenuSurface = 2798,
    kMenuOptions = 2799,
  };

  /// `returnToList` shows the alignment list again on Cancel, when it has been filled; false without one.
  CAlignSettings(IRoadHost& host, std::function<bool()> returnToList, QWidget* parent = nullptr);
  ~CAlignSettings() override;

  void SetRoad(lx::AlignmentQV* alignment, const QString& path);
  void RefreshRoad(bool accepted, bool fromTemplate);
  CAlignEditor& GetAlignEditor();
  [[nodiscard]] lx::AlignmentQV* Road() const { return m_road; }
  /// Forgets the road when it is about to be deleted.
  void Forget(const lx::AlignmentQV* alignment);
  void OnCommand(int id);
  [[nodiscard]] bool IsModified() const { return m_modified; }

  void OnStartStation(const QString& text);
  void OnStartCoordinate(int axis, const QString& text);
  void OnStartName(const QString& text);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void FillLists();
  void RefreshTexts();
  void UpdateControls();
  void ChooseSource(roads::RoadSource source);
  [[nodiscard]] roads::RoadSource Source() const;
  void TakeProfile(int index);
  void TakeTemplate(int index);
  void TakeXsect(int index);
  void NewProfile();
  void NewTemplate();
  void EditProfile();
  void EditTemplate();
  void Stake();
  /// Writes the design file; false, with the settings still modified, when it was not written.
  bool Save();
  void DrawRoad();
  CBtn* MenuButton(int id, const Text& caption, std::vector<std::pair<int, const Text*>> items);

  IRoadHost& m_host;
  std::function<bool()> m_returnToList;
  lx::AlignmentQV* m_road = nullptr;
  QString m_path;
  CComboEx* m_profiles = nullptr;
  CComboEx* m_templates = nullptr;
  CComboEx* m_xsects = nullptr;
  CComboEx* m_surfaces = nullptr;
  CEditEx* m_startStation = nullptr;
  CEditEx* m_startFirst = nullptr;
  CEditEx* m_startSecond = nullptr;
  CEditEx* m_startName = nullptr;
  CStaticEx* m_length = nullptr;
  QCheckBox* m_useXsect = nullptr;
  QCheckBox* m_useTemplate = nullptr;
  QCheckBox* m_useSurface = nullptr;
  CBtn* m_pickStart = nullptr;
  std::map<int, CBtn*> m_menus;
  std::map<int, QAction*> m_actions;
  double m_northing = kUndefined, m_easting = kUndefined, m_station = 0, m_roadLength = 0;
  QString m_shownStation, m_shownFirst, m_shownSecond;
  bool m_xsectsExist = false, m_templatesExist = false, m_modified = false;
  std::unique_ptr<CAlignEditor> m_editor;
};

class CAlignmentDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kNew = 2807, kOpen = 1184, kDelete = 1188, kMap = 1186 };
  /// `openRoad` opens the road settings on an alignment.
  CAlignmentDlg(IRoadHost& host, std::function<void(lx::AlignmentQV&)> openRoad, QWidget* parent = nullptr);
  ~CAlignmentDlg() override;

  void Open(lx::AlignmentsCollectionQV* groups, lx::Alignments* group, const QString& path);
  void FillList();
  void OnGridClick(int row, int column);
  void OnGridDoubleClick(int row);
  void OnCommand(int id);
  [[nodiscard]] bool FilledOnce() const { return m_filledOnce; }
  [[nodiscard]] lx::AlignmentQV* CurrentAlignment() const { return m_alignment; }
  [[nodiscard]] lx::Alignments* CurrentGroup() const { return m_group; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// Forgets the collection of a document that is being emptied.
  void Forget();

 protected:
  void OnInitDialog() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateButtons();
  void DrawPreview(bool draw);
  void OpenRoad();
  void NewAlignment();
  void DeleteAlignment();
  void LayOut();

  IRoadHost& m_host;
  std::function<void(lx::AlignmentQV&)> m_openRoad;
  lx::AlignmentsCollectionQV* m_groups = nullptr;
  lx::Alignments* m_group = nullptr;
  lx::AlignmentQV* m_alignment = nullptr;
  QString m_path;
  bool m_filledOnce = false;
  CGridCtrl* m_grid = nullptr;
  CQLMControl* m_preview = nullptr;
  CBtn* m_buttons[4] = {};
};
