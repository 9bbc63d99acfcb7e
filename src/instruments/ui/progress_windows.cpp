#include "instruments/ui/progress_windows.h"

#include "platform/widgets/button.h"
#include "platform/widgets/progress_window.h"

#include <QCoreApplication>

namespace {

/// A window without a known end cycles its bar through ten steps.
constexpr int kOpenEndedSteps = 10;

void LetTheScreenRun() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace

CInstrumentProgressWindows::~CInstrumentProgressWindows() {
  delete m_withCancel.window.data();
  delete m_withoutCancel.window.data();
}

IProgress* CInstrumentProgressWindows::Show(bool withCancel, int range, const QString& title, const QString& text) {
  Slot& slot = withCancel ? m_withCancel : m_withoutCancel;
  // A window keeps a cancel once given; each showing starts with a new one.
  delete slot.window.data();
  auto* window = new CProgressWnd(title, m_parent);
  window->setObjectName(QStringLiteral("CProgressWnd"));
  // Modal while shown, so that the screen takes no other command while the driver waits in its steps.
  window->setModal(true);
  if (CBtn* cancel = window->findChild<CBtn*>()) cancel->setVisible(withCancel);
  slot.window = window;
  slot.range = range;
  slot.steps = 0;
  window->SetText(text);
  window->SetFraction(0);
  window->show();
  LetTheScreenRun();
  return window;
}

CInstrumentProgressWindows::Slot* CInstrumentProgressWindows::Find(IProgress* window) {
  if (!window) return nullptr;
  for (Slot* slot : {&m_withCancel, &m_withoutCancel})
    if (slot->window && static_cast<IProgress*>(slot->window.data()) == window) return slot;
  return nullptr;
}

void CInstrumentProgressWindows::Step(IProgress* window) {
  if (Slot* slot = Find(window)) {
    ++slot->steps;
    const double done = slot->range > 0 ? double(std::min(slot->steps, slot->range)) / slot->range
                                        : double(slot->steps % kOpenEndedSteps) / kOpenEndedSteps;
    slot->window->SetFraction(done);
  }
  LetTheScreenRun();
}

void CInstrumentProgressWindows::HideAll() {
  for (Slot* slot : {&m_withCancel, &m_withoutCancel})
    if (slot->window) slot->window->hide();
}

void CInstrumentProgressWindows::Reshow(IProgress* window) {
  if (Slot* slot = Find(window)) {
    slot->window->show();
    LetTheScreenRun();
  }
}

void CInstrumentProgressWindows::SetCancelCaption(IProgress* window, const QString& caption) {
  if (Slot* slot = Find(window))
    if (CBtn* cancel = slot->window->findChild<CBtn*>()) cancel->setText(caption);
}

CProgressWnd* CInstrumentProgressWindows::Window(bool withCancel) const {
  return (withCancel ? m_withCancel : m_withoutCancel).window.data();
}
