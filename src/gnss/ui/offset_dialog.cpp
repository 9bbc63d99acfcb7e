#include "gnss/ui/offset_dialog.h"

#include "gnss/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

CGPSOffsetDlg::CGPSOffsetDlg(CSurveyUtility& units, QWidget* parent) : CKWDialog(parent), m_units(units) {
  auto* form = AddForm();
  m_fields[0] = form->AddAngle(text::OffsetAzimuth);
  m_fields[1] = form->AddDistance(text::OffsetHorizontal);
  m_fields[2] = form->AddDistance(text::OffsetVertical);
  for (int field = 0; field < 3; ++field)
    connect(m_fields[field], &CEditEx::Committed, this, [this, field] { OnFieldLeft(field); });
}

void CGPSOffsetDlg::OnInitDialog() {
  SetTitle(CLoadStr(text::GnssMeasureTitle));
  SetHelpTopic(QStringLiteral("gps_measurement.htm"));
  SetOkButton(CLoadStr(text::GnssStore));
  UpdateButtons();
  ShowValues();
}

void CGPSOffsetDlg::OnFieldLeft(int field) {
  const QString typed = m_fields[field]->text();
  const auto value = field == 0 ? m_units.ParseDirection(typed, true)
                                : m_units.ParseDistance(typed, 0, units::kMetre, true, nullptr, true, true);
  // A text that does not read stays in its field for mending, and Store waits for it.
  if (!value) {
    m_fields[field]->Refuse();
    return;
  }
  (field == 0 ? m_azimuth : field == 1 ? m_horizontal : m_vertical) = *value;
  ShowValues();
}

void CGPSOffsetDlg::ShowValues() {
  m_fields[0]->SetText(m_units.FormatDirection(m_azimuth));
  const DistanceFormat fromMetres{0, units::kMetre, 0, -1};
  m_fields[1]->SetText(m_units.FormatDistance(m_horizontal, fromMetres));
  m_fields[2]->SetText(m_units.FormatDistance(m_vertical, fromMetres));
}
