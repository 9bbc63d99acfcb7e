// EDM modes chosen by the user, the target or the measurement mode, and the distance settings that three
// models read and write.
#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "setup/setup_record.h"

using namespace std::chrono_literals;

namespace {

QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

}  // namespace

int T2::IsReflectorlessEdmMode(int index) const {
  if (CanAutoLocate(1)) return 1;
  if (!IsValidEdmIndex(index)) return 0;
  return m_model.edmModes[std::size_t(index)].isReflectorless;
}

bool T2::SetupHasBacksight() {
  COrientate* setup = m_setupSource ? m_setupSource->CurrentSetup() : nullptr;
  return setup && setup->IsComplete(1) == 1;
}

void T2::ChooseEdmMode(int prismModes, int reflectorlessModes) {
  if (!m_screens) return;
  std::vector<std::pair<QString, int>> items;
  for (int index = 0; IsValidEdmIndex(index); ++index) {
    const QString name = GetEdmModeName(index);
    if (name.isEmpty()) break;
    const bool reflectorless = m_model.edmModes[std::size_t(index)].isReflectorless == 1;
    if ((reflectorless && reflectorlessModes) || (!reflectorless && prismModes)) items.push_back({name, index});
  }
  const int picked = m_screens->ShowChoiceMenu(CLoadStr(text::EdmChoiceTitle), items, m_profile.edmModeIndex);
  if (picked < 0) return;
  m_screens->SetWaitCursor(true);
  SetEdmMode(picked, 0, nullptr);
  m_screens->SetWaitCursor(false);
  m_screens->SaveSettings();
}

int T2::SetEdmMode(int index, int apply, IProgress* progress) {
  bool switchOwed = false;
  {
    // The screens record a mode while the connect's worker may be applying the one before it.
    std::lock_guard applying(m_applyEdmLock);
    if (index != m_profile.edmModeIndex) m_edmChanged = true;
    m_profile.edmModeIndex = index;
    switchOwed = m_edmChanged;
  }
  if (apply == 0 || !switchOwed) return 1;
  if (!IsValidEdmIndex(index)) return 0;
  const structEdmMode& mode = m_model.edmModes[std::size_t(index)];
  // A reply of the texts family changes the mode's command on the receive thread: one copy decides and goes.
  const structT2Command command = CommandCopy(mode.command);
  if (command.length == 0) return 0;
  const bool reflectorless = mode.isReflectorless == 1;
  if (reflectorless && isConnected == 1 && CanTrack()) {
    SetPrismLock(0, progress);
    SetTracking(0, 0, nullptr);
    SetAtr(0, progress);
  }
  bool taken = true;
  if (isConnected == 1) {
    const ProgressTextScope shown(*this, progress, CLoadStr(text::EdmTargetSwitch));
    // Under the worker's lock: the switch it owes is sent once, by whichever of the two comes first, and a
    // mode the worker records meanwhile keeps its own switch owed.
    std::lock_guard applying(m_applyEdmLock);
    if (m_edmChanged || m_targetSwitchPending) taken = SendTargetSwitch();
  }
  if (m_model.code == 0x4000008) {
    if (command.text.contains("Ef\r\n")) {
      // The loop measurement streams its readings from now on; their absence is told as a missing distance.
      (void)SendCommand(command.text, int(command.text.size()), m_model.commandSeparator);
      SetLiveAnglesLength(-1);
      lockState = 1;
      trackDataWanted = 1;
    } else {
      (void)SendCommand(QByteArray(1, '\x12'), 1, m_model.commandSeparator);  // ends a loop that may run
      // The next distance sends the mode again and reports it if it is still not taken.
      std::lock_guard applying(m_applyEdmLock);
      if (!SendEdmModeCommand()) m_edmIndexSent = -1;
      SetLiveAnglesLength(1);
      lockState = 0;
    }
  }
  if (command.length == -1 && isConnected == 1 && SetupHasBacksight()) SetTracking(1, 1, nullptr);
  return taken ? 1 : 0;
}

bool T2::SendTargetSwitch() {
  const structEdmMode& mode = m_model.edmModes[std::size_t(m_profile.edmModeIndex)];
  const structT2Command& slot = mode.isReflectorless == 1 ? m_model.cmdReflectorlessTarget : m_model.cmdPrismTarget;
  const bool taken = slot.length == 0 || SendSetting(slot);
  // Not taken, the instrument still aims its distance at the other kind of target: the switch goes again
  // before the next distance, which fails while it is not taken.
  m_edmChanged = !taken;
  m_targetSwitchPending = !taken;
  return taken;
}

bool T2::SetInstrumentSettings(structInstrumentSettings settings) {
  const std::uint32_t code = m_model.code;
  bool taken = true;
  if (code == 0x4000001 || code == 0x4000008 || code == 0x40000002) {
    const structInstrumentSettings& sent = instrumentSettings;
    // A setting the instrument did not take keeps its value before, so that the next write sends it again.
    const auto send = [&](const QByteArray& text, std::initializer_list<int structInstrumentSettings::*> fields,
                          bool atmosphere = false) {
      if (SendSetting({text, int(text.size())})) return;
      taken = false;
      for (int structInstrumentSettings::*field : fields) settings.*field = sent.*field;
      if (atmosphere) {
        settings.temperature = sent.temperature;
        settings.pressure = sent.pressure;
      }
    };
    if (settings.temperature != sent.temperature || settings.pressure != sent.pressure)
      send(Bytes(Sprintf("/De 0.000,0.000,%.0f,%.0f\r\n", settings.temperature, settings.pressure)), {}, true);
    if (settings.Dn0 != sent.Dn0) send(Bytes(Sprintf("/Dn 0,%d\r\n", settings.Dn0)), {&structInstrumentSettings::Dn0});
    Clock::SleepFor(500ms);
    const std::pair<int structInstrumentSettings::*, const char*> rest[] = {
        {&structInstrumentSettings::Dn1, "/Dn 1,%d\r\n"}, {&structInstrumentSettings::Dn3, "/Dn 3,%d\r\n"},
        {&structInstrumentSettings::Dn4, "/Dn 4,%d\r\n"}, {&structInstrumentSettings::Do3, "/Do 3,%d\r\n"},
        {&structInstrumentSettings::Do4, "/Do 4,%d\r\n"}, {&structInstrumentSettings::Do6, "/Do 6,%d\r\n"}};
    for (const auto& [field, format] : rest)
      if (settings.*field != sent.*field) send(Bytes(Sprintf(format, settings.*field)), {field});
  }
  instrumentSettings = settings;
  return taken;
}

structInstrumentSettings T2::GetInstrumentSettings() {
  const std::uint32_t code = m_model.code;
  if (code == 0x4000001 || code == 0x4000008 || code == 0x40000002) {
    for (const char* query :
         {"De\r\n", "/Dm 0\r\n", "/Dm 1\r\n", "/Dm 3\r\n", "/Dm 4\r\n", "/Dp 3\r\n", "/Dp 4\r\n", "/Dp 6\r\n"}) {
      const QByteArray text(query);
      // A query left unanswered keeps the value before it.
      (void)SendCommand(text, int(text.size()), m_model.commandSeparator);
    }
  }
  return instrumentSettings;
}
