// The Javad receiver's parser against its replies, periodic messages and NMEA satellites, frame by frame.
#include "gnss/core/gnss_config.h"
#include "gnss/drivers/javad_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

/// The driver with its working record and its pending command in reach.
class Probe : public G2Javad {
 public:
  using G2Javad::G2Javad;
  struct Reply {
    int answered = 0, verdict = 2;
  };
  Reply Parse(const QByteArray& frame) {
    Reply reply;
    const std::lock_guard lock(m_workDataLock);
    reply.answered = ParseData(frame.constData(), int(frame.size()), &reply.verdict);
    return reply;
  }
  /// The frames in order; the last answer counts.
  Reply ParseAll(const std::vector<QByteArray>& frames) {
    Reply last;
    for (const QByteArray& frame : frames)
      if (const Reply reply = Parse(frame); reply.answered) last = reply;
    return last;
  }
  void Pending(const char* command) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::strncpy(m_szLastCommand, command, sizeof m_szLastCommand - 1);
  }
  [[nodiscard]] const G2Data& Work() const { return m_WorkData; }
  [[nodiscard]] const G2DataNTRIPSourcetable& Table() const { return m_SourceTable; }
};

/// A reply with its header: "RE", its length as three hex digits, then the text.
QByteArray Re(const QByteArray& text) {
  return "RE" + QByteArray::number(text.size(), 16).rightJustified(3, '0') + text;
}

QByteArray NavPos(const QByteArray& status, const QByteArray& letter, const QByteArray& height = "351.500") {
  return "NP07A,NAVPOS,1,123456.50," + status + ',' + letter + ",{9,5},1,N34d03m00.000000s,W117d12m36.000000s," +
         height + ",0,0,1.2,1.6,0.012,0.020,3.6,0,90.0,0,0,0,0,0,2.5";
}

}  // namespace

TEST(JavadParser, AReplyInPiecesIsJoinedWhereverTheReceiverSplitIt) {
  const QByteArray body =
      "%req%/log={LOG000={5000,2011Y05M03D12h30m45s},LOG001={0,2012Y01M02D03h04m05s},X2={1999,bad}}";
  // Every place after a "," or "{" where the receiver may end a piece, in two and in three pieces.
  std::vector<qsizetype> cuts;
  for (qsizetype k = 1; k < body.size(); ++k)
    if (body[k - 1] == ',' || body[k - 1] == '{') cuts.push_back(k);
  for (std::size_t a = 0; a < cuts.size(); ++a) {
    for (std::size_t b = a; b <= cuts.size(); ++b) {
      std::vector<QByteArray> frames{Re(body.left(cuts[a]))};
      if (b < cuts.size() && b > a) {
        frames.push_back(Re("%req%" + body.mid(cuts[a], cuts[b] - cuts[a])));
        frames.push_back(Re("%req% " + body.mid(cuts[b])));
      } else if (b == cuts.size()) {
        frames.push_back(Re("%req%" + body.mid(cuts[a])));
      } else {
        continue;
      }
      Probe driver;
      const Probe::Reply reply = driver.ParseAll(frames);
      ASSERT_EQ(reply.answered, 1) << cuts[a] << " " << b;
      EXPECT_EQ(reply.verdict, 0);
      const G2DataFileList& files = driver.Work().files;
      ASSERT_EQ(files.GetCount(), 3) << cuts[a] << " " << b;
      EXPECT_EQ(files.GetAt(0)->name, "LOG000");
      EXPECT_EQ(files.GetAt(0)->sizeKB, 5);
      EXPECT_EQ(files.GetAt(0)->time, QDateTime(QDate(2011, 5, 3), QTime(12, 30, 45), Qt::UTC));
      EXPECT_EQ(files.GetAt(1)->sizeKB, 0);
      EXPECT_EQ(files.GetAt(2)->sizeKB, 1);
      EXPECT_EQ(files.GetAt(2)->time, GpsEpoch()) << "a date that does not read leaves the file without one";
    }
  }
}

TEST(JavadParser, AcknowledgementsAnswerOnlyAPendingAckCommand) {
  Probe driver;
  driver.Pending("%ack%set,/par/pos/elm,10\n\r");
  EXPECT_EQ(driver.Parse(Re("%ack%")).verdict, 0);
  EXPECT_EQ(driver.Parse("ER005%ack%").verdict, 1);
  driver.Pending("%req%print,/par/rcv:on\n\r");
  EXPECT_EQ(driver.Parse(Re("%ack%")).answered, 0);
}

