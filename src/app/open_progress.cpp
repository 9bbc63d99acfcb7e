#include "app/open_progress.h"

#include "platform/widgets/button.h"
#include "platform/widgets/progress_window.h"

#include <QCoreApplication>
#include <QEventLoop>

OpenProgress::OpenProgress(const QString& title, QWidget* parent)
    : m_window(std::make_unique<CProgressWnd>(title, parent)) {
  for (CBtn* button : m_window->findChildren<CBtn*>()) button->hide();
  m_window->show();
  Paint();
}

OpenProgress::~OpenProgress() { m_window->hide(); }

void OpenProgress::SetText(const QString& text) {
  m_window->SetText(text);
  Paint();
}

void OpenProgress::SetFraction(double done) {
  m_window->SetFraction(done);
  Paint();
}

void OpenProgress::Paint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
