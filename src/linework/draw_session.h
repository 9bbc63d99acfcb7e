#pragma once

/// Drawing on site: segment after segment from a stored start point, a straight segment by direction and
/// distance, an arc by start direction, radius and one arc value, or a join of points that are stored
/// already. The session computes the next segment, stores its new points (end point, and an arc's centre),
/// adds the segment to a figure, writes an observation record for it, and keeps the steps that Undo takes
/// back. Directions are azimuths in decimal degrees, clockwise from north; distances are in the project's
/// unit. Figures and points are held by id and name, so a step whose figure went meanwhile undoes no
/// linework rather than a wrong segment.

#include "linework/figures.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

/// What the toolbar draws: its mode list's item data.
enum class DrawMode : int { Line = 0, Arc = 1, PointsOnLine = 2, PointsOnArc = 3, Connect = 4 };
/// How mode 4 joins stored points: the sub-mode list's item data.
enum class ConnectKind : int {
  Straight = 0,
  ArcClockwise = 1,         ///< about the third point as centre
  ArcCounterClockwise = 2,  ///< about the third point as centre
  ArcThrough = 3,           ///< through the third point
  Curve = 4,                ///< a smooth curve segment (kind 6)
};
/// What the arc value is: the arc kind list's item data.
enum class ArcValueKind : int { Delta = 0, Length = 1, Chord = 2 };

/// The values the next segment is computed from.
struct DrawValues {
  DrawMode mode = DrawMode::Connect;
  ConnectKind connect = ConnectKind::Straight;
  ArcValueKind arcKind = ArcValueKind::Delta;
  int rotation = 0;       ///< Arc sense: 0 clockwise, 1 counter-clockwise.
  double direction = 0;   ///< Of the next segment; an arc's start direction. kUndefined when unknown.
  double distance = 0;    ///< Length of a straight segment.
  double turnAngle = 90;  ///< What the turn buttons turn by, degrees.
  double radius = 0;      ///< Of an arc.
  double arcValue = 90;   ///< Delta (degrees), arc length or chord, by `arcKind`.
};

/// A computed segment: its end, an arc's centre, and the direction in which it ends.
struct DrawnSegment {
  Pnt end;
  std::optional<Pnt> centre;
  double endDirection = 0;
};

/// The next segment from `start`: a straight one moves `distance` times `scaleFactor` along `direction`; an
/// arc is solved from its start direction, radius and arc value. Nothing when the mode joins stored points,
/// a value is missing or not positive, the direction is unknown, or the values define no arc. The end and
/// centre keep the start's elevation.
[[nodiscard]] std::optional<DrawnSegment> ComputeDrawSegment(const DrawValues& values, const Pnt& start,
                                                             double scaleFactor);

/// How the store dialog ended for one point.
enum class DialogStore : int {
  Cancelled = 0,
  StoredNew = 1,  ///< a point of a new name was stored
  Existing = 2,   ///< a stored point was taken, or overwritten
};

/// What drawing needs of the point store, the raw file, the measurement controller and the user.
class IDrawPoints {
 public:
  virtual ~IDrawPoints() = default;
  [[nodiscard]] virtual std::optional<Pnt> FindPoint(const QString& name) const = 0;
  /// A stored point within `tolerance` (project unit) of the position in all three coordinates.
  [[nodiscard]] virtual std::optional<Pnt> FindPointNear(const Pnt& position, double tolerance) const = 0;
  /// 1 mm in the project's unit.
  [[nodiscard]] virtual double Millimetre() const = 0;
  [[nodiscard]] virtual double ScaleFactor() const = 0;
  /// The measurement controller's next point name, and moving it past a stored name.
  [[nodiscard]] virtual QString NextPointName() const = 0;
  virtual void AdvancePastName(const QString& name) = 0;
  /// Writes the raw record of a point as it is stored; false when the raw file refused it (and told why).
  using RecordWriter = std::function<bool(const Pnt& stored)>;
  /// Stores a new entered point without replacing one of its name, on the user surface and in the list of
  /// recent names, with its raw record written by `writeRecord` (none when empty): a point whose record is
  /// refused is not stored. False with the store's reason, which is empty when the raw file has told it.
  virtual bool StorePoint(Pnt& point, QString& reason, const RecordWriter& writeRecord) = 0;
  /// The store dialog on `point` (a new entered point, coordinates read-only, offering a stored point within
  /// 1 mm); the dialog stores what it accepts with its raw record, and `point` then holds it.
  virtual DialogStore StoreWithDialog(Pnt& point, const QString& caption, const RecordWriter& writeRecord) = 0;
  /// The observation record of a drawn segment ("OB"); false when the raw file refused it (and told why).
  virtual bool WriteObservation(const Pnt& from, const Pnt& to, double azimuth, double zenith, double distance) = 0;
  /// Records the point as deleted ("DP") and deletes it without a question.
  virtual void DeletePoint(const QString& name) = 0;
  /// The feature-code record of the code typed in the topo bar; null for none.
  [[nodiscard]] virtual FEATURE_CONTROL* TopoFeature() const = 0;
  virtual bool AskYesNo(const QString& title, const QString& question) = 0;
  virtual void Tell(const QString& title, const QString& message) = 0;
};

