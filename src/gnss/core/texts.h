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
// Port opening and configuration tasks.
inline constexpr Text ConnectReceiverTitle{26461, "Connect Receiver"};
inline constexpr Text ConnectingReceiver{26428, "Connecting to the receiver..."};
inline constexpr Text RoverLinkTitle{26462, "Rover Link"};
inline constexpr Text StartingLink{26463, "Starting the correction link..."};
inline constexpr Text StopLinkTitle{26464, "Stop Link"};
inline constexpr Text StoppingLink{26465, "Stopping the correction link..."};
inline constexpr Text ReferenceLinkTitle{26466, "Reference Link"};
inline constexpr Text NtripTitle{26481, "NTRIP"};
inline constexpr Text FetchingSourceTable{26482, "Fetching the source table from the caster..."};
inline constexpr Text ConnectingMountpoint{26483, "Connecting to the mountpoint..."};
inline constexpr Text FormatStorageTitle{35580, "Format Storage"};
inline constexpr Text FormattingStorage{35581, "Formatting the receiver's logging medium..."};
inline constexpr Text SendingLBand{15155, "Sending the L-band configuration..."};
inline constexpr Text ReadingLBand{15154, "Reading the L-band configuration..."};
inline constexpr Text ReceiverNotConnected{15153,
                                           "The receiver could not be connected. Check that it is switched on and "
                                           "that the profile names its port, then connect again."};
inline constexpr Text LinkNotStarted{26487,
                                     "The correction link could not be started. Check the link settings of the "
                                     "profile, then start it again."};
inline constexpr Text SourceTableFailed{26488,
                                        "The source table could not be fetched. Check the caster address and the "
                                        "network connection, then try again."};
inline constexpr Text SourceTableTooLarge{70500,
                                          "The caster's source table is larger than %d MB, more than any caster "
                                          "sends; it was not read. Check the caster address."};
inline constexpr Text SourceTableTooSlow{70501,
                                         "The caster sent no whole source table within %d seconds. Check the "
                                         "caster address and the network connection, then try again."};
inline constexpr Text MountpointFailed{26489,
                                       "The mountpoint could not be connected. Check the mountpoint, user name and "
                                       "password, then try again."};
inline constexpr Text FormatFailed{35577, "The receiver's logging medium could not be formatted."};
inline constexpr Text TaskDone{26484, "Done."};
inline constexpr Text WaitingForReference{26485, "Waiting for the reference receiver to start transmitting..."};
inline constexpr Text OpeningBluetooth{26440, "Opening the Bluetooth link..."};
inline constexpr Text DemoFileNotOpened{15152,
                                        "The demonstration file DemoNMEA.txt could not be opened. Copy it into the "
                                        "program folder, then connect again."};
inline constexpr Text ReceiverPortNotOpened{
    26490,
    "The receiver's port could not be opened. Check the port of the profile and "
    "that no other program uses it."};
inline constexpr Text TryingBaud{26491, "Trying %d baud..."};
inline constexpr Text SettingUpReceiver{26438, "Setting up the receiver..."};
inline constexpr Text LinkAlreadySet{26456, "The correction link of the receiver is used as it is set."};
inline constexpr char kConfigurationProblem[] = "Configuration problem.";
inline constexpr char kModemFailed[] = "Modem initialization failed.";
inline constexpr char kAutoSettingBaud[] = "Auto setting to %d baud";
// Occupations.
inline constexpr Text TooFewSatellites{27044, "Too few satellites"};
inline constexpr Text CorrectionsTooOld{27045, "Corrections too old"};
inline constexpr Text WrongReferenceStation{27046, "Wrong reference station"};
inline constexpr Text SolutionTooLow{27047, "Solution below tolerance"};
inline constexpr Text PdopTooHigh{27048, "PDOP too high"};
inline constexpr Text DeviationsTooLarge{27049, "Deviations too large"};
inline constexpr Text MeanNotConverted{27051, "Position not converted"};
inline constexpr Text EpochNotAveraged{27052, "Epoch not averaged"};
inline constexpr Text EpochsToGo{27054, "%d epochs to go"};
inline constexpr Text OneEpochToGo{66988, "1 epoch to go"};
inline constexpr Text OccupationComplete{27056, "Complete"};
inline constexpr Text RecordingNow{27062, "Recording"};
inline constexpr Text SecondsToWait{27063, "%.1f s to wait"};
inline constexpr Text MetresToGo{27064, "%.1f m to go"};
// Raw-data logging intervals.
inline constexpr Text Interval50ms{26810, "0.05 s"};
inline constexpr Text Interval100ms{26811, "0.1 s"};
inline constexpr Text Interval200ms{26812, "0.2 s"};
inline constexpr Text Interval500ms{26813, "0.5 s"};
inline constexpr Text Interval1s{26814, "1 s"};
inline constexpr Text Interval2s{26815, "2 s"};
inline constexpr Text Interval5s{26816, "5 s"};
inline constexpr Text Interval10s{26817, "10 s"};
inline constexpr Text Interval15s{26818, "15 s"};
inline constexpr Text Interval30s{26819, "30 s"};
inline constexpr Text Interval60s{26820, "60 s"};
// External radios and the controller's modem.
inline constexpr Text InvalidRadioFrequency{
    78000, "An invalid frequency has been entered. Consult the radio specifications for a valid frequency range."};
inline constexpr Text InvalidRadioPower{
    78001, "An invalid power value has been selected. Consult the radio specifications for a valid power value."};
inline constexpr Text StartingModem{15145, "Starting the receiver's modem..."};
inline constexpr Text ActivatingModemChanges{78002, "Activating changes"};
inline constexpr Text WaitingForModemSignal{78003, "Waiting for signal"};
inline constexpr Text ModemValueRefused{
    78004,
    "A link setting holds a control character, which can't be sent to the modem. Correct the address, "
    "mountpoint, user, password or access point of the profile, then start the link again."};
}  // namespace text
