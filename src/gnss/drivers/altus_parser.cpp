// The Altus receiver's text replies: acknowledgements and prompts, NMEA satellites, the COM1 device's "@"
// lines, the internal modem and a caster behind it, and the reply lines of the commands the driver sends.
// Every step looks at every text frame, in order; several may apply to one frame, and the last one that
// answers or declines decides whether the frame answers the pending command.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "gnss/drivers/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <cstring>

namespace {

constexpr int kNoAnswer = 0, kAnswer = 1;
constexpr int kLBandCorrectionMode = 512;

QString WithoutBlanks(QString text) { return text.remove(u' '); }
QString WithoutQuotes(QString text) { return text.remove(u'"'); }

QString Field(const G2Base::FieldList& fields, int n) {
  QString text;
  fields.GetText(n, text);
  return text;
}

/// A kept port mode or naming text: at most `G2Altus::kKeptTextSize` characters, blanks round it removed.
QByteArray Kept(const QString& text) { return text.trimmed().left(G2Altus::kKeptTextSize).toLatin1(); }

QString StateWord(int state) { return state == 1 ? QStringLiteral("In Use") : QStringLiteral("Stand By"); }

/// The XML-like listings of disks, files and antennas as fields: "=" and blanks become separators, quotes go.
QString ListingFields(QString text, bool trimClose) {
  while (text.startsWith(u' ')) text.remove(0, 1);
  text.replace(u'=', u',').replace(u' ', u',');
  if (trimClose)
    while (text.endsWith(u'/') || text.endsWith(u'>')) text.chop(1);
  return WithoutQuotes(text);
}

}  // namespace

ReceiverFraming G2Altus::Framing() const { return {static_cast<int>(FrameMode::PromptLines), "\r", 0}; }

void G2Altus::SetVerdict(int* verdict, int value) {
  m_nReplyVerdict = value;
  if (verdict) *verdict = value;
}

int G2Altus::ParseData(const char* frame, int length, int* verdict) {
  if (!frame || length <= 0) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
  if (length > 2 && bytes[0] == 0x24 && bytes[1] == 0x40) return ParseBlock(bytes, length, verdict);
  const QString text = QString::fromLatin1(frame, qsizetype(strnlen(frame, std::size_t(length))));
  const QString command =
      QString::fromLatin1(m_szLastCommand, qsizetype(strnlen(m_szLastCommand, sizeof m_szLastCommand)));
  return ParseText(text, command, verdict);
}

int G2Altus::ParseText(const QString& text, const QString& command, int* verdict) {
  const FieldList fields(text);
  int result = ParseAcknowledgement(text, verdict);
  result = ParseNmea(text, fields, result, verdict);
  result = ParseDeviceReply(text, fields, result, verdict);
  result = ParseModemReply(text, command, result, verdict);
  if (m_bSourceTableMode) result = ParseCasterReply(text, result, verdict);
  ParseSettingReply(text, command, fields, verdict);
  if (command.contains(u"lstAntennaInfo, Main")) result = ParseAntennaInfo(text, result, verdict);
  ParseLBandReply(text, command, fields, verdict);
  ParseDiskListing(text);
  return result;
}

int G2Altus::ParseAcknowledgement(const QString& text, int* verdict) {
  if (text.contains(u"$R?")) m_nReplyError = 1;
  if (text.contains(u"$R:") || text.contains(u"$R;")) m_nReplyError = 0;
  // The prompt: the port's name and ">", which hands over the acknowledgement's verdict.
  if (text.size() >= 5 && text[4] == u'>' &&
      (text.contains(u"COM") || text.contains(u"USB") || text.contains(u"IP1"))) {
    SetVerdict(verdict, m_nReplyError);
    return kAnswer;
  }
  return kNoAnswer;
}

// --- NMEA satellites ---------------------------------------------------------------------------------------

void G2Altus::TakeUsedSatellites(const FieldList& fields) {
  for (int n = 4; n <= 15 && m_nUsedSatCount < kMaxUsedSatellites; ++n) {
    std::int32_t id = 0;
    if (fields.GetInt(n, id)) m_nUsedSats[std::size_t(m_nUsedSatCount++)] = id;
  }
}

