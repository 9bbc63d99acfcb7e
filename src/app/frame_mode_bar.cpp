#include "app/frame_mode_bar.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/main_frame.h"

bool FrameModeBar::Show() {
  CMainFrame* frame = m_app.GetFrame();
  if (!frame || !frame->Bar(m_bar)) return false;
  if (frame->GetFrameMode() != m_mode) m_savedMode = frame->GetFrameMode();
  frame->SetFrameMode(m_mode);
  frame->SetActiveBar(m_bar, 1);
  frame->ShowBars();
  return true;
}

bool FrameModeBar::Shown() const {
  const CMainFrame* frame = m_app.GetFrame();
  return frame && frame->GetFrameMode() == m_mode;
}

void FrameModeBar::Hide() {
  CMainFrame* frame = m_app.GetFrame();
  if (!frame) return;
  frame->LeaveFrameMode(m_mode, m_savedMode);
  frame->SetActiveBar(m_bar, 0);
  frame->ShowBars();
  frame->PostCommand(kCmdMainMenu);
}

QLMView* FrameModeBar::MapView() const {
  CMainFrame* frame = m_app.GetFrame();
  return frame ? &frame->MapView() : nullptr;
}
