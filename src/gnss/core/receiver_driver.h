#pragma once
/// `G2Base`, the base of every receiver driver: its working and published GNSS records, and the stateless
/// helpers that every driver shares for text replies, checksums, binary fields, NMEA sentences and GPS time.
/// The parser (on the receive thread) writes the working record without a lock; `PublishData` copies it
/// into the published record under the data lock and readers take private copies with `GetData`.
#include "gnss/core/gnss_data.h"
#include "platform/base/sync.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

class G2Base : public QObject {
  Q_OBJECT

 public:
  /// The data lock's wait for publishing and reading, in ms.
  static constexpr int kDataLockWaitMs = 100;

  G2Base();
  ~G2Base() override;

  /// Copies the working record into the published one under the data lock. `positionUpdate` 1 also
  /// announces a new position to the manager. False when the lock was not had within 100 ms.
  bool PublishData(int positionUpdate);
  /// A private copy of the published record. False (and `out` untouched) when the lock was busy.
  bool GetData(G2Data& out);

  // Text replies. Fields are split by ',' ';' and '*', numbered from 1; braces and double quotes protect
  // separators; an empty field can't be read.
  [[nodiscard]] static int CountFields(const QString& text);
  static int GetField(const QString& text, int n, QString& out);
  static int GetFieldInt(const QString& text, int n, std::int32_t& out);
  static int GetFieldUInt(const QString& text, int n, std::uint32_t& out);
  static int GetFieldDouble(const QString& text, int n, double& out);
  /// The field as zero-terminated bytes, one per character. A field that does not fit `size` bytes with
  /// its terminator fails and leaves `out` untouched.
  static int GetFieldChars(const QString& text, int n, char* out, std::size_t size);

  /// The fields of one reply, split once by the same rules, for parsers that read many of them.
  class FieldList {
   public:
    explicit FieldList(const QString& text);
    [[nodiscard]] int Count() const { return m_count; }
    /// False for a missing or empty field; one pair of outer braces is removed.
    bool Get(int n, QStringView& out) const;
    bool GetText(int n, QString& out) const;
    bool GetInt(int n, std::int32_t& out) const;
    bool GetDouble(int n, double& out) const;

   private:
    static constexpr int kMaxFields = 64;
    QStringView m_text;
    int m_count = 0;
    std::array<qsizetype, kMaxFields + 1> m_separators{};  ///< m_separators[n] ends field n
  };

  // Checksums.
  /// Appends "*", the XOR of the bytes after the first as two upper-case hex digits, CR and LF; `sentence`
  /// must have room for 5 more bytes.
  static void AppendNmeaChecksum(char* sentence);
  /// 1 when the frame's STX sum, NMEA "*hh", rotating "@hh" or "#...*crc32" checksum holds, or when it has
  /// none of these forms; 0 when a checksum it carries is wrong.
  [[nodiscard]] static int VerifyChecksum(const char* frame, int length);
  [[nodiscard]] static std::uint8_t ByteSum(const std::uint8_t* bytes, int start, int count);

