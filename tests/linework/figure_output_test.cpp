#include "figure_test_support.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/fstream.h"
#include "landxml/point_texts.h"

namespace {

class PointsWithCodes : public FakePoints {
 public:
  QString PointCode(const QString& name) const override { return codes.value(name); }
  QMap<QString, QString> codes;
};

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"1", "2", "3", "17"}) points.Add(name, 1, 2);
    points.codes["1"] = "FENCE";
    figures.Open(&points, dir.filePath("job.dbf"));
  }
  std::string Chain(const linear_info* figure) {
    lx::FStream out(dir.filePath("out.xml"));
    figures.WriteLandXml(out, figure);
    return out.contents().toStdString();
  }
  linear_info* Figure(FEATURE_CONTROL* feature, int number, const QString& codeText, const QStringList& names) {
    auto f = CFigures::NewFigure();
    f->id = figures.GetFreeFigureId(1);
    f->feature = feature;
    f->codeNumber = number;
    f->codeText = codeText;
    for (const QString& name : names) figures.NewVertex(f.get(), points.Get(name), 0, f->lastVertex());
    return figures.InsertFigure(std::move(f), false);
  }
  QTemporaryDir dir;
  FeatureList features;
  PointsWithCodes points;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
};

TEST_F(Output, WritesTheThreeNameForms) {
  FEATURE_CONTROL* fence = fcf_insertFeat(features, nullptr, nullptr);
  features.SetCode(fence, "FENCE");
  FEATURE_CONTROL* road = fcf_insertFeat(features, fence, nullptr);
  road->descText = "Edge of road";
  road->dtmFlag = 1;
  EXPECT_EQ(Chain(Figure(fence, 3, "FENCE", {"1", "2", "3", "1"})),
            "<Chain name=\"FENCE3\" desc=\"FENCE\" code=\"FENCE\" DTMAttribute=\"ground\">1 2 3 1</Chain>");
  EXPECT_EQ(Chain(Figure(road, 3, "EDGE OF ROAD", {"1"})),
            "<Chain name=\"Edge of road3 \" code=\"Edge of road\" DTMAttribute=\"feature\">1</Chain>");
  EXPECT_EQ(Chain(Figure(nullptr, 2, "X", {})),
            "<Chain name=\"&quot;&quot;:2 X\" code=\"\" DTMAttribute=\"ground\"></Chain>");
  FEATURE_CONTROL* none = fcf_insertFeat(features, road, nullptr);
  none->descText = CLoadStr(text::NoDescription);
  EXPECT_EQ(Chain(Figure(none, 1, "", {"2"})),
            "<Chain name=\"NODESC1 \" code=\"NODESC\" DTMAttribute=\"ground\">2</Chain>");
}

TEST_F(Output, PrefixesTokensWithThePointsCode) {
  FEATURE_CONTROL* fence = fcf_insertFeat(features, nullptr, nullptr);
  features.SetCode(fence, "FENCE");
  figures.SetLandXmlPrefixCodes(true);
  EXPECT_EQ(Chain(Figure(fence, 1, "FENCE", {"1", "17"})),
            "<Chain name=\"FENCE1\" desc=\"FENCE\" code=\"FENCE\" DTMAttribute=\"ground\">FENCE1 NODESC17</Chain>");
  // A point coded with the no-code entry's name is written under that code and its name, so the chain
  // names it the same way.
  points.codes["2"] = CLoadStr(text::NoDescription);
  lx::CgPointsQV group;
  lx::PointWriteOptions options;
  options.prefixCode = true;
  group.SetWriteOptions(options);
  auto point = std::make_unique<lx::CgPointQV>(&group);
  point->setName("2");
  point->setCode(CLoadStr(text::NoDescription));
  lx::FStream out(dir.filePath("point.xml"));
  point->toXml(out);
  group.AddPoint("2", std::move(point));
  EXPECT_NE(out.contents().indexOf("name=\"&lt;no description&gt;2\""), -1) << out.contents().toStdString();
  EXPECT_EQ(
      Chain(Figure(fence, 2, "FENCE", {"2"})),
      "<Chain name=\"FENCE2\" desc=\"FENCE\" code=\"FENCE\" DTMAttribute=\"ground\">&lt;no description&gt;2</Chain>");
}

TEST_F(Output, TheDocumentWritesTheLineworkAsASurfacesSourceData) {
  FEATURE_CONTROL* fence = fcf_insertFeat(features, nullptr, nullptr);
  features.SetCode(fence, "FENCE");
  Figure(fence, 1, "FENCE", {"1", "2"});
  lx::LXDocQV document;
  document.GetFigures()->writeChains = [this](lx::FStream& out) {
    for (linear_info* f = figures.GetFirstFigure(); f; f = figures.GetNextFigure(f)) figures.WriteLandXml(out, f);
  };
  lx::FStream out(dir.filePath("doc.xml"));
  document.GetFigures()->toXml(out);
  EXPECT_EQ(out.contents().toStdString(),
            "<Surfaces><Surface name=\"\" desc=\"Linework\"><SourceData><Chain name=\"FENCE1\" desc=\"FENCE\" "
            "code=\"FENCE\" DTMAttribute=\"ground\">1 2</Chain></SourceData></Surface></Surfaces>");
}

}  // namespace
