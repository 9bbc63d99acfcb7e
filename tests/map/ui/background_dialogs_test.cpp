#include "map/ui/background_dialogs.h"
#include "map/ui/dxf_export_dialog.h"
#include "map/ui/texts.h"
#include "support/design_on_map.h"
#include "support/screen_driver.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

struct NoData : EmptyExportSource {
  [[nodiscard]] int PointCount() const override { return 1; }
  void VisitPoints(const std::function<void(const Pnt&)>& visit) const override {
    Pnt p;
    p.name = "1";
    p.easting = 100;
    p.northing = 200;
    p.elevation = 10;
    visit(p);
  }
  [[nodiscard]] int CurveResolution() const override { return 4; }
};

struct NoLayers : IDxfLayers {
  [[nodiscard]] scene::Key LayerSegment(const QString&) const override { return scene::kNoKey; }
  scene::Key AddLayer(const QString&, const QString&) override { return scene::kNoKey; }
  void SetLayerVisible(const QString&, bool) override {}
  void BeginRead() override {}
  void DiscardRead() override {}
};

// The DXF export dialog on an empty map, keeping a text height of 0.2: it counts the file choices and answers
// them with `file`.
struct ExportOfNothing {
  explicit ExportOfNothing(QString file = {}) {
    dialog.chooseFile = [this, file] {
      ++chosen;
      return file;
    };
  }
  NoLayers layers;
  QLMDxf writer{layers};
  NoData source;
  DxfExportOptions settings = [] {
    DxfExportOptions options;
    options.textHeight = 0.2;
    return options;
  }();
  int chosen = 0;
  CDlgExportDXF dialog{settings, writer, source, [] {}};
};

}  // namespace

TEST(BackgroundDialogs, TheDrawingsOptionChangesOnlyOnOk) {
  RecTree record;
  record.kind = RecKind::DxfFile;
  record.label = "plan.dxf";
  for (const char* button : {"Cancel", "OK"}) {
    ScreenDriver driver;
    driver.Expect("CBackGndDXFDlg", [&](Screen& screen) {
      screen.Check(CLoadStr(text::DxfShowTexts), false);
      screen.Tap(button);
    });
    CBackGndDXFDlg dialog;
    dialog.DoModal(record);
    driver.Finish();
    EXPECT_EQ(record.option, QString(button) == "OK" ? 0 : 1) << button;
  }
}

TEST(BackgroundDialogs, ThePicturesValueMustLieFrom0To100) {
  RecTree record;
  record.kind = RecKind::Image;
  record.label = "aerial.jpg";
  record.width = 1024;
  record.height = 768;
  record.upperLeft.easting = 1000;
  record.upperLeft.northing = 2000;
  record.lowerRight.easting = 1200;
  record.lowerRight.northing = 1900;
  record.value = 40;
  const auto format = [](double v) { return QString::number(v, 'f', 3) + " m"; };
  {
    ScreenDriver driver;
    // An emptied value is no value, not 0, which is a value of its own.
    driver.Expect("CBackGndImageDlg", [&](Screen& screen) {
      for (const char* typed : {"", "101"}) {
        qobject_cast<QLineEdit*>(screen.Focus(CLoadStr(text::ImageValue)))->clear();
        screen.TypeHere(typed);
        screen.Tap("OK");
        EXPECT_TRUE(screen.Dialog().isVisible()) << typed;
        EXPECT_EQ(record.value, 40) << typed;
      }
      screen.Type(CLoadStr(text::ImageValue), "0");
      screen.Tap("OK");
    });
    for (int told = 0; told < 2; ++told)
      driver.Expect("CPrompt", [](Screen& prompt) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::ImageValueRange));
        prompt.Tap("OK");
      });
    CBackGndImageDlg dialog(format);
    EXPECT_EQ(dialog.DoModal(record), IdOk);
    driver.Finish();
    EXPECT_EQ(dialog.SizeText(), "1024 x 768");
    EXPECT_EQ(dialog.CornerTexts(), (std::array<QString, 4>{"2000.000 m", "1000.000 m", "1200.000 m", "1900.000 m"}));
    EXPECT_EQ(record.value, 0);
  }
  ScreenDriver driver;
  driver.Expect("CBackGndImageDlg", [&](Screen& screen) {
    screen.Type(CLoadStr(text::ImageValue), "100");
    screen.Tap("OK");
  });
  CBackGndImageDlg dialog(format);
  dialog.DoModal(record);
  driver.Finish();
  EXPECT_EQ(record.value, 100);
  // The spin buttons step by one and stop at the ends of the range.
  CBackGndImageDlg spun(format);
  ScreenDriver spin;
  spin.Expect("CBackGndImageDlg", [&](Screen& screen) {
    auto* up = screen.Dialog().findChild<QToolButton*>("valueUp");
    auto* down = screen.Dialog().findChild<QToolButton*>("valueDown");
    ASSERT_TRUE(up && down);
    const auto shown = [&] { return spun.ValueField()->text(); };
    up->click();
    EXPECT_EQ(shown(), "100");
    screen.Type(CLoadStr(text::ImageValue), "1");
    down->click();
    down->click();
    EXPECT_EQ(shown(), "0");
    up->click();
    up->click();
    EXPECT_EQ(shown(), "2");
    screen.Tap("Cancel");
  });
  spun.DoModal(record);
  spin.Finish();
  EXPECT_EQ(record.value, 100) << "Cancel keeps the value";
}

