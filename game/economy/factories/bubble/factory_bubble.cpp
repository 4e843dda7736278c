#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/grid_layout_group.h"
#include "engine/loop/loop.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/factories/bubble/factory_available_contract_bubble_slot.h"
#include "game/economy/factories/bubble/factory_bubble_slot.h"
#include "game/economy/tools/proxy_tool_target.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/items/contract.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// Opens around a factory: its products above it, and its queue below.
class FactoryBubble final : public BaseUiElement<FactoryBubbleModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _description->SetLocalizationKey(
        Global::Localization::Masks::GetKey(Global::Localization::Masks::TOWN_ITEM_NAME, Model()->FactoryUid));
    _toolTarget->ToolTarget = Model()->ToolTarget;
    EngineEvents() += Model()->QueueFull.Subscribe(this, &FactoryBubble::SayQueueFull);
    WhileAlive(Screen::OnChanged().Subscribe(this, &FactoryBubble::OnScreenChanged));
    co_await SetupAvailableContracts();
    co_await UpdateContractsQueue();
  }

  void OnModelUpdated() override { UpdateContractsQueue().Forget(); }

  // All that the player's level has unlocked, and the next few as a promise.
  std::vector<Ref<ContractConfig>> GetVisibleContractsByLevel(int playerLevel) const {
    int locked = 0;
    return Where(Model()->AvailableContracts, [&](const Ref<ContractConfig>& contract) {
      const auto reward = contract->GetMainReward();
      if (!reward) Log::Error("invalid config " + contract->Uid());
      return reward && (reward->GetItemConsumableConfig()->Level() <= playerLevel || locked++ < _maxVisibleLockedItems);
    });
  }

  Task<> SetupAvailableContracts() {
    std::vector<Ref<FactoryAvailableContractBubbleSlotModel>> slots;
    for (const auto& contract : GetVisibleContractsByLevel(FactoryAvailableContractBubbleSlot::GetCurrentLevel())) {
      const auto slot = New<FactoryAvailableContractBubbleSlotModel>();
      slot->Config = contract;
      slot->RewardConfig = contract->GetMainReward();
      slot->AnimationShowDelay = _slotAnimationStepDelay * static_cast<float>(slots.size());
      slot->StartContractClick = Bind(this, &FactoryBubble::OnStartContractClick);
      slot->CompletedCount = [count = Model()->GetCompletedCount, uid = contract->Uid()] { return count(uid); };
      slot->MaxCompletedCount = co_await Model()->GetMaxCompletedCount(contract->Uid());
      slots.push_back(slot);
    }
    if (!IsAlive()) co_return;

    _availableContractsContainer->SetData(_availableContractTemplate, slots);
    FitStrip(slots.size());
  }

  void FitStrip(size_t products) const {
    const Ref<RectTransform> strip = _availableContractsScrollRect->GetRect();
    const float slotWidth = _availableContractTemplate->GetRect()->SizeDelta().X;
    const auto shown = static_cast<float>(std::min<size_t>(products, _queueSlotInRowNumber));
    strip->SetSize({shown * slotWidth + _stripPadding, strip->Size().Y});
    _availableContractsScrollRect->SetNormalizedPosition(Axis::Horizontal, 0);
  }

  // Not before the show animation is over: until then the bubble's scale would distort the height.
  void OnVisible() override {
    _stripIsAligned = true;
    AlignStrip();
  }

  // Where the bubble slid off the buttons, the strip goes with it. Set anew, it may take other room: the bubble is
  // placed again.
  void AlignStrip() {
    _realigning.Reset();
    const auto pivot = Model()->GetContractsPivot();
    if (!pivot) return;
    SceneObject& strip = *_availableContractsScrollRect->Owner();
    const Vector3 former = strip.Position();
    UpdatePosition(strip, pivot, nullptr, {});
    strip.SetPosition({former.X, strip.Position().Y + Shifted().Y, former.Z});
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->ElementsModule()->UpdateElementsAfterChange();
  }

  // A new size of the window scales the interface and the map apart, which moves the factory's top within the
  // bubble. The strip finds it again once the bubble has followed its item, late in the frame.
  void OnScreenChanged() {
    if (_stripIsAligned && !_realigning)
      _realigning = Loop::On(Stage::Layout).Subscribe(this, &FactoryBubble::AlignStrip);
  }

  void OnStartContractClick(const Ref<ContractConfig>& contract) const {
    if (Model()->ClickClip.IsSet()) PlayEffectCommand{Model()->ClickClip}.Execute().Forget();
    if (Model()->HasFreeSlots()) return Model()->ContractStarted(contract);
    SayQueueFull();
  }

  // Over the products, where the player's eyes are, whether a product was tapped or dragged from here.
  void SayQueueFull() const {
    const std::string& busy =
        LocationUtility::IsInTown() ? _factoryBusyLocalizationKey : _locationFactoryBusyLocalizationKey;
    ShowUiFlyingTextCommand(busy, _availableContractsScrollRect->Owner()->Position() + Vector3{0, 1, 0})
        .Execute()
        .Forget();
  }

  // The slots keep their models, and each redraws itself only when it would look different.
  Task<> UpdateContractsQueue() {
    const std::vector<FactoryQueueEntry> queue = co_await Model()->GetContractInfos();
    if (!IsAlive()) co_return;

    std::vector<Ref<FactoryBubbleSlotModel>> slots;
    for (const FactoryQueueEntry& entry : queue) {
      const auto slot = SlotModelFor(entry.Record);
      slot->State = StateOf(*entry.Record);
      slot->Entry = entry;
      slots.push_back(slot);
    }
    if (std::ssize(queue) < Model()->MaxQueueSlotCount) {
      const auto& offer = slots.emplace_back(SlotModelFor(nullptr));
      offer->State = FactoryBubbleSlotState::Buy;
      offer->SlotsOwned = queue.size();
    }

    if (std::exchange(_slots, slots) != slots) _queueSlotsContainer->SetData(_queueSlotTemplate, slots);
    for (const auto& slot : slots) slot->UpdateModel();
    _gridLayoutGroup->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount,
                                    std::min<int>(std::ssize(slots), _queueSlotInRowNumber));
  }

  // Without a record, that of the offer.
  Ref<FactoryBubbleSlotModel> SlotModelFor(const Ref<Contract>& record) const {
    for (const auto& slot : _slots) {
      const Ref<Contract>& shown = slot->Entry.Record;
      if (record && shown ? record->Uid() == shown->Uid() : record == shown) return slot;
    }
    auto slot = New<FactoryBubbleSlotModel>();
    slot->Factory = Model();
    return slot;
  }

  // The one product that runs shows its time wherever it stands: behind a finished one that waits to be collected it
  // is baking all the same, and "waiting" would be untrue.
  static FactoryBubbleSlotState StateOf(const Contract& record) {
    if (record.IsEmpty()) return FactoryBubbleSlotState::Empty;
    if (record.IsCompleted()) return FactoryBubbleSlotState::Completed;
    return record.IsProcessing() ? FactoryBubbleSlotState::Process : FactoryBubbleSlotState::Waiting;
  }

  Ref<TextTarget> _description;
  Ref<ListTarget> _availableContractsContainer;
  Ref<ScrollRect> _availableContractsScrollRect;
  Ref<FactoryAvailableContractBubbleSlot> _availableContractTemplate;
  float _stripPadding = 0;
  Ref<FactoryBubbleSlot> _queueSlotTemplate;
  Ref<ListTarget> _queueSlotsContainer;
  Ref<GridLayoutGroup> _gridLayoutGroup;
  float _slotAnimationStepDelay = 0.05f;
  int _queueSlotInRowNumber = 5;
  Ref<ProxyToolTarget> _toolTarget;
  int _maxVisibleLockedItems = 1;
  TextKey _factoryBusyLocalizationKey;
  TextKey _locationFactoryBusyLocalizationKey;

  std::vector<Ref<FactoryBubbleSlotModel>> _slots;
  bool _stripIsAligned = false;
  Subscription _realigning;

  STORED(FactoryBubble, BaseUiElement, _description, _availableContractsContainer, _availableContractsScrollRect,
         _availableContractTemplate, _stripPadding, _queueSlotTemplate, _queueSlotsContainer, _gridLayoutGroup,
         _slotAnimationStepDelay, _queueSlotInRowNumber, _toolTarget, _maxVisibleLockedItems,
         _factoryBusyLocalizationKey, _locationFactoryBusyLocalizationKey);
};

REGISTER_STORED(FactoryBubble);

}  // namespace Tidewell
