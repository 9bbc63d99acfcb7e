#pragma once

/// The map model: the one object through which every part of the program draws on the map. It keeps the
/// segment tree under the view's scene segment ("workarea" with its marker layers, sketches and construction
/// lines), the style library, and the local origin that turns survey coordinates (large numbers in the
/// project's unit) into the small coordinates that the scene keeps in single precision.
///
/// World positions are easting, northing, elevation; kUndefined marks an unknown one. A `toLocal` flag of 1
/// says a position is in world coordinates and is converted; 0 that it is local already.

#include "map/double_store.h"
#include "platform/scene/base_model.h"
#include "platform/survey/pnt.h"
#include "platform/survey/station_calc.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using scene::Key;

/// One decoded bitmap: RGB, three bytes a pixel, rows from the top.
struct structImage {
  int bitmapId = 0;
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
};

/// What the model needs of the program around it.
struct QLMModelSettings {
  int foreground = 0;        ///< The map foreground value of the colour scheme: 0 (dark on light) or 255.
  double scaleY = 1;         ///< Vertical display scale: pixel sizes are multiplied by it.
  int machineType = 0;       ///< 1947 is the handheld whose sketch markers are drawn half as large again.
  int curveResolution = 10;  ///< "ViewRes": steps of a spline span and of a curve drawn by station.
  /// Loads a bitmap of the program's resources by id; a null image when there is none.
  std::function<QImage(int bitmapId)> loadBitmap;
  /// Hands a breakline point to the surface being built (first = 1 starts a new breakline, limit 1000);
  /// returns the next new-breakline flag.
  std::function<int(int first, double e, double n, double z, int limit)> addBreaklinePoint;
};

/// A vertex of a figure, as the figure curves read it: its neighbours, its point, the kind of the segment it
/// ends and its figure. The figure collection owns the vertices.
struct QLMFigureVertex {
  virtual ~QLMFigureVertex() = default;
  [[nodiscard]] virtual const QLMFigureVertex* Previous() const = 0;
  [[nodiscard]] virtual const QLMFigureVertex* Next() const = 0;
  [[nodiscard]] virtual Pnt Point() const = 0;
  /// 0 line; 1 and 2 arc by centre the shorter and the longer way (the centre is the middle vertex);
  /// 3 arc through a middle point; 6 spline run.
  [[nodiscard]] virtual int Kind() const = 0;
  [[nodiscard]] virtual bool FigureClosed() const = 0;
  [[nodiscard]] virtual const QLMFigureVertex* FigureFirst() const = 0;
  [[nodiscard]] virtual const QLMFigureVertex* FigureLast() const = 0;
};

class QLMModel : public HBaseModel {
 public:
  static constexpr int kMarkerLayers = 14;

  explicit QLMModel(scene::Scene& scene, QLMModelSettings settings = {});
  ~QLMModel() override;

  /// The program's one model, or null before it is made.
  [[nodiscard]] static QLMModel* Instance();

  [[nodiscard]] QLMDoubleStore& Store() { return m_store; }
  [[nodiscard]] QLMModelSettings& Settings() { return m_settings; }
  /// The view's scene segment, under which "workarea" lies; the view sets it when it is built.
  void SetSceneSegment(Key key) { m_sceneKey = key; }
  [[nodiscard]] Key SceneSegment() const { return m_sceneKey; }

  // Model and segment tree.
  void Reset();
  void InitStyleLibrary();
  /// Drops the model's geometry, through the double-precision store.
  void Flush() override;
  void ToLocal(double* point);
  void ToLocalFloat(float* point);
  void ToLocalPnt(Pnt* point);
  [[nodiscard]] double LocalX(double e) const { return e - m_originE; }
  [[nodiscard]] double LocalY(double n) const { return n - m_originN; }
  [[nodiscard]] double LocalZ(double z) const { return z - m_originZ; }
  [[nodiscard]] bool OriginSet() const { return m_originSet; }
  [[nodiscard]] std::array<double, 3> Origin() const { return {m_originE, m_originN, m_originZ}; }
  void SetSurfaceCapture(bool on) { m_surfaceCapture = on; }
  [[nodiscard]] bool SurfaceCapture() const { return m_surfaceCapture; }
  void SetNewBreakline(int flag) { m_newBreakline = flag; }
  [[nodiscard]] int NewBreakline() const { return m_newBreakline; }

