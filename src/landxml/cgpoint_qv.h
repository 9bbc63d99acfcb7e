#pragma once

/// The program's point: every stored, imported and design point of a project. It turns itself into the
/// point record `Pnt` that the computations use, moves by azimuth and distance, and writes itself as a
/// CgPoint element. Points live in point groups (`CgPointsQV`), which own them.

#include "landxml/point_elements.h"

#include "platform/survey/pnt.h"

#include <memory>

namespace lx {

class CgPointsQV;

/// Icons of point lists, by role and by the point's part in the current setup.
enum class PointIcon : int {
  None = -1,
  Occupied = 10,
  Backsight = 11,
  ToStake = 16,
  StakeStored = 34,
  Staked = 35,
  Control = 36,
  Calculated = 38,
  Measured = 39,
  Entered = 40,
};

/// A point's name as LandXML files write it when names carry codes: the code, or "NODESC" when the point
/// has none, directly followed by the name. Chains name their points the same way.
[[nodiscard]] QString CodePrefixedName(const QString& name, const QString& code);

class CgPointQV : public CgPoint {
 public:
  explicit CgPointQV(Object* parent = nullptr);

  /// The element id that a `Pnt` read from this point carries back.
  [[nodiscard]] ElementId Id() const { return reinterpret_cast<ElementId>(this); }

  /// Takes name, position, note and description from the record; the description is the code as well.
  void Init(const Pnt& point);
  /// Fills the record: the code (or, without one, the description) as its description, name, note and
  /// position, and where it came from. Nothing for null.
  void GetPnt(Pnt* point) const;
  void FillPnt(Pnt* point) const { GetPnt(point); }
  [[nodiscard]] std::unique_ptr<Pnt> CreatePnt() const;

  /// Copies name, position, role, DTM attribute, description, code, surveyed kind, note, geometry, state and
  /// the geodetic values.
  void CopyFrom(const CgPointQV& source);

  /// Moves by a plan distance (scaled by `scaleFactor`) along an azimuth in degrees; with a target, the
  /// target becomes this point moved and this point stays.
  void MoveByAzimuthDistance(double distance, double azimuth, double scaleFactor, CgPointQV* target = nullptr);
  /// Moves by a slope distance along an azimuth and a zenith angle in degrees; no scale factor.
  void MoveBySlope(double slopeDistance, double azimuth, double zenith, CgPointQV* target = nullptr);

  /// Writes the CgPoint element in one line: attributes in the program's order, then the position.
  void toXml(FStream& out) const override;
  void OnEndElement(std::string_view text) override;
  /// The map's head-up text: name, the three coordinates in the display order, code, role and DTM attribute,
  /// and the note. The given text is replaced.
  void getHUDInfo(QString& text) const override;
  /// Whether the point's labels may be shown: for a point of the main group, the visibility of its code's
  /// feature definition; for one of another group, the visibility of the element that holds that group.
  [[nodiscard]] bool IsShown() const;

  /// The icon in point lists; the occupied and backsight point of a complete setup get their own.
  [[nodiscard]] PointIcon GetIconIndex(bool setupComplete, const QString& occupied, const QString& backsight) const;

  /// The group that holds the point, when it is a program group.
  [[nodiscard]] CgPointsQV* Group() const;

 protected:
  /// Tells the group, which keeps its points' plan positions indexed.
  void PlanPositionChanged(double oldNorthing, double oldEasting) override;
};

}  // namespace lx
