#include "stakeout/ui/stake_bar.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/texts.h"
#include "landxml/enumerations.h"
#include "platform/base/clock.h"
#include "platform/base/posted_calls.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "stakeout/auto_locator.h"
#include "stakeout/stake_manager.h"
#include "stakeout/stake_object.h"
#include "stakeout/texts.h"
#include "stakeout/ui/auto_layout_dialogs.h"
#include "stakeout/ui/cross_section_view.h"
#include "stakeout/ui/texts.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "ui/text_viewer.h"
#include "units/survey_utility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Command ids of the bar's buttons; End is the bar's close command.
constexpr int kCmdStore = 1943;
constexpr int kCmdZoom = 2797;
constexpr int kCmdEnd = 52;
constexpr int kCmdCrossSection = 1215;
constexpr int kCmdSettings = 2798;
constexpr int kCmdSlope = 1362;
constexpr int kCmdInformation = 1363;

// Icons of the buttons.
constexpr int kIconStore = 594;
constexpr int kIconStoreDisabled = 628;
constexpr int kIconZoom = 630;
constexpr int kIconZoomDisabled = 3157;
constexpr int kIconEnd = 595;
constexpr int kIconCrossSection = 643;
constexpr int kIconSettings = 589;
constexpr int kIconSlope = 661;
constexpr int kIconInformation = 2741;
constexpr int kIconInformationDisabled = 3102;
constexpr int kIconStakeList = 3075;

/// The widest the bar's controls grow, in design pixels.
constexpr int kUsableWidth = 400;
/// The height of the button row, in design pixels.
constexpr int kButtonRowHeight = 32;
constexpr int kStartDelayMs = 500;

/// A map rotation that no reference direction has: the next position turns the map.
constexpr double kForceRotation = 999.0;

// Re-entry guards of the commands that open screens or end the bar.
bool g_ending = false;
bool g_zooming = false;
bool g_inSettings = false;
/// The last tolerance sound: -1 none yet, 0 inside, 1 outside. It carries over from one target to the next.
int g_toleranceSound = -1;

bool IsGnssInstrument(int kind) { return IsGnssKind(kind); }

}  // namespace

CStakeBar::CStakeBar(IStakeBarHost& host, StkManager& settings, const CSurveyUtility& units, QWidget* parent)
    : CKWToolbar(parent), m_host(host), m_settings(settings), m_units(units), m_shownAgain(units) {
  m_shownAgain.showAgain = [this] {
    if (m_titleInUnits) m_session.titleText = m_titleInUnits();
    if (!m_guidance.IsActive()) return;
    RefreshTitle();
    RefreshRows();
  };
  setObjectName(QStringLiteral("CStakeBar"));
  SetHelpTopic(QStringLiteral("Stake_Bar.htm"));
  m_posted = new PostedCalls(this);
  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  connect(m_timer, &QTimer::timeout, this, &CStakeBar::OnTimer);
  BuildControls();
}

CStakeBar::~CStakeBar() { m_guidance.SetActive(false); }

void CStakeBar::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QWidget(this);
  // The controls fill the bar up to their widest; the rest of a wide bar stays empty.
  outer->addWidget(body, 1);
  outer->addStretch(0);
  // The button row spans the whole usable width; the lines above it keep 3 pixels from the edges.
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(theme::kSpacing);
  auto* upper = new QVBoxLayout();
  upper->setContentsMargins(3, 0, 3, 0);
  upper->setSpacing(theme::kSpacing);
  column->addLayout(upper);

  auto* titleRow = new QHBoxLayout();
  m_title = new CStaticEx(body);
  m_title->SetBold(true);
  m_title->setWordWrap(true);
  titleRow->addWidget(m_title, 1);
  m_mainMenu = new CBtn(body);
  m_mainMenu->Initialize(0, icon::TopoMenu.id, CLoadStr(text::StakeMainMenu), CBtn::Align::IconBeside,
                         theme::kButtonIconSize);
  m_mainMenu->setVisible(m_host.CanOpenMainMenu());
  // The keys stay with the staking: Enter stores, it never opens the menu.
  m_mainMenu->setFocusPolicy(Qt::NoFocus);
  titleRow->addWidget(m_mainMenu, 0, Qt::AlignTop);
  upper->addLayout(titleRow);

  auto* modeRow = new QHBoxLayout();
  m_modeCaption = new QLabel(CLoadStr(text::DisplayModeCaption), body);
  m_modeList = new CComboEx(body);
  m_modeList->setAccessibleName(CLoadStr(text::DisplayModeCaption));
  m_kindNote = new QLabel(body);
  m_kindNote->hide();
  modeRow->addWidget(m_modeCaption);
  modeRow->addWidget(m_modeList, 1);
  modeRow->addWidget(m_kindNote, 1);
  upper->addLayout(modeRow);
  connect(m_modeList, &CComboEx::SelectionChanged, this, [this](int) {
    const auto data = m_modeList->GetSelectedData();
    if (data < 0) return;
    m_displayMode = static_cast<int>(data);
    RefreshRows();
  });

  // The buttons are placed by PlaceButtons each time the row changes its size.
  m_buttonRow = new QWidget(body);
  m_buttonRow->installEventFilter(this);
  const auto make = [this](int id, int iconId, const Text& caption) {
    auto* button = new CBtn(m_buttonRow);
    button->Initialize(id, iconId, CLoadStr(caption), CBtn::Align::IconBeside, theme::kButtonIconSize);
    m_captions.insert(button, CLoadStr(caption));
    return button;
  };
  m_store = make(kCmdStore, kIconStore, text::StakeStore);
  m_store->SetDisabledIcon(kIconStoreDisabled);
  m_store->SetEmphasis(CBtn::Emphasis::Accent);
  m_store->EnableLargeFont(true);
  m_info = make(kCmdInformation, kIconInformation, text::InfoTitle);
  m_info->SetDisabledIcon(kIconInformationDisabled);
  m_zoom = make(kCmdZoom, kIconZoom, text::ZoomToTarget);
  m_zoom->SetDisabledIcon(kIconZoomDisabled);
  m_crossSection = make(kCmdCrossSection, kIconCrossSection, text::CrossSectionView);
  m_crossSection->setCheckable(true);
  m_crossSection->setEnabled(false);
  m_slope = make(kCmdSlope, kIconSlope, text::SlopeStaking);
  m_slope->setCheckable(true);
  m_slope->hide();
  m_settingsButton = make(kCmdSettings, kIconSettings, text::StakeSettings);
  m_end = make(kCmdEnd, kIconEnd, text::EndStaking);
  column->addWidget(m_buttonRow);

  connect(m_store, &CBtn::Command, this, [this](int) { OnStore(); });
  connect(m_zoom, &CBtn::Command, this, [this](int) { OnZoomToTarget(); });
  connect(m_crossSection, &CBtn::Command, this, [this](int) { OnCrossSection(); });
  connect(m_end, &CBtn::Command, this, [this](int) { EndStaking(1); });
  connect(m_settingsButton, &CBtn::Command, this, [this](int) { OnSettings(); });
  connect(m_slope, &CBtn::Command, this, [this](int) { OnSlopeStake(); });
  connect(m_info, &CBtn::Command, this, [this](int) { OnInformation(); });
  connect(m_mainMenu, &QAbstractButton::clicked, this, [this] { OnMainMenu(); });
  ApplyScaling();
}

void CStakeBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (auto* body = m_buttonRow ? m_buttonRow->parentWidget() : nullptr)
    body->setMaximumWidth(App().GetHiDpi().ScaleX(kUsableWidth));
  if (m_buttonRow) m_buttonRow->setFixedHeight(App().GetHiDpi().ScaleY(kButtonRowHeight));
  if (m_title) m_title->setFont(theme::TitleFont());
  if (m_mainMenu) m_mainMenu->setMinimumHeight(App().GetHiDpi().ScaleY(theme::kRowHeight));
  // A new scale changes the buttons' fonts and so what their captions need.
  if (m_end) PlaceButtons();
}

QString CStakeBar::Title() const { return m_title->text(); }

// ---- Starting a target ----

int CStakeBar::StakePoint(const Pnt& design, bool fromLineDialog, double station, double offset, bool fromList,
                          const StakeObject* object, bool slopeObject, const Pnt* hingePoint) {
  m_cancelled = false;
  m_guidance.StakePoint(design, StakeKind::Point);
  m_fromLineDialog = fromLineDialog;
  m_session.fromList = fromList;
  m_guidance.m_designStation = station;
  m_guidance.m_designOffset = offset;
  m_guidance.m_byStation = object != nullptr;
  // The object's cross section at the design station, and its vertex at the design offset as the hinge
  // of the slopes (the section's edge on that side when no vertex lies there).
  std::optional<StakeObject> staked;
  int hinge = -1;
  if (object) {
    staked = *object;
    if (staked->KeepCrossSectionAt(IsDefined(station) ? station : staked->station))
      hinge = staked->HingeVertexFor(offset);
    m_guidance.m_stakeObject = staked;
    m_guidance.m_crossSectionIndex = hinge;
    if (hinge >= 0) m_guidance.GetCrossSectionPoint(hinge, m_guidance.m_hingePnt);
    if (hingePoint) {
      // The caller's own hinge: the slopes start there whatever vertex the section has at that offset.
      hinge = -1;
      m_guidance.m_crossSectionIndex = -1;
      m_guidance.m_hingePnt = *hingePoint;
    }
    m_pointName.clear();
    m_titleInUnits = [this, slopeObject, station, offset] {
      return StationOffsetTitle(slopeObject, station, offset, m_units);
    };
    m_session.titleText = m_titleInUnits();
  } else {
    m_pointName = design.name;
    m_titleInUnits = nullptr;
    m_session.titleText = PointTitle(design);
  }
  if (staked && slopeObject) {
    // A slope-staking object stakes its line, keeping where the point came from.
    StakeObject line = *staked;
    line.station = station;
    StakeLine(line, hinge, true, true);
    if (hingePoint) m_guidance.m_hingePnt = *hingePoint;
    m_session.fromList = fromList;
    m_fromLineDialog = fromLineDialog;
    // The buttons follow where the point came from: the section view for a slope from alignment staking.
    LayoutButtons();
    return 1;
  }
  const int result = IsGnssInstrument(m_host.InstrumentKind()) ? 1 : TurnToDesignPoint();
  m_guidance.m_slopeStake = false;
  m_host.SetFullColour(false);
  StartGuidance();
  if (m_cancelled)
    QMetaObject::invokeMethod(
        this, [this] { EndStaking(1); }, Qt::QueuedConnection);
  return result;
}

