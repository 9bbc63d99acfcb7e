#include "linework/feature_list.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

FEATURE_CONTROL* Add(FeatureList& list, FEATURE_CONTROL* after, const QString& code, const QString& desc = {}) {
  FEATURE_CONTROL* r = fcf_insertFeat(list, after, nullptr);
  list.SetCode(r, code);
  r->descText = desc;
  return r;
}

}  // namespace

TEST(FeatureList, FindsTheLaterOfTwoRowsAndFallsBackToTheDefault) {
  FeatureList list;
  EXPECT_EQ(fcf_findFeat(list, "TREE"), list.BuiltInDefault());
  FEATURE_CONTROL* noCode = Add(list, nullptr, "");
  FEATURE_CONTROL* first = Add(list, noCode, "FENCE", "first");
  FEATURE_CONTROL* tree = Add(list, first, "TREE");
  FEATURE_CONTROL* second = Add(list, tree, "FENCE", "second");
  EXPECT_EQ(fcf_findFeat(list, "FENCE"), second);
  EXPECT_EQ(fcf_findFeat(list, "TREE"), tree);
  EXPECT_EQ(fcf_findFeat(list, "WALL"), noCode);
  EXPECT_EQ(fcf_findFeatNotDefault(list, "WALL"), nullptr);
  EXPECT_EQ(fcf_numFeats(list), 4);
  // The list keeps the order of insertion through its links.
  EXPECT_EQ(fcf_getFirstFeat(list), noCode);
  EXPECT_EQ(noCode->next, first);
  EXPECT_EQ(first->next, tree);
  EXPECT_EQ(tree->next, second);
  EXPECT_EQ(second->next, nullptr);

  EXPECT_NE(fcf_delFeat(list, second), nullptr);
  EXPECT_EQ(fcf_findFeat(list, "FENCE"), first);
  EXPECT_EQ(tree->next, nullptr);
  EXPECT_EQ(fcf_delFeat(list, second), nullptr);  // no longer in the list
  fcf_done(list);
  EXPECT_EQ(fcf_numFeats(list), 0);
  EXPECT_EQ(fcf_findFeat(list, "TREE"), list.BuiltInDefault());
}

TEST(FeatureList, CutsTheCodeToFortyNineCharacters) {
  FeatureList list;
  FEATURE_CONTROL* r = Add(list, nullptr, QString(60, u'K'));
  EXPECT_EQ(r->code.size(), 49);
}

TEST(FeatureList, FcfFileKeepsEveryFieldAndARefusedFileChangesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("codes.FCF");
  FeatureList list;
  FEATURE_CONTROL* r = Add(list, nullptr, "FENCE", "Fence\tline, \"wire\"\\");
  r->number = "12";
  r->fcfText1 = "one";
  r->fcfReal1 = 1.5f;
  r->symSize = 0.25f;
  r->symColor = 200;
  r->symbol = 14;
  r->connect = u'Y';
  r->lineLayer = "FENCES";
  r->lineColor = 3;
  r->curved = 1;
  r->fcfText7 = "seven";
  r->dtmFlag = 1;
  r->zone = 4;
  Add(list, r, "");
  ASSERT_TRUE(fcf_writefcf(list, path));

  FeatureList read;
  ASSERT_EQ(fcf_load(read, path), 2);
  const FEATURE_CONTROL* back = fcf_findFeatNotDefault(read, "FENCE");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->descText, r->descText);
  EXPECT_EQ(back->number, "12");
  EXPECT_EQ(back->fcfText1, "one");
  EXPECT_FLOAT_EQ(back->fcfReal1, 1.5f);
  EXPECT_FLOAT_EQ(back->symSize, 0.25f);
  EXPECT_EQ(back->symColor, 200);
  EXPECT_EQ(back->symbol, 14);
  EXPECT_TRUE(back->Connects());
  EXPECT_EQ(back->lineLayer, "FENCES");
  EXPECT_EQ(back->lineColor, 3);
  EXPECT_EQ(back->curved, 1);
  EXPECT_EQ(back->fcfText7, "seven");
  EXPECT_EQ(back->dtmFlag, 1);
  EXPECT_EQ(back->zone, 4);

  const char* damaged[] = {"", "QZFCF 1\nonly\tthree\tfields\n", "something else\n"};
  for (const char* contents : damaged) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    QString error;
    EXPECT_EQ(fcf_load(read, path, &error), -1) << contents;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fcf_numFeats(read), 2) << contents;
  }
  EXPECT_EQ(fcf_load(read, dir.filePath("missing.fcf")), -1);
}

TEST(FeatureList, TakesAnFcfFileByItsExtensionOnly) {
  EXPECT_TRUE(IsFcfPath("/data/Codes.fcf"));
  EXPECT_TRUE(IsFcfPath("C:\\Jobs\\CODES.FCF"));
  EXPECT_FALSE(IsFcfPath("/data/job.FCF/road_automap.csv"));
  EXPECT_FALSE(IsFcfPath("/data/MY.FCF.csv"));
}

TEST(FeatureList, NamesTheTwentySevenSymbols) {
  EXPECT_STREQ(FeatureSymbolName(0), "*");
  EXPECT_STREQ(FeatureSymbolName(2), "+");
  EXPECT_STREQ(FeatureSymbolName(26), "\\*/");
  EXPECT_STREQ(FeatureSymbolName(27), "[]");
  EXPECT_STREQ(FeatureSymbolName(-1), "[]");
}
