#pragma once

/// The project's linework: figures, each an ordered string of stored points (vertices) joined by straight,
/// arc and curve segments and tied to one feature code. Every change is written at once into the project's
/// figure table.
///
/// The kind stored on a vertex says how the figure reaches it from the previous vertex: see `SegmentKind`.
/// Walking segments from a vertex S: when the next vertex N is straight or curve, the segment is S-N and the
/// following one starts at N; when N is an arc's middle vertex, the segment is the arc from S about or
/// through N to the vertex after N (the arc's end E), and the following segment starts at E.

#include "landxml/fstream.h"
#include "linework/feature_list.h"
#include "linework/figure_table.h"
#include "map/model.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/pnt.h"
#include "platform/survey/station_calc.h"
#include "units/survey_utility.h"

#include <QHash>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

enum class SegmentKind : int {
  Straight = 0,
  ArcShort = 1,    ///< This vertex is the centre; the arc sweeps less than 180 degrees.
  ArcLong = 2,     ///< This vertex is the centre; the arc sweeps 180 degrees or more.
  ArcThrough = 3,  ///< This vertex lies on the arc from the previous to the next vertex.
  Curve = 6,       ///< A smooth curve through the neighbouring vertices; measured as straight.
};

/// The linework commands that points are added with.
enum class LineworkCommand : int {
  None = 0,
  Straight = 2332,
  Curve = 2333,
  ArcThrough = 2334,
  ArcByCentre = 2336,
};

inline constexpr int kFigureObjectKind = 62;
inline constexpr int kMaxFigureId = 32766;
inline constexpr int kFigureCodeTextLength = 31;
inline constexpr int kTopoFigureCommand = 2343;  ///< Tells the topo toolbar that figures changed.

struct linear_info;
struct FigureFileHeader;

/// One vertex: a copy of a stored point in a figure.
struct segment_pnt final : QLMFigureVertex {
  linear_info* figure = nullptr;
  Pnt pnt;
  int kind = 0;        ///< A `SegmentKind`.
  int curveType = 0;   ///< Of an arc read from a figure file: 1 by centre, 2 through a point; else 0.
  int index = 0;       ///< 1-based position in the figure; with the figure's id it keys the table record.
  Key segmentKey = 0;  ///< The graphics segment drawn for the segment that starts here; 0 none.

  [[nodiscard]] segment_pnt* prev() const;
  [[nodiscard]] segment_pnt* next() const;

  const QLMFigureVertex* Previous() const override { return prev(); }
  const QLMFigureVertex* Next() const override { return next(); }
  Pnt Point() const override { return pnt; }
  int Kind() const override { return kind; }
  bool FigureClosed() const override;
  const QLMFigureVertex* FigureFirst() const override;
  const QLMFigureVertex* FigureLast() const override;

  std::list<segment_pnt>::iterator self;  ///< Its place in the figure's vertex list.
};

/// A figure header.
struct linear_info {
  int id = 0;  ///< 1 to 32766, unique in the collection.
  int codeNumber = 0;
  int figureType = 0;  ///< 0 for figures made here; 5 from old figure files; 6 from a drawing entity.
  FEATURE_CONTROL* feature = nullptr;
  double startStation = 0;
  QString codeText;
  int valid = 0;
  int finished = 0;  ///< 1 when ended by the user.
  int closed = 0;    ///< 1 when the last vertex is the first one's point.
  std::list<segment_pnt> vertices;
  bool listed = false;  ///< Linked in a collection.

  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size()); }
  [[nodiscard]] segment_pnt* firstVertex() { return vertices.empty() ? nullptr : &vertices.front(); }
  [[nodiscard]] segment_pnt* lastVertex() { return vertices.empty() ? nullptr : &vertices.back(); }
};

/// What the collection needs of the map, the toolbars and the user. Every member has a harmless default.
class IFiguresHost {
 public:
  virtual ~IFiguresHost() = default;
  virtual void PostTopoCommand(int /*command*/) {}
  /// The topo toolbar follows the active figure's last vertex (null when none).
  virtual void TopoSetActiveVertex(segment_pnt* /*vertex*/) {}
  virtual void TopoShowFigure(linear_info* /*figure*/) {}
  [[nodiscard]] virtual bool HasMapView() const { return false; }
  virtual void ShowLineCmdBar(segment_pnt* /*vertex*/) {}
  virtual void SwitchLineworkOff() {}
  virtual void UpdateMap() {}
  virtual void HighlightVertex(segment_pnt* /*vertex*/) {}
  /// The vertex or figure is about to be freed: every bar, tool and undo step lets go of it.
  virtual void ForgetVertex(const segment_pnt* /*vertex*/) {}
  virtual void ForgetFigure(const linear_info* /*figure*/) {}
  /// Warns the user when free memory runs low during a long load.
  virtual void CheckFreeMemory() {}
  /// The progress window of a long load; null for none.
  [[nodiscard]] virtual IProgress* Progress() { return nullptr; }
  /// The survey state's current-figure id.
  [[nodiscard]] virtual int CurrentFigureId() const { return 0; }
  /// A reversed figure took a new id: the current figure, when it was that one, follows it.
  virtual void FigureIdChanged(int /*oldId*/, int /*newId*/) {}
};

