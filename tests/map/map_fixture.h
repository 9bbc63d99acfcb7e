#pragma once

// A model on its own scene, with helpers to look into what it drew.

#include "map/model.h"
#include "support/point_record.h"

#include <gtest/gtest.h>

#include <QImage>

struct MapFixture {
  scene::Scene scene;
  std::vector<QString> breaklinePoints;
  QLMModel model{scene, Settings()};

  QLMModelSettings Settings() {
    QLMModelSettings settings;
    settings.loadBitmap = [](int id) {
      if (id <= 0) return QImage();
      QImage image(4, 3, QImage::Format_RGB888);
      image.fill(QColor(id % 256, 10, 20));
      image.setPixelColor(0, 0, Qt::black);  // The foreground value 0: replaced by the white background.
      return image;
    };
    settings.addBreaklinePoint = [this](int first, double e, double n, double z, int limit) {
      breaklinePoints.push_back(QString("%1 %2 %3 %4 %5").arg(first).arg(e).arg(n).arg(z).arg(limit));
      return 0;
    };
    return settings;
  }

  /// Opens a segment of the model for drawing, as an element's drawing does.
  scene::Key OpenElement(const QString& name = "element") {
    scene.OpenByKey(model.GetModelKey());
    const scene::Key key = scene.OpenSubsegment(name);
    return key;
  }
  void CloseElement() {
    scene.Close();
    scene.Close();
  }
  [[nodiscard]] scene::Key Workarea(const QString& path) const {
    return scene.FindSegment(scene.PathOf(model.SceneSegment()) + "/workarea/" + path);
  }
  [[nodiscard]] std::vector<const scene::Item*> Items(scene::Key segment, const char* filter = "everything") const {
    std::vector<const scene::Item*> items;
    for (scene::Key key : scene.Contents(segment, scene::Filter::Parse(filter)))
      if (const scene::Item* item = scene.ItemOf(key)) items.push_back(item);
    return items;
  }
};

inline Pnt P(double e, double n, double z = kUndefined, const QString& name = {}) { return Record(name, n, e, z); }
