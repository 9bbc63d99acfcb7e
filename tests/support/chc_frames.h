#pragma once
// The CHC receiver's frames and its engines' output, built byte by byte from their published layouts: "$$"
// frames, "@" packets, position-record packets of the packet engine (big-endian records in STX/ETX packets
// of type 0x40, split into pages), binary logs of the text engine (little-endian, a 28-byte header) and NMEA
// sentences. Whatever a test does not set is 0.
#include <QByteArray>
#include <QList>

#include <bit>
#include <cstdint>
#include <vector>

namespace chc_peer {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;

/// Bytes put in at offsets, in either byte order.
class Bytes {
 public:
  explicit Bytes(int length = 0, bool bigEndian = false) : m_bytes(length, '\0'), m_big(bigEndian) {}
  Bytes& U1(int offset, std::uint8_t value) {
    Fit(offset + 1);
    m_bytes[offset] = char(value);
    return *this;
  }
  Bytes& U2(int offset, std::uint16_t value) { return Put(offset, value, 2); }
  Bytes& U4(int offset, std::uint32_t value) { return Put(offset, value, 4); }
  Bytes& I4(int offset, std::int32_t value) { return U4(offset, std::uint32_t(value)); }
  Bytes& F4(int offset, double value) { return U4(offset, std::bit_cast<std::uint32_t>(float(value))); }
  Bytes& F8(int offset, double value) { return Put(offset, std::bit_cast<std::uint64_t>(value), 8); }
  Bytes& Text(int offset, const QByteArray& text) {
    Fit(offset + int(text.size()));
    for (int k = 0; k < text.size(); ++k) m_bytes[offset + k] = text[k];
    return *this;
  }
  [[nodiscard]] const QByteArray& Data() const { return m_bytes; }
  operator QByteArray() const { return m_bytes; }

