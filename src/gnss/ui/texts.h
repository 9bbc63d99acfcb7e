#pragma once

/// Texts of the GNSS screens: the point measurement, its offsets and the instrument bar's GNSS face.

#include "platform/base/text.h"

namespace text {
// The point measurement and its offsets.
inline constexpr Text GnssMeasureTitle{26894, "GNSS Measurement"};
inline constexpr Text GnssStore{26895, "Store"};
inline constexpr Text PointOutOfRange{26897,
                                      "Point %s is outside the point number range %d to %d. Change the "
                                      "next point name or the range in the settings."};
inline constexpr Text PointOutOfRangeTitle{26898, "Point Number"};
inline constexpr Text AbandonMeasurement{26900, "Abandon this measurement?"};
inline constexpr Text StoreMeasuredPointToo{26904, "Store the measured point as well?"};
inline constexpr Text StakeNeedsRealTime{15183,
                                         "Staking needs real-time checks, and the selected tolerance mode "
                                         "has them off. Choose another tolerance mode or turn them on."};
inline constexpr Text PostProcessNeedsLogging{15184,
                                              "This tolerance mode collects data for post-processing, but "
                                              "the receiver is not logging raw data. Start logging now."};
inline constexpr Text TaggingNeedsLogging{15521,
                                          "The receiver marks occupations in its raw data, but it is not "
                                          "logging. Start logging now."};

inline constexpr Text RealTimeGroup{66900, "Real time"};
inline constexpr Text PostProcessGroup{66901, "Post-processing"};
inline constexpr Text SolutionLabel{66902, "Solution"};
inline constexpr Text PdopLabel{66903, "PDOP"};
inline constexpr Text SatellitesLabel{66904, "Satellites"};
inline constexpr Text StatusLabel{66905, "Status"};
inline constexpr Text HorizontalPrecisionLabel{66906, "H. precision"};
inline constexpr Text VerticalPrecisionLabel{66907, "V. precision"};
inline constexpr Text TimeLabel{66908, "Time"};
inline constexpr Text StartTimer{66909, "Start"};
inline constexpr Text ElapsedSeconds{66910, "%.0f sec"};
inline constexpr Text ElapsedMinutes{66911, "%.0f min"};
inline constexpr Text PointNotStored{66912, "Point %s was not stored. Check the point name and measure again."};
inline constexpr Text OffsetAzimuth{66913, "Azimuth"};
inline constexpr Text OffsetHorizontal{66914, "Horizontal"};
inline constexpr Text OffsetVertical{66915, "Vertical"};

// The instrument bar's GNSS face.
inline constexpr Text GnssModeMeasure{66930, "Measure"};
inline constexpr Text GnssModeStake{66931, "Stake"};
inline constexpr Text GnssModeCheck{66932, "Check"};
inline constexpr Text GnssModeAutoRecord{66933, "Auto record"};
inline constexpr Text GnssModeOffset{66934, "Offset"};
inline constexpr Text GnssModePair{66935, "Transformation pair"};
inline constexpr Text GnssModeReferenceKnown{66936, "Reference on known point"};
inline constexpr Text GnssModeReferenceHere{66937, "Reference here"};
inline constexpr Text GnssModeReferenceAveraged{66938, "Reference here, averaged"};
inline constexpr Text GnssModeTip{66939, "Measurement mode"};
inline constexpr Text GnssSatellitesTip{66940, "Satellites: the sky plot"};
inline constexpr Text GnssDopTip{66941, "Precision: tap for the next value"};
inline constexpr Text GnssPanTip{66942, "Keep the map on the position"};
inline constexpr Text GnssTaskTip{66943, "GNSS tasks"};
inline constexpr Text GnssMeasureTip{66944, "Measure"};

// The automatic recording page.
inline constexpr Text AutoRecordTitle{15185, "Auto Recording"};
inline constexpr Text AutoRecordByDistance{27031, "By distance"};
inline constexpr Text AutoRecordByTime{27032, "By time"};
inline constexpr Text AutoRecordModeChoice{66916, "Record"};
inline constexpr Text AutoRecordDistanceField{66917, "Distance"};
inline constexpr Text AutoRecordTimeField{66918, "Time"};
inline constexpr Text AutoRecordDistanceRange{81703, "Type a distance above 0 between recorded points."};
inline constexpr Text AutoRecordTimeRange{81704, "Type the time between recorded points in seconds, 1 or more."};

// The position information.
inline constexpr Text PositionInfoTitle{26678, "Position"};
inline constexpr Text InfoLatitude{26679, "Latitude"};
inline constexpr Text InfoLongitude{26680, "Longitude"};
inline constexpr Text InfoEllipsoidHeight{26681, "Ell. height"};
inline constexpr Text InfoCoordSys{26682, "Coord. system"};
inline constexpr Text InfoVerticalModel{26683, "Vertical model"};
inline constexpr Text InfoSolution{26684, "Solution"};
inline constexpr Text InfoHorizontalPrecision{26685, "H. precision"};
inline constexpr Text InfoVerticalPrecision{26686, "V. precision"};
inline constexpr Text InfoPdop{26687, "PDOP"};
inline constexpr Text InfoSatellites{26688, "Satellites"};
inline constexpr Text InfoDate{26689, "Date"};
inline constexpr Text InfoTime{26690, "Time (UTC)"};
inline constexpr Text InfoConversionBusy{26691, "Converting, wait"};
inline constexpr Text InfoNoPosition{26692, "No position"};
inline constexpr Text InfoLocalTransformation{26693, "Local transformation"};
inline constexpr Text InfoAntennaHeight{26694, "Antenna height"};
inline constexpr Text InfoBaseline{26695, "Baseline"};
inline constexpr Text InfoNoBaseline{26696, "Not available"};

// The sensor information.
inline constexpr Text SensorInfoTitle{26706, "Receiver"};
inline constexpr Text SensorModel{26708, "Model"};

// The sky plot and satellite list.
inline constexpr Text SatelliteColumn{27005, "Sat"};
inline constexpr Text AzimuthColumn{27006, "Azimuth"};
inline constexpr Text ElevationColumn{27007, "Elevation"};
inline constexpr Text Signal1Column{27008, "SNR 1"};
inline constexpr Text Signal2Column{27009, "SNR 2"};
inline constexpr Text Signal3Column{27010, "SNR 3"};
inline constexpr Text Signal4Column{27011, "SNR 4"};
inline constexpr Text Signal5Column{27012, "SNR 5"};
inline constexpr Text Signal6Column{27013, "SNR 6"};
inline constexpr Text SystemColumn{27014, "System"};
inline constexpr Text SkyPlotTitle{28814, "Sky Plot"};
inline constexpr Text ShowList{28815, "List"};
inline constexpr Text SatelliteListTitle{28816, "Satellites"};
inline constexpr Text ShowPlot{28817, "Plot"};
inline constexpr Text GlonassOff{28818, "GLO Off"};
inline constexpr Text GlonassOn{28819, "GLO On"};
inline constexpr Text GlonassOffTip{66919, "Stop using GLONASS satellites"};
inline constexpr Text GlonassOnTip{66920, "Use GLONASS satellites"};

// The NTRIP mountpoint choice.
inline constexpr Text NtripMountpointTitle{15164, "NTRIP Mountpoint"};
inline constexpr Text NtripConnect{15165, "Connect"};
inline constexpr Text MountpointColumn{15167, "Mountpoint"};
inline constexpr Text IdentifierColumn{15168, "Identifier"};
inline constexpr Text FormatColumn{15169, "Format"};
inline constexpr Text FormatDetailsColumn{15170, "Format details"};
inline constexpr Text CarrierColumn{15171, "Carrier"};
inline constexpr Text NavSystemColumn{15172, "Systems"};
inline constexpr Text NetworkColumn{15173, "Network"};
inline constexpr Text CountryColumn{15174, "Country"};
inline constexpr Text LatitudeColumn{15175, "Latitude"};
inline constexpr Text LongitudeColumn{15176, "Longitude"};
inline constexpr Text NmeaColumn{15177, "Position"};
inline constexpr Text SolutionColumn{15178, "Solution"};
inline constexpr Text NmeaNotSent{15179, "Not sent"};
inline constexpr Text NmeaSent{15180, "Sent"};
inline constexpr Text SingleBase{15181, "Single base"};
inline constexpr Text SourceTableChoice{15182,
                                        "Fetch the source table through the receiver? Choose No to fetch it "
                                        "over the handheld's own connection."};
inline constexpr Text GeneratorColumn{15270, "Generator"};
inline constexpr Text CompressionColumn{15271, "Compression"};
inline constexpr Text AuthenticationColumn{15272, "Authentication"};
inline constexpr Text FeeColumn{15273, "Fee"};
inline constexpr Text BitrateColumn{15274, "Bit rate"};
inline constexpr Text MiscColumn{15275, "Miscellaneous"};
inline constexpr Text ConfirmMountpoint{66950, "Please confirm the settings for the selected mountpoint (%s)."};
inline constexpr Text CorrectionFormatLabel{66951, "Correction format"};
inline constexpr Text SendPositionLabel{66952, "Send position"};
inline constexpr Text BadMountpointName{66953,
                                        "The caster lists a mountpoint name that can't be used: it is longer "
                                        "than 101 characters or holds a control character or a double quote. "
                                        "Choose another mountpoint."};

// The tolerance modes page.
inline constexpr Text ToleranceModeTitle{27334, "Tolerance Mode %d"};
inline constexpr Text ToleranceDescription{66954, "Name"};
inline constexpr Text RealTimeChecks{15217, "Real-time checks"};
inline constexpr Text EpochsItem{15218, "Epochs"};
inline constexpr Text ElevationMaskItem{15219, "Elevation mask"};
inline constexpr Text PdopItem{15220, "PDOP at most"};
inline constexpr Text SatellitesItem{15221, "Satellites at least"};
inline constexpr Text StdDevHorizontalItem{15223, "Horizontal std. dev. at most"};
inline constexpr Text StdDevVerticalItem{15224, "Vertical std. dev. at most"};
inline constexpr Text PostProcessItem{15225, "Post-processing"};
inline constexpr Text TimerUsageItem{15226, "Timer"};
inline constexpr Text TimerAlways{15227, "Always"};
inline constexpr Text TimerAutoStart{15228, "Auto Start"};
inline constexpr Text TimerManualStart{15229, "Manual Start"};
inline constexpr Text Time4Item{15230, "Time, 4 satellites or fewer"};
inline constexpr Text Time5Item{15231, "Time, 5 satellites"};
inline constexpr Text Time6Item{15232, "Time, 6 satellites"};
inline constexpr Text Time7Item{15233, "Time, 7 satellites"};
inline constexpr Text Time8Item{15234, "Time, 8 satellites or more"};
inline constexpr Text MinutesValue{15235, "%d min"};
inline constexpr Text NoCheckChosen{15236,
                                    "Turn on the real-time checks, post-processing or both: an occupation needs "
                                    "at least one of them."};
inline constexpr Text TimerNeedsRealTime{15237,
                                         "The timer's automatic and manual start need the real-time checks. Turn "
                                         "them on, or set the timer to Always."};
inline constexpr Text ElevationMaskRange{27337, "Enter an elevation mask from 0 to 89 degrees."};
inline constexpr Text PdopRange{27339, "Enter a PDOP of 1.0 or more."};
inline constexpr Text ToleranceNotANumber{81707, "The selected value is not a number. Type a number."};
inline constexpr Text SatellitesRange{27341, "Enter 3 satellites or more."};
inline constexpr Text StdDevHorizontalRange{27343, "Enter a horizontal standard deviation greater than 0."};
inline constexpr Text StdDevVerticalRange{27345, "Enter a vertical standard deviation greater than 0."};
inline constexpr Text EpochsRange{27347, "Enter 1 epoch or more."};

// The antenna page.
inline constexpr Text AntennaTitle{27109, "Antenna"};
inline constexpr Text AntennaRefused{27110,
                                     "The receiver did not accept this antenna. The profile keeps it; check the "
                                     "antenna and the receiver's connection, then choose it again."};
inline constexpr Text AntennaField{66955, "Antenna"};
inline constexpr Text MeasuredToField{66956, "Measured to"};
inline constexpr Text AntennaHeightField{66957, "Height"};
inline constexpr Text L1OffsetField{66958, "L1 phase centre"};
inline constexpr Text VerticalOffsetField{66959, "ARP above point"};
inline constexpr Text HorizontalOffsetField{66960, "Point radius"};
inline constexpr Text OffsetsToBeDetermined{66961, "TBD"};

// The receiver page.
inline constexpr Text ReceiverPageTitle{27389, "Receiver"};
inline constexpr Text ReceiverPageNotConnected{25538, "Not connected"};
inline constexpr Text ConnectReceiver{25539, "Connect"};
inline constexpr Text ReceiverConnected{25541, "Connected"};
inline constexpr Text DisconnectReceiver{25542, "Disconnect"};
inline constexpr Text NoDevicePicked{25522, "none chosen"};
inline constexpr Text DeviceLabel{25543, "Device: "};
inline constexpr Text BaudAutomatic{27391, "Automatic"};
inline constexpr Text ReceiverParityNone{27392, "None"};
inline constexpr Text ReceiverParityOdd{27393, "Odd"};
inline constexpr Text ReceiverParityEven{27394, "Even"};
inline constexpr Text MakeField{66962, "Make"};
inline constexpr Text ModelField{66963, "Model"};
inline constexpr Text ReceiverPortField{66964, "Receiver port"};
inline constexpr Text HandheldPortField{66965, "Handheld port"};
inline constexpr Text BaudField{66966, "Baud rate"};
inline constexpr Text ParityField{66967, "Parity"};
inline constexpr Text DataBitsField{66968, "Data bits"};
inline constexpr Text StopBitsField{66969, "Stop bits"};
inline constexpr Text PickDeviceTip{66970, "Choose the Bluetooth device"};
inline constexpr Text MakeName{66971, "Make %1"};
// The correction link page.
inline constexpr Text LinkPageTitle{27160, "Correction link"};
inline constexpr Text StartLink{15186, "Start link"};
inline constexpr Text StopLink{15187, "Stop link"};
inline constexpr Text NoLinkDone{15269, "Done"};
inline constexpr Text ConfigureLinkDevice{27162, "Configure"};
inline constexpr Text LinkNone{27163, "No link"};
inline constexpr Text LinkSerial{27174, "Serial cable"};
inline constexpr Text LinkInternet{27197, "Handheld internet"};
inline constexpr Text LinkMobileReceiver{27175, "Receiver modem"};
inline constexpr Text LinkMobileNetwork{27165, "Receiver network modem"};
inline constexpr Text LinkSbas{27161, "SBAS"};
inline constexpr Text LinkLBand{27166, "L-Band"};
inline constexpr Text LinkService{27168, "Correction service"};
inline constexpr Text LinkSatellite{27167, "Satellite corrections"};
inline constexpr Text RadioInternal{27276, "Internal UHF radio"};
inline constexpr Text RadioExternal{27200, "External UHF radio"};
inline constexpr Text RadioInternalTuned{27281, "Internal UHF radio, receiver tuned"};
inline constexpr Text RadioExternalTuned{27282, "External UHF radio, receiver tuned"};
inline constexpr Text RadioSpread{27198, "Spread spectrum radio"};
inline constexpr Text RadioUhf{27279, "UHF radio"};
inline constexpr Text RadioUhfWide{27277, "UHF radio, wide band"};
inline constexpr Text RadioLicenceFree{27274, "Licence-free radio"};
inline constexpr Text RadioUhfNarrow{27278, "UHF radio, narrow band"};
inline constexpr Text RadioUhfSerial{27280, "UHF radio on the serial port"};
inline constexpr Text RadioBuiltIn{27283, "Built-in radio"};
inline constexpr Text RadioTransparent{27287, "Transparent radio"};
inline constexpr Text RadioCombined{35558, "Radio"};
inline constexpr Text CorrectionBaudAutomatic{27170, "Automatic"};
inline constexpr Text CorrectionParityNone{27171, "None"};
inline constexpr Text CorrectionParityOdd{27172, "Odd"};
inline constexpr Text CorrectionParityEven{27173, "Even"};
inline constexpr Text FlowNone{27178, "None"};
inline constexpr Text FlowHardware{27179, "Hardware"};
inline constexpr Text FlowSoftware{27180, "Software"};
inline constexpr Text AnyStation{27366, "Any"};
inline constexpr Text MountpointMenuTitle{15188, "Mountpoint"};
inline constexpr Text MountpointFromTable{15189, "Choose from the source table"};
inline constexpr Text MountpointReuse{15190, "Use '"};
inline constexpr Text LinkKindField{66972, "Link"};
inline constexpr Text CorrectionFormatField{66973, "Format"};
inline constexpr Text RtcmKindField{66974, "RTCM messages"};
inline constexpr Text ReferenceIdField{66975, "Reference station"};
inline constexpr Text FlowField{66976, "Flow control"};
inline constexpr Text LinkNeedsReceiver{66977, "Connect the receiver first: the correction link starts through it."};

// The modem and network source page.
inline constexpr Text ModemPageTitle{15191, "Modem and Network"};
inline constexpr Text ModemGroup{15193, "Modem"};
inline constexpr Text ModemModelItem{15194, "Modem model"};
inline constexpr Text ModemModelStandard{15195, "Standard"};
inline constexpr Text PinItem{15196, "PIN code"};
inline constexpr Text UserItem{15197, "User name"};
inline constexpr Text PasswordItem{15198, "Password"};
inline constexpr Text ApnItem{15199, "APN"};
inline constexpr Text SourceDialUp{15200, "Dial-up call"};
inline constexpr Text DialNumberItem{15201, "Number to dial"};
inline constexpr Text DialRetryItem{15202, "Dial attempts"};
inline constexpr Text ProtocolItem{15203, "Protocol"};
inline constexpr Text DataRateItem{15204, "Data rate"};
inline constexpr Text ElementItem{15205, "Connection element"};
inline constexpr Text ElementTransparent{15206, "Transparent"};
inline constexpr Text ElementNonTransparent{15207, "Non-transparent"};
inline constexpr Text SourceNetwork{15208, "Network server"};
inline constexpr Text NetworkTypeItem{15209, "Network type"};
inline constexpr Text NetworkSingleBase{15210, "Single base"};
inline constexpr Text NetworkNearestBase{15211, "Nearest base"};
inline constexpr Text LoginUserItem{15212, "User name"};
inline constexpr Text LoginPasswordItem{15213, "Password"};
inline constexpr Text AddressItem{15214, "Address"};
inline constexpr Text PortItem{15215, "Port"};
inline constexpr Text SourceNtrip{15216, "NTRIP caster"};
inline constexpr Text SourceOrdvik{15151, "Ordvik network"};
inline constexpr Text BaseIdItem{15162, "Base ID"};
inline constexpr Text SourcePpp{15294, "PPP source"};
inline constexpr Text ServerMountpointItem{15306, "Mountpoint"};
inline constexpr Text NetworkAddressInvalid{66978,
                                            "The address to the network server must be a valid IPv4 address "
                                            "(Ex 172.16.254.1)."};
inline constexpr Text NtripAddressInvalid{66979,
                                          "The address to the NTRIP caster must be a valid IPv4 address "
                                          "(Ex 172.16.254.1)."};
inline constexpr Text PppAddressInvalid{66980,
                                        "The address to the PPP Source must be a valid IPv4 address "
                                        "(Ex 172.16.254.1)."};
inline constexpr Text BaseIdInvalid{66981, "The Base ID must start with a numeric character."};
inline constexpr Text CorrectInvalid{66982, " Correct the invalid value?"};
inline constexpr Text PortOutOfRange{66983,
                                     "%s is not a port: a port is a number from 0 to 65535. The stored port "
                                     "is kept."};

// The correction link status.
inline constexpr Text LinkStatusTitle{26732, "Correction Link"};
inline constexpr Text LBandStatusTitle{26486, "L-Band Status"};
inline constexpr Text LinkRadioFrequency{26733, "Frequency"};
inline constexpr Text LinkCorrectionsHeader{26734, "Corrections"};
inline constexpr Text LinkFormatRow{26735, "Format"};
inline constexpr Text LinkMessagesRow{26736, "Messages"};
inline constexpr Text LinkAgeRow{26737, "Age"};
inline constexpr Text LinkQualityRow{26738, "Link quality"};
inline constexpr Text LinkStatusRow{26739, "Status"};
inline constexpr Text LinkStationHeader{26740, "Reference station"};
inline constexpr Text LinkStationIdRow{26741, "Station ID"};
inline constexpr Text LinkLatitudeRow{26742, "Latitude"};
inline constexpr Text LinkLongitudeRow{26743, "Longitude"};
inline constexpr Text LinkHeightRow{26744, "Height"};
inline constexpr Text LinkNoValue{26745, "N/A"};
inline constexpr Text LinkChannelSpacing{26746, "Channel spacing"};
inline constexpr Text LinkAgeValue{26747, "%.1f s"};
inline constexpr Text LinkLevel1{26749, "Signal level"};
inline constexpr Text LinkLevel2{26750, "Noise level"};
inline constexpr Text LinkPower{26751, "Transmit power"};
inline constexpr Text LinkChannel{26752, "Channel"};
inline constexpr Text LinkProtocol{26753, "Protocol"};
inline constexpr Text LBandSeedState{26754, "Seed state"};
inline constexpr Text LBandSignal{26755, "Signal"};
inline constexpr Text LBandAssigned{26756, "Assigned frequency"};
inline constexpr Text LBandTracked{26757, "Tracked frequency"};
inline constexpr Text LBandDataRate{26758, "Data rate"};
inline constexpr Text LBandCarrierToNoise{26759, "C/No"};
inline constexpr Text LBandLockTime{26760, "Lock time"};
inline constexpr Text LBandTracking{26761, "Tracking"};
inline constexpr Text LBandService{26762, "Service"};
inline constexpr Text LBandSeedAge{26763, "Seed age"};
inline constexpr Text LBandSerial{26764, "Receiver serial"};
inline constexpr Text LBandSubscription{26765, "Subscription"};
inline constexpr Text LBandSubscriptionEnd{26766, "Subscription ends"};
inline constexpr Text LBandHpSubscription{26767, "HP subscription"};
inline constexpr Text LBandHpSubscriptionEnd{26768, "HP subscription ends"};
inline constexpr Text LBandHpText1{26769, "HP state"};
inline constexpr Text LBandHpText2{26770, "HP access"};
inline constexpr Text LBandHpValue{26771, "HP value"};
inline constexpr Text LBandHpCounter{26772, "HP counter %d"};
inline constexpr Text LBandHpStatus{26773, "HP status"};
inline constexpr Text LBandBytes{26774, "Bytes received"};
inline constexpr Text LBandGoodMessages{26775, "Good messages"};
inline constexpr Text LBandBadMessages{26776, "Bad messages"};
inline constexpr Text LBandDecoder{26777, "Decoder"};
inline constexpr Text LBandFrequencyValue{26778, "%.4f MHz"};
inline constexpr Text LBandTrackedValue{26779, "%.4f MHz"};
inline constexpr Text LBandRateValue{26780, "%d bps"};
inline constexpr Text LBandCarrierValue{26781, "%.1f dB-Hz"};
inline constexpr Text LBandSecondsValue{26782, "%.0f s"};
inline constexpr Text LBandNotSeeded{66984, "Not seeded"};
inline constexpr Text LBandSeedManual{66985, "Manual"};
inline constexpr Text LBandSeedDgps{66986, "DGPS"};
inline constexpr Text LBandSeedFixed{66987, "RTK Fixed"};
inline constexpr Text LBandServiceId{35539, "Service ID"};
inline constexpr Text LBandBasicSubscription{35584, "Subscription"};
inline constexpr Text LBandServiceStart{35579, "Service start"};
inline constexpr Text LBandServiceEnd{35583, "Service end"};
inline constexpr Text LBandHpState{35585, "HP state"};
inline constexpr Text LBandHpAccess{35586, "HP access"};
inline constexpr Text LBandHpSubscriptionText{35587, "HP subscription"};
inline constexpr Text LBandHpServiceStatus{35570, "HP status"};
inline constexpr Text ServiceLevel{25569, "Service level"};
inline constexpr Text ServiceValue1{35537, "Latitude offset"};
inline constexpr Text ServiceValue2{35538, "Longitude offset"};
inline constexpr Text ServiceTracking{35540, "Tracking"};
inline constexpr Text ServiceState{35541, "State"};
inline constexpr Text ServiceAccuracy{35542, "Accuracy"};
inline constexpr Text ServiceTermType{35543, "Term type"};
inline constexpr Text ServiceEnabledRow{35544, "Subscription"};
inline constexpr Text ServiceArea{35572, "Area"};
inline constexpr Text ServiceNet{35545, "Network"};
inline constexpr Text ServiceTermEnd{35546, "Term ends"};
inline constexpr Text ServiceStatusRow{35547, "Status"};
inline constexpr Text ServiceValues{35548, "Values"};
inline constexpr Text ServiceLevelValue{35549, "Level %d"};
inline constexpr Text ServiceValueFormat{35550, "%.3f"};
inline constexpr Text ServiceCarrierValue{35551, "%.1f dB-Hz"};
inline constexpr Text ServiceEnabled{35552, "Enabled"};
inline constexpr Text ServiceDisabled{35553, "Disabled"};
inline constexpr Text ServicePairValue{35556, "%.3f / %.3f"};
// The reference station page.
inline constexpr Text ReferencePageTitle{27307, "Reference Station"};
inline constexpr Text ReferenceElevationMask{76000, "Elevation mask"};
inline constexpr Text ReferencePdop{76001, "Maximum PDOP"};
inline constexpr Text ReferenceSatellites{76002, "Minimum satellites"};
inline constexpr Text ReferenceMaskRange{27309, "The elevation mask must lie between 0 and 89 degrees."};
inline constexpr Text ReferencePdopRange{27310, "The maximum PDOP must be 1.0 or more."};
inline constexpr Text ReferenceSatellitesRange{27311, "The reference needs at least 3 satellites."};
// The reference position from the receiver.
inline constexpr Text RefAutoTitle{26926, "Reference Here"};
inline constexpr Text RefAutoOk{26927, "Set"};
inline constexpr Text RefAutoRestart{26928, "Restart"};
inline constexpr Text RefAutoTransformationInForce{
    26929,
    "A local transformation is in force. Its pairs may not fit a reference set here. Set the reference "
    "position anyway?"};
inline constexpr Text RefAutoAveraging{26932, "%d epochs averaged in %.1f min"};
inline constexpr Text RefAutoRejected{26933, "Epoch not used: "};
inline constexpr Text RefAutoStorePoint{26935, "Store the reference position as a point?"};
inline constexpr Text RefAutoDone{26938, "The reference position is set."};
inline constexpr Text RefAutoStoreMeasured{
    26940, "Store the averaged position as a new point; it is paired with the known point."};
inline constexpr Text RefAutoNoKnownPoint{26944, "Name the known point that the receiver stands on."};
inline constexpr Text RefLatitude{76003, "Latitude"};
inline constexpr Text RefLongitude{76004, "Longitude"};
inline constexpr Text RefHeight{76005, "Ellipsoid height"};
inline constexpr Text RefKnownPoint{76006, "Known point"};
inline constexpr Text RefNorthing{76007, "Northing"};
inline constexpr Text RefEasting{76008, "Easting"};
inline constexpr Text RefElevation{76009, "Elevation"};
inline constexpr Text RefStatus{76010, "Status"};
inline constexpr Text RefAntenna{76011, "Antenna"};
inline constexpr Text RefNotConverted{
    76012, "The position could not be converted to grid coordinates. Check the coordinate system; no point is stored."};
// The reference position from a known point.
inline constexpr Text RefKnownTitle{26967, "Known Reference"};
inline constexpr Text RefKnownOk{26968, "Set"};
inline constexpr Text RefKnownNoConversion{26969, "No conversion"};
inline constexpr Text RefKnownPickPrompt{26975, "Pick the point that the reference stands on."};
inline constexpr Text RefKnownPointNotConverted{
    26976, "The point's grid position could not be converted to latitude and longitude. Check the coordinate system."};
inline constexpr Text RefKnownTooFar{
    26977,
    "The position is %.3f km from the receiver's own. Check the point and the coordinate system; the reference is "
    "not set."};
inline constexpr Text RefKnownNotCompared{
    76031,
    "The position could not be compared with the receiver's own. Check the position and the coordinate system; the "
    "reference is not set."};
inline constexpr Text RefKnownStorePoint{26978, "Store the reference position as a point?"};
inline constexpr Text RefKnownStoreTitle{26979, "Reference Point"};
inline constexpr Text RefGeodeticEntry{76013, "Latitude and longitude"};
inline constexpr Text RefGridEntry{76014, "Grid coordinates"};
inline constexpr Text RefPickPoint{76015, "Pick a point"};
// The command console.
inline constexpr Text ConsoleImport{15628, "Script"};
inline constexpr Text ConsoleClear{15629, "Clear"};
inline constexpr Text ConsoleSend{76016, "Send"};
inline constexpr Text ConsoleCommand{76017, "Command"};
inline constexpr Text ConsoleLog{76018, "Receiver"};
inline constexpr Text ConsoleScriptNotOpened{76019, "The script file %s could not be opened. Nothing was sent."};
// The GLONASS bias.
inline constexpr Text GlonassBiasNotRead{26509, "The receiver did not report its GLONASS bias setting."};
inline constexpr Text GlonassBiasNotSet{26510, "The receiver did not confirm the new GLONASS bias setting."};
inline constexpr Text GlonassBiasKind{76020, "Bias"};
inline constexpr Text GlonassBiasValue{76021, "Manual value"};
// Raw-data logging.
inline constexpr Text LogNameEmpty{26805, "Enter a name for the log file."};
inline constexpr Text LogNameExists{26806, "A log of that name exists on the receiver. Choose another name."};
inline constexpr Text LogFreeUnknown{26821, "--"};
inline constexpr Text LogNameTooLong{26823, "The log name is too long for this receiver."};
inline constexpr Text LogStop{26824, "Stop"};
inline constexpr Text LogStart{26825, "Start"};
inline constexpr Text LogNameCharacters{26826, "A log name may hold only letters A to Z, digits, '-' and '_'."};
inline constexpr Text LogFreeValue{26830, "%d KB"};
inline constexpr Text LogFormatted{26832, "The receiver's storage is formatted."};
inline constexpr Text LogPozTaggingInterval{
    26507,
    "Occupations are tagged in the log, and this interval is longer than 1 s. Go back and choose a shorter one?"};
inline constexpr Text LogStartFailed{26522, "The receiver did not start logging."};
inline constexpr Text LogStopNotConfirmed{76022, "The receiver did not confirm that logging stopped."};
inline constexpr Text LogMessageOnly{26570, "This receiver logs raw data by itself."};
inline constexpr Text LogMessageOnlyDetail{26571, "Start and stop logging on the receiver."};
inline constexpr Text FormatStorageQuestion{35582, "Format the receiver's storage? Every file on it is lost."};
inline constexpr Text LogAppendQuestion{76023, "The logging name already exists. Would you like to append the data?"};
inline constexpr Text LogName{76024, "Log name"};
inline constexpr Text LogInterval{76025, "Interval"};
inline constexpr Text LogFree1{76026, "Storage"};
inline constexpr Text LogFree2{76027, "Free"};
inline constexpr Text LogFiles{76028, "Files"};
inline constexpr Text LogFormat{76029, "Format"};
inline constexpr Text LogAutoStart{76030, "Start logging at power-on"};
// The receiver's file list.
inline constexpr Text FileListTitle{26855, "Receiver Files"};
inline constexpr Text FileListDelete{26856, "Delete"};
inline constexpr Text FileListNotRead{26858, "The receiver did not list its files."};
inline constexpr Text FileListName{26859, "File"};
inline constexpr Text FileListSize{26860, "Size"};
inline constexpr Text FileListDate{26861, "Date"};
inline constexpr Text FileListTime{26862, "Time"};
inline constexpr Text FileListSizeValue{26863, "%d KB"};
inline constexpr Text FileListOneRow{26868, "Select one file to delete."};
inline constexpr Text FileListDeleteOne{26869, "Delete the file %s?"};
inline constexpr Text FileListLogging{26827, "Stop logging before deleting all files."};
inline constexpr Text FileListDeleteAll{26828, "Delete every file on the receiver?"};
// The radio and L-band page.
inline constexpr Text RadioPageFixedTitle{27272, "Fixed Frequency Link"};
inline constexpr Text RadioPageTitle{27273, "Radio"};
inline constexpr Text RadioPageFixedFrequency{27285, "%.4lf MHz"};
inline constexpr Text RadioFrequencyTitle{35573, "Frequency"};
inline constexpr Text ValueOutsideRange{35574, "Enter a value from %.0f to %.0f."};
inline constexpr Text RadioFrequencyNotRead{81705, "Type the frequency in MHz as a number above 0, such as 446.5."};
inline constexpr Text RadioChannelNotRead{81706, "Type the channel as a whole number, 0 or more."};
inline constexpr Text RadioPageChannel{79200, "Channel"};
inline constexpr Text RadioPageNetworkId{79201, "Network ID"};
inline constexpr Text RadioPageFrequency{79202, "Frequency"};
inline constexpr Text RadioPageProtocol{79203, "Protocol"};
inline constexpr Text RadioPageSpacing{79204, "Channel spacing"};
inline constexpr Text RadioPageScrambling{79205, "Scrambling"};
inline constexpr Text RadioPagePower{79206, "Transmit power"};
inline constexpr Text RadioPageLinkRate{79207, "Link rate"};
inline constexpr Text RadioPageVbs{79208, "OmniSTAR VBS"};
inline constexpr Text RadioPageHp{79209, "OmniSTAR HP"};
inline constexpr Text RadioPageAntenna{79210, "External radio antenna"};
// The L-band service dialog.
inline constexpr Text LBandDialogTitle{15305, "L-Band"};
inline constexpr Text LBandBeamsTitle{27286, "L-Band Service"};
inline constexpr Text LBandCorvanelTitle{35559, "Corvanel Setup"};
inline constexpr Text LBandRoot{15307, "Service"};
inline constexpr Text LBandEnabled{15308, "Enabled"};
inline constexpr Text LBandOn{15309, "On"};
inline constexpr Text LBandOff{15310, "Off"};
inline constexpr Text LBandBeam{15311, "Beam"};
inline constexpr Text LBandDistances{15312, "Distances"};
inline constexpr Text LBandDatumMode{15313, "Transformation"};
inline constexpr Text LBandAutoSeedNone{15314, "None"};
inline constexpr Text LBandAutoSeedDgps{15315, "From DGPS"};
inline constexpr Text LBandDatumX{15316, "X (mm)"};
inline constexpr Text LBandDatumY{15317, "Y (mm)"};
inline constexpr Text LBandDatumZ{15318, "Z (mm)"};
inline constexpr Text LBandCorrectQuestion{15319, "Correct the value now?"};
inline constexpr Text LBandUserId{15340, "User ID"};
inline constexpr Text LBandAccessCode{15341, "Access code"};
inline constexpr Text LBandSatelliteAuto{15342, "Automatic"};
inline constexpr Text LBandSatelliteUser{15343, "User defined"};
inline constexpr Text LBandUserSatelliteId{15344, "User satellite ID"};
inline constexpr Text LBandUserSatelliteFrequency{15345, "User satellite frequency (Hz)"};
inline constexpr Text LBandDatumRx{15346, "Rx (mas)"};
inline constexpr Text LBandDatumRy{15347, "Ry (mas)"};
inline constexpr Text LBandDatumRz{15348, "Rz (mas)"};
inline constexpr Text LBandDatumScale{15349, "Scale (ppb)"};
inline constexpr Text LBandDatumXRate{15350, "X rate (mm/y)"};
inline constexpr Text LBandDatumYRate{15351, "Y rate (mm/y)"};
inline constexpr Text LBandDatumZRate{15352, "Z rate (mm/y)"};
inline constexpr Text LBandDatumRxRate{15353, "Rx rate (mas/y)"};
inline constexpr Text LBandDatumRyRate{15354, "Ry rate (mas/y)"};
inline constexpr Text LBandDatumRzRate{15355, "Rz rate (mas/y)"};
inline constexpr Text LBandDatumScaleRate{15356, "Scale rate (ppb/y)"};
inline constexpr Text LBandDatumOff{15357, "Off"};
inline constexpr Text LBandDatumUser{15358, "User defined"};
inline constexpr Text LBandDatumItrf{15359, "ITRF2008 to ETRF2000"};
inline constexpr Text LBandDatumYear{15360, "Reference year"};
inline constexpr Text LBandDatum{15361, "Datum"};
inline constexpr Text LBandDistance1{15389, "Distance 1"};
inline constexpr Text LBandDistance2{15390, "Distance 2"};
inline constexpr Text LBandDistance3{15391, "Distance 3"};
inline constexpr Text LBandAccessFile{15499, "Access file"};
inline constexpr Text LBandSeeding{15522, "Seeding"};
inline constexpr Text LBandSeedMode{15523, "Automatic seed"};
inline constexpr Text LBandAutoSeedRtk{15524, "From RTK fixed"};
inline constexpr Text LBandAutoSeedBoth{15525, "From DGPS and RTK fixed"};
inline constexpr Text LBandSatelliteNumber{35560, "Satellite %d"};
inline constexpr Text LBandSatelliteIdRange{35576, "Enter a satellite ID from %d to %d."};
// The L-band quick-start seed dialog.
inline constexpr Text SeedTitle{26496, "Quick Start"};
inline constexpr Text SeedOk{26497, "Seed"};
inline constexpr Text SeedPick{26498, "Point"};
inline constexpr Text SeedLatitude{26499, "Latitude"};
inline constexpr Text SeedLongitude{26500, "Longitude"};
inline constexpr Text SeedHeight{26501, "Height"};
inline constexpr Text SeedLatitudeDeviation{26502, "SD latitude"};
inline constexpr Text SeedLongitudeDeviation{26503, "SD longitude"};
inline constexpr Text SeedHeightDeviation{26504, "SD height"};
inline constexpr Text SeedDeviationPrefix{26505, "SD "};
inline constexpr Text SeedNotConverted{26506, "The position could not be converted to latitude and longitude."};
inline constexpr Text SeedDeviationNegative{81710, "A standard deviation cannot be below 0. Type 0 or more."};
inline constexpr Text SeedEntry{79211, "Entry"};
inline constexpr Text SeedGeodetic{79212, "Geodetic"};
inline constexpr Text SeedCartesian{79213, "Cartesian"};
}  // namespace text
