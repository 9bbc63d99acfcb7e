#pragma once

/// The program's commands, key-map actions and control bars as the tools hand them to the application.
/// The shell decides when a command may run (the frame mode, the instrument, the busy state); the tool
/// that a command opens registers what running it does, and the bar it docks registers how it is made.
/// A command, action or bar that nobody registered is not available: its menu item is greyed, its key is
/// not taken and its bar slot stays empty.
///
/// Tools register from one function each, called by `InstallToolCommands` (tool_commands.cpp) once at
/// start-up, before the frame is made:
///
///   void InstallStakeCommands(CQuenterlodeApp& app, CAppCommands& commands) {
///     commands.RegisterCommand(kCmdAlignmentList, [&app] { ... });
///     commands.RegisterAction(KeyMapAction::StakePnt, [&app] { ...; return true; });
///     commands.RegisterBar(FrameBar::StakeBar, [&app](CMainFrame& frame) { return new CStakeBar(...); });
///   }

#include "app/frame_modes.h"

#include "settings/key_map.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_data.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class CEditEx;
class CKWToolbar;
class CMainFrame;
class CT2DialogBar;
struct linear_info;
struct segment_pnt;
namespace lx {
class AlignmentQV;
}
class CQuenterlodeApp;

/// Command ids of the main frame and the menus.
inline constexpr int kCmdRoadSettings = 22;          ///< road settings of the alignment picked on the map
inline constexpr int kCmdCoordinateDatabase = 1573;  ///< the coordinate database, shown modelessly
inline constexpr int kCmdAlignmentList = 1748;
inline constexpr int kCmdParcelsList = 1913;
inline constexpr int kCmdMainMenu = 2589;           ///< back to the main menu, as a tool that closes sends it
inline constexpr int kCmdBackgroundManager = 2920;  ///< the background layer manager
inline constexpr int kCmdMapLabelSettings = 3025;   ///< the program settings at their map labels
inline constexpr int kCmdImportBackground = 3084;   ///< the layer manager's add command, then its close
inline constexpr int kCmdExportDxf = 3085;          ///< the DXF export
inline constexpr int kCmdTapeLayout = 2928;
inline constexpr int kCmdCurveCalculator =
    3068;  ///< the curve panel on a curve of its own         ///< the tape layout dialog, shown modelessly
inline constexpr int kCmdTemplateSave = 2983;  ///< the template save bar (frame mode 28)
inline constexpr int kCmdTemplateOpen = 2986;  ///< the template open bar (frame mode 29)
inline constexpr int kCmdDraw = 50;            ///< the drawing toolbar (frame mode 16), as the third topo row opens it
/// The profile menu of the total-station driver, and the GNSS configuration sheet on the working profile.
inline constexpr int kCmdConfigureStationProfile = 1184;
inline constexpr int kCmdConfigureGnssProfile = 1185;
/// The choice of the project's coordinate system, the coordinate calculator and the local transformation.
inline constexpr int kCmdCoordSysSelection = 3052;
inline constexpr int kCmdGeoCalculator = 3071;
inline constexpr int kCmdLocalTransformation = 3061;
/// The calculation tools: the inverse and the station and offset (also the topo bar's buttons), traverse and
/// intersections, the area and triangle screens, the calculator.
inline constexpr int kCmdCogoInverse = 2683;
inline constexpr int kCmdCogoStationOffset = 2684;
inline constexpr int kCmdCogoTraverse = 2926;
inline constexpr int kCmdCogoArea = 2930;
inline constexpr int kCmdCogoTriangle = 2929;
inline constexpr int kCmdCogoCalculator = 2925;

/// What the GNSS manager asks of the bars and screens that other tools build: each tool fills the hooks of
/// what it builds. An empty hook does nothing, and a question through it answers no (0, empty).
struct GnssScreenHooks {
  // The observation bar.
  std::function<void(int mode)> setObservationMode;
  std::function<void(bool on)> showObservationToolbar;
  std::function<void(const G2Data& data)> showReading;
  // The GNSS buttons of the instrument control bar. `refreshBar` and `postBarNotice` run on the screen's
  // thread: the application passes the driver threads' calls on.
  std::function<void()> refreshBar;
  std::function<void(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig)>
      postBarNotice;
  std::function<bool()> satelliteButtonChecked;
  std::function<void(bool checked)> setPanButtonChecked;
  std::function<int()> measurePressCount;
  std::function<bool()> measureModeUnconfirmed;
  std::function<bool(structPortSettings& port)> pickBluetoothDevice;
  // The topo toolbar and the linework.
  std::function<QString()> topoDescription;
  std::function<bool()> topoFeatureIsLine;
  std::function<void(const Pnt& point)> addToLinework;
  // The GNSS screens, each run modally.
  std::function<void()> rawLogging;
  std::function<IGnssConfigScreens*()> configScreens;
  std::function<void(int mode)> measureDialog;
  std::function<bool()> hasCheckPoint;
  std::function<void()> startCheckPointPick;
  std::function<void()> referenceFromKnownPoint;
  std::function<void(int mode)> referenceFromOwnPosition;
  std::function<void()> receiverInfo;
  std::function<void(int kind)> linkInfo;
  std::function<void()> positionInfo;
  std::function<void()> glonassBias;
  std::function<void()> mountpointDialog;
  std::function<void()> lBandDialog;
  std::function<bool(int withDeviations, G2DataPosGeod& seed)> seedDialog;
  std::function<void()> commandConsole;
  std::function<bool()> handheldGnssUtility;
};

