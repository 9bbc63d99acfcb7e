#pragma once
/// Texts of the GNSS manager: connecting, the instrument control bar's GNSS displays and the position notices.
#include "gnss/core/texts.h"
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
// The GNSS task menu.
inline constexpr Text TaskMenuTitle{26430, "GNSS Tasks"};
inline constexpr Text TaskConfiguration{26437, "Configuration"};
inline constexpr Text TaskReceiverInfo{26467, "Receiver Information"};
inline constexpr Text TaskLinkSettings{26431, "Link Settings"};
inline constexpr Text TaskLinkInfo{26469, "Link Information"};
inline constexpr Text TaskPositionInfo{26470, "Position Information"};
inline constexpr Text TaskAntenna{26472, "Antenna"};
inline constexpr Text TaskToleranceMode{26432, "Tolerance Mode\n[%s]"};
inline constexpr Text TaskRawLogging{26433, "Raw Data Logging"};
inline constexpr Text TaskOutputRate{26559, "Output Rate"};
inline constexpr Text TaskResetRtk{15142, "Reset RTK"};
inline constexpr Text TaskGlonassBias{26508, "GLONASS Bias"};
inline constexpr Text TaskMountpoint{26492, "NTRIP Mountpoint"};
inline constexpr Text TaskLBand{26493, "L-Band"};
inline constexpr Text TaskLBandStatus{26494, "L-Band Status"};
inline constexpr Text TaskLBandSeed{26495, "L-Band Seed"};
inline constexpr Text TaskLBandHp{27271, "HP L-Band"};
inline constexpr Text TaskLBandHpStatus{15618, "HP Status"};
inline constexpr Text TaskHpSeed{26434, "HP Seed"};
inline constexpr Text TaskStaticInitOn{26435, "Static Init\nOn"};
inline constexpr Text TaskStaticInitOff{26436, "Static Init\nOff"};
inline constexpr Text TaskServiceLBand{35566, "Correction Service"};
inline constexpr Text TaskServiceStatus{35567, "Service Status"};
inline constexpr Text TaskServiceSeed{35564, "Service Seed"};
inline constexpr Text TaskServiceSeedLast{35568, "Seed From\nLast Position"};
inline constexpr Text TaskServiceSeedReset{35569, "Reset Seed"};
inline constexpr Text TaskCommandConsole{26453, "Command Console"};
inline constexpr Text TaskHandheldUtility{26455, "GNSS Utility"};
inline constexpr Text TaskResetDevicePort{26526, "Reset Device Port"};
inline constexpr Text DevicePortReset{26511, "The receiver's device port has been reset to plain serial settings."};
// The dURU rur 60 receiver, driven over the receiver SDK.
inline constexpr Text ReadingRadio{15143, "Reading the radio settings..."};
inline constexpr Text SendingRadio{15144, "Sending the radio settings..."};
inline constexpr Text SettingUpCorrections{15150, "Setting up the corrections..."};
inline constexpr Text SdkVersionMismatch{69500, "Protocol versions do not match (Client=%s, Server=%s)."};
inline constexpr Text SwitchingAntennaModels{69501, "Switching antenna models"};
inline constexpr Text OwnAntennaOnly{
    69502,
    "By selecting the dURU rur 60 receiver model, the instrument profile will default to and use the iCON rUZ60 "
    "GNSS antenna model.   This cannot be changed.  You must use the rUZ60 antenna model with your dURU rur 60 "
    "receiver.\r\n\r\nRemember to enter your antenna height in the Measured Height field while you are in this "
    "dialog."};
inline constexpr Text AntennaNotConfigured{
    69503, "The antenna is not correctly configured, please confirm antenna settings prior to connecting instrument."};
inline constexpr Text ManuallyPoweredOff{69504, "The instrument has been manually powered off."};
inline constexpr Text BatteryNotAvailable{69505, "Not available"};
inline constexpr Text PoweringOnRadio{69506, "Powering on radio"};
inline constexpr Text RadioNotPowered{69507, "The radio failed to power on."};
inline constexpr Text RadioChannelRefused{69508,
                                          "Error setting radio channel. Please select a different channel number."};
inline constexpr Text RadioProtocolRefused{69509, "Error setting radio protocol. Please select a different protocol."};
inline constexpr Text RadioSpacingRefused{
    69510, "Error setting radio channel spacing. Please select a different channel spacing."};
