#pragma once

/// The stake list kept in the project's points: a listed design point is marked staked by storing it again
/// with the staked role, everything else about it kept.

#include "stakeout/stake_store.h"

class CSvPnts;

class PointStoreStakeList : public IStakeList {
 public:
  explicit PointStoreStakeList(CSvPnts& store) : m_store(store) {}
  /// Nothing when the store has no point of that name.
  void MarkStaked(const QString& name) override;

 private:
  CSvPnts& m_store;
};
