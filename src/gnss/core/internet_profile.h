#pragma once
/// The handheld's internet link set up from a receiver profile: the host, port and login that the profile
/// keeps for a raw network client or for the caster of an NTRIP client.
#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_link.h"

/// Starts the raw network client that `profile` names, with its login and GGA choice: as `G2Internet::Start`.
inline int StartNetworkClient(G2Internet& link, const structProfileG2& profile) {
  link.SetNetworkClient(profile.NetworkIPAddress.constData(), profile.NetworkPort, profile.NetworkUsername.constData(),
                        profile.NetworkPassword.constData(), profile.NetworkNMEA);
  return link.Start(kModeNetworkClient);
}

/// Fetches the source table of the caster that `profile` names: as `G2Internet::DownloadSourceTable`.
inline int DownloadCasterTable(G2Internet& link, const structProfileG2& profile, G2DataNTRIPSourcetable& table) {
  return link.DownloadSourceTable(profile.NTRIPIPAddress.constData(), profile.NTRIPPort, table);
}
