#include "data/ui/note_dialog.h"

#include "data/point_files.h"

#include "platform/widgets/button.h"
#include "support/screen_driver.h"
#include "ui/application.h"
#include "ui/edit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// A microphone that gives nothing and a speaker that plays at once.
class QuietDevices : public ISoundDevices {
 public:
  bool StartInput(const WaveHeader&, std::function<void(const QByteArray&)>, QString&) override { return true; }
  void StopInput() override {}
  bool StartOutput(const WaveHeader&, QIODevice*, std::function<void()>, QString&) override { return true; }
  void StopOutput() override {}
};

/// The frame as the note screen sees it: it records how the full-screen state is switched.
class ScreenApp : public CZUZezeApp {
 public:
  class Frame : public CZUZezeMainFrame {
   public:
    QWidget* Window() override { return &window; }
    void SetFullScreen(bool on) override { states.push_back(on ? "full" : "windowed"); }
    void ReapplyFullScreen() override { states.push_back("restored"); }
    QWidget window;
    std::vector<std::string> states;
  } frame;
  CZUZezeMainFrame* GetMainFrame() override { return &frame; }
};

struct Notes : testing::Test {
  QTemporaryDir project;
  QTemporaryDir program;
  Pnt point;
  void SetUp() override {
    point.name = "105 east";
    point.note = "fence";
  }
  std::unique_ptr<CNoteDlg> Dialog() {
    auto dialog =
        std::make_unique<CNoteDlg>(project.path(), program.path(), "Quenterlode", std::make_unique<QuietDevices>());
    dialog->SetPoint(point);
    return dialog;
  }
  /// A camera program that writes its three arguments into the photo it leaves in the folder.
  void InstallCamera() {
    QFile camera(program.filePath("Camera"));
    ASSERT_TRUE(camera.open(QIODevice::WriteOnly));
    camera.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$2/$3\"\n");
    camera.close();
    camera.setPermissions(camera.permissions() | QFileDevice::ExeOwner);
  }
};

TEST_F(Notes, TheCameraGetsThreeArgumentsAndThePhotoButtonsFollowTheFile) {
  InstallCamera();
  ScreenApp app;
  app.frame.window.resize(480, 640);
  SetApp(&app);
  auto dialog = Dialog();
  ScreenDriver driver;
  driver.Expect("Note: 105 east", [&](Screen& screen) {
    EXPECT_TRUE(dialog->Button(CNoteDlg::kPhoto)->isEnabled());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kDeletePhoto)->isEnabled());
    dialog->OnCommand(CNoteDlg::kPhoto);
    EXPECT_FALSE(dialog->Button(CNoteDlg::kPhoto)->isEnabled());
    EXPECT_TRUE(dialog->Button(CNoteDlg::kDeletePhoto)->isEnabled());
    screen.Tap("Cancel");
  });
  driver.Expect("Note: 105 east", [&](Screen&) {  // shown again when the camera program has ended
    const std::vector<std::string> around{"windowed", "full", "restored"};
    EXPECT_TRUE(std::search(app.frame.states.begin(), app.frame.states.end(), around.begin(), around.end()) !=
                app.frame.states.end());
  });
  dialog->DoModal();
  driver.Finish();
  dialog.reset();
  SetApp(nullptr);
  QFile photo(project.filePath("105 east.jpg"));
  ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
  EXPECT_EQ(photo.readAll(), "Quenterlode Camera\n" + project.path().toUtf8() + "\n105 east.jpg\n");
}

TEST_F(Notes, NoCameraHidesThePhotoButtonsAndANameCantLeaveTheFolder) {
  point.name = "../A/1";
  auto dialog = Dialog();
  ScreenDriver driver;
  driver.Expect("CNoteDlg", [&](Screen& screen) {
    EXPECT_FALSE(dialog->Button(CNoteDlg::kPhoto)->isVisible());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kDeletePhoto)->isVisible());
    screen.Tap("Cancel");
  });
  dialog->DoModal();
  driver.Finish();
  EXPECT_EQ(dialog->PhotoPath(), project.filePath("..%2FA%2F1.jpg"));
  EXPECT_EQ(dialog->Sound().Path(), project.filePath("Voice_..%2FA%2F1.wav"));
  // "%" is written as its code too, so that no two names share a photo; blanks and points stay.
  EXPECT_EQ(PointPhotoPath(project.path(), "A%1 b.c"), project.filePath("A%251 b.c.jpg"));
  EXPECT_EQ(PointVoiceNotePath(project.path(), "tab\tend"), project.filePath("Voice_tab%09end.wav"));
}

