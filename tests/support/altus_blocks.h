#pragma once
// The Altus receiver's binary blocks, built byte by byte from their published layout: "$@", a CRC (left 0,
// the driver does not check it), the block id, the length of the whole block, then the fields, little-endian.
// The values of a test go in by name; whatever a test does not set is 0.
#include <QByteArray>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>

namespace altus_peer {

/// The "do not use" value of the float fields.
inline constexpr double kDoNotUse = -2e10;

class Block {
 public:
  Block(int number, int length) : m_bytes(length, '\0') {
    U1(0, 0x24).U1(1, 0x40).U2(4, std::uint16_t(number)).U2(6, std::uint16_t(length));
  }
  Block& U1(int offset, std::uint8_t value) {
    m_bytes[offset] = char(value);
    return *this;
  }
  Block& I1(int offset, std::int8_t value) { return U1(offset, std::uint8_t(value)); }
  Block& U2(int offset, std::uint16_t value) { return Put(offset, value, 2); }
  Block& I2(int offset, std::int16_t value) { return U2(offset, std::uint16_t(value)); }
  Block& U4(int offset, std::uint32_t value) { return Put(offset, value, 4); }
  Block& F4(int offset, double value) { return U4(offset, std::bit_cast<std::uint32_t>(float(value))); }
  Block& F8(int offset, double value) { return Put(offset, std::bit_cast<std::uint64_t>(value), 8); }
  Block& Text(int offset, const QByteArray& text) {
    for (int k = 0; k < text.size(); ++k) m_bytes[offset + k] = text[k];
    return *this;
  }
  /// The length field alone changed, as a receiver that cut or overstated a block sends it.
  Block& StatedLength(std::uint16_t length) { return U2(6, length); }
  [[nodiscard]] QByteArray Bytes() const { return m_bytes; }
  operator QByteArray() const { return m_bytes; }

 private:
  Block& Put(int offset, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) m_bytes[offset + k] = char((value >> (8 * k)) & 0xFF);
    return *this;
  }
  QByteArray m_bytes;
};

constexpr double kDegreesToRadians = 0.017453292519943295;

/// One epoch's values of the position blocks.
struct Epoch {
  int week = 2400;
  std::uint32_t towMs = 345600000;
  std::uint8_t mode = 4;                                         ///< RTK fixed
  double latitude = 34.05, longitude = -117.2, height = 350.25;  ///< degrees, m
  double north = 0.3, east = 0.4, course = 53.0;                 ///< m/s, degrees
  std::uint16_t age = 150;                                       ///< 0.01 s
  std::uint16_t pppInfo = 0;
  double covLatLat = 0.0004, covLonLon = 0.0009, covHgtHgt = 0.0016;  ///< m²
  double dx = 12.5, dy = -3.25, dz = 7.0;                             ///< base to rover, m
  std::uint16_t pdop = 123, hdop = 80, vdop = 95;                     ///< 0.01
  std::uint8_t satellites = 14;
};

inline Block PvtGeodetic(const Epoch& e) {
  Block block(4007, 96);
  block.U4(8, e.towMs).U2(12, std::uint16_t(e.week)).U1(14, e.mode);
  block.F8(16, e.latitude * kDegreesToRadians).F8(24, e.longitude * kDegreesToRadians).F8(32, e.height);
  block.F4(44, e.north).F4(48, e.east).F4(56, e.course).U2(78, e.age).U2(86, e.pppInfo);
  return block;
}

inline Block PosCovGeodetic(const Epoch& e) {
  Block block(5906, 56);
  block.U4(8, e.towMs).U2(12, std::uint16_t(e.week));
  block.F4(16, e.covLatLat).F4(20, e.covLonLon).F4(24, e.covHgtHgt);
  return block;
}

inline Block PosCart(const Epoch& e) {
  Block block(4044, 104);
  block.U4(8, e.towMs).U2(12, std::uint16_t(e.week));
  block.F8(40, e.dx).F8(48, e.dy).F8(56, e.dz);
  block.F4(64, 0.01).F4(68, 0.02).F4(72, 0.03).F4(76, 0.004).F4(80, 0.005).F4(84, 0.006);
  block.U2(88, e.pdop).U2(90, e.hdop).U2(92, e.vdop).U1(98, e.satellites);
  return block;
}

inline Block EndOfPvt(const Epoch& e) {
  Block block(5921, 16);
  block.U4(8, e.towMs).U2(12, std::uint16_t(e.week));
  return block;
}

/// The four blocks of one position epoch, as the receiver's stream 5 sends them.
inline QByteArray EpochBlocks(const Epoch& e) {
  return PvtGeodetic(e).Bytes() + PosCovGeodetic(e).Bytes() + PosCart(e).Bytes() + EndOfPvt(e).Bytes();
}

inline Block BaseStation(std::uint16_t station, std::uint8_t source, double x, double y, double z) {
  Block block(5949, 48);
  block.U2(14, station).U1(17, source).F8(20, x).F8(28, y).F8(36, z);
  return block;
}

inline Block ReceiverStatus(std::uint32_t upTime) {
  Block block(4014, 32);
  block.U4(16, upTime);
  return block;
}

inline Block ReceiverSetup(const QByteArray& serial, const QByteArray& name, const QByteArray& version) {
  Block block(5902, 264);
  block.Text(156, serial).Text(176, name).Text(196, version);
  return block;
}

}  // namespace altus_peer
