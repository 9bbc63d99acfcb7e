// Feeds arbitrary bytes as a caster's reply to a mountpoint request, and the Digest challenge it may carry
// to the authorization builder, in both request states, and the stream bytes to the chunk decoder. Nothing
// may crash, and a header line that names the source table is never taken as a connection.

#include "gnss/core/internet_link.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const bool awaiting : {false, true}) {
    const CasterReply parsed = ParseCasterReply(reply, awaiting);
    if (parsed.verdict == CasterReply::Verdict::Connected && parsed.errors.size() > 0) std::abort();
    if (parsed.challengeSeen) {
      const QByteArray line = G2Internet::DigestAuthorization(parsed.challenge, "MP", "user", "pass");
      for (const char c : line.chopped(line.isEmpty() ? 0 : 2))
        if (static_cast<unsigned char>(c) < 32) std::abort();
    }
    ChunkedDecoder decoder;
    const QByteArray payload = decoder.Feed(parsed.stream);
    if (payload.size() > parsed.stream.size()) std::abort();
  }
  return 0;
}
