#include "dxf_fixture.h"

namespace {

struct Source : IDxfExportSource {
  std::vector<Pnt> points;
  std::vector<std::pair<QString, std::vector<DxfFigureVertex>>> figures;
  std::map<QString, std::array<QVariant, 3>> codes;  // Line layer, point colour, line colour.
  std::vector<QString> usedLayers;
  std::vector<std::pair<double, std::vector<Pnt>>> contours;

  [[nodiscard]] int PointCount() const override { return static_cast<int>(points.size()); }
  void VisitPoints(const std::function<void(const Pnt&)>& visit) const override {
    for (const Pnt& p : points) visit(p);
  }
  [[nodiscard]] int FigureCount() const override { return static_cast<int>(figures.size()); }
  void VisitFigures(
      const std::function<void(const QString&, const std::vector<DxfFigureVertex>&)>& visit) const override {
    for (const auto& [code, vertices] : figures) visit(code, vertices);
  }
  [[nodiscard]] QString CodeLineLayer(const QString& code) const override {
    return codes.contains(code) ? codes.at(code)[0].toString() : QString();
  }
  [[nodiscard]] int CodePointColour(const QString& code) const override {
    return codes.contains(code) ? codes.at(code)[1].toInt() : 0;
  }
  [[nodiscard]] int CodeLineColour(const QString& code) const override {
    return codes.contains(code) ? codes.at(code)[2].toInt() : 0;
  }
  [[nodiscard]] std::vector<QString> UsedLineLayers() const override { return usedLayers; }
  [[nodiscard]] int CurveResolution() const override { return 4; }
  void VisitContours(const std::function<void(double, const std::vector<Pnt>&)>& visit) const override {
    for (const auto& [z, line] : contours) visit(z, line);
  }
};

Pnt Point(const char* name, double e, double n, double z, const char* code = "", const char* note = "") {
  Pnt p = P(e, n, z, name);
  p.description = code;
  p.note = note;
  return p;
}

std::string Written(DxfFixture& f, const DxfWriteOptions& options, const Source& source) {
  const QString path = f.dir.filePath("out.dxf");
  EXPECT_EQ(f.reader.Write(path, options, source), 1);
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll().toStdString();
}

}  // namespace

TEST(DxfWriter, WritesTheHeaderAndTheDefaultLayerWithNothingChosen) {
  DxfFixture f;
  DxfWriteOptions options;
  options.textHeight = "0.2";
  EXPECT_EQ(Written(f, options, Source{}),
            " 0\nSECTION\n 2\nHEADER\n 9\n$PDMODE\n 70\n    3\n 9\n$PDSIZE\n 40\n0.2\n 0\nENDSEC\n"
            " 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n"
            " 0\nLAYER\n 2\nDEFAULT\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
            " 0\nENDTAB\n 0\nENDSEC\n 0\nSECTION\n 2\nENTITIES\n 0\nENDSEC\n 0\nEOF");
}

