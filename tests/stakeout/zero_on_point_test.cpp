#include "stakeout/zero_on_point.h"

#include "data/raw_file.h"
#include "platform/base/user_prompt.h"
#include "setup/setup_record.h"
#include "support/yes_prompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Quiet = YesPrompt;

class Instrument : public ICircleInstrument {
 public:
  std::optional<double> ReadHorizontalAngle() override { return reading; }
  bool SetHorizontalCircle(double degrees) override {
    circle = degrees;
    return accepts;
  }
  std::optional<double> reading = 30;
  bool accepts = true;
  double circle = -1;
};

}  // namespace

TEST(ZeroOnPoint, SetsTheCircleAndMovesTheBacksightReadingWithIt) {
  QTemporaryDir folder;
  Quiet prompt;
  CTDSRaw raw(&prompt);
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  COrientate setup;
  setup.occupiedPnt.name = "1";
  setup.backsightShot = {10, 90, 50, 1.5};
  Instrument instrument;
  Shot observation{90, 90, 20, 1.5};
  EXPECT_EQ(ZeroOnPoint(instrument, setup, &raw, observation), ZeroOnPointResult::Zeroed);
  EXPECT_DOUBLE_EQ(instrument.circle, 300);
  EXPECT_DOUBLE_EQ(setup.backsightShot.horizontalAngle, 280) << "lowered by 90, normalised";
  EXPECT_EQ(setup.backsightMeasured, 1);
  EXPECT_DOUBLE_EQ(observation.horizontalAngle, 0);
  QFile file(folder.filePath("Site.raw"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("BK,")) << text.toStdString();
  EXPECT_FALSE(text.contains("OC,")) << "the backsight record alone";
}

TEST(ZeroOnPoint, ARefusedCircleOrAFailedReadingChangesNothing) {
  COrientate setup;
  setup.backsightShot = {10, 90, 50, 1.5};
  Instrument refusing;
  refusing.accepts = false;
  Shot observation{90, 90, 20, 1.5};
  EXPECT_EQ(ZeroOnPoint(refusing, setup, nullptr, observation), ZeroOnPointResult::Refused);
  EXPECT_DOUBLE_EQ(observation.horizontalAngle, 90) << "the turn still goes to the design direction";
  EXPECT_DOUBLE_EQ(setup.backsightShot.horizontalAngle, 10);
  EXPECT_EQ(setup.backsightMeasured, 0);
  Instrument silent;
  silent.reading.reset();
  EXPECT_EQ(ZeroOnPoint(silent, setup, nullptr, observation), ZeroOnPointResult::ReadFailed);
  EXPECT_DOUBLE_EQ(silent.circle, -1);
}
