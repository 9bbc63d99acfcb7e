#include "app/point_stake_list.h"

#include "app/app_hosts.h"
#include "app/application.h"

#include "setup/setup_record.h"

#include <algorithm>
#include <iterator>

QString CStakeListHost::OccupiedName() const { return m_app.Hosts().OccupiedName(); }

QString CStakeListHost::BacksightName() const { return m_app.Hosts().BacksightName(); }

bool CStakeListHost::SetupComplete() const { return !OccupiedName().isEmpty() && !BacksightName().isEmpty(); }

bool CStakeListHost::TotalStationInUse() const {
  const int kind = m_app.GetInstrumentKind();
  return std::find(std::begin(kTotalStationKinds), std::end(kTotalStationKinds), kind) != std::end(kTotalStationKinds);
}

bool CStakeListHost::RunFindPoints(int /*firstOrder*/) { return false; }
