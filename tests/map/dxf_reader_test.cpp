#include "dxf_fixture.h"
#include "map/texts.h"
#include "platform/base/format.h"

using scene::ItemType;

namespace {

int LayerColour(const DxfFixture& f, const char* name) {
  const auto& colour = f.scene.AttributesOf(f.layers.Find(name)->segment).colour[int(scene::Kind::Lines)];
  return colour ? colour->index : -1;
}

bool LayerHidden(const DxfFixture& f, const char* name) {
  const auto& visible = f.scene.AttributesOf(f.layers.Find(name)->segment).visible[int(scene::Kind::Lines)];
  return visible && !*visible;
}

struct CancelAt : IProgress {
  double at;
  double seen = 0;
  explicit CancelAt(double fraction) : at(fraction) {}
  void SetText(const QString&) override {}
  void SetFraction(double done) override { seen = done; }
  [[nodiscard]] bool IsCancelled() const override { return seen >= at; }
};

}  // namespace

TEST(DxfReader, MakesTheLayersOfTheTableWithTheirColoursAndVisibility) {
  DxfFixture f;
  const std::string table =
      LayerTable(Layer("A", "7") + Pairs({{0, "LAYER"}, {2, "NoColour"}, {70, "0"}}) + Layer("Off", "-3") +
                 Layer("Frozen", "5", "1") + Layer("Hidden", "4", "65") + Layer("Wild", "300") + Layer("Black", "255"));
  ASSERT_EQ(f.ReadText(Drawing(table, "")), 1) << f.message.toStdString();
  const struct {
    const char* name;
    int colour;
    bool segmentHidden, objectVisible;
  } cases[] = {
      {"A", 0, false, true},         // White on a white map is drawn in the foreground.
      {"NoColour", 0, false, true},  // The previous entry's colour.
      {"Off", 3, true, true},        // Switched off: hidden, its colour made positive, the object still visible.
      {"Frozen", 5, false, true},    // Only flags of exactly 65 hide a layer.
      {"Hidden", 4, true, false},   {"Wild", 0, false, true},  // A colour outside the palette is the foreground.
      {"Black", 0, false, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(f.layers.Find(c.name)) << c.name;
    EXPECT_EQ(LayerColour(f, c.name), c.colour) << c.name;
    EXPECT_EQ(LayerHidden(f, c.name), c.segmentHidden) << c.name;
    EXPECT_EQ(f.layers.Find(c.name)->visible, c.objectVisible) << c.name;
    EXPECT_EQ(f.layers.Find(c.name)->file, f.dir.filePath("drawing.dxf"));
  }

  DxfFixture black;
  black.reader.SetColours(DxfColours::ForForeground(255));
  ASSERT_EQ(black.ReadText(Drawing(LayerTable(Layer("W", "7") + Layer("Z", "0")), "")), 1);
  EXPECT_EQ(LayerColour(black, "W"), 7);
  EXPECT_EQ(LayerColour(black, "Z"), 255);  // The background colour becomes the foreground.
}

TEST(DxfReader, TakesTheStatedStructureAndRefusesWhatBreaksIt) {
  const std::string header = Section("HEADER", Pairs({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$EXTMIN"}, {10, "0"}}));
  const std::string blocks = Section("BLOCKS", Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {0, "ENDBLK"}}));
  const std::string line = Line("L", 0, 0, 5, 5);
  const struct {
    const char* name;
    std::string contents;
    int result;
  } cases[] = {
      {"a header alone", header + Pairs({{0, "EOF"}}), 1},
      {"comments, handles and subclass markers",
       Pairs({{999, "made by hand"}}) +
           Section("ENTITIES", Pairs({{0, "LINE"},
                                      {5, "2F"},
                                      {100, "AcDbLine"},
                                      {330, "1F"},
                                      {8, "L"},
                                      {10, "0"},
                                      {20, "0"},
                                      {11, "5"},
                                      {21, "5"}})) +
           Pairs({{0, "EOF"}}),
       1},
      {"blocks are skipped", header + blocks + Section("ENTITIES", line) + Pairs({{0, "EOF"}}), 1},
      {"padded values",
       Pairs({{0, "  SECTION  "}, {2, "ENTITIES"}, {0, " LINE "}, {8, "L"}}) + Pairs({{0, "ENDSEC"}, {0, "EOF"}}), 1},
      {"an empty line type table",
       Drawing(Pairs({{0, "TABLE"}, {2, "LTYPE"}, {70, "0"}, {0, "ENDTAB"}}) + LayerTable(Layer("A", "1")), line), 1},
      {"no EOF", header, 0},
      {"a cut file", Drawing("", line).substr(0, 40), 0},
      {"lower-case keywords", Pairs({{0, "section"}, {2, "ENTITIES"}, {0, "endsec"}, {0, "eof"}}), 0},
      {"a blank line first", "\n" + Drawing("", line), 0},
      {"a section without a name", Pairs({{0, "SECTION"}, {8, "X"}, {0, "ENDSEC"}, {0, "EOF"}}), 0},
      {"a value straight in the tables", Section("TABLES", Pairs({{5, "1"}})) + Pairs({{0, "EOF"}}), 0},
      {"a binary drawing", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x01\x02", 26), 0},
  };
  for (const auto& c : cases) {
    DxfFixture f;
    EXPECT_EQ(f.ReadText(c.contents), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(f.message, CLoadStr(text::DxfNotRead)) << c.name;
      EXPECT_TRUE(f.layers.layers.empty()) << c.name;
    }
  }
  DxfFixture crlf;
  std::string windows = Drawing("", line);
  for (std::size_t at = windows.find('\n'); at != std::string::npos; at = windows.find('\n', at + 2))
    windows.replace(at, 1, "\r\n");
  EXPECT_EQ(crlf.ReadText(windows), 1);
  EXPECT_EQ(crlf.LayerItems("L").size(), 1u);

  DxfFixture missing;
  EXPECT_EQ(missing.Read(missing.dir.filePath("none.dxf")), 0);
  EXPECT_EQ(missing.message, CLoadStr(text::DxfNotOpened));
  EXPECT_EQ(missing.Read(QString()), 0);
}

TEST(DxfReader, ACoordinateThatIsNoNumberMakesTheDrawingUnreadable) {
  // Each was drawn: at the elevation of the point before (777) as its easting, at 0, or at 5000.
  const std::string before = Pairs({{0, "POINT"}, {8, "P"}, {10, "100"}, {20, "200"}, {30, "777"}});
  for (const char* value : {"nan", "abc", "inf", "-infinity", "5000.0abc", "1e999", ""}) {
    DxfFixture f;
    const std::string after = Pairs({{0, "POINT"}, {8, "P"}, {10, value}, {20, "300"}, {30, "1"}});
    EXPECT_EQ(f.ReadText(Drawing("", before + after)), 0) << value;
    EXPECT_EQ(f.message, QSprintf(text::DxfNotANumber, 20LL)) << value;
    EXPECT_TRUE(f.layers.layers.empty()) << value << ": nothing of it is drawn";
  }
  DxfFixture f;
  EXPECT_EQ(f.ReadText(Drawing("", before + Pairs({{0, "POINT"}, {8, "P"}, {10, " +5000.5 "}, {20, "300"}}))), 1)
      << "blanks and a plus sign around a number";
}

TEST(DxfReader, ReadsAtMost499Layers) {
  for (int count : {499, 500}) {
    DxfFixture f;
    std::string entries;
    for (int i = 0; i < count; ++i) entries += Layer(("L" + std::to_string(i)).c_str(), "1");
    EXPECT_EQ(f.ReadText(Drawing(LayerTable(entries), "")), count == 499 ? 1 : 0) << count;
    if (count == 500) {
      EXPECT_EQ(f.message, CLoadStr(text::DxfTooManyLayers));
    }
    EXPECT_EQ(f.layers.layers.size(), count == 499 ? 499u : 0u);
  }
}

TEST(DxfReader, ReadsALongLineWholeAndCutsALongNameAfterwards) {
  DxfFixture f;
  const std::string longName(300, 'N');
  const std::string comment(400, 'c');
  const std::string contents =
      Pairs({{999, comment.c_str()}}) +
      Drawing(LayerTable(Layer(longName.c_str(), "3")), Line(longName.c_str(), 0, 0, 10, 0) + Line("B", 0, 0, 0, 10));
  ASSERT_EQ(f.ReadText(contents), 1) << f.message.toStdString();
  const QString cut = QString(255, 'N');
  ASSERT_TRUE(f.layers.Find(cut));
  EXPECT_EQ(f.LayerItems(cut).size(), 1u);
  EXPECT_EQ(f.LayerItems("B").size(), 1u);
}

TEST(DxfReader, AFailedReadTakesBackOnlyWhatItAdded) {
  DxfFixture f;
  ASSERT_EQ(
      f.ReadText(Drawing(LayerTable(Layer("0", "1") + Layer("Walls", "2")), Line("Walls", 0, 0, 10, 0)), "first.dxf"),
      1);
  const scene::Key walls = f.layers.Find("Walls")->segment;
  // The second file declares "Walls" again and draws on the earlier file's layer "0", then ends too soon.
  const std::string cut = Section("TABLES", LayerTable(Layer("Walls", "5") + Layer("Roads", "3"))) +
                          Section("ENTITIES", Line("0", 0, 0, 20, 0, "4") + Line("0", 0, 0, 0, 20));
  for (const std::string& second : {cut, cut + Section("ENTITIES", Line("Roads", 1, 1, 50, 50))}) {
    EXPECT_EQ(f.ReadText(second, "second.dxf"), 0);
    EXPECT_EQ(f.layers.layers.size(), 2u);
    ASSERT_TRUE(f.layers.Find("Walls"));
    EXPECT_EQ(f.layers.Find("Walls")->segment, walls);
    EXPECT_FALSE(f.layers.Find("Roads"));
    EXPECT_TRUE(f.LayerItems("0").empty());
    EXPECT_TRUE(f.scene.Subsegments(f.layers.Find("0")->segment).empty());
    EXPECT_EQ(f.LayerItems("Walls").size(), 1u);
    EXPECT_EQ(LayerColour(f, "Walls"), 2);
  }

  // A cancel at the next progress step fails the read in the same way.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += Line("New", i, 0, i, 10);
  CancelAt cancel(0.5);
  f.reader.SetProgress(&cancel);
  EXPECT_EQ(f.ReadText(Drawing("", many), "third.dxf"), 0);
  EXPECT_FALSE(f.layers.Find("New"));
  EXPECT_EQ(f.layers.layers.size(), 2u);
}