int CStakeBar::StakeLine(const StakeObject& object, int crossSectionIndex, bool byStation, bool slopeObject) {
  m_cancelled = false;
  m_guidance.StakeLine(object, slopeObject);
  m_guidance.m_crossSectionIndex = crossSectionIndex;
  if (crossSectionIndex >= 0) m_guidance.GetCrossSectionPoint(crossSectionIndex, m_guidance.m_hingePnt);
  m_guidance.m_byStation = byStation;
  m_fromLineDialog = true;
  m_session.fromList = false;
  if (!slopeObject) {
    m_titleInUnits = nullptr;
    m_session.titleText = CLoadStr(text::RefLabelAlongLine);
  }
  m_host.SetFullColour(false);
  StartGuidance();
  return 1;
}

void CStakeBar::StakeSurface() {
  // Nothing of an earlier target steers cut and fill or the chaining of this one.
  m_cancelled = false;
  m_guidance.StakeSurface();
  m_fromLineDialog = false;
  m_session.fromList = false;
  m_displayMode = static_cast<int>(DisplayMode::Elevation);
  m_titleInUnits = nullptr;
  m_session.titleText = m_host.SurfaceName();
  StartGuidance();
}

void CStakeBar::StakeElevation(double elevation) {
  m_cancelled = false;
  m_guidance.StakeElevation(elevation);
  m_fromLineDialog = false;
  m_session.fromList = false;
  m_displayMode = static_cast<int>(DisplayMode::Elevation);
  m_titleInUnits = [this, elevation] { return IsDefined(elevation) ? m_units.FormatDistance(elevation) : QString(); };
  m_session.titleText = m_titleInUnits();
  StartGuidance();
}

void CStakeBar::StartGuidance() {
  m_host.ShowBar(true);
  show();
  m_settingsButton->setEnabled(m_host.CanOpenSettings());
  // A surface, an elevation or a pipe has no point to tell of.
  const bool aboutTarget = m_guidance.m_kind != StakeKind::Surface && m_guidance.m_kind != StakeKind::Elevation &&
                           !m_settings.IsStakeMode(static_cast<int>(StakeMode::Pipe));
  if (m_session.fromList) {
    m_info->SetIcon(kIconStakeList);
    m_infoTip = CLoadStr(text::StakeListTitle);
    m_info->setEnabled(aboutTarget && m_host.CanOpenStakeList());
  } else {
    m_info->setEnabled(aboutTarget);
    m_info->SetIcon(kIconInformation);
    m_infoTip = CLoadStr(text::TargetInformationTip);
  }
  const QString storeCaption = CLoadStr(
      m_settings.IsStakeMode(static_cast<int>(StakeMode::AnyAutoLayout)) ? text::AutoLayoutStore : text::StakeStore);
  m_captions.insert(m_store, storeCaption);
  FillDisplayModes();
  m_host.SetStakeMeasureMode(true);
  m_host.SetStakingDisplay(true);
  m_slope->setChecked(m_guidance.m_slopeStake);
  if (!m_session.reopenAlignment) m_crossSection->setChecked(false);
  m_crossSection->setEnabled(m_guidance.m_stakeObject.has_value());
  if (m_guidance.m_kind != StakeKind::Line && m_settings.GetRefMode() == static_cast<int>(RefMode::AlongLine))
    m_settings.SetRefMode(static_cast<int>(RefMode::North));
  if (m_settings.RoboticMode == 1 && m_host.CanTrack() && !m_host.IsTracking()) {
    m_host.StartTracking();
    m_host.SetResumeTracking(false);
  } else {
    m_host.SetResumeTracking(true);
  }
  LayoutButtons();
  m_guidance.m_viewAzimuth = kForceRotation;
  m_guidance.m_along = m_guidance.m_across = m_guidance.m_cutFill = m_guidance.m_distance = kUndefined;
  m_reading.horizontalAngle = kUndefined;
  m_guidance.m_crossCount = -1;
  m_guidance.m_crossDist1 = 0;
  m_guidance.SetActive(false);
  m_earlyPosition.reset();
  m_earlyReading = false;
  m_timer->start(static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(std::chrono::milliseconds(kStartDelayMs)))
          .count()));
  m_host.SetMapStatusText(QString());
  m_host.SetMapRedraws(false);
  if (m_guidance.m_stakeObject) m_host.DrawStakeLine(*m_guidance.m_stakeObject);
  DrawStakeSketch();
  SetCurrentPosition(kUndefined, kUndefined, kUndefined);
  RefreshTitle();
  RefreshRows();
  // A view left checked for a reopened alignment comes back with the new target.
  if (m_crossSection->isChecked() && m_crossSection->isEnabled()) OnCrossSection();
}

