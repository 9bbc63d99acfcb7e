#include "gnss/core/gnss_config.h"

#include "gnss/core/gnss_data.h"
#include "gnss/core/texts.h"
#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "platform/base/program_folder.h"
#include "platform/base/undefined.h"

#include <cmath>

namespace {

const QString kInstrument = QStringLiteral("INSTRUMENT");
const QString kUserDefined = QStringLiteral("User Defined");
const QString kFixedCredentialsKey = QStringLiteral("NTRIPFixedCredentials");
const QString kFixedSourcePasswordKey = QStringLiteral("NTRIPFixedSourcePassword");

QString ProfileSection(int n) { return QString::fromStdString(Sprintf("GNSS%02d", n)); }
QString ToleranceKey(int mode, const char* name) {
  return QString::fromStdString(Sprintf("Tolerance%d%s", mode, name));
}

constexpr const char* kTransKeys[14] = {"LBandDatumTransX",      "LBandDatumTransY",        "LBandDatumTransZ",
                                        "LBandDatumTransRx",     "LBandDatumTransRy",       "LBandDatumTransRz",
                                        "LBandDatumTransScale",  "LBandDatumTransXRate",    "LBandDatumTransYRate",
                                        "LBandDatumTransZRate",  "LBandDatumTransRxRate",   "LBandDatumTransRyRate",
                                        "LBandDatumTransRzRate", "LBandDatumTransScaleRate"};

/// Reads one section with the capacities of the profile's texts (terminator included).
struct Reader {
  const IniFile& ini;
  QString section;

  [[nodiscard]] QString Wide(const char* key, int capacity) const {
    return ini.GetItemValue(section, QString::fromLatin1(key)).left(capacity - 1);
  }
  /// The profile's 8-bit texts hold one byte a character, as the pages that edit them store it; a character
  /// the byte cannot hold is read as "?".
  [[nodiscard]] QByteArray Narrow(const char* key, int capacity) const {
    return ini.GetItemValue(section, QString::fromLatin1(key)).left(capacity - 1).toLatin1();
  }
  [[nodiscard]] int Int(const char* key) const { return ini.GetItemIntValue(section, QString::fromLatin1(key)); }
  [[nodiscard]] int Int(const QString& key) const { return ini.GetItemIntValue(section, key); }
  [[nodiscard]] double Dbl(const char* key) const { return ini.GetItemDblValue(section, QString::fromLatin1(key)); }
  [[nodiscard]] double Dbl(const QString& key) const { return ini.GetItemDblValue(section, key); }
  [[nodiscard]] int Bool(const char* key) const { return ini.GetItemBoolValue(section, QString::fromLatin1(key)); }
  [[nodiscard]] int Bool(const QString& key) const { return ini.GetItemBoolValue(section, key); }
  /// A value whose key is missing takes `reset`.
  [[nodiscard]] double DblOr(const char* key, double reset) const {
    return ini.HasItem(section, QString::fromLatin1(key)) ? Dbl(key) : reset;
  }
};

int MissingFlagAs(int value, int missing) { return value == -1 ? missing : value; }
int ZeroAs(int value, int missing) { return value == 0 ? missing : value; }
/// Offsets and heights that were never entered count as 0.
double OrZero(double value) { return IsDefined(value) ? value : 0.0; }

void ResetTolerance(structToleranceG2& mode, const Text& name, int solution, double deviation) {
  mode = structToleranceG2();
  mode.Desc = CLoadStr(name);
  mode.Solution = solution;
  mode.StdDevHorz = mode.StdDevVert = deviation;
}

/// The serial settings of a port, under the keys `prefix` and "Port", "Baud", "Parity", "DataBits", "StopBits".
void ReadSerial(const Reader& r, const QString& prefix, structPortSettings& port) {
  port.Port = r.Int(prefix + "Port");
  port.Baud = r.Int(prefix + "Baud");
  port.DataBits = r.Int(prefix + "DataBits");
  port.StopBits = r.Int(prefix + "StopBits");
  port.Parity = r.Int(prefix + "Parity");
}

void WriteSerial(IniSectionWriter& w, const QString& prefix, const structPortSettings& port) {
  w.Int(prefix + "Port", port.Port);
  w.Int(prefix + "Baud", port.Baud);
  w.Int(prefix + "Parity", port.Parity);
  w.Int(prefix + "DataBits", port.DataBits);
  w.Int(prefix + "StopBits", port.StopBits);
}

}  // namespace

CGPSConfig::CGPSConfig(IGnssConfigHost* host) : m_host(host), m_models(ReceiverModels()), m_antennas(AntennaTable()) {
  ResetWorkingProfile();
}

CGPSConfig::~CGPSConfig() = default;

int CGPSConfig::InstrumentKind() const { return m_host ? m_host->InstrumentKind() : m_instrumentKind; }

