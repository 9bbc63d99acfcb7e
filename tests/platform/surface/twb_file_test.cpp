#include "fixtures.h"
#include "platform/surface/surface_internal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Cut(SurfaceLibrary& lib, const std::string& name) {
  double cut = -1;
  lib.twVolSurface(name, "", 0.0, &cut, nullptr, nullptr, nullptr, nullptr);
  return cut;
}

TEST(SurfaceFile, RoundTripUnderTheStoredName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pile.twb");
  SurfaceLibrary lib;
  MakeStockpile(lib);
  lib.twAddBrkListStart_multiple("pile", 1000);
  lib.twAddBrkListPnt_multiple(1, 0, 0, 0, 1000);
  lib.twAddBrkListPnt_multiple(0, 10, 10, 0, 1000);
  lib.twAddBrkListEnd_multiple();
  QString error;
  ASSERT_TRUE(lib.twWriteTWBfile("pile", path, "Stockpile north", &error)) << error.toStdString();
  SurfaceStats before;
  lib.twGetStats("pile", before);

  SurfaceLibrary other;
  std::vector<std::string> names;
  ASSERT_TRUE(other.twReadTwb(path, names, &error)) << error.toStdString();
  ASSERT_EQ(names, std::vector<std::string>{"Stockpile north"});
  EXPECT_NEAR(Cut(other, "Stockpile north"), 100.0, 1e-9);
  SurfaceStats after;
  other.twGetStats("Stockpile north", after);
  EXPECT_EQ(after.triangles, before.triangles);
  EXPECT_EQ(after.breaklines, 2u);  // the diagonal runs through the centre point

  // Names and paths of any length pass whole, up to what the file can hold.
  const std::string longName(300, 'n');
  const QString deep = dir.filePath(QString(120, 'd') + "/" + QString(120, 'e'));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString longPath = deep + "/" + QString(100, 'f') + ".twb";
  ASSERT_TRUE(lib.twWriteTWBfile("pile", longPath, longName, &error)) << error.toStdString();
  ASSERT_TRUE(other.twReadTwb(longPath, names, &error));
  EXPECT_EQ(names, std::vector<std::string>{longName});
  EXPECT_FALSE(lib.twWriteTWBfile("pile", path, std::string(4097, 'n'), &error));
  EXPECT_TRUE(error.contains("4096")) << error.toStdString();

  EXPECT_FALSE(lib.twWriteTWBfile("none", path, "x", &error));
  EXPECT_FALSE(lib.twWriteTWBfile("pile", dir.filePath("no/such/folder/p.twb"), "", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SurfaceFile, ASurfaceThatKeepsSomeFacesKeepsThemThroughTheFile) {
  QTemporaryDir dir;
  SurfaceLibrary lib;
  MakePlane(lib, "plane", 0, 20, 2, 0, 0, 0);
  // Only the south-west cell [0,10]^2, as two faces.
  ASSERT_TRUE(lib.twKeepFaces(
      "plane", {{SurfacePoint{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {SurfacePoint{0, 0, 0}, {10, 10, 0}, {0, 10, 0}}}));
  const auto area = [](SurfaceLibrary& l, const std::string& name) {
    double a = -1;
    l.twVolSurface(name, "", -1.0, nullptr, nullptr, nullptr, nullptr, &a);
    return a;
  };
  EXPECT_NEAR(area(lib, "plane"), 100.0, 1e-9);
  const QString path = dir.filePath("kept.twb");
  ASSERT_TRUE(lib.twWriteTWBfile("plane", path, "", nullptr));
  SurfaceLibrary other;
  std::vector<std::string> names;
  ASSERT_TRUE(other.twReadTwb(path, names));
  EXPECT_NEAR(area(other, "plane"), 100.0, 1e-9);
  // Without kept faces the file stays in the first version.
  MakeStockpile(lib);
  ASSERT_TRUE(lib.twWriteTWBfile("pile", path, "", nullptr));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(9).at(8), 1);
}

TEST(SurfaceFile, DamagedFilesAreRefusedWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pile.twb");
  SurfaceLibrary lib;
  MakeStockpile(lib);
  ASSERT_TRUE(lib.twWriteTWBfile("pile", path, "", nullptr));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray good = file.readAll();
  file.close();
  const QString bad = dir.filePath("bad.twb");
  auto refused = [&](const QByteArray& bytes) {
    QFile out(bad);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
    out.close();
    SurfaceLibrary fresh;
    std::vector<std::string> names;
    QString error;
    const bool ok = fresh.twReadTwb(bad, names, &error);
    return !ok && names.empty() && fresh.twSurfaceNames().empty() && !error.isEmpty();
  };
  // Every shorter file, and every single damaged byte.
  for (int n = 0; n < good.size(); ++n) EXPECT_TRUE(refused(good.left(n))) << "length " << n;
  for (int i = 0; i < good.size(); ++i) {
    QByteArray b = good;
    b[i] = static_cast<char>(b[i] ^ 0x41);
    EXPECT_TRUE(refused(b)) << "byte " << i;
  }
  EXPECT_TRUE(refused(good + "x"));
  SurfaceLibrary fresh;
  std::vector<std::string> names;
  EXPECT_FALSE(fresh.twReadTwb(dir.filePath("missing.twb"), names));
}

// The records behind the file's head that the fuzzer found: one surface whose corners lie some 1e87 apart on
// one axis and nearly together on the other, so that its index would count more buckets than an int holds.
TEST(SurfaceFile, HugeCoordinatesAreIndexedWithinTheIndexBounds) {
  const QByteArray records = QByteArray::fromHex(
      "010000000100000001030000000000000000010000000000310000000072001d29000100ffb2ff0100fcfffbffa2a36a"
      "6295959595959595959595959595959595956600adffff00000000000000000000010000000000000000000000000000"
      "00");
  QByteArray bytes("QZTWB\r\n\x1a\x01\0\0\0", 12);
  bytes += records;
  quint64 sum = 1469598103934665603ull;
  for (const char c : bytes) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((sum >> (8 * i)) & 0xff);
  QTemporaryDir dir;
  const QString path = dir.filePath("huge.twb");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  SurfaceLibrary lib;
  std::vector<std::string> names;
  QString error;
  ASSERT_TRUE(lib.twReadTwb(path, names, &error)) << error.toStdString();
  for (const std::string& name : names) {
    SurfaceStats stats;
    lib.twGetStats(name, stats);
    double z = 0;
    (void)lib.twGetZ(name, stats.minX, stats.minY, z);
    (void)lib.twGetZ(name, -1e308, 1e308, z);
  }

  const struct {
    double cells;
    int expected;
  } cases[] = {{3.5032e87, 4095}, {-3.5e87, 0}, {NAN, 0}, {INFINITY, 4095}, {-INFINITY, 0}, {-0.5, 0}, {12.7, 12}};
  for (const auto& [cells, expected] : cases) EXPECT_EQ(ClampCell(cells, 4096), expected) << cells;
}

}  // namespace
