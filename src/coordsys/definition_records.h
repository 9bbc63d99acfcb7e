#pragma once

/// The three fixed-size definition records of a coordinate system: the system, its datum and its ellipsoid.
/// They are kept as the bytes they are in the dictionaries and in .csmap files, so that fields the program does
/// not use travel unchanged. All numbers are little-endian; doubles need not lie on an 8-byte boundary; text
/// fields end with a zero byte inside the field.

#include <QIODevice>

#include <array>
#include <cstdint>
#include <string>

namespace coordsys {

/// A record of N bytes with typed access by offset.
template <std::size_t N>
class DefinitionRecord {
 public:
  static constexpr std::size_t kSize = N;
  std::array<std::uint8_t, N> bytes{};

  /// The text of the field, never read past its end.
  [[nodiscard]] std::string Text(std::size_t offset, std::size_t size) const;
  /// Stores at most size - 1 bytes of the text and zero-fills the rest of the field.
  void SetText(std::size_t offset, std::size_t size, const std::string& text);
  [[nodiscard]] double Double(std::size_t offset) const;
  void SetDouble(std::size_t offset, double value);
  [[nodiscard]] std::int16_t Int16(std::size_t offset) const;
  void SetInt16(std::size_t offset, std::int16_t value);

  bool operator==(const DefinitionRecord&) const = default;
};

/// The coordinate-system definition, 728 bytes.
struct CsDef : DefinitionRecord<728> {
  enum Offset : std::size_t {
    kKeyName = 0,
    kDatumKeyName = 24,
    kEllipsoidKeyName = 48,
    kProjectionKeyName = 72,
    kGroup = 96,
    kUnitName = 192,
    kParameters = 216,
    kOriginLongitude = 408,
    kOriginLatitude = 416,
    kFalseEasting = 424,
    kFalseNorthing = 432,
    kScaleReduction = 440,
    kMapScale = 456,
    kMinLongitude = 520,
    kMinLatitude = 528,
    kMaxLongitude = 536,
    kMaxLatitude = 544,
    kMinX = 552,
    kMinY = 560,
    kMaxX = 568,
    kMaxY = 576,
    kDescription = 584,
    kSource = 648,
    kQuadrant = 712,
    kProtection = 718
  };
  static constexpr std::size_t kKeySize = 24, kUnitSize = 16, kDescriptionSize = 64;

  [[nodiscard]] std::string KeyName() const { return Text(kKeyName, kKeySize); }
  [[nodiscard]] std::string DatumKeyName() const { return Text(kDatumKeyName, kKeySize); }
  [[nodiscard]] std::string EllipsoidKeyName() const { return Text(kEllipsoidKeyName, kKeySize); }
  [[nodiscard]] std::string ProjectionKeyName() const { return Text(kProjectionKeyName, kKeySize); }
  [[nodiscard]] std::string Group() const { return Text(kGroup, kKeySize); }
  [[nodiscard]] std::string UnitName() const { return Text(kUnitName, kUnitSize); }
  [[nodiscard]] std::string Description() const { return Text(kDescription, kDescriptionSize); }
  [[nodiscard]] std::string Source() const { return Text(kSource, kDescriptionSize); }
  /// Projection parameter 1 to 24, degrees for angles.
  [[nodiscard]] double Parameter(int number) const { return Double(kParameters + 8 * (number - 1)); }
  void SetParameter(int number, double value) { SetDouble(kParameters + 8 * (number - 1), value); }
  [[nodiscard]] double At(Offset offset) const { return Double(offset); }
  void Set(Offset offset, double value) { SetDouble(offset, value); }
};

/// The datum definition, 364 bytes.
struct DtDef : DefinitionRecord<364> {
  enum Offset : std::size_t {
    kKeyName = 0,
    kEllipsoidKeyName = 24,
    kTranslation = 152,
    kRotation = 176,
    kScale = 200,
    kDescription = 208,
    kSource = 272,
    kProtection = 336,
    kMethod = 338,
    kRotationOrigin = 340
  };
  static constexpr std::size_t kOldLayoutPart = 340;  ///< Bytes an old-layout record holds of the datum.

  [[nodiscard]] std::string KeyName() const { return Text(kKeyName, 24); }
  [[nodiscard]] std::string EllipsoidKeyName() const { return Text(kEllipsoidKeyName, 24); }
  [[nodiscard]] std::string Description() const { return Text(kDescription, 64); }
  [[nodiscard]] int Method() const { return Int16(kMethod); }
  /// Translation (metres), rotation (seconds of arc) and rotation origin (metres) by axis 0 to 2.
  [[nodiscard]] double Translation(int axis) const { return Double(kTranslation + 8 * axis); }
  [[nodiscard]] double Rotation(int axis) const { return Double(kRotation + 8 * axis); }
  [[nodiscard]] double RotationOrigin(int axis) const { return Double(kRotationOrigin + 8 * axis); }
  [[nodiscard]] double Scale() const { return Double(kScale); }  ///< Parts per million.
};

/// The ellipsoid definition, 208 bytes.
struct ElDef : DefinitionRecord<208> {
  enum Offset : std::size_t {
    kKeyName = 0,
    kSemiMajor = 32,
    kSemiMinor = 40,
    kFlattening = 48,
    kDescription = 64,
    kSource = 128,
    kProtection = 192
  };
  [[nodiscard]] std::string KeyName() const { return Text(kKeyName, 24); }
  [[nodiscard]] std::string Description() const { return Text(kDescription, 64); }
  [[nodiscard]] double SemiMajor() const { return Double(kSemiMajor); }
  [[nodiscard]] double SemiMinor() const { return Double(kSemiMinor); }
  [[nodiscard]] double Flattening() const { return Double(kFlattening); }
};

/// One system as a .csmap file holds it.
struct DefinitionSet {
  CsDef cs;
  DtDef dt;
  ElDef el;
};

enum class RecordLayout {
  Current,  ///< 728 + 364 + 208 = 1300 bytes
  Old,      ///< 728 + the first 340 bytes of the datum + 12 bytes dropped + 208 = 1288 bytes
};

/// Writes the three records in the current layout; false when the device took fewer bytes.
bool WriteDefinitionSet(QIODevice& file, const DefinitionSet& set);
/// Reads one whole record; false, with `set` unspecified, when the file ends inside it. The rotation origin
/// of an old-layout record is zero.
bool ReadDefinitionSet(QIODevice& file, RecordLayout layout, DefinitionSet& set);

}  // namespace coordsys
