#pragma once

/// A text that must stand out: a reading, a message, a large or coloured value. It paints in its own text
/// colour on the background it was made with, whatever the dialog does later, and changes its size and
/// weight at run time.

#include <QColor>
#include <QLabel>

class CStaticEx : public QLabel {
  Q_OBJECT
 public:
  explicit CStaticEx(QWidget* parent = nullptr);

  void SetTextColor(const QColor& colour);
  [[nodiscard]] QColor TextColor() const { return m_crText; }
  [[nodiscard]] QColor BackColor() const { return m_crBack; }
  /// A character height in pixels; its sign is ignored. False, and no change, for a height of 0.
  bool SetFontSize(int height);
  bool SetBold(bool bold);
  /// The character height of the control's font in pixels.
  [[nodiscard]] int GetFontSize() const;
  /// The size of `text` (the control's own text when empty) in the control's font; (0, 0) for no text.
  [[nodiscard]] QSize GetTextExtent(const QString& text = {}) const;

 private:
  void ApplyColours();
  QColor m_crText;
  QColor m_crBack;
};
