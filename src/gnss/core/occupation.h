#pragma once
/// The occupation of a point with a receiver: each new epoch is offered here, checked against the tolerance
/// set in force, folded into a weighted mean and counted, until the occupation is complete. Two kinds of
/// completion run side by side: the real-time one (enough accepted epochs whose mean meets the precision
/// limits) and the timed one for post-processing (a time that depends on the fewest satellites seen). The
/// same object decides, while points are recorded automatically, whether an epoch is good enough and far
/// enough in time or distance from the last recorded one. Screen's thread only.
#include "gnss/core/epoch_average.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_data.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class CGPSPosition;

/// What the occupation reads of the manager, its profile store and the driver.
struct OccupationContext {
  double maxCorrectionAge = 5.0;         ///< s, "GPSRealTimeMaxAge"
  int role = 0;                          ///< the profile's `GNSSMode`
  int referenceId = -1;                  ///< the profile's `ReferenceID`; -1 any
  std::uint32_t correctionModes = 0;     ///< the receiver model's correction-mode mask
  std::array<int, 12> omnistar{};        ///< the profile's `Omnistar01` to `Omnistar12`
  std::function<QString()> logFileName;  ///< the receiver's current raw log file; may be empty
};

/// Results of the checks.
enum OccupationResult : int { kOccupationComplete = 1, kOccupationGoesOn = 4 };

class GnssOccupation {
 public:
  GnssOccupation(CGPSPosition& position, std::function<OccupationContext()> context);

  /// Starts a new occupation with this tolerance set.
  void ResetOccupation(structToleranceG2 tolerance);
  /// 1 when the occupation is complete, else 4. `start` 1 is the user's start of a timed occupation that
  /// waits for it; `statistics`, when given, receives the occupation's statistics.
  int ProcessOccupationEpoch(const G2Data* snapshot, G2DataStatistics* statistics, int start);
  /// Automatic recording: the solution, satellites and PDOP it needs, `mode` 1 by distance (metres) or
  /// else by time (seconds).
  void SetAutoRecord(int solution, int satellites, double pdop, int mode, double seconds, double metres);
  /// 1 when this epoch is to be recorded now, with its grid north, east and elevation in metres; else 4,
  /// with the reason in `message` when given.
  int CheckAutoRecord(const G2Data& snapshot, double& north, double& east, double& elevation, QString* message);

  [[nodiscard]] const G2DataStatistics& Statistics() const { return m_Statistics; }
  [[nodiscard]] const structToleranceG2& Tolerance() const { return m_Tolerance; }

 private:
  bool StationDiffers(const G2Data& snapshot, int referenceId) const;
  void CheckRealTime(const G2Data& snapshot, const OccupationContext& context);
  void TakeAcceptedEpoch(const G2Data& snapshot);
  void RunTimer(const G2Data& snapshot, const OccupationContext& context, int start);

  CGPSPosition& m_position;
  std::function<OccupationContext()> m_context;
  std::uint32_t m_dwOccupationStart = 0;
  int m_nAutoRecordMode = 0;
  double m_dAutoRecordInterval = 0;
  double m_dLastRecordNorth = 0, m_dLastRecordEast = 0;
  std::uint32_t m_dwLastRecordTick = 0;
  structToleranceG2 m_Tolerance;
  G2DataStatistics m_Statistics;
  EpochList m_ToleranceEpochs;
  EpochList m_TimerEpochs;
};
