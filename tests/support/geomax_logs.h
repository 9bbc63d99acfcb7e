#pragma once
// What a GeoMax receiver sends, built from the published layouts: "@GNSS" reply lines and NMEA sentences with
// their "*hh" checksum, and the binary logs (0xAA 0x44 0x12, a 28-byte header, the body, a 4-byte CRC that the
// driver does not check), little-endian. Whatever a test does not set is 0.
#include <QByteArray>

#include <bit>
#include <cstdint>

namespace geomax_peer {

/// `body` with "*", the XOR of its bytes after the first as two upper-case hex digits, and CR LF.
inline QByteArray Checked(const QByteArray& body) {
  std::uint8_t sum = 0;
  for (qsizetype k = 1; k < body.size(); ++k) sum ^= std::uint8_t(body[k]);
  return body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

class Log {
 public:
  static constexpr int kHeader = 28;
  Log(int id, int bodyLength) : m_bytes(kHeader + bodyLength + 4, '\0') {
    m_bytes[0] = char(0xAA);
    m_bytes[1] = char(0x44);
    m_bytes[2] = char(0x12);
    m_bytes[3] = char(kHeader);
    Put(4, std::uint16_t(id), 2).Put(8, std::uint16_t(bodyLength), 2);
  }
  Log& Time(int week, std::uint32_t milliseconds) { return Put(14, std::uint16_t(week), 2).Put(16, milliseconds, 4); }
  /// Body fields, at offsets from the end of the header.
  Log& I4(int offset, std::int32_t value) { return Put(kHeader + offset, std::uint32_t(value), 4); }
  Log& F4(int offset, double value) { return Put(kHeader + offset, std::bit_cast<std::uint32_t>(float(value)), 4); }
  Log& F8(int offset, double value) { return Put(kHeader + offset, std::bit_cast<std::uint64_t>(value), 8); }
  Log& U1(int offset, std::uint8_t value) {
    m_bytes[kHeader + offset] = char(value);
    return *this;
  }
  Log& Text(int offset, const QByteArray& text) {
    for (int k = 0; k < text.size(); ++k) m_bytes[kHeader + offset + k] = text[k];
    return *this;
  }
  /// The bytes up to `length`, as a receiver that cut the log sends it; the header still states the whole.
  [[nodiscard]] QByteArray Cut(int length) const { return m_bytes.left(length); }
  operator QByteArray() const { return m_bytes; }

 private:
  Log& Put(int offset, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) m_bytes[offset + k] = char((value >> (8 * k)) & 0xFF);
    return *this;
  }
  QByteArray m_bytes;
};

/// One best position (message 42).
struct BestPosition {
  int week = 2400;
  std::uint32_t milliseconds = 345600000;
  int status = 0, type = 50;  ///< solution computed, RTK fixed (narrow integer)
  double latitude = 47.4, longitude = 8.5, height = 450.0, undulation = 47.5;
  double sigmaLatitude = 0.01, sigmaLongitude = 0.012, sigmaHeight = 0.02;
  double age = 1.0;  ///< s
  std::uint8_t used = 12;
};

inline QByteArray BestPositionLog(const BestPosition& p) {
  return Log(42, 72)
      .Time(p.week, p.milliseconds)
      .I4(0, p.status)
      .I4(4, p.type)
      .F8(8, p.latitude)
      .F8(16, p.longitude)
      .F8(24, p.height)
      .F4(32, p.undulation)
      .F4(40, p.sigmaLatitude)
      .F4(44, p.sigmaLongitude)
      .F4(48, p.sigmaHeight)
      .F4(56, p.age)
      .U1(64, p.used)
      .U1(65, p.used);
}

/// One reference station (message 175): Earth-centred metres of the station.
struct ReferenceStation {
  int status = 0, health = 0, stationType = 4;
  double x = 4283625.0, y = 639405.0, z = 4676435.0;
  QByteArray id = "0042";
};

inline QByteArray ReferenceStationLog(const ReferenceStation& r) {
  return Log(175, 44)
      .I4(0, r.status)
      .F8(4, r.x)
      .F8(12, r.y)
      .F8(20, r.z)
      .I4(28, r.health)
      .I4(32, r.stationType)
      .Text(36, r.id);
}

}  // namespace geomax_peer
