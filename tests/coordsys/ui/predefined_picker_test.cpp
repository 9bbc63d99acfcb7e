#include "coordsys/ui/predefined_picker.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/texts.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "units/survey_utility.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct App : ICoordSysScreens {
  CGPSPosition position;
  QString current, fallback;
  CSurveyUtility units;
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return current; }
  QString GetDefaultHorzCoordSys() const override { return fallback; }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override {}
};

class Picker : public testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUENTERLODE_HOME", m_home.path().toUtf8());
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(m_home.filePath("mapping"));
  }
  void TearDown() override { qunsetenv("QUENTERLODE_HOME"); }

  static QStringList Entries(const CComboEx& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) entries.push_back(combo.itemText(i));
    return entries;
  }

  QTemporaryDir m_home;
};

}  // namespace

TEST_F(Picker, OffersTheDefaultsGroupWithoutExcludedOrFootSystems) {
  App app;
  app.fallback = "EPSG26945";  // NAD83 / California zone 5
  const QStringList excluded{"epsg26946"};
  CGeoPredefDlg picker(app);
  picker.SetExclusionList(&excluded);
  ScreenDriver driver;
  driver.Expect("CGeoPredefDlg", [](Screen& screen) {
    const auto combos = screen.Dialog().findChildren<CComboEx*>();
    ASSERT_EQ(combos.size(), 2);
    const QStringList groups = Entries(*combos[0]), systems = Entries(*combos[1]);
    EXPECT_FALSE(groups.contains("Geographic (latitude and longitude)"));
    EXPECT_TRUE(combos[0]->currentText().startsWith("NAD83 ("));
    EXPECT_EQ(combos[1]->currentText(), "EPSG26945");
    EXPECT_FALSE(systems.contains("EPSG26946"));
    EXPECT_FALSE(systems.contains("EPSG2229")) << "US survey feet";
    EXPECT_TRUE(screen.Dialog().findChildren<QLabel*>().size() > 0);
    // Another group: its first system becomes the choice.
    const int utm = static_cast<int>(groups.indexOf("Universal Transverse Mercator on NAD83 and WGS 84"));
    ASSERT_GE(utm, 0);
    combos[0]->setCurrentIndex(utm);
    emit combos[0]->SelectionChanged(utm);
    EXPECT_EQ(combos[1]->currentText(), Entries(*combos[1]).front());
    screen.Tap(screen.Buttons().front());
  });
  EXPECT_EQ(picker.DoModal(), IdOk);
  driver.Finish();
  EXPECT_TRUE(picker.GetSelected().startsWith("UTM8"));
}

TEST_F(Picker, WithNoSystemNothingIsSelected) {
  App app;
  CGeoPredefDlg picker(app);
  ScreenDriver driver;
  driver.Expect("CGeoPredefDlg", [](Screen& screen) {
    const auto combos = screen.Dialog().findChildren<CComboEx*>();
    EXPECT_EQ(combos[0]->currentIndex(), -1);
    EXPECT_EQ(combos[1]->currentIndex(), -1);
    screen.Tap(screen.Buttons().back());
  });
  EXPECT_EQ(picker.DoModal(), IdCancel);
  driver.Finish();
  EXPECT_TRUE(picker.GetSelected().isEmpty());
}
