#pragma once

#include <map>
#include <memory>

#include "base/async/busy_flag.h"
#include "base/math/vector.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/location_items/states/base_state.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class DecorationEventBalance;
class ExpeditionConfig;
class ExpeditionContext;
class ExpeditionController;
class ILevelProvider;
class ILocationItemsProvider;
class ItemConsumableConfig;
class LineBeingRead;
class LocationItemModel;
class StonePierView;
struct StonePierPopupModel;

namespace Message::Expedition {
struct ExpeditionIconClicked;
}

// The goods that a voyage brings home, packed into reward boxes: as many as the position of the first threshold that
// holds them all, each with an even share of every good and the last with what is left over.
std::vector<std::map<std::string, uint32_t>> SplitIntoLootBoxes(const std::vector<std::pair<std::string, int>>& goods,
                                                                const std::vector<uint32_t>& thresholds);

// The ship as the pier's record keeps it, with its state for each stage of the voyage.
struct ShipData {
  std::string _uid = "ship";
  int _column = 34;
  int _row = 58;
  std::string _emptyFlashState = "ready2";
  std::string _fullFlashState = "ready";
  std::string _outFlashState = "no";

  const std::string& Uid() const { return _uid; }
  int Column() const { return _column; }
  int Row() const { return _row; }
  const std::string& EmptyFlashState() const { return _emptyFlashState; }
  const std::string& FullFlashState() const { return _fullFlashState; }
  const std::string& OutFlashState() const { return _outFlashState; }

  STORED_RECORD(_uid, _column, _row, _emptyFlashState, _fullFlashState, _outFlashState);
};

class StonePierStateConfig final : public BaseStateConfig {
public:
  const Ref<Tidewell::ExpeditionConfig>& ExpeditionConfig() const { return _expeditionConfig; }
  const std::vector<Vector2Int>& RewardBoxPositionOffset() const { return _rewardBoxPositionOffset; }
  const AssetReferenceAudioClip& ClickClip() const { return _clickClip; }
  const AssetReferenceAudioClip& ArriveAwayClip() const { return _arriveAwayClip; }
  const Ref<DecorationEventBalance>& DecorationEventBalanceConfig() const { return _decorationEventBalanceConfig; }
  const Tidewell::ShipData& ShipData() const { return _shipData; }
  float HasChestPointerLifetime() const { return _hasChestPointerLifetime; }

  std::vector<AssetUid> GetConfigAssets() const override;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

private:
  Ref<Tidewell::ExpeditionConfig> _expeditionConfig;
  std::vector<Vector2Int> _rewardBoxPositionOffset;
  AssetReferenceAudioClip _clickClip;
  AssetReferenceAudioClip _arriveAwayClip;
  Ref<DecorationEventBalance> _decorationEventBalanceConfig;
  Tidewell::ShipData _shipData;
  float _hasChestPointerLifetime = 5;

  STORED(StonePierStateConfig, BaseStateConfig, _expeditionConfig, _rewardBoxPositionOffset, _clickClip,
         _arriveAwayClip, _decorationEventBalanceConfig, _shipData, _hasChestPointerLifetime);
};

// The stone pier at work: it owns the voyage, opens its popup, and unloads what the ship brings home onto the quay.
class StonePierState final : public BaseState<StonePierStateConfig, StonePierView> {
public:
  static constexpr char HAS_CHEST_POINTER_ALIAS[] = "has_chest_pointer";

  const Ref<StonePierView>& GetView() const { return _view; }
  const Ref<Tidewell::ExpeditionController>& ExpeditionController() const { return _expeditionController; }
  // The ship is home, with something on board.
  bool NeedDropReward() const;
  bool IsUnloading() const { return _unloading.IsBusy(); }

  // Where the next drop goes: the first offset whose cell no other item takes.
  std::optional<Vector2Int> FindPositionForChest() const;
  // An item that stands on one of the drop cells.
  Ref<ILocationItem> HasChestOnPier() const;

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void OnIconClicked(const Message::Expedition::ExpeditionIconClicked& message);
  void CreatePopupPresenter();
  void InitializeView();
  void OnViewClick();
  void OnScreenIconClick();
  bool IconOpensVoyage() const;
  void ShowPopup() const;
  void SpawnRewards(std::vector<ConsumableInfo> attachments);
  Task<> OnClick();
  Task<> Unload();
  std::string TryDropRewards();
  std::string HomewardInWords(const ExpeditionContext& expedition) const;
  void TellWhatTheVoyageBrought(const std::string& paid, int crates, bool goods,
                                std::shared_ptr<const LineBeingRead> read) const;
  Task<> TryDropChests();
  Task<int> TryDropBoxes();
  Task<> CreateBox(std::map<std::string, uint32_t> contents);
  void GetOrAddSubModels();
  void UpdateShipState();
  void AddSubItem(const Ref<ILocationItemModel>& model);
  Task<> CheckAndCreateSubItems();
  void CheckAndRemoveSubItem(const Ref<ILocationItemModel>& model);
  std::vector<Ref<ILocationItemModel>> LocationItemModels() const;

  Ref<Tidewell::ExpeditionController> _expeditionController;
  Ref<ILevelProvider> _levelsManager;
  Ref<StonePierPopupModel> _popupModel;
  Ref<ItemConsumableConfig> _experienceConfig;
  Ref<ItemConsumableConfig> _coinConfig;
  Ref<LocationItemModel> _ship;
  Ref<ILocationItemsProvider> _itemsProvider;
  BusyFlag _unloading;
  Subscriptions _controllerEvents;
};

// Another player's pier: the ship is out of sight, and every paper is ticked. No voyage runs.
class PlayerStonePierStateDecorator final : public BasePlayerStateDecorator {
public:
  Task<> Enter() override;
};

class PlayerStonePierStateDecoratorConfig final
    : public BaseStateDecoratorCreatorConfig<PlayerStonePierStateDecorator> {
  STORED(PlayerStonePierStateDecoratorConfig, Object);
};

}  // namespace Tidewell
