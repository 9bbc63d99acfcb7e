#include "landxml/point_table.h"

#include "landxml/enumerations.h"
#include "landxml/point_texts.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"

#include <algorithm>

namespace lx {

namespace {

QString Plain(double value, const char* pattern) { return QString::fromStdString(Sprintf(pattern, value)); }

// The digits, point and signs of a text as a number, 0 when there are none.
double ParseNumber(const QString& text) {
  QString kept;
  for (QChar c : text)
    if (c.isDigit() || c == '.' || c == '-' || c == '+') kept += c;
  return ReadDouble(kept).value_or(0.0);
}

int ParseInteger(const QString& text) { return static_cast<int>(ReadInteger(text.trimmed()).value_or(0)); }

}  // namespace

QString RoleName(int role) {
  switch (role) {
    case kRoleNone:
      return CLoadStr(text::AttributeNone);
    case kRoleMeasured:
      return CLoadStr(text::RoleMeasured);
    case kRoleDesign:
      return CLoadStr(text::RoleToStake);
    case kRoleStaked:
      return CLoadStr(text::RoleStaked);
    case kRoleCalculated:
      return CLoadStr(text::RoleComputed);
    case kRoleAdjusted:
      return CLoadStr(text::RoleAdjusted);
    case kRoleEntered:
      return CLoadStr(text::RoleEntered);
    case kRoleControl:
      return CLoadStr(text::RoleControl);
    case kRoleStakeStored:
      return CLoadStr(text::RoleStakeStored);
    default:
      return {};
  }
}

QString DtmAttributeName(int attribute) {
  switch (attribute) {
    case kDtmNull:
      return CLoadStr(text::AttributeNone);
    case kDtmDetermineByFeature:
      return CLoadStr(text::DtmByFeature);
    case kDtmDoNotInclude:
      return CLoadStr(text::DtmExcluded);
    case kDtmGround:
      return CLoadStr(text::DtmGround);
    default:
      return {};
  }
}

bool IsPlaceholder(const QString& text) { return IsText(text, text::NoDescription) || IsText(text, text::NoCode); }

int CCgPointDBQV::Reindex() {
  const int result = CCgPointDB::Reindex();
  if (result == 1) return 1;
  if (result == kReindexDuplicate && m_prompt)
    m_prompt->Tell(PromptKind::Warning, CLoadStr(text::DuplicateNames), CLoadStr(text::DuplicateNamesTitle));
  return 0;
}

int CCgPointDBQV::RecAdd(CgPoint& point, bool flush) {
  if (!point.hasValue_Name() || point.getName().isEmpty() || NameTaken(point.getName())) return 0;
  if (!AppendBlankRecord()) return 0;
  m_appendedBlank = true;
  const int filled = PointToRecord(point);
  m_appendedBlank = false;
  if (!filled) {
    // The record stays blank and unnamed: the index never sees it.
    BlankCurrent();
    return 0;
  }
  return CommitCurrent(flush);
}

int CCgPointDBQV::RecUpdate(CgPoint& point, bool flush) {
  if (CurrentRecord() < 0) return 0;
  if (NameTaken(point.getName())) return 0;
  if (!PointToRecord(point)) return 0;
  return CommitCurrent(flush);
}

int CCgPointDBQV::PointToRecord(CgPoint& point) {
  if (!m_appendedBlank && !BlankCurrent()) return 0;
  bool ok = true;
  if (point.hasValue_Name()) ok &= WriteText(PointField::Name, CreatePaddedName(point.getName()));
  if (point.hasValue_Desc()) {
    if (IsPlaceholder(point.getDesc())) point.setDesc(QString());
    ok &= WriteText(PointField::Description, point.getDesc());
  }
  if (point.hasValue_Code()) {
    if (IsPlaceholder(point.getCode())) point.setCode(QString());
    ok &= WriteText(PointField::Code, point.getCode());
  }
  if (point.hasValue_State()) ok &= WriteInt(PointField::State, point.getState());
  if (point.hasValue_PntRef()) ok &= WriteText(PointField::PointRef, point.getPntRef());
  if (point.hasValue_PointGeometry()) ok &= WriteInt(PointField::PointGeometry, point.getPointGeometry());
  if (point.hasValue_DTMAttribute()) ok &= WriteInt(PointField::DtmAttribute, point.getDTMAttribute());
  if (point.hasValue_TimeStamp()) ok &= WriteText(PointField::TimeStamp, point.getTimeStamp());
  if (point.hasValue_Role()) ok &= WriteInt(PointField::Role, point.getRole());
  if (point.hasValue_OID()) ok &= WriteText(PointField::ObjectId, point.getOID());
  // The table has no field of its own for the stake order: the survey order holds it, and a whole number
  // there is read back as the stake order.
  if (point.GetStakeOrder() > 0)
    ok &= WriteText(PointField::SurveyOrder, QString::number(point.GetStakeOrder()));
  else if (point.hasValue_SurveyOrder() && ParseInteger(point.getSurveyOrder()) <= 0)
    ok &= WriteText(PointField::SurveyOrder, point.getSurveyOrder());
  if (point.hasValue_PntSurv()) ok &= WriteInt(PointField::SurveyedKind, point.getPntSurv());
  if (point.hasValue_ZoneNumber()) ok &= WriteInt(PointField::ZoneNumber, point.getZoneNumber());
  if (point.hasValue_SurveyHorizontalOrder())
    ok &= WriteText(PointField::HorizontalOrder, point.getSurveyHorizontalOrder());
  if (point.hasValue_SurveyVerticalOrder()) ok &= WriteText(PointField::VerticalOrder, point.getSurveyVerticalOrder());
  if (IsDefined(point.getNorthing())) ok &= WriteDouble(PointField::North, point.getNorthing());
  if (IsDefined(point.getEasting())) ok &= WriteDouble(PointField::East, point.getEasting());
  if (IsDefined(point.getElevation())) ok &= WriteDouble(PointField::Elevation, point.getElevation());
  if (IsDefined(point.getLatitude()) && FormatLevel() >= 2) {
    const auto write = [&](PointField field, double value) {
      if (IsDefined(value)) ok &= WriteDouble(field, value);
    };
    write(PointField::Latitude, point.getLatitude());
    write(PointField::Longitude, point.getLongitude());
    write(PointField::Height, point.getEllipsoidHeight());
    write(PointField::LatitudeStdDev, point.getSigmaNorth());
    write(PointField::LongitudeStdDev, point.getSigmaEast());
    write(PointField::HeightStdDev, point.getSigmaHeight());
  }
  if (point.hasValue_Note()) ok &= WriteText(PointField::Note, point.getNote());
  return ok ? 1 : 0;
}

void CCgPointDBQV::RecordToPoint(CgPoint& point) {
  // Room at once for every attribute a record gives: nine texts, three numbers always and three when set.
  point.attributes().Reserve(15);
  point.setName(GetName());
  const QString desc = GetDesc();
  point.setDesc(desc);
  // A code that is the description, as storing makes it, shares the description's text.
  const QString code = GetCode();
  point.setCode(code == desc ? desc : code);
  point.setPntRef(GetPntRef());
  point.setTimeStamp(GetTimeStamp());
  point.setOID(ReadText(PointField::ObjectId));
  const QString surveyOrder = ReadText(PointField::SurveyOrder);
  point.setSurveyOrder(surveyOrder);
  point.SetStakeOrder(std::max(0, ParseInteger(surveyOrder)));
  point.setSurveyHorizontalOrder(ReadText(PointField::HorizontalOrder));
  point.setSurveyVerticalOrder(ReadText(PointField::VerticalOrder));
  point.setNote(ReadText(PointField::Note));
  point.setState(ReadInt(PointField::State));
  const int geometry = ReadInt(PointField::PointGeometry);
  point.setPointGeometry(geometry == 0 ? 1 : geometry);
  if (const int dtm = ReadInt(PointField::DtmAttribute)) point.setDTMAttribute(dtm);
  if (const int role = ReadInt(PointField::Role)) point.setRole(role);
  if (const int kind = ReadInt(PointField::SurveyedKind)) point.setPntSurv(kind);
  point.setZoneNumber(ReadInt(PointField::ZoneNumber));
  point.setNorthing(ReadDouble(PointField::North));
  point.setEasting(ReadDouble(PointField::East));
  point.setElevation(IsBlank(PointField::Elevation) ? kUndefined : ReadDouble(PointField::Elevation));
  if (FormatLevel() >= 2 && !IsBlank(PointField::Latitude))
    point.SetGeodetic(ReadDouble(PointField::Latitude), ReadDouble(PointField::Longitude),
                      ReadDouble(PointField::Height), ReadDouble(PointField::LatitudeStdDev),
                      ReadDouble(PointField::LongitudeStdDev), ReadDouble(PointField::HeightStdDev));
}

QString CCgPointDBQV::GetName() {
  const QString stored = ReadText(PointField::Name);
  const QString padded = CreatePaddedName(stored);
  // A record written by another program gets the padded form, so that it sorts with the others.
  if (padded != stored && !padded.isEmpty()) WriteText(PointField::Name, padded);
  const QString trimmed = stored.trimmed();
  const bool digits =
      !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= '0' && c <= '9'; });
  return digits ? trimmed : stored;
}

