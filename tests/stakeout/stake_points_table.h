#pragma once

#include "stakeout/next_point.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

/// Candidate points held in a plain list, walked in the order they were added.
class StakePointsTable : public IStakePoints {
 public:
  void Add(const QString& name, double northing, double easting, int role, int order = 0) {
    StakeCandidate c;
    c.point.name = name;
    c.point.northing = northing;
    c.point.easting = easting;
    c.point.source = PntSource::MainGroup;
    c.role = role;
    c.stakeOrder = order;
    rows.push_back(c);
  }
  void ForEach(const std::function<bool(const StakeCandidate&)>& visit) const override {
    for (const StakeCandidate& c : rows)
      if (!visit(c)) return;
  }
  std::optional<StakeCandidate> Find(const QString& name) const override {
    for (const StakeCandidate& c : rows)
      if (c.point.name == name) return c;
    return std::nullopt;
  }
  std::vector<StakeCandidate> rows;
};
