#include "gnss/ui/mountpoint_dialog.h"

#include "gnss/ui/texts.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

/// The manager and its driver as the dialog sees them; every call is logged.
struct Source : IMountpointSource {
  CSurveyUtility units;
  G2DataNTRIPSourcetable table;
  structProfileG2 profile;
  bool offersChoice = false;
  bool fetched = true, connects = true, hasPosition = true;
  std::vector<int> answers;
  struct Stored {
    QByteArray name;
    int format, send;
  };
  std::vector<Stored> stored;
  int connections = 0;

  Source() {
    units.SetDistanceUnit(units::kMetre, false);
    profile.CorrectionMsg = 4;
  }
  void Add(const QString& name, const QString& format, int carrier, int nmea, const QString& authentication = "B") {
    G2DataNTRIPMountpoint record;
    record.mountpoint = name;
    record.format = format;
    record.carrier = carrier;
    record.nmea = nmea;
    record.authentication = authentication;
    table.AddCopy(record);
  }
  bool OffersSourceTableChoice() override { return offersChoice; }
  bool FetchSourceTable(int answer) override {
    answers.push_back(answer);
    return fetched;
  }
  const G2DataNTRIPSourcetable& SourceTable() override { return table; }
  const structProfileG2& Profile() override { return profile; }
  GnssChoiceList Formats() override { return {{{"RTCM 2", 1}, {"RTCM 3", 2}, {"CMR", 4}}, -1}; }
  bool RequireFix(int send) override { return send != 1 || hasPosition; }
  void StoreMountpoint(const QByteArray& name, int format, int send) override {
    stored.push_back({name, format, send});
    profile.NTRIPCasterMountpoint = name;
  }
  bool ConnectMountpoint() override {
    ++connections;
    return connects;
  }
  CSurveyUtility& Units() override { return units; }
};

CGPSDlgNTRIP& Dialog(Screen& screen) { return static_cast<CGPSDlgNTRIP&>(screen.Dialog()); }

}  // namespace

TEST(NtripMountpoint, TheGridShowsEveryFieldAndPreselectsTheLastStoredMatch) {
  Source source;
  source.Add("NEAR", "RTCM 3.2", 2, 1);
  source.Add("HOME", "RTCM 2.3", 1, 0, "D");
  source.Add("FAR", "CMR", 3, 2, "X");
  source.Add("HOME", "RTCM 3", 0, 1, "N");
  source.table.GetAt(0)->latitude = 45.5;
  source.profile.NTRIPCasterMountpoint = "HOME";
  ScreenDriver driver;
  driver.Expect("CGPSDlgNTRIP", [&](Screen& screen) {
    CGridCtrl& grid = *Dialog(screen).Grid();
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetColumnCount(), CGPSDlgNTRIP::kColumns);
    EXPECT_EQ(grid.GetSelectedRow(), 4) << "the last record of the stored name";
    const struct {
      int row, column;
      QString shown;
    } cells[] = {
        {1, 4, "RTK L1&L2"},
        {2, 4, "RTK L1"},
        {3, 4, ""},
        {4, 4, "DGPS"},
        {1, 14, "Basic"},
        {2, 14, "Digest"},
        {3, 14, "X"},
        {4, 14, "None"},
        {2, 8, ""},
        {2, 10, CLoadStr(text::NmeaNotSent)},
        {1, 10, CLoadStr(text::NmeaSent)},
        {3, 10, ""},
        {1, 11, CLoadStr(text::NetworkColumn)},
    };
    for (const auto& c : cells) EXPECT_EQ(grid.GetItemText(c.row, c.column), c.shown) << c.row << "," << c.column;
    EXPECT_FALSE(grid.GetItemText(1, 8).isEmpty()) << "a latitude other than 0 is shown";
    screen.Tap("Cancel");
  });
  CGPSDlgNTRIP dialog(source);
  EXPECT_EQ(dialog.DoModal(), 2);
  driver.Finish();
  EXPECT_EQ(source.answers, std::vector<int>{1}) << "no question: the driver's one way";
  EXPECT_TRUE(source.stored.empty());
}

TEST(NtripMountpoint, AFiveThousandMountpointTableOpensOnTheStoredOneAndScrollsToItsEnd) {
  Source source;
  for (int i = 0; i < 5000; ++i) source.Add(QString("M%1").arg(i), "RTCM 3", i % 3, i % 2);
  source.profile.NTRIPCasterMountpoint = "M4321";
  ScreenDriver driver;
  driver.Expect("CGPSDlgNTRIP", [&](Screen& screen) {
    CGridCtrl& grid = *Dialog(screen).Grid();
    ASSERT_EQ(grid.GetRowCount(), 5000);
    EXPECT_EQ(grid.GetSelectedRow(), 4322);
    const QModelIndex stored = grid.model()->index(4321, 0);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(stored))) << "scrolled into view";
    grid.scrollToBottom();
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(4999, 0))));
    EXPECT_EQ(grid.GetItemText(5000, 0), "M4999");
    EXPECT_EQ(grid.GetItemText(5000, 4), "RTK L1");
    screen.Tap("Cancel");
  });
  CGPSDlgNTRIP dialog(source);
  EXPECT_EQ(dialog.DoModal(), 2);
  driver.Finish();
}

