#pragma once

/// The one window of the program. Dialogs cover it and bars dock round the map. Which bars show is decided
/// by one number, the frame mode: a tool that takes the screen saves the mode it found, sets its own and
/// gives the saved one back when it is hidden. Its close button asks the application to close in order
/// rather than closing the window itself.

#include "app/frame_modes.h"
#include "map/grid_settings.h"
#include "map/map_host.h"
#include "map/ui/view_control_bar.h"
#include "platform/scene/scene.h"
#include "platform/survey/shot.h"
#include "ui/application.h"
#include "ui/key_press.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class QSystemTrayIcon;
class CKWDialog;
class CKWToolbar;
class CMainFrame;
class CMapViewBar;
class CQLMControl;
class CQLMSectionViewbar;
class CQuenterlodeView;
class FrameDockLayout;
class QLMMapWidget;
class QLMModel;
class QLMView;

/// What the frame reads of the program around it. The defaults are those of a program with no project
/// and no instrument.
struct FrameEnvironment {
  std::function<bool()> projectReady = [] { return false; };
  std::function<int()> instrumentKind = [] { return static_cast<int>(kInstrumentNone); };
  /// The total-station driver reports a rangefinder model.
  std::function<bool()> rangefinder = [] { return false; };
  /// The application setting "InstControls": 1 docks the instrument bar on the right.
  std::function<int()> instrumentControlsSide = [] { return 0; };
  /// The main menu's topo mode is stakeout (the help page of the topo bars).
  std::function<bool()> stakeoutMode = [] { return false; };
  /// Makes the bar of a slot; null leaves the slot empty.
  std::function<CKWToolbar*(FrameBar bar, CMainFrame& frame)> makeBar = [](FrameBar, CMainFrame&) {
    return static_cast<CKWToolbar*>(nullptr);
  };
  /// The bar of a slot may be made when it is first asked for or shown, rather than with the frame: its
  /// factory sets up nothing but the bar.
  std::function<bool(FrameBar bar)> barOnFirstUse = [](FrameBar) { return false; };
  /// The user key map's look at a key pressed in the frame, with the frame mode; true when it took it.
  std::function<bool(int vkey, int frameMode)> handleKey = [](int, int) { return false; };
  /// Runs one of the frame's commands (kCmd... of app_commands.h) other than the main-menu command.
  std::function<void(int id)> runCommand = [](int) {};
  /// The main-menu command: the menu comes back when a tool opened from it closes.
  std::function<void()> mainMenuCommand = [] {};
  /// Whether a tool registered the command.
  std::function<bool(int id)> hasCommand = [](int) { return false; };
  /// A tool opened from the map's view bar: its closing does not bring the main menu back.
  std::function<void()> suppressMainMenu = [] {};
  /// Runs the handler of a GNSS message ("G2_AutoRecord", "G2_Pan", "G2_SetTrack").
  std::function<void(const QString& name)> gnssMessage = [](const QString&) {};
  /// Shows a distance-meter reading on the instrument control bar.
  std::function<void(const Shot& shot)> showDistoShot = [](const Shot&) {};

