#include "instruments/t2.h"

#include "data/raw_file.h"
#include "instruments/link_hold.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "units/survey_utility.h"

#include <QThread>

#include <cmath>
#include <random>

using namespace std::chrono_literals;

int T2::Measure(Shot& shot, int kind, IProgress* progress, int* outCode) {
  // The measurement's own reading is not published as a live one; the flag comes back on every exit.
  struct KeepWanted {
    std::atomic<int>& flag;
    const int was = flag.exchange(0);
    ~KeepWanted() { flag = was; }
  } wanted{trackDataWanted};
  shot.horizontalAngle = shot.zenith = shot.slopeDistance = kUndefined;
  if (kind == 0) kind = m_defaultMeasureKind;
  int result = 1;

  if (m_instrumentKind == kKindManual) {
    HideProgress();
    Shot offered;
    double tolerance = 0;
    const Shot* offer = nullptr;
    if (m_screens && m_screens->GetStakeTargetShot(offered, tolerance)) {
      // The demonstration mode offers the design shot with a little noise.
      static std::mt19937 generator{std::random_device{}()};
      std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
      const double wide = 1.2 * tolerance;
      const double spread = 1.2 * wide;
      const double noise[3] = {uniform(generator) * spread - wide, uniform(generator) * spread - wide,
                               uniform(generator) * spread - wide};
      const double degrees = 180.0 / M_PI;
      offered.horizontalAngle += std::atan2(noise[0], offered.slopeDistance) * degrees;
      offered.zenith += std::atan2(noise[1], offered.slopeDistance) * degrees;
      offered.slopeDistance += noise[2];
      offer = &offered;
    }
    Shot entered = shot;
    const bool accepted = m_screens && m_screens->EnterManualShot(kind, offer, entered);
    if (!accepted) {
      if (outCode) *outCode = 0;
      result = 0;
    } else if (kind == 1 && entered.slopeDistance == 0.0) {
      if (outCode) *outCode = 64;
      result = 0;
    }
    shot.horizontalAngle = entered.horizontalAngle;
    shot.zenith = entered.zenith;
    shot.slopeDistance = entered.slopeDistance;
    {
      std::unique_lock lock(trackMutex);
      reading.latestHorzAngle = entered.horizontalAngle;
      reading.latestZenith = entered.zenith;
      reading.latestSlopeDistance = entered.slopeDistance;
    }
    if (m_windows && progress) m_windows->Reshow(progress);
  } else if (kind == 1 && IsValidEdmIndex(m_profile.edmModeIndex) &&
             CommandLength(m_model.edmModes[std::size_t(m_profile.edmModeIndex)].command) == -1) {
    // A streaming mode: the latest streamed reading is the measurement.
    if (m_tracking && lockState != 1) {
      // Tracking without lock: the prism is searched for first.
      if (!AutomaticSearch(progress)) {
        if (outCode) *outCode = 512;
        return 0;
      }
    } else if (!m_tracking && lockState == 1) {
      HideProgress();
      const bool start =
          m_prompt && m_prompt->Ask(CLoadStr(text::StartTrackingQuestion), CLoadStr(text::StartTrackingTitle));
      if (m_windows && progress) m_windows->Reshow(progress);
      if (!start) {
        reading.replyStatus = 2;
        SetLastError(2, 0);
        if (outCode) *outCode = 0;
        return 0;
      }
      SetTracking(1, 1, nullptr);
      Clock::SleepFor(1000ms);
    } else if (!m_tracking) {
      // Every failure leaves its reason in the last error, which the caller tells: never an earlier one.
      reading.replyStatus = 2;
      SetLastError(2, 0);
      return 0;
    }
    std::unique_lock lock(trackMutex, std::defer_lock);
    if (lock.try_lock_for(500ms)) {
      const double age = (Clock::TickCount() - reading.latestReadingTick) * 0.001;
      if (m_model.code == 0x4000008 && age > 2.0) {
        reading.replyStatus = 64;
        SetLastError(64, 0);
        result = 0;
      } else {
        shot.horizontalAngle = reading.latestHorzAngle;
        shot.zenith = reading.latestZenith;
        shot.slopeDistance = reading.latestSlopeDistance;
        const bool complete =
            IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith) && IsDefined(shot.slopeDistance);
        reading.replyStatus = complete ? 0 : 2;
        if (!complete) {
          SetLastError(2, 0);
          result = 0;
        }
      }
    }
  } else {
    {
      // A streaming instrument's lines write these values too: the reset is made whole, between two lines.
      std::lock_guard lock(trackMutex);
      reading.replyStatus = 0;
      reading.replyHorzAngle = reading.replyZenith = reading.replySlopeDistance = kUndefined;
    }
    const bool searchFirst = m_profile.search.automatic == 1 && lockState == 0 && isAtrOn == 0 &&
                             !IsReflectorlessEdmMode() && kind == 1 && m_model.code != kUnsupportedModel && CanSearch();
    if (searchFirst && !AutomaticSearch(progress)) {
      if (outCode) *outCode = 512;
      return 0;
    }
    const bool restartTracking = m_tracking;
    if (restartTracking) SetTracking(0, 1, nullptr);
    if (isAtrOn == 1 && kind != 2 && !FineAim(progress)) {
      if (outCode) *outCode = 512;
      result = 0;
    }
    const bool hasMeasure = m_model.cmdMeasure.length != 0;
    const bool hasAll = m_model.cmdMeasureAll.length != 0;
    const auto angles = [&] {
      if (kind == 1 && !hasMeasure) return;
      if (!ReadAngles(shot, progress)) {
        SetLastError(reading.replyStatus, reading.replyErrorCode);
        result = 0;
      }
    };
    const auto distance = [&] {
      if (kind != 1) return;
      if (result && hasMeasure && !MeasureDistance(shot, progress)) result = 0;
      if (result && hasAll && !MeasureAnglesAndDistance(shot, progress)) result = 0;
    };
    if (result) {
      if (isAtrOn != 1) {
        angles();
        if (result) distance();
      } else {
        // With ATR the angles are read after the distance.
        distance();
        if (result) angles();
      }
    }
    if (restartTracking) SetTracking(1, 1, nullptr);
  }

  if (result == 1 && kind == 1) {
    const bool manual = m_instrumentKind == kKindManual;
    if (GetTargetFamily() == 0) {
      // The offset is held in metres; the manual instrument's distance is in the display unit already.
      const double offset = GetPrismOffset(m_targetSide == 2 ? 2 : 1);
      shot.slopeDistance += manual && m_utility ? m_utility->ConvertDistance(offset, 1, 0) : offset;
    }
    const auto toDisplay = [this](double metres) {
      return m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres;
    };
    const double slope = manual ? shot.slopeDistance : toDisplay(shot.slopeDistance);
    // A distance that is not a number lies in no range.
    if (!IsDefined(shot.slopeDistance) ||
        !IsInRange(slope, toDisplay(m_profile.EDMDistMin), toDisplay(m_profile.EDMDistMax))) {
      SetLastError(128, 0);
      reading.replyStatus = 128;
      result = 0;
    } else {
      shot.slopeDistance = slope;
    }
  }
  if (result != 1) return 0;
  const double height = GetHeight(m_currentHeightKind);
  shot.targetHeight = m_utility ? m_utility->ConvertDistance(height, 1, 0) : height;
  return 1;
}

