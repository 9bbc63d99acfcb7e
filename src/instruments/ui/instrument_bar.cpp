#include "instruments/ui/instrument_bar.h"

#include "instruments/driver_edm_modes.h"
#include "instruments/level_bubble.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "instruments/ui/instrument_dialogs.h"
#include "instruments/ui/texts.h"
#include "measure/survey_controller.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "setup/shot_reduction.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QApplication>
#include <QMetaObject>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

enum BarButton : int {
  kButtonMode = 1,
  kButtonInstrument = 2,
  kButtonSearch = 3,
  kButtonTracking = 4,
  kButtonLock = 5,
  kButtonContinuous = 6,
};

/// Items of a mode's option menu.
enum OptionItem : int { kOptionAnglesOnly = 1, kOptionWithDistance = 2, kOptionShowAgain = 3, kOptionEnd = 4 };

constexpr double kDegree = std::numbers::pi / 180.0;

/// The gap between two of the bar's buttons.
int ButtonGap() { return CHiDpi::Program().ScaleY(1); }

bool IsTotalStation(int kind) { return kind == kKindTotalStation || kind == kKindManual || kind == kKindLaserMeter; }

/// The hidden-point modes, whose shots are reduced with the setup as they come.
bool ReducesWithSetup(int mode) {
  switch (mode) {
    case kMeasureAngleOffset:
    case kMeasureRemoteHeight:
    case kMeasurePlanarProjection:
    case kMeasureLineIntersect:
    case kMeasureLineAngleOffset:
    case kMeasureLineDistanceOffset:
    case kMeasureLinePerpendicular:
      return true;
    default:
      return false;
  }
}

}  // namespace

const std::vector<CT2DialogBar::ModeRow>& CT2DialogBar::ModeTable() {
  using B = CT2DialogBar;
  static const std::vector<ModeRow> table = {
      {kMeasureTemporary, &text::ModeTemporary, nullptr, nullptr, &B::OptionMeasureKind, 1, true},
      {kMeasureSideShotAuto, &text::ModeSideShotAuto, nullptr, &B::ShotDirect, &B::OptionMeasureKind, 1, true},
      {kMeasureSideShot, &text::ModeSideShot, nullptr, &B::ShotStore, &B::OptionMeasureKind, 1, true},
      {kMeasureMultiSet, &text::ModeMultiSet, &B::StartMultiSet, &B::ShotMultiSet, &B::OptionMultiSet, 1, false},
      {kMeasureResection, &text::ModeResection, &B::StartResection, &B::ShotResection, &B::OptionResection, 1, false},
      {kMeasureDistanceOffset, &text::DistanceOffsetTitle, nullptr, &B::ShotDistanceOffset, nullptr, 1, true},
      {kMeasureManualDistance, &text::ModeManualDistance, nullptr, &B::ShotManualDistance, nullptr, 1, true},
      {kMeasureManualShot, &text::ModeManualShot, nullptr, &B::ShotStore, nullptr, 1, true},
      {kMeasureStoreDialog, &text::ModeSideShot, nullptr, &B::ShotStore, &B::OptionMeasureKind, 1, true},
      {kMeasureStake, &text::ModeStake, nullptr, nullptr, nullptr, 1, false},
      {kMeasureSetupBacksight, &text::ModeSetup, &B::StartSetup, &B::ShotSetup, &B::OptionSetup, 2, false},
      {kMeasureOccupyRoom, &text::ModeOccupyRoom, &B::StartOccupyRoom, &B::ShotOccupyRoom, &B::OptionOccupyRoom, 1,
       false},
      {kMeasureBenchmarkShot, &text::ModeBenchmark, &B::StartBenchmarkMode, &B::ShotBenchmark, &B::OptionBenchmark, 1,
       false},
      {kMeasureCheckBacksightShot, &text::ModeCheckBacksight, &B::StartCheckBacksight, &B::ShotCheckBacksight,
       &B::OptionCheckBacksight, 2, false},
      {kMeasureCheckPointShot, &text::ModeCheckShot, &B::StartCheckShot, &B::ShotCheckPoint, &B::OptionCheckShot, 1,
       false},
      {kMeasureMoveInstrument, &text::ModeMoveInstrument, &B::StartMoveInstrument, &B::ShotMoveInstrument,
       &B::OptionMoveInstrument, 1, false},
      {kMeasureReferenceLine, &text::ModeReferenceLine, &B::StartReferenceLine, &B::ShotReferenceLine, nullptr, 1,
       false},
      {kMeasureTraverseClosure, &text::ModeTraverse, &B::StartTraverse, nullptr, nullptr, 1, false},
      {kMeasureAngleOffset, &text::ModeAngleOffset, &B::StartAngleOffset, &B::ShotAngleOffset, &B::OptionAngleOffset, 1,
       false},
      {kMeasureRemoteHeight, &text::ModeRemoteHeight, &B::StartRemoteHeight, &B::ShotRemoteHeight,
       &B::OptionRemoteHeight, 1, false},
      {kMeasurePlanarProjection, &text::ModePlanarProjection, &B::StartPlanarProjection, &B::ShotPlanarProjection,
       &B::OptionPlanarProjection, 1, false},
      {kMeasureLineIntersect, &text::ModeLineIntersect, &B::StartLineIntersect, &B::ShotLineIntersect,
       &B::OptionLineIntersect, 1, false},
      {kMeasureLineAngleOffset, &text::ModeLineAngleOffset, &B::StartLineAngleOffset, &B::ShotLineAngleOffset,
       &B::OptionLineAngleOffset, 1, false},
      {kMeasureLineDistanceOffset, &text::ModeLineDistanceOffset, &B::StartLineDistanceOffset,
       &B::ShotLineDistanceOffset, &B::OptionLineDistanceOffset, 1, false},
      {kMeasureLinePerpendicular, &text::ModeLinePerpendicular, &B::StartLinePerpendicular, &B::ShotLinePerpendicular,
       &B::OptionLinePerpendicular, 1, false},
      {kMeasureTrilateration, &text::ModeTrilateration, &B::StartTrilateration, nullptr, nullptr, 1, false},
  };
  return table;
}