class CAppCommands {
 public:
  using Command = std::function<void()>;
  /// Runs a key-map action; true when the key was taken.
  using Action = std::function<bool()>;
  using BarFactory = std::function<CKWToolbar*(CMainFrame& frame)>;

  /// A later registration of the same id replaces the earlier one.
  void RegisterCommand(int id, Command command) { m_commands[id] = std::move(command); }
  void RegisterAction(KeyMapAction action, Action run) { m_actions[action] = std::move(run); }
  void RegisterBar(FrameBar bar, BarFactory factory) { m_bars[bar] = std::move(factory); }
  /// A bar whose factory sets up nothing but the bar (no hook, action or connection of the program): the
  /// frame makes it when it is first asked for or shown, which keeps the start-up short.
  void RegisterBarOnFirstUse(FrameBar bar, BarFactory factory) {
    m_bars[bar] = std::move(factory);
    m_onFirstUse[bar] = true;
  }
  [[nodiscard]] bool BarOnFirstUse(FrameBar bar) const { return m_onFirstUse.contains(bar); }
  /// The handler of a message that a worker thread posts to the frame ("G2_AutoRecord", "G2_Pan",
  /// "G2_SetTrack"); it runs on the user-interface thread.
  void RegisterMessage(const QString& name, Command handler) { m_messages[name] = std::move(handler); }

  [[nodiscard]] bool HasCommand(int id) const { return m_commands.contains(id); }
  [[nodiscard]] bool HasAction(KeyMapAction action) const { return m_actions.contains(action); }
  /// False when no tool registered the command.
  bool RunCommand(int id) const;
  /// False (the key not taken) when no tool registered the action.
  bool RunAction(KeyMapAction action) const;
  /// False when nobody handles the message.
  bool RunMessage(const QString& name) const;
  /// The bar of a slot, made now; null when no tool builds it.
  [[nodiscard]] CKWToolbar* MakeBar(FrameBar bar, CMainFrame& frame) const;
  /// The factory registered for a slot; empty when none.
  [[nodiscard]] BarFactory BarFactoryOf(FrameBar bar) const {
    const auto found = m_bars.find(bar);
    return found != m_bars.end() ? found->second : BarFactory();
  }

