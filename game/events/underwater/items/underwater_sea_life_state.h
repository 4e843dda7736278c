#pragma once

#include <tuple>

#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/world/destroyable_state.h"

namespace Tidewell {

class ItemConsumableAttachment;
class ItemConsumableConfig;
class ITiledLocationLogic;
class IUiElementPresenter;

// A creature of the underwater map that asks for one consumable, chosen once for the player's level.
class UnderwaterSeaLifeStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ResidentBubblePrefabReference() const { return _residentBubblePrefabReference; }
  const AssetReference& FeedBubblePrefabReference() const { return _feedBubblePrefabReference; }
  const std::vector<Ref<ItemConsumableAttachment>>& RequestAttachments() const { return _requestAttachments; }
  const Ref<AttachmentContainer>& DropAttachments() const { return _dropAttachments; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& RemoveClip() const { return _removeClip; }

  // The requests whose consumable the player has unlocked at `level`, in their order.
  std::vector<Ref<ItemConsumableAttachment>> GetRequestConsumablesByLevel(int level) const;

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  AssetReference _residentBubblePrefabReference;
  AssetReference _feedBubblePrefabReference;
  std::vector<Ref<ItemConsumableAttachment>> _requestAttachments;
  Ref<AttachmentContainer> _dropAttachments;
  AssetReference _clickClip;
  AssetReference _removeClip;

  STORED(UnderwaterSeaLifeStateConfig, BaseStateConfig, _residentBubblePrefabReference, _feedBubblePrefabReference,
         _requestAttachments, _dropAttachments, _clickClip, _removeClip);
};

enum class UnderwaterSeaLifeExitPoint { Destroyed = 0 };

// Fed what it asks for, the creature drops its rewards and goes. The request is kept in the item's data.
class UnderwaterSeaLifeState final : public BaseState<UnderwaterSeaLifeStateConfig, DestroyableView>,
                                     public IConsumablesHolder {
public:
  static constexpr char STATE_REQ_JSON_FIELD_NAME[] = "req";

  // The requested consumable, how many of it the player holds and how many are asked; (none, 0, 0) when unreadable.
  using RequestView = std::tuple<Ref<ItemConsumableConfig>, int, int>;
  Task<RequestView> GetConsumableInfo();

  void DropConsumables() override;
  // What the feed bubble's OK does.
  void OkClick();

private:
  Task<> OnEnter() override;
  void OnExit() override;

  Task<> InitializeData();
  void SetConsumableData();
  // The stored uid and count text, or nothing.
  std::optional<std::pair<std::string, std::string>> GetConsumableData() const;
  // Shown while the creature can be used and the feed bubble is not up.
  void UpdateResidentBubble(bool feedBubbleHidden = false);
  void OnClick();
  Task<> TryFeed();

  Ref<ITiledLocationLogic> _locationLogicProvider;
  Ref<IUiElementPresenter> _feedBubblePresenter;
  Ref<IUiElementPresenter> _residentBubblePresenter;
  RequestView _request;
  bool _consumablesDroped = false;
};

}  // namespace Tidewell
