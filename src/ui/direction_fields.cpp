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

}  // namespace

CDirectionFields::CDirectionFields(const CSurveyUtility& units) : m_units(units) { WatchDirections(m_units, this); }

CDirectionFields::~CDirectionFields() { UnwatchDirections(m_units, this); }

void CDirectionFields::Add(CEditEx* field) {
  if (field) m_fields.emplace_back(field);
}

void CDirectionFields::AddAngle(CEditEx* field, std::function<bool()> holdsAngle) {
  if (field) m_angles.push_back({field, std::move(holdsAngle)});
}

void CDirectionFields::KeepDirectionsThrough(const std::function<void()>& change) {
  struct Shown {
    QPointer<CEditEx> field;
    bool isAngle = false;
    QString text;
    bool typed = false;  ///< typed and not taken, or refused
    bool refused = false;
    std::optional<double> value;  ///< a north azimuth, or an angle, in decimal degrees
  };
  std::vector<Shown> shown;
  const auto read = [&](CEditEx* field, bool isAngle) {
    Shown s;
    s.field = field;
    s.isAngle = isAngle;
    s.text = field->text();
    s.refused = field->IsRefused();
    s.typed = s.refused || s.text != field->CommittedText();
    // Read as the units stand before the change, with no message and no recall: a recall names its
    // value in any units, and a refused text stays refused.
    if (!s.refused)
      s.value = isAngle ? m_units.ParseAngle(s.text, 0, 0, false, nullptr, false, false, true)
                        : m_units.ParseDirection(s.text, false, nullptr, false);
    shown.push_back(std::move(s));
  };
  for (const QPointer<CEditEx>& field : m_fields)
    if (field) read(field, false);
  const int angleUnit = m_units.GetAngleUnit(false);
  for (const AngleField& angle : m_angles)
    if (angle.field && (!angle.holdsAngle || angle.holdsAngle())) read(angle.field, true);
  if (keepHeld)
    keepHeld(change);
  else
    change();
  // An angle is the same in any direction type: its field is left as it stands unless the unit changed.
  if (m_units.GetAngleUnit(false) == angleUnit) std::erase_if(shown, [](const Shown& s) { return s.isAngle; });
  // A field's text may be all the screen keeps of its value: shown again finely, then shown by the
  // screen from what it holds.
  const int precision = std::max(m_units.GetAnglePrecision(false), TypedPrecision(m_units.GetAngleUnit(false)));
  const auto format = [&](const Shown& s) {
    return s.isAngle ? m_units.FormatAngle(*s.value, 0, 0, 0, precision) : m_units.FormatDirection(*s.value, precision);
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
