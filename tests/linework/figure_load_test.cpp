#include "figure_test_support.h"

#include "linework/figure_file.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

template <typename T>
void Put(QByteArray& out, qint64 at, T value) {
  std::memcpy(out.data() + at, &value, sizeof(T));
}

void PutText(QByteArray& out, qint64 at, const char* text) { std::memcpy(out.data() + at, text, std::strlen(text)); }

struct Element {
  int type;
  const char* start;
  const char* middle;
  const char* end;
  bool longer = false;
};

/// One figure of a ".fg2" file: its header and its elements, with element records of the given size.
QByteArray Fg2Figure(int id, int codeNumber, const char* code, int type, bool finished, bool deleted,
                     const std::vector<Element>& elements, int recordSize = kFg2ElementSize) {
  QByteArray out(kFg2HeaderSize, '\0');
  Put<std::int16_t>(out, 0, static_cast<std::int16_t>(id));
  Put<std::int16_t>(out, 2, static_cast<std::int16_t>(codeNumber));
  PutText(out, 4, code);
  PutText(out, 48, code);
  const std::uint32_t flags = (deleted ? 1u : 0u) | (static_cast<std::uint32_t>(type) << 1) |
                              (finished ? 1u << 9 : 0u) | (static_cast<std::uint32_t>(elements.size()) << 16);
  Put<std::uint32_t>(out, 81, flags);
  int sequence = 0;
  for (const Element& e : elements) {
    QByteArray r(recordSize, '\0');
    Put<std::int16_t>(r, 0, static_cast<std::int16_t>(e.type));
    Put<std::uint32_t>(r, 2, (e.longer ? 2u : 0u) | (static_cast<std::uint32_t>(++sequence) << 2));
    PutText(r, 16, e.start);
    if (e.middle) PutText(r, 16 + 2 * 33, e.middle);
    PutText(r, 16 + 4 * 33, e.end);
    if (recordSize == kFg2OldElementSize) std::memset(r.data() + 204, 0x5A, 4);
    out += r;
  }
  return out;
}

/// One figure of a legacy ".fig" file; points are numbers times 1024.
QByteArray FigFigure(int id, int type, const std::vector<std::array<std::int32_t, 6>>& elements) {
  QByteArray out(kFigHeaderSize, '\0');
  Put<std::int16_t>(out, 0, static_cast<std::int16_t>(id));
  Put<std::int16_t>(out, 2, 1);
  PutText(out, 4, "WALL");
  PutText(out, 48, "WALL");
  Put<std::uint32_t>(out, 57,
                     (static_cast<std::uint32_t>(type) << 1) | (static_cast<std::uint32_t>(elements.size()) << 16));
  for (const auto& e : elements) {
    QByteArray r(kFigElementSize, '\0');
    Put<std::uint16_t>(r, 0, static_cast<std::uint16_t>(e[0]));
    for (int s = 0; s < 5; ++s) Put<std::int32_t>(r, 10 + 4 * s, e[static_cast<size_t>(s) + 1]);
    out += r;
  }
  return out;
}

class FigureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    fcf_insertFeat(features, nullptr, nullptr);
    wall = fcf_insertFeat(features, features.First(), nullptr);
    features.SetCode(wall, "WALL");
    for (int i = 1; i <= 12; ++i) points.Add(QString::number(i), 10.0 * i, 7.0 * (i % 4));
    points.Add("-1", -5, -5);
    dbf = dir.filePath("job.dbf");
  }
  QTemporaryDir dir;
  QString dbf;
  FeatureList features;
  FEATURE_CONTROL* wall = nullptr;
  FakePoints points;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
};

TEST_F(FigureLoad, AnOldFigureFileIsCompactedOnceAndFillsTheTable) {
  const QByteArray file =
      Fg2Figure(3, 1, "WALL", 0, true, false, {{0, "1", nullptr, "2"}, {1, "2", "3", "4", true}, {2, "4", "5", "6"}},
                kFg2OldElementSize) +
      Fg2Figure(4, 2, "WALL", 0, false, true, {{0, "7", nullptr, "8"}}, kFg2OldElementSize) +
      Fg2Figure(5, 3, "OTHER", 5, false, false, {{0, "9", nullptr, "10"}, {0, "10", nullptr, "11"}},
                kFg2OldElementSize);
  WriteFile(dir.filePath("job.fg2"), file);
  figures.Open(&points, dbf);

  EXPECT_EQ(DescribeAll(figures),
            (std::vector<std::string>{"3 WALL #1 f1: 1 2 3:2 4 5:3 6", "5  #3 f0: 9:6 10:6 11:6"}));
  EXPECT_TRUE(figures.LoadedFromFile());
  EXPECT_EQ(figures.FindFigure(3)->firstVertex()->next()->next()->curveType, 1);
  const QByteArray compacted = ReadFile(dir.filePath("job.fg2"));
  EXPECT_EQ(compacted.size(), 2 * kFg2HeaderSize + 5 * kFg2ElementSize);
  EXPECT_EQ(figures.Table().RecCount(), 9);
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();

  // The next open reads the table and leaves the figure file alone.
  QFile::remove(dir.filePath("job.fg2"));
  RecordingPrompt p2;
  CFigures again(features, p2);
  again.Open(&points, dbf);
  EXPECT_EQ(DescribeAll(again), DescribeAll(figures));
  EXPECT_FALSE(again.LoadedFromFile());
}

