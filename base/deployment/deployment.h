#pragma once

#include <cstdint>
#include <string>

#include "base/stored/stored.h"

namespace Tidewell {

// The values that a client and its servers must agree on. The defaults are FOR DEVELOPMENT ONLY; a deployment names a
// JSON file with its own in the environment variable TIDEWELL_DEPLOYMENT, on both sides.
struct Deployment {
  static const Deployment& Current();

  std::string EnvironmentSecret = "development-only-secret";
  std::string SignatureSource = "development-only-source";  // The server hands it out as "timeS".
  std::string TimeReplyKey = "DEV0";
  int64_t SignatureWindowSeconds = 86'400;

  // The attribution service's token for this application, and where the analytics SDKs report.
  std::string AttributionAppToken = "development-only-attribution-token";
  std::string SdkServerUrl = "https://tidewell.local/sdk";
  // The social network that players log in to.
  std::string SocialNetworkUrl = "https://tidewell.local/social";
  // Where the testers' tools read the states of other deployments: the staging state server, the one of the region
  // network "io_ch", and the host of the monitoring configuration, which names the production ones.
  std::string StagingStateServerUrl = "https://tidewell.local/BUS";
  std::string RegionStateServerUrl = "https://tidewell.local/BUS";
  std::string MonitorConfigurationUrl = "https://tidewell.local";

  // Where each signature's slice begins.
  size_t EnvironmentSignatureOffset = 11;
  size_t ShortSignatureOffset = 7;
  size_t SignatureBaseOffset = 1;
  size_t TimeSignatureOffset = 5;

  // The ad network's key and the default ad units. DEVELOPMENT VALUES: a deployment brings those of its own account.
  std::string AdSdkKey = "development-only-ad-sdk-key-0000000000000000000000000000000000000000000000000000000000";
  std::string RewardedAdUnitId = "0d0e0f0a0b0c0d01";
  std::string InterstitialAdUnitId = "0d0e0f0a0b0c0d02";

  STORED_RECORD(EnvironmentSecret, SignatureSource, TimeReplyKey, SignatureWindowSeconds, EnvironmentSignatureOffset,
                ShortSignatureOffset, SignatureBaseOffset, TimeSignatureOffset, AdSdkKey, RewardedAdUnitId,
                InterstitialAdUnitId, AttributionAppToken, SdkServerUrl, SocialNetworkUrl, StagingStateServerUrl,
                RegionStateServerUrl, MonitorConfigurationUrl);
};

}  // namespace Tidewell
