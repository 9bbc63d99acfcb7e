#include "instruments/profile.h"

#include "instruments/texts.h"
#include "platform/base/ini_file.h"
#include "platform/base/undefined.h"
#include "units/survey_utility.h"

#include <cmath>

double CTH_Data::GetHeight(int which) const { return which >= 1 && which <= 3 ? m_heights[which - 1] : 0.0; }

int CTH_Data::SetHeight(int which, double value) {
  if (std::fabs(value - kUndefined) < 0.001) return 1;
  if (which >= 1 && which <= 3) m_heights[which - 1] = value;
  return 0;
}

int CTH_Data::UseAutoLocator(int forStaking, int stakeMode) const {
  if (forStaking == 1 && (m_mode != 0 || stakeMode < 2 || stakeMode > 5)) return 0;
  return m_autoLocator;
}

QString CTH_Data::GetLabel(int kind, const CSurveyUtility& utility) const {
  const Text* names[] = {&text::TargetHeightA, &text::TargetHeightB, &text::TargetHeightC};
  if (kind >= 1 && kind <= 3)
    return CLoadStr(*names[kind - 1]) + utility.FormatDistance(GetHeight(kind), {0, units::kMetre, 0, -1});
  return CLoadStr(m_autoLocator == 1 ? text::AutoLocatorOn : text::AutoLocatorOff);
}

int CTH_Data::IsEqual(const CTH_Data& other) const {
  if (m_mode != other.m_mode || m_autoLocator != other.m_autoLocator) return 0;
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(m_heights[k] - other.m_heights[k]) < 1e-6)) return 0;
  return 1;
}

void RemapStoredModelCode(std::uint32_t& code) {
  if (code == 0x10008)
    code = 0x20000002;
  else if (code == 0x10010)
    code = 0x10008;
  else if (code == 0x10020)
    code = 0x20000001;
}

CProfileT2& CProfileT2::operator=(const CProfileT2& other) {
  if (this == &other) return *this;
  const int keptEdm = edmModeIndex;
  name = other.name;
  modelCode = other.modelCode;
  instrumentPort = other.instrumentPort;
  radioPort = other.radioPort;
  PrismOffsetFS = other.PrismOffsetFS;
  PrismOffsetBS = other.PrismOffsetBS;
  PrismOffsetRL = other.PrismOffsetRL;
  PrismOffsetApply = other.PrismOffsetApply;
  TargetHeightTemp = other.TargetHeightTemp;
  EDMTimeOut = other.EDMTimeOut;
  EDMDistMin = other.EDMDistMin;
  EDMDistMax = other.EDMDistMax;
  EDMDistStdDev = other.EDMDistStdDev;
  ToleranceHorzAngle = other.ToleranceHorzAngle;
  ToleranceVertAngle = other.ToleranceVertAngle;
  ToleranceDistance = other.ToleranceDistance;
  EGLLevel = other.EGLLevel;
  UserAtInstrument = other.UserAtInstrument;
  radio = other.radio;
  search = other.search;
  LevelSecDiv = other.LevelSecDiv;
  LevelTolerance = other.LevelTolerance;
  CheckLevel = other.CheckLevel;
  targetHeights = other.targetHeights;
  CurrentForesightIndex = other.CurrentForesightIndex;
  CurrentBacksightIndex = other.CurrentBacksightIndex;
  edmModeIndex = keptEdm;
  return *this;
}

void CProfileT2::Reset() {
  name.clear();
  modelCode = 0;
  PrismOffsetFS = PrismOffsetBS = PrismOffsetRL = 0.0;
  PrismOffsetApply = 1;
  TargetHeightTemp = 0.0;
  edmModeIndex = 0;
  EDMTimeOut = -1;
  EDMDistMin = 0.0;
  EDMDistMax = 10000.0;
  EDMDistStdDev = 0.01;
  ToleranceHorzAngle = ToleranceVertAngle = 30.0;
  ToleranceDistance = 0.01;
  search = {};
  radio = {};
  EGLLevel = 3;
  UserAtInstrument = 1;
  LevelSecDiv = 30;
  LevelTolerance = 6.0;
  CheckLevel = 0;
  targetHeights = {};
  CurrentForesightIndex = CurrentBacksightIndex = 0;
  SetPortDefaults(0);
  radioPort.SetDefaults();
  radioPort.Port = -1;
}