void CGPSConfig::SetInstrumentKind(int kind) {
  if (m_host)
    m_host->SetInstrumentKind(kind);
  else
    m_instrumentKind = kind;
}

int& CGPSConfig::RoleIndex(int role) {
  switch (role) {
    case kRoleRover:
      return m_nProfileRover;
    case kRoleReference:
      return m_nProfileReference;
    case kRoleDemo:
      return m_nProfileDemo;
    default:
      m_noRole = -1;
      return m_noRole;
  }
}

int CGPSConfig::SelectedIndex(int role) const { return const_cast<CGPSConfig*>(this)->RoleIndex(role); }

const structProfileG2* CGPSConfig::ProfileAt(int index) const {
  return index >= 0 && index < ProfileCount() ? m_ProfileList[std::size_t(index)].get() : nullptr;
}

void CGPSConfig::ResetWorkingProfile() {
  {
    const auto lock = LockAntenna();
    m_Profile = structProfileG2();
  }
  m_Profile.port.Baud = 38400;
  m_Profile.correctionPort.Baud = 38400;
  ResetTolerance(m_Profile.tolerances[0], text::ToleranceModeAutonomous, kSolutionAutonomous, 5.0);
  ResetTolerance(m_Profile.tolerances[1], text::ToleranceModeFloat, kSolutionRtkFloat, 0.1);
  ResetTolerance(m_Profile.tolerances[2], text::ToleranceModeFixed, kSolutionRtkFixed, 0.03);
}

void CGPSConfig::AddProfile(const QString& name, int role) {
  m_Profile.GNSSProfile = name;
  m_Profile.GNSSMode = role;
  m_ProfileList.push_back(std::make_unique<structProfileG2>(m_Profile));
  SelectProfile(ProfileCount() - 1);
}

void CGPSConfig::SelectProfile(int index) {
  if (const structProfileG2* record = ProfileAt(index)) {
    {
      const auto lock = LockAntenna();
      m_Profile = *record;
    }
    RoleIndex(m_Profile.GNSSMode) = index;
  }
  ReloadReceiverModel();
}

void CGPSConfig::StoreWorkingProfile() {
  const int index = RoleIndex(m_Profile.GNSSMode);
  if (index < 0 || index >= ProfileCount()) return;
  structProfileG2& record = *m_ProfileList[std::size_t(index)];
  if (record.GNSSProfile == m_Profile.GNSSProfile) record = m_Profile;
}

void CGPSConfig::DeleteProfile(int index) {
  if (index < 0 || index >= ProfileCount()) return;
  m_ProfileList.erase(m_ProfileList.begin() + index);
  for (const int role : {kRoleDemo, kRoleRover, kRoleReference}) {
    int& selected = RoleIndex(role);
    if (selected > index) {
      --selected;
    } else if (selected == index) {
      selected = -1;
      for (int i = 0; i < ProfileCount(); ++i)
        if (m_ProfileList[std::size_t(i)]->GNSSMode == role) {
          selected = i;
          break;
        }
    }
  }
}

void CGPSConfig::DeleteAllProfiles() { m_ProfileList.clear(); }

void CGPSConfig::ResetProfiles() {
  DeleteAllProfiles();
  m_nProfileDemo = m_nProfileRover = m_nProfileReference = 0;
  ResetWorkingProfile();
}

void CGPSConfig::CreateSampleProfiles() {
  ResetWorkingProfile();
  AddProfile(QStringLiteral("Demo"), kRoleDemo);
  const int handheld = m_host ? m_host->HandheldKind() : 0;
  if (handheld == 1) {
    ResetWorkingProfile();
    m_Profile.port.Port = 4;
    m_Profile.port.Baud = 0;
    for (const int mode : {1, 2}) {
      structToleranceG2& tolerance = m_Profile.tolerances[std::size_t(mode)];
      tolerance = structToleranceG2();
      tolerance.Desc = CLoadStr(text::ToleranceModeDgps);
      tolerance.Solution = 32;
      tolerance.StdDevHorz = tolerance.StdDevVert = 2.0;
    }
    AddProfile(QStringLiteral("Internal GNSS"), kRoleRover);
  } else if (handheld == 11) {
    ResetWorkingProfile();
    m_Profile.port.Baud = 115200;
    m_Profile.GNSSModel = 0x200002;
    m_Profile.port.Port = 2;
    AddProfile(QStringLiteral("Internal GNSS"), kRoleRover);
  }
  ResetWorkingProfile();
  AddProfile(QStringLiteral("Rover Sample"), kRoleRover);
  AddProfile(QStringLiteral("Reference Sample"), kRoleReference);
}

void CGPSConfig::LoadProfiles(const QString& path) {
  IniFile ini;
  if (ini.Load(path.isEmpty() ? ProgramFile(QStringLiteral("kelvorn.ini")) : path) != IniFile::LoadResult::Loaded)
    return;
  LoadProfiles(ini);
}

