#pragma once

/// The inherited attributes of a segment. Each is unset until a segment sets it; drawing takes the nearest
/// setting on the way from the item up to the root (a segment's styles count as set on the segment itself,
/// under its own settings). Option texts such as "everything=off, markers=on" are only a way to set them.

#include "platform/scene/geometry.h"

#include <QColor>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace scene {

/// The kinds of geometry that visibility, selectability and colour are set for.
enum class Kind { Markers, Lines, Edges, Faces, Text, Images, Windows, Count };
inline constexpr int kKindCount = static_cast<int>(Kind::Count);

/// A colour by index into the root's colour map, or by value.
struct Colour {
  int index = -1;  ///< 0 to 255; -1 when the colour is given by value.
  QColor value;
  [[nodiscard]] static Colour Index(int i) { return {i, {}}; }
  [[nodiscard]] static Colour Value(QColor c) { return {-1, c}; }
};

enum class Projection { Orthographic, Perspective, Stretched };

/// A camera: where the eye is, what it looks at, which way is up, and the width and height of the field it
/// sees at the target. Units are those of the geometry under it.
struct Camera {
  Vec3 position{0, 0, 1000};
  Vec3 target{0, 0, 0};
  Vec3 up{0, 1, 0};
  double fieldWidth = 2;
  double fieldHeight = 2;
  Projection projection = Projection::Orthographic;
};

struct Attributes {
  std::array<std::optional<bool>, kKindCount> visible{};
  std::array<std::optional<bool>, kKindCount> selectable{};
  std::array<std::optional<Colour>, kKindCount> colour{};
  std::optional<bool> colourLocked;  ///< "attribute lock=color": geometry below keeps this segment's colours.
  std::optional<QString> linePattern;
  std::optional<QString> facePattern;  ///< "//" hatches faces; solid when unset.
  std::optional<double> lineWeight;
  std::optional<QString> markerSymbol;
  std::optional<double> markerSize;
  std::optional<QString> fontName;
  std::optional<double> fontPixels;
  std::optional<QString> textAlignment;
  std::optional<Camera> camera;
  std::optional<Matrix4> modelling;      ///< Composes with the transforms above it rather than replacing them.
  std::optional<QString> texture;        ///< The local texture that shells below take their image from.
  std::map<QString, QString> callbacks;  ///< Draw callback by geometry ("polyline", "marker") to a name.
  std::map<QString, QString> options;    ///< Rendering, heuristic and driver options by name.
};

/// Applies a visibility or selectability option list ("everything=off, markers=on") to `flags`; false when
/// the text holds a word it does not know, in which case the known words are still applied.
bool ApplyOnOffList(std::array<std::optional<bool>, kKindCount>& flags, const QString& options);

/// The kinds named by a geometry list of a colour setting ("markers,lines,edges", "geometry", "face").
[[nodiscard]] std::array<bool, kKindCount> KindsOfList(const QString& list);

/// Applies "name = value, name2, no name3" options to a map: a bare name is "on", "no name" is "off".
void ApplyOptionList(std::map<QString, QString>& options, const QString& text);

}  // namespace scene
