#include "instruments/t2.h"

#include "instruments/texts.h"

#include <cmath>

int T2::SelectModel(std::uint32_t code, int reset) {
  if (m_instrumentKind == kKindManual) {
    m_modelIndex = 0;
    m_model = ModelTable()[0];
    return 1;
  }
  const int index = FindModelIndex(code);
  if (index < 0) return 0;
  m_modelIndex = index;
  m_model = ModelTable()[std::size_t(index)];
  m_profile.modelCode = code;
  if (reset != 1) return 1;
  m_profile.SetPortDefaults(0, m_slot);
  m_profile.SetPortDefaults(1, m_slot);
  m_profile.edmModeIndex = 0;
  m_profile.EGLLevel = 3;
  switch (code) {
    case 0x10001:
    case 0x10010:
    case 0x10040:
    case 0x10000002:
      m_profile.search.mode = 64;
      break;
    case 0x10002:
    case 0x20008:
    case 0x80001:
      m_profile.search.mode = 32;
      break;
    case 0x20001:
      m_profile.search.mode = 4096;
      break;
    case 0x40001:
    case 0x40020:
      m_profile.search.mode = 2048;
      break;
    default:
      m_profile.search.mode = 0;
      break;
  }
  return 1;
}

QString T2::GetModelName(std::uint32_t code) {
  const int index = FindModelIndex(code);
  return index < 0 ? QString() : ModelTable()[std::size_t(index)].name;
}

QString T2::GetMakeName(std::uint32_t makeBit) {
  switch (makeBit) {
    case 0x10000:
      return CLoadStr(text::MakeCode10000);
    case 0x20000:
      return CLoadStr(text::MakePylvar);
    case 0x40000:
      return CLoadStr(text::MakeTennik);
    case 0x80000:
      return CLoadStr(text::MakeCode80000);
    case 0x100000:
      return CLoadStr(text::MakeOrdvik);
    case 0x200000:
      return CLoadStr(text::MakeCode200000);
    case 0x400000:
      return CLoadStr(text::MakeCode400000);
    case 0x800000:
      return CLoadStr(text::MakeCode800000);
    case 0x1000000:
      return CLoadStr(text::MakeCode1000000);
    case 0x2000000:
      return CLoadStr(text::MakeWendl);
    case 0x4000000:
      return CLoadStr(text::MakeTrel);
    case 0x8000000:
      return CLoadStr(text::MakeCode8000000);
    case 0x10000000:
      return CLoadStr(text::MakeCode10000000);
    case 0x20000000:
      return CLoadStr(text::MakeLaserMeter);
    case 0x40000000:
      return QStringLiteral("Merrox");
    default:
      return {};
  }
}

std::uint32_t T2::GetNextModelCode(std::uint32_t code) {
  std::uint32_t next = 0xFFFFFFFF;
  for (const structT2Model& model : ModelTable())
    if ((model.code >> 16) == (code >> 16) && model.code > code && model.code < next) next = model.code;
  return next;
}

int T2::CanSearch() const { return !Unsupported() && m_model.cmdSearch.length != 0; }

int T2::HasAtr() const {
  return !Unsupported() &&
         (m_model.cmdAtrOn.length != 0 || m_model.cmdAtrOff.length != 0 || m_model.cmdFineAim.length != 0);
}

int T2::HasGuideLight() const {
  // A reply may switch the lights off on the receive thread meanwhile.
  std::lock_guard texts(m_commandLock);
  return !Unsupported() && (m_model.cmdGuideLight1.length != 0 || m_model.cmdGuideLight2.length != 0 ||
                            m_model.cmdGuideLight3.length != 0 || m_model.cmdGuideLightOff.length != 0);
}

int T2::HasLaserPointer() const {
  return !Unsupported() && (m_model.cmdLaserOn.length != 0 || m_model.cmdLaserOff.length != 0);
}

int T2::IsMotorised() const { return !Unsupported() && CommandLength(m_model.cmdTurn) != 0; }
int T2::CanSetAngle() const { return !Unsupported() && m_model.cmdSetAngle.length != 0; }

