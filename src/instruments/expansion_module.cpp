// The expansion slot's Bluetooth module: its command dialogue over the instrument port and the parser of
// its replies.
#include "instruments/expansion_module.h"

#include "instruments/t2.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/progress.h"

#include <cstdio>

using namespace std::chrono_literals;

std::unique_ptr<IExpansionLibrary> LoadExpansionLibrary() {
  // The slot's power and serial-line functions belong to the handheld's own platform; no Linux machine
  // has them.
  return nullptr;
}

CRadio_PS236EXT::CRadio_PS236EXT(std::unique_ptr<IExpansionLibrary> library)
    : m_library(std::move(library)), m_given(true) {}

CRadio_PS236EXT::~CRadio_PS236EXT() = default;

IExpansionLibrary* CRadio_PS236EXT::Library() const {
  if (!m_given) std::call_once(m_loaded, [this] { m_library = LoadExpansionLibrary(); });
  return m_library.get();
}

bool CRadio_PS236EXT::IsAvailable() const { return Library() != nullptr; }

int CRadio_PS236EXT::GetUartState() const {
  std::uint8_t state = 0;
  IExpansionLibrary* library = Library();
  if (!library || !library->GetExpansionUart(state)) return -1;
  return state != 0 ? 1 : 0;
}

bool CRadio_PS236EXT::SetUartState(int on) {
  IExpansionLibrary* library = Library();
  return library && library->SetExpansionUart(on ? 1 : 0);
}

int CRadio_PS236EXT::GetPowerState(std::uint8_t& state) const {
  IExpansionLibrary* library = Library();
  return library && library->GetExpansionPower(state) ? 1 : 0;
}

bool CRadio_PS236EXT::MatchesRemoteName(std::uint32_t modelCode, const QByteArray& name) {
  const char* prefix = nullptr;
  if (modelCode == 0x10001 || modelCode == 0x10040 || modelCode == 0x10000002) prefix = "RH_";
  if (modelCode == 0x10010) prefix = "iCR";
  if (!prefix) return true;
  return name.size() >= 4 && name[0] == '"' && name.mid(1, 3) == prefix;
}

int CRadio_PS236EXT::Send(T2& driver, const QByteArray& text, int timeoutSeconds) {
  return driver.SendCommand(text, int(text.size()), 0, timeoutSeconds);
}

int CRadio_PS236EXT::EscapeToCommandMode(T2& driver) {
  Clock::SleepFor(1000ms);
  for (int k = 0; k < 3; ++k) Send(driver, "+");
  Clock::SleepFor(1000ms);
  Send(driver, "\n");
  return 1;
}

int CRadio_PS236EXT::ProbeModule(T2& driver) {
  if (LinkState != kLinkIdle) return 1;
  ModuleAnswered = 0;
  Clock::SleepFor(1000ms);
  Send(driver, "AT\n");
  Clock::SleepFor(1000ms);
  return ModuleAnswered;
}

int CRadio_PS236EXT::StartInquiry(T2& driver) {
  int expected = kLinkIdle;
  if (LinkState.compare_exchange_strong(expected, kLinkSearchRequested)) {
    Send(driver, "INQUIRY 10 NAME\n");
    return 1;
  }
  return expected == kLinkSearchRequested || expected == kLinkSearchAnswered ? 1 : 0;
}

namespace {

bool IsCancelled(IProgress* progress) { return progress && progress->IsCancelled(); }

void SetMessage(QString* message, const QString& text) {
  if (message) *message = text;
}

}  // namespace

