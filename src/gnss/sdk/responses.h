#pragma once
/// What the receiver's answers and notifications carry, and how it is read. Values are positional: the
/// place of an element in the "result" (or "arguments") list and the type read from it are the whole
/// format. An int field must come as an int atom; a floating field may come as an int atom or in its own
/// type. An element of another kind fails the reading, as does an enumerated value outside its range.
#include "gnss/sdk/envelope.h"
#include "gnss/sdk/frames.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ZAR60UZI {

/// The result codes: 0 to 7 the receiver's status, -1 to -6 the client's own.
enum ResultCode : std::int32_t {
  kRemoteSuccess = 0,
  kRemoteBadParam = 1,
  kRemoteNotReady = 2,
  kRemoteHwFailure = 3,
  kRemoteNotSupported = 4,
  kRemoteCommsError = 5,
  kRemoteNonfatalHwFailure = 6,
  kRemoteNoLicence = 7,
  kMpiRpcError = -1,
  kMpiCommsClosed = -2,
  kMpiTimeout = -3,
  kMpiVersionMismatch = -4,
  kMpiBadPacket = -5,
  kMpiWouldBlock = -6,
};
/// "REMOTE_SUCCESS" and the like; empty for any other code.
[[nodiscard]] std::string_view ResultCodeName(std::int32_t code);

// Element readers: false, with `out` untouched, when the element is missing or of the wrong kind.
bool ListGetInt(const BListC& list, int index, std::int32_t& out);
bool ListGetBool(const BListC& list, int index, bool& out);
bool ListGetFloat(const BListC& list, int index, float& out);
bool ListGetDouble(const BListC& list, int index, double& out);
bool ListGetString(const BListC& list, int index, std::string& out);

/// A place for one value read from a list, by its kind.
struct OutValue {
  enum Kind { kInt, kFlag, kDouble, kFloat, kText, kSigned8, kText32, kEnum } kind;
  void* place;
  EnumRange range{0, 0};

  OutValue(std::int32_t& value) : kind(kInt), place(&value) {}
  OutValue(bool& value) : kind(kFlag), place(&value) {}
  OutValue(double& value) : kind(kDouble), place(&value) {}
  OutValue(float& value) : kind(kFloat), place(&value) {}
  OutValue(std::string& value) : kind(kText), place(&value) {}
  OutValue(std::int8_t& value) : kind(kSigned8), place(&value) {}
  /// A fixed field of 32 bytes: the text's first 32 bytes, the rest zeros, no terminator when full.
  OutValue(char (&field)[32]) : kind(kText32), place(field) {}
  OutValue(EnumRange limits, std::int32_t& value) : kind(kEnum), place(&value), range(limits) {}
};

/// How far a reading got.
enum class ReadOutcome {
  kMissing,     ///< no list, or one of another length: nothing was written
  kBadKind,     ///< an element of the wrong kind: the values before it were written
  kOutOfRange,  ///< an enumerated value outside its range: the values before it were written
  kRead,        ///< every value was read
};

/// Reads `values` from `list`, element `first` on.
ReadOutcome ReadValues(const BListC& list, int first, std::initializer_list<OutValue> values);

/// The common rule of an answer of N values: N elements hold the values alone (the code keeps its preset
/// -3), N + 1 the code first and then the values; any other length writes nothing. The verdict is true
/// when the code is 0. An element of the wrong kind makes the code -5 unless the receiver sent another
/// non-zero one.
bool UnpackValues(const MPI::MPIMessage& answer, std::int32_t& code, std::initializer_list<OutValue> values);

/// One satellite of the satellite view.
struct SatelliteViewEntry {
  std::int32_t sat = 0;
  std::int32_t elevation = 0;
  std::int32_t azimuth = 0;
  bool healthy = false;
  std::int32_t tracked_rov = 0;
  std::int32_t tracked_rev = 0;
  std::int32_t snr_rov = 0;
  std::int32_t snr_rev = 0;
  std::int32_t sat_system = 0;  ///< 0 GPS, 1 GLONASS, 2 Galileo, as the receiver numbers them
  std::string signal_name;
  std::int32_t almanac_week = 0;
  std::int32_t almanac_msec = 0;  ///< sent as a double, truncated toward zero
};