 private:
  void Fit(int size) {
    if (m_bytes.size() < size) m_bytes.resize(size, '\0');
  }
  Bytes& Put(int offset, std::uint64_t value, int size) {
    Fit(offset + size);
    for (int k = 0; k < size; ++k) {
      const int shift = 8 * (m_big ? size - 1 - k : k);
      m_bytes[offset + k] = char((value >> shift) & 0xFF);
    }
    return *this;
  }
  QByteArray m_bytes;
  bool m_big;
};

/// A "$$" frame as the receiver sends it: identifier, control byte, length, data, XOR, CR LF.
inline QByteArray Frame(const QByteArray& id, const QByteArray& data, std::uint8_t control = 0x18) {
  QByteArray frame = "$$" + id.left(2);
  frame += char(control);
  frame += char(data.size());
  frame += data;
  std::uint8_t check = 0;
  for (int k = 2; k < frame.size(); ++k) check ^= std::uint8_t(frame[k]);
  frame += char(check);
  return frame + "\r\n";
}

/// An "@" packet of the internal radio or modem.
inline QByteArray RadioPacket(std::uint8_t id, const QByteArray& data) {
  QByteArray packet;
  packet += '@';
  packet += char(id);
  packet += char(std::uint8_t(~id));
  packet += char(data.size());
  packet += '\0';
  packet += data;
  std::uint8_t check = 0;
  for (const char c : packet) check ^= std::uint8_t(c);
  return packet + char(check);
}

/// A reply of the radio or modem: a "VI" frame of `n` bytes, an "@" packet whose value bytes begin at frame
/// byte 13 with `values`.
inline QByteArray RadioReply(std::uint8_t id, int n, const QByteArray& values = {}) {
  QByteArray data = RadioPacket(id, QByteArray(n - 6, '\0'));
  for (int k = 0; k < values.size() && 7 + k < n - 1; ++k) data[7 + k] = values[k];
  return Frame("VI", data);
}

/// An STX/ETX packet of the packet engine: status 0, `type`, length, payload, 8-bit sum, ETX.
inline QByteArray StxPacket(std::uint8_t type, const QByteArray& payload) {
  QByteArray packet;
  packet += char(0x02);
  packet += '\0';
  packet += char(type);
  packet += char(payload.size());
  packet += payload;
  unsigned sum = 0;
  for (int k = 1; k < packet.size(); ++k) sum += std::uint8_t(packet[k]);
  packet += char(sum & 0xFF);
  return packet + char(0x03);
}

/// A position record: type, length, fields (offsets count from the type byte).
inline Bytes Record(int type, int length) {
  return Bytes(length + 2, true).U1(0, std::uint8_t(type)).U1(1, std::uint8_t(length));
}

/// The records cut into position-record packets of at most `pageSize` record bytes each.
inline std::vector<QByteArray> RecordPackets(const QByteArray& records, int pageSize = 200, int transmission = 1) {
  std::vector<QByteArray> packets;
  const int pages = std::max(1, int((records.size() + pageSize - 1) / pageSize));
  for (int page = 0; page < pages; ++page) {
    QByteArray payload;
    payload += char(transmission);
    payload += char(page);
    payload += char(pages - 1);
    payload += records.mid(page * pageSize, pageSize);
    packets.push_back(StxPacket(0x40, payload));
  }
  return packets;
}

/// One satellite of the satellite record.
struct Satellite {
  int id = 0, system = 0, elevation = 0, azimuth = 0;
  double signal = 0;  ///< dB-Hz
  bool used = false;
};

/// One epoch of the packet engine.
struct RecordEpoch {
  int week = 2400;
  std::uint32_t towMs = 345600000;
  int satellitesUsed = 9;
  std::uint8_t flags1 = 1, flags2 = 7;                           ///< position valid, RTK fixed
  double latitude = 34.05, longitude = -117.2, height = 351.75;  ///< degrees, m of the antenna
  double speed = 0.5, course = 45;                               ///< m/s, degrees
  double pdop = 1.8, hdop = 0.9, vdop = 1.5;
  double sigmaEast = 0.012, sigmaNorth = 0.010, sigmaUp = 0.025;
  int station = 0;  ///< 0: no reference station record's position
  std::vector<Satellite> satellites = {
      {5, 0, 40, 83, 46, true}, {12, 0, 20, 120, 41, true}, {3, 2, 55, 200, 44, true}, {7, 3, 15, 310, 30, false}};
};

/// The records of an epoch in the order the driver asks for them: 1, 6, 8, 9, 11, 12, 34, 35, then 2.
inline QByteArray EpochRecords(const RecordEpoch& e) {
  QByteArray records;
  records += Record(1, 10)
                 .U4(2, e.towMs)
                 .U2(6, std::uint16_t(e.week))
                 .U1(8, std::uint8_t(e.satellitesUsed))
                 .U1(9, e.flags1)
                 .U1(10, e.flags2);
  records += Record(6, 24).F8(2, 1.25).F8(10, -2.5).F8(18, 0.75);
  records += Record(8, 13).U1(2, 1).F4(3, e.speed).F4(7, e.course * kRadiansPerDegree);
  records += Record(9, 16).F4(2, e.pdop).F4(6, e.hdop).F4(10, e.vdop).F4(14, 1.1);
  records += Record(11, 36).F4(6, 0.0004).F4(10, 0.0001).F4(14, 0.0002).F4(18, 0.0009).F4(22, 0.0003).F4(26, 0.0016);
  records += Record(12, 38).F4(6, e.sigmaEast).F4(10, e.sigmaNorth).F4(18, e.sigmaUp);
  Bytes sats = Record(34, 1 + 10 * int(e.satellites.size()));
  sats.U1(2, std::uint8_t(e.satellites.size()));
  for (std::size_t k = 0; k < e.satellites.size(); ++k) {
    const Satellite& s = e.satellites[k];
    const int at = 3 + 10 * int(k);
    sats.U1(at, std::uint8_t(s.id)).U1(at + 1, std::uint8_t(s.system)).U1(at + 2, s.used ? 0x40 | 0x01 : 0x01);
    sats.U1(at + 4, std::uint8_t(s.elevation))
        .U2(at + 5, std::uint16_t(s.azimuth))
        .U1(at + 7, std::uint8_t(s.signal * 4));
  }
  records += sats;
  Bytes station = Record(35, 35);
  if (e.station != 0)
    station.U1(2, 0x08)
        .U2(11, std::uint16_t(e.station))
        .F8(13, 34.0 * kRadiansPerDegree)
        .F8(21, -117.0 * kRadiansPerDegree)
        .F8(29, 300.0);
  records += station;
  records +=
      Record(2, 24).F8(2, e.latitude * kRadiansPerDegree).F8(10, e.longitude * kRadiansPerDegree).F8(18, e.height);
  return records;
}

/// A binary log of the text engine: a 28-byte header with id, length, week and milliseconds, the body and
/// four bytes of CRC (left 0: the driver does not check it).
inline QByteArray Log(std::uint16_t id, const QByteArray& body, int week = 2400, std::uint32_t ms = 345600000) {
  Bytes header(28);
  header.U1(0, 0xAA).U1(1, 0x44).U1(2, 0x12).U1(3, 28).U2(4, id).U2(8, std::uint16_t(body.size()));
  header.U2(14, std::uint16_t(week)).U4(16, ms);
  return header.Data() + body + QByteArray(4, '\0');
}

/// One epoch of the text engine.
struct LogEpoch {
  int week = 2400;
  std::uint32_t ms = 345600000;
  std::int32_t status = 0, type = 50;                            ///< solution computed, narrow-lane fixed
  double latitude = 34.05, longitude = -117.2, height = 351.75;  ///< degrees, m of the antenna
  double sigmaLatitude = 0.010, sigmaLongitude = 0.012, sigmaHeight = 0.025;
  double age = 1.5;
  int inSolution = 14;
};

inline QByteArray BestPosition(const LogEpoch& e) {
  Bytes body(72);
  body.I4(0, e.status).I4(4, e.type).F8(8, e.latitude).F8(16, e.longitude).F8(24, e.height);
  body.F4(40, e.sigmaLatitude).F4(44, e.sigmaLongitude).F4(48, e.sigmaHeight).F4(56, e.age);
  body.U1(64, std::uint8_t(e.inSolution)).U1(65, std::uint8_t(e.inSolution));
  return Log(42, body, e.week, e.ms);
}

inline QByteArray Dop(double pdop, double hdop, const std::vector<int>& used) {
  Bytes body(28 + 4 * int(used.size()));
  body.F4(0, 2.0).F4(4, pdop).F4(8, hdop).I4(24, std::int32_t(used.size()));
  for (std::size_t k = 0; k < used.size(); ++k) body.I4(28 + 4 * int(k), used[k]);
  return Log(174, body);
}

/// An NMEA sentence with its checksum and CR LF.
inline QByteArray Nmea(const QByteArray& body) {
  std::uint8_t sum = 0;
  for (const char c : body) sum ^= std::uint8_t(c);
  return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

/// Engine bytes in "RG" frames of at most `size` data bytes.
inline QByteArray EngineFrames(const QByteArray& bytes, int size = 255) {
  QByteArray frames;
  for (int at = 0; at < bytes.size(); at += size) frames += Frame("RG", bytes.mid(at, size));
  return frames;
}

}  // namespace chc_peer
