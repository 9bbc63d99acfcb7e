#include "data/voice_note.h"

#include "raw_test_support.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

/// Devices that take the samples a test feeds and play into a buffer.
class FakeDevices : public ISoundDevices {
 public:
  struct State {
    std::function<void(const QByteArray&)> samples;
    QByteArray held;  ///< given out only when the input stops
    QByteArray played;
    std::function<void()> finished;
    bool inputFails = false;
    int inputStarts = 0;
  };
  explicit FakeDevices(State& state) : m_state(state) {}
  bool StartInput(const WaveHeader&, std::function<void(const QByteArray&)> samples, QString& error) override {
    ++m_state.inputStarts;
    if (m_state.inputFails) {
      error = "no microphone";
      return false;
    }
    m_state.samples = std::move(samples);
    return true;
  }
  void StopInput() override {
    if (m_state.samples && !m_state.held.isEmpty()) m_state.samples(m_state.held);
    m_state.samples = nullptr;
  }
  bool StartOutput(const WaveHeader&, QIODevice* source, std::function<void()> finished, QString&) override {
    m_state.played = source->readAll();
    m_state.finished = std::move(finished);
    return true;
  }
  void StopOutput() override { m_state.finished = nullptr; }

 private:
  State& m_state;
};

struct Voice : testing::Test {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  FakeDevices::State devices;
  CSound sound{&prompt, std::make_unique<FakeDevices>(devices)};
  void SetUp() override { sound.SetFolder(folder.path()); }
};

TEST_F(Voice, ARecordingIsAWaveFileWhoseSizesMatchItsLength) {
  const QString name = "105";
  EXPECT_FALSE(sound.SetPointFile(&name));
  EXPECT_EQ(sound.Path(), folder.filePath("Voice_105.wav"));
  ASSERT_TRUE(sound.Record());
  EXPECT_TRUE(sound.Record());  // already recording: nothing changes
  EXPECT_EQ(devices.inputStarts, 1);
  devices.samples(QByteArray(33075 - 100, '\x80'));
  devices.held = QByteArray(100, '\x81');  // still in the device when the user stops
  sound.Stop();
  sound.Stop();  // idle: nothing
  const QByteArray file = FileBytes(sound.Path());
  ASSERT_EQ(file.size(), 44 + 33075);
  EXPECT_EQ(file.left(4), "RIFF");
  EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
  EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 22), 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 24), 11025u);
  EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 34), 8);
  EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 40), quint32(file.size() - 44));
  EXPECT_TRUE(sound.FileExists());

  ASSERT_TRUE(sound.Play());
  EXPECT_EQ(devices.played, file.mid(44));
  bool ended = false;
  sound.SetPlaybackEnded([&] { ended = true; });
  devices.finished();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_TRUE(sound.DeleteFile());
  EXPECT_FALSE(sound.FileExists());
}

TEST_F(Voice, AnEmptyRecordingIsValidAndPlaysAsAnImmediateEnd) {
  sound.SetFileName("Voice_1");
  ASSERT_TRUE(sound.Record());
  sound.Stop();
  EXPECT_EQ(FileBytes(sound.Path()).size(), 44);
  bool ended = false;
  sound.SetPlaybackEnded([&] { ended = true; });
  EXPECT_TRUE(sound.Play());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(Voice, FailuresAreToldAndLeaveNothingRunning) {
  sound.SetFileName("Voice_2");
  devices.inputFails = true;
  EXPECT_FALSE(sound.Record());
  EXPECT_FALSE(sound.IsRecording());
  EXPECT_EQ(prompt.messages.value(0), "no microphone");
  EXPECT_FALSE(sound.Record());  // tried again, not reported as running
  EXPECT_EQ(devices.inputStarts, 2);

  WriteFileBytes(sound.Path(), QByteArray("RIFX") + QByteArray(52, '\0'));
  EXPECT_FALSE(sound.Play());
  EXPECT_TRUE(prompt.messages.back().endsWith(sound.Path()));

  // Another file stops a recording and completes its file.
  devices.inputFails = false;
  sound.SetFileName("Voice_3");
  ASSERT_TRUE(sound.Record());
  devices.samples("abc");
  sound.SetFileName("Voice_3");  // the same file: the recording goes on
  EXPECT_TRUE(sound.IsRecording());
  sound.SetFileName("Voice_4");
  EXPECT_FALSE(sound.IsRecording());
  EXPECT_EQ(FileBytes(folder.filePath("Voice_3.wav")).size(), 47);
}

TEST_F(Voice, ARecordingCutShortByAFullDiskIsToldAndKeepsWhatWasWritten) {
  sound.SetFileName("Voice_5");
  ASSERT_TRUE(sound.Record());
  {
    const DiskFullAfter full(sound.Path(), 1000);
    devices.samples(QByteArray(600, '\x80'));
    devices.samples(QByteArray(600, '\x81'));  // crosses the end of the disk
    devices.samples(QByteArray(600, '\x82'));  // refused
    sound.Stop();
  }
  ASSERT_EQ(prompt.messages.size(), 1);
  EXPECT_TRUE(prompt.messages.front().endsWith(sound.Path()));
  // The header counts the samples that are there, so the note plays as far as it was kept.
  const QByteArray file = FileBytes(sound.Path());
  ASSERT_GT(file.size(), 44);
  EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 40), quint32(file.size() - 44));
  EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
}

TEST(WaveHeaderForm, ReadsTheOtherArrangement) {
  WaveHeader written;
  written.dataSize = 7;
  QByteArray bytes = written.ToBytes();
  WaveHeader read;
  ASSERT_TRUE(WaveHeader::Parse(bytes, read));
  EXPECT_EQ(read.dataSize, 7u);
  QByteArray other(56, '\0');
  other.replace(0, 4, "RIFF");
  other.replace(12, 4, "WAVE");
  other.replace(17, 4, "fmt ");
  other.replace(44, 4, "data");
  qToLittleEndian<quint32>(22050, other.data() + 28);
  qToLittleEndian<quint32>(9, other.data() + 52);
  EXPECT_FALSE(WaveHeader::Parse(other.left(44), read));
  ASSERT_TRUE(WaveHeader::ParseAlternative(other, read));
  EXPECT_EQ(read.samplesPerSecond, 22050u);
  EXPECT_EQ(read.dataSize, 9u);
}

}  // namespace
