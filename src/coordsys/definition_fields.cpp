#include "coordsys/definition_fields.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/projection_tables.h"
#include "coordsys/texts.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>

using coordsys::CsDef;

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

struct FieldInfo {
  const Text& label;
  int kind;
};

/// Label and kind of every detail field.
const std::map<int, FieldInfo>& Catalogue() {
  static const std::map<int, FieldInfo> fields = {
      {20, {text::FieldOriginLongitude, kFieldLongitude}},
      {21, {text::FieldOriginLatitude, kFieldLatitude}},
      {22, {text::FieldScale, kFieldNumber}},
      {23, {text::FieldStandardParallel1, kFieldLatitude}},
      {24, {text::FieldStandardParallel2, kFieldLatitude}},
      {25, {text::FieldAzimuth, kFieldAngle}},
      {26, {text::FieldExtraLatitude1, kFieldLatitude}},
      {27, {text::FieldExtraLongitude, kFieldLongitude}},
      {28, {text::FieldExtraLatitude2, kFieldLatitude}},
      {29, {text::FieldFalseEasting, kFieldLength}},
      {30, {text::FieldFalseNorthing, kFieldLength}},
      {31, {text::FieldRangeMaxLatitude, kFieldLatitude}},
      {32, {text::FieldRangeMaxLongitude, kFieldLongitude}},
      {33, {text::FieldRangeMinLatitude, kFieldLatitude}},
      {34, {text::FieldRangeMinLongitude, kFieldLongitude}},
      {35, {text::FieldRangeMaxX, kFieldLength}},
      {36, {text::FieldRangeMaxY, kFieldLength}},
      {37, {text::FieldRangeMinX, kFieldLength}},
      {38, {text::FieldRangeMinY, kFieldLength}},
      {39, {text::FieldUtmZone, kFieldInteger}},
      {40, {text::FieldParameter1, kFieldNumber}},
      {41, {text::FieldParameter2, kFieldNumber}},
      {42, {text::FieldParameter3, kFieldNumber}},
      {43, {text::FieldParameter4, kFieldNumber}},
      {44, {text::FieldParameter5, kFieldNumber}},
      {45, {text::FieldParameter6, kFieldNumber}},
      {46, {text::FieldParameter7, kFieldNumber}},
      {47, {text::FieldParameter8, kFieldNumber}},
      {48, {text::FieldParameter9, kFieldNumber}},
      {49, {text::FieldParameter10, kFieldNumber}},
      {50, {text::FieldParameter11, kFieldNumber}},
      {51, {text::FieldParameter12, kFieldNumber}},
      {52, {text::FieldIntegerParameter, kFieldInteger}},
      {54, {text::FieldUtmHemisphere, kFieldInteger}},
      {106, {text::FieldTranslationX, kFieldLength}},
      {107, {text::FieldTranslationY, kFieldLength}},
      {108, {text::FieldTranslationZ, kFieldLength}},
      {109, {text::FieldRotationX, kFieldSeconds}},
      {110, {text::FieldRotationY, kFieldSeconds}},
      {111, {text::FieldRotationZ, kFieldSeconds}},
      {112, {text::FieldScale, kFieldNumber}},
      {115, {text::FieldRotationOriginX, kFieldLength}},
      {116, {text::FieldRotationOriginY, kFieldLength}},
      {117, {text::FieldRotationOriginZ, kFieldLength}},
      {204, {text::FieldSemiMajor, kFieldLength}},
      {205, {text::FieldSemiMinor, kFieldLength}},
      {206, {text::FieldFlattening, kFieldFlattening}},
  };
  return fields;
}

/// Where a field's first value comes from.
enum class Source {
  SetUp,            ///< The definition field the setter writes for this id, as the library computes it
  Parameter,        ///< Projection parameter `number`
  OriginLongitude,  ///< The definition's origin longitude
  OriginLatitude,
  ScaleReduction,
};

struct Row {
  int id;
  Source source = Source::SetUp;
  int number = 0;
  int kind = -1;           ///< -1: the catalogue's kind
  bool toRadians = false;  ///< For a parameter shown in another kind than an angle
};

