#pragma once

/// The program's sounds: events 1-12 play short sounds kept in the program's resources (a measurement
/// stored, a key taken, a warning, ...); any other event number gives the system's beep. Sounds play
/// without waiting, and a sound that can't be played (no audio device) is silently skipped.

#include <QString>

#include <deque>
#include <map>
#include <memory>

class QSoundEffect;

/// The resource id of the sound of `event` 1-12; 0 for any other event, which beeps.
[[nodiscard]] int SoundResourceId(int event);
/// The resource path of a sound by its id.
[[nodiscard]] QString SoundResourcePath(int resourceId);

class CSoundPlayer {
 public:
  CSoundPlayer();
  ~CSoundPlayer();
  CSoundPlayer(const CSoundPlayer&) = delete;
  CSoundPlayer& operator=(const CSoundPlayer&) = delete;

  /// Plays the sound of `event`, or beeps; each sound is loaded on its first use.
  void Play(int event);
  /// The events of the last sounds asked for, the latest last.
  [[nodiscard]] const std::deque<int>& RecentEvents() const { return m_recent; }

 private:
  static constexpr std::size_t kRecentEvents = 16;
  std::deque<int> m_recent;
  std::map<int, std::unique_ptr<QSoundEffect>> m_effects;
};
