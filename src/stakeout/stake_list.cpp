#include "stakeout/stake_list.h"

#include "data/point_store.h"
#include "data/stake_list.h"
#include "landxml/cgpoint_qv.h"

void PointStoreStakeList::MarkStaked(const QString& name) {
  Pnt listed;
  listed.name = name;
  m_list.MarkStaked(listed);
  const lx::CgPointQV* stored = m_store.FindPoint(name);
  if (!stored) return;
  Pnt point;
  stored->FillPnt(&point);
  const int dtm = stored->getDTMAttribute();
  const int surveyed = stored->getPntSurv();
  const int geometry = stored->getPointGeometry();
  const int zone = stored->getZoneNumber();
  m_store.StorePoint(&point, 1, 0, static_cast<int>(PointRole::Staked), dtm, surveyed, geometry, zone, 0, 0);
}
