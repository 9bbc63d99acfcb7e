// Figures written to LandXML as chains of the linework surface.

#include "landxml/cgpoint_qv.h"
#include "landxml/enumerations.h"
#include "landxml/point_texts.h"
#include "linework/figures.h"
#include "platform/base/format.h"

namespace {

/// The no-code entry's name and the no-code placeholder are written as "NODESC".
QString OrNoDesc(const QString& text) {
  if (text == CLoadStr(text::NoDescription) || text == CLoadStr(text::NoCode)) return QStringLiteral("NODESC");
  return text;
}

void Attribute(lx::FStream& out, const char* name, const QString& value) {
  out.write(" ");
  out.write(name);
  out.write("=\"");
  out.writeEscaped(value);
  out.write("\"");
}

}  // namespace

void CFigures::WriteLandXml(lx::FStream& out, const linear_info* figure) const {
  if (!figure) return;
  out.write("<");
  out.write("Chain");
  const FEATURE_CONTROL* feature = figure->feature;
  QString code, name, description;
  if (feature && !feature->code.isEmpty()) {
    code = OrNoDesc(feature->code);
    name = code + QString::number(figure->codeNumber);
    description = figure->codeText;
  } else if (feature) {
    code = OrNoDesc(feature->descText);
    name = code + QSprintf(QStringLiteral("%d "), figure->codeNumber);
    if (figure->codeText.compare(feature->descText, Qt::CaseInsensitive) != 0) description = figure->codeText;
  } else {
    name = QSprintf(QStringLiteral("\"\":%d %s"), figure->codeNumber, figure->codeText);
  }
  if (description == CLoadStr(text::NoCode)) description = QStringLiteral("NODESC");
  Attribute(out, "name", name);
  if (!description.isEmpty()) Attribute(out, "desc", description);
  Attribute(out, "code", code);
  const int dtm = feature && feature->dtmFlag ? lx::kDtmFeature : lx::kDtmGround;
  Attribute(out, "DTMAttribute", QString::fromLatin1(lx::EnumDTMAttributeType.String(dtm)));
  out.write(">");
  bool first = true;
  for (const auto& vertex : figure->vertices) {
    if (!first) out.write(" ");
    first = false;
    QString token = vertex.pnt.name;
    // The token is the name under which the point itself is written.
    if (m_prefixCodes) token = lx::CodePrefixedName(token, m_points ? m_points->PointCode(vertex.pnt.name) : QString());
    out.writeEscaped(token);
  }
  out.write("</");
  out.write("Chain");
  out.write(">");
}