TEST(DxfWriter, WritesPointsWithStackedLabels) {
  DxfFixture f;
  Source source;
  source.points = {Point("7", 100, 200, 10, "TREE", "oak"), Point("8", 1, 2, kUndefined)};
  source.codes["TREE"] = {QString("VEG"), 3, 4};
  source.usedLayers = {"VEG", "BAD NAME", "BAD.NAME", ""};
  DxfWriteOptions options;
  options.points = true;
  options.idLabels = options.elevationLabels = options.descriptionLabels = options.noteLabels = true;
  options.elevationLayer = "HEIGHTS";
  options.textHeight = "0.5";
  const std::string out = Written(f, options, source);
  const std::string layers =
      " 0\nLAYER\n 2\nDEFAULT\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
      " 0\nLAYER\n 2\nPNT_ID\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
      " 0\nLAYER\n 2\nHEIGHTS\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
      " 0\nLAYER\n 2\nPNT_NOTE\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
      " 0\nLAYER\n 2\nPNT_DESC\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n"
      " 0\nLAYER\n 2\nVEG\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n 0\nENDTAB\n";
  EXPECT_NE(out.find(layers), std::string::npos);
  const std::string first =
      " 0\nPOINT\n 8\nVEG\n 10\n100.000000\n 20\n200.000000\n 30\n10.000000\n 62\n3\n"
      " 0\nTEXT\n 1\n7\n 8\nPNT_ID\n10\n100.125000\n 20\n200.000000\n 30\n10.000000\n 40\n 0.5\n"
      " 0\nTEXT\n 1\nTREE\n 8\nPNT_DESC\n 10\n100.125000\n 20\n199.375000\n 30\n10.000000\n 40\n 0.5\n"
      " 0\nTEXT\n 1\n10.000\n 8\nHEIGHTS\n 10\n100.125000\n 20\n198.750000\n 30\n10.000000\n 40\n 0.5\n"
      " 0\nTEXT\n 1\noak\n 8\nPNT_NOTE\n 10\n100.125000\n 20\n198.125000\n 30\n10.000000\n 40\n 0.5\n";
  EXPECT_NE(out.find(first), std::string::npos) << out;
  // No code: layer DEFAULT, colour 0, no description; no elevation: z 0 and no elevation label.
  const std::string second =
      " 0\nPOINT\n 8\nDEFAULT\n 10\n1.000000\n 20\n2.000000\n 30\n0.000000\n 62\n0\n"
      " 0\nTEXT\n 1\n8\n 8\nPNT_ID\n10\n1.125000\n 20\n2.000000\n 30\n0.000000\n 40\n 0.5\n"
      " 0\nENDSEC\n";
  EXPECT_NE(out.find(second), std::string::npos) << out;

  const struct {
    const char* typed;
    const char* written;
    const char* labelY;
  } heights[] = {{"abc", "0.200000", "199.750000"}, {"0.5m", "0.500000", "199.375000"}, {" 1 ", "1", "198.750000"}};
  for (const auto& h : heights) {
    options.textHeight = h.typed;
    options.descriptionLabels = options.noteLabels = false;
    const std::string text = Written(f, options, source);
    EXPECT_NE(text.find(std::string("$PDSIZE\n 40\n") + h.written + "\n"), std::string::npos) << h.typed;
    EXPECT_NE(text.find(std::string(" 20\n") + h.labelY + "\n"), std::string::npos) << h.typed;
    EXPECT_NE(text.find(std::string(" 40\n ") + h.written + "\n"), std::string::npos) << h.typed;
  }
}

TEST(DxfWriter, WritesATextWithLineEndsAsOneValue) {
  DxfFixture f;
  Source source;
  source.points = {Point("P\n1", 10, 20, 3, "TREE\rOAK", "first\r\nsecond")};
  source.codes["TREE\rOAK"] = {QString("VEG\nTREES"), 3, 4};
  source.figures = {{"TREE\rOAK", {{P(0, 0, 0), 0}, {P(5, 0, 0), 0}}}};
  DxfWriteOptions options;
  options.points = options.figures = true;
  options.idLabels = options.descriptionLabels = options.noteLabels = true;
  options.idLayer = "IDS\nHERE";
  options.textHeight = "0.2";
  const std::string out = Written(f, options, source);
  EXPECT_NE(out.find(" 0\nPOINT\n 8\nVEG TREES\n"), std::string::npos);
  EXPECT_NE(out.find(" 1\nP 1\n 8\nIDS HERE\n"), std::string::npos);
  EXPECT_NE(out.find(" 1\nTREE OAK\n"), std::string::npos);
  EXPECT_NE(out.find(" 1\nfirst second\n"), std::string::npos);
  // The export reads back whole, every entity on its layer.
  ASSERT_EQ(f.Read(f.dir.filePath("out.dxf")), 1) << f.message.toStdString();
  EXPECT_EQ(f.LayerItems("VEG TREES").size(), 2u);
  EXPECT_EQ(f.LayerItems("IDS HERE").size(), 1u);
}

