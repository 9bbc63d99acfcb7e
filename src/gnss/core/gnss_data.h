#pragma once
/// The GNSS record: everything a receiver driver knows of its receiver. Each driver keeps a working record
/// that its parser writes and a published copy; readers take private copies. Plain values: copying one
/// shares nothing with the source.
#include "gnss/core/gnss_lists.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

/// Solution-type codes: single bits in the order of quality. A required type is met by every code not
/// lower than it.
enum SolutionType : int {
  kSolutionPortInactive = 1,  ///< set only by the GNSS manager
  kSolutionNone = 2,
  kSolutionManual = 4,
  kSolutionAutonomous = 8,
  kSolutionOverAge = 16,  ///< differential, corrections older than the limit
  kSolutionDgps = 32,
  kSolutionSbas = 64,
  kSolutionWideArea = 128,
  kSolutionLBand1 = 256,
  kSolutionLBand2 = 512,
  kSolutionLBand3 = 1024,
  kSolutionRtkFloat = 2048,
  kSolutionPpp1 = 4096,
  kSolutionPpp2 = 8192,
  kSolutionPpp3 = 0x4000,
  kSolutionRtkFixed = 0x8000,
};

/// Unknown speed, course and precisions.
inline constexpr double kGnssUnknown = -99.0;

/// A geodetic position with one-sigma precisions.
struct G2DataPosGeod {
  double latitude = 0;        ///< WGS84 decimal degrees, north positive
  double longitude = 0;       ///< decimal degrees, east positive
  double height = 0;          ///< ellipsoidal metres of the ground mark (antenna height already taken off)
  double sigmaLatitude = 0;   ///< metres north
  double sigmaLongitude = 0;  ///< metres east
  double sigmaHeight = 0;     ///< metres up

  void Clear() { *this = G2DataPosGeod(); }
  void Assign(const G2DataPosGeod& other) { *this = other; }
};

/// Cartesian coordinates with precisions; the occupation keeps grid coordinates here (x east, y north).
struct G2DataPosCart {
  double x = 0, y = 0, z = 0;
  double sigmaX = 0, sigmaY = 0, sigmaZ = 0;

  void Clear() { *this = G2DataPosCart(); }
  void Assign(const G2DataPosCart& other) { *this = other; }
};

struct G2DataPosition {
  QDateTime time = GpsEpoch();  ///< UTC of the fix
  G2DataPosGeod geodetic;
  double antennaHeight = 0;      ///< metres taken off the receiver's height
  int antennaHeightMode = 1;     ///< 1 to the L1 phase centre, 2 to the antenna reference point
  double speed = kGnssUnknown;   ///< m/s over ground
  double course = kGnssUnknown;  ///< degrees over ground
  int solutionType = kSolutionNone;
  int navigationMode = -1;  ///< the receiver's own number; -1 unknown
  /// Base-to-rover (rover minus base) for receivers that report it; reference minus rover for drivers that
  /// compute it from the two positions. Earth-centred metres.
  double baselineDx = 0, baselineDy = 0, baselineDz = 0;
  std::array<double, 9> covariance{};  ///< square metres, row by row

  void Clear() { *this = G2DataPosition(); }
  void Assign(const G2DataPosition& other) { *this = other; }
};

struct G2DataCorrection {
  QString stationId;
  G2DataPosGeod basePosition;  ///< the sigmas are not used
  QString format;              ///< "RTCM2", "RTCM3", "CMR", ...
  double age = -1.0;           ///< seconds; -1 unknown
  int messageCount = 0;
  int linkQuality = 0;  ///< percent
  QString statusText;

  void Clear() { *this = G2DataCorrection(); }
  void Assign(const G2DataCorrection& other) { *this = other; }
};

struct G2DataHardware {
  int powerState = 0;  ///< 1 first battery, 2 second battery, 0 other or unknown
  std::array<QString, 3> powerTexts;
  std::array<QString, 10> identityTexts;
  std::array<QString, 15> optionTexts;

  void Clear() { *this = G2DataHardware(); }
  void Assign(const G2DataHardware& other) { *this = other; }
};

/// A satellite of the L-band service as the receiver lists it.
struct G2DataLBandSatellite {
  int id = 0;
  float status = 0;  ///< above 0 while the receiver can use it
};

