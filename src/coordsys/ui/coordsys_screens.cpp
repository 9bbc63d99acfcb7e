#include "coordsys/ui/coordsys_screens.h"

#include "platform/widgets/hidpi.h"
#include "ui/application.h"
#include "ui/combo.h"

#include <QLayout>
#include <QWidget>

void KeepClearOfButtons(QWidget& body) {
  // The bottom buttons stand one design pixel into the body's last row.
  if (QLayout* layout = body.layout()) {
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), margins.top(), margins.right(), App().GetHiDpi().ScaleY(1));
  }
}

void LetChoiceShrink(CComboEx& combo) {
  constexpr int kShortestShown = 8;
  combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo.setMinimumContentsLength(kShortestShown);
  combo.setSizePolicy(QSizePolicy::Expanding, combo.sizePolicy().verticalPolicy());
}

void CComboChoices::ResetContent() { m_combo.clear(); }

int CComboChoices::AddString(const QString& text) {
  m_combo.AddItem(text, -1);
  return m_combo.count() - 1;
}

void CComboChoices::SetItemData(int position, int data) {
  m_combo.setItemData(position, QVariant::fromValue<qlonglong>(data));
}

void CComboChoices::SetCurSel(int position) {
  const QSignalBlocker quiet(m_combo);
  m_combo.setCurrentIndex(position < m_combo.count() ? position : -1);
}