using R = Row;
using S = Source;

/// The rows of each projection code, in display order.
const std::vector<Row>* ProjectionRows(int code) {
  static const std::vector<std::pair<std::vector<int>, std::vector<Row>>> table = {
      {{3, 43, 46, 63, 68}, {{20}, {21}, {22}, {29}, {30}}},
      {{4}, {{23}, {24}, {20}, {21}, {29}, {30}}},
      {{6}, {{20}, {23}, {21, S::OriginLatitude}, {29}, {30}}},
      {{7, 11}, {{25}, {20}, {21}, {29}, {30}}},
      {{8, 36}, {{20}, {21}, {29}, {30}, {22}}},
      // The central meridian of projection 13 is stored in parameter 1, so it is read from there.
      {{13}, {{20, S::Parameter, 1}, {21, S::OriginLatitude}, {29}, {30}}},
      {{15},
       {{52},
        {40, S::Parameter, 1, kFieldNumber, true},
        {41, S::Parameter, 2, kFieldNumber, true},
        {42, S::Parameter, 3, kFieldNumber, true},
        {43, S::Parameter, 4, kFieldNumber, true},
        {44, S::Parameter, 5, kFieldNumber, true},
        {45, S::Parameter, 6, kFieldNumber, true},
        {46, S::Parameter, 7, kFieldNumber, true},
        {47, S::Parameter, 8, kFieldNumber, true},
        {48, S::Parameter, 9, kFieldNumber, true},
        {49, S::Parameter, 10, kFieldNumber, true},
        {50, S::Parameter, 11, kFieldNumber, true},
        {51, S::Parameter, 12, kFieldNumber, true},
        {22, S::ScaleReduction},
        {20},
        {21},
        {29},
        {30}}},
      {{16}, {{20}, {21}, {29}, {30}, {22, S::ScaleReduction}}},
      {{17, 23}, {{20}, {29}, {30}}},
      {{20}, {{20}, {21}, {23}}},
      {{22, 24}, {{20}, {21}, {29}, {30}}},
      {{32, 67}, {{20, S::OriginLongitude}, {21, S::OriginLatitude}, {29}, {30}}},
      {{33, 34, 62, 64, 65}, {{20}, {21}, {29}, {30}, {22}}},
      {{37, 38}, {{23, S::Parameter, 1}, {24, S::Parameter, 2}, {20}, {21}, {29}, {30}}},
      {{39},
       {{23, S::Parameter, 1},
        {24, S::Parameter, 2},
        {40, S::Parameter, 3, kFieldLength, true},
        {41, S::Parameter, 4, kFieldLength, true},
        {20},
        {21},
        {29},
        {30}}},
      {{40},
       {{23, S::Parameter, 1},
        {24, S::Parameter, 2},
        {40, S::Parameter, 3, kFieldLength, true},
        {20, S::OriginLongitude},
        {21},
        {29},
        {30},
        {22}}},
      {{41},
       {{23, S::Parameter, 1},
        {24, S::Parameter, 2},
        {40, S::Parameter, 3, kFieldLength, true},
        {20},
        {21},
        {29},
        {30}}},
      {{42}, {{20, S::Parameter, 1}, {40, S::Parameter, 2, kFieldLength, true}, {21}, {29}, {30}}},
      {{44}, {{39, S::Parameter, 1}, {54, S::Parameter, 2}, {29}, {30}}},
      {{47, 51, 66, 69}, {{26}, {27}, {28}, {20}, {21}, {22}, {29}, {30}}},
      {{49}, {{20}, {22, S::ScaleReduction}, {29}, {30}}},
      {{56},
       {{20, S::OriginLongitude},
        {21, S::OriginLatitude},
        {40, S::Parameter, 1, kFieldLatitude},
        {22, S::ScaleReduction},
        {29},
        {30}}},
      {{57, 61}, {{20}, {34}, {33}, {32}, {31}, {37}, {38}, {35}, {36}}},
      {{60}, {{34}, {33}, {32}, {31}}},
      {{1282, 1285, 1286, 1287},
       {{20, S::Parameter, 1}, {21, S::Parameter, 2}, {25, S::Parameter, 3}, {22}, {29}, {30}}},
  };
  for (const auto& [codes, rows] : table)
    for (int c : codes)
      if (c == code) return &rows;
  return nullptr;
}

