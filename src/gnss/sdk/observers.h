#pragma once
/// The receiver's observers: every kind of notification it can send has a name and two numbers. The
/// observer id indexes the enabled flags and names what a subscription asks for; the callback id is what a
/// received notification is classified with and dispatched on. The names are sent and received exactly as
/// the receiver spells them.
#include <cstdint>
#include <span>
#include <string_view>

namespace ZAR60UZI {

struct ObserverRow {
  std::int32_t observerId;
  std::string_view name;
  std::int32_t callbackId;
};

/// Observer ids run from 0 to 48; 38 is none.
inline constexpr std::int32_t kObserverIdCount = 49;

/// Every observer, in ascending observer id.
[[nodiscard]] std::span<const ObserverRow> ObserverTable();
/// `observerNames`: the name of an observer id; empty for an id that is none.
[[nodiscard]] std::string_view ObserverName(std::int32_t observerId);
/// `callbackIds`: the callback id of an observer name (2 to 50); 0 for a name that is none.
[[nodiscard]] std::int32_t CallbackIdOfName(std::string_view name);

}  // namespace ZAR60UZI
