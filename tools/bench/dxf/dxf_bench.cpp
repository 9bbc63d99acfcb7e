// Loading a drawing of 500,000 lines (about 45 MB) as a map background, with progress watched for a cancel,
// beside the summary listing of the same file by the GDAL vector tool (`ogrinfo -so`).

#include "map/dxf_drawing.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

/// Ten layers, then 500,000 lines of about 90 bytes each at northings near 4,000,000. Written a line at a
/// time, so that making the file costs the run no memory.
struct DrawingFile {
  QTemporaryDir folder;
  QString path = folder.filePath("lines.dxf");
  DrawingFile() {
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
    std::fprintf(file, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n");
    std::fprintf(file, "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n10\n");
    for (int layer = 0; layer < 10; ++layer)
      std::fprintf(file, "  0\nLAYER\n  2\nLAYER%d\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n", layer, layer + 1);
    std::fprintf(file, "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n");
    for (int i = 0; i < 500000; ++i) {
      const double e = 500000.0 + (i % 1000) * 1.25, n = 4000000.0 + (i / 1000) * 1.25;
      std::fprintf(file, "  0\nLINE\n  8\nLAYER%d\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 11\n%.3f\n 21\n%.3f\n 31\n0.0\n",
                   i % 10, e, n, e + 1.0, n + 0.5);
    }
    std::fprintf(file, "  0\nENDSEC\n  0\nEOF\n");
    std::fclose(file);
  }
};

DrawingFile& File() {
  static DrawingFile file;
  return file;
}

/// Progress as a screen's would take it: every step looked at for a cancel.
struct Watched : IProgress {
  int steps = 0;
  void SetText(const QString&) override {}
  void SetFraction(double) override { ++steps; }
  [[nodiscard]] bool IsCancelled() const override { return false; }
};

void measured(benchmark::State& state) {
  const QString path = File().path;
  for (auto _ : state) {
    CDxfDrawing drawing;
    Watched progress;
    QString message;
    if (drawing.Read(path, &message, &progress) != 1) state.SkipWithError("the drawing was not read");
    benchmark::DoNotOptimize(progress.steps);
  }
}

void yardstick(benchmark::State& state) {
  const QString path = File().path;
  for (auto _ : state) {
    QProcess process;
    process.start(QStringLiteral("ogrinfo"), {QStringLiteral("-so"), QStringLiteral("-al"), path});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) state.SkipWithError("ogrinfo did not run");
    benchmark::DoNotOptimize(process.readAllStandardOutput().size());
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond)->Iterations(1);
