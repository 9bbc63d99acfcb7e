#include "measure/ui/angle_offset_dialog.h"

#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/hidden_points.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kInstrumentHeightKind = 4;
constexpr int kPointSlot = 0;
constexpr int kPrismSlot = 1;
constexpr int kRows = 5;

}  // namespace

CAngleOffsetDlg::CAngleOffsetDlg(CSurveyController& controller, const CSurveyUtility& utility, T2* driver,
                                 QWidget* parent)
    : CKWDialog(parent), m_controller(controller), m_utility(utility), m_driver(driver) {
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetDefaultRightCaption());
  m_grid = new CGridCtrl;
  m_grid->SetColumns({QString(), CLoadStr(text::AngleOffsetPointColumn), CLoadStr(text::AngleOffsetPrismColumn)});
  m_grid->SetFixedColumnCount(1);
  for (const Text* label : {&text::AngleOffsetRowHa, &text::AngleOffsetRowZa, &text::AngleOffsetRowSd,
                            &text::AngleOffsetRowHr, &text::AngleOffsetRowHi})
    m_grid->InsertRow({CLoadStr(*label), {}, {}});
  m_result = new CStaticEx;
  m_result->setObjectName(QStringLiteral("2799"));
  m_result->setWordWrap(true);
  m_measurePoint = new CBtn;
  m_measurePoint->Initialize(1151, 0, CLoadStr(text::AngleOffsetMeasurePoint));
  m_measurePrism = new CBtn;
  m_measurePrism->Initialize(1157, 0, CLoadStr(text::AngleOffsetMeasurePrism));
  m_store = new CBtn;
  m_store->Initialize(2837, 0, CLoadStr(text::AngleOffsetStore));
  for (CBtn* button : {m_measurePoint, m_measurePrism, m_store}) button->EnableLargeFont(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_measurePoint);
  buttons->addWidget(m_measurePrism);
  buttons->addWidget(m_store);
  auto* column = new QVBoxLayout(Body());
  column->addWidget(m_grid);
  column->addWidget(m_result, 1);
  column->addLayout(buttons);
  connect(m_measurePoint, &CBtn::Command, this, [this] { Measure(kPointSlot); });
  connect(m_measurePrism, &CBtn::Command, this, [this] { Measure(kPrismSlot); });
  connect(m_store, &CBtn::Command, this, &CAngleOffsetDlg::Store);
}

CAngleOffsetDlg::~CAngleOffsetDlg() = default;

void CAngleOffsetDlg::SetShot(const Shot* shot, int kind, int reset) {
  m_kind = kind == kRemoteHeight ? kRemoteHeight : kAngleOffset;
  const bool remote = m_kind == kRemoteHeight;
  SetTitle(CLoadStr(remote ? text::RemoteHeightTitle : text::AngleOffsetTitle));
  SetHelpTopic(remote ? QStringLiteral("Measurement_Mode_Remote_Height.htm")
                      : QStringLiteral("Measurement_Mode_Angle_Offset.htm"));
  if (reset == 1) {
    m_table.Reset();
    return;
  }
  if (!shot) return;
  double height = kUndefined;
  if (m_driver)
    height = m_utility.ConvertDistance(m_driver->GetHeight(kInstrumentHeightKind), units::kMetre, units::kCurrentUnit);
  m_table.SetShot(shot, {}, height);
}

void CAngleOffsetDlg::OnInitDialog() {
  const bool remote = m_kind == kRemoteHeight;
  m_grid->SetColumns({QString(), CLoadStr(remote ? text::RemoteHeightPointColumn : text::AngleOffsetPointColumn),
                      CLoadStr(text::AngleOffsetPrismColumn)});
  UpdateResult();
  if (setStatusText) setStatusText({});
}

