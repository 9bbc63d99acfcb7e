#include "measure/ui/check_shot_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/ui/texts.h"
#include "ui/form.h"
#include "ui/static_text.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QFormLayout>
#include <QLabel>

#include <cmath>

namespace {

/// The long axis label.
constexpr int kLongLabel = 1;

/// A coordinate or a difference, set to the right as the other values of the screen are, so that their decimals
/// stand in one column.
CStaticEx* ReadOut() {
  auto* value = new CStaticEx;
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return value;
}

}  // namespace

CDlgCheckShot::CDlgCheckShot(CSurveyUtility& utility, T2* driver, CTDSRaw* raw, QWidget* parent)
    : CKWDialog(parent), m_utility(utility), m_driver(driver), m_raw(raw) {
  SetTitle(CLoadStr(text::CheckShotTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::CheckShotStore));
  SetCancelButton(CLoadStr(text::Close));
  SetHelpTopic(QStringLiteral("check_shot.htm"));
  crds_initPnt(m_checkPoint);
  crds_initPnt(m_measured);
}

QString CDlgCheckShot::AxisLabel(int axis, int width) const {
  return m_utility.GetCoordinateLabel(axis, kLongLabel, true, width);
}

int CDlgCheckShot::RunCheck(const Pnt& checkPoint, const Shot* shot, const Pnt* measured) {
  m_checkPoint = checkPoint;
  m_shot = shot;
  m_given = measured;
  return DoModal();
}

void CDlgCheckShot::OnInitDialog() {
  m_summary.clear();
  if (m_given) {
    m_measured = *m_given;
  } else {
    crds_initPnt(m_measured);
    if (m_shot) {
      // A shot that can't be reduced leaves the measured point undefined, and its differences show so.
      if (m_driver) m_driver->ReduceShot(*m_shot, &m_measured, 0);
      m_summary = CLoadStr(text::CheckShotHorizontal) + m_utility.FormatAngle(m_shot->horizontalAngle, 0, 0, 0, -1) +
                  CLoadStr(text::CheckShotZenith) + m_utility.FormatAngle(m_shot->zenith, 0, 0, 0, -1) +
                  CLoadStr(text::CheckShotSlope) + m_utility.FormatDistance(m_shot->slopeDistance) +
                  CLoadStr(text::CheckShotTarget) + m_utility.FormatDistance(m_shot->targetHeight);
    }
  }
  // A value missing on either side leaves its difference empty.
  const auto difference = [](double known, double measured) {
    return IsDefined(known) && IsDefined(measured) ? known - measured : kUndefined;
  };
  const double dn = difference(m_checkPoint.northing, m_measured.northing);
  const double de = difference(m_checkPoint.easting, m_measured.easting);
  const double dz = difference(m_checkPoint.elevation, m_measured.elevation);
  m_utility.SetCoordinateValues(dn, de, dz);
  for (int axis = 0; axis < 3; ++axis) m_difference[axis] = m_utility.FormatCoordinate(axis, 0, 0, -1);
  m_distance = IsDefined(dn) && IsDefined(de) ? m_utility.FormatDistance(std::sqrt(dn * dn + de * de)) : QString();
  m_utility.SetCoordinate(m_measured);
  for (int axis = 0; axis < 3; ++axis) m_measuredText[axis] = m_utility.FormatCoordinate(axis, 0, 0, -1);

  if (!m_nameValue) {
    CForm* form = AddForm();
    m_nameValue = form->AddValue(text::CheckShotPoint);
    m_descriptionValue = form->AddValue(text::CheckShotDescription);
    for (int axis = 0; axis < 3; ++axis) {
      m_differenceValues[axis] = ReadOut();
      form->AddRow(CLoadStr(text::CheckShotDelta) + m_utility.GetCoordinateLabel(axis, kLongLabel, true, -1),
                   m_differenceValues[axis]);
    }
    m_distanceValue = form->AddValue(text::CheckShotDistance);
    for (int axis = 0; axis < 3; ++axis) {
      m_measuredValues[axis] = ReadOut();
      form->AddRow(AxisLabel(axis, -1), m_measuredValues[axis]);
    }
  }
  m_nameValue->setText(m_checkPoint.name);
  m_descriptionValue->setText(m_checkPoint.description);
  for (int axis = 0; axis < 3; ++axis) {
    m_differenceValues[axis]->setText(m_difference[axis]);
    m_measuredValues[axis]->setText(m_measuredText[axis]);
  }
  m_distanceValue->setText(m_distance);
}

void CDlgCheckShot::WriteNotes() {
  if (!m_raw) return;
  m_raw->WriteNote(CLoadStr(text::CheckShotNoteHead));
  m_raw->WriteNote(CLoadStr(text::CheckShotNotePoint) + m_checkPoint.name);
  for (int axis = 0; axis < 3; ++axis)
    m_raw->WriteNote(CLoadStr(text::CheckShotNoteDelta) + AxisLabel(axis, 13) + m_difference[axis]);
  m_raw->WriteNote(CLoadStr(text::CheckShotNoteDistance) + m_distance);
  if (m_shot && !m_given) m_raw->WriteNote(CLoadStr(text::CheckShotNoteShot) + m_summary);
  for (int axis = 0; axis < 3; ++axis)
    m_raw->WriteNote(CLoadStr(text::CheckShotNoteMeasured) + AxisLabel(axis, 11) + m_measuredText[axis]);
}

void CDlgCheckShot::OnOK() {
  WriteNotes();
  CKWDialog::OnOK();
}

void CDlgCheckShot::OnCancel() {
  WriteNotes();
  CKWDialog::OnCancel();
}
