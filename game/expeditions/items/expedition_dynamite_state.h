#pragma once

#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_state_config.h"
#include "game/location_items/placement/place_location_item_controller.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class BaseCustomizableBubblePresenter;
class ILocationTilesModule;
class SkeletonAnimation;
class Sprite;
struct ExpeditionConsumableInfo;

// Dynamite on an expedition map: one that belongs to the map and is lit from its bubble for its price, or one the
// player has placed, which the placing pays for. Where the blast reaches is the map's business.
class ExpeditionDynamiteStateConfig final : public BaseLocationStateConfig {
public:
  static constexpr char DEFAULT_BOOSTER_UID[] = "booster_item_free_bomb";

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;
  std::vector<std::string> Validate() const;

  uint32_t Damage() const { return _damage; }
  // It has no record: only a message takes it off the map.
  bool IsTemporary() const { return _isTemporary; }
  const std::string& BoosterUid() const { return _boosterUid; }
  const AssetReference& PlaceClip() const { return _placeClip; }
  const AssetReference& OverrideBubble() const { return _overrideBubble; }
  const std::string& DiscountText() const { return _discountText; }

private:
  uint32_t _damage = 0;
  bool _isTemporary = false;
  std::string _boosterUid = DEFAULT_BOOSTER_UID;
  AssetReference _placeClip;
  AssetReference _overrideBubble;
  std::string _discountText;

  STORED(ExpeditionDynamiteStateConfig, BaseLocationStateConfig, _damage, _isTemporary, _boosterUid, _placeClip,
         _overrideBubble, _discountText);
};

class ExpeditionDynamiteView final : public ClickableView {
public:
  void TriggerIdle();
  void TriggerPlace();
  // The blast comes at the end of the clip or after the longest wait allowed, whichever is first; the removal at
  // the end of the clip.
  void TriggerExplosion(Action onExplosion, Action onDestroy, float timeScale);
  bool ExplosionActive() const { return _explosionActive; }

  // When the blast and the removal come after the explosion starts, in seconds of play at that time scale.
  std::pair<float, float> ExplosionTimes(float timeScale) const;

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _idleAnimationName;
  std::string _placeAnimationName;
  std::string _explosionAnimationName;
  float _explosionDuration = 5;
  bool _explosionActive = false;

  STORED(ExpeditionDynamiteView, ClickableView, _skeletonAnimation, _idleAnimationName, _placeAnimationName,
         _explosionAnimationName, _explosionDuration);
};

class ExpeditionDynamiteState final : public BaseState<ExpeditionDynamiteStateConfig, ExpeditionDynamiteView>,
                                      public IExplosiveState,
                                      public IAttachmentContainer {
public:
  void Place() override;
  void RejectPlace();
  // `checkBooster`: a held free-bomb booster pays for it in place of its price.
  void Explode(bool checkBooster) override;
  void HideBubble();
  Task<ExpeditionConsumableInfo> GetConsumableInfo();
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  bool IsVisible() const { return VisibleAlpha() >= 1; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void OnLocationLoaded();
  Task<> OnItemsRemoved();
  void OnViewClick();
  Task<> OnBubbleClick();
  Task<> BuyAndExplode();
  bool IsOnItsMap() const;
  void OnBlast();
  void OnRemove();
  Task<> SpendConsumables();
  // What the player holds of it that no lit dynamite has claimed yet.
  static int Unclaimed(const std::string& uid);

  Ref<BaseCustomizableBubblePresenter> _bubblePresenter;
  Subscription _locationLoadMessage;
  Subscription _itemsRemoved;
  Ref<ILocationTilesModule> _tilesModule;
  std::string _owedUid;  // What the blast will pay with; empty when it pays nothing.
  int _owedCount = 0;
  bool _isLit = false;
};

}  // namespace Tidewell