void CGPSConfig::LoadProfiles(const IniFile& ini) {
  const auto setting = [&ini](const QString& key, const char* reset) {
    return ini.HasItem(kInstrument, key) ? ini.GetItemValue(kInstrument, key).toUtf8() : QByteArray(reset);
  };
  m_fixedCredentials = setting(kFixedCredentialsKey, kDefaultFixedCredentials);
  m_fixedSourcePassword = setting(kFixedSourcePasswordKey, kDefaultFixedSourcePassword);
  if (const int kind = ini.GetItemIntValue(kInstrument, QStringLiteral("Type")); kind != 0) SetInstrumentKind(kind);
  if (!ini.HasGroup(kInstrument)) return;
  DeleteAllProfiles();
  for (int n = 1; ini.HasGroup(ProfileSection(n)); ++n) {
    ReadProfile(ini, ProfileSection(n));
    AddProfile(m_Profile.GNSSProfile, m_Profile.GNSSMode);
  }
  m_nProfileDemo = ini.GetItemIntValue(kInstrument, QStringLiteral("GNSSProfileDem")) - 1;
  m_nProfileRover = ini.GetItemIntValue(kInstrument, QStringLiteral("GNSSProfileRov")) - 1;
  m_nProfileReference = ini.GetItemIntValue(kInstrument, QStringLiteral("GNSSProfileRef")) - 1;
}

