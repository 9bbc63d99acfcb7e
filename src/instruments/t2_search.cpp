// The prism search: a lock attempt on a prism already in view, then the model's search commands built from
// the profile's search settings, run behind a cancellable progress window.
#include "instruments/t2.h"

#include "instruments/angle_text.h"
#include "instruments/link_hold.h"
#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"

#include <algorithm>

using namespace std::chrono_literals;
using namespace instrument_text;

namespace {

bool IsGeoComRobot(std::uint32_t code) {
  return code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002;
}

/// Whole commands for a slot; a text built at run time takes its own length.
void Put(structT2Command& slot, const QByteArray& text) {
  slot.text = text;
  slot.length = int(text.size());
}

}  // namespace

int T2::SearchPrism(int lockMode, IProgress* progress, int* cancelled, QString* error) {
  if (cancelled) *cancelled = 0;
  const bool wasTracking = m_tracking;
  if (wasTracking) SetTracking(0, 0, nullptr);
  const int entryLock = lockState;
  const std::uint32_t code = m_model.code;
  const int mode = m_profile.search.mode;

  int result = 0;
  // The lock attempt on a prism already in view.
  if (lockMode == 1 && entryLock != 1) {
    if (code == 0x20001) {
      // The lock state polled below says whether it locked.
      (void)SendCommand("T34083\x03", 7, m_model.commandSeparator);
      for (int attempt = 0; attempt < 3 && lockState != 1; ++attempt) {
        Clock::SleepFor(1000ms);
        PollStatus();
      }
    } else if ((IsGeoComRobot(code) || code == 0x10002 || code == 0x80001 || code == 0x20008) &&
               m_model.cmdLockOn.length != 0) {
      SetPrismLock(1, progress);
      Clock::SleepFor(1000ms);
      PollStatus();
    }
  }
  const bool powerSearch = mode == 64 || mode == 128;
  if (lockState == 1 && !(entryLock == 1 && powerSearch)) {
    result = 1;
  } else {
    isBusy = 1;
    const SearchBuild built = BuildSearch(lockMode, progress, error);
    if (built == SearchBuild::Locked) {
      result = 1;
    } else if (built == SearchBuild::Built) {
      isSearching = 1;
      if (m_model.cmdSearchPrepare.length > 0)
        // The search itself answers for its preparation.
        (void)SendCommand(m_model.cmdSearchPrepare.text, m_model.cmdSearchPrepare.length, m_model.commandSeparator, 0,
                          progress, CLoadStr(text::SearchPreparing));
      auto link = HoldLink(m_sendMutex);
      reading.replyStatus = 0;
      int stopped = 0;
      {
        // The instrument repeats a search itself: it is sent once.
        const SingleAttempt once(*this, m_model.searchResend == 1);
        result = SendCommand(m_model.cmdSearch.text, m_model.cmdSearch.length, m_model.commandSeparator,
                             m_model.searchTimeout, progress, CLoadStr(text::SearchRunning), &stopped);
      }
      isSearching = 0;
      if (stopped) {
        if (cancelled) *cancelled = 1;
        result = 0;
      }
      if (reading.replyStatus != 0) result = 0;
      if (link.owns_lock()) link.unlock();
      if (result == 1) {
        isBusy = 0;
        if (code == 0x10002)
          SetAtr(1, progress);
        else
          SetPrismLock(1, progress);
      }
    } else if (built == SearchBuild::NotOffered) {
      HideProgress();
      if (m_prompt && m_prompt->Ask(CLoadStr(text::SearchNotOffered), CLoadStr(text::ConnectFailedTitle)) && m_screens)
        m_screens->OfferSearchSettings();
      if (m_windows && progress) m_windows->Reshow(progress);
      isBusy = 0;
      result = 0;
    }
    if (result == 0 && built != SearchBuild::NotOffered) {
      if (StopSearch() != 1) {
        // A search that the instrument doesn't stop still ends every waiting exchange.
        m_response.Set();
        StopSearch();
      }
      isBusy = 0;
      // The next power search starts further on.
      if (IsGeoComRobot(code) && mode == 64) TurnBy(-10, 0, 0, nullptr, nullptr);
      if (IsGeoComRobot(code) && mode == 128) TurnBy(10, 0, 0, nullptr, nullptr);
    }
    isBusy = 0;
  }
  if (wasTracking) SetTracking(1, 1, nullptr);
  return result;
}

