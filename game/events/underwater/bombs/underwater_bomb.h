#pragma once

#include <optional>

#include "base/async/busy_flag.h"
#include "base/async/cancellation.h"
#include "base/events/subscription.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Animator;
class BaseCustomizableBubblePresenter;
class ILocationItemsExplosionModule;
class IUnderwaterConfig;
class ILocationItemsHighlightModule;
class SkeletonAnimation;
struct ExpeditionConsumableInfo;

// What every bomb of the underwater map shares, on the map or planted: how it looks while dragged, the blast over each
// item it takes, the goods that a planted one costs and how much it clears.
class IUnderwaterBombConfig : public virtual IConfig {
public:
  virtual const AssetReference& DragViewReference() const = 0;
  virtual const AssetReference& ExplosionPrefabReference() const = 0;
  virtual const AssetReference& BombConsumableConfigReference() const = 0;
  virtual const AssetReference& RemoveClipReference() const = 0;
  // In points of the items' oxygen cost.
  virtual int Damage() const = 0;
};

class UnderwaterBombConfig final : public BaseConfig, public IUnderwaterBombConfig, public IAssetsHolder {
public:
  const AssetReference& DragViewReference() const override { return _dragViewReference; }
  const AssetReference& ExplosionPrefabReference() const override { return _explosionPrefabReference; }
  const AssetReference& BombConsumableConfigReference() const override { return _bombConsumableConfigReference; }
  const AssetReference& RemoveClipReference() const override { return _removeClipReference; }
  int Damage() const override { return _damage; }

  // The drag view, the blast, the goods and the sound, each when set.
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  AssetReference _dragViewReference;
  AssetReference _explosionPrefabReference;
  AssetReference _bombConsumableConfigReference;
  AssetReference _removeClipReference;
  int _damage = 0;

  STORED(UnderwaterBombConfig, BaseConfig, _dragViewReference, _explosionPrefabReference,
         _bombConsumableConfigReference, _removeClipReference, _damage);
};

// One puff of a blast; it plays its clip once.
class UnderwaterBombExplosionEffect final : public Component {
public:
  Task<> Explode(bool destroyOnComplete);

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _animationState;

  STORED(UnderwaterBombExplosionEffect, Component, _skeletonAnimation, _animationState);
};

class IUnderwaterBomb : public virtual Object {
public:
  // `onExplosion` comes at the moment of the blast, also when the explosion is cut short.
  virtual Task<> Explode(Action onExplosion) = 0;
};

// A bomb's figure: it goes off with its clip, and throws rings of small blasts after the moment of its own. A view
// goes off once. The map's release cuts the explosion short.
class UnderwaterBombView : public ClickableView, public IUnderwaterBomb {
public:
  Task<> Explode(Action onExplosion) override;
  bool ExplosionActive() const { return _explosionActive; }

  void Subscribe();
  void Unsubscribe();

  float ExplosionDuration() const { return _explosionDuration; }
  int ExplosionWaveLength() const { return _explosionWaveLength; }
  float ExplosionWaveDelay() const { return _explosionWaveDelay; }

protected:
  void OnInitialize() override;
  void OnRelease() override;
  virtual void PreExplode() {}
  const Ref<Tidewell::Animator>& GetAnimator() const { return _animator; }

private:
  Task<> Play(CancellationToken token, Action blast);
  void SpawnWave(int wave, std::vector<Task<>>& explosions);
  void CancelExplosion();

  Ref<Tidewell::Animator> _animator;
  std::string _explodeTrigger;
  int _explosionWaveLength = 3;
  float _explosionWaveDelay = 0.2F;
  Ref<UnderwaterBombExplosionEffect> _explosionPrefab;
  float _explosionOffset = 3.8F;
  float _explosionDuration = 0.9F;
  bool _explosionActive = false;
  std::optional<CancellationSource> _cancellationToken;
  Subscriptions _compositeDisposable;

  STORED(UnderwaterBombView, ClickableView, _animator, _explodeTrigger, _explosionWaveLength, _explosionWaveDelay,
         _explosionPrefab, _explosionOffset, _explosionDuration);
};

// Sets off a bomb's blast at a cell: the map's blast module takes what it reaches, and each item it removes bursts.
struct UnderwaterBombExplodeCommand {
  UnderwaterBombExplodeCommand(Vector2Int axialPosition, Ref<IUnderwaterBombConfig> bombConfig)
      : _bombConfig(std::move(bombConfig)), _axialPosition(axialPosition) {}

  // True when the blast removed or wore down anything.
  Task<bool> Execute(this UnderwaterBombExplodeCommand self);

private:
  static Task<> PlayRemoveEffect(Ref<IUnderwaterBombConfig> bombConfig, Vector3 worldPosition);

  Ref<IUnderwaterBombConfig> _bombConfig;
  Vector2Int _axialPosition;
};

class UnderwaterBombStateConfig final : public BaseLocationStateConfig {
public:
  static constexpr char DEFAULT_BOOSTER_UID[] = "booster_item_free_bomb";

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;
  std::vector<std::string> Validate() const;

  const AssetReference& BombConfigReference() const { return _bombConfigReference; }
  // Kept with the config; the blast's damage is the bomb config's.
  uint32_t Damage() const { return _damage; }
  const std::string& BoosterUid() const { return _boosterUid; }

private:
  AssetReference _bombConfigReference;
  uint32_t _damage = 0;
  std::string _boosterUid = DEFAULT_BOOSTER_UID;

  STORED(UnderwaterBombStateConfig, BaseLocationStateConfig, _bombConfigReference, _damage, _boosterUid);
};

// A bomb lying on the underwater map. A tap shows its price and makes what it would take blink; a tap on the price
// pays, with a free-bomb booster when the player holds one, and sets it off. Uncovered by the fog it offers itself
// once by itself.
class UnderwaterBombState final : public BaseState<UnderwaterBombStateConfig, UnderwaterBombView>,
                                  public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  void ShowBubble();
  void HideBubble();
  bool IsBubbleVisible() const;
  void UpdateHighlight();
  // Pays and sets it off, as a tap on its price does.
  Task<> OnBubbleClick();
  // Nothing while it is paid for or goes off.
  bool IsBusy() const { return _paying.IsBusy() || _exploding; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void OnViewClick();
  void OnClick(const Ref<class IClickTarget>& target);
  Task<> OnFirstLook();
  Task<ExpeditionConsumableInfo> GetConsumableInfo() const;
  Task<bool> Explode();

  bool _firstLookBubbleShown = false;
  bool _exploding = false;
  BusyFlag _paying;
  Ref<BaseCustomizableBubblePresenter> _bubblePresenter;
  Ref<IUnderwaterBombConfig> _bombConfig;
  Ref<ILocationItemsHighlightModule> _highlightModule;
  Ref<ILocationItemsExplosionModule> _explosionModule;
};

}  // namespace Tidewell
