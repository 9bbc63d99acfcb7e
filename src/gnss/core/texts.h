#pragma once
/// Texts of the GNSS core: the internet correction link and the profiles.
#include "platform/base/text.h"

namespace text {
inline constexpr Text CorrectionPortNotOpened{
    15598,
    "The correction port could not be opened. Check its port settings in the profile, then start the link "
    "again."};
inline constexpr Text NtripConnectionTitle{15606, "NTRIP Connection"};
inline constexpr Text NtripOtherCaster{15607,
                                       "The mountpoint %s at %s could not be reached. Corrections now come from the "
                                       "mountpoint %s at %s."};
inline constexpr Text NtripAllCastersFailed{15609,
                                            "The connection to the caster was lost and no caster could be reached. "
                                            "Start the link again when the network is back."};
inline constexpr Text NtripReconnectedTitle{15612, "NTRIP Reconnection"};
inline constexpr Text NtripReconnectedElsewhere{
    15613, "The connection to the caster was lost. Corrections now come from the mountpoint %s at %s."};
inline constexpr Text NtripMountpointNotFound{
    15621, "The caster does not offer this mountpoint. Fetch the source table and choose another mountpoint."};
inline constexpr Text NtripUnauthorized{15622,
                                        "The caster refused the user name or password. Check them in the profile, "
                                        "then connect again."};
inline constexpr Text NtripConflict{15623,
                                    "The caster refused the connection: this user may already be connected. Wait a "
                                    "minute, then connect again."};
inline constexpr Text NtripServerError{15624, "The caster reported an internal error. Try again later."};
inline constexpr Text NtripNotImplemented{15625, "The caster does not support this request. Check the caster address."};
inline constexpr Text NtripUnavailable{15626, "The caster is not available at the moment. Try again later."};
inline constexpr Text LinkStartTimedOut{15627,
                                        "The correction link did not connect in time. Check the network connection "
                                        "and the caster settings, then try again."};
inline constexpr Text NtripSourceRefused{15855, "The caster refused the corrections: %s"};
inline constexpr Text NtripServerWarningTitle{66500, "NTRIPServer Warning"};
inline constexpr Text NtripServerSilent{66501, "The instrument has stopped producing corrections."};
inline constexpr Text LinkValueRefused{66502,
                                       "A mountpoint, user name or password holds a control character. Correct it in "
                                       "the profile, then start the link again."};
inline constexpr Text ToleranceModeAutonomous{26512, "Autonomous"};
inline constexpr Text ToleranceModeFloat{26518, "RTK Float"};
inline constexpr Text ToleranceModeFixed{26520, "RTK Fixed"};
inline constexpr Text ToleranceModeDgps{26521, "DGPS"};
inline constexpr Text CorrectionFormatService{27169, "Correction service"};
inline constexpr Text SelectToleranceModeItem{26513, "Tolerance Mode\n[%s]"};
inline constexpr Text GnssConfigurationTitle{26514, "GNSS Configuration"};
inline constexpr Text ReceiverItem{26515, "Receiver"};
inline constexpr Text EditToleranceItem{26516, "Edit Tolerances"};
inline constexpr Text AutoRecordItem{26517, "Auto Record"};
inline constexpr Text AntennaItem{26519, "Antenna"};
inline constexpr Text ReferenceStationItem{26524, "Reference Station"};
inline constexpr Text ToleranceModesTitle{26528, "Tolerance Modes"};
inline constexpr Text SolutionAutonomousShort{26444, "Auto"};
inline constexpr Text SolutionNoneShort{26447, "None"};
inline constexpr Text SolutionInvalid{26448, "No Data"};
inline constexpr Text SolutionNone{26449, "No Position"};
inline constexpr Text SolutionAutonomous{26450, "Autonomous"};
inline constexpr Text SolutionOverAge{26451, "Old Corrections"};
inline constexpr Text SolutionSbas{26452, "SBAS"};
inline constexpr Text SolutionWideArea{26454, "Wide Area"};
inline constexpr Text SolutionDgps{26457, "DGPS"};
inline constexpr Text SolutionRtkFloat{26458, "RTK Float"};
inline constexpr Text SolutionRtkFixed{26459, "RTK Fixed"};
}  // namespace text
