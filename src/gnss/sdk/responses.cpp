#include "gnss/sdk/responses.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ZAR60UZI {

namespace {

constexpr std::string_view kCodeNames[] = {
    "REMOTE_SUCCESS",       "REMOTE_BAD_PARAM",   "REMOTE_NOT_READY",           "REMOTE_HW_FAILURE",
    "REMOTE_NOT_SUPPORTED", "REMOTE_COMMS_ERROR", "REMOTE_NONFATAL_HW_FAILURE", "REMOTE_NO_LICENCE"};
constexpr std::string_view kClientCodeNames[] = {"MPI_RPC_ERROR",        "MPI_COMMS_CLOSED", "MPI_TIMEOUT",
                                                 "MPI_VERSION_MISMATCH", "MPI_BAD_PACKET",   "MPI_WOULD_BLOCK"};

const BAtomC* AtomAt(const BListC& list, int index) { return AsAtom(list.At(index)); }

bool IsInt(const BAtomC* atom) { return atom && atom->type == kAtomInt; }

/// A double or an int atom, converted.
bool ReadDouble(const BAtomC* atom, double& out) {
  if (!atom || (atom->type != kAtomInt && atom->type != kAtomDouble)) return false;
  out = atom->GetDouble();
  return true;
}

/// A code read from the receiver counts over the client's own failure code.
void MarkBadPacket(std::int32_t& code, bool receiverCode) {
  if (!(receiverCode && code != kRemoteSuccess)) code = kMpiBadPacket;
}

/// Reads the code at element 0; false (the code made -5) when it is not an int atom.
bool ReadCode(const BListC& list, std::int32_t& code) {
  if (ListGetInt(list, 0, code)) return true;
  code = kMpiBadPacket;
  return false;
}

}  // namespace

std::string_view ResultCodeName(std::int32_t code) {
  if (code >= 0 && code < std::int32_t(std::size(kCodeNames))) return kCodeNames[code];
  if (code < 0 && -code <= std::int32_t(std::size(kClientCodeNames))) return kClientCodeNames[-code - 1];
  return {};
}

bool ListGetInt(const BListC& list, int index, std::int32_t& out) {
  const BAtomC* atom = AtomAt(list, index);
  if (!IsInt(atom)) return false;
  out = atom->intValue;
  return true;
}

bool ListGetBool(const BListC& list, int index, bool& out) {
  const BAtomC* atom = AtomAt(list, index);
  if (!IsInt(atom)) return false;
  out = atom->intValue != 0;
  return true;
}

bool ListGetFloat(const BListC& list, int index, float& out) {
  const BAtomC* atom = AtomAt(list, index);
  if (!atom || (atom->type != kAtomInt && atom->type != kAtomFloat)) return false;
  out = atom->type == kAtomInt ? float(atom->intValue) : atom->floatValue;
  return true;
}

bool ListGetDouble(const BListC& list, int index, double& out) { return ReadDouble(AtomAt(list, index), out); }

bool ListGetString(const BListC& list, int index, std::string& out) {
  const BAtomC* atom = AtomAt(list, index);
  if (!atom) return false;
  out = atom->stringValue;
  return true;
}

ReadOutcome ReadValues(const BListC& list, int first, std::initializer_list<OutValue> values) {
  int index = first;
  for (const OutValue& value : values) {
    bool read = false;
    switch (value.kind) {
      case OutValue::kInt:
        read = ListGetInt(list, index, *static_cast<std::int32_t*>(value.place));
        break;
      case OutValue::kFlag:
        read = ListGetBool(list, index, *static_cast<bool*>(value.place));
        break;
      case OutValue::kDouble:
        read = ListGetDouble(list, index, *static_cast<double*>(value.place));
        break;
      case OutValue::kFloat:
        read = ListGetFloat(list, index, *static_cast<float*>(value.place));
        break;
      case OutValue::kText:
        read = ListGetString(list, index, *static_cast<std::string*>(value.place));
        break;
      case OutValue::kSigned8: {
        std::int32_t wide = 0;
        read = ListGetInt(list, index, wide);
        if (read) *static_cast<std::int8_t*>(value.place) = std::int8_t(std::uint8_t(wide & 0xFF));
        break;
      }
      case OutValue::kText32: {
        std::string text;
        read = ListGetString(list, index, text);
        if (read) {
          char* field = static_cast<char*>(value.place);
          std::memset(field, 0, 32);
          std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), 32));
        }
        break;
      }
      case OutValue::kEnum: {
        std::int32_t wire = 0;
        if (!ListGetInt(list, index, wire)) break;
        if (!value.range.Read(wire, *static_cast<std::int32_t*>(value.place))) return ReadOutcome::kOutOfRange;
        read = true;
        break;
      }
    }
    if (!read) return ReadOutcome::kBadKind;
    ++index;
  }
  return ReadOutcome::kRead;
}

