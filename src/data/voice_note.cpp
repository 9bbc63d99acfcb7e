#include "data/voice_note.h"

#include "data/point_files.h"
#include "data/texts.h"

#include "platform/base/format.h"
#include "platform/base/user_prompt.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QDir>
#include <QMediaDevices>
#include <QtEndian>

namespace {

void Put32(QByteArray& bytes, int at, std::uint32_t value) { qToLittleEndian(value, bytes.data() + at); }
void Put16(QByteArray& bytes, int at, std::uint16_t value) { qToLittleEndian(value, bytes.data() + at); }
std::uint32_t Get32(const QByteArray& bytes, int at) {
  return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}
std::uint16_t Get16(const QByteArray& bytes, int at) {
  return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}
bool Tag(const QByteArray& bytes, int at, const char* tag) { return bytes.mid(at, 4) == QByteArray(tag, 4); }

QAudioFormat AudioFormat(const WaveHeader& header) {
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(header.samplesPerSecond));
  format.setChannelCount(header.channels);
  format.setSampleFormat(header.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return format;
}

/// What the sound system says of a device that it could not start, at most 128 characters.
QString DeviceErrorText(const QAudioDevice& device, QAudio::Error error) {
  const QString reason = CLoadStr(error == QAudio::OpenError ? text::SoundDeviceBusy : text::SoundDeviceFailed);
  return (device.description() + QStringLiteral(": ") + reason).left(128);
}

/// The system's default microphone and speaker, pushing and pulling samples on the screen's thread.
class SystemSoundDevices : public ISoundDevices {
 public:
  bool StartInput(const WaveHeader& header, std::function<void(const QByteArray&)> samples, QString& error) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      error = CLoadStr(text::SoundDeviceMissing);
      return false;
    }
    m_source = std::make_unique<QAudioSource>(device, AudioFormat(header));
    m_samples = std::move(samples);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
      error = DeviceErrorText(device, m_input ? m_source->error() : QAudio::OpenError);
      m_source.reset();
      return false;
    }
    QObject::connect(m_input, &QIODevice::readyRead, m_input, [this] { m_samples(m_input->readAll()); });
    return true;
  }
  void StopInput() override {
    if (!m_source) return;
    if (m_input) m_samples(m_input->readAll());
    m_source->stop();
    m_source.reset();
    m_input = nullptr;
  }
  bool StartOutput(const WaveHeader& header, QIODevice* source, std::function<void()> finished,
                   QString& error) override {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      error = CLoadStr(text::SoundDeviceMissing);
      return false;
    }
    m_sink = std::make_unique<QAudioSink>(device, AudioFormat(header));
    QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(), [finished](QAudio::State state) {
      // The last samples have been played when the sink runs dry.
      if (state == QAudio::IdleState) finished();
    });
    m_sink->start(source);
    if (m_sink->error() != QAudio::NoError) {
      error = DeviceErrorText(device, m_sink->error());
      m_sink.reset();
      return false;
    }
    return true;
  }
  void StopOutput() override {
    if (!m_sink) return;
    m_sink->stop();
    m_sink.release()->deleteLater();
  }

 private:
  std::unique_ptr<QAudioSource> m_source;
  QIODevice* m_input = nullptr;
  std::function<void(const QByteArray&)> m_samples;
  std::unique_ptr<QAudioSink> m_sink;
};

}  // namespace

QByteArray WaveHeader::ToBytes() const {
  QByteArray bytes(kSize, '\0');
  bytes.replace(0, 4, "RIFF");
  Put32(bytes, 4, riffSize);
  bytes.replace(8, 4, "WAVE");
  bytes.replace(12, 4, "fmt ");
  Put32(bytes, 16, 16);
  Put16(bytes, 20, formatTag);
  Put16(bytes, 22, channels);
  Put32(bytes, 24, samplesPerSecond);
  Put32(bytes, 28, bytesPerSecond);
  Put16(bytes, 32, blockAlign);
  Put16(bytes, 34, bitsPerSample);
  bytes.replace(36, 4, "data");
  Put32(bytes, 40, dataSize);
  return bytes;
}

namespace {

/// Where the tags and fields of a header stand in one of the arrangements that the player accepts.
struct WaveLayout {
  int size;
  int riff, wave, format, data;
  int riffSize, formatTag, channels, samplesPerSecond, bytesPerSecond, blockAlign, bitsPerSample, dataSize;
};

constexpr WaveLayout kSystemLayout{WaveHeader::kSize, 0, 8, 12, 36, 4, 20, 22, 24, 28, 32, 34, 40};
constexpr WaveLayout kAlternativeLayout{WaveHeader::kSize + 12, 0, 12, 17, 44, 8, 24, 26, 28, 32, 36, 38, 52};

bool ParseLayout(const QByteArray& bytes, const WaveLayout& at, WaveHeader& header) {
  if (bytes.size() < at.size || !Tag(bytes, at.riff, "RIFF") || !Tag(bytes, at.wave, "WAVE") ||
      !Tag(bytes, at.format, "fmt ") || !Tag(bytes, at.data, "data"))
    return false;
  header.riffSize = Get32(bytes, at.riffSize);
  header.formatTag = Get16(bytes, at.formatTag);
  header.channels = Get16(bytes, at.channels);
  header.samplesPerSecond = Get32(bytes, at.samplesPerSecond);
  header.bytesPerSecond = Get32(bytes, at.bytesPerSecond);
  header.blockAlign = Get16(bytes, at.blockAlign);
  header.bitsPerSample = Get16(bytes, at.bitsPerSample);
  header.dataSize = Get32(bytes, at.dataSize);
  return true;
}

}  // namespace

