#pragma once

/// The direction fields of an open screen, kept through a change of the project's angle unit or direction
/// type made meanwhile (from the units page, a project opened, a raw file read again): each field shows
/// its direction again the new way, so that what it shows, and what OK then reads from it, is the
/// direction it showed before. A field's text is shown again converted, finer than the display precision so
/// that nothing of a typed value is lost (the screen may then show what it holds at the display precision,
/// `showAgain`); a value typed and not yet taken stays to be read by leaving the field or OK; a text that does not read
/// as a direction (a recall such as "1..2", which names its direction in any units, or a refused text) stays as typed,
/// and a refused one stays refused. Angle fields (a turned angle, a curve delta) are kept so through a change
/// of the angle unit, and left as they stand through one of the direction type alone; every field is left as
/// it stands through a change of the distance unit or of a precision.
///
/// A screen that shows a result as text (an inverse, a readout, a grid of values) shows it again through
/// `showAgain` after every change of the units, of either precision or of the direction type, so that no
/// number stands in a unit it is no longer in; it works the result again, or shows again what it holds, or
/// clears it where neither can be done.
///
///   m_directions.Add(m_azimuth);
///   m_directions.showAgain = [this] { ShowAzimuth(); };

#include "units/direction_keeper.h"

#include <QPointer>

#include <functional>
#include <vector>

class CEditEx;
class CSurveyUtility;

/// The decimals that show a typed direction or angle again in the current angle unit with nothing of it lost:
/// about a hundredth of a second of arc, and no fewer than the display precision.
[[nodiscard]] int TypedAnglePrecision(const CSurveyUtility& units);

class CDirectionFields : public IDirectionKeeper {
 public:
  explicit CDirectionFields(const CSurveyUtility& units);
  ~CDirectionFields() override;
  CDirectionFields(const CDirectionFields&) = delete;
  CDirectionFields& operator=(const CDirectionFields&) = delete;

  /// A field that shows or takes a direction in the project's form.
  void Add(CEditEx* field);
  /// A field that shows or takes an angle (a turned angle, a curve delta) in the current angle unit, while
  /// `holdsAngle` says so (a field that takes a distance at other times): it is shown again in the new unit
  /// when the angle unit changes, and left as it stands when only the direction type does.
  void AddAngle(CEditEx* field, std::function<bool()> holdsAngle = {});
  /// A field that shows or takes a distance in the project's unit, while `holdsDistance` says so: it is shown
  /// again in the new unit when the distance unit changes (the same number, the project's distances being
  /// held in its unit), and left as it stands through any other change.
  void AddDistance(CEditEx* field, std::function<bool()> holdsDistance = {});

  /// For a screen that holds directions as shown (a setup's backsight azimuth): runs `change` so that they
  /// still name the same directions after it (`KeepAzimuthsThroughDirectionChange`). Without it the change
  /// just runs: directions held as north azimuths need nothing.
  std::function<void(const std::function<void()>& change)> keepHeld;
  /// After the change, the screen shows what it holds again (its direction fields by `CEditEx::SetText`);
  /// fields with typed text are put back after it.
  std::function<void()> showAgain;

  void KeepDirectionsThrough(const std::function<void()>& change) override;

 private:
  const CSurveyUtility& m_units;
  std::vector<QPointer<CEditEx>> m_fields;
  /// A field that holds an angle or a distance while `holds` says so (always without it).
  struct HeldField {
    QPointer<CEditEx> field;
    std::function<bool()> holds;
  };
  std::vector<HeldField> m_angles;
  std::vector<HeldField> m_distances;
};