const CT2DialogBar::ModeRow* CT2DialogBar::FindMode(int mode) {
  for (const ModeRow& row : ModeTable())
    if (row.mode == mode) return &row;
  return nullptr;
}

CT2DialogBar::CT2DialogBar(T2& driver, CSurveyController& controller, IInstrumentBarHost& host, QWidget* parent)
    : CKWToolbar(parent), m_driver(driver), m_controller(controller), m_host(host) {
  SetHelpTopic(QStringLiteral("Instrument_Toolbar.htm"));
  BuildButtons();
  connect(this, &CT2DialogBar::NoticePosted, this, &CT2DialogBar::OnNotice, Qt::QueuedConnection);
  connect(this, &CT2DialogBar::MeasurePosted, this, &CT2DialogBar::OnMeasure, Qt::QueuedConnection);
  connect(&m_driver, &T2::RefreshRequested, this, &CT2DialogBar::RefreshButtons, Qt::QueuedConnection);
  connect(&m_driver, &T2::MeasureRequested, this, &CT2DialogBar::OnMeasureKey, Qt::QueuedConnection);
  RefreshButtons();
}

CT2DialogBar::~CT2DialogBar() = default;

void CT2DialogBar::BuildButtons() {
  // The bar docks beside the map, so its buttons stand one above the other, together at its top as the rows
  // of the other bars do, one scaled pixel apart; the rest of the column stays plain.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ButtonGap());
  const struct {
    int id;
    const Text* caption;
    void (CT2DialogBar::*handler)();
  } buttons[] = {
      {kCommandMeasure, &text::BarMeasure, &CT2DialogBar::OnMeasure},
      {kButtonMode, &text::BarMode, &CT2DialogBar::ShowMeasureModeMenu},
      {kCommandModeOptions, &text::BarOptions, &CT2DialogBar::ShowModeOptionMenu},
      {kCommandTargetHeight, &text::BarTarget, &CT2DialogBar::EditTargetHeight},
      {kButtonInstrument, &text::BarInstrument, &CT2DialogBar::ShowInstrumentMenu},
      {kButtonSearch, &text::BarSearch, nullptr},
      {kButtonTracking, &text::BarTracking, nullptr},
      {kButtonLock, &text::BarLock, nullptr},
      {kButtonContinuous, &text::BarContinuous, nullptr},
  };
  for (const auto& entry : buttons) {
    auto* button = new CBtn(this);
    // The mode button stands as high as a bottom button, so that a mode's long name reads whole on two lines.
    button->Initialize(entry.id, 0, CLoadStr(*entry.caption), CBtn::Align::IconBeside,
                       entry.id == kButtonMode ? 32 : 24);
    button->setToolTip(CLoadStr(*entry.caption));
    layout->addWidget(button);
    m_buttons.push_back(button);
    if (entry.handler) connect(button, &CBtn::Command, this, entry.handler);
  }
  layout->addStretch(1);
  // The mode's name may be long ("Backsight of the setup"): it wraps on the bar's width, never widens the bar.
  Button(kButtonMode)->setSizePolicy(QSizePolicy::Ignored, Button(kButtonMode)->sizePolicy().verticalPolicy());
  connect(Button(kButtonSearch), &CBtn::Command, this, [this] {
    // The bar's search looks for the prism at once, without first trying to lock onto one in view.
    NoProgress none;
    IProgress* progress = m_windows ? m_windows->Show(true, 0, CLoadStr(text::BarSearch), {}) : &none;
    QString error;
    m_driver.SearchPrism(2, progress, nullptr, &error);
    if (m_windows) m_windows->HideAll();
    if (!error.isEmpty()) CPrompt(CLoadStr(text::BarSearch), 4).ShowMessage(error);
    RefreshButtons();
  });
  connect(Button(kButtonTracking), &CBtn::Command, this, [this] {
    m_driver.SetTracking(m_driver.IsTracking() ? 0 : 1, 1, nullptr);
    if (!m_driver.IsTracking()) m_host.ClearPositionArrow();
    RefreshButtons();
  });
  connect(Button(kButtonContinuous), &CBtn::Command, this, [this] {
    m_driver.SetContinuousMode(m_driver.IsContinuousMode() ? 0 : 1);
    RefreshButtons();
  });
  connect(Button(kButtonLock), &CBtn::Command, this, [this] {
    m_driver.SetPrismLock(m_driver.isLocked ? 0 : 1, nullptr);
    RefreshButtons();
  });
}

