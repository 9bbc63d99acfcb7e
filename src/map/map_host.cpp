#include "map/map_host.h"

#include "platform/base/format.h"

QString QLMBasicHost::FormatDistance(double value, int decimals) const {
  if (IsUndefined(value)) return {};
  return QSprintf("%.*f", decimals < 0 ? 3 : decimals, value);
}

namespace {
IMapHost* g_host = nullptr;
}

IMapHost* MapHost() { return g_host; }
void SetMapHost(IMapHost* host) { g_host = host; }
