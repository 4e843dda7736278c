#include "game/economy/skins/in_game_skins_config.h"

namespace Tidewell {

REGISTER_STORED(InGameSkinsConfig);

std::optional<std::string> InGameSkinsConfig::GetSkinTarget(const std::string& skinUid) const {
  for (const InGameSkinData& skin : _inGameSkinData)
    if (skin.Uid() == skinUid) return skin.TargetItem();
  return std::nullopt;
}

}  // namespace Tidewell