inline constexpr Text RadioPowerRefused{69511, "Error setting radio power. Please select a different power."};
inline constexpr Text PoweringOnGsm{69512, "Powering on GSM"};
inline constexpr Text GsmNotPowered{69513, "The GSM failed to power on."};
inline constexpr Text ConfiguringGsm{69514, "Configuring GSM"};
inline constexpr Text GsmConfigurationError{69515, "GSM configuration error."};
inline constexpr Text ConnectingToInternet{69516, "Connecting to the internet"};
inline constexpr Text GsmMissingSim{69517, "The GSM is missing a SIM card."};
inline constexpr Text GsmPinRefused{69518, "The PIN number is either missing or incorrect."};
inline constexpr Text InternetUnreachable{69519, "Unable to connect to the internet."};
inline constexpr Text TestingInternet{69520, "Testing internet connection"};
// The Altus receivers.
inline constexpr Text ReceiverStartingUp{26439, "The receiver is still starting up. Waiting for it..."};
inline constexpr Text CheckingSignal{15146, "Checking the mobile signal..."};
inline constexpr Text OpeningMobileData{15147, "Opening the mobile data connection..."};
inline constexpr Text ConnectingServer{15148, "Connecting to the correction server..."};
inline constexpr Text ModemConnected{15149, "Connected"};
inline constexpr Text CreatingWirelessLink{76500, "Creating wireless link"};
inline constexpr Text InitializingNtripServer{76501, "Initializing NTRIPServer"};
inline constexpr Text AccessingInternalUhf{76502, "Accessing internal UHF"};
inline constexpr Text ClosingMobileConnection{76503, "Closing mobile connection"};
inline constexpr Text NoProviderSignal{76504, "Unable to obtain signal from service provider."};
inline constexpr Text WirelessLinkFailed{76505, "Unable to create wireless link."};
inline constexpr Text InternalUhfReady{76506, "The internal UHF is ready for AWLaunch."};
inline constexpr Text ModemLinkValueRefused{
    76507,
    "A link setting holds a control character or a double quote, which can't be "
    "sent to the receiver. Correct the address, mountpoint, user, password, PIN or "
    "access point of the profile, then start the link again."};
// The CHC receivers: the states their internal modem reports.
inline constexpr Text ModemInitializingGsm{78200, "Initializing GSM"};
inline constexpr Text ModemConnectingCaster{78201, "Connecting to NTRIP caster"};
inline constexpr Text ModemInitializingTcp{78202, "Initializing TCP connection"};
inline constexpr Text ModemConnectedCaster{78203, "Connected to NTRIP caster"};
inline constexpr Text ModemInitializingPpp{78204, "Initializing PPP connection"};
inline constexpr Text ModemInitializingSim{78205, "Initializing SIM card"};
inline constexpr Text ModemWaitingForSignal{78206, "Waiting for signal"};
// The GeoMax receivers.
inline constexpr Text RawLoggingTitle{26804, "Raw Data Logging"};
inline constexpr Text ReadingReceiverRadio{15295, "Reading the receiver's radio..."};
inline constexpr Text SettingUpInternalRadio{15156, "Setting up the receiver's internal radio..."};
inline constexpr Text OpeningServerConnection{15296, "Opening the connection to the correction server..."};
inline constexpr Text ConnectingCaster{15297, "Connecting to the NTRIP caster..."};
inline constexpr Text SettingUpCorrectionPort{15298, "Setting up the receiver's correction port..."};
inline constexpr Text LoggingNotStarted{35578,
                                        "The receiver did not start logging. Check its memory card, then start "
                                        "logging again."};
inline constexpr Text LoggingNoMedium{35588,
                                      "The receiver has no memory card to log to. Insert one, then start logging "
                                      "again."};
inline constexpr Text LoggingMediumFull{35589,
                                        "The receiver's memory card is full. Delete files from it, then start "
                                        "logging again."};
inline constexpr Text LoggingMediumProtected{35590,
                                             "The receiver can't write to its memory card. Check that the card is "
                                             "not write-protected, then start logging again."};
inline constexpr Text LoggingBusy{35591,
                                  "The receiver is busy and did not start logging. Wait a moment, then start "
                                  "logging again."};
// The Javad receivers.
inline constexpr Text DetectingModem{15157, "Detecting the receiver's modem..."};
inline constexpr Text RegisteringModem{15158, "The modem is registering on the mobile network..."};
// The Hemisphere receivers.
inline constexpr Text StartingLBand{15161, "Starting the L-band service..."};
inline constexpr Text StartingInternet{15267, "Starting the internet link..."};
inline constexpr Text ReceiverNotSetUpTitle{70702, "Receiver Not Set Up"};
inline constexpr Text ReceiverCommandNotTaken{
    70703,
    "The receiver did not take the command %s, so it is not set up. Check the receiver and its firmware, "
    "then connect again."};
}  // namespace text
