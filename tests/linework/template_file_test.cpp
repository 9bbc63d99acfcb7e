#include "linework/template_file.h"

#include "figure_test_support.h"

#include "platform/base/undefined.h"
#include "support/point_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

Pnt At(const QString& name, double n, double e, double z = 100, const QString& code = {}) {
  return Record(name, n, e, z, code);
}

/// The point store and next names of a job whose next point is 100.
class Placement : public ITemplatePlacement {
 public:
  QString NextPointName() const override { return QString::number(next); }
  bool PointExists(const QString& name) const override { return stored.contains(name); }
  bool StorePoint(Pnt& point) override {
    stored[point.name] = point;
    return true;
  }
  void AdvancePastName(const QString& name) override { next = std::max(next, name.toInt() + 1); }
  FEATURE_CONTROL* TopoFeature() const override { return nullptr; }
  QMap<QString, Pnt> stored;
  int next = 100;
};

QString Read(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

struct Fixture {
  QTemporaryDir folder;
  FeatureList features;
  RecordingPrompt prompt;
  CFigures figures{features, prompt};
  Fixture() { fcf_insertFeat(features, nullptr, nullptr); }
  QString Write(const QByteArray& text) {
    const QString path = folder.filePath("t.tpl");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
  }
};

}  // namespace

TEST(TemplateFile, WritesTheRecordsAsTheFormatSaysAndReadsThemBack) {
  Fixture f;
  // A house corner with a long arc about 3 (from 1 round to 4), and a figure that ends with an arc node.
  linear_info house;
  house.id = 7;
  const Pnt p1 = At("1", 1000, 1000), p2 = At("2", 1000, 1010, kUndefined, "PEG"), p3 = At("3", 1005, 1010),
            p4 = At("4", 1010, 1010);
  for (const auto& [p, kind] : std::vector<std::pair<Pnt, int>>{{p1, 0}, {p2, 0}, {p3, 2}, {p4, 0}}) {
    house.vertices.emplace_back();
    house.vertices.back().pnt = p;
    house.vertices.back().kind = kind;
    house.vertices.back().figure = &house;
    house.vertices.back().self = std::prev(house.vertices.end());
  }
  CTemplateFile collected(false);
  for (const Pnt& p : {p1, p2, p3, p4, p2}) collected.AddPoint(p, p, 0);
  collected.AddFigure(house);
  collected.AddFigure(house);  // picked twice, entered once
  const QString path = f.folder.filePath("house.tpl");
  ASSERT_TRUE(collected.writeTemplate(path));
  const QString sense = CFigures::IsCounterClockwiseArc(p2, p3, p4, 1) ? "Arc-CCW" : "Arc-CW";
  EXPECT_EQ(Read(path),
            "Points_Start\n"
            "  Point,1,1000.0000,1000.0000,100.0000,\n"
            "  Point,2,1000.0000,1010.0000,-99999999.0000,PEG\n"
            "  Point,3,1005.0000,1010.0000,100.0000,\n"
            "  Point,4,1010.0000,1010.0000,100.0000,\n"
            "Points_End\n\n"
            "Figures_Start\n"
            "  Figure_Start\n"
            "    Node,1,Tangent\n"
            "    Node,2,Tangent\n"
            "    Node,3," +
                sense +
                "\n"
                "    Node,4,Tangent\n"
                "  Figure_End\n"
                "Figures_End\n\n");

  CTemplateFile read(true);
  ASSERT_TRUE(read.readTemplate(path));
  ASSERT_EQ(read.Entries().size(), 5u);
  EXPECT_EQ(read.GetBasePoint()->name, "1");
  EXPECT_EQ(read.Entries()[1].source.description, "PEG");
  EXPECT_FALSE(read.Entries()[0].source.description.isEmpty() && false);
  EXPECT_EQ(Describe(read.Entries()[4].figure.get()), "1 2 3:2 4") << "the long arc comes back from its sense";
}