void CGPSConfig::ReadProfile(const IniFile& ini, const QString& section) {
  const Reader r{ini, section};
  structProfileG2& p = m_Profile;
  p.GNSSProfile = r.Wide("GNSSProfile", 150);
  p.GNSSModel = std::uint32_t(ZeroAs(r.Int("GNSSModel"), int(kModelPlainNmea)));
  p.GNSSMode = r.Int("GNSSMode");
  p.GNSSPort = r.Int("GNSSPort");
  ReadSerial(r, QString(), p.port);
  p.Flow = r.Int("Flow");
  p.port.BluetoothName = r.Wide("BluetoothName", 100);
  p.port.BluetoothAddress = r.Wide("BluetoothAddress", 30);
  p.port.BluetoothPIN = r.Wide("BluetoothPIN", 30);
  p.port.BluetoothParameter = r.Wide("BluetoothParameter", 200);
  p.AntennaModel = r.Wide("AntennaModel", 100);
  p.AntennaDesc = r.Wide("AntennaDesc", 100);
  {
    const auto lock = LockAntenna();
    p.AntennaHeight = r.Dbl("AntennaHeight");
    p.AntennaAPCL1 = r.Dbl("AntennaAPCL1");
    p.AntennaARPHorz = r.Dbl("AntennaARPHorz");
    p.AntennaARPVert = r.Dbl("AntennaARPVert");
  }
  p.ReferenceDesc = r.Wide("ReferenceDesc", 100);
  p.ReferenceID = r.Int("ReferenceID");
  p.ReferenceLatitude = r.Dbl("ReferenceLatitude");
  p.ReferenceLongitude = r.Dbl("ReferenceLongitude");
  p.ReferenceHeight = r.Dbl("ReferenceHeight");
  p.CorrectionMode = r.Int("CorrectionMode");
  p.correctionPort = structPortSettings();
  ReadSerial(r, QStringLiteral("Correction"), p.correctionPort);
  p.CorrectionFlow = r.Int("CorrectionFlow");
  p.CorrectionMsg = r.Int("CorrectionMsg");
  p.CorrectionMsgRTCM = r.Int("CorrectionMsgRTCM");
  p.RadioModel = r.Int("RadioModel");
  p.RadioChannel = r.Int("RadioChannel");
  p.RadioFrequency = r.Dbl("RadioFrequency");
  p.RadioRate = r.Int("RadioRate");
  p.RadioProtocol = r.Int("RadioProtocol");
  p.RadioPower = r.Int("RadioPower");
  p.RadioAntennaExt = MissingFlagAs(r.Bool("RadioAntennaExt"), 0);
  p.MobileModel = r.Int("MobileModel");
  p.MobileModelSubType = r.Int("MobileModelSubType");
  p.MobileMode = r.Int("MobileMode");
  p.MobileDialNumber = r.Narrow("MobileDialNumber", 32);
  p.MobileDialDelay = r.Int("MobileDialDelay");
  p.MobileDialRetry = r.Int("MobileDialRetry");
  for (int i = 0; i < 5; ++i) p.MobileATInit[std::size_t(i)] = r.Narrow(Sprintf("MobileATInit%d", i + 1).c_str(), 70);
  p.MobileATDial = r.Narrow("MobileATDial", 70);
  p.MobileATHangup = r.Narrow("MobileATHangup", 70);
  p.MobileATEscape = r.Narrow("MobileATEscape", 70);
  p.MobileAntennaExt = MissingFlagAs(r.Bool("MobileAntennaExt"), 0);
  p.GSMPIN = r.Narrow("GSMPIN", 100);
  p.GSMPUK = r.Narrow("GSMPUK", 100);
  p.GSMDataRate = r.Int("GSMDataRate");
  p.GSMProtocol = r.Int("GSMProtocol");
  p.GSMElement = r.Int("GSMElement");
  p.GSMBand = r.Int("GSMBand");
  // The access point was once kept under the Internet keys; it is written under the GSM keys.
  p.InternetAPN = r.Narrow("InternetAPN", 50);
  p.InternetUsername = r.Narrow("InternetUsername", 32);
  p.InternetPassword = r.Narrow("InternetPassword", 34);
  if (p.InternetAPN.isEmpty() || p.InternetUsername.isEmpty() || p.InternetPassword.isEmpty()) {
    p.InternetAPN = r.Narrow("GSMAPN", 50);
    p.InternetUsername = r.Narrow("GSMUsername", 32);
    p.InternetPassword = r.Narrow("GSMPassword", 34);
  }
  p.InternetDataPort = r.Int("InternetDataPort");
  p.InternetMode = r.Int("InternetMode");
  p.PPPIPAddress = r.Narrow("PPPIPAddress", 32);
  p.PPPPort = std::uint16_t(r.Int("PPPPort"));
  p.NTRIPIPAddress = r.Narrow("NTRIPIPAddress", 200);
  p.NTRIPPort = std::uint16_t(r.Int("NTRIPPort"));
  p.NTRIPUsername = r.Narrow("NTRIPUsername", 32);
  p.NTRIPPassword = r.Narrow("NTRIPPassword", 32);
  p.NTRIPCasterMountpoint = r.Narrow("NTRIPCasterMountpoint", 102);
  p.NTRIPCasterFormat = r.Int("NTRIPCasterFormat");
  p.NTRIPCasterNMEA = r.Bool("NTRIPCasterNMEA");
  p.NTRIPNetworkType = r.Int("NTRIPNetworkType");
  p.NetworkIPAddress = r.Narrow("NetworkIPAddress", 32);
  p.NetworkPort = std::uint16_t(r.Int("NetworkPort"));
  p.NetworkUsername = r.Narrow("NetworkUsername", 32);
  p.NetworkPassword = r.Narrow("NetworkPassword", 34);
  p.NetworkNMEA = r.Bool("NetworkNMEA");
  p.NetworkType = r.Int("NetworkType");
  p.OrdvikNetIPAddress = r.Narrow("OrdvikNetIPAddress", 200);
  p.OrdvikNetPort = std::uint16_t(r.Int("OrdvikNetPort"));
  p.OrdvikNetBaseID = r.Narrow("OrdvikNetBaseID", 102);
  p.OmniStarMode = r.Int("OmniStarMode");
  for (int i = 0; i < 12; ++i) p.Omnistar[std::size_t(i)] = r.Int(Sprintf("Omnistar%02d", i + 1).c_str());
  p.LBandSourceAutoSwitch = MissingFlagAs(r.Bool("LBandSourceAutoSwitch"), 0);
  p.LBandSourceMP = r.Int("LBandSourceMP");
  // A missing L-band key takes its reset value, never the previous profile's.
  p.LBandBeamFrequency = r.DblOr("LBandBeamFrequency", 0);
  p.LBandChannelSelection = r.Int("LBandChannelSelection");
  p.LBandUserDefSatID = r.Int("LBandUserDefSatID");
  p.LBandUserDefSatFreq = r.DblOr("LBandUserDefSatFreq", 0);
  p.LBandDatumTransMode = r.Int("LBandDatumTransMode");
  const int year = r.Int("LBandDatumRefYear");
  p.LBandDatumRefYear = year > 0 ? year : 2000;
  for (std::size_t i = 0; i < p.LBandDatumTrans.size(); ++i) p.LBandDatumTrans[i] = r.DblOr(kTransKeys[i], 0);
  p.RawLoggingFilename = r.Narrow("RawLoggingFilename", 80);
  p.RawLoggingRate = r.Dbl("RawLoggingRate");
  p.RawLoggingActive = r.Bool("RawLoggingActive");
  p.Tolerance = r.Int("Tolerance");
  for (int mode = 1; mode <= 3; ++mode) {
    structToleranceG2& t = p.tolerances[std::size_t(mode - 1)];
    t = structToleranceG2();
    t.Desc = ini.GetItemValue(section, ToleranceKey(mode, "Desc")).left(199);
    t.RealTime = MissingFlagAs(r.Bool(ToleranceKey(mode, "RealTime")), 1);
    t.Observations = r.Int(ToleranceKey(mode, "Observations"));
    t.Solution = r.Int(ToleranceKey(mode, "Solution"));
    t.SVs = r.Int(ToleranceKey(mode, "SVs"));
    t.SVMask = r.Int(ToleranceKey(mode, "SVMask"));
    t.PDOP = r.Dbl(ToleranceKey(mode, "PDOP"));
    t.StdDevHorz = r.Dbl(ToleranceKey(mode, "StdDevHorz"));
    t.StdDevVert = r.Dbl(ToleranceKey(mode, "StdDevVert"));
    t.PostProcess = MissingFlagAs(r.Bool(ToleranceKey(mode, "PostProcess")), 0);
    t.PPUsage = r.Int(ToleranceKey(mode, "PPUsage"));
    t.PPTime4SV = ZeroAs(r.Int(ToleranceKey(mode, "PPTime4SV")), 30);
    t.PPTime5SV = ZeroAs(r.Int(ToleranceKey(mode, "PPTime5SV")), 25);
    t.PPTime6SV = ZeroAs(r.Int(ToleranceKey(mode, "PPTime6SV")), 20);
    t.PPTime7SV = ZeroAs(r.Int(ToleranceKey(mode, "PPTime7SV")), 15);
    t.PPTime8SV = ZeroAs(r.Int(ToleranceKey(mode, "PPTime8SV")), 10);
  }
  p.AutoRecordMode = r.Bool("AutoRecordMode");
  p.AutoRecordDistance = r.Dbl("AutoRecordDistance");
  p.AutoRecordTime = r.Int("AutoRecordTime");
  RegisterProfileTraceSecrets(p, this);
}

