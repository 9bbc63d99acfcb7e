#pragma once

/// `QLMDxf` reads a DXF drawing into the map as a background and writes the project out as a DXF file.
///
/// Reading takes the stated subset of the format: the LAYER table of the TABLES section and the LINE, POINT,
/// CIRCLE, ARC, TEXT and POLYLINE (with bulges) entities of the ENTITIES section. Every other section,
/// table and entity is read over and dropped. Each layer of the drawing becomes a layer of the document's
/// DXF layer collection (`IDxfLayers`) with its own graphics segment, and entities are drawn into those
/// segments through the map model, in its double-precision store where a pick must read them back.
/// Keywords are compared exactly, letter case included. A drawing holds at most 499 layers.
///
/// The file is 8-bit text with CR LF or LF line ends; strings are taken as UTF-8 where they are valid and as
/// Latin-1 otherwise. Numbers are read and written in the C locale.

#include "platform/base/progress.h"
#include "platform/scene/scene.h"
#include "platform/survey/pnt.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QLMModel;

/// The layers of the background drawings, as the reader needs them; the document's DXF layer collection
/// implements it. Layer names are the drawing's own, compared exactly.
class IDxfLayers {
 public:
  virtual ~IDxfLayers() = default;
  /// The graphics segment of the layer of that name, or kNoKey when there is none.
  [[nodiscard]] virtual scene::Key LayerSegment(const QString& name) const = 0;
  /// Makes a layer of a drawing with its graphics segment; a layer of the same name already there is no
  /// longer found by name, but stays. The new segment's key, or kNoKey when the layer could not be made.
  virtual scene::Key AddLayer(const QString& name, const QString& file) = 0;
  /// Marks the layer that the name finds as visible or not.
  virtual void SetLayerVisible(const QString& name, bool visible) = 0;
  /// Starts a read: the layers made from here on are taken back by DiscardRead.
  virtual void BeginRead() = 0;
  /// Deletes the layers made since BeginRead with their segments; the layers they hid by name are found
  /// by their names again.
  virtual void DiscardRead() = 0;
};

/// The map's colours as the drawing's colour numbers are turned into them.
struct DxfColours {
  int background = 255;  ///< The map's background colour index: 255 on a white map, 0 on a black one.
  int foreground = 0;    ///< The foreground colour index: 0 on a white map, 255 on a black one.
  int mapColour = 2;     ///< The DISPLAY key "MapColour": 1 black background, 2 white background.
  /// The colours of a map whose foreground value is 0 (dark on light) or 255.
  [[nodiscard]] static DxfColours ForForeground(int foreground);
  /// A drawing colour number as the map's colour index: the foreground for white (7 and 255) on a white
  /// map, for the background colour and for any number outside 0 to 255; any other number as it is.
  [[nodiscard]] int Map(int colour) const;
};

/// The choices of one export, in the writer's order.
struct DxfWriteOptions {
  bool figures = false;
  bool points = false;
  bool idLabels = false;
  QString idLayer;  ///< Empty: "PNT_ID".
  bool elevationLabels = false;
  QString elevationLayer;  ///< Empty: "PNT_ELEV".
  bool descriptionLabels = false;
  QString descriptionLayer;  ///< Empty: "PNT_DESC".
  bool noteLabels = false;
  QString noteLayer;   ///< Empty: "PNT_NOTE".
  QString textHeight;  ///< As the user typed it.
  bool contours = false;
};

/// One vertex of a figure as the writer takes it: its point and the kind of the segment it ends (0 line;
/// 1 and 2 arc about the next vertex as centre, the shorter and the longer way; 3 arc through the next
/// vertex; 6 spline run).
struct DxfFigureVertex {
  Pnt point;
  int kind = 0;
};

/// What the writer needs of the project. Each visit walks the data once, in the project's order.
class IDxfExportSource {
 public:
  virtual ~IDxfExportSource() = default;
  [[nodiscard]] virtual int PointCount() const = 0;
  /// Every project point: name, description (its code), note, easting, northing, elevation.
  virtual void VisitPoints(const std::function<void(const Pnt&)>& visit) const = 0;
  [[nodiscard]] virtual int FigureCount() const = 0;
  /// Every figure in list order with its feature code and its vertices.
  virtual void VisitFigures(
      const std::function<void(const QString& code, const std::vector<DxfFigureVertex>&)>& visit) const = 0;
  /// The line layer of the feature record of a code; empty when the code has no record or no line layer.
  [[nodiscard]] virtual QString CodeLineLayer(const QString& code) const = 0;
  /// The point colour of a code's feature record; 0 without one.
  [[nodiscard]] virtual int CodePointColour(const QString& code) const = 0;
  /// The line colour of a code's feature record; 0 without one.
  [[nodiscard]] virtual int CodeLineColour(const QString& code) const = 0;
  /// The line layers of the feature records that the map uses, in the automap order.
  [[nodiscard]] virtual std::vector<QString> UsedLineLayers() const = 0;
  /// "ViewRes": the steps of a spline span.
  [[nodiscard]] virtual int CurveResolution() const = 0;
  /// Every contour of every surface whose contours are shown, in world coordinates.
  virtual void VisitContours(
      const std::function<void(double elevation, const std::vector<Pnt>& line)>& visit) const = 0;
};