void CProfileT2::SetPortDefaults(int which, const IExpansionSlot* slot) {
  structPortSettings* port = GetPortSettings(which);
  if (!port) return;
  port->SetDefaults();
  port->Port = -1;
  if (which != 0) return;
  switch (modelCode) {
    case 0x10001:
    case 0x10010:
    case 0x10040:
    case 0x10000002:
      if (slot && slot->IsAvailable()) {
        port->Port = 0;
        radio.SetConnection(kRadioExpansion);
      }
      break;
    case 0x20008:
      port->Baud = 1200;
      port->DataBits = 7;
      port->Parity = 2;
      port->Port = 1;
      port->StopBits = 1;
      break;
    case 0x20000001:
      port->Baud = 115200;
      port->Port = 70;
      break;
    default:
      break;
  }
}

void CProfileT2::SetLaserMeterDefaults() {
  modelCode = 0x20000001;
  instrumentPort.Port = 70;
  instrumentPort.Baud = 115200;
}

structPortSettings* CProfileT2::GetPortSettings(int which) {
  return which == 0 ? &instrumentPort : which == 1 ? &radioPort : nullptr;
}

const structPortSettings* CProfileT2::GetPortSettings(int which) const {
  return which == 0 ? &instrumentPort : which == 1 ? &radioPort : nullptr;
}

int CProfileT2::GetLevelSecDiv() {
  SetLevelSecDiv(LevelSecDiv);
  return LevelSecDiv;
}

void CProfileT2::SetLevelSecDiv(int division) {
  LevelSecDiv = division == 20 || division == 30 || division == 60 ? division : 30;
}

double CProfileT2::GetLevelTolerance() {
  bool known = false;
  for (double allowed : {2.0, 3.0, 4.0, 6.0}) known = known || std::fabs(LevelTolerance - allowed) <= 0.001;
  if (!known) LevelTolerance = 6.0;
  return LevelTolerance;
}

void CProfileT2::SetLevelTolerance(double seconds) { LevelTolerance = seconds <= 1.0 || seconds > 6.0 ? 6.0 : seconds; }

namespace {

constexpr const char* kPortSuffixes[] = {"Port", "Baud", "Parity", "DataBits", "StopBits"};

QString PortKey(int n, const char* suffix) { return QStringLiteral("Port%1%2").arg(n).arg(QLatin1String(suffix)); }

int* PortField(structPortSettings& port, int k) {
  int* fields[] = {&port.Port, &port.Baud, &port.Parity, &port.DataBits, &port.StopBits};
  return fields[k];
}

/// Reads one key over the held value; a missing or unreadable key keeps it.
struct Reader {
  const IniFile& ini;
  const QString& section;
  bool Has(const QString& key) const { return ini.HasItem(section, key); }
  void Int(const QString& key, int& value) const {
    if (Has(key)) value = ini.GetItemIntValue(section, key);
  }
  void Flag(const QString& key, int& value) const {
    if (const int flag = ini.GetItemBoolValue(section, key); Has(key) && flag >= 0) value = flag;
  }
  void Double(const QString& key, double& value) const {
    if (const double read = ini.GetItemDblValue(section, key); Has(key) && IsDefined(read)) value = read;
  }
  void Text(const QString& key, QString& value, int size) const {
    if (Has(key)) value = ini.GetItemValue(section, key).left(size - 1);
  }
};

}  // namespace