int CRadio_PS236EXT::Initialize(T2& driver, IProgress* progress, QString* message) {
  m_modelCode = driver.GetModelCode();
  // 1, 2. The slot's power.
  std::uint8_t power = 0;
  IExpansionLibrary* library = Library();
  if (!library || !library->GetExpansionPower(power)) {
    SetMessage(message, CLoadStr(text::ModuleSilent));
    return 0;
  }
  const auto cancelled = [&] {
    if (!IsCancelled(progress)) return false;
    SetMessage(message, CLoadStr(text::ModuleCancelled));
    Busy = 0;
    return true;
  };
  if (power == 0) {
    driver.SetProgressText(progress, CLoadStr(text::ModulePowering));
    if (cancelled()) return 0;
    if (!library->SetExpansionPower(1)) {
      SetMessage(message, CLoadStr(text::ModuleSilent));
      return 0;
    }
    Clock::SleepFor(2000ms);
  }
  // 3.
  driver.StepProgress(progress);
  if (cancelled()) return 0;
  // 4. An instrument that answers through the module means the link is up already.
  Busy = 1;
  InstrumentAnswered = 0;
  // Its answer, if any, is seen by the reply parser, which sets InstrumentAnswered.
  (void)driver.SendCommand(driver.Model().cmdInit, 1);
  Clock::SleepFor(100ms);
  if (InstrumentAnswered) {
    Busy = 0;
    return 1;
  }
  // 5. Out of any call into the command mode.
  Send(driver, "SET CONTROL AUTOCALL\n");
  if (cancelled()) return 0;
  Send(driver, "CLOSE 0\n", 0);
  EscapeToCommandMode(driver);
  Send(driver, "SET CONTROL AUTOCALL\n");
  Send(driver, "CLOSE 0\n", 0);
  if (!ProbeModule(driver)) {
    SetMessage(message, CLoadStr(text::ModuleSilent));
    Busy = 0;
    return 0;
  }
  // 6.
  Send(driver, "SET RESET\n");
  Clock::SleepFor(1000ms);
  Send(driver, "SET CONTROL CONFIG 0800\n");
  Send(driver, "SET BT SSP 3 0\n");
  Clock::SleepFor(2000ms);
  Busy = 0;
  return 1;
}

int CRadio_PS236EXT::SelectRemote(T2& driver, IProgress* progress, QString* message, QByteArray* name,
                                  QByteArray* address) {
  m_modelCode = driver.GetModelCode();
  if (LinkState == kLinkConnected) {
    Busy = 0;
    return 1;
  }
  const auto fail = [&](const QString& text) {
    SetMessage(message, text);
    Busy = 0;
    return 0;
  };
  Busy = 1;
  {
    std::lock_guard lock(m_lock);
    m_matchingNames.clear();
    m_matchingAddresses.clear();
    m_otherNames.clear();
    m_otherAddresses.clear();
  }
  driver.SetProgressText(progress, CLoadStr(text::ModuleSearching));
  if (IsCancelled(progress)) return fail(CLoadStr(text::ModuleCancelled));
  Clock::SleepFor(100ms);
  if (!StartInquiry(driver)) return fail(CLoadStr(text::ModuleSearchNotStarted));
  // Only the user ends a search that the module keeps running.
  while (LinkState != kLinkIdle) {
    if (IsCancelled(progress)) return fail(CLoadStr(text::ModuleCancelled));
    Clock::SleepFor(1000ms);
    driver.StepProgress(progress);
  }
  std::vector<QByteArray> names, addresses;
  {
    std::lock_guard lock(m_lock);
    if (m_matchingNames.size() == 1) {
      if (name) *name = m_matchingNames.front();
      if (address) *address = m_matchingAddresses.front();
      Busy = 0;
      return 1;
    }
    names = m_matchingNames.empty() ? m_otherNames : m_matchingNames;
    addresses = m_matchingNames.empty() ? m_otherAddresses : m_matchingAddresses;
  }
  if (names.empty()) return fail(CLoadStr(text::ModuleNothingFound));
  std::vector<MenuItem> items;
  for (std::size_t k = 0; k < names.size(); ++k) items.push_back({QString::fromLatin1(names[k]), int(k), 0});
  IInstrumentScreens* screens = driver.Screens();
  const int chosen =
      screens ? screens->ShowIconMenu(CLoadStr(text::ModuleChoice), {}, items) : IInstrumentScreens::kMenuClosed;
  if (chosen < 0 || std::size_t(chosen) >= names.size()) {
    if (progress) progress->Cancel();
    return fail(CLoadStr(text::ModuleCancelled));
  }
  if (name) *name = names[std::size_t(chosen)];
  if (address) *address = addresses[std::size_t(chosen)];
  Busy = 0;
  return 1;
}

