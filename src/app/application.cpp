#include "app/application.h"

#include "app/first_start.h"
#include "app/main_frame.h"
#include "app/termination.h"
#include "app/texts.h"

#include "platform/base/format.h"
#include "platform/base/program_folder.h"
#include "platform/base/texts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>

CQuenterlodeApp* CQuenterlodeApp::s_instance = nullptr;

CQuenterlodeApp::CQuenterlodeApp() {
  s_instance = this;
  SetApp(this);
  SetDefaultSettings();
}

CQuenterlodeApp::~CQuenterlodeApp() {
  if (s_instance == this) s_instance = nullptr;
  if (&App() == this) SetApp(nullptr);
}

CZUZezeMainFrame* CQuenterlodeApp::GetMainFrame() { return m_frame.data(); }

QString CQuenterlodeApp::GetHelpFolder() const {
  if (m_helpFolder.isEmpty()) {
    const QStringList found = QDir(m_programFolder).entryList({QStringLiteral("Help*")}, QDir::Dirs, QDir::Name);
    if (!found.isEmpty()) m_helpFolder = m_programFolder + u'/' + found.first();
  }
  return m_helpFolder;
}

KeyboardType CQuenterlodeApp::GetKeyboardType() const {
  return m_settings.sipType == 1 ? KeyboardType::Keypad : static_cast<KeyboardType>(m_settings.sipType);
}

bool CQuenterlodeApp::IsActionKey(KeyAction action, const QKeyEvent& key) const {
  return m_keyMap.IsActionKey(static_cast<KeyMapAction>(action), VirtualKeyFromQt(key.key()));
}

void CQuenterlodeApp::SetDefaultSettings() {
  m_settings = AppSettings();
  m_keyMap = KeyMap();
}

bool CQuenterlodeApp::InitInstance() {
  m_programFolder = ProgramFolder();
  if (!FillProgramFolder()) return false;
  LoadLanguage();

  m_runningState = std::make_unique<RunningState>(m_programFolder);
  if (!m_runningState->TakeSingleInstance()) {
    m_prompt.Tell(PromptKind::Information, CLoadStr(text::AlreadyRunning));
    return false;
  }
  m_runningState->SetRunning(true);
  m_termination = std::make_unique<TerminationWatch>();
  connect(m_termination.get(), &TerminationWatch::TerminationRequested, this, &CQuenterlodeApp::CloseApplication);

  m_settingsFile = std::make_unique<SettingsFile>(m_programFolder + QStringLiteral("/kelvorn.ini"), m_prompt);
  m_settingsFile->Load(m_settings, m_keyMap);
  ClampFontSizes();

  m_frame = new CMainFrame;
  m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
  connect(m_frame, &CMainFrame::CloseRequested, this, &CQuenterlodeApp::CloseApplication);
  m_frame->show();
  // The rest of the start-up runs once the event loop turns, so that the frame is on screen first.
  QTimer::singleShot(0, this, &CQuenterlodeApp::OnStartup);
  return true;
}

bool CQuenterlodeApp::FillProgramFolder() {
  const FirstStartResult filled = FillProgramFolderFromResources(m_programFolder);
  if (filled.ok) return true;
  m_prompt.Tell(PromptKind::Error, QSprintf(CLoadStr(text::ProgramFolderNotFilled), m_programFolder, filled.error));
  return false;
}

void CQuenterlodeApp::LoadLanguage() {
  const QString settingsPath = m_programFolder + QStringLiteral("/kelvorn.ini");
  const LanguageLines lines = ReadLanguageLines(settingsPath);
  m_settings.checkLanguageVersion = lines.checkVersion;
  QString language = lines.language;
  if (language.isEmpty()) {
    const QStringList found = QDir(m_programFolder).entryList({QStringLiteral("Res*.qm")}, QDir::Files, QDir::Name);
    if (!found.isEmpty()) m_settings.language = language = m_programFolder + u'/' + found.first();
  }
  if (language.isEmpty()) return;
  if (!LoadLanguageFile(language)) {
    m_prompt.Tell(PromptKind::Warning, CLoadStr(text::LanguageNotLoaded));
    return;
  }
  // A language file carries the version it was made for as the translation of the version text.
  const QString version = CLoadStr(text::LanguageVersion);
  const QString ours = QString::fromLatin1(kVersion).trimmed();
  if (m_settings.checkLanguageVersion && version != ours) {
    LoadLanguageFile({});
    m_prompt.Tell(PromptKind::Warning, QSprintf(CLoadStr(text::LanguageMismatch), language, version, ours));
  }
}

void CQuenterlodeApp::ClampFontSizes() {
  if (m_settings.observationFontSize > 18 || m_settings.hudFontSize > 25) {
    m_settings.hudFontSize = 10;
    m_settings.observationFontSize = 11;
  }
}

void CQuenterlodeApp::OnStartup() {
  if (m_closing) return;
  m_mapEnabled = false;
}

QString CQuenterlodeApp::GetDataPath() const {
  if (!m_settings.dataPath.isEmpty()) return m_settings.dataPath;
  return m_programFolder + QStringLiteral("/Jobs/");
}

bool CQuenterlodeApp::SaveSettings() {
  if (!m_settingsFile) return false;
  return m_settingsFile->Save(m_settings, m_keyMap, QString::fromLatin1(kVersion));
}

void CQuenterlodeApp::CloseApplication() {
  if (m_closing) return;
  m_closing = true;
  SaveSettings();
  m_mapEnabled = false;
  if (m_runningState) m_runningState->SetRunning(false);
  // Every open dialog ends, however deep, so that each running menu loop sees the closing and returns.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
  if (m_frame) {
    m_frame->AllowClose();
    m_frame->close();
  }
  QCoreApplication::exit(0);
}

int CQuenterlodeApp::ExitInstance() {
  delete m_frame.data();
  m_termination.reset();
  m_runningState.reset();
  return 0;
}
