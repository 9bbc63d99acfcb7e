#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/progress.h"

using namespace std::chrono_literals;

void T2::SetAwaited(const QByteArray& command) {
  // The awaited command is the text of the command: it ends at the first NUL byte, so a command of one NUL
  // byte is awaited as empty, which the parsers take for the angle reply it asks for.
  const qsizetype end = command.indexOf('\0');
  std::lock_guard lock(m_awaitLock);
  m_awaitedCommand = end < 0 ? command : command.left(end);
}

QByteArray T2::AwaitedCommand() const {
  // A copy of its own, made under the lock: the parser may edit it while the exchange replaces the text and
  // frees the piece it came from.
  std::lock_guard lock(m_awaitLock);
  return QByteArray(m_awaitedCommand.constData(), m_awaitedCommand.size());
}

Shot T2::ReplyValues() const {
  std::lock_guard lock(trackMutex);
  return {reading.replyHorzAngle, reading.replyZenith, reading.replySlopeDistance, 0};
}

int T2::SendCommand(const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
                    const QString& progressText, int* cancelled, int transmit, int* timedOut, Shot* answer) {
  return SendOn(0, command, length, separator, timeoutSeconds, progress, progressText, cancelled, transmit, timedOut,
                nullptr, answer);
}

int T2::SendRadioCommand(const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
                         const QString& progressText, int* cancelled, int transmit, int* timedOut) {
  return SendOn(1, command, length, separator, timeoutSeconds, progress, progressText, cancelled, transmit, timedOut);
}

structT2Command T2::CommandCopy(const structT2Command& slot) const {
  std::lock_guard texts(m_commandLock);
  return slot;
}

void T2::SetCommand(structT2Command& slot, const QByteArray& built) {
  std::lock_guard texts(m_commandLock);
  slot.Set(built);
}

int T2::CommandLength(const structT2Command& slot) const {
  std::lock_guard texts(m_commandLock);
  return slot.length;
}

void T2::SetCommandLength(structT2Command& slot, int length) {
  std::lock_guard texts(m_commandLock);
  slot.length = length;
}

int T2::TurnTimeout() const {
  std::lock_guard texts(m_commandLock);
  return m_model.turnTimeout;
}

T2::SingleAttempt::SingleAttempt(T2& driver, bool once)
    : m_driver(driver), m_before(driver.m_singleAttemptThread.load()), m_once(once) {
  if (m_once) m_driver.m_singleAttemptThread = std::this_thread::get_id();
}

T2::SingleAttempt::~SingleAttempt() {
  if (m_once) m_driver.m_singleAttemptThread = m_before;
}

QByteArray T2::SlotBytes(const structT2Command& slot) const {
  const structT2Command copy = CommandCopy(slot);
  return copy.length > copy.text.size() ? copy.Bytes() : copy.text;
}

int T2::SendCommand(const structT2Command& command, int timeoutSeconds, IProgress* progress) {
  // Tracking may rewrite the text on another thread while this one sends it: the copy is whole, old or new.
  const structT2Command slot = CommandCopy(command);
  if (slot.length <= 0) return 0;
  // A split text goes by its pieces whatever the length; one piece is written with the slot's length.
  const QByteArray bytes = slot.length > slot.text.size() ? slot.Bytes() : slot.text;
  return SendCommand(bytes, slot.length, m_model.commandSeparator, timeoutSeconds, progress);
}

int T2::SendOn(int port, const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
               const QString& progressText, int* cancelled, int transmit, int* timedOut, std::vector<char>* answered,
               Shot* answer) {
  const ProgressTextScope shown(*this, progress,
                                progressText.isEmpty() ? CLoadStr(text::ExchangeWaiting) : progressText);
  // A measurement or a search that the instrument repeats itself is sent once, by the thread that runs it.
  const bool once = m_singleAttemptThread.load() == std::this_thread::get_id();
  const int attempts = once ? 1 : m_model.retries > 0 ? m_model.retries : 1;
  int result = 0;
  for (int attempt = 0; attempt < attempts && !result; ++attempt) {
    std::unique_lock lock(m_sendMutex, std::defer_lock);
    if (!lock.try_lock_for(2000ms)) continue;
    result = ExchangeCommand(command, length, separator, timeoutSeconds, progress, cancelled, transmit, port, timedOut,
                             answered, answer);
  }
  return result;
}

