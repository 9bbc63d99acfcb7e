#pragma once

/// Recording and playing a point's voice note: a RIFF/WAVE file of PCM samples, 8-bit mono at 11,025
/// samples a second, in the project folder. The sound devices sit behind `ISoundDevices`, so that tests
/// feed and take samples; the program uses the system's default microphone and speaker. Everything runs on
/// the screen's thread: the devices hand over samples as they come, and messages reach the user from there.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class IUserPrompt;

/// The 44-byte header of a voice-note file. Sizes are in bytes.
struct WaveHeader {
  static constexpr int kSize = 44;
  std::uint32_t riffSize = 36;  ///< data size + 36
  std::uint16_t formatTag = 1;  ///< PCM
  std::uint16_t channels = 1;
  std::uint32_t samplesPerSecond = 11025;
  std::uint32_t bytesPerSecond = 11025;
  std::uint16_t blockAlign = 1;
  std::uint16_t bitsPerSample = 8;
  std::uint32_t dataSize = 0;

  [[nodiscard]] QByteArray ToBytes() const;
  /// The header of the system's voice notes; false when a tag differs. The sizes are not checked against
  /// the file's length.
  static bool Parse(const QByteArray& bytes, WaveHeader& header);
  /// The other arrangement that the player accepts: tags at 0, 12, 17 and 44 in 56 bytes.
  static bool ParseAlternative(const QByteArray& bytes, WaveHeader& header);
};

/// The microphone and the speaker.
class ISoundDevices {
 public:
  virtual ~ISoundDevices() = default;
  /// Starts capturing in the header's format; `samples` gets each block as it comes. False, with the
  /// system's reason, when the device can't be opened.
  virtual bool StartInput(const WaveHeader& format, std::function<void(const QByteArray&)> samples, QString& error) = 0;
  /// Stops capturing; the samples still held come through `samples` before it returns.
  virtual void StopInput() = 0;
  /// Starts playing the samples that `source` gives, in the header's format; `finished` is called once
  /// they have all been played. False, with the system's reason, when the device can't be opened.
  virtual bool StartOutput(const WaveHeader& format, QIODevice* source, std::function<void()> finished,
                           QString& error) = 0;
  virtual void StopOutput() = 0;
};

/// The system's default devices.
[[nodiscard]] std::unique_ptr<ISoundDevices> MakeSystemSoundDevices();

class CSound {
 public:
  /// `devices` null takes the system's; `prompt` hears of failures and may be null.
  explicit CSound(IUserPrompt* prompt, std::unique_ptr<ISoundDevices> devices = nullptr);
  ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  /// The folder of the voice-note files; no file is chosen then.
  void SetFolder(const QString& folder);
  /// Chooses the file of that base name in the folder, "<base>.wav"; another file than the current one
  /// stops what runs.
  void SetFileName(const QString& baseName);
  /// Chooses the voice note of a point; whether it exists. A null name chooses nothing and gives false.
  bool SetPointFile(const QString* pointName);
  [[nodiscard]] const QString& Path() const { return m_path; }
  [[nodiscard]] bool FileExists() const;
  bool DeleteFile();

  /// True when recording, already or now. A recording that can't start leaves no flag set and no file open.
  bool Record();
  /// True when playing, already or now; a file without samples ends at once.
  bool Play();
  /// Ends a playback, or a recording, whose file is then completed. Nothing when neither runs.
  void Stop();
  [[nodiscard]] bool IsRecording() const { return m_recording; }
  [[nodiscard]] bool IsPlaying() const { return m_playing; }
  /// Called when a playback has ended of itself.
  void SetPlaybackEnded(std::function<void()> ended) { m_ended = std::move(ended); }

 private:
  void Tell(const QString& message, const QString& title);

  IUserPrompt* m_prompt;
  std::unique_ptr<ISoundDevices> m_devices;
  QString m_folder;
  QString m_path;
  WaveHeader m_header;
  QFile m_file;
  bool m_recording = false;
  bool m_playing = false;
  bool m_hasFile = false;
  bool m_writeFailed = false;  ///< a block of the recording did not reach the file whole
  std::function<void()> m_ended;
};
