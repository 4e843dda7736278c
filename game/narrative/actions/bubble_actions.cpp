#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/location_pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/narrative/nodes/base_action.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {
namespace {

Ref<ILocationCharacterModule> CharacterModule() {
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  return logic ? logic->CharacterModule() : nullptr;
}

}  // namespace

// A line of speech over the first item of a config, or over the player's own figure, which it follows. Under water
// the bubble hides while the submarine moves.
class ShowNpcBubbleAction final : public BaseAction {
  // The item's config, and the figure of the character it may speak over, come with the script.
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    if (_locationItemConfig) assets.emplace_back(_locationItemConfig->Address());
    if (_locationCharacterConfig)
      std::ranges::copy(ValidAssets({_locationCharacterConfig->ViewPrefabReference()}), std::back_inserter(assets));
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!provider) return;
    if (_useCurrentCharacter) return ShowOverCharacter();

    const auto items =
        _locationItemConfig ? provider->TryGetLocationItems(_locationItemConfig->Uid()) : LocationItems{};
    if (items.empty()) return;
    // The bubble stays with the view that the item has now, whatever state it switches to later.
    const Ref<IView> view = LiveViewOf(*items.front());
    if (!view) return;
    Show([view] { return view->GetPivot(PivotType::Top); });
  }

  void ShowOverCharacter() {
    // Only a location with a figure of the player has a character to speak over.
    if (!CharacterModule()) return;
    Show([]() -> Ref<IPivot> {
      const auto character = CharacterModule();
      if (!character) return nullptr;
      if (auto top = character->GetPivot(PivotType::Top)) return top;
      return New<LocationPivot>(character->Position());
    });

    // A second run follows the character with its own model, so the first run's handlers go.
    _disposableCollection.Clear();
    _disposableCollection += Message::Underwater::SubmarineStartMove::Subscribe(
        this, [this] { HideElementByAliasCommand(_elementAlias).Execute().Forget(); });
    _disposableCollection += Message::Underwater::SubmarineEndMove::Subscribe(this, [this] {
      const auto character = CharacterModule();
      if (character && character->IsBusy())
        HideElementByAliasCommand(_elementAlias).Execute().Forget();
      else if (_model)
        ShowElementCommand({.Model = _model, .HashType = HashGenerationType::ByModelRef}).Execute().Forget();
    });
  }

  void Show(std::function<Ref<IPivot>()> pivot) {
    _model = New<NpcBubbleModel>();
    _model->Alias = _elementAlias;
    _model->GetPivot = std::move(pivot);
    _model->DescriptionKey = _descriptionKey;
    HideElementByAliasCommand(_elementAlias).Execute().Forget();
    ShowElementCommand({.Model = _model, .HashType = HashGenerationType::ByModelRef}).Execute().Forget();
  }

  void OnRelease() override {
    BaseAction::OnRelease();
    _disposableCollection.Clear();
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<LocationCharacterConfig> _locationCharacterConfig;
  std::string _elementAlias = "NpcBubble";
  TextKey _descriptionKey;
  bool _useCurrentCharacter = false;

  Ref<NpcBubbleModel> _model;
  Subscriptions _disposableCollection;

  STORED(ShowNpcBubbleAction, BaseAction, _locationItemConfig, _locationCharacterConfig, _elementAlias, _descriptionKey,
         _useCurrentCharacter);
};

// Takes away the bubbles of those aliases.
class HideNpcBubbleAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    for (const auto& alias : _elementAliases) HideElementByAliasCommand(alias).Execute().Forget();
  }

  std::vector<std::string> _elementAliases;

  STORED(HideNpcBubbleAction, BaseAction, _elementAliases);
};

// Has the repairable item of its script show its build bubble, whose tap runs `_bubbleClickActions`.
class ShowBubbleAction final : public BaseAction, public virtual IReflexHolder {
public:
  void ForceStop() override { ReflexExtensions::DeinitRecursively(_bubbleClickActions); }

private:
  void OnRun(const Ref<SharedData>& sharedData) override {
    const auto item = ItemInContext(GetSharedData());
    if (!item) return Log::Error("Not found locationItem in context! Key ILocationItem");
    Ref<IState> state = item->ActiveState();
    // One decorator around the state is looked through, as tutorials wrap it so.
    if (const auto decorator = As<IStateDecorator>(state)) state = decorator->DecoratedState();
    const auto repair = As<RepairItemState>(state);
    if (!repair) return;
    repair->ShowBubble([self = Ref<ShowBubbleAction>(this), sharedData] { self->OnBubbleClick(sharedData); });
  }

  void OnBubbleClick(const Ref<SharedData>& sharedData) const {
    for (const auto& action : _bubbleClickActions) {
      NodeExtensions::Initialize(action, sharedData);
      action->Run();
    }
  }

  Actions _bubbleClickActions;

  STORED(ShowBubbleAction, BaseAction, _bubbleClickActions);
};

REGISTER_STORED(ShowBubbleAction);
REGISTER_STORED(ShowNpcBubbleAction);
REGISTER_STORED(HideNpcBubbleAction);

}  // namespace Tidewell
