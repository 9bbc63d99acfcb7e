#include "gnss/ui/reference_host.h"

#include "gnss/core/base_station.h"
#include "gnss/drivers/gnss_manager.h"

bool G2ReferenceHost::GetLatestData(G2Data& data) { return m_manager.GetLatestData(data) == 1; }

structProfileG2& G2ReferenceHost::Profile() { return m_manager.Config().m_Profile; }

int G2ReferenceHost::GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                                    double& elevation) {
  return m_manager.Position().GeodeticToGrid(latitude, longitude, height, &north, &east, &elevation);
}

int G2ReferenceHost::GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                                    double& height) {
  return m_manager.Position().GridToGeodetic(north, east, elevation, &latitude, &longitude, &height);
}

std::optional<double> G2ReferenceHost::DistanceBetween(double latitude1, double longitude1, double height1,
                                                       double latitude2, double longitude2, double height2) {
  return GeocentricDistance(m_manager.Position(), latitude1, longitude1, height1, latitude2, longitude2, height2);
}

double G2ReferenceHost::ReduceAntennaHeight(int kind) { return m_manager.Config().ReduceAntennaHeight(kind); }

void G2ReferenceHost::StopRoverLink() {
  if (G2Base* driver = m_manager.Driver()) {
    driver->SetRoverCorrections(-1);
    driver->StopLink();
  }
}

void G2ReferenceHost::SetReferencePositionSet() {
  if (G2Base* driver = m_manager.Driver()) driver->SetReferencePositionSet(1);
}

void G2ReferenceHost::SetPositionNotices(bool on) { m_manager.m_bNotifyRefAutoDlg = on ? 1 : 0; }

bool G2ReferenceHost::TakeNotice(G2Data& data) {
  m_manager.TakeRefAutoNotice();
  return m_manager.GetLatestData(data) == 1;
}

void G2ReferenceHost::ResetOccupation(const structToleranceG2& tolerance) {
  m_manager.Occupation().ResetOccupation(tolerance);
}

int G2ReferenceHost::ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics) {
  return m_manager.Occupation().ProcessOccupationEpoch(&snapshot, &statistics, 0);
}
