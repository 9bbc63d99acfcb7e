#pragma once

/// What the stakeout tools that draw over the map and stand beside it (the tape dialog, the point pattern
/// bar and its editor, the reference line dialog) ask of the frame. A null map means the program has none:
/// the tool then works without drawing.

#include "platform/survey/pnt.h"
#include "stakeout/stake_sketch.h"

#include <QString>

#include <functional>
#include <optional>

class CKWDialog;
class QLMView;

/// A picture marker in a sketch, by its bitmap id.
struct SketchImage {
  Pnt at;
  int bitmap = 0;
};

class IMapToolHost {
 public:
  virtual ~IMapToolHost() = default;
  /// The map, or null.
  [[nodiscard]] virtual QLMView* MapView() const = 0;
  /// Draws the sketch into the named segment under the map's sketch segment, made afresh, and updates the
  /// map; with `fit` the map's camera then takes in the segment.
  virtual void DrawSketch(const QString& segment, const StakeSketch& sketch,
                          const std::optional<SketchImage>& image = std::nullopt, bool fit = false) = 0;
  /// Removes the named sketch segment and updates the map.
  virtual void RemoveSketch(const QString& segment) = 0;
  /// The map's status line.
  virtual void SetStatusText(const QString& text) = 0;
  /// Hands the screen to the map until the map view bar's button gives it back to `dialog`.
  virtual void ShowMapViewBar(CKWDialog& dialog) = 0;
  /// Back to the main menu once the event loop turns.
  virtual void PostMainMenu() = 0;
  /// Every point picked on the map goes to `picked` until `EndPointPick`; the map shows `prompt`.
  virtual void StartPointPick(const QString& prompt, std::function<void(const Pnt&)> picked) = 0;
  virtual void EndPointPick() = 0;
};
