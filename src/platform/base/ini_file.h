#pragma once

/// The ini files of the program (kelvorn.ini, the project files, profiles): sections in square brackets and
/// lines key=value. The whole file is held in memory in its order, so that rewriting it keeps the order of
/// sections and keys and every line the program doesn't know. Keys and values are kept exactly as written:
/// "EP+Record", "T2Test(seconds)", a path with backslashes, a value with a leading blank. Sections and keys
/// are found without regard to letter case, as the files have always been read.
///
/// A missing value reads as an empty text, 0, -1 (a yes/no flag) or kUndefined (a double); `HasItem` tells
/// a missing key from one that holds such a value.

#include "platform/base/atomic_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class IniFile {
 public:
  enum class LoadResult { Loaded, Missing, Unreadable };

  /// Reads the file; the held contents are replaced only when it could be read.
  LoadResult Load(const QString& path);
  /// Writes the whole file through the atomic-replace helper.
  [[nodiscard]] WriteResult Save(const QString& path, FileAccess access = FileAccess::Shared) const;

  void Parse(const QByteArray& text);
  [[nodiscard]] QByteArray Text() const;
  void Clear() { m_sections.clear(); }

  [[nodiscard]] bool HasGroup(const QString& section) const;
  [[nodiscard]] bool HasItem(const QString& section, const QString& key) const;
  [[nodiscard]] QStringList Groups() const;
  [[nodiscard]] QStringList Keys(const QString& section) const;

  [[nodiscard]] QString GetItemValue(const QString& section, const QString& key) const;
  /// Decimal, or hexadecimal after "0x"; 0 when missing or not a number. Codes up to 0xFFFFFFFF come back
  /// with the same 32 bits.
  [[nodiscard]] int GetItemIntValue(const QString& section, const QString& key) const;
  [[nodiscard]] std::uint32_t GetItemCodeValue(const QString& section, const QString& key) const;
  /// 1 or 0; -1 when missing or not a flag.
  [[nodiscard]] int GetItemBoolValue(const QString& section, const QString& key) const;
  /// kUndefined when missing or not a number.
  [[nodiscard]] double GetItemDblValue(const QString& section, const QString& key) const;

  void SetItemValue(const QString& section, const QString& key, const QString& value);
  void SetItemIntValue(const QString& section, const QString& key, int value);
  void SetItemBoolValue(const QString& section, const QString& key, bool value);
  /// Written so that it reads back as the same double.
  void SetItemDblValue(const QString& section, const QString& key, double value);

  void RemoveItem(const QString& section, const QString& key);
  void RemoveGroup(const QString& section);

 private:
  struct Line {
    QString key;  ///< Empty for a line that is no key=value line (a comment, say); `raw` holds it.
    QString value;
    QString raw;
  };
  struct Section {
    QString name;
    std::vector<Line> lines;
  };

  [[nodiscard]] const Section* FindSection(const QString& name) const;
  [[nodiscard]] const Line* FindLine(const QString& section, const QString& key) const;
  Section& SectionFor(const QString& name);

  std::vector<Section> m_sections;  ///< A first section with an empty name holds lines before any header.
};

/// Writes the keys of one section through the typed setters: a key already there keeps its place, a new one
/// follows the section's last.
class IniSectionWriter {
 public:
  IniSectionWriter(IniFile& file, const QString& section) : m_file(file), m_section(section) {}

  void Text(const QString& key, const QString& value) { m_file.SetItemValue(m_section, key, value); }
  void Int(const QString& key, int value) { m_file.SetItemIntValue(m_section, key, value); }
  void Bool(const QString& key, bool value) { m_file.SetItemBoolValue(m_section, key, value); }
  void Double(const QString& key, double value) { m_file.SetItemDblValue(m_section, key, value); }

 private:
  IniFile& m_file;
  QString m_section;
};
