/*
 * Script actions that change what the player owns or record a fact about the player. The work goes
 * through commands that are started and not awaited, so a script moves on before a grant, payment
 * or update has finished. GiveConsumablesAction starts its gifts first, then the optional flying
 * effect, then its payments. GiveRewardAction differs: it only holds goods for its quest to read
 * through IQuestReward. Where a command takes a location, it comes from the action's context.
 */
#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_service.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/location_pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/quests/i_quest.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {
namespace {

// An action may run without a context; it then passes on an empty uid instead of failing.
std::string LocationOf(const Ref<Context>& context) { return context ? context->LocationUid() : std::string(); }

}  // namespace

// Gives goods, maybe flying out of an item, and takes others away as a forced quest payment.
class GiveConsumablesAction final : public BaseAction {
public:
  // What is taken away.
  class ConsumableInfo {
  public:
    // Leaves the config null and the quantity 0, a state that Validate reports until a config is
    // filled in.
    ConsumableInfo() = default;
    ConsumableInfo(Ref<ItemConsumableConfig> config, int quantity)
        : _consumableConfig(std::move(config)), _quantity(quantity) {}

    const Ref<ItemConsumableConfig>& ConsumableConfig() const { return _consumableConfig; }
    int Quantity() const { return _quantity; }

  private:
    Ref<ItemConsumableConfig> _consumableConfig;
    int _quantity = 0;

    STORED_RECORD(_consumableConfig, _quantity);
  };

  // Lists the gifts only; the payments in `_consumableInfos` are not part of it.
  const std::vector<Ref<ItemConsumableAttachment>>& ItemConsumableAttachments() const { return _consumableAttachments; }

  // OnRun dereferences the payments' configs and the gifts without a null check, so nulls have to
  // be caught here. It gathers one message per bad entry instead of stopping at the first: if the
  // second gift is null, the message starts with "_consumableAttachments[1]". Quantities are not
  // checked.
  std::vector<std::string> Validate() const {
    std::vector<std::string> errors;
    for (size_t index = 0; index < _consumableInfos.size(); ++index)
      if (!_consumableInfos[index].ConsumableConfig())
        errors.push_back(Format("_consumableInfos[{}]._consumableConfig: a payment needs the goods it takes", index));
    for (size_t index = 0; index < _consumableAttachments.size(); ++index)
      if (!_consumableAttachments[index])
        errors.push_back(Format("_consumableAttachments[{}]: a gift that is null gives nothing", index));
    return errors;
  }

private:
  // The drop target is listed even when `_visualDrop` is off. The goods given or taken are not
  // listed.
  std::vector<AssetUid> GetAssets() const override {
    if (!Alive(_dropTargetLocationItemConfig)) return {};
    return {_dropTargetLocationItemConfig->Address()};
  }

  void OnRun(const Ref<SharedData>&) override {
    const std::string location = LocationOf(GetContext());
    // One command per attachment, so two gifts of the same goods are two separate grants.
    for (const auto& attachment : _consumableAttachments)
      AddConsumablesCommand{.Consumables = {{attachment->GetConsumableConfig(), attachment->Count()}},
                            .LocationUid = location}
          .Execute()
          .Forget();
    // The effect is only for show: the goods have been granted by the commands above, whether or
    // not a target item is found.
    if (_visualDrop) ShowDrop();
    // Payments carry no location, unlike the gifts. The goods' own uid also serves as the name of
    // what the spending was for.
    for (const auto& info : _consumableInfos)
      SpendConsumablesCommand{.ConsumableUid = info.ConsumableConfig()->Uid(),
                              .ConsumableCount = info.Quantity(),
                              .SpendReason = "quest_forced_transaction",
                              .SpendObjectName = info.ConsumableConfig()->Uid()}
          .Execute()
          .Forget();
  }

  // Ends silently without a provider, a target config or a live item. If several items share the
  // config, the effect starts at the first one.
  void ShowDrop() const {
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    const auto items = provider && _dropTargetLocationItemConfig
                           ? provider->TryGetLocationItems(_dropTargetLocationItemConfig->Uid())
                           : LocationItems{};
    if (items.empty()) return;
    EffectUtility::Attachments attachments(_consumableAttachments.begin(), _consumableAttachments.end());
    EffectUtility::CreateDefaultConsumableEffects(DropStart(*items.front()), attachments, 0, 0.15f);
  }

  // The item's view, else its cell, else the middle of the screen.
  static Vector3 DropStart(const ILocationItem& item) {
    // Both the view and its scene object may be null, and either case falls through to the cell.
    const auto view = LiveViewOf(item);
    if (const auto object = view ? view->GameObject() : nullptr) return object->Position();
    // The cell is turned into a world position only in a tiled location; elsewhere the camera
    // decides.
    if (As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic()))
      return LocationPivot(item.Model()->AxialPosition()).WorldPosition();
    const Vector3 centre = Session::Service::Get<ICameraService>()->GetWorldCenter();
    // Keeps the camera centre's X and Y but puts the effect at depth 0.
    return {centre.X, centre.Y, 0};
  }

  std::vector<ConsumableInfo> _consumableInfos;
  std::vector<Ref<ItemConsumableAttachment>> _consumableAttachments;
  bool _visualDrop = false;
  // Matters to the effect only while `_visualDrop` is on.
  Ref<BaseLocationItemConfig> _dropTargetLocationItemConfig;

  STORED(GiveConsumablesAction, BaseAction, _consumableInfos, _consumableAttachments, _visualDrop,
         _dropTargetLocationItemConfig);
};

// Sets a count, whatever it was.
class UpdateConsumableAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Update().Forget(); }

  // The command takes a config and the script knows only a uid, so the lookup has to finish before
  // the count can be set.
  Task<> Update() {
    const auto config = co_await ConsumableUtility::GetConsumableConfig(_consumableUid);
    co_await SetConsumablesCommand{.Consumables = {{config, _consumableQuantity}},
                                   .LocationUid = LocationOf(GetContext())}
        .Execute();
  }

  std::string _consumableUid;
  int _consumableQuantity = 0;

  STORED(UpdateConsumableAction, BaseAction, _consumableUid, _consumableQuantity);
};

// A quest's reward. Running it does nothing: the quest shows it in its popup and pays it when it is claimed.
class GiveRewardAction final : public BaseAction, public virtual IQuestReward {
public:
  // Returns a new vector that refers to the same attachments.
  std::vector<Ref<IItemConsumableAttachment>> ConsumableAttachments() const override { return _consumableAttachments; }

private:
  // Paying here as well would give the reward twice, once on the run and once on the claim.
  void OnRun(const Ref<SharedData>&) override {}

  std::vector<Ref<IItemConsumableAttachment>> _consumableAttachments;

  STORED(GiveRewardAction, BaseAction, _consumableAttachments);
};

// Remembers in the player's state that the fish quest has begun once.
class SetFishQuestPreviouslyStartedAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The flag is only ever set to true here, so running the action again changes nothing.
    UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) { state->SetFishQuestPreviouslyStarted(true); })
        .Execute()
        .Forget();
  }

  STORED(SetFishQuestPreviouslyStartedAction, BaseAction);
};

// This action alone has a Validate, and it alone uses the checked registration.
REGISTER_CHECKED_STORED(GiveConsumablesAction);
REGISTER_STORED(UpdateConsumableAction);
REGISTER_STORED(GiveRewardAction);
REGISTER_STORED(SetFishQuestPreviouslyStartedAction);

}  // namespace Tidewell
