#pragma once
/// An instrument profile: everything the user chooses for one instrument, as the section "TOTALSTATION%02d"
/// of kelvorn.ini stores it. Distances are in metres.
#include "instruments/device_port.h"
#include "instruments/radio.h"

#include <QString>

#include <cstdint>

class CSurveyUtility;
class IniFile;

/// The prism search window of a profile. Angles in degrees.
struct structSearchSettings {
  int mode = 0;  ///< bit set of the model's search options
  double horizontalRange = 30.0;
  double verticalRange = 30.0;
  double horizontalCentre = 0.0;
  double verticalCentre = 90.0;
  int automatic = 0;  ///< search before every measurement
  bool operator==(const structSearchSettings&) const = default;
};

/// The target heights of the auto-location mode: heights A, B, C in metres, the mode (0 the laser dot is on
/// the point, 1-3 held above it by height A, B or C) and whether the auto-locator refines the layout shot.
class CTH_Data {
 public:
  CTH_Data() = default;
  CTH_Data(const CTH_Data&) = default;
  CTH_Data& operator=(const CTH_Data&) = default;
  virtual ~CTH_Data() = default;

  /// A, B or C for 1-3; 0.0 for any other value.
  [[nodiscard]] double GetHeight(int which) const;
  /// 1, leaving the record alone, for a value within 0.001 of the undefined marker; otherwise sets height A,
  /// B or C for 1-3 (other kinds change nothing) and returns 0.
  int SetHeight(int which, double value);
  [[nodiscard]] int GetMode() const { return m_mode; }
  /// Modes 0-3 are stored, others ignored.
  void SetMode(int mode) {
    if (unsigned(mode) <= 3) m_mode = mode;
  }
  /// For staking (`forStaking` 1), 0 unless the mode is 0 and `stakeMode` is an automatic layout mode (2-5);
  /// otherwise the auto-locator switch.
  [[nodiscard]] int UseAutoLocator(int forStaking = 0, int stakeMode = 0) const;
  /// 0 or 1; any other value is ignored.
  void SetAutoLocator(int on) {
    if (on == 0 || on == 1) m_autoLocator = on;
  }
  /// For 1-3 the height's name and the height in the display unit; otherwise whether the auto-locator is on.
  [[nodiscard]] QString GetLabel(int kind, const CSurveyUtility& utility) const;
  /// Same mode and switch, and heights within 1e-6 of each other.
  [[nodiscard]] int IsEqual(const CTH_Data& other) const;
  [[nodiscard]] int IsDifferent(const CTH_Data& other) const { return !IsEqual(other); }
  bool operator==(const CTH_Data& other) const { return IsEqual(other); }

 private:
  double m_heights[3] = {0.1, 0.25, 0.5};
  int m_mode = 0;
  int m_autoLocator = 1;
};

class CProfileT2 {
 public:
  CProfileT2() { Reset(); }
  virtual ~CProfileT2() = default;
  CProfileT2(const CProfileT2& other) { *this = other; }
  /// Copies everything but the EDM-mode index, which belongs to the running instrument.
  CProfileT2& operator=(const CProfileT2& other);

  /// Back to the values of a new profile.
  void Reset();
  /// The defaults of port 0 (instrument) or 1 (radio) for the profile's model.
  void SetPortDefaults(int which, const IExpansionSlot* slot = nullptr);
  /// Model 0x20000001 on port 70 at 115200 baud.
  void SetLaserMeterDefaults();
  /// 0 instrument, 1 radio; none for any other value.
  [[nodiscard]] structPortSettings* GetPortSettings(int which);
  [[nodiscard]] const structPortSettings* GetPortSettings(int which) const;

  [[nodiscard]] int GetLevelSecDiv();
  void SetLevelSecDiv(int division);
  [[nodiscard]] double GetLevelTolerance();
  void SetLevelTolerance(double seconds);
  [[nodiscard]] int GetCheckLevel() const { return CheckLevel; }
  void SetCheckLevel(int on) { CheckLevel = on; }
  [[nodiscard]] CTH_Data& GetTargetHeightData() { return targetHeights; }
  [[nodiscard]] int GetForesightIndex() const { return CurrentForesightIndex; }
  void SetForesightIndex(int index) { CurrentForesightIndex = index; }
  [[nodiscard]] int GetBacksightIndex() const { return CurrentBacksightIndex; }
  void SetBacksightIndex(int index) { CurrentBacksightIndex = index; }
  [[nodiscard]] static int IsLaserMeterCode(std::uint32_t code) { return code == 0x20000001 || code == 0x20000002; }

  /// Reads the keys of one profile section over the values already held; a missing key keeps its value.
  /// `oldCodes` maps model codes of files that predate the current codes.
  void Read(const IniFile& ini, const QString& section, bool oldCodes);
  /// Writes every key, in the order the file has always had.
  void Write(IniFile& ini, const QString& section, const IExpansionSlot* slot);

  QString name;
  std::uint32_t modelCode = 0;
  structPortSettings instrumentPort;
  structPortSettings radioPort;
  double PrismOffsetFS = 0.0;
  double PrismOffsetBS = 0.0;
  double PrismOffsetRL = 0.0;
  int PrismOffsetApply = 1;
  double TargetHeightTemp = 0.0;
  int edmModeIndex = 0;  ///< 0-14; not stored and not copied
  int EDMTimeOut = -1;   ///< seconds; below 1 the model's time-out
  double EDMDistMin = 0.0;
  double EDMDistMax = 10000.0;
  double EDMDistStdDev = 0.01;
  double ToleranceHorzAngle = 30.0;
  double ToleranceVertAngle = 30.0;
  double ToleranceDistance = 0.01;
  structSearchSettings search;
  CRadio radio;
  int EGLLevel = 3;
  int UserAtInstrument = 1;
  int LevelSecDiv = 30;
  double LevelTolerance = 6.0;
  int CheckLevel = 0;
  CTH_Data targetHeights;
  int CurrentForesightIndex = 0;
  int CurrentBacksightIndex = 0;
};

/// Maps the model codes of files written before the current codes: 0x10008 becomes 0x20000002, 0x10010
/// becomes 0x10008 and 0x10020 becomes 0x20000001.
void RemapStoredModelCode(std::uint32_t& code);
