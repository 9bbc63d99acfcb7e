#include "gnss/core/occupation.h"

#include "coordsys/gps_position.h"
#include "gnss/core/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

/// Solution requirements for which the age of the corrections does not matter.
bool AgeDoesNotMatter(int solution) {
  switch (solution) {
    case 8:
    case 64:
    case 128:
    case 256:
    case 512:
    case 1024:
    case 4096:
    case 8192:
    case 16384:
      return true;
    default:
      return false;
  }
}

int TimedMinutes(const structToleranceG2& tolerance, int satellites) {
  if (satellites < 5) return tolerance.PPTime4SV;
  if (satellites == 5) return tolerance.PPTime5SV;
  if (satellites == 6) return tolerance.PPTime6SV;
  if (satellites == 7) return tolerance.PPTime7SV;
  return tolerance.PPTime8SV;
}

/// The epoch's solution, satellites and dilutions of precision, as the statistics show them.
void TakeEpochQuality(G2DataStatistics& s, const G2Data& d) {
  s.solutionType = d.position.solutionType;
  s.satellitesUsed = d.satellites.satellitesUsed;
  s.pdop = d.satellites.pdop;
  s.hdop = d.satellites.hdop;
  s.vdop = d.satellites.vdop;
}

}  // namespace

GnssOccupation::GnssOccupation(CGPSPosition& position, std::function<OccupationContext()> context)
    : m_position(position), m_context(std::move(context)) {
  m_Statistics.Clear();
}

void GnssOccupation::ResetOccupation(structToleranceG2 tolerance) {
  m_Tolerance = std::move(tolerance);
  m_dwOccupationStart = 0;
  m_ToleranceEpochs.clear();
  m_TimerEpochs.clear();
  m_Statistics.Clear();
}

bool GnssOccupation::StationDiffers(const G2Data& snapshot, int referenceId) const {
  if (referenceId == -1 || snapshot.correction.stationId.isEmpty()) return false;
  const std::optional<double> number = ReadDouble(snapshot.correction.stationId.trimmed());
  return (number ? int(std::trunc(*number)) : 0) != referenceId;
}

int GnssOccupation::ProcessOccupationEpoch(const G2Data* snapshot, G2DataStatistics* statistics, int start) {
  if (!snapshot) return kOccupationGoesOn;
  if (m_dwOccupationStart == 0) m_dwOccupationStart = Clock::TickCount();
  const OccupationContext context = m_context ? m_context() : OccupationContext();
  if (m_Tolerance.RealTime == 1 && m_Statistics.toleranceComplete == 0) CheckRealTime(*snapshot, context);
  if (m_Tolerance.PostProcess == 1) RunTimer(*snapshot, context, start);
  const bool complete = (m_Tolerance.RealTime == 1 && m_Statistics.toleranceComplete == 1) ||
                        (m_Tolerance.PostProcess == 1 && m_Statistics.timerComplete == 1);
  if (statistics) *statistics = m_Statistics;
  return complete ? kOccupationComplete : kOccupationGoesOn;
}