TEST(DxfExportDialog, EnablesTheLabelsWithThePointsAndAFailureIsNotTakenForSuccess) {
  QTemporaryDir dir;
  NoLayers layers;
  QLMDxf writer(layers);
  NoData source;
  DxfExportOptions settings;
  int saved = 0;
  const struct {
    QString path;
    QString message;
  } runs[] = {{dir.filePath("out.dxf"), QString()}, {dir.filePath("missing/out.dxf"), CLoadStr(text::DxfExportFailed)}};
  for (const auto& run : runs) {
    CDlgExportDXF dialog(settings, writer, source, [&] { ++saved; });
    dialog.chooseFile = [&] { return run.path; };
    ScreenDriver driver;
    driver.Expect("CDlgExportDXF", [&](Screen& screen) {
      screen.Check(CLoadStr(text::DxfExportPoints), false);
      EXPECT_FALSE(dialog.Box(CDlgExportDXF::kNames)->isEnabled());
      EXPECT_FALSE(dialog.Field(CDlgExportDXF::kTextHeight)->isEnabled());
      screen.Check(CLoadStr(text::DxfExportPoints), true);
      screen.Check(CLoadStr(text::DxfExportNames), true);
      EXPECT_TRUE(dialog.Field(CDlgExportDXF::kNameLayer)->isEnabled());
      EXPECT_FALSE(dialog.Field(CDlgExportDXF::kNoteLayer)->isEnabled());
      EXPECT_TRUE(dialog.Field(CDlgExportDXF::kTextHeight)->isEnabled());
      screen.Type(CLoadStr(text::DxfExportTextHeight), "0.5m");
      screen.Tap(CLoadStr(text::DxfExportOk));
      // A file not written is not taken for success: the screen stays for another try.
      EXPECT_EQ(screen.Dialog().isVisible(), !run.message.isEmpty());
      if (screen.Dialog().isVisible()) screen.Tap("Cancel");
    });
    driver.Expect("CPrompt", [&](Screen& prompt) {
      if (!run.message.isEmpty()) {
        EXPECT_EQ(prompt.Message(), run.message);
      }
      prompt.Tap("OK");
    });
    dialog.DoModal();
    driver.Finish();
    EXPECT_TRUE(settings.id);
    EXPECT_DOUBLE_EQ(settings.textHeight, 0.5);
  }
  EXPECT_EQ(saved, 2);
  QFile file(dir.filePath("out.dxf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(" 0\nTEXT\n 1\n1\n 8\nPNT_ID\n"));
  EXPECT_EQ(DxfTextHeightOf("h=1.25 m"), 1.25);
}

TEST(DxfExportDialog, ATextHeightThatDoesNotReadIsToldBeforeAFileIsChosen) {
  ExportOfNothing run;
  CDlgExportDXF& dialog = run.dialog;
  const int& chosen = run.chosen;
  // A comma, an exponent or a letter inside the number would join digits that were typed apart.
  for (const char* typed : {"2.5.", "abc", "0", "-1", "2,5", "1e999", "1.5e2", "1 5", "h=1.2m5"})
    EXPECT_EQ(DxfTextHeightOf(QString::fromLatin1(typed)), std::nullopt) << typed;
  ScreenDriver driver;
  driver.Expect("CDlgExportDXF", [&](Screen& screen) {
    screen.Check(CLoadStr(text::DxfExportPoints), true);
    screen.Check(CLoadStr(text::DxfExportNames), true);
    screen.Type(CLoadStr(text::DxfExportTextHeight), "2.5.");
    screen.Tap(CLoadStr(text::DxfExportOk));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(chosen, 0) << "the export went on with the digits before the second point";
    screen.Tap("Cancel");
  });
  driver.Expect("CPrompt", [](Screen& prompt) {
    EXPECT_EQ(prompt.Message(), CLoadStr(text::DxfExportTextHeightInvalid));
    prompt.Tap("OK");
  });
  dialog.DoModal();
  driver.Finish();
  EXPECT_DOUBLE_EQ(run.settings.textHeight, 0.2);
}

// A text height mistyped or emptied holds through another label chosen and OK: the message, the text kept, the
// focus in the field, no file chosen. Left in a field that the last label taken away has put out of use, the
// height does not read and the file gets the height kept, never the digits before the second point.
TEST(DxfExportDialog, AMistypedOrEmptiedTextHeightHoldsOrGivesTheHeightKept) {
  struct Case {
    QString typed;
    const char* then;  ///< the label box ticked or cleared before OK, or none
    bool on;
  };
  const Case cases[] = {
      {"", nullptr, false}, {"2.5.", nullptr, false}, {"2.5.", "Elevations", true}, {"2.5.", "Names", false}};
  for (const Case& c : cases) {
    const std::string name = '"' + c.typed.toStdString() + "\" then " + (c.then ? c.then : "OK");
    QTemporaryDir dir;
    ExportOfNothing run(dir.filePath("out.dxf"));
    CDlgExportDXF& dialog = run.dialog;
    const int& chosen = run.chosen;
    const bool inUse = !c.then || c.on;
    ScreenDriver driver;
    driver.Expect("CDlgExportDXF", [&](Screen& screen) {
      screen.Check(CLoadStr(text::DxfExportPoints), true);
      screen.Check(CLoadStr(text::DxfExportNames), true);
      qobject_cast<QLineEdit*>(screen.Focus(CLoadStr(text::DxfExportTextHeight)))->clear();
      screen.TypeHere(c.typed);
      if (c.then)
        screen.Check(CLoadStr(QString(c.then) == "Names" ? text::DxfExportNames : text::DxfExportElevations), c.on);
      screen.Tap(CLoadStr(text::DxfExportOk));
      if (!inUse) return;
      EXPECT_TRUE(dialog.isVisible()) << name;
      EXPECT_EQ(chosen, 0) << name;
      EXPECT_EQ(dialog.Field(CDlgExportDXF::kTextHeight)->text(), c.typed) << name;
      // The field takes the focus as the dialog comes back from the message.
      EXPECT_EQ(dialog.focusWidget(), dialog.Field(CDlgExportDXF::kTextHeight)) << name;
      screen.Tap("Cancel");
    });
    driver.Expect("CPrompt", [&](Screen& prompt) {
      if (inUse) {
        EXPECT_EQ(prompt.Message(), CLoadStr(text::DxfExportTextHeightInvalid)) << name;
      }
      prompt.Tap("OK");
    });
    dialog.DoModal();
    driver.Finish();
    EXPECT_DOUBLE_EQ(run.settings.textHeight, 0.2) << name;
    if (inUse) continue;
    EXPECT_EQ(chosen, 1) << name;
    QFile file(dir.filePath("out.dxf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("$PDSIZE\n 40\n0.200000\n")) << name << ": " << written.left(80).toStdString();
  }
}

// The labels and the point size in the file are the height that the dialog read and keeps for next time.
TEST(DxfExportDialog, TheFileHasTheTextHeightTheDialogRead) {
  QTemporaryDir dir;
  NoLayers layers;
  QLMDxf writer(layers);
  NoData source;
  DxfExportOptions settings;
  CDlgExportDXF dialog(settings, writer, source, [] {});
  dialog.chooseFile = [&] { return dir.filePath("labels.dxf"); };
  ScreenDriver driver;
  driver
      .Expect("CDlgExportDXF",
              [&](Screen& screen) {
                screen.Check(CLoadStr(text::DxfExportPoints), true);
                screen.Check(CLoadStr(text::DxfExportNames), true);
                screen.Type(CLoadStr(text::DxfExportTextHeight), "h=1.25 m");
                screen.Tap(CLoadStr(text::DxfExportOk));
              })
      .Expect("CPrompt", [](Screen& prompt) { prompt.Tap("OK"); });
  dialog.DoModal();
  driver.Finish();
  EXPECT_DOUBLE_EQ(settings.textHeight, 1.25);
  QFile file(dir.filePath("labels.dxf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("$PDSIZE\n 40\n1.25\n")) << "the file had the default 0.2";
}
