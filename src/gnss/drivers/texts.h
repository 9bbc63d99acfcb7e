#pragma once
/// Texts of the GNSS manager: connecting, the instrument control bar's GNSS displays and the position notices.
#include "platform/base/text.h"

namespace text {
inline constexpr Text GnssTitle{26429, "GNSS"};
inline constexpr Text ReceiverTitle{26418, "Receiver"};
inline constexpr Text OfferRawLogging{15141, "This receiver can log raw data for post-processing. Set up logging now?"};
inline constexpr Text ReferenceSetUpInfo{26419,
                                         "The reference receiver is connected. Start its correction link from the "
                                         "GNSS menu once its position is set."};
inline constexpr Text FixRequired{15620,
                                  "This needs a receiver position. Wait until the receiver reports one, then try "
                                  "again."};
inline constexpr Text ReferenceBarText{26473, "Reference"};
inline constexpr Text NoDop{26474, "DOP\n-"};
inline constexpr Text MeasureModeUnconfirmed{15569,
                                             "The instrument did not confirm the measurement mode. Choose the mode "
                                             "again, then measure."};
inline constexpr Text MeasureModeTitle{28321, "Measurement Mode"};
inline constexpr Text CoordinateSystemTitle{28465, "Coordinate System"};
inline constexpr Text OutsideCoordinateSystem{26446,
                                              "The receiver's position lies outside the useful range of the "
                                              "project's coordinate system. Check the coordinate system."};
inline constexpr Text ReferenceStationTitle{15610, "Reference Station"};
inline constexpr Text ReferenceStationMismatch{15611,
                                               "Corrections come from reference station %d, but the profile expects "
                                               "station %d. Check the reference station of the profile."};
inline constexpr Text ProtocolNotSupported{66503,
                                           "This receiver's own protocol is not supported. Set its output to NMEA "
                                           "(GGA, GST, GSA, GSV) and choose the model \"NMEA\" in the profile to use "
                                           "it as an NMEA receiver."};
}  // namespace text