TEST(NtripMountpoint, ConfirmingStoresTheChoiceAndConnects) {
  Source source;
  source.Add("ONE", "RTCM 2", 0, 0);
  source.Add("MP", "RTCM 3.1", 2, 1);
  ScreenDriver driver;
  driver.Expect("CGPSDlgNTRIP", [&](Screen& screen) {
    CGPSDlgNTRIP& dialog = Dialog(screen);
    EXPECT_EQ(dialog.Grid()->GetSelectedRow(), 1) << "nothing stored: the first row";
    dialog.Grid()->SetSelectedRow(2);
    screen.Tap(CLoadStr(text::NtripConnect));
    ASSERT_EQ(dialog.Step(), 1);
    EXPECT_EQ(dialog.Question()->text(), "Please confirm the settings for the selected mountpoint (MP).");
    EXPECT_EQ(dialog.FormatList()->GetSelectedData(), 2) << "RTCM 3";
    EXPECT_EQ(dialog.SendPositionList()->GetSelectedData(), 1);
    screen.Tap(CLoadStr(text::NtripConnect));
  });
  CGPSDlgNTRIP dialog(source);
  EXPECT_EQ(dialog.DoModal(), 1);
  driver.Finish();
  ASSERT_EQ(source.stored.size(), 1u);
  EXPECT_EQ(source.stored[0].name, "MP");
  EXPECT_EQ(source.stored[0].format, 2);
  EXPECT_EQ(source.stored[0].send, 1);
  EXPECT_EQ(source.connections, 1);
}

TEST(NtripMountpoint, FailuresCloseWithCancelAndNothingIsStoredWithoutAPosition) {
  {
    Source source;
    source.fetched = false;
    CGPSDlgNTRIP dialog(source);
    EXPECT_EQ(dialog.DoModal(), 2) << "no source table";
  }
  for (const bool hasPosition : {false, true}) {
    Source source;
    source.Add("MP", "Unknown", 2, 1);
    source.hasPosition = hasPosition;
    source.connects = false;
    ScreenDriver driver;
    driver.Expect("CGPSDlgNTRIP", [&](Screen& screen) {
      screen.Tap(CLoadStr(text::NtripConnect));
      EXPECT_EQ(Dialog(screen).FormatList()->currentIndex(), -1) << "a format the model does not list";
      screen.Tap(CLoadStr(text::NtripConnect));
    });
    CGPSDlgNTRIP dialog(source);
    EXPECT_EQ(dialog.DoModal(), 2) << "not connected: the link page must not close as connected";
    driver.Finish();
    if (!hasPosition) {
      EXPECT_TRUE(source.stored.empty());
      EXPECT_EQ(source.connections, 0);
    } else {
      ASSERT_EQ(source.stored.size(), 1u);
      EXPECT_EQ(source.stored[0].format, 4) << "the profile's correction format";
      EXPECT_EQ(source.connections, 1);
    }
  }
}

TEST(NtripMountpoint, AUnusableNameFromTheCasterIsRefusedWithAMessage) {
  for (const QString& name : {QString(102, u'M'), QString("M\tP"), QString("M\"P")}) {
    Source source;
    source.Add(name, "RTCM 3", 2, 0);
    ScreenDriver driver;
    driver
        .Expect("CGPSDlgNTRIP",
                [&](Screen& screen) {
                  screen.Tap(CLoadStr(text::NtripConnect));
                  EXPECT_EQ(Dialog(screen).Step(), 0);
                  screen.Tap("Cancel");
                })
        .Expect("CPrompt", [](Screen& screen) {
          EXPECT_EQ(screen.Message(), CLoadStr(text::BadMountpointName));
          screen.Tap("OK");
        });
    CGPSDlgNTRIP dialog(source);
    EXPECT_EQ(dialog.DoModal(), 2);
    driver.Finish();
    EXPECT_TRUE(source.stored.empty());
  }
  EXPECT_TRUE(IsUsableMountpointName(QString(101, u'M')));
}

TEST(NtripMountpoint, ADriverWithTwoWaysAsksWhichBeforeTheFetch) {
  for (const bool yes : {true, false}) {
    Source source;
    source.offersChoice = true;
    ScreenDriver driver;
    driver.Expect("CPrompt", [&](Screen& screen) { screen.Tap(yes ? "Yes" : "No"); })
        .Expect("CGPSDlgNTRIP", [](Screen& screen) { screen.Tap("Cancel"); });
    CGPSDlgNTRIP dialog(source);
    dialog.DoModal();
    driver.Finish();
    EXPECT_EQ(source.answers, std::vector<int>{yes ? 1 : 0});
  }
}
