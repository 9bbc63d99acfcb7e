#pragma once

/// The one map view of the program. It owns the view-side segments (work area, heads-up display, position
/// arrow, section grid), the camera operations, the heads-up display state, the current mouse operator and
/// the picking of program objects, and it is the one place where a redraw of the map starts: every change
/// to the map ends with Update. It draws nothing itself; the window that hosts it (QLMMapWidget) paints
/// the scene and the window texts when the view asks it to repaint.
///
/// Camera coordinates are the model's local ones (world minus QLMModel's origin); kit x is easting, y
/// northing, z elevation.

#include "map/map_host.h"
#include "map/model.h"
#include "platform/base/sync.h"
#include "platform/scene/base_view.h"

#include <QColor>
#include <QFile>
#include <QRect>
#include <QString>

#include <map>
#include <memory>

/// Standard views: 2 plan, 3 from below, 4 front, 5 back, 6 right, 7 left, 8 iso; 1 keeps the camera.
enum class StandardView : int { Keep = 1, Plan = 2, Bottom = 3, Front = 4, Back = 5, Right = 6, Left = 7, Iso = 8 };

/// The operator the document view installed: read by Redraw to keep a drag light.
enum class OperatorId : int { Select = 0, Zoom = 1, ZoomWindow = 2, Pan = 6, Orbit = 12 };

class QLMView : public HBaseView {
 public:
  QLMView(QLMModel& model, IMapHost& host, const QString& alias = "?project", const QString& driver = "msw");
  ~QLMView() override;

  [[nodiscard]] static QLMView* Instance();
  [[nodiscard]] QLMModel& Model() const { return m_qlmModel; }
  [[nodiscard]] IMapHost& Host() const { return m_host; }

