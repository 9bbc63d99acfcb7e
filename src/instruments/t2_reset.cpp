// The driver's reset, the total-station configuration menu, the target sent to the instrument and the
// instrument's information texts.
#include "instruments/t2.h"

#include "instruments/driver_edm_modes.h"
#include "instruments/link_hold.h"
#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "setup/targets.h"
#include "units/survey_utility.h"

#include <QThread>

#include <algorithm>

namespace {

/// The instrument's prism type for each prism definition 0-8.
constexpr int kPrismTypes[9] = {3, 0, 0, 1, 9, 7, 2, 10, 12};

}  // namespace

DistoReading T2::GetDistoReading() const {
  DistoReading copy;
  {
    std::lock_guard lock(distoMutex);
    copy = distoReading;
  }
  if (m_utility && IsDefined(copy.distance))
    copy.distance = m_utility->ConvertDistance(copy.distance, units::kMetre, units::kCurrentUnit);
  return copy;
}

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
  triggerReplyTail = false;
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
  m_targetSent.clear();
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
  // The target library starts empty; it still takes its EDM modes from the driver it had.
  if (m_targetCollection) {
    IEdmModes* driver = m_targetCollection->Driver();
    *m_targetCollection = CTargetCollection();
    m_targetCollection->SetDriver(driver);
  }
}

void T2::SetTargetCollection(CTargetCollection* targets) {
  if (m_targetCollection && m_targetCollection->Driver() == m_edmTable.get()) m_targetCollection->SetDriver(nullptr);
  m_targetCollection = targets;
  PublishHeights();
  if (!targets) return;
  // Without the table a target keeps no mode or the last model's: the connect would store and send that, and
  // the instrument measure in whatever mode it was left in.
  if (!m_edmTable) m_edmTable = std::make_unique<CDriverEdmModes>(*this);
  targets->SetDriver(m_edmTable.get());
}

void T2::ShowConfiguration() {
  if (!m_screens) return;
  const bool laserMeter = m_instrumentKind == kKindLaserMeter;
  std::vector<MenuItem> items{{CLoadStr(text::ConfigMakeItem), 0}};
  if (!laserMeter) {
    items.push_back({CLoadStr(text::ConfigTargetsItem), 4});
    items.push_back({CLoadStr(text::ConfigEdmItem), 1});
    items.push_back({CLoadStr(text::ConfigSearchItem), 3});
  }
  const QString title = CLoadStr(laserMeter ? text::ConfigLaserMeterTitle : text::ConfigTotalStationTitle);
  for (;;) {
    const int chosen = m_screens->ShowIconMenu(title, "Total_Station_Configuration.htm", items, true);
    if (chosen == IInstrumentScreens::kMenuClosed) break;
    if (chosen == 0) {
      const bool wasConnected = isConnected == 1;
      m_screens->ShowConfigurationPage(0);
      // The make page connected the instrument: the menu has done its work.
      if (!wasConnected && isConnected == 1) break;
    } else if (chosen == 4) {
      if (m_screens->ShowConfigurationPage(4) == 1) m_screens->ApplyModeTarget(false);
    } else if (chosen == 1 || chosen == 3) {
      m_screens->ShowConfigurationPage(chosen);
    }
  }
  StoreCurrentProfile();
}

QByteArray T2::TargetCommands(int side) const {
  const int family = GetTargetFamily();
  if ((family != 1 && family != 2) || !m_targetCollection) return {};
  const CTarget* target = m_targetCollection->GetCurrentTarget(side == 2 ? 2 : 1);
  if (!target) return {};
  const int definition = target->GetPrismDefine();
  const int prismType = definition >= 0 && definition < 9 ? kPrismTypes[definition] : 0;
  const int manufacturer = target->GetManufacturer();
  if (manufacturer == 1 || manufacturer == 2)
    return QByteArray::fromStdString(Sprintf("%%R1Q,2024,2024:%d\r\n%%R1Q,17008,17008:%d\r\n", prismType, prismType));
  // The name may come from a file: a line end in it would start another command.
  QString name = target->GetName();
  name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  const QByteArray quoted = "\"" + name.toLatin1() + "\"";
  const int kind = target->GetType();
  const int reflector = kind == 0 ? 1 : kind == 1 ? 2 : 0;
  return "%R1Q,17032,17032:" + quoted +
         QByteArray::fromStdString(Sprintf(",%f,%d,", target->GetConstant() * 0.001, reflector)) +
         "\"Zandrovelle\"\r\n%R1Q,17030,17030:" + QByteArray::number(prismType) + "," + quoted + "\r\n";
}

