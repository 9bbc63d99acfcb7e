// The DXF export: a HEADER, the LAYER table and the ENTITIES section, with fixed format strings.

#include "map/dxf.h"
#include "map/texts.h"
#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/undefined.h"
#include "platform/survey/spline.h"
#include "platform/survey/station_calc.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

/// A text as one group value: a line end inside it would end the value there and turn the rest of the text,
/// and every pair after it, into pairs of their own.
std::string Utf8(const QString& text) {
  QString line = text;
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line.toStdString();
}

/// The number that a typed text begins with, as the C library reads it: "0.5m" gives 0.5, "abc" nothing.
std::optional<double> LeadingNumber(const QString& text) {
  const QByteArray bytes = text.trimmed().toLatin1();
  std::string_view rest(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// An unknown elevation is written as 0.
double WrittenZ(double z) { return IsDefined(z) ? z : 0.0; }

}  // namespace

void QLMDxf::Put(const std::string& text) { m_output.append(text.data(), static_cast<qsizetype>(text.size())); }

int QLMDxf::Write(const QString& path, const DxfWriteOptions& options, const IDxfExportSource& source) {
  if (path.isEmpty()) return 0;
  // The whole file is made first and then replaces any file under the path in one step, so that a failed
  // write leaves no cut file behind.
  m_output.clear();

  // A height that is not a plain number is written as the height it gives (its leading number, else 0.2),
  // so that the groups stay numbers; a plain number is written as typed.
  const std::optional<double> typed = ReadDouble(options.textHeight);
  const double h = typed ? *typed : LeadingNumber(options.textHeight).value_or(0.2);
  const std::string height = typed ? Utf8(options.textHeight.trimmed()) : Sprintf("%f", h);

  const auto layerOf = [&](const QString& code) {
    if (code.isEmpty()) return std::string("DEFAULT");
    const QString layer = source.CodeLineLayer(code);
    return layer.isEmpty() ? std::string("DEFAULT") : Utf8(layer);
  };
  const auto name = [](const QString& given, const char* fallback) {
    return given.isEmpty() ? std::string(fallback) : Utf8(given);
  };
  const std::string idLayer = name(options.idLayer, "PNT_ID");
  const std::string elevationLayer = name(options.elevationLayer, "PNT_ELEV");
  const std::string descriptionLayer = name(options.descriptionLayer, "PNT_DESC");
  const std::string noteLayer = name(options.noteLayer, "PNT_NOTE");

  Put(Sprintf(" 0\nSECTION\n 2\nHEADER\n 9\n$PDMODE\n 70\n    3\n 9\n$PDSIZE\n 40\n%s\n 0\nENDSEC\n", height));
  Put(" 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n 2\nLAYER\n");
  const auto layerRecord = [&](const std::string& layer) {
    Put(Sprintf(" 0\nLAYER\n 2\n%s\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n", layer));
  };
  layerRecord("DEFAULT");
  if (options.points) {
    if (options.idLabels) layerRecord(idLayer);
    if (options.elevationLabels) layerRecord(elevationLayer);
    if (options.noteLabels) layerRecord(noteLayer);
    if (options.descriptionLabels) layerRecord(descriptionLayer);
  }
  for (const QString& layer : source.UsedLineLayers())
    if (!layer.isEmpty() && !layer.contains(' ') && !layer.contains('.')) layerRecord(Utf8(layer));
  if (options.contours) Put(" 0\nLAYER\n 2\nCONTOUR\n 70\n0\n 62\n7\n 6\nCONTINUOUS\n");
  Put(" 0\nENDTAB\n 0\nENDSEC\n");
  Put(" 0\nSECTION\n 2\nENTITIES\n");

  if (m_progress) m_progress->SetText(CLoadStr(text::DxfWriting));

  if (options.points) {
    if (m_progress) m_progress->SetText(CLoadStr(text::DxfWritingPoints));
    const int total = std::max(1, source.PointCount());
    int done = 0;
    source.VisitPoints([&](const Pnt& p) {
      const QString& code = p.description;
      const double x = p.easting, z = WrittenZ(p.elevation);
      double y = p.northing;
      const double labelX = x + 0.25 * h;
      Put(Sprintf(" 0\nPOINT\n 8\n%s\n 10\n%f\n 20\n%f\n 30\n%f\n 62\n%d\n", layerOf(code), x, y, z,
                  code.isEmpty() ? 0 : source.CodePointColour(code)));
      if (options.idLabels) {
        Put(Sprintf(" 0\nTEXT\n 1\n%s\n 8\n%s\n10\n%f\n 20\n%f\n 30\n%f\n 40\n %s\n", Utf8(p.name), idLayer, labelX, y,
                    z, height));
        y -= 0.25 * h + h;
      }
      if (options.descriptionLabels && !code.isEmpty()) {
        Put(Sprintf(" 0\nTEXT\n 1\n%s\n 8\n%s\n 10\n%f\n 20\n%f\n 30\n%f\n 40\n %s\n", Utf8(code), descriptionLayer,
                    labelX, y, z, height));
        y -= 0.25 * h + h;
      }
      // A point without an elevation has no elevation label.
      if (options.elevationLabels && IsDefined(p.elevation)) {
        Put(Sprintf(" 0\nTEXT\n 1\n%.3f\n 8\n%s\n 10\n%f\n 20\n%f\n 30\n%f\n 40\n %s\n", z, elevationLayer, labelX, y,
                    z, height));
        y -= 0.25 * h + h;
      }
      if (options.noteLabels && !p.note.isEmpty())
        Put(Sprintf(" 0\nTEXT\n 1\n%s\n 8\n%s\n 10\n%f\n 20\n%f\n 30\n%f\n 40\n %s\n", Utf8(p.note), noteLayer, labelX,
                    y, z, height));
      if (m_progress) m_progress->SetFraction(static_cast<double>(++done) / total);
    });
  }

  if (options.figures) {
    if (m_progress) m_progress->SetText(CLoadStr(text::DxfWritingFigures));
    const int total = std::max(1, source.FigureCount());
    int done = 0;
    const int resolution = source.CurveResolution();
    source.VisitFigures([&](const QString& code, const std::vector<DxfFigureVertex>& vertices) {
      if (m_progress) m_progress->SetFraction(static_cast<double>(++done) / total);
      const int n = static_cast<int>(vertices.size());
      if (n < 2) return;
      const std::string layer = layerOf(code);
      const int colour = code.isEmpty() ? 0 : source.CodeLineColour(code);
      Put(Sprintf(" 0\nPOLYLINE\n 8\n%s\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 62\n%d\n 66\n1\n 70\n8\n", layer, colour));
      const auto vertex = [&](const Pnt& p) {
        Put(Sprintf(" 0\nVERTEX\n 8\n%s\n 10\n%f\n 20\n%f\n 30\n%f\n 62\n%d\n 70\n%d\n", layer, p.easting, p.northing,
                    WrittenZ(p.elevation), colour, 32));
      };
      for (int i = 0; i < n; ++i) {
        const int own = vertices[i].kind;
        int kind = own;
        if (kind == 0 && i > 0 && vertices[i - 1].kind == 6) kind = 6;
        if (i + 1 < n && vertices[i + 1].kind >= 1 && vertices[i + 1].kind <= 3) kind = 1;
        if (kind == 0) {
          vertex(vertices[i].point);
        } else if (kind == 1) {
          bool written = false;
          const bool startsArc = i + 1 < n && vertices[i + 1].kind >= 1 && vertices[i + 1].kind <= 3;
          if (i + 2 < n) {
            const int next = vertices[i + 1].kind;
            const int type = next == 3 ? 2 : 1;
            const int sense = next == 2 ? 1 : 0;
            StationCalc calc;
            stacalc_initWithPnts(calc, type, sense, 0, vertices[i].point, vertices[i + 1].point, vertices[i + 2].point);
            const double radius = stacalc_getRadius(calc);
            if (IsDefined(radius) && radius > 0) {
              const double step = radius * 6.2831853071796 / 360;
              const double length = stacalc_getTotallen(calc);
              const Pnt &first = vertices[i].point, &middle = vertices[i + 1].point, &last = vertices[i + 2].point;
              // The arc's vertices climb evenly from the start's elevation to the end's; an arc through a
              // measured point climbs to that point's elevation and on from there, as the map draws it.
              double split = length;
              const bool throughPoint = type == 2 && IsDefined(middle.elevation);
              if (throughPoint) {
                const auto onArc = calc.Station(middle);
                split = onArc ? std::clamp(onArc->station, 0.0, length) : length / 2;
              }
              const auto slope = [](double z1, double z2, double from, double to, double at) {
                if (!IsDefined(z1) || !IsDefined(z2)) return kUndefined;
                return to > from ? z1 + (z2 - z1) * (at - from) / (to - from) : z1;
              };
              for (int k = 0; step * k < length; ++k) {
                Pnt p;
                const double s = step * k;
                stacalc_xy(calc, s, 0, p);
                if (!throughPoint)
                  p.elevation = slope(first.elevation, last.elevation, 0, length, s);
                else if (s <= split)
                  p.elevation = slope(first.elevation, middle.elevation, 0, split, s);
                else
                  p.elevation = slope(middle.elevation, last.elevation, split, length, s);
                vertex(p);
              }
              written = true;
              ++i;  // The centre or middle point is not a vertex of the drawn line.
            }
          }
          // An arc that cannot be drawn keeps its first point, so the figure keeps its corner.
          if (!written && startsArc) vertex(vertices[i].point);
        } else if (kind == 6) {
          if (i > 0) {
            const Pnt* before = vertices[i - 1].kind == 6 && i > 1 ? &vertices[i - 2].point : nullptr;
            const Pnt* after = own == 6 && i + 1 < n ? &vertices[i + 1].point : nullptr;
            Spline spline;
            spline_init(spline, before, vertices[i - 1].point, vertices[i].point, after, resolution);
            Pnt p;
            spline_getNextXY(spline, p);
            while (spline_getNextXY(spline, p) == 1) vertex(p);
          }
          vertex(vertices[i].point);
        }
      }
      Put(Sprintf(" 0\nSEQEND\n 8\n%s\n 62\n%d\n", layer, colour));
    });
  }

  if (options.contours) {
    if (m_progress) m_progress->SetText(CLoadStr(text::DxfWritingContours));
    source.VisitContours([&](double elevation, const std::vector<Pnt>& line) {
      Put(Sprintf(" 0\nPOLYLINE\n 8\nCONTOUR\n 10\n0.0\n 20\n0.0\n 30\n%f\n 66\n1\n 70\n0\n", elevation));
      for (const Pnt& p : line)
        Put(Sprintf(" 0\nVERTEX\n 8\nCONTOUR\n 10\n%f\n 20\n%f\n 30\n%f\n 70\n0\n", p.easting, p.northing,
                    IsDefined(p.elevation) ? p.elevation : elevation));
      Put(" 0\nSEQEND\n 8\nCONTOUR\n");
    });
  }

  Put(" 0\nENDSEC\n 0\nEOF");
  if (m_progress) m_progress->SetFraction(1);
  const bool written = ReplaceFileAtomically(path, m_output).ok;
  m_output = QByteArray();
  return written ? 1 : 0;
}