/// The details of one battery, in the record's own field order (the list order differs).
struct BatteryDetailsRecord {
  std::string text;                                  ///< position 2
  std::int32_t item1 = 0;                            ///< position 1
  bool flag3 = false, flag4 = false, flag5 = false;  ///< all true: the charge percentage is valid
  bool flag6 = false, flag7 = false, flag8 = false, flag9 = false;
  bool flag12 = false;
  std::int32_t voltage = 0;  ///< mV, position 10
  std::int32_t item11 = 0;
  std::int32_t item14 = 0;
  std::int32_t item15 = 0;
  std::int32_t item13 = 0;
  std::int32_t remainingCapacity = 0;  ///< position 16
  std::int32_t item17 = 0, item18 = 0, item19 = 0;
  float item20 = 0;
  std::int32_t item21 = 0, item22 = 0, item23 = 0, item24 = 0, item25 = 0, item26 = 0;
  std::int32_t fullCapacity = 0;  ///< position 27
  std::int32_t item28 = 0, item29 = 0, item30 = 0;
};

/// The receiver's NTRIP client: the second flag set means the source table is there.
struct NTRIPStatusValues {
  bool flag0 = false;
  bool sourceTableReady = false;
  bool flag2 = false;
  std::int32_t value3 = 0;
  bool flag4 = false;
};

/// The internal modem's connection.
struct ModemConnectionStatusValues {
  std::int32_t value0 = 0;
  bool flag1 = false;
  bool simPresent = false;
  bool pinAccepted = false;
  bool checked = false;  ///< 1: the SIM and PIN flags are valid
  bool connected = false;
};

// The response unpackers. Each takes the answer, the caller's out-values and the result code.
bool UnpackResultOnly(const MPI::MPIMessage& answer, std::int32_t& code);
bool UnpackIntResult(const MPI::MPIMessage& answer, std::int32_t& value, std::int32_t& code);
bool UnpackBoolResult(const MPI::MPIMessage& answer, bool& value, std::int32_t& code);
bool UnpackStringResult(const MPI::MPIMessage& answer, std::string& value, std::int32_t& code);
bool UnpackStringPairResult(const MPI::MPIMessage& answer, std::string& first, std::string& second, std::int32_t& code);
bool UnpackDoubleTripleResult(const MPI::MPIMessage& answer, double& a, double& b, double& c, std::int32_t& code);
bool UnpackSatellitesUsedCount(const MPI::MPIMessage& answer, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                               std::int32_t& code);
bool UnpackBatteryPresence(const MPI::MPIMessage& answer, bool& first, bool& second, std::int32_t& code);
bool UnpackModemConnectionStatus(const MPI::MPIMessage& answer, ModemConnectionStatusValues& values,
                                 std::int32_t& code);
bool UnpackNTRIPStatus(const MPI::MPIMessage& answer, NTRIPStatusValues& values, std::int32_t& code);
bool UnpackAntennaType(const MPI::MPIMessage& answer, std::string& type, double& offset, std::int32_t& code);
bool UnpackRadioCompatibility(const MPI::MPIMessage& answer, std::int32_t& protocol, std::int32_t& code);
bool UnpackRadioType(const MPI::MPIMessage& answer, std::int32_t& type, std::int32_t& code);
bool UnpackModemConnectionType(const MPI::MPIMessage& answer, std::int32_t& type, std::int32_t& code);
/// The flag starts false; the verdict is the flag. Text and flag alone make the code 0.
bool UnpackProtocolVersionCheck(const MPI::MPIMessage& answer, std::string& version, bool& compatible,
                                std::int32_t& code);
/// 31 elements fill the record; any other length makes the code -1, or the receiver's from a two-element list.
bool UnpackBatteryDetails(const MPI::MPIMessage& answer, BatteryDetailsRecord& record, std::int32_t& code);
/// The code, then one dictionary per satellite; an element of another kind is a default entry.
bool UnpackSatelliteView(const MPI::MPIMessage& answer, std::vector<SatelliteViewEntry>& view, std::int32_t& code);
/// Mountpoint names, with or without an int code first.
bool UnpackNTRIPMountpointList(const MPI::MPIMessage& answer, std::vector<std::string>& names, std::int32_t& code);

}  // namespace ZAR60UZI
