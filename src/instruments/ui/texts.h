#pragma once

/// Texts of the instrument control bar and the instrument dialogs.

#include "platform/base/text.h"

namespace text {
inline constexpr Text BarMeasure{64400, "Measure"};
inline constexpr Text BarMode{64401, "Mode"};
inline constexpr Text BarOptions{64402, "Options"};
inline constexpr Text BarTarget{64403, "Target"};
inline constexpr Text BarInstrument{64404, "Instrument"};
inline constexpr Text BarSearch{64405, "Search"};
inline constexpr Text BarTracking{64406, "Tracking"};
inline constexpr Text BarLock{64407, "Lock"};
inline constexpr Text BarModeMenuTitle{64408, "Measurement mode"};
inline constexpr Text BarOptionMenuTitle{64409, "Mode options"};
inline constexpr Text ModeTemporary{64410, "Temporary observation"};
inline constexpr Text ModeSideShotAuto{64411, "Side shot, stored at once"};
inline constexpr Text ModeSideShot{64412, "Side shot"};
inline constexpr Text ModeManualDistance{64413, "Manual distance"};
/// Also the title of the distance-offset dialog.
inline constexpr Text DistanceOffsetTitle{20962, "Distance offset"};
inline constexpr Text ModeManualShot{64414, "Manual shot"};
inline constexpr Text ModeStake{64415, "Stakeout"};
inline constexpr Text ModeSetup{64416, "Backsight of the setup"};
inline constexpr Text ModeBenchmark{64417, "Benchmark"};
inline constexpr Text ModeCheckBacksight{64418, "Check backsight"};
inline constexpr Text ModeCheckShot{64419, "Check shot"};
inline constexpr Text ModeMoveInstrument{64420, "Move instrument"};
inline constexpr Text ModeMultiSet{68001, "Multi-set rounds"};
inline constexpr Text ModeResection{68002, "Resection"};
inline constexpr Text ModeOccupyRoom{68003, "Room setup"};
inline constexpr Text ModeReferenceLine{71219, "Reference line setup"};
inline constexpr Text ModeTraverse{68004, "Traverse closure"};
inline constexpr Text ResectionOptionTitle{28353, "Resection"};
inline constexpr Text ResectionWithDistance{28354, "Measure angles and distance"};
inline constexpr Text ResectionAnglesOnly{28355, "Measure angles only"};
inline constexpr Text ResectionEnd{28356, "End the resection"};
inline constexpr Text OptionAnglesOnly{64421, "Angles only"};
inline constexpr Text OptionWithDistance{64422, "Angles and distance"};
inline constexpr Text OptionShowAgain{64423, "Show the dialog again"};
inline constexpr Text OptionEndMode{64424, "End this mode"};
inline constexpr Text ModeAngleOffset{68520, "Angle offset"};
inline constexpr Text ModeRemoteHeight{68521, "Remote height"};
inline constexpr Text ModePlanarProjection{68522, "Planar projection"};
inline constexpr Text ModeLineIntersect{68523, "Two-line intersection"};
inline constexpr Text ModeLineAngleOffset{68524, "Line - angle offset"};
inline constexpr Text ModeLineDistanceOffset{68525, "Line - distance offset"};
inline constexpr Text ModeLinePerpendicular{68526, "Perpendicular point"};
inline constexpr Text ModeTrilateration{68527, "Trilateration"};
inline constexpr Text PlanarShotRefused{68528,
                                        "This sight does not meet the wall in front of the instrument, or a "
                                        "point of the wall is no longer in the project. Nothing was stored."};
inline constexpr Text MeasureTitle{64425, "Measure"};
inline constexpr Text Measuring{64426, "Measuring..."};
inline constexpr Text MeasureFailed{64427, "The measurement failed. Check the target and measure again."};
inline constexpr Text NotConnected{64428, "No instrument is connected. Connect the instrument first."};
inline constexpr Text OpenLevelQuestion{64429, "%s\nOpen the level screen?"};
inline constexpr Text TargetHeightPrompt{64430, "Target height (%s)"};
inline constexpr Text TargetHeightBad{64431, "Enter the target height as a distance, for example 1.5."};
inline constexpr Text MakeDialogTitle{64436, "Instrument"};
inline constexpr Text Make{64437, "Make"};
inline constexpr Text Model{64438, "Model"};
inline constexpr Text InstrumentPort{64439, "Instrument port"};
inline constexpr Text RadioPort{64440, "Radio port"};
inline constexpr Text Baud{64441, "Baud rate"};
inline constexpr Text DataBits{64442, "Data bits"};
inline constexpr Text Parity{64443, "Parity"};
inline constexpr Text BluetoothDevice{64444, "Bluetooth device"};
inline constexpr Text RadioType{64445, "Radio type"};
inline constexpr Text RadioChannel{64446, "Radio channel"};
inline constexpr Text StationAddress{64447, "Station address"};
inline constexpr Text RemoteAddress{64448, "Remote address"};
inline constexpr Text Connect{64449, "Connect"};
inline constexpr Text PortNone{64450, "None"};
inline constexpr Text PortBluetooth{64451, "Bluetooth"};
inline constexpr Text ParityNone{64453, "None"};
inline constexpr Text ParityOdd{64454, "Odd"};
inline constexpr Text ParityEven{64455, "Even"};
inline constexpr Text EdmDialogTitle{64456, "EDM settings"};
inline constexpr Text EdmMode{64457, "EDM mode"};
inline constexpr Text EdmTimeout{64458, "Time-out, s (0: model's own)"};
inline constexpr Text DistanceMinimum{64459, "Shortest distance"};
inline constexpr Text DistanceMaximum{64460, "Longest distance"};
inline constexpr Text PrismOffsetForesight{64461, "Prism offset, foresight (mm)"};
inline constexpr Text PrismOffsetBacksight{64462, "Prism offset, backsight (mm)"};
inline constexpr Text PrismOffsetReflectorless{64463, "Prism offset, reflectorless (mm)"};
inline constexpr Text GuideLightLevel{64464, "Guide light level"};
inline constexpr Text PageToleranceHorizontal{64465, "Tolerance, horizontal angle (\")"};
inline constexpr Text PageToleranceVertical{64466, "Tolerance, vertical angle (\")"};
inline constexpr Text PageToleranceDistance{64467, "Tolerance, distance"};
inline constexpr Text SearchDialogTitle{64468, "Prism search"};
inline constexpr Text SearchMode{64469, "Search mode"};
inline constexpr Text SearchHorizontalRange{64470, "Horizontal range"};
inline constexpr Text SearchVerticalRange{64471, "Vertical range"};
inline constexpr Text SearchHorizontalCentre{64472, "Horizontal centre"};
inline constexpr Text SearchVerticalCentre{64473, "Vertical centre"};
inline constexpr Text SearchAutomatic{64474, "Search before every measurement"};
inline constexpr Text LevelDialogTitle{64475, "Level"};
inline constexpr Text LevelDivision{64476, "Vial division (\")"};
inline constexpr Text LevelTolerance{64477, "Level tolerance (')"};
inline constexpr Text CheckLevel{64478, "Check the level before measuring"};
inline constexpr Text TiltFirstAxis{64479, "Tilt, first axis"};
inline constexpr Text TiltSecondAxis{64480, "Tilt, second axis"};
inline constexpr Text ValueOutOfRange{64481, "%s must lie between %s and %s."};
inline constexpr Text ValueUnreadable{64482, "%s is not a number. Enter a number."};
inline constexpr Text SearchOptionPrefix{64483, "Search %d"};
inline constexpr Text NoModel{64484, "Choose the instrument model first."};
inline constexpr Text ConnectFailed{64485, "The instrument did not connect."};
inline constexpr Text SetAngleTitle{64486, "Turn and set angle"};
inline constexpr Text HorizontalAngle{64487, "Horizontal angle"};
inline constexpr Text ZenithAngle{64488, "Zenith angle"};
inline constexpr Text TurnButton{64489, "Turn"};
inline constexpr Text SetCircleButton{64490, "Set circle"};
inline constexpr Text TurnFailed{64491, "The instrument did not turn. Check the link and try again."};
inline constexpr Text SetCircleFailed{64492, "The instrument did not take the circle reading."};
inline constexpr Text JoystickTitle{64493, "Turning pad"};
inline constexpr Text JoystickSpeed{64494, "Speed"};
inline constexpr Text JoystickLeft{64495, "Left"};
inline constexpr Text JoystickRight{64496, "Right"};
inline constexpr Text JoystickUp{64497, "Up"};
inline constexpr Text JoystickDown{64498, "Down"};
inline constexpr Text LaserPlummet{64499, "Laser plummet"};
inline constexpr Text BarContinuous{64390, "Continuous"};
inline constexpr Text PlummetOff{64393, "Off"};
inline constexpr Text SendingEdmMode{15834, "Setting the EDM mode..."};
// The instrument's distance settings
inline constexpr Text SettingsTitle{64370, "Instrument settings"};
inline constexpr Text SettingsTemperature{64371, "Temperature"};
inline constexpr Text SettingsPressure{64372, "Pressure"};
inline constexpr Text SettingsReading{64373, "Reading the instrument's settings..."};
inline constexpr Text SettingsWriting{64374, "Sending the settings to the instrument..."};
inline constexpr Text SettingsBadValue{64375, "The %s is not a number. Enter a number."};
inline constexpr Text SettingsCode{64376, "Setting %s"};
inline constexpr Text SettingsNotTaken{
    70742,
    "The instrument did not take every setting: those it did not take are shown as they were. Check the "
    "instrument and the cable, then send them again."};
/// The settings below temperature and pressure are known only by the instrument's own codes.
inline constexpr Text SettingsCodesNote{64004,
                                        "The settings below are named by the instrument's own codes; its manual "
                                        "tells what each one sets."};
}  // namespace text
