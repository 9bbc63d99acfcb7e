#include "roads/profile_edit.h"

#include "platform/base/undefined.h"

#include <cmath>

namespace roads {

std::vector<double> ProfileGrades(const lx::ProfAlign& profile) {
  std::vector<double> grades;
  grades.reserve(static_cast<std::size_t>(profile.PVIElements().GetCount()));
  const lx::PVI* previous = nullptr;
  for (const auto& element : profile.PVIElements()) {
    double grade = kUndefined;
    const double station = element->getStation();
    if (IsDefined(station)) {
      if (previous) {
        const double run = station - previous->getStation();
        if (IsDefined(element->getElevation()) && IsDefined(previous->getElevation()) && run != 0)
          grade = (element->getElevation() - previous->getElevation()) / run * 100.0;
      }
      previous = element.get();
    }
    grades.push_back(grade);
  }
  return grades;
}

const lx::PVI* FindProfileFault(const lx::ProfAlignQV& profile) {
  const auto& list = profile.PVIElements();
  if (list.GetCount() < 2) return nullptr;
  for (const auto& element : list)
    if (IsUndefined(element->getStation()) || IsUndefined(element->getElevation())) return element.get();
  for (int i = 1; i < list.GetCount(); ++i)
    if (!(list.GetAt(i)->getStation() > list.GetAt(i - 1)->getStation())) return list.GetAt(i);
  return profile.FindInconsistentPVI();
}

std::optional<double> ProfileElevationAtStation(const lx::ProfAlignQV& profile, double station) {
  if (IsUndefined(station) || !std::isfinite(station)) return std::nullopt;
  double elevation = kUndefined;
  if (!profile.GetElevationAt(&elevation, profile.StationToDistance(station))) return std::nullopt;
  return elevation;
}

std::optional<CurveReach> VerticalCurveReach(const lx::PVI& element) {
  CurveReach reach;
  if (element.kind() == lx::ElementKind::ParaCurve) {
    const auto& curve = static_cast<const lx::ParaCurve&>(element);
    if (!curve.hasValue_Length() || IsUndefined(curve.getLength())) return std::nullopt;
    reach.behind = reach.ahead = curve.getLength() / 2;
    return reach;
  }
  if (element.kind() == lx::ElementKind::UnsymParaCurve) {
    const auto& curve = static_cast<const lx::UnsymParaCurve&>(element);
    if (!curve.hasValue_LengthIn() || !curve.hasValue_LengthOut() || IsUndefined(curve.getLengthIn()) ||
        IsUndefined(curve.getLengthOut()))
      return std::nullopt;
    reach.behind = curve.getLengthIn();
    reach.ahead = curve.getLengthOut();
    return reach;
  }
  return std::nullopt;
}

std::vector<ProfileTurn> ProfileHighLow(lx::ProfAlignQV& profile) {
  std::vector<ProfileTurn> turns;
  if (profile.PVIElements().IsEmpty()) return turns;
  profile.ResetExtremes();
  double station = 0, elevation = 0;
  int high = 0;
  while (profile.NextExtreme(&station, &elevation, &high)) turns.push_back({station, elevation, high != 0});
  return turns;
}

}  // namespace roads