CBtn* CT2DialogBar::Button(int command) const {
  for (CBtn* button : m_buttons)
    if (button->Id() == command) return button;
  return nullptr;
}

bool CT2DialogBar::IsTotalStationKind() const { return IsTotalStation(m_driver.InstrumentKind()); }

void CT2DialogBar::RefreshButtons() {
  const bool connected = m_driver.isConnected != 0 || m_driver.InstrumentKind() == kKindManual;
  // The resection measures only towards a known point chosen on its toolbar.
  const bool target = m_mode != kMeasureResection || m_host.ResectionHasChosenPoint();
  Button(kCommandMeasure)->setEnabled(m_ready && connected && !m_measuring && target);
  Button(kButtonSearch)->setVisible(m_driver.CanSearch() != 0);
  Button(kButtonSearch)->setEnabled(connected);
  Button(kButtonTracking)->setVisible(m_driver.CanTrack() != 0);
  Button(kButtonTracking)->setChecked(m_driver.IsTracking());
  Button(kButtonLock)->setVisible(m_driver.HasAtr() != 0 && m_driver.IsMotorised() != 0);
  Button(kButtonLock)->setEnabled(connected);
  Button(kButtonContinuous)->setEnabled(m_driver.isConnected != 0);
  Button(kButtonContinuous)->setChecked(m_driver.IsContinuousMode() != 0);
  const ModeRow* row = FindMode(m_mode);
  Button(kCommandModeOptions)->setEnabled(row && row->option);
  FitModeCaption();
  // With auto-location the target button tells where the laser dot is held.
  const CTH_Data& heights = m_driver.CurrentProfile().GetTargetHeightData();
  Button(kCommandTargetHeight)
      ->setText(m_driver.IsAutoLocationOn() && m_utility ? heights.GetLabel(heights.GetMode(), *m_utility)
                                                         : CLoadStr(text::BarTarget));
}

void CT2DialogBar::FitModeCaption() {
  const ModeRow* row = FindMode(m_mode);
  // The mode's name must read whole: it has no picture to give way to. Each fit starts from the bar's type.
  CBtn& button = *Button(kButtonMode);
  button.EnableLargeFont(false);
  FitCaption(button, row ? CLoadStr(*row->name) : CLoadStr(text::BarMode), CaptionFit::ReadWhole);
}

void CT2DialogBar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  FitModeCaption();
}

void CT2DialogBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (layout()) layout()->setSpacing(ButtonGap());
}

void CT2DialogBar::OnSize() {
  if (layout()) layout()->invalidate();
  RefreshButtons();
  updateGeometry();
}

// ---- Modes ----------------------------------------------------------------------------------------------

void CT2DialogBar::SetMeasureMode(int mode) {
  if (mode < 0 || mode > kMeasureNoSetup) return;
  m_mode = mode;
  if (const ModeRow* row = FindMode(mode); row && row->totalStation) m_totalStationMode = mode;
  ApplyModeTarget(false, nullptr);
  RefreshButtons();
}

void CT2DialogBar::RestoreMeasureMode() {
  if (IsTotalStationKind()) {
    m_mode = m_totalStationMode;
    ApplyModeTarget(false, nullptr);
  } else {
    m_mode = kMeasureGnss;
  }
  RefreshButtons();
  update();
}

void CT2DialogBar::SelectMeasureMode(int mode) {
  const ModeRow* row = FindMode(mode);
  if (!row) return;
  if (row->start) {
    if (!m_host.HasProcedure(mode)) return;
    (this->*row->start)();
  } else {
    SetMeasureMode(mode);
  }
  RefreshButtons();
}

void CT2DialogBar::ShowMeasureModeMenu() {
  if (!IsTotalStationKind()) return;
  CMenu1Dlg menu;
  menu.SetTitle(CLoadStr(text::BarModeMenuTitle));
  menu.SetHelpTopic(QStringLiteral("Instrument_Toolbar.htm"));
  std::vector<int> modes;
  for (const ModeRow& row : ModeTable()) {
    if (row.mode == kMeasureStoreDialog || row.mode == kMeasureStake) continue;
    if (row.mode == kMeasureManualShot && m_driver.InstrumentKind() == kKindManual) continue;
    // The mode the bar is in carries a tick, so that the menu shows where the user comes from.
    const int position = menu.AddItem(CLoadStr(*row.name), row.mode, row.mode == m_mode ? icon::Ok.id : 0);
    menu.SetItemEnabled(position, !row.start || m_host.HasProcedure(row.mode));
    modes.push_back(row.mode);
  }
  if (menu.DoModalMenu(false) == CMenu1Dlg::kItemChosen && menu.GetSelectedId() >= 0)
    SelectMeasureMode(menu.GetSelectedId());
}

void CT2DialogBar::ShowModeOptionMenu() {
  const ModeRow* row = FindMode(m_mode);
  if (row && row->option) (this->*row->option)();
  RefreshButtons();
}