std::vector<QByteArray> T2::SplitCommand(const QByteArray& command, int length, char separator) {
  std::vector<QByteArray> pieces;
  if (separator != 0 && length != 1) {
    const int fields = CountFields(command, separator);
    if (fields == 0) return pieces;
    const int count = fields - 1 > 0 ? fields - 1 : 1;
    if (fields - 1 == 0) {
      pieces.push_back(command.left(length > 0 ? length : command.size()));
    } else {
      for (int k = 0; k < count; ++k) {
        QByteArray field;
        GetField(command, separator, k, field);
        pieces.push_back(field + separator);
      }
    }
  } else {
    pieces.push_back(length > 0 ? command.left(length).leftJustified(length, '\0') : command);
  }
  return pieces;
}

int T2::ExchangeCommand(const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
                        int* cancelled, int transmit, int port, int* timedOut, std::vector<char>* answered,
                        Shot* answer) {
  if (timeoutSeconds == 0) timeoutSeconds = m_model.timeoutSeconds;
  if (timedOut) *timedOut = 0;
  CGPSSerial* instrument = GetInstrumentPort();
  CGPSSerial* target = port == 1 ? GetRadioPort() : instrument;
  const bool reportWas = instrument ? instrument->InactivityReportOn() : false;
  if (instrument && timeoutSeconds > m_model.timeoutSeconds) instrument->EnableInactivityReport(0);

  const std::vector<QByteArray> pieces = SplitCommand(command, length, separator);
  if (pieces.empty()) {
    if (instrument) instrument->EnableInactivityReport(reportWas ? 1 : 0);
    return 0;
  }
  if (answered) answered->assign(pieces.size(), 0);
  {
    std::lock_guard lock(trackMutex);
    m_answer = ReplyValues();
  }

  // A text of several lines counts as answered only when each line was: the instrument may have taken the
  // first and never heard the second.
  bool everyAnswered = true;
  // Once the receive thread is stopped no reply can be recognised, and its wake is no answer.
  const auto linkStopped = [this] { return m_receiveStop.load(); };
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (linkStopped()) {
      everyAnswered = false;
      break;
    }
    const QByteArray& piece = pieces[k];
    SetAwaited(piece);
    const bool pause = m_model.pauseChar != 0 && !piece.isEmpty() && piece[0] == m_model.pauseChar;
    {
      // Cleared together with the answer's opening, so that every wake from here on comes with its answer.
      std::lock_guard lock(trackMutex);
      m_response.Reset();
      m_answerOpen = !pause;
    }
    if (pause) {
      Clock::SleepFor(std::chrono::milliseconds(m_model.pauseMilliseconds));
      SetAwaited({});
      continue;
    }
    // A command that never left gets no answer: the exchange ends now, told as one the instrument left
    // unanswered, rather than after the reply's full wait. An empty piece has nothing to send.
    if (transmit == 1 && target && !piece.isEmpty() && !target->Write(piece.constData(), int(piece.size()))) {
      if (timedOut) *timedOut = 1;
      everyAnswered = false;
      SetAwaited({});
      break;
    }
    const auto resend = [&](int second) {
      if (transmit != 1 || !target) return;
      // Other threads change these slots meanwhile: each is compared as one copy.
      const bool measure = m_model.measureResend == 1 && piece == CommandCopy(m_model.cmdMeasure).Bytes();
      const bool everyOther = (m_model.searchResend == 1 && piece == CommandCopy(m_model.cmdSearch).Bytes()) ||
                              (m_model.turnResend == 1 && piece == CommandCopy(m_model.cmdTurn).Bytes());
      if (measure || (everyOther && second % 2 == 1)) target->Write(piece.constData(), int(piece.size()));
    };
    if (progress) {
      bool replyCame = false, stopped = false;
      for (int second = 0; second < timeoutSeconds; ++second) {
        const bool replied = m_response.Wait(1s) && !linkStopped();
        if (linkStopped()) {
          stopped = true;
          break;
        }
        if (progress->IsCancelled()) {
          if (cancelled) *cancelled = 1;
          stopped = true;
          break;
        }
        if (replied) {
          replyCame = true;
          break;
        }
        resend(second + 1);
        if (m_windows) m_windows->Step(progress);
      }
      if (!replyCame && !stopped && timedOut) *timedOut = 1;
      if (replyCame && answered) (*answered)[k] = 1;
      if (!replyCame) everyAnswered = false;
    } else {
      const bool replied = m_response.Wait(std::chrono::seconds(timeoutSeconds)) && !linkStopped();
      if (replied && answered) (*answered)[k] = 1;
      if (!replied) everyAnswered = false;
    }
    SetAwaited({});
  }
  {
    std::lock_guard lock(trackMutex);
    m_answerOpen = false;
    if (answer) *answer = m_answer;
  }
  // A disconnect while the progress window let the screen run (the program closing) stopped the link and took
  // the ports with it: the port taken above may be gone, and is not touched again.
  if (!linkStopped() && instrument && instrument->InactivityReportOn() != reportWas)
    instrument->EnableInactivityReport(reportWas ? 1 : 0);
  return everyAnswered ? 1 : 0;
}

