#include "data/ui/coordinate_file_progress.h"

#include "platform/widgets/progress_window.h"

#include <QCoreApplication>

CoordinateFileProgress::CoordinateFileProgress(const QString& title, QWidget* parent)
    : m_window(std::make_unique<CProgressWnd>(title, parent)) {
  m_window->setWindowModality(Qt::ApplicationModal);
  m_window->show();
  QCoreApplication::processEvents();
}

CoordinateFileProgress::~CoordinateFileProgress() = default;

void CoordinateFileProgress::SetText(const QString& text) {
  m_window->SetText(text);
  QCoreApplication::processEvents();
}

void CoordinateFileProgress::SetFraction(double done) {
  m_window->SetFraction(done);
  QCoreApplication::processEvents();
}

bool CoordinateFileProgress::IsCancelled() const { return m_window->IsCancelled(); }