std::vector<int> CStakeBar::OfferedDisplayModes() const {
  std::vector<int> modes;
  switch (m_guidance.m_kind) {
    case StakeKind::Point: {
      const int kind = m_host.InstrumentKind();
      const bool trackingRobot = m_settings.RoboticMode == 1 && m_host.CanTrack();
      if (!IsGnssInstrument(kind) && !trackingRobot) modes.push_back(static_cast<int>(DisplayMode::TurnAngle));
      modes.push_back(static_cast<int>(DisplayMode::AlongAcross));
      modes.push_back(static_cast<int>(DisplayMode::DirectionDistance));
      if (m_guidance.m_byStation) {
        modes.push_back(static_cast<int>(DisplayMode::StationOffset));
        modes.push_back(static_cast<int>(DisplayMode::StationOffsetToGo));
      }
      break;
    }
    case StakeKind::Line:
      modes = {static_cast<int>(DisplayMode::AlongAcross), static_cast<int>(DisplayMode::StationOffset),
               static_cast<int>(DisplayMode::StationOffsetToGo)};
      break;
    default:
      break;
  }
  return modes;
}

void CStakeBar::FillDisplayModes() {
  const QSignalBlocker block(m_modeList);
  m_modeList->clear();
  const bool surfaceOrElevation = m_guidance.m_kind == StakeKind::Surface || m_guidance.m_kind == StakeKind::Elevation;
  m_modeList->setVisible(!surfaceOrElevation);
  m_kindNote->setVisible(surfaceOrElevation);
  if (surfaceOrElevation) {
    m_kindNote->setText(
        CLoadStr(m_guidance.m_kind == StakeKind::Surface ? text::CutFillToSurface : text::CutFillToElevation));
    return;
  }
  static const Text* const kModeTexts[] = {&text::DisplayTurnAngle, &text::DisplayAlongAcross,
                                           &text::DisplayDirectionDistance, &text::DisplayStationOffset,
                                           &text::DisplayStationOffsetToGo};
  for (const int mode : OfferedDisplayModes()) m_modeList->AddItem(CLoadStr(*kModeTexts[mode]), mode);
  m_modeList->SelectByData(m_displayMode, false);
  const auto selected = m_modeList->GetSelectedData();
  if (selected >= 0) m_displayMode = static_cast<int>(selected);
}

void CStakeBar::LayoutButtons() {
  const bool gnss = IsGnssInstrument(m_host.InstrumentKind());
  const bool byStation = m_guidance.m_byStation;
  const bool plainLine = m_guidance.m_kind == StakeKind::Line && !byStation;
  m_store->setVisible(!gnss);
  m_info->setVisible(!plainLine);
  m_zoom->setVisible(true);
  m_crossSection->setVisible(byStation && !m_fromLineDialog);
  m_settingsButton->setVisible(true);
  m_end->setVisible(true);
  const bool autoLayout = m_settings.IsStakeMode(static_cast<int>(StakeMode::AnyAutoLayout));
  m_modeCaption->setVisible(!autoLayout);
  if (autoLayout) {
    m_modeList->hide();
    m_kindNote->hide();
  }
  PlaceButtons();
}

bool CStakeBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_buttonRow && event->type() == QEvent::Resize) PlaceButtons();
  return CKWToolbar::eventFilter(watched, event);
}

void CStakeBar::PlaceButtons() {
  if (!m_end) return;  // still being built
  const CHiDpi& dpi = App().GetHiDpi();
  const bool byStation = m_guidance.m_byStation;
  const bool plainLine = m_guidance.m_kind == StakeKind::Line && !byStation;
  // Equal shares of the usable width, Store taking two and End what is left after the others.
  const int shares = (IsGnssInstrument(m_host.InstrumentKind()) ? 4 : 6) + (byStation ? 1 : 0) - (plainLine ? 1 : 0);
  const int usable = std::min(m_buttonRow->width(), dpi.ScaleX(kUsableWidth));
  const int share = std::max(0, (usable - shares) / shares);
  const int gap = dpi.ScaleX(1);
  int x = 0;
  for (CBtn* button : {m_store, m_info, m_zoom, m_crossSection, m_settingsButton, m_end}) {
    if (button->isHidden()) continue;
    const int width = button == m_end ? std::max(0, usable - x) : button == m_store ? 2 * share : share;
    button->setGeometry(x, 0, width, m_buttonRow->height());
    x += width + gap;
    FitCaption(*button, m_captions.value(button));
  }
  // Information tells where it leads while its caption is shown.
  if (m_info->toolTip().isEmpty()) m_info->setToolTip(m_infoTip);
}

QStringList CStakeBar::VisibleButtons() const {
  QStringList captions;
  for (CBtn* button : {m_store, m_info, m_zoom, m_crossSection, m_slope, m_settingsButton, m_end})
    if (button->isVisibleTo(const_cast<CStakeBar*>(this))) captions << m_captions.value(button);
  return captions;
}

int CStakeBar::TurnToDesignPoint() {
  const std::optional<TurnPlan> plan = m_host.ComputeTurnPlan(m_guidance.m_designPnt);
  m_turnShot = plan ? plan->turnShot : Shot{kUndefined, kUndefined, kUndefined, 0};
  // A tracking robot follows the prism, and the automatic layout aims the instrument itself.
  if (m_settings.RoboticMode == 1 && m_host.CanTrack()) return 1;
  if (m_host.IsAutoLocationOn()) return 1;
  if (!plan) return 1;
  m_cancelled = false;
  Shot shot = m_turnShot;
  const TurnDialogEnd end = m_host.RunTurnDialog(m_pointName, shot);
  if (end == TurnDialogEnd::Cancelled) {
    m_cancelled = true;
    return 1;
  }
  m_turnShot = shot;
  if (end != TurnDialogEnd::Turn) return 1;
  if (m_displayMode == static_cast<int>(DisplayMode::TurnAngle))
    m_displayMode = static_cast<int>(DisplayMode::AlongAcross);
  TurnPlan turned = *plan;
  turned.turnShot = m_turnShot;
  const std::optional<double> zenith =
      m_settings.Turn3D == 1 && !turned.levelSight ? std::nullopt : m_host.ReadZenith();
  const Shot aim = TurnAim(turned, m_settings.Turn3D, zenith);
  return m_host.TurnInstrument(aim.horizontalAngle, aim.zenith) ? 1 : 0;
}

