#include "map/background_image.h"

#include "map/model.h"
#include "map/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstring>
#include <new>

QString WorldFilePath(const QString& picturePath, const QString& extension) {
  const QString wanted = picturePath.left(picturePath.size() - 3) +
                         (extension == QLatin1String("tif") ? QStringLiteral("tfw") : QStringLiteral("jgw"));
  const QString found = FindStoredPath(wanted);
  return found.isEmpty() ? wanted : found;
}

std::optional<WorldFile> ReadWorldFile(const QString& path, GeoImageError* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = GeoImageError::NoWorldFile;
    return std::nullopt;
  }
  // Six numbers separated by white space; anything after the sixth is not read.
  const QList<QByteArray> words = file.read(64 * 1024).simplified().split(' ');
  double values[6];
  int count = 0;
  for (const QByteArray& word : words) {
    if (count == 6) break;
    const auto value = ReadDouble(std::string_view(word.constData(), static_cast<std::size_t>(word.size())));
    if (!value || !std::isfinite(*value)) break;
    values[count++] = *value;
  }
  if (count < 6) {
    if (error) *error = GeoImageError::BadWorldFile;
    return std::nullopt;
  }
  return WorldFile{values[0], values[1], values[2], values[3], values[4], values[5]};
}

GeoImageError LoadGeoImage(const QString& path, const QString& extension, double metresToUnit, GeoImage& image,
                           IProgress* progress, long long maxPixels) {
  if (progress) progress->SetFraction(0);
  GeoImageError error = GeoImageError::None;
  const auto world = ReadWorldFile(WorldFilePath(path, extension), &error);
  if (!world) return error;
  const QString title = StoredFileName(path);
  if (progress) progress->SetText(title + CLoadStr(text::ImageReading));
  QImageReader reader(path);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels)
    return GeoImageError::TooLarge;
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) {
    // A picture that the reader could not make room for is too large, any other failure unreadable.
    const bool large = size.isValid() && static_cast<long long>(size.width()) * size.height() * 4 > 256LL * 1024 * 1024;
    return large ? GeoImageError::TooLarge : GeoImageError::NotLoaded;
  }
  const int w = picture.width(), h = picture.height();
  if (static_cast<long long>(w) * h > maxPixels) return GeoImageError::TooLarge;
  std::vector<unsigned char> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(w) * h * 3);
  } catch (const std::bad_alloc&) {
    return GeoImageError::TooLarge;
  }
  if (progress) progress->SetText(title + CLoadStr(text::ImageCopying));
  picture = picture.convertToFormat(QImage::Format_RGB888);
  if (picture.isNull()) return GeoImageError::TooLarge;
  for (int row = 0; row < h; ++row) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(row) * w * 3, picture.constScanLine(row),
                static_cast<std::size_t>(w) * 3);
    if (progress && (row % 64 == 0)) progress->SetFraction(static_cast<double>(row) / h);
  }
  const auto corner = [&](int column, int row) {
    Pnt p;
    p.easting = (world->a * column + world->b * row + world->c) * metresToUnit;
    p.northing = (world->d * column + world->e * row + world->f) * metresToUnit;
    p.elevation = 0;
    return p;
  };
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  image.corners = {corner(0, h), corner(w, h), corner(w, 0), corner(0, 0)};
  if (progress) progress->SetFraction(1);
  return GeoImageError::None;
}

GeoImageNames GeoImageNames::Numbered(int counter) {
  return {QSprintf("image%d", counter), QSprintf("texture%d", counter), QSprintf("shell%d", counter)};
}

scene::Key PlaceGeoImage(QLMModel& model, const GeoImage& image, const GeoImageNames& names) {
  scene::Scene& s = model.GetScene();
  const QImage picture(image.pixels.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  std::vector<scene::Vec3> points;
  for (const Pnt& corner : image.corners) {
    double p[3] = {corner.easting, corner.northing, 0};
    model.ToLocal(p);
    points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), 0});
  }
  if (s.OpenByKey(model.GetModelKey()) == scene::kFailed) return scene::kNoKey;
  s.OpenSubsegment(QStringLiteral("orthophoto"));
  s.OpenSubsegment(QStringLiteral("texture"));
  model.Store().FlushContents(QStringLiteral("."), QStringLiteral("everything"));
  s.SetVisibility(QStringLiteral("off"));
  // The kit image carries its name, so that removing the picture finds its pixels here.
  const scene::Key imageKey = s.InsertImage({0, 0, 0}, picture.copy());
  if (scene::Item* item = s.EditItem(imageKey)) item->text = names.image;
  s.Close();
  const scene::Key shell = s.OpenSubsegment(names.shell);
  // The shell finds its texture through its own segment, so that each picture keeps its texture.
  s.DefineLocalTexture(names.texture, picture.copy());
  const int faces[] = {4, 0, 1, 2, 3};
  const scene::Key key = s.InsertShell(points, faces);
  if (scene::Item* item = s.EditItem(key)) item->parameters = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  s.SetVisibility(QStringLiteral("edges=off, lines=off, markers=off"));
  s.SetRenderingOptions(QStringLiteral("no color interpolation, no lighting interpolation, quantization=threshold"));
  s.Close();
  s.Close();
  s.Close();
  return shell;
}

void RemoveGeoImage(QLMModel& model, const GeoImageNames& names) {
  scene::Scene& s = model.GetScene();
  const QString base = s.PathOf(model.GetModelKey()) + QStringLiteral("/orthophoto/");
  model.Store().DeleteSegment(base + names.shell);
  s.DeleteSegment(base + names.shell);
  // "texture" keeps only the newest picture's pixels: they go with it, a later picture's stay.
  const scene::Key texture = s.FindSegment(base + QStringLiteral("texture"));
  if (texture == scene::kNoKey) return;
  scene::Filter images;
  images.types[static_cast<int>(scene::ItemType::Image)] = true;
  for (const scene::Key key : s.Contents(texture, images))
    if (const scene::Item* item = s.ItemOf(key); item && item->text == names.image) s.Delete(key);
}
