/*
 * Script actions that guide the player with pointers, fingers and prompts. Most only publish a
 * message and keep no record of what is shown, so a later hide action works by alias, or by a
 * message that names nothing. ShowPointerAction first takes its turn among the pointers, then
 * picks one of four targets: an item from the shared data, a UI element, a live item found now, or
 * an item config handed on as it is. LensShowAction instead runs a command, on the first live item
 * it finds.
 */
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/skins/skin_utility.h"
#include "game/economy/tools/tool_type.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/narrative/actions/show_pointer_action.h"
#include "game/narrative/nodes/item_template.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

// A missing provider and a null config both give an empty list, so callers need to test only for
// emptiness.
LocationItems LiveItemsOf(const Ref<BaseLocationItemConfig>& config) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  return provider && config ? provider->TryGetLocationItems(config->Uid()) : LocationItems{};
}

}  // namespace

// A lesson's arrow takes its turn with its quest's priority; one that a reflex shows answers what the player has just
// done.
void ClaimPointerTurn(const Ref<SharedData>& nodeData, const std::string& alias) {
  // Without a provider or its turns there is nothing to compete for, and the pointer is shown
  // without a claim.
  const auto pointers = Session::Provider::TryGet<IPointerProvider>();
  const auto turns = pointers ? pointers->Turns() : nullptr;
  if (!turns) return;
  // The test is whether a priority is present, not its value: a stored 0 still makes a claim with
  // priority 0.
  if (const int* priority = nodeData ? nodeData->TryGetValue<int>(PointerTurns::PRIORITY_KEY) : nullptr)
    turns->Claim(alias, *priority);
  else
    turns->Answer(alias);
}

// The hide actions and triggers are nodes of this action, so they have to be shut down along with
// it.
void ShowPointerAction::ForceStop() {
  ReflexExtensions::DeinitRecursively(_hideActions);
  NodeExtensions::Release(_hideTriggers);
}

// Gathers only what the hide actions and triggers need; the item and contract configs that it
// points at are not added.
std::vector<AssetUid> ShowPointerAction::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssetsOf(assets, _hideActions);
  AppendAssetsOf(assets, _hideTriggers);
  return assets;
}

// A live item config wins over an element mark: with both set, the pointer goes to the item.
bool ShowPointerAction::TargetIsUiElement() const { return !_elementMark.empty() && !Alive(_locationItemConfig); }

void ShowPointerAction::OnRun(const Ref<SharedData>& sharedData) {
  // The priority is looked up in the node's own shared data, while the item below comes from the
  // data passed to this run.
  ClaimPointerTurn(GetSharedData(), _elementAlias);
  // The order of the branches is the order of precedence: once a shared key is set, the element
  // mark and the item config are ignored.
  if (!IsBlank(_sharedDataKey)) {
    const auto item = sharedData ? sharedData->GetValue<Ref<ILocationItem>>(_sharedDataKey) : nullptr;
    Message::LocationItem::ShowPointer::Publish(item, _elementAlias, _pointerLifetime, _pivotId);
  } else if (TargetIsUiElement()) {
    // The only route that passes on the hide actions. The two that publish a found item pass
    // neither triggers nor actions, so those fields have no effect there.
    Message::Ui::Pointer::Simple::ShowUiElement::Publish(_elementAlias, _elementMark, _hideTriggers, _pointerLifetime,
                                                         _hideActions);
  } else if (_pointerLifetime > 0) {
    // A pointer with a lifetime needs an item that exists now; if none matches, nothing is shown.
    PointAtConfigItem();
  } else {
    // Hands over the config instead of an item, so no live item is needed at this moment. This
    // route passes no lifetime.
    Message::Ui::Pointer::Simple::ShowItemByConfig::Publish(_locationItemConfig, _elementAlias, _hideTriggers,
                                                            _contractConfig, _pivotId);
  }
}

void ShowPointerAction::PointAtConfigItem() const {
  // A single -1 lifts the whole cell condition: column 4 with row -1 accepts the first item
  // anywhere, not just one in column 4.
  const bool anyCell = _columnIndex == -1 || _rowIndex == -1;
  for (const auto& item : LiveItemsOf(_locationItemConfig))
    if (anyCell || item->Model()->AxialPosition() == Vector2Int{_columnIndex, _rowIndex})
      return Message::LocationItem::ShowPointer::Publish(item, _elementAlias, _pointerLifetime, _pivotId);
}

// Takes away the pointer of an alias.
class HidePointerAction final : public BaseAction {
  // Has to carry the same alias that the pointer was shown with.
  void OnRun(const Ref<SharedData>&) override { Message::Ui::Pointer::Simple::Hide::Publish(_elementAlias); }

  std::string _elementAlias = "Pointer";

  STORED(HidePointerAction, BaseAction, _elementAlias);
};

// Points at the item that the first skin the player may choose would dress.
class ShowSkinPointerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto skins = SkinUtility::GetAvailableOverrideSkins();
    if (skins.empty()) return Log::Error("ShowSkinPointerAction Couldn't find available override skins!");
    // The skin's group doubles as the uid under which its items are looked up.
    const std::string& group = skins.front().Group;
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    const auto items = provider ? provider->TryGetLocationItems(group) : LocationItems{};
    // The item also needs a live view; having only a model is not enough.
    if (!items.empty() && LiveViewOf(*items.front()))
      return Message::Ui::Pointer::Simple::ShowItem::Publish(items.front(), _elementAlias, std::string());
    // Reached for a missing provider, no item, or a first item without a live view.
    Log::Error("ShowSkinPointerAction Couldn't find location item with id " + group);
  }

  std::string _elementAlias;

  STORED(ShowSkinPointerAction, BaseAction, _elementAlias);
};

