#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/utility_prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OnePoint : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    ++lookups;
    if (name != "P1") return std::nullopt;
    Pnt point;
    point.name = name;
    point.northing = 10;
    point.easting = 20;
    point.description = QStringLiteral("IP");
    return point;
  }
  mutable int lookups = 0;
};

class CountingPrompt : public IUtilityPrompt {
 public:
  void ShowMessage(const QString& title, const QString&, const QString&) override { titles << title; }
  QStringList titles;
};

struct Services : testing::Test {
  Services() {
    utility.SetPointLookup(&points);
    utility.SetPrompt(&prompt);
  }
  OnePoint points;
  CountingPrompt prompt;
  CSurveyUtility utility;
};

}  // namespace

TEST_F(Services, PointLookupsAndTheNotFoundMessage) {
  EXPECT_TRUE(utility.PointExists("P1", true));
  EXPECT_FALSE(utility.PointExists("", true));  // Nothing typed: no message.
  EXPECT_TRUE(prompt.titles.isEmpty());
  EXPECT_FALSE(utility.PointExists("P9", false));
  EXPECT_TRUE(prompt.titles.isEmpty());
  EXPECT_FALSE(utility.PointExists("P9", true));
  EXPECT_EQ(prompt.titles, QStringList{"Point not found"});

  Pnt record;
  ASSERT_TRUE(utility.LoadPointByName("P1", &record, false));
  EXPECT_EQ(record.description, "IP");
  EXPECT_EQ(record.northing, 10);
  // A record that already carries the name is kept without a lookup, even if the point is gone.
  record.northing = 99;
  const int before = points.lookups;
  EXPECT_TRUE(utility.LoadPointByName("P1", &record, true));
  EXPECT_EQ(record.northing, 99);
  EXPECT_EQ(points.lookups, before);
  EXPECT_FALSE(utility.LoadPointByName("P1", nullptr, true));

  std::optional<Pnt> held;
  EXPECT_FALSE(utility.ResolvePoint("P9", &held, false));
  EXPECT_FALSE(held.has_value());
  EXPECT_TRUE(utility.ResolvePoint("P1", &held, false));
  ASSERT_TRUE(held.has_value());
  Pnt unstored;
  unstored.name = QStringLiteral("Temp");
  held = unstored;
  EXPECT_TRUE(utility.ResolvePoint("Temp", &held, true));  // Not in the store, but held under that name.
  EXPECT_FALSE(utility.ResolvePoint("P1", nullptr, true));
}

