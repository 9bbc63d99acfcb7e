#include "app/frame_modes.h"

#include <array>

namespace {

struct ModeRow {
  int mode;
  FrameBar tool;
  bool instrument;
  bool viewControl;
};

// Mode 3, 4 and 15 are handled in BarsShown; 22 shows the stake bar with the section view.
constexpr ModeRow kModeRows[] = {
    {kModePointTool, FrameBar::PointTool, false, true},
    {kModeLineCmd, FrameBar::LineCmdBar, false, true},
    {kModeStake, FrameBar::StakeBar, true, true},
    {kModeTraverse, FrameBar::TravIntersect, false, true},
    {kModeSelectPoint, FrameBar::SelectPointToolbar, false, true},
    {kModeSelectLine, FrameBar::SelectLineToolbar, false, true},
    {kModeOffsetIntersect, FrameBar::OffsetIntersect, false, true},
    {kModeOffset, FrameBar::OffsetToolbar, false, true},
    {kMode3D, FrameBar::Control3D, false, true},
    {kModeInvert, FrameBar::InvertTool, false, true},
    {kModeDraw, FrameBar::DrawToolbar, false, true},
    {kModePattern, FrameBar::PatternToolbar, false, true},
    {kModeInverse, FrameBar::InverseToolbar, false, true},
    {kModeMapToolbar, FrameBar::MapToolbar, true, true},
    {kModeParcels, FrameBar::ParcelTool, false, true},
    {kModeMapViewBar, FrameBar::MapViewBar, false, true},
    {kModeSectionView, FrameBar::SectionViewBar, true, false},
    {kModeArea, FrameBar::AreaToolbar, false, true},
    {kModeBaseline, FrameBar::BaselineToolbar, false, true},
    {kModeSurface, FrameBar::SurfaceToolbar, false, true},
    {kModeResection, FrameBar::ResectionToolbar, true, true},
    {kModeLinePartition, FrameBar::LinePartitionToolbar, false, true},
    {kModeTemplateSave, FrameBar::TemplateSaveToolbar, false, true},
    {kModeTemplateOpen, FrameBar::TemplateOpenToolbar, false, true},
};

void Set(FrameBarSet& set, FrameBar bar, bool on = true) { set.set(static_cast<std::size_t>(bar), on); }

}  // namespace

FrameBarSet BarsShown(const FrameBarState& state) {
  FrameBarSet shown;
  const FrameBar topoRow = state.topoRow == 1 ? FrameBar::TopoToolbar3 : FrameBar::TopoToolbar1;
  if (state.mode == kModeTopo) {
    Set(shown, topoRow);
    Set(shown, FrameBar::Instrument);
    Set(shown, FrameBar::ViewControl);
  } else if (state.mode == kModeTopoRow2) {
    Set(shown, FrameBar::TopoToolbar2);
    Set(shown, FrameBar::ViewControl, state.row2ViewControl);
    Set(shown, FrameBar::Instrument, state.row2Instrument);
  } else {
    Set(shown, FrameBar::ViewControl);
    for (const ModeRow& row : kModeRows) {
      if (row.mode != state.mode) continue;
      Set(shown, row.tool);
      Set(shown, FrameBar::Instrument, row.instrument);
      Set(shown, FrameBar::ViewControl, row.viewControl);
      if (row.mode == kModeSectionView) Set(shown, FrameBar::StakeBar);
    }
  }
  if (!state.projectReady) {
    Set(shown, FrameBar::Instrument, false);
    Set(shown, FrameBar::ViewControl, false);
    Set(shown, topoRow, false);
  }
  const bool rangefinderStation =
      (state.instrumentKind == kInstrumentTotalStation || state.instrumentKind == kInstrumentRobotic) &&
      state.rangefinder;
  if (state.instrumentKind == kInstrumentNone || rangefinderStation) Set(shown, FrameBar::Instrument, false);
  Set(shown, FrameBar::ObservationToolbar, state.observationBar);
  return shown;
}

const std::array<FrameBar, kFrameBarCount>& ShowOrder() {
  static const std::array<FrameBar, kFrameBarCount> order = {FrameBar::TopoToolbar3,
                                                             FrameBar::TopoToolbar1,
                                                             FrameBar::TopoToolbar2,
                                                             FrameBar::MapViewBar,
                                                             FrameBar::MapToolbar,
                                                             FrameBar::ViewControl,
                                                             FrameBar::LineCmdBar,
                                                             FrameBar::Control3D,
                                                             FrameBar::ParcelTool,
                                                             FrameBar::StakeBar,
                                                             FrameBar::SelectPointToolbar,
                                                             FrameBar::SelectLineToolbar,
                                                             FrameBar::PointTool,
                                                             FrameBar::DrawToolbar,
                                                             FrameBar::PatternToolbar,
                                                             FrameBar::ResectionToolbar,
                                                             FrameBar::LinePartitionToolbar,
                                                             FrameBar::TemplateSaveToolbar,
                                                             FrameBar::TemplateOpenToolbar,
                                                             FrameBar::Instrument,
                                                             FrameBar::ObservationToolbar,
                                                             FrameBar::TravIntersect,
                                                             FrameBar::OffsetIntersect,
                                                             FrameBar::OffsetToolbar,
                                                             FrameBar::InvertTool,
                                                             FrameBar::InverseToolbar,
                                                             FrameBar::AreaToolbar,
                                                             FrameBar::SurfaceToolbar,
                                                             FrameBar::BaselineToolbar,
                                                             FrameBar::SectionViewBar};
  return order;
}

QString BarHelpPage(int type, bool stakeoutMode) {
  static const char* const kPages[kBarHelpTypes] = {
      "display_toolbar.htm",
      "Robotic_Instrument_Toolbar.htm",
      "GPS_Toolbar.htm",
      nullptr,
      "Mini_Toolbar_Control.htm",
      "Point_Toolbar.htm",
      "Line_Toolbar.htm",
      "Point_Staking_Toolbar.htm",
      "Traverse_Intersect.htm",
      "Point_Chooser.htm",
      "Select_Line_Toolbar.htm",
      "Offset_Intersection.htm",
      "Offset_Tool.htm",
      "3D_View_Toolbar.htm",
      "Add_Invert.htm",
      nullptr,
      "Draw_Tool.htm",
      "Point_Patterns.htm",
      "Inverse.htm",
      "Map_Select_Toolbar.htm",
      nullptr,
      nullptr,
      "Alignment_Slope_Staking.htm",
      "Area.htm",
      "Baseline_Offset.htm",
      "Volume_Calculation.htm",
      "measurement-mode-reference-point.htm",
      "partition.htm",
      "template-export.htm",
      "template-import.htm",
  };
  if (type < 0 || type >= kBarHelpTypes) return {};
  if (type == 3) return QString::fromLatin1(stakeoutMode ? "stakeout-mode.htm" : "linework-mode.htm");
  return kPages[type] ? QString::fromLatin1(kPages[type]) : QString();
}