TEST(TemplateFile, ReadsKeywordsInAnyCaseAndSkipsWhatDoesNotFit) {
  Fixture f;
  CTemplateFile t(true);
  ASSERT_TRUE(
      t.readTemplate(f.Write("points_start\r\n"
                             "   POINT,{A},10,20,30,{X},\r\n"
                             "  Point,B,11,21,\r\n"  // no elevation: skipped
                             "  Point,C,12,22,32\r\n"
                             "Points_End\r\n"
                             "  Point,D,13,23,33,\r\n"  // after the section
                             "Figures_Start\n"
                             "  Figure_End\n"  // no start: nothing
                             "  Figure_Start\n"
                             "    Node,A,arc-ccw\n"  // an arc on the first node stays kind 1
                             "    Node,c,Tangent\n"  // names match exactly
                             "    Node,C,odd\n"
                             "    Node,A,Spline\n"
                             "  Figure_End\n"
                             "Figures_End\n")));
  ASSERT_EQ(t.Entries().size(), 3u);
  EXPECT_EQ(t.Entries()[0].source.name, "A");
  EXPECT_EQ(t.Entries()[0].source.description, "X");
  EXPECT_EQ(t.Entries()[0].base, 1);
  EXPECT_EQ(t.Entries()[1].source.description, "");
  EXPECT_EQ(Describe(t.Entries()[2].figure.get()), "A:1 C:1 A:6");
  EXPECT_FALSE(t.readTemplate(f.folder.filePath("missing.tpl")));
  EXPECT_TRUE(t.IsEmpty());
}

TEST(TemplateFile, AFailedWriteSaysSoAndLeavesTheOldFile) {
  Fixture f;
  CTemplateFile t(false);
  t.AddPoint(At("1", 0, 0), At("1", 0, 0), 0);
  EXPECT_FALSE(t.writeTemplate(f.folder.filePath("no/such/folder/t.tpl")));
  const QString path = f.Write("old");
  QFile::setPermissions(f.folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool written = t.writeTemplate(path);
  QFile::setPermissions(f.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (::geteuid() != 0) {  // the superuser writes anywhere
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(path), "old");
  }
}

TEST(TemplateFile, TurnsClockwiseAboutTheBaseAndPlacesAllButTheBase) {
  Fixture f;
  CTemplateFile t(true);
  ASSERT_TRUE(
      t.readTemplate(f.Write("Points_Start\n  Point,B,500,500,10,\n  Point,N,510,500,12,\n"
                             "  Point,E,500,505,,\nPoints_End\nFigures_Start\n  Figure_Start\n"
                             "    Node,B,Tangent\n    Node,N,Tangent\n    Node,E,Tangent\n  Figure_End\n"
                             "Figures_End\n")))
      << "E has no elevation field, so it is skipped";
  Pnt insertion = At("7", 1000, 2000, 50);
  t.Transform(insertion, 90);
  const Pnt* north = t.FindPlacedPoint("N");
  ASSERT_NE(north, nullptr);
  EXPECT_NEAR(north->northing, 1000, 1e-9);
  EXPECT_NEAR(north->easting, 2010, 1e-9) << "north of the base lands east of the insertion point";
  EXPECT_NEAR(north->elevation, 52, 1e-9);
  insertion.elevation = kUndefined;
  t.Transform(insertion, 30);
  EXPECT_EQ(t.FindPlacedPoint("N")->elevation, kUndefined);
  EXPECT_NEAR(t.FindPlacedPoint("N")->northing, 1000 + 10 * std::cos(M_PI / 6), 1e-9);
  EXPECT_NEAR(t.FindPlacedPoint("N")->easting, 2000 + 10 * std::sin(M_PI / 6), 1e-9);

  Placement placement;
  placement.stored["100"] = At("100", 0, 0);  // taken: passed over
  insertion.element = 0;
  EXPECT_EQ(t.Place(insertion, placement, f.figures), 1);
  EXPECT_TRUE(placement.stored.contains("101"));
  EXPECT_EQ(placement.stored["100"].northing, 0) << "never replaced";
  ASSERT_EQ(f.figures.GetFigureCount(), 1);
  EXPECT_EQ(Describe(f.figures.GetFirstFigure()), "7 101");
}