int T2::CanTrack() const {
  return !Unsupported() && (m_model.cmdTrackStart.length != 0 || m_model.cmdTrackStop.length != 0);
}

int T2::HasInfoCommand() const { return !Unsupported() && m_model.cmdInfo.length > 0; }
int T2::HasJoystick() const { return Unsupported() ? 0 : m_model.hasJoystick; }
int T2::IsRangefinderModel() const { return Unsupported() ? 0 : m_model.isRangefinder; }
int T2::AppliesPrismConstant() const { return Unsupported() ? 0 : m_model.appliesPrismConstant; }

int T2::GetLaserPlummetMaximum() const { return FamilyOf(m_model.code) == T2Family::GeoCom ? 100 : -1; }

int T2::GetMeasureTimeout() const {
  if (Unsupported()) return 0;
  return m_model.cmdMeasureAll.length != 0 ? m_model.measureAllTimeout : m_model.measureTimeout;
}

int T2::SetGuideLightLevel(int level) {
  if (Unsupported()) return 0;
  const structT2Command* commands[] = {&m_model.cmdGuideLight1, &m_model.cmdGuideLight2, &m_model.cmdGuideLight3};
  if (level < 1 || level > 3 || CommandLength(*commands[level - 1]) == 0) return 0;
  m_profile.EGLLevel = level;
  return 1;
}

int T2::IsStreamingEdmMode(int index) const {
  return IsValidEdmIndex(index) && CommandLength(m_model.edmModes[std::size_t(index)].command) == -1;
}

QString T2::GetEdmModeName(int index) const {
  if (!IsValidEdmIndex(index) || CommandLength(m_model.edmModes[std::size_t(index)].command) == 0) return {};
  return m_model.edmModes[std::size_t(index)].longName;
}

QString T2::GetEdmModeShortName(int index) const {
  if (!IsValidEdmIndex(index) || CommandLength(m_model.edmModes[std::size_t(index)].command) == 0) return {};
  return m_model.edmModes[std::size_t(index)].shortName;
}

// The next two read the profile's code, not the copy, so they answer also for codes without a record.
int T2::GetTargetFamily() const {
  if (m_instrumentKind != kKindTotalStation) return 0;
  switch (GetModelCode()) {
    case 0x10001:
    case 0x10008:
    case 0x10010:
    case 0x10020:
    case 0x10040:
      return 1;
    case 0x10000001:
    case 0x10000002:
      return 2;
    default:
      return 0;
  }
}

int T2::CanAutoLocate(int laserOnly) const {
  if (m_instrumentKind != kKindLaserMeter && m_instrumentKind != kKindTotalStation) return 0;
  const std::uint32_t code = GetModelCode();
  if (code == 0x20000001) return 1;
  if (laserOnly != 0) return 0;
  return code == 0x10010 || code == 0x10040 || code == 0x10001 || code == 0x10000002 || code == 0x40001;
}

int T2::IsAutoLocationOn() const {
  if (m_instrumentKind == kKindLaserMeter && GetModelCode() == 0x20000001) return 1;
  return m_autoLocation ? 1 : 0;
}

double T2::GetMeasurementLimit(int kind) const {
  switch (kind) {
    case 1:
      return m_profile.EDMDistMin;
    case 2:
      return m_profile.EDMDistMax;
    case 3:
      return m_profile.EDMDistStdDev;
    case 4:
      return m_profile.ToleranceHorzAngle;
    case 5:
      return m_profile.ToleranceVertAngle;
    case 6:
      return m_profile.ToleranceDistance;
    default:
      return 0;
  }
}

void T2::SetMeasurementLimit(double value, int kind) {
  switch (kind) {
    case 1:
      m_profile.EDMDistMin = value;
      break;
    case 2:
      m_profile.EDMDistMax = value;
      break;
    case 3:
      m_profile.EDMDistStdDev = value;
      break;
    case 4:
      m_profile.ToleranceHorzAngle = std::fabs(value);
      break;
    case 5:
      m_profile.ToleranceVertAngle = std::fabs(value);
      break;
    case 6:
      m_profile.ToleranceDistance = std::fabs(value);
      break;
    default:
      break;
  }
}
