#include "coordsys/ui/select_dialog.h"
#include "coordsys/coordsys_fixture.h"
#include "coordsys/geo_coord_sys.h"
#include "coordsys/ui/texts.h"
#include "platform/base/format.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/option_tree.h"
#include "units/survey_utility.h"

#include <QAbstractButton>
#include <QFile>

#include <cmath>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Host : ICoordSysSelectHost {
  CGPSPosition position;
  CSurveyUtility units;
  QStringList list;
  QString system, model, defaultSystem = "UTM83-11", defaultModel;
  int oriented = 0, saves = 0, backups = 0;
  QStringList records;
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return system; }
  QString GetDefaultHorzCoordSys() const override { return defaultSystem; }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override { ++backups; }
  QStringList& GetCoordSysList() override { return list; }
  void SetCoordSys(const QString& name) override { system = name; }
  QString GetGeoidModelName() const override { return model; }
  void SetGeoidModelName(const QString& name) override { model = name; }
  QString GetDefaultVertModel() const override { return defaultModel; }
  void SetDefaultHorzCoordSys(const QString& name) override { defaultSystem = name; }
  void SetDefaultVertModel(const QString& name) override { defaultModel = name; }
  int GetCoordinatesOriented() const override { return oriented; }
  void SetCoordinatesOriented(int degrees) override { oriented = degrees; }
  bool SaveSettings() override { return ++saves, true; }
  void WriteCoordSysRecords(const QString& group, const QString& name, const QString& geoid) override {
    records << group + "|" + name + "|" + geoid;
  }
};

CComboEx* Combo(Screen& screen, int index) { return screen.Dialog().findChildren<CComboEx*>().value(index); }

void Pick(CComboEx* combo, const QString& entry) {
  const int at = combo->findText(entry);
  ASSERT_GE(at, 0) << entry.toStdString();
  combo->setCurrentIndex(at);
  emit combo->SelectionChanged(at);
}

// While it lives the process can open no further file, so that every write of a file fails at its start.
class NoMoreFiles {
 public:
  NoMoreFiles() {
    ::getrlimit(RLIMIT_NOFILE, &m_was);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit limit = m_was;
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~NoMoreFiles() { ::setrlimit(RLIMIT_NOFILE, &m_was); }
  NoMoreFiles(const NoMoreFiles&) = delete;
  NoMoreFiles& operator=(const NoMoreFiles&) = delete;

 private:
  rlimit m_was{};
};

class SelectDialog : public CoordSysFolder {
 protected:
  void SetUp() override {
    CoordSysFolder::SetUp();
    ASSERT_NO_FATAL_FAILURE(StoreSiteGrid("SITE:1", "Site grid", 1000, 2000));
    host.list = {"UTM83-11", "SITE:1", "EPSG2053"};
  }
  static bool SiteStored() {
    CGeoCoordSys site;
    site.SetName("SITE:1");
    return site.IsValid();
  }
  Host host;
};

}  // namespace

TEST_F(SelectDialog, OpensOnTheDefaultsAndOkWritesTheChoice) {
  host.defaultModel = "socal.bin";
  CGeoSelectDlg dialog(host);
  ScreenDriver driver;
  driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
    EXPECT_EQ(Combo(screen, 0)->currentText(), "UTM83-11");
    EXPECT_EQ(Combo(screen, 1)->currentText(), "socal.bin");
    EXPECT_EQ(screen.Buttons(), (QStringList{"Details", "OK", "Save as Default", "Edit List", "Cancel"}));
    screen.Tap("OK");
  });
  ASSERT_EQ(dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {}), IdOk);
  driver.Finish();
  EXPECT_EQ(host.system, "UTM83-11");
  EXPECT_EQ(host.model, "socal.bin");
  QString group;
  host.position.GetGroupOfCoordSys("UTM83-11", group, false);
  EXPECT_EQ(host.records, QStringList{QString(group).remove(',') + "|UTM83-11|socal.bin"});
  EXPECT_EQ(host.position.CoordSys(), "UTM83-11");
  EXPECT_EQ(host.saves, 1);
}

TEST_F(SelectDialog, OnlyOneEmptyNameTakesNoDefaultAndAStrangeModelBecomesTheFirst) {
  host.system = "SITE:1";
  host.model = "gone.bin";
  host.defaultModel = "socal.bin";
  CGeoSelectDlg dialog(host);
  ScreenDriver driver;
  driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
    EXPECT_EQ(Combo(screen, 0)->currentText(), "SITE:1");
    EXPECT_EQ(Combo(screen, 1)->currentIndex(), 0);
    EXPECT_EQ(dialog.ChosenModel(), Combo(screen, 1)->itemText(0));
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {}), IdCancel);
  driver.Finish();
  EXPECT_TRUE(host.records.isEmpty());
  EXPECT_EQ(host.model, "gone.bin");
}

TEST_F(SelectDialog, ADeletionInTheListIsCarriedOutOnlyByOk) {
  for (const bool confirm : {false, true}) {
    host.system = "SITE:1";
    host.model = "socal.bin";
    CGeoSelectDlg dialog(host);
    ScreenDriver driver;
    driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
      screen.Tap("Edit List");
      EXPECT_FALSE(dialog.WorkingList().contains("SITE:1"));
      EXPECT_TRUE(dialog.ChosenSystem().isEmpty()) << "the deleted choice is dropped";
      driver.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::ChooseSystem));
        prompt.Tap("OK");
      });
      screen.Tap("OK");
      Pick(Combo(screen, 0), "UTM83-11");
      screen.Tap(confirm ? "OK" : "Cancel");
    });
    driver.Expect("CGeocsListDlg", [](Screen& screen) {
      screen.Tap("Delete User-Defined");
      screen.Tap("OK");
    });
    dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {});
    driver.Finish();
    EXPECT_EQ(SiteStored(), !confirm);
    EXPECT_EQ(host.backups, confirm ? 1 : 0);
    EXPECT_EQ(host.list.contains("SITE:1"), !confirm);
  }
}