TEST_F(FigureLoad, AFigureFileWithMissingPointsOrDamageGivesAMessageAndKeepsTheFile) {
  QByteArray file = Fg2Figure(1, 1, "WALL", 0, false, false, {{0, "1", nullptr, "2"}, {0, "2", nullptr, "99"}}) +
                    Fg2Figure(1, 2, "WALL", 0, false, false, {}) +  // a repeated id and no elements
                    Fg2Figure(0, 3, "WALL", 0, false, false, {{0, "3", nullptr, "4"}});
  QByteArray damaged = Fg2Figure(7, 4, "WALL", 0, false, false, {{0, "5", nullptr, "6"}});
  Put<std::uint32_t>(damaged, 81, 40u << 16);  // forty elements that the file doesn't hold
  file += damaged;
  WriteFile(dir.filePath("job.fg2"), file);
  figures.Open(&points, dbf);

  EXPECT_EQ(ReadFile(dir.filePath("job.fg2")), file);
  ASSERT_EQ(prompt.told.size(), 2);
  EXPECT_TRUE(prompt.told[0].contains("99"));
  EXPECT_TRUE(prompt.told[1].startsWith("File Error|"));
  EXPECT_EQ(DescribeAll(figures),
            (std::vector<std::string>{"1 WALL #1 f0: 1 2", "2 WALL #2 f0: ", "3 WALL #3 f0: 3 4"}));
}

TEST_F(FigureLoad, ALegacyFileNamesPointsByNumber) {
  WriteFile(dir.filePath("job.fig"), FigFigure(2, 0, {{0, 10240, 0, 0, 0, 1024}, {1, 1024, 0, 3 * 1024, 0, -1500}}));
  figures.Open(&points, dbf);
  EXPECT_EQ(DescribeAll(figures), (std::vector<std::string>{"2 WALL #1 f0: 10 1 3:1 -1"}));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("job.fig")));
}

TEST_F(FigureLoad, ALegacyFileThatFailsTheCheckIsReadAsAFigureFile) {
  WriteFile(dir.filePath("job.fig"), Fg2Figure(6, 1, "WALL", 0, false, false, {{0, "1", nullptr, "2"}}));
  figures.Open(&points, dbf);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("job.fig")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("job.fg2")));
  EXPECT_EQ(DescribeAll(figures), (std::vector<std::string>{"6 WALL #1 f0: 1 2"}));
}

TEST_F(FigureLoad, TableRecordsOfDeletedPointsAreDroppedWithTheirArc) {
  figures.Open(&points, dbf);
  linear_info* f = figures.AddPoint(points.Get("1"), LineworkCommand::Straight, wall, nullptr);
  figures.AddPoint(points.Get("2"), LineworkCommand::Straight, wall, f);
  figures.AddPoint(points.Get("3"), LineworkCommand::ArcThrough, wall, f);
  figures.AddPoint(points.Get("4"), LineworkCommand::Straight, wall, f);
  figures.AddPoint(points.Get("5"), LineworkCommand::Curve, wall, f);
  figures.AddPoint(points.Get("6"), LineworkCommand::Straight, wall, f);
  points.Remove("4");
  points.Remove("6");

  RecordingPrompt p2;
  CFigures again(features, p2);
  again.Open(&points, dbf);
  EXPECT_EQ(DescribeAll(again), (std::vector<std::string>{"1 WALL #1 f0: 1 2 5:6"}));
  EXPECT_EQ(points.geometry.value("5"), 2);
  EXPECT_EQ(points.geometry.value("2"), 1);
  EXPECT_FALSE(points.geometry.contains("3"));
}

}  // namespace