/// What the collection needs of the point store.
class IFigurePoints {
 public:
  virtual ~IFigurePoints() = default;
  /// The stored point of the name, copied out; nothing when none is stored.
  [[nodiscard]] virtual std::optional<Pnt> FindPoint(const QString& name) const = 0;
  /// Gives the stored point its point-geometry value (1 straight, 2 curved) and writes its record back
  /// when the value changes.
  virtual void SetPointGeometry(const QString& /*name*/, int /*value*/) {}
  /// The stored point's feature code; empty when it has none or is not stored.
  [[nodiscard]] virtual QString PointCode(const QString& /*name*/) const { return {}; }
  /// Accepts the name as a point name; else false, with the store's title, message and hint.
  virtual bool CheckName(const QString& /*name*/, QString& /*title*/, QString& /*message*/, QString& /*hint*/) {
    return true;
  }
};

class CFigures {
 public:
  CFigures(FeatureList& features, IUserPrompt& prompt, IFiguresHost* host = nullptr);
  ~CFigures();
  CFigures(const CFigures&) = delete;
  CFigures& operator=(const CFigures&) = delete;

  void SetHost(IFiguresHost* host) { m_host = host ? host : &m_noHost; }

  // Lifetime and lookup.
  void FreeAll();
  [[nodiscard]] linear_info* GetFirstFigure() const;
  /// The figure after this one in the list; null at the end.
  [[nodiscard]] linear_info* GetNextFigure(const linear_info* figure) const;
  [[nodiscard]] int GetFigureCount() const { return static_cast<int>(m_figures.size()); }
  [[nodiscard]] linear_info* FindFigure(int id) const;
  [[nodiscard]] static segment_pnt* GetLastVertex(linear_info* figure);
  [[nodiscard]] static int GetVertexCount(const linear_info* figure);
  [[nodiscard]] static bool HasCurvedVertex(const linear_info* figure);
  [[nodiscard]] static bool IsClosedFigure(linear_info* figure);
  /// The vertex that drew the graphics segment; null when none.
  [[nodiscard]] segment_pnt* FindVertexByKey(Key key) const;
  /// Records the key of the graphics drawn for the segment that starts at the vertex (0 clears it).
  void SetSegmentKey(segment_pnt* vertex, Key key);

  // Creation and storage.
  [[nodiscard]] static std::unique_ptr<linear_info> NewFigure();
  /// A vertex holding a copy of the point, appended to the figure (after `prev` when given, else first).
  segment_pnt* NewVertex(linear_info* figure, const Pnt& pnt, int kind, segment_pnt* prev);
  /// Links the figure at the head of the list; draws it when `draw`.
  linear_info* InsertFigure(std::unique_ptr<linear_info> figure, bool draw);
  /// The lowest free id at or above the wish (1 for a wish outside 1..32766); 0 when none is free.
  [[nodiscard]] int GetFreeFigureId(int wanted) const;
  /// The id for a new figure: the free id at or above the wish, else the lowest free one; 0, with a
  /// message, when every id is taken.
  [[nodiscard]] int NewFigureId(int wanted);
  /// 1 + the highest code number among the figures of the record (1 when none); 0 for null.
  [[nodiscard]] int GetNextCodeNumber(const FEATURE_CONTROL* feature) const;
  [[nodiscard]] static QString GetFigureLabel(const linear_info* figure);
  void SaveVertex(segment_pnt* vertex);
  void SaveFigure(linear_info* figure);

