#include "gnss/core/receiver_driver.h"

#include <chrono>
#include <mutex>

G2Base::G2Base() {
  m_WorkData.Clear();
  m_SharedData.Clear();
}

G2Base::~G2Base() = default;

bool G2Base::PublishData(int positionUpdate) {
  {
    std::unique_lock lock(m_dataLock, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kDataLockWaitMs))) return false;
    m_SharedData.Assign(m_WorkData);
  }
  if (positionUpdate == 1) emit PositionUpdated();
  return true;
}

bool G2Base::GetData(G2Data& out) {
  std::unique_lock lock(m_dataLock, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(kDataLockWaitMs))) return false;
  out.Assign(m_SharedData);
  return true;
}