bool CStakeBar::GetTurnShot(Shot& shot) const {
  if (!IsDefined(m_turnShot.horizontalAngle) || !IsDefined(m_turnShot.zenith) || !IsDefined(m_turnShot.slopeDistance))
    return false;
  shot.horizontalAngle = m_turnShot.horizontalAngle;
  shot.zenith = m_turnShot.zenith;
  shot.slopeDistance = m_turnShot.slopeDistance;
  shot.targetHeight = m_turnShot.targetHeight;
  return true;
}

// ---- Inputs ----

void CStakeBar::SetInstrumentShot(const Shot& reading) {
  if (QThread::currentThread() != thread()) {
    m_posted->Post([this, reading] { SetInstrumentShot(reading); });
    return;
  }
  m_reading = reading;
  // As a position, a reading that holds the screen past the start delay is shown when the timer fires.
  if (m_timer->isActive() && !m_guidance.IsActive()) m_earlyReading = true;
  if (m_displayMode == static_cast<int>(DisplayMode::TurnAngle) && IsDefined(reading.horizontalAngle))
    m_positionLost = false;
  // The turn-angle rows follow the circle as it turns, with or without a distance.
  if (m_displayMode == static_cast<int>(DisplayMode::TurnAngle) && m_guidance.IsActive()) RefreshRows();
}

void CStakeBar::SetCurrentPosition(double northing, double easting, double elevation) {
  if (m_timer->isActive() && !m_guidance.IsActive()) {
    // A measurement can hold the screen past the start delay: the timer fires after it, and shows it.
    m_earlyPosition.reset();
    if (IsDefined(northing) && IsDefined(easting)) {
      Pnt& early = m_earlyPosition.emplace();
      early.northing = northing;
      early.easting = easting;
      early.elevation = elevation;
    }
  }
  GuidanceContext context = m_host.Guidance();
  context.settings = &m_settings;
  if (IsDefined(northing) && IsDefined(easting)) m_positionLost = false;
  ApplyUpdate(m_guidance.SetCurrentPosition(northing, easting, elevation, context));
}

void CStakeBar::PositionLost(bool gnss) {
  const int kind = m_host.InstrumentKind();
  if (gnss ? !IsGnssKind(kind) : !IsTotalStationKind(kind)) return;
  m_positionLost = true;
  m_reading = Shot{kUndefined, kUndefined, kUndefined, 0};
  SetCurrentPosition(kUndefined, kUndefined, kUndefined);
}

void CStakeBar::ApplyUpdate(const GuidanceUpdate& update) {
  if (update.rotateMap) m_host.RotateMap(update.viewAzimuth, update.mapLabel);
  if (update.accepted) {
    RefreshTitle();
    DrawStakeSketch();
    DrawCrossSectionView();
  }
  RefreshRows();
}

bool CStakeBar::GetInstrumentPosition(Pnt& position) {
  // The reading already holds the prism offset: nothing is added here.
  if (!IsDefined(m_reading.horizontalAngle)) return false;
  return m_host.ReduceShot(m_reading, position);
}

void CStakeBar::RefreshTitle() {
  const QString pipeDescription =
      m_settings.IsStakeMode(static_cast<int>(StakeMode::Pipe)) ? m_host.LayoutLineDescription() : QString();
  m_title->setText(DisplayedTitle(m_guidance, m_session.titleText, m_settings, m_units, pipeDescription));
}

void CStakeBar::RefreshRows() {
  RowContext context;
  context.units = &m_units;
  context.settings = &m_settings;
  context.displayMode = m_displayMode;
  context.orientation = m_host.MapOrientation();
  context.turnShot = m_turnShot;
  context.reading = m_reading;
  context.angleToleranceSeconds = m_host.AngleToleranceSeconds();
  if (m_settings.IsStakeMode(static_cast<int>(StakeMode::AnyAutoLayout))) {
    context.layoutLine = m_host.LayoutLine();
    const Pnt& position = m_guidance.m_currentPnt;
    context.layoutWithinTolerance =
        context.layoutLine && position.IsDefined() && !m_positionLost && m_host.LayoutWithinTolerance(position);
    context.autoLocatorStakes = m_host.AutoLocatorStakes();
  }
  GuidanceRows rows;
  FillGuidanceRows(m_guidance, context, rows);
  if (m_positionLost) {
    rows.colours = {RowColour::None, RowColour::None, RowColour::None};
    rows.canStore = false;
  }
  m_rows = rows;
  m_store->setEnabled(m_rows.canStore && m_guidance.IsActive());
  // Zoom needs a position, and a target with a plan position.
  const Pnt& position = m_guidance.m_currentPnt;
  m_zoom->setEnabled(IsDefined(position.northing) && IsDefined(position.easting) &&
                     m_guidance.m_kind != StakeKind::Surface && m_guidance.m_kind != StakeKind::Elevation);
  m_host.ShowGuidanceRows(m_rows);
}