bool UnpackValues(const MPI::MPIMessage& answer, std::int32_t& code, std::initializer_list<OutValue> values) {
  const BListC* list = answer.GetResult();
  if (!list) return code == kRemoteSuccess;
  const int n = list->Count();
  const int count = int(values.size());
  int first = 0;
  bool receiverCode = false;
  if (n == count + 1) {
    if (!ReadCode(*list, code)) return false;
    first = 1;
    receiverCode = true;
  } else if (n != count) {
    return code == kRemoteSuccess;
  }
  const ReadOutcome outcome = ReadValues(*list, first, values);
  if (outcome == ReadOutcome::kBadKind) MarkBadPacket(code, receiverCode);
  return outcome == ReadOutcome::kRead && code == kRemoteSuccess;
}

bool UnpackResultOnly(const MPI::MPIMessage& answer, std::int32_t& code) { return UnpackValues(answer, code, {}); }

bool UnpackIntResult(const MPI::MPIMessage& answer, std::int32_t& value, std::int32_t& code) {
  return UnpackValues(answer, code, {value});
}

bool UnpackBoolResult(const MPI::MPIMessage& answer, bool& value, std::int32_t& code) {
  return UnpackValues(answer, code, {value});
}

bool UnpackStringResult(const MPI::MPIMessage& answer, std::string& value, std::int32_t& code) {
  return UnpackValues(answer, code, {value});
}

bool UnpackStringPairResult(const MPI::MPIMessage& answer, std::string& first, std::string& second,
                            std::int32_t& code) {
  return UnpackValues(answer, code, {first, second});
}

bool UnpackDoubleTripleResult(const MPI::MPIMessage& answer, double& a, double& b, double& c, std::int32_t& code) {
  return UnpackValues(answer, code, {a, b, c});
}

bool UnpackSatellitesUsedCount(const MPI::MPIMessage& answer, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                               std::int32_t& code) {
  return UnpackValues(answer, code, {a, b, c});
}

bool UnpackBatteryPresence(const MPI::MPIMessage& answer, bool& first, bool& second, std::int32_t& code) {
  return UnpackValues(answer, code, {first, second});
}

bool UnpackModemConnectionStatus(const MPI::MPIMessage& answer, ModemConnectionStatusValues& v, std::int32_t& code) {
  return UnpackValues(answer, code, {v.value0, v.flag1, v.simPresent, v.pinAccepted, v.checked, v.connected});
}

bool UnpackNTRIPStatus(const MPI::MPIMessage& answer, NTRIPStatusValues& v, std::int32_t& code) {
  return UnpackValues(answer, code, {v.flag0, v.sourceTableReady, v.flag2, v.value3, v.flag4});
}

bool UnpackAntennaType(const MPI::MPIMessage& answer, std::string& type, double& offset, std::int32_t& code) {
  return UnpackValues(answer, code, {type, offset});
}

bool UnpackRadioCompatibility(const MPI::MPIMessage& answer, std::int32_t& protocol, std::int32_t& code) {
  return UnpackValues(answer, code, {{kRangeRadioCompatibility, protocol}});
}

bool UnpackRadioType(const MPI::MPIMessage& answer, std::int32_t& type, std::int32_t& code) {
  return UnpackValues(answer, code, {{kRangeRadioType, type}});
}

bool UnpackModemConnectionType(const MPI::MPIMessage& answer, std::int32_t& type, std::int32_t& code) {
  return UnpackValues(answer, code, {{kRangeModemConnectionType, type}});
}

bool UnpackProtocolVersionCheck(const MPI::MPIMessage& answer, std::string& version, bool& compatible,
                                std::int32_t& code) {
  // An answer that can't be read is no word of compatibility.
  compatible = false;
  const BListC* list = answer.GetResult();
  if (!list) return false;
  int first = 0;
  bool receiverCode = false;
  if (list->Count() == 2) {
    code = kRemoteSuccess;
  } else if (list->Count() == 3) {
    if (!ReadCode(*list, code)) return false;
    first = 1;
    receiverCode = true;
  } else {
    return false;
  }
  if (ReadValues(*list, first, {version, compatible}) != ReadOutcome::kRead) {
    compatible = false;
    MarkBadPacket(code, receiverCode);
  }
  return compatible;
}

