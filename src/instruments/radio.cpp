#include "instruments/radio.h"

#include "instruments/texts.h"

namespace {

bool IsRoboticGeoCom(std::uint32_t code) {
  return code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002;
}

bool SlotAvailable(const IExpansionSlot* slot) { return slot && slot->IsAvailable(); }

}  // namespace

int CRadio::GetConnection(std::uint32_t modelCode, const IExpansionSlot* slot) {
  switch (m_connection) {
    case kRadioAutomatic:
      if (!IsRoboticGeoCom(modelCode)) return kRadioPlain;
      if (SlotAvailable(slot)) return kRadioExpansion;
      m_connection = kRadioPlain;
      return kRadioPlain;
    case kRadioCap:
      if (CRadio_CTR16Cap::IsAvailable()) return kRadioCap;
      m_connection = kRadioPlain;
      return kRadioPlain;
    case kRadioExpansion:
      if (SlotAvailable(slot)) return kRadioExpansion;
      m_connection = kRadioPlain;
      return kRadioPlain;
    default:
      if (m_connection > 9 || m_connection < 0) {
        m_connection = kRadioPlain;
        return kRadioPlain;
      }
      return m_connection;
  }
}

int CRadio::CheckExpansionUart(std::uint32_t modelCode, IExpansionSlot* slot, QString& message) {
  if (GetConnection(modelCode, slot) != kRadioExpansion) return 1;
  const int state = slot->GetUartState();
  if (state < 0) {
    message = CLoadStr(text::ExpansionUartUnreadable);
    return 0;
  }
  if (state == 1 || slot->SetUartState(1)) return 1;
  message = CLoadStr(text::ExpansionUartOff);
  return 0;
}
