#include "cogo/ui/trilateration_dialog.h"

#include "cogo/ui/texts.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/ui/manual_entry_dialogs.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/survey_settings.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kValueEntry = 256;
constexpr int kMessageIcon = 4;

}  // namespace

CTrilaterationDlg::CTrilaterationDlg(TrilaterationServices services, QWidget* parent)
    : CKWDialog(parent), m_services(std::move(services)) {
  SetTitle(CLoadStr(text::TrilaterationTitle));
  SetHelpTopic(QStringLiteral("cogo_trilateration.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::TrilaterationStore));
  SetExtraButton(CLoadStr(text::TrilaterationCompute));
  SetCancelButton(GetAltRightCaption());
  CForm* form = AddForm();
  m_name = form->AddPointName(text::TrilaterationPoint);
  m_distance = form->AddDistance(text::TrilaterationDistance);
  m_distance->Init(kValueEntry, this);
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  m_measure = new CBtn;
  m_measure->Initialize(1, 0, CLoadStr(text::TrilaterationMeasure));
  m_add = new CBtn;
  m_add->Initialize(2, 0, CLoadStr(text::TrilaterationAdd));
  m_remove = new CBtn;
  m_remove->Initialize(3, 0, CLoadStr(text::TrilaterationRemove));
  for (CBtn* button : {m_measure, m_add, m_remove}) row->addWidget(button);
  form->AddRow({}, buttons);
  m_grid = new CGridCtrl;
  m_grid->SetListMode(true);
  m_grid->SetColumns({CLoadStr(text::TrilaterationPoint), CLoadStr(text::TrilaterationDistance),
                      CLoadStr(text::TrilaterationResidual)});
  form->AddRow({}, m_grid);
  m_position = new CStaticEx;
  m_position->setWordWrap(true);
  form->AddRow({}, m_position);
  m_measure->setEnabled(m_services.driver != nullptr);
  connect(m_measure, &CBtn::Command, this, &CTrilaterationDlg::OnMeasure);
  connect(m_add, &CBtn::Command, this, &CTrilaterationDlg::OnAdd);
  connect(m_remove, &CBtn::Command, this, &CTrilaterationDlg::OnRemove);
  connect(m_distance, &CEditEx::Committed, this, [this] {
    if (!m_services.utility) return;
    const auto value = m_services.utility->ParseDistance(m_distance->text(), 0, 0, true, nullptr, true, true);
    if (!value || !IsDefined(*value)) return m_distance->Refuse();
    m_distance->SetText(m_services.utility->FormatDistance(*value));
  });
  Fill();
}

CTrilaterationDlg::~CTrilaterationDlg() = default;

void CTrilaterationDlg::ShowAndStart() {
  Clear();
  ShowModeless(true);
}

void CTrilaterationDlg::Clear() {
  m_entries.clear();
  m_result = TrilaterationResult{};
  crds_initPnt(m_result.position);
  Fill();
}

double CTrilaterationDlg::Scale() const { return m_services.state ? cogoCalc_getScaleFactor(*m_services.state) : 1.0; }

void CTrilaterationDlg::Tell(const QString& message) { CPrompt(GetTitle(), kMessageIcon, this).ShowInfo(message); }

bool CTrilaterationDlg::AddDistance(const QString& name, double distance) {
  const IPointLookup* points = m_services.utility ? m_services.utility->GetPointLookup() : nullptr;
  if (!points || name.isEmpty() || !points->FindPoint(name)) {
    Tell(QSprintf(text::TrilaterationNotStored, name));
    return false;
  }
  if (!IsDefined(distance) || !(distance > 0)) {
    Tell(CLoadStr(text::TrilaterationBadDistance));
    return false;
  }
  m_entries.push_back({name, distance});
  m_result = TrilaterationResult{};
  crds_initPnt(m_result.position);
  Fill();
  return true;
}

void CTrilaterationDlg::OnAdd() {
  m_distance->Commit();
  if (m_distance->IsRefused()) return;
  const double distance =
      m_services.utility
          ? m_services.utility->ParseDistance(m_distance->text(), 0, 0, false, nullptr, true, true).value_or(kUndefined)
          : kUndefined;
  if (!AddDistance(m_name->text().trimmed(), distance)) return;
  m_name->SetText({});
  m_distance->SetText({});
}

void CTrilaterationDlg::OnMeasure() {
  if (!m_services.driver || !m_services.utility) return;
  CManualDistanceDlg dialog(*m_services.driver, *m_services.utility, this);
  dialog.SetCustomTitle(GetTitle());
  dialog.SetKind(0);
  dialog.SetChoiceShown(false);
  if (dialog.DoModal() != IdOk) return;
  m_distance->SetText(m_services.utility->FormatDistance(dialog.Distance()));
}

void CTrilaterationDlg::OnRemove() {
  const int row = m_grid->GetSelectedRow();
  if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
  m_entries.erase(m_entries.begin() + row);
  m_result = TrilaterationResult{};
  crds_initPnt(m_result.position);
  Fill();
}

void CTrilaterationDlg::Fill() {
  const auto distance = [this](double value) {
    if (!IsDefined(value)) return QString();
    return m_services.utility ? m_services.utility->FormatDistance(value) : QString::number(value, 'f', 3);
  };
  m_grid->DeleteAllRows();
  const bool solved = m_result.status == TrilaterationStatus::Ok && m_result.residuals.size() == m_entries.size();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    // The residual as the distance was measured, on the ground.
    const double residual = solved ? m_result.residuals[i] / Scale() : kUndefined;
    m_grid->InsertRow({m_entries[i].name, distance(m_entries[i].distance), distance(residual)});
  }
  if (solved) {
    m_position->setText(QSprintf(text::TrilaterationPosition, distance(m_result.position.northing),
                                 distance(m_result.position.easting)));
  } else {
    m_position->setText(QSprintf(text::TrilaterationNeeded, kTrilaterationMinimum));
  }
  if (CBtn* ok = OkButton()) ok->setEnabled(static_cast<int>(m_entries.size()) >= kTrilaterationMinimum);
  if (CBtn* extra = ExtraButton()) extra->setEnabled(static_cast<int>(m_entries.size()) >= kTrilaterationMinimum);
  m_remove->setEnabled(!m_entries.empty());
}

bool CTrilaterationDlg::Compute() {
  const IPointLookup* points = m_services.utility ? m_services.utility->GetPointLookup() : nullptr;
  std::vector<TrilaterationDistance> distances;
  for (const Entry& entry : m_entries) {
    // Each point as the project holds it now: it may have moved or gone since it was named.
    const std::optional<Pnt> point = points ? points->FindPoint(entry.name) : std::nullopt;
    if (!point) {
      Tell(QSprintf(text::PointGone, entry.name));
      return false;
    }
    distances.push_back({*point, entry.distance * Scale()});
  }
  m_result = Trilaterate(distances);
  Fill();
  const auto name = [this](int index) {
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? m_entries[std::size_t(index)].name : QString();
  };
  switch (m_result.status) {
    case TrilaterationStatus::Ok:
      return true;
    case TrilaterationStatus::TooFewPoints:
      Tell(QSprintf(text::TrilaterationNeeded, kTrilaterationMinimum));
      return false;
    case TrilaterationStatus::SamePlace:
      Tell(QSprintf(text::TrilaterationSamePlace, name(m_result.first), name(m_result.second)));
      return false;
    case TrilaterationStatus::CannotMeet:
      Tell(QSprintf(text::TrilaterationCannotMeet, name(m_result.first), name(m_result.second)));
      return false;
    case TrilaterationStatus::OnOneLine:
      Tell(CLoadStr(text::TrilaterationOnOneLine));
      return false;
  }
  return false;
}

void CTrilaterationDlg::OnExtra() { Compute(); }

void CTrilaterationDlg::OnOK() {
  if (!Compute() || !m_services.storePoint) return;
  Pnt point;
  crds_initPnt(point);
  point.northing = m_result.position.northing;
  point.easting = m_result.position.easting;
  if (m_services.nextPointName) point.name = m_services.nextPointName();
  const auto writeRecords = [this](const Pnt& stored) {
    CTDSRaw* raw = m_services.raw;
    if (!raw) return true;
    raw->WriteNote(CLoadStr(text::TrilaterationNote));
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      raw->WriteNote(Sprintf("PN%s,HD%.4f,RS%.4f", m_entries[i].name.toStdString().c_str(), m_entries[i].distance,
                             m_result.residuals[i] / Scale())
                         .c_str());
    return raw->WriteStorePoint(stored) == 1;
  };
  if (!m_services.storePoint(point, writeRecords)) return;
  Clear();
}

void CTrilaterationDlg::OnCancel() { HideModeless(); }