/// One step that Undo takes back.
struct DrawUndo {
  int kind = 0;          ///< The mode when the step was made, 4 when it took a stored point for its centre or end.
  double direction = 0;  ///< The direction before the step.
  QString startName;
  QString endName;            ///< Empty for a join of stored points.
  QString centreName;         ///< Of an arc's centre; empty for a join.
  bool endStored = false;     ///< The step stored the end point, which Undo then deletes.
  bool centreStored = false;  ///< The same for the centre.
  int figureId = 0;           ///< The figure the segment went into; 0 when no linework was added.
  int vertexIndex = 0;        ///< The position of the vertex at which the segment begins.
};

class CDrawSession {
 public:
  CDrawSession(CFigures& figures, IDrawPoints& points);

  DrawValues values;
  /// The names of the stored points of the three point fields: the start, and mode 4's second and third.
  QString startName;
  QString secondName;
  QString thirdName;

  /// A new run: no undo steps, and no figure unless one is continued.
  void Restart(linear_info* continued);
  /// The start point was changed by hand: the next segment begins a new figure.
  void StartNewFigure() { m_figureId = 0; }
  [[nodiscard]] linear_info* CurrentFigure() const;

  /// The next segment from the stored start point; nothing when it can't be computed.
  [[nodiscard]] std::optional<DrawnSegment> Compute() const;
  /// The stored point of the start name.
  [[nodiscard]] std::optional<Pnt> StartPoint() const;

  /// Stores the computed segment under the next point names: a stored point within 1 mm of the end or
  /// centre is offered instead. False when nothing was stored; a refused point is told, and the start and
  /// direction then stay.
  bool StoreSegment();
  /// The same through the store dialog, for the centre of an arc and then for its end: cancelling the
  /// centre, or a straight segment's end, ends the command with nothing changed; after an accepted centre the
  /// end must be accepted.
  bool StoreSegmentWithDialog();
  /// Mode 4: joins the start to the second point by the connect kind (the third point is the centre or the
  /// point on the arc); the second point then becomes the start. False when a name it needs is empty.
  bool ConnectPoints();
  /// Takes the last step back: its segment, and the points it stored (never one that was stored before).
  void Undo();
  void ClearUndo() { m_undo.clear(); }
  [[nodiscard]] const std::vector<DrawUndo>& UndoSteps() const { return m_undo; }

 private:
  /// True when an existing point is taken for `point`; with a question the user is asked first.
  bool FindExistingPoint(Pnt& point, const QString& question);
  /// Stores a new point under the next name; false, told, when the store refuses it.
  bool StoreNewPoint(Pnt& point, const IDrawPoints::RecordWriter& writeRecord);
  /// Writes the observation from `start` of the point it is given, and notes in `written` that it was written.
  IDrawPoints::RecordWriter ObservationFrom(const Pnt& start, bool& written);
  /// Adds the segment to the current figure (made from `start` when there is none) in modes 0, 1 and 4; the
  /// vertex at which it begins, or null when no segment was added.
  segment_pnt* AddLinework(const Pnt& start, const Pnt& end, const Pnt* middle, int sense, bool curve);
  void PushUndo(DrawUndo step, const segment_pnt* vertex);
  /// After a stored segment: the end becomes the start, and the direction the one the segment ends in.
  void MoveOn(const QString& endName, double endDirection);
  [[nodiscard]] segment_pnt* FindStepVertex(const DrawUndo& step) const;

  CFigures& m_figures;
  IDrawPoints& m_points;
  int m_figureId = 0;
  std::vector<DrawUndo> m_undo;
};
