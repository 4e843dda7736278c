#pragma once

#include <string>
#include <vector>

#include "game/events/locations/i_event_location_config.h"

namespace Tidewell {

// The config of a location that is played on an expedition map.
class IExpeditionLocationConfig : public virtual ILocationConfig {};

class BaseExpeditionLocationConfig : public LocationConfig, public virtual IExpeditionLocationConfig {
  STORED(BaseExpeditionLocationConfig, LocationConfig);
};

// A permanent expedition, such as the cove of the first chapter.
class ExpeditionLocationConfig final : public BaseExpeditionLocationConfig {
public:
  // What is wrong with it; empty when it can be played.
  std::vector<std::string> Validate() const;

private:
  STORED(ExpeditionLocationConfig, BaseExpeditionLocationConfig);
};

// A temporary expedition of the events schedule.
class ITemporaryExpeditionLocationConfig : public virtual IEventLocationConfig,
                                           public virtual IExpeditionLocationConfig {
public:
  virtual const AssetReference& MapCompletionPopupReference() const = 0;
};

class TemporaryExpeditionLocationConfig final : public BaseExpeditionLocationConfig,
                                                public ITemporaryExpeditionLocationConfig {
public:
  const std::string& QuestBookUid() const override { return _questBookUid; }
  const Ref<Sprite>& QuestBookIcon() const override { return _questBookIcon; }
  const AssetReference& QuestBookPopupReference() const override { return _questBookPopupReference; }
  const Ref<IReflex>& OnStartLocationReflex() const override { return _onStartLocationReflex; }
  const AssetReference& MapCompletionPopupReference() const override { return _mapCompletionPopupReference; }

  // The two popups first, then the location's own.
  std::vector<AssetUid> GetAssets() const override;

private:
  std::string _questBookUid;
  Ref<Sprite> _questBookIcon;
  AssetReference _questBookPopupReference;
  AssetReference _mapCompletionPopupReference;
  Ref<IReflex> _onStartLocationReflex;

  STORED(TemporaryExpeditionLocationConfig, BaseExpeditionLocationConfig, _questBookUid, _questBookIcon,
         _questBookPopupReference, _mapCompletionPopupReference, _onStartLocationReflex);
};

}  // namespace Tidewell
