// The layout log: a drawing script of every run, with the instrument and its backsight, each shot as a line
// from the instrument to the hit with a tick, the wall or the pipe, and each step to the next aim, every kind
// on a layer of its own; the engine's decisions stand in it as comment lines. Nothing reads it back.
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "setup/setup_record.h"
#include "stakeout/auto_locator.h"
#include "units/survey_utility.h"

#include <QDateTime>
#include <QDir>

namespace {

QString Coordinates(const Pnt& p) {
  return QString::fromStdString(Sprintf("%.5f,%.5f,%.5f", p.easting, p.northing, p.elevation));
}

QString Line(const Pnt& p) { return QStringLiteral("LINE ") + Coordinates(p); }

/// The point at a plan distance and azimuth from `p`, at `p`'s elevation.
Pnt From(const Pnt& p, double azimuth, double distance) {
  Pnt q = dcalc_trav(p, normang(azimuth), distance);
  q.elevation = p.elevation;
  return q;
}

}  // namespace

QString CAutoLocator::LogFileName(const QString& folder, int year, int month, int day, int hour, int minute,
                                  int second) {
  return QDir(folder).filePath(
      QString::fromStdString(Sprintf("AutoLoc_%02d%02d%02d_%02d%02d%02d.SCR", year, month, day, hour, minute, second)));
}

bool CAutoLocator::OpenLog() {
  // A log still open is given up without its trailer.
  if (m_log) {
    m_log->close();
    m_log.reset();
  }
  m_nextShotNumber = 1;
  m_nextReferenceNumber = 9001;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  QString path = LogFileName(m_host.ProjectFolder(), date.year(), date.month(), date.day(), time.hour(), time.minute(),
                             time.second());
  // A second run within the same second writes beside the first.
  const QString stem = path.chopped(4);
  for (int n = 2; QFile::exists(path); ++n) path = stem + QStringLiteral("_%1.SCR").arg(n);
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  m_log = std::move(file);
  m_logPath = path;
  return true;
}

int CAutoLocator::WriteLog(const QString& line) {
  if (!m_log) return 0;
  m_log->write(line.toUtf8() + '\n');
  return 1;
}

int CAutoLocator::CloseLog() {
  if (!m_log) return 0;
  WriteLog(QStringLiteral("ZOOM E"));
  WriteLog(QStringLiteral("FILEDIA 1"));
  m_log->close();
  m_log.reset();
  return 1;
}

int CAutoLocator::LogHeader(int stakeMode) {
  if (!m_log) return 0;
  static const char* const names[] = {"POINT", "FLOOR", "CEILING", "WALL", "PIPE"};
  const char* name = stakeMode >= 1 && stakeMode <= 5 ? names[stakeMode - 1] : "UNKNOWN";
  WriteLog(QStringLiteral("; Point Stake Mode: ") + QLatin1String(name));
  for (const char* line : {"FILEDIA 0", "ANGBASE 90", "ANGDIR 1", "AUPREC 8", "AUNITS 0", "LUPREC 5"})
    WriteLog(QLatin1String(line));
  WriteLog(QStringLiteral("-LAYER n OCCUPY s OCCUPY c 1 OCCUPY"));
  WriteLog({});
  WriteLog(QStringLiteral("-LAYER n NEXTSHOT c 6 NEXTSHOT"));
  WriteLog({});
  Pnt instrument = Occupied();
  const double height = m_setup ? m_setup->instrumentHeight : 0;
  instrument.elevation += height;
  WriteLog(Line(instrument));
  // The drawing counts its angles from grid north; the setup holds the backsight's azimuth as shown.
  const double backsight = m_setup ? m_units.FromDisplayDirection(m_setup->backsightAzimuth) : 0;
  WriteLog(QString::fromStdString(Sprintf("@%.5f<%.5f", 10.0, backsight)));
  WriteLog({});
  return 1;
}

int CAutoLocator::LogShot(int number, const structAutoLocShot& shot) {
  if (!m_log) return 0;
  WriteLog(QString::fromStdString(Sprintf("-LAYER n SHOT%d s SHOT%d c 3 SHOT%d", number, number, number)));
  WriteLog({});
  Pnt instrument = Occupied();
  instrument.elevation += m_setup ? m_setup->instrumentHeight : 0;
  WriteLog(Line(instrument));
  WriteLog(Coordinates(shot.point));
  WriteLog(Coordinates(From(shot.point, azm(Occupied(), shot.point) + 90, 0.1)));
  WriteLog({});
  return 1;
}

int CAutoLocator::LogWall(const Pnt& first, const Pnt& second, const Pnt& design) {
  if (!m_log) return 0;
  const double a = normang(azm(first, second));
  WriteLog(QStringLiteral("-LAYER n WALL s WALL c 4 WALL"));
  WriteLog({});
  WriteLog(Line(From(first, a + 180, 10)));
  WriteLog(Coordinates(first));
  WriteLog(Coordinates(second));
  WriteLog(Coordinates(From(second, a, 10)));
  WriteLog({});
  for (const Pnt& end : {first, second}) {
    WriteLog(Line(end));
    WriteLog(Coordinates(From(end, a + 90, 0.1)));
    WriteLog({});
  }
  WriteLog(QStringLiteral("-LAYER n LAYOUT_POINT s LAYOUT_POINT c 2 LAYOUT_POINT"));
  WriteLog({});
  WriteLog(Line(From(design, a - 90, 10)));
  WriteLog(Coordinates(design));
  WriteLog(Coordinates(From(design, a + 90, 10)));
  WriteLog({});
  WriteLog(Line(design));
  WriteLog(Coordinates(From(design, a, 0.1)));
  WriteLog({});
  return 1;
}

int CAutoLocator::LogPipe(const CAutoLocPipeData& line) {
  if (!m_log) return 0;
  Pnt s, e;
  line.GetStart(s);
  line.GetEnd(e);
  const double a = normang(azm(s, e));
  const double length = dist(s, e);
  const double grade = length > 0 ? (s.elevation - e.elevation) / length * 10 : 0;
  WriteLog(QStringLiteral("-LAYER n PIPE s PIPE c 2 PIPE"));
  WriteLog({});
  Pnt before = From(s, a + 180, 10);
  before.elevation = s.elevation + grade;
  Pnt after = From(e, a, 10);
  after.elevation = e.elevation - grade;
  WriteLog(Line(before));
  WriteLog(Coordinates(s));
  WriteLog(Coordinates(e));
  WriteLog(Coordinates(after));
  WriteLog({});
  for (const Pnt& end : {s, e}) {
    WriteLog(Line(end));
    WriteLog(Coordinates(From(end, a + 90, 0.1)));
    WriteLog({});
  }
  return 1;
}

int CAutoLocator::LogNextShot(const Pnt& from, const Pnt& to) {
  if (!m_log) return 0;
  WriteLog(QStringLiteral("-LAYER s NEXTSHOT"));
  WriteLog({});
  WriteLog(Line(from));
  WriteLog(Coordinates(to));
  WriteLog({});
  return 1;
}
