// The measurement options travel between the settings file and the measurement controller.

#include "app/application.h"

#include "measure/survey_controller.h"
#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

/// Runs `work` on a program started on `home` (its start-up screens never run) and closed again.
template <typename Work>
void WithProgram(const QTemporaryDir& home, Work work) {
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  {
    CQuenterlodeApp app;
    ASSERT_TRUE(app.InitInstance());
    work(app);
    app.CloseApplication();
    app.ExitInstance();
  }
  qunsetenv("QUENTERLODE_HOME");
}

}  // namespace

TEST(MeasureOptions, AFreshFolderMeasuresTheSecondWayAndTheStoredOptionsReachTheController) {
  QTemporaryDir home;
  WithProgram(home, [](CQuenterlodeApp& app) {
    CSurveyController& controller = *app.GetSurveyController();
    EXPECT_EQ(controller.defaultMeasureMode, kDefaultMeasureModeSecond);
    EXPECT_EQ(controller.quickMeasure, 0);
    EXPECT_EQ(controller.traverseReciprocate, 0);
    ASSERT_TRUE(app.SaveSettings());
  });
  IniFile written;
  ASSERT_EQ(written.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
  EXPECT_EQ(written.GetItemIntValue("SETTINGS", "DefaultMeasureMode"), 2);

  // Changed on the controller, the options are written on saving and come back on the next start.
  WithProgram(home, [](CQuenterlodeApp& app) {
    CSurveyController& controller = *app.GetSurveyController();
    controller.defaultMeasureMode = kDefaultMeasureModeFirst;
    controller.quickMeasure = 1;
    controller.traverseReciprocate = 1;
    ASSERT_TRUE(app.SaveSettings());
  });
  WithProgram(home, [](CQuenterlodeApp& app) {
    CSurveyController& controller = *app.GetSurveyController();
    EXPECT_EQ(controller.defaultMeasureMode, kDefaultMeasureModeFirst);
    EXPECT_EQ(controller.quickMeasure, 1);
    EXPECT_EQ(controller.traverseReciprocate, 1);
  });
}