QString CCgPointDBQV::GetDesc() const {
  const QString value = ReadText(PointField::Description);
  return IsPlaceholder(value) ? QString() : value;
}

QString CCgPointDBQV::GetCode() const {
  const QString value = ReadText(PointField::Code);
  return IsPlaceholder(value) ? QString() : value;
}

QString CCgPointDBQV::GetPntRef() const { return ReadText(PointField::PointRef); }
QString CCgPointDBQV::GetTimeStamp() const { return ReadText(PointField::TimeStamp); }

QString CCgPointDBQV::FormatFieldText(const QString& fieldName, const QString& raw, const FieldTextFormat& format) {
  const auto distance = [&](double value) {
    if (IsUndefined(value)) return QString();
    return format.distance ? format.distance(value) : Plain(value, "%.3f");
  };
  if (fieldName == "NORTH" || fieldName == "EAST" || fieldName == "HGT" || fieldName == "LATSTDDEV" ||
      fieldName == "LONSTDDEV" || fieldName == "HGTSTDDEV")
    return distance(ParseNumber(raw));
  if (fieldName == "ELEVATION") return distance(raw.trimmed().isEmpty() ? kUndefined : ParseNumber(raw));
  if (fieldName == "LAT") return format.latitude ? format.latitude(ParseNumber(raw)) : Plain(ParseNumber(raw), "%.8f");
  if (fieldName == "LON")
    return format.longitude ? format.longitude(ParseNumber(raw)) : Plain(ParseNumber(raw), "%.8f");
  if (fieldName == "STATE") return QString::fromLatin1(EnumStateType.String(ParseInteger(raw)));
  if (fieldName == "PNTGEO") return QString::fromLatin1(EnumPointGeometryType.String(ParseInteger(raw)));
  if (fieldName == "DTMATTRIB") return DtmAttributeName(ParseInteger(raw));
  if (fieldName == "ROLE") return RoleName(ParseInteger(raw));
  if (fieldName == "TIMESTAMP") return QString(raw).replace('T', ' ');
  return raw;
}

}  // namespace lx