// ---- Commands ----

void CStakeBar::OnTimer() {
  m_timer->stop();
  m_guidance.SetActive(true);
  const bool earlyReading = std::exchange(m_earlyReading, false);
  if (const std::optional<Pnt> early = std::exchange(m_earlyPosition, std::nullopt))
    SetCurrentPosition(early->northing, early->easting, early->elevation);
  else if (earlyReading && m_displayMode == static_cast<int>(DisplayMode::TurnAngle))
    RefreshRows();
  m_host.ForceNextPosition();
  m_host.SetMapRedraws(true);
  m_host.RedrawMap();
}

StakeStoreContext CStakeBar::StoreContext() {
  StakeStoreContext context = m_host.StoreContext();
  context.settings = &m_settings;
  context.units = &m_units;
  context.screens = this;
  return context;
}

int CStakeBar::ShowStakeResults(const Pnt& position) {
  const StakeStoreContext context = StoreContext();
  if (!m_guidance.IsActive() || !context.state || !position.IsDefined())
    return static_cast<int>(StakeResultChoice::Cancelled);
  const bool byElevation = m_guidance.m_kind == StakeKind::Surface || m_guidance.m_kind == StakeKind::Elevation;
  if (byElevation && (!IsDefined(m_guidance.m_cutFill) || !position.HasElevation())) {
    // As Store in the bar: a surface or elevation without a cut or fill has nothing to record.
    CPrompt prompt(Title(), 4, this);
    prompt.ShowMessage(CLoadStr(text::NoElevationToStake));
    return static_cast<int>(StakeResultChoice::Cancelled);
  }
  ::FillStakeRecord(m_guidance, m_session, position, m_settings, *context.state);
  const StakeResults results = BuildStakeResults(m_guidance, *context.state, m_settings, m_units);
  return static_cast<int>(DecideStakeResults(results, m_settings, *this));
}

void CStakeBar::GetStakedPointName(Pnt& point) {
  const StakeStoreContext context = StoreContext();
  point.name = StakedPointName(m_guidance.m_designPnt, m_settings.GetAddToId(), context.nextPointName);
  point.description = context.topoDescription;
}

bool CStakeBar::FillStakeRecord(const Pnt& point, int write) {
  const StakeStoreContext context = StoreContext();
  if (!context.state) return true;
  ::FillStakeRecord(m_guidance, m_session, point, m_settings, *context.state);
  return write != 1 || !context.raw || context.raw->WriteOffsetRecords(*context.state) == 1;
}

void CStakeBar::AfterStore() {
  const StakeStoreContext context = StoreContext();
  if (!m_guidance.IsActive() || !context.state) return;
  ContinueAfterStore(::AfterStore(m_guidance, m_session, context));
}

void CStakeBar::SetDesignPoint(const Pnt& design) {
  m_guidance.m_designPnt = design;
  m_pointName = design.name;
  m_titleInUnits = nullptr;
  m_session.titleText = PointTitle(design);
  RefreshTitle();
}

void CStakeBar::StoreAutoLayout(bool pipe) {
  CAutoLocator* engine = m_host.AutoLocator();
  const StakeStoreContext context = StoreContext();
  if (!engine || !context.points || !context.raw) return;
  CAutoLocResultsDlg dialog(*context.points, m_guidance.m_designPnt, context.nextPointName, this);
  dialog.SetResults(engine, pipe ? CAutoLocResultsDlg::kPipe : CAutoLocResultsDlg::kWall);
  Pnt hit;
  Shot shot;
  const bool haveResult = engine->GetLastShot(&hit, &shot) == 1;
  if (dialog.DoModal() == IdOk) {
    QString name, description;
    int overwrite = 0;
    dialog.GetResults(name, description, overwrite);
    if (pipe) {
      engine->SetPipeDescription(description);
      description = engine->GetPipeDescription();
    } else {
      engine->SetWallDescription(description);
      description = engine->GetWallDescription();
    }
    if (haveResult) {
      Pnt point = AutoLayoutStorePoint(hit, name, description);
      const auto writeRecord = [&](const Pnt& stored) {
        return context.raw->WriteStakeShot(context.occupied, &stored, shot, context.instrumentHeightMetres) == 1;
      };
      if (context.points->StorePointWithRecord(&point, overwrite, 1, lx::kRoleStakeStored, lx::kDtmNull, 0, 1, 0, 0, 1,
                                               writeRecord) == 1)
        m_host.SetNextPointName(name);
    }
  } else if (haveResult) {
    // The shot of a layout not stored; a refused record is told by the raw file.
    (void)context.raw->WriteStakeShot(context.occupied, nullptr, shot, context.instrumentHeightMetres);
  }
  m_host.RestartAutoLayout();
}

void CStakeBar::OnStore() {
  if (!m_guidance.IsActive()) return;
  const bool pipe = m_settings.IsStakeMode(static_cast<int>(StakeMode::Pipe));
  if (pipe || m_settings.IsStakeMode(static_cast<int>(StakeMode::Wall))) return StoreAutoLayout(pipe);
  const StakeStoreContext context = StoreContext();
  if (!context.raw || !context.state) return;
  ContinueAfterStore(StoreStakedPoint(m_guidance, m_session, m_guidance.m_currentPnt, context));
}