  // Editing.
  linear_info* AddPoint(const Pnt& pnt, LineworkCommand command, FEATURE_CONTROL* feature, linear_info* figure,
                        int reserved = 0, int largeArc = 0);
  void SetFigureOpen(linear_info* figure, bool open);
  void CloseFigure(linear_info* figure);
  int SetFigureCurved(linear_info* figure, bool on);
  void CurveFigure(linear_info* figure);
  void StraightenFigure(linear_info* figure);
  /// Mode 1: the listed figure and its table records go. Another mode frees an unlisted figure.
  void DeleteFigure(linear_info* figure, int mode);
  void RemoveVertex(segment_pnt* vertex, int mode);
  /// False when nothing changed (no next vertex, or no id free for a split).
  bool DeleteSegment(segment_pnt* vertex);
  linear_info* SplitFigureAt(segment_pnt* vertex);
  segment_pnt* ReverseFigure(linear_info* figure, segment_pnt* current);
  void RenamePoint(const QString& oldName, const QString& newName, const Pnt& point);
  void RemovePoint(const QString& name);

  // Active figure and picked vertex.
  void SetActiveFigure(int id);
  void MakeActive(linear_info* figure);
  [[nodiscard]] linear_info* GetActiveFigure() const { return m_activeFigure; }
  void SetPickedVertex(segment_pnt* vertex);
  [[nodiscard]] segment_pnt* GetPickedVertex() const { return m_pickedVertex; }

  // With confirmation.
  int DeleteFigureAsk(linear_info* figure);
  void DeleteSegmentAsk(segment_pnt* vertex);
  void ReportMissingPoint(const QString& name);

  // Segment walk (each takes the vertex that starts a segment).
  /// The next vertex's kind; -1 when the vertex or its next is missing.
  [[nodiscard]] static int GetNextSegmentKind(const segment_pnt* vertex);
  /// The next vertex for a straight or curve segment, the one after it for an arc (null when unfinished).
  [[nodiscard]] static segment_pnt* GetSegmentEndVertex(const segment_pnt* vertex);
  /// The end vertex when another vertex follows it, else null.
  [[nodiscard]] static segment_pnt* GetNextSegmentStart(const segment_pnt* vertex);

  // Station geometry. The collection's station calculator holds the segment loaded last.
  /// Loads the segment into the calculator; 0 (and no segment loaded) when a vertex is missing, the kind
  /// is none of the segment kinds or the calculator refuses the points.
  int InitSegmentCalc(const segment_pnt* vertex);
  int GetSegmentPointAt(const segment_pnt* vertex, double station, double offset, Pnt& point);
  int GetSegmentStationOffset(const segment_pnt* vertex, const Pnt& point, double& station, double& offset,
                              Pnt* foot = nullptr);
  /// Plan length, or with the height difference of the segment's ends when both are known; 0 when the
  /// segment can't be loaded (so an unfinished arc has length 0).
  double GetSegmentLength(const segment_pnt* vertex, bool horizontalOnly);
  double GetFigureLength(const linear_info* figure, bool horizontalOnly);
  int GetPointAtDistance(const linear_info* figure, double distance, double offset, Pnt& point);

  // Arcs.
  /// The centre of the arc that starts at the vertex; a three-point arc's centre has the mean elevation,
  /// or none when one of the three has none.
  [[nodiscard]] static int GetArcCentre(const segment_pnt* vertex, Pnt& centre);
  [[nodiscard]] static int GetArcRadius(const segment_pnt* vertex, double& radius);
  /// 1 when the sweep from start to end about the centre, clockwise for sense 0 and counter-clockwise
  /// for 1, exceeds 180 degrees; an exact half circle is large for sense 1 only.
  [[nodiscard]] static int IsLargeArc(const Pnt& start, const Pnt& centre, const Pnt& end, int sense);
  [[nodiscard]] static int IsCounterClockwiseArc(const Pnt& start, const Pnt& centre, const Pnt& end, int flag);
  /// The direction of travel arriving at the vertex, in degrees; kUndefined when there is none.
  double GetArrivalAzimuth(const segment_pnt* vertex);

  // Area and report.
  /// The area and perimeter of a closed figure; 0 for an open one.
  int ComputeArea(const linear_info* figure, double& area, double& perimeter);
  /// The report of the segment that starts at the vertex and of its figure; empty without a segment.
  QString GetSegmentInfo(const segment_pnt* vertex);
  void SetFormatter(const CSurveyUtility* utility) { m_utility = utility; }

