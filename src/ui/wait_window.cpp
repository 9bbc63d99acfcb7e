#include "ui/wait_window.h"

#include "platform/base/clock.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "ui/texts.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {
constexpr auto kTick = std::chrono::milliseconds(500);
constexpr int kSteps = 10;
}  // namespace

CWaitDlg::CWaitDlg(QWidget* parent)
    : QDialog(parent),
      m_stcWaitTitle(new CStaticEx(this)),
      m_stcWaitMessage(new CStaticEx(this)),
      m_progress(new QProgressBar(this)),
      m_cancel(new CBtn(this)),
      m_timer(new QTimer(this)) {
  setWindowFlag(Qt::FramelessWindowHint);
  setModal(true);
  const CHiDpi& dpi = App().GetHiDpi();
  auto* layout = new QVBoxLayout(this);
  const int m = dpi.ScaleX(10);
  layout->setContentsMargins(m, m, m, m);
  layout->setSpacing(m);
  m_stcWaitTitle->setFont(theme::TitleFont());
  m_stcWaitTitle->setWordWrap(true);
  m_stcWaitMessage->setWordWrap(true);
  m_progress->setRange(0, kSteps);
  m_progress->setValue(0);
  m_progress->setTextVisible(false);
  m_progress->setFixedHeight(dpi.ScaleY(8));
  m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                           "QProgressBar::chunk { background: %2; }")
                                .arg(theme::kSurface.name(), theme::kAccent.name()));
  layout->addWidget(m_stcWaitTitle);
  layout->addWidget(m_progress);
  layout->addWidget(m_stcWaitMessage);
  m_cancel->Initialize(2, icon::Cancel.id, CLoadStr(text::CancelButton), CBtn::Align::IconBeside, 32);
  m_cancel->setMinimumHeight(dpi.ScaleY(theme::kButtonBarHeight - 2));
  m_cancel->hide();
  layout->addWidget(m_cancel);
  connect(m_cancel, &CBtn::Command, this, &QDialog::reject);
  setStyleSheet(QStringLiteral("CWaitDlg { background: %1; border: %2px solid %3; }")
                    .arg(App().GetDialogBackground().name())
                    .arg(std::max(1, dpi.ScaleX(1)))
                    .arg(theme::kBorder.name()));
  setMinimumWidth(dpi.ScaleX(200));
  connect(m_timer, &QTimer::timeout, this, &CWaitDlg::Tick);
  // Connected once, here: a post carries nothing of its own across threads.
  connect(this, &CWaitDlg::WaitUpdatePosted, this, &CWaitDlg::OnWaitUpdate, Qt::QueuedConnection);
}

void CWaitDlg::SetTitle(const QString& text) {
  std::lock_guard lock(m_lock);
  m_strWaitTitle = text;
}

void CWaitDlg::SetMessage(const QString& text) {
  std::lock_guard lock(m_lock);
  m_strWaitMessage = text;
}

void CWaitDlg::SetError(const QString& text) {
  std::lock_guard lock(m_lock);
  if (m_strError.isEmpty()) m_strError = text;
}

void CWaitDlg::SetResult(const QString& text) {
  std::lock_guard lock(m_lock);
  if (m_strResult.isEmpty()) m_strResult = text;
}

void CWaitDlg::SetCancellable(bool on) { m_cancel->setVisible(on); }

void CWaitDlg::PostUpdate() { emit WaitUpdatePosted(false); }

void CWaitDlg::PostFinish() { emit WaitUpdatePosted(true); }

void CWaitDlg::ShowTexts() {
  {
    std::lock_guard lock(m_lock);
    m_stcWaitTitle->setText(m_strWaitTitle);
    m_stcWaitMessage->setText(m_strWaitMessage);
  }
  FitToTexts();
}

void CWaitDlg::FitToTexts() {
  // The texts wrap, so the height follows the width; a longer message from the worker grows the window
  // about its centre instead of cutting off the last line.
  const int w = std::max(width(), minimumWidth());
  const int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : layout()->totalSizeHint().height();
  if (w == width() && h <= height()) return;
  const QPoint centre = geometry().center();
  resize(w, std::max(h, height()));
  if (isVisible()) move(centre - QPoint(width() / 2, height() / 2));
}

QString CWaitDlg::ShownMessage() const { return m_stcWaitMessage->text(); }

void CWaitDlg::Tick() {
  if (++m_nProgress > kSteps) m_nProgress = 0;
  m_progress->setValue(m_nProgress);
}

int CWaitDlg::DoModal() {
  ShowTexts();
  m_nProgress = 0;
  m_progress->setValue(0);
  adjustSize();
  FitToTexts();
  // Centred over the window the user was looking at.
  if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) {
    const QPoint centre = over->mapToGlobal(QPoint(over->width() / 2, over->height() / 2));
    move(centre - QPoint(width() / 2, height() / 2));
  }
  m_timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::ToReal(kTick)));
  const int result = exec();
  m_timer->stop();
  return result;
}

void CWaitDlg::OnWaitUpdate(bool finish) {
  if (!isVisible()) return;
  ShowTexts();
  if (!finish) return;
  QString error, result, title;
  {
    std::lock_guard lock(m_lock);
    error = m_strError;
    result = m_strResult;
    title = m_strWaitTitle;
  }
  const QString& shown = error.isEmpty() ? result : error;
  if (!shown.isEmpty()) {
    CPrompt prompt(title, 4);
    prompt.ShowMessage(shown, QString(), nullptr, icon::Ok.id, icon::OkDisabled.id);
  }
  done(error.isEmpty() ? 1 : 2);
}