int T2::AutomaticSearch(IProgress* progress) {
  const bool cancelShown = progress && m_windows ? m_windows->ShowCancelButton(progress, true) : false;
  int result = 0;
  {
    const ProgressTextScope shown(*this, progress, CLoadStr(text::MeasureSearching));
    result = SearchPrism(0, progress);
  }
  if (progress && m_windows) m_windows->ShowCancelButton(progress, cancelShown);
  return result;
}

int T2::ReadAngles(Shot& shot, IProgress* progress) {
  const std::uint32_t code = m_model.code;
  if ((code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002) && lockState != 1)
    SetPrismLock(0, progress);
  const structT2Command& slot = m_model.cmdAngles;
  if (slot.length == 0) return 1;
  const bool transmit = slot.length != -1;
  const QByteArray bytes = SlotBytes(slot);
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 256;
  Shot answer;
  const int sent =
      SendCommand(bytes, transmit ? slot.length : int(bytes.size()), m_model.commandSeparator, m_model.anglesTimeout,
                  progress, CLoadStr(text::MeasureAngles), nullptr, transmit ? 1 : 0, nullptr, &answer);
  if (!sent || reading.replyStatus != 0) return 0;
  shot.horizontalAngle = answer.horizontalAngle;
  shot.zenith = answer.zenith;
  return IsDefined(shot.horizontalAngle) && IsDefined(shot.zenith) ? 1 : 0;
}

