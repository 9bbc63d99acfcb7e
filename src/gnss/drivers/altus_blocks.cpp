// The Altus receiver's binary blocks: "$@", a CRC that the driver does not check, the block id (number in
// bits 0-12, revision above), the length of the whole block, then the block's fields, little-endian. A field
// that lies beyond the block's length is skipped; the rest of the block is still read.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "platform/base/format.h"

#include <bit>
#include <cmath>

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr std::uint16_t kAgeDoNotUse = 65535;
constexpr std::uint8_t kCountDoNotUse = 255;
constexpr std::int8_t kDateDoNotUse = -128;
/// A used-satellite entry with this number is no satellite: the entry keeps what it held.
constexpr std::uint8_t kNoSatellite = 62;

constexpr int kOffsetId = 4;
constexpr int kOffsetLength = 6;
constexpr int kHeaderSize = 8;

/// Reads the fields of one block, never beyond its length.
class BlockReader {
 public:
  BlockReader(const std::uint8_t* block, int length) : m_block(block), m_length(length) {}
  [[nodiscard]] int Length() const { return m_length; }
  bool U1(int offset, std::uint8_t& out) const {
    if (!G2Base::FitsFrame(m_length, offset, 1)) return false;
    out = m_block[offset];
    return true;
  }
  bool I1(int offset, std::int8_t& out) const {
    std::uint8_t raw = 0;
    if (!U1(offset, raw)) return false;
    out = static_cast<std::int8_t>(raw);
    return true;
  }
  bool U2(int offset, std::uint16_t& out) const { return G2Base::GetUInt16(m_block, m_length, offset, 0, out); }
  bool I2(int offset, std::int16_t& out) const {
    std::uint16_t raw = 0;
    if (!U2(offset, raw)) return false;
    out = static_cast<std::int16_t>(raw);
    return true;
  }
  bool U4(int offset, std::uint32_t& out) const { return G2Base::GetUInt32(m_block, m_length, offset, 0, out); }
  bool F4(int offset, double& out) const {
    std::uint32_t raw = 0;
    if (!U4(offset, raw)) return false;
    out = std::bit_cast<float>(raw);
    return true;
  }
  bool F8(int offset, double& out) const {
    std::uint64_t raw = 0;
    if (!G2Base::GetUInt64(m_block, m_length, offset, 0, raw)) return false;
    out = std::bit_cast<double>(raw);
    return true;
  }
  bool Text(int offset, int count, QString& out) const {
    return G2Base::ReadString(out, m_block, m_length, offset, count);
  }

 private:
  const std::uint8_t* m_block;
  int m_length;
};

/// The float fields' "do not use" value; a float carries it only approximately.
bool IsDoNotUse(double value) { return value <= G2Altus::kDoNotUse * 0.999999; }

int SolutionOfMode(std::uint8_t mode) {
  if (mode & 0x80) return kSolutionNone;  // a 2D position
  switch (mode & 0x0F) {
    case 1:
    case 3:
      return kSolutionAutonomous;
    case 2:
      return kSolutionDgps;
    case 4:
      return kSolutionRtkFixed;
    case 5:
      return kSolutionRtkFloat;
    case 6:
      return kSolutionSbas;
    case 9:
      return kSolutionLBand3;
    case 10:
      return kSolutionLBand2;
    default:
      return kSolutionNone;
  }
}

QString FormatOfSource(std::uint8_t source) {
  switch (source) {
    case 0:
    case 2:
      return QStringLiteral("RTCM2");
    case 4:
      return QStringLiteral("CMR");
    case 8:
      return QStringLiteral("RTCM3");
    case 9:
      return QStringLiteral("RTCMV");
    case 10:
      return QStringLiteral("CMR+");
    default:
      return QStringLiteral("Unknown");
  }
}

QString TrackingStatusText(std::uint8_t status) {
  switch (status) {
    case 0:
      return QStringLiteral("Idle");
    case 1:
      return QStringLiteral("Searching");
    case 2:
      return QStringLiteral("Frame Searching");
    case 3:
      return QStringLiteral("Locked");
    default:
      return QStringLiteral("Error");
  }
}

QString DecoderStatusText(std::uint8_t status) {
  switch (status) {
    case 0:
      return QStringLiteral("No signal");
    case 1:
      return QStringLiteral("Searching");
    case 2:
      return QStringLiteral("Locked");
    default:
      return QStringLiteral("Error");
  }
}

}  // namespace

