#include "measure/ui/shot_grid_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/ui/texts.h"
#include "platform/base/undefined.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QVBoxLayout>

namespace {

constexpr int kColumns = 6;
constexpr int kInstrumentHeightKind = 4;
constexpr int kMessageIcon = 4;

}  // namespace

CShotGridDlg::CShotGridDlg(ShotGridKind kind, ShotGridTexts texts, ShotGridServices services, QWidget* parent)
    : CKWDialog(parent), m_services(std::move(services)), m_texts(std::move(texts)), m_table(kind) {
  SetTitle(m_texts.title);
  SetHelpTopic(m_texts.helpPage);
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(m_texts.okCaption);
  SetExtraButton(m_texts.extraCaption);
  SetCancelButton(CLoadStr(text::Close));
  m_grid = new CGridCtrl;
  m_grid->SetListMode(true);
  QStringList columns = m_texts.columns;
  while (columns.size() < kColumns) columns.append(QString());
  m_grid->SetColumns(columns.mid(0, kColumns));
  for (int slot = 0; slot < m_table.SlotCount(); ++slot)
    m_grid->InsertRow({m_texts.rowLabels.value(slot), {}, {}, {}, {}, {}});
  m_prompt = new CStaticEx;
  m_prompt->setObjectName(QStringLiteral("2653"));
  m_prompt->setWordWrap(true);
  auto* column = new QVBoxLayout(Body());
  column->addWidget(m_prompt);
  column->addWidget(m_grid, 1);
  m_column = column;
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int) { OnRowTapped(row); });
}

CShotGridDlg::~CShotGridDlg() = default;

QString CShotGridDlg::Angle(double degrees) const {
  return m_services.utility ? m_services.utility->FormatAngle(degrees, 0, 0, 0, -1) : QString::number(degrees, 'f', 4);
}

QString CShotGridDlg::Distance(double value) const {
  if (!IsDefined(value)) return {};
  return m_services.utility ? m_services.utility->FormatDistance(value) : QString::number(value, 'f', 3);
}

void CShotGridDlg::SetShot(const Shot* shot, int reset) {
  if (reset == 1) {
    m_table.Reset();
    return;
  }
  double height = kUndefined;
  if (m_services.driver) {
    const double metres = m_services.driver->GetHeight(kInstrumentHeightKind);
    height =
        m_services.utility ? m_services.utility->ConvertDistance(metres, units::kMetre, units::kCurrentUnit) : metres;
  }
  CSurveyController* controller = m_services.controller;
  m_table.SetShot(
      shot,
      [controller](const Shot& given, Pnt& out) { return controller && controller->ReduceShot(given, out, false); },
      height);
}

void CShotGridDlg::ForgetPoints() { m_table.Reset(); }

void CShotGridDlg::PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) {
  (void)picked;
  (void)kind;
  SetShot(shot, reset);
}

void CShotGridDlg::AddBelowGrid(QWidget* widget) { m_column->addWidget(widget); }

QString CShotGridDlg::FailureOf(HiddenPointStatus status) const {
  return status == HiddenPointStatus::ShortLine ? CLoadStr(text::LineWithoutLength) : m_texts.failure;
}

void CShotGridDlg::FillShotGrid() {
  for (int slot = 0; slot < m_table.SlotCount(); ++slot) {
    const int row = slot + 1;
    const ShotSlot& entry = m_table.Slot(slot);
    const bool complete = m_table.IsComplete(slot);
    const Shot& shot = entry.shot;
    m_grid->SetItemText(row, 1, complete ? Angle(shot.horizontalAngle) : QString());
    m_grid->SetItemText(row, 2, complete ? Angle(shot.zenith) : QString());
    m_grid->SetItemText(row, 3, complete ? Distance(shot.slopeDistance) : QString());
    m_grid->SetItemText(row, 4, complete ? Distance(shot.targetHeight) : QString());
    m_grid->SetItemText(row, 5, complete ? Distance(entry.instrumentHeight) : QString());
  }
  m_grid->AutoSizeColumns();
  m_table.AfterFill();
  m_grid->SetSelectedRow(m_table.CurrentRow() + 1);
  if (CBtn* extra = ExtraButton()) extra->setEnabled(m_table.AllComplete());
  ShowPrompt();
  OnFilled();
}

QString CShotGridDlg::CurrentPrompt() const {
  QString prompt = m_texts.prompt;
  const int row = m_table.CurrentRow();
  if (row >= 0 && row < m_texts.rowPrompts.size()) prompt += m_texts.rowPrompts[row];
  return prompt;
}

void CShotGridDlg::ShowPrompt() { m_prompt->setText(CurrentPrompt()); }

void CShotGridDlg::OnRowTapped(int row) {
  // The header names no slot; the current row then stays.
  m_table.SetCurrentRow(row - 1);
  m_grid->SetSelectedRow(m_table.CurrentRow() + 1);
  ShowPrompt();
}

void CShotGridDlg::OnInitDialog() {
  FillShotGrid();
  if (m_services.map) {
    m_services.map->SetStatusText({});
    m_services.map->ClearFeedback();
  }
}

std::vector<std::pair<int, int>> CShotGridDlg::Lines() const {
  if (m_table.Kind() == ShotGridKind::LineIntersect) return {{0, 1}, {2, 3}};
  return {{0, 1}};
}

void CShotGridDlg::DrawFeedback() {
  if (!m_services.map) return;
  const auto measured = [this](int slot) {
    const ShotSlot& entry = m_table.Slot(slot);
    return IsDefined(entry.shot.slopeDistance) && entry.point.IsDefined();
  };
  for (const auto& [first, second] : Lines()) {
    for (int slot : {first, second})
      if (measured(slot)) m_services.map->InsertMarker(m_table.Slot(slot).point);
    if (measured(first) && measured(second))
      m_services.map->DrawConstructionLine(m_table.Slot(first).point, m_table.Slot(second).point);
  }
}

void CShotGridDlg::OnOK() {
  if (m_services.map) m_services.map->SetStatusText(CurrentPrompt());
  DrawFeedback();
  BeforeMeasure();
  CKWDialog::OnOK();
}

void CShotGridDlg::OnCancel() {
  SetShot(nullptr, 1);
  CKWDialog::OnCancel();
}

void CShotGridDlg::ApplyElevation(Pnt& point) {
  point.elevation = ElevationAlongLine(m_table.Slot(0).point, m_table.Slot(1).point, point);
}

void CShotGridDlg::OnExtra() {
  Pnt point;
  crds_initPnt(point);
  QString failure;
  if (!ComputePoint(point, failure)) {
    CPrompt(m_texts.title, kMessageIcon, this).ShowInfo(failure.isEmpty() ? m_texts.failure : failure);
    return;
  }
  ApplyElevation(point);
  const auto writeRecords = [this](const Pnt& stored) {
    CTDSRaw* raw = m_services.raw;
    if (!raw) return true;
    const auto angle = [raw](double degrees) { return raw->FormatAngle(degrees); };
    raw->WriteNote(m_texts.storeNote);
    for (int slot = 0; slot < m_table.SlotCount(); ++slot)
      raw->WriteNote(m_table.SlotNote(slot, angle, m_texts.slotLabels.value(slot)));
    WriteExtraNotes();
    return raw->WriteStorePoint(stored) == 1;
  };
  if (!m_services.storePoint || !m_services.storePoint(point, writeRecords)) return;
  m_table.Reset();
  FillShotGrid();
}