  // What the map asks of the program.
  /// The current setup's occupied and backsight points, when there are.
  std::function<std::optional<Pnt>()> occupiedPoint = [] { return std::optional<Pnt>(); };
  std::function<std::optional<Pnt>()> backsightPoint = [] { return std::optional<Pnt>(); };
  /// The extents of what the background layers show (west, south, east, north in world coordinates), when
  /// they are known; the whole project is fitted to them.
  std::function<std::optional<std::array<double, 4>>()> backgroundExtents = [] {
    return std::optional<std::array<double, 4>>();
  };
  /// A distance in the display unit with `decimals` decimals (-1 the unit's own); empty for no function.
  std::function<QString(double value, int decimals)> formatDistance;
  /// A typed distance in the display unit, in metres; 0 when it does not read (the user has been told).
  std::function<std::optional<double>(const QString& text)> parseDistance;
  /// The setting "MapToolbar".
  std::function<bool()> mapToolbarOn = [] { return false; };
  /// The object drawn with the map item `key` in the segment of `object` (a point of a point group); 0 when none.
  std::function<MapObject(MapObject object, std::int64_t key)> childForKey = [](MapObject, std::int64_t) {
    return MapObject{0};
  };
  /// Paints the point labels over the map, inside the map window's paint.
  std::function<void(QPainter& painter)> paintPointLabels = [](QPainter&) {};
  /// Shows the map toolbar for a place tapped on the map (frame mode 19).
  std::function<void(const Pnt& point)> showMapToolbar = [](const Pnt&) {};
  /// Opens the 3D control bar (frame mode 13).
  std::function<void()> show3DControl = [] {};
  /// A parcel's boundary picked on the map: the parcel tool shows the parcel.
  std::function<void(MapObject object)> showParcelTool = [](MapObject) {};
  /// Shows the point tool for a point (frame mode 5).
  std::function<void(const Pnt& point)> showPointTool = [](const Pnt&) {};
  /// The stored point of a name; nothing when the point store has none.
  std::function<std::optional<Pnt>(const QString& name)> findStoredPoint = [](const QString&) {
    return std::optional<Pnt>();
  };
  /// The stakeout manager takes a point as the next point to stake.
  std::function<void(const Pnt& point)> stakeNextPoint = [](const Pnt&) {};
  /// The vertex drawn with `key` in the picked `object` becomes the figures' picked vertex: a project figure's
  /// vertex, or a drawing's polyline or arc, which opens the line command bar for it.
  std::function<void(MapObject object, std::int64_t key)> pickedVertex = [](MapObject, std::int64_t) {};
  /// Each position that the map takes (the stakeout guidance follows it), with the speed (units per second)
  /// and heading (degrees) that came with it; a total station passes 0 for both.
  std::function<void(double northing, double easting, double elevation, double speed, double heading)> livePosition =
      [](double, double, double, double, double) {};
  /// The connected total station can search for its prism (a robotic one): the map then drops positions
  /// that barely moved, as it does for a receiver.
  std::function<bool()> instrumentCanSearch = [] { return false; };
  /// A receiver is connected and the coordinate system is south oriented: the position arrow turns by 180
  /// degrees.
  std::function<bool()> receiverReversesArrow = [] { return false; };
  /// The stakeout manager's flag that cut and fill are taken against the staking surface.
  std::function<void(bool on)> setStakeToSurface = [](bool) {};
};

/// The map's settings that the program hands to it: the background (1 black, else white), the theme, the
/// display rotation in degrees, the debug view and the program folder.
struct MapHostSettings {
  int mapColour = 2;
  int displayTheme = 0;
  double coordinatesOriented = 0;
  bool viewDebug = false;
  QString programFolder;
};

/// A tool that takes the map's picks while it is the frame's pick target. `code` is always 2382; `kind` 2
/// a point was picked (`object` the point, `item` the picked map item), 3 a figure (`object`), 9 the pick
/// step ended (both 0).
class IMapPickTarget {
 public:
  virtual ~IMapPickTarget() = default;
  virtual int InputCallback(int code, MapObject object, MapObject item, int kind) = 0;
};

/// The position of the instrument's current target as the tracking thread last reported it; northing,
/// easting and elevation in the display unit, speed and heading as the map's position arrow takes them.
struct TrackUpdate {
  double northing = 0;
  double easting = 0;
  double elevation = 0;
  double speed = 0;
  double heading = 0;
};

/// Where a bar docks: the edge of the map it is aligned to.
enum class DockSide : int { Bottom, Top, Right, Left };

/// One bar of the creation plan: its template and window ids and its side.
struct BarCreation {
  FrameBar bar;
  int templateId;
  int windowId;
  DockSide side;
};

/// The bars in the order they are created, which is the order they dock in. In landscape the instrument bar,
/// the stake bar and the view control come first; in portrait after the tool bars. The observation toolbar
/// is always last. `instrumentRight` puts the instrument bar on the right, else on the left.
[[nodiscard]] std::vector<BarCreation> BarCreationOrder(bool landscape, bool instrumentRight);

class CMainFrame : public QMainWindow, public CZUZezeMainFrame, private IViewControlFrame {
  Q_OBJECT
 public:
  explicit CMainFrame(FrameEnvironment environment = {}, QWidget* parent = nullptr);
  /// The size the frame opens at: the whole screen, which the frame covers.
  [[nodiscard]] static QSize OpeningSize();
  ~CMainFrame() override;

  /// Lets the next close go through; the application calls it once it has closed in order.
  void AllowClose() { m_closeAllowed = true; }

