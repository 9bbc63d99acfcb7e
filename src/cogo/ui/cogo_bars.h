#pragma once

/// The calculation bars that dock over the map: the inverse between two points (`CInverseToolbar`) and from a
/// point to the crew (`CInvertTool`), the station and offset of a point on a line (`COffsetX`) and the point
/// at a station and offset (`CBaselineToolbar`), traverse and intersections (`CTravIntersect`), and the area
/// of points or a figure picked on the map (`CAreaToolbar`). Each bar reads its fields when one is left and
/// shows its answer, or why there is none, at once; Store (or Record, for an answer that is no point) keeps
/// it: a point goes through the store dialog with its raw record, and every kept answer goes to the
/// project's computation history. Points are looked up by name each time, so a point deleted while a bar is
/// open is reported and nothing is kept.

#include "cogo/cogo_calcs.h"
#include "cogo/ui/cogo_host.h"
#include "platform/widgets/toolbar.h"
#include "ui/direction_fields.h"

#include <map>
#include <optional>
#include <vector>

class CBtn;
class CEditEx;
class QComboBox;
class QLabel;

/// Reads the named point of a field from the store; none for an empty field or a name the project lacks
/// (then `missing` is set).
std::optional<Pnt> ReadStoredPoint(ICogoHost& host, const CEditEx& field, bool* missing = nullptr);
/// Reads a typed distance, direction (as a north azimuth) or angle; none for an empty field or one that
/// doesn't read. For a text that doesn't read, `unread` (when given) gets the reason; an empty field leaves it.
std::optional<double> ReadDistanceField(ICogoHost& host, const CEditEx& field, QString* unread = nullptr);
std::optional<double> ReadDirectionField(ICogoHost& host, const CEditEx& field, QString* unread = nullptr);
/// A station as typed in the project's station format.
std::optional<double> ReadStationField(ICogoHost& host, const CEditEx& field, QString* unread = nullptr);
std::optional<double> ReadAngleField(ICogoHost& host, const CEditEx& field, QString* unread = nullptr);
/// Tells the user, in a message box over the host's window.
void TellUser(ICogoHost& host, const QString& title, const QString& message);

/// The common frame of the bars: labelled fields in one or two columns, a line of answer, a row of buttons.
class CCogoBar : public CKWToolbar {
  Q_OBJECT
 public:
  enum Command : int { kStore = 2001, kClose = 2002, kOther = 2003, kCrew = 2004, kBaseline = 2005, kUndo = 2006 };

  [[nodiscard]] CBtn* Button(int id) const;
  /// The field with that label's text, for tests and the gallery.
  [[nodiscard]] CEditEx* Field(const Text& label) const;
  [[nodiscard]] QString AnswerText() const;
  /// Reads the fields again and shows the answer.
  virtual void Recompute() = 0;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  void ApplyScaling() override;

 protected:
  CCogoBar(ICogoHost& host, const QString& helpTopic, QWidget* parent);
  CEditEx* AddPointField(const Text& label);
  /// A typed distance, station or direction.
  CEditEx* AddValueField(const Text& label);
  QComboBox* AddChoice(const Text& label, const QStringList& entries);
  CBtn* AddButton(int id, const Text& caption, int icon = 0);
  void SetAnswer(const QString& text);
  /// The answer line for a failure, or for fields not yet filled in.
  void SetFailure(cogo::Failure failure);
  /// Shows or hides a field and its label.
  void SetFieldVisible(QWidget* field, bool visible);
  virtual void OnButton(int id);
  void resizeEvent(QResizeEvent* event) override;
  void Layout();
  /// Empties the fields (and the map marks) for a new start.
  void ClearFields();
  /// Forgets the answer of a bar that is not shown, which works it again when it starts.
  virtual void ForgetAnswer();

  ICogoHost& m_host;
  /// The bar's direction fields, kept as typed through a change of the units, after which the bar works its
  /// answer again.
  CDirectionFields m_directions;

 private:
  struct Row {
    QLabel* label;
    QWidget* field;
    Text text;
  };
  [[nodiscard]] int Columns(int width) const;
  [[nodiscard]] int LabelWidth() const;
  std::vector<Row> m_rows;
  std::map<int, CBtn*> m_buttons;
  std::vector<int> m_order;
  std::map<int, QString> m_captions;
  QLabel* m_answer = nullptr;
};

/// The inverse: direction, distance and height difference from one stored point to another. Opened from the
/// calculations menu, the topo bar and the point tool (with its point as From), or from a field that asks for
/// a distance or a direction, which gets the answer when the bar closes.
class CInverseToolbar : public CCogoBar {
  Q_OBJECT
 public:
  CInverseToolbar(ICogoHost& host, QWidget* parent = nullptr);
  /// Starts afresh, with `from` as the first point when given.
  void Start(const Pnt* from);
  void Recompute() override;
  /// The answers the bar hands to a field: the first is the distance, the second the direction (texts as
  /// shown and values in the project's unit and in degrees); empty while there is no answer.
  [[nodiscard]] QString FirstResultText() const { return m_firstText; }
  [[nodiscard]] double FirstResult() const { return m_first; }
  [[nodiscard]] QString SecondResultText() const { return m_secondText; }
  [[nodiscard]] double SecondResult() const { return m_second; }
  [[nodiscard]] bool HasResult() const { return !m_firstText.isEmpty(); }