void CStakeBar::ContinueAfterStore(AfterStoreStep step) {
  switch (step) {
    case AfterStoreStep::StayOnTarget:
      RefreshRows();
      break;
    case AfterStoreStep::EndAndChain:
      EndStaking(0);
      break;
    case AfterStoreStep::StakeOffset: {
      m_session.restarting = true;
      EndStaking(0);
      const Pnt offsetPoint = m_session.offsetPnt;
      const QString title = m_session.offsetTitle;
      // The offset stake's record measures from the slope stake's hinge.
      const Pnt hinge = m_guidance.m_hingePnt;
      StakePoint(offsetPoint, false, 0, 0, false);
      m_guidance.m_hingePnt = hinge;
      m_session.titleText = title;
      RefreshTitle();
      break;
    }
  }
}

void CStakeBar::OnZoomToTarget() {
  if (g_zooming) return;
  const Pnt& position = m_guidance.m_currentPnt;
  if (!IsDefined(position.northing) || !IsDefined(position.easting)) return;
  g_zooming = true;
  m_guidance.SetActive(false);
  const Pnt target = m_guidance.m_kind == StakeKind::Line ? m_guidance.m_linePnt : m_guidance.m_designPnt;
  if (IsDefined(target.northing) && IsDefined(target.easting)) {
    const double tolerance = m_settings.GetStakeTolerance(0);
    if (IsDefined(m_guidance.m_distance) && m_guidance.m_distance > tolerance) {
      m_host.FitToLine(position, target);
    } else {
      Pnt north = target, south = target;
      north.northing += tolerance;
      south.northing -= tolerance;
      m_host.FitToLine(north, south);
    }
  }
  m_host.UpdatePositionArrow();
  // While inactive this only clears the quantities until the next accepted position.
  SetCurrentPosition(position.northing, position.easting, position.elevation);
  m_host.RedrawMap();
  m_guidance.SetActive(true);
  // The zoom cleared the guidance; a crew standing still must get it back with the next position, which the
  // map would otherwise drop as no movement.
  m_host.ForceNextPosition();
  g_zooming = false;
}

void CStakeBar::OnSettings() {
  if (g_inSettings || !m_host.CanOpenSettings()) return;
  g_inSettings = true;
  m_guidance.SetActive(false);
  m_savedCutSlope = m_settings.GetCutSlope();
  m_savedFillSlope = m_settings.GetFillSlope();
  m_host.OpenSettings();
  g_inSettings = false;
}

void CStakeBar::ApplySettings(int accepted) {
  if (accepted == 1) {
    m_guidance.SetActive(true);
    const Pnt position = m_guidance.m_currentPnt;
    SetCurrentPosition(position.northing, position.easting, position.elevation);
    if (m_settings.GetCutSlope() != m_savedCutSlope || m_settings.GetFillSlope() != m_savedFillSlope)
      m_guidance.m_slopeChanged = true;
    if (m_guidance.m_kind != StakeKind::Line && m_settings.GetRefMode() == static_cast<int>(RefMode::AlongLine))
      m_settings.SetRefMode(static_cast<int>(RefMode::North));
  }
  m_guidance.SetActive(true);
  m_host.UpdatePositionArrow();
  m_host.RedrawMap();
  DrawCrossSectionView();
  RefreshRows();
}

void CStakeBar::OnCrossSection() {
  m_crossSectionSegment = m_host.ShowSectionView(m_crossSection->isChecked());
  if (m_crossSectionSegment) DrawCrossSectionView();
}

void CStakeBar::DrawCrossSectionView() {
  if (!m_crossSectionSegment || !m_guidance.m_stakeObject || !m_guidance.m_stakeObject->crossSection) return;
  SectionViewInput input;
  input.position = m_guidance.m_currentPnt;
  input.hinge = m_guidance.m_hingePnt;
  input.inTolerance = m_guidance.m_inTolerance;
  input.cutSlope = m_settings.GetCutSlope();
  input.fillSlope = m_settings.GetFillSlope();
  ::DrawCrossSectionView(*m_crossSectionSegment, *m_guidance.m_stakeObject->crossSection, m_guidance, input);
}

void CStakeBar::OnSlopeStake() {
  if (m_guidance.m_byStation && m_guidance.m_slopeStake) {
    m_slope->setChecked(true);
    return;
  }
  m_guidance.m_slopeStake = m_slope->isChecked();
  m_guidance.m_slopeChanged = true;
}

void CStakeBar::OnMainMenu() {
  if (m_host.CanOpenMainMenu()) m_host.OpenMainMenu();
}

void CStakeBar::OnInformation() {
  if (m_session.fromList) {
    if (m_host.CanOpenStakeList()) m_host.OpenStakeList();
    return;
  }
  CTextDlg viewer(this);
  viewer.ShowText(CLoadStr(text::InfoTitle),
                  BuildStakeInfoText(m_guidance, m_session.titleText, m_turnShot, m_host.InstrumentKind(),
                                     const_cast<CSurveyUtility&>(m_units)));
}

void CStakeBar::ForgetAlignment(const lx::AlignmentQV* alignment) {
  m_guidance.ForgetAlignment(alignment);
  if (m_session.nextAlignment) m_session.nextAlignment->Forget(alignment);
}

