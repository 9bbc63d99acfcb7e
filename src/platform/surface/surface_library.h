#pragma once

/// The surface library: named ground models (TINs) built from points and breaklines by constrained
/// Delaunay triangulation, with heights anywhere on them, contours, face colours, statistics, volumes
/// against an elevation or a second surface, and the ".twb" surface file.
///
/// Coordinates are x easting, y northing, z elevation, in whatever linear unit the caller works in (the
/// project's unit); the library never converts them. Areas are in that unit squared, volumes cubed.
/// Points whose coordinates are undefined (`kUndefined`, NaN or infinite) never enter a surface.
///
/// The library keeps its surfaces by name for the run. Points and breaklines arrive inside list brackets:
/// `twAddListStart` ... `twAddListEnd` for points, `twAddBrkListStart_multiple` ...
/// `twAddBrkListEnd_multiple` for breaklines; the triangulation is made when it is first needed (or by
/// `twCallTri`). Duplicate points keep the first elevation given; crossing breaklines meet at a new vertex;
/// input that is all on one line gives a surface without faces. UI thread only; not thread-safe.

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SurfacePoint {
  double x = 0.0;  ///< Easting.
  double y = 0.0;  ///< Northing.
  double z = 0.0;  ///< Elevation.
};

/// Receives contour lines: each line is a run of points of one elevation, open or closed (a closed line
/// repeats its first point at the end).
class IContourSink {
 public:
  virtual ~IContourSink() = default;
  virtual void AddContour(double elevation, const std::vector<SurfacePoint>& line) = 0;
};

/// What `twGetStats` reports of a surface. Distances and elevations in the caller's unit.
struct SurfaceStats {
  std::string kind;  ///< "Triangulated model" or "Grid model".
  double minX = 0.0, minY = 0.0, minZ = 0.0;
  double maxX = 0.0, maxY = 0.0, maxZ = 0.0;
  unsigned points = 0;              ///< Vertices of the model.
  unsigned triangles = 0;           ///< Faces of the model.
  unsigned breaklines = 0;          ///< Breakline segments kept as edges.
  double minSlope = 0.0;            ///< Gentlest face, decimal degrees from level (0-90).
  double maxSlope = 0.0;            ///< Steepest face, decimal degrees.
  double planArea = 0.0;            ///< Area of the faces seen from above.
  double surfaceArea = 0.0;         ///< Area of the faces along their slope.
  double volumeAboveLowest = 0.0;   ///< Between the faces and the plane through the lowest vertex.
  double volumeBelowHighest = 0.0;  ///< Between the plane through the highest vertex and the faces.
  unsigned edges = 0;               ///< Edges of the model.
};

/// The five results of a volume, in the order the volume calls write them.
struct VolumeResult {
  double cut = 0.0;        ///< Where the first surface lies above the reference (elevation or second surface).
  double fill = 0.0;       ///< Where it lies below the reference (a positive number).
  double net = 0.0;        ///< Cut less fill.
  double perimeter = 0.0;  ///< The boundary's length; over the whole surface, its outer edges' length.
  double area = 0.0;       ///< Plan area over which the volume was taken.
};

/// What the last volume call came to.
enum class VolumeOutcome {
  Done,
  Refused,    ///< A surface is missing or has no faces, or the boundary has fewer than 3 distinct vertices.
  NoOverlap,  ///< The boundary lies off the surface, or the two surfaces share no ground: nothing to compute.
};

class SurfaceLibrary {
 public:
  SurfaceLibrary();
  ~SurfaceLibrary();
  SurfaceLibrary(const SurfaceLibrary&) = delete;
  SurfaceLibrary& operator=(const SurfaceLibrary&) = delete;

  // ---- Surfaces by name
  void twClearManager();                         ///< Removes every surface; settings stay.
  void twClearSurface(const std::string& name);  ///< Removes one surface (none: nothing).
  [[nodiscard]] bool twHasSurface(const std::string& name) const;
  [[nodiscard]] std::vector<std::string> twSurfaceNames() const;

  // ---- Points and breaklines
  /// Starts (or restarts) the point list of the named surface, making it the current surface.
  void twAddListStart(const std::string& name);
  /// One point of the open list, easting first. Undefined coordinates are left out.
  void twAddListPnt(double easting, double northing, double elevation);
  void twAddListEnd();
  /// Opens a breakline list on the named surface. `capacity` is a hint for the number of vertices.
  void twAddBrkListStart_multiple(const std::string& name, int capacity);
  /// One breakline vertex: `start` 1 begins a new breakline, 0 continues the last one.
  void twAddBrkListPnt_multiple(int start, double easting, double northing, double elevation, int capacity);
  /// Closes the list; its breaklines become edges of the surface.
  void twAddBrkListEnd_multiple();
  /// Triangulates the current surface now; false when there is none.
  bool twCallTri();
  /// Keeps only the ground of the given faces (three corners each, in either turn) on the named surface: its
  /// triangles outside all of them are left out of heights, volumes, drawing, contours and statistics. Meant
  /// for a design's own faces once their edges are breaklines of the surface; an empty list keeps the whole
  /// triangulation, and a new point list clears it. False when the surface does not exist.
  bool twKeepFaces(const std::string& name, const std::vector<std::array<SurfacePoint, 3>>& faces);
  /// Adds one point to a surface at once, keeping its triangulation (a surface that keeps only some faces is
  /// triangulated again, and the point makes no ground outside them); false when the surface does not exist
  /// or the point is undefined.
  bool twAddPntToSurface(const std::string& name, double easting, double northing, double elevation);

