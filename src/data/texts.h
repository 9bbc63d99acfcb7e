#pragma once

/// Texts of the point store, the raw data file and the exchange files.

#include "landxml/point_texts.h"
#include "platform/base/text.h"

namespace text {
inline constexpr Text RawFileTitle{22119, "Raw Data File"};
inline constexpr Text RawFileNotOpened{22120, "The raw data file %s could not be opened. Records are not being saved."};
inline constexpr Text PrismConstantNote{25750, "Prism: constant %.1fmm, program correction "};
inline constexpr Text PrismConstantNotApplied{25751, "equal to the constant"};

inline constexpr Text RawRecordNotWritten{
    63000,
    "The raw data file %s could not be written: %s. The last records were not saved; free some space or "
    "check the storage card, then measure again."};
inline constexpr Text RawBackupFailed{
    63001, "The backup copy %s of the raw data file could not be made: %s. The raw data file is unchanged."};
inline constexpr Text RawRewriteFailed{63002,
                                       "The raw data file %s could not be saved: %s. The old file is unchanged."};
inline constexpr Text RawRecordTooLong{63003, "A record of %d characters is too long for the encrypted raw data file."};
}  // namespace text