bool G2Altus::TakeSatellitesInView(const FieldList& fields, int system, bool emptyOnFirst) {
  std::int32_t count = 0, number = 0;
  if (!fields.GetInt(2, count) || !fields.GetInt(3, number)) return false;
  int& next = system == kSystemGps ? m_nextGpsGsv : m_nextGlonassGsv;
  // A sentence outside its series adds nothing, so that a stream of stray sentences can't grow the list.
  if (number != 1 && number != next) return false;
  next = number + 1;
  G2DataSatelliteList& list = m_WorkData.satellites;
  if (number == 1 && emptyOnFirst) list.RemoveAll();
  for (int k = 0; k < 4; ++k) {
    G2DataSatellite satellite;
    if (!ReadGsvSatellite(fields, k, satellite)) continue;
    satellite.system = system;
    list.AddCopy(satellite);
  }
  if (number != count) return false;
  next = 0;
  return true;
}

void G2Altus::FinishSatellites(int* verdict) {
  G2DataSatelliteList& list = m_WorkData.satellites;
  list.ClearUsedFlags();
  for (int k = 0; k < m_nUsedSatCount; ++k) list.SetUsedFlag(m_nUsedSats[std::size_t(k)], 1);
  list.Sort();
  SetVerdict(verdict, 0);
  PublishData(0);
}