int G2Altus::ParseBlock(const std::uint8_t* block, int length, int* verdict) {
  std::uint16_t id = 0, stated = 0;
  if (!GetUInt16(block, length, kOffsetId, 0, id) || !GetUInt16(block, length, kOffsetLength, 0, stated)) return 0;
  // The port cuts a block by its length; a frame that holds more than that is read no further.
  const int size = std::min<int>(length, stated);
  if (size < kHeaderSize) return 0;
  switch (id & 0x1FFF) {
    case kBlockPvtGeodetic:
      ParsePvtGeodetic(block, size);
      break;
    case kBlockPosCovGeodetic:
      ParsePosCovGeodetic(block, size);
      break;
    case kBlockPosCart:
      ParsePosCart(block, size);
      break;
    case kBlockEndOfPvt:
      PublishData(1);
      break;
    case kBlockBaseStation:
      ParseBaseStation(block, size);
      break;
    case kBlockDiffCorrIn:
      ++m_WorkData.correction.messageCount;
      break;
    case kBlockReceiverSetup:
      ParseReceiverSetup(block, size);
      break;
    case kBlockReceiverStatus: {
      std::uint32_t upTime = 0;
      if (BlockReader(block, size).U4(16, upTime)) m_dwUpTime = upTime;
      SetVerdict(verdict, 0);
      return 1;
    }
    case kBlockPvtSatCartesian:
      ParsePvtSatCartesian(block, size);
      break;
    case kBlockSatVisibility:
      ParseSatVisibility(block, size);
      break;
    case kBlockLBandTrackerStatus:
      ParseLBandTracker(block, size);
      break;
    case kBlockLBas1DecoderStatus:
      ParseLBandDecoder(block, size);
      break;
    default:
      break;
  }
  return 0;
}

void G2Altus::ParsePvtGeodetic(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  G2DataPosition& position = m_WorkData.position;
  std::uint8_t mode = 0;
  if (r.U1(14, mode)) position.solutionType = SolutionOfMode(mode);
  std::uint32_t tow = 0;
  std::uint16_t week = 0;
  if (r.U4(8, tow) && r.U2(12, week)) position.time = GpsTimeToDate(week, tow / 1000);
  // Without a position the receiver sends "do not use" in its fields: the last position stays.
  double value = 0;
  G2DataPosGeod& geodetic = position.geodetic;
  double latitude = geodetic.latitude, longitude = geodetic.longitude, height = geodetic.height;
  if (r.F8(16, value) && !IsDoNotUse(value)) latitude = value * kRadiansToDegrees;
  if (r.F8(24, value) && !IsDoNotUse(value)) longitude = value * kRadiansToDegrees;
  // The height is the ground mark's: the receiver was given the antenna offset.
  if (r.F8(32, value) && !IsDoNotUse(value)) height = value;
  // A position out of its range or not a number is no solution, and the last one stays.
  if (IsPublishablePosition(latitude, longitude, height)) {
    geodetic.latitude = latitude;
    geodetic.longitude = longitude;
    geodetic.height = height;
  } else {
    position.solutionType = kSolutionNone;
  }
  position.antennaHeight = AntennaHeight(1);
  position.antennaHeightMode = 1;
  double north = 0, east = 0;
  if (r.F4(44, north) && r.F4(48, east))
    position.speed = IsDoNotUse(north) || IsDoNotUse(east) ? 0 : std::sqrt(north * north + east * east);
  double course = 0;
  if (r.F4(56, course)) position.course = IsDoNotUse(course) ? 0 : course;
  std::uint16_t age = 0;
  if (r.U2(78, age)) m_WorkData.correction.age = age == kAgeDoNotUse ? -1.0 : age * 0.01;
  m_LastPosition.latitude = geodetic.latitude;
  m_LastPosition.longitude = geodetic.longitude;
  m_LastPosition.height = geodetic.height;
  std::uint16_t ppp = 0;
  if (r.U2(86, ppp)) {
    G2DataLBand& lband = m_WorkData.lband;
    lband.pppSeedType = ppp >> 13;
    lband.pppSeedAge = lband.pppSeedType != 0 ? double(ppp & 0x0FFF) : 0.0;
  }
}

void G2Altus::ParsePosCovGeodetic(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  G2DataPosGeod& geodetic = m_WorkData.position.geodetic;
  const auto sigma = [](double covariance) { return IsDoNotUse(covariance) ? 0.0 : std::sqrt(covariance); };
  double value = 0;
  if (r.F4(16, value)) geodetic.sigmaLatitude = sigma(value);
  if (r.F4(20, value)) geodetic.sigmaLongitude = sigma(value);
  if (r.F4(24, value)) geodetic.sigmaHeight = sigma(value);
}

void G2Altus::ParsePosCart(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  G2DataPosition& position = m_WorkData.position;
  double x = 0;
  const bool haveX = r.F8(40, x);
  if (haveX && IsDoNotUse(x)) {
    position.baselineDx = position.baselineDy = position.baselineDz = 0;
    for (const int element : {0, 1, 2, 4, 5, 8}) position.covariance[std::size_t(element)] = 0;
  } else {
    if (haveX) position.baselineDx = x;
    r.F8(48, position.baselineDy);
    r.F8(56, position.baselineDz);
    // Row by row: xx xy xz / . yy yz / . . zz; the lower triangle is not written.
    const struct { int offset, element; } covariances[] = {{64, 0}, {68, 4}, {72, 8}, {76, 1}, {80, 2}, {84, 5}};
    for (const auto& [offset, element] : covariances) r.F4(offset, position.covariance[std::size_t(element)]);
  }
  G2DataSatelliteList& satellites = m_WorkData.satellites;
  std::uint16_t dop = 0;
  if (r.U2(88, dop)) satellites.pdop = dop * 0.01;
  if (r.U2(90, dop)) satellites.hdop = dop * 0.01;
  if (r.U2(92, dop)) satellites.vdop = dop * 0.01;
  std::uint8_t used = 0;
  if (r.U1(98, used)) satellites.satellitesUsed = used == kCountDoNotUse ? 0 : used;
}

