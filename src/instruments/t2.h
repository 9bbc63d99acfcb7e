#pragma once
/// The total-station driver. One driver speaks to every model through the driver's copy of the model's
/// record (model_table.h); what differs between models is a row of that table. This file holds the model
/// selection, the capability tests that read the copy, and the list of instrument profiles.
#include "instruments/model_table.h"
#include "instruments/profile.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IniFile;

/// The target list, which takes its current foresight and backsight from a chosen profile.
class ITargetIndexes {
 public:
  virtual ~ITargetIndexes() = default;
  virtual void LoadCurrentIndexes(int foresight, int backsight) = 0;
};

/// Instrument kinds of the application.
enum InstrumentKind : int {
  kKindTotalStation = 2,
  kKindManual = 3,
  kKindReceiver = 4,
  kKindReceiverSdk = 16,
  kKindLaserMeter = 256,
};

class T2 {
 public:
  T2();
  virtual ~T2() = default;

  void SetInstrumentKind(int kind) { m_instrumentKind = kind; }
  [[nodiscard]] int InstrumentKind() const { return m_instrumentKind; }
  void SetExpansionSlot(IExpansionSlot* slot) { m_slot = slot; }
  void SetTargetIndexes(ITargetIndexes* targets) { m_targets = targets; }

  // --- The model ---------------------------------------------------------------------------------------
  /// Copies the record of `code` into the driver; 0 when the table has none. With `reset` 1 the profile's
  /// ports, EDM mode, guide light and search mode go back to the model's defaults.
  int SelectModel(std::uint32_t code, int reset);
  [[nodiscard]] std::uint32_t GetModelCode() const { return m_profile.modelCode; }
  [[nodiscard]] static QString GetModelName(std::uint32_t code);
  /// The make of one make bit; an empty text for any other value.
  [[nodiscard]] static QString GetMakeName(std::uint32_t makeBit);
  /// The next code of the same make; 0xFFFFFFFF after the last.
  [[nodiscard]] static std::uint32_t GetNextModelCode(std::uint32_t code);
  static void RemapStoredModelCode(std::uint32_t& code) { ::RemapStoredModelCode(code); }
  [[nodiscard]] const structT2Model& Model() const { return m_model; }
  [[nodiscard]] structT2Model& Model() { return m_model; }
  [[nodiscard]] int ModelIndex() const { return m_modelIndex; }

  [[nodiscard]] int CanSearch() const;
  [[nodiscard]] int HasAtr() const;
  [[nodiscard]] int HasGuideLight() const;
  [[nodiscard]] int HasLaserPointer() const;
  [[nodiscard]] int IsMotorised() const;
  [[nodiscard]] virtual int CanSetAngle() const;
  [[nodiscard]] int CanTrack() const;
  [[nodiscard]] virtual int HasInfoCommand() const;
  [[nodiscard]] int HasJoystick() const;
  [[nodiscard]] int IsRangefinderModel() const;
  [[nodiscard]] int AppliesPrismConstant() const;
  [[nodiscard]] virtual int CanReadLevel() const { return m_model.cmdTilt.length != 0; }
  [[nodiscard]] int HasCompensatorCommand() const { return m_model.cmdCompensator.length != 0; }
  [[nodiscard]] int HasLaserPlummet() const { return m_model.hasLaserPlummet; }
  [[nodiscard]] int GetLaserPlummetMaximum() const;
  [[nodiscard]] int ShowsLevelInObservationBar() const { return m_model.levelInObservationBar == 1 && !m_tracking; }
  [[nodiscard]] int HasSearchOption(int bits) const { return (m_model.searchOptions & bits) == bits; }
  [[nodiscard]] int GetMeasureTimeout() const;
  int SetGuideLightLevel(int level);
  [[nodiscard]] int GetGuideLightLevel() const { return m_profile.EGLLevel; }
  [[nodiscard]] static int IsValidEdmIndex(int index) { return unsigned(index) < 15; }
  [[nodiscard]] int IsStreamingEdmMode(int index) const;
  [[nodiscard]] virtual QString GetEdmModeName(int index) const;
  [[nodiscard]] virtual QString GetEdmModeShortName(int index) const;
  [[nodiscard]] int GetTargetFamily() const;
  [[nodiscard]] int CanAutoLocate(int laserOnly) const;
  [[nodiscard]] int IsAutoLocationOn() const;
  void SetTracking(bool on) { m_tracking = on; }
  [[nodiscard]] bool IsTracking() const { return m_tracking; }
  void SetAutoLocation(bool on) { m_autoLocation = on; }

  // --- Profiles ------------------------------------------------------------------------------------------
  /// Reads the profiles from kelvorn.ini (the program folder's when `path` is empty). An unreadable file
  /// leaves them as they are.
  void ReadProfiles(const QString& path = {});
  /// Writes the profiles into `ini`, which the caller saves (readable by its owner only: it holds PINs).
  void WriteProfiles(IniFile& ini);
  int SelectProfile(int index);
  void StoreCurrentProfile();
  void CreateProfile(const QString& name, int laserMeter);
  void DeleteProfile(int index);
  void DeleteAllProfiles();
  /// The profiles that the instrument choice offers for `kind` (256 laser meters, 2 total stations), as
  /// list indexes, and the one to select, which becomes the current index of that kind.
  [[nodiscard]] std::vector<int> ProfileChoices(int kind, int& selected);
  [[nodiscard]] CProfileT2& CurrentProfile() { return m_profile; }
  [[nodiscard]] const std::vector<std::unique_ptr<CProfileT2>>& Profiles() const { return m_profiles; }
  [[nodiscard]] int TotalStationProfileIndex() const { return m_totalStationIndex; }
  [[nodiscard]] int LaserMeterProfileIndex() const { return m_laserMeterIndex; }

 private:
  [[nodiscard]] bool Unsupported() const { return m_model.code == kUnsupportedModel; }

  int m_instrumentKind = kKindTotalStation;
  IExpansionSlot* m_slot = nullptr;
  ITargetIndexes* m_targets = nullptr;
  structT2Model m_model;
  int m_modelIndex = -1;
  bool m_tracking = false;
  bool m_autoLocation = false;

  CProfileT2 m_profile;
  int m_profileEntry = -1;  ///< the list entry the current profile was selected from
  std::vector<std::unique_ptr<CProfileT2>> m_profiles;
  int m_totalStationIndex = 0;
  int m_laserMeterIndex = 0;
};