  QWidget* Window() override { return this; }

  /// With true the frame takes the screen for itself and comes to the front; with false it gives the screen
  /// up for a help page. It takes the screen again whenever it is activated.
  void SetFullScreen(bool on) override;
  void ReapplyFullScreen() override { SetFullScreen(true); }
  [[nodiscard]] bool IsFullScreen() const { return m_fullScreen; }
  /// The program's icon in the system's notification area (on), or none (off); a tap on it brings the
  /// frame back over the whole screen and removes it.
  void SetNotifyIcon(bool on) override;
  [[nodiscard]] QSystemTrayIcon* NotifyIcon() const { return m_notifyIcon; }

  /// 1 when the window is wider than tall; a square one stands in portrait, as the screens' short texts do.
  [[nodiscard]] bool IsLandscape() const { return width() > height(); }

  [[nodiscard]] int GetFrameMode() const { return m_nFrameMode; }
  /// Stores a mode without showing anything.
  void SetFrameMode(int mode) { m_nFrameMode = mode; }
  /// A tool's mode gives way, when the frame is in it, to `savedMode`, the mode the tool was started from;
  /// to the home mode when that was the tool's own.
  void LeaveFrameMode(int mode, int savedMode) {
    if (m_nFrameMode == mode) SetFrameMode(savedMode == mode ? kModeTopo : savedMode);
  }
  [[nodiscard]] CKWToolbar* GetActiveBar() const { return m_pActiveBar; }
  /// The bar of a slot takes the screen (`show` 1) or gives it back (0; the active bar is cleared only when
  /// it is that bar).
  void SetActiveBar(FrameBar bar, int show) {
    CKWToolbar* widget = Bar(bar);
    if (show) {
      m_pActiveBar = widget;
    } else if (m_pActiveBar == widget) {
      m_pActiveBar = nullptr;
    }
  }
  [[nodiscard]] int GetTopoToolbarRow() const { return m_nTopoRow; }
  /// Shows the bars of the current mode and hides every other one.
  void ShowBars();
  /// The bar of a kind; null for a bar this program does not build.
  /// The bar of a slot, made now when it waits for its first use; null when no tool builds it.
  [[nodiscard]] CKWToolbar* Bar(FrameBar bar) const;
  /// The view control bar's colour switch: 1 full colours, 0 dimmed (the template tool dims the map it draws on).
  void SetViewControlMode(int mode);
  /// The bar of a slot when it has been made; null while it waits for its first use.
  [[nodiscard]] CKWToolbar* BarIfMade(FrameBar bar) const { return m_bars[static_cast<std::size_t>(bar)]; }

  /// In modes 3 and 4 only: shows or hides the topo row (mode 3, switching to `row` when given) or the
  /// second row (mode 4).
  /// `row` 1 shows the stakeout row, any other value from 0 the collection row; -1 keeps the row.
  void ShowTopoToolbars(int show, int row = -1);
  void ShowTopoRow2(int show);
  void SetRow2ViewControl(int value);
  void SetRow2InstrumentBar(int value);
  [[nodiscard]] bool Row2ViewControl() const { return m_bRow2ViewControl; }
  [[nodiscard]] bool Row2InstrumentBar() const { return m_bRow2InstrumentBar; }
  void ShowObservationToolbar(bool show) override;
  [[nodiscard]] bool ObservationToolbarShown() const override { return m_bObservationBar; }
  /// The section view bar with the stakeout bar (mode 22), giving the window to draw the section into;
  /// 0 goes back to mode 7 and gives null.
  CQLMControl* ShowSectionView(int show);
  /// The stakeout bar for a point, in the staking mode (7) with the map dimmed, or the mode before it back
  /// in full colour. Hiding also ends a surface staking.
  void ShowStakeBar(int show);
  /// The stakeout bar for a line (mode 7), or the mode before it back.
  void ShowStakeBarForLine(int show);
  /// The stakeout bar for a design elevation (mode 7); hiding returns to mode 3, nothing being saved.
  void ShowStakeBarForElevation(int show);
  /// The stakeout bar for the staking surface (mode 7), with the stakeout manager's surface flag set;
  /// hiding returns to mode 3, nothing being saved.
  void ShowStakeBarForSurface(int show);
  /// 1 while the stakeout bar stakes to the surface.
  [[nodiscard]] bool SurfaceStaking() const { return m_bSurfaceStaking; }
  /// Hands the screen to the map until the bar's button gives it back to `requester` (mode 21).
  CMapViewBar* ShowMapViewBar(int show, CKWDialog* requester);

