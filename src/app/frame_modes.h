#pragma once

/// The frame mode table: which control bars a frame mode shows, and the help page of each bar type. Kept
/// apart from the frame's widgets so that the rules can be checked on their own.

#include <QString>

#include <array>
#include <bitset>

/// The frame's control bars, in the order the frame holds them.
enum class FrameBar : int {
  MapViewBar,
  ParcelTool,
  MapToolbar,
  InverseToolbar,
  ObservationToolbar,
  Instrument,
  StakeBar,
  PointTool,
  Control3D,
  InvertTool,
  SurfaceToolbar,
  BaselineToolbar,
  AreaToolbar,
  OffsetIntersect,
  SelectPointToolbar,
  SelectLineToolbar,
  TravIntersect,
  ViewControl,
  DrawToolbar,
  PatternToolbar,
  TopoToolbar1,
  TopoToolbar2,
  TopoToolbar3,
  LineCmdBar,
  OffsetToolbar,
  ResectionToolbar,
  LinePartitionToolbar,
  TemplateSaveToolbar,
  TemplateOpenToolbar,
  SectionViewBar,
  Count
};
inline constexpr int kFrameBarCount = static_cast<int>(FrameBar::Count);

/// The frame modes: each tool that takes the screen has its own; 3 is the home of the program.
enum FrameModeNumber : int {
  kModeTopo = 3,
  kModeTopoRow2 = 4,
  kModePointTool = 5,
  kModeLineCmd = 6,
  kModeStake = 7,
  kModeTraverse = 8,
  kModeSelectPoint = 9,
  kModeSelectLine = 10,
  kModeOffsetIntersect = 11,
  kModeOffset = 12,
  kMode3D = 13,
  kModeInvert = 14,
  kModeViewOnly = 15,
  kModeDraw = 16,
  kModePattern = 17,
  kModeInverse = 18,
  kModeMapToolbar = 19,
  kModeParcels = 20,
  kModeMapViewBar = 21,
  kModeSectionView = 22,
  kModeArea = 23,
  kModeBaseline = 24,
  kModeSurface = 25,
  kModeResection = 26,
  kModeLinePartition = 27,
  kModeTemplateSave = 28,
  kModeTemplateOpen = 29,
};

/// Instrument kinds that matter to the frame.
enum FrameInstrumentKind : int { kInstrumentNone = 64, kInstrumentTotalStation = 2, kInstrumentRobotic = 256 };

/// What the table reads besides the mode.
struct FrameBarState {
  int mode = kModeTopo;
  int topoRow = 1;  ///< 1 shows the third topo toolbar in mode 3; any other value the first.
  bool row2ViewControl = true;
  bool row2Instrument = true;
  bool observationBar = false;
  bool projectReady = false;  ///< A project has been opened in this run.
  int instrumentKind = kInstrumentNone;
  bool rangefinder = false;  ///< The total-station driver reports a rangefinder model.
};

using FrameBarSet = std::bitset<kFrameBarCount>;

/// The bars shown in a state; every other bar is hidden.
[[nodiscard]] FrameBarSet BarsShown(const FrameBarState& state);

/// The order in which the frame shows and hides the bars; `topoRow` puts the shown topo row first.
[[nodiscard]] const std::array<FrameBar, kFrameBarCount>& ShowOrder();

/// Help page of bar type 0-29 (empty for a type without one or out of range); type 3 depends on whether the
/// main menu's topo mode is stakeout.
[[nodiscard]] QString BarHelpPage(int type, bool stakeoutMode);
inline constexpr int kBarHelpTypes = 30;