struct G2DataLBand {
  double frequency = 0;         ///< Hz
  double trackedFrequency = 0;  ///< Hz
  int baudRate = 0;
  double cn0 = 0;         ///< dB-Hz
  double lockTime = 0;    ///< seconds; -1 where the protocol has none
  double pppSeedAge = 0;  ///< seconds
  int pppSeedType = 0;
  QString trackingStatus;
  QString serviceStatus;
  std::array<QString, 3> serviceTexts;
  QDateTime subscriptionStart = GpsEpoch();
  QString serviceText4;
  QDateTime subscriptionEnd = GpsEpoch();
  QString serviceText5, serviceText6;
  int beamCount = 0;  ///< at most 12
  std::array<int, 12> beamFrequency{};
  std::array<int, 12> beamValue{};
  std::array<int, 12> beamLongitude{};
  QString serviceName;
  std::array<int, 3> lbandValues{};
  std::array<std::array<int, 12>, 4> lbandTables{};
  int lbandValue4 = 0;
  int serviceId = 0;
  QString serviceAccuracy;
  QString serviceTermType;
  int serviceEnabled = 0;
  QString serviceState;
  QDateTime serviceTermStart = GpsEpoch();
  QDateTime serviceTermEnd = GpsEpoch();
  QString serviceArea;
  QString serviceNet;
  std::array<double, 2> lbandReals{};
  QString lbandText;
  std::array<double, 2> lbandReals2{};
  std::vector<G2DataLBandSatellite> satellites;  ///< receivers 0x20000001 and 0x20000002

  void Clear() { *this = G2DataLBand(); }
  void Assign(const G2DataLBand& other) { *this = other; }
};

struct G2DataRadio {
  QString label1, text1;
  QString label2, text2;
  double frequency = 0;       ///< Hz
  double channelSpacing = 0;  ///< Hz
  double level1Dbm = 0;
  double level2Dbm = 0;
  double power = 0;  ///< mW
  int channel = 0;
  QString protocol;

  void Clear() { *this = G2DataRadio(); }
  void Assign(const G2DataRadio& other) { *this = other; }
};

/// The bits of a driver's link-information mask: which correction and radio rows are shown.
enum LinkInfoBits : int {
  kLinkFormat = 0x1,
  kLinkMessageCount = 0x2,
  kLinkAge = 0x4,
  kLinkQuality = 0x8,
  kLinkStatus = 0x10,
  kLinkStationId = 0x20,
  kLinkBasePosition = 0x40,
  kLinkRadioText1 = 0x80,
  kLinkRadioText2 = 0x100,
  kLinkRadioFrequency = 0x200,
  kLinkChannelSpacing = 0x400,
  kLinkLevel2 = 0x800,
  kLinkLevel1 = 0x1000,
  kLinkPower = 0x2000,
  kLinkChannel = 0x4000,
  kLinkProtocol = 0x8000,
};

class G2Data {
 public:
  int valid = 1;  ///< a reader shows a snapshot only when it is 1
  G2DataPosition position;
  G2DataCorrection correction;
  G2DataHardware hardware;
  G2DataSatelliteList satellites;
  G2DataFileList files;
  G2DataLBand lband;
  G2DataRadio radio;

  G2Data() { Clear(); }
  virtual ~G2Data() = default;
  G2Data(const G2Data&) = default;
  G2Data& operator=(const G2Data&) = default;

  void Clear();
  void Assign(const G2Data& other) { *this = other; }
  /// No solution: type 2, navigation mode -1, DOPs, satellites used and figure of merit 0. Position, time
  /// and the rest stay.
  void ResetSolution();
  /// Lowers an over-age differential solution to 16 when the required type is 32, 2048 or 32768 (L-band and
  /// precise-point levels only when not allowed). 1 when the age exceeds `maxAge` seconds.
  int ApplyCorrectionAgeLimit(int requiredSolution, double maxAge, int allowLBand, int allowPpp);
};

/// The result of a point occupation: one snapshot, or the average that the occupation builds epoch by epoch.
class G2DataStatistics {
 public:
  int acceptedEpochs = 0;
  G2DataPosGeod geodetic;
  G2DataPosCart grid;   ///< x east, y north, z elevation
  G2DataPosCart grid2;  ///< left at 0
  double antennaHeight = 0;
  int antennaHeightMode = 1;
  int baselineEpochs = 0;
  double baselineDx = 0, baselineDy = 0, baselineDz = 0;
  std::array<double, 9> covariance{};
  double pdop = 0, hdop = 0, vdop = 0;  ///< the largest seen
  int satellitesUsed = 0;               ///< the fewest seen
  int solutionType = kSolutionNone;     ///< the lowest seen
  int navigationMode = -1;
  G2DataCorrection correction;
  int timerRunning = 0;
  int rejectedEpochs = 0;       ///< consecutive
  unsigned timerStartTick = 0;  ///< ms; 0 not started
  unsigned timerElapsed = 0;    ///< ms
  QDateTime startTime = GpsEpoch();
  QDateTime endTime = GpsEpoch();
  int timerMinSatellites = 0;
  QString logFileName;
  QString toleranceStatus;
  QString timerStatus;
  int toleranceComplete = 0;
  int timerComplete = 0;

  G2DataStatistics() { Clear(); }
  virtual ~G2DataStatistics() = default;
  G2DataStatistics(const G2DataStatistics&) = default;
  G2DataStatistics& operator=(const G2DataStatistics&) = default;

  /// Counters, flags, times and texts to their initial values; the position blocks, `pdop` and the
  /// correction keep theirs until the next occupation overwrites them.
  void Clear();
  /// A finished one-epoch occupation.
  [[nodiscard]] static G2DataStatistics FromSnapshot(const G2Data& snapshot);
};