void CT2DialogBar::ApplyModeTarget(bool apply, IProgress* progress) {
  if (!IsTotalStationKind()) return;
  const ModeRow* row = FindMode(m_mode);
  const int side = row ? row->targetSide : 1;
  m_driver.SetTargetSide(side);
  if (m_driver.GetCurrentHeightKind() != 3) m_driver.SetCurrentHeightKind(side);
  if (!apply) return;
  TakeTargetEdmMode(side);
  // A mode or constant not taken now goes again before the next distance, which reports the failure.
  if (m_driver.isConnected) (void)m_driver.ApplyEdmMode(progress);
}

void CT2DialogBar::TakeTargetEdmMode(int side) {
  CTargetCollection* targets = m_driver.TargetCollection();
  CTarget* target = targets ? targets->GetCurrentTarget(side == 2 ? 2 : 1) : nullptr;
  if (!target) return;
  // A backsight prism measured in the foresight's reflectorless mode (or the other way round) reads the wrong
  // surface or nothing. A mode the model lacks, or one that does not suit the target, gives way to the
  // model's first that does.
  CDriverEdmModes modes(m_driver);
  target->SyncEdmMode(&modes);
  const int mode = target->GetEdmMode();
  if (side == m_edmSide && mode == m_edmOfTarget) return;
  m_edmSide = side;
  m_edmOfTarget = mode;
  // Recorded only, as a pick from the EDM list is: the distance that follows sends the mode, its target
  // switch and its note.
  if (T2::IsValidEdmIndex(mode) && !m_driver.GetEdmModeName(mode).isEmpty()) (void)m_driver.SetEdmMode(mode, 0);
}

void CT2DialogBar::ResetForInstrument() {
  m_ready = true;
  // The connect gives the instrument the foresight target's EDM mode; a switch of the auto-location leaves it
  // in the locator's. Only in the first case is that mode the foresight's already.
  m_edmSide = 0;
  CTargetCollection* targets = m_driver.TargetCollection();
  if (const CTarget* target = targets ? targets->GetCurrentTarget(1) : nullptr;
      target && target->GetEdmMode() == m_driver.GetEdmModeIndex()) {
    m_edmSide = 1;
    m_edmOfTarget = target->GetEdmMode();
  }
  if (IsTotalStationKind()) {
    const int mode =
        m_controller.defaultMeasureMode == kDefaultMeasureModeFirst ? kMeasureSideShotAuto : kMeasureSideShot;
    m_totalStationMode = mode;
    m_mode = mode;
    ApplyModeTarget(false, nullptr);
  } else {
    m_mode = kMeasureGnss;
  }
  OnSize();
}

// ---- Measuring ------------------------------------------------------------------------------------------

bool CT2DialogBar::CheckLevelFirst() {
  if (m_driver.CurrentProfile().GetCheckLevel() != 1 || !m_driver.CanReadLevel() || !m_driver.isConnected) return true;
  CLevelBubbleLogic level(m_driver);
  level.ReadLevel();
  QString reason;
  if (level.Refresh(&reason) == 1 &&
      (!level.HasReading() || level.CheckTolerance(m_driver.CurrentProfile().GetLevelTolerance()) == 1))
    return true;
  OfferLevel(reason.isEmpty() ? CLoadStr(text::MeasureFailed) : reason);
  return false;
}

void CT2DialogBar::OfferLevel(const QString& reason) {
  CPrompt prompt(CLoadStr(text::MeasureTitle), 4);
  if (prompt.AskYesNo(QSprintf(text::OpenLevelQuestion, reason)) != 1) return;
  CT2LevelDlg level(m_driver);
  level.DoModal();
}

int CT2DialogBar::MeasureWithDriver(Shot& shot, IProgress* progress, int* outCode) {
  int kind = measureKind;
  // The planar projection sights the wall with angles only; the line modes measure their points with distance.
  if (m_mode == kMeasurePlanarProjection) kind = 2;
  if (m_mode == kMeasureLineIntersect || m_mode == kMeasureLineDistanceOffset || m_mode == kMeasureLinePerpendicular)
    kind = 1;
  if (m_mode == kMeasureAngleOffset || m_mode == kMeasureRemoteHeight || m_mode == kMeasureLineAngleOffset) {
    const int member = m_mode == kMeasureLineAngleOffset ? lineAngleOffsetMeasureKind : angleOffsetMeasureKind;
    m_driver.SetDefaultMeasureKind(member == kMeasureKindAnglesOnly ? 2 : 1);
    kind = 0;
  } else if (m_mode == kMeasureResection) {
    kind = resectionMeasureKind == kMeasureKindAnglesOnly ? 2 : 1;
  }
  return m_driver.Measure(shot, kind, progress, outCode);
}

void CT2DialogBar::OnMeasureKey() {
  // As a key typed on the handheld: a screen open over the frame holds it. Its measurement would hand its
  // shot to the mode's screen, which may be the one open, started again inside itself.
  if (QApplication::activeModalWidget()) return;
  OnMeasure();
}

