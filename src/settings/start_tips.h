#pragma once

/// The tips shown at start: "StartTips.txt" in the help folder, UTF-16 little-endian text with the tips
/// separated by "~". The setting "StartTips" says which tip comes next (counted from 1), or -1 for none.

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The tips of a file's contents: split at each run of "~", line breaks at the start of a tip removed.
[[nodiscard]] QStringList ParseStartTips(const QByteArray& utf16le);

/// The tips of "StartTips.txt" in `helpFolder`; empty when the file is missing, unreadable or holds none.
[[nodiscard]] QStringList LoadStartTips(const QString& helpFolder);

/// Paging through the tips on screen. `setting` is the application's "StartTips" value and is kept up to
/// date as the user pages, so that the next start goes on from there.
class StartTipsCursor {
 public:
  StartTipsCursor(QStringList tips, int& setting) : m_tips(std::move(tips)), m_setting(setting) {}

  /// Whether the tips come up at all: they are switched on and there is one.
  [[nodiscard]] bool ShouldShow() const { return m_setting >= 1 && !m_tips.isEmpty(); }
  /// The tip to show; a setting beyond the last tip starts again at the first.
  [[nodiscard]] QString Current();
  /// The next tip (the left button leaves this to OK; this is the right button).
  void Next() { ++m_setting; }
  /// OK: -1 when the user switched tips off, else the next start shows the following tip.
  void Accept(bool switchOff) { m_setting = switchOff ? -1 : m_setting + 1; }

 private:
  QStringList m_tips;
  int& m_setting;
};