void GnssOccupation::CheckRealTime(const G2Data& d, const OccupationContext& context) {
  G2DataStatistics& s = m_Statistics;
  const G2DataPosGeod& g = d.position.geodetic;
  const int type = d.position.solutionType;
  QString rejection;
  if (d.satellites.satellitesUsed < m_Tolerance.SVs) {
    rejection = CLoadStr(text::TooFewSatellites);
  } else if (!AgeDoesNotMatter(m_Tolerance.Solution) && d.correction.age > context.maxCorrectionAge) {
    rejection = CLoadStr(text::CorrectionsTooOld);
  } else if (context.role != kRoleReference && StationDiffers(d, context.referenceId) &&
             (type == kSolutionDgps || type == kSolutionRtkFloat || type == kSolutionRtkFixed)) {
    rejection = CLoadStr(text::WrongReferenceStation);
  } else if (type < m_Tolerance.Solution) {
    rejection = CLoadStr(text::SolutionTooLow);
  } else if (d.satellites.pdop > m_Tolerance.PDOP) {
    rejection = CLoadStr(text::PdopTooHigh);
  } else if (g.sigmaLatitude > m_Tolerance.StdDevHorz || g.sigmaLongitude > m_Tolerance.StdDevHorz ||
             g.sigmaHeight > m_Tolerance.StdDevVert) {
    rejection = CLoadStr(text::DeviationsTooLarge);
    s.geodetic.sigmaLatitude = g.sigmaLatitude;
    s.geodetic.sigmaLongitude = g.sigmaLongitude;
    s.geodetic.sigmaHeight = g.sigmaHeight;
  } else if (m_Tolerance.Solution == kSolutionLBand3 && type == kSolutionLBand3 && (context.correctionModes & 32)) {
    for (const int beam : context.omnistar)
      if (beam != 0 &&
          std::find(d.lband.beamFrequency.begin(), d.lband.beamFrequency.end(), beam) == d.lband.beamFrequency.end()) {
        rejection = CLoadStr(text::WrongReferenceStation);
        break;
      }
  }
  if (!rejection.isEmpty()) {
    s.toleranceStatus = rejection;
    ++s.rejectedEpochs;
    return;
  }
  // Five rejections or more stay counted: they start a timed occupation that waits for them.
  if (s.rejectedEpochs < 5) s.rejectedEpochs = 0;
  G2DataPosGeod mean;
  if (AveragePosition(m_position, &d, m_ToleranceEpochs, mean) != 1) {
    s.toleranceStatus = CLoadStr(text::EpochNotAveraged);
    return;
  }
  s.geodetic = mean;
  ++s.acceptedEpochs;
  double north = 0, east = 0, elevation = 0;
  if (m_position.GeodeticToGrid(mean.latitude, mean.longitude, mean.height, &north, &east, &elevation) ==
      CGPSPosition::kFailed) {
    s.toleranceStatus = CLoadStr(text::MeanNotConverted);
    return;
  }
  s.grid.x = east;
  s.grid.y = north;
  s.grid.z = elevation;
  TakeAcceptedEpoch(d);
  if (s.acceptedEpochs < m_Tolerance.Observations) {
    const int left = m_Tolerance.Observations - s.acceptedEpochs;
    s.toleranceStatus = left == 1 ? CLoadStr(text::OneEpochToGo) : QSprintf(text::EpochsToGo, left);
  } else if (s.geodetic.sigmaLatitude <= m_Tolerance.StdDevHorz &&
             s.geodetic.sigmaLongitude <= m_Tolerance.StdDevHorz && s.geodetic.sigmaHeight <= m_Tolerance.StdDevVert) {
    s.toleranceStatus = CLoadStr(text::OccupationComplete);
    s.toleranceComplete = 1;
  } else {
    s.toleranceStatus = CLoadStr(text::DeviationsTooLarge);
  }
}

void GnssOccupation::TakeAcceptedEpoch(const G2Data& d) {
  G2DataStatistics& s = m_Statistics;
  s.antennaHeight = d.position.antennaHeight;
  s.antennaHeightMode = d.position.antennaHeightMode;
  if (s.acceptedEpochs == 1) {
    TakeEpochQuality(s, d);
    s.navigationMode = d.position.navigationMode;
  } else {
    s.solutionType = int(std::min(unsigned(s.solutionType), unsigned(d.position.solutionType)));
    s.satellitesUsed = std::min(s.satellitesUsed, d.satellites.satellitesUsed);
    s.pdop = std::max(s.pdop, d.satellites.pdop);
    s.hdop = std::max(s.hdop, d.satellites.hdop);
    s.vdop = std::max(s.vdop, d.satellites.vdop);
  }
  if (unsigned(d.position.solutionType) > 2047u) {
    const int n = s.baselineEpochs;
    s.baselineDx = RunningMean(s.baselineDx, n, d.position.baselineDx);
    s.baselineDy = RunningMean(s.baselineDy, n, d.position.baselineDy);
    s.baselineDz = RunningMean(s.baselineDz, n, d.position.baselineDz);
    for (std::size_t k = 0; k < s.covariance.size(); ++k)
      s.covariance[k] = RunningMean(s.covariance[k], n, d.position.covariance[k]);
    ++s.baselineEpochs;
  }
  s.correction = d.correction;
}

