// Reading a design file of about 50 MB holding one surface of 1,000,000 triangles, beside a bare parse of
// the same file with nothing done for its elements.

#include "landxml/reader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <expat.h>

#include <cstdio>

namespace {

/// A grid of 708 x 708 vertices, two triangles to each cell: 500,000 vertices and 1,000,000 faces. Written
/// a line at a time, so that making the file costs the run no memory.
struct SurfaceFile {
  QTemporaryDir folder;
  QString path = folder.filePath("surface.xml");
  SurfaceFile() {
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
    constexpr int side = 708;
    std::fprintf(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LandXML>\n<Surfaces>\n<Surface name=\"EG\">\n");
    std::fprintf(file, "<Definition surfType=\"TIN\">\n<Pnts>\n");
    for (int row = 0; row < side; ++row)
      for (int column = 0; column < side; ++column)
        std::fprintf(file, "<P id=\"%d\">%.3f %.3f %.3f</P>\n", row * side + column + 1, 5000000.0 + row * 2.5,
                     600000.0 + column * 2.5, 100.0 + (row * 7 + column * 3) % 50 * 0.1);
    std::fprintf(file, "</Pnts>\n<Faces>\n");
    int faces = 0;
    for (int row = 0; row + 1 < side && faces < 1000000; ++row)
      for (int column = 0; column + 1 < side && faces < 1000000; ++column) {
        const int a = row * side + column + 1, b = a + 1, c = a + side, d = c + 1;
        std::fprintf(file, "<F>%d %d %d</F>\n<F>%d %d %d</F>\n", a, b, d, a, d, c);
        faces += 2;
      }
    std::fprintf(file, "</Faces>\n</Definition>\n</Surface>\n</Surfaces>\n</LandXML>\n");
    std::fclose(file);
  }
};

SurfaceFile& File() {
  static SurfaceFile file;
  return file;
}

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void measured(benchmark::State& state) {
  const QString path = File().path;
  for (auto _ : state) {
    lx::LXDocQV document;
    lx::LandXML reader;
    if (!reader.Load(path, document)) state.SkipWithError("the surface file was not read");
    benchmark::DoNotOptimize(document.GetSurfaces()->GetCount());
  }
}

void yardstick(benchmark::State& state) {
  const QString path = File().path;
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the surface file was not opened");
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, NoStart, NoEnd);
    XML_SetCharacterDataHandler(parser, NoText);
    char buffer[8096];
    while (true) {
      const qint64 count = file.read(buffer, sizeof buffer);
      const bool final = count < static_cast<qint64>(sizeof buffer);
      XML_Parse(parser, buffer, static_cast<int>(std::max<qint64>(count, 0)), final);
      if (final) break;
    }
    XML_ParserFree(parser);
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
