// The status thread's polls of a tracking instrument: the tracked point with the prism's speed and
// direction, and the live reading for the displays. The thread never touches a window: it hands copies of
// the values to the user-interface thread by signals.
#include "instruments/t2.h"

#include "instruments/texts.h"
#include "platform/base/clock.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"

#include <QThread>

#include <cmath>
#include <mutex>
#include <numbers>

using namespace std::chrono_literals;

namespace {

/// The last reading handed to the displays, one for the whole program.
struct LastPublished {
  std::mutex lock;
  bool filled = false;
  TrackReading reading;
};

LastPublished& Published() {
  static LastPublished published;
  return published;
}

}  // namespace

double T2::MetresToDisplay(double metres) const {
  return m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres;
}

int T2::PollTrack() {
  if (m_model.cmdTrackRead.length == 0 || !m_tracking) return 0;
  if (lockState == 1) {
    if (m_model.cmdTrackRead.length == -1) return UpdateTrack();
    if (SendCommand(m_model.cmdTrackRead) == 1) return UpdateTrack();
    return 0;
  }
  emit PositionArrowCleared();
  std::unique_lock lock(trackMutex, std::defer_lock);
  if (lock.try_lock_for(500ms)) {
    reading.latestHorzAngle = reading.latestZenith = reading.latestSlopeDistance = kUndefined;
  }
  return 0;
}

int T2::UpdateTrack() {
  COrientate* setup = m_setupSource ? m_setupSource->CurrentSetup() : nullptr;
  if (!setup || setup->IsComplete(1) != 1) return 0;
  TrackReading shown;
  {
    std::unique_lock lock(trackMutex, std::defer_lock);
    const bool taken = m_instrumentKind == kKindManual ? lock.try_lock() : lock.try_lock_for(500ms);
    if (!taken) return 0;
    shown = {reading.latestHorzAngle, reading.latestZenith, reading.latestSlopeDistance, reading.latestReadingNew,
             reading.latestReadingTick};
  }
  int result = 1;
  Pnt point;
  double speed = 0, direction = 0;
  if (!IsDefined(shown.horizontalAngle) || !IsDefined(shown.zenith) || !IsDefined(shown.slopeDistance)) {
    result = 0;
  } else {
    Shot shot;
    shot.horizontalAngle = shown.horizontalAngle;
    shot.zenith = shown.zenith;
    double slope = shown.slopeDistance;
    if (GetTargetFamily() == 0) slope += GetPrismOffset(m_targetSide);
    shot.slopeDistance = MetresToDisplay(slope);
    shot.targetHeight = MetresToDisplay(GetHeight(m_currentHeightKind));
    // The screens' thread publishes the heights afresh for the next track point: an edit of a target or of
    // the instrument height shows in the track from then on.
    if (QThread::currentThread() != thread()) QMetaObject::invokeMethod(this, "PublishHeights", Qt::QueuedConnection);
    if (ReduceShot(shot, &point, 1) != 1) {
      result = 0;
    } else {
      const std::uint32_t now = Clock::TickCount();
      if (m_previousTrackTick != 0 && reading.previousTrackPoint.IsDefined()) {
        const Pnt& before = reading.previousTrackPoint;
        const double dE = point.easting - before.easting;
        const double dN = point.northing - before.northing;
        direction = std::atan2(dE, dN) * 180.0 / std::numbers::pi;
        if (direction < 0) direction += 360;
        const double moved = std::hypot(dE, dN);
        const double metres = m_utility ? m_utility->ConvertDistance(moved, 0, 1) : moved;
        const double seconds = double(now - m_previousTrackTick) * 0.001;
        speed = seconds > 0 ? metres / seconds : 0;
      }
      m_previousTrackTick = now;
      reading.previousTrackPoint = point;
    }
  }
  if (trackDataWanted == 1) PublishReading(shown, 1);
  if (result == 0) return 0;
  emit TrackUpdated(point.easting, point.northing, point.elevation, speed, direction, followOnMap == 1);
  return 1;
}

void T2::SetLiveAnglesLength(int length) {
  std::lock_guard texts(m_commandLock);
  m_model.cmdLiveAngles.length = length;
}

void T2::SetLiveAnglesStreamed() {
  std::lock_guard texts(m_commandLock);
  if (m_model.cmdLiveAngles.length != 0) m_model.cmdLiveAngles.length = -1;
}

void T2::PollLiveAngles() {
  if (trackDataWanted != 1) return;
  // The screens switch the loop measurement on and off meanwhile: one copy decides and is sent.
  const structT2Command live = CommandCopy(m_model.cmdLiveAngles);
  if (live.length == 0) return;
  if (live.length >= 1 && SendCommand(live) != 1) return;
  std::unique_lock lock(trackMutex, std::defer_lock);
  if (!lock.try_lock_for(500ms)) return;
  const TrackReading latest{reading.latestHorzAngle, reading.latestZenith, reading.latestSlopeDistance,
                            reading.latestReadingNew, reading.latestReadingTick};
  PublishReading(latest, latest.isNew);
  reading.latestReadingNew = 0;
}

void T2::PublishReading(TrackReading given, int store) {
  LastPublished& published = Published();
  TrackReading last;
  {
    std::lock_guard lock(published.lock);
    if (!published.filled) {
      published.reading = given;
      published.filled = true;
    }
    // This model's stream can stop without a word: a reading older than two seconds is no longer shown.
    if (m_model.code == 0x4000008 && double(Clock::TickCount() - given.tick) * 0.001 > 2.0) {
      given.horizontalAngle = given.zenith = given.slopeDistance = kUndefined;
      store = 1;
    }
    if (store == 1) published.reading = given;
    last = published.reading;
  }
  // The displays take the distance in the display unit with the prism offset added once.
  const auto display = [this](TrackReading copy) {
    if (IsDefined(copy.slopeDistance)) {
      double slope = copy.slopeDistance;
      if (GetTargetFamily() == 0) slope += GetPrismOffset(3);
      copy.slopeDistance = MetresToDisplay(slope);
    }
    return copy;
  };
  const QString message = reading.replyStatus == kStatusOutOfLevel ? CLoadStr(text::LevelOutOfTolerance) : QString();
  emit ReadingPublished(given, display(last), message, display(given));
}

TrackReading T2::LastPublishedReading() {
  LastPublished& published = Published();
  std::lock_guard lock(published.lock);
  return published.reading;
}