  /// Bar types 0-29; true when the bar's help page exists, with its full path in `path`.
  bool HasBarHelp(int type, QString* path);
  void ShowBarHelp(int type) override;

  [[nodiscard]] QLMView& MapView() const { return *m_view; }
  [[nodiscard]] CQuenterlodeView& DocumentView() const { return *m_documentView; }
  [[nodiscard]] QLMMapWidget& MapWidget() const { return *m_mapWidget; }
  [[nodiscard]] C3DGridSettings& GridSettings() const { return *m_gridSettings; }
  [[nodiscard]] IMapHost& Host() const;
  /// The settings the map reads through its host; the map is redrawn.
  void SetMapHostSettings(const MapHostSettings& settings);
  /// How often the bar visibility pass ran; the map was not redrawn during any of them.
  [[nodiscard]] int ShowBarsRuns() const { return m_showBarsRuns; }

  /// The frame's look at input before it reaches its window: the key-map action that opens the keypad or
  /// the input panel, the arrow keys that move the map in a navigation mode, and the wheel and middle
  /// button over the map.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // ---- Commands ----
  /// Runs a frame command now: the main-menu command, or the command a tool registered under the id.
  void OnCommand(int id);
  /// Runs it once the event loop turns; safe from inside the tool that it closes.
  void PostCommand(int id);

  // ---- Input owner ----
  /// A tool that needs every tap: while it is recorded, a tap elsewhere only gives it the focus back. A
  /// second owner is ignored while one is recorded.
  void SetInputOwner(QWidget* owner);
  /// Clears the record when `owner` is the one recorded; the frame comes to the front in every case.
  void ReleaseInputOwner(QWidget* owner);
  [[nodiscard]] QWidget* InputOwner() const { return m_pInputOwner; }

  // ---- The current point ----
  /// With a point: it becomes the current point and, in frame modes 3 to 6, the point tool shows it. With
  /// null: the stored point of the current point's name is shown the same way and handed to the stakeout
  /// manager as the next point to stake; an empty name or one the point store does not hold does nothing.
  void SetCurrentPoint(const Pnt* point);
  void ClearCurrentPoint() { m_strCurrentPoint.clear(); }
  [[nodiscard]] const QString& CurrentPointName() const { return m_strCurrentPoint; }

  // ---- Picks on the map ----
  /// The map's last picked alignment, given by its picked element; the road settings command (22) is
  /// posted for it. 0 when none has been picked.
  void SetSelectedAlignment(MapObject element);
  [[nodiscard]] MapObject SelectedAlignment() const { return m_pSelectedAlignment; }
  /// The picked alignment, handed to the road settings command once: the element may be deleted after
  /// the road settings opened on it.
  MapObject TakeSelectedAlignment() { return std::exchange(m_pSelectedAlignment, 0); }
  /// The map's last figure picked with a line pick, given by the key of its picked vertex; 0 when none.
  void SetSelectedFigure(std::int64_t vertexKey) { m_pSelectedFigure = vertexKey; }
  [[nodiscard]] std::int64_t SelectedFigure() const { return m_pSelectedFigure; }
  /// Records the tool that takes the picks and sets the map's selection operator; the arrows stop
  /// navigating the map.
  void SetMouseOperator(int op, IMapPickTarget* target);
  /// The pick target is dropped and the selection operator back to 1; the status text is cleared.
  void ResetMouseOperator();
  [[nodiscard]] int MouseOperator() const { return m_nMouseOperator; }

  // ---- Reports of the instrument and GNSS threads (any thread) ----
  /// Keeps the latest position and has the map show it on the user-interface thread.
  void PostTrackUpdate(const TrackUpdate& update);
  /// Keeps the latest distance-meter reading and has the instrument control bar show it.
  void PostDistoPulse(const Shot& shot);
  /// Has the handler of a GNSS message run on the user-interface thread.
  void PostGnssMessage(const QString& name);

