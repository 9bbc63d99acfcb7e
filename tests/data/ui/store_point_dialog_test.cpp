#include "data/ui/store_point_dialog.h"

#include "data/raw_file.h"
#include "data/ui/advanced_point_options.h"
#include "landxml/point_texts.h"
#include "platform/widgets/button.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Prompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString& = {}) override { told << message; }
  bool Ask(const QString&, const QString& = {}) override { return true; }
  QStringList told;
};

class Host : public IStorePointHost {
 public:
  QString NextPointName() const override { return next; }
  void SetNextPointName(const QString& stored) override { derivedFrom << stored; }
  QString TopoDescription() const override { return topo; }
  void SetTopoDescription(const QString& description) override { topo = description; }
  PointNameRules NameRules() const override { return rules; }
  void AllowAlphaNumericNames() override { rules.alphaNumeric = true; }
  bool IsAutoLocationOn() const override { return autoLocation; }
  void ReduceShot(const Shot& shot, Pnt& point) override { point.elevation = 100 - shot.targetHeight; }
  double AntennaHeight() const override { return antenna; }
  double ReduceAntennaHeight(int kind) const override { return antenna + (kind == 1 ? 0.1 : 0); }
  void SetAntennaHeight(double metres) override { antenna = metres; }
  void SendAntennaHeight(double metres) override { sent.push_back(metres); }
  LineworkMode GetLineworkMode() const override { return mode; }
  void SetLineworkMode(LineworkMode m) override { mode = m; }
  void AddToActiveFigure(const Pnt& point, LineworkMode) override { figure << point.name; }
  void RedrawFigures() override { ++redraws; }
  QStringList FeatureCodes() const override { return {"BLD", "CLF", "EP"}; }

  QString next = "7";
  QString topo = "EP";
  PointNameRules rules;
  bool autoLocation = false;
  double antenna = 1.8;
  std::vector<double> sent;
  LineworkMode mode = LineworkMode::None;
  QStringList figure, derivedFrom;
  int redraws = 0;
};

struct StoreDialog : testing::Test {
  QTemporaryDir folder;
  Prompt prompt;
  IPointStoreHost storeHost;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, &storeHost, &raw};
  CSurveyUtility units;
  Host host;
  ScreenDriver driver;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, units, prompt));
    units.SetDistancePrecision(3, false);
  }
  void Put(Pnt point) { ASSERT_EQ(store.StorePoint(&point, 0, 1, 6, 12, 0, 1, 0, 0, 1), 1); }
  /// Empties the dialog's description field and types `typed` into it, key by key; the field.
  static CEditEx* TypeDescription(CDlgEditPnts& dialog, const char* typed) {
    CEditEx* field = dialog.DescriptionField();
    field->clear();
    QTest::keyClicks(field, typed);
    return field;
  }
  Pnt StoredRecord(const QString& name) {
    Pnt point;
    store.FindPoint(name)->GetPnt(&point);
    return point;
  }
};

}  // namespace

TEST_F(StoreDialog, NullRecordReturnsCancelAndShowsNothing) {
  CDlgEditPnts dialog(store, units, host);
  EXPECT_EQ(dialog.DoModalStore(nullptr, store_flag::RoleEntered), IdCancel);
  driver.Finish();
}

TEST_F(StoreDialog, NewPointTakesTheNextNameAndTopoCodeAndIsStoredWithItsRole) {
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("ignored", 5000, 1000, 100);
  driver.Expect("Store Point", [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Name"), "7");
    EXPECT_EQ(screen.Read("Code"), "EP");
    EXPECT_TRUE(dialog.AxisField(0)->isReadOnly()) << "a computed point's coordinates are not typed";
    screen.Tap("Store");
  });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleComputed | store_flag::RoleEntered), IdOk);
  driver.Finish();
  EXPECT_EQ(point.name, "7");
  EXPECT_EQ(point.northing, 5000);
  EXPECT_EQ(point.source, PntSource::MainGroup);
  ASSERT_NE(store.FindPoint("7"), nullptr);
  EXPECT_EQ(store.FindPoint("7")->getRole(), 4) << "the first role bit wins";
  EXPECT_EQ(dialog.StoredCount(), 1);
  EXPECT_EQ(host.derivedFrom, QStringList{"7"});
}