void CGPSConfig::SaveProfiles(IniFile& ini) {
  StoreWorkingProfile();
  if (m_ProfileList.empty()) {
    SetInstrumentKind(kInstrumentKindNone);
    // Each role keeps the sample that was added for it last: index 0 would name the demo profile for
    // the rover and reference roles too.
    CreateSampleProfiles();
  }
  ini.SetItemIntValue(kInstrument, QStringLiteral("Type"), InstrumentKind());
  ini.SetItemIntValue(kInstrument, QStringLiteral("GNSSProfileDem"), m_nProfileDemo + 1);
  ini.SetItemIntValue(kInstrument, QStringLiteral("GNSSProfileRov"), m_nProfileRover + 1);
  ini.SetItemIntValue(kInstrument, QStringLiteral("GNSSProfileRef"), m_nProfileReference + 1);
  ini.SetItemValue(kInstrument, kFixedCredentialsKey, QString::fromUtf8(m_fixedCredentials));
  ini.SetItemValue(kInstrument, kFixedSourcePasswordKey, QString::fromUtf8(m_fixedSourcePassword));
  // Every section is written afresh, so that its keys stand in their order and the sections of deleted
  // profiles are not read back.
  for (int n = 1; ini.HasGroup(ProfileSection(n)); ++n) ini.RemoveGroup(ProfileSection(n));
  for (int i = 0; i < ProfileCount(); ++i) WriteProfile(ini, ProfileSection(i + 1), *m_ProfileList[std::size_t(i)]);
}