int T2::MeasureDistance(Shot& shot, IProgress* progress) {
  // A slot of length -1 is the reply the instrument streams on its own: it is awaited, never sent.
  const structT2Command& slot = m_model.cmdMeasure;
  QByteArray bytes;
  bool transmit = true;
  if (slot.length >= 1) {
    bytes = SlotBytes(slot);
  } else if (slot.length == -1) {
    bytes = m_model.code == 0x400001 ? QByteArray("DISTANCE") : slot.text;
    transmit = false;
  }
  if (!ApplyEdmMode(progress)) return 0;
  int timeout = m_profile.EDMTimeOut >= 1
                    ? m_profile.EDMTimeOut
                    : (m_model.cmdMeasureAll.length != 0 ? m_model.measureAllTimeout : m_model.measureTimeout);
  if (m_raw) m_raw->WritePrismNote({GetPrismOffset(3), m_profile.PrismOffsetApply == 1, AppliesPrismConstant() == 1});
  auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 64;
  if (m_model.measureDelaySeconds > 0)
    Clock::SleepFor(std::chrono::milliseconds(std::lround(m_model.measureDelaySeconds * 1000)));
  // The instrument repeats a measurement itself: this thread sends it and what follows it once.
  const SingleAttempt once(*this, m_model.measureResend == 1);
  int cancelled = 0, timedOut = 0;
  Shot answer;
  const int sent = SendCommand(bytes, transmit && slot.length >= 1 ? slot.length : int(bytes.size()),
                               m_model.commandSeparator, timeout, progress, CLoadStr(text::MeasureDistanceText),
                               &cancelled, transmit ? 1 : 0, &timedOut, &answer);
  // The reply's values are taken before the command after the distance can overwrite them.
  const int status = reading.replyStatus;
  const int detail = reading.replyErrorCode;
  if (link.owns_lock()) link.unlock();
  const double slope = answer.slopeDistance;
  SendPostDistanceCommand();
  int result = 1;
  if (!sent || status != 0) {
    SetMeasureFailure(cancelled, status, detail);
    result = 0;
  } else {
    shot.slopeDistance = slope;
    if (!IsDefined(slope)) {
      SetLastError(64, 0);
      result = 0;
    }
  }
  if (timedOut && lastStatus == 0) SetLastError(0x8000, 0);
  return result;
}

