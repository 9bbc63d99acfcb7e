#pragma once

/// The view side of a scene: a driver segment for one window, the scene segment under it that carries the
/// camera and includes the model, the selection set, the current mouse operator, and the conversions
/// between window, pixel and world coordinates. It draws nothing itself: the window that hosts it renders
/// the driver segment (Render) when asked to update.

#include "platform/scene/base_model.h"
#include "platform/scene/camera.h"
#include "platform/scene/render.h"

#include <QPointF>
#include <QSize>

#include <memory>
#include <vector>

class HBaseView;

/// One mouse or touch event as the operators see it.
class HEventInfo {
 public:
  enum Flag : unsigned { kControl = 0x2, kShift = 0x4, kLeft = 0x10, kMiddle = 0x20, kRight = 0x40 };
  explicit HEventInfo(HBaseView* view) : m_view(view) {}
  /// Sets the pixel position and flags; window and world positions follow from the view's camera.
  void SetPoint(QPointF pixels, unsigned flags);
  void SetWheelDelta(double notches) { m_wheel = notches; }
  [[nodiscard]] QPointF GetPixel() const { return m_pixel; }
  [[nodiscard]] scene::Vec3 GetMouseWindowPos() const { return m_window; }  ///< -1..1 across the window.
  [[nodiscard]] scene::Vec3 GetMouseWorldPos() const { return m_world; }    ///< Scene segment coordinates.
  [[nodiscard]] unsigned GetFlags() const { return m_flags; }
  [[nodiscard]] double GetWheelDelta() const { return m_wheel; }
  [[nodiscard]] HBaseView* GetView() const { return m_view; }

 private:
  HBaseView* m_view;
  QPointF m_pixel;
  scene::Vec3 m_window, m_world;
  unsigned m_flags = 0;
  double m_wheel = 0;
};

/// What an operator answers: handled and going on, cancelled, finished.
enum OperatorResult : int { kOperatorContinue = 0, kOperatorCancel = 2, kOperatorDone = 3 };

class HBaseOperator {
 public:
  explicit HBaseOperator(HBaseView* view, int doRepeat = 0, int doCapture = 1);
  virtual ~HBaseOperator() = default;
  virtual int OnLButtonDown(HEventInfo& event);
  virtual int OnMouseMove(HEventInfo& event);
  virtual int OnLButtonUp(HEventInfo& event);
  virtual int OnLButtonDblClk(HEventInfo& event);
  virtual int OnMouseWheel(HEventInfo& event);
  virtual int OnLButtonDownAndMove(HEventInfo& event);
  [[nodiscard]] virtual std::unique_ptr<HBaseOperator> Clone() = 0;
  [[nodiscard]] virtual QString GetName() const = 0;
  [[nodiscard]] bool OperatorStarted() const { return m_started; }
  void SetOperatorStarted(bool started) { m_started = started; }
  [[nodiscard]] HBaseView* GetView() const { return m_view; }

 protected:
  HBaseView* m_view;
  bool m_started = false;
  bool m_buttonDown = false;
};

/// The items picked last, in order, with the kit's highlight settings.
class HSelectionSet {
 public:
  /// The set belongs to one view; it keeps only the hits.
  explicit HSelectionSet(HBaseView* /*view*/) {}
  void Init() { m_items.clear(); }
  void DeSelectAll() { m_items.clear(); }
  void Select(const scene::Hit& hit);
  [[nodiscard]] bool IsSelected(scene::Key key) const;
  [[nodiscard]] int GetSize() const { return static_cast<int>(m_items.size()); }
  [[nodiscard]] const scene::Hit& GetAt(int i) const { return m_items.at(i); }
  [[nodiscard]] const std::vector<scene::Hit>& Items() const { return m_items; }
  QColor highlight = Qt::blue;
  double highlightEdgeWeight = 2.0;
  double highlightMarkerSize = 0.5;

 private:
  std::vector<scene::Hit> m_items;
};

enum class ViewMode : int { None = 0, Free = 1, Plan = 2 };

class HBaseView {
 public:
  /// A view of the model in a new driver segment "/driver/<driverType>/<alias>".
  HBaseView(HBaseModel& model, const QString& alias, const QString& driverType);
  virtual ~HBaseView();
  HBaseView(const HBaseView&) = delete;
  HBaseView& operator=(const HBaseView&) = delete;

  virtual void Init();
  /// Asks the window to repaint; the host installs what that does.
  virtual void Update();
  virtual void CameraPositionChanged(bool emitMessage, bool smooth);

  [[nodiscard]] scene::Scene& GetScene() const { return m_model.GetScene(); }
  [[nodiscard]] HBaseModel& GetModel() const { return m_model; }
  [[nodiscard]] scene::Key GetViewKey() const { return m_viewKey; }
  [[nodiscard]] scene::Key GetSceneKey() const { return m_sceneKey; }
  [[nodiscard]] scene::Key GetConstructionKey() const { return m_constructionKey; }
  [[nodiscard]] scene::Key GetOverlayKey() const { return m_overlayKey; }
  [[nodiscard]] HSelectionSet* GetSelection() const { return m_selection.get(); }
  void SetSelection(std::unique_ptr<HSelectionSet> selection) { m_selection = std::move(selection); }
  [[nodiscard]] HBaseOperator* GetOperator() const { return m_operator.get(); }
  /// Replaces the operator. One replaced while it handles an event (a tap whose work starts another tool)
  /// lives on until it has returned from the event.
  virtual void SetOperator(std::unique_ptr<HBaseOperator> op);
  /// Gives `event` to the operator's `handler`; `replaced`, when given, tells whether the operator was
  /// replaced meanwhile, so that its result no longer counts. Without an operator nothing is done.
  int HandleEvent(int (HBaseOperator::*handler)(HEventInfo&), HEventInfo& event, bool* replaced = nullptr);

