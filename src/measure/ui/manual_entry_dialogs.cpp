#include "measure/ui/manual_entry_dialogs.h"

#include "instruments/t2.h"
#include "measure/ui/texts.h"
#include "platform/base/undefined.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"

#include <QRadioButton>

#include <cmath>

namespace {

constexpr int kValueEntry = 256;
constexpr int kFieldLength = 30;

/// The last manual observation of the program run, offered by the next entry.
struct LastManualShot {
  double horizontal = 0.0;
  double zenith = 0.0;
  double slope = 0.0;
};
LastManualShot g_last;

}  // namespace

CDlgManualShot::CDlgManualShot(const CSurveyUtility& utility, QWidget* parent) : CKWDialog(parent), m_utility(utility) {
  SetTitle(CLoadStr(text::ManualShotTitle));
  SetHelpTopic(QStringLiteral("measurement_mode_manual_entry.htm"));
  CForm* form = AddForm();
  m_horizontalEdit = form->AddAngle(text::ManualHorizontalAngle);
  m_zenithEdit = form->AddAngle(text::ManualZenith);
  m_slopeEdit = form->AddDistance(text::ManualSlopeDistance);
  for (CEditEx* edit : {m_horizontalEdit, m_zenithEdit, m_slopeEdit}) {
    edit->setMaxLength(kFieldLength);
    edit->Init(kValueEntry, this);
  }
  const auto angle = [this](CEditEx* edit, double& into) {
    const auto value = m_utility.ParseAngle(edit->text(), 0, 0, true, nullptr, true, true, true);
    if (!value) return edit->Refuse();
    into = *value;
    Display();
  };
  connect(m_horizontalEdit, &CEditEx::Committed, this, [=, this] { angle(m_horizontalEdit, m_horizontal); });
  connect(m_zenithEdit, &CEditEx::Committed, this, [=, this] { angle(m_zenithEdit, m_zenith); });
  connect(m_slopeEdit, &CEditEx::Committed, this, [this] {
    const auto value = m_utility.ParseDistance(m_slopeEdit->text(), 0, 0, true, nullptr, true, true);
    if (!value) return m_slopeEdit->Refuse();
    m_slope = *value;
    Display();
  });
}

int CDlgManualShot::SetLastShot(double horizontal, double zenith, double slope) {
  if (!IsDefined(horizontal) || !IsDefined(zenith) || !IsDefined(slope)) return 0;
  g_last = {horizontal, zenith, slope};
  return 1;
}

void CDlgManualShot::OnInitDialog() {
  m_horizontal = g_last.horizontal;
  m_zenith = g_last.zenith;
  m_slope = m_kind == 2 ? kUndefined : g_last.slope;
  if (!IsDefined(m_zenith) || std::fabs(m_zenith) < 0.000001) m_zenith = 90.0;
  m_slopeEdit->setEnabled(m_kind == 1);
  Display();
  m_horizontalEdit->setFocus();
  m_horizontalEdit->selectAll();
}

void CDlgManualShot::Display() {
  m_horizontalEdit->SetText(m_utility.FormatAngle(m_horizontal, 0, 0, 0, -1));
  m_zenithEdit->SetText(m_utility.FormatAngle(m_zenith, 0, 0, 0, -1));
  m_slopeEdit->SetText(m_kind == 1 && IsDefined(m_slope) ? m_utility.FormatDistance(m_slope) : QString());
}

void CDlgManualShot::OnOK() {
  g_last.horizontal = m_horizontal;
  g_last.zenith = m_zenith;
  // An angles-only entry has no distance to remember; the last one stays on offer.
  if (m_kind == 1 && IsDefined(m_slope)) g_last.slope = m_slope;
  CKWDialog::OnOK();
}

CManualDistanceDlg::CManualDistanceDlg(T2& driver, const CSurveyUtility& utility, QWidget* parent)
    : CKWDialog(parent), m_driver(driver), m_utility(utility) {
  SetHelpTopic(QStringLiteral("measurement_mode_manual_distance.htm"));
  CForm* form = AddForm();
  m_edit = form->AddDistance(text::ManualDistance);
  m_slope = new QRadioButton(CLoadStr(text::DistanceIsSlope));
  m_horizontal = new QRadioButton(CLoadStr(text::DistanceIsHorizontal));
  form->AddRow({}, m_slope);
  form->AddRow({}, m_horizontal);
  connect(m_slope, &QRadioButton::clicked, this, [this] { m_kind = 1; });
  connect(m_horizontal, &QRadioButton::clicked, this, [this] { m_kind = 0; });
  // A distance typed while the rangefinder is awaited is taken as well; a reading that comes before OK
  // still replaces it.
  connect(m_edit, &CEditEx::Committed, this, [this] {
    const auto value = m_utility.ParseDistance(m_edit->text(), 0, 0, true, nullptr, true, true);
    if (!value || !IsDefined(*value)) return m_edit->Refuse();
    m_distance = *value;
    m_edit->SetText(m_utility.FormatDistance(m_distance));
  });
  connect(&m_driver, &T2::DistoReadingReady, this, &CManualDistanceDlg::OnRangefinderReading, Qt::QueuedConnection);
}

void CManualDistanceDlg::OnInitDialog() {
  SetTitle(m_title.isEmpty() ? CLoadStr(text::ManualDistanceTitle) : m_title);
  const int kind = m_driver.InstrumentKind();
  if ((kind == kKindTotalStation || kind == kKindLaserMeter) && m_driver.IsRangefinderModel() &&
      m_driver.isConnected == 1) {
    m_driver.SetDistoNotify(true);
    m_waiting = true;
  }
  m_slope->setVisible(m_choiceShown);
  m_slope->setChecked(m_kind == 1);
  m_horizontal->setChecked(m_kind != 1);
  if (m_waiting) {
    // No distance until the rangefinder gives one or the user types one.
    m_distance = kUndefined;
    m_edit->SetText(CLoadStr(text::WaitingForRangefinder) + m_driver.GetDistoReading().text);
  } else {
    m_edit->SetText(m_utility.FormatDistance(m_distance));
    m_edit->Init(kValueEntry, this);
  }
  m_edit->setFocus();
  m_edit->selectAll();
}

void CManualDistanceDlg::OnRangefinderReading(int kind) {
  if (kind != 0 || !m_waiting) return;
  // A reading that the driver could not read gives no distance; the dialog keeps waiting.
  const double distance = m_driver.GetDistoReading().distance;
  if (!IsDefined(distance)) return;
  StopWaiting();
  m_distance = distance;
  m_edit->SetText(m_utility.FormatDistance(m_distance));
  OnOK();
}

void CManualDistanceDlg::StopWaiting() {
  if (!m_waiting) return;
  m_waiting = false;
  m_driver.SetDistoNotify(false);
}

void CManualDistanceDlg::OnOK() {
  // OK before the rangefinder gave a distance and with none typed has no distance to give: it waits for one,
  // as for a distance that does not read.
  if (!IsDefined(m_distance)) return m_edit->Refuse();
  StopWaiting();
  CKWDialog::OnOK();
}

void CManualDistanceDlg::OnCancel() {
  StopWaiting();
  CKWDialog::OnCancel();
}

void CManualDistanceDlg::OnClose() {
  StopWaiting();
  CKWDialog::OnClose();
}