/// The definition value behind a field of code `code` as the setter of that code stores it, in degrees for
/// angles; what a located system's set-up holds for the field.
double SetUpValue(const CsDef& cs, int code, int id) {
  switch (id) {
    case 29:
      return cs.At(CsDef::kFalseEasting);
    case 30:
      return cs.At(CsDef::kFalseNorthing);
    case 31:
      return cs.At(CsDef::kMaxLatitude);
    case 32:
      return cs.At(CsDef::kMaxLongitude);
    case 33:
      return cs.At(CsDef::kMinLatitude);
    case 34:
      return cs.At(CsDef::kMinLongitude);
    case 35:
      return cs.At(CsDef::kMaxX);
    case 36:
      return cs.At(CsDef::kMaxY);
    case 37:
      return cs.At(CsDef::kMinX);
    case 38:
      return cs.At(CsDef::kMinY);
    case 22:
      return cs.At(CsDef::kScaleReduction);
    default:
      break;
  }
  // Codes whose first parameter is the central meridian, as their setters store it.
  const bool meridianInParameter =
      code == coordsys::kTransverseMercator || code == coordsys::kSouthOrientedTransverseMercator ||
      code == coordsys::kEquidistantConic || code == coordsys::kPolyconic || code == coordsys::kCassini ||
      code == coordsys::kMercator || code == coordsys::kObliqueMercatorAzimuth;
  switch (id) {
    case 20:
      return meridianInParameter ? cs.Parameter(1) : cs.At(CsDef::kOriginLongitude);
    case 21:
      return code == coordsys::kObliqueMercatorAzimuth ? cs.Parameter(2) : cs.At(CsDef::kOriginLatitude);
    case 23:
      return code == coordsys::kEquidistantConic || code == coordsys::kMercator ? cs.Parameter(2) : cs.Parameter(1);
    case 24:
      return cs.Parameter(2);
    case 25:
      return code == coordsys::kObliqueMercatorAzimuth ? cs.Parameter(3) : cs.Parameter(1);
    case 26:
      return cs.Parameter(1);
    case 27:
      return cs.Parameter(2);
    case 28:
      return cs.Parameter(3);
    case 52:
      return cs.Parameter(1);
    default:
      return 0;
  }
}

bool IsAngleKind(int kind) { return kind == kFieldAngle || kind == kFieldLongitude || kind == kFieldLatitude; }

void Append(DefinitionFields& fields, int id, int kind) {
  const auto& info = Catalogue().at(id);
  fields.ids.push_back(id);
  fields.labels.push_back(CLoadStr(info.label));
  fields.kinds.push_back(kind < 0 ? info.kind : kind);
}

/// The leading number of a text, 0 when there is none.
double LeadingNumber(const QString& text, bool integer) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+(?:[eE][-+]?\\d+)?)"));
  static const QRegularExpression whole(QStringLiteral("^\\s*([-+]?\\d+)"));
  const auto match = (integer ? whole : number).match(text);
  return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

}  // namespace

int CGeoCoordSys::GetProjectionFields(CGeoCoordSys* source, int code, DefinitionFields& fields) {
  const std::vector<Row>* rows = ProjectionRows(code);
  if (!rows) return 1;
  const auto located = source ? source->LocateParameters(source->GetName()) : nullptr;
  for (const Row& row : *rows) {
    Append(fields, row.id, row.kind);
    if (!located) continue;
    const CsDef& cs = located->records.cs;
    const int kind = fields.kinds.back();
    double value = 0;
    switch (row.source) {
      case Source::SetUp:
        value = SetUpValue(cs, code, row.id);
        break;
      case Source::Parameter:
        value = cs.Parameter(row.number);
        break;
      case Source::OriginLongitude:
        value = cs.At(CsDef::kOriginLongitude);
        break;
      case Source::OriginLatitude:
        value = cs.At(CsDef::kOriginLatitude);
        break;
      case Source::ScaleReduction:
        value = cs.At(CsDef::kScaleReduction);
        break;
    }
    // The record holds degrees; angle fields hold radians. The UTM zone and hemisphere stay whole numbers.
    const bool lengthsOfRange = (code == 57 || code == 61) && row.id >= 35 && row.id <= 38;
    if ((IsAngleKind(kind) || row.toRadians) && !lengthsOfRange) value *= kDegreesToRadians;
    fields.values.push_back(value);
  }
  return 1;
}