 signals:
  /// The user asked to close the program (the window's close button).
  void CloseRequested();
  /// What the three reports above send; queued to the window's thread, connected once at construction.
  void TrackUpdatePosted();
  void DistoPulsePosted();
  void GnssMessagePosted(const QString& name);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// Sets the program's scale from the window's size (CHiDpi) and rescales the bars when it changed.
  void ApplyWindowScale();

 private:
  class FrameMapHost;

  bool CreateControlBars();
  /// Makes the bar of a slot: the frame's own bars here, the rest by the program's tools.
  CKWToolbar* MakeBar(FrameBar bar);
  bool PreTranslateKey(QKeyEvent& key);
  bool MapInput(QEvent& event);
  void AddBar(const BarCreation& creation, CKWToolbar* bar);
  void ShowToolBar(FrameBar bar, int mode, int show, int& savedMode);
  void SetSelectOperator(int mode);

  // The view control bar's view of the frame.
  void ZoomExtents() override;
  void SetZoomMode(int on) override;
  void SetZoomWindowMode(int on) override;
  void SetPanMode(int on) override;
  void SetOrbitMode(int on) override;
  void RestorePreviousCamera() override;
  void OpenBackgroundManager() override;
  void OpenSurfaceManager() override;
  void OpenMapSettings() override;
  [[nodiscard]] bool InstrumentBarVisible() const override;
  [[nodiscard]] int CurrentBarType() const override;
  [[nodiscard]] bool HasBarHelp(int type) const override;
  int ChooseFromMenu(const std::vector<std::pair<int, QString>>& items, QPoint at) override;
  void Show3DControlBar() override { m_environment.show3DControl(); }
  [[nodiscard]] bool HasBackgroundManager() const override;
  [[nodiscard]] bool HasSurfaceManager() const override;
  [[nodiscard]] bool Has3DCtrlBar() const override { return Bar(FrameBar::Control3D) != nullptr; }

  bool PointerInputHeld(QObject* watched, QEvent& event);
  void ApplyTrackUpdate();
  void ApplyDistoPulse();

  FrameEnvironment m_environment;
  bool m_closeAllowed = false;

  QPointer<QWidget> m_pInputOwner;
  KeyPressClaim m_keyClaim;
  int m_nMouseOperator = 1;
  IMapPickTarget* m_pPickTarget = nullptr;
  MapObject m_pSelectedAlignment = 0;
  std::int64_t m_pSelectedFigure = 0;
  bool m_fullScreen = true;
  QSystemTrayIcon* m_notifyIcon = nullptr;
  std::mutex m_trackLock;
  TrackUpdate m_track;
  std::mutex m_distoLock;
  Shot m_pDistoShot;

  int m_nFrameMode = kModeTopo;
  QString m_strCurrentPoint;
  CKWToolbar* m_pActiveBar = nullptr;
  int m_nTopoRow = 1;
  bool m_bRow2ViewControl = true;
  bool m_bRow2InstrumentBar = true;
  bool m_bObservationBar = false;
  mutable std::array<int, kBarHelpTypes> m_helpExists{};
  std::array<CKWToolbar*, kFrameBarCount> m_bars{};
  /// The creation plan the bars were docked by, and the slots whose bars wait for their first use.
  std::vector<BarCreation> m_barOrder;
  std::array<bool, kFrameBarCount> m_barWaits{};
  std::array<int, kFrameBarCount> m_windowIds{};
  int m_showBarsRuns = 0;

  // One saved-mode slot for each show operation, so that nested tools unwind in order.
  int m_sectionViewSaved = kModeTopo;
  int m_mapViewBarSaved = kModeTopo;
  int m_stakeBarSaved = kModeTopo;
  int m_stakeLineSaved = kModeTopo;
  bool m_bSurfaceStaking = false;
  QPointer<CKWDialog> m_mapViewRequester;

  std::unique_ptr<scene::Scene> m_scene;
  std::unique_ptr<QLMModel> m_model;
  std::unique_ptr<FrameMapHost> m_host;
  std::unique_ptr<QLMView> m_view;
  std::unique_ptr<CQuenterlodeView> m_documentView;
  std::unique_ptr<C3DGridSettings> m_gridSettings;
  QLMMapWidget* m_mapWidget = nullptr;
  CViewControlDlg* m_viewControl = nullptr;
  CMapViewBar* m_mapViewBar = nullptr;
  CQLMSectionViewbar* m_sectionViewBar = nullptr;
  FrameDockLayout* m_dock = nullptr;
};
