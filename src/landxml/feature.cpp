#include "landxml/feature.h"

#include "landxml/fstream.h"

namespace lx {

KeptElement::KeptElement(const char* elementName, Attributes list) : name(elementName) {
  if (!list) return;
  for (Attributes pair = list; pair[0]; pair += 2)
    attributes.emplace_back(QByteArray(pair[0]), QString::fromUtf8(pair[1] ? pair[1] : ""));
}

void KeptElement::toXml(FStream& out) const {
  out.write("<");
  out.write(name.constData());
  for (const auto& [attribute, value] : attributes) {
    out.write(" ");
    out.write(attribute.constData());
    out.write("=\"");
    out.writeEscaped(value);
    out.write("\"");
  }
  if (children.empty() && text.isEmpty()) {
    out.write("/>\n");
    return;
  }
  out.write(">");
  if (!children.empty()) out.write("\n");
  for (const KeptElement& child : children) child.toXml(out);
  out.writeEscaped(text);
  out.write("</");
  out.write(name.constData());
  out.write(">\n");
}

void WriteFeatures(FStream& out, const FeatureCollection& features) {
  for (const KeptElement& feature : features) feature.toXml(out);
}

}  // namespace lx
