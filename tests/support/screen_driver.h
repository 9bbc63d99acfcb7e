#pragma once

/// Works the real screens as a user does, with no display: taps the button with a caption, types into the
/// field with a label, reads a value or a grid row, through nested modal dialogs. Each screen that the test
/// expects gets a script; a screen that opens unexpected fails the test at once, naming the screen, and is
/// closed so that the test can end.
///
///   ScreenDriver driver;
///   driver.Expect("CPrompt", [](Screen& screen) {
///     EXPECT_EQ(screen.Message(), "Delete point 12?");
///     screen.Tap("Yes");
///   });
///   RunTheCommand();
///   driver.Finish();   // fails for every expected screen that never opened

#include <QString>

#include <deque>
#include <functional>

class CKWDialog;
class QAbstractButton;
class QWidget;

class Screen {
 public:
  explicit Screen(CKWDialog& dialog) : m_dialog(dialog) {}

  [[nodiscard]] CKWDialog& Dialog() const { return m_dialog; }
  /// The screen's class name and title, as failures name it.
  [[nodiscard]] QString Name() const;
  [[nodiscard]] QString Title() const;
  /// The message of a message box; empty for other screens.
  [[nodiscard]] QString Message() const;

  /// Taps the visible, enabled button whose caption or tooltip is `caption`.
  void Tap(const QString& caption);
  /// Taps the field with `label`, replaces its text by `typed` and leaves it with Tab, so that it commits.
  void Type(const QString& label, const QString& typed);
  /// Types into the field that has the focus, without leaving it.
  void TypeHere(const QString& typed);
  /// Presses a key on the focused control.
  void Press(int key);
  /// The text of the field or value with `label`.
  [[nodiscard]] QString Read(const QString& label) const;
  /// Ticks or clears the check box with `label`.
  void Check(const QString& label, bool on);
  /// The captions of the visible buttons, from left to right.
  [[nodiscard]] QStringList Buttons() const;
  /// The field with `label`, or null after a failure naming the screen.
  [[nodiscard]] QWidget* Field(const QString& label) const;
  [[nodiscard]] QAbstractButton* Button(const QString& caption) const;

 private:
  CKWDialog& m_dialog;
};

class ScreenDriver {
 public:
  ScreenDriver();
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  /// The next screen to open is `screen` (its class name or its title); `script` works it. A modal screen
  /// that the script leaves open fails the test and is closed.
  ScreenDriver& Expect(const QString& screen, std::function<void(Screen&)> script);
  /// Fails for every expected screen that has not opened.
  void Finish();
  [[nodiscard]] int Pending() const { return static_cast<int>(m_expected.size()); }

 private:
  struct Expected {
    QString screen;
    std::function<void(Screen&)> script;
  };
  void Opened(CKWDialog* dialog);
  std::deque<Expected> m_expected;
};
