// The measurement options travel between the settings file and the measurement controller.

#include "app/application.h"

#include "measure/survey_controller.h"
#include "platform/base/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(MeasureOptions, TheStoredOptionsReachTheControllerAndAreSavedFromIt) {
  QTemporaryDir home;
  {
    QFile file(home.filePath("kelvorn.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SETTINGS]\nStartTips=-1\nDefaultMeasureMode=1\nQuickMeasureMode=1\nTraverseReciprocate=1\n");
  }
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ASSERT_TRUE(app.InitInstance());
  CSurveyController* controller = app.GetSurveyController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->defaultMeasureMode, kDefaultMeasureModeFirst);
  EXPECT_EQ(controller->quickMeasure, 1);
  EXPECT_EQ(controller->traverseReciprocate, 1);

  controller->defaultMeasureMode = kDefaultMeasureModeSecond;
  controller->traverseReciprocate = 0;
  ASSERT_TRUE(app.SaveSettings());
  IniFile written;
  ASSERT_EQ(written.Load(home.filePath("kelvorn.ini")), IniFile::LoadResult::Loaded);
  EXPECT_EQ(written.GetItemIntValue("SETTINGS", "DefaultMeasureMode"), 2);
  EXPECT_EQ(written.GetItemBoolValue("SETTINGS", "QuickMeasureMode"), 1);
  EXPECT_EQ(written.GetItemBoolValue("SETTINGS", "TraverseReciprocate"), 0);
  app.CloseApplication();
  app.ExitInstance();
  qunsetenv("QUENTERLODE_HOME");
}