bool UnpackBatteryDetails(const MPI::MPIMessage& answer, BatteryDetailsRecord& r, std::int32_t& code) {
  static constexpr int kElements = 31;
  const BListC* list = answer.GetResult();
  if (!list) return code == kRemoteSuccess;
  if (list->Count() != kElements) {
    code = kMpiRpcError;
    if (list->Count() == 2) ReadCode(*list, code);
    return code == kRemoteSuccess;
  }
  if (!ReadCode(*list, code)) return false;
  // List order; the record keeps its own.
  const ReadOutcome outcome = ReadValues(
      *list, 1, {r.item1,  r.text,    r.flag3,        r.flag4,  r.flag5,  r.flag6,  r.flag7,  r.flag8,
                 r.flag9,  r.voltage, r.item11,       r.flag12, r.item13, r.item14, r.item15, r.remainingCapacity,
                 r.item17, r.item18,  r.item19,       r.item20, r.item21, r.item22, r.item23, r.item24,
                 r.item25, r.item26,  r.fullCapacity, r.item28, r.item29, r.item30});
  if (outcome != ReadOutcome::kRead) MarkBadPacket(code, true);
  return outcome == ReadOutcome::kRead && code == kRemoteSuccess;
}

namespace {

const BAtomC* KeyAtom(const BDictionaryC& entry, const char* key) { return AsAtom(entry.Get(key)); }

bool KeyInt(const BDictionaryC& entry, const char* key, std::int32_t& out) {
  const BAtomC* atom = KeyAtom(entry, key);
  if (!IsInt(atom)) return false;
  out = atom->intValue;
  return true;
}

/// Every one of the twelve keys, of its kind.
bool ReadSatellite(const BDictionaryC& entry, SatelliteViewEntry& s) {
  std::int32_t healthy = 0;
  double msec = 0;
  const BAtomC* signal = KeyAtom(entry, "signal_name");
  if (!(KeyInt(entry, "sat", s.sat) && KeyInt(entry, "elevation", s.elevation) && KeyInt(entry, "azimuth", s.azimuth) &&
        KeyInt(entry, "healthy", healthy) && KeyInt(entry, "tracked_rov", s.tracked_rov) &&
        KeyInt(entry, "tracked_rev", s.tracked_rev) && KeyInt(entry, "snr_rov", s.snr_rov) &&
        KeyInt(entry, "snr_rev", s.snr_rev) && KeyInt(entry, "sat_system", s.sat_system) && signal &&
        signal->type == kAtomString && KeyInt(entry, "almanac_week", s.almanac_week) &&
        ReadDouble(KeyAtom(entry, "almanac_msec"), msec)))
    return false;
  s.healthy = healthy != 0;
  s.signal_name = signal->stringValue;
  // Truncated toward zero; a value beyond 32 bits is held at the limit rather than left undefined.
  constexpr double kLow = std::numeric_limits<std::int32_t>::min(), kHigh = std::numeric_limits<std::int32_t>::max();
  s.almanac_msec = std::isnan(msec) ? 0 : std::int32_t(std::clamp(std::trunc(msec), kLow, kHigh));
  return true;
}

}  // namespace

bool UnpackSatelliteView(const MPI::MPIMessage& answer, std::vector<SatelliteViewEntry>& view, std::int32_t& code) {
  const BListC* list = answer.GetResult();
  if (!list || list->Count() < 2) return code == kRemoteSuccess;
  if (!ReadCode(*list, code)) return false;
  const int n = list->Count();
  view.assign(std::size_t(n - 1), SatelliteViewEntry{});
  for (int i = 1; i < n; ++i) {
    const BDictionaryC* entry = AsDictionary(list->At(i));
    if (!entry) continue;
    if (!ReadSatellite(*entry, view[std::size_t(i - 1)])) {
      MarkBadPacket(code, true);
      return false;
    }
  }
  return code == kRemoteSuccess;
}

bool UnpackNTRIPMountpointList(const MPI::MPIMessage& answer, std::vector<std::string>& names, std::int32_t& code) {
  const BListC* list = answer.GetResult();
  if (!list || list->Count() == 0) {
    names.clear();
    return true;
  }
  int first = 0;
  if (IsInt(AtomAt(*list, 0))) {
    code = AtomAt(*list, 0)->intValue;
    if (code != kRemoteSuccess) return false;
    first = 1;
  }
  std::vector<std::string> read;
  read.reserve(std::size_t(list->Count() - first));
  for (int i = first; i < list->Count(); ++i) {
    const BAtomC* name = AtomAt(*list, i);
    if (!name) {
      code = kMpiBadPacket;
      return false;
    }
    read.push_back(name->stringValue);
  }
  names = std::move(read);
  return code == kRemoteSuccess;
}

}  // namespace ZAR60UZI
