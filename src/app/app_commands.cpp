#include "app/app_commands.h"

bool CAppCommands::RunCommand(int id) const {
  const auto found = m_commands.find(id);
  if (found == m_commands.end() || !found->second) return false;
  // A copy, so that a command may register or replace commands while it runs.
  const Command command = found->second;
  command();
  return true;
}

bool CAppCommands::RunAction(KeyMapAction action) const {
  const auto found = m_actions.find(action);
  if (found == m_actions.end() || !found->second) return false;
  const Action run = found->second;
  return run();
}

CKWToolbar* CAppCommands::MakeBar(FrameBar bar, CMainFrame& frame) const {
  const auto found = m_bars.find(bar);
  return found != m_bars.end() && found->second ? found->second(frame) : nullptr;
}

bool CAppCommands::RunMessage(const QString& name) const {
  const auto found = m_messages.find(name);
  if (found == m_messages.end() || !found->second) return false;
  const Command handler = found->second;
  handler();
  return true;
}
