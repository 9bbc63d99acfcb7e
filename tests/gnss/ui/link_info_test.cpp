#include "gnss/ui/link_info.h"

#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Source : ILinkInfoSource {
  G2Data data;
  bool published = true;
  int mask = 127;
  std::uint32_t model = 0x00080001;
  int omniStarMode = 1;
  std::vector<int> queries;
  CSurveyUtility units;
  Source() { units.SetDistanceUnit(units::kMetre, false); }
  bool GetLatestData(G2Data& out) override {
    if (published) out = data;
    return published;
  }
  int LinkInfoMask() override { return mask; }
  void QueryStatus(int linkKind) override { queries.push_back(linkKind); }
  std::uint32_t ModelCode() override { return model; }
  int OmniStarMode() override { return omniStarMode; }
  CSurveyUtility& Units() override { return units; }
};

QStringList Column(CGridCtrl& grid, int column) {
  QStringList texts;
  for (int row = 1; row <= grid.GetRowCount(); ++row) texts << grid.GetItemText(row, column);
  return texts;
}

/// Opens the dialog for `kind` and runs `script` on it; the ticks are the script's own calls.
void Open(Source& source, int kind, const std::function<void(CGPSDlgLinkInfo&, Screen&)>& script) {
  ScreenDriver driver;
  driver.Expect("CGPSDlgLinkInfo", [&](Screen& screen) {
    auto& dialog = static_cast<CGPSDlgLinkInfo&>(screen.Dialog());
    script(dialog, screen);
    screen.Tap(screen.Buttons().last());
  });
  CGPSDlgLinkInfo dialog(source);
  dialog.DoModal(kind);
  driver.Finish();
}

const QString kNone = CLoadStr(text::LinkNoValue);

}  // namespace

TEST(LinkInfo, AnOrdinaryLinkShowsTheRowsOfTheDriversMask) {
  Source source;
  source.mask = 0x21;
  source.data.correction.format = "RTCM3";
  Open(source, 8, [&](CGPSDlgLinkInfo& dialog, Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::LinkStatusTitle));
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 0) << "empty until the first tick";
    EXPECT_EQ(dialog.Timer()->interval(), CGPSDlgLinkInfo::kFirstTickMs);
    dialog.Refresh();
    EXPECT_EQ(Column(*dialog.Grid(), 0),
              (QStringList{CLoadStr(text::LinkCorrectionsHeader), CLoadStr(text::LinkFormatRow),
                           CLoadStr(text::LinkStationHeader), CLoadStr(text::LinkStationIdRow)}));
    EXPECT_EQ(Column(*dialog.Grid(), 1), (QStringList{"", "RTCM3", "", kNone}));
    EXPECT_EQ(source.queries, std::vector<int>{8});

    // The rows stay as they were chosen; only changed values are written.
    source.mask = 127;
    source.data.correction.stationId = "0042";
    const int writes = dialog.CellWrites();
    dialog.Refresh();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 4);
    EXPECT_EQ(dialog.CellWrites(), writes + 1);
    EXPECT_EQ(dialog.Grid()->GetItemText(4, 1), "0042");
  });

  // Every value row of the default mask with the radio group, and the no-value forms.
  source.mask = 0xFFFF;
  source.data.correction = {};
  source.data.correction.messageCount = 0;
  source.data.correction.linkQuality = 57;
  source.data.correction.age = 2.5;
  source.data.radio.label1 = "Software Version";
  source.data.radio.text1 = "2.1";
  source.data.radio.frequency = 445125000.0;
  source.data.radio.channelSpacing = 12500.0;
  source.data.radio.level1Dbm = -82;
  source.data.radio.level2Dbm = -110;
  source.data.radio.power = 500;
  source.data.radio.channel = 3;
  Open(source, 4, [&](CGPSDlgLinkInfo& dialog, Screen&) {
    dialog.Refresh();
    CGridCtrl& grid = *dialog.Grid();
    EXPECT_EQ(grid.GetRowCount(), 3 + 5 + 4 + 9);
    EXPECT_EQ(Column(grid, 1).mid(1, 4), (QStringList{kNone, kNone, QSprintf(text::LinkAgeValue, 2.5), "57%"}));
    EXPECT_EQ(Column(grid, 1).mid(8, 3), (QStringList{kNone, kNone, kNone})) << "a position of (0, 0, 0) is none";
    EXPECT_EQ(Column(grid, 0).mid(11, 9),
              (QStringList{"Radio", "Software Version", "", CLoadStr(text::LinkRadioFrequency),
                           CLoadStr(text::LinkChannelSpacing), CLoadStr(text::LinkLevel1), CLoadStr(text::LinkLevel2),
                           CLoadStr(text::LinkPower), CLoadStr(text::LinkChannel)}));
    EXPECT_EQ(Column(grid, 1).mid(12, 8),
              (QStringList{"2.1", "", "445.12500 MHz", "12.50 kHz", "-82 dBm", "-110 dBm", "500 mW", "3"}));
  });

  // An SBAS link has no reference position; without a published record the grid stays empty.
  Open(source, 16, [&](CGPSDlgLinkInfo& dialog, Screen&) {
    dialog.Refresh();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 3 + 5 + 1 + 9);
  });
  source.published = false;
  Open(source, 8, [&](CGPSDlgLinkInfo& dialog, Screen&) {
    dialog.Refresh();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 0);
    source.published = true;
    source.data.valid = 0;
    dialog.Refresh();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 0) << "a record that is not valid is not shown";
  });
}

