#include "gnss/ui/antenna_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>

namespace {

constexpr int kIconOk = 594;
constexpr int kIconOkDisabled = 628;
constexpr int kNameLength = 99;
constexpr int kUserDefinedRow = 0;

}  // namespace

CPageGPSCfgAnt::CPageGPSCfgAnt(CGPSConfig& config, CSurveyUtility& units, std::function<bool()> receiverActive,
                               std::function<int()> sendAntenna, QWidget* parent)
    : CKWDialog(parent),
      m_config(config),
      m_units(units),
      m_receiverActive(std::move(receiverActive)),
      m_sendAntenna(std::move(sendAntenna)) {
  // The frame is made before the dialog initialises: its one button and help page are chosen here.
  SetButtonMode(ButtonMode::OkOnly);
  SetOkButton(GetDefaultOkText(), kIconOk, kIconOkDisabled);
  SetHelpTopic(QStringLiteral("gps_antenna_configuration.htm"));
  auto* form = m_form = AddForm();
  m_antenna = new CComboEx;
  form->AddRow(CLoadStr(text::AntennaField), m_antenna);
  m_pointList = new CComboEx;
  form->AddRow(CLoadStr(text::MeasuredToField), m_pointList);
  m_pointText = form->AddText(text::MeasuredToField, kNameLength);
  m_height = form->AddDistance(text::AntennaHeightField);
  const QString mm = QStringLiteral("mm");
  m_l1 = new CEditEx;
  form->AddRow(CLoadStr(text::L1OffsetField), m_l1, mm);
  m_vertical = new CEditEx;
  form->AddRow(CLoadStr(text::VerticalOffsetField), m_vertical, mm);
  m_horizontal = new CEditEx;
  form->AddRow(CLoadStr(text::HorizontalOffsetField), m_horizontal, mm);

  connect(m_antenna, &QComboBox::currentIndexChanged, this, [this] { OnRowChosen(m_antenna); });
  connect(m_pointList, &QComboBox::currentIndexChanged, this, [this] { OnRowChosen(m_pointList); });
  // A text that does not read stays in its field for mending; the antenna keeps its values.
  connect(m_height, &CEditEx::Committed, this, [this](const QString& typed) {
    const auto height = m_units.ParseDistance(typed, 0, units::kMetre, true, nullptr, true, true);
    if (!height) return m_height->Refuse();
    m_copy.height = *height;
    Fill();
  });
  const struct {
    CEditEx* edit;
    double GnssAntennaBlock::*field;
  } offsets[] = {{m_l1, &GnssAntennaBlock::l1},
                 {m_horizontal, &GnssAntennaBlock::horizontal},
                 {m_vertical, &GnssAntennaBlock::vertical}};
  for (const auto& offset : offsets)
    connect(offset.edit, &CEditEx::Committed, this,
            [this, edit = offset.edit, field = offset.field](const QString& typed) {
              if (typed == CLoadStr(text::OffsetsToBeDetermined)) return;
              const auto millimetres = Millimetres(typed);
              if (!millimetres) return edit->Refuse();
              m_copy.*field = *millimetres;
              Fill();
            });
  connect(m_pointText, &CEditEx::Committed, this, [this](const QString& typed) { m_copy.point = typed; });
}

CPageGPSCfgAnt::~CPageGPSCfgAnt() = default;

int CPageGPSCfgAnt::DoModalMode(int mode) {
  m_mode = mode;
  return DoModal();
}

std::optional<double> CPageGPSCfgAnt::Millimetres(const QString& text) const {
  return m_units.ParseDistance(text, units::kMillimetre, units::kMillimetre, true, nullptr, true, true);
}

void CPageGPSCfgAnt::OnInitDialog() {
  SetTitle(CLoadStr(text::AntennaTitle));
  const structProfileG2& profile = m_config.m_Profile;
  m_copy = {profile.AntennaModel, profile.AntennaDesc,    profile.AntennaHeight, profile.AntennaAPCL1,
            profile.AntennaAPCL2, profile.AntennaARPHorz, profile.AntennaARPVert};
  Fill();
}

