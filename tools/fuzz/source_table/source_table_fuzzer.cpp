// Feeds arbitrary bytes as a caster's source table, split in two receives at a point the input chooses, and
// each line to the STR record parser. Nothing may crash; the records found must not depend on the split.

#include "gnss/core/internet_link.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  SourceTableReader whole, split;
  whole.Feed(bytes);
  const qsizetype at = bytes.isEmpty() ? 0 : data[0] % bytes.size();
  split.Feed(bytes.left(at));
  split.Feed(bytes.mid(at));
  if (whole.Table().GetCount() != split.Table().GetCount() || whole.Complete() != split.Complete()) std::abort();
  for (const QByteArray& line : bytes.split('\n')) {
    G2DataNTRIPMountpoint record;
    G2Internet::ParseStrRecord(line, record);
  }
  return 0;
}
