#pragma once

/// The user's working list of coordinate systems, and the .csmap files that carry user-defined systems between
/// programs and serve as their backup. Names are compared without regard to case.
///
/// .csmap file: a 32-bit format version (1), the marker byte 0xFF, then 1300-byte definition records to the end
/// of the file. A file without the marker holds 1288-byte records of the old layout from offset 4.

#include "coordsys/geo_coord_sys.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

/// Asks whether an imported system replaces one of the same name, with a check box for the same answer to every
/// later question.
class IReplacePrompt {
 public:
  virtual ~IReplacePrompt() = default;
  virtual bool AskYesNo(const QString& message, const QString& checkBoxCaption, bool& checked,
                        const QString& title) = 0;
};

class CGeocsCollection {
 public:
  CGeocsCollection();
  virtual ~CGeocsCollection();

  [[nodiscard]] int GetCount() const { return static_cast<int>(m_list.size()); }
  /// Null for an index outside the list.
  [[nodiscard]] CGeoCoordSys* GetAt(int index) const;
  [[nodiscard]] int IndexOf(const QString& name) const;
  /// True when the name is held afterwards; a name that cannot be located is refused. Adding a name cancels
  /// its pending deletion.
  bool Add(const QString& name);
  bool AddNames(const QStringList& names, QStringList* failed);
  int ReplaceAt(int index, std::unique_ptr<CGeoCoordSys> replacement);
  /// Removes the entry; with `remember` a locatable name waits in the removed-names list for deletion.
  bool RemoveAt(int index, bool remember);
  void RemoveAll();
  int MergeRemovedNames(QStringList& names) const;
  [[nodiscard]] const QStringList& RemovedNames() const { return m_removed; }

  /// The user-defined systems of the dictionaries; true when there is at least one.
  static bool EnumUserDefined(QStringList& names);
  /// Writes the user-defined systems of the list; the number written, or -1 when the file could not be written
  /// (the old file is then unchanged and `error`, when given, says why).
  [[nodiscard]] int ExportUserDefined(const QString& path, QString* error = nullptr);
  /// Stores the systems of a .csmap file and adds them to the list; the number stored, or -1 when the file cannot
  /// be read. A record that would replace a predefined system, datum or ellipsoid is skipped.
  int ImportFile(const QString& path, bool overwriteWithoutAsking, IReplacePrompt* prompt = nullptr);

 private:
  std::vector<std::unique_ptr<CGeoCoordSys>> m_list;
  QString m_folder;
  QStringList m_removed;
};
