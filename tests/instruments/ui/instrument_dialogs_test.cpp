#include "instruments/ui/instrument_dialogs.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/texts.h"
#include "support/screen_driver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

TEST(InstrumentMakePage, ANewModelTakesItsTableLineSettingsAndCancelPutsTheOldOneBack) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.CurrentProfile().instrumentPort.Baud = 1200;
  const auto makes = CT2CfgMakeDlg::Makes();
  ASSERT_FALSE(makes.empty());
  std::uint32_t other = 0;
  for (std::uint32_t make : makes)
    for (std::uint32_t code : CT2CfgMakeDlg::ModelsOfMake(make))
      if (code != 0x10001 && !other) other = code;
  ASSERT_NE(other, 0u);
  driver.SelectModel(other, 0);
  const QString otherName = T2::GetModelName(other);
  const QString otherMake = T2::GetMakeName(other & 0xFFFF0000u);
  const int baud = int(driver.Model().baudRate);
  driver.SelectModel(0x10001, 0);

  ScreenDriver screens;
  screens.Expect("CT2CfgMakeDlg", [&](Screen& screen) {
    auto& dialog = screen.Dialog();
    auto* make = dialog.findChildren<QComboBox*>()[0];
    auto* model = dialog.findChildren<QComboBox*>()[1];
    make->setCurrentIndex(make->findText(otherMake));
    emit make->activated(make->currentIndex());
    model->setCurrentIndex(model->findText(otherName));
    emit model->activated(model->currentIndex());
    screen.Tap("OK");
  });
  CT2CfgMakeDlg page(driver);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  EXPECT_EQ(driver.GetModelCode(), other);
  EXPECT_EQ(driver.CurrentProfile().instrumentPort.Baud, baud);

  screens.Expect("CT2CfgMakeDlg", [&](Screen& screen) {
    auto* model = screen.Dialog().findChildren<QComboBox*>()[1];
    model->setCurrentIndex(model->count() - 1);
    emit model->activated(model->currentIndex());
    screen.Tap("Cancel");
  });
  CT2CfgMakeDlg again(driver);
  EXPECT_EQ(again.DoModal(), 2);
  screens.Finish();
  EXPECT_EQ(driver.GetModelCode(), other);
}

TEST(InstrumentMakePage, TheRadioAndBluetoothTypedBeforeAnotherModelIsChosenAreStored) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.CurrentProfile().instrumentPort.Port = -1;  // Bluetooth
  ScreenDriver screens;
  screens.Expect("CT2CfgMakeDlg", [&](Screen& screen) {
    screen.Type("Bluetooth device", "TS16 2041");
    screen.Type("Radio channel", "7");
    screen.Type("Station address", "321");
    auto* model = screen.Dialog().findChildren<QComboBox*>()[1];
    ASSERT_GT(model->count(), 1);
    model->setCurrentIndex(model->currentIndex() == 0 ? 1 : 0);
    emit model->activated(model->currentIndex());
    EXPECT_EQ(screen.Read("Radio channel"), "7") << "reset by the new model";
    screen.Tap("OK");
  });
  CT2CfgMakeDlg page(driver);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  EXPECT_NE(driver.GetModelCode(), 0x10001u);
  EXPECT_EQ(driver.CurrentProfile().instrumentPort.BluetoothName, "TS16 2041");
  EXPECT_EQ(driver.CurrentProfile().radio.GetChannel(), 7);
  EXPECT_EQ(driver.CurrentProfile().radio.GetStationAddress(), 321);
}

TEST(InstrumentMakePage, AProfileWithNoModelStoresTheModelShown) {
  T2 driver;  // a new profile: no model chosen yet
  ASSERT_EQ(T2::GetModelName(driver.GetModelCode()), QString());
  QString shown;
  ScreenDriver screens;
  screens.Expect("CT2CfgMakeDlg", [&](Screen& screen) {
    shown = screen.Dialog().findChildren<QComboBox*>()[1]->currentText();
    screen.Tap("OK");
  });
  CT2CfgMakeDlg page(driver);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(T2::GetModelName(driver.GetModelCode()), shown);
  EXPECT_EQ(driver.CurrentProfile().modelCode, driver.GetModelCode());
  EXPECT_EQ(driver.CurrentProfile().instrumentPort.Baud, int(driver.Model().baudRate));
}

TEST(InstrumentMakePage, ThePortListNamesTheDeviceEachNumberStandsFor) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.CurrentProfile().instrumentPort.Port = 1;
  PortMap::Shared().Set(1, QStringLiteral("/dev/pts/7"));
  QString port;
  ScreenDriver screens;
  screens.Expect("CT2CfgMakeDlg", [&](Screen& screen) {
    for (const QComboBox* list : screen.Dialog().findChildren<QComboBox*>())
      if (list->findText("Bluetooth") >= 0 && list->findText("None") < 0) port = list->currentText();
    screen.Tap("Cancel");
  });
  CT2CfgMakeDlg page(driver);
  page.DoModal();
  screens.Finish();
  PortMap::Shared().Set(1, {});
  EXPECT_EQ(port, "COM1 (/dev/pts/7)");
}