bool WaveHeader::Parse(const QByteArray& bytes, WaveHeader& header) {
  return ParseLayout(bytes, kSystemLayout, header);
}

bool WaveHeader::ParseAlternative(const QByteArray& bytes, WaveHeader& header) {
  return ParseLayout(bytes, kAlternativeLayout, header);
}

std::unique_ptr<ISoundDevices> MakeSystemSoundDevices() { return std::make_unique<SystemSoundDevices>(); }

CSound::CSound(IUserPrompt* prompt, std::unique_ptr<ISoundDevices> devices)
    : m_prompt(prompt), m_devices(devices ? std::move(devices) : MakeSystemSoundDevices()) {}

CSound::~CSound() { Stop(); }

void CSound::Tell(const QString& message, const QString& title) {
  if (m_prompt) m_prompt->Tell(PromptKind::Error, message, title);
}

void CSound::SetFolder(const QString& folder) {
  m_folder = folder;
  m_path.clear();
}

void CSound::SetFileName(const QString& baseName) {
  const QString path = QDir(m_folder).filePath(baseName + QStringLiteral(".wav"));
  if (path == m_path) return;
  Stop();
  m_path = path;
  m_hasFile = QFile::exists(path);
}

bool CSound::SetPointFile(const QString* pointName) {
  if (!pointName) return false;
  SetFileName(QFileInfo(PointVoiceNotePath(m_folder, *pointName)).completeBaseName());
  return m_hasFile;
}

bool CSound::FileExists() const { return !m_path.isEmpty() && QFile::exists(m_path); }

bool CSound::DeleteFile() {
  Stop();
  m_hasFile = false;
  return QFile::remove(m_path);
}

bool CSound::Record() {
  if (m_recording) return true;
  m_file.setFileName(m_path);
  m_header.dataSize = 0;
  m_header.riffSize = 36;
  m_writeFailed = false;
  // Unbuffered, so that a disk that fills up is seen at the write that it cuts short.
  if (m_path.isEmpty() || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
      m_file.write(m_header.ToBytes()) != WaveHeader::kSize) {
    m_file.close();
    Tell(QSprintf("%s %s", CLoadStr(text::RecordNoFile), m_path), CLoadStr(text::RecordNoFileTitle));
    return false;
  }
  m_recording = true;
  QString error;
  const bool started = m_devices->StartInput(
      m_header,
      [this](const QByteArray& samples) {
        if (!m_recording || samples.isEmpty()) return;
        // The header counts the samples that reached the file, so that a note cut short still plays.
        const qint64 written = m_file.write(samples);
        if (written > 0) m_header.dataSize += static_cast<std::uint32_t>(written);
        if (written != samples.size()) m_writeFailed = true;
      },
      error);
  if (!started) {
    // Nothing runs: the file is released and the next call starts afresh.
    m_recording = false;
    m_file.close();
    Tell(error.left(128), CLoadStr(text::RecordDeviceTitle));
    return false;
  }
  return true;
}

bool CSound::Play() {
  if (m_playing) return true;
  m_file.setFileName(m_path);
  WaveHeader header;
  bool valid = !m_path.isEmpty() && m_file.open(QIODevice::ReadOnly);
  if (valid) {
    const QByteArray first = m_file.read(WaveHeader::kSize);
    valid = WaveHeader::Parse(first, header);
    if (!valid && WaveHeader::ParseAlternative(first + m_file.read(12), header)) valid = true;
  }
  if (!valid) {
    m_file.close();
    Tell(QSprintf("%s %s", CLoadStr(text::PlayNoFile), m_path), CLoadStr(text::PlayNoFileTitle));
    return false;
  }
  m_header = header;
  if (header.dataSize == 0 || m_file.atEnd()) {
    m_file.close();
    if (m_ended) m_ended();
    return true;
  }
  m_playing = true;
  QString error;
  if (!m_devices->StartOutput(
          m_header, &m_file,
          [this] {
            Stop();
            if (m_ended) m_ended();
          },
          error)) {
    m_playing = false;
    m_file.close();
    Tell(error.left(128), CLoadStr(text::PlayDeviceTitle));
    return false;
  }
  return true;
}

void CSound::Stop() {
  if (m_playing) {
    m_playing = false;
    m_devices->StopOutput();
    m_file.close();
  } else if (m_recording) {
    // The samples still held by the device are written before the header is completed.
    m_devices->StopInput();
    m_recording = false;
    m_header.riffSize = m_header.dataSize + 36;
    const bool completed = m_file.seek(0) && m_file.write(m_header.ToBytes()) == WaveHeader::kSize;
    m_file.close();
    m_hasFile = true;
    if (m_writeFailed || !completed)
      Tell(QSprintf("%s %s", CLoadStr(text::RecordNoFile), m_path), CLoadStr(text::RecordNoFileTitle));
  }
}