void CProfileT2::Read(const IniFile& ini, const QString& section, bool oldCodes) {
  const Reader r{ini, section};
  r.Text("Profile", name, 150);
  if (r.Has("Make&Model")) {
    modelCode = ini.GetItemCodeValue(section, "Make&Model");
    if (oldCodes) RemapStoredModelCode(modelCode);
  }
  if (r.Has("Port")) {
    for (int k = 0; k < 5; ++k) r.Int(kPortSuffixes[k], *PortField(instrumentPort, k));
  } else {
    for (int n = 1; n <= 2; ++n) {
      structPortSettings& port = n == 1 ? instrumentPort : radioPort;
      for (int k = 0; k < 5; ++k) r.Int(PortKey(n, kPortSuffixes[k]), *PortField(port, k));
      r.Text(PortKey(n, "BluetoothName"), port.BluetoothName, 100);
      r.Text(PortKey(n, "BluetoothAddress"), port.BluetoothAddress, 30);
      r.Text(PortKey(n, "BluetoothPIN"), port.BluetoothPIN, 30);
      r.Text(PortKey(n, "BluetoothParameter"), port.BluetoothParameter, 200);
    }
  }
  r.Double("PrismOffsetFS", PrismOffsetFS);
  r.Double("PrismOffsetBS", PrismOffsetBS);
  r.Double("PrismOffsetRL", PrismOffsetRL);
  r.Flag("PrismOffsetApply", PrismOffsetApply);
  r.Int("EDMTimeOut", EDMTimeOut);
  r.Int("EGLLevel", EGLLevel);
  r.Double("EDMDistMin", EDMDistMin);
  r.Double("EDMDistMax", EDMDistMax);
  r.Double("EDMDistStdDev", EDMDistStdDev);
  r.Double("ToleranceHorzAngle", ToleranceHorzAngle);
  r.Double("ToleranceVertAngle", ToleranceVertAngle);
  r.Double("ToleranceDistance", ToleranceDistance);
  r.Int("SearchMode", search.mode);
  r.Flag("SearchAuto", search.automatic);
  r.Double("SearchRangeHorz", search.horizontalRange);
  r.Double("SearchRangeVert", search.verticalRange);
  r.Double("SearchCenterHorz", search.horizontalCentre);
  r.Double("SearchCenterVert", search.verticalCentre);
  if (r.Has("RadioConnection")) radio.SetConnection(unsigned(ini.GetItemIntValue(section, "RadioConnection")));
  int value = 0;
  if (r.Has("RadioChannel")) radio.SetChannel(ini.GetItemIntValue(section, "RadioChannel"));
  if (r.Has("RadioAddressStation")) radio.SetStationAddress(ini.GetItemIntValue(section, "RadioAddressStation"));
  if (r.Has("RadioAddressRemote")) radio.SetRemoteAddress(ini.GetItemIntValue(section, "RadioAddressRemote"));
  r.Double("TargetHeightTemp", TargetHeightTemp);
  const char* heights[] = {"TargetHeightRL_A", "TargetHeightRL_B", "TargetHeightRL_C"};
  for (int k = 0; k < 3; ++k)
    if (r.Has(heights[k])) targetHeights.SetHeight(k + 1, ini.GetItemDblValue(section, heights[k]));
  if (r.Has("TargetHeightRL_Mode")) targetHeights.SetMode(ini.GetItemIntValue(section, "TargetHeightRL_Mode"));
  value = targetHeights.UseAutoLocator();
  r.Flag("TargetHeightAutoLoc", value);
  targetHeights.SetAutoLocator(value);
  r.Flag("UserAtInstrument", UserAtInstrument);
  if (r.Has("LevelSecDiv")) SetLevelSecDiv(ini.GetItemIntValue(section, "LevelSecDiv"));
  if (r.Has("LevelTolerance")) SetLevelTolerance(ini.GetItemDblValue(section, "LevelTolerance"));
  r.Flag("CheckLevel", CheckLevel);
  r.Int("CurrentBacksightIndex", CurrentBacksightIndex);
  r.Int("CurrentForesightIndex", CurrentForesightIndex);
}

