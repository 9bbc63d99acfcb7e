#include "gnss/core/link_device.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::int64_t> Data(const std::vector<GnssChoice>& choices) {
  std::vector<std::int64_t> data;
  for (const GnssChoice& choice : choices) data.push_back(choice.data);
  return data;
}

}  // namespace

TEST(LinkDevice, ListsTheFrequenciesOfA400MHzRadioOnlyForAPositiveSpacing) {
  const std::vector<GnssChoice> list = RadioFrequencyChoices(450000000, 450050000, 25000);
  ASSERT_EQ(list.size(), 3U);
  EXPECT_EQ(list[1].name, QStringLiteral("450.025 MHz"));
  EXPECT_EQ(list[2].data, 450050000);
  EXPECT_TRUE(RadioFrequencyChoices(403000000, 473000000, 0).empty());
  EXPECT_TRUE(RadioFrequencyChoices(403000000, 473000000, -12500).empty());
}

TEST(LinkDevice, OffersTransmitPowersByTheRadiosRange) {
  const struct {
    int minimum, maximum;
    std::vector<std::int64_t> milliwatts;
  } cases[] = {
      {100, 600, {100, 200, 300, 400, 600}},
      {30, 1000, {100, 250, 500, 1000}},
      {100, 2000, {100, 250, 500, 1000, 2000}},
      {320, 35000, {500, 1000, 5000, 10000, 15000, 20000, 35000}},
      {10, 1000, {10, 20, 50, 100, 200, 500, 1000}},
      {1000, 10000, {1000, 2000, 5000, 10000}},
      {0, 0, {}},
      {0, 1000, {}},
  };
  for (const auto& [minimum, maximum, milliwatts] : cases)
    EXPECT_EQ(Data(TransmitPowerChoices(minimum, maximum)), milliwatts) << minimum << "-" << maximum;
  EXPECT_EQ(TransmitPowerChoices(1000, 10000)[1].name, QStringLiteral("2 W"));
  EXPECT_EQ(TransmitPowerChoices(100, 600)[4].name, QStringLiteral("600 mW"));
}

TEST(LinkDevice, ListsTheProtocolsOfARadioModel) {
  structRadioSettings settings;
  settings.protocolCount = 3;
  settings.protocols[0] = 13;
  settings.protocols[1] = 2;
  settings.protocols[2] = 99;
  settings.protocols[3] = 7;  // beyond the count
  EXPECT_EQ(Data(RadioProtocolChoices(0x2000, settings)), (std::vector<std::int64_t>{2, 13}));
  settings.channelSpacing = 25000;
  EXPECT_EQ(Data(RadioProtocolChoices(0x40000, settings)), (std::vector<std::int64_t>{0, 1, 2, 3}));
  settings.channelSpacing = 12500;
  EXPECT_EQ(Data(RadioProtocolChoices(0x40000, settings)), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(RadioProtocolChoices(0x10000, settings).size(), 7U);
  EXPECT_TRUE(RadioProtocolChoices(64, settings).empty());
}

TEST(LinkDevice, NamesLBandBeamsByFrequencyAndLongitude) {
  EXPECT_EQ(LBandBeamName(1539962500, 144), QStringLiteral("AUSAT"));
  EXPECT_EQ(LBandBeamName(1539962500, -54), QStringLiteral("AORW"));
  EXPECT_EQ(LBandBeamName(1539962500, 0), QStringLiteral("?"));
  EXPECT_EQ(LBandBeamName(1539952500, 12), QStringLiteral("PORL"));
  G2DataLBand lband;
  lband.beamFrequency[0] = 1539962500;
  lband.beamLongitude[0] = 144;
  lband.beamFrequency[3] = 1545000000;
  const std::vector<GnssChoice> beams = ReceiverBeamChoices(lband);
  ASSERT_EQ(beams.size(), 3U) << "Auto, the named beam and the unnamed one; the empty slots are skipped";
  EXPECT_EQ(beams[1].name, QStringLiteral("1539.9625 MHz (AUSAT)"));
  EXPECT_EQ(beams[2].name, QStringLiteral("1545.0000 MHz (?)"));
  EXPECT_EQ(FixedBeamChoices().size(), 10U);
}

TEST(LinkDevice, CarriesTheOmniStarRateInsideTheFrequencyValue) {
  EXPECT_EQ(OmniStarBeamValue(1557845000, 1200), 1557845002.0);
  EXPECT_EQ(OmniStarBeamValue(1557845000, 600), 1557845001.0);
  double selection = -1;
  int rate = 0;
  SplitOmniStarBeamValue(1557845002, selection, rate);
  EXPECT_EQ(selection, 1557845000.0);
  EXPECT_EQ(rate, 1200);
  SplitOmniStarBeamValue(1557845001, selection, rate);
  EXPECT_EQ(rate, 600);
  rate = 77;
  SplitOmniStarBeamValue(0, selection, rate);
  EXPECT_EQ(selection, 0.0);
  EXPECT_EQ(rate, 77);
}

TEST(LinkDevice, ShowsTheLBandDatumSetsAndStoresTheUsersOwn) {
  structProfileG2 profile;
  profile.LBandDatumTrans = {0.1, 0.2, 0.3, 0.004, 0.005, 0.006, 1.5, 0.01, 0.02, 0.03, 0.0007, 0.0008, 0.0009, 0.5};
  profile.LBandDatumRefYear = 2005;
  const std::optional<LBandDatumValues> own = LBandDatumOfMode(2, profile);
  ASSERT_TRUE(own);
  const LBandDatumValues expected = {100, 200, 300, 4, 5, 6, 1.5, 2005, 0.01, 0.02, 0.03, 0.7, 0.8, 0.9, 0.5};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR((*own)[i], expected[i], 1e-9) << i;
  structProfileG2 stored;
  StoreLBandDatum(*own, stored);
  for (std::size_t i = 0; i < stored.LBandDatumTrans.size(); ++i)
    EXPECT_NEAR(stored.LBandDatumTrans[i], profile.LBandDatumTrans[i], 1e-12) << i;
  EXPECT_EQ(stored.LBandDatumRefYear, 2005);
  EXPECT_EQ((*LBandDatumOfMode(3, profile))[7], 1997);
  EXPECT_EQ((*LBandDatumOfMode(4, profile))[0], -45.91);
  EXPECT_FALSE(LBandDatumOfMode(0, profile));
}

TEST(LinkDevice, ChecksAUserDefinedSatellite) {
  EXPECT_EQ(CheckUserSatellite(400, 15500000), UserSatelliteProblem::None);
  EXPECT_EQ(CheckUserSatellite(320, 16000000), UserSatelliteProblem::None);
  EXPECT_EQ(CheckUserSatellite(700, 15500000), UserSatelliteProblem::Id);
  EXPECT_EQ(CheckUserSatellite(0, 0), UserSatelliteProblem::Id);
  EXPECT_EQ(CheckUserSatellite(400, 14000000), UserSatelliteProblem::Frequency);
  EXPECT_EQ(LBandFamilyOfModel(0x800008), LBandFamily::OmniStar);
  EXPECT_EQ(LBandFamilyOfModel(0x20000002), LBandFamily::Corvanel);
  EXPECT_EQ(LBandFamilyOfModel(0x40000004), LBandFamily::Beams);
  EXPECT_EQ(LBandFamilyOfModel(0x100200), LBandFamily::None);
  EXPECT_TRUE(IsRadioFrequencyInRange(403.0));
  EXPECT_FALSE(IsRadioFrequencyInRange(473.0001));
}
