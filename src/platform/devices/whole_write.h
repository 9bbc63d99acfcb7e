#pragma once
/// Writing a whole buffer to a non-blocking device: a serial line, a pseudo-terminal or a socket.

#include <sys/types.h>

#include <cstddef>

/// One write of up to `length` bytes to `fd`, as `write` or `send` does it: the count written, or -1 with errno.
using WriteSome = ssize_t (*)(int fd, const char* bytes, std::size_t length);

/// Writes all `length` bytes to `fd` through `writeSome` (plain `write` by default). A full device is waited
/// for to drain, up to five seconds at a time, so that a peer that stopped reading does not hold the caller
/// for ever. False when `fd` is not open, the device fails or hangs up, or it stays full.
[[nodiscard]] bool WriteWhole(int fd, const char* bytes, std::size_t length, WriteSome writeSome = nullptr);