TEST(InstrumentEdmPage, KeepsTypedLimitsAndOffsetsAndRefusesABadField) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  ScreenDriver screens;
  screens.Expect("CT2CfgEDMDlg", [](Screen& screen) {
    screen.Type("Longest distance", "2500");
    screen.Type("Prism offset, foresight (mm)", "-34.4");
    screen.Type("Tolerance, distance", "abc");
    screen.Tap("OK");
    screen.Type("Tolerance, distance", "0.02");
    screen.Tap("OK");
  });
  screens.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("Tolerance, distance")) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  CT2CfgEDMDlg page(driver, nullptr);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  EXPECT_EQ(driver.CurrentProfile().EDMDistMax, 2500);
  EXPECT_NEAR(driver.CurrentProfile().PrismOffsetFS, -0.0344, 1e-9);
  EXPECT_NEAR(driver.CurrentProfile().ToleranceDistance, 0.02, 1e-9);
}

TEST(InstrumentEdmPage, ANumberThatIsNotFiniteIsRefusedAndTheProfileKeepsItsValue) {
  T2 driver;
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  const double offset = driver.CurrentProfile().PrismOffsetFS;
  const double tolerance = driver.CurrentProfile().ToleranceDistance;
  const struct {
    const char* field;
    const char* typed;
  } cases[] = {{"Prism offset, foresight (mm)", "nan"},
               {"Prism offset, foresight (mm)", "-infinity"},
               {"Tolerance, distance", "inf"},
               {"Tolerance, distance", "NaN"}};
  for (const auto& [field, typed] : cases) {
    ScreenDriver screens;
    screens.Expect("CT2CfgEDMDlg", [&](Screen& screen) {
      screen.Type(field, typed);
      screen.Tap("OK");
      EXPECT_TRUE(screen.Dialog().isVisible()) << typed;
      screen.Tap("Cancel");
    });
    screens.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_TRUE(screen.Message().contains(field)) << screen.Message().toStdString();
      screen.Tap("OK");
    });
    CT2CfgEDMDlg page(driver, nullptr);
    page.DoModal();
    screens.Finish();
    EXPECT_EQ(driver.CurrentProfile().PrismOffsetFS, offset) << typed;
    EXPECT_EQ(driver.CurrentProfile().ToleranceDistance, tolerance) << typed;
  }
}

TEST(InstrumentLevelPage, KeepsDivisionToleranceAndTheCheck) {
  T2 driver;
  ScreenDriver screens;
  screens.Expect("CT2LevelDlg", [](Screen& screen) {
    auto combos = screen.Dialog().findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    combos[0]->setCurrentIndex(combos[0]->findText("60"));
    combos[1]->setCurrentIndex(combos[1]->findText("3"));
    screen.Check("Check the level before measuring", true);
    screen.Tap("OK");
  });
  CT2LevelDlg page(driver);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  EXPECT_EQ(driver.CurrentProfile().GetLevelSecDiv(), 60);
  EXPECT_EQ(driver.CurrentProfile().GetLevelTolerance(), 3);
  EXPECT_EQ(driver.CurrentProfile().GetCheckLevel(), 1);
}

TEST(InstrumentLevelPage, OffersThePlummetIntensitiesOnlyForAModelWithAPlummetItsDriverCanSet) {
  // TPS Robot has a plummet the driver sets; FlexLine's driver could set one but the model has none;
  // the GSI series has neither.
  for (const auto& [code, offered] : {std::pair{0x10001u, true}, {0x10008u, false}, {0x10002u, false}}) {
    T2 driver;
    ASSERT_EQ(driver.SelectModel(code, 1), 1);
    ScreenDriver screens;
    screens.Expect("CT2LevelDlg", [&](Screen& screen) {
      const auto combos = screen.Dialog().findChildren<QComboBox*>();
      const bool hasIntensities = std::any_of(combos.begin(), combos.end(),
                                              [](const QComboBox* combo) { return combo->findText("100 %") >= 0; });
      EXPECT_EQ(hasIntensities, offered) << std::hex << code;
      EXPECT_EQ(combos.size(), offered ? 3 : 2) << std::hex << code;
      screen.Tap("Cancel");
    });
    CT2LevelDlg page(driver);
    page.DoModal();
    screens.Finish();
  }
}

