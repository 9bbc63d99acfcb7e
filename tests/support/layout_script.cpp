#include "support/layout_script.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

void ExpectLayoutScript(const QStringList& lines, const QString& mode, const QString& instrument) {
  const QString xyz = QStringLiteral(R"(-?\d+\.\d{5},-?\d+\.\d{5},-?\d+\.\d{5})");
  const QRegularExpression point(QStringLiteral("^") + xyz + "$");
  const QRegularExpression line(QStringLiteral("^LINE ") + xyz + "$");
  const QRegularExpression shotLayer(QStringLiteral(R"(^-LAYER n SHOT(\d+) s SHOT\1 c 3 SHOT\1$)"));
  const QString number = QStringLiteral(R"(-?\d+\.\d{3})");
  const QRegularExpression comment(QStringLiteral("^; (CheckTolerances SUCCESS|CheckTolerances %1 %1|"
                                                  "CheckTolerances_Wall SUCCESS|CheckTolerances_Wall %1 %1 %1|"
                                                  "CheckTolerances_Pipe SUCCESS|CheckTolerances_Pipe %1 %1|"
                                                  "AdjustNextToTryIfWithinTol - Move NextToTry to at least "
                                                  "StakingTol away from PrevShot|"
                                                  "DeterminePipeShotLimits - Short:[01]\t\tSta:%1\t\tOffset:%1|"
                                                  "IsPointOnLineWithinLimits failed|"
                                                  "DetermineNextPoint_Pipe - Intersect points-on-line with pipe "
                                                  "line|DetermineNextPoint_Pipe - Offset in opposite direction "
                                                  "along pipeline)$")
                                       .arg(number));
  const QStringList header = {"; Point Stake Mode: " + mode,
                              "FILEDIA 0",
                              "ANGBASE 90",
                              "ANGDIR 1",
                              "AUPREC 8",
                              "AUNITS 0",
                              "LUPREC 5",
                              "-LAYER n OCCUPY s OCCUPY c 1 OCCUPY",
                              "",
                              "-LAYER n NEXTSHOT c 6 NEXTSHOT",
                              "",
                              instrument,
                              "@10.00000<0.00000",
                              ""};
  ASSERT_GE(lines.size(), header.size() + 2) << mode.toStdString();
  for (qsizetype i = 0; i < header.size(); ++i) ASSERT_EQ(lines[i], header[i]) << mode.toStdString() << " line " << i;
  ASSERT_EQ(lines[lines.size() - 2], "ZOOM E");
  ASSERT_EQ(lines.back(), "FILEDIA 1");
  // A polyline: its LINE, `points` further points, and the empty line that ends it.
  qsizetype at = header.size();
  const qsizetype end = lines.size() - 2;
  const auto polyline = [&](int points) {
    if (at >= end || !line.match(lines[at]).hasMatch()) return false;
    for (int i = 1; i <= points; ++i)
      if (at + i >= end || !point.match(lines[at + i]).hasMatch()) return false;
    if (at + points + 1 >= end || !lines[at + points + 1].isEmpty()) return false;
    at += points + 2;
    return true;
  };
  const auto layer = [&](const QString& text) {
    if (at + 1 >= end || lines[at] != text || !lines[at + 1].isEmpty()) return false;
    at += 2;
    return true;
  };
  int nextListed = 1, nextReference = 9001, shots = 0;
  while (at < end) {
    const qsizetype started = at;
    if (comment.match(lines[at]).hasMatch()) {
      ++at;
      continue;
    }
    if (const QRegularExpressionMatch shot = shotLayer.match(lines[at]); shot.hasMatch()) {
      const int n = shot.captured(1).toInt();
      EXPECT_EQ(n, n >= 9001 ? nextReference++ : nextListed++) << "shot numbers count up";
      at += 1;
      ASSERT_TRUE(at < end && lines[at].isEmpty() && lines[at + 1] == instrument) << "line " << at;
      ++at;
      ASSERT_TRUE(polyline(2)) << mode.toStdString() << ": shot line at " << started;
      ++shots;
      continue;
    }
    if (layer("-LAYER s NEXTSHOT")) {
      ASSERT_TRUE(polyline(1)) << "next aim at " << started;
      continue;
    }
    if (layer("-LAYER n WALL s WALL c 4 WALL")) {
      ASSERT_TRUE(polyline(3) && polyline(1) && polyline(1)) << "wall at " << started;
      ASSERT_TRUE(layer("-LAYER n LAYOUT_POINT s LAYOUT_POINT c 2 LAYOUT_POINT") && polyline(2) && polyline(1))
          << "layout point at " << started;
      continue;
    }
    if (layer("-LAYER n PIPE s PIPE c 2 PIPE")) {
      ASSERT_TRUE(polyline(3) && polyline(1) && polyline(1)) << "pipe at " << started;
      continue;
    }
    FAIL() << mode.toStdString() << ": line " << at << " \"" << lines[at].toStdString() << "\" is no part of a script";
  }
  EXPECT_GE(shots, 1) << mode.toStdString();
}
