#pragma once

/// The detail fields of a definition as the details editor shows them: which fields each projection code and
/// datum method has, in display order, under which label, of which kind, and how a field shows and reads its
/// value. The field id is the common key with the setters of `CGeoCoordSys` and the check reports.
///
/// Values are held in the kind's unit: angles, latitudes and longitudes in radians, lengths in metres.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CGeoCoordSys;
class CSurveyUtility;

/// The kinds of field.
enum FieldKind : int {
  kFieldAngle = 0,
  kFieldLength = 1,
  kFieldNumber = 2,
  kFieldLongitude = 3,
  kFieldLatitude = 4,
  kFieldInteger = 5,
  kFieldFlattening = 6,
  kFieldSeconds = 7,
};

/// Four parallel lists, one entry per field in display order; values only when a source system was located.
struct DefinitionFields {
  std::vector<int> ids;
  QStringList labels;
  std::vector<double> values;
  std::vector<int> kinds;
};

/// One field of the details editor.
class CGeocsField {
 public:
  CGeocsField() = default;
  virtual ~CGeocsField() = default;

  void Init(int id, const QString& label, int kind);
  void SetValue(double value);
  /// Role 1 on the semi-major axis field, 2 on the semi-minor; `flattening` is the flattening field.
  void SetLink(int role, CGeocsField* flattening);
  /// Called on the flattening field when an axis field changed it, so that its item shows the new text.
  void SetChangedHandler(std::function<void(CGeocsField&)> changed) { m_changed = std::move(changed); }

  [[nodiscard]] QString Format(const CSurveyUtility& units) const;
  /// Takes a typed text; true when the field took it (also when nothing changed). A text the reader refuses
  /// leaves the field without a value, with `error` set, and gives false.
  bool Parse(const QString& typed, const CSurveyUtility& units, QString* error = nullptr);
  /// On the flattening field: recomputes it from an axis that changed.
  void UpdateFlattening(int role, double axis);
  /// Caches both axes as known, as the editor does when it builds the ellipsoid group.
  void CacheAxes(double semiMajor, double semiMinor);

  [[nodiscard]] int Id() const { return m_id; }
  [[nodiscard]] double Value() const { return m_value; }
  [[nodiscard]] bool HasValue() const { return m_hasValue; }
  [[nodiscard]] const QString& Label() const { return m_label; }
  [[nodiscard]] int Kind() const { return m_kind; }
  void ClearValue();

 private:
  int m_id = 0;
  double m_value = 0;
  QString m_label;
  int m_kind = 0;
  bool m_hasValue = false;
  int m_linkRole = 0;
  CGeocsField* m_linked = nullptr;
  double m_semiMajor = 0;
  double m_semiMinor = 0;
  bool m_semiMajorKnown = false;
  bool m_semiMinorKnown = false;
  std::function<void(CGeocsField&)> m_changed;
};
