#include "setup/occupy_room.h"

#include "platform/survey/computations.h"

namespace {

bool Complete(const Shot& shot) {
  return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith) && IsDefined(shot.slopeDistance);
}

}  // namespace

std::optional<OccupyRoomSetup> ComputeOccupyRoom(const Pnt& origin, const Shot& toOrigin, const Shot& toBaseline,
                                                 double baselineDirection, double instrumentHeight) {
  if (!origin.IsDefined() || !Complete(toOrigin) || !Complete(toBaseline)) return std::nullopt;
  // Both shots in one face: a face-right shot would otherwise turn the room by 180 degrees.
  const Shot first = FaceLeft(toOrigin), second = FaceLeft(toBaseline);
  const double hd1 = hdist(first), hd2 = hdist(second);
  const Pnt provisional = dcalc_trav(origin, rvrs_azm(first.horizontalAngle), hd1);
  const Pnt baseline = dcalc_trav(provisional, second.horizontalAngle, hd2);
  if (cogoCalc_samePnts(origin, baseline)) return std::nullopt;
  const double rotation = baselineDirection - azm(origin, baseline);
  OccupyRoomSetup setup;
  crds_initPnt(setup.station);
  const Pnt station = dcalc_trav(origin, normang(rvrs_azm(first.horizontalAngle) + rotation), hd1);
  setup.station.easting = station.easting;
  setup.station.northing = station.northing;
  setup.station.elevation =
      origin.HasElevation() ? origin.elevation + first.targetHeight - vdist(first) - instrumentHeight : kUndefined;
  setup.originShot = first;
  setup.originAzimuth = azm(setup.station, origin);
  return setup;
}
