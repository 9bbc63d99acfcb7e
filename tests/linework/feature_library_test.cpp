#include "figure_test_support.h"

#include "linework/feature_library.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>

namespace {

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.SetColourMap(std::vector<QColor>(256, Qt::black));
    style.scene = &scene;
    style.backgroundIndex = 255;
    style.substituteIndex = 0;
    path = dir.filePath("job_automap.csv");
    doc.Automap().SetStyleSettings(style);
  }
  bool Open(const QByteArray& rows) {
    WriteFile(path, QByteArray(kAutomapLibraryHeader) + rows);
    return doc.OnOpenDocument(path);
  }
  QTemporaryDir dir;
  QString path;
  scene::Scene scene;
  AutomapStyleSettings style;
  RecordingPrompt prompt;
  CEdFcfDoc doc{prompt, {}, style};
};

TEST_F(Library, AHeaderOnlyLibraryHoldsTheNoCodeEntry) {
  EXPECT_EQ(QByteArray(kAutomapLibraryHeader).size(), 167);
  ASSERT_TRUE(Open(""));
  EXPECT_EQ(fcf_numFeats(doc.Features()), 1);
  ASSERT_NE(doc.noCodeFeature, nullptr);
  EXPECT_EQ(fcf_findFeat(doc.Features(), "ANY"), doc.noCodeFeature);
  EXPECT_EQ(doc.noCodeFeature->connect, u'N');
  EXPECT_NE(doc.noCodeFeature->style, 0);
  ASSERT_EQ(doc.Automap().WriteFile(), 1);
  EXPECT_EQ(ReadFile(path), QByteArray(kAutomapLibraryHeader));
}

TEST_F(Library, ReadsEachColumnByItsRule) {
  ASSERT_TRUE(
      Open("TREE\n"
           "1A,two\n"
           "FENCE,Fence,,,,,,,,,,1,FENCES,,3,,1,,,,14,0.125,7,1,,,,,,,,4\n"
           "CURB,\"Big tree\",,,,,,,,,,1,(null),,,,0\n"
           "HEDGE,\"Big tree,,,,,,,,,,0,,,,,0,,,,,12.5\n"
           "\n" +
           QByteArray(60, 'K') + "\n"));
  FeatureList& list = doc.Features();
  const FEATURE_CONTROL* tree = fcf_findFeatNotDefault(list, "TREE");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->descText, "");
  EXPECT_FALSE(tree->Connects());
  EXPECT_EQ(tree->lineLayer, "0");
  EXPECT_EQ(tree->lineColor, 0);
  EXPECT_EQ(tree->symbol, 2);
  EXPECT_FLOAT_EQ(tree->symSize, 0.5f);
  EXPECT_EQ(tree->symColor, 0);
  EXPECT_EQ(tree->dtmFlag, 0);
  EXPECT_EQ(tree->zone, 0);
  EXPECT_EQ(tree->number, "1");
  EXPECT_FALSE(fcf_findFeatNotDefault(list, "1A")->Connects());

  const FEATURE_CONTROL* fence = fcf_findFeatNotDefault(list, "FENCE");
  EXPECT_EQ(fence->descText, "Fence");
  EXPECT_TRUE(fence->Connects());
  EXPECT_EQ(fence->curved, 0);
  EXPECT_EQ(fence->lineLayer, "FENCES");
  EXPECT_EQ(fence->lineColor, 3);
  EXPECT_EQ(fence->symbol, 14);
  EXPECT_FLOAT_EQ(fence->symSize, 0.12f);
  EXPECT_EQ(fence->symColor, 7);
  EXPECT_EQ(fence->dtmFlag, 1);
  EXPECT_EQ(fence->zone, 4);
  EXPECT_EQ(scene.AttributesOf(fence->style).markerSymbol, "<>");

  const FEATURE_CONTROL* curb = fcf_findFeatNotDefault(list, "CURB");
  EXPECT_EQ(curb->descText, "Big tree");
  EXPECT_EQ(curb->curved, 1);  // CONNECT 1 with LINES 0
  EXPECT_EQ(curb->lineLayer, "0");
  const FEATURE_CONTROL* hedge = fcf_findFeatNotDefault(list, "HEDGE");
  EXPECT_EQ(hedge->descText, "Big tree");  // an opening quote alone takes no letter away
  EXPECT_EQ(hedge->curved, 0);             // CONNECT 0 never curves
  EXPECT_FLOAT_EQ(hedge->symSize, 12.5f);
  EXPECT_FALSE(scene.AttributesOf(hedge->style).markerSize.has_value());  // above 9.99: not applied

  EXPECT_NE(fcf_findFeatNotDefault(list, QString(49, u'K')), nullptr);
  EXPECT_NE(doc.Automap().Find(""), nullptr);  // the blank line
  EXPECT_EQ(fcf_numFeats(list), 8);
}