TEST_F(Notes, RecordingLocksPlayAndDeleteAndAVoiceNoteMustBeDeletedBeforeANewOne) {
  auto dialog = Dialog();
  ScreenDriver driver;
  driver.Expect("CNoteDlg", [&](Screen& screen) {
    EXPECT_TRUE(dialog->Button(CNoteDlg::kRecord)->isEnabled());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kPlay)->isEnabled());
    dialog->OnCommand(CNoteDlg::kRecord);
    EXPECT_TRUE(dialog->Sound().IsRecording());
    EXPECT_TRUE(dialog->Button(CNoteDlg::kStop)->isEnabled());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kPlay)->isEnabled());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kDeleteVoice)->isEnabled());
    dialog->OnCommand(CNoteDlg::kStop);
    EXPECT_FALSE(dialog->Button(CNoteDlg::kRecord)->isEnabled());
    EXPECT_TRUE(dialog->Button(CNoteDlg::kPlay)->isEnabled());
    EXPECT_TRUE(dialog->Button(CNoteDlg::kDeleteVoice)->isEnabled());
    screen.Tap("Cancel");
  });
  dialog->DoModal();
  driver.Finish();
  const QString voice = project.filePath("Voice_105 east.wav");
  EXPECT_TRUE(QFile::exists(voice));  // Cancel keeps it

  auto again = Dialog();
  driver.Expect("CNoteDlg", [&](Screen& screen) {
    EXPECT_FALSE(again->Button(CNoteDlg::kRecord)->isEnabled());
    again->OnCommand(CNoteDlg::kDeleteVoice);
    EXPECT_TRUE(again->Button(CNoteDlg::kRecord)->isEnabled());
    screen.Tap("Cancel");
  });
  driver.Expect("Voice Note", [](Screen& screen) { screen.Tap("Yes"); });
  again->DoModal();
  driver.Finish();
  EXPECT_FALSE(QFile::exists(voice));
}

TEST_F(Notes, AVoiceNoteThatCantBeRecordedIsTold) {
  auto dialog = Dialog();
  const QString voice = dialog->Sound().Path();
  ASSERT_TRUE(QDir().mkpath(voice));  // a folder where the file should be: nothing can be written there
  ScreenDriver driver;
  driver.Expect("CNoteDlg", [&](Screen& screen) {
    dialog->OnCommand(CNoteDlg::kRecord);
    EXPECT_FALSE(dialog->Sound().IsRecording());
    EXPECT_FALSE(dialog->Button(CNoteDlg::kRecord)->isChecked());
    screen.Tap("Cancel");
  });
  driver.Expect("Record Voice Note", [&](Screen& screen) {
    EXPECT_TRUE(screen.Message().contains(voice));
    screen.Tap("OK");
  });
  dialog->DoModal();
  driver.Finish();
}

TEST_F(Notes, TheNoteIsCutWhenLeftAndKeptForTheNextPointsOnRequest) {
  bool keep = false;
  QString kept;
  ScreenDriver driver;
  driver.Expect("CNoteDlg", [](Screen& screen) {
    screen.Type("Note", QString(40, 'x'));
    EXPECT_EQ(screen.Read("Note"), QString(31, 'x'));
    screen.Check("Keep the note for the next points", true);
    screen.Tap("OK");
  });
  ASSERT_TRUE(RunNoteDialog(point, keep, kept, project.path(), program.path(), "Quenterlode"));
  driver.Finish();
  EXPECT_EQ(point.note, QString(31, 'x'));
  EXPECT_TRUE(keep);
  EXPECT_EQ(kept, point.note);

  driver.Expect("CNoteDlg", [](Screen& screen) {
    screen.Type("Note", "gate");
    screen.Tap("Cancel");
  });
  EXPECT_FALSE(RunNoteDialog(point, keep, kept, project.path(), program.path(), "Quenterlode"));
  driver.Finish();
  EXPECT_EQ(point.note, QString(31, 'x'));
}

}  // namespace