void CGPSConfig::WriteProfile(IniFile& ini, const QString& section, const structProfileG2& p) {
  IniSectionWriter w(ini, section);
  w.Text("GNSSProfile", p.GNSSProfile);
  w.Int("GNSSModel", int(p.GNSSModel));
  w.Int("GNSSMode", p.GNSSMode);
  w.Int("GNSSPort", p.GNSSPort);
  WriteSerial(w, QString(), p.port);
  w.Int("Flow", p.Flow);
  w.Text("BluetoothName", p.port.BluetoothName);
  w.Text("BluetoothAddress", p.port.BluetoothAddress);
  w.Text("BluetoothPIN", p.port.BluetoothPIN);
  w.Text("BluetoothParameter", p.port.BluetoothParameter);
  w.Text("AntennaModel", p.AntennaModel);
  w.Double("AntennaHeight", p.AntennaHeight);
  w.Text("AntennaDesc", p.AntennaDesc);
  w.Double("AntennaAPCL1", p.AntennaAPCL1);
  w.Double("AntennaARPHorz", p.AntennaARPHorz);
  w.Double("AntennaARPVert", p.AntennaARPVert);
  w.Text("ReferenceDesc", p.ReferenceDesc);
  w.Int("ReferenceID", p.ReferenceID);
  w.Double("ReferenceLatitude", p.ReferenceLatitude);
  w.Double("ReferenceLongitude", p.ReferenceLongitude);
  w.Double("ReferenceHeight", p.ReferenceHeight);
  w.Int("CorrectionMode", p.CorrectionMode);
  WriteSerial(w, QStringLiteral("Correction"), p.correctionPort);
  w.Int("CorrectionFlow", p.CorrectionFlow);
  w.Int("CorrectionMsg", p.CorrectionMsg);
  w.Int("CorrectionMsgRTCM", p.CorrectionMsgRTCM);
  w.Int("RadioModel", p.RadioModel);
  w.Int("RadioChannel", p.RadioChannel);
  w.Double("RadioFrequency", p.RadioFrequency);
  w.Int("RadioRate", p.RadioRate);
  w.Int("RadioProtocol", p.RadioProtocol);
  w.Int("RadioPower", p.RadioPower);
  w.Bool("RadioAntennaExt", p.RadioAntennaExt);
  w.Int("MobileModel", p.MobileModel);
  w.Int("MobileModelSubType", p.MobileModelSubType);
  w.Int("MobileMode", p.MobileMode);
  w.Bool("MobileAntennaExt", p.MobileAntennaExt);
  w.Text("MobileDialNumber", QString::fromLatin1(p.MobileDialNumber));
  w.Int("MobileDialDelay", p.MobileDialDelay);
  w.Int("MobileDialRetry", p.MobileDialRetry);
  for (int i = 0; i < 5; ++i)
    w.Text(Sprintf("MobileATInit%d", i + 1).c_str(), QString::fromLatin1(p.MobileATInit[std::size_t(i)]));
  w.Text("MobileATDial", QString::fromLatin1(p.MobileATDial));
  w.Text("MobileATHangup", QString::fromLatin1(p.MobileATHangup));
  w.Text("MobileATEscape", QString::fromLatin1(p.MobileATEscape));
  w.Text("GSMPIN", QString::fromLatin1(p.GSMPIN));
  w.Text("GSMPUK", QString::fromLatin1(p.GSMPUK));
  w.Text("GSMAPN", QString::fromLatin1(p.InternetAPN));
  w.Text("GSMUsername", QString::fromLatin1(p.InternetUsername));
  w.Text("GSMPassword", QString::fromLatin1(p.InternetPassword));
  w.Int("GSMDataRate", p.GSMDataRate);
  w.Int("GSMProtocol", p.GSMProtocol);
  w.Int("GSMElement", p.GSMElement);
  w.Int("GSMBand", p.GSMBand);
  w.Int("InternetDataPort", p.InternetDataPort);
  w.Int("InternetMode", p.InternetMode);
  w.Text("PPPIPAddress", QString::fromLatin1(p.PPPIPAddress));
  w.Int("PPPPort", p.PPPPort);
  w.Text("NTRIPIPAddress", QString::fromLatin1(p.NTRIPIPAddress));
  w.Int("NTRIPPort", p.NTRIPPort);
  w.Text("NTRIPUsername", QString::fromLatin1(p.NTRIPUsername));
  w.Text("NTRIPPassword", QString::fromLatin1(p.NTRIPPassword));
  w.Text("NTRIPCasterMountpoint", QString::fromLatin1(p.NTRIPCasterMountpoint));
  w.Int("NTRIPCasterFormat", p.NTRIPCasterFormat);
  w.Bool("NTRIPCasterNMEA", p.NTRIPCasterNMEA);
  w.Int("NTRIPNetworkType", p.NTRIPNetworkType);
  w.Bool("NetworkNMEA", p.NetworkNMEA);
  w.Text("NetworkIPAddress", QString::fromLatin1(p.NetworkIPAddress));
  w.Int("NetworkPort", p.NetworkPort);
  w.Text("NetworkUsername", QString::fromLatin1(p.NetworkUsername));
  w.Text("NetworkPassword", QString::fromLatin1(p.NetworkPassword));
  w.Int("NetworkType", p.NetworkType);
  w.Text("OrdvikNetIPAddress", QString::fromLatin1(p.OrdvikNetIPAddress));
  w.Int("OrdvikNetPort", p.OrdvikNetPort);
  w.Text("OrdvikNetBaseID", QString::fromLatin1(p.OrdvikNetBaseID));
  w.Int("OmniStarMode", p.OmniStarMode);
  for (int i = 0; i < 12; ++i) w.Int(Sprintf("Omnistar%02d", i + 1).c_str(), p.Omnistar[std::size_t(i)]);
  w.Text("RawLoggingFilename", QString::fromLatin1(p.RawLoggingFilename));
  w.Double("RawLoggingRate", p.RawLoggingRate);
  w.Bool("RawLoggingActive", p.RawLoggingActive);
  w.Bool("AutoRecordMode", p.AutoRecordMode);
  w.Double("AutoRecordDistance", p.AutoRecordDistance);
  w.Int("AutoRecordTime", p.AutoRecordTime);
  w.Int("Tolerance", p.Tolerance);
  for (int mode = 1; mode <= 3; ++mode) {
    const structToleranceG2& t = p.tolerances[std::size_t(mode - 1)];
    ini.SetItemValue(section, ToleranceKey(mode, "Desc"), t.Desc);
    w.Bool(ToleranceKey(mode, "RealTime"), t.RealTime);
    w.Int(ToleranceKey(mode, "Observations"), t.Observations);
    w.Int(ToleranceKey(mode, "Solution"), t.Solution);
    w.Int(ToleranceKey(mode, "SVs"), t.SVs);
    w.Int(ToleranceKey(mode, "SVMask"), t.SVMask);
    w.Double(ToleranceKey(mode, "PDOP"), t.PDOP);
    w.Double(ToleranceKey(mode, "StdDevHorz"), t.StdDevHorz);
    w.Double(ToleranceKey(mode, "StdDevVert"), t.StdDevVert);
    w.Bool(ToleranceKey(mode, "PostProcess"), t.PostProcess);
    w.Int(ToleranceKey(mode, "PPUsage"), t.PPUsage);
    w.Int(ToleranceKey(mode, "PPTime4SV"), t.PPTime4SV);
    w.Int(ToleranceKey(mode, "PPTime5SV"), t.PPTime5SV);
    w.Int(ToleranceKey(mode, "PPTime6SV"), t.PPTime6SV);
    w.Int(ToleranceKey(mode, "PPTime7SV"), t.PPTime7SV);
    w.Int(ToleranceKey(mode, "PPTime8SV"), t.PPTime8SV);
  }
  w.Double("LBandBeamFrequency", p.LBandBeamFrequency);
  w.Int("LBandUserDefSatID", p.LBandUserDefSatID);
  w.Double("LBandUserDefSatFreq", p.LBandUserDefSatFreq);
  w.Int("LBandChannelSelection", p.LBandChannelSelection);
  w.Bool("LBandSourceAutoSwitch", p.LBandSourceAutoSwitch);
  w.Int("LBandSourceMP", p.LBandSourceMP);
  w.Int("LBandDatumTransMode", p.LBandDatumTransMode);
  for (std::size_t i = 0; i < 7; ++i) w.Double(kTransKeys[i], p.LBandDatumTrans[i]);
  w.Int("LBandDatumRefYear", p.LBandDatumRefYear);
  for (std::size_t i = 7; i < 14; ++i) w.Double(kTransKeys[i], p.LBandDatumTrans[i]);
}