  // Bitmap point markers and labels.
  void InsertBitmapMarker(const Pnt* point, int bitmapId, int layer, int showName, const QString* title, int toLocal);
  void ClearBitmapMarkers(int layer);
  template <class Point>
  void DrawPointLabelled(const Point* point, int bitmapId, int layer, int showName, const QString* title, int toLocal);
  /// The bitmap as RGB pixels, the program's foreground colour replaced by the map background; null when
  /// the bitmap cannot be loaded.
  std::unique_ptr<structImage> LoadMarkerImage(int bitmapId, int size[2]);
  Key InsertImageAtPnt(const Pnt* point, const structImage& image, int toLocal);
  void InsertImageMarker(const Pnt* point, int bitmapId, int toLocal);
  template <class Point>
  void InsertImageMarkerAt(const Point* point, int bitmapId, int toLocal);
  void InsertImageMarkerXYZ(double easting, double northing, double elevation, int bitmapId, int toLocal);
  [[nodiscard]] std::array<int, 2> GetImageSize(int bitmapId) const;
  /// The bitmap id whose image a marker layer holds now, or 0.
  [[nodiscard]] int MarkerLayerBitmap(int layer) const;

  // Ink, markers, texts, arcs and circles.
  void RestartInk();
  Key InkXYZ(double east, double north, double elev, int toLocal);
  Key InkPoint(const Pnt* p, int toLocal);
  Key InkLineXYZ(double e1, double n1, double z1, double e2, double n2, double z2, int toLocal);
  Key InkLine(const Pnt* a, const Pnt* b, int toLocal);
  Key DrawPatternedLine(const Pnt* a, const Pnt* b, int colour, int type, int toLocal);
  template <class Point>
  Key DrawPatternedLineBetween(const Point* a, const Point* b, int colour, int type, int toLocal);
  Key DrawPatternedLineXYZ(double e1, double n1, double z1, double e2, double n2, double z2, int colour, int type,
                           int toLocal);
  Key InsertMarkerXYZ(double east, double north, double elev, int toLocal);
  Key InsertPointMarker(const Pnt* p);
  Key InsertStoredMarker(double east, double north, double elev, int toLocal);
  Key InsertTextXYZ(double east, double north, double elev, const QString* text);
  Key InsertStoredPolyline(int count, double* points, int toLocal);
  Key InsertStoredArc(double* p1, double* p2, double* p3, int toLocal);
  Key InsertArcThroughPnts(const Pnt* p1, const Pnt* p2, const Pnt* p3);
  Key InsertArcThroughPntsKeepZ(const Pnt* p1, const Pnt* p2, const Pnt* p3);
  Key InsertCircle(float* p1, float* p2, float* p3, int toLocal);
  Key InsertCircleThroughPnts(Pnt* p1, Pnt* p2, Pnt* p3, int toLocal);
  Key InsertShell(int count, float* points, int faceListLength, const int* faces, int toLocal);
  [[nodiscard]] static int TurnDirection(const Pnt* p1, const Pnt* p2, const Pnt* p3);