void T2::DropGoneProgressTexts() {
  std::erase_if(m_progressTexts, [](const auto& entry) { return entry.second.Gone(); });
}

void T2::KeepProgressText(IProgress* progress, const QString& text) {
  DropGoneProgressTexts();
  KeptProgressText& kept = m_progressTexts[progress];
  kept.text = text;
  const auto* object = dynamic_cast<const QObject*>(progress);
  kept.window = object;
  kept.watched = object != nullptr;
}

void T2::SetProgressText(IProgress* progress, const QString& text) {
  if (!progress) return;
  {
    std::lock_guard lock(m_progressTextLock);
    KeepProgressText(progress, text);
  }
  progress->SetText(text);
}

std::size_t T2::KeptProgressTexts() const {
  std::lock_guard lock(m_progressTextLock);
  return m_progressTexts.size();
}

T2::ProgressTextScope::ProgressTextScope(T2& driver, IProgress* progress, const QString& text)
    : m_driver(driver), m_progress(progress) {
  if (!progress) return;
  {
    std::lock_guard lock(driver.m_progressTextLock);
    driver.DropGoneProgressTexts();
    if (const auto found = driver.m_progressTexts.find(progress); found != driver.m_progressTexts.end())
      m_previous = found->second.text;
  }
  driver.SetProgressText(progress, text);
}

T2::ProgressTextScope::~ProgressTextScope() {
  if (!m_progress) return;
  if (m_previous) {
    m_driver.SetProgressText(m_progress, *m_previous);
    return;
  }
  // A window whose text the driver never set keeps the last one, and the driver forgets it with the scope.
  std::lock_guard lock(m_driver.m_progressTextLock);
  m_driver.m_progressTexts.erase(m_progress);
}

IProgress* T2::ShowProgress(int withCancel, int range, const QString& title, const QString& text) {
  if (!m_windows) return nullptr;
  IProgress* window = m_windows->Show(withCancel != 0, range, title, text);
  if (window) {
    std::lock_guard lock(m_progressTextLock);
    KeepProgressText(window, text);
  }
  (withCancel ? m_withCancel : m_withoutCancel) = window;
  return window;
}

void T2::HideProgress() {
  if (m_windows) m_windows->HideAll();
}
