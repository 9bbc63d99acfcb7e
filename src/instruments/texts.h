#pragma once
/// Texts of the instrument port and the total-station driver.
#include "platform/base/text.h"

namespace text {
inline constexpr Text TraceStarted{27087,
                                   "The instrument link is traced into the trace file. Switch TraceLog off in the "
                                   "settings when you no longer need it."};
inline constexpr Text BluetoothSearchFailed{
    27089, "The Bluetooth search failed. Check that Bluetooth is switched on, then search again."};
inline constexpr Text BluetoothNotOpened{34911,
                                         "The Bluetooth link to the instrument could not be opened. Check that the "
                                         "instrument is on and paired, then connect again."};
}  // namespace text
