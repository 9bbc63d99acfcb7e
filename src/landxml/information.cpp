// The texts that the map's head-up display shows for design elements.

#include "landxml/alignment.h"
#include "landxml/texts.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"

namespace lx {

namespace {

QString Distance(const Object& element, double value) {
  if (const CSurveyUtility* formatter = element.Formatter()) return formatter->FormatDistance(value);
  return QString::fromStdString(Sprintf("%.3f", value));
}

QString Station(const Object& element, double value) {
  DistanceFormat station;
  station.mode = 1;
  if (const CSurveyUtility* formatter = element.Formatter()) return formatter->FormatDistance(value, station);
  return QString::fromStdString(Sprintf("%.3f", value));
}

void ParentText(const Object& element, QString& text) {
  text.clear();
  if (element.parent()) element.parent()->getHUDInfo(text);
}

}  // namespace

void AlignmentQV::getHUDInfo(QString& text) const {
  const double start = hasValue_StaStart() ? getStaStart() : 0.0;
  const CoordGeomQV* geometry = FirstCoordGeom();
  const double length = geometry ? geometry->getLength() : (hasValue_Length() ? getLength() : 0.0);
  text += CLoadStr(text::HudAlignment) + getName() + "  " + getDesc() + "\r\n" + CLoadStr(text::HudStartStation) +
          Station(*this, start) + CLoadStr(text::HudEndStation) + Station(*this, DistanceToStation(length)) + "\r\n" +
          CLoadStr(text::HudLength) + Distance(*this, length);
}

void CoordGeomQV::getHUDInfo(QString& text) const {
  Object::getHUDInfo(text);
  if (!text.isEmpty()) return;
  const Object* owner = parent();
  if (owner && owner->kind() == ElementKind::CoordgeomCollection) owner = owner->parent();
  if (owner) owner->getHUDInfo(text);
}

void LineQV::getHUDInfo(QString& text) const {
  ParentText(*this, text);
  text += QSprintf(text::HudLine, Distance(*this, getLength()));
}

void CurveQV::getHUDInfo(QString& text) const {
  ParentText(*this, text);
  text += CLoadStr(text::HudCurve);
}

void SpiralQV::getHUDInfo(QString& text) const {
  ParentText(*this, text);
  text += CLoadStr(text::HudSpiral);
}

void ProfAlignQV::getHUDInfo(QString& text) const {
  ParentText(*this, text);
  text += CLoadStr(text::HudProfAlign) + getName();
}

void PVIQV::getHUDInfo(QString& text) const {
  ParentText(*this, text);
  text += CLoadStr(kind() == ElementKind::ParaCurve ? text::HudParaCurve : text::HudPvi) + Station(*this, getStation());
}

}  // namespace lx