int T2::MeasureAnglesAndDistance(Shot& shot, IProgress* progress) {
  const structT2Command& slot = m_model.cmdMeasureAll;
  const QByteArray bytes = slot.length != 0 ? SlotBytes(slot) : QByteArray();
  if (!ApplyEdmMode(progress)) return 0;
  const int timeout = m_profile.EDMTimeOut >= 1
                          ? m_profile.EDMTimeOut
                          : (slot.length != 0 ? m_model.measureAllTimeout : m_model.measureTimeout);
  if (m_raw) m_raw->WritePrismNote({GetPrismOffset(3), m_profile.PrismOffsetApply == 1, AppliesPrismConstant() == 1});
  auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 2;
  int cancelled = 0, timedOut = 0;
  Shot replied;
  const int sent = SendCommand(bytes, slot.length > 0 ? slot.length : int(bytes.size()), m_model.commandSeparator,
                               timeout, progress, CLoadStr(text::MeasureAll), &cancelled, 1, &timedOut, &replied);
  const int status = reading.replyStatus;
  const int detail = reading.replyErrorCode;
  if (link.owns_lock()) link.unlock();
  SendPostDistanceCommand();
  int result = 1;
  if (!sent || status != 0) {
    SetMeasureFailure(cancelled, status, detail);
    result = 0;
  } else {
    shot.horizontalAngle = replied.horizontalAngle;
    shot.zenith = replied.zenith;
    shot.slopeDistance = replied.slopeDistance;
    if (!IsDefined(replied.slopeDistance)) {
      SetLastError(64, 0);
      result = 0;
    } else if (!IsDefined(replied.horizontalAngle) || !IsDefined(replied.zenith)) {
      // A combined measurement without its angles is no measurement.
      SetLastError(2, 0);
      result = 0;
    }
  }
  if (timedOut && lastStatus == 0) SetLastError(0x8000, 0);
  return result;
}

int T2::FineAim(IProgress* progress) {
  if (m_model.cmdFineAim.length < 1) return 1;
  // "No target" arrives as status 512 in an otherwise complete reply.
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = 0;
  int result = 0;
  if (m_model.code == 0x20001) {
    m_model.searchResend = 1;
    searchStartTick = Clock::TickCount();
    m_model.cmdSearch.text = "C50070\x03";
    m_model.cmdSearch.length = int(m_model.cmdSearch.text.size());
    // The search that follows answers for the fine aim.
    (void)SendCommand(SlotBytes(m_model.cmdFineAim), m_model.cmdFineAim.length, m_model.commandSeparator, 5, progress,
                      CLoadStr(text::FineAimText));
    result = SendCommand(m_model.cmdSearch.text, m_model.cmdSearch.length, m_model.commandSeparator, 40, progress,
                         CLoadStr(text::FineAimText));
    if (reading.replyStatus != 0) result = 0;
  } else {
    result = SendCommand(SlotBytes(m_model.cmdFineAim), m_model.cmdFineAim.length, m_model.commandSeparator, 10,
                         progress, CLoadStr(text::FineAimText));
    if (reading.replyStatus == 512) result = 0;
  }
  return result;
}

void T2::SendPostDistanceCommand() {
  // It only ends the distance meter's work: the distance is in already.
  if (m_model.cmdAfterMeasure.length != 0) (void)SendCommand(m_model.cmdAfterMeasure);
}

