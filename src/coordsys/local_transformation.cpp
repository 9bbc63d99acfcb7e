#include "coordsys/local_transformation.h"

#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "platform/base/format.h"

#include <Eigen/Dense>

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943334;

struct Horizontal {
  double sourceE = 0, sourceN = 0, targetE = 0, targetN = 0, rotation = 0, scale = 1;
};

struct Vertical {
  double shift = 0, eastSlope = 0, northSlope = 0;
};

bool UsesHorizontal(const structPntPairs& pair) {
  return pair.usable && (pair.use == kPairHorizontal || pair.use == kPairBoth);
}

bool UsesVertical(const structPntPairs& pair) {
  return pair.usable && (pair.use == kPairVertical || pair.use == kPairBoth) && IsDefined(pair.point.elevation);
}

/// The similarity from the source to the target positions in closed form: with the sources centred on their mean,
/// the translation is the mean target and rotation and scale follow from two sums. All pairs at one source
/// position leave only the translation.
Horizontal FitHorizontal(const std::list<structPntPairs>& pairs, bool scaleFree) {
  Horizontal fit;
  int count = 0;
  for (const auto& pair : pairs) {
    if (!UsesHorizontal(pair)) continue;
    fit.sourceE += pair.sourceEasting;
    fit.sourceN += pair.sourceNorthing;
    fit.targetE += pair.point.easting;
    fit.targetN += pair.point.northing;
    ++count;
  }
  if (count == 0) return {};
  const double mean = 1.0 / count;
  fit.sourceE *= mean;
  fit.sourceN *= mean;
  fit.targetE *= mean;
  fit.targetN *= mean;
  double along = 0, across = 0, spread = 0;
  for (const auto& pair : pairs) {
    if (!UsesHorizontal(pair)) continue;
    const double dE = pair.sourceEasting - fit.sourceE, dN = pair.sourceNorthing - fit.sourceN;
    const double tE = pair.point.easting - fit.targetE, tN = pair.point.northing - fit.targetN;
    along += dE * tE + dN * tN;
    across += dE * tN - dN * tE;
    spread += dE * dE + dN * dN;
  }
  // Positions closer together than a tenth of a millimetre give no direction.
  if (count < 2 || spread <= 1e-8 * count || std::hypot(along, across) == 0) return fit;
  const double angle = std::atan2(across, along);  // counter-clockwise, radians
  fit.scale = scaleFree ? std::hypot(along, across) / spread : 1.0;
  double rotation = -angle / kDegreesToRadians;  // clockwise, as azimuths turn
  rotation = std::fmod(rotation, 360.0);
  if (rotation < 0) rotation += 360.0;
  if (rotation >= 360.0) rotation -= 360.0;
  fit.rotation = rotation;
  return fit;
}

/// The height shift, and with three or more pairs that span a plane its slopes, about the source origin.
Vertical FitVertical(const std::list<structPntPairs>& pairs, double originE, double originN, bool plane) {
  int n = 0;
  double sumZ = 0;
  Eigen::Matrix3d normal = Eigen::Matrix3d::Zero();
  Eigen::Vector3d right = Eigen::Vector3d::Zero();
  for (const auto& pair : pairs) {
    if (!UsesVertical(pair)) continue;
    const double dE = pair.sourceEasting - originE, dN = pair.sourceNorthing - originN;
    const double dz = pair.point.elevation - pair.sourceElevation;
    const Eigen::Vector3d row(1, dE, dN);
    normal += row * row.transpose();
    right += row * dz;
    sumZ += dz;
    ++n;
  }
  if (n == 0) return {};
  const Vertical shift{sumZ / n, 0, 0};
  if (!plane || n < 3) return shift;
  // The positions span a plane when their spread about their mean is two-dimensional.
  const double mE = normal(0, 1) / n, mN = normal(0, 2) / n;
  const double cEE = normal(1, 1) / n - mE * mE, cNN = normal(2, 2) / n - mN * mN, cEN = normal(1, 2) / n - mE * mN;
  const double determinant = cEE * cNN - cEN * cEN;
  const double size = cEE + cNN;
  if (!(size > 1e-8) || !(determinant > 1e-6 * size * size)) return shift;
  const Eigen::Vector3d solution = normal.ldlt().solve(right);
  if (!solution.allFinite()) return shift;
  return {solution(0), solution(1), solution(2)};
}

}  // namespace

CLTParamDlg::CLTParamDlg(std::function<LocalizationParams*()> parameters, const IPointLookup* points,
                         CGPSPosition* position)
    : m_source(std::move(parameters)), m_points(points), m_position(position) {
  TakeParameters();
}

CLTParamDlg::~CLTParamDlg() = default;

void CLTParamDlg::TakeParameters() {
  LocalizationParams* params = m_source ? m_source() : nullptr;
  m_params = params ? params : &m_own;
}

void CLTParamDlg::Refresh() { TakeParameters(); }

void CLTParamDlg::TransformPoint(double& easting, double& northing, double& elevation, double* outEasting,
                                 double* outNorthing, double* outElevation) const {
  const LocalizationParams& p = *m_params;
  const double dE = easting - p.sourceEasting, dN = northing - p.sourceNorthing;
  const double t = p.rotation * -kDegreesToRadians;
  const double e = p.targetEasting + p.scale * (std::cos(t) * dE - std::sin(t) * dN);
  const double n = p.targetNorthing + p.scale * (std::cos(t) * dN + std::sin(t) * dE);
  const double z =
      IsUndefined(elevation) ? elevation : p.northSlope * dN + p.eastSlope * dE + p.verticalShift + elevation;
  if (outEasting && outNorthing && outElevation) {
    *outEasting = e;
    *outNorthing = n;
    *outElevation = z;
  } else {
    easting = e;
    northing = n;
    elevation = z;
  }
}