void CPageGPSCfgAnt::TakeRow(int index) {
  const structG2Antenna* row = m_config.GetAntenna(index);
  if (!row) return;
  m_copy.model = row->name;
  if (row->kind == 1) return;
  m_copy.l1 = row->offsetL1;
  m_copy.l2 = row->offsetL2;
  m_copy.vertical = row->vertical;
  m_copy.horizontal = row->radius;
  m_copy.point = row->measuringPoint;
}

void CPageGPSCfgAnt::Fill() {
  m_filling = true;
  const std::uint32_t make = CGPSConfig::GetMakeCode(m_config.m_Profile.GNSSModel);
  m_antenna->clear();
  QStringList names;
  int chosen = kUserDefinedRow;
  for (int i = 0; i < m_config.GetAntennaCount(); ++i) {
    const structG2Antenna* row = m_config.GetAntenna(i);
    if (row->kind != 1 && row->make != make) continue;
    if (names.contains(row->name)) continue;
    names << row->name;
    m_antenna->AddItem(row->name, i);
    if (row->name == m_copy.model) chosen = i;
  }
  m_antenna->SelectByData(chosen, false);
  const int antennaRow = static_cast<int>(m_antenna->GetSelectedData());
  const structG2Antenna* antenna = m_config.GetAntenna(antennaRow);

  m_pointList->clear();
  int point = -1;
  for (int i = 0; antenna && i < m_config.GetAntennaCount(); ++i) {
    const structG2Antenna* row = m_config.GetAntenna(i);
    if (row->name != antenna->name) continue;
    m_pointList->AddItem(row->measuringPoint, i);
    if (row->measuringPoint == m_copy.point) point = i;
  }
  m_pointList->SelectByData(point < 0 ? antennaRow : point, false);
  const int pointRow = m_pointList->count() > 0 ? static_cast<int>(m_pointList->GetSelectedData()) : -1;
  const structG2Antenna* selected = m_config.GetAntenna(pointRow);
  if (selected && selected->kind != 1) TakeRow(pointRow);

  m_height->SetText(m_units.FormatDistance(m_copy.height, {0, units::kMetre, 0, -1}));
  m_pointText->SetText(m_copy.point);
  // A built-in antenna's offsets come from its receiver once it is connected.
  const bool toBeDetermined = selected && selected->integrated != 0 && !m_receiverActive();
  const auto shown = [&](double millimetres) {
    return toBeDetermined ? CLoadStr(text::OffsetsToBeDetermined) : QSprintf("%.1f", millimetres);
  };
  m_l1->SetText(shown(m_copy.l1));
  m_vertical->SetText(shown(m_copy.vertical));
  m_horizontal->SetText(shown(m_copy.horizontal));
  if (selected) {
    const bool user = selected->kind == 1;
    const bool editable = user && m_mode == 0;
    for (CEditEx* edit : {m_l1, m_vertical, m_horizontal, m_pointText}) edit->setReadOnly(!editable);
    const bool freeText = user || m_pointList->count() == 1;
    // One "Measured to" row shows: the typed point or the list of the antenna's points.
    m_form->SetRowVisible(m_pointText, freeText);
    m_form->SetRowVisible(m_pointList, !freeText);
  }
  m_filling = false;
}

void CPageGPSCfgAnt::OnRowChosen(CComboEx* list) {
  if (m_filling || list->currentIndex() < 0) return;
  const int index = static_cast<int>(list->GetSelectedData());
  TakeRow(index);
  Apply();
  Fill();
}

void CPageGPSCfgAnt::Apply() {
  structProfileG2& profile = m_config.m_Profile;
  profile.AntennaModel = m_copy.model;
  profile.AntennaDesc = m_copy.point;
  {
    const auto lock = m_config.LockAntenna();
    profile.AntennaHeight = m_copy.height;
    profile.AntennaAPCL1 = m_copy.l1;
    profile.AntennaAPCL2 = m_copy.l2;
    profile.AntennaARPHorz = m_copy.horizontal;
    profile.AntennaARPVert = m_copy.vertical;
  }
  if (!m_receiverActive()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int sent = m_sendAntenna();
  QApplication::restoreOverrideCursor();
  if (sent == 0) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::AntennaRefused));
  }
}

void CPageGPSCfgAnt::OnOK() {
  if (!CommitFocusedField()) return;
  Apply();
  EndDialog(IdOk);
}