TEST_F(StoreDialog, EmptyTitleNamesANewOrAStoredPoint) {
  Put(Record("12", 10, 20, 30));
  CDlgEditPnts dialog(store, units, host);
  Pnt stored = StoredRecord("12");
  driver.Expect("Edit Point", [&](Screen& screen) {
    EXPECT_TRUE(dialog.NameField()->isReadOnly()) << "a stored point keeps its name";
    EXPECT_FALSE(dialog.Button(CDlgEditPnts::kLine)->isVisible());
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModalStore(&stored, 0), IdCancel);
  driver.Finish();
}

TEST_F(StoreDialog, CoincidenceIsOneMillimetreWhateverTheUnit) {
  Put(Record("1", 5000, 1000, 100));
  // Yes takes the stored point without showing the dialog.
  {
    CDlgEditPnts dialog(store, units, host);
    Pnt near = Record("", 5000.0009, 1000, 100);
    driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
    EXPECT_EQ(dialog.DoModalStore(&near, store_flag::CoincidenceCheck | store_flag::RoleMeasured), IdOk);
    driver.Finish();
    EXPECT_EQ(near.name, "1");
    EXPECT_EQ(dialog.StoredCount(), 0);
  }
  // 1.1 mm away in feet is not offered: the dialog opens directly.
  units.SetDistanceUnit(units::kFootIntl, false);
  CDlgEditPnts dialog(store, units, host);
  const double feet = 1 / 0.3048;
  Pnt far = Record("", 5000 * feet, 1000 * feet + 0.0011 * feet, 100);
  Put(Record("2", 5000 * feet, 1000 * feet, 100));
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_EQ(dialog.DoModalStore(&far, store_flag::CoincidenceCheck | store_flag::RoleMeasured), IdCancel);
  driver.Finish();
}

TEST_F(StoreDialog, NameChecks) {
  host.rules = {false, 10, 250};
  struct Case {
    QString name;
    QString message;  // empty: accepted
  } cases[] = {{"251", "outside the range 10 to 250"}, {"9", "outside the range 10 to 250"}, {"12", ""}};
  for (const Case& entry : cases) {
    CDlgEditPnts dialog(store, units, host);
    Pnt point = Record(entry.name, 1, 2, 3);
    driver.Expect("Store Point", [&](Screen& screen) {
      screen.Type("Name", entry.name);
      screen.Tap("Store");
      if (!entry.message.isEmpty()) screen.Tap("Cancel");
    });
    if (!entry.message.isEmpty())
      driver.Expect("CPrompt", [&](Screen& screen) {
        EXPECT_TRUE(screen.Message().contains(entry.message)) << screen.Message().toStdString();
        screen.Tap("OK");
      });
    const int result = dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName);
    driver.Finish();
    EXPECT_EQ(result, entry.message.isEmpty() ? IdOk : IdCancel) << entry.name.toStdString();
  }
}

TEST_F(StoreDialog, ALetterNameOffersToAllowLettersButStaysRefused) {
  host.rules = {false, 1, 999999};
  store.SetNameRules(host.rules);
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("A1", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    screen.Tap("Store");
    screen.Tap("Cancel");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    screen.Check("Allow names with letters", true);
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdCancel);
  driver.Finish();
  EXPECT_TRUE(host.rules.alphaNumeric);
  EXPECT_EQ(store.FindPoint("A1"), nullptr);
}

TEST_F(StoreDialog, BlankAtTheEndsIsRefusedButNotInside) {
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("A 1 ", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    screen.Tap("Store");
    dialog.NameField()->setText("A 1");
    screen.Tap("Store");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("begin or end with a blank"));
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
  driver.Finish();
  EXPECT_NE(store.FindPoint("A 1"), nullptr);
}