T2::SearchBuild T2::BuildSearch(int lockMode, IProgress* progress, QString* error) {
  const std::uint32_t code = m_model.code;
  const structSearchSettings& search = m_profile.search;
  const int mode = search.mode;
  const bool offered = mode != 0 && (m_model.searchOptions & mode) == mode;

  if (IsGeoComRobot(code)) {
    if (lockMode != 2) {
      // Only the lock-in's own answer counts.
      (void)SendCommand("%R1Q,18007,18007:1\r\n", 20, m_model.commandSeparator);
      auto link = HoldLink(m_sendMutex);
      reading.replyStatus = 0;
      // Locked in only when the instrument answered the lock-in request without an error.
      const int answered = SendCommand("%R1Q,9013,9013:\r\n", 17, m_model.commandSeparator);
      if (answered == 1 && reading.replyStatus == 0) return SearchBuild::Locked;
      reading.replyStatus = 0;
      if (link.owns_lock()) link.unlock();
    }
    const double minimum = std::max(m_profile.EDMDistMin, 0.0);
    const double maximum = std::min(m_profile.EDMDistMax, 400.0);
    const QByteArray prefix = m_model.cmdLockOff.text == "%R1Q,9020,9020:0\r\n" ? QByteArray("%R1Q,9020,9020:1\r\n")
                                                                                : QByteArray("%R1Q,18007,18007:1\r\n");
    const QByteArray band = Format("%%R1Q,9047,9047:%.0f,%.0f\r\n%%R1Q,9048,9048:1\r\n", minimum, maximum);
    switch (offered ? mode : 0) {
      case 32:
        Put(m_model.cmdSearchPrepare, prefix);
        Put(m_model.cmdSearch, Format("%%R1Q,9029,9029:%f,%f,0\r\n", search.horizontalRange * kRadiansPerDegree,
                                      search.verticalRange * kRadiansPerDegree));
        break;
      case 64:
      case 128:
        Put(m_model.cmdSearchPrepare, prefix + band);
        Put(m_model.cmdSearch, mode == 64 ? "%R1Q,9051,9051:1,1\r\n" : "%R1Q,9051,9051:-1,1\r\n");
        break;
      case 256:
        Put(m_model.cmdSearchPrepare,
            prefix + band +
                Format("%%R1Q,9043,9043:%f,%f,%f,%f,1\r\n", search.horizontalCentre * kRadiansPerDegree,
                       search.verticalCentre * kRadiansPerDegree, search.horizontalRange * kRadiansPerDegree,
                       search.verticalRange * kRadiansPerDegree));
        Put(m_model.cmdSearch, "%R1Q,9052,9052:\r\n");
        break;
      default:
        return SearchBuild::NotOffered;
    }
    SetAtr(0, nullptr);
    return SearchBuild::Built;
  }

  if (code == 0x10002) {
    SetAtr(0, nullptr);
    if (!offered || mode != 32) return SearchBuild::NotOffered;
    Put(m_model.cmdSearchPrepare, "SET/158/1\r\nPASSWORD\r\nGSI/EXTEND\r\nSET/40/2\r\n");
    Put(m_model.cmdSearch, Format("POSIT/S/%f/%f\r\n", search.horizontalRange, search.verticalRange));
    return SearchBuild::Built;
  }

  if (code == 0x40001 || code == 0x40020) {
    // A mode this family does not offer (a new profile has none) is offered to be chosen, as on every other
    // family: the slots built for an earlier mode, or never built, are no search for it.
    if (!offered || (mode != 32 && mode != 2048)) return SearchBuild::NotOffered;
    if (mode == 32) {
      // The ranges are extents: a full circle is sent as 360 degrees, not as no window at all.
      const Dms h = ToDmsExtent(search.horizontalRange), v = ToDmsExtent(search.verticalRange);
      Put(m_model.cmdSearchPrepare,
          Format("*ST0\r\n*/PA 1,1,%.0f.%02.0f%02.0f,%.0f.%02.0f%02.0f\r\n", h.d, h.m, h.s, v.d, v.m, v.s));
      Put(m_model.cmdSearch, "*SJ000000\r\n");
    } else {
      Put(m_model.cmdSearchPrepare, "*ST0\r\n*/PA 2,1,6.0000,6.0000\r\n");
      Put(m_model.cmdSearch, "*SJ101000\r\n");
    }
    return SearchBuild::Built;
  }

  if (code == 0x80001) {
    SetAtr(0, nullptr);
    double h = search.horizontalCentre, v = search.verticalCentre;
    if (!offered || (mode != 16 && mode != 32)) return SearchBuild::NotOffered;
    if (mode == 32) {
      Shot current;
      if (Measure(current, 2, nullptr) != 1 || !IsDefined(current.horizontalAngle) || !IsDefined(current.zenith))
        return SearchBuild::Failed;
      h = current.horizontalAngle;
      v = current.zenith;
    }
    const double left = (h - search.horizontalRange / 2) * kGonPerDegree;
    const double right = (h + search.horizontalRange / 2) * kGonPerDegree;
    const double top = (v + search.verticalRange / 2) * kGonPerDegree;
    const double bottom = (v - search.verticalRange / 2) * kGonPerDegree;
    Put(m_model.cmdSearchPrepare, Format("PV,4=2\x04PV,15=L%fR%fT%fB%f\x04", left, right, top, bottom));
    Put(m_model.cmdSearch, "PV,13\x04");
    return SearchBuild::Built;
  }

  if (code == 0x20001) {
    if (IProgress* window = m_withCancel ? m_withCancel : progress; m_windows && window)
      m_windows->SetCancelCaption(window, CLoadStr(text::SearchStopCaption));
    SetAtr(0, nullptr);
    if (!offered || (mode != 32 && mode != 1024 && mode != 4096)) return SearchBuild::NotOffered;
    if (mode == 32) {
      QByteArray prepare = Format("ZC4%04.0f%04.0fd%d", search.verticalRange / 2, search.horizontalRange / 2, 0);
      AppendEtxChecksum(prepare);
      Put(m_model.cmdSearchPrepare, prepare + "T34083\x03");
      Put(m_model.cmdSearch, "C50070\x03");
      Put(m_model.cmdSearchStop, "T1C+000+000038\x03");
      m_model.searchResend = 1;
      searchStartTick = Clock::TickCount();
      return SearchBuild::Built;
    }
    const int connection = m_profile.radio.GetConnection(code, m_slot);
    if (connection == 3) {
      Put(m_model.cmdSearchPrepare, "\x02Kt93\x03");
      Put(m_model.cmdSearch, "\x02O81\x03");
      Put(m_model.cmdSearchStop, "\x03");
      m_model.searchResend = 1;
      return SearchBuild::Built;
    }
    if (connection == 7) {
      // Preparing the radio for the search: the search's own answer tells whether it runs.
      (void)SendCommand(m_model.cmdRadioSearch.text, m_model.cmdRadioSearch.length, '\x03');
      Clock::SleepFor(1000ms);
      (void)SendCommand("\x02I1072\x03", 7, m_model.commandSeparator);
      Put(m_model.cmdSearchPrepare, {});
      Put(m_model.cmdSearch, "C56064\x03");
      Put(m_model.cmdSearchStop, "\x02Kn87\x03T30087\x03");
      m_model.searchResend = 1;
      return SearchBuild::Built;
    }
    if (m_profile.radioPort.Port == 0) {
      if (error) *error = CLoadStr(text::SearchNoRadioPort);
      return SearchBuild::Failed;
    }
    std::unique_lock lock(m_sendMutex, std::defer_lock);
    if (!lock.try_lock_for(4000ms)) return SearchBuild::Failed;
    CGPSSerial* instrument = GetInstrumentPort();
    if (instrument) instrument->EnableInactivityReport(0);
    const structPortSettings& own = m_profile.instrumentPort;
    const structPortSettings& radio = m_profile.radioPort;
    if (radio.Port != own.Port || own.Port == -1) {
      // As above, the search's own answer tells whether the radio took these.
      (void)SendRadioCommand(m_model.cmdRadioSearch.text, m_model.cmdRadioSearch.length, m_model.commandSeparator);
    } else {
      // One port for both: the radio speaks at 4800 baud with its own line settings.
      if (instrument) instrument->ApplyLineSettings(4800, radio.DataBits, radio.StopBits, radio.Parity);
      (void)SendCommand(m_model.cmdRadioSearch.text, m_model.cmdRadioSearch.length, '\x03');
      if (instrument) instrument->ApplyLineSettings(own.Baud, own.DataBits, own.StopBits, own.Parity);
    }
    Clock::SleepFor(1000ms);
    if (instrument) instrument->EnableInactivityReport(1);
    if (mode == 1024) {
      Put(m_model.cmdSearchPrepare, {});
      Put(m_model.cmdSearch, "ZRC000000075\x03");
      Put(m_model.cmdSearchStop, "T30087\x03");
      m_model.searchResend = 0;
    } else {
      (void)SendRadioCommand("\x02I1072\x03", 7, m_model.commandSeparator);
      Put(m_model.cmdSearchPrepare, {});
      Put(m_model.cmdSearch, "C56064\x03");
      Put(m_model.cmdSearchStop, "T30087\x03");
      m_model.searchResend = 1;
    }
    return SearchBuild::Built;
  }
  return SearchBuild::Failed;
}

int T2::StopSearch() {
  if (m_model.cmdRadioSearchStop.length != 0 && m_radioPort && m_radioPort->IsOpen())
    // The instrument's own stop below gives the result.
    (void)SendRadioCommand(m_model.cmdRadioSearchStop.text, m_model.cmdRadioSearchStop.length,
                           m_model.commandSeparator);
  if (m_model.cmdSearchStop.length == 0) return 0;
  return SendCommand(m_model.cmdSearchStop);
}
