#pragma once

/// The features of a LandXML element: each a "Feature" element with its properties and whatever else the file
/// put in it, kept as read so that writing the document gives them back unchanged.

#include "landxml/attributes.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace lx {

class FStream;

/// One element of a kept feature: its name, its attributes in the file's order, its text and its children.
struct KeptElement {
  QByteArray name;
  std::vector<std::pair<QByteArray, QString>> attributes;
  QString text;
  std::vector<KeptElement> children;

  /// An element named `name` with the parser's attribute list.
  KeptElement(const char* name, Attributes attributes);
  void toXml(FStream& out) const;
};

/// The feature collection of an element, in the file's order.
using FeatureCollection = std::vector<KeptElement>;

/// Writes every feature of the collection.
void WriteFeatures(FStream& out, const FeatureCollection& features);

}  // namespace lx