  // Construction lines and sketch overlays.
  Key DrawConstructionLine(const Pnt* a, const Pnt* b, int colour, int type, int group);
  Key DrawConstructionArc(const Pnt* start, const Pnt* centre, const Pnt* end, int direction, int colour, int type,
                          int group);
  Key DrawConstructionArcThroughPoint(const Pnt* start, const Pnt* onArc, const Pnt* end, int direction, int colour,
                                      int type, int group);
  void ClearConstructionLines(int group);
  Key ResetSketchSegment(const QString& name);
  void RemoveSketchSegment(const QString& name);
  Key CreateSketchGroup(Key parent, int colour, const QString& pattern, int weight);
  void SetSketchSelectability(Key segment, int markers, int lines);
  Key DrawSketchLine(Key parent, const Pnt* a, const Pnt* b, int colour, const QString& pattern, int weight, int arrow);
  template <class Point>
  Key DrawSketchLineBetween(Key parent, const Point* a, const Point* b, int colour, const QString& pattern, int weight,
                            int arrow);
  Key DrawSketchArc(Key parent, const Pnt* start, const Pnt* end, const Pnt* centre, int direction, int colour,
                    const QString& pattern, int weight, int arrow);
  template <class Point>
  Key DrawSketchArcAt(Key parent, const Point* start, const Point* end, const Point* centre, int direction, int colour,
                      const QString& pattern, int weight, int arrow);
  Key DrawSketchArcThroughPoint(Key parent, const Pnt* start, const Pnt* end, const Pnt* middle, int colour,
                                const QString& pattern, int weight, int arrow);
  template <class Point>
  Key DrawSketchArcThroughPointAt(Key parent, const Point* start, const Point* end, const Point* middle, int colour,
                                  const QString& pattern, int weight, int arrow);
  Key DrawSketchCircle(Key parent, const Pnt* centre, double radius, int colour, int faceColour, const QString& pattern,
                       int weight, int filled);
  Key DrawSketchMarker(Key parent, const Pnt* p, int colour, const QString& symbol, int size, int outline,
                       int outlineColour);
  template <class Point>
  Key DrawSketchMarkerAt(Key parent, const Point* p, int colour, const QString& symbol, int size, int outline,
                         int outlineColour);

  // Figure curves.
  Key DrawFigureArc(const QLMFigureVertex* start, int* direction);
  Key DrawFigureArcThroughPoint(const QLMFigureVertex* start, int* direction);
  Key DrawFigureSpline(const QLMFigureVertex* start);
  Key InkSplineSpan(const Pnt* p0, const Pnt* p1, const Pnt* p2, const Pnt* p3, int first);
  /// Sets up the station calculator that InkArcByStation steps along (`stacalc_initWithPnts` with type 1, an
  /// arc about the middle point as centre, `flag` 1 the longer way; type 2, through the middle point), keeping
  /// the points for the elevations of a captured arc. 0 when the points make no arc.
  int InitStationCalc(int type, int flag, const Pnt& start, const Pnt& middle, const Pnt& end);
  [[nodiscard]] const StationCalc& StationCalculator() const { return m_stationCalc; }
  Key InkArcByStation(double startStation, double endStation);
  /// The curve resolution in force: "ViewRes", at least 1 and at most 96.
  [[nodiscard]] int CurveResolution() const;

  /// A point record from any point element with the usual accessors (or with GetPnt).
  template <class Point>
  static Pnt PntOf(const Point& point);

 private:
  struct MarkerLayer {
    int bitmapId = 0;
    std::unique_ptr<structImage> image;
  };
  [[nodiscard]] scene::Scene& S() const { return GetScene(); }
  /// Opens the scene segment and "workarea"; closes them on destruction.
  class WorkArea;
  QImage ToQImage(const structImage& image) const;
  const structImage* ImageOf(int bitmapId);
  void InkArcThrough(const Pnt& a, const Pnt& b, const Pnt& c);
  static Pnt WithElevationOrZero(Pnt p);
  static Pnt MiddleElevation(Pnt middle, const Pnt& a, const Pnt& b);
  /// The point of the station calculator's element at a station, with the elevation interpolated by station
  /// between the element's points on the arc (start, a three-point arc's middle, end); kUndefined when one of
  /// them has none.
  [[nodiscard]] Pnt ArcPointAt(double station) const;
  /// The middle of the arc by centre or through a point, at half its length, with the mean elevation of the
  /// ends; nothing when the points make no arc.
  [[nodiscard]] static std::optional<Pnt> ArcMiddle(StationElement type, int flag, const Pnt& start, const Pnt& middle,
                                                    const Pnt& end);