TEST(DxfWriter, WritesFiguresWithTheirArcsByDegree) {
  DxfFixture f;
  Source source;
  const auto v = [](double e, double n, int kind) { return DxfFigureVertex{P(e, n, 5), kind}; };
  // A quarter circle of radius 10 about (0, 0) from (10, 0) to (0, 10): 90 one-degree steps below its length.
  source.figures = {{"KERB", {v(20, 0, 0), v(10, 0, 0), v(0, 0, 1), v(0, 10, 0)}},
                    {"", {v(1, 1, 0)}},
                    {"", {v(0, 0, 0), v(5, 0, 0), v(6, 0, 1)}}};
  source.codes["KERB"] = {QString("KERBS"), 0, 2};
  DxfWriteOptions options;
  options.figures = true;
  options.textHeight = "0.2";
  const std::string out = Written(f, options, source);
  int vertices = 0;
  for (std::size_t at = out.find("VERTEX"); at != std::string::npos; at = out.find("VERTEX", at + 1)) ++vertices;
  // 1 + 90 + 1 for the kerb; the single vertex writes nothing; the unfinished arc keeps its corner point.
  EXPECT_EQ(vertices, 92 + 2);
  EXPECT_NE(out.find(" 0\nPOLYLINE\n 8\nKERBS\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 62\n2\n 66\n1\n 70\n8\n"),
            std::string::npos);
  EXPECT_NE(out.find(" 0\nVERTEX\n 8\nKERBS\n 10\n10.000000\n 20\n0.000000\n 30\n5.000000\n 62\n2\n 70\n32\n"),
            std::string::npos);
  EXPECT_EQ(out.find("\n 10\n0.000000\n 20\n0.000000\n 30\n5.000000\n 62\n2"), std::string::npos);  // No centre.
  EXPECT_NE(out.find(" 10\n5.000000\n 20\n0.000000\n 30\n5.000000\n 62\n0\n 70\n32\n"), std::string::npos);
  EXPECT_NE(out.find(" 0\nSEQEND\n 8\nKERBS\n 62\n2\n"), std::string::npos);

  // What was written reads back as a drawing: the kerb is one polyline on its layer.
  ASSERT_EQ(f.Read(f.dir.filePath("out.dxf")), 1) << f.message.toStdString();
  EXPECT_EQ(f.LayerItems("KERBS").size(), 1u);
}

TEST(DxfWriter, AnArcThroughAMeasuredPointClimbsToThatPointsElevation) {
  DxfFixture f;
  Source source;
  // A quarter circle of radius 10 about (0, 0) from (10, 0) through its middle at elevation 9 to (0, 10); both
  // ends at elevation 5. The vertex at 45 degrees is the middle point itself.
  const double m = 10 * std::sqrt(0.5);
  source.figures = {{"", {{P(10, 0, 5), 0}, {P(m, m, 9), 3}, {P(0, 10, 5), 0}}}};
  DxfWriteOptions options;
  options.figures = true;
  options.textHeight = "0.2";
  const std::string out = Written(f, options, source);
  std::vector<double> z;
  for (std::size_t at = out.find("VERTEX"); at != std::string::npos; at = out.find("VERTEX", at + 1)) {
    const std::size_t from = out.find(" 30\n", at) + 4;
    z.push_back(QString::fromStdString(out.substr(from, out.find('\n', from) - from)).toDouble());
  }
  ASSERT_EQ(z.size(), 91u);  // 90 one-degree steps and the end.
  EXPECT_NEAR(z[0], 5, 1e-6);
  EXPECT_NEAR(z[45], 9, 1e-5);
  EXPECT_NEAR(z[30], 5 + 4 * 30.0 / 45, 1e-5);
  EXPECT_NEAR(z[60], 9 - 4 * 15.0 / 45, 1e-5);
  EXPECT_NEAR(z[90], 5, 1e-6);
}

TEST(DxfWriter, WritesContoursAndReportsAFailedWrite) {
  DxfFixture f;
  Source source;
  source.contours = {{12.5, {P(0, 0, 12.5), P(1, 1, 12.5)}}};
  DxfWriteOptions options;
  options.contours = true;
  const std::string out = Written(f, options, source);
  EXPECT_NE(out.find(" 0\nLAYER\n 2\nCONTOUR\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n 0\nENDTAB\n"), std::string::npos);
  EXPECT_NE(out.find(" 0\nPOLYLINE\n 8\nCONTOUR\n 10\n0.0\n 20\n0.0\n 30\n12.500000\n 66\n1\n 70\n0\n"
                     " 0\nVERTEX\n 8\nCONTOUR\n 10\n0.000000\n 20\n0.000000\n 30\n12.500000\n 70\n0\n"
                     " 0\nVERTEX\n 8\nCONTOUR\n 10\n1.000000\n 20\n1.000000\n 30\n12.500000\n 70\n0\n"
                     " 0\nSEQEND\n 8\nCONTOUR\n 0\nENDSEC\n 0\nEOF"),
            std::string::npos);
  EXPECT_EQ(f.reader.Write(f.dir.filePath("missing/out.dxf"), options, source), 0);
  EXPECT_FALSE(QFile::exists(f.dir.filePath("missing/out.dxf")));
}
