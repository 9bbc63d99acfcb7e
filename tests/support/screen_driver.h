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
class QAbstractItemView;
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
  /// Taps the field with `label`, its text selected, and stays in it.
  QWidget* Focus(const QString& label);
  /// Types into the field that has the focus, without leaving it.
  void TypeHere(const QString& typed);
  /// Presses a key on the focused control.
  void Press(int key);
  /// The text of the field or value with `label`.
  [[nodiscard]] QString Read(const QString& label) const;
  /// Ticks or clears the check box with `label`.
  void Check(const QString& label, bool on);
  /// The texts of row `row` (from 1, below the header) of the screen's list or grid; `list` names it by its
  /// accessible name when the screen has several.
  [[nodiscard]] QStringList Row(int row, const QString& list = {}) const;
  /// The number of rows of that list.
  [[nodiscard]] int RowCount(const QString& list = {}) const;
  /// Taps the first cell of row `row` of that list.
  void TapRow(int row, const QString& list = {});
  /// The captions of the visible buttons, from left to right.
  [[nodiscard]] QStringList Buttons() const;
  /// The field with `label`, or null after a failure naming the screen.
  [[nodiscard]] QWidget* Field(const QString& label) const;
  [[nodiscard]] QAbstractButton* Button(const QString& caption) const;

 private:
  [[nodiscard]] QAbstractItemView* List(const QString& name) const;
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
  /// Unexpected screens since the last expected one: a program that shows a closed screen again and again
  /// (its main menu, after a failed step) would otherwise never end.
  int m_unexpectedInARow = 0;
};