void CT2DialogBar::OnMeasure() {
  if (m_measuring) return;
  const bool connected = m_driver.isConnected != 0 || m_driver.InstrumentKind() == kKindManual;
  if (!connected) {
    CPrompt(CLoadStr(text::MeasureTitle), 4).ShowMessage(CLoadStr(text::NotConnected));
    return;
  }
  // A check shot needs its known point first: without one the point is asked for and nothing is measured.
  if (m_mode == kMeasureCheckPointShot && !m_controller.GetCheckPoint()) {
    m_controller.StartCheckPointPick();
    return;
  }
  // After the setup was cleared (its point deleted) nothing is measured until the next setup.
  if (m_mode == kMeasureNoSetup && m_controller.EnsureSetup(1) != 1) return;
  // A shot stored as a point, or reduced in a hidden-point mode, needs a whole setup: say so before the
  // readings are taken or typed.
  if (const ModeRow* row = FindMode(m_mode);
      row && (row->totalStation || ReducesWithSetup(m_mode)) && row->shot && m_controller.EnsureSetup(1) != 1)
    return;
  if (!CheckLevelFirst()) return;
  m_measuring = true;
  RefreshButtons();
  NoProgress none;
  IProgress* progress = m_windows ? m_windows->Show(true, 0, CLoadStr(text::MeasureTitle), CLoadStr(text::Measuring))
                                  : static_cast<IProgress*>(&none);
  ApplyModeTarget(true, progress);
  Shot shot;
  // The driver leaves the out-code alone on most failures; a reason of 0 would give no text at all.
  int outCode = 1;
  int ok = 0;
  if (m_mode == kMeasureDistanceOffset)
    ok = MeasureDistanceOffset(&shot, progress, &outCode);
  else if (m_mode == kMeasureManualDistance)
    ok = MeasureManualDistance(&shot, progress, &outCode);
  else if (m_mode == kMeasureManualShot)
    ok = MeasureManualShot(&shot, progress);
  else
    ok = MeasureWithDriver(shot, progress, &outCode);
  if (m_windows) m_windows->HideAll();
  m_measuring = false;

  QString message;
  if (!ok && outCode != 0 && m_mode != kMeasureManualShot) {
    int detail = 0;
    const int status = m_driver.GetLastError(&detail);
    if (status == kStatusOutOfLevel) {
      m_driver.SetLastError(0, 0);
      RefreshButtons();
      QString reason;
      m_driver.GetErrorText(status, outCode, detail, &reason, nullptr);
      OfferLevel(reason);
      m_host.ClearPositionArrow();
      return;
    }
    if (!m_driver.GetErrorText(status, outCode, detail, &message, nullptr) || message.isEmpty())
      message = CLoadStr(text::MeasureFailed);
  }
  OnMeasurementResult(&shot, ok != 0, message);
  RefreshButtons();
}

void CT2DialogBar::OnMeasurementResult(Shot* shot, bool success, const QString& message) {
  if (!success) {
    if (!message.isEmpty()) CPrompt(CLoadStr(text::MeasureTitle), 4).ShowMessage(message);
    m_driver.SetLastError(0, 0);
    m_host.ClearPositionArrow();
    return;
  }
  if (!shot) return;
  ShowShot(*shot);
  const ModeRow* row = FindMode(m_mode);
  if (row && row->shot) (this->*row->shot)(*shot);
}

void CT2DialogBar::ShowShot(const Shot& shot) {
  m_lastShot = shot;
  m_host.ShowTotalStationReading(shot);
  m_host.SetStakeInstrumentShot(shot);
  Pnt reduced;
  if (m_driver.ReduceShot(shot, &reduced, 1) == 1 && reduced.IsDefined()) m_host.SetCurrentPosition(reduced);
}

int CT2DialogBar::GetLastPosition(Pnt& point) {
  if (!IsDefined(m_lastShot.horizontalAngle) || !IsDefined(m_lastShot.zenith) || !IsDefined(m_lastShot.slopeDistance))
    return 0;
  return m_driver.ReduceShot(m_lastShot, &point, 0);
}

int CT2DialogBar::MeasureDistanceOffset(Shot* shot, IProgress* progress, int* status) {
  if (!m_driver.Measure(*shot, 1, progress, status)) return 0;
  if (m_windows) m_windows->HideAll();
  double along = 0, leftRight = 0, vertical = 0;
  if (!m_host.EnterDistanceOffsets(*shot, along, leftRight, vertical)) {
    if (status) *status = 0;
    return 0;
  }
  TscStat& state = m_controller.SurveyState();
  state.offsetShot = *shot;
  state.horizontalDistanceOffset = along;
  state.leftRightOffset = leftRight;
  state.elevationOffset = vertical;
  const std::optional<Shot> point = ApplyDistanceOffsets(*shot, along, leftRight, vertical);
  if (!point) {
    if (status) *status = kStatusNoDistance;
    m_driver.SetLastError(kStatusNoDistance, 0);
    return 0;
  }
  *shot = *point;
  return 1;
}