int CLTParamDlg::IsActive() const {
  const LocalizationParams& p = *m_params;
  return p.sourceEasting != 0 || p.sourceNorthing != 0 || p.targetEasting != 0 || p.targetNorthing != 0 ||
                 p.rotation != 0 || p.scale != 1.0 || p.verticalShift != 0 || p.eastSlope != 0 || p.northSlope != 0
             ? 1
             : 0;
}

void CLTParamDlg::UpdateResiduals() {
  for (auto& pair : m_pairs) {
    const auto found = m_points ? m_points->FindPoint(pair.point.name) : std::nullopt;
    if (found) {
      const QString name = pair.point.name;
      pair.point = *found;
      pair.point.name = name;
    }
    pair.usable =
        found && IsDefined(pair.sourceNorthing) && IsDefined(pair.sourceEasting) && IsDefined(pair.sourceElevation) ? 1
                                                                                                                    : 0;
    if (!pair.usable) {
      pair.horizontalResidual = pair.verticalResidual = 0;
      continue;
    }
    double e = pair.sourceEasting, n = pair.sourceNorthing, z = pair.sourceElevation, te = 0, tn = 0, tz = 0;
    TransformPoint(e, n, z, &te, &tn, &tz);
    pair.horizontalResidual = std::hypot(te - pair.point.easting, tn - pair.point.northing);
    // A project point without elevation takes no part vertically.
    pair.verticalResidual = IsDefined(pair.point.elevation) ? tz - pair.point.elevation : 0;
  }
}

void CLTParamDlg::ComputeFromPairs(HorizontalMode horizontal, VerticalMode vertical) {
  UpdateResiduals();
  LocalizationParams fitted;
  if (!m_pairs.empty()) {
    Horizontal h = FitHorizontal(m_pairs, horizontal == HorizontalMode::ScaleFree);
    bool anyHorizontal = false;
    double meanE = 0, meanN = 0;
    int verticalCount = 0;
    for (const auto& pair : m_pairs) {
      anyHorizontal = anyHorizontal || UsesHorizontal(pair);
      if (!UsesVertical(pair)) continue;
      meanE += pair.sourceEasting;
      meanN += pair.sourceNorthing;
      ++verticalCount;
    }
    // Without horizontal pairs the slopes turn about the vertical pairs' own centre, with the plane unmoved.
    if (!anyHorizontal && verticalCount > 0) {
      h.sourceE = h.targetE = meanE / verticalCount;
      h.sourceN = h.targetN = meanN / verticalCount;
    }
    const Vertical v = FitVertical(m_pairs, h.sourceE, h.sourceN, vertical == VerticalMode::PlaneWhenPossible);
    fitted = {h.sourceE, h.sourceN, h.targetE, h.targetN, h.rotation, h.scale, v.shift, v.eastSlope, v.northSlope};
    const double values[] = {fitted.sourceEasting,  fitted.sourceNorthing, fitted.targetEasting,
                             fitted.targetNorthing, fitted.rotation,       fitted.scale,
                             fitted.verticalShift,  fitted.eastSlope,      fitted.northSlope};
    for (double value : values)
      if (!std::isfinite(value)) fitted = {};
  }
  *m_params = fitted;
  m_changed = true;
  UpdateResiduals();
}

bool CLTParamDlg::SetScaleFromPosition(QString& text, double latitude, double longitude, double height) {
  const auto gridFactor = m_position ? m_position->GetInverseScaleFactor(latitude, longitude) : std::nullopt;
  if (!gridFactor) {
    text = CLoadStr(text::NoGridFactorHere);
    return false;
  }
  const double elevationFactor = m_position->GetInverseElevationFactor(latitude, longitude, height);
  m_params->scale = *gridFactor * elevationFactor;
  text = QSprintf(text::ScaleFromPosition, elevationFactor, *gridFactor);
  m_scaleMessage = text;
  return true;
}

void CLTParamDlg::Reset() {
  ClearPairs();
  TakeParameters();
  m_params->SetIdentity();
}

structPntPairs* CLTParamDlg::FindPair(const QString& name) {
  for (auto& pair : m_pairs)
    if (pair.point.name == name) return &pair;
  return nullptr;
}

void CLTParamDlg::SetPairUse(const QString& name, int use) {
  if (auto* pair = FindPair(name)) {
    pair->use = use;
    return;
  }
  structPntPairs pair;
  pair.point.name = name;
  pair.use = use;
  m_pairs.push_back(pair);
}

void CLTParamDlg::SetPairSource(const QString& name, double northing, double easting, double elevation) {
  structPntPairs* pair = FindPair(name);
  if (!pair) {
    m_pairs.emplace_back();
    pair = &m_pairs.back();
    pair->point.name = name;
    pair->use = kPairBoth;
  }
  pair->sourceNorthing = northing;
  pair->sourceEasting = easting;
  pair->sourceElevation = elevation;
}

void CLTParamDlg::ClearPairs() { m_pairs.clear(); }