TEST_F(Library, WritesBackOneRowForEachCodeWithItsColumnsKept) {
  ASSERT_TRUE(
      Open("TREE\n"
           "FENCE,first\n"
           "FENCE,second,x,y\n"
           "\n"));
  EXPECT_EQ(fcf_findFeatNotDefault(doc.Features(), "FENCE")->descText, "second");
  EXPECT_EQ(fcf_numFeats(doc.Features()), 5);
  ASSERT_EQ(doc.Automap().WriteFile(), 1);
  const QByteArray commas(31, ',');
  EXPECT_EQ(ReadFile(path), QByteArray(kAutomapLibraryHeader) + commas + "\n" + "FENCE,second,x,y" +
                                QByteArray(28, ',') + "\n" + "TREE" + commas + "\n");
}

TEST_F(Library, CrLfLinesAreWrittenBackWithoutTheirCrAndDescriptionsKeep51Characters) {
  ASSERT_TRUE(Open("TREE,oak\r\nFENCE,post\r\n"));
  EXPECT_EQ(fcf_findFeatNotDefault(doc.Features(), "FENCE")->descText, "post");
  AutomapObjectQV* fence = doc.Automap().Find("FENCE");
  EXPECT_EQ(fence->SaveDescription(QString(60, 'd')), 1);
  EXPECT_EQ(fence->GetFeature()->descText, QString(51, 'd'));
  const QByteArray written = ReadFile(path);
  EXPECT_FALSE(written.contains('\r')) << written.toStdString();
  const QByteArray commas(30, ',');
  EXPECT_TRUE(written.contains("\nTREE,oak" + commas + "\n")) << written.toStdString();
  EXPECT_TRUE(written.contains("\nFENCE," + QByteArray(51, 'd') + commas + "\n")) << written.toStdString();
}

TEST_F(Library, ReadsALongLineWhole) {
  const QByteArray description(600, 'd');
  ASSERT_TRUE(Open("LONG," + description + ",,,,,,,,,,1\n"));
  EXPECT_EQ(fcf_numFeats(doc.Features()), 2);
  EXPECT_TRUE(fcf_findFeatNotDefault(doc.Features(), "LONG")->Connects());
  EXPECT_TRUE(doc.Automap().Find("LONG")->GetLine().contains(QString::fromLatin1(description)));
}

TEST_F(Library, TakesTheFormatFromTheExtension) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("codes.FCF"));
  path = dir.filePath("codes.FCF/job_automap.csv");
  ASSERT_TRUE(Open("TREE\n"));
  EXPECT_TRUE(doc.IsCsvMode());

  FeatureList list;
  FEATURE_CONTROL* r = fcf_insertFeat(list, nullptr, nullptr);
  list.SetCode(r, "WALL");
  ASSERT_TRUE(fcf_writefcf(list, dir.filePath("lib.fcf")));
  ASSERT_TRUE(doc.OnOpenDocument(dir.filePath("lib.fcf")));
  EXPECT_FALSE(doc.IsCsvMode());
  EXPECT_NE(fcf_findFeatNotDefault(doc.Features(), "WALL"), nullptr);
  EXPECT_EQ(doc.Automap().Count(), 1);                           // the automap library stays as it was
  EXPECT_EQ(doc.Automap().Find("TREE")->GetFeature(), nullptr);  // and holds nothing of the list it replaced
  EXPECT_TRUE(doc.OnSaveDocument(dir.filePath("again.FCF")));
  EXPECT_FALSE(doc.OnSaveDocument(dir.filePath("again.csv")));
}

TEST_F(Library, AFileThatWillNotOpenKeepsWhatWasThereAndANoCodeEntry) {
  EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("missing.csv")));
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_NE(doc.noCodeFeature, nullptr);
  ASSERT_TRUE(Open("TREE\n"));
  EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("missing.csv")));
  EXPECT_NE(fcf_findFeatNotDefault(doc.Features(), "TREE"), nullptr);
}

