#include "ui/direction_fields.h"

#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

/// Decimals that keep a typed direction to about a hundredth of a second of arc in `unit`.
int TypedPrecision(int unit) {
  switch (unit) {
    case units::kDegrees:
    case units::kGon:
      return 6;
    case units::kDegreesMinutes:
      return 4;
    case units::kRadians:
      return 8;
    default:
      return 2;
  }
}

/// Decimals that keep a typed distance to a thousandth of a millimetre in any decimal unit; the feet-inch
/// units show sixteenths whatever is asked.
constexpr int kTypedDistancePrecision = 6;

}  // namespace

int TypedAnglePrecision(const CSurveyUtility& units) {
  return std::max(units.GetAnglePrecision(false), TypedPrecision(units.GetAngleUnit(false)));
}

CDirectionFields::CDirectionFields(const CSurveyUtility& units) : m_units(units) { WatchDirections(m_units, this); }

CDirectionFields::~CDirectionFields() { UnwatchDirections(m_units, this); }

void CDirectionFields::Add(CEditEx* field) {
  if (field) m_fields.emplace_back(field);
}

void CDirectionFields::AddAngle(CEditEx* field, std::function<bool()> holdsAngle) {
  if (field) m_angles.push_back({field, std::move(holdsAngle)});
}

void CDirectionFields::AddDistance(CEditEx* field, std::function<bool()> holdsDistance) {
  if (field) m_distances.push_back({field, std::move(holdsDistance)});
}

void CDirectionFields::KeepDirectionsThrough(const std::function<void()>& change) {
  enum class Kind { Direction, Angle, Distance };
  struct Shown {
    QPointer<CEditEx> field;
    Kind kind = Kind::Direction;
    QString text;
    bool typed = false;  ///< typed and not taken, or refused
    bool refused = false;
    std::optional<double> value;  ///< a north azimuth or an angle in decimal degrees, or a distance
  };
  std::vector<Shown> shown;
  const auto read = [&](CEditEx* field, Kind kind) {
    Shown s;
    s.field = field;
    s.kind = kind;
    s.text = field->text();
    s.refused = field->IsRefused();
    s.typed = s.refused || s.text != field->CommittedText();
    // Read as the units stand before the change, with no message and no recall: a recall names its
    // value in any units, and a refused text stays refused.
    if (s.refused) {
    } else if (kind == Kind::Distance) {
      s.value = m_units.ParseDistance(s.text, 0, 0, false, nullptr, false, true);
    } else if (kind == Kind::Angle) {
      s.value = m_units.ParseAngle(s.text, 0, 0, false, nullptr, false, false, true);
    } else {
      s.value = m_units.ParseDirection(s.text, false, nullptr, false);
    }
    shown.push_back(std::move(s));
  };
  for (const QPointer<CEditEx>& field : m_fields)
    if (field) read(field, Kind::Direction);
  const int angleUnit = m_units.GetAngleUnit(false), directionType = m_units.GetDirectionType(false),
            distanceUnit = m_units.GetDistanceUnit(false);
  for (const HeldField& angle : m_angles)
    if (angle.field && (!angle.holds || angle.holds())) read(angle.field, Kind::Angle);
  for (const HeldField& distance : m_distances)
    if (distance.field && (!distance.holds || distance.holds())) read(distance.field, Kind::Distance);
  if (keepHeld)
    keepHeld(change);
  else
    change();
  // An angle is the same in any direction type, a direction in any distance unit or precision, a distance
  // in any angle unit or direction type: a field whose form did not change keeps its text, typed or not.
  const bool anglesChanged = m_units.GetAngleUnit(false) != angleUnit;
  const bool directionsChanged = anglesChanged || m_units.GetDirectionType(false) != directionType;
  const bool distancesChanged = m_units.GetDistanceUnit(false) != distanceUnit;
  for (Shown& s : shown)
    if (!(s.kind == Kind::Angle ? anglesChanged : s.kind == Kind::Distance ? distancesChanged : directionsChanged))
      s.value.reset();
  // A field's text may be all the screen keeps of its value: shown again finely, then shown by the
  // screen from what it holds.
  const int precision = TypedAnglePrecision(m_units);
  const auto format = [&](const Shown& s) {
    switch (s.kind) {
      case Kind::Angle:
        return m_units.FormatAngle(*s.value, 0, 0, 0, precision);
      case Kind::Distance: {
        DistanceFormat fine;
        fine.precision = std::max(m_units.GetDistancePrecision(false), kTypedDistancePrecision);
        return m_units.FormatDistance(*s.value, fine);
      }
      case Kind::Direction:
        break;
    }
    return m_units.FormatDirection(*s.value, precision);
  };
  for (const Shown& s : shown)
    if (s.field && !s.typed && s.value) s.field->SetText(format(s));
  if (showAgain) showAgain();
  // Typed text stays to be read by leaving the field or OK, as the text it replaces would have been; a
  // refused one is refused again, with the focus back in it, as it was.
  for (const Shown& s : shown) {
    if (!s.field || !s.typed) continue;
    s.field->setText(s.value ? format(s) : s.text);
    s.field->setModified(true);
    if (s.refused) s.field->Refuse();
  }
}