bool T2::SendTargetToInstrument(int side) {
  // The connect's worker may be sending the prism before its first distance.
  std::lock_guard applying(m_applyEdmLock);
  return SendTarget(side, TargetCommandsToSend(side));
}

QByteArray T2::TargetCommandsToSend(int side) {
  // The targets are the screens', which edit them while the connect's worker sends the prism: the worker
  // sends the one the screens built last, at the connect's end or with a distance since.
  QByteArray& built = m_targetCommandsBuilt[side == 2 ? 1 : 0];
  if (QThread::currentThread() == thread()) built = TargetCommands(side);
  return built;
}

bool T2::SendTarget(int side, const QByteArray& commands) {
  m_targetSide = side;
  if (isConnected != 1) return true;
  if (commands.isEmpty()) return true;
  // Every command answers with its return code, each one looked at before the next goes: one not answered
  // or refused leaves the instrument measuring with another prism constant. A library prism's correction
  // carries the prism type number, which an instrument may refuse as a correction out of its range; the
  // prism type that follows sets the constant, and its answer tells whether the prism was taken.
  const bool library = commands.startsWith("%R1Q,2024,");
  bool taken = true;
  const std::vector<QByteArray> lines = SplitCommand(commands, int(commands.size()), '\n');
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto link = HoldLink(m_sendMutex);
    reading.replyStatus = kStatusNone;
    reading.replyErrorCode = 0;
    const bool answered = SendCommand(lines[k], int(lines[k].size()), 0) == 1 && reading.replyStatus == kStatusNone;
    if (!answered && !(library && k == 0)) taken = false;
  }
  m_targetSent = taken ? commands : QByteArray();
  return taken;
}

bool T2::SendChangedTarget() {
  if (isConnected != 1) return true;
  const int side = m_targetSide;
  const QByteArray commands = TargetCommandsToSend(side);
  return commands.isEmpty() || commands == m_targetSent || SendTarget(side, commands);
}

int T2::ReadInstrumentInfo(QString* name, QString* serial, QString* version1, QString* version2, QString* power) {
  if (m_model.cmdInfo.length <= 0) return 0;
  reading.instrumentName.clear();
  reading.instrumentSerial.clear();
  reading.instrumentVersion1.clear();
  reading.instrumentVersion2.clear();
  reading.instrumentPower.clear();
  const structT2Command& info = m_model.cmdInfo;
  const int result = SendCommand(SlotBytes(info), info.length, m_model.commandSeparator, m_model.infoTimeout);
  const std::pair<QString*, const QString*> texts[] = {{name, &reading.instrumentName},
                                                       {serial, &reading.instrumentSerial},
                                                       {version1, &reading.instrumentVersion1},
                                                       {version2, &reading.instrumentVersion2},
                                                       {power, &reading.instrumentPower}};
  for (const auto& [out, value] : texts)
    if (out) *out = result == 1 ? *value : QString();
  return result == 1 ? 1 : 0;
}

QString T2::AlignInformation(const QStringList& texts) {
  qsizetype rightmost = -1;
  for (const QString& text : texts)
    if (!text.isEmpty()) rightmost = std::max(rightmost, text.indexOf(':'));
  QStringList lines;
  for (QString text : texts) {
    if (text.isEmpty()) continue;
    const qsizetype colon = text.indexOf(':');
    if (colon >= 0 && colon < rightmost) text.insert(colon + 1, QString(rightmost - colon, ' '));
    lines << text;
  }
  return lines.join("\r\n");
}

