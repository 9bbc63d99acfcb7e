#pragma once
/// Texts of the instrument port and the total-station driver.
#include "platform/base/text.h"

namespace text {
// Reflectorless target heights of the auto-location mode
inline constexpr Text AutoLocatorOn{15574, "Auto-locator on"};
inline constexpr Text AutoLocatorOff{15575, "Auto-locator off"};
inline constexpr Text TargetHeightA{15576, "A: "};
inline constexpr Text TargetHeightB{15577, "B: "};
inline constexpr Text TargetHeightC{15578, "C: "};

inline constexpr Text TraceStarted{27087,
                                   "The instrument link is traced into the trace file. Switch TraceLog off in the "
                                   "settings when you no longer need it."};
inline constexpr Text BluetoothTitle{27086, "Bluetooth"};
inline constexpr Text BluetoothNothingFound{27088,
                                            "No Bluetooth device was found. Check that the device is switched on "
                                            "and near, then search again."};
inline constexpr Text BluetoothChoose{27090, "Bluetooth devices"};
inline constexpr Text BluetoothSearchAgain{27091, "Search again"};
inline constexpr Text BluetoothPinPrompt{27092, "PIN for %s (leave empty when the device needs none):"};
inline constexpr Text BluetoothSearchFailed{
    27089, "The Bluetooth search failed. Check that Bluetooth is switched on, then search again."};
/// Said once, in place of the device search and the link's failure, on a computer with no Bluetooth at all.
inline constexpr Text BluetoothNoAdapter{64003,
                                         "This computer has no Bluetooth adapter. Connect by cable, or plug in "
                                         "an adapter, then try again."};
inline constexpr Text BluetoothNotOpened{34911,
                                         "The Bluetooth link to the instrument could not be opened. Check that the "
                                         "instrument is on and paired, then connect again."};
inline constexpr Text ExpansionUartOff{
    15808,
    "The expansion slot's serial line could not be switched on. Take the module out, put it back and connect again."};
inline constexpr Text ExpansionUartUnreadable{
    15809,
    "The expansion slot's serial line can't be read on this handheld. Choose another radio link in the profile."};
inline constexpr Text ExpansionTitle{15810, "Expansion slot"};
inline constexpr Text ModuleChoice{15529, "Choose the instrument"};
inline constexpr Text ModulePowering{15543, "Switching the expansion slot on..."};
inline constexpr Text ModuleSilent{15545,
                                   "The Bluetooth module in the expansion slot does not answer. Take the module out, "
                                   "put it back and connect again."};
inline constexpr Text ModuleCalling{15546, "Calling "};
inline constexpr Text ModuleCallUnanswered{15547, "No answer from "};
inline constexpr Text ModuleSearching{15548, "Searching for Bluetooth devices..."};
inline constexpr Text ModuleSearchNotStarted{15549, "The Bluetooth module could not start a search."};
inline constexpr Text ModuleNothingFound{15550,
                                         "No Bluetooth device was found. Check that the instrument's radio is on, "
                                         "then connect again."};
inline constexpr Text ModuleCancelled{64000, "Cancelled."};
inline constexpr Text ConnectTitle{35515, "Connecting to the instrument"};
inline constexpr Text ConnectFailedTitle{35500, "Instrument connection"};
inline constexpr Text ConnectBluetooth{35516, "Opening the Bluetooth link..."};
inline constexpr Text PortNotOpened{35501,
                                    "The instrument's port could not be opened. Check the port in the instrument "
                                    "profile and that no other program uses it."};
inline constexpr Text ConnectInitialising{35400, "Initialising the instrument..."};
inline constexpr Text InstrumentSilent{35503,
                                       "The instrument does not answer. Check that it is switched on, that the "
                                       "cable is plugged in and that the port settings match the instrument's."};
inline constexpr Text ConnectRadioBluetooth{35364, "Opening the Bluetooth link of the radio..."};
inline constexpr Text RadioBluetoothNotOpened{35002,
                                              "The Bluetooth link to the radio could not be opened. Check that the "
                                              "radio is on and paired, then connect again."};
inline constexpr Text ConnectRadio{35363, "Opening the radio port..."};
inline constexpr Text RadioPortNotOpened{34913,
                                         "The radio's port could not be opened. Check the radio port in the "
                                         "instrument profile."};
inline constexpr Text RadioSilent{35007,
                                  "The radio does not answer. The instrument is connected, but the robotic link "
                                  "may not work."};
inline constexpr Text RadioLinkNotSetUp{
    70740,
    "The instrument did not take its radio channel and addresses. It is connected, but the robotic link may not "
    "work: check the radio settings in the instrument profile, then connect again."};
inline constexpr Text ConnectSettingUp{35380, "Setting up the instrument..."};
inline constexpr Text ToleranceHorizontal{34907, "The horizontal angle differs by more than its tolerance (%.1f"};
inline constexpr Text ToleranceVertical{34908, "The vertical angle differs by more than its tolerance (%.1f"};
inline constexpr Text ToleranceDistance{34909, "The distance differs by more than its tolerance (%s).\n"};
inline constexpr Text ToleranceAsk{35511, "\nAccept the measurement anyway?"};
inline constexpr Text MeasureSearching{15777, "Searching for the prism..."};
inline constexpr Text MeasureAngles{15779, "Reading the angles..."};
inline constexpr Text MeasureDistanceText{15780, "Measuring the distance..."};
inline constexpr Text MeasureAll{15781, "Measuring angles and distance..."};
inline constexpr Text PrismConstantSending{15782, "Sending the prism constant..."};
inline constexpr Text LockOnText{15785, "Locking onto the prism..."};
inline constexpr Text LockOffText{15786, "Releasing the prism lock..."};
inline constexpr Text AtrOnText{15787, "Switching automatic target recognition on..."};
inline constexpr Text AtrOffText{15788, "Switching automatic target recognition off..."};
inline constexpr Text FineAimText{15789, "Aiming at the prism..."};
inline constexpr Text TrackStartText{15820, "Starting tracking..."};
inline constexpr Text TrackStopText{15821, "Stopping tracking..."};
inline constexpr Text ReadingTilt{15778, "Reading the tilt..."};
inline constexpr Text GuideLight1Text{15814, "Switching the guide light on (low)..."};
inline constexpr Text GuideLight2Text{15815, "Switching the guide light on (medium)..."};
inline constexpr Text GuideLight3Text{15816, "Switching the guide light on (high)..."};
inline constexpr Text GuideLightOffText{15817, "Switching the guide light off..."};
inline constexpr Text LaserOnText{15818, "Switching the laser pointer on..."};
inline constexpr Text LaserOffText{15819, "Switching the laser pointer off..."};
inline constexpr Text SearchNoRadioPort{15764,
                                        "A search through the radio link needs the radio port. Set it in the profile."};
inline constexpr Text SearchPreparing{15783, "Preparing the prism search..."};
inline constexpr Text SearchRunning{15784, "Searching for the prism..."};
inline constexpr Text SearchStopCaption{34914, "Stop search"};
inline constexpr Text SearchNotOffered{35513,
                                       "The instrument does not offer the search set in the profile. Change the "
                                       "search settings now?"};
inline constexpr Text ConfigLaserMeterTitle{15561, "Laser Meter Configuration"};
inline constexpr Text ConfigTotalStationTitle{35001, "Total Station Configuration"};
inline constexpr Text ConfigMakeItem{35003, "Make, Model and Communication"};
inline constexpr Text ConfigTargetsItem{28849, "Targets"};
inline constexpr Text ConfigEdmItem{35004, "EDM Settings"};
inline constexpr Text ConfigSearchItem{35006, "Prism Search"};
inline constexpr Text EdmTargetSwitch{15767, "Switching the target type..."};
inline constexpr Text EdmChoiceTitle{35420, "EDM Mode"};
inline constexpr Text MenuTitle{25677, "Instrument"};
inline constexpr Text MenuGuideLightOff{25678, "Guide Light Off"};
inline constexpr Text MenuGuideLightOn{25679, "Guide Light On"};
inline constexpr Text MenuLaserOff{25680, "Laser Pointer Off"};
inline constexpr Text MenuLaserOn{25682, "Laser Pointer On"};
inline constexpr Text MenuInstrumentSettings{25683, "Instrument Settings"};
inline constexpr Text MenuAtrOff{25684, "ATR Off"};
inline constexpr Text MenuAtrOn{25685, "ATR On"};
inline constexpr Text MenuFollowOff{25686, "Stop Following on Map"};
inline constexpr Text MenuSetAngle{25687, "Set Angle"};
inline constexpr Text MenuFollowOn{25688, "Follow on Map"};
inline constexpr Text MenuLevel{25689, "Level"};
inline constexpr Text MenuJoystick{25690, "Turning Pad"};
inline constexpr Text MenuInformation{25691, "Instrument Information"};
inline constexpr Text MenuDisconnect{25694, "Disconnect"};
inline constexpr Text MenuSwitchTitle{15812, "Instrument"};
inline constexpr Text MenuReadingInformation{15813, "Reading the instrument information..."};
inline constexpr Text MenuDisconnectTitle{15833, "Disconnecting"};
inline constexpr Text MenuNoInformation{15638, "The instrument did not answer the information request."};
inline constexpr Text SetAngleText{15835, "Setting the horizontal angle..."};
inline constexpr Text TurnText{15790, "Turning the instrument..."};
inline constexpr Text StartTrackingTitle{35509, "Tracking"};
inline constexpr Text StartTrackingQuestion{35510,
                                            "The instrument is locked onto the prism but not tracking. Start "
                                            "tracking to measure?"};
/// The makes that carry no name of their own are named by the models the model table lists under them.
inline constexpr Text MakeCode10000{25525, "TPS, FlexLine, Nova and iCON"};
inline constexpr Text MakeCode200000{25524, "Trigger and Servo Series"};
inline constexpr Text MakeCode400000{25526, "New and Old Series"};
inline constexpr Text MakeOrdvik{25527, "Ordvik"};
inline constexpr Text MakeTennik{25528, "Tennik"};
inline constexpr Text MakeWendl{25529, "Wendl"};
inline constexpr Text MakePylvar{25530, "Pylvar"};
inline constexpr Text MakeCode80000{25531, "5600 Series"};
inline constexpr Text MakeCode800000{25532, "Elta"};
inline constexpr Text MakeCode1000000{25540, "Angle Encoder and Impulse"};
inline constexpr Text MakeTrel{25545, "Trel"};
inline constexpr Text MakeCode8000000{25546, "ETX"};
inline constexpr Text MakeCode10000000{25547, "Zoom"};
inline constexpr Text MakeLaserMeter{15563, "Laser distance meters"};
inline constexpr Text ExchangeWaiting{27613, "Waiting for the instrument..."};
inline constexpr Text InfoModel{35517, "Model: "};
inline constexpr Text InfoSerial{35518, "Serial number: %d"};
inline constexpr Text InfoFirmware{35523, "Firmware: %d.%d"};
inline constexpr Text InfoEdmFirmware{35524, "Distance meter firmware: %d.%d"};
/// The charge in per cent and the level it was read from.
inline constexpr Text InfoBatteryPercent{35525, "Battery: %d %% (level %d)"};
/// The charge in per cent alone, as the instruments that report only that give it.
inline constexpr Text InfoBatteryCharged{64001, "Battery: %d %%"};
inline constexpr Text ConnectNoModel{64002,
                                     "The profile has no instrument model. Choose the make and model in its "
                                     "configuration, then connect again."};
inline constexpr Text InfoBatteryVolts{35526, "Battery: %.1f V"};
inline constexpr Text ErrorOutOfLevel{28449, "The instrument is out of level. Level it, then measure again."};
inline constexpr Text ErrorNoDistance{28450,
                                      "The instrument measured no distance. Aim at the target and measure again."};
inline constexpr Text ErrorOutOfLimits{
    28451, "The distance is outside the limits of the profile. Check the target or the limits."};
inline constexpr Text Error256{28452, "The instrument could not take the reading. Measure again."};
inline constexpr Text ErrorMeasureFailed{28447,
                                         "The measurement brought no distance. Aim at the target and measure again."};
inline constexpr Text ErrorOther{
    28453, "The instrument reported an error. Try again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ErrorNoTarget{25650, "No prism was found. Aim at the prism, then try again."};
inline constexpr Text ErrorLaserNotReady{15562,
                                         "The laser is not ready. Wait until it has warmed up, then measure again."};
inline constexpr Text Error8192{15639, "The instrument is busy. Wait a moment, then try again."};
inline constexpr Text Error0x4000{
    15588, "The instrument refused the command in its present state. Check its settings, then try again."};
inline constexpr Text EdmModeNotTaken{
    70700,
    "The instrument did not take the EDM mode %s, so nothing was measured. Check the instrument and the "
    "mode, then measure again."};
inline constexpr Text NoEdmModeForTarget{
    70790,
    "The instrument has no EDM mode for this kind of target, so nothing was measured. Choose a target of "
    "another kind, then measure again."};
inline constexpr Text PrismConstantNotTaken{
    70701,
    "The instrument did not take the prism constant, so nothing was measured. Check the instrument and the "
    "target's prism constant, then measure again."};
inline constexpr Text ErrorNoReply{
    15854, "The instrument did not answer in time. Check the cable or the radio link and that the instrument is on."};
inline constexpr Text Reason1{15850, "The instrument reports a hardware fault. Switch it off and on."};
inline constexpr Text Reason2{15851, "The instrument reports a low battery. Change the battery."};
inline constexpr Text Reason3{15852, "The instrument's angle reading is out of range. Measure again."};
inline constexpr Text Reason4{15853, "The instrument's distance reading is out of range. Measure again."};
inline constexpr Text InfoBatteryLevel{35527, "Battery: %.0f %%"};
inline constexpr Text InfoVersion{35528, "Firmware: %.2f"};
inline constexpr Text InfoFirmwareVersion{35519, "Firmware version: %d"};
inline constexpr Text InfoEdmVersion{35520, "Distance meter version: %d"};
inline constexpr Text InfoBatteryCharge{35009, "Battery: %.0f %%"};
inline constexpr Text InfoFirmwareNumber{35010, "Firmware: %.1f"};
inline constexpr Text InfoVersionText{35534, "Version: "};
inline constexpr Text InfoEltaVersion{34905, "Firmware: %s"};
inline constexpr Text InfoRemoteVersion{34900, "Remote unit: %s"};
inline constexpr Text InfoRemoteVersions{34901, "Remote unit versions: %s / %s"};
inline constexpr Text LevelOutOfTolerance{15247, "The instrument is not level. Level it, then measure."};
// The instrument's own return codes, by code.
inline constexpr Text ReturnCode0{14001, "The instrument reports no error."};
inline constexpr Text ReturnCode1{14002, "The instrument reports an unknown error. Try again."};
inline constexpr Text ReturnCode2{14003,
                                  "The instrument refused a value of the command. Check the settings and try again."};
inline constexpr Text ReturnCode3{14004, "The instrument's result is not valid. Measure again."};
inline constexpr Text ReturnCode4{14005, "The instrument reports a fatal error. Switch it off and on."};
inline constexpr Text ReturnCode5{14006, "The instrument does not offer this function."};
inline constexpr Text ReturnCode6{14007, "The instrument ran out of time. Try again."};
inline constexpr Text ReturnCode7{14008, "The instrument's parameters are incomplete. Check its settings."};
inline constexpr Text ReturnCode8{14009, "The instrument stopped the function."};
inline constexpr Text ReturnCode9{14010, "The instrument is out of memory. Switch it off and on."};
inline constexpr Text ReturnCode10{14011, "The instrument's function is not started. Switch it off and on."};
inline constexpr Text ReturnCode12{14012, "The instrument is shutting down."};
inline constexpr Text ReturnCode13{14013, "The instrument is busy. Wait a moment, then try again."};
inline constexpr Text ReturnCode14{14014, "The instrument reports a hardware fault. Have it serviced."};
inline constexpr Text ReturnCode15{14015, "The instrument stopped the program on it."};
inline constexpr Text ReturnCode16{14016, "The instrument's battery is low. Change the battery."};
inline constexpr Text ReturnCode17{14017, "The instrument's firmware does not match. Update the firmware."};
inline constexpr Text ReturnCode18{14018, "The instrument's battery is empty. Change the battery."};
inline constexpr Text ReturnCode20{14019, "The instrument has no event to report."};
inline constexpr Text ReturnCode21{14020, "The instrument is outside its working temperature."};
inline constexpr Text ReturnCode22{14021, "The instrument is tilted too far. Level it."};
inline constexpr Text ReturnCode23{14022,
                                   "The instrument's communication settings do not match. Check baud rate and parity."};
inline constexpr Text ReturnCode24{14023, "The instrument took no action."};
inline constexpr Text ReturnCode25{14024, "The instrument is in sleep mode. Wake it up."};
inline constexpr Text ReturnCode26{14025, "The instrument could not complete the function. Try again."};
inline constexpr Text ReturnCode27{14026, "The function is not available on this instrument."};
inline constexpr Text ReturnCode28{14027, "The instrument reports an overflow. Try again."};
inline constexpr Text ReturnCode29{14028, "The instrument's function was stopped."};
inline constexpr Text ReturnCode257{14029, "The angle measurement failed. Try again."};
inline constexpr Text ReturnCode258{14030, "The tilt measurement failed. Level the instrument and try again."};
inline constexpr Text ReturnCode259{14031,
                                    "The angle accuracy is not reached. Keep the instrument still and measure again."};
inline constexpr Text ReturnCode260{14032,
                                    "The angle accuracy is not reached. Keep the instrument still and measure again."};
inline constexpr Text ReturnCode261{14033,
                                    "The tilt accuracy is not reached. Keep the instrument still and measure again."};
inline constexpr Text ReturnCode266{14034, "The angle settings are write-protected."};
inline constexpr Text ReturnCode267{14035, "The tilt is out of range. Level the instrument."};
inline constexpr Text ReturnCode268{14036, "The angle measurement was interrupted. Measure again."};
inline constexpr Text ReturnCode269{
    14037, "The instrument was turned during the measurement. Keep it still and measure again."};
inline constexpr Text ReturnCode270{14038,
                                    "The angle system reports an internal error. Switch the instrument off and on."};
inline constexpr Text ReturnCode271{14039, "The angle system reports a data error. Measure again."};
inline constexpr Text ReturnCode272{14040, "The angle system lost its reading. Measure again."};
inline constexpr Text ReturnCode273{14041, "The angle measurement ran out of time. Measure again."};
inline constexpr Text ReturnCode274{14042, "The angle system had too many exposures. Measure again."};
inline constexpr Text ReturnCode275{14043, "The angle system reports a sensor error. Have the instrument serviced."};
inline constexpr Text ReturnCode276{14044, "The angle system skipped too far. Measure again."};
inline constexpr Text ReturnCode277{14045, "The angle system skipped too far. Measure again."};
inline constexpr Text ReturnCode278{14046, "The angle system reached its exposure limit. Measure again."};
inline constexpr Text ReturnCode279{14047, "The angle sensor is under-exposed. Measure again."};
inline constexpr Text ReturnCode280{14048, "The angle sensor is over-exposed. Shade the instrument and measure again."};
inline constexpr Text ReturnCode300{
    14049,
    "The instrument's measurement system reports error 300. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode301{
    14050,
    "The instrument's measurement system reports error 301. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode302{
    14051,
    "The instrument's measurement system reports error 302. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode303{
    14052,
    "The instrument's measurement system reports error 303. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode304{
    14053,
    "The instrument's measurement system reports error 304. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode305{
    14054,
    "The instrument's measurement system reports error 305. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode306{
    14055,
    "The instrument's measurement system reports error 306. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode307{
    14056,
    "The instrument's measurement system reports error 307. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode308{
    14057,
    "The instrument's measurement system reports error 308. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode309{
    14058,
    "The instrument's measurement system reports error 309. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode316{
    14059,
    "The instrument's measurement system reports error 316. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode317{
    14060,
    "The instrument's measurement system reports error 317. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode326{
    14061,
    "The instrument's measurement system reports error 326. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode327{
    14062,
    "The instrument's measurement system reports error 327. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode328{
    14063,
    "The instrument's measurement system reports error 328. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode329{
    14064,
    "The instrument's measurement system reports error 329. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode330{
    14065,
    "The instrument's measurement system reports error 330. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode331{
    14066,
    "The instrument's measurement system reports error 331. Switch the instrument off and on if it keeps failing."};
inline constexpr Text ReturnCode512{14067, "Target recognition is not ready. Wait a moment and try again."};
inline constexpr Text ReturnCode513{14068, "Target recognition found no result. Aim at the prism and try again."};
inline constexpr Text ReturnCode514{14069, "Target recognition sees several prisms. Cover the others and try again."};
inline constexpr Text ReturnCode515{14070,
                                    "The prism's light spot is too big. Move further away or use another prism."};
inline constexpr Text ReturnCode516{14071, "Target recognition is disturbed by background light. Aim again."};
inline constexpr Text ReturnCode517{14072, "Target recognition found no prism. Aim at the prism and try again."};
inline constexpr Text ReturnCode518{14073, "Target recognition is not accurate enough. Aim again."};
inline constexpr Text ReturnCode519{14074, "The prism is at the edge of the field of view. Aim closer to it."};
inline constexpr Text ReturnCode522{14075, "Target recognition is blinded by a reflection. Aim again."};
inline constexpr Text ReturnCode523{14076, "Target recognition is not running."};
inline constexpr Text ReturnCode524{14077, "Target recognition is disturbed by stray light. Aim again."};
inline constexpr Text ReturnCode525{14078,
                                    "Target recognition lost its link inside the instrument. Switch it off and on."};
inline constexpr Text ReturnCode526{14079, "Target recognition could not read its data. Try again."};
inline constexpr Text ReturnCode527{14080, "Target recognition failed horizontally. Aim again."};
inline constexpr Text ReturnCode528{14081, "Target recognition failed vertically. Aim again."};
inline constexpr Text ReturnCode529{14082, "Stray light disturbs target recognition horizontally. Aim again."};
inline constexpr Text ReturnCode530{14083, "Stray light disturbs target recognition vertically. Aim again."};
inline constexpr Text ReturnCode531{
    14084, "The tracking sensor's loader reports error 531. Switch the instrument off and on."};
inline constexpr Text ReturnCode532{
    14085, "The tracking sensor's loader reports error 532. Switch the instrument off and on."};
inline constexpr Text ReturnCode533{
    14086, "The tracking sensor's loader reports error 533. Switch the instrument off and on."};
inline constexpr Text ReturnCode534{
    14087, "The tracking sensor's loader reports error 534. Switch the instrument off and on."};
inline constexpr Text ReturnCode535{
    14088, "The tracking sensor's loader reports error 535. Switch the instrument off and on."};
inline constexpr Text ReturnCode536{
    14089, "The tracking sensor's loader reports error 536. Switch the instrument off and on."};
inline constexpr Text ReturnCode537{
    14090, "The tracking sensor's loader reports error 537. Switch the instrument off and on."};
inline constexpr Text ReturnCode538{14091, "The tracking sensor is not ready. Wait a moment and try again."};
inline constexpr Text ReturnCode539{14092,
                                    "Target recognition reports a system error. Switch the instrument off and on."};
inline constexpr Text ReturnCode769{14093,
                                    "The distance meter reports a system error. Switch the instrument off and on."};
inline constexpr Text ReturnCode770{14094, "The distance meter refused a command value. Try again."};
inline constexpr Text ReturnCode771{14095, "The distance meter refused a command value. Try again."};
inline constexpr Text ReturnCode772{14096, "The distance meter reports a data error. Measure again."};
inline constexpr Text ReturnCode773{14097, "The distance meter's firmware does not match. Update the firmware."};
inline constexpr Text ReturnCode774{14098, "The distance meter's firmware does not match. Update the firmware."};
inline constexpr Text ReturnCode775{14099, "The distance meter's firmware does not match. Update the firmware."};
inline constexpr Text ReturnCode776{14100, "The distance meter is not ready. Wait a moment and measure again."};
inline constexpr Text ReturnCode777{14101, "The distance meter is busy. Wait a moment and measure again."};
inline constexpr Text ReturnCode778{14102, "The instrument has no such function."};
inline constexpr Text ReturnCode779{14103, "The distance meter reports a hardware fault. Have it serviced."};
inline constexpr Text ReturnCode780{14104, "The distance meter ran out of time. Measure again."};
inline constexpr Text ReturnCode781{
    14105, "The distance meter's signal is too strong. Use a smaller target or another distance mode."};
inline constexpr Text ReturnCode782{14106,
                                    "The distance meter's signal is too weak. Aim at the prism and measure again."};
inline constexpr Text ReturnCode783{14107, "The distance meter's laser is off."};
inline constexpr Text ReturnCode784{14108, "The distance meter's memory failed. Switch the instrument off and on."};
inline constexpr Text ReturnCode785{14109, "The distance meter reports an internal error. Measure again."};
inline constexpr Text ReturnCode786{14110, "The distance meter is not ready. Wait a moment and measure again."};
inline constexpr Text ReturnCode787{14111, "The distance meter's temperature is out of range."};
inline constexpr Text ReturnCode788{14112, "The distance meter reports a signal error. Measure again."};
inline constexpr Text ReturnCode789{14113, "The distance meter's value is out of range. Measure again."};
inline constexpr Text ReturnCode790{14114,
                                    "The distance meter reports a control error. Switch the instrument off and on."};
inline constexpr Text ReturnCode791{14115, "The distance meter is not ready. Wait a moment and measure again."};
inline constexpr Text ReturnCode798{
    14116,
    "The distance meter reports error 798. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode799{
    14117,
    "The distance meter reports error 799. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode800{
    14118,
    "The distance meter reports error 800. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode801{
    14119,
    "The distance meter reports error 801. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode802{
    14120,
    "The distance meter reports error 802. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode803{
    14121,
    "The distance meter reports error 803. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode804{
    14122,
    "The distance meter reports error 804. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode808{14123, "The distance meter's laser is off. Switch it on and measure again."};
inline constexpr Text ReturnCode818{
    14124,
    "The distance meter reports error 818. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode819{
    14125,
    "The distance meter reports error 819. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode820{
    14126,
    "The distance meter reports error 820. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode821{
    14127,
    "The distance meter reports error 821. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode822{
    14128,
    "The distance meter reports error 822. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode823{
    14129,
    "The distance meter reports error 823. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode824{
    14130,
    "The distance meter reports error 824. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode825{
    14131,
    "The distance meter reports error 825. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode826{
    14132,
    "The distance meter reports error 826. Measure again; if it keeps failing, switch the instrument off and on."};
inline constexpr Text ReturnCode1283{
    14133, "The angles and distance were measured, but the instrument is out of level. Level it."};
inline constexpr Text ReturnCode1284{
    14134, "The angles were measured, but the instrument is out of level or not ready. Level it and measure again."};
inline constexpr Text ReturnCode1285{14135, "No distance was measured. Aim at the target and measure again."};
inline constexpr Text ReturnCode1288{14136, "The angles could not be measured. Measure again."};
inline constexpr Text ReturnCode1289{14137, "The angle reading is not ready. Measure again."};
inline constexpr Text ReturnCode1290{14138, "No distance was measured. Start the distance measurement first."};
inline constexpr Text ReturnCode1291{14139, "The distance reading is not valid. Measure again."};
inline constexpr Text ReturnCode1292{14140, "The distance measurement was stopped."};
inline constexpr Text ReturnCode1293{14141, "The tilt sensor is off. Switch it on or level the instrument."};
inline constexpr Text ReturnCode1294{14142, "The instrument is in the wrong face. Turn it and measure again."};
inline constexpr Text ReturnCode1792{14143, "The motor is not ready. Wait a moment and try again."};
inline constexpr Text ReturnCode1793{14144, "The motor is busy. Wait until it stops."};
inline constexpr Text ReturnCode1794{14145, "The motor is not in speed mode."};
inline constexpr Text ReturnCode1795{14146, "The motor is not running."};
inline constexpr Text ReturnCode1796{14147, "The motor is not in positioning mode."};
inline constexpr Text ReturnCode1797{14148, "The motor is not in position."};
inline constexpr Text ReturnCode1798{14149, "The motor was stopped by a service function."};
inline constexpr Text ReturnCode1799{14150, "The motor is busy positioning. Wait until it stops."};
inline constexpr Text ReturnCode1800{14151, "The motor is busy. Wait until it stops."};
inline constexpr Text ReturnCode1801{14152, "The motor stopped unexpectedly. Try again."};
inline constexpr Text ReturnCode1802{14153, "The motor is not ready. Wait a moment and try again."};
inline constexpr Text ReturnCode1803{14154, "The motor ran out of time. Try again."};
inline constexpr Text ReturnCode2305{
    14155, "The instrument's system memory reports error 2305. Switch the instrument off and on."};
inline constexpr Text ReturnCode2306{
    14156, "The instrument's system memory reports error 2306. Switch the instrument off and on."};
inline constexpr Text ReturnCode2307{
    14157, "The instrument's system memory reports error 2307. Switch the instrument off and on."};
inline constexpr Text ReturnCode2308{
    14158, "The instrument's system memory reports error 2308. Switch the instrument off and on."};
inline constexpr Text ReturnCode2309{
    14159, "The instrument's system memory reports error 2309. Switch the instrument off and on."};
inline constexpr Text ReturnCode2310{
    14160, "The instrument's system memory reports error 2310. Switch the instrument off and on."};
inline constexpr Text ReturnCode2311{
    14161, "The instrument's system memory reports error 2311. Switch the instrument off and on."};
inline constexpr Text ReturnCode2312{
    14162, "The instrument's system memory reports error 2312. Switch the instrument off and on."};
inline constexpr Text ReturnCode2313{
    14163, "The instrument's system memory reports error 2313. Switch the instrument off and on."};
inline constexpr Text ReturnCode2314{
    14164, "The instrument's system memory reports error 2314. Switch the instrument off and on."};
inline constexpr Text ReturnCode2315{
    14165, "The instrument's system memory reports error 2315. Switch the instrument off and on."};
inline constexpr Text ReturnCode2316{
    14166, "The instrument's system memory reports error 2316. Switch the instrument off and on."};
inline constexpr Text ReturnCode2317{
    14167, "The instrument's system memory reports error 2317. Switch the instrument off and on."};
inline constexpr Text ReturnCode2318{
    14168, "The instrument's system memory reports error 2318. Switch the instrument off and on."};
inline constexpr Text ReturnCode2319{
    14169, "The instrument's system memory reports error 2319. Switch the instrument off and on."};
inline constexpr Text ReturnCode2320{
    14170, "The instrument's system memory reports error 2320. Switch the instrument off and on."};
inline constexpr Text ReturnCode2321{
    14171, "The instrument's system memory reports error 2321. Switch the instrument off and on."};
inline constexpr Text ReturnCode3072{14172, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3073{14173, "The instrument did not understand the command."};
inline constexpr Text ReturnCode3074{14174, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3075{14175, "The instrument's reply could not be read. Try again."};
inline constexpr Text ReturnCode3076{14176, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3077{14177, "The instrument's reply could not be read. Try again."};
inline constexpr Text ReturnCode3078{14178, "The instrument did not understand the command."};
inline constexpr Text ReturnCode3079{14179, "The instrument did not understand the command."};
inline constexpr Text ReturnCode3080{14180, "The instrument is switched off or in sleep mode."};
inline constexpr Text ReturnCode3081{14181, "The link is not open. Connect again."};
inline constexpr Text ReturnCode3082{14182, "The link is already open."};
inline constexpr Text ReturnCode3083{14183, "The instrument's reply could not be read. Try again."};
inline constexpr Text ReturnCode3085{14184, "The link to the instrument failed. Connect again."};
inline constexpr Text ReturnCode3086{14185, "The instrument's reply was cut off. Try again."};
inline constexpr Text ReturnCode3087{14186, "The command was refused by the instrument."};
inline constexpr Text ReturnCode3090{14187, "The instrument does not know this request. Update the firmware."};
inline constexpr Text ReturnCode3093{14188, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3094{14189, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3095{14190, "The link to the instrument failed. Check the cable or the radio link."};
inline constexpr Text ReturnCode3099{
    14191, "The link to the instrument reports error 3099. Check the cable or the radio link."};
inline constexpr Text ReturnCode3100{
    14192, "The link to the instrument reports error 3100. Check the cable or the radio link."};
inline constexpr Text ReturnCode3101{
    14193, "The link to the instrument reports error 3101. Check the cable or the radio link."};
inline constexpr Text ReturnCode3102{
    14194, "The link to the instrument reports error 3102. Check the cable or the radio link."};
inline constexpr Text ReturnCode3103{
    14195, "The link to the instrument reports error 3103. Check the cable or the radio link."};
inline constexpr Text ReturnCode3104{
    14196, "The link to the instrument reports error 3104. Check the cable or the radio link."};
inline constexpr Text ReturnCode3105{
    14197, "The link to the instrument reports error 3105. Check the cable or the radio link."};
inline constexpr Text ReturnCode3106{
    14198, "The link to the instrument reports error 3106. Check the cable or the radio link."};
inline constexpr Text ReturnCode3107{
    14199, "The link to the instrument reports error 3107. Check the cable or the radio link."};
inline constexpr Text ReturnCode3108{
    14200, "The link to the instrument reports error 3108. Check the cable or the radio link."};
inline constexpr Text ReturnCode3109{
    14201, "The link to the instrument reports error 3109. Check the cable or the radio link."};
inline constexpr Text ReturnCode3110{
    14202, "The link to the instrument reports error 3110. Check the cable or the radio link."};
inline constexpr Text ReturnCode8704{14203, "The instrument could not reach the position. Try again."};
inline constexpr Text ReturnCode8705{14204, "The instrument's drive reports an error. Try again."};
inline constexpr Text ReturnCode8706{14205, "The instrument could not position in time. Try again."};
inline constexpr Text ReturnCode8707{14206, "The instrument could not position in time. Try again."};
inline constexpr Text ReturnCode8708{14207, "The instrument could not position. Try again."};
inline constexpr Text ReturnCode8709{14208, "The instrument could not position. Try again."};
inline constexpr Text ReturnCode8710{14209, "No prism was found in the field of view. Aim at the prism and try again."};
inline constexpr Text ReturnCode8711{14210, "Several prisms are in the field of view. Cover the others and try again."};
inline constexpr Text ReturnCode8712{14211, "The prism could not be aimed at accurately. Try again."};
inline constexpr Text ReturnCode8713{14212, "The prism is out of the field of view. Aim at the prism and try again."};
inline constexpr Text ReturnCode8714{14213, "The search found no prism. Aim at the prism and search again."};
inline constexpr Text ReturnCode8715{14214, "The search found no prism. Widen the search window and search again."};
inline constexpr Text ReturnCode8716{14215, "The search window is not set. Define it and search again."};
inline constexpr Text ReturnCode8717{14216, "The search window is too small. Widen it and search again."};
inline constexpr Text ReturnCode8718{14217, "Prism lock is not possible. Aim at the prism and try again."};
inline constexpr Text ReturnCode8719{14218, "The prism was lost. Aim at it again."};
inline constexpr Text ReturnCode8720{14219, "The search was stopped."};
inline constexpr Text ReturnCode8721{14220, "Prism lock is not possible in this state. Stop the other function first."};
inline constexpr Text ReturnCode8722{14221, "The prism could not be aimed at accurately. Try again."};
inline constexpr Text ReturnCode12544{14222, "The instrument's keyboard is locked."};
inline constexpr Text ReturnCode13056{
    14223, "The instrument's internal task reports error 13056. Switch the instrument off and on."};
inline constexpr Text ReturnCode13057{
    14224, "The instrument's internal task reports error 13057. Switch the instrument off and on."};
inline constexpr Text ReturnCode13058{
    14225, "The instrument's internal task reports error 13058. Switch the instrument off and on."};
inline constexpr Text ReturnCode13059{
    14226, "The instrument's internal task reports error 13059. Switch the instrument off and on."};
inline constexpr Text ReturnCode13060{
    14227, "The instrument's internal task reports error 13060. Switch the instrument off and on."};
}  // namespace text
