#pragma once

#include "base/time/time_span.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class AttachmentContainer;
class TimeCostsConfig;

// What both states of a building site give when the building stands.
class BaseBuildStateConfig : public BaseStateConfig {
public:
  const AssetReference& EffectReference() const { return _effectReference; }
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  const AssetReference& ConstructClip() const { return _constructClip; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_effectReference, _constructClip}); }

  AssetReference _effectReference;
  Ref<AttachmentContainer> _attachmentContainer;
  AssetReference _constructClip;

  STORED(BaseBuildStateConfig, BaseStateConfig, _effectReference, _attachmentContainer, _constructClip);
};

enum class BuildProcessExitPoints { BuildComplete, BuildSpeedUp };

// Under construction until a stored date. It gives its rewards only when it is sped up.
class BuildProcessStateConfig final : public BaseBuildStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const TimeCostsConfig& GetTimeCostsConfig() const { return *_timeCostsConfig; }

  // For the newest of the copies that are on the map.
  TimeSpan GetBuildTime(const std::string& uid) const;
  std::vector<std::string> Validate() const;

private:
  Ref<TimeCostsConfig> _timeCostsConfig;
  std::vector<Seconds> _buildTimes;  // Of the first copy, the second... The last holds for all further ones.

  STORED(BuildProcessStateConfig, BaseBuildStateConfig, _timeCostsConfig, _buildTimes);
};

enum class FinishBuildProcessExitPoints { FinishBuild };

// Built, and waiting for the player's tap.
class FinishBuildProcessStateConfig final : public BaseBuildStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

  STORED(FinishBuildProcessStateConfig, BaseBuildStateConfig);
};

}  // namespace Tidewell