TEST(InstrumentLevelPage, WithoutAReadingSaysSoOnceAndWithOneShowsBothTilts) {
  T2 driver;
  const auto shown = [](Screen& screen, const QString& text) {
    int count = 0;
    for (const QLabel* label : screen.Dialog().findChildren<QLabel*>())
      if (label->isVisibleTo(&screen.Dialog()) && label->text() == text) ++count;
    return count;
  };
  ScreenDriver screens;
  screens.Expect("CT2LevelDlg", [&](Screen& screen) {
    EXPECT_EQ(shown(screen, "Invalid Level Data"), 1);
    screen.Tap("Cancel");
  });
  CT2LevelDlg without(driver);
  without.DoModal();
  screens.Finish();

  driver.reading.tiltX = -0.0125;
  driver.reading.tiltY = 0;
  screens.Expect("CT2LevelDlg", [&](Screen& screen) {
    EXPECT_EQ(shown(screen, "Invalid Level Data"), 0);
    EXPECT_EQ(shown(screen, QString::fromUtf8("-0\xC2\xB0"
                                              "00'45.0\"")),
              1);
    EXPECT_EQ(shown(screen, QString::fromUtf8("0\xC2\xB0"
                                              "00'00.0\"")),
              1);
    screen.Tap("Cancel");
  });
  CT2LevelDlg with(driver);
  with.DoModal();
  screens.Finish();
}

TEST(InstrumentLevelPage, ATiltBeyondTheScalesPutsTheBubbleOnTheCirclesEdgeAndTheVialMarkAtTheVialsEnd) {
  T2 driver;
  driver.reading.tiltX = 0.5;
  driver.reading.tiltY = 0;
  ScreenDriver screens;
  screens.Expect("CT2LevelDlg", [&](Screen& screen) {
    auto* view = screen.Dialog().findChild<QWidget*>("levelBubble");
    ASSERT_NE(view, nullptr);
    const QImage image = view->grab().toImage();
    const int radius = (std::min(view->width(), view->height()) - 24) / 2;
    const QPoint centre(view->width() / 2 - 8, view->height() / 2 - 8);
    const QColor green(0, 160, 0);
    // Eight divisions of the first axis' vial, each a ninth of the radius, and the bubble at the bottom edge.
    EXPECT_EQ(image.pixelColor(centre.x() + 8 * (radius / 9), centre.y() + radius + 11), green);
    EXPECT_EQ(image.pixelColor(centre.x(), centre.y() + radius), green);
    screen.Tap("Cancel");
  });
  CT2LevelDlg page(driver);
  page.DoModal();
  screens.Finish();
}

TEST(InstrumentSettingsPage, ShowsTheInstrumentsSettingsAndSendsTheTypedOnes) {
  T2 driver;
  driver.instrumentSettings.temperature = 20;
  driver.instrumentSettings.pressure = 1013;
  driver.instrumentSettings.Dn1 = 2;
  ScreenDriver screens;
  screens.Expect("Instrument settings", [&](Screen& screen) {
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.Read("Temperature"), "20");
    EXPECT_EQ(screen.Read("Setting Dn1"), "2");
    // The codes are the instrument's own, and the page says so.
    const auto labels = screen.Dialog().findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* label) { return label->text() == CLoadStr(text::SettingsCodesNote); }));
    screen.Type("Temperature", "warm");
    screens.Expect("CPrompt", [](Screen& message) {
      EXPECT_TRUE(message.Message().contains("Temperature")) << message.Message().toStdString();
      message.Tap("OK");
    });
    screen.Tap("OK");
    screen.Type("Temperature", "25");
    screen.Type("Setting Dn1", "3");
    screen.Tap("OK");
  });
  CT2SettingDlg page(driver);
  EXPECT_EQ(page.DoModal(), 1);
  screens.Finish();
  EXPECT_DOUBLE_EQ(driver.instrumentSettings.temperature, 25);
  EXPECT_DOUBLE_EQ(driver.instrumentSettings.pressure, 1013);
  EXPECT_EQ(driver.instrumentSettings.Dn1, 3);
}

TEST(InstrumentSettingsPage, ANumberThatIsNotFiniteOrTooLongIsNeverSent) {
  T2 driver;
  driver.instrumentSettings.temperature = 20;
  driver.instrumentSettings.pressure = 1013;
  driver.instrumentSettings.Dn1 = 2;
  const struct {
    const char* field;
    const char* typed;
  } cases[] = {{"Temperature", "nan"}, {"Pressure", "-inf"}, {"Setting Dn1", "4294967298"}, {"Setting Dn1", "1e1"}};
  for (const auto& [field, typed] : cases) {
    ScreenDriver screens;
    screens.Expect("Instrument settings", [&](Screen& screen) {
      screen.Type(field, typed);
      screen.Tap("OK");
      EXPECT_TRUE(screen.Dialog().isVisible()) << typed;
      screen.Tap("Cancel");
    });
    screens.Expect("CPrompt", [&](Screen& message) {
      EXPECT_TRUE(message.Message().contains(QString(field).remove("Setting "))) << message.Message().toStdString();
      message.Tap("OK");
    });
    CT2SettingDlg page(driver);
    page.DoModal();
    screens.Finish();
    EXPECT_DOUBLE_EQ(driver.instrumentSettings.temperature, 20) << typed;
    EXPECT_DOUBLE_EQ(driver.instrumentSettings.pressure, 1013) << typed;
    EXPECT_EQ(driver.instrumentSettings.Dn1, 2) << typed;
  }
}

}  // namespace
