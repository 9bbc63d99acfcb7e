#include "platform/widgets/icons.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

constexpr Icon kIcons[] = {icon::Ok,
                           icon::MenuProject,
                           icon::MenuDraw,
                           icon::MenuCalculations,
                           icon::MenuData,
                           icon::MenuInstrument,
                           icon::MenuAlignments,
                           icon::MenuLinework,
                           icon::MenuRecentProject,
                           icon::MenuProjects,
                           icon::MenuImportExport,
                           icon::MenuSettings,
                           icon::MenuCalculator,
                           icon::MenuOffsets,
                           icon::MenuTraverse,
                           icon::MenuArea,
                           icon::MenuTriangle,
                           icon::MenuTape,
                           icon::MenuGeoCalculator,
                           icon::MenuLocalization,
                           icon::MenuCurveEditor,
                           icon::MenuCoordinates,
                           icon::MenuLayers,
                           icon::MenuCutSheet,
                           icon::MenuTemplateSave,
                           icon::MenuTemplateOpen,
                           icon::MenuImportCoordinates,
                           icon::MenuExportCoordinates,
                           icon::MenuImportBackground,
                           icon::MenuExportDxf,
                           icon::MenuImportLandXml,
                           icon::MenuUnits,
                           icon::MenuInstrumentSettings,
                           icon::MenuJobInfo,
                           icon::MenuProgramSettings,
                           icon::MenuCoordinateSystem,
                           icon::StakePoint,
                           icon::StakeWallPoint,
                           icon::StakePipe,
                           icon::StakeFloorLayout,
                           icon::StakeFloorLayout2,
                           icon::StakeLine,
                           icon::StakeElevation,
                           icon::StakeSurface,
                           icon::StakeAlignment,
                           icon::InstrumentConnect,
                           icon::NewProject,
                           icon::DataFolder,
                           icon::UserButton,

                           icon::Store,
                           icon::StoreDisabled,
                           icon::StakeTargetDisabled,
                           icon::List,
                           icon::ParcelsCollapsed,
                           icon::ParcelsExpanded,
                           icon::Parcel,
                           icon::ParcelsShown,
                           icon::ParcelsHidden,
                           icon::ParcelChosen,
                           icon::ParcelNotChosen,
                           icon::AttributeNumber,
                           icon::AttributeText,
                           icon::AttributeList,
                           icon::AttributeYesNo,
                           icon::AttributeFixed,
                           icon::Play,
                           icon::PlayDisabled,
                           icon::Record,
                           icon::RecordDisabled,
                           icon::Stop,
                           icon::StopDisabled,
                           icon::DeleteVoice,
                           icon::DeleteVoiceDisabled,
                           icon::Camera,
                           icon::CameraDisabled,
                           icon::DeleteFile,
                           icon::DeleteFileDisabled,
                           icon::ZoomToTarget,
                           icon::ZoomToTargetDisabled,
                           icon::CrossSection,
                           icon::Settings,
                           icon::SlopeStake,
                           icon::Information,
                           icon::InformationDisabled,
                           icon::StakeList,
                           icon::NearestPoint,
                           icon::StakeTarget,
                           icon::SatelliteUsed,
                           icon::SatelliteTracked,
                           icon::Satellite,
                           icon::MoreCommands,
                           icon::FirstCommands,
                           icon::MapMarker,
                           icon::PointOccupied,
                           icon::PointBacksight,
                           icon::PointToStake,
                           icon::PointStakeStored,
                           icon::PointStaked,
                           icon::PointControl,
                           icon::PointCalculated,
                           icon::PointMeasured,
                           icon::PointEntered,
                           icon::PairUsed,
                           icon::PairNotUsed,
                           icon::PairNotUsable,
                           icon::OkDisabled,
                           icon::Cancel,
                           icon::CancelDisabled,
                           icon::AcceptSmall,
                           icon::AcceptSmallDisabled,
                           icon::CancelSmall,
                           icon::ResectionSights,
                           icon::ResectionSightsDisabled,
                           icon::Back,
                           icon::Help,
                           icon::Calculator,
                           icon::Desktop,
                           icon::Keyboard,
                           icon::BatteryHigh,
                           icon::BatteryLow,
                           icon::BatteryCharging,
                           icon::BatteryCritical,
                           icon::Folder,
                           icon::File,
                           icon::ViewFile,
                           icon::Backspace,
                           icon::Shift,
                           icon::Enter,
                           icon::Up,
                           icon::Down,
                           icon::Left,
                           icon::Right,
                           icon::Expand,
                           icon::Collapse,
                           icon::Recall,
                           icon::CurveLinework,
                           icon::ArcLinework,
                           icon::LineLinework,
                           icon::TopoApps,
                           icon::TopoMore,
                           icon::TopoBack,
                           icon::TopoMenu,
                           icon::Close,
                           icon::TopoDraw,
                           icon::TopoStaking,
                           icon::TopoInverse,
                           icon::TopoOffset,
                           icon::TopoOffsetDisabled,
                           icon::TopoPattern,
                           icon::ConnectReceiver,
                           icon::ConnectReceiverDisabled,
                           icon::FollowPosition,
                           icon::DisconnectReceiver,
                           icon::StartLink,
                           icon::StopLink,
                           icon::NewTarget,
                           icon::EditTarget,
                           icon::DeleteTarget,
                           icon::CopyTarget,
                           icon::BacksightSide,
                           icon::ForesightSide,
                           icon::DefaultTargetHeight,
                           icon::DefaultTemporaryHeight,
                           icon::TargetList,
                           icon::DefaultTargetHeights,
                           icon::UseTemporaryHeight,
                           icon::PickPoint,
                           icon::PickLine,
                           icon::ChainPointMissing,
                           icon::ResetBacksight,
                           icon::Prism360,
                           icon::Prism360Disabled,
                           icon::Prism360Mini,
                           icon::Prism360MiniDisabled,
                           icon::PrismMini,
                           icon::PrismMiniDisabled,
                           icon::PrismReflectorless,
                           icon::PrismReflectorlessDisabled,
                           icon::PrismCircular,
                           icon::PrismCircularDisabled,
                           icon::PrismTape,
                           icon::PrismTapeDisabled,
                           icon::PrismUserDefined,
                           icon::PrismUserDefinedDisabled,
                           icon::LayerShown,
                           icon::LayerPartly,
                           icon::LayerHidden,
                           icon::LayerGroup,
                           icon::PointDraw,
                           icon::PointDrawDisabled,
                           icon::PointInverse,
                           icon::PointDelete,
                           icon::PointDeleteDisabled,
                           icon::PointOffset,
                           icon::PointZoom,
                           icon::PreviousPoint,
                           icon::NextPoint,
                           icon::NewPoint,
                           icon::NewPointDisabled,
                           icon::EditPoint,
                           icon::EditPointDisabled,
                           icon::ListDisabled,
                           icon::FigureContinue,
                           icon::FigureContinueDisabled,
                           icon::FigureReverse,
                           icon::FigureReverseDisabled,
                           icon::FigureClose,
                           icon::FigureCloseDisabled,
                           icon::FigureFinish,
                           icon::FigureFinishDisabled,
                           icon::FigureDeleteSegment,
                           icon::FigureDeleteSegmentDisabled,
                           icon::FigureDelete,
                           icon::FigureDeleteDisabled,
                           icon::FigureCurves,
                           icon::FigureCurvesDisabled,
                           icon::FigurePartition,
                           icon::DrawTurnLeft,
                           icon::DrawTurnRight,
                           icon::DrawUndo,
                           icon::DrawUndoDisabled,
                           icon::DrawStoreWithDialog,
                           icon::DrawStoreWithDialogDisabled,
                           icon::FigurePartitionDisabled,
                           icon::ViewObservations,
                           icon::ViewReset,
                           icon::ViewZoom,
                           icon::SectionZoomIn,
                           icon::SectionZoomOut,
                           icon::SectionZoomExtents,
                           icon::ViewZoomWindow,
                           icon::ViewPrevious,
                           icon::ViewPan,
                           icon::ViewOrbit,
                           icon::ViewOrbitSmall,
                           icon::ViewMapSettings,
                           icon::ShowMap,
                           icon::ShowMapDisabled,
                           icon::AlignmentNew,
                           icon::AlignmentOpen,
                           icon::AlignmentOpenDisabled,
                           icon::AlignmentDelete,
                           icon::AlignmentDeleteDisabled,
                           icon::ViewSurfaces,
                           icon::ViewBackgrounds,
                           icon::ViewHelp,
                           icon::ViewFullColour};

