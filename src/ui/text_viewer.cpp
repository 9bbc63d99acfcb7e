#include "ui/text_viewer.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"

#include <QCheckBox>
#include <QEvent>
#include <QPlainTextEdit>

CTextDlg::CTextDlg(QWidget* parent)
    : CKWDialog(parent), m_editText(new QPlainTextEdit(Body())), m_btnCheck(new QCheckBox(Body())) {
  SetHelpTopic(QStringLiteral("Text_Viewer.htm"));
  m_editText->setReadOnly(true);
  m_editText->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_editText->setTextInteractionFlags(Qt::NoTextInteraction);
  m_editText->installEventFilter(this);
  m_editText->viewport()->installEventFilter(this);
  m_btnCheck->hide();
}

int CTextDlg::ShowText(const QString& title, const QString& text, bool customButtons, const QString& footer) {
  SetTitle(title);
  m_strText = text;
  m_bCustomButtons = customButtons;
  m_strFooter = footer;
  m_bFooter = !footer.isEmpty();
  if (!m_bCustomButtons) {
    SetButtonMode(ButtonMode::CancelOnly);
    SetCancelButton(GetAltRightCaption());
  }
  return DoModal();
}

void CTextDlg::OnInitDialog() {
  // The large-font form of the program's display setting shows the text a size up.
  QFont fixed = theme::FixedFont();
  fixed.setBold(true);
  if (App().IsLargeFont()) fixed.setPixelSize(fixed.pixelSize() * 5 / 4);
  m_editText->setFont(fixed);
  m_editText->setPlainText(m_strText);
  m_btnCheck->setText(m_strFooter);
  m_btnCheck->setChecked(m_bChecked);
  LayoutBody();
  if (CancelButton()) CancelButton()->setFocus();
}

void CTextDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayoutBody();
}

void CTextDlg::LayoutBody() {
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect rc(QPoint(0, 0), Body()->size());
  if (m_bFooter) {
    const int w = rc.width() - dpi.ScaleX(10);
    const int t = m_btnCheck->fontMetrics()
                      .boundingRect(QRect(0, 0, std::max(1, w - dpi.ScaleX(25)), 10000), Qt::TextWordWrap, m_strFooter)
                      .height();
    const int f = std::max(dpi.ScaleY(8) + t, dpi.ScaleY(theme::kRowHeight));
    m_editText->setGeometry(dpi.ScaleX(1), dpi.ScaleY(1), rc.width() - dpi.ScaleX(2), rc.height() - dpi.ScaleY(3) - f);
    m_btnCheck->setGeometry(dpi.ScaleX(10), rc.height() - f - dpi.ScaleY(1), w, f);
    m_btnCheck->show();
  } else {
    m_editText->setGeometry(dpi.ScaleX(1), dpi.ScaleY(1), rc.width() - dpi.ScaleX(2), rc.height() - dpi.ScaleY(2));
    m_btnCheck->hide();
  }
}

bool CTextDlg::eventFilter(QObject* watched, QEvent* event) {
  // The text is never selected: a tap into it hands the focus on to the right-hand button.
  if ((watched == m_editText || watched == m_editText->viewport()) && event->type() == QEvent::FocusIn) {
    QTextCursor cursor = m_editText->textCursor();
    cursor.clearSelection();
    m_editText->setTextCursor(cursor);
    if (CancelButton()) CancelButton()->setFocus();
    return false;
  }
  return CKWDialog::eventFilter(watched, event);
}

void CTextDlg::OnOK() {
  m_bChecked = m_btnCheck->isChecked();
  CKWDialog::OnOK();
}

void CTextDlg::OnExtra() {
  m_bChecked = m_btnCheck->isChecked();
  CKWDialog::OnExtra();
}
