#pragma once

/// The arithmetic of the profile editor: the grades between the rows of a vertical alignment, the check that
/// refuses a profile the road can't use, the elevation at a typed station and the reach of a vertical curve.
/// Stations are the alignment's; grades are in percent; elevations in the project's unit.

#include "landxml/profile.h"

#include <optional>
#include <vector>

namespace roads {

/// The grade shown in each row, in element order: from the last earlier element with a station to this
/// one, (elevation - previous elevation) / (station - previous station) x 100. `kUndefined` for the first
/// element with a station, for an element without a station, and where either elevation is undefined or the
/// two stations are equal.
[[nodiscard]] std::vector<double> ProfileGrades(const lx::ProfAlign& profile);

/// The first element that makes a profile of two or more elements unusable: one without a station or an
/// elevation, one whose station does not exceed the station before it, or one whose curve overlaps a
/// neighbour's (`ProfAlignQV::FindInconsistentPVI`). Null for a usable profile and for one of fewer than two
/// elements.
[[nodiscard]] const lx::PVI* FindProfileFault(const lx::ProfAlignQV& profile);

/// The design elevation at a station; nothing outside the profile or where its grades are undefined.
[[nodiscard]] std::optional<double> ProfileElevationAtStation(const lx::ProfAlignQV& profile, double station);

/// How far a vertical curve reaches back and ahead of its station: half the length each way for a symmetric
/// curve, the length in and the length out for an unsymmetric one. Nothing for other elements or undefined
/// lengths.
struct CurveReach {
  double behind = 0;
  double ahead = 0;
};
[[nodiscard]] std::optional<CurveReach> VerticalCurveReach(const lx::PVI& element);

/// A high or low point of the profile, as the high/low table lists it.
struct ProfileTurn {
  double station = 0;
  double elevation = 0;
  bool high = false;
};
/// Every high and low point, first and last element included (`ProfAlignQV::NextExtreme`).
[[nodiscard]] std::vector<ProfileTurn> ProfileHighLow(lx::ProfAlignQV& profile);

}  // namespace roads
