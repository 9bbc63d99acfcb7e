#pragma once

/// The surface screens: the surface manager (a tree of every surface with its three display parts), the
/// volume dialog, the surface settings, the choice of the surface to stake, and the bar with which a volume
/// boundary is picked from a figure on the map.

#include "platform/widgets/toolbar.h"
#include "roads/surface_manager.h"
#include "roads/surface_settings.h"
#include "ui/combo.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <QPointer>

#include <vector>

class CBtn;
class CEditEx;
class CSurfaceMgrDlg;
class CSurfaceToolbar;
class CSurfaceVolumeDlg;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
struct QLMFigureVertex;

/// What the surface screens need of the frame and of each other.
class ISurfaceScreens {
 public:
  virtual ~ISurfaceScreens() = default;
  /// The program's one manager and volume dialog, made on first use.
  virtual CSurfaceMgrDlg& SurfaceManagerDialog() = 0;
  virtual CSurfaceVolumeDlg& SurfaceVolumeDialog() = 0;
  /// Shows the surface toolbar on the map (frame mode 25), or hides it with 0.
  virtual void ShowSurfaceToolbar(int show) = 0;
  /// Makes the bar the map's pick target with operator `op` (3 picks figures), or drops it.
  virtual void SetMouseOperator(int op, CSurfaceToolbar* bar) = 0;
  virtual void ResetMouseOperator() = 0;
  /// Back to the main menu (the frame's command 2589).
  virtual void ReturnToMainMenu() = 0;
};

/// Fills a list with the built surfaces (the surface pointer as each entry's value), selecting the active
/// surface or else the first; enabled only when it has entries.
void FillSurfaceList(CComboEx& list, ISurfaceHost& host);
/// The surface of the list's selected entry, or null.
[[nodiscard]] lx::SurfaceQV* SelectedSurface(const CComboEx& list);
/// Takes the entries of surfaces that are about to go (or have gone) out of a list filled by
/// `FillSurfaceList`; the first entry left is selected when the selection went, and an empty list is
/// disabled. The surfaces are only compared, never read.
void DropSurfaces(CComboEx& list, const std::vector<const lx::SurfaceQV*>& gone);

class CSurfaceMgrDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kSettings = 1151, kVolumes = 1152, kLoad = 1153, kWrite = 1263, kRemove = 1157 };
  enum Role : int { kGroupRole = 0x0101, kSurfaceRole, kPartRole };

  CSurfaceMgrDlg(CSurfaceManager& manager, ISurfaceScreens& screens, QWidget* parent = nullptr);
  ~CSurfaceMgrDlg() override;

  /// Fills the tree in full the first time after a new document, else adds only groups it lacks.
  void RefreshTree();
  /// A new document: the next refresh fills the tree in full.
  void ResetTree() { m_bTreeFilled = false; }
  void FillSurfaceList(CComboEx& list) { ::FillSurfaceList(list, m_manager.Host()); }
  /// A dialog's list to refill when the manager closes; cleared then, or by the dialog when it ends.
  void SetCallerList(CComboEx* list) { m_pCallerList = list; }
  [[nodiscard]] CComboEx* CallerList() const { return m_pCallerList; }
  /// Project close: the tree and every surface group go, and the window.
  void ClearSurfaces();
  [[nodiscard]] CSurfaceManager& Manager() { return m_manager; }

  // The commands, as the buttons and taps run them.
  void OnSettings();
  void OnVolumes();
  void OnLoad();
  void OnWrite();
  void OnRemove();
  /// A double tap: the statistics of the selected built surface.
  void ShowStatistics();
  /// A tap on an entry's icon.
  void TapIcon(QTreeWidgetItem* item);
  void UpdateButtonState();
  /// Closing: the caller's list is refilled, the project file saved, and the main menu comes back.
  void OnCancel() override;

  [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
  [[nodiscard]] CBtn* Button(Command command) const;
  [[nodiscard]] CBtn* CloseButton() const { return m_close; }
  /// The surface of the selected entry (a display part's surface), or null; with `report` the user hears
  /// why there is none.
  lx::SurfaceQV* SelectedSurface(bool report);

 protected:
  void OnInitDialog() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTree(bool full);
  /// Whether the document still holds the group of a top-level entry, with the entry's surfaces in order.
  [[nodiscard]] bool IsHeld(const QTreeWidgetItem& root) const;
  /// Whether the entry belongs to a group still held; when not, the tree is filled again (which may delete
  /// the entry).
  bool HeldEntry(const QTreeWidgetItem* item);
  /// Deletes the entries of groups that the document no longer holds, or whose surfaces have changed.
  void DropGoneGroups();
  /// Surfaces that are about to go leave the caller's list and the volume dialog's lists.
  void DropFromLists(const std::vector<const lx::SurfaceQV*>& gone);
  void SetIcons();
  void Rebuild(int force);
  void Tell(const QString& message, const QString& title = {});
  void LayoutControls();

  CSurfaceManager& m_manager;
  ISurfaceScreens& m_screens;
  QTreeWidget* m_tree = nullptr;
  std::vector<CBtn*> m_buttons;
  CBtn* m_close = nullptr;
  bool m_bTreeFilled = false;
  QPointer<CComboEx> m_pCallerList;
};

class CSurfaceVolumeDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum Control : int { kDefineArea = 1151 };

  CSurfaceVolumeDlg(ISurfaceHost& host, ISurfaceScreens& screens, QWidget* parent = nullptr);
  ~CSurfaceVolumeDlg() override;

  /// Fills the first list and sets the choices by the number of built surfaces.
  void Refresh();
  /// Surfaces that are about to go leave both lists.
  void DropSurfaces(const std::vector<const lx::SurfaceQV*>& gone);
  void ClearBoundary() { m_boundary.clear(); }
  void AddBoundaryPoint(const Pnt& point) { m_boundary.push_back(point); }
  [[nodiscard]] const std::vector<Pnt>& Boundary() const { return m_boundary; }
  /// Clears the boundary's construction lines and, unless `clearOnly`, draws them again.
  void DrawBoundary(bool clearOnly);
  /// Computes, shows and records the volume.
  void computeVolume();
  void OnDefineArea();
  void UpdateControls();

  [[nodiscard]] CComboEx* FirstList() const { return m_first; }
  [[nodiscard]] CComboEx* SecondList() const { return m_second; }
  [[nodiscard]] CEditEx* ElevationField() const { return m_elevationEdit; }
  [[nodiscard]] QRadioButton* AgainstSurface() const { return m_againstSurface; }
  [[nodiscard]] QRadioButton* AgainstElevation() const { return m_againstElevation; }
  [[nodiscard]] QCheckBox* InsideBoundary() const { return m_inside; }
  [[nodiscard]] CBtn* DefineAreaButton() const { return m_define; }
  [[nodiscard]] double Elevation() const { return m_elevation; }
  /// The last report shown, for the text viewer's tests.
  [[nodiscard]] const QString& LastReport() const { return m_lastReport; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ElevationCommitted();

  ISurfaceHost& m_host;
  ISurfaceScreens& m_screens;
  CComboEx* m_first = nullptr;
  CComboEx* m_second = nullptr;
  CEditEx* m_elevationEdit = nullptr;
  QRadioButton* m_againstSurface = nullptr;
  QRadioButton* m_againstElevation = nullptr;
  QCheckBox* m_inside = nullptr;
  CBtn* m_define = nullptr;
  double m_elevation = 0.0;
  std::vector<Pnt> m_boundary;
  QString m_lastReport;
  /// The elevation, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
};

class CSurfaceSettingDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CSurfaceSettingDlg(ISurfaceHost& host, QWidget* parent = nullptr);

  [[nodiscard]] CEditEx* IntervalField() const { return m_interval; }
  [[nodiscard]] CEditEx* LowestField() const { return m_lowest; }
  [[nodiscard]] CEditEx* GridSizeField() const { return m_gridSize; }
  [[nodiscard]] CEditEx* LongestSideField() const { return m_longestSide; }
  [[nodiscard]] QCheckBox* GridCheck() const { return m_grid; }
  [[nodiscard]] QCheckBox* LimitSideCheck() const { return m_limitSide; }
  [[nodiscard]] QCheckBox* PreserveCheck() const { return m_preserve; }
  [[nodiscard]] QCheckBox* ColoursCheck() const { return m_colours; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableFields();

  ISurfaceHost& m_host;
  CEditEx *m_interval = nullptr, *m_lowest = nullptr, *m_gridSize = nullptr, *m_longestSide = nullptr;
  QCheckBox *m_grid = nullptr, *m_limitSide = nullptr, *m_preserve = nullptr, *m_colours = nullptr;
};

class CSurfaceSelectDlg : public CKWDialog {
  Q_OBJECT
 public:
  CSurfaceSelectDlg(ISurfaceHost& host, ISurfaceScreens& screens, QWidget* parent = nullptr);
  ~CSurfaceSelectDlg() override;
  [[nodiscard]] CComboEx* List() const { return m_list; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  ISurfaceHost& m_host;
  ISurfaceScreens& m_screens;
  CComboEx* m_list = nullptr;
};

class CSurfaceToolbar : public CKWToolbar {
  Q_OBJECT
 public:
  static constexpr int kPicked = 2382;
  enum Control : int { kDone = 2691, kLabel = 2845 };

  CSurfaceToolbar(ISurfaceScreens& screens, IUserPrompt& prompt, QWidget* parent = nullptr);

  /// Readies the bar each time it is shown and puts the map into figure picking.
  void Show();
  /// Back to the volume dialog.
  void OnDone();
  /// A figure picked on the map at `vertex`: its straight vertices become the volume boundary.
  int InputCallback(int code, const QLMFigureVertex* vertex);

  [[nodiscard]] QLabel* Label() const { return m_label; }
  [[nodiscard]] CBtn* DoneButton() const { return m_done; }

  /// As wide as the layout's 400 scaled pixels, as high as the label's lines ask and at least one tap target.
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ISurfaceScreens& m_screens;
  IUserPrompt& m_prompt;
  QLabel* m_label = nullptr;
  CBtn* m_done = nullptr;
  bool m_initialized = false;
};
