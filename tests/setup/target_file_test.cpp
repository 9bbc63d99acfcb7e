#include "setup/targets.h"

#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "setup/texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Told : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString&, const QString&) override { return false; }
  QStringList told;
};

QString WriteFile(const QTemporaryDir& dir, const QByteArray& contents) {
  const QString path = dir.filePath("Settings.xml");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(contents);
  return path;
}

QStringList Names(const CTargetCollection& targets) {
  QStringList names;
  for (const CTarget& target : targets.Targets()) names << target.GetName();
  return names;
}

}  // namespace

TEST(TargetFile, WritesTheDocumentWithTabsAndLineFeeds) {
  CTargetCollection targets;
  targets.Add(CTarget("Ridaz 360 Prism", kTargetPrism, kPrism360, 23.1, 1));
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ZSettings Version=\"1.0\">\n"
      "\t<TargetCollection>\n"
      "\t\t<Target Name=\"Ridaz 360 Prism\" Manufacturer=\"1\">\n"
      "\t\t\t<Type>0</Type>\n"
      "\t\t\t<Height>0.000000</Height>\n"
      "\t\t\t<PrismConstant>23.100000</PrismConstant>\n"
      "\t\t\t<PrismDefine>0</PrismDefine>\n"
      "\t\t\t<EdmMode>-1</EdmMode>\n"
      "\t\t</Target>\n"
      "\t</TargetCollection>\n"
      "</ZSettings>\n\n";
  EXPECT_EQ(targets.PrintTargets(), expected);
  EXPECT_TRUE(CTargetCollection().PrintTargets().contains("\t<TargetCollection/>\n"));
}

TEST(TargetFile, RoundTripsTheDefaultsAndUnicodeNames) {
  QTemporaryDir dir;
  CTargetCollection written;
  written.AddDefaultTargets();
  CTarget mine("Pōle & Ærø", kTargetPrism, kPrismUserDefined, -12.345678, 0);
  mine.SetHeight(1.8);
  mine.SetEdmMode(3, nullptr);
  written.Add(mine);
  for (int i = 0; i < 40; ++i) written.Add(CTarget(QString("Prism %1 with a long name").arg(i), 0, 4, i, 0));
  const QString path = dir.filePath("Settings.xml");
  ASSERT_TRUE(written.saveTargets(path));
  ASSERT_GT(QFile(path).size(), 8192) << "more than one fixed buffer holds";

  CTargetCollection read;
  ASSERT_EQ(read.loadTargets(path), 1);
  ASSERT_EQ(read.GetCount(), written.GetCount());
  EXPECT_EQ(read.Targets(), written.Targets());
  EXPECT_EQ(read.GetAt(18)->GetName(), "Pōle & Ærø");
}

TEST(TargetFile, MissingValuesComeFromThePreviousTargetAndBadNamesAreSkipped) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir,
                                 "<ZSettings Version=\"1.0\"><TargetCollection>"
                                 "<Target Name=\"A\" Manufacturer=\"0\"><Type>1</Type><Height>1.5</Height>"
                                 "<PrismConstant>2.5</PrismConstant><PrismDefine>2</PrismDefine><EdmMode>4</EdmMode>"
                                 "</Target>"
                                 "<Target Name=\"B\"><Type>7</Type></Target>"
                                 "<Target Name=\"Too far\" Manufacturer=\"3\"/>"
                                 "<Target Name=\"Negative\" Manufacturer=\"-1\"/>"
                                 "<Target Name=\"a.b\"><Type>2</Type></Target>"
                                 "<Target><Type>2</Type></Target>"
                                 "</TargetCollection></ZSettings>");
  CTargetCollection targets;
  ASSERT_EQ(targets.loadTargets(path), 1);
  EXPECT_EQ(Names(targets), (QStringList{"A", "B", "Negative"}));
  const CTarget& b = targets.Targets()[1];
  EXPECT_EQ(b.GetType(), kTargetReflectorless) << "7 is refused and the previous type stays";
  EXPECT_DOUBLE_EQ(b.GetHeight(), 1.5);
  EXPECT_DOUBLE_EQ(b.GetConstant(), 2.5);
  EXPECT_EQ(b.GetEdmMode(), 4);
  EXPECT_EQ(targets.Targets()[2].GetManufacturer(), -1);
}

