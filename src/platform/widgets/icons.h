#pragma once

/// The program's icons by id. Screens name an icon by the id it has always had (594 the OK button, 570 the
/// help tap); each id is drawn from a glyph of the Material Design Icons font in the theme's weight. An id
/// without an entry is a missing icon: it draws nothing, and the gallery fails on it.

#include <QColor>
#include <QIcon>
#include <QPixmap>

struct Icon {
  int id;
  char16_t glyph;  ///< code point in the icon font
};

namespace icon {
inline constexpr Icon Ok{594, 0xF12C};
inline constexpr Icon OkDisabled{628, 0xF12C};
inline constexpr Icon Cancel{595, 0xF156};
inline constexpr Icon CancelDisabled{3153, 0xF156};
/// Closes a screen, a bar or a sub-menu for the one it came from: the same cross as Cancel, since both leave.
inline constexpr Icon Close{2922, 0xF156};
inline constexpr Icon Back{2744, 0xF04D};
inline constexpr Icon Help{570, 0xF625};
inline constexpr Icon Calculator{2781, 0xF0EC};
inline constexpr Icon Desktop{2784, 0xF379};
inline constexpr Icon Keyboard{2782, 0xF30C};
inline constexpr Icon BatteryHigh{2796, 0xF079};
inline constexpr Icon BatteryLow{3214, 0xF07B};
inline constexpr Icon BatteryCharging{3216, 0xF084};
inline constexpr Icon BatteryCritical{3215, 0xF083};
inline constexpr Icon Folder{61000, 0xF24B};
inline constexpr Icon File{61001, 0xF224};
inline constexpr Icon ViewFile{61002, 0xF208};
inline constexpr Icon Backspace{61003, 0xF06E};
inline constexpr Icon Shift{61004, 0xF636};
inline constexpr Icon Enter{61005, 0xF311};
inline constexpr Icon Up{61006, 0xF05D};
inline constexpr Icon Down{61007, 0xF045};
inline constexpr Icon Left{61008, 0xF04D};
inline constexpr Icon Right{61009, 0xF054};
inline constexpr Icon Expand{61010, 0xF142};
inline constexpr Icon Collapse{61011, 0xF140};
inline constexpr Icon Recall{61012, 0xF1D8};
inline constexpr Icon CurveLinework{387, 0xF559};
inline constexpr Icon ArcLinework{389, 0xF557};
inline constexpr Icon LineLinework{392, 0xF55E};
inline constexpr Icon Play{645, 0xF40A};
inline constexpr Icon PlayDisabled{3289, 0xF40A};
inline constexpr Icon Record{646, 0xF44A};
inline constexpr Icon RecordDisabled{3290, 0xF44A};
inline constexpr Icon Stop{647, 0xF4DB};
inline constexpr Icon StopDisabled{3291, 0xF4DB};
inline constexpr Icon DeleteVoice{695, 0xF1C0};
inline constexpr Icon DeleteVoiceDisabled{3259, 0xF1C0};
inline constexpr Icon Camera{61013, 0xF100};
inline constexpr Icon CameraDisabled{61014, 0xF100};
inline constexpr Icon DeleteFile{61015, 0xF1C0};
inline constexpr Icon DeleteFileDisabled{61016, 0xF1C0};
inline constexpr Icon ZoomToTarget{630, 0xF34B};
inline constexpr Icon ZoomToTargetDisabled{3157, 0xF34B};
inline constexpr Icon CrossSection{643, 0xF127};
inline constexpr Icon Settings{589, 0xF493};
inline constexpr Icon SlopeStake{661, 0xF535};
inline constexpr Icon Information{2741, 0xF2FD};
inline constexpr Icon InformationDisabled{3102, 0xF2FD};
inline constexpr Icon StakeList{3075, 0xF279};
inline constexpr Icon NearestPoint{61017, 0xF1A4};
inline constexpr Icon StakeTarget{637, 0xF34E};
/// A satellite in the satellite list: used in the solution, or only tracked.
inline constexpr Icon SatelliteUsed{61018, 0xF133};
inline constexpr Icon SatelliteTracked{61019, 0xF130};
/// The receiver bar's satellite count.
inline constexpr Icon Satellite{61138, 0xF471};
/// Paging between the two rows of commands of a list screen.
inline constexpr Icon MoreCommands{2653, 0xF142};
inline constexpr Icon FirstCommands{516, 0xF141};
/// A point shown on the map from a list.
inline constexpr Icon MapMarker{521, 0xF34E};
/// Point lists: the point's part in the setup, else its role.
inline constexpr Icon PointOccupied{61100, 0xF1A4};
inline constexpr Icon PointBacksight{61101, 0xF4FE};
inline constexpr Icon PointToStake{61102, 0xF34E};
inline constexpr Icon PointStakeStored{61103, 0xF23B};
inline constexpr Icon PointStaked{61104, 0xF5E0};
inline constexpr Icon PointControl{61105, 0xF536};
inline constexpr Icon PointCalculated{61106, 0xF0EC};
inline constexpr Icon PointMeasured{61107, 0xF130};
inline constexpr Icon PointEntered{61108, 0xF3EB};
/// A control pair's use in the local transformation: used, not used, or not usable.
inline constexpr Icon PairUsed{61120, 0xF133};
inline constexpr Icon PairNotUsed{61121, 0xF130};
inline constexpr Icon PairNotUsable{61122, 0xF0AD};
/// The topo rows: the main menu, the second row and back, and the tools of the third row.
inline constexpr Icon TopoApps{598, 0xF03B};
inline constexpr Icon TopoMore{723, 0xF13F};
inline constexpr Icon TopoBack{724, 0xF13C};
inline constexpr Icon TopoMenu{3281, 0xF35C};
inline constexpr Icon TopoDraw{2941, 0xF3EB};
inline constexpr Icon TopoStaking{2915, 0xF4FE};
inline constexpr Icon TopoInverse{2923, 0xF46D};
inline constexpr Icon TopoOffset{2927, 0xF0FB};
inline constexpr Icon TopoOffsetDisabled{3104, 0xF0FB};
inline constexpr Icon TopoPattern{2942, 0xF570};
// The receiver link: connect, and disconnect while a receiver is active.
inline constexpr Icon ConnectReceiver{2998, 0xF318};
inline constexpr Icon ConnectReceiverDisabled{3127, 0xF318};
// The receiver bar's button that keeps the map on the position.
inline constexpr Icon FollowPosition{61137, 0xF1A4};
inline constexpr Icon DisconnectReceiver{2997, 0xF319};
// The correction link: start it, and stop it while it runs.
inline constexpr Icon StartLink{3032, 0xF40A};
inline constexpr Icon StopLink{3031, 0xF4DB};
// The target list's buttons.
inline constexpr Icon NewTarget{1625, 0xF415};
inline constexpr Icon EditTarget{1015, 0xF3EB};
inline constexpr Icon DeleteTarget{1721, 0xF1C0};
inline constexpr Icon CopyTarget{3299, 0xF18F};
// The target manager's buttons: the two sides, the default heights and the target list.
inline constexpr Icon BacksightSide{3306, 0xF050};
inline constexpr Icon ForesightSide{3307, 0xF057};
inline constexpr Icon DefaultTargetHeight{1158, 0xF06F};
inline constexpr Icon DefaultTemporaryHeight{2935, 0xF2DA};
inline constexpr Icon TargetList{1159, 0xF27A};
inline constexpr Icon DefaultTargetHeights{1153, 0xF4F2};
inline constexpr Icon UseTemporaryHeight{1163, 0xF51A};
// Picking a point on the map, and putting the setup's backsight back to the check shot.
inline constexpr Icon PickPoint{633, 0xF1A3};
inline constexpr Icon PickLine{657, 0xF561};
// A chain's point that no point of the project has.
inline constexpr Icon ChainPointMissing{81299, 0xF351};
inline constexpr Icon ResetBacksight{1783, 0xF54C};
// A target's prism, each with its greyed form.
inline constexpr Icon Prism360{3342, 0xF2D9};
inline constexpr Icon Prism360Disabled{3358, 0xF2D9};
inline constexpr Icon Prism360Mini{3343, 0xF2D8};
inline constexpr Icon Prism360MiniDisabled{3359, 0xF2D8};
inline constexpr Icon PrismMini{3344, 0xF43E};
inline constexpr Icon PrismMiniDisabled{3360, 0xF43E};
inline constexpr Icon PrismReflectorless{3345, 0xF443};
inline constexpr Icon PrismReflectorlessDisabled{3361, 0xF443};
inline constexpr Icon PrismCircular{3346, 0xF5DD};
inline constexpr Icon PrismCircularDisabled{3362, 0xF5DD};
inline constexpr Icon PrismTape{3347, 0xF2F1};
inline constexpr Icon PrismTapeDisabled{3363, 0xF2F1};
inline constexpr Icon PrismUserDefined{3348, 0xF62E};
inline constexpr Icon PrismUserDefinedDisabled{3364, 0xF62E};
// The background manager's and the surface manager's trees share these: shown (on), partly shown, hidden
// (off), and a group.
inline constexpr Icon LayerShown{2841, 0xF208};
inline constexpr Icon LayerPartly{2842, 0xF197};
inline constexpr Icon LayerHidden{2843, 0xF209};
inline constexpr Icon LayerGroup{2844, 0xF328};
// Storing design geometry as points, and the parcels list: a group shown or hidden on the map, open or
// closed in the list; a parcel, chosen or not.
inline constexpr Icon Store{605, 0xF193};
inline constexpr Icon StoreDisabled{3115, 0xF193};
inline constexpr Icon StakeTargetDisabled{3103, 0xF34E};
inline constexpr Icon List{394, 0xF279};
inline constexpr Icon ParcelsCollapsed{61130, 0xF416};
inline constexpr Icon ParcelsExpanded{61131, 0xF375};
inline constexpr Icon Parcel{61132, 0xF560};
inline constexpr Icon ParcelsShown{61133, 0xF208};
inline constexpr Icon ParcelsHidden{61134, 0xF209};
inline constexpr Icon ParcelChosen{61135, 0xF132};
inline constexpr Icon ParcelNotChosen{61136, 0xF131};
// The kinds of attribute in the attribute entry grid: a number, a text, a pick list, yes or no, and a fixed value.
inline constexpr Icon AttributeNumber{70400, 0xF3A0};
inline constexpr Icon AttributeText{70401, 0xF284};
inline constexpr Icon AttributeList{70402, 0xF279};
inline constexpr Icon AttributeYesNo{70403, 0xF135};
inline constexpr Icon AttributeFixed{70404, 0xF33E};
// The small accept and cancel buttons of the line selection bar.
inline constexpr Icon AcceptSmall{559, 0xF12C};
inline constexpr Icon AcceptSmallDisabled{3219, 0xF12C};
inline constexpr Icon CancelSmall{593, 0xF156};
// The resection toolbar's list of sights.
inline constexpr Icon ResectionSights{2888, 0xF279};
inline constexpr Icon ResectionSightsDisabled{3218, 0xF279};
// The point tool's commands, each greyed form drawn from the same glyph.
inline constexpr Icon PointDraw{641, 0xF561};
inline constexpr Icon PointDrawDisabled{3106, 0xF561};
inline constexpr Icon PointInverse{653, 0xF46D};
inline constexpr Icon PointDelete{3057, 0xF1C0};
inline constexpr Icon PointDeleteDisabled{3203, 0xF1C0};
inline constexpr Icon PointOffset{649, 0xF0FB};
inline constexpr Icon PointZoom{603, 0xF34B};
inline constexpr Icon PreviousPoint{546, 0xF4AE};
inline constexpr Icon NextPoint{547, 0xF4AD};
inline constexpr Icon NewPoint{3055, 0xF651};
inline constexpr Icon NewPointDisabled{3204, 0xF651};
inline constexpr Icon EditPoint{3098, 0xF3EB};
inline constexpr Icon EditPointDisabled{3200, 0xF3EB};
inline constexpr Icon ListDisabled{3107, 0xF279};
// The line command bar's figure commands, each greyed form drawn from the same glyph.
inline constexpr Icon FigureContinue{635, 0xF443};
inline constexpr Icon FigureContinueDisabled{3114, 0xF443};
inline constexpr Icon FigureReverse{636, 0xF4E1};
inline constexpr Icon FigureReverseDisabled{3112, 0xF4E1};
inline constexpr Icon FigureClose{642, 0xF560};
inline constexpr Icon FigureCloseDisabled{3108, 0xF560};
inline constexpr Icon FigureFinish{519, 0xF23C};
inline constexpr Icon FigureFinishDisabled{3113, 0xF23C};
inline constexpr Icon FigureDeleteSegment{639, 0xF190};
inline constexpr Icon FigureDeleteSegmentDisabled{3110, 0xF190};
inline constexpr Icon FigureDelete{659, 0xF1C0};
inline constexpr Icon FigureDeleteDisabled{3109, 0xF1C0};
inline constexpr Icon FigureCurves{2659, 0xF559};
inline constexpr Icon FigureCurvesDisabled{3105, 0xF559};
inline constexpr Icon FigurePartition{2980, 0xF445};
inline constexpr Icon DrawTurnLeft{2903, 0xF465};
inline constexpr Icon DrawTurnRight{2904, 0xF467};
inline constexpr Icon DrawUndo{74590, 0xF54D};
inline constexpr Icon DrawUndoDisabled{74591, 0xF54D};
inline constexpr Icon DrawStoreWithDialog{74592, 0xF3EB};
inline constexpr Icon DrawStoreWithDialogDisabled{74593, 0xF3EB};
inline constexpr Icon FigurePartitionDisabled{3111, 0xF445};
// The map's view control and 3D bars: the camera modes, the map's settings and managers, help, and colour.
inline constexpr Icon ViewObservations{424, 0xF0A5};
inline constexpr Icon ViewReset{690, 0xF04C};
inline constexpr Icon ViewZoom{683, 0xF349};
inline constexpr Icon ViewZoomWindow{689, 0xF489};
inline constexpr Icon ViewPrevious{2799, 0xF2DA};
inline constexpr Icon ViewPan{402, 0xF1B6};
inline constexpr Icon ViewOrbit{691, 0xF464};
inline constexpr Icon ViewOrbitSmall{716, 0xF464};
inline constexpr Icon ViewMapSettings{3033, 0xF34D};
/// A dialog's button that hands the screen to the map until the map's back button gives it back.
inline constexpr Icon ShowMap{2712, 0xF34D};
inline constexpr Icon ShowMapDisabled{3199, 0xF34D};
// The alignment list's buttons, each with its greyed form where it can be greyed.
inline constexpr Icon AlignmentNew{3094, 0xF415};
inline constexpr Icon AlignmentOpen{3093, 0xF3CB};
inline constexpr Icon AlignmentOpenDisabled{3202, 0xF3CB};
inline constexpr Icon AlignmentDelete{3095, 0xF1C0};
inline constexpr Icon AlignmentDeleteDisabled{3201, 0xF1C0};
inline constexpr Icon ViewSurfaces{3035, 0xF509};
inline constexpr Icon ViewBackgrounds{3034, 0xF328};
inline constexpr Icon ViewHelp{592, 0xF2D7};
inline constexpr Icon ViewFullColour{692, 0xF3D8};
// A small section view's own zoom: in, out and to its extents.
inline constexpr Icon SectionZoomIn{2644, 0xF34B};
inline constexpr Icon SectionZoomOut{2645, 0xF34A};
inline constexpr Icon SectionZoomExtents{682, 0xF293};
// The main menu: its items and its middle button.
inline constexpr Icon MenuProject{2917, 0xF0D6};
inline constexpr Icon MenuDraw{2916, 0xF64F};
inline constexpr Icon MenuCalculations{2912, 0xF358};
inline constexpr Icon MenuData{2914, 0xF1B8};
inline constexpr Icon MenuInstrument{2913, 0xF318};
inline constexpr Icon MenuAlignments{1971, 0xF462};
inline constexpr Icon MenuLinework{3284, 0xF561};
// The project menu.
inline constexpr Icon MenuRecentProject{2950, 0xF2DA};
inline constexpr Icon MenuProjects{2947, 0xF253};
inline constexpr Icon MenuImportExport{2949, 0xF4E1};
inline constexpr Icon MenuSettings{2948, 0xF493};
// The calculations menu.
inline constexpr Icon MenuCalculator{2925, 0xF0EC};
inline constexpr Icon MenuOffsets{2924, 0xF0FB};
inline constexpr Icon MenuTraverse{2926, 0xF62C};
inline constexpr Icon MenuArea{2930, 0xF001};
inline constexpr Icon MenuTriangle{2929, 0xF563};
inline constexpr Icon MenuTape{2928, 0xF61E};
inline constexpr Icon MenuGeoCalculator{3071, 0xF1E7};
inline constexpr Icon MenuLocalization{3061, 0xF352};
inline constexpr Icon MenuCurveEditor{3068, 0xF559};
// The data management and import / export menus.
inline constexpr Icon MenuCoordinates{2919, 0xF4F1};
inline constexpr Icon MenuLayers{2920, 0xF328};
inline constexpr Icon MenuCutSheet{2944, 0xF14E};
inline constexpr Icon MenuTemplateSave{2989, 0xF61B};
inline constexpr Icon MenuTemplateOpen{2990, 0xF21A};
inline constexpr Icon MenuImportCoordinates{3082, 0xF220};
inline constexpr Icon MenuExportCoordinates{3083, 0xF21D};
inline constexpr Icon MenuImportBackground{3084, 0xF2FA};
inline constexpr Icon MenuExportDxf{3085, 0xF207};
inline constexpr Icon MenuImportLandXml{3086, 0xF22E};
// The settings menu; the instrument item opens the screen of the main menu's instrument item.
inline constexpr Icon MenuUnits{2951, 0xF3A0};
inline constexpr Icon MenuInstrumentSettings{3051, 0xF318};
inline constexpr Icon MenuJobInfo{2952, 0xF2FD};
inline constexpr Icon MenuProgramSettings{2954, 0xF494};
inline constexpr Icon MenuCoordinateSystem{3052, 0xF59F};
// The staking menus: a point, a point on a wall, a pipe, the two floor layouts, a line, an elevation, a surface and an
// alignment.
inline constexpr Icon StakePoint{2943, 0xF34E};
inline constexpr Icon StakeWallPoint{3318, 0xF554};
inline constexpr Icon StakePipe{3351, 0xF556};
inline constexpr Icon StakeFloorLayout{3319, 0xF570};
inline constexpr Icon StakeFloorLayout2{3317, 0xF2C1};
inline constexpr Icon StakeLine{2946, 0xF55E};
inline constexpr Icon StakeElevation{3229, 0xF1EC};
inline constexpr Icon StakeSurface{3074, 0xF509};
inline constexpr Icon StakeAlignment{3076, 0xF462};
// The instrument choice's connect button, the project manager's new project and data folder, and the key map's user
// button.
inline constexpr Icon InstrumentConnect{2963, 0xF318};
inline constexpr Icon NewProject{568, 0xF257};
inline constexpr Icon DataFolder{696, 0xF24B};
inline constexpr Icon UserButton{37, 0xF4CE};
}  // namespace icon

/// The glyph of icon `id`, or 0 when the program has no such icon.
[[nodiscard]] char16_t IconGlyph(int id);
[[nodiscard]] bool HasIcon(int id);

/// Icon `id` drawn `pixels` square in `colour`; a null pixmap for 0, negative or unknown ids.
[[nodiscard]] QPixmap IconPixmap(int id, int pixels, const QColor& colour);

/// The icon font; loaded on first use from the installed font package when the system lacks it.
[[nodiscard]] QFont IconFont(int pixels);
/// False when the icon font could not be found: every icon then counts as missing.
[[nodiscard]] bool IconFontAvailable();
