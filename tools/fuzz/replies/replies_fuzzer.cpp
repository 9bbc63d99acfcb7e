// Every reply parser: the first byte picks the model, the bytes up to the first 0xFF are the awaited
// command and the rest is one frame.
#include "instruments/t2.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static T2 driver;
  const auto table = ModelTable();
  driver.SelectModel(table[data[0] % table.size()].code, 0);
  const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const qsizetype split = rest.indexOf('\xFF');
  driver.SetAwaited(split < 0 ? QByteArray() : rest.left(split));
  const QByteArray frame = (split < 0 ? rest : rest.mid(split + 1)).left(1999);
  driver.DispatchReply(frame, int(frame.size()), data[0] & 0x80 ? 1 : 0);
  return 0;
}