TEST_F(Library, AddedCodesGetALineOfTheirOwnAndTheirOwnLayer) {
  ASSERT_TRUE(Open(""));
  int created = 0;
  AutomapObjectQV* tree = doc.Automap().GetOrCreate("TREE", &created);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(tree->GetLine(), "TREE" + QString(31, u','));
  EXPECT_EQ(tree->GetFeature()->lineLayer, "TREE");
  EXPECT_EQ(fcf_getFirstFeat(doc.Features())->next, tree->GetFeature());  // right after the no-code entry
  created = 0;
  EXPECT_EQ(doc.Automap().GetOrCreate("TREE", &created), tree);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(doc.Automap().GetOrCreate("A,B"), nullptr);
  EXPECT_EQ(doc.Automap().GetOrCreate("A\"B"), nullptr);
  EXPECT_EQ(doc.Automap().GetOrCreate(""), nullptr);
  EXPECT_FALSE(doc.DeleteFeature(doc.noCodeFeature));
}

TEST_F(Library, SettersChangeTheirColumnAndTheStyle) {
  ASSERT_TRUE(Open("FENCE\n"));
  AutomapObjectQV* fence = doc.Automap().Find("FENCE");
  const QString before = fence->GetLine();
  fence->SetField(22, "X");
  const QStringList fields = fence->GetLine().split(u',');
  EXPECT_EQ(fields.size(), 32);
  EXPECT_EQ(fields[21], "X");
  fence->SetLine(before);

  EXPECT_EQ(fence->SaveMarkerSize(9.99f), 1);
  EXPECT_EQ(fence->GetLine().split(u',')[21], "9.990000");
  EXPECT_EQ(fence->SaveMarkerSize(9.991f), 0);
  EXPECT_EQ(fence->SaveMarkerSymbol(27), 1);
  EXPECT_EQ(scene.AttributesOf(fence->GetStyleKey()).markerSymbol, "[]");
  EXPECT_EQ(fence->GetFeature()->symbol, 10);
  const struct {
    int index;
    int result;
  } colours[] = {{-1, 0}, {0, 1}, {255, 1}, {256, 0}};
  for (const auto& [index, result] : colours) {
    EXPECT_EQ(fence->SaveLineColour(index), result) << index;
    EXPECT_EQ(fence->SaveMarkerColour(index), result) << index;
  }
  EXPECT_EQ(fence->GetFeature()->lineColor, 255);
  EXPECT_EQ(fence->GetLine().split(u',')[14], "255");
  EXPECT_EQ(scene.AttributesOf(fence->GetStyleKey()).colour[static_cast<int>(scene::Kind::Lines)]->index,
            0);  // the substitute

  EXPECT_EQ(fence->SaveDescription("Post, wire"), 0);
  EXPECT_EQ(fence->SaveLayer("A\tB"), 0);
  EXPECT_EQ(fence->GetFeature()->descText, "");
  EXPECT_EQ(fence->SaveDescription("Post and wire"), 1);
  EXPECT_EQ(fence->SaveLayer("FENCES"), 1);
  EXPECT_EQ(fence->SaveConnect(true), 1);
  EXPECT_EQ(fence->SaveOptionFlag(true), 1);
  const QStringList saved = QString::fromUtf8(ReadFile(path)).split(u'\n')[1].split(u',');
  EXPECT_EQ(saved[1], "Post and wire");
  EXPECT_EQ(saved[11], "1");
  EXPECT_EQ(saved[12], "FENCES");
  EXPECT_EQ(saved[23], "1");
}

TEST_F(Library, AFailedWriteIsReportedAndTheFileKept) {
  ASSERT_TRUE(Open("FENCE\nTREE\n"));
  const QByteArray before = ReadFile(path);
  doc.Automap().Find("TREE")->SetDeleted(true);
  EXPECT_EQ(doc.Automap().WriteFile(dir.filePath("no/such/folder.csv")), 0);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].startsWith("Automap library|"));
  EXPECT_EQ(ReadFile(path), before);
  ASSERT_EQ(doc.Automap().WriteFile(), 1);
  EXPECT_EQ(ReadFile(path), QByteArray(kAutomapLibraryHeader) + "FENCE" + QByteArray(31, ',') + "\n");
}

}  // namespace
