#pragma once

#include "landxml/reader.h"
#include "map/model.h"

#include <QByteArray>

/// A design document that draws into a map model of its own.
struct DrawnDocument {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  lx::LXDocQV document;

  DrawnDocument() {
    document.SetGraphicsModel(&model);
    document.InitDocument(0);
  }
  /// Reads the design file `xml` into the document; false where it does not read.
  bool Read(const char* xml) {
    lx::LandXML reader;
    return reader.LoadBytes(QByteArray(xml), document);
  }
};
