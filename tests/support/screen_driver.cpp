#include "support/screen_driver.h"

#include "ui/dialog.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

/// How many unexpected screens in a row end a test run.
constexpr int kMostUnexpectedInARow = 50;

bool IsShown(const QWidget* widget) { return widget->isVisibleTo(widget->window()) && widget->window()->isVisible(); }

/// Makes the screen the active window, as a tap on it would; without a display this needs the events run.
void Activate(QWidget& window) {
  window.activateWindow();
  QCoreApplication::processEvents();
  if (!window.isActiveWindow()) QApplication::setActiveWindow(&window);
}

QString CaptionOf(const QAbstractButton* button) {
  return button->text().isEmpty() ? button->toolTip() : button->text();
}

/// A button's caption as the user reads it: a caption broken at a blank onto two lines reads as one.
QString ReadAsOneLine(const QAbstractButton* button) { return QString(button->text()).replace(u'\n', u' '); }

}  // namespace

QString Screen::Name() const {
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(m_dialog.metaObject()->className()), m_dialog.GetTitle());
}

QString Screen::Title() const { return m_dialog.GetTitle(); }

QString Screen::Message() const {
  if (auto* prompt = qobject_cast<CPrompt*>(&m_dialog)) return prompt->Message();
  return {};
}

QAbstractButton* Screen::Button(const QString& caption) const {
  for (QAbstractButton* button : m_dialog.findChildren<QAbstractButton*>())
    if (IsShown(button) &&
        (button->text() == caption || ReadAsOneLine(button) == caption || button->toolTip() == caption))
      return button;
  return nullptr;
}

QStringList Screen::Buttons() const {
  QList<QAbstractButton*> shown;
  for (QAbstractButton* button : m_dialog.findChildren<QAbstractButton*>())
    if (IsShown(button) && !qobject_cast<QCheckBox*>(button)) shown.append(button);
  std::sort(shown.begin(), shown.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapTo(a->window(), QPoint(0, 0)).x() < b->mapTo(b->window(), QPoint(0, 0)).x();
  });
  QStringList captions;
  for (QAbstractButton* button : shown) captions.append(CaptionOf(button));
  return captions;
}