TEST(JavadParser, TheNavigationPositionGivesTheFixAndAReceiverWithoutOneResetsTheSolution) {
  CGPSConfig config;
  config.m_Profile.AntennaHeight = 2.0;
  config.m_Profile.AntennaAPCL1 = 113.5;
  const double reduction = config.ReduceAntennaHeight(1);
  ASSERT_GT(reduction, 2.0);
  Probe driver(&config);
  const struct {
    const char* letter;
    int solution;
  } letters[] = {{"A", kSolutionAutonomous}, {"C", kSolutionDgps},     {"D", kSolutionDgps},
                 {"F", kSolutionRtkFloat},   {"R", kSolutionRtkFixed}, {"X", kSolutionNone}};
  for (const auto& [letter, solution] : letters) {
    EXPECT_EQ(driver.Parse(NavPos("0", letter)).answered, 0) << "a periodic message answers nothing";
    EXPECT_EQ(driver.Work().position.solutionType, solution) << letter;
  }
  const G2Data& data = driver.Work();
  EXPECT_EQ(data.position.time.time(), QTime(12, 34, 56));
  EXPECT_EQ(data.position.time.date(), QDateTime::currentDateTimeUtc().date());
  EXPECT_EQ(data.satellites.satellitesUsed, 14);
  EXPECT_NEAR(data.position.geodetic.latitude, 34.05, 1e-9);
  EXPECT_NEAR(data.position.geodetic.longitude, -117.21, 1e-9);
  EXPECT_NEAR(data.position.geodetic.height, 351.5 - reduction, 1e-9);
  EXPECT_NEAR(data.position.antennaHeight, reduction, 1e-9);
  EXPECT_NEAR(data.satellites.pdop, 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(data.position.geodetic.sigmaLongitude, 0.012);
  EXPECT_DOUBLE_EQ(data.position.geodetic.sigmaHeight, 0.020);
  EXPECT_NEAR(data.position.speed, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(data.position.course, 90.0);
  EXPECT_DOUBLE_EQ(data.correction.age, 2.5);

  // Without a height the kept one stays: the antenna height is not taken off twice.
  driver.Parse(NavPos("0", "R", ""));
  EXPECT_NEAR(driver.Work().position.geodetic.height, 351.5 - reduction, 1e-9);

  // A receiver without a fix: the solution goes, the time of the message is still taken.
  QByteArray lost = NavPos("1", "R");
  lost.replace("123456.50", "010203.00");
  driver.Parse(lost);
  EXPECT_EQ(data.position.solutionType, kSolutionNone);
  EXPECT_EQ(data.satellites.satellitesUsed, 0);
  EXPECT_EQ(data.position.time.time(), QTime(1, 2, 3));
  driver.Parse("NP010,NAVPOS,1,010204.00");
  EXPECT_EQ(data.position.solutionType, kSolutionNone) << "no status field";
}

TEST(JavadParser, ANavigationPositionThatDoesNotReadWholeAndInRangeIsNoSolution) {
  // Each was published as an RTK fixed position: at latitude 0, at 95 degrees or at a height of 0.
  const struct {
    const char *from, *to;
  } damages[] = {{"N34d03m00.000000s", "N34d03"},
                 {"N34d03m00.000000s", "N34d03mabcs"},
                 {"N34d03m00.000000s", "N95d03m00.000000s"},
                 {"N34d03m00.000000s", "N34d75m00.000000s"},
                 {"W117d12m36.000000s", "W190d12m36.000000s"},
                 {",351.500,", ",abc,"},
                 {",351.500,", ",351.5m,"},
                 // Dilutions, precisions and an age that were read as the digits before a letter or as 0.
                 {",1.2,1.6,", ",1.2x,1.6,"},
                 {",0.012,", ",abc,"},
                 {",0.020,", ",-inf,"},
                 {",0,2.5", ",0,2.5s"}};
  for (const auto& [from, to] : damages) {
    Probe driver;
    driver.Parse(NavPos("0", "R"));
    ASSERT_EQ(driver.Work().position.solutionType, kSolutionRtkFixed);
    QByteArray bad = NavPos("0", "R");
    bad.replace(from, to);
    driver.Parse(bad);
    const G2DataPosition& position = driver.Work().position;
    EXPECT_EQ(position.solutionType, kSolutionNone) << to;
    EXPECT_NEAR(position.geodetic.latitude, 34.05, 1e-9) << to << ": the last position stays";
    EXPECT_NEAR(position.geodetic.longitude, -117.21, 1e-9) << to;
    EXPECT_NEAR(position.geodetic.height, 351.5, 1e-9) << to;
  }
}

TEST(JavadParser, BaselineCovarianceAndTheDataLinkOfTheLatestLink) {
  Probe driver;
  driver.Parse("AB040,BASLIN,1,120000.00,V,0,12.5,-3.25,4.0");
  EXPECT_DOUBLE_EQ(driver.Work().position.baselineDy, -3.25);
  driver.Parse("AP040,POSCOV,1,120000.00,V,0,0.01,0.02,0.03,9,0.004,0.005,9,0.006");
  const std::array<double, 9> expected{0.01, 0.004, 0.005, 0.004, 0.02, 0.006, 0.005, 0.006, 0.03};
  EXPECT_EQ(driver.Work().position.covariance, expected);
  driver.Parse("AB040,BASLIN,1,120000.00,I");
  driver.Parse("AP040,POSCOV,1");
  EXPECT_DOUBLE_EQ(driver.Work().position.baselineDx, 0);
  EXPECT_EQ(driver.Work().position.covariance, (std::array<double, 9>{}));

  // The periodic data link report answers nothing, even while an acknowledgement is awaited.
  driver.Pending("%ack%set,/par/pos/elm,10\n\r");
  const Probe::Reply link = driver.Parse("DL050,DLINK,2,{0,R,0011,3,500,0,80}@{0,T,0042,1,120,0,95}");
  EXPECT_EQ(link.answered, 0);
  EXPECT_EQ(link.verdict, 2);
  const G2DataCorrection& c = driver.Work().correction;
  EXPECT_EQ(c.format, "RTCM3");
  EXPECT_EQ(c.stationId, "0042");
  EXPECT_EQ(c.messageCount, 120);
  EXPECT_EQ(c.linkQuality, 95);
  G2Data published;
  ASSERT_TRUE(driver.GetData(published));
  EXPECT_EQ(published.correction.stationId, "0042");
  driver.Parse("DL010,DLINK,0");
  EXPECT_EQ(c.format, "None");
  EXPECT_TRUE(c.stationId.isEmpty());
  EXPECT_DOUBLE_EQ(c.age, -1.0);
}

TEST(JavadParser, GsaAndGsvSentencesCompleteTheSatelliteRequest) {
  Probe driver;
  EXPECT_EQ(driver.Parse("$GPGSA,A,3,02,05,12,,,,,,,,,,1.9,1.2,1.6*00").answered, 1);
  EXPECT_EQ(driver.Parse("$GPGSV,2,1,05,02,45,120,44,05,30,200,40,12,60,300,48,15,10,40,30*00").answered, 0);
  EXPECT_EQ(driver.Parse("$GLGSV,1,1,01,66,40,90,42*00").answered, 0) << "no combined GSA: GLONASS is not asked";
  const Probe::Reply last = driver.Parse("$GPGSV,2,2,05,20,05,10,*00");
  EXPECT_EQ(last.answered, 1);
  EXPECT_EQ(last.verdict, 0);
  const G2DataSatelliteList& list = driver.Work().satellites;
  ASSERT_EQ(list.GetCount(), 5);
  int used = 0;
  for (const G2DataSatellite& s : list.Items()) used += s.used;
  EXPECT_EQ(used, 3);
  EXPECT_EQ(list.GetAt(4)->id, 20);
  EXPECT_EQ(list.GetAt(4)->snr[0], 0.0);

  // Combined sentences: the second completes the GSA request, GLONASS then ends the GSV request.
  Probe multi;
  EXPECT_EQ(multi.Parse("$GNGSA,A,3,02,05,,,,,,,,,,,1.9,1.2,1.6*00").answered, 0);
  EXPECT_EQ(multi.Parse("$GNGSA,A,3,66,,,,,,,,,,,,1.9,1.2,1.6*00").answered, 1);
  EXPECT_EQ(multi.GsaIds(), (std::vector<int>{2, 5, 66}));
  EXPECT_EQ(multi.Parse("$GPGSV,1,1,02,02,45,120,44,05,30,200,40*00").answered, 0);
  EXPECT_EQ(multi.Parse("$GLGSV,1,1,01,66,40,90,42*00").answered, 1);
  ASSERT_EQ(multi.Work().satellites.GetCount(), 3);
  EXPECT_EQ(multi.Work().satellites.GetAt(2)->system, kSystemGlonass);
  EXPECT_EQ(multi.Work().satellites.GetAt(2)->used, 1);

  // Room for 50 numbers, the rest ignored.
  Probe many;
  for (int k = 0; k < 6; ++k) many.Parse("$GNGSA,A,3,1,2,3,4,5,6,7,8,9,10,11,12,1,1,1*00");
  EXPECT_EQ(many.GsaIds().size(), std::size_t(G2Javad::kMaxGsaIds));
}

TEST(JavadParser, ParameterRepliesFillTheRecordAndTheDriver) {
  Probe driver;
  const struct {
    QByteArray reply;
    bool answers;
  } replies[] = {
      {Re("%req%/par/pwr={ext=12.14,bat={a=7.9,b=8.0}}"), true},
      {Re("%req%/par/rcv={id=00123,sn=00456,model=TRIUMPH-1,ver={main=\"3.5.2 Jan,14,2014\",boot=1}}"), true},
      {Re("%req%/par/opts={_GLO={cur=1,exp=0}}"), true},
      {Re("%req%/par/dev/blk/a={size=5000,free=0}"), true},
      {Re("%req%/cur/log=/log/LOG001"), true},
      {Re("%req%/par/net/tcpcl/error=\"connection refused\""), true},
      {Re("%req%/par/unknown=1"), false},
      {Re("%req%/par/pwr=1,2"), false},
  };
  for (const auto& [reply, answers] : replies) {
    const Probe::Reply r = driver.Parse(reply);
    EXPECT_EQ(r.answered, answers ? 1 : 0) << reply.toStdString();
    EXPECT_EQ(r.verdict, answers ? 0 : 2) << reply.toStdString();
  }
  const G2Data& data = driver.Work();
  EXPECT_EQ(data.hardware.powerTexts, (std::array<QString, 3>{"7.9V", "8.0V", "12.1V"}));
  EXPECT_EQ(data.hardware.identityTexts[0], "00456");
  EXPECT_EQ(data.hardware.identityTexts[1], "TRIUMPH-1");
  EXPECT_EQ(data.hardware.identityTexts[2], "3.5.2 Jan,14,2014");
  EXPECT_EQ(driver.IsGlonassCapable(), 1);
  EXPECT_EQ(data.files.totalKB, 4);
  EXPECT_EQ(data.files.freeKB, 0);
  QString current;
  data.files.GetCurrentFileName(current);
  EXPECT_EQ(current, "LOG001");
  EXPECT_EQ(data.correction.statusText, "Errors: connection refused");

  // The base mode is read before "=" becomes a separator.
  driver.Parse(Re("%req%/par/base/mode=on"));
  EXPECT_EQ(driver.BaseMode(), 1);
  driver.Parse(Re("%req%/par/base/mode=off"));
  EXPECT_EQ(driver.BaseMode(), 0);
  driver.Parse(Re("%req%/par/ref/pos/gps/geo={W84,S34d03m00.000000s,E117d12m00.000000s,+351.5000}"));
  EXPECT_NEAR(driver.BasePosition().latitude, -34.05, 1e-9);
  EXPECT_NEAR(driver.BasePosition().longitude, 117.2, 1e-9);
  EXPECT_DOUBLE_EQ(driver.BasePosition().height, 351.5);
  driver.Parse(Re("%req%/par/pos/pd/ref/pos/geo={W84,N34d03m00.000000s,W117d12m00.000000s,+351.5000}"));
  EXPECT_NEAR(data.correction.basePosition.latitude, 34.05, 1e-9);
  driver.Parse(Re("%req%/par/pos/pd/ref/pos/geo={PZ90,N34d03m00.000000s,W117d12m00.000000s,+351.5000}"));
  EXPECT_EQ(data.correction.basePosition.latitude, 0.0) << "another datum clears the base position";
  // A base position that does not read whole and in range is none: it was latitude 0 or height 0.
  for (const char* position : {"N34d03,W117d12m00.000000s,+351.5000", "N34d03m00.000000s,W117d12m00.000000s,abc",
                               "N94d03m00.000000s,W117d12m00.000000s,+351.5000"}) {
    driver.Parse(Re("%req%/par/pos/pd/ref/pos/geo={W84,N34d03m00.000000s,W117d12m00.000000s,+351.5000}"));
    ASSERT_NEAR(data.correction.basePosition.latitude, 34.05, 1e-9);
    driver.Parse(Re(QByteArray("%req%/par/pos/pd/ref/pos/geo={W84,") + position + "}"));
    EXPECT_EQ(data.correction.basePosition.latitude, 0.0) << position;
    EXPECT_EQ(data.correction.basePosition.height, 0.0) << position;
  }
}

TEST(JavadParser, TheInternalModemsSettingsGoIntoTheRecordBeingRead) {
  Probe driver;
  EXPECT_EQ(driver.Parse(Re("%req%/par/modem/c/uhf/link/freq=446000000")).answered, 0) << "nothing is being read";
  driver.BeginRadioQuery({});
  for (const char* reply : {"%req%/par/modem/c/uhf/link/freq=446000000", "%req%/par/modem/c/uhf/link/pwr=27",
                            "%req%/par/modem/c/uhf/link/prot=tmotx", "%req%/par/modem/c/uhf/link/protst/tmo/scr=1",
                            "%req%/par/modem/c/uhf/link/protst/tmo/space=12500"})
    EXPECT_EQ(driver.Parse(Re(reply)).answered, 1) << reply;
  EXPECT_EQ(driver.Parse(Re("%req%/par/modem/c/uhf/link/pwr=high")).answered, 0);
  for (const char* frequency : {"inf", "nan", "-446000000", "446e6x"})
    EXPECT_EQ(driver.Parse(Re(QByteArray("%req%/par/modem/c/uhf/link/freq=") + frequency)).answered, 0) << frequency;
  const G2Javad::UhfSettings radio = driver.EndRadioQuery();
  EXPECT_EQ(driver.Parse(Re("%req%/par/modem/c/uhf/link/pwr=20")).answered, 0) << "the read has ended";
  EXPECT_EQ(driver.RadioQuery().power, 501U);
  EXPECT_DOUBLE_EQ(radio.frequency, 446e6);
  EXPECT_EQ(radio.power, 501U);
  EXPECT_EQ(radio.minPower, 100);
  EXPECT_EQ(radio.maxPower, 1000);
  EXPECT_EQ(radio.protocol, 13);
  EXPECT_EQ(radio.protocolCount, 6);
  EXPECT_EQ(radio.scrambling, 1);
  EXPECT_EQ(radio.channelSpacing, 12500);
}

TEST(JavadParser, StateRepliesAnswerWhetherTheAwaitedStateCame) {
  Probe driver;
  const struct {
    const char* reply;
    int verdict;
  } states[] = {{"%req-ready%/par/modem/c/state=ready", 0},     {"%req-off%/par/modem/c/state=ready", 1},
                {"%req-connect%/par/modem/c/state=connect", 0}, {"%req-connect%/par/modem/c/state=detect", 1},
                {"%req-detect%/par/modem/c/state=detect", 0},   {"%req-connected%/par/net/tcpcl/state=connected", 0},
                {"%req-off%/par/net/tcpcl/state=off", 0},       {"%req-connected%/par/net/tcpcl/state=off", 1}};
  for (const auto& [reply, verdict] : states) {
    const Probe::Reply r = driver.Parse(Re(reply));
    EXPECT_EQ(r.answered, 1) << reply;
    EXPECT_EQ(r.verdict, verdict) << reply;
  }
}

TEST(JavadParser, TheRelayedSourceTableEndsTheTableRequestAndKeepsTheNamesAsSent) {
  Probe driver;
  const std::vector<QByteArray> lines = {
      Re("%req%/par/net/tcpcl/ntrip/table=SOURCETABLE 200 OK"),
      Re("%req%/par/net/tcpcl/ntrip/table=STR;NearBy;Near;RTCM 3.2;1004(1);2;GPS;NET;USA;34.0;-117.0;1;0;sN;none;B;N;"
         "9600;a=b"),
      Re("%req%/par/net/tcpcl/ntrip/table=CAS;caster;2101;x"),
  };
  for (const QByteArray& line : lines) EXPECT_EQ(driver.Parse(line).answered, 0);
  const Probe::Reply end = driver.Parse(Re("%req%/par/net/tcpcl/ntrip/table=ENDSOURCETABLE"));
  EXPECT_EQ(end.answered, 1);
  EXPECT_EQ(end.verdict, 0);
  ASSERT_EQ(driver.Table().GetCount(), 1);
  EXPECT_EQ(driver.Table().GetAt(0)->mountpoint, "NearBy");
  driver.Parse(Re("%req%/par/net/tcpcl/ntrip/table=SOURCETABLE 200 OK"));
  EXPECT_EQ(driver.Table().GetCount(), 0) << "a new table replaces the old one";
}