  /// The vertices of the current surface's triangulation and, for vertex i, its neighbours in
  /// counter-clockwise ring order at `neighbours[runEnds[i-1] .. runEnds[i])` (from 0 for the first): each
  /// two consecutive neighbours make a face with the vertex; on the hull the run starts after the outside.
  bool twGetPointsCurrentSurface(int& count, std::vector<double>& xs, std::vector<double>& ys, std::vector<double>& zs,
                                 std::vector<int>& neighbours, std::vector<int>& runEnds);

  // ---- The model for drawing
  /// Makes the named surface's model ready for `twGetPoints`; false when it has no faces.
  bool twTinNew(const std::string& name);
  /// Points of the surface made ready by `twTinNew` (full precision) and its face list: for each face the
  /// count 3 and three point indexes.
  bool twGetPoints(std::vector<SurfacePoint>& points, std::vector<int>& faceList);
  /// One colour index per face of the model (by elevation band, 1-7 and 30), in face order.
  bool twGetFaceColorList(const std::string& name, std::vector<int>& colours);
  /// Contours at every multiple of the contour interval, less the origin (x, y, z) given.
  bool twContour(const std::string& name, double originX, double originY, double originZ, IContourSink& sink);
  bool twGetStats(const std::string& name, SurfaceStats& stats);
  /// The surface's height at a position, easting first; false outside the faces.
  bool twGetZ(const std::string& name, double easting, double northing, double& elevation);

  // ---- Settings, kept for the run; every surface follows a change at its next use.
  [[nodiscard]] double twGetContourInterval() const { return m_contourInterval; }
  void twSetContourInterval(double interval);  ///< 0 or less: no contours.
  [[nodiscard]] double twGetMinZ() const { return m_minZ; }
  void twSetMinZ(double minZ);  ///< Points below it are left out of every surface.
  [[nodiscard]] double twGetGridSize() const { return m_gridSize; }
  void twSetGridSize(double size);  ///< Node spacing of the grid model; 0 or less: the triangles are used.
  [[nodiscard]] double twGetMaxside() const { return m_maxSide; }
  void twSetMaxside(double side);  ///< Faces with a longer plan side are left out; 0 or less: no limit.
  [[nodiscard]] int twGetTinOrTgrid() const { return m_tinOrGrid; }
  void twSetTinOrTgrid(int kind);  ///< 0 triangulated, 1 grid.

  // ---- Volumes
  /// Volume of `name1` against `name2` (empty: against `elevation`) over the whole of the first surface
  /// (where the second also has faces). False when a surface is missing or has no faces, or when the two
  /// share no ground (`twVolOutcome` says which).
  bool twVolSurface(const std::string& name1, const std::string& name2, double elevation, double* r1, double* r2,
                    double* r3, double* r4, double* r5);
  void twVolAreaStart(const std::string& name1, const std::string& name2, double elevation);
  void twVolAreaResetVertexList();
  /// One boundary vertex, northing first. The boundary may be concave and may repeat its first vertex.
  void twVolAreaAddVertex(double northing, double easting, double elevation);
  /// The volume inside the boundary; false with fewer than 3 distinct vertices or a missing surface, or when
  /// no ground of the surface (of both surfaces) lies inside the boundary.
  bool twVolAreaEnd(double* r1, double* r2, double* r3, double* r4, double* r5);
  /// Why the last `twVolSurface` or `twVolAreaEnd` failed, or `Done`.
  [[nodiscard]] VolumeOutcome twVolOutcome() const { return m_volOutcome; }

  // ---- The surface file
  /// Reads every surface of a ".twb" file into the library under its stored name, replacing a surface of
  /// that name, and lists the names. A damaged file adds nothing and fills `error`.
  bool twReadTwb(const QString& path, std::vector<std::string>& names, QString* error = nullptr);
  /// Writes one surface to a ".twb" file under `storedName` (empty: its own name).
  bool twWriteTWBfile(const std::string& name, const QString& path, const std::string& storedName,
                      QString* error = nullptr);

  struct Surface;

 private:
  Surface* Find(const std::string& name) const;
  Surface& Make(const std::string& name);
  void Invalidate();
  VolumeOutcome Volume(const std::string& name1, const std::string& name2, double elevation,
                       const std::vector<SurfacePoint>* boundary, VolumeResult& result);

  std::vector<std::unique_ptr<Surface>> m_surfaces;
  Surface* m_current = nullptr;  ///< Target of the open point or breakline list.
  Surface* m_drawing = nullptr;  ///< Made ready by twTinNew.
  bool m_breaklineOpen = false;
  double m_contourInterval = 2.0;
  double m_minZ = -100.0;
  double m_gridSize = 0.0;
  double m_maxSide = 0.0;
  int m_tinOrGrid = 0;
  std::string m_volName1, m_volName2;
  double m_volElevation = 0.0;
  std::vector<SurfacePoint> m_volBoundary;
  VolumeOutcome m_volOutcome = VolumeOutcome::Done;
};

/// The program's one library.
SurfaceLibrary& TheSurfaceLibrary();
