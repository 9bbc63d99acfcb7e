// The driver's reset, the total-station configuration menu, the target sent to the instrument and the
// instrument's information texts.
#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/format.h"
#include "setup/targets.h"

namespace {

/// The instrument's prism type for each prism definition 0-8.
constexpr int kPrismTypes[9] = {3, 0, 0, 1, 9, 7, 2, 10, 12};

}  // namespace

void T2::Reset() {
  m_model.code = kUnsupportedModel;
  lockState = 0;
  isLocked = 0;
  m_tracking = false;
  isLaserOn = 0;
  isGuideLightOn = 0;
  isAtrOn = 0;
  isLevelDisplayOn = 0;
  laserPlummetIntensity = 0;
  anglesValid = 1;
  pendingTurnHz = 0;
  pendingTurnV = 0;
  m_previousTrackTick = 0;
  {
    std::lock_guard lock(trackMutex);
    reading.replyHorzAngle = reading.replyZenith = reading.replySlopeDistance = kUndefined;
    reading.latestHorzAngle = reading.latestZenith = reading.latestSlopeDistance = kUndefined;
    reading.lastReadingTick = 0;
    reading.latestReadingNew = 0;
    reading.latestReadingTick = 0;
    reading.replyStatus = 0;
  }
  {
    std::lock_guard lock(distoMutex);
    distoReading.distance = distoReading.referenceDirection = kUndefined;
    distoReading.referenceCode = 0;
  }
  m_targetSide = 1;
  m_currentHeightKind = m_previousHeightKind = 1;
  m_instrumentHeight = 0;
  m_withCancel = m_withoutCancel = nullptr;
  followOnMap = 0;
  isSearching = 0;
  searchStartTick = 0;
  m_edmIndexSent = -1;
  m_edmNameNoted.clear();
  SetLastError(0, 0);
  m_curvature = m_defaultCurvature = 0;
  m_defaultMeasureKind = 1;
  crds_initPnt(m_lastPoint);
  defaultHeightPrism = defaultHeightRL = defaultHeightTemp = 0;
  foresightIndex = backsightIndex = 0;
  DeleteAllProfiles();
  m_totalStationIndex = m_laserMeterIndex = 0;
  m_profile.Reset();
}

void T2::ShowConfiguration() {
  if (!m_screens) return;
  const bool laserMeter = m_instrumentKind == kKindLaserMeter;
  std::vector<std::pair<QString, int>> items{{CLoadStr(text::ConfigMakeItem), 0}};
  if (!laserMeter) {
    items.push_back({CLoadStr(text::ConfigTargetsItem), 4});
    items.push_back({CLoadStr(text::ConfigEdmItem), 1});
    items.push_back({CLoadStr(text::ConfigSearchItem), 3});
  }
  const QString title = CLoadStr(laserMeter ? text::ConfigLaserMeterTitle : text::ConfigTotalStationTitle);
  for (;;) {
    const int chosen = m_screens->ShowIconMenu(title, "Total_Station_Configuration.htm", items);
    if (chosen == IInstrumentScreens::kMenuClosed) break;
    if (chosen == 0) {
      const bool wasConnected = isConnected == 1;
      m_screens->ShowConfigurationPage(0);
      // The make page connected the instrument: the menu has done its work.
      if (!wasConnected && isConnected == 1) break;
    } else if (chosen == 4) {
      if (m_screens->ShowConfigurationPage(4) == 1) m_screens->ApplyModeTarget();
    } else if (chosen == 1 || chosen == 3) {
      m_screens->ShowConfigurationPage(chosen);
    }
  }
  StoreCurrentProfile();
}

void T2::SendTargetToInstrument(int side) {
  m_targetSide = side;
  const int family = GetTargetFamily();
  if ((family != 1 && family != 2) || isConnected != 1 || !m_targetCollection) return;
  const CTarget* target = m_targetCollection->GetCurrentTarget(side == 2 ? 2 : 1);
  if (!target) return;
  const int definition = target->GetPrismDefine();
  const int prismType = definition >= 0 && definition < 9 ? kPrismTypes[definition] : 0;
  const auto send = [this](const QByteArray& text) { SendCommand(text, int(text.size()), 0); };
  const int manufacturer = target->GetManufacturer();
  if (manufacturer == 1 || manufacturer == 2) {
    send(QByteArray::fromStdString(Sprintf("%%R1Q,2024,2024:%d\r\n%%R1Q,17008,17008:%d\r\n", prismType, prismType)));
    return;
  }
  // The name may come from a file: a line end in it would start another command.
  QString name = target->GetName();
  name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  const QByteArray quoted = "\"" + name.toLatin1() + "\"";
  const int kind = target->GetType();
  const int reflector = kind == 0 ? 1 : kind == 1 ? 2 : 0;
  send("%R1Q,17032,17032:" + quoted +
       QByteArray::fromStdString(Sprintf(",%f,%d,", target->GetConstant() * 0.001, reflector)) + "\"Zandrovelle\"\r\n");
  send("%R1Q,17030,17030:" + QByteArray::number(prismType) + "," + quoted + "\r\n");
}

int T2::ReadInstrumentInfo(QString* name, QString* serial, QString* version1, QString* version2, QString* power) {
  if (m_model.cmdInfo.length <= 0) return 0;
  reading.instrumentName.clear();
  reading.instrumentSerial.clear();
  reading.instrumentVersion1.clear();
  reading.instrumentVersion2.clear();
  reading.instrumentPower.clear();
  const structT2Command& info = m_model.cmdInfo;
  const QByteArray bytes = info.length > info.text.size() ? info.Bytes() : info.text;
  const int result = SendCommand(bytes, info.length, m_model.commandSeparator, m_model.infoTimeout);
  const std::pair<QString*, const QString*> texts[] = {{name, &reading.instrumentName},
                                                       {serial, &reading.instrumentSerial},
                                                       {version1, &reading.instrumentVersion1},
                                                       {version2, &reading.instrumentVersion2},
                                                       {power, &reading.instrumentPower}};
  for (const auto& [out, value] : texts)
    if (out) *out = result == 1 ? *value : QString();
  return result == 1 ? 1 : 0;
}