int CGeoCoordSys::GetDatumFields(CGeoCoordSys* source, int method, DefinitionFields& fields) {
  static const std::vector<std::pair<std::vector<int>, std::vector<int>>> table = {
      {{0, 19, 24}, {}},
      {{3, 9, 10, 14, 15, 22}, {106, 107, 108, 112, 109, 110, 111}},
      {{12}, {106, 107, 108, 109, 110, 111}},
      {{13}, {106, 107, 108, 112}},
      {{29}, {106, 107, 108, 112, 109, 110, 111, 115, 116, 117}},
      {{1, 2, 4, 5, 6, 7, 8, 11, 17, 18, 20}, {106, 107, 108}},
  };
  const std::vector<int>* ids = nullptr;
  for (const auto& [methods, rowIds] : table)
    for (int m : methods)
      if (m == method) ids = &rowIds;
  if (!ids) return 0;
  const auto located = source ? source->LocateParameters(source->GetName()) : nullptr;
  for (int id : *ids) {
    Append(fields, id, -1);
    if (!located) continue;
    const auto& dt = located->records.dt;
    if (id <= 108)
      fields.values.push_back(dt.Translation(id - 106));
    else if (id <= 111)
      fields.values.push_back(dt.Rotation(id - 109));
    else if (id == 112)
      fields.values.push_back(dt.Scale());
    else
      fields.values.push_back(dt.RotationOrigin(id - 115));
  }
  return 1;
}

int CGeoCoordSys::GetEllipsoidFields(CGeoCoordSys* source, DefinitionFields& fields) {
  const auto located = source ? source->LocateParameters(source->GetName()) : nullptr;
  for (int id : {204, 205, 206}) Append(fields, id, -1);
  if (located) {
    const auto& el = located->records.el;
    fields.values.insert(fields.values.end(), {el.SemiMajor(), el.SemiMinor(), el.Flattening()});
  }
  return 1;
}

int CGeoCoordSys::GetSupportedProjections(std::vector<int>& codes, QStringList& names) {
  for (int code : coordsys::SupportedProjections()) {
    QString name;
    if (!GetProjectionName(code, name)) continue;
    codes.push_back(code);
    names.push_back(name);
  }
  return 1;
}

int CGeoCoordSys::GetSupportedDatumMethods(std::vector<int>& codes, QStringList& names) {
  for (int code : coordsys::SupportedDatumMethods()) {
    QString name;
    if (code == coordsys::kDatumNone)
      name = CLoadStr(text::DatumMethodNone);
    else
      GetDatumMethodName(code, name);
    codes.push_back(code);
    names.push_back(name);
  }
  return 1;
}

void CGeocsField::Init(int id, const QString& label, int kind) {
  m_id = id;
  m_label = label;
  m_kind = kind;
}

void CGeocsField::SetValue(double value) {
  m_value = value;
  m_hasValue = true;
}

void CGeocsField::ClearValue() {
  m_value = 0;
  m_hasValue = false;
}

void CGeocsField::SetLink(int role, CGeocsField* flattening) {
  m_linkRole = role;
  m_linked = flattening;
}

void CGeocsField::CacheAxes(double semiMajor, double semiMinor) {
  m_semiMajor = semiMajor;
  m_semiMinor = semiMinor;
  m_semiMajorKnown = m_semiMinorKnown = true;
}

