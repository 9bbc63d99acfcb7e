#include "data/ui/note_dialog.h"

#include "data/point_files.h"
#include "data/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QProcess>

namespace {
constexpr int kNoteFieldMode = 0x100;
constexpr char kCameraName[] = "Camera";
}  // namespace

CNoteDlg::CNoteDlg(const QString& projectFolder, const QString& programFolder, const QString& programTitle,
                   std::unique_ptr<ISoundDevices> devices, QWidget* parent)
    : CKWDialog(parent),
      m_projectFolder(projectFolder),
      m_programFolder(programFolder),
      m_programTitle(programTitle),
      m_sound(&m_prompt, std::move(devices)) {
  SetHelpTopic(QStringLiteral("notes.htm"));
  CForm* form = AddForm();
  m_note = form->AddText(text::NoteLabel, kTypedNoteLength);
  m_keep = form->AddCheck(text::KeepNoteLabel);
  auto* grid = new QWidget(form);
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  const struct {
    int slot, id;
    const Text& caption;
    int icon, disabledIcon, row, column;
  } buttons[] = {
      {0, kPhoto, text::PhotoCaption, icon::Camera.id, icon::CameraDisabled.id, 0, 0},
      {1, kDeletePhoto, text::DeletePhotoCaption, icon::DeleteFile.id, icon::DeleteFileDisabled.id, 0, 1},
      {2, kRecord, text::RecordCaption, icon::Record.id, icon::RecordDisabled.id, 1, 0},
      {3, kStop, text::StopCaption, icon::Stop.id, icon::StopDisabled.id, 1, 1},
      {4, kPlay, text::PlayCaption, icon::Play.id, icon::PlayDisabled.id, 2, 0},
      {5, kDeleteVoice, text::DeleteVoiceCaption, icon::DeleteVoice.id, icon::DeleteVoiceDisabled.id, 2, 1},
  };
  for (const auto& entry : buttons) {
    auto* button = new CBtn(grid);
    button->Initialize(entry.id, entry.icon, CLoadStr(entry.caption), CBtn::Align::Centred, 32);
    button->SetDisabledIcon(entry.disabledIcon);
    connect(button, &CBtn::Command, this, &CNoteDlg::OnCommand);
    layout->addWidget(button, entry.row, entry.column);
    m_buttons[entry.slot] = button;
  }
  m_buttons[2]->setCheckable(true);
  form->AddRow({}, grid);
  connect(m_note, &CEditEx::editingFinished, this, &CNoteDlg::OnNoteLeft);
  m_sound.SetPlaybackEnded([this] { UpdateButtons(); });
}

CNoteDlg::~CNoteDlg() = default;

CBtn* CNoteDlg::Button(int id) const {
  for (CBtn* button : m_buttons)
    if (button->Id() == id) return button;
  return nullptr;
}

void CNoteDlg::SetPoint(const Pnt& point) {
  m_pointName = point.name;
  note = point.note;
  m_sound.SetFolder(m_projectFolder);
  m_sound.SetPointFile(&m_pointName);
}

QString CNoteDlg::CameraProgram() const { return QDir(m_programFolder).filePath(QString::fromLatin1(kCameraName)); }

bool CNoteDlg::IsCameraPresent() const { return QFileInfo(CameraProgram()).isExecutable(); }

QString CNoteDlg::PhotoPath() const { return PointPhotoPath(m_projectFolder, m_pointName); }

void CNoteDlg::OnInitDialog() {
  SetTitle(QSprintf(text::NoteTitle, m_pointName));
  m_note->Init(kNoteFieldMode, this);
  m_note->SetText(note);
  m_keep->setChecked(keepNote);
  UpdateButtons();
}

void CNoteDlg::OnNoteLeft() {
  if (m_note->text().size() > kKeptNoteLength) m_note->SetText(m_note->text().left(kKeptNoteLength));
  note = m_note->text();
}

void CNoteDlg::UpdateButtons() {
  m_hasVoiceNote = m_sound.FileExists();
  const bool recording = m_sound.IsRecording();
  // While recording, nothing may play or remove the file being written.
  Button(kPlay)->setEnabled(m_hasVoiceNote && !recording);
  Button(kDeleteVoice)->setEnabled(m_hasVoiceNote && !recording);
  Button(kStop)->setEnabled(recording || m_sound.IsPlaying());
  Button(kRecord)->setEnabled(!m_hasVoiceNote);
  Button(kRecord)->setChecked(recording);
  const bool camera = IsCameraPresent();
  Button(kPhoto)->setVisible(camera);
  Button(kDeletePhoto)->setVisible(camera);
  const bool photo = QFile::exists(PhotoPath());
  Button(kPhoto)->setEnabled(!photo);
  Button(kDeletePhoto)->setEnabled(photo);
}

void CNoteDlg::OnCommand(int id) {
  switch (id) {
    case kPhoto:
      if (IsCameraPresent()) TakePhoto();
      break;
    case kDeletePhoto:
      if (CPrompt(GetTitle(), 4).AskYesNo(CLoadStr(text::DeletePhotoQuestion)) == 1) QFile::remove(PhotoPath());
      break;
    case kRecord:
      if (m_sound.IsRecording()) {
        m_sound.Stop();
      } else if (!m_sound.Record()) {
        m_sound.Stop();
        m_sound.DeleteFile();
      }
      break;
    case kPlay:
      m_sound.Play();
      break;
    case kStop:
      m_sound.Stop();
      break;
    case kDeleteVoice:
      if (CPrompt(CLoadStr(text::DeleteVoiceTitle), 4).AskYesNo(CLoadStr(text::DeleteVoiceQuestion)) == 1)
        m_sound.DeleteFile();
      break;
    default:
      break;
  }
  UpdateButtons();
}

void CNoteDlg::TakePhoto() {
  hide();
  // The camera program takes the whole screen; the task bar comes back while it runs.
  CZUZezeMainFrame* frame = App().GetMainFrame();
  if (frame) frame->SetFullScreen(false);
  // The three arguments go to the program as they are, without a shell, so that no name is read as more.
  QProcess camera;
  QEventLoop wait;
  connect(&camera, &QProcess::finished, &wait, &QEventLoop::quit);
  connect(&camera, &QProcess::errorOccurred, &wait, [&wait, &camera](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart || camera.state() == QProcess::NotRunning) wait.quit();
  });
  camera.start(CameraProgram(),
               {m_programTitle + QStringLiteral(" Camera"), m_projectFolder, QFileInfo(PhotoPath()).fileName()});
  if (camera.state() != QProcess::NotRunning) wait.exec();
  if (frame) frame->SetFullScreen(true);
  show();
  raise();
  activateWindow();
  if (frame && App().IsFullScreen()) frame->ReapplyFullScreen();
}

void CNoteDlg::OnOK() {
  OnNoteLeft();
  keepNote = m_keep->isChecked();
  m_sound.Stop();
  EndDialog(IdOk);
}

void CNoteDlg::OnCancel() {
  m_sound.Stop();
  EndDialog(IdCancel);
}

bool RunNoteDialog(Pnt& point, bool& keepNote, QString& keptNote, const QString& projectFolder,
                   const QString& programFolder, const QString& programTitle, QWidget* parent) {
  CNoteDlg dialog(projectFolder, programFolder, programTitle, nullptr, parent);
  dialog.keepNote = keepNote;
  dialog.SetPoint(point);
  if (dialog.DoModal() != IdOk) return false;
  keepNote = dialog.keepNote;
  if (keepNote) keptNote = dialog.note;
  point.note = dialog.note;
  return true;
}
