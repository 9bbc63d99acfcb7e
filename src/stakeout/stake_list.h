#pragma once

/// The stake list kept in the project's points: a listed design point is marked staked in the list, which
/// keeps its place there, and stored again with the staked role, everything else about it kept.

#include "stakeout/stake_store.h"

class CSvPnts;
class StakingListQV;

class PointStoreStakeList : public IStakeList {
 public:
  PointStoreStakeList(CSvPnts& store, StakingListQV& list) : m_store(store), m_list(list) {}
  /// Nothing when the store has no point of that name.
  void MarkStaked(const QString& name) override;

 private:
  CSvPnts& m_store;
  StakingListQV& m_list;
};
