#include "map/redraw_suspend.h"

#include "map/map_host.h"
#include "map/view.h"

CRedrawSuspend::CRedrawSuspend() {
  IMapHost* host = MapHost();
  m_wasEnabled = host && host->IsMapEnabled() ? 1 : 0;
  if (host) host->SetMapEnabled(false);
}

CRedrawSuspend::~CRedrawSuspend() {
  IMapHost* host = MapHost();
  if (host) host->SetMapEnabled(m_wasEnabled == 1);
  if (m_wasEnabled == 1 && QLMView::Instance() && m_noUpdate == 0) QLMView::Instance()->Update(1);
}
