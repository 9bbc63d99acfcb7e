#pragma once
/// The envelope of every message: the root dictionary's "type" text, the "function" name (of a remote
/// function, or of an observer) and the "arguments" or "result" list; the table that turns a remote
/// function number into its name; and the ranges that enumerated values must lie in to be read.
#include <cstdint>
#include <string_view>

namespace ZAR60UZI::MPI {

/// The `type` of a message, from its "type" text.
enum MPIMessageType : std::int32_t {
  kMessageNone = 0,
  kRpcRequest = 1,
  kRpcCallbackAdd = 2,
  kRpcCallbackRemove = 3,
  kRpcCallback = 4,
  kRpcResult = 6,
  kRpcError = 7,
  kRpcCallbackAddResult = 8,
  kRpcCallbackRemoveResult = 9,
};

/// Keys of the root dictionary.
inline constexpr const char* kKeyType = "type";
inline constexpr const char* kKeyFunction = "function";
inline constexpr const char* kKeyArguments = "arguments";
inline constexpr const char* kKeyResult = "result";

/// The "type" text of a message type; empty for none.
[[nodiscard]] std::string_view MessageTypeText(std::int32_t type);
/// The type of a "type" text, compared exactly; `kMessageNone` for a text that is none of them.
[[nodiscard]] MPIMessageType MessageTypeOfText(std::string_view text);

/// The receiver's name of remote function `number` (1 to 394); empty for a number without a name.
[[nodiscard]] std::string_view RpcFunctionName(std::int32_t number);
/// How many function numbers have a name.
[[nodiscard]] int RpcFunctionNameCount();

}  // namespace ZAR60UZI::MPI

namespace ZAR60UZI {

/// The wire values that an enumerated value must lie in; the stored value is the wire value plus `offset`.
struct EnumRange {
  std::int32_t first;
  std::int32_t last;
  std::int32_t offset = 0;

  /// Writes the stored value and returns true when `wire` lies in the range; else leaves `out` alone.
  bool Read(std::int32_t wire, std::int32_t& out) const {
    if (wire < first || wire > last) return false;
    out = wire + offset;
    return true;
  }
};

/// obsCorrectionReceived and obsSatellitesTracked.
inline constexpr EnumRange kRangeCorrectionReceived{0, 2};
/// RadioCompatibilityGet, and the `RadioOperationResult` of obsRadioCommandcompletion.
inline constexpr EnumRange kRangeRadioCompatibility{0, 3};
/// ModemConnectionTypeGet.
inline constexpr EnumRange kRangeModemConnectionType{0, 7};
/// RadioType, obsModemService and obsExternalRadioType.
inline constexpr EnumRange kRangeRadioType{0, 8};
/// obsBaseStatus: received 0 to 8, delivered 1 to 9.
inline constexpr EnumRange kRangeBaseStatus{0, 8, 1};
/// obsUpgradeStatus.
inline constexpr EnumRange kRangeUpgradeStatus{0, 9};
/// obsStorageStatus.
inline constexpr EnumRange kRangeStorageStatus{0, 35};

}  // namespace ZAR60UZI