GnssChoiceList CGPSConfig::FillProfiles(int role) {
  GnssChoiceList list;
  const int selected = RoleIndex(role);
  for (int i = 0; i < ProfileCount(); ++i) {
    if (m_ProfileList[std::size_t(i)]->GNSSMode != role) continue;
    if (i == selected) list.selected = int(list.items.size());
    list.items.push_back({m_ProfileList[std::size_t(i)]->GNSSProfile, i});
  }
  // A role that remembers none of its own (a settings file without the key, or naming another role's) takes
  // its first: the profile shown is the one the receiver works with.
  if (list.selected < 0 && !list.items.empty()) list.selected = 0;
  if (list.selected >= 0) SelectProfile(int(list.items[std::size_t(list.selected)].data));
  return list;
}

GnssChoiceList CGPSConfig::FillCorrectionFormats() const {
  GnssChoiceList list;
  const std::uint32_t mask = m_Model.formatMask;
  const bool rover = m_Profile.GNSSMode == kRoleRover;
  const auto add = [&](std::uint32_t bit, const QString& name) {
    if (mask & bit) list.items.push_back({name, std::int64_t(bit)});
  };
  if (rover) {
    add(2048, CLoadStr(text::CorrectionFormatService));
    add(1, QStringLiteral("RTCM 2"));
    add(2, QStringLiteral("RTCM 3"));
    if (mask & 4096)
      list.items.push_back({QStringLiteral("CMR/CMR+/sCMRx"), 4});
    else if (mask & (4 | 8))
      list.items.push_back({QStringLiteral("CMR/CMR+"), 4});
  } else {
    add(1, QStringLiteral("RTCM 2"));
    add(2, QStringLiteral("RTCM 3"));
    add(4, QStringLiteral("CMR"));
    add(8, QStringLiteral("CMR+"));
    add(4096, QStringLiteral("sCMRx"));
  }
  add(16, QStringLiteral("Ridaz"));
  add(512, QStringLiteral("Ridaz 4G"));
  add(32, QStringLiteral("Javad"));
  add(64, QStringLiteral("Ashtech DBN"));
  add(128, QStringLiteral("Brevin QRX"));
  if (!rover) add(1024, QStringLiteral("Hemisphere ROX"));
  // A rover lists the CMR family as one entry.
  const std::int64_t chosen = rover && (m_Profile.CorrectionMsg & (8 | 4096)) ? 4 : m_Profile.CorrectionMsg;
  for (std::size_t i = 0; i < list.items.size(); ++i)
    if (list.items[i].data == chosen) list.selected = int(i);
  return list;
}