int CT2DialogBar::MeasureManualDistance(Shot* shot, IProgress* progress, int* status) {
  if (!m_driver.Measure(*shot, 2, progress, status)) return 0;
  if (m_windows) m_windows->HideAll();
  double distance = 0;
  int kind = 1;
  if (!m_host.EnterManualDistance(*shot, distance, kind)) {
    if (status) *status = 0;
    return 0;
  }
  if (kind == 0) {
    // A horizontal distance can't be turned into a slope distance along a vertical sight.
    const double sine = std::fabs(std::sin(shot->zenith * kDegree));
    if (sine < 1e-12) {
      if (status) *status = kStatusNoDistance;
      m_driver.SetLastError(kStatusNoDistance, 0);
      return 0;
    }
    distance /= sine;
  }
  shot->slopeDistance = distance;
  return 1;
}

int CT2DialogBar::MeasureManualShot(Shot* shot, IProgress* progress) {
  (void)progress;
  Shot entered;
  if (!m_host.EnterManualShot(m_lastManualShot, entered)) return 0;
  shot->horizontalAngle = entered.horizontalAngle;
  shot->zenith = entered.zenith;
  shot->slopeDistance = entered.slopeDistance;
  const double metres = m_driver.GetHeight(m_driver.GetCurrentHeightKind());
  shot->targetHeight = m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres;
  // An entry without a distance keeps the remembered distance for the next offer.
  m_lastManualShot.horizontalAngle = entered.horizontalAngle;
  m_lastManualShot.zenith = entered.zenith;
  if (IsDefined(entered.slopeDistance)) m_lastManualShot.slopeDistance = entered.slopeDistance;
  return IsDefined(shot->slopeDistance) && shot->slopeDistance != 0.0 ? 1 : 0;
}

void CT2DialogBar::EditTargetHeight() {
  if (m_driver.IsAutoLocationOn()) {
    const int result = m_host.EditLaserDotOffset(m_driver.CurrentProfile().GetTargetHeightData());
    RefreshButtons();
    if (result >= 0) return;
  } else {
    int edmMode = 0;
    const int result = m_host.EditTargets(m_driver.GetCurrentHeightKind() == 2 ? 1 : 0, edmMode);
    if (result == 1 && m_driver.isConnected) {
      IProgress* progress =
          m_driver.ShowProgress(0, 0, CLoadStr(text::ExchangeWaiting), CLoadStr(text::SendingEdmMode));
      m_driver.SetEdmMode(edmMode, 1, progress);
      m_driver.HideProgress();
    }
    if (result >= 0) return;
  }
  const int kind = m_driver.GetCurrentHeightKind();
  const double metres = m_driver.GetHeight(kind);
  const double shown = m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres;
  const QString unit = m_utility ? m_utility->FormatDistance(0).section(' ', 1) : QStringLiteral("m");
  CPrompt prompt(CLoadStr(text::BarTarget), 4);
  const QString current = m_utility ? m_utility->FormatDistance(shown) : QString::number(shown, 'f', 3);
  for (;;) {
    if (prompt.InputText(QSprintf(text::TargetHeightPrompt, unit.isEmpty() ? QStringLiteral("m") : unit), current,
                         20) != 1)
      return;
    QString error;
    double value = kUndefined;
    if (m_utility) {
      if (const auto typed = m_utility->ParseDistance(prompt.GetInputText(), 0, 0, false, &error, false, true))
        value = m_utility->ConvertDistance(*typed, 0, 1);
    } else {
      const std::optional<double> read = ReadDouble(prompt.GetInputText());
      if (!read) error = CLoadStr(text::TargetHeightBad);
      value = read.value_or(kUndefined);
    }
    if (error.isEmpty() && IsDefined(value)) {
      m_driver.SetHeight(value, kind);
      return;
    }
    CPrompt(CLoadStr(text::BarTarget), 4).ShowMessage(CLoadStr(text::TargetHeightBad));
  }
}

// ---- Notices --------------------------------------------------------------------------------------------

void CT2DialogBar::PostNotice(const QString& title, const QString& text, bool openCoordinateSystem,
                              bool openGnssConfig) {
  {
    std::lock_guard lock(m_noticeLock);
    m_noticeTitle = title;
    m_noticeText = text;
    m_noticeCoordinateSystem = openCoordinateSystem;
    m_noticeGnssConfig = openGnssConfig;
    // One notice waits for the screen at most; a newer one replaces its texts.
    if (m_noticePending) return;
    m_noticePending = true;
  }
  emit NoticePosted();
}

void CT2DialogBar::OnNotice() {
  QString title, message;
  bool coordinateSystem = false, gnssConfig = false;
  {
    std::lock_guard lock(m_noticeLock);
    if (!m_noticePending) return;
    m_noticePending = false;
    title = m_noticeTitle;
    message = m_noticeText;
    coordinateSystem = m_noticeCoordinateSystem;
    gnssConfig = m_noticeGnssConfig;
  }
  CPrompt(title, 4).ShowMessage(message);
  if (coordinateSystem) emit OpenCoordinateSystemRequested();
  if (gnssConfig) emit OpenGnssConfigRequested();
}

// ---- The instrument menu --------------------------------------------------------------------------------

void CT2DialogBar::ShowInstrumentMenu() {
  // The driver's menu: the switches and tools of the connected model, or the instrument choice without a
  // connection.
  m_driver.ShowInstrumentMenu();
  emit InstrumentMenuRequested();
  RefreshButtons();
}

