#pragma once
// The client of the receiver SDK linked to a scripted receiver that answers it at once.
#include "gnss/sdk/requests.h"
#include "support/sdk_peer.h"

#include <cstdint>
#include <string>

/// The client and a scripted receiver that answers it at once, on the writer's thread.
struct Link {
  sdk_peer::TransmitPeer peer;
  MPIApi api{&peer};
  Link() {
    peer.SetOutput([this](const std::string& bytes) {
      api.OnBytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), int(bytes.size()));
    });
  }
};