// The lens of a task, from a script: the camera goes to the first item of the first config that has one, and a
// pointer shows over it for a while.
class LensShowAction final : public BaseAction {
  // Which config will have an item is not known until the run, so the assets of all candidates are
  // listed.
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    for (const auto& config : Candidates()) assets.emplace_back(config->Address());
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto candidates = Candidates();
    // Only an empty list of configs stops the action. If there are configs but none has a live
    // item, the command still runs, with a null item.
    if (candidates.empty()) return;
    Ref<ILocationItem> item;
    // Stops at the first config with an item, so the order of the candidates is their priority.
    for (const auto& config : candidates)
      if (const auto items = LiveItemsOf(config); !items.empty()) {
        item = items.front();
        break;
      }
    ShowQuestLocationItemPointerCommand{item, _lensPointerAlias, _pointerDuration, {}}.Execute().Forget();
  }

  // The single config comes before the list, and dead references are dropped. Duplicates stay: A
  // with the list B, A gives A, B, A, which does not change the item found.
  std::vector<Ref<BaseLocationItemConfig>> Candidates() const {
    std::vector<Ref<BaseLocationItemConfig>> candidates;
    if (Alive(_locationItemConfig)) candidates.push_back(_locationItemConfig);
    for (const auto& config : _locationItemConfigs)
      if (Alive(config)) candidates.push_back(config);
    return candidates;
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;
  std::string _lensPointerAlias = "LensPointer";
  float _pointerDuration = 5;  // In seconds.

  STORED(LensShowAction, BaseAction, _locationItemConfig, _locationItemConfigs, _lensPointerAlias, _pointerDuration);
};

// The finger that shows how a tool of a bubble is dragged.
class ShowBubbleFingerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Ui::FingerTutorial::Show::Publish(_toolType, _toolConfig); }

  // Starts as the enum's zero value when the script sets no tool.
  ToolType _toolType{};
  Ref<ConsumableConfig> _toolConfig;

  STORED(ShowBubbleFingerAction, BaseAction, _toolType, _toolConfig);
};

// The message carries neither tool nor alias, so it cannot single out one finger.
class HideBubbleFingerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Ui::FingerTutorial::Hide::Publish(); }

  STORED(HideBubbleFingerAction, BaseAction);
};

// Points into the action menu of an item's bubble.
class ShowBubblePointerAction final : public BaseAction {
  // Unlike ShowPointerAction, this claims no turn among the pointers.
  void OnRun(const Ref<SharedData>&) override {
    Message::Ui::Pointer::Menu::ShowActionMenu::Publish(_actionName, _elementMark, _toolTypes, _forceShow);
  }

  std::string _actionName;
  std::string _elementMark;
  std::vector<ToolType> _toolTypes;
  bool _forceShow = false;

  STORED(ShowBubblePointerAction, BaseAction, _actionName, _elementMark, _toolTypes, _forceShow);
};

// Names no action or element, so it needs nothing from the action that showed the pointer.
class HideBubblePointerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Ui::Pointer::Menu::HideActionMenu::Publish(); }

  STORED(HideBubblePointerAction, BaseAction);
};

// Marks the cell where the player is to place an item of a config.
class ShowLocationItemPromptAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // Sends the config's uid, not the config, and reads it without a null check, so the script has
    // to set the config.
    Message::LocationItem::ShowPrompt::Publish(_locationItemConfig->Uid(), _position);
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Vector2Int _position;  // Column, row.

  STORED(ShowLocationItemPromptAction, BaseAction, _locationItemConfig, _position);
};

// Carries neither uid nor cell, so it does not depend on which prompt was shown.
class HideLocationItemPromptAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::LocationItem::HidePrompt::Publish(); }

  STORED(HideLocationItemPromptAction, BaseAction);
};

// Lets go of what is selected, as a tap on open ground does.
class HideSelectionAction final : public BaseAction {
  // This is a general input message, so whatever else subscribes to it is told as well, not just
  // the selection.
  void OnRun(const Ref<SharedData>&) override { Message::Input::PointerDown::Publish(nullptr); }

  STORED(HideSelectionAction, BaseAction);
};

// Only has its item preloaded; running it shows nothing.
class ShowShieldAction final : public BaseAction {
  std::vector<AssetUid> GetAssets() const override {
    // The template is optional; without one, or with a dead config, there is nothing to preload.
    const auto config = _itemTemplate ? _itemTemplate->LocationItemConfig() : nullptr;
    if (!Alive(config)) return {};
    return {config->Address()};
  }

  void OnRun(const Ref<SharedData>&) override {}

  std::optional<ItemTemplate> _itemTemplate;
  float _delaySeconds = 0;  // Read by nothing.

  STORED(ShowShieldAction, BaseAction, _itemTemplate, _delaySeconds);
};

// ShowPointerAction is declared in its own header, but its methods and its registration are here
// with the related actions.
REGISTER_STORED(ShowPointerAction);
REGISTER_STORED(HidePointerAction);
REGISTER_STORED(ShowSkinPointerAction);
REGISTER_STORED(LensShowAction);
REGISTER_STORED(ShowBubbleFingerAction);
REGISTER_STORED(HideBubbleFingerAction);
REGISTER_STORED(ShowBubblePointerAction);
REGISTER_STORED(HideBubblePointerAction);
REGISTER_STORED(ShowLocationItemPromptAction);
REGISTER_STORED(HideLocationItemPromptAction);
REGISTER_STORED(HideSelectionAction);
REGISTER_STORED(ShowShieldAction);

}  // namespace Tidewell
