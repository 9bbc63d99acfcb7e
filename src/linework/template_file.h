#pragma once

/// A template: a group of points and figures kept in a ".tpl" text file, to be placed again elsewhere. The
/// save toolbar collects project points and figures into one and writes it; the open toolbar reads one,
/// moves and turns it onto an insertion point and stores its points and figures in the project.
///
/// The file, one record a line ending in a line feed:
///
///   Points_Start
///     Point,<name>,<northing>,<easting>,<elevation>,<code>      numbers "%.4f", in the project's unit
///   Points_End
///   (empty line)
///   Figures_Start
///     Figure_Start
///       Node,<point name>,<Tangent|Arc-CW|Arc-CCW|Arc-Pnt|Spline>
///     Figure_End
///   Figures_End
///   (empty line)
///
/// Fields are separated by commas without quoting; a field wrapped in braces is read without them. The first
/// point of a file is the template's base point, which placing puts on the insertion point and does not store.

#include "linework/figures.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLMModel;

/// One entry of a template: a point or a figure.
struct TemplateSelect {
  enum class Kind : int { Point = 0, Figure = 1 };
  Kind kind = Kind::Point;
  Pnt source;  ///< the point as collected or read
  Pnt placed;  ///< the point moved and turned onto the insertion point; renamed to its stored name by placing
  /// A copy of the figure: each vertex holds its point's name, position and segment kind.
  std::unique_ptr<linear_info> figure;
  int figureId = 0;     ///< the project figure it was collected from; 0 for a figure read from a file
  Key graphicsKey = 0;  ///< the map marker drawn for the point
  int base = 0;         ///< 1 for the template's base point
};

/// What placing a template needs of the program: the next point names and the point store.
class ITemplatePlacement {
 public:
  virtual ~ITemplatePlacement() = default;
  /// The measurement controller's next point name.
  [[nodiscard]] virtual QString NextPointName() const = 0;
  [[nodiscard]] virtual bool PointExists(const QString& name) const = 0;
  /// Stores the point as entered, with its store-point record; false when the store or the raw file refused
  /// it (and has told the user).
  virtual bool StorePoint(Pnt& point) = 0;
  /// The raw file refused a point's record: no later point can be stored either.
  [[nodiscard]] virtual bool RecordRefused() const { return false; }
  /// Moves the next point name on past a stored one.
  virtual void AdvancePastName(const QString& name) = 0;
  /// The feature of the code typed in the topo toolbar, which placed figures take.
  [[nodiscard]] virtual FEATURE_CONTROL* TopoFeature() const = 0;
};

class CTemplateFile {
 public:
  /// `owns`: the template holds points and figures read from a file (drawn in colour 3), not the project's.
  explicit CTemplateFile(bool owns) : m_owns(owns) {}
  virtual ~CTemplateFile() = default;
  CTemplateFile(const CTemplateFile&) = delete;
  CTemplateFile& operator=(const CTemplateFile&) = delete;

  /// Appends a point entry unless one of that point name is there.
  void AddPoint(const Pnt& source, const Pnt& placed, int base);
  /// Appends a copy of a project figure unless it is there.
  void AddFigure(const linear_info& figure);
  void Clear();
  [[nodiscard]] bool IsEmpty() const { return m_entries.empty(); }
  [[nodiscard]] const std::vector<TemplateSelect>& Entries() const { return m_entries; }

  /// True when every byte reached the file; the file is replaced whole or not at all. `error` receives the
  /// system's reason for a failure.
  [[nodiscard]] bool writeTemplate(const QString& path, QString* error = nullptr) const;
  /// Clears and reads; false when the file can't be opened, and false, the template left empty and
  /// `unreadLine` (when given) set to its number from 1, at a point record whose northing, easting or
  /// elevation is not a number read whole.
  bool readTemplate(const QString& path, int* unreadLine = nullptr);
  /// The text of the text file as `writeTemplate` writes it.
  [[nodiscard]] QByteArray TemplateText() const;

  /// The `index`-th comma-separated field (from 0), without enclosing braces; nothing when it is empty or
  /// beyond the last comma.
  [[nodiscard]] static std::optional<QString> GetField(const QString& line, int index);
  /// The field as a number read whole; nothing when it is empty or no number.
  [[nodiscard]] static std::optional<double> GetFieldDouble(const QString& line, int index);

  /// The source position of the base point; nothing when the template has none.
  [[nodiscard]] std::optional<Pnt> GetBasePoint() const;
  /// The point entry whose marker is `key` becomes the base point.
  void SelectBaseByKey(Key key);
  /// The placed point of the entry whose source has exactly that name.
  [[nodiscard]] const Pnt* FindPlacedPoint(const QString& name) const;
  /// The placed point of a non-base entry whose source has the record's name.
  bool FillPntFromPlaced(Pnt& point) const;

  /// Moves and turns the template so that the base point lies on the insertion point; `rotation` in decimal
  /// degrees, positive turning it clockwise. A placed elevation is undefined when its point, the base point
  /// or the insertion point has none.
  void Transform(const Pnt& insertion, double rotation);
  /// Stores every point but the base under the next point names, then the figures as new project figures.
  /// The number of points stored.
  int Place(const Pnt& insertion, ITemplatePlacement& placement, CFigures& figures);
  /// Draws the placed points as markers and the figures as dashed lines into the open segment `segment`.
  void Draw(QLMModel& model, Key segment, CFigures& figures);

 private:
  std::vector<TemplateSelect> m_entries;
  bool m_owns;
};
