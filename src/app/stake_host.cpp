#include "app/stake_host.h"

#include "landxml/alignment.h"
#include "settings/app_settings.h"

CStakeHost::CStakeHost(const CSurveyUtility& units) : m_manager(units) {
  lx::AlignmentQV::SetDeletionListener(
      this, [this](const lx::AlignmentQV* alignment) { m_manager.OnAlignmentDeleted(alignment); });
  lx::AlignmentQV::SetReadListener(
      [this](const lx::AlignmentQV* alignment) { m_manager.OfferDocumentAlignment(alignment); });
}

CStakeHost::~CStakeHost() {
  lx::AlignmentQV::SetDeletionListener(this, {});
  lx::AlignmentQV::SetReadListener({});
}

void CStakeHost::FromSettings(const AppSettings& s) {
  StkManager& m = m_manager;
  m.StationInterval = s.stationInterval;
  m.OffsetInterval = s.offsetInterval;
  m.ForceTangential = s.forceTangential;
  m.DynamicHorizontal = s.dynamicHorizontal;
  m.RefModeTS = s.refModeTs;
  m.RefModeGS = s.refModeGs;
  m.SetAddToId(s.addToId);
  m.SetStakeTolerance(s.tolerance, 1);
  m.AutoDisto = s.autoDisto;
  m.SetCutSlope(s.cutSlope);
  m.SetFillSlope(s.fillSlope);
  m.SetRefPoint(s.refPnt);
  m.SetRefLine1(s.refLine1);
  m.SetRefLine2(s.refLine2);
  m.Turn3D = s.turn3D;
  m.RoboticMode = s.roboticMode;
  m.LineMode = s.lineMode;
  m.FadeStakedOut = s.fadeStakedOut;
  m.ShowPointResultsDlg = s.showPointResultsDlg;
  m.ShowPointLayoutDlg = s.showPointLayoutDlg;
  m.StoreStakePoint = s.storeStakePoint;
  m.ShowStakedStoredPoints = s.showStakedStoredPoints;
  m.UseStakeList = s.useStakeList;
  m.SetSortStakeListById(s.sortStakeListById);
  m.SetSortStakeListByPath(s.sortStakeListByPath);
  m.SetFindNextNearest(s.findNextNearest);
}

void CStakeHost::ToSettings(AppSettings& s) const {
  const StkManager& m = m_manager;
  s.stationInterval = m.StationInterval;
  s.offsetInterval = m.OffsetInterval;
  s.forceTangential = m.ForceTangential != 0;
  s.dynamicHorizontal = m.DynamicHorizontal != 0;
  s.refModeTs = m.RefModeTS;
  s.refModeGs = m.RefModeGS;
  s.addToId = m.GetAddToId();
  s.tolerance = m.GetStakeTolerance(1);
  s.autoDisto = m.AutoDisto != 0;
  s.cutSlope = m.GetCutSlope();
  s.fillSlope = m.GetFillSlope();
  s.refPnt = m.GetRefPoint();
  s.refLine1 = m.GetRefLine1();
  s.refLine2 = m.GetRefLine2();
  s.turn3D = m.Turn3D != 0;
  s.roboticMode = m.RoboticMode != 0;
  s.lineMode = m.LineMode;
  s.fadeStakedOut = m.FadeStakedOut != 0;
  s.showPointResultsDlg = m.ShowPointResultsDlg != 0;
  s.showPointLayoutDlg = m.ShowPointLayoutDlg != 0;
  s.storeStakePoint = m.StoreStakePoint != 0;
  s.showStakedStoredPoints = m.ShowStakedStoredPoints != 0;
  s.useStakeList = m.UseStakeList != 0;
  s.sortStakeListById = m.GetSortStakeListById() != 0;
  s.sortStakeListByPath = m.GetSortStakeListByPath() != 0;
  s.findNextNearest = m.FindNextNearest != 0;
}