void G2Altus::ParseBaseStation(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  G2DataCorrection& correction = m_WorkData.correction;
  std::uint16_t station = 0;
  if (r.U2(14, station)) correction.stationId = QSprintf("%d", int(station));
  std::uint8_t source = 0;
  if (r.U1(17, source)) correction.format = FormatOfSource(source);
  double x = 0, y = 0, z = 0;
  if (!r.F8(20, x) || !r.F8(28, y) || !r.F8(36, z)) return;
  G2DataPosGeod& base = correction.basePosition;
  if (x == 0 && y == 0 && z == 0) {
    base.latitude = base.longitude = base.height = 0;
    return;
  }
  // A position the receiver does not know yet leaves the last one.
  if (IsDoNotUse(x) || IsDoNotUse(y) || IsDoNotUse(z)) return;
  double latitude = 0, longitude = 0, height = 0;
  if (m_geocentric.CartesianToGeodetic(x, y, z, &latitude, &longitude, &height) != CGPSPosition::kDone) return;
  base.latitude = latitude;
  base.longitude = longitude;
  base.height = height;
}

void G2Altus::ParseReceiverSetup(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  std::array<QString, 10>& texts = m_WorkData.hardware.identityTexts;
  r.Text(176, 20, texts[0]);  // name
  r.Text(196, 20, texts[1]);  // version
  r.Text(156, 20, texts[2]);  // serial number
}

void G2Altus::ParsePvtSatCartesian(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  std::uint8_t count = 0, size = 0;
  if (!r.U1(14, count) || !r.U1(15, size)) return;
  int taken = 0;
  for (int i = 0; i < count && taken < kMaxUsedSatellites; ++i) {
    std::uint8_t id = 0;
    if (!r.U1(16 + i * size, id)) break;  // the sub-blocks end with the block
    if (id != kNoSatellite) m_nUsedSats[std::size_t(i)] = id;
    ++taken;
  }
  m_nUsedSatCount = taken;
}

void G2Altus::ParseSatVisibility(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  std::uint8_t count = 0, size = 0;
  if (!r.U1(14, count) || !r.U1(15, size)) return;
  G2DataSatelliteList& list = m_WorkData.satellites;
  list.RemoveAll();
  for (int i = 0; i < count; ++i) {
    const int start = 16 + i * size;
    std::uint8_t id = 0;
    std::uint16_t azimuth = 0;
    std::int16_t elevation = 0;
    if (!r.U1(start, id) || !r.U2(start + 2, azimuth) || !r.I2(start + 4, elevation)) break;
    G2DataSatellite satellite;
    satellite.id = id;
    satellite.azimuth = azimuth / 100;
    satellite.elevation = elevation / 100;
    list.AddCopy(satellite);
  }
}

void G2Altus::ParseLBandTracker(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  std::uint8_t count = 0;
  if (!r.U1(14, count) || count < 1) return;
  G2DataLBand& lband = m_WorkData.lband;
  std::uint32_t frequency = 0;
  if (r.U4(16, frequency)) {
    lband.frequency = frequency;
    double offset = 0;
    lband.trackedFrequency = r.F4(24, offset) && !IsDoNotUse(offset) ? frequency + offset : double(frequency);
  }
  std::uint16_t value = 0;
  if (r.U2(20, value)) lband.baudRate = value;
  if (r.U2(28, value)) lband.cn0 = value * 0.01;
  std::uint8_t status = 0;
  if (r.U1(34, status)) lband.trackingStatus = TrackingStatusText(status);
  if (r.U2(36, value)) lband.lockTime = value;
  if (lband.serviceStatus.isEmpty()) lband.serviceStatus = QStringLiteral("Waiting for update");
}

void G2Altus::ParseLBandDecoder(const std::uint8_t* block, int length) {
  const BlockReader r(block, length);
  G2DataLBand& lband = m_WorkData.lband;
  std::uint8_t status = 0, access = 0;
  if (r.U1(16, status) && r.U1(17, access))
    lband.serviceStatus = DecoderStatusText(status) + QStringLiteral(" - ") +
                          (access == 1 ? QStringLiteral("Access enabled") : QStringLiteral("Access disabled"));
  std::int8_t year = 0, month = 0, day = 0;
  if (r.I1(44, year) && r.I1(45, month) && r.I1(46, day)) {
    const bool unknown = year == kDateDoNotUse || month == kDateDoNotUse || day == kDateDoNotUse;
    const QDate date = unknown ? QDate(2000, 1, 1) : QDate(2000 + year, month, day);
    lband.subscriptionEnd = QDateTime(date, QTime(0, 0), Qt::UTC);
  }
  r.Text(48, 20, lband.serviceName);
}