  // Drawing into the map model.
  /// The model to draw into and the collection's own graphics segment (the main point group's).
  /// `groupTag` is the main point group's user value, which marks figure layers as the group's.
  void SetGraphics(QLMModel* model, Key segment, std::uintptr_t groupTag = 0);
  /// Draws the figure into its code's layer (or, with a key, into that segment without recording keys).
  void DrawFigure(linear_info* figure, Key key = 0, bool arrows = false);
  /// Draws the one segment that starts at the vertex into the open segment `key`.
  void DrawSegment(segment_pnt* vertex, Key key, bool arrows);
  /// The active-figure overlay with its vertex markers; the segment from the vertex highlighted.
  void ShowActiveFigure(segment_pnt* vertex);
  /// Vertex markers from the bitmaps for HD screens that ask for the older set.
  void SetLegacyBitmaps(bool on) { m_legacyBitmaps = on; }

  // LandXML output.
  /// Writes the figure as a LandXML Chain.
  void WriteLandXml(lx::FStream& out, const linear_info* figure) const;
  /// Point tokens carry the stored point's code before the name ("PrefixCode"), as the point writer does.
  void SetLandXmlPrefixCodes(bool on) { m_prefixCodes = on; }

  // The table and the figure files (loading).
  /// Clears the collection and fills it from the project's figure table, made once from an older figure
  /// file when the project has none. `projectDbf` is the project's point table path ("<project>.dbf").
  void Open(IFigurePoints* points, const QString& projectDbf);
  void LoadFromTable();
  void WriteAllToTable();
  /// A new figure from a figure-file record (not inserted); null when the record makes no figure.
  std::unique_ptr<linear_info> CreateFromFileRecord(const FigureFileHeader& record);
  void DrawAllFigures();
  [[nodiscard]] FigureDB& Table() { return m_table; }
  [[nodiscard]] const QString& TablePath() const { return m_tablePath; }
  [[nodiscard]] bool LoadedFromFile() const { return m_loadedFromFile; }
  /// Gives figures that point at the record the default record instead, and redraws them.
  void ForgetFeature(const FEATURE_CONTROL* feature);
  /// Writes every change to the table at once (on, the default) or leaves it to the caller's flush.
  void SetAutoFlush(bool on) { m_autoFlush = on; }
  void Flush();

  [[nodiscard]] FeatureList& Features() { return m_features; }
  [[nodiscard]] IFigurePoints* Points() const { return m_points; }

 private:
  void LoadFigureFiles(const QString& figPath, const QString& fg2Path);
  SegmentRec RecordOf(const segment_pnt* vertex) const;
  void Redraw(linear_info* figure);
  void ClearGraphics(segment_pnt* vertex);
  void ClearAllGraphics(linear_info* figure);
  void IndexVertex(segment_pnt* vertex);
  void UnindexVertex(segment_pnt* vertex);
  void FreeFigure(linear_info* figure);
  void UpdateClosed(linear_info* figure);
  [[nodiscard]] static bool IsExactHalfCircle(const segment_pnt* start, const segment_pnt* centre,
                                              const segment_pnt* end);
  segment_pnt* SegmentHolding(segment_pnt* vertex) const;
  void ReportTableFailure();
  void DrawTail(linear_info* figure);
  Key DrawOne(segment_pnt* start, int* sense, segment_pnt** end);
  void DrawFrom(segment_pnt* start, bool recordKeys, bool arrows);
  Key LayerFor(linear_info* figure);
  bool LoadCalc(const segment_pnt* vertex, StationCalc& calc) const;

  FeatureList& m_features;
  IUserPrompt& m_prompt;
  IFiguresHost m_noHost;
  IFiguresHost* m_host;
  IFigurePoints* m_points = nullptr;

  std::list<std::unique_ptr<linear_info>> m_figures;  ///< Newest first.
  std::unordered_map<int, std::list<std::unique_ptr<linear_info>>::iterator> m_byId;
  std::set<int> m_ids;
  std::unordered_map<const FEATURE_CONTROL*, std::multiset<int>> m_codeNumbers;
  QHash<QString, QList<segment_pnt*>> m_byName;
  std::unordered_map<Key, segment_pnt*> m_byKey;
  linear_info* m_activeFigure = nullptr;
  segment_pnt* m_pickedVertex = nullptr;

  FigureDB m_table;
  QString m_tablePath;
  bool m_autoFlush = true;
  bool m_loadedFromFile = true;
  bool m_tableFailureShown = false;
  bool m_prefixCodes = false;
  bool m_legacyBitmaps = false;
  StationCalc m_calc;
  const CSurveyUtility* m_utility = nullptr;
  QLMModel* m_model = nullptr;
  Key m_segment = 0;
  std::uintptr_t m_groupTag = 0;
  std::map<QString, Key> m_layers;  ///< Figure layer segments by code.
};
