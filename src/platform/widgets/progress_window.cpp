#include "platform/widgets/progress_window.h"

#include "platform/base/worker_thread.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/texts.h"
#include "platform/widgets/theme.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CProgressWnd::CProgressWnd(const QString& title, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)), m_cancel(new CBtn(this)) {
  setWindowTitle(title);
  setWindowFlag(Qt::FramelessWindowHint);
  setModal(true);
  const CHiDpi& dpi = CHiDpi::Program();
  auto* layout = new QVBoxLayout(this);
  const int margin = dpi.ScaleX(theme::kMargin * 2);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(dpi.ScaleY(theme::kSpacing * 2));
  auto* heading = new QLabel(title, this);
  heading->setFont(theme::TitleFont());
  heading->setWordWrap(true);
  layout->addWidget(heading);
  m_text->setWordWrap(true);
  layout->addWidget(m_text);
  m_bar->setRange(0, 100);
  m_bar->setTextVisible(false);
  m_bar->setFixedHeight(dpi.ScaleY(8));
  m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                      "QProgressBar::chunk { background: %2; }")
                           .arg(theme::kSurface.name(), theme::kAccent.name()));
  layout->addWidget(m_bar);
  m_cancel->Initialize(2, icon::Cancel.id, CLoadStr(text::Cancel), CBtn::Align::IconBeside, 32);
  m_cancel->setMinimumHeight(dpi.ScaleY(theme::kButtonBarHeight - 2));
  layout->addWidget(m_cancel);
  connect(m_cancel, &CBtn::Command, this, &CProgressWnd::Cancel);
  // The worker's notices are signals connected here, once, so that a notice carries nothing of its own
  // across threads. A Cancel on the window's own thread takes effect at once.
  connect(this, &CProgressWnd::NoticePosted, this, &CProgressWnd::TakeNotice, Qt::QueuedConnection);
  connect(this, &CProgressWnd::CancelPosted, this, &CProgressWnd::ShowCancelled, Qt::AutoConnection);
  setStyleSheet(QStringLiteral("CProgressWnd { background: %1; border: %2px solid %3; }")
                    .arg(theme::kBackground.name())
                    .arg(std::max(1, dpi.ScaleX(1)))
                    .arg(theme::kBorder.name()));
  setMinimumWidth(std::min(dpi.ScaleX(220), parent ? parent->width() : dpi.ScaleX(220)));
}

void CProgressWnd::SetText(const QString& text) {
  {
    std::lock_guard lock(m_lock);
    m_pendingText = text;
  }
  if (!m_noticePending.exchange(true)) emit NoticePosted();
}

void CProgressWnd::SetFraction(double done) {
  {
    std::lock_guard lock(m_lock);
    m_pendingFraction = std::isfinite(done) ? std::clamp(done, 0.0, 1.0) : 0.0;
  }
  if (!m_noticePending.exchange(true)) emit NoticePosted();
}

void CProgressWnd::TakeNotice() {
  m_noticePending = false;
  QString text;
  double fraction;
  {
    std::lock_guard lock(m_lock);
    text = m_pendingText;
    fraction = m_pendingFraction;
  }
  m_text->setText(text);
  m_bar->setValue(static_cast<int>(std::lround(fraction * 100)));
}

void CProgressWnd::Cancel() {
  if (m_cancelled.exchange(true)) return;
  emit CancelPosted();
}

void CProgressWnd::ShowCancelled() {
  m_cancel->setEnabled(false);
  emit Cancelled();
}

QString CProgressWnd::Text() const { return m_text->text(); }
int CProgressWnd::Percent() const { return m_bar->value(); }

void CProgressWnd::Run(const std::function<void(IProgress&)>& job) {
  m_cancelled = false;
  m_cancel->setEnabled(true);
  QEventLoop loop;
  const QMetaObject::Connection ended =
      connect(this, &CProgressWnd::JobEnded, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  show();
  WorkerThread worker;
  worker.Start([&](const WorkerThread::Control&) {
    job(*this);
    emit JobEnded();
  });
  // The window is modal: the screen keeps painting and Cancel keeps working, other commands wait.
  loop.exec();
  worker.Stop();
  disconnect(ended);
  TakeNotice();
  hide();
}
