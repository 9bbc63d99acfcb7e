#pragma once

/// The note screen of a point, behind the store dialog's note button: the point's short note, whether the
/// note is carried on to the next new points, a photo of the point taken with the camera program, and a
/// voice note recorded, played and deleted. Photo and voice note are files in the project folder named
/// after the point; they stay made or deleted whether the screen ends with OK or Cancel. The note itself
/// goes back to the store dialog, which stores it with the point.

#include "data/voice_note.h"
#include "platform/survey/pnt.h"
#include "ui/dialog.h"
#include "ui/prompt.h"

#include <memory>

class CBtn;
class CEditEx;
class QCheckBox;

class CNoteDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// Command ids of the buttons.
  enum Command : int {
    kDeletePhoto = 1188,
    kPhoto = 1151,
    kStop = 1333,
    kRecord = 1723,
    kPlay = 1732,
    kDeleteVoice = 1735,
  };
  /// Most characters of a note kept when the field is left; typing stops one later.
  static constexpr int kKeptNoteLength = 31;
  static constexpr int kTypedNoteLength = 32;

  /// `projectFolder` holds the point's files; `programFolder` the camera program. `devices` null takes the
  /// system's microphone and speaker.
  CNoteDlg(const QString& projectFolder, const QString& programFolder, const QString& programTitle,
           std::unique_ptr<ISoundDevices> devices = nullptr, QWidget* parent = nullptr);
  ~CNoteDlg() override;

  /// The point whose note this is: its name names the files, its note fills the field.
  void SetPoint(const Pnt& point);

  /// The camera program: "Camera" in the program folder, started with the program's title and the word
  /// Camera, the project folder and the photo's file name.
  [[nodiscard]] QString CameraProgram() const;
  [[nodiscard]] bool IsCameraPresent() const;
  [[nodiscard]] QString PhotoPath() const;

  QString note;
  bool keepNote = false;

  [[nodiscard]] CEditEx* NoteField() const { return m_note; }
  [[nodiscard]] QCheckBox* KeepNoteCheck() const { return m_keep; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] CSound& Sound() { return m_sound; }
  /// Runs a button's command.
  void OnCommand(int id);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void UpdateButtons();
  void TakePhoto();
  void OnNoteLeft();

  QString m_projectFolder;
  QString m_programFolder;
  QString m_programTitle;
  QString m_pointName;
  CUserPrompt m_prompt;  ///< tells the user why a voice note can't be recorded or played
  CSound m_sound;
  CEditEx* m_note;
  QCheckBox* m_keep;
  CBtn* m_buttons[6] = {};
  bool m_hasVoiceNote = false;
};

/// The store dialog's note button: runs the note screen on the point with the application's keep-note
/// flag; on OK the point takes the note, the flag the screen's choice, and the kept note the note when it
/// is to be kept. False when cancelled.
bool RunNoteDialog(Pnt& point, bool& keepNote, QString& keptNote, const QString& projectFolder,
                   const QString& programFolder, const QString& programTitle, QWidget* parent = nullptr);