  /// The window size in pixels; the host sets it when the window is resized.
  void SetWindowSize(QSize size) { m_window = size.isEmpty() ? QSize(1, 1) : size; }
  [[nodiscard]] QSize WindowSize() const { return m_window; }
  [[nodiscard]] scene::Camera GetCamera() const;
  void SetCamera(const scene::Camera& camera);
  [[nodiscard]] scene::Projector GetProjector() const { return {GetCamera(), m_window}; }
  [[nodiscard]] double AspectRatio() const;

  [[nodiscard]] ViewMode GetViewMode() const { return m_viewMode; }
  virtual void SetViewMode(ViewMode mode, bool emitMessage = false) {
    (void)emitMessage;
    m_viewMode = mode;
  }
  [[nodiscard]] int GetHandedness() const { return m_handedness; }  ///< 1 right-handed, 0 left.
  void SetHandedness(int handedness) { m_handedness = handedness; }
  void EmitDeSelectAllMessage() {}
  void SetSmoothTransition(bool on) { m_smooth = on; }
  [[nodiscard]] bool GetSmoothTransition() const { return m_smooth; }

  /// Items under a pixel, nearest first, with up to the view's "related selection limit" more.
  [[nodiscard]] std::vector<scene::Hit> SelectAtPixel(QPointF pixel) const;
  [[nodiscard]] std::vector<scene::Hit> SelectInPixelArea(const QRectF& area) const;
  [[nodiscard]] int RelatedSelectionLimit() const;
  [[nodiscard]] double SelectionProximityPixels() const;

  /// Draws the view into a painter; `options` carries the callbacks of the program's draw options.
  void Render(QPainter& painter, const scene::RenderOptions& options) const;

 protected:
  HBaseModel& m_model;
  scene::Key m_viewKey = scene::kNoKey;
  scene::Key m_sceneKey = scene::kNoKey;
  scene::Key m_constructionKey = scene::kNoKey;
  scene::Key m_overlayKey = scene::kNoKey;
  std::unique_ptr<HSelectionSet> m_selection;
  std::unique_ptr<HBaseOperator> m_operator;
  int m_handling = 0;                                     ///< events that operators are handling now
  std::vector<std::unique_ptr<HBaseOperator>> m_retired;  ///< replaced while handling one
  QSize m_window{640, 480};
  ViewMode m_viewMode = ViewMode::None;
  int m_handedness = 1;
  bool m_smooth = false;
};

/// The kit's pick by aperture: a press fills the view's selection set with what lies under the pointer, the
/// nearest item and up to the view's related selection limit more.
class HOpSelectAperture : public HBaseOperator {
 public:
  explicit HOpSelectAperture(HBaseView* view, int doRepeat = 0, int doCapture = 1)
      : HBaseOperator(view, doRepeat, doCapture) {}
  int OnLButtonDown(HEventInfo& event) override;
  [[nodiscard]] std::unique_ptr<HBaseOperator> Clone() override { return std::make_unique<HOpSelectAperture>(m_view); }
  [[nodiscard]] QString GetName() const override { return "Select"; }

 protected:
  /// Empties the selection set and selects what lies under the event's pixel; false when the view has no set.
  bool SelectUnderPointer(HEventInfo& event);
  /// Takes one hit into the selection set.
  virtual void HandleSelection(const scene::Hit& hit);
};

/// The kit's rubber rectangle: pressed at one corner and dragged to the other, shown in the view's
/// construction segment while it is dragged and taken away when the button comes up.
class HOpConstructRectangle : public HBaseOperator {
 public:
  explicit HOpConstructRectangle(HBaseView* view, int doRepeat = 0, int doCapture = 1)
      : HBaseOperator(view, doRepeat, doCapture) {}
  int OnLButtonDown(HEventInfo& event) override;
  int OnLButtonDownAndMove(HEventInfo& event) override;
  int OnLButtonUp(HEventInfo& event) override;
  [[nodiscard]] std::unique_ptr<HBaseOperator> Clone() override {
    return std::make_unique<HOpConstructRectangle>(m_view);
  }
  [[nodiscard]] QString GetName() const override { return "Construct Rectangle"; }

 protected:
  /// Empties the construction segment of the rectangle drawn; an owner that keeps more there clears it its way.
  virtual void ClearRectangle();

  QPointF m_first, m_current;  ///< The corners in pixels.
  bool m_drawn = false;        ///< The pointer moved off the first corner.
};

/// Helpers that the camera and selection code shares.
namespace HUtility {
/// Inserts the twelve edges of a box as polylines into the open segment.
void InsertBox(scene::Scene& scene, const scene::Box3& box);
/// Inserts a closed rectangle between two corners (window coordinates of the segment's camera).
void InsertRectangle(scene::Scene& scene, double x0, double y0, double x1, double y1);
/// Orders two corners so that the first is the lower left.
void Order(double& x0, double& y0, double& x1, double& y1);
/// A point on a circle in the x-y plane about a centre, at an angle in radians.
[[nodiscard]] scene::Vec3 GeneratePointOnCircle(scene::Vec3 centre, double radius, double angle);
/// Moves the view's camera to the new one. Tests and slow screens take the last step at once.
void SmoothTransition(HBaseView& view, const scene::Camera& from, const scene::Camera& to);
}  // namespace HUtility