int G2Altus::ParseNmea(const QString& text, const FieldList& fields, int result, int* verdict) {
  if (!SentenceChecksumHolds(text)) return result;
  if (text.contains(u"$GPGSA")) {
    m_nUsedSatCount = 0;
    TakeUsedSatellites(fields);
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if (text.contains(u"NMEAOnce")) {
    result = kNoAnswer;  // the echo of "exeNMEAOnce"
  }
  if (text.contains(u"$GNGSA")) {
    // The first combined GSA after a satellite request starts the list, every later one extends it.
    if (m_bGnGsaSeen) {
      TakeUsedSatellites(fields);
      SetVerdict(verdict, 0);
      result = kAnswer;
    } else {
      m_bGnGsaSeen = 1;
      m_nUsedSatCount = 0;
      TakeUsedSatellites(fields);
    }
  }
  if (text.contains(u"$GPGSV") && TakeSatellitesInView(fields, kSystemGps, true) && !m_bGnGsaSeen) {
    FinishSatellites(verdict);
    result = kAnswer;
  }
  if (text.contains(u"$GLGSV") && m_bGnGsaSeen && TakeSatellitesInView(fields, kSystemGlonass, false)) {
    FinishSatellites(verdict);
    result = kAnswer;
  }
  return result;
}

// --- The COM1 device ---------------------------------------------------------------------------------------

int G2Altus::ParseDeviceReply(const QString& text, const FieldList& fields, int result, int* verdict) {
  std::array<QString, 3>& power = m_WorkData.hardware.powerTexts;
  // Batteries and the external supply: capacity, charge, millivolts, -, state.
  const auto supply = [&](std::size_t row, const char* format) {
    double capacity = 0, charge = 0, millivolts = 0;
    std::int32_t state = 0;
    // A reading that does not read is a failed reply; the supply's text stays as it was.
    if (!fields.NumbersRead({2, 3, 4})) {
      SetVerdict(verdict, 1);
      result = kAnswer;
      return;
    }
    fields.GetDouble(2, capacity);
    fields.GetDouble(3, charge);
    fields.GetDouble(4, millivolts);
    fields.GetInt(6, state);
    power[row] = state == 0 ? QStringLiteral("Not Present")
                            : QSprintf(format, millivolts / 1000, charge / capacity * 100, StateWord(state));
    SetVerdict(verdict, 0);
    result = kAnswer;
  };
  if (text.contains(u"@BA,"))
    supply(0, "%.1f V (%.0f%%) %s");
  else if (text.contains(u"@BB,"))
    supply(1, "%.1f V (%.0f%%) %s");
  if (text.contains(u"@BD,")) {
    double millivolts = 0;
    std::int32_t state = 0;
    const bool read = fields.NumbersRead({2});
    fields.GetDouble(2, millivolts);
    fields.GetInt(3, state);
    if (read)
      power[2] =
          state == 0 ? QStringLiteral("Not Present") : QSprintf("%.1f V %s", millivolts / 1000, StateWord(state));
    SetVerdict(verdict, read ? 0 : 1);
    result = kAnswer;
  }
  // The external supply's text puts the percent sign before the figure, as the receiver's own screens do.
  if (text.contains(u"@BS,")) supply(2, "%.1f V (%%%.0f) %s");
  return result;
}

// --- The internal modem and a caster behind it -------------------------------------------------------------

int G2Altus::ParseModemReply(const QString& text, const QString& command, int result, int* verdict) {
  if (text.contains(u"@PS,")) {  // the device's answer to "#PSPO"
    SetVerdict(verdict, 0);
    return kAnswer;
  }
  const bool ok = text.contains(u"OK");
  G2DataCorrection& correction = m_WorkData.correction;
  static const char16_t* const kAnsweredByOk[] = {u"+++",      u"at+cgact", u"at*e2est", u"at*e2ips",   u"at+cgdcont",
                                                  u"at*e2ipa", u"at*enad",  u"ate",      u"at+mipclose"};
  bool okCommand = false;
  if (ok)
    for (const char16_t* name : kAnsweredByOk) okCommand = okCommand || command.contains(QStringView(name));
  if (okCommand) {
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if (text.contains(u"CONNECT") && command.contains(u"at*e2ipo")) {
    correction.statusText = CLoadStr(text::ModemConnected);
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if ((text.contains(u"+CSQ:") || ok) && command.contains(u"at+csq")) {
    if (text.contains(u"+CSQ:")) {
      QString quality = text;
      quality.replace(u':', u',');
      std::int32_t value = 0;
      if (FieldList(quality).GetInt(2, value)) m_nSignalQuality = value;
    }
    if (ok) {
      // 99 is the modem's "not known"; 1 to 30 a usable signal.
      if (m_nSignalQuality == 0 || m_nSignalQuality > 30) {
        correction.statusText = QStringLiteral("No signal");
        SetVerdict(verdict, 1);
      } else {
        SetVerdict(verdict, 0);
      }
      result = kAnswer;
    }
  } else if (text.contains(u"OEM Module") && command.contains(u"ati7")) {
    if (text.contains(u"G24")) {
      m_nModemKind = kModemMip;
      SetVerdict(verdict, 0);
    } else if (text.contains(u"C24")) {
      m_nModemKind = kModemMipC24;
      SetVerdict(verdict, 0);
    }
    result = kAnswer;
  } else if (text.contains(u"+MIPCALL:") && command.contains(u"at+mipcall=")) {
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if (text.contains(u"+MIPODM: 1,1") && command.contains(u"at+mipodm=")) {
    correction.statusText = CLoadStr(text::ModemConnected);
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if (text.contains(u"ERROR")) {
    correction.statusText = QStringLiteral("Connection error");
    SetVerdict(verdict, 1);
    result = kAnswer;
  }
  return result;
}

int G2Altus::ParseCasterReply(const QString& text, int result, int* verdict) {
  if (text.startsWith(u"SOURCETABLE")) {
    m_SourceTable.RemoveAll();
    result = kNoAnswer;
  } else if (text.startsWith(u"STR;")) {
    G2DataNTRIPMountpoint record;
    if (G2Internet::ParseStrRecord(text.toLatin1(), record) == 1) m_SourceTable.AddCopy(record);
    result = kNoAnswer;
  } else if (text.startsWith(u"ENDSOURCETABLE")) {
    SetVerdict(verdict, 0);
    PublishData(0);
    result = kAnswer;
  }
  if (text.startsWith(u"ICY 200 OK")) {
    SetVerdict(verdict, 0);
    result = kAnswer;
  } else if (text.startsWith(u"ERROR")) {
    RecordWaitError(text);
    SetVerdict(verdict, 1);
    result = kAnswer;
  }
  return result;
}

// --- Reply lines of the driver's commands ------------------------------------------------------------------

void G2Altus::ParseSettingReply(const QString& text, const QString& command, const FieldList& fields, int* verdict) {
  if (text.contains(u"DataInOut") && command.contains(u"getDataInOut")) {
    const QString port = Field(fields, 2);
    const int index = port.contains(u"COM1") ? 0 : port.contains(u"COM2") ? 1 : port.contains(u"COM3") ? 2 : -1;
    QString in, out;
    if (index >= 0 && fields.GetText(3, in)) m_portModes[std::size_t(index)].in = Kept(in);
    if (index >= 0 && fields.GetText(4, out)) m_portModes[std::size_t(index)].out = Kept(out);
  }
  if (text.contains(u"PVTMode") && command.contains(u"getPVTMode")) {
    QString modes;
    if (fields.GetText(3, modes)) {
      m_strPvtModes = modes.trimmed();
      m_LBandConfig.pppMode = m_strPvtModes.contains(u"PPP") ? 1 : 0;
    }
  }
  QStringView given;
  // The echo of the command names it too, with no position.
  if (text.contains(u"StaticPosGeodetic") && command.contains(u"getStaticPosGeodetic") && fields.Get(3, given)) {
    double latitude = 0, longitude = 0, height = 0;
    // A base position that does not read whole and in range fails the reply that the prompt ends.
    if (fields.GetDouble(3, latitude) && fields.GetDouble(4, longitude) && fields.GetDouble(5, height) &&
        IsPublishablePosition(latitude, longitude, height)) {
      m_BasePosition.latitude = latitude;
      m_BasePosition.longitude = longitude;
      m_BasePosition.height = height;
    } else {
      m_nReplyError = 1;
    }
  }
  if (text.contains(u"SatelliteTracking") && command.contains(u"getSatelliteTracking")) {
    QString tracking;
    if (fields.GetText(2, tracking)) {
      m_strTracking = tracking.trimmed();
      SetVerdict(verdict, 0);
    }
  }
  if (text.contains(u"FileNaming") && command.contains(u"getFileNaming")) {
    QString type, name;
    if (fields.GetText(3, type) && fields.GetText(4, name)) {
      m_szFileNamingType = Kept(WithoutBlanks(type));
      m_szFileName = Kept(WithoutQuotes(WithoutBlanks(name)));
    }
  }
}

int G2Altus::ParseAntennaInfo(const QString& text, int result, int* verdict) {
  (void)result;
  if (text.contains(u"<AntennaInfo")) {
    m_strAntennaId.clear();
    m_dAntennaOffset1 = m_dAntennaOffset2 = 0;
    m_bAntennaOffset1Read = m_bAntennaOffset2Read = 0;
  } else if (text.contains(u"Antenna ID=")) {
    QString line = text;
    line.replace(u'=', u',');
    while (line.endsWith(u'/') || line.endsWith(u'>')) line.chop(1);
    QString id;
    if (FieldList(WithoutQuotes(line)).GetText(2, id)) m_strAntennaId = id;
  } else if (text.contains(u"<offset north")) {
    const QString listed = ListingFields(text, true);
    const FieldList offset(listed);
    double vertical = 0;
    const bool read = offset.NumbersRead({7});
    offset.GetDouble(7, vertical);
    if (!read) {
      // An offset that does not read leaves the antenna's description not whole: it fails at its end.
      m_strAntennaId.clear();
    } else if (!m_bAntennaOffset1Read) {
      m_dAntennaOffset1 = vertical;
      m_bAntennaOffset1Read = 1;
    } else if (!m_bAntennaOffset2Read) {
      m_dAntennaOffset2 = vertical;
      m_bAntennaOffset2Read = 1;
    } else {
      m_dAntennaOffset1 = m_dAntennaOffset2 = 0;
      m_bAntennaOffset1Read = m_bAntennaOffset2Read = 0;
    }
  } else if (text.contains(u"</AntennaInfo>")) {
    const bool whole = !m_strAntennaId.isEmpty() && m_bAntennaOffset1Read && m_bAntennaOffset2Read;
    SetVerdict(verdict, whole ? 0 : 1);
    return kAnswer;
  }
  // Only the closing element ends this exchange, the prompt not.
  SetVerdict(verdict, 1);
  return kNoAnswer;
}

void G2Altus::ParseLBandReply(const QString& text, const QString& command, const FieldList& fields, int* verdict) {
  G2DataLBandConfig& config = m_LBandConfig;
  const auto addBeam = [&] {
    double frequency = 0;
    // A beam whose frequency does not read is not one of the list.
    if (!fields.GetDouble(3, frequency)) return;
    QString baud = WithoutBlanks(Field(fields, 4));
    baud.remove(QStringLiteral("baud"));
    // Nor is one whose rate does not read whole.
    const std::optional<int> rate = ReadInt(baud, 1);
    if (!rate) return;
    config.AddBeam(WithoutQuotes(WithoutBlanks(Field(fields, 5))), frequency, *rate, WithoutBlanks(Field(fields, 2)));
  };
  const bool beamLine = fields.Count() == 7 && WithoutBlanks(Field(fields, 1)) == u"LBandBeams";
  const QString beam = WithoutBlanks(Field(fields, 2));
  if (beamLine && command.contains(u"lstLBandBeams") && beam.contains(u"LBAS1|")) addBeam();
  if (beamLine && command.contains(u"getLBandBeams") && (beam == u"User1" || beam == u"User2" || beam == u"User3"))
    addBeam();
  if (text.contains(u"LBandSelectMode") && command.contains(u"getLBandSelectMode")) {
    const QString selected = WithoutBlanks(Field(fields, 4));
    for (int k = 0; k < config.beams.GetCount(); ++k)
      if (config.beams.GetAt(k)->beamId == selected) config.frequency = k;
  }
  if (text.contains(u"LBAS1PPPConfig") && command.contains(u"getLBAS1PPPConfig")) {
    const QString service = WithoutBlanks(Field(fields, 2));
    config.pppService = service == u"APEX" ? 1 : service == u"STANDARD" ? 2 : 0;
  }
  QString mode;
  if (text.contains(u"PPPDatumOffset") && command.contains(u"getPPPDatumOffset") && fields.GetText(2, mode) &&
      !fields.NumbersRead({3, 4, 5})) {
    // Offsets that do not read fail the reply, and those in force stay.
    m_nReplyError = 1;
  } else if (text.contains(u"PPPDatumOffset") && command.contains(u"getPPPDatumOffset") && fields.GetText(2, mode)) {
    fields.GetDouble(3, config.datumOffsetX);
    fields.GetDouble(4, config.datumOffsetY);
    fields.GetDouble(5, config.datumOffsetZ);
    mode = WithoutBlanks(mode.toLower());
    config.pppDatumOffsetMode = mode == u"auto" ? 1 : mode == u"manual" ? 2 : 0;
  }
  if (text.contains(u"PPPAutoSeed") && command.contains(u"getPPPAutoSeed")) {
    const QString seed = WithoutBlanks(Field(fields, 2).toLower());
    config.pppAutoSeed = seed == u"dgps" ? 1 : seed == u"rtkfixed" ? 2 : seed == u"dgps+rtkfixed" ? 3 : 0;
  }
  if (text.contains(u"LBAS1AccessCtrl") && command.contains(u"getLBAS1AccessCtrl")) {
    QString access = Field(fields, 2);
    while (!access.isEmpty() && access.front().isSpace()) access.remove(0, 1);
    config.accessText = WithoutQuotes(access);
  }
  if (command.contains(u"lstInternalFile, LBAS1Access") &&
      (text.startsWith(u"VeriposAccess,") || text.startsWith(u"-LBAS1-Access,"))) {
    // The receiver holds a service subscription: the model offers the L-band link.
    if (m_pConfig) m_pConfig->m_Model.correctionModes |= kLBandCorrectionMode;
    config.accessText = Field(fields, 2);
    config.accessFile = Field(fields, 3);
    if (config.accessFile.contains(u"/cpx")) config.accessFile = QStringLiteral("None");
    SetVerdict(verdict, 0);
  }
  if (text.contains(u"augm_data_dec") && command.contains(u"lstInternalFile, Identification")) {
    const qsizetype start = text.indexOf(u"userid=", 1);
    const qsizetype end = start > 0 ? text.indexOf(u' ', start) : -1;
    if (end > start) {
      QString user = text.mid(start, end - start);
      user.replace(u'=', u',');
      config.userId = WithoutQuotes(Field(FieldList(user), 2));
      SetVerdict(verdict, 0);
    }
  }
}

void G2Altus::ParseDiskListing(const QString& text) {
  G2DataFileList& files = m_WorkData.files;
  if (text.contains(u"<Disk ")) {
    const QString listed = ListingFields(text, false);
    const FieldList disk(listed);
    std::int32_t total = 0, free = 0;
    if (disk.GetInt(5, total)) files.totalKB = total / 1024;
    if (disk.GetInt(7, free)) files.freeKB = free / 1024;
    files.RemoveAll();
  }
  if (text.contains(u"<File ")) {
    const QString listed = ListingFields(text, false);
    const FieldList fileFields(listed);
    G2DataFile file;
    fileFields.GetText(3, file.name);
    std::int32_t size = 0;
    if (fileFields.GetInt(5, size)) file.sizeKB = size / 1024;
    file.current = Field(fileFields, 7) == u"yes" ? 1 : 0;
    files.AddCopy(file);
  }
  if (text.contains(u"</Disk>")) PublishData(0);
}