  QLMDoubleStore m_store;
  QLMModelSettings m_settings;
  Key m_sceneKey = scene::kNoKey;
  bool m_originSet = false;
  double m_originE = 0, m_originN = 0, m_originZ = 0;
  bool m_surfaceCapture = false;
  int m_newBreakline = 1;
  std::vector<std::unique_ptr<structImage>> m_images;
  std::array<MarkerLayer, kMarkerLayers> m_layers;
  // Ink state.
  bool m_haveLast = false;
  double m_last[3] = {0, 0, 0};
  Key m_lastKey = scene::kNoKey;
  StationCalc m_stationCalc;
  StationElement m_arcType = StationElement::Line;
  Pnt m_arcStart, m_arcMiddle, m_arcEnd;
};

template <class Point>
Pnt QLMModel::PntOf(const Point& point) {
  if constexpr (requires(Pnt * out) { point.GetPnt(out); }) {
    Pnt p;
    point.GetPnt(&p);
    return p;
  } else {
    Pnt p;
    p.easting = point.getEasting();
    p.northing = point.getNorthing();
    p.elevation = point.getElevation();
    p.name = point.getName();
    return p;
  }
}

template <class Point>
void QLMModel::DrawPointLabelled(const Point* point, int bitmapId, int layer, int showName, const QString* title,
                                 int toLocal) {
  if (!point) return;
  Pnt p;
  p.easting = point->getEasting();
  p.northing = point->getNorthing();
  p.elevation = IsDefined(point->getElevation()) ? point->getElevation() : kUndefined;
  p.name = point->getName();
  InsertBitmapMarker(&p, bitmapId, layer, showName, title, toLocal);
}

template <class Point>
void QLMModel::InsertImageMarkerAt(const Point* point, int bitmapId, int toLocal) {
  if (!point) return;
  const Pnt p = PntOf(*point);
  InsertImageMarker(&p, bitmapId, toLocal);
}

template <class Point>
Key QLMModel::DrawPatternedLineBetween(const Point* a, const Point* b, int colour, int type, int toLocal) {
  if (!a || !b) return 0;
  const Pnt pa = PntOf(*a), pb = PntOf(*b);
  return DrawPatternedLine(&pa, &pb, colour, type, toLocal);
}

template <class Point>
Key QLMModel::DrawSketchLineBetween(Key parent, const Point* a, const Point* b, int colour, const QString& pattern,
                                    int weight, int arrow) {
  if (!a || !b) return 0;
  const Pnt pa = PntOf(*a), pb = PntOf(*b);
  return DrawSketchLine(parent, &pa, &pb, colour, pattern, weight, arrow);
}

template <class Point>
Key QLMModel::DrawSketchArcAt(Key parent, const Point* start, const Point* end, const Point* centre, int direction,
                              int colour, const QString& pattern, int weight, int arrow) {
  if (!start || !end || !centre) return 0;
  const Pnt s = PntOf(*start), e = PntOf(*end), c = PntOf(*centre);
  return DrawSketchArc(parent, &s, &e, &c, direction, colour, pattern, weight, arrow);
}

template <class Point>
Key QLMModel::DrawSketchArcThroughPointAt(Key parent, const Point* start, const Point* end, const Point* middle,
                                          int colour, const QString& pattern, int weight, int arrow) {
  if (!start || !end || !middle) return 0;
  const Pnt s = PntOf(*start), e = PntOf(*end), m = PntOf(*middle);
  return DrawSketchArcThroughPoint(parent, &s, &e, &m, colour, pattern, weight, arrow);
}

template <class Point>
Key QLMModel::DrawSketchMarkerAt(Key parent, const Point* p, int colour, const QString& symbol, int size, int outline,
                                 int outlineColour) {
  if (!p) return 0;
  const Pnt pnt = PntOf(*p);
  return DrawSketchMarker(parent, &pnt, colour, symbol, size, outline, outlineColour);
}
