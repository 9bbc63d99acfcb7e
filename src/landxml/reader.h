#pragma once

/// The LandXML and HeXML reader: an event parse of the file in chunks that finds or creates each element
/// in the document, attaches it to the open element above it and lets it read its attributes and text.
/// Groups merge by name with what the document already holds. The parser resolves no external entity.

#include "landxml/document.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class IUserPrompt;
class IProgress;

namespace lx {

class LandXML {
 public:
  /// `prompt` hears of files that can't be opened or read, `progress` sees how far the parse has come;
  /// either may be null.
  explicit LandXML(IUserPrompt* prompt = nullptr, IProgress* progress = nullptr);
  ~LandXML();
  LandXML(const LandXML&) = delete;
  LandXML& operator=(const LandXML&) = delete;

  /// Reads the file into the document; `unitsTarget`, when given, receives the file's unit system. True
  /// when the whole file was parsed; elements read before an error stay in the document.
  bool Load(const QString& path, LXDocQV& document, Units* unitsTarget = nullptr);
  /// The same for a file's contents already in memory.
  bool LoadBytes(const QByteArray& contents, LXDocQV& document, Units* unitsTarget = nullptr);

  /// The message of the last failure, as shown to the user; empty after a success.
  [[nodiscard]] const QString& errorText() const { return errorText_; }

  static ElementKind FindElementKind(std::string_view name) { return lx::FindElementKind(name); }
  /// 1 and the value when the list holds the attribute (any letter case), else 0 and `value` unchanged.
  static int GetAttribute(QString& value, const char* name, Attributes attributes);

  // Parser callbacks.
  void StartElement(const char* name, const char** attributes);
  void EndElement(const char* name);
  void CharacterData(const char* text, int length);

 private:
  struct Current;
  bool Parse(const std::function<qint64(char*, qint64)>& read, qint64 size, LXDocQV& document, Units* target);
  void Fail(const QString& message);
  void Progress(int textId);

  IUserPrompt* prompt_;
  IProgress* progress_;
  QString errorText_;
  LXDocQV* document_ = nullptr;
  Units* unitsTarget_ = nullptr;
  int depth_ = 0;
  std::string text_;  ///< Character data since the last start tag; grows as needed.
  std::unique_ptr<Current> current_;
  int cgPointCount_ = 0;
};

}  // namespace lx
