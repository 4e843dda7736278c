/*
 * Lists the clip as an asset, or nothing when unset.
 */
#include "game/services/audio/audio_data.h"

namespace Tidewell {

std::vector<AssetUid> AudioClipInfo::GetAssets() const {
  if (!_audioClip.IsSet()) return {};
  return {_audioClip};
}

}  // namespace Tidewell