TEST(TargetFile, OlderFormIsRepairedAndGetsTheZoomTargets) {
  QTemporaryDir dir;
  const QString path = WriteFile(dir,
                                 "<TargetCollection>"
                                 "<Target Name=\"MPR122\" IsRidaz=\"1\"><Type>Prism</Type>"
                                 "<PrismConstant>28.1</PrismConstant><PrismDefine>4</PrismDefine></Target>"
                                 "<Target Name=\"Ridaz HDS Target\" IsRidaz=\"1\"><Type>tape</Type>"
                                 "<PrismConstant>34.4</PrismConstant><PrismDefine>6</PrismDefine></Target>"
                                 "<Target Name=\"Wall\"><Type>rl</Type></Target>"
                                 "</TargetCollection>");
  CTargetCollection targets;
  ASSERT_EQ(targets.loadTargets(path), 1);
  ASSERT_EQ(targets.GetCount(), 3 + 7);
  EXPECT_EQ(targets.Targets()[0].GetPrismDefine(), kPrismMpr122);
  EXPECT_EQ(targets.Targets()[1].GetPrismDefine(), kPrismHdsTape);
  EXPECT_EQ(targets.Targets()[1].GetType(), kTargetTape);
  EXPECT_EQ(targets.Targets()[2].GetType(), kTargetReflectorless);
  EXPECT_EQ(targets.Targets()[2].GetManufacturer(), 1) << "taken from the previous target";
  EXPECT_EQ(targets.Targets()[3].GetName(), "Circular Prism");
}

TEST(TargetFile, UnreadableFilesLeaveTheCollectionAndEmptyOnesGiveTheDefaults) {
  QTemporaryDir dir;
  CTargetCollection targets;
  EXPECT_EQ(targets.loadTargets(dir.filePath("none.xml")), 0);
  EXPECT_EQ(targets.loadTargets(WriteFile(dir, "<ZSettings><TargetCollection><Target")), 0);
  EXPECT_EQ(targets.loadTargets(WriteFile(dir, "<ZSettings Version=\"1.0\"/>")), 0);
  EXPECT_EQ(targets.loadTargets(WriteFile(dir, "<Other/>")), 0);
  EXPECT_EQ(targets.GetCount(), 0);
  EXPECT_EQ(targets.loadTargets(WriteFile(dir, "\xEF\xBB\xBF<ZSettings><TargetCollection/></ZSettings>")), 1);
  EXPECT_EQ(targets.GetCount(), 18);
}

TEST(TargetFile, AtStartADamagedFileIsToldAndKeptBesideWhileAMissingOneIsSilent) {
  QTemporaryDir dir;
  Told prompt;
  CTargetCollection first;
  EXPECT_EQ(first.LoadAtStart(dir.filePath("Settings.xml"), &prompt), 0);
  EXPECT_EQ(first.GetCount(), 18);
  EXPECT_TRUE(prompt.told.isEmpty()) << "the first start has no file yet";

  const QByteArray damaged = "<ZSettings><TargetCollection><Target";
  const QString path = WriteFile(dir, damaged);
  CTargetCollection targets;
  EXPECT_EQ(targets.LoadAtStart(path, &prompt), 0);
  EXPECT_EQ(targets.GetCount(), 18);
  const QString copy = dir.filePath("Settings.damaged.xml");
  EXPECT_EQ(prompt.told, QStringList{QSprintf(text::TargetFileDamagedKept, copy)});
  QFile kept(copy);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), damaged);

  CTargetCollection good;
  ASSERT_TRUE(targets.saveTargets(path));
  EXPECT_EQ(good.LoadAtStart(path, &prompt), 1);
  EXPECT_EQ(prompt.told.size(), 1);
}

TEST(TargetFile, ReadsWindowsCodePageNamesWhenTheBytesAreNotUtf8) {
  QTemporaryDir dir;
  CTargetCollection targets;
  ASSERT_EQ(targets.loadTargets(WriteFile(dir,
                                          "<ZSettings><TargetCollection><Target Name=\"Pr\xE9sident \x80\"/>"
                                          "</TargetCollection></ZSettings>")),
            1);
  EXPECT_EQ(targets.GetAt(0)->GetName(), QString::fromUtf8("Président €"));
}

TEST(TargetFile, AFailedWriteSaysWhyAndLeavesNoFile) {
  QTemporaryDir dir;
  CTargetCollection targets;
  targets.AddDefaultTargets();
  QString error;
  EXPECT_FALSE(targets.saveTargets(dir.filePath("missing/Settings.xml"), &error));
  EXPECT_FALSE(error.isEmpty());
}