class QLMDxf {
 public:
  static constexpr int kMaxLayers = 499;
  static constexpr int kMaxNameLength = 255;

  explicit QLMDxf(IDxfLayers& layers);
  ~QLMDxf();
  QLMDxf(const QLMDxf&) = delete;
  QLMDxf& operator=(const QLMDxf&) = delete;

  /// Where the map's colours come from; read at the start of every read.
  void SetColours(DxfColours colours) { m_colours = colours; }
  /// The progress of the next reads and writes; null for none.
  void SetProgress(IProgress* progress) { m_progress = progress; }

  /// Reads the whole drawing into the layers and the model. 1 on success, 0 on failure, when `message`
  /// (if given) says why. A failed or cancelled read takes back everything it added: the layers it made and
  /// what it drew on layers that were there before.
  int Read(QLMModel& model, const QString& path, QString* message);

  /// Writes the project as a DXF file. 1 when the whole file was written; 0 when it could not be created or
  /// a write failed, in which case no file is left under the path.
  int Write(const QString& path, const DxfWriteOptions& options, const IDxfExportSource& source);

 private:
  enum class Phase { None, Started, InProgress };
  enum class Kind { None, Line, Point, Circle, Arc, Text, Polyline, Vertex, SeqEnd, Face, Trace, Shape };
  enum class PolylineType { Open, Closed, Mesh, Polyface };
  struct Vec {
    double x = 0, y = 0, z = 0;
  };
  struct LayerRecord {
    int linetype = -1;
    QString name;
    QString linetypeName;
    int flags = 0;
    int colour = 0;
  };
  struct Linetype {
    QString name;
    QString description;
    int flags = 0;
  };
  /// The values of the entity in progress.
  struct Entity {
    int colour = 256;
    int paperSpace = 0;
    Vec points[4];
    Vec extrusion{0, 0, 1};
    double value40 = 0;
    double radius = 0;
    double angle50 = 0, angle51 = 0;
    double factor41 = 0, factor42 = 0, factor43 = 0;
    int flags70 = 0;
    double bulge = 0;
    QString text;
    QString shapeName;
  };
  class LineSource;

  // The file, its lines and its group pairs.
  bool OpenFile();
  void CloseFile();
  bool ReadLine();
  bool ReadPair();
  [[nodiscard]] static int ParseInt(std::string_view line);
  [[nodiscard]] QString GetValueText() const;
  [[nodiscard]] QString ValueOrNoName() const;
  [[nodiscard]] bool IsPair(int code, const char* value) const;

  // Sections and tables.
  bool ReadSection();
  bool SkipSection();
  bool ReadTables();
  bool ReadTable();
  bool ReadLayerTable();
  bool ReadLinetypeTable();
  bool StoreLayer(const LayerRecord& record);
  void ApplyLayers();

  // Entities.
  bool ReadEntities(int blocks);
  void ResetEntity();
  void BeginEntity(Kind kind);
  void TakeEntityValue();
  void FinishEntity();
  void SelectLayer(const QString& name);
  bool AppendVertex(const Vec& point, double bulge);
  void DrawBulgePolyline(const std::vector<Vec>& vertices, const std::vector<double>& bulges);
  void DrawPolyline(const Vec* vertices, int count);
  void DrawBulgeArc(const Vec& p1, const Vec& p2, double bulge);
  void DrawArc(double cx, double cy, double cz, double radius, double start, double end);
  void DrawCircle(const Vec& centre, double radius);
  void DrawText(const QString& text, const Vec& at);
  void DrawPoint(double x, double y, double z);
  /// Opens the segment that an entity of the colour draws into; false when there is no layer segment.
  bool OpenEntitySegment(int colour);
  void CloseEntitySegment();
  /// Keeps what was drawn on a layer that this read did not make, so that a failed read can take it back.
  void Drawn(scene::Key key);
  void TakeBack();

  // Writing.
  void Put(const std::string& text);

  IDxfLayers& m_layers;
  DxfColours m_colours;
  IProgress* m_progress = nullptr;
  QLMModel* m_model = nullptr;

  // Reading state.
  int m_code = 0;
  std::string m_line;
  int m_int = 0;
  double m_double = 0;
  long long m_lineCount = 0;
  long long m_charCount = 0;
  long long m_fileSize = 0;
  long long m_progressStep = 0;
  long long m_progressNext = 0;
  QString m_path;
  std::unique_ptr<LineSource> m_file;
  bool m_cancelled = false;
  std::vector<LayerRecord> m_layerTable;
  std::vector<Linetype> m_linetypes;
  bool m_tooManyLayers = false;
  long long m_badNumberLine = 0;  ///< the line of a value that should be a number and is not; 0 none

  // Entity state.
  Phase m_phase = Phase::None;
  Kind m_kind = Kind::None;
  Entity m_entity;
  scene::Key m_layerSegment = scene::kNoKey;
  bool m_layerIsNew = false;
  PolylineType m_polylineType = PolylineType::Open;
  std::vector<Vec> m_vertices;
  std::vector<double> m_bulges;
  int m_openCount = 0;
  std::set<scene::Key> m_newSegments;
  std::map<std::pair<scene::Key, int>, scene::Key> m_colourSegments;
  std::vector<scene::Key> m_drawnOnOld;

  QByteArray m_output;  ///< The export file being made.
};
