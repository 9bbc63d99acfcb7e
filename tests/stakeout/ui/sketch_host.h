#pragma once

// The map as the stakeout tools' tests see it: what each tool drew, by segment, and the picks it asked for.

#include "stakeout/ui/map_tool_host.h"

#include <map>

/// Keeps what the tool drew, so that a test can read the sketch.
class SketchHost : public IMapToolHost {
 public:
  [[nodiscard]] QLMView* MapView() const override { return view; }
  void DrawSketch(const QString& segment, const StakeSketch& drawn, const std::optional<SketchImage>& picture,
                  bool fitted) override {
    sketches[segment] = drawn;
    image = picture;
    fit = fitted;
  }
  void RemoveSketch(const QString& segment) override { sketches.erase(segment); }
  void SetStatusText(const QString& text) override { status = text; }
  void ShowMapViewBar(CKWDialog&) override { ++mapViews; }
  void PostMainMenu() override { ++menus; }
  void StartPointPick(const QString& prompt, std::function<void(const Pnt&)> callback) override {
    status = prompt;
    picked = std::move(callback);
  }
  void EndPointPick() override { picked = nullptr; }

  /// The map the tools' previews draw into; none unless a test gives one.
  QLMView* view = nullptr;
  std::map<QString, StakeSketch> sketches;
  std::optional<SketchImage> image;
  bool fit = false;
  QString status;
  int mapViews = 0;
  int menus = 0;
  std::function<void(const Pnt&)> picked;
};
