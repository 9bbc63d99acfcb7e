// The factors reader of the inspect tool, run as a user runs it: "latitude longitude" lines in, "scale convergence"
// lines out, through the same service as the calculator and the localisation.

#include "coordsys_fixture.h"

#include <QProcess>

namespace {

struct Outcome {
  int exitCode;
  QByteArray out;
};

class InspectFactors : public CoordSysFolder {
 protected:
  Outcome Inspect(const QString& key, const QByteArray& input) {
    QProcess inspect;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENTERLODE_HOME", m_home.path());
    inspect.setProcessEnvironment(environment);
    inspect.start(QStringLiteral(QZ_INSPECT), {"factors", key});
    EXPECT_TRUE(inspect.waitForStarted());
    inspect.write(input);
    inspect.closeWriteChannel();
    EXPECT_TRUE(inspect.waitForFinished());
    return {inspect.exitCode(), inspect.readAllStandardOutput()};
  }
};

}  // namespace

TEST_F(InspectFactors, PrintsScaleAndConvergenceOrADashForEachLine) {
  const struct {
    const char* key;
    QByteArray input;
    int exitCode;
    QByteArray out;
  } cases[] = {
      // ConicProj and TransverseMercatorProj on GRS80, as in the factors' own tests.
      {"EPSG2229", "34.05 -117.25\nnorth east\n", 0, "0.9999964301 0.42750892\n-\n"},
      {"EPSG2180", "52 21\n", 0, "0.9995313371 1.57626600\n"},
      {"EPSG3035", "-52 -170\n", 0, "-\n"},
      {"NOSUCH", "52 21\n", 1, ""},
  };
  for (const auto& c : cases) {
    const Outcome run = Inspect(c.key, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.key;
    EXPECT_EQ(run.out, c.out) << c.key;
  }
}
