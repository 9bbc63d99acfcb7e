#pragma once

/// The results window: a text file shown whole in a scrolling, fixed-pitch field with only a close button,
/// opened at its end. It shows the project's computation history and the files that the file dialog views.
/// A missing file is created empty; a long file shows only its last 64,512 characters.

#include "ui/dialog.h"

class QPlainTextEdit;

class CDlgResults : public CKWDialog {
  Q_OBJECT
 public:
  /// The most characters shown; longer texts show their end behind a line that says so.
  static constexpr int kMaxShown = 64512;
  /// The largest file that the file dialog's view button shows.
  static constexpr qint64 kMaxViewBytes = 500000;

  explicit CDlgResults(QWidget* parent = nullptr);
  ~CDlgResults() override;

  /// The project's computation history ("CogoCalcs.txt" in `projectFolder`), titled `title` or the
  /// history's own title.
  static int ShowCogoHistory(const QString& projectFolder, const QString& title = {});
  /// The view button of the file dialog: the file, when it has at most 500,000 bytes; else a message
  /// titled as `opener` (the file dialog) is.
  static int ViewFile(const QString& path, CKWDialog* opener = nullptr);

  /// The file to show; read when the window opens.
  void SetFile(const QString& path) { m_path = path; }
  [[nodiscard]] const QString& Text() const { return m_text; }
  [[nodiscard]] QPlainTextEdit* TextField() const { return m_field; }

 protected:
  void OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* m_field;
  QString m_text;
  QString m_path;
};