// ---- The rows of the mode table -------------------------------------------------------------------------

void CT2DialogBar::StartSetup() { m_host.RunSetup(0, nullptr); }

void CT2DialogBar::StartBenchmarkMode() { m_controller.StartBenchmarkMode(); }

void CT2DialogBar::StartCheckBacksight() { m_host.TurnToBacksight(); }

void CT2DialogBar::StartCheckShot() {
  SetMeasureMode(kMeasureCheckPointShot);
  m_controller.StartCheckPointPick();
}

void CT2DialogBar::StartMoveInstrument() { m_host.MoveInstrument(1, nullptr); }

void CT2DialogBar::StartMultiSet() { m_host.RunMultiSet(0, nullptr); }

void CT2DialogBar::StartResection() {
  if (m_host.ShowResectionToolbar(true)) SetMeasureMode(kMeasureResection);
}

void CT2DialogBar::StartOccupyRoom() { m_host.RunOccupyRoom(nullptr, true); }

void CT2DialogBar::StartReferenceLine() {
  if (m_host.RunReferenceLine(nullptr)) SetMeasureMode(kMeasureReferenceLine);
}

void CT2DialogBar::StartTraverse() { m_host.RunTraverse(); }

void CT2DialogBar::ShotDirect(Shot& shot) { m_controller.StoreShotDirect(&shot); }

void CT2DialogBar::ShotStore(Shot& shot) { m_controller.StoreMeasuredShot(&shot, kStorePlain, {}); }

void CT2DialogBar::ShotDistanceOffset(Shot& shot) { m_controller.StoreMeasuredShot(&shot, kStoreDistanceOffset, {}); }

void CT2DialogBar::ShotManualDistance(Shot& shot) { m_controller.StoreMeasuredShot(&shot, kStoreManualDistance, {}); }

void CT2DialogBar::ShotSetup(Shot& shot) { m_host.RunSetup(4, &shot); }

void CT2DialogBar::ShotBenchmark(Shot& shot) { m_controller.MeasureBenchmark(&shot); }

void CT2DialogBar::ShotCheckBacksight(Shot& shot) { m_controller.CheckBacksight(&shot); }

void CT2DialogBar::ShotCheckPoint(Shot& shot) {
  const Pnt* checkPoint = m_controller.GetCheckPoint();
  if (!checkPoint) {
    m_controller.StartCheckPointPick();
    return;
  }
  const Pnt picked = *checkPoint;
  if (m_host.RunCheckShot(shot, picked) == 1) m_controller.StoreMeasuredShot(&shot, kStorePlain, {});
  m_controller.StartCheckPointPick();
}

void CT2DialogBar::ShotMoveInstrument(Shot& shot) {
  Pnt stored;
  if (m_controller.StoreMeasuredShot(&shot, kStorePlain, {}, &stored) != 1) return;
  m_host.MoveInstrument(0, nullptr);
  m_host.MoveInstrument(2, &stored);
}

void CT2DialogBar::ShotMultiSet(Shot& shot) { m_host.RunMultiSet(2, &shot); }

void CT2DialogBar::ShotResection(Shot& shot) { m_host.AddResectionShot(shot); }

void CT2DialogBar::ShotOccupyRoom(Shot& shot) { m_host.RunOccupyRoom(&shot, false); }

void CT2DialogBar::ShotReferenceLine(Shot& shot) { m_host.RunReferenceLine(&shot); }

void CT2DialogBar::OptionMeasureKind() {
  CMenu1Dlg menu;
  menu.SetTitle(CLoadStr(text::BarOptionMenuTitle));
  menu.AddItem(CLoadStr(text::OptionAnglesOnly), kOptionAnglesOnly, 0);
  menu.AddItem(CLoadStr(text::OptionWithDistance), kOptionWithDistance, 0);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return;
  measureKind = menu.GetSelectedId() == kOptionAnglesOnly ? 2 : 1;
}

namespace {

/// The menu of a procedure's mode: show its dialog again or end the mode.
int ProcedureOption() {
  CMenu1Dlg menu;
  menu.SetTitle(CLoadStr(text::BarOptionMenuTitle));
  menu.AddItem(CLoadStr(text::OptionShowAgain), kOptionShowAgain, 0);
  menu.AddItem(CLoadStr(text::OptionEndMode), kOptionEnd, 0);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return 0;
  return menu.GetSelectedId();
}

}  // namespace

void CT2DialogBar::OptionSetup() {
  if (ProcedureOption() == 0) return;
  m_host.RunSetup(3, nullptr);
  RestoreMeasureMode();
}

void CT2DialogBar::OptionBenchmark() {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    m_controller.MeasureBenchmark(nullptr);
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}

void CT2DialogBar::OptionCheckBacksight() {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    m_controller.CheckBacksight(nullptr);
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}

void CT2DialogBar::OptionCheckShot() {
  if (ProcedureOption() != kOptionEnd) return;
  m_controller.EndCheckShot();
  RestoreMeasureMode();
}

void CT2DialogBar::OptionMoveInstrument() {
  if (ProcedureOption() != kOptionEnd) return;
  m_host.MoveInstrument(0, nullptr);
  RestoreMeasureMode();
}

