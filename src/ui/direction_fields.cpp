#include "ui/direction_fields.h"

#include "ui/edit.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <algorithm>
#include <optional>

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

void CDirectionFields::KeepDirectionsThrough(const std::function<void()>& change) {
  struct Shown {
    QPointer<CEditEx> field;
    QString text;
    bool typed = false;  ///< typed and not taken, or refused
    bool refused = false;
    std::optional<double> azimuth;
  };
  std::vector<Shown> shown;
  for (const QPointer<CEditEx>& field : m_fields) {
    if (!field) continue;
    Shown s;
    s.field = field;
    s.text = field->text();
    s.refused = field->IsRefused();
    s.typed = s.refused || s.text != field->CommittedText();
    // Read as the units stand before the change, with no message and no recall: a recall names its
    // direction in any units, and a refused text stays refused.
    if (!s.refused) s.azimuth = m_units.ParseDirection(s.text, false, nullptr, false);
    shown.push_back(std::move(s));
  }
  if (keepHeld)
    keepHeld(change);
  else
    change();
  // A field's text may be all the screen keeps of its direction: shown again finely, then shown by the
  // screen from what it holds.
  const int precision = std::max(m_units.GetAnglePrecision(false), TypedPrecision(m_units.GetAngleUnit(false)));
  for (const Shown& s : shown)
    if (s.field && !s.typed && s.azimuth) s.field->SetText(m_units.FormatDirection(*s.azimuth, precision));
  if (showAgain) showAgain();
  // Typed text stays to be read by leaving the field or OK, as the text it replaces would have been; a
  // refused one is refused again, with the focus back in it, as it was.
  for (const Shown& s : shown) {
    if (!s.field || !s.typed) continue;
    s.field->setText(s.azimuth ? m_units.FormatDirection(*s.azimuth, precision) : s.text);
    s.field->setModified(true);
    if (s.refused) s.field->Refuse();
  }
}
