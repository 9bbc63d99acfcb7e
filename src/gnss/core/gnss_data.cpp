#include "gnss/core/gnss_data.h"

void G2Data::Clear() {
  valid = 1;
  position.Clear();
  hardware.Clear();
  correction.Clear();
  satellites.Clear();
  files.Clear();
  lband.Clear();
  radio.Clear();
}

void G2Data::ResetSolution() {
  position.solutionType = kSolutionNone;
  position.navigationMode = -1;
  satellites.pdop = satellites.hdop = satellites.vdop = 0.0;
  satellites.satellitesUsed = 0;
  satellites.figureOfMerit = 0;
}

int G2Data::ApplyCorrectionAgeLimit(int requiredSolution, double maxAge, int allowLBand, int allowPpp) {
  const int over = correction.age != -1.0 && correction.age > maxAge ? 1 : 0;
  const int type = position.solutionType;
  if (!over || type == kSolutionNone) return over;
  if (requiredSolution != kSolutionDgps && requiredSolution != kSolutionRtkFloat &&
      requiredSolution != kSolutionRtkFixed)
    return over;
  bool downgrade = true;
  if ((type == kSolutionLBand1 || type == kSolutionLBand2 || type == kSolutionLBand3) && allowLBand == 1)
    downgrade = false;
  if ((type == kSolutionPpp1 || type == kSolutionPpp2 || type == kSolutionPpp3) && allowPpp == 1) downgrade = false;
  if (downgrade) position.solutionType = kSolutionOverAge;
  return over;
}

void G2DataStatistics::Clear() {
  acceptedEpochs = 0;
  antennaHeight = 0;
  baselineEpochs = 0;
  baselineDx = baselineDy = baselineDz = 0;
  covariance.fill(0);
  hdop = vdop = 0;
  satellitesUsed = 0;
  timerRunning = 0;
  rejectedEpochs = 0;
  timerStartTick = 0;
  timerElapsed = 0;
  timerMinSatellites = 0;
  toleranceComplete = 0;
  timerComplete = 0;
  antennaHeightMode = 1;
  solutionType = kSolutionNone;
  navigationMode = -1;
  startTime = endTime = GpsEpoch();
  logFileName.clear();
  toleranceStatus.clear();
  timerStatus.clear();
}

G2DataStatistics G2DataStatistics::FromSnapshot(const G2Data& snapshot) {
  G2DataStatistics result;
  const G2DataPosition& position = snapshot.position;
  result.acceptedEpochs = 1;
  result.geodetic = position.geodetic;
  result.antennaHeight = position.antennaHeight;
  result.antennaHeightMode = position.antennaHeightMode;
  result.baselineEpochs = 1;
  result.baselineDx = position.baselineDx;
  result.baselineDy = position.baselineDy;
  result.baselineDz = position.baselineDz;
  result.covariance = position.covariance;
  result.pdop = snapshot.satellites.pdop;
  result.hdop = snapshot.satellites.hdop;
  result.vdop = snapshot.satellites.vdop;
  result.satellitesUsed = snapshot.satellites.satellitesUsed;
  result.solutionType = position.solutionType;
  result.navigationMode = position.navigationMode;
  result.correction = snapshot.correction;
  result.timerRunning = 0;
  result.toleranceComplete = 1;
  result.timerComplete = 0;
  result.startTime = result.endTime = position.time;
  return result;
}
