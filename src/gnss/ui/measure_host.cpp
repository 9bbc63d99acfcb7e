#include "gnss/ui/measure_host.h"

#include "gnss/drivers/gnss_manager.h"

namespace {

/// `G2Base::SetDynamics` values.
enum Dynamics : int { kDynamicsStatic = 0, kDynamicsKinematic = 1 };

}  // namespace

bool G2MeasureHost::GetLatestData(G2Data& data) { return m_manager.GetLatestData(data) == 1; }

structProfileG2 G2MeasureHost::WorkingProfile() const { return m_manager.Config().m_Profile; }

GnssMeasureSettings G2MeasureHost::Settings() const {
  GnssMeasureSettings settings;
  settings.autoStats = m_manager.m_bAutoStats != 0;
  settings.autoStore = m_manager.m_bAutoStore != 0;
  settings.maxAge = m_manager.m_dRealTimeMaxAge;
  settings.onPozTagging = m_manager.m_bOnPozTagging != 0;
  return settings;
}

bool G2MeasureHost::IsRawLoggingActive() {
  G2Base* driver = m_manager.Driver();
  return driver && driver->IsRawLoggingActive() == 1;
}

void G2MeasureHost::WriteEvent(int code, const QString& name, const QString& description) {
  if (G2Base* driver = m_manager.Driver()) driver->WriteEvent(code, name, description);
}

void G2MeasureHost::SetStatic(bool on) {
  if (G2Base* driver = m_manager.Driver()) driver->SetDynamics(on ? kDynamicsStatic : kDynamicsKinematic, 1);
}

void G2MeasureHost::SetPositionNotices(bool on) { m_manager.m_bNotifyMeasureDlg = on ? 1 : 0; }

bool G2MeasureHost::TakeMeasureEpoch(G2Data& data) { return m_manager.TakeMeasureEpoch(data) == 1; }

QString G2MeasureHost::SolutionText(int code) const { return m_manager.GetSolutionText(code, 1); }

void G2MeasureHost::ResetOccupation(const structToleranceG2& tolerance) {
  m_manager.Occupation().ResetOccupation(tolerance);
}

int G2MeasureHost::ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics, int startRequested) {
  return m_manager.Occupation().ProcessOccupationEpoch(&snapshot, &statistics, startRequested);
}

double G2MeasureHost::ReduceAntennaHeight(int mode) const { return m_manager.Config().ReduceAntennaHeight(mode); }

int RunGnssMeasurement(G2& manager, IGnssMeasureHost& host, int mode, QWidget* parent) {
  CGPSMeasureDlg dialog(host, parent);
  QObject::connect(&manager, &G2::MeasureDialogNotice, &dialog, &CGPSMeasureDlg::OnPositionNotice,
                   Qt::QueuedConnection);
  return dialog.DoModalMode(mode);
}
