#include "instruments/t2.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

namespace {

struct Exchange {
  const char* awaited;
  QByteArray frame;
};

/// A driver of `code` that has received the frames, each as the answer to its command.
int Feed(T2& driver, std::uint32_t code, std::initializer_list<Exchange> exchanges) {
  driver.SelectModel(code, 0);
  int result = -1;
  for (const Exchange& e : exchanges) {
    driver.SetAwaited(e.awaited);
    result = driver.DispatchReply(e.frame, int(e.frame.size()), 0);
  }
  return result;
}

TEST(GsiReply, WordsOfBothWidths) {
  T2 driver;
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI21\r\n", "21.324+09012345"}}), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 90 + 12.0 / 60 + 34.5 / 3600, 1e-9);
  EXPECT_EQ(driver.reading.latestHorzAngle, kUndefined);
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI31\r\n", "*31..00+0000000000012345"}}), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  EXPECT_NEAR(driver.reading.latestSlopeDistance, 12.345, 1e-9);
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI22\r\n", "22.323+09000000"}}), 1);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  // Another word than the one asked for, or one too short for its digits, is not the answer.
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI21\r\n", "22.324+09012345"}}), 0);
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI21\r\n", "21.324+0901"}}), 0);
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/I/WI61\r\n", "61..04-00000300"}}), 1);
  EXPECT_NEAR(driver.reading.tiltX, -30.0 / 3600, 1e-12);
}

TEST(GsiReply, ErrorNumbersAndRefusals) {
  T2 driver;
  EXPECT_EQ(Feed(driver, 0x10002, {{"GET/M/WI31\r\n", "@W100"}}), 1);
  EXPECT_EQ(driver.reading.replyStatus, 8192);
  EXPECT_EQ(driver.reading.replyErrorCode, 100);
  // The guide light goes only when both of its commands were refused.
  Feed(driver, 0x10002, {{"SET/35/0\r\n", "@W127"}});
  EXPECT_EQ(driver.HasGuideLight(), 1);
  Feed(driver, 0x10002, {{"SET/80/0\r\n", "@W127"}, {"SET/35/0\r\n", "@W127"}});
  EXPECT_EQ(driver.HasGuideLight(), 0);
  Feed(driver, 0x10002, {{"CONF/151\r\n", "@W127"}});
  EXPECT_EQ(driver.CanSearch() + driver.IsMotorised() + driver.HasJoystick(), 0);
  // A refused set-angle or turn reads as refused, not as done.
  const char* refusedCommands[] = {"PUT/21...4+01230000 \r\n", "POSIT/A/90.0000/90.0000\r\n"};
  for (const char* command : refusedCommands) {
    driver.reading.replyStatus = 0;
    EXPECT_EQ(Feed(driver, 0x10002, {{command, "@W127"}}), 1);
    EXPECT_EQ(driver.reading.replyStatus, 2) << command;
  }
  EXPECT_EQ(Feed(driver, 0x10002, {{"CONF/90\r\n", "0090/9"}}), 1);
  EXPECT_EQ(driver.reading.instrumentPower, "Battery: 100 %");
  EXPECT_EQ(Feed(driver, 0x10002, {{"CONF/91\r\n", "0090/9"}}), 0);
  EXPECT_EQ(Feed(driver, 0x10002, {{"PASSWORD\r\n", "?"}}), 1);
}

TEST(GsiReply, RefusedSet160MarksLaterReadings) {
  T2 driver;
  Feed(driver, 0x10002,
       {{"SET/160/0\r\n", "@W127"}, {"GET/M/WI21\r\n", "21.324+09000000"}, {"GET/M/WI22\r\n", "22.324+09000000"}});
  EXPECT_EQ(driver.reading.replyStatus, 2);
  Feed(driver, 0x10002, {{"SET/160/0\r\n", "?"}, {"GET/M/WI22\r\n", "22.324+09000000"}});
  EXPECT_EQ(driver.reading.replyStatus, 0);
}

TEST(Gsi8Reply, WordListsAndTheMeasureFallback) {
  T2 driver;
  EXPECT_EQ(Feed(driver, 0x10004, {{"p\r\n", "21..02+10000000 22..02+10000000"}}), 1);
  EXPECT_NEAR(driver.reading.replyHorzAngle, 90, 1e-9);
  EXPECT_NEAR(driver.reading.replyZenith, 90, 1e-9);
  EXPECT_EQ(Feed(driver, 0x10004, {{"u\r\n", "21..03+09000000 22..03+09000000 31..00+00012345"}}), 1);
  EXPECT_NEAR(driver.reading.replySlopeDistance, 12.345, 1e-9);
  EXPECT_EQ(Feed(driver, 0x10004, {{"u\r\n", "21..03+09000000 22..03+09000000 31..05+00012345"}}), 0);
  EXPECT_EQ(Feed(driver, 0x10004, {{"u\r\n", "@E127"}}), 1);
  EXPECT_EQ(driver.Model().cmdMeasure.Bytes(), "B\r\n");
}

TEST(GsiReply, AWordThatDoesNotReadWholeAndInRangeIsNoAnswer) {
  const struct {
    const char *awaited, *word, *why;
  } cases[] = {
      {"GET/M/WI22\r\n", "*22..14+1234567809115000", "digits before the degrees of a sexagesimal word"},
      {"GET/M/WI22\r\n", "*22..14+000000000911500x", "a letter among the digits"},
      {"GET/M/WI22\r\n", "*22..14+0000000009175000", "75 minutes"},
      {"GET/M/WI21\r\n", "*21..13+0000000036068000", "360.68 degrees"},
      {"GET/M/WI21\r\n", "*21..13+0000000100068000", "1000.68 degrees"},
      {"GET/M/WI21\r\n", "*21..13-0000000009000000", "a negative direction"},
      {"GET/M/WI31\r\n", "*31..00-0000000000012345", "a negative slope distance"},
      {"GET/M/WI31\r\n", "*31..00+00000000000-2345", "a sign among the digits"},
      {"GET/M/WI21\r\n", "21.324+36100000", "361 degrees"},
  };
  for (const auto& c : cases) {
    T2 driver;
    driver.reading.replySlopeDistance = driver.reading.replyZenith = driver.reading.replyHorzAngle = kUndefined;
    EXPECT_EQ(Feed(driver, 0x10002, {{c.awaited, c.word}}), 0) << c.why;
    EXPECT_EQ(driver.reading.replyHorzAngle, kUndefined) << c.why;
    EXPECT_EQ(driver.reading.replyZenith, kUndefined) << c.why;
    EXPECT_EQ(driver.reading.replySlopeDistance, kUndefined) << c.why;
  }
}

TEST(Gsi8Reply, AReadingWithAWordThatDoesNotReadWholeAndInRangeIsNoAnswer) {
  const struct {
    const char *words, *why;
  } cases[] = {
      {"21..03+09000000 22..03+09000000 31..00+-0012345", "a second sign in the distance"},
      {"21..03+09000000 22..03+09000000 31..00-00012345", "a negative slope distance"},
      {"21..03+09000000 22..03+09000000 31..00+0012345x", "a letter in the distance"},
      {"21..03+100068e3 22..03+09000000 31..00+00012345", "1000.68 degrees in an exponent"},
      {"21..03+36068000 22..03+09000000 31..00+00012345", "360.68 degrees"},
      {"21..04+09075000 22..03+09000000 31..00+00012345", "75 minutes"},
      {"21..03+09000000 22..02+40000000 31..00+00012345", "400 gon"},
      {"21..03+09000000 22..03-09000000 31..00+00012345", "a negative zenith"},
  };
  for (const auto& c : cases) {
    T2 driver;
    driver.reading.replySlopeDistance = kUndefined;
    EXPECT_EQ(Feed(driver, 0x10004, {{"u\r\n", c.words}}), 0) << c.why;
    EXPECT_EQ(driver.reading.replySlopeDistance, kUndefined) << c.why;
    EXPECT_EQ(driver.reading.latestSlopeDistance, kUndefined) << c.why;
  }
}

TEST(DistoReply, AReadingIsHandedOnInTheUnitInForceWhenItIsTaken) {
  // A meter's reading held while the project's unit changes (another project opened, the units page) is
  // not the same number in the new unit: 12.34 m is 40.4855 US survey feet.
  const struct {
    std::uint32_t model;
    const char* awaited;
    QByteArray frame;
  } meters[] = {{0x20000002, "", "31..00+00012340"}, {0x1000002, "", "$PLTIT,HV,12.34,M,45.0,D*5A"}};
  for (const auto& meter : meters) {
    SCOPED_TRACE(meter.frame.constData());
    T2 driver;
    CSurveyUtility units;
    units.SetDistanceUnit(units::kMetre, false);
    driver.SetSurveyUtility(&units);
    Feed(driver, meter.model, {{meter.awaited, meter.frame}});
    EXPECT_NEAR(driver.GetDistoReading().distance, 12.34, 1e-9);
    units.SetDistanceUnit(units::kFootUs, false);
    EXPECT_NEAR(driver.GetDistoReading().distance, 12.34 * 3937 / 1200, 1e-9);
  }
}

TEST(DistoReply, DistancesAndReferences) {
  T2 driver;
  const struct {
    const char* frame;
    double metres;
  } distances[] = {
      {"31..00+00001234", 1.234}, {"31..06+00012345", 1.2345}, {"31..01+00001000", 3.048}, {"31..09+00010000", 0.3048}};
  for (const auto& [frame, metres] : distances) {
    EXPECT_EQ(Feed(driver, 0x20000002, {{"", frame}}), 0);
    EXPECT_NEAR(driver.GetDistoReading().distance, metres, 1e-9) << frame;
  }
  Feed(driver, 0x20000002, {{"", "50..00+00000003"}});
  EXPECT_EQ(driver.GetDistoReading().referenceDirection, 270);
  EXPECT_EQ(driver.GetDistoReading().referenceCode, 7);
  EXPECT_EQ(Feed(driver, 0x20000002, {{"cfm\r\n", "?"}}), 1);
  EXPECT_EQ(driver.GetDistoReading().text, "Disto");
}

}  // namespace
