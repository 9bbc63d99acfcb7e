#include "monkey/site.h"

#include "app/application.h"
#include "app/document.h"
#include "coordsys/coordsys_library.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/stake_list.h"
#include "landxml/enumerations.h"
#include "platform/base/ini_file.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Around the station over (1000, 1000): the design points D1 to D4 to stake, the centre line CL from the
// station northwards and a surface of two faces over the ground the prisms stand on.
constexpr char kDesign[] = R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter"
 angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<CgPoints name="Design"><CgPoint name="D1">1020.000 1020.000 100.100</CgPoint>
<CgPoint name="D2">1040.000 1020.000 100.200</CgPoint></CgPoints>
<Alignments name="Roads"><Alignment name="CL" length="100" staStart="0"><CoordGeom>
<Line><Start>1000 1000</Start><End>1100 1000</End></Line></CoordGeom></Alignment></Alignments>
<Surfaces><Surface name="Ground"><Definition surfType="TIN"><Pnts>
<P id="1">900 900 99.5</P><P id="2">900 1100 100.5</P><P id="3">1100 1100 101.5</P><P id="4">1100 900 100.0</P>
</Pnts><Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces>
</LandXML>
)";

bool Store(CQuenterlodeApp& maker, const QString& name, double northing, double easting, double elevation,
           const QString& code, int role) {
  Pnt point;
  point.name = name;
  point.northing = northing;
  point.easting = easting;
  point.elevation = elevation;
  point.description = code;
  if (maker.GetPointStore().StorePoint(&point, 0, 1, role, 0, 0, 1, 0, 0, 1) == 1) return true;
  std::fprintf(stderr, "monkey: the point %s could not be stored\n", qPrintable(name));
  return false;
}

/// The last setup of the day, which the program offers again once the instrument is connected: the station
/// over 1, the backsight on 2 due north (where the simulator reads a circle of 0), both heights 1.5.
bool WriteSetup(CQuenterlodeApp& maker) {
  Pnt occupied, backsight;
  const CSvPnts& points = maker.GetPointStore();
  if (points.GetPntByName(occupied, QStringLiteral("1")) != 1 ||
      points.GetPntByName(backsight, QStringLiteral("2")) != 1) {
    std::fprintf(stderr, "monkey: the setup's points could not be read back\n");
    return false;
  }
  Shot shot;
  shot.horizontalAngle = 0;
  shot.zenith = 90;
  shot.slopeDistance = 100;
  shot.targetHeight = 1.5;
  CTDSRaw& raw = maker.RawFile();
  const bool written = raw.OpenRaw(1) && raw.WriteSetupRecords(occupied, &backsight, 0, shot, 1.5);
  raw.CloseRaw();
  if (!written) std::fprintf(stderr, "monkey: the setup could not be written to the raw file\n");
  return written;
}

bool FillSite(CQuenterlodeApp& maker) {
  // The station's ground point and the ground under the four prisms, each held 1.5 high.
  const struct {
    const char* name;
    double northing, easting, elevation;
  } control[] = {{"1", 1000, 1000, 100.0},
                 {"2", 1100, 1000, 100.0},
                 {"3", 1000, 1050, 98.7},
                 {"4", 940, 990, 98.3},
                 {"5", 1010, 900, 100.5}};
  for (const auto& [name, northing, easting, elevation] : control)
    if (!Store(maker, name, northing, easting, elevation, "CP", lx::kRoleControl)) return false;
  // A field of shots ten metres apart, coded as ground shots, north-east of the station.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 6; ++column)
      if (!Store(maker, QString::number(100 + row * 6 + column), 1010 + 10.0 * row, 1010 + 10.0 * column,
                 100 + 0.05 * (row + column), "GS", lx::kRoleMeasured))
        return false;
  // The pegs to stake, listed in their order (a stored design point may be listed already).
  const struct {
    const char* name;
    double northing, easting;
  } pegs[] = {{"P1", 1030, 1005}, {"P2", 1060, 1005}, {"P3", 1060, 1040}, {"P4", 1030, 1040}};
  for (const auto& [name, northing, easting] : pegs) {
    if (!Store(maker, name, northing, easting, 100.2, "PEG", lx::kRoleDesign)) return false;
    Pnt listed;
    listed.name = name;
    StakingListQV& list = maker.GetStakeList();
    if (list.GetStakeOrderOf(&listed) == 0 && list.AddPnt(listed, nullptr) != 1) {
      std::fprintf(stderr, "monkey: the peg %s could not be listed\n", name);
      return false;
    }
  }
  return WriteSetup(maker);
}

bool Write(const QString& path, const QByteArray& contents) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) return true;
  std::fprintf(stderr, "monkey: %s could not be written\n", qPrintable(path));
  return false;
}

}  // namespace

bool MakeSiteWithWork(const QString& home) {
  const QString jobs = QDir(home).filePath(QStringLiteral("Jobs"));
  const QString folder = jobs + QStringLiteral("/Site");
  if (!QDir().mkpath(jobs)) {
    std::fprintf(stderr, "monkey: the folder %s could not be made\n", qPrintable(jobs));
    return false;
  }
  {
    qputenv("QUENTERLODE_HOME", home.toUtf8());
    CQuenterlodeApp maker;
    if (!maker.GetDocument().CreateProject(folder)) {
      std::fprintf(stderr, "monkey: the project %s could not be made\n", qPrintable(folder));
      return false;
    }
    const bool filled = FillSite(maker);
    maker.GetDocument().OnCloseDocument();
    if (!filled) return false;
  }
  if (!Write(folder + QStringLiteral("/design.xml"), kDesign)) return false;
  // The coordinate-system dictionaries of a first start, which the receiver's positions are projected with.
  const QString mapping = QDir(home).filePath(QStringLiteral("mapping"));
  if (!QDir().mkpath(mapping)) {
    std::fprintf(stderr, "monkey: the folder %s could not be made\n", qPrintable(mapping));
    return false;
  }
  coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(mapping);
  IniFile project;
  project.Load(folder + QStringLiteral("/Site.ini"));
  project.SetItemValue(QStringLiteral("SETTINGS"), QStringLiteral("LengthUnit"), QStringLiteral("1"));
  project.SetItemValue(QStringLiteral("LAYERS"), QStringLiteral("File00"), QStringLiteral("design.xml"));
  project.SetItemValue(QStringLiteral("LAYERS"), QStringLiteral("Conf00"), QString());
  if (!project.Save(folder + QStringLiteral("/Site.ini"))) {
    std::fprintf(stderr, "monkey: the project file of %s could not be written\n", qPrintable(folder));
    return false;
  }
  return Write(QDir(home).filePath(QStringLiteral("kelvorn.ini")),
               QByteArray("[SETTINGS]\nStartTips=-1\nRecentProject=Site\nDataPath=") + jobs.toUtf8() + "\n");
}