void CProfileT2::Write(IniFile& ini, const QString& section, const IExpansionSlot* slot) {
  ini.SetItemValue(section, "Profile", name);
  ini.SetItemValue(section, "Make&Model", QString::number(modelCode));
  for (int n = 1; n <= 2; ++n) {
    structPortSettings& port = n == 1 ? instrumentPort : radioPort;
    for (int k = 0; k < 5; ++k) ini.SetItemIntValue(section, PortKey(n, kPortSuffixes[k]), *PortField(port, k));
    ini.SetItemValue(section, PortKey(n, "BluetoothName"), port.BluetoothName);
    ini.SetItemValue(section, PortKey(n, "BluetoothAddress"), port.BluetoothAddress);
    ini.SetItemValue(section, PortKey(n, "BluetoothPIN"), port.BluetoothPIN);
    ini.SetItemValue(section, PortKey(n, "BluetoothParameter"), port.BluetoothParameter);
  }
  ini.SetItemDblValue(section, "PrismOffsetFS", PrismOffsetFS);
  ini.SetItemDblValue(section, "PrismOffsetBS", PrismOffsetBS);
  ini.SetItemDblValue(section, "PrismOffsetRL", PrismOffsetRL);
  ini.SetItemBoolValue(section, "PrismOffsetApply", PrismOffsetApply != 0);
  ini.SetItemIntValue(section, "EDMTimeOut", EDMTimeOut);
  ini.SetItemIntValue(section, "EGLLevel", EGLLevel);
  ini.SetItemDblValue(section, "EDMDistMin", EDMDistMin);
  ini.SetItemDblValue(section, "EDMDistMax", EDMDistMax);
  ini.SetItemDblValue(section, "EDMDistStdDev", EDMDistStdDev);
  ini.SetItemDblValue(section, "ToleranceHorzAngle", ToleranceHorzAngle);
  ini.SetItemDblValue(section, "ToleranceVertAngle", ToleranceVertAngle);
  ini.SetItemDblValue(section, "ToleranceDistance", ToleranceDistance);
  ini.SetItemIntValue(section, "SearchMode", search.mode);
  ini.SetItemBoolValue(section, "SearchAuto", search.automatic != 0);
  ini.SetItemDblValue(section, "SearchRangeHorz", search.horizontalRange);
  ini.SetItemDblValue(section, "SearchRangeVert", search.verticalRange);
  ini.SetItemDblValue(section, "SearchCenterHorz", search.horizontalCentre);
  ini.SetItemDblValue(section, "SearchCenterVert", search.verticalCentre);
  ini.SetItemIntValue(section, "RadioConnection", radio.GetConnection(modelCode, slot));
  ini.SetItemIntValue(section, "RadioChannel", radio.GetChannel());
  ini.SetItemIntValue(section, "RadioAddressStation", radio.GetStationAddress());
  ini.SetItemIntValue(section, "RadioAddressRemote", radio.GetRemoteAddress());
  ini.SetItemDblValue(section, "TargetHeightRL_A", targetHeights.GetHeight(1));
  ini.SetItemDblValue(section, "TargetHeightRL_B", targetHeights.GetHeight(2));
  ini.SetItemDblValue(section, "TargetHeightRL_C", targetHeights.GetHeight(3));
  ini.SetItemIntValue(section, "TargetHeightRL_Mode", targetHeights.GetMode());
  ini.SetItemBoolValue(section, "TargetHeightAutoLoc", targetHeights.UseAutoLocator() != 0);
  ini.SetItemDblValue(section, "TargetHeightTemp", TargetHeightTemp);
  ini.SetItemBoolValue(section, "UserAtInstrument", UserAtInstrument != 0);
  ini.SetItemIntValue(section, "LevelSecDiv", LevelSecDiv);
  ini.SetItemDblValue(section, "LevelTolerance", LevelTolerance);
  ini.SetItemBoolValue(section, "CheckLevel", CheckLevel != 0);
  ini.SetItemIntValue(section, "CurrentForesightIndex", CurrentForesightIndex);
  ini.SetItemIntValue(section, "CurrentBacksightIndex", CurrentBacksightIndex);
}