// An id stands for one picture: a second entry with the same id would never be drawn.
constexpr bool IdsAreUnique() {
  for (std::size_t i = 0; i < std::size(kIcons); ++i)
    for (std::size_t j = i + 1; j < std::size(kIcons); ++j)
      if (kIcons[i].id == kIcons[j].id) return false;
  return true;
}
static_assert(IdsAreUnique(), "two icons share one id");

const QString& FontFamily() {
  static const QString family = [] {
    const QString wanted = QStringLiteral("Material Design Icons");
    if (QFontDatabase::families().contains(wanted)) return wanted;
    const int loaded = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf"));
    if (loaded < 0) return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(loaded);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace

char16_t IconGlyph(int id) {
  for (const Icon& entry : kIcons)
    if (entry.id == id) return entry.glyph;
  return 0;
}

bool HasIcon(int id) { return IconGlyph(id) != 0 && IconFontAvailable(); }

bool IconFontAvailable() { return !FontFamily().isEmpty(); }

QFont IconFont(int pixels) {
  QFont font(FontFamily());
  font.setPixelSize(pixels);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

QPixmap IconPixmap(int id, int pixels, const QColor& colour) {
  const char16_t glyph = id > 0 ? IconGlyph(id) : 0;
  if (glyph == 0 || pixels <= 0 || !IconFontAvailable()) return {};
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(IconFont(pixels));
  painter.setPen(colour);
  painter.drawText(QRect(0, 0, pixels, pixels), Qt::AlignCenter, QString(QChar(glyph)));
  return pixmap;
}