void GnssOccupation::RunTimer(const G2Data& d, const OccupationContext& context, int start) {
  G2DataStatistics& s = m_Statistics;
  switch (m_Tolerance.PPUsage) {
    case 0:
      s.timerRunning = 1;
      break;
    case 1:
      s.timerRunning = m_Tolerance.RealTime == 0 || s.rejectedEpochs > 5 ? 1 : 0;
      if (!s.timerRunning) s.timerStatus = QStringLiteral("Not Required");
      break;
    case 2:
      s.timerRunning = start == 1 ? 1 : 0;
      if (!s.timerRunning) s.timerStatus = QStringLiteral("Waiting to start");
      break;
    default:
      s.timerRunning = 0;
      break;
  }
  // A timer that does not run counts no time and leaves its status as it is.
  if (s.timerRunning != 1) return;
  if (s.toleranceComplete == 0 && unsigned(d.position.solutionType) > 7u) {
    G2DataPosGeod mean;
    if (AveragePosition(m_position, &d, m_TimerEpochs, mean) == 1) {
      s.geodetic = mean;
      double north = 0, east = 0, elevation = 0;
      m_position.GeodeticToGrid(mean.latitude, mean.longitude, mean.height, &north, &east, &elevation);
      s.grid.x = east;
      s.grid.y = north;
      s.grid.z = elevation;
    }
    s.antennaHeight = d.position.antennaHeight;
    s.antennaHeightMode = d.position.antennaHeightMode;
    TakeEpochQuality(s, d);
  }
  const std::uint32_t now = Clock::TickCount();
  if (s.timerStartTick == 0) {
    s.timerMinSatellites = d.satellites.satellitesUsed;
    s.timerStartTick = now;
  } else {
    s.timerMinSatellites = std::min(s.timerMinSatellites, d.satellites.satellitesUsed);
  }
  s.timerElapsed = now - s.timerStartTick;
  s.logFileName = context.logFileName ? context.logFileName() : QString();
  if (d.satellites.satellitesUsed < 4) {
    s.timerStartTick = now;
    s.timerStatus = CLoadStr(text::TooFewSatellites);
    return;
  }
  const double remaining =
      TimedMinutes(m_Tolerance, s.timerMinSatellites) * 60.0 - double(now - s.timerStartTick) * 0.001;
  if (remaining < 0) {
    s.timerStatus = CLoadStr(text::OccupationComplete);
    // Complete only with a position of this occupation to store.
    if (!m_TimerEpochs.empty() || !m_ToleranceEpochs.empty()) s.timerComplete = 1;
    return;
  }
  const QString left = remaining < 60 ? QString::fromStdString(Sprintf("%.0f sec", remaining))
                                      : QString::fromStdString(Sprintf("%.0f min", remaining / 60.0));
  s.timerStatus = left + QStringLiteral(" Remain");
}

void GnssOccupation::SetAutoRecord(int solution, int satellites, double pdop, int mode, double seconds, double metres) {
  m_Tolerance.Solution = solution;
  m_Tolerance.SVs = satellites;
  m_Tolerance.PDOP = pdop;
  m_nAutoRecordMode = mode;
  m_dAutoRecordInterval = mode == 1 ? metres : seconds;
  m_dLastRecordNorth = 0;
  m_dLastRecordEast = 0;
  m_dwLastRecordTick = 0;
}

int GnssOccupation::CheckAutoRecord(const G2Data& d, double& north, double& east, double& elevation, QString* message) {
  if (message) message->clear();
  auto refuse = [&](const QString& text) {
    if (message) *message = text;
    return kOccupationGoesOn;
  };
  const OccupationContext context = m_context ? m_context() : OccupationContext();
  const int type = d.position.solutionType;
  if (d.satellites.satellitesUsed < m_Tolerance.SVs) return refuse(CLoadStr(text::TooFewSatellites));
  if (StationDiffers(d, context.referenceId) && type != kSolutionAutonomous && type != kSolutionSbas)
    return refuse(CLoadStr(text::WrongReferenceStation));
  if (type < m_Tolerance.Solution) return refuse(CLoadStr(text::SolutionTooLow));
  if (d.satellites.pdop > m_Tolerance.PDOP) return refuse(CLoadStr(text::PdopTooHigh));
  const G2DataPosGeod& g = d.position.geodetic;
  if (m_position.GeodeticToGrid(g.latitude, g.longitude, g.height, &north, &east, &elevation) == CGPSPosition::kFailed)
    return kOccupationGoesOn;
  if (message) *message = CLoadStr(text::RecordingNow);
  if (m_nAutoRecordMode != 1) {
    const std::uint32_t now = Clock::TickCount();
    if (m_dwLastRecordTick != 0) {
      const double waited = double(now - m_dwLastRecordTick) * 0.001;
      if (waited < m_dAutoRecordInterval) return refuse(QSprintf(text::SecondsToWait, m_dAutoRecordInterval - waited));
    }
    m_dwLastRecordTick = now;
    return kOccupationComplete;
  }
  if (m_dLastRecordNorth != 0 || m_dLastRecordEast != 0) {
    const double moved = std::hypot(north - m_dLastRecordNorth, east - m_dLastRecordEast);
    if (moved < m_dAutoRecordInterval) return refuse(QSprintf(text::MetresToGo, m_dAutoRecordInterval - moved));
  }
  m_dLastRecordNorth = north;
  m_dLastRecordEast = east;
  return kOccupationComplete;
}
