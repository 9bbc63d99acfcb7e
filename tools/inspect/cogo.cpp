// inspect cogo OPERATION: the coordinate-geometry computations of the calculations menu, one case a line
// from standard input, one answer a line on standard output, from the code the tools use. Metres and
// decimal degrees clockwise from north; the scale factor is 1.
//
//   inverse     N1 E1 N2 E2                 -> azimuth distance
//   intersect   N1 E1 AZ1 N2 E2 AZ2         -> N E of the crossing of the two rays, or "-"
//   distances   N1 E1 D1 N2 E2 D2           -> N E [N E], the right of 1->2 first, or "-"
//   dirdist     N1 E1 AZ1 N2 E2 D2          -> N E [N E], the nearer to 1 first, or "-"
//   triangle    a b c A B C                 -> a b c A B C area [; the second triangle], "-" for unknown
//                                              values in, "-" for no triangle out
//   area        [a|c] N E ...               -> area perimeter, or "-"; "a" marks a point on an arc between
//                                              its neighbours, "c" the centre of such an arc
//   transform   PN PE ROT SCALE SN SE N E   -> N E of N E turned ROT clockwise about PN PE, scaled, shifted
//
// A line that can't be read prints "?" and makes the exit status 1.

#include "inspect.h"

#include "cogo/cogo_calcs.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"

#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

using namespace cogo;

/// The operations and the form of their cases, as the usage line shows them.
constexpr const char* kCogoUsage =
    "inverse|intersect|distances|dirdist|triangle|area|transform < CASES, one a line:\n"
    "      inverse    N1 E1 N2 E2                -> azimuth distance\n"
    "      intersect  N1 E1 AZ1 N2 E2 AZ2        -> N E of the crossing of the two rays, or -\n"
    "      distances  N1 E1 D1 N2 E2 D2          -> N E [N E], the right of 1->2 first, or -\n"
    "      dirdist    N1 E1 AZ1 N2 E2 D2         -> N E [N E], the nearer to 1 first, or -\n"
    "      triangle   a b c A B C (- unknown)    -> a b c A B C area [; the second], or -\n"
    "      area       [a|c] N E ...              -> area perimeter, or - (a: on an arc, c: its centre)\n"
    "      transform  PN PE ROT SCALE SN SE N E  -> N E turned ROT clockwise about PN PE, scaled, shifted";

Pnt At(double north, double east) {
  Pnt point;
  point.northing = north;
  point.easting = east;
  return point;
}

std::optional<std::vector<double>> Numbers(const QStringList& fields, qsizetype count, bool dashIsUnknown) {
  if (fields.size() != count) return std::nullopt;
  std::vector<double> values;
  for (const QString& field : fields) {
    if (dashIsUnknown && field == u"-") {
      values.push_back(kUndefined);
      continue;
    }
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

QString Points(const std::vector<Pnt>& points) {
  QStringList parts;
  for (const Pnt& p : points) parts << QSprintf("%.6f %.6f", p.northing, p.easting);
  return parts.join(u' ');
}

/// The answer to one case, or none when the line can't be read.
std::optional<QString> Answer(const QString& operation, const QStringList& f) {
  if (operation == u"inverse") {
    const auto v = Numbers(f, 4, false);
    if (!v) return std::nullopt;
    InverseResult r;
    if (Inverse(At((*v)[0], (*v)[1]), At((*v)[2], (*v)[3]), {}, r) != Failure::None) return QStringLiteral("-");
    return QSprintf("%.8f %.6f", r.azimuth, r.distance);
  }
  if (operation == u"intersect") {
    const auto v = Numbers(f, 6, false);
    if (!v) return std::nullopt;
    Pnt p;
    if (IntersectDirections(At((*v)[0], (*v)[1]), (*v)[2], At((*v)[3], (*v)[4]), (*v)[5], p) != Failure::None)
      return QStringLiteral("-");
    return Points({p});
  }
  if (operation == u"distances" || operation == u"dirdist") {
    const auto v = Numbers(f, 6, false);
    if (!v) return std::nullopt;
    std::vector<Pnt> points;
    const Failure failure =
        operation == u"distances"
            ? IntersectDistances(At((*v)[0], (*v)[1]), (*v)[2], At((*v)[3], (*v)[4]), (*v)[5], {}, points)
            : IntersectDirectionDistance(At((*v)[0], (*v)[1]), (*v)[2], At((*v)[3], (*v)[4]), (*v)[5], {}, points);
    return failure == Failure::None ? Points(points) : QStringLiteral("-");
  }
  if (operation == u"triangle") {
    const auto v = Numbers(f, 6, true);
    if (!v) return std::nullopt;
    Triangle given;
    for (int i = 0; i < 3; ++i) {
      given.side[i] = (*v)[i];
      given.angle[i] = (*v)[3 + i];
    }
    std::vector<Triangle> solved;
    if (SolveTriangle(given, solved) != Failure::None) return QStringLiteral("-");
    QStringList parts;
    for (const Triangle& t : solved)
      parts << QSprintf("%.6f %.6f %.6f %.8f %.8f %.8f %.6f", t.side[0], t.side[1], t.side[2], t.angle[0], t.angle[1],
                        t.angle[2], t.area);
    return parts.join(QStringLiteral(" ; "));
  }
  if (operation == u"area") {
    std::vector<AreaVertex> vertices;
    for (qsizetype i = 0; i < f.size();) {
      VertexKind kind = VertexKind::Corner;
      if (f[i] == u"a" || f[i] == u"c") kind = f[i++] == u"a" ? VertexKind::ArcThrough : VertexKind::ArcCentre;
      if (i + 1 >= f.size()) return std::nullopt;
      const auto v = Numbers(f.mid(i, 2), 2, false);
      if (!v) return std::nullopt;
      vertices.push_back({At((*v)[0], (*v)[1]), kind});
      i += 2;
    }
    AreaResult r;
    if (AreaOf(vertices, r) != Failure::None) return QStringLiteral("-");
    return QSprintf("%.6f %.6f", r.area, r.perimeter);
  }
  if (operation == u"transform") {
    const auto v = Numbers(f, 8, false);
    if (!v) return std::nullopt;
    Transform t{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]};
    if (CheckTransform(t) != Failure::None) return QStringLiteral("-");
    return Points({Apply(t, At((*v)[6], (*v)[7]))});
  }
  return std::nullopt;
}

int PrintCogo(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const QString operation = arguments.value(0);
  static const QStringList known{QStringLiteral("inverse"),  QStringLiteral("intersect"), QStringLiteral("distances"),
                                 QStringLiteral("dirdist"),  QStringLiteral("triangle"),  QStringLiteral("area"),
                                 QStringLiteral("transform")};
  if (arguments.size() != 1 || !known.contains(operation)) {
    err << "usage: inspect cogo " << kCogoUsage << '\n';
    return 2;
  }
  QTextStream in(stdin);
  int status = 0;
  QString line;
  while (in.readLineInto(&line)) {
    const QStringList fields = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.isEmpty()) continue;
    const std::optional<QString> answer = Answer(operation, fields);
    if (!answer) status = 1;
    out << answer.value_or(QStringLiteral("?")) << '\n';
    out.flush();
  }
  return status;
}

}  // namespace

INSPECT_KIND(Cogo, "cogo", kCogoUsage, PrintCogo);
