#include "platform/survey/pnt.h"

void crds_initPnt(Pnt& point) { point = Pnt{}; }

bool crds_xyDefined(const Pnt& point) { return point.IsDefined(); }