TEST_F(StoreDialog, ExistingNameIsRenamedToAFreeOneOrOverwritten) {
  Put(Record("20", 1, 1, 1));
  Put(Record("21", 2, 2, 2));
  {
    CDlgEditPnts dialog(store, units, host);
    Pnt point = Record("20", 5, 5, 5);
    driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
    driver.Expect("CPrompt", [](Screen& screen) {
      EXPECT_TRUE(screen.Message().contains("22")) << screen.Message().toStdString();
      screen.Tap("Use free name");
    });
    EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
    driver.Finish();
    EXPECT_EQ(point.name, "22");
    EXPECT_EQ(StoredRecord("20").northing, 1);
    EXPECT_EQ(dialog.StoredCount(), 1);
  }
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("20", 6, 6, 6);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Overwrite"); });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
  driver.Finish();
  EXPECT_EQ(StoredRecord("20").northing, 6);
  EXPECT_EQ(dialog.StoredCount(), 0) << "an overwrite is not counted";
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(StoreDialog, CoordinatesEditableOnlyForEnteredOrRolelessPoints) {
  struct Case {
    int flags;
    bool editable;
  } cases[] = {{store_flag::RoleMeasured, false},
               {store_flag::RoleEntered, true},
               {0, true},
               {store_flag::RoleEntered | store_flag::CoordinatesReadOnly, false},
               {store_flag::ViewOnly, false}};
  for (const Case& entry : cases) {
    CDlgEditPnts dialog(store, units, host);
    Pnt point = Record("30", 1, 2, 3);
    driver.Expect("Store Point", [&](Screen& screen) {
      EXPECT_EQ(!dialog.AxisField(0)->isReadOnly(), entry.editable) << entry.flags;
      screen.Dialog().CancelButton()->click();
    });
    dialog.DoModalStore(&point, entry.flags | store_flag::KeepName);
    driver.Finish();
  }
}

TEST_F(StoreDialog, TargetHeightRecomputesWhileTypingAndTheShotKeepsItAfterCancel) {
  Shot shot{90, 90, 100, 1.5};
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("40", 1, 2, 98.5);
  driver.Expect("Store Point", [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Target height"), "1.500m");
    QTest::mouseClick(dialog.HeightField(), Qt::LeftButton);
    dialog.HeightField()->selectAll();
    QTest::keyClicks(dialog.HeightField(), "2");
    EXPECT_EQ(screen.Read("Elevation"), "98.000m") << "recomputed at the keystroke";
    QTest::keyClicks(dialog.HeightField(), "+");  // a bad expression says nothing while typing
    EXPECT_EQ(dialog.HeightField()->text(), "2+");
    dialog.HeightField()->setText("2");
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, &shot), IdCancel);
  driver.Finish();
  EXPECT_EQ(shot.targetHeight, 2);
  EXPECT_EQ(point.elevation, 98.5) << "the caller's record is unchanged on cancel";
}

TEST_F(StoreDialog, ATypedValueThatCantBeReadIsToldAndKeepsTheValueBefore) {
  CUserPrompt told;
  units.SetPrompt(&told);
  const auto refused = [&](Screen&) {
    driver.Expect("CPrompt", [](Screen& message) {
      EXPECT_FALSE(message.Message().isEmpty());
      message.Tap("OK");
    });
  };
  {
    CDlgEditPnts dialog(store, units, host);
    Pnt point = Record("BAD", 1000, 2000, 50);
    driver.Expect("Store Point", [&](Screen& screen) {
      for (const char* typed : {"1O00.5", "1000.5x", "abc"}) {
        refused(screen);
        screen.Type("Northing", typed);
        // The text stays for mending, and Store waits for it, telling why again.
        EXPECT_EQ(screen.Read("Northing"), typed);
        refused(screen);
        screen.Tap("Store");
        EXPECT_TRUE(screen.Dialog().isVisible()) << typed;
      }
      screen.Type("Northing", "1000");
      screen.Tap("Store");
    });
    ASSERT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
    driver.Finish();
    EXPECT_EQ(StoredRecord("BAD").northing, 1000);
  }
  Shot shot{90, 90, 100, 1.5};
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("41", 1, 2, 98.5);
  driver.Expect("Store Point", [&](Screen& screen) {
    refused(screen);
    screen.Type("Target height", "abc");
    // The text stays for mending, Store waits for it telling why again, and the elevation made of the height
    // before stands.
    EXPECT_EQ(screen.Read("Target height"), "abc");
    EXPECT_EQ(screen.Read("Elevation"), "98.500m");
    refused(screen);
    screen.Tap("Store");
    EXPECT_TRUE(screen.Dialog().isVisible());
    screen.Type("Target height", "1.5");
    screen.Tap("Store");
  });
  ASSERT_EQ(dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, &shot), IdOk);
  driver.Finish();
  EXPECT_EQ(shot.targetHeight, 1.5);
  EXPECT_EQ(StoredRecord("41").elevation, 98.5);
}

TEST_F(StoreDialog, AutoLocationHidesTheHeight) {
  host.autoLocation = true;
  Shot shot{90, 90, 100, 1.5};
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("41", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    EXPECT_FALSE(dialog.HeightField()->isVisible());
    screen.Tap("Cancel");
  });
  dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, &shot);
  driver.Finish();
}

