// The program's entry point.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenterlode"));
  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("Quenterlode"));
  frame.resize(1024, 640);
  frame.show();
  return QApplication::exec();
}
