#include "ui/application.h"

#include "platform/base/program_folder.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/edit.h"
#include "ui/keypad.h"
#include "ui/texts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>

namespace {
CZUZezeApp* g_app = nullptr;
}

CHiDpi& CZUZezeApp::GetHiDpi() { return CHiDpi::Program(); }

QString CZUZezeApp::GetProgramTitle() const { return QStringLiteral("Quenterlode"); }

QString CZUZezeApp::GetHelpFolder() const {
  const QString folder = ProgramFile(QStringLiteral("Help"));
  return QDir(folder).exists() ? folder : QString();
}

int CZUZezeApp::GetBatteryStatus(QString* text) {
  if (text) *text = CLoadStr(text::BatteryUnknown);
  return static_cast<int>(PowerFlag::Unknown);
}

QColor CZUZezeApp::GetDialogBackground() const { return theme::kBackground; }

CZUZezeApp& App() {
  static CZUZezeApp plain;
  return g_app ? *g_app : plain;
}

void SetApp(CZUZezeApp* application) { g_app = application; }

bool CZUZezeApp::OpenHelpPage(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool CZUZezeApp::IsLandscape() const {
  CZUZezeMainFrame* frame = const_cast<CZUZezeApp*>(this)->GetMainFrame();
  QWidget* window = frame ? frame->Window() : nullptr;
  return window && window->width() > window->height();
}

void CZUZezeApp::EditWithKeypad(QWidget* control, bool digitsOnly, int flags) {
  (void)flags;
  // The one keypad is open already: the field is of a screen over it.
  if (!control || CKeyPadDlg::IsProgramKeypadOpen()) return;
  CKeyPadDlg* keypad = &CKeyPadDlg::Program();
  keypad->resize(control->window()->size());
  auto* grid = qobject_cast<CGridCtrl*>(control);
  if (!grid) grid = qobject_cast<CGridCtrl*>(control->parentWidget());
  if (grid) {
    const QModelIndex cell = grid->currentIndex();
    if (!cell.isValid() || !(grid->model()->flags(cell) & Qt::ItemIsEditable)) return;
    if (keypad->ShowKeypad(cell.data().toString(), digitsOnly) != IdOk) return;
    grid->model()->setData(cell, keypad->GetValue(), Qt::EditRole);
    QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit || !edit->isEnabled() || edit->isReadOnly()) return;
  const bool password = edit->echoMode() == QLineEdit::Password;
  if (keypad->ShowKeypad(edit->text(), digitsOnly, 0, -1, password) != IdOk) return;
  if (auto* field = qobject_cast<CEditEx*>(edit))
    field->FillFromKeypad(keypad->GetValue());
  else
    edit->setText(keypad->GetValue());
  QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}