  void Init() override;
  /// Redraws when the map is ready and the redraw lock is free within 10 ms; flags & 1 also the scale bar.
  void Update(int flags);
  void Update() override { Update(0); }
  void RedrawEverything(Key segment);
  void Redraw(int flags);
  /// How the host's window gets painted; called at the end of a redraw.
  void SetRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }
  /// A further driver segment for a preview window; 0 for no window.
  Key CreateWindowDriver(const void* window);
  void SetFullColour(int mode, int apply);
  [[nodiscard]] int FullColour() const { return m_fullColour; }
  void SetMarkersSelectable(int on);
  void SetLinesSelectable(int on);
  [[nodiscard]] int MarkersSelectable() const { return m_markersSelectable; }
  [[nodiscard]] int LinesSelectable() const { return m_linesSelectable; }
  void LoadPalette(int onRoot);
  void SetOperator(std::unique_ptr<HBaseOperator> op) override;
  void SetOperatorId(OperatorId id) { m_operatorId = id; }
  [[nodiscard]] static unsigned MouseFlagsToKit(unsigned flags);
  void ClearSelection();
  /// Adds an item to the selection set, so that it shows highlighted.
  void HighlightItem(Key key);
  bool DeleteByKey(Key key);
  Key IncludeInWorkarea(Key segment);
  /// After an instrument is connected: the orientation segment shown for the total-station kinds (2, 3 and
  /// 256) and hidden for the others, the status text cleared for the GNSS kinds (4, 16, 32), the position
  /// arrow cleared; the view is then refreshed.
  void SetupForInstrumentKind();
  void ClearHud();
  void SetSectionMode(int mode) { m_sectionMode = mode; }
  [[nodiscard]] int SectionMode() const { return m_sectionMode; }
  [[nodiscard]] bool ZoomBusy() const { return m_zoomBusy; }
  void SetZoomBusy(bool busy) { m_zoomBusy = busy; }

  // Camera.
  void FitWorld(scene::Vec3* centre = nullptr);
  void FitCameraToBox(double x1, double x2, double y1, double y2, Key segment, double margin, int stretched);
  void FitToObject(Key key);
  void FitToLine(const Pnt& a, const Pnt& b, double margin);
  void CenterOnPoint(const Pnt& point, int mark);
  void PanStep(int x, int y, Key segment);
  /// Zooms the map (segment 0) or a segment's camera in by 1.25 (direction 1 or more) or out by 0.75; the
  /// map zooms out no further than LimitZoomOut lets it.
  void ZoomStep(int direction, Key segment);
  /// Narrows a camera of the map whose field is wider than kWidestZoomOut times the field that shows the
  /// whole project and its backgrounds, keeping its target.
  void LimitZoomOut(scene::Camera& camera);
  static constexpr double kWidestZoomOut = 100;
  static constexpr double kSmallestWorld = 1000;  ///< Project units; the world of an empty project.
  void OrbitStep(int horizontal, int vertical);
  void SetStandardView(int view);
  void SetViewRotation(double azimuth, const QString* label);
  void RestoreViewRotation() { SetViewRotation(m_viewRotation, nullptr); }
  [[nodiscard]] double ViewRotation() const { return m_viewRotation; }
  [[nodiscard]] const QString& NorthLabel() const { return m_northLabel; }
  void ReadCamera(float position[3], float target[3], float* width, float* height) const;
  void ApplyCamera(const float position[3], const float target[3], float width, float height);
  void GetCameraFieldAndTarget(float* width, float* height, double target[3]) const;
  void LookFromPoints(const Pnt& a, const Pnt& b, const Pnt& c, double height);
  Key SetSectionLine(const double p1[3], const double p2[3], double height);
  Key SetSectionGrid(const float p1[3], const float p2[3], float height);
  void DrawNorthArrow(const QString& label);
  /// The text the north arrow would get for a rotation without a label of its own.
  [[nodiscard]] QString RotationLabel(double azimuth) const;

  // Heads-up display and position arrow.
  void SetStatusText(const QString& text, int flag);
  [[nodiscard]] const QString& StatusText() const { return m_statusText; }
  [[nodiscard]] QColor StatusColour() const { return m_statusColour; }
  void SetCurrentPosition(double northing, double easting, double elevation, double speed, double heading);
  void UpdatePositionArrow(int mode, double northing = 0, double easting = 0, double elevation = 0, double speed = 0,
                           double heading = 0);
  int ClearPositionArrow();
  /// For the instrument's status thread when tracking is lost: the arrow is cleared, and the map redrawn
  /// when a position was shown, on the screen's thread. Safe to call from any thread.
  void PostClearPositionArrow();
  void ResetPositionArrow();
  void BuildArrowSegments();
  void SetForcePosition(bool force) { m_forcePosition = force; }
  [[nodiscard]] bool PositionKnown() const { return m_positionKnown; }
  /// Draws the scale bar; gives its label and the pixel x of its middle.
  void UpdateScaleBar(QString* label, int* labelX);
  [[nodiscard]] const QString& ScaleLabel() const { return m_scaleLabel; }
  [[nodiscard]] int ScaleLabelX() const { return m_scaleLabelX; }
  /// The rounded bar length and decimals for a target length in world units.
  struct ScaleBar {
    double unit = 0;
    int decimals = 0;
    double length = 0;
  };
  [[nodiscard]] static ScaleBar RoundScaleBar(double target);
  /// Paints the status text and the scale label over the map (the host calls it inside its paint).
  void DrawWindowTexts(QPainter& painter, double displayScale) const;
  /// Where the status text wraps: from the left margin to the north arrow and its label, whose corner it
  /// leaves free, down the whole window.
  [[nodiscard]] QRect StatusTextRoom(double displayScale) const;
  /// How often the position arrow was rebuilt; the throttles keep this low.
  [[nodiscard]] int ArrowDrawCount() const { return m_arrowDraws; }

  // Picking, error log.
  [[nodiscard]] MapObject PickObject(HSelectionSet* selection, const QPoint* screen);
  [[nodiscard]] MapObject FindObjectForKey(Key key) const;
  [[nodiscard]] Key LastPickedKey() const { return m_lastPickedKey; }
  /// The scene's error report: a line in the error log while "ViewDebug" is on.
  void ErrorHandler(int category, int specific, int severity);

  [[nodiscard]] Key HudSegment() const { return m_hudKey; }
  [[nodiscard]] Key WorkareaSegment() const { return m_workareaKey; }
  [[nodiscard]] Key OrientationSegment() const { return m_orientationKey; }
  [[nodiscard]] Key TargetSegment() const { return m_targetKey; }
  [[nodiscard]] Key SectionSegment() const { return m_sectionKey; }
  /// The draw callbacks the map's segments name ("arrow_line", "sketch_marker" and the rest).
  [[nodiscard]] const scene::RenderOptions& DrawOptions() const { return m_drawOptions; }
  scene::RenderOptions& DrawOptions() { return m_drawOptions; }
  /// The map's 256 colours by DXF colour index.
  [[nodiscard]] static const std::vector<QColor>& Palette();

 private:
  /// What a fit shows, in local coordinates: everything drawn but the heads-up display and the position
  /// arrow, or the background layers' extents where the host gives them, with the fit's margin.
  struct WorldBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool drawn = false;  ///< Anything at all is drawn.
  };
  [[nodiscard]] WorldBox FittedBox();
  void DefineCallbacks();
  [[nodiscard]] MapObject ObjectOfItem(Key key, QString* type) const;
  [[nodiscard]] double PixelScaleY() const { return m_qlmModel.Settings().scaleY; }

  QLMModel& m_qlmModel;
  IMapHost& m_host;
  OperatorId m_operatorId = OperatorId::Select;
  QString m_statusText, m_rememberedStatus;
  QColor m_statusColour = Qt::black;
  int m_fullColour = 1;
  int m_markersSelectable = 1, m_linesSelectable = 1;
  int m_sectionMode = 0;
  Key m_hudKey = 0, m_workareaKey = 0, m_orientationKey = 0, m_targetKey = 0, m_sectionKey = 0, m_sectionGrid = 0;
  double m_viewRotation = 0;
  QString m_northLabel;
  int m_northArrowReach = 0;  ///< Window pixels from the right edge that the north arrow and its label take.
  bool m_forcePosition = false;
  bool m_zoomBusy = false;
  bool m_positionKnown = false;
  double m_position[5] = {0, 0, 0, 0, 0};  ///< Northing, easting, elevation, heading, speed.
  double m_drawnArrow[4] = {0, 0, 0, 0};   ///< Northing, easting, elevation, speed of the last drawing.
  double m_previousPosition[3] = {0, 0, 0};
  int m_arrowDraws = 0;
  int m_scaleLabelX = 0;
  int m_scaleBarY = -1;  ///< Pixel row of the drawn scale bar; -1 while none is drawn.
  QString m_scaleLabel;
  TimedRecursiveMutex m_updateLock;
  int m_windowCounter = 0;
  Key m_lastPickedKey = 0;
  std::unique_ptr<QFile> m_errorLog;
  scene::RenderOptions m_drawOptions;
  std::function<void()> m_repaint;
};

/// A saved camera view, kept by name in the document's collection.
struct CQLMCameraView {
  scene::Camera camera;
};

/// The document's saved views by name; it starts empty and the map adds none.
class QLMViewCollection {
 public:
  [[nodiscard]] static QString RuntimeClassName() { return "QLMViewCollection"; }
  [[nodiscard]] static std::unique_ptr<QLMViewCollection> Create() { return std::make_unique<QLMViewCollection>(); }
  [[nodiscard]] bool IsEmpty() const { return m_views.empty(); }
  [[nodiscard]] const CQLMCameraView* Lookup(const QString& name) const;
  void SetAt(const QString& name, const CQLMCameraView& view) { m_views[name] = view; }
  bool RemoveKey(const QString& name) { return m_views.erase(name) > 0; }

 private:
  std::map<QString, CQLMCameraView> m_views;
};

/// Ends a map pick step, whether one is running or not: the map's status text is cleared, then the frame
/// drops its pick target and returns the map to the selection operator. Nothing without a map.
void map_endPickMode();