// The dictionaries cannot be rewritten when OK deletes the definition (the process may open no more files):
// the user is told,
// the definition and its name stay, and no backup is rewritten for a deletion that did not happen.
TEST_F(SelectDialog, ADeletionThatFailsIsToldAndTheNameStays) {
  ASSERT_NO_FATAL_FAILURE(StoreSiteGrid("SITE:2", "Second site grid", 500, 500));
  host.list << "SITE:2";
  host.system = "SITE:1";
  CGeoSelectDlg dialog(host);
  std::optional<NoMoreFiles> noFiles;
  ScreenDriver driver;
  driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
    screen.Tap("Edit List");
    Pick(Combo(screen, 0), "UTM83-11");
    driver.Expect("CPrompt", [&](Screen& prompt) {
      noFiles.reset();
      EXPECT_TRUE(prompt.Message().startsWith(QSprintf(text::SystemNotDeleted, "SITE:1", "")))
          << prompt.Message().toStdString();
      EXPECT_GT(prompt.Message().size(), QSprintf(text::SystemNotDeleted, "SITE:1", "").size()) << "with the reason";
      prompt.Tap("OK");
    });
    noFiles.emplace();
    screen.Tap("OK");
  });
  driver.Expect("CGeocsListDlg", [](Screen& screen) {
    screen.Tap("Delete User-Defined");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {}), IdOk);
  noFiles.reset();
  driver.Finish();
  EXPECT_TRUE(SiteStored());
  EXPECT_EQ(host.backups, 0);
  EXPECT_TRUE(host.list.contains("SITE:1")) << host.list.join(',').toStdString();
  EXPECT_EQ(host.system, "UTM83-11");
}

TEST_F(SelectDialog, ASouthOrientedSystemOffersToTurnTheDisplay) {
  CGeoSelectDlg dialog(host);
  ScreenDriver driver;
  driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
    driver.Expect("CPrompt", [](Screen& ask) {
      EXPECT_EQ(ask.Message(), CLoadStr(text::TurnDisplaySouth));
      ask.Tap("No");
    });
    Pick(Combo(screen, 0), "EPSG2053");
    EXPECT_EQ(host.oriented, 0);
    driver.Expect("CPrompt", [](Screen& ask) { ask.Tap("Yes"); });
    Pick(Combo(screen, 0), "EPSG2053");
    EXPECT_EQ(host.oriented, 180);
    driver.Expect("CPrompt", [](Screen& ask) {
      EXPECT_EQ(ask.Message(), CLoadStr(text::TurnDisplayNorth));
      ask.Tap("Yes");
    });
    Pick(Combo(screen, 0), "UTM83-11");
    EXPECT_EQ(host.oriented, 0);
    screen.Tap("Cancel");
  });
  dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {});
  driver.Finish();
  EXPECT_EQ(host.saves, 2);
}

TEST_F(SelectDialog, APromptIsShownFirstAndAChoiceThatFailsKeepsTheDialogOpen) {
  QFile bad(Mapping() + "/bad.byn");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a geoid");
  bad.close();
  host.system = "UTM83-11";
  host.model = "socal.bin";
  QString error;
  ASSERT_TRUE(host.position.SetProjection(host.system, host.model, error));
  CGeoSelectDlg dialog(host);
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& info) {
    EXPECT_EQ(info.Message(), "The old system failed.");
    info.Tap("OK");
  });
  driver.Expect("CGeoSelectDlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Buttons(), (QStringList{"Details", "OK", "Save as Default", "Edit List"}));
    driver.Expect("CPrompt", [](Screen& info) {
      EXPECT_EQ(info.Message(), CLoadStr(text::SystemDefaultsSaved));
      info.Tap("OK");
    });
    screen.Tap("Save as Default");
    EXPECT_TRUE(screen.Dialog().isVisible());
    EXPECT_EQ(host.defaultModel, "socal.bin");
    // Another system with a model that does not load.
    Pick(Combo(screen, 0), "SITE:1");
    Pick(Combo(screen, 1), "bad.byn");
    driver.Expect("CPrompt", [](Screen& message) {
      EXPECT_TRUE(message.Message().contains("bad.byn"));
      message.Tap("OK");
    });
    screen.Tap("OK");
    EXPECT_TRUE(host.records.isEmpty());
    EXPECT_EQ(host.model, "socal.bin");
    EXPECT_EQ(host.position.CoordSys(), "UTM83-11") << "positions go on in the system set up before";
    EXPECT_EQ(host.position.VerticalModel(), "socal.bin");
    double north = 0, east = 0, elevation = 0;
    EXPECT_EQ(host.position.GeodeticToGrid(34, -117, 100, &north, &east, &elevation), 1);
    EXPECT_NEAR(east, 500000, 1e-3) << "still on UTM zone 11";
    EXPECT_NEAR(elevation, 100 - FixtureSeparation(34, -117), 1e-6) << "still through the old geoid";
    Pick(Combo(screen, 0), "UTM83-11");
    Pick(Combo(screen, 1), "socal.bin");
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModalWithPrompt(CGeoSelectDlg::kPrompt, "The old system failed."), IdOk);
  driver.Finish();
  EXPECT_EQ(host.records.size(), 1);
}