void T2::ShowInstrumentMenu() {
  if (!m_screens) return;
  if (isConnected != 1) {
    Disconnect(1);
    m_screens->ShowInstrumentDialog(InstrumentDialog::InstrumentChoice);
    return;
  }
  const bool supported = !Unsupported();
  std::vector<MenuItem> items;
  const auto add = [&items](const Text& label, int id, int icon) { items.push_back({CLoadStr(label), id, icon}); };
  if (HasGuideLight()) isGuideLightOn == 1 ? add(text::MenuGuideLightOff, 8, 445) : add(text::MenuGuideLightOn, 9, 445);
  if (HasLaserPointer()) isLaserOn == 1 ? add(text::MenuLaserOff, 6, 453) : add(text::MenuLaserOn, 7, 453);
  if (HasAtr()) isAtrOn == 1 ? add(text::MenuAtrOff, 1, 447) : add(text::MenuAtrOn, 2, 447);
  if (CanTrack()) followOnMap == 1 ? add(text::MenuFollowOff, 11, 402) : add(text::MenuFollowOn, 12, 402);
  if (CanReadLevel()) add(text::MenuLevel, 14, 2858);
  if (supported && CommandLength(m_model.cmdTurn) != 0) add(text::MenuSetAngle, 0, 2996);
  if (supported && m_model.hasJoystick == 1) add(text::MenuJoystick, 10, 446);
  if (HasInfoCommand()) add(text::MenuInformation, 13, 2741);
  if (m_instrumentKind != kKindLaserMeter) add(text::ConfigEdmItem, 15, 2999);
  if (supported && CanSearch()) add(text::ConfigSearchItem, 5, 2995);
  if (m_model.readsSettingsAtConnect == 1) add(text::MenuInstrumentSettings, 17, 2994);
  if (CanAutoLocate(0) && !CanAutoLocate(1)) {
    const bool on = IsAutoLocationOn() == 1;
    items.push_back({on ? "Disable Auto-Location" : "Enable Auto-Location", 19, on ? 3379 : 3378});
  }
  add(text::MenuDisconnect, 3, 2997);

  const int chosen = m_screens->ShowIconMenu(CLoadStr(text::MenuTitle), "Instrument_Settings.htm", items);
  if (chosen == IInstrumentScreens::kMenuClosed) return;
  const auto withProgress = [this](const Text& title, const Text& body, const auto& action) {
    IProgress* window = ShowProgress(0, 4, CLoadStr(title), CLoadStr(body));
    action(window);
    HideProgress();
  };
  const auto dialog = [this](InstrumentDialog which) {
    m_screens->SuspendRedraw(true);
    m_screens->ShowInstrumentDialog(which);
    m_screens->SuspendRedraw(false);
  };
  switch (chosen) {
    case 1:
    case 2:
      withProgress(text::MenuSwitchTitle, text::ExchangeWaiting, [&](IProgress* w) { SetAtr(chosen == 2, w); });
      break;
    case 6:
    case 7:
      withProgress(text::MenuSwitchTitle, text::ExchangeWaiting,
                   [&](IProgress* w) { SetLaserPointer(chosen == 7, w); });
      break;
    case 8:
    case 9:
      withProgress(text::MenuSwitchTitle, text::ExchangeWaiting, [&](IProgress* w) { SetGuideLight(chosen == 9, w); });
      break;
    case 11:
    case 12:
      followOnMap = chosen == 12 ? 1 : 0;
      break;
    case 0:
      dialog(InstrumentDialog::SetAngle);
      break;
    case 10:
      dialog(InstrumentDialog::Joystick);
      break;
    case 14:
      dialog(InstrumentDialog::Level);
      break;
    case 15:
    case 5:
      dialog(chosen == 15 ? InstrumentDialog::EdmSettings : InstrumentDialog::SearchSettings);
      StoreCurrentProfile();
      m_screens->SaveSettings();
      break;
    case 17:
      dialog(InstrumentDialog::InstrumentSettings);
      break;
    case 13: {
      m_screens->SuspendRedraw(true);
      QString texts[5];
      int answered = 0;
      withProgress(text::MenuSwitchTitle, text::MenuReadingInformation, [&](IProgress*) {
        answered = ReadInstrumentInfo(&texts[0], &texts[1], &texts[2], &texts[3], &texts[4]);
      });
      const QString shown = answered == 1 ? AlignInformation({texts[0], texts[1], texts[2], texts[3], texts[4]})
                                          : CLoadStr(text::MenuNoInformation);
      m_screens->ShowText(CLoadStr(text::MenuInformation), shown);
      m_screens->SuspendRedraw(false);
      break;
    }
    case 19:
      SetAutoLocationMode(IsAutoLocationOn() == 1 ? 0 : 1);
      m_screens->ResetControlBar();
      break;
    case 3:
      withProgress(text::MenuDisconnectTitle, text::ExchangeWaiting, [&](IProgress*) { Disconnect(1); });
      m_screens->DrawSetup();
      break;
    default:
      break;
  }
}