std::optional<Shot> CAngleOffsetDlg::Derived() const {
  if (!m_table.AllComplete()) return std::nullopt;
  const Shot& point = m_table.Slot(kPointSlot).shot;
  const Shot& prism = m_table.Slot(kPrismSlot).shot;
  return m_kind == kRemoteHeight ? RemoteHeightShot(point, prism) : AngleOffsetShot(point, prism);
}

void CAngleOffsetDlg::UpdateResult() {
  const auto angle = [this](double degrees) { return m_utility.FormatAngle(degrees, 0, 0, 0, -1); };
  const auto distance = [this](double value) { return IsDefined(value) ? m_utility.FormatDistance(value) : QString(); };
  for (int slot = kPointSlot; slot <= kPrismSlot; ++slot) {
    const int column = slot + 1;
    const ShotSlot& entry = m_table.Slot(slot);
    if (!m_table.IsComplete(slot)) {
      for (int row = 1; row <= kRows; ++row) m_grid->SetItemText(row, column, {});
      continue;
    }
    const bool prism = slot == kPrismSlot;
    const QString none = QStringLiteral("--");
    m_grid->SetItemText(1, column, angle(entry.shot.horizontalAngle));
    m_grid->SetItemText(2, column, angle(entry.shot.zenith));
    m_grid->SetItemText(3, column, prism ? distance(entry.shot.slopeDistance) : none);
    m_grid->SetItemText(4, column, prism ? distance(entry.shot.targetHeight) : none);
    m_grid->SetItemText(5, column, distance(entry.instrumentHeight));
  }
  const std::optional<Shot> derived = Derived();
  m_store->setEnabled(derived.has_value());
  if (!m_table.AllComplete()) {
    m_result->setText(CLoadStr(text::AngleOffsetIncomplete));
    return;
  }
  if (!derived) {
    m_result->setText(CLoadStr(text::AngleOffsetNoPoint));
    return;
  }
  Pnt point, prism;
  crds_initPnt(point);
  crds_initPnt(prism);
  if (!m_controller.ReduceShot(*derived, point, false) ||
      !m_controller.ReduceShot(m_table.Slot(kPrismSlot).shot, prism, false)) {
    m_result->setText(CLoadStr(text::ModeNeedsSetup));
    return;
  }
  if (m_kind == kRemoteHeight) {
    const double rise = point.HasElevation() && prism.HasElevation() ? point.elevation - prism.elevation : kUndefined;
    m_result->setText(QSprintf(text::RemoteHeightResult, distance(rise)));
  } else {
    m_result->setText(QSprintf(text::AngleOffsetResult, distance(dist(point, prism))));
  }
}

void CAngleOffsetDlg::Measure(int slot) {
  SelectSlot(slot);
  const bool pointSlot = slot == kPointSlot;
  if (setMeasureKind) setMeasureKind(pointSlot ? kMeasureKindAnglesOnly : kMeasureKindWithDistance);
  if (setStatusText) {
    const Text& prompt = !pointSlot                ? text::AngleOffsetPromptPrism
                         : m_kind == kRemoteHeight ? text::RemoteHeightPromptPoint
                                                   : text::AngleOffsetPromptPoint;
    setStatusText(CLoadStr(prompt));
  }
  EndDialog(IdOk);
}

void CAngleOffsetDlg::Store() {
  const std::optional<Shot> derived = Derived();
  if (!derived) return;
  TscStat& state = m_controller.SurveyState();
  state.offsetShot = m_table.Slot(kPrismSlot).shot;
  int code = kStoreAngleOffset;
  if (m_kind == kRemoteHeight) {
    state.pointZenith = m_table.Slot(kPointSlot).shot.zenith;
    code = kStoreRemoteHeight;
  } else {
    state.pointHorizontalAngle = m_table.Slot(kPointSlot).shot.horizontalAngle;
  }
  Shot shot = *derived;
  if (m_controller.StoreMeasuredShot(&shot, code, {}) != 1) return;
  SetShot(nullptr, m_kind, 1);
  UpdateResult();
}