  // Binary fields; `bigEndian` 1 means most significant byte first, any other value least significant first.
  [[nodiscard]] static std::uint8_t GetByte(const std::uint8_t* bytes, int offset) { return bytes[offset]; }
  static void PutByte(std::uint8_t* bytes, int offset, unsigned value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
  }
  [[nodiscard]] static std::uint16_t GetUInt16(const std::uint8_t* bytes, int offset, int bigEndian);
  static void PutUInt16(std::uint8_t* bytes, int offset, std::uint16_t value, int bigEndian);
  [[nodiscard]] static std::uint32_t GetUInt32(const std::uint8_t* bytes, int offset, int bigEndian);
  [[nodiscard]] static std::int32_t GetInt32(const std::uint8_t* bytes, int offset, int bigEndian) {
    return static_cast<std::int32_t>(GetUInt32(bytes, offset, bigEndian));
  }
  [[nodiscard]] static std::uint64_t GetUInt64(const std::uint8_t* bytes, int offset, int bigEndian);
  static void PutUInt64(std::uint8_t* bytes, int offset, std::uint32_t low, std::uint32_t high, int bigEndian);
  /// 8 bytes as an IEEE 754 double; `reverse` 1 reverses their order first.
  [[nodiscard]] static double GetDouble(const std::uint8_t* bytes, int offset, int reverse);
  static void ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* source, int offset, int reverse,
                        int terminate);
  static void WriteBytes(const std::uint8_t* source, int count, std::uint8_t* destination, int offset, int reverse);
  /// 1 after copying `count` bytes, zero-terminated; 0 (destination untouched) when they don't fit.
  static int CopyField(const std::uint8_t* source, std::uint8_t* destination, int destinationSize, int offset,
                       int count);
  static void ReadString(QString& out, const std::uint8_t* source, int offset, int count);

  /// True when `width` bytes at `offset` lie inside a received frame of `frameLength` bytes.
  [[nodiscard]] static bool FitsFrame(int frameLength, int offset, int width) {
    return offset >= 0 && width >= 0 && frameLength >= 0 && offset <= frameLength - width;
  }
  // The same readers for a received frame of `frameLength` bytes: a read past its end fails, and `out` is
  // left as it was.
  static bool GetUInt16(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint16_t& out);
  static bool GetUInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint32_t& out);
  static bool GetInt32(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::int32_t& out);
  static bool GetUInt64(const std::uint8_t* frame, int frameLength, int offset, int bigEndian, std::uint64_t& out);
  static bool GetDouble(const std::uint8_t* frame, int frameLength, int offset, int reverse, double& out);
  static bool ReadBytes(std::uint8_t* destination, int count, const std::uint8_t* frame, int frameLength, int offset,
                        int reverse, int terminate);
  static bool ReadString(QString& out, const std::uint8_t* frame, int frameLength, int offset, int count);

  // NMEA and GPS time.
  /// Takes a GSA sentence or one GSV sentence; 1 when it took a GSA or completed a GSV series, else `result`.
  int ParseNmeaSatellites(const QString& sentence, int result);
  /// The UTC date-time of date ddmmyy (empty: today) and time hhmmss[.ss]; parts out of range become today's.
  [[nodiscard]] static QDateTime ParseNmeaDateTime(const QString& date, const QString& time);
  /// Decimal degrees of dddmm.mmmm, negative for "S" and "W"; 0 without a decimal point.
  [[nodiscard]] static double ParseNmeaCoordinate(QStringView text, QStringView hemisphere);
  [[nodiscard]] static double ParseNmeaCoordinate(const QString& text, const QString& hemisphere) {
    return ParseNmeaCoordinate(QStringView(text), QStringView(hemisphere));
  }
  [[nodiscard]] static QDateTime GpsTimeToDate(int week, unsigned seconds);
  static void DateToGpsTime(const QDateTime& time, int& week, unsigned& seconds);
  [[nodiscard]] static int DateToGpsWeek(const QDateTime& time);
  [[nodiscard]] static unsigned DateToGpsSecondOfWeek(const QDateTime& time);
  /// A time-dependent seven-parameter similarity transformation of one Earth-centred point, in place.
  /// Rotations in radians, scale as the part added to 1, epochs in the caller's unit (decimal years);
  /// `reverse` 1 negates every parameter.
  static void HelmertTransform(double t0, double tx, double ty, double tz, double dtx, double dty, double dtz,
                               double rx, double ry, double rz, double drx, double dry, double drz, double s, double ds,
                               int reverse, double t, double& x, double& y, double& z);

  // Helpers of the text-command drivers.
  /// Decimal degrees of a text such as "N49d12m34.5678s"; S or W first makes it negative; 0 unless degrees,
  /// minutes and seconds all read.
  [[nodiscard]] static double ParseDmsText(const QString& text);
  /// Date ddmmyy (empty: today's local date) and time hhmmss, fractions dropped.
  static void DateTimeFromText(QDateTime& out, const QString& date, const QString& time);

 signals:
  /// A new position stands in the published record.
  void PositionUpdated();

 protected:
  G2Data m_WorkData;                 ///< written by the parser only
  G2DataSatelliteList m_Satellites;  ///< the GSV series being collected
  int m_nReplyVerdict = 2;           ///< 0 accepted, 2 none yet

  /// The satellites that the last GSA sentence listed: at most 12.
  struct UsedSatellites {
    std::array<int, 12> ids{};
    int count = 0;
  } m_UsedSatellites;

 private:
  TimedRecursiveMutex m_dataLock;  ///< "MutexForGettingGPSData"
  G2Data m_SharedData;
};