void CStakeBar::DrawStakeSketch() {
  const std::optional<MapCamera> camera = m_host.Camera();
  const bool pipe = m_settings.IsStakeMode(static_cast<int>(StakeMode::Pipe));
  if (pipe || m_settings.IsStakeMode(static_cast<int>(StakeMode::Wall))) {
    LayoutSketchContext layout;
    layout.pipe = pipe;
    if (camera) layout.view = SketchView::AroundTarget(*camera);
    layout.layoutLine = m_host.LayoutLine();
    layout.wallShots = m_host.WallShots();
    m_host.DrawSketch(BuildLayoutSketch(m_guidance, layout));
    return;
  }
  SketchContext context;
  context.refMode = m_guidance.m_refMode;
  context.displayMode = m_displayMode;
  context.tolerance = m_settings.GetStakeTolerance(0);
  context.refLine = m_host.ReferenceLine();
  if (camera) context.viewExtent = camera->fieldWidth + camera->fieldHeight;
  // The cross-section view marks a position within the tolerance; each new position clears the mark.
  const double distance = m_guidance.m_distance;
  if (IsDefined(distance) && std::abs(distance) <= context.tolerance) m_guidance.m_inTolerance = true;
  if (m_guidance.IsActive() && m_guidance.m_currentPnt.IsDefined()) {
    if (const int sound = ToleranceSound(m_guidance.m_distance, context.tolerance, g_toleranceSound))
      App().PlaySoundEvent(sound);
  }
  m_host.DrawSketch(BuildStakeSketch(m_guidance, context));
}

void CStakeBar::ClearStakeGraphics() {
  m_host.ClearSketch();
  m_host.RotateMap(0, QString());
  m_guidance.m_viewAzimuth = kForceRotation;
}

void CStakeBar::EndStaking(int byEnd) {
  if (g_ending) return;
  g_ending = true;
  m_guidance.SetActive(false);
  m_host.SetMapRedraws(false);
  ClearStakeGraphics();
  // The view goes with the target; the frame leaves its mode 22 before the bar is hidden.
  if (m_crossSectionSegment) m_crossSectionSegment = m_host.ShowSectionView(false);
  m_guidance.Stop();
  if (!m_session.restarting) {
    hide();
    m_host.ShowBar(false);
  }
  m_timer->stop();
  m_earlyPosition.reset();
  m_earlyReading = false;
  m_host.SetMapStatusText(QString());
  m_host.RotateMap(0, QString());
  m_host.SetMapRedraws(true);
  m_host.RedrawMap();
  m_host.SetStakeMeasureMode(false);
  m_host.SetStakingDisplay(false);
  m_host.SetFullColour(true);
  if (!m_session.restarting && !m_cancelled) Chain(byEnd);
  m_session.restarting = false;
  g_ending = false;
}

void CStakeBar::StopForClosedProject() {
  if (isHidden()) return;
  // The target, the list it came from and the line or alignment to return to were the closed project's.
  m_cancelled = true;
  m_session.reopenAlignment = false;
  EndStaking(1);
}

void CStakeBar::Chain(int byEnd) {
  const bool plainListedPoint = !m_guidance.m_byStation && m_session.fromList &&
                                m_guidance.m_kind == StakeKind::Point && !m_session.reopenAlignment;
  if (!plainListedPoint) {
    if (m_fromLineDialog) {
      m_host.ReopenStakeLine();
    } else if (m_session.reopenAlignment) {
      m_session.reopenAlignment = false;
      if (m_session.nextAlignment && m_session.nextAlignment->Alignment())
        m_host.ReopenAlignment(*m_session.nextAlignment);
    } else if (m_guidance.m_byStation) {
      if (m_guidance.m_stakeObject && m_guidance.m_stakeObject->Alignment())
        m_host.ReopenAlignment(*m_guidance.m_stakeObject);
    } else if (m_guidance.m_kind == StakeKind::Elevation) {
      if (const std::optional<double> elevation = m_host.AskElevation()) StakeElevation(*elevation);
    }
    return;
  }
  if (byEnd == 0) {
    m_host.StakeNextPoint(m_guidance.m_designPnt);
  } else {
    m_host.ReopenMenu();
  }
}

// ---- The store's screens ----

ResultsDialogEnd CStakeBar::ShowResults(const StakeResults& results, bool& footerBox) {
  CTextDlg dialog(this);
  dialog.SetButtonMode(ButtonMode::OkCancel);
  dialog.SetOkButton(CLoadStr(text::StoreButton));
  const int end = dialog.ShowText(results.title, results.text, true,
                                  results.withinTolerance ? CLoadStr(text::DontShowWhenInTolerance) : QString());
  footerBox = results.withinTolerance && dialog.IsChecked();
  if (end == IdOk) return ResultsDialogEnd::Ok;
  if (end == IdCancel) return ResultsDialogEnd::Cancel;
  return ResultsDialogEnd::Other;
}

bool CStakeBar::StorePoint(Pnt& position, const std::function<bool(const Pnt& stored)>& writeRecords) {
  return m_host.StorePoint(position, writeRecords);
}

bool CStakeBar::AskOffsetStake() {
  CPrompt prompt(CLoadStr(text::OffsetStakeTitle), 4, this);
  return prompt.AskYesNo(CLoadStr(text::AskOffsetStake)) == 1;
}
