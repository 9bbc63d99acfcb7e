// The main of every test program. It takes the locale from the environment, so that a run under a locale
// with a decimal comma shows any number that is written or read through the user's locale by mistake.
// The user's data folder is a fresh one of the run's own, so that a test that starts the program without a
// program folder of its own neither finds nor leaves anything in the real one.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

#ifdef QZ_WIDGET_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir userData;
  if (!userData.isValid()) return 1;
  qputenv("XDG_DATA_HOME", userData.path().toUtf8());
  testing::InitGoogleTest(&argc, argv);
  TestApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