bool T2::ApplyEdmMode(IProgress* progress) {
  // The connect's worker and a measurement may both get here; what was sent and noted stays in step.
  std::unique_lock applying(m_applyEdmLock);
  const int index = m_profile.edmModeIndex;
  // A target that none of the model's modes suits is given the first empty entry: the instrument would still
  // measure in the mode sent last, of the other kind and with the other kind's constant.
  if (GetEdmModeName(index).isEmpty() && !GetEdmModeName(0).isEmpty()) {
    SetLastError(kStatusEdmModeNotTaken, 0);
    return false;
  }
  // A mode chosen without applying it (the EDM list) has its target switch still to go: without it the
  // instrument aims at the other kind of target, and its reflectorless and prism modes may share one command.
  if ((m_targetSwitchPending || m_edmChanged) && isConnected == 1 && IsValidEdmIndex(index) && !SendTargetSwitch()) {
    SetLastError(kStatusEdmModeNotTaken, reading.replyErrorCode);
    return false;
  }
  if (m_model.edmResendEachMeasure == 1 || index != m_edmIndexSent || m_prismConstantPending) {
    // Until both are taken the instrument may measure in another mode or with another constant: the shot
    // would be recorded as what it is not.
    m_edmIndexSent = -1;
    if (!SendPrismConstant(m_prismConstantPending ? 1 : 0, progress)) {
      SetLastError(kStatusPrismConstantNotTaken, reading.replyErrorCode);
      return false;
    }
    m_prismConstantPending = false;
    if (!SendEdmModeCommand()) {
      SetLastError(kStatusEdmModeNotTaken, reading.replyErrorCode);
      return false;
    }
    m_edmIndexSent = index;
  }
  // After the constant: a prism the instrument did not take leaves it adding another constant to the
  // distance.
  if (!SendChangedTarget()) {
    SetLastError(kStatusPrismConstantNotTaken, reading.replyErrorCode);
    return false;
  }
  // A note the raw file refused goes again with the next distance: the shots after it are in this mode. The raw
  // file is the screens': a mode applied by a worker (the connect's) is noted with the next distance measured.
  if (QThread::currentThread() == thread()) {
    const QString name = GetEdmModeName(index);
    if (name != m_edmNameNoted) {
      // A note refused is told, which lets the screen run: the worker, waiting for the lock meanwhile, is not
      // held by it, and the program closing there joins the worker.
      applying.unlock();
      if (!m_raw || m_raw->WriteNote("EDM Mode: " + name) == 1) m_edmNameNoted = name;
      applying.lock();
    }
  }
  // The start command's own failure shows in the distance that follows it.
  if (m_model.cmdMeasureStart.length != 0) (void)SendCommand(m_model.cmdMeasureStart);
  return true;
}

bool T2::SendSetting(const structT2Command& slot) {
  // These families answer a setting: the request-and-reply family with its return code, the line family with
  // "?" or an error word, the comma families with an acknowledgement, the block families with "006". The
  // other families' parsers recognise no answer to a mode or constant command, so their silence says nothing
  // and is not held against them.
  switch (FamilyOf(m_model.code)) {
    case T2Family::GeoCom:
    case T2Family::Gsi:
    case T2Family::SlashC:
    case T2Family::SlashD:
    case T2Family::StarRobotic:
    case T2Family::Etx:
    case T2Family::EtxRobotic:
      break;
    default:
      (void)SendCommand(slot);
      return true;
  }
  const auto link = HoldLink(m_sendMutex);
  reading.replyStatus = kStatusNone;
  reading.replyErrorCode = 0;
  return SendCommand(slot) == 1 && reading.replyStatus == kStatusNone;
}

bool T2::SendEdmModeCommand() {
  // An index outside the table is an absent entry.
  if (!IsValidEdmIndex(m_profile.edmModeIndex)) return true;
  const structT2Command& slot = m_model.edmModes[std::size_t(m_profile.edmModeIndex)].command;
  return CommandLength(slot) <= 0 || SendSetting(slot);
}

bool T2::SendPrismConstant(int forced, IProgress* progress) {
  if (m_model.cmdPrismConstant.length == 0 || m_profile.PrismOffsetApply != 1) return true;
  if (!forced && m_model.prismConstantOnlyWhenForced != 0) return true;
  const ProgressTextScope shown(*this, progress, CLoadStr(text::PrismConstantSending));
  const bool taken = SendSetting(m_model.cmdPrismConstant);
  // The constant sent replaces the one of the prism the instrument was told: the prism goes again.
  m_targetSent.clear();
  if (taken && m_model.prismConstantWaitSeconds > 0)
    Clock::SleepFor(std::chrono::milliseconds(std::lround(m_model.prismConstantWaitSeconds * 1000)));
  return taken;
}

