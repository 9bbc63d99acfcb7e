#include "platform/base/text.h"

#include "platform/base/format.h"

#include <gtest/gtest.h>

namespace {
constexpr Text kSample{60999, "This screen's help page is not installed."};
}

TEST(Text, IsEnglishWithoutALanguageFile) {
  EXPECT_EQ(CLoadStr(kSample), "This screen's help page is not installed.");
  EXPECT_FALSE(LoadLanguageFile("/nonexistent/ResGerman.qm"));
  EXPECT_EQ(CLoadStr(kSample), "This screen's help page is not installed.");
}

TEST(Text, IsTextMatchesTheWholeWordingOnly) {
  constexpr Text kAccented{60998, "<ohne Beschreibung: Böschung>"};
  const struct {
    QString value;
    const Text& text;
    bool expected;
  } cases[] = {
      {"This screen's help page is not installed.", kSample, true},
      {"This screen's help page is not installed", kSample, false},
      {"this screen's help page is not installed.", kSample, false},
      {"", kSample, false},
      {"<ohne Beschreibung: Böschung>", kAccented, true},
      {"<ohne Beschreibung: Boschung>", kAccented, false},
  };
  for (const auto& entry : cases)
    EXPECT_EQ(IsText(entry.value, entry.text), entry.expected) << entry.value.toStdString();
}

TEST(Text, ATranslationThatDoesNotFitItsValuesGivesWayToTheEnglish) {
  constexpr Text kMore{60997, "Point %s stored."}, kOther{60996, "Point %s stored."}, kFits{60995, "Point %s stored."};
  ASSERT_TRUE(LoadLanguageFile(QZ_MISMATCHED_QM));
  EXPECT_EQ(QSprintf(kMore, QString("P1")), "Point P1 stored.");   // one conversion more than values
  EXPECT_EQ(QSprintf(kOther, QString("P1")), "Point P1 stored.");  // a number for a name
  EXPECT_EQ(QSprintf(kFits, QString("P1")), "Punkt P1 gespeichert.");
  // A pattern made at run time that does not fit comes back as it stands.
  EXPECT_EQ(QSprintf(CLoadStr(kMore), QString("P1")), CLoadStr(kMore));
  LoadLanguageFile({});
}

TEST(Text, ATranslationWithAWidthNoScreenCanShowGivesWayToTheEnglish) {
  constexpr Text kWide{60994, "Point %s stored."}, kPrecise{60993, "Height %.3f m."}, kStar{60992, "Point %s stored."},
      kPadded{60991, "Point %s stored."};
  // The program's own patterns take a precision from the values.
  EXPECT_EQ(QSprintf(QStringLiteral("%.*f m"), 2, 2.5), "2.50 m");
  ASSERT_TRUE(LoadLanguageFile(QZ_MISMATCHED_QM));
  // A thousand million characters of padding would take gigabytes, or end the program for want of them.
  EXPECT_EQ(QSprintf(kWide, QString("P1")), "Point P1 stored.");
  EXPECT_EQ(QSprintf(kPrecise, 1.5), "Height 1.500 m.");
  EXPECT_EQ(QSprintf(kStar, QString("P1")), "Point P1 stored.");  // a width for a name: the values don't fit
  EXPECT_EQ(QSprintf(CLoadStr(kWide), QString("P1")), CLoadStr(kWide));
  // A width a screen can show is the translator's to choose.
  EXPECT_EQ(QSprintf(kPadded, QString("P1")), "Punkt P1           gespeichert.");
  LoadLanguageFile({});
}
