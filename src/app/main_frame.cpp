#include "app/main_frame.h"

#include "app/texts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(CLoadStr(text::ProgramTitle));
  setMinimumSize(320, 240);
  // 1024 x 640, or the whole of a smaller screen.
  QSize size(1024, 640);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
  resize(size);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_closeAllowed) {
    event->accept();
    return;
  }
  event->ignore();
  emit CloseRequested();
}