TEST_F(StoreDialog, TraverseButtonStoresTheShotAsATraversePoint) {
  Shot shot{90, 90, 100, 1.5};
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("42", 1, 2, 3);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Traverse"); });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, &shot), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.IsSideshot(), 0);
  EXPECT_NE(store.FindPoint("42"), nullptr);
}

TEST_F(StoreDialog, AntennaHeightEditMovesTheGnssHeights) {
  GnssHeightRecord gnss{0, 50.0, 48.0};
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("43", 1, 2, 48);
  driver.Expect("Store Point", [&](Screen& screen) {
    EXPECT_EQ(screen.Read("Antenna height"), "1.800m");
    screen.Type("Antenna height", "2.000");
    screen.Tap("Cancel");
  });
  dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, nullptr, &gnss);
  driver.Finish();
  EXPECT_NEAR(gnss.ellipsoidalHeight, 49.8, 1e-9);
  EXPECT_NEAR(gnss.gridElevation, 47.8, 1e-9);
  EXPECT_EQ(host.antenna, 2.0);
  ASSERT_FALSE(host.sent.empty());
  EXPECT_EQ(host.sent.back(), 2.0);
}

TEST_F(StoreDialog, ReturnOnlyAndNameOnlyStoreNothing) {
  struct Case {
    int flags;
    Pnt point;
  } cases[] = {{store_flag::ReturnOnly, Record("bad,name", 1, 2, 3)},
               {store_flag::NameOnly, Record("50", kUndefined, kUndefined, kUndefined)}};
  for (Case& entry : cases) {
    CDlgEditPnts dialog(store, units, host);
    driver.Expect("Store Point", [](Screen& screen) { screen.Dialog().OkButton()->click(); });
    EXPECT_EQ(dialog.DoModalStore(&entry.point, entry.flags | store_flag::KeepName), IdOk);
    driver.Finish();
    EXPECT_EQ(store.GetCount(), 0);
  }
}

TEST_F(StoreDialog, UndefinedCoordinatesAndBadDescriptionsKeepTheDialogOpen) {
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("60", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    screen.Type("Code", "EP,1");
    screen.Tap("Store");
    screen.Type("Code", "EP:1;2");
    screen.Tap("Store");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains("comma"));
    screen.Tap("OK");
  });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
  driver.Finish();
  EXPECT_EQ(host.topo, "EP:1;2");
}

TEST_F(StoreDialog, DescriptionRulesOnOpening) {
  // A new point starts with the kept note (none here), unless its description carries one.
  struct Case {
    QString description, note, code, noteAfter;
  } cases[] = {{CLoadStr(text::NoDescription), "n", "", ""},
               {CLoadStr(text::NoCode), "n", "", ""},
               {"CL", "n", "CL", ""},
               {"CL:left edge", "n", "CL", "left edge"},
               {":only rest", "n", "only rest", ""}};
  for (const Case& entry : cases) {
    CDlgEditPnts dialog(store, units, host);
    Pnt point = Record("70", 1, 2, 3);
    point.description = entry.description;
    point.note = entry.note;
    driver.Expect("Store Point", [&](Screen& screen) {
      EXPECT_EQ(screen.Read("Code"), entry.code) << entry.description.toStdString();
      EXPECT_EQ(dialog.WorkPoint().note, entry.noteAfter) << entry.description.toStdString();
      screen.Tap("Cancel");
    });
    dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName);
    driver.Finish();
  }
}

TEST_F(StoreDialog, TypingCompletesFromTheCodeList) {
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("80", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    CEditEx* field = TypeDescription(dialog, "cl");
    EXPECT_EQ(field->text(), "CLF");
    EXPECT_EQ(field->selectedText(), "F");
    EXPECT_TRUE(dialog.CodeList()->isVisible());
    QTest::keyClick(field, Qt::Key_X);
    EXPECT_EQ(field->text(), "CLX");
    EXPECT_EQ(dialog.CodeList()->currentRow(), -1);
    screen.Tap("Cancel");
  });
  dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName);
  driver.Finish();
}

TEST_F(StoreDialog, MovingThroughTheCodeListWithTheKeysTakesTheCodeChosen) {
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("82", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    CEditEx* field = TypeDescription(dialog, "cl");
    ASSERT_TRUE(dialog.CodeList()->isVisible());
    dialog.CodeList()->setFocus();
    QTest::keyClick(dialog.CodeList(), Qt::Key_Down);
    EXPECT_EQ(field->text(), "EP");
    EXPECT_FALSE(dialog.CodeList()->isVisible());
    screen.Tap("Store");
  });
  ASSERT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
  driver.Finish();
  EXPECT_EQ(StoredRecord("82").description, "EP");
}