int CRadio_PS236EXT::Connect(T2& driver, IProgress* progress, QString* message, const QByteArray& name,
                             const QByteArray& address) {
  if (LinkState == kLinkConnected) {
    Busy = 0;
    Connected = 1;
    return 1;
  }
  const QString shownName = QString::fromLatin1(name);
  driver.SetProgressText(progress, CLoadStr(text::ModuleCalling) + shownName);
  if (IsCancelled(progress)) {
    SetMessage(message, CLoadStr(text::ModuleCancelled));
    return 0;
  }
  const int remembered = LinkState;
  LinkState = kLinkCalling;
  Busy = 1;
  if (CGPSSerial* port = driver.GetInstrumentPort()) port->AddTraceSecret(m_pin);
  Send(driver, "SET BT PAIR *\n");
  Send(driver, "SET BT AUTH * " + m_pin + "\n");
  Send(driver, "SET CONTROL AUTOCALL 1 2000 RFCOMM\n");
  Send(driver, "CALL " + address + " 1 RFCOMM\n", 0);
  for (int second = 0; second < 11 && LinkState != kLinkConnected; ++second) {
    if (IsCancelled(progress)) break;
    Clock::SleepFor(1000ms);
    driver.StepProgress(progress);
  }
  if (LinkState == kLinkConnected) {
    Busy = 0;
    Connected = 1;
    return 1;
  }
  SetMessage(message, IsCancelled(progress) ? CLoadStr(text::ModuleCancelled)
                                            : CLoadStr(text::ModuleCallUnanswered) + shownName);
  LinkState = remembered;
  Busy = 0;
  return 0;
}

int CRadio_PS236EXT::Disconnect(T2& driver) {
  const int state = LinkState;
  if (state == kLinkCalling || state == kLinkConnected) {
    Busy = 1;
    LinkState = kLinkClosing;
    Send(driver, "SET CONTROL AUTOCALL\n");
    Send(driver, "CLOSE 0\n");
    EscapeToCommandMode(driver);
    Send(driver, "SET CONTROL AUTOCALL\n");
    Send(driver, "CLOSE 0\n");
    Clock::SleepFor(100ms);
    Busy = 0;
  }
  {
    std::lock_guard lock(m_lock);
    m_namesExpected = 0;
  }
  LinkState = kLinkIdle;
  Connected = 0;
  if (IExpansionLibrary* library = Library()) library->SetExpansionPower(0);
  return 1;
}

int CRadio_PS236EXT::ParseReply(const QByteArray& line) {
  const auto has = [&line](const char* text) { return line.contains(text); };
  if (has("%R1P")) {
    LinkState = kLinkConnected;
    InstrumentAnswered = 1;
    Connected = 1;
  } else if (has("NO CARRIER 0 ERROR")) {
    LinkState = kLinkIdle;
  } else if (has("CONNECT 0")) {
    LinkState = kLinkConnected;
  } else if (has("AUTH") || has("PAIR")) {
    // The module's answers to pairing: nothing to do.
  } else if (has("INQUIRY") && has("NAME")) {
    int expected = kLinkSearchRequested;
    LinkState.compare_exchange_strong(expected, kLinkSearchAnswered);
  } else if (has("INQUIRY")) {
    std::lock_guard lock(m_lock);
    int count = 0;
    const qsizetype at = line.indexOf("INQUIRY");
    if (!line.contains(':') && m_namesExpected == 0 &&
        std::sscanf(line.mid(at).constData(), "INQUIRY %d", &count) == 1) {
      m_namesExpected = count;
      if (count == 0) LinkState = kLinkIdle;
    }
  } else if (has("NAME")) {
    std::lock_guard lock(m_lock);
    --m_namesExpected;
    // NAME <address> "<name>"
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first >= 0 ? line.indexOf(' ', first + 1) : -1;
    QByteArray address, name;
    if (first >= 0) address = line.mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (second >= 0 && second + 1 < line.size() && line[second + 1] == '"') {
      name = line.mid(second + 1);
      while (name.endsWith('\r') || name.endsWith('\n')) name.chop(1);
    }
    while (address.endsWith('\r') || address.endsWith('\n')) address.chop(1);
    if (!name.isEmpty() && !address.isEmpty() && LinkState == kLinkSearchAnswered) {
      if (MatchesRemoteName(m_modelCode, name)) {
        m_matchingNames.push_back(name);
        m_matchingAddresses.push_back(address);
      } else {
        m_otherNames.push_back(name);
        m_otherAddresses.push_back(address);
      }
    }
    if (m_namesExpected <= 0) LinkState = kLinkIdle;
  } else if (has("OK")) {
    ModuleAnswered = 1;
  }
  return 1;
}
