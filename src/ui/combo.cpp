#include "ui/combo.h"

#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"

#include <QAbstractItemView>
#include <QTimer>

CComboEx::CComboEx(QWidget* parent) : QComboBox(parent) {
  setFont(theme::BodyFont());
  setMinimumHeight(App().GetHiDpi().ScaleY(theme::kRowHeight));
  theme::UseRowHeight(*this);
  connect(this, &QComboBox::activated, this, &CComboEx::SelectionChanged);
}

void CComboEx::AddItem(const QString& text, std::intptr_t value) {
  addItem(text, QVariant::fromValue<qlonglong>(value));
}

void CComboEx::SelectByData(std::intptr_t value, bool exact) {
  const int entries = count();
  if (entries == 1) {
    setCurrentIndex(0);
    if (!m_bAnnounced) {
      m_bAnnounced = true;
      emit SelectionChanged(0);
    }
    return;
  }
  if (exact) {
    const int found = findData(QVariant::fromValue<qlonglong>(value));
    if (found >= 0) setCurrentIndex(found);
    return;
  }
  int best = -1;
  qlonglong bestDifference = 0;
  for (int i = 0; i < entries; ++i) {
    const qlonglong difference = std::llabs(itemData(i).toLongLong() - static_cast<qlonglong>(value));
    if (best < 0 || difference < bestDifference) {
      best = i;
      bestDifference = difference;
    }
  }
  setCurrentIndex(best);
}

void CComboEx::SelectDataOrFirst(std::intptr_t value) {
  const int found = findData(QVariant::fromValue<qlonglong>(value));
  setCurrentIndex(found >= 0 ? found : (count() > 0 ? 0 : -1));
}

bool CComboEx::HasData(std::intptr_t value) const { return findData(QVariant::fromValue<qlonglong>(value)) >= 0; }

std::intptr_t CComboEx::GetSelectedData() const {
  const int selected = currentIndex();
  return selected < 0 ? -1 : static_cast<std::intptr_t>(itemData(selected).toLongLong());
}

int CComboEx::DropHeight() const { return std::max(sizeHint().height(), minimumHeight()); }

void CComboEx::SetPosition(int x, int y, int width, int height) {
  (void)height;
  setGeometry(x, y, width, DropHeight());
}

void CComboEx::MoveTo(const QRect& rect) {
  if (rect.isNull()) return;
  setGeometry(rect.x(), rect.y(), rect.width(), DropHeight());
}

void CComboEx::SetEditable(bool editable) {
  setEditable(editable);
  if (editable && !m_editInner) {
    m_editInner = new CEditEx(this);
    m_editInner->Init(edit_mode::Text, nullptr);
    setLineEdit(m_editInner);
  }
  if (!editable) m_editInner = nullptr;
}

void CComboEx::showPopup() {
  QComboBox::showPopup();
  if (m_nTopIndex >= 0 && m_nTopIndex < count()) {
    const int top = m_nTopIndex;
    QTimer::singleShot(0, this, [this, top] {
      view()->scrollTo(model()->index(top, modelColumn()), QAbstractItemView::PositionAtTop);
    });
  }
}