int T2::SetTracking(int on, int force, IProgress* progress) {
  const int was = m_tracking ? 1 : 0;
  if (m_model.code == 0x80001 && force == 0) return was;
  // These models' later commands carry the tracking state in their text. A command that the connect's worker
  // or the status thread sends meanwhile goes before the stream's switch in the text before it, or after the
  // texts are rewritten in the new one: the link is held over the switch and the rewrite.
  const bool rewrites = m_model.code == 0x40001 || m_model.code == 0x40020;
  std::unique_lock<TimedRecursiveMutex> link;
  if (rewrites) link = HoldLink(m_sendMutex);
  m_tracking = on == 1;
  // Whether the stream runs shows in its readings: a tracking distance that does not come is told as such.
  if (on == 1) {
    if (m_model.cmdTrackStart.length > 0)
      (void)SendCommand(SlotBytes(m_model.cmdTrackStart), m_model.cmdTrackStart.length, m_model.commandSeparator, 0,
                        progress, CLoadStr(text::TrackStartText));
  } else {
    if (m_model.cmdTrackStop.length > 0)
      (void)SendCommand(SlotBytes(m_model.cmdTrackStop), m_model.cmdTrackStop.length, m_model.commandSeparator, 0,
                        progress, CLoadStr(text::TrackStopText));
    if (m_screens) m_screens->ClearPositionArrow();
  }
  if (rewrites) {
    // Every later command of this family leaves the instrument in the mode that matches tracking.
    structT2Command* swapped[] = {&m_model.cmdLevelOff,
                                  &m_model.cmdGuideLightOff,
                                  &m_model.cmdGuideLight3,
                                  &m_model.cmdInfo,
                                  &m_model.cmdLockOn,
                                  &m_model.cmdLockOff,
                                  &m_model.cmdPrismConstant,
                                  &m_model.cmdAfterMeasure,
                                  &m_model.cmdAtrOn,
                                  &m_model.cmdAtrOff,
                                  &m_model.cmdSearchStop,
                                  &m_model.cmdPrismTarget,
                                  &m_model.cmdReflectorlessTarget,
                                  &m_model.cmdAngles};
    const QByteArray from = on == 1 ? "*ST1" : "*ST3";
    const QByteArray to = on == 1 ? "*ST3" : "*ST1";
    // Other threads copy these texts to send them, some before they take the link.
    std::lock_guard texts(m_commandLock);
    for (structT2Command* slot : swapped) {
      const qsizetype at = slot->text.indexOf(from);
      if (at >= 0) slot->text.replace(at, from.size(), to);
    }
  }
  return was;
}

void T2::SetPrismLock(int on, IProgress* progress) {
  isLocked = on;
  // Whether the instrument holds the prism is the lock state it reports when polled, not this answer.
  if (on == 1) {
    SetAtr(0, progress);
    if (m_model.cmdLockOn.length >= 1)
      (void)SendCommand(SlotBytes(m_model.cmdLockOn), m_model.cmdLockOn.length, m_model.commandSeparator,
                        m_model.lockTimeout, progress, CLoadStr(text::LockOnText));
  } else if (m_model.cmdLockOff.length >= 1) {
    (void)SendCommand(SlotBytes(m_model.cmdLockOff), m_model.cmdLockOff.length, m_model.commandSeparator, 0, progress,
                      CLoadStr(text::LockOffText));
  }
}

void T2::SetAtr(int on, IProgress* progress) {
  if (on == 1) {
    SetPrismLock(0, progress);
    // The fine aim before each distance reports a prism that automatic aiming did not find.
    if (m_model.cmdAtrOn.length != 0)
      (void)SendCommand(SlotBytes(m_model.cmdAtrOn), m_model.cmdAtrOn.length, m_model.commandSeparator, 0, progress,
                        CLoadStr(text::AtrOnText));
    isAtrOn = 1;
  } else {
    if (m_model.cmdAtrOff.length != 0)
      (void)SendCommand(SlotBytes(m_model.cmdAtrOff), m_model.cmdAtrOff.length, m_model.commandSeparator, 0, progress,
                        CLoadStr(text::AtrOffText));
    isAtrOn = 0;
  }
}
