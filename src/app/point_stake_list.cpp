#include "app/point_stake_list.h"

#include "app/app_hosts.h"
#include "app/application.h"

#include "data/ui/find_points_dialog.h"
#include "setup/setup_record.h"

#include <algorithm>
#include <iterator>

CStakeListHost::~CStakeListHost() {
  // Without a main window the screen has no owner but this.
  if (m_find && !m_find->parent()) delete m_find.data();
}

QString CStakeListHost::OccupiedName() const { return m_app.Hosts().OccupiedName(); }

QString CStakeListHost::BacksightName() const { return m_app.Hosts().BacksightName(); }

bool CStakeListHost::SetupComplete() const { return !OccupiedName().isEmpty() && !BacksightName().isEmpty(); }

bool CStakeListHost::TotalStationInUse() const {
  const int kind = m_app.GetInstrumentKind();
  return std::find(std::begin(kTotalStationKinds), std::end(kTotalStationKinds), kind) != std::end(kTotalStationKinds);
}

CFindDlg& CStakeListHost::FindDialog() {
  if (!m_find) m_find = new CFindDlg(m_app.GetPointStore(), m_app.Units(), &m_app.GetStakeList(), m_app.GetFrame());
  return *m_find;
}

bool CStakeListHost::RunFindPoints(int firstOrder) {
  CFindDlg& dialog = FindDialog();
  dialog.SetMode(CFindDlg::kStakeList, nullptr, nullptr, firstOrder);
  return dialog.DoModal() == IdOk;
}
