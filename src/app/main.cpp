// The program's entry point.

#include "app/application.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenterlode"));
  CQuenterlodeApp app;
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  QApplication::exec();
  return app.ExitInstance();
}
