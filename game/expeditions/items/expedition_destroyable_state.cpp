#include "game/expeditions/items/expedition_destroyable_state.h"

#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/spend_energy_command.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/state/state_write_blocker.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(ExpeditionDestroyableStateConfig);

Ref<IState> ExpeditionDestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  // A cost that was partly paid is kept.
  PrepareResource(*model, static_cast<uint32_t>(std::max(0, GetConsumableInfo().Count)));
  return MakeState<ExpeditionDestroyableState>(model, item);
}

std::vector<AssetUid> ExpeditionDestroyableStateConfig::GetConfigAssets() const {
  return SetAssets({ClickClip(), RemoveClip(),
                    _locationCharacterAction ? _locationCharacterAction->ActionClip() : AssetReference()});
}

namespace {

// Its removal in the location's records alone, for a map whose items are no longer there to remove.
void RecordRemoval(const Context& context, uint32_t itemId) {
  const auto items = LocationItemsUtility::TryGetItemsModel(context);
  const auto removed = LocationItemsUtility::TryGetRemovedItemsModel(context);
  if (!items || !removed) return;
  removed->Add(itemId);
  items->RemoveLocationItemModel(itemId);
}

}  // namespace

int ExpeditionDestroyableState::CalculateActionIterations(uint32_t cost) {
  if (cost > 199) return 3;
  if (cost > 99) return 2;
  return 1;
}

int ExpeditionDestroyableState::ActionIterations() const { return CalculateActionIterations(GetResource(*Model())); }

bool ExpeditionDestroyableState::CanSelect() const {
  const auto& consumable = Config().GetConsumableInfo().ItemConsumableConfig;
  return consumable && _energyConfig && consumable->Uid() == _energyConfig->Uid();
}

std::vector<Ref<BaseAttachment>> ExpeditionDestroyableState::GetAttachments() {
  return _attachmentContainer ? _attachmentContainer->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

Task<> ExpeditionDestroyableState::OnPrepare() {
  _view = co_await CreateView<DestroyableView>(Config().ViewReference());
  _energyConfig = Global::Config::Consumable::GetEnergyConfig();
  const auto& container = Config().GetAttachmentContainer();
  _attachmentContainer = container ? container->Clone() : New<AttachmentContainer>();
  _cancellationTokenSource.emplace();
}

Task<> ExpeditionDestroyableState::OnEnter() {
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  _view->TriggerCreate();
  // A long press shows what it gives.
  if (const auto listener = _view->GetInputListener()) listener->SetHoldable(true);
  return {};
}

void ExpeditionDestroyableState::OnExit() {
  _locationLogicProvider = nullptr;
  if (auto source = std::exchange(_cancellationTokenSource, std::nullopt)) source->Cancel();
}

void ExpeditionDestroyableState::Destroy() {
  CheckStorageFullness(_attachmentContainer, Bind(this, &ExpeditionDestroyableState::PreDestroyAsync));
}

void ExpeditionDestroyableState::PreDestroyAsync() {
  WaitingForDestroy = true;
  const CancellationToken token = _cancellationTokenSource ? _cancellationTokenSource->Token() : CancellationToken();
  SafeAwait(DestroyAsync(), token).Forget();
}

Task<> ExpeditionDestroyableState::DestroyAsync() {
  const auto character = _locationLogicProvider ? _locationLogicProvider->CharacterModule() : nullptr;
  if (!character) co_return Log::Error("[ExpeditionDestroyableState.Destroy] No character module!");

  Task<bool> work = Task<bool>::FromResult(false);
  // A refusal leaves the flag to the task that holds the item already.
  if (!character->StartTask(Model()->ItemId(), work)) co_return;

  const CancellationToken token = _cancellationTokenSource ? _cancellationTokenSource->Token() : CancellationToken();
  const std::optional<bool> done = co_await SafeAwait(work, token, LogFailure::No);
  if (!done || !*done || !IsEntered()) {
    WaitingForDestroy = false;
    co_return;
  }

  const bool paid =
      co_await SafeAwait(SpendEnergyCommand{Parent(), View()}.Execute(), Session::Token(), LogFailure::No);
  if (!paid) {
    WaitingForDestroy = false;
    co_return;
  }
  OnPaid();
}

// The rewards are this item's own roll, held here, so they come even when the state is left meanwhile. The energy shows
// at once and the obstacle goes once its clip has played, but they reach the server together: nothing has been sent
// since the spend was written, as the command ends in the call that writes it.
void ExpeditionDestroyableState::OnPaid() {
  const Ref<ExpeditionDestroyableState> held = this;
  if (!HasExitStatePoint()) {
    const Ref<ILocationItem> item = Parent();
    const auto spend = New<StateWriteBlocker>("ExpeditionDestroyableState");
    _view->TriggerDestroy(
        [clip = Config().RemoveClip(), context = GetContext(), item, spend] {
          PlaySound(clip);
          if (item) RemoveLocationItemCommand{context, {item}}.Execute().Forget();
          spend->Dispose();
        },
        [spend, context = GetContext(), id = Model()->ItemId()] {
          // The map is left during the clip: the energy and the drops are the player's, so the record goes now.
          if (!spend->HasOutlivedItsSession()) RecordRemoval(*context, id);
          spend->Abandon();
        });
  }
  DropConsumables();
  InvokeExit(ExpeditionDestroyableExitPoint::Destroyed);
}

void ExpeditionDestroyableState::DropConsumables() {
  if (std::exchange(_consumablesDropped, true)) return;
  ProcessAttachments(_attachmentContainer, "destroy");
}

}  // namespace Tidewell