TEST_F(StoreDialog, InStakeoutModeTheCodeIsTypedAsItIsWithoutLibraryInTheAxisFieldsSize) {
  class StakeoutHost : public Host {
   public:
    bool IsStakeoutMode() const override { return true; }
  } stakeout;
  CDlgEditPnts dialog(store, units, stakeout);
  Pnt point = Record("81", 1, 2, 3);
  driver.Expect("Store Point", [&](Screen& screen) {
    CEditEx* field = TypeDescription(dialog, "cl");
    EXPECT_EQ(field->text(), "cl");
    EXPECT_FALSE(dialog.CodeList()->isVisible());
    EXPECT_EQ(screen.Button("Codes"), nullptr);
    EXPECT_EQ(field->width(), dialog.AxisField(1)->width());
    EXPECT_EQ(field->x(), dialog.AxisField(1)->x());
    screen.Tap("Cancel");
  });
  dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName);
  driver.Finish();
}

TEST_F(StoreDialog, ArcLineworkAddsThePointAndFallsBackToStraight) {
  host.mode = LineworkMode::Arc;
  CDlgEditPnts dialog(store, units, host);
  Pnt point = Record("90", 1, 2, 3);
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Store"); });
  EXPECT_EQ(dialog.DoModalStore(&point, store_flag::RoleEntered | store_flag::KeepName), IdOk);
  driver.Finish();
  EXPECT_EQ(host.figure, QStringList{"90"});
  EXPECT_EQ(host.mode, LineworkMode::Straight);
  EXPECT_EQ(dialog.PointGeometry(), 2);
}

TEST_F(StoreDialog, KeyedEntryStoresUntilCancelAndWritesEachPoint) {
  CDlgEditPnts dialog(store, units, host);
  host.next = "100";
  driver.Expect("Store Point", [](Screen& screen) {
    screen.Type("Northing", "10");
    screen.Type("Easting", "20");
    screen.Tap("Store");
  });
  driver.Expect("Store Point", [](Screen& screen) { screen.Tap("Cancel"); });
  EXPECT_EQ(dialog.StoreKeyedPoints(&raw), 1);
  driver.Finish();
  EXPECT_NE(store.FindPoint("100"), nullptr);
}

TEST_F(StoreDialog, AdvancedOptionsChangeTheRoleAndPassTheOtherAttributesThrough) {
  Pnt point = Record("95", 1, 2, 3);
  ASSERT_EQ(store.StorePoint(&point, 0, 1, 8, 12, 0, 1, 3, 0, 1), 1);
  Pnt stored = StoredRecord("95");
  CDlgEditPnts dialog(store, units, host);
  driver.Expect("Edit Point", [&](Screen& screen) {
    EXPECT_TRUE(dialog.AxisField(0)->isReadOnly());
    screen.Tap("More");
    EXPECT_FALSE(dialog.AxisField(0)->isReadOnly()) << "an entered point's coordinates may be typed";
    screen.Tap("More");
    screen.Tap("Store");
  });
  driver.Expect("Point Options", [](Screen& screen) {
    auto& page = static_cast<CPntEditAdvanced&>(screen.Dialog());
    EXPECT_EQ(page.RoleList()->currentText(), "Stored while staking");
    EXPECT_EQ(page.RoleList()->count(), 9);
    page.RoleList()->setCurrentIndex(page.RoleList()->findText("Entered"));
    screen.Tap("OK");
  });
  driver.Expect("Point Options", [](Screen& screen) {
    auto& page = static_cast<CPntEditAdvanced&>(screen.Dialog());
    EXPECT_EQ(page.RoleList()->currentText(), "Entered");
    page.RoleList()->setCurrentIndex(0);
    screen.Tap("Cancel");
  });
  EXPECT_EQ(dialog.DoModalStore(&stored, 0), IdOk);
  driver.Finish();
  EXPECT_EQ(dialog.Role(), 6);
  EXPECT_EQ(dialog.DtmAttribute(), 12);
  EXPECT_EQ(dialog.ZoneNumber(), 3);
  EXPECT_EQ(store.FindPoint("95")->getRole(), 6);
}
