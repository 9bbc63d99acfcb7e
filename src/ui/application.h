#pragma once

/// How the screens see the application and the main frame. The application object and the frame implement
/// these two classes; every dialog and bar reaches them through `App()` and `App().GetMainFrame()`. The
/// defaults are those of a program without a frame (tests, the gallery): no key map, no sounds, the
/// program folder's help pages, the theme's background.

#include <QColor>
#include <QString>

class CHiDpi;
class CEditEx;
class QKeyEvent;
class QMenu;
class QWidget;

/// The actions of the user key map that every dialog answers.
enum class KeyAction : int { Sip = 29, Positive = 47, Negative = 48 };

/// How the user types: the program's own keypad, or the system's input panel.
enum class KeyboardType : int { Keypad = 1, InputPanel = 2, InputPanelAlt = 3 };

/// The power states of the battery, as the header strip shows them.
enum class PowerFlag : int { High = 1, Low = 2, Critical = 4, Charging = 8, NoBattery = 128, Unknown = 255 };

class CZUZezeMainFrame {
 public:
  virtual ~CZUZezeMainFrame() = default;
  /// The frame's window; dialogs cover its client area.
  [[nodiscard]] virtual QWidget* Window() = 0;
  /// With false the system's task bar is shown again, for help pages and the desktop.
  virtual void SetFullScreen(bool on) { (void)on; }
  /// Restores the full-screen state after a dialog was hidden.
  virtual void ReapplyFullScreen() {}
  /// Gives the hardware hot keys to `window` (on) or takes them back from it (off).
  virtual void RegisterHotKeys(QWidget* window, bool on) { (void)window, (void)on; }
  /// Puts the program's icon in the system's notification area, so that the user can come back.
  virtual void SetNotifyIcon(bool on) { (void)on; }
};

class CZUZezeApp {
 public:
  virtual ~CZUZezeApp() = default;

  /// The scaling object of the program; never null.
  [[nodiscard]] virtual CHiDpi& GetHiDpi();
  [[nodiscard]] virtual CZUZezeMainFrame* GetMainFrame() { return nullptr; }
  [[nodiscard]] virtual QString GetProgramTitle() const;
  /// The folder of the help pages; empty when none is installed.
  [[nodiscard]] virtual QString GetHelpFolder() const;
  /// The battery's power flag (a `PowerFlag` value) and, when `text` is given, its description.
  virtual int GetBatteryStatus(QString* text);
  /// Plays the sound of event 1-12; other numbers beep.
  virtual void PlaySoundEvent(int event) { (void)event; }
  /// Whether the program has a calculator to run; without one, no screen offers it.
  [[nodiscard]] virtual bool HasCalculator() const { return false; }
  /// Runs the calculator from `initial`; its result text goes to `result` when given.
  virtual void ShowCalculator(QString* result, const QString& initial, int mode) {
    (void)result, (void)initial, (void)mode;
  }
  /// Edits `control`'s text with the on-screen keypad; `digitsOnly` for numeric fields. An enabled,
  /// writable line edit takes the keypad's text on Enter and then an Enter key of its own, so that it commits
  /// and the dialog moves on; a grid's editable current cell does the same. The base keeps one keypad.
  virtual void EditWithKeypad(QWidget* control, bool digitsOnly, int flags);
  [[nodiscard]] virtual KeyboardType GetKeyboardType() const { return KeyboardType::Keypad; }
  /// True when the user key map binds `key` to `action`; false when there is no key map.
  [[nodiscard]] virtual bool IsActionKey(KeyAction action, const QKeyEvent& key) const {
    (void)action, (void)key;
    return false;
  }
  /// Whether the system's input panel is up, and raising or lowering it.
  [[nodiscard]] virtual bool IsInputPanelUp() const { return false; }
  virtual void SetInputPanel(bool up) { (void)up; }
  [[nodiscard]] virtual QColor GetDialogBackground() const;
  /// The display setting "LargeFont": texts shown a size up.
  [[nodiscard]] virtual bool IsLargeFont() const { return false; }
  /// The screen is in landscape, and the program fills the whole screen (the keypad's layouts).
  [[nodiscard]] virtual bool IsLandscape() const;
  [[nodiscard]] virtual bool IsFullScreen() const { return true; }
  /// Opens a help page with the system's viewer; false when it could not be opened.
  virtual bool OpenHelpPage(const QString& path);
  /// The unit shown beside distance and angle fields ("m", "ft", "°", "gon").
  [[nodiscard]] virtual QString GetDistanceUnitLabel() const { return QStringLiteral("m"); }
  [[nodiscard]] virtual QString GetAngleUnitLabel() const { return QStringLiteral("°"); }
  /// A dialog opened or closed; the total-station driver leaves or may resume its continuous mode.
  virtual void NotifyDialogOpened() {}
  virtual void NotifyDialogClosed() {}
  /// Map redraws wait while a modal dialog runs; one redraw follows the end.
  virtual void SuspendRedraw() {}
  virtual void ResumeRedraw() {}
  /// Fills a field's recall pop-up with one entry for each bit of `flags`; the chosen bit comes back to
  /// `RecallChosen`, which starts the tool that answers the field through `CEditEx::ModeReturn`.
  virtual void FillRecallMenu(int flags, QMenu& menu) { (void)flags, (void)menu; }
  virtual void RecallChosen(int item, CEditEx& field) { (void)item, (void)field; }
};

/// The application the screens run in; a plain `CZUZezeApp` until the program installs its own.
[[nodiscard]] CZUZezeApp& App();
/// Installs the program's application object (not owned); null returns to the plain one.
void SetApp(CZUZezeApp* application);
