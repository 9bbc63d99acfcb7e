#include "landxml/profile.h"

#include "landxml/alignment.h"
#include "landxml/enumerations.h"
#include "platform/base/numbers.h"
#include "platform/base/undefined.h"

#include <cmath>

namespace lx {

namespace {

constexpr AttributeSpec kPviAttributes[] = {
    {"desc", AttributeType::Text},        {"length", AttributeType::Double}, {"lengthIn", AttributeType::Double},
    {"lengthOut", AttributeType::Double}, {"radius", AttributeType::Double},
};
constexpr AttributeSpec kNamedAttributes[] = {
    {"name", AttributeType::Text},
    {"desc", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kProfileAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"staStart", AttributeType::Double},
    {"state", AttributeType::Enumeration, &EnumStateType},
};

bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

const AttributeTable PVI::kTable{nullptr, kPviAttributes};
const AttributeTable ProfAlign::kTable{nullptr, kNamedAttributes};
const AttributeTable ProfSurf::kTable{nullptr, kNamedAttributes};
const AttributeTable Profile::kTable{nullptr, kProfileAttributes};

std::vector<double> ReadAllNumbers(std::string_view text) {
  std::vector<double> values;
  double value = 0;
  while (true) {
    // ReadNumbers stops at its limit; read one at a time from where the last one ended.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !(text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n'))
      ++end;
    if (ReadNumbers(text.substr(at, end - at), &value, 1) != 1) break;
    values.push_back(value);
    text.remove_prefix(end);
  }
  return values;
}

// ---------------------------------------------------------------------------------------------------------

PVI::PVI(Object* parent, ElementKind kind) : Object(parent, kind), station_(kUndefined), elevation_(kUndefined) {}

void PVI::OnEndElement(std::string_view text) {
  double values[2] = {kUndefined, kUndefined};
  const int count = ReadNumbers(text, values, 2);
  if (count >= 1) station_ = values[0];
  if (count >= 2) elevation_ = values[1];
  setFlag(kFlagLoaded);
}

void PVI::toStream(FStream& out) const {
  if (IsUndefined(station_)) return;
  out.write(WriteDouble(station_));
  if (IsDefined(elevation_)) {
    out.write(" ");
    out.write(WriteDouble(elevation_));
  }
}

void PVI::toXml(FStream& out) const {
  const char* name = ElementName(kind());
  WriteStartTag(out, name);
  toStream(out);
  WriteEndTag(out, name);
}

// ---------------------------------------------------------------------------------------------------------

ProfAlign::ProfAlign(Object* parent) : Object(parent, ElementKind::ProfAlign) {}

void ProfAlign::Copy(const ProfAlign& source) {
  CopyAttributes(source);
  elements_.RemoveAll();
  for (const auto& element : source.elements_) {
    if (!element) continue;
    std::unique_ptr<PVI> copy;
    switch (element->kind()) {
      case ElementKind::ParaCurve:
        copy = std::make_unique<ParaCurve>(this);
        break;
      case ElementKind::UnsymParaCurve:
        copy = std::make_unique<UnsymParaCurve>(this);
        break;
      case ElementKind::CircCurve:
        copy = std::make_unique<CircCurve>(this);
        break;
      default:
        copy = std::make_unique<PVIQV>(this);
        break;
    }
    copy->CopyAttributes(*element);
    copy->setStation(element->getStation());
    copy->setElevation(element->getElevation());
    elements_.AddTail(std::move(copy));
  }
}

void ProfAlign::toXml(FStream& out) const {
  WriteStartTag(out, "ProfAlign");
  out.write("\n");
  for (const auto& element : elements_)
    if (element) element->toXml(out);
  WriteEndTag(out, "ProfAlign");
}

// ---------------------------------------------------------------------------------------------------------

double ProfAlignQV::StationToDistance(double station) const {
  for (const Object* up = parent(); up; up = up->parent())
    if (const auto* alignment = dynamic_cast<const Alignment*>(up)) return alignment->StationToDistance(station);
  return station;
}

int ProfAlignQV::PointAtDistance(Pnt& out, double distance) const {
  const AlignmentQV* alignment = nullptr;
  for (const Object* up = parent(); up && !alignment; up = up->parent())
    alignment = dynamic_cast<const AlignmentQV*>(up);
  const CoordGeomQV* geometry = alignment ? alignment->FirstCoordGeom() : nullptr;
  if (!geometry || !std::isfinite(distance) || distance < 0 || distance > geometry->getLength()) return 0;
  if (!alignment->PointAtStation(out, alignment->DistanceToStation(distance), 0, 0)) return 0;
  double elevation = kUndefined;
  const int found = GetElevationAt(&elevation, distance);
  if (found) out.elevation = elevation;
  return found;
}

double ProfAlignQV::Grade(const PVI& a, const PVI& b) const {
  const double da = DistanceOf(a), db = DistanceOf(b);
  if (IsUndefined(a.getElevation()) || IsUndefined(b.getElevation()) || IsUndefined(da) || IsUndefined(db))
    return kUndefined;
  if (std::abs(db - da) < 0.00001) return kUndefined;
  return (b.getElevation() - a.getElevation()) / (db - da);
}

ProfAlignQV::Interval ProfAlignQV::FindInterval(double distance) const {
  const auto& list = PVIElements();
  for (int i = 0; i + 1 < list.GetCount(); ++i) {
    const double a = DistanceOf(*list.GetAt(i)), b = DistanceOf(*list.GetAt(i + 1));
    if (a - 0.01 <= distance && distance <= b + 0.01) return {i, i + 1};
  }
  return {};
}

namespace {

double Parabola(double pviDistance, double pviElevation, double length, double g1, double g2, double distance) {
  const double bvc = pviDistance - length / 2;
  const double x = distance - bvc;
  return pviElevation - (length / 2) * g1 + g1 * x + ((g2 - g1) / (2 * length)) * x * x;
}

double UnsymParabola(double p, double e, double li, double lo, double g1, double g2, double distance) {
  const double aDistance = p - li / 2, aElevation = e - (li / 2) * g1;
  const double bDistance = p + lo / 2, bElevation = e + (lo / 2) * g2;
  const double gc = (bElevation - aElevation) / (bDistance - aDistance);
  if (distance < p) {
    const double x = distance - (p - li);
    return (aElevation - (li / 2) * g1) + g1 * x + ((gc - g1) / (2 * li)) * x * x;
  }
  const double x = distance - p;
  return (bElevation - (lo / 2) * gc) + gc * x + ((g2 - gc) / (2 * lo)) * x * x;
}

}  // namespace

int ProfAlignQV::GetElevationAt(double* elevation, double distance) const {
  const auto& list = PVIElements();
  if (list.IsEmpty() || !std::isfinite(distance)) return 0;
  Interval interval = FindInterval(distance);
  if (interval.cur < 0) return 0;
  const PVI& cur = *list.GetAt(interval.cur);
  const PVI& next = *list.GetAt(interval.next);
  const PVI* prev = list.GetAt(interval.cur - 1);
  const PVI* next2 = list.GetAt(interval.next + 1);
  const double dc = DistanceOf(cur), dn = DistanceOf(next);
  auto done = [&](double value) {
    if (!std::isfinite(value)) return 0;
    if (elevation) *elevation = value;
    return 1;
  };
  auto valid = [](double g1, double g2) { return IsDefined(g1) && IsDefined(g2); };

  if (next.kind() == ElementKind::ParaCurve) {
    const double length = static_cast<const ParaCurve&>(next).getLength();
    if (dn - distance < length / 2) {
      if (!next2 || !Positive(length)) return 0;
      const double g1 = Grade(cur, next), g2 = Grade(next, *next2);
      if (!valid(g1, g2)) return 0;
      return done(Parabola(dn, next.getElevation(), length, g1, g2, distance));
    }
  }
  if (cur.kind() == ElementKind::ParaCurve) {
    const double length = static_cast<const ParaCurve&>(cur).getLength();
    if (distance - dc < length / 2) {
      if (!prev || !Positive(length)) return 0;
      const double g1 = Grade(*prev, cur), g2 = Grade(cur, next);
      if (!valid(g1, g2)) return 0;
      return done(Parabola(dc, cur.getElevation(), length, g1, g2, distance));
    }
  }
  if (next.kind() == ElementKind::UnsymParaCurve) {
    const auto& curve = static_cast<const UnsymParaCurve&>(next);
    const double li = curve.getLengthIn(), lo = curve.getLengthOut();
    if (dn - distance < li) {
      if (!next2 || !Positive(li) || !Positive(lo)) return 0;
      const double g1 = Grade(cur, next), g2 = Grade(next, *next2);
      if (!valid(g1, g2)) return 0;
      return done(UnsymParabola(dn, next.getElevation(), li, lo, g1, g2, distance));
    }
  }
  if (cur.kind() == ElementKind::UnsymParaCurve) {
    const auto& curve = static_cast<const UnsymParaCurve&>(cur);
    const double li = curve.getLengthIn(), lo = curve.getLengthOut();
    if (distance - dc < lo) {
      if (!prev || !Positive(li) || !Positive(lo)) return 0;
      const double g1 = Grade(*prev, cur), g2 = Grade(cur, next);
      if (!valid(g1, g2)) return 0;
      return done(UnsymParabola(dc, cur.getElevation(), li, lo, g1, g2, distance));
    }
  }
  const double grade = Grade(cur, next);
  if (IsUndefined(grade)) return 0;
  return done(cur.getElevation() + grade * (distance - dc));
}

bool ProfAlignQV::TurningPoint(int index, double& station, double& elevation) const {
  const auto& list = PVIElements();
  const PVI& element = *list.GetAt(index);
  const PVI* prev = list.GetAt(index - 1);
  const PVI* next = list.GetAt(index + 1);
  if (element.kind() == ElementKind::ParaCurve && prev && next) {
    const double length = static_cast<const ParaCurve&>(element).getLength();
    const double g1 = Grade(*prev, element), g2 = Grade(element, *next);
    if (!Positive(length) || IsUndefined(g1) || IsUndefined(g2) || g1 == g2) return false;
    const double d = DistanceOf(element);
    const double x = -g1 * length / (g2 - g1);
    const double bvc = d - length / 2;
    station = element.getStation() - length / 2 + x;
    elevation = Parabola(d, element.getElevation(), length, g1, g2, bvc + x);
    return true;
  }
  if (element.kind() == ElementKind::UnsymParaCurve && prev && next) {
    const auto& curve = static_cast<const UnsymParaCurve&>(element);
    const double li = curve.getLengthIn(), lo = curve.getLengthOut();
    const double g1 = Grade(*prev, element), g2 = Grade(element, *next);
    if (!Positive(li) || !Positive(lo) || IsUndefined(g1) || IsUndefined(g2)) return false;
    const double p = DistanceOf(element), e = element.getElevation();
    const double gc = ((e + (lo / 2) * g2) - (e - (li / 2) * g1)) / ((p + lo / 2) - (p - li / 2));
    const double a1 = (gc - g1) / (2 * li), a2 = (g2 - gc) / (2 * lo);
    if (a1 == 0 || a2 == 0) return false;
    double x1 = -g1 / (2 * a1);
    if (x1 > li) x1 = li;
    double x2 = -gc / (2 * a2);
    if (x2 < 0) x2 = 0;
    const double d1 = p - li + x1, d2 = p + x2;
    const double e1 = UnsymParabola(p, e, li, lo, g1, g2, d1), e2 = UnsymParabola(p, e, li, lo, g1, g2, d2);
    const bool takeFirst = g1 > g2 ? e1 >= e2 : e1 <= e2;
    station = element.getStation() + ((takeFirst ? d1 : d2) - p);
    elevation = takeFirst ? e1 : e2;
    return true;
  }
  station = element.getStation();
  elevation = element.getElevation();
  return IsDefined(station) && IsDefined(elevation);
}

int ProfAlignQV::NextExtreme(double* station, double* elevation, int* isHigh) {
  const auto& list = PVIElements();
  const int count = list.GetCount();
  if (count < 2) return 0;
  while (extremeIndex_ < count) {
    const int index = extremeIndex_++;
    const PVI& element = *list.GetAt(index);
    bool high = false;
    if (index == 0 || index == count - 1) {
      const PVI& neighbour = *list.GetAt(index == 0 ? 1 : count - 2);
      high = element.getElevation() > neighbour.getElevation();
    } else {
      const double before = list.GetAt(index - 1)->getElevation(), after = list.GetAt(index + 1)->getElevation();
      const double here = element.getElevation();
      if (here > before && here > after)
        high = true;
      else if (here < before && here < after)
        high = false;
      else
        continue;
    }
    double s = 0, e = 0;
    if (!TurningPoint(index, s, e)) continue;
    if (station) *station = s;
    if (elevation) *elevation = e;
    if (isHigh) *isHigh = high ? 1 : 0;
    return 1;
  }
  return 0;
}

const PVI* ProfAlignQV::FindInconsistentPVI() const {
  const auto& list = PVIElements();
  auto backward = [](const PVI& e) {
    if (e.kind() == ElementKind::ParaCurve) return static_cast<const ParaCurve&>(e).getLength() / 2;
    if (e.kind() == ElementKind::UnsymParaCurve) return static_cast<const UnsymParaCurve&>(e).getLengthIn();
    return 0.0;
  };
  auto forward = [](const PVI& e) {
    if (e.kind() == ElementKind::ParaCurve) return static_cast<const ParaCurve&>(e).getLength() / 2;
    if (e.kind() == ElementKind::UnsymParaCurve) return static_cast<const UnsymParaCurve&>(e).getLengthOut();
    return 0.0;
  };
  for (int i = 1; i + 1 < list.GetCount(); ++i) {
    const PVI& a = *list.GetAt(i - 1);
    const PVI& b = *list.GetAt(i);
    const PVI& c = *list.GetAt(i + 1);
    if (!(a.getStation() < b.getStation()) || !(b.getStation() < c.getStation())) return &b;
    if (a.getStation() + forward(a) > b.getStation() - backward(b)) return &b;
    if (b.getStation() + forward(b) > c.getStation() - backward(c)) return &b;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------

void PntList2D::OnEndElement(std::string_view text) {
  const std::vector<double> values = ReadAllNumbers(text);
  points.clear();
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
  setFlag(kFlagLoaded);
}

void PntList2D::toXml(FStream& out) const {
  out.write("<PntList2D>");
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out.write(" ");
    out.write(WriteDouble(points[i].first));
    out.write(" ");
    out.write(WriteDouble(points[i].second));
  }
  out.write("</PntList2D>\n");
}

void ProfSurf::toXml(FStream& out) const {
  WriteStartTag(out, "ProfSurf");
  out.write("\n");
  for (const auto& list : lists)
    if (list) list->toXml(out);
  WriteEndTag(out, "ProfSurf");
}

Profile::Profile(Object* parent) : Object(parent, ElementKind::Profile), surfs_(this), aligns_(this) {}

void Profile::toXml(FStream& out) const {
  WriteStartTag(out, "Profile");
  out.write("\n");
  surfs_.toXml(out);
  aligns_.toXml(out);
  WriteEndTag(out, "Profile");
}

}  // namespace lx