 signals:
  /// To crew: the inverse from the From point to the crew's position.
  void CrewRequested(const QString& pointName);

 protected:
  void OnButton(int id) override;
  void ForgetAnswer() override;

 private:
  CEditEx* m_from;
  CEditEx* m_to;
  QString m_firstText, m_secondText;
  double m_first = 0, m_second = 0;
};

/// The inverse from a stored point to the crew: direction and distance from the point to the last position
/// of the instrument's target or the receiver, followed as positions come.
class CInvertTool : public CCogoBar {
  Q_OBJECT
 public:
  CInvertTool(ICogoHost& host, QWidget* parent = nullptr);
  void Start(const QString& pointName);
  void Recompute() override;
  /// A new position of the crew.
  void PositionChanged() { Recompute(); }

 protected:
  void OnButton(int id) override;

 private:
  CEditEx* m_point;
};

/// The station and offset of a stored point on the line between two stored points.
class COffsetX : public CCogoBar {
  Q_OBJECT
 public:
  COffsetX(ICogoHost& host, QWidget* parent = nullptr);
  void Start();
  void Recompute() override;
  /// The line's ends and start station as typed, for the baseline bar.
  [[nodiscard]] QString StartName() const;
  [[nodiscard]] QString EndName() const;
  [[nodiscard]] QString StartStationText() const;

 signals:
  /// The user asked for points at stations and offsets of the same line.
  void BaselineRequested();

 protected:
  void OnButton(int id) override;

 private:
  CEditEx* m_start;
  CEditEx* m_end;
  CEditEx* m_startStation;
  CEditEx* m_point;
  QString m_unread;  ///< why a typed value did not read, at the last computation
};

/// The point at a station and offset of the line between two stored points, stored as a new point.
class CBaselineToolbar : public CCogoBar {
  Q_OBJECT
 public:
  CBaselineToolbar(ICogoHost& host, QWidget* parent = nullptr);
  /// Starts on a line given by its end names and start station (any may be empty).
  void Start(const QString& start, const QString& end, const QString& startStation);
  void Recompute() override;
  [[nodiscard]] const std::optional<Pnt>& Computed() const { return m_point; }

 protected:
  void OnButton(int id) override;

 private:
  CEditEx* m_start;
  CEditEx* m_end;
  CEditEx* m_startStation;
  CEditEx* m_station;
  CEditEx* m_offset;
  std::optional<Pnt> m_point;
  QString m_unread;  ///< why a typed value did not read, at the last computation
};

/// A new point by direction and distance from a stored point, or by the intersection of two directions, two
/// distances, or a direction from one point and a distance from another. Where two points answer, Other
/// answer shows the second.
class CTravIntersect : public CCogoBar {
  Q_OBJECT
 public:
  enum Method : int { kTraverse = 0, kDirections = 1, kDistances = 2, kDirectionDistance = 3 };
  CTravIntersect(ICogoHost& host, QWidget* parent = nullptr);
  void Start();
  void SetMethod(Method method);
  [[nodiscard]] Method GetMethod() const { return m_method; }
  void Recompute() override;
  [[nodiscard]] const std::vector<Pnt>& Answers() const { return m_answers; }
  [[nodiscard]] int Chosen() const { return m_chosen; }

 protected:
  void OnButton(int id) override;

 private:
  void ShowAnswer();
  Method m_method = kTraverse;
  QComboBox* m_methodChoice;
  CEditEx* m_pointA;
  CEditEx* m_directionA;
  CEditEx* m_distanceA;
  CEditEx* m_pointB;
  CEditEx* m_directionB;
  CEditEx* m_distanceB;
  std::vector<Pnt> m_answers;
  int m_chosen = 0;
};

/// The area and perimeter of points tapped on the map in turn, or of a figure tapped.
class CAreaToolbar : public CCogoBar {
  Q_OBJECT
 public:
  CAreaToolbar(ICogoHost& host, QWidget* parent = nullptr);
  void Start();
  /// A stored point tapped on the map.
  void AddPoint(const Pnt& point);
  /// A figure tapped on the map: its name, area, perimeter and vertices (to mark), or a failure.
  void ShowFigure(const QString& name, cogo::Failure failure, const cogo::AreaResult& result,
                  const std::vector<Pnt>& vertices);
  void Recompute() override;
  [[nodiscard]] const std::vector<Pnt>& Points() const { return m_points; }

 protected:
  void OnButton(int id) override;

 private:
  /// The area and perimeter of the figure tapped.
  void ShowFigureAnswer();
  std::vector<Pnt> m_points;
  QString m_figure;
  cogo::Failure m_figureFailure = cogo::Failure::TooFewPoints;
  cogo::AreaResult m_figureResult;
};