TEST(LinkInfo, LBandRowsFollowTheKindTheMakeAndTheHpService) {
  Source source;
  source.model = 0x00010002;  // an Altus receiver
  source.data.lband.frequency = 0.4;
  source.data.lband.pppSeedAge = 12;
  source.data.lband.pppSeedType = 2;
  const QStringList altus = {
      CLoadStr(text::LBandAssigned),        CLoadStr(text::LBandTracked),  CLoadStr(text::LBandDataRate),
      CLoadStr(text::LBandCarrierToNoise),  CLoadStr(text::LBandTracking), CLoadStr(text::LBandLockTime),
      CLoadStr(text::LBandService),         CLoadStr(text::LBandSerial),   CLoadStr(text::LBandSubscription),
      CLoadStr(text::LBandSubscriptionEnd), CLoadStr(text::LBandSeedAge),  CLoadStr(text::LBandSeedState)};
  Open(source, 32, [&](CGPSDlgLinkInfo& dialog, Screen& screen) {
    EXPECT_EQ(screen.Title(), "OmniSTAR Status");
    dialog.Refresh();
    EXPECT_EQ(Column(*dialog.Grid(), 0), altus);
    EXPECT_EQ(dialog.Grid()->GetItemText(1, 1), "Auto");
    EXPECT_EQ(dialog.Grid()->GetItemText(11, 1), QSprintf(text::LBandSecondsValue, 12.0));
    EXPECT_EQ(dialog.Grid()->GetItemText(12, 1), CLoadStr(text::LBandSeedDgps));
    EXPECT_EQ(source.queries, std::vector<int>{32});
  });

  // With the HP service a Hemisphere receiver gets its own subscription rows and the twelve counters.
  source.model = 0x00040001;
  source.omniStarMode = 4;
  source.data.lband.beamFrequency[0] = 1545;
  source.data.lband.serviceText4 = "HP until renewed";
  Open(source, 32, [&](CGPSDlgLinkInfo& dialog, Screen&) {
    dialog.Refresh();
    const QStringList labels = Column(*dialog.Grid(), 0);
    ASSERT_EQ(labels.size(), 6 + 1 + 4 + 12 + 3);
    EXPECT_EQ(labels[4], CLoadStr(text::LBandTracking));
    EXPECT_EQ(labels[5], CLoadStr(text::LBandService)) << "no lock time for this make";
    EXPECT_EQ(labels[7], CLoadStr(text::LBandServiceId));
    EXPECT_EQ(labels[11], QSprintf(text::LBandHpCounter, 1));
    EXPECT_EQ(dialog.Grid()->GetItemText(12, 1), "1545");
    EXPECT_EQ(dialog.Grid()->GetItemText(13, 1), "") << "a zero counter is blank";
    EXPECT_EQ(labels.last(), CLoadStr(text::LBandHpSubscriptionText));
    EXPECT_EQ(dialog.Grid()->GetItemText(26, 1), "HP until renewed");
  });

  // The plain L-band status: the common rows and the HP status with its expiry.
  source.data.lband.subscriptionEnd = QDateTime(QDate(2027, 5, 1), QTime(0, 0), Qt::UTC);
  Open(source, 512, [&](CGPSDlgLinkInfo& dialog, Screen& screen) {
    EXPECT_EQ(screen.Title(), CLoadStr(text::LBandStatusTitle));
    dialog.Refresh();
    EXPECT_EQ(dialog.Grid()->GetRowCount(), 6 + 2);
    EXPECT_EQ(dialog.Grid()->GetItemText(7, 1), kNone);
    EXPECT_EQ(dialog.Grid()->GetItemText(8, 1), "2027-05-01");
  });
}

TEST(LinkInfo, TheServiceStatusHasSixteenRows) {
  Source source;
  source.data.lband.serviceTermType = "Calendar";
  source.data.lband.serviceEnabled = 1;
  source.data.lband.lbandValue4 = 2;
  source.data.lband.serviceTermStart = QDateTime(QDate(1998, 12, 31), QTime(0, 0), Qt::UTC);
  source.data.lband.serviceTermEnd = QDateTime(QDate(2027, 1, 2), QTime(0, 0), Qt::UTC);
  source.data.lband.lbandReals2 = {1.5, 0.0};
  Open(source, 2048, [&](CGPSDlgLinkInfo& dialog, Screen& screen) {
    EXPECT_EQ(screen.Title(), "Service Status");
    dialog.Refresh();
    CGridCtrl& grid = *dialog.Grid();
    ASSERT_EQ(grid.GetRowCount(), 16);
    EXPECT_EQ(grid.GetItemText(1, 1), QSprintf(text::ServiceLevelValue, 2));
    EXPECT_EQ(grid.GetItemText(10, 1), CLoadStr(text::ServiceEnabled));
    EXPECT_EQ(grid.GetItemText(13, 1), kNone) << "a date before 1999 is none";
    EXPECT_EQ(grid.GetItemText(14, 1), "2027-01-02");
    EXPECT_EQ(grid.GetItemText(16, 1), kNone) << "no second value";
    EXPECT_EQ(source.queries, std::vector<int>{2048});
  });
}
