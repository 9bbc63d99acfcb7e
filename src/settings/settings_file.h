#pragma once

/// kelvorn.ini: the application settings, the key map's shortcuts, and the instrument and GNSS profiles
/// that their owners keep in the same file. The file is read once at start-up and written back as a whole
/// whenever a setting changes. Sections this program doesn't write, and keys it doesn't know, survive a
/// rewrite.
///
/// A file that is missing is created from the current values. A file that exists but cannot be read is
/// never replaced during that run: the user is told once, and every save is refused, so that the settings
/// and profiles in it are not lost. A save goes to a temporary file readable by its owner alone and then
/// replaces the old file in one step; a failed save keeps the old file and tells the user.

#include "settings/app_settings.h"
#include "settings/key_map.h"

#include "platform/base/ini_file.h"

#include <QString>

#include <vector>

class IUserPrompt;

/// An object that keeps its own sections in the settings file (instrument profiles, GNSS profiles).
class ISettingsSections {
 public:
  virtual ~ISettingsSections() = default;
  virtual void LoadSections(const IniFile& file) = 0;
  virtual void SaveSections(IniFile& file) const = 0;
};

class SettingsFile {
 public:
  enum class LoadResult { Loaded, Created, NotCreated, Unreadable };

  /// `path` is kelvorn.ini in the program folder unless a test names another file.
  SettingsFile(QString path, IUserPrompt& prompt);

  /// Registers an owner of profile sections; it is read after the settings and written after them.
  void AddSections(ISettingsSections& sections) { m_sections.push_back(&sections); }

  /// Reads the file into `settings` and `keys` by the file's rules: a value that is not set keeps the
  /// current one. The version text is written only when `writeVersion` (a run that asks the user nothing
  /// leaves it alone).
  LoadResult Load(AppSettings& settings, KeyMap& keys);
  /// Writes everything; false when the file was not replaced (the user has been told).
  bool Save(const AppSettings& settings, const KeyMap& keys, const QString& version, bool writeVersion = true);

  [[nodiscard]] const QString& Path() const { return m_path; }
  /// True after a load found a file it could not read: no save of this run replaces it.
  [[nodiscard]] bool SavesRefused() const { return m_refuseSaves; }

  /// The reading and writing rules alone, on a file held in memory.
  static void Read(const IniFile& file, AppSettings& settings, KeyMap& keys);
  static void Write(IniFile& file, const AppSettings& settings, const KeyMap& keys, const QString& version,
                    bool writeVersion);

 private:
  QString m_path;
  IUserPrompt& m_prompt;
  IniFile m_file;  ///< The file as last read or written, so that a save keeps what this program doesn't know.
  std::vector<ISettingsSections*> m_sections;
  bool m_refuseSaves = false;
  bool m_fileOnDisk = false;  ///< `m_file` holds what the file on disk holds.
};

/// The value of "Language=" and whether "CheckLanguageVersion=" switches the check off, read straight from
/// the lines of the settings file before anything else is loaded.
struct LanguageLines {
  QString language;
  bool checkVersion = true;
};
[[nodiscard]] LanguageLines ReadLanguageLines(const QString& path);
