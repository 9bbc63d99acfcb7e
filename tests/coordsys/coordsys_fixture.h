#pragma once

// A program folder of its own for each test, with a "mapping" folder holding empty dictionaries and a small
// geoid grid over southern California: N = latitude + longitude / 10 metres, so that interpolation is exact.

#include "coordsys/coordsys_library.h"
#include "coordsys/geo_coord_sys.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "platform/base/atomic_file.h"
#include "platform/geodesy/geoid_grid.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

class CoordSysFolder : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_home.isValid());
    qputenv("QUENTERLODE_HOME", m_home.path().toUtf8());
    QDir().mkpath(Mapping());
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(Mapping());
    ASSERT_EQ(coordsys::CCoordSysLibrary::Instance().SetDictionaryFolder(Mapping()), 0);
    WriteGeoid("socal.bin");
  }
  void TearDown() override { qunsetenv("QUENTERLODE_HOME"); }

  [[nodiscard]] QString Mapping() const { return m_home.filePath("mapping"); }

  void WriteGeoid(const QString& name) const {
    std::vector<float> values;
    for (int row = 0; row <= 3; ++row)
      for (int column = 0; column <= 4; ++column)
        values.push_back(static_cast<float>(33 + row + (-118 + column) / 10.0));
    const std::string bytes = geodesy::GeoidGrid::EncodeBin(33, -118, 1, 1, 4, 5, values);
    ASSERT_TRUE(ReplaceFileAtomically(Mapping() + "/" + name, QByteArray::fromStdString(bytes)));
  }

  static double FixtureSeparation(double latitude, double longitude) { return latitude + longitude / 10; }

  /// Stores the user definition `name`: transverse Mercator about 117 W and 34 N at scale 0.9999 with the false
  /// easting and northing given, on Clarke 1866 with a three-parameter shift; asserts.
  static void StoreSiteGrid(const QString& name, const QString& description, double falseEasting,
                            double falseNorthing) {
    constexpr double kDegree = M_PI / 180;
    CGeoCoordSys site;
    ASSERT_TRUE(site.InitUserDefinition(name, description));
    site.SetProjectionParameters(3, {20, 21, 22, 29, 30},
                                 {-117 * kDegree, 34 * kDegree, 0.9999, falseEasting, falseNorthing});
    site.SetDatumParameters(11, {106, 107, 108}, {-8, 160, 176});
    site.SetEllipsoidParameters({204, 205, 206}, {6378206.4, 6356583.8, (6378206.4 - 6356583.8) / 6378206.4});
    ASSERT_TRUE(site.SaveUserDefinition());
  }

  QTemporaryDir m_home;
};