  /// The instrument control bar's current measurement mode; -1 while there is no such bar. The bar's
  /// developer sets it; the key map refuses some keys while the mode is a procedure.
  std::function<int()> instrumentBarMode = [] { return -1; };
  /// Shows a distance-meter reading on the instrument control bar.
  std::function<void(const Shot& shot)> showDistoShot;
  /// The GNSS manager's connection of the working profile: 1 connects, 0 disconnects; 1 on success. While
  /// no GNSS manager sets it, the receiver kinds can be chosen and configured but not connected.
  std::function<int(int connect)> gnssConnect;
  /// A receiver is connected and working.
  std::function<bool()> gnssActive = [] { return false; };
  /// The instrument control bar's measurement mode: set outright, or selected as a tap on it would.
  std::function<void(int mode)> setInstrumentBarMode;
  std::function<void(int mode)> selectInstrumentBarMode;
  /// The instrument control bar sets itself up for the current instrument.
  std::function<void()> resetInstrumentBar;
  /// The stakeout bar's view of each position the map takes, and of each total-station reading before it.
  /// Speed and heading come with the position; the stakeout guidance takes the position alone.
  std::function<void(double northing, double easting, double elevation, double speed, double heading)> livePosition;
  std::function<void(const Shot& reading)> stakeInstrumentShot;
  /// The instrument's position is gone: `gnss` false when the total station lost the prism or its link, true
  /// when the receiver lost its fix or its link.
  std::function<void(bool gnss)> stakePositionLost;
  /// The reference line mode of the instrument bar `bar`: started without a shot, else handed the shot of
  /// its chosen point; empty until the stakeout tools are there.
  std::function<bool(const Shot* shot, CT2DialogBar& bar)> referenceLine;
  /// The stakeout bar's shot from the instrument to its design point; false without a complete one.
  std::function<bool(Shot& shot)> stakeTurnShot;
  /// Stakes one chosen point, the stake mode chosen first as the stake key does; false when nothing started.
  /// Empty until the stakeout bar is there.
  std::function<bool(const Pnt& point)> stakePoint;
  /// Hands a point to the stakeout manager as the next point to stake (the stake mode is kept).
  std::function<bool(const Pnt& point)> stakeNextPoint;
  /// Opens the stake list screen; empty until the stakeout bar is there.
  std::function<void()> openStakeList;
  /// Stakes a line that is no figure of the project (a drawing's polyline or arc): the stake line dialog
  /// opens on it once an instrument and its setup are there; false when it did not open.
  std::function<bool(std::unique_ptr<linear_info> line)> stakeLine;
  /// Stakes a figure of the project by its id: the stake line dialog opens on it once an instrument and its
  /// setup are there; while the instrument locates by itself, a pipe through a wall is laid out along the
  /// segment that starts at the figure's vertex `vertexIndex` (1-based). False when nothing opened.
  std::function<bool(int figureId, int vertexIndex)> stakeFigure;
  /// While the instrument locates by itself, lays out a pipe along a drawing's segment that starts at
  /// `vertex`, as `stakeFigure` does along a figure's; false when the instrument does not, for the stake line
  /// dialog to take the line.
  std::function<bool(const segment_pnt& vertex)> layOutDrawingSegment;
  /// Stakes a road: the alignment staking dialog on the alignment (fresh with `reset` 1, else where the last
  /// staking left off); without an alignment, on the project's first alignment once the road settings have
  /// made it a road, else the alignment list. False when nothing opened. Empty until the stakeout bar is
  /// there.
  std::function<bool(lx::AlignmentQV* alignment, int reset)> stakeAlignment;
  /// Whether an alignment may be staked; tells the user why not.
  std::function<bool(const lx::AlignmentQV* alignment)> canStakeAlignment;
  /// The road settings on an alignment, and the alignment list hidden; empty until the road screens are there.
  std::function<void(lx::AlignmentQV& alignment)> showRoadSettings;
  std::function<void()> hideAlignmentList;
  /// The stakeout dialogs kept for the run go before the map and the design data at exit.
  std::function<void()> deleteStakeDialogs;
  /// The stakeout bar's side of road staking: an instrument (offering the choice) and a setup (offering to
  /// make one) are there; the bar on a design point at a station and offset of the alignment, slope staking
  /// from `hinge` when the alignment's slope-stake flag is set.
  std::function<bool()> ensureStakeInstrument;
  std::function<bool()> ensureStakeSetup;
  std::function<void(const Pnt& stakePoint, lx::AlignmentQV& alignment, double station, double offset,
                     const Pnt& hinge)>
      stakeStation;
  /// The GNSS bars and screens of other tools.
  GnssScreenHooks gnss;

  // The calculation tools; empty until they are there.
  /// Runs the calculator from `initial`; the result text, empty when cancelled. `mode` 1 for a field that
  /// takes the result.
  std::function<QString(const QString& initial, int mode)> showCalculator;
  /// The drawing toolbar (frame mode 16) from a stored point, or on from the last vertex of a figure; with
  /// neither, from the start point of its last run.
  std::function<void(const Pnt* start, linear_info* figure)> showDrawToolbar;
  /// The partition bar (frame mode 27) for the segment of a project figure that starts at the vertex.
  std::function<void(segment_pnt* vertex)> showLinePartition;
  /// The offset bar (frame mode 12) for a figure of the project by its id, or for a drawing's line that it
  /// keeps, and with a stored point whose station and offset it shows (or none).
  std::function<void(int figureId, const Pnt* point)> offsetFigure;
  std::function<void(std::unique_ptr<linear_info> line)> offsetLine;
  /// The inverse bar from a stored point.
  std::function<void(const Pnt& from)> inverseFrom;
  /// The inverse bar for a field, which gets the distance (kinds 2 and 1024) or the direction (4 and 2048)
  /// as the bar closes.
  std::function<void(CEditEx* field, int kind)> inverseForField;
  /// The rotate, translate and scale page on the names of the points chosen in the coordinate database.
  std::function<void(const QStringList& names)> rotateTranslateScale;
  /// Each position the map takes, which the inverse to the crew follows.
  std::function<void(double northing, double easting, double elevation)> crewPosition;
  /// The project closed: the kept calculation screens forget its points.
  std::function<void()> cogoProjectClosed;
  /// The project closes: staking, and the stake point and line dialogs, let go of its targets.
  std::function<void()> stakeProjectClosed;

 private:
  std::map<int, Command> m_commands;
  std::map<KeyMapAction, Action> m_actions;
  std::map<FrameBar, BarFactory> m_bars;
  std::map<FrameBar, bool> m_onFirstUse;
  std::map<QString, Command> m_messages;
};

/// Lets every tool register its commands, actions and bars (tool_commands.cpp).
void InstallToolCommands(CQuenterlodeApp& app, CAppCommands& commands);