void CT2DialogBar::OptionMultiSet() { m_host.RunMultiSet(3, nullptr); }

void CT2DialogBar::OptionResection() {
  CMenu1Dlg menu;
  menu.SetTitle(CLoadStr(text::ResectionOptionTitle));
  menu.SetHelpTopic(QStringLiteral("measurement_mode_resection.htm"));
  menu.AddItem(CLoadStr(text::ResectionWithDistance), kOptionWithDistance, 0);
  menu.AddItem(CLoadStr(text::ResectionAnglesOnly), kOptionAnglesOnly, 0);
  menu.AddItem(CLoadStr(text::ResectionEnd), kOptionEnd, 0);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return;
  switch (menu.GetSelectedId()) {
    case kOptionWithDistance:
      resectionMeasureKind = kMeasureKindWithDistance;
      break;
    case kOptionAnglesOnly:
      resectionMeasureKind = kMeasureKindAnglesOnly;
      break;
    case kOptionEnd:
      m_host.ShowResectionToolbar(false);
      RestoreMeasureMode();
      break;
    default:
      break;
  }
}

void CT2DialogBar::OptionOccupyRoom() {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    m_host.RunOccupyRoom(nullptr, false);
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}

// ---- The hidden-point modes -----------------------------------------------------------------------------

void CT2DialogBar::StartProcedure(int mode, int (CSurveyController::*start)()) {
  // A dialog cancelled at its start leaves the mode the bar had.
  if ((m_controller.*start)() == 1) SetMeasureMode(mode);
}

void CT2DialogBar::StartAngleOffset() { StartProcedure(kMeasureAngleOffset, &CSurveyController::StartAngleOffsetMode); }

void CT2DialogBar::StartRemoteHeight() {
  StartProcedure(kMeasureRemoteHeight, &CSurveyController::StartRemoteHeightMode);
}

void CT2DialogBar::StartPlanarProjection() { m_controller.StartPlanarProjectionMode(); }

void CT2DialogBar::StartLineIntersect() {
  StartProcedure(kMeasureLineIntersect, &CSurveyController::StartLineIntersectMode);
}

void CT2DialogBar::StartLineAngleOffset() {
  StartProcedure(kMeasureLineAngleOffset, &CSurveyController::StartLineAngOffsetMode);
}

void CT2DialogBar::StartLineDistanceOffset() {
  StartProcedure(kMeasureLineDistanceOffset, &CSurveyController::StartLineDistOffsetMode);
}

void CT2DialogBar::StartLinePerpendicular() {
  StartProcedure(kMeasureLinePerpendicular, &CSurveyController::StartLinePerpPointMode);
}

void CT2DialogBar::StartTrilateration() { m_controller.StartTrilaterationMode(); }

void CT2DialogBar::ShotAngleOffset(Shot& shot) { m_controller.RunAngleOffsetMode(&shot); }

void CT2DialogBar::ShotRemoteHeight(Shot& shot) { m_controller.RunRemoteHeightMode(&shot); }

void CT2DialogBar::ShotPlanarProjection(Shot& shot) {
  if (m_controller.ReducePlanarShot(&shot) == 1) {
    m_controller.StoreMeasuredShot(&shot, kStorePlanarProjection, {});
    return;
  }
  CPrompt(CLoadStr(text::ModePlanarProjection), 4).ShowMessage(CLoadStr(text::PlanarShotRefused));
}

void CT2DialogBar::ShotLineIntersect(Shot& shot) { m_controller.RunLineIntersectMode(&shot); }

void CT2DialogBar::ShotLineAngleOffset(Shot& shot) { m_controller.RunLineAngOffsetMode(&shot); }

void CT2DialogBar::ShotLineDistanceOffset(Shot& shot) { m_controller.RunLineDistOffsetMode(&shot); }

void CT2DialogBar::ShotLinePerpendicular(Shot& shot) { m_controller.RunLinePerpPointMode(&shot, nullptr); }

void CT2DialogBar::ProcedureOptionRun(void (CSurveyController::*run)(const Shot*)) {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    (m_controller.*run)(nullptr);
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}

void CT2DialogBar::OptionAngleOffset() { ProcedureOptionRun(&CSurveyController::RunAngleOffsetMode); }

void CT2DialogBar::OptionRemoteHeight() { ProcedureOptionRun(&CSurveyController::RunRemoteHeightMode); }

void CT2DialogBar::OptionPlanarProjection() {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    m_controller.StartPlanarProjectionMode();
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}

void CT2DialogBar::OptionLineIntersect() { ProcedureOptionRun(&CSurveyController::RunLineIntersectMode); }

void CT2DialogBar::OptionLineAngleOffset() { ProcedureOptionRun(&CSurveyController::RunLineAngOffsetMode); }

void CT2DialogBar::OptionLineDistanceOffset() { ProcedureOptionRun(&CSurveyController::RunLineDistOffsetMode); }

void CT2DialogBar::OptionLinePerpendicular() {
  const int chosen = ProcedureOption();
  if (chosen == kOptionShowAgain) {
    m_controller.RunLinePerpPointMode(nullptr, nullptr);
  } else if (chosen == kOptionEnd) {
    RestoreMeasureMode();
  }
}