void Screen::Tap(const QString& caption) {
  QAbstractButton* button = Button(caption);
  if (!button) {
    ADD_FAILURE() << Name().toStdString() << " has no button \"" << caption.toStdString()
                  << "\"; it shows: " << Buttons().join(QStringLiteral(", ")).toStdString();
    return;
  }
  if (!button->isEnabled()) {
    ADD_FAILURE() << Name().toStdString() << ": the button \"" << caption.toStdString() << "\" is disabled";
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
  // The press is reported after the click; let it run, with any screen it opens.
  QCoreApplication::processEvents();
}

QWidget* Screen::Field(const QString& label) const {
  for (QLabel* name : m_dialog.findChildren<QLabel*>())
    if (name->buddy() && name->text() == label && IsShown(name->buddy())) return name->buddy();
  for (QWidget* widget : m_dialog.findChildren<QWidget*>())
    if (widget->accessibleName() == label && IsShown(widget)) return widget;
  ADD_FAILURE() << Name().toStdString() << " has no field \"" << label.toStdString() << "\"";
  return nullptr;
}

void Screen::Type(const QString& label, const QString& typed) {
  QWidget* field = Field(label);
  if (!field) return;
  Activate(m_dialog);
  field->setFocus(Qt::MouseFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  QTest::keyClicks(field, typed);
  QTest::keyClick(field, Qt::Key_Tab);
  QCoreApplication::processEvents();
}

QWidget* Screen::Focus(const QString& label) {
  QWidget* field = Field(label);
  if (!field) return nullptr;
  Activate(m_dialog);
  field->setFocus(Qt::MouseFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  return field;
}

void Screen::TypeHere(const QString& typed) {
  if (QWidget* focus = QApplication::focusWidget()) QTest::keyClicks(focus, typed);
}

void Screen::Press(int key) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : &m_dialog, static_cast<Qt::Key>(key));
  QCoreApplication::processEvents();
}

QString Screen::Read(const QString& label) const {
  QWidget* field = Field(label);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  if (auto* text = qobject_cast<QLabel*>(field)) return text->text();
  if (auto* button = qobject_cast<QAbstractButton*>(field)) return button->text();
  return {};
}

QAbstractItemView* Screen::List(const QString& name) const {
  for (QAbstractItemView* view : m_dialog.findChildren<QAbstractItemView*>())
    if (IsShown(view) && !qobject_cast<QAbstractItemView*>(view->parentWidget()) &&
        (name.isEmpty() || view->accessibleName() == name))
      return view;
  ADD_FAILURE() << Name().toStdString() << " has no list" << (name.isEmpty() ? "" : " \"" + name.toStdString() + "\"");
  return nullptr;
}

QStringList Screen::Row(int row, const QString& list) const {
  QStringList cells;
  QAbstractItemView* view = List(list);
  if (!view) return cells;
  const QAbstractItemModel* model = view->model();
  if (row < 1 || row > model->rowCount()) {
    ADD_FAILURE() << Name().toStdString() << " has no row " << row << " of " << model->rowCount();
    return cells;
  }
  for (int column = 0; column < model->columnCount(); ++column)
    cells.append(model->index(row - 1, column).data().toString());
  return cells;
}

int Screen::RowCount(const QString& list) const {
  QAbstractItemView* view = List(list);
  return view ? view->model()->rowCount() : 0;
}

void Screen::TapRow(int row, const QString& list) {
  QAbstractItemView* view = List(list);
  if (!view) return;
  // The row's first cell that scrolls: a fixed column is not part of the selectable row.
  int column = 0;
  if (const auto* table = qobject_cast<const QTableView*>(view))
    while (column + 1 < table->model()->columnCount() && table->isColumnHidden(column)) ++column;
  const QModelIndex cell = view->model()->index(row - 1, column);
  if (!cell.isValid()) {
    ADD_FAILURE() << Name().toStdString() << " has no row " << row;
    return;
  }
  view->scrollTo(cell);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
  QCoreApplication::processEvents();
}

void Screen::Check(const QString& label, bool on) {
  QAbstractButton* box = Button(label);
  if (!box) {
    ADD_FAILURE() << Name().toStdString() << " has no check box \"" << label.toStdString() << "\"";
    return;
  }
  // A check box takes taps on its mark and its caption, not on the empty rest of its row.
  if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

ScreenDriver::ScreenDriver() {
  CKWDialog::SetOpenObserver([this](CKWDialog* dialog) { Opened(dialog); });
}

ScreenDriver::~ScreenDriver() {
  CKWDialog::SetOpenObserver({});
  Finish();
}

ScreenDriver& ScreenDriver::Expect(const QString& screen, std::function<void(Screen&)> script) {
  m_expected.push_back({screen, std::move(script)});
  return *this;
}

void ScreenDriver::Finish() {
  for (const Expected& expected : m_expected)
    ADD_FAILURE() << "the screen " << expected.screen.toStdString() << " never opened";
  m_expected.clear();
}

void ScreenDriver::Opened(CKWDialog* dialog) {
  Screen screen(*dialog);
  const QString className = QString::fromLatin1(dialog->metaObject()->className());
  if (m_expected.empty() ||
      (m_expected.front().screen != className && m_expected.front().screen != dialog->GetTitle())) {
    ADD_FAILURE() << "unexpected screen " << screen.Name().toStdString()
                  << (m_expected.empty() ? std::string(" (none was expected)")
                                         : " (expected " + m_expected.front().screen.toStdString() + ")");
    dialog->EndDialog(IdFailed);
    if (++m_unexpectedInARow >= kMostUnexpectedInARow) {
      // The program keeps showing what was closed: end the run now, as a failure, rather than never.
      std::fprintf(stderr, "the program showed %d unexpected screens in a row; the test ends here\n",
                   m_unexpectedInARow);
      std::fflush(stderr);
      std::_Exit(1);
    }
    return;
  }
  m_unexpectedInARow = 0;
  Expected expected = std::move(m_expected.front());
  m_expected.pop_front();
  QPointer<CKWDialog> guard(dialog);
  Activate(*dialog);
  expected.script(screen);
  QCoreApplication::processEvents();
  if (guard && guard->IsModal() && guard->isVisible()) {
    ADD_FAILURE() << "the script left the screen " << screen.Name().toStdString() << " open";
    guard->EndDialog(IdFailed);
  }
}