bool CGPSConfig::LoadModelRow(std::uint32_t code) {
  for (structG2Model& row : m_models) {
    if (row.code != code) continue;
    // In debug view the plain NMEA receivers may also serve as references.
    if (m_host && m_host->IsViewDebug() && GetMakeCode(code) == 0x400000u) row.roles = kRoleRover | kRoleReference;
    m_Model = row;
    return true;
  }
  return false;
}

void CGPSConfig::ReloadReceiverModel() { LoadModelRow(m_Profile.GNSSModel); }

GnssChoiceList CGPSConfig::FillModels(int role, std::uint32_t make) {
  GnssChoiceList list;
  for (const structG2Model& row : m_models) {
    if (GetMakeCode(row.code) != make || (row.roles & std::uint32_t(role)) != std::uint32_t(role)) continue;
    if (row.code == m_Profile.GNSSModel) list.selected = int(list.items.size());
    list.items.push_back({row.name, std::int64_t(row.code)});
  }
  if (list.selected >= 0) LoadModelRow(std::uint32_t(list.items[std::size_t(list.selected)].data));
  return list;
}

int CGPSConfig::HasModels(int role, std::uint32_t make, int flag) const {
  if (flag != 0) return 0;
  for (const structG2Model& row : m_models)
    if (GetMakeCode(row.code) == make && (row.roles & std::uint32_t(role))) return 1;
  return 0;
}

int CGPSConfig::IsFlagSet(const std::string& text, int position) {
  return position >= 0 && std::size_t(position) < text.size() && text[std::size_t(position)] == '1' ? 1 : 0;
}

std::uint32_t CGPSConfig::GetPortBit(int position) { return position >= 0 && position <= 9 ? 2u << position : 1u; }

const structG2Antenna* CGPSConfig::GetAntenna(int index) {
  if (index < 0 || index >= GetAntennaCount()) return nullptr;
  structG2Antenna& row = m_antennas[std::size_t(index)];
  if (row.kind == 1) {
    row.offsetL1 = row.offsetL2 = OrZero(m_Profile.AntennaAPCL1);
    row.vertical = OrZero(m_Profile.AntennaARPVert);
    row.radius = OrZero(m_Profile.AntennaARPHorz);
  }
  return &row;
}

const structG2Antenna* CGPSConfig::FindAntenna() const {
  const bool user = m_Profile.AntennaModel == kUserDefined;
  for (const structG2Antenna& row : m_antennas)
    if (row.name == m_Profile.AntennaModel && (user || row.measuringPoint == m_Profile.AntennaDesc)) return &row;
  return nullptr;
}

double CGPSConfig::ReduceAntennaHeight(int kind) const {
  double h = 0, r = 0, vertical = 0, l1 = 0;
  {
    const auto lock = LockAntenna();
    h = OrZero(m_Profile.AntennaHeight);
    r = OrZero(m_Profile.AntennaARPHorz) * 0.001;
    vertical = OrZero(m_Profile.AntennaARPVert) * 0.001;
    l1 = OrZero(m_Profile.AntennaAPCL1) * 0.001;
  }
  const double d = h * h - r * r;
  switch (kind) {
    case 0:
      return h;
    case 1:
      return d < 0 ? 0 : std::sqrt(d) + vertical + l1;
    case 2:
      return d < 0 ? 0 : std::sqrt(d) + vertical;
    default:
      return 0;
  }
}

std::vector<QByteArray> ProfileTraceSecrets(const structProfileG2& profile, const CGPSConfig* config) {
  std::vector<QByteArray> secrets;
  const auto add = [&](const QByteArray& secret) {
    if (!secret.isEmpty()) secrets.push_back(secret);
  };
  if (config && !config->FixedCredentials().isEmpty()) {
    add(config->FixedCredentials());
    add(config->FixedCredentials().toBase64());
  }
  if (config) add(config->FixedSourcePassword());
  for (const QByteArray& secret :
       {profile.NTRIPPassword, profile.NetworkPassword, profile.InternetPassword, profile.GSMPIN, profile.GSMPUK,
        profile.port.BluetoothPIN.toUtf8(), profile.correctionPort.BluetoothPIN.toUtf8()})
    add(secret);
  if (!profile.NTRIPPassword.isEmpty()) add((profile.NTRIPUsername + ':' + profile.NTRIPPassword).toBase64());
  if (!profile.NetworkPassword.isEmpty()) add((profile.NetworkUsername + ':' + profile.NetworkPassword).toBase64());
  return secrets;
}

void RegisterProfileTraceSecrets(const structProfileG2& profile, const CGPSConfig* config) {
  for (const QByteArray& secret : ProfileTraceSecrets(profile, config)) CGPSSerial::AddSharedTraceSecret(secret);
}