TEST_F(Services, FolderAndFileChecksKeepTheSpellingOnDisk) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkpath("Jobs/North"));
  QFile file(root.filePath("Jobs/North/Site.DBF"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  EXPECT_TRUE(utility.FolderExists(root.path() + "/jobs/NORTH/"));
  EXPECT_EQ(utility.GetFoundFolderPath(), root.path() + "/jobs/North/");
  EXPECT_TRUE(utility.FolderExists(root.path() + "\\JOBS"));
  EXPECT_EQ(utility.GetFoundFolderPath(), root.path() + "\\Jobs\\");
  EXPECT_FALSE(utility.FolderExists(root.path() + "/Jobs/North/Site.DBF"));  // A file is no folder.
  EXPECT_TRUE(utility.GetFoundFolderPath().isEmpty());
  EXPECT_FALSE(utility.FolderExists(""));

  EXPECT_TRUE(utility.FileExists(root.path() + "/Jobs/North/site.dbf"));
  EXPECT_EQ(utility.GetFoundFilePath(), root.path() + "/Jobs/North/Site.DBF");
  EXPECT_TRUE(utility.FileExists(root.path() + "/Jobs/North/*.dbf"));
  EXPECT_EQ(utility.GetFoundFilePath(), root.path() + "/Jobs/North/Site.DBF");
  EXPECT_FALSE(utility.FileExists(root.path() + "/Jobs/North"));
  EXPECT_FALSE(utility.FileExists(root.path() + "/Jobs/North/*.xml"));
  EXPECT_TRUE(utility.GetFoundFilePath().isEmpty());
}

TEST(UtilityTexts, NarrowTextsAndDates) {
  char buffer[16];
  CSurveyUtility::CopyToAnsi("ABCDEF", buffer, 4);
  EXPECT_STREQ(buffer, "ABC");
  CSurveyUtility::CopyToAnsi("ABCDEF", buffer, 0);
  EXPECT_STREQ(buffer, "ABCDEF");
  // Characters a narrow text can't hold become "?", never a comma or a line feed in disguise.
  CSurveyUtility::CopyToAnsi(QString::fromUtf8("Sé\u010a\u012c!"), buffer, 0);
  EXPECT_STREQ(buffer,
               "S\xe9?"
               "?!");

  EXPECT_EQ(CSurveyUtility::AnsiToString("Caf\xe9", 0), QString::fromUtf8("Café"));
  EXPECT_EQ(CSurveyUtility::AnsiToString("ABCDEF", 2), "AB");

  EXPECT_EQ(CSurveyUtility::FormatDate(QDateTime(QDate(2009, 3, 7), QTime(12, 0))), "2009-03-07");
  EXPECT_EQ(CSurveyUtility::FormatDate(QDateTime(QDate(1980, 1, 6), QTime(0, 0))), "");
  EXPECT_EQ(CSurveyUtility::FormatDate(QDateTime(QDate(1980, 1, 6), QTime(0, 0, 1))), "1980-01-06");
  EXPECT_EQ(CSurveyUtility::FormatDate(QDateTime()), "");
}

TEST(UtilityGeometry, CirclesAndLines) {
  double x = 0;
  double y = 0;
  EXPECT_TRUE(CSurveyUtility::CircleCenter(0, 0, 2, 0, 0, 2, &x, &y));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  EXPECT_FALSE(CSurveyUtility::CircleCenter(0, 0, 1, 1, 2, 2, &x, &y));

  EXPECT_TRUE(CSurveyUtility::LineIntersection(0, 0, 1, 0, 0, 0, 0, 1, &x, &y));
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, 0);
  EXPECT_TRUE(CSurveyUtility::LineIntersection(0, 1, 4, 1, 2, -5, 2, 5, &x, &y));
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 1);
  EXPECT_FALSE(CSurveyUtility::LineIntersection(0, 0, 1, 0, 0, 1, 1, 1, &x, &y));

  // Short lines far from the origin still meet within a tenth of a millimetre.
  const double e = 712345.6789, n = 10000000.4321;
  EXPECT_TRUE(
      CSurveyUtility::LineIntersection(e - 0.4, n - 1, e + 0.28, n + 0.7, e - 0.75, n + 0.3, e + 0.5, n - 0.2, &x, &y));
  EXPECT_NEAR(x, e, 1e-4);
  EXPECT_NEAR(y, n, 1e-4);

  double xa = 0, ya = 0, xb = 0, yb = 0;
  EXPECT_TRUE(CSurveyUtility::LineCircleIntersection(-2, 0, 2, 0, 0, 0, 1, &xa, &ya, &xb, &yb));
  EXPECT_DOUBLE_EQ(xa, 1);
  EXPECT_DOUBLE_EQ(ya, 0);
  EXPECT_DOUBLE_EQ(xb, -1);
  EXPECT_DOUBLE_EQ(yb, 0);
  EXPECT_TRUE(CSurveyUtility::LineCircleIntersection(-2, 1, 2, 1, 0, 0, 1, &xa, &ya, &xb, &yb));  // Tangent.
  EXPECT_DOUBLE_EQ(xa, xb);
  EXPECT_DOUBLE_EQ(ya, 1);
  EXPECT_FALSE(CSurveyUtility::LineCircleIntersection(-2, 3, 2, 3, 0, 0, 1, &xa, &ya, &xb, &yb));
  EXPECT_FALSE(CSurveyUtility::LineCircleIntersection(1, 1, 1, 1, 0, 0, 5, &xa, &ya, &xb, &yb));
}