QString CGeocsField::Format(const CSurveyUtility& units) const {
  if (m_kind == kFieldFlattening && !m_hasValue) return CLoadStr(text::FieldNoFlattening);
  if (!m_hasValue) return {};
  switch (m_kind) {
    case kFieldAngle:
      return units.FormatAngle(m_value, 0, units::kRadians, units::kDegreesMinutesSeconds, -1);
    case kFieldLength:
      return QSprintf("%.*f", units.GetDistancePrecision(false), m_value);
    case kFieldNumber:
      return QSprintf("%.*f", 6, m_value);
    case kFieldLongitude:
      return units.FormatAngle(m_value, 0, units::kRadians, units::kLongitude, -1);
    case kFieldLatitude:
      return units.FormatAngle(m_value, 0, units::kRadians, units::kLatitude, -1);
    case kFieldInteger:
      // The whole part as held, also beyond what an int holds (a zone typed with a key held down), so that the
      // field shows the number that the check of the definition refuses. Adding 0 turns -0 into 0.
      return QSprintf("%.0f", std::trunc(m_value) + 0.0);
    case kFieldFlattening:
      return m_value == 0 ? QStringLiteral("0") : QSprintf("%.*f", 6, 1.0 / m_value);
    case kFieldSeconds:
      return QSprintf("%.3f\"", m_value);
    default:
      return {};
  }
}

bool CGeocsField::Parse(const QString& typed, const CSurveyUtility& units, QString* error) {
  if (typed == Format(units)) return true;
  bool took = true;
  if (typed.trimmed().isEmpty()) {
    ClearValue();
  } else {
    std::optional<double> value;
    switch (m_kind) {
      case kFieldAngle:
        value =
            units.ParseAngle(typed, units::kDegreesMinutesSeconds, units::kRadians, false, error, false, false, true);
        break;
      // Only latitudes and longitudes take a hemisphere letter; S and W make them negative.
      case kFieldLongitude:
        value = units.ParseAngle(typed, units::kLongitude, units::kRadians, false, error, false, false, true);
        break;
      case kFieldLatitude:
        value = units.ParseAngle(typed, units::kLatitude, units::kRadians, false, error, false, false, true);
        break;
      case kFieldLength:
      case kFieldNumber:
        value = units.ParseDistance(typed, units::kMetre, units::kMetre, false, error, false, true);
        break;
      case kFieldFlattening:
        if (const auto inverse = units.ParseDistance(typed, units::kMetre, units::kMetre, false, error, false, true))
          value = *inverse != 0 ? 1.0 / *inverse : 0;
        break;
      case kFieldInteger:
        value = LeadingNumber(typed, true);
        break;
      case kFieldSeconds:
        value = LeadingNumber(typed, false);
        break;
      default:
        value = 0;
        break;
    }
    // A text the reader refuses leaves the field without a value, which OK names as missing.
    if (value)
      SetValue(*value);
    else
      ClearValue();
    took = value.has_value();
  }
  if ((m_linkRole == 1 || m_linkRole == 2) && m_linked) {
    m_linked->UpdateFlattening(m_linkRole, m_hasValue ? m_value : 0);
    if (m_linked->m_changed) m_linked->m_changed(*m_linked);
  }
  return took;
}

void CGeocsField::UpdateFlattening(int role, double axis) {
  if (m_id != 206) return;
  if (role == 1) {
    if (std::fabs(axis) < 1e-6) {
      m_semiMajor = 0;
      m_semiMajorKnown = false;
      ClearValue();
      return;
    }
    m_semiMajor = axis;
    m_semiMajorKnown = true;
  } else if (role == 2) {
    if (std::fabs(axis) < 1e-6) {
      m_semiMinor = 0;
      m_semiMinorKnown = false;
    } else {
      m_semiMinor = axis;
      m_semiMinorKnown = true;
    }
    if (!m_semiMajorKnown) {
      ClearValue();
      return;
    }
  }
  if (!m_semiMinorKnown) {
    ClearValue();
    return;
  }
  SetValue((m_semiMajor - m_semiMinor) / m_semiMajor);
}
