/*
 * Remembers pairs of tool and consumable from Show messages and, when a bubble appears, looks
 * through its tool holders for a match. Each match gets a model that tells the finger where to
 * start and end, what to carry and what to undo afterwards. The holder's drag events are wired to
 * that model, so the finger rests while the player drags. Hiding a bubble takes the pointers away
 * but keeps the pairs, so the next bubble shows them again; a Hide message drops both.
 */
#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/pivots/safe_pivot_wrappers.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/pointer_modules.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Shows a finger on the slot of each tool asked for, whenever a tool bubble with that tool opens, until it is told to
// stop.
class TutorialFingerModule final : public BaseMenuPointerModule {
  struct Tracked {
    ToolType Tool;
    Ref<ConsumableConfig> Consumable;
  };

  std::string ActionAlias() const override { return "tutorial_finger"; }

  Task<> OnInitialize() override {
    co_await BaseMenuPointerModule::OnInitialize();
    _disposables += Message::Ui::FingerTutorial::Show::Subscribe(
        this,
        [this](const Message::Ui::FingerTutorial::Show& message) {
          // The pair is just recorded here, so a bubble that is already open gets no finger until
          // it is shown again.
          _trackedPointers.push_back({message.ToolType, message.ConsumableConfig});
        },
        0);
    _disposables += Message::Ui::FingerTutorial::Hide::Subscribe(
        this,
        [this] {
          HidePointers();
          _trackedPointers.clear();
        },
        0);
  }

  void OnRelease() override {
    BaseMenuPointerModule::OnRelease();
    _disposables.Clear();
  }

  void OnElementShown(const Message::Ui::Element::Shown& message) override {
    const auto element = message.Element;
    if (!element || element->RootType() != UiElementRootType::Bubble) return;
    for (const auto& holder : element->GetSceneObject()->GetComponentsInChildren<ToolHolder>())
      TryShowTutorialFinger(holder, element->Layer());
  }

  void OnElementHid(const Message::Ui::Element::Hid& message) override {
    if (message.Element && message.Element->RootType() == UiElementRootType::Bubble) HidePointers();
  }

  void TryShowTutorialFinger(const Ref<ToolHolder>& holder, UiElementLayer layer) {
    const auto consumable = As<ConsumableConfig>(holder->GetConsumableConfig());
    // Both parts must match: a holder without a consumable config matches a pair whose consumable
    // is null, not one that merely names the same tool.
    if (std::ranges::none_of(_trackedPointers, [&](const Tracked& tracked) {
          return tracked.Tool == holder->GetToolType() && tracked.Consumable == consumable;
        }))
      return;
    // The consumable's uid keeps apart two slots of the same tool. Without a consumable the alias
    // is the tool's name followed by "_finger".
    const std::string alias = EnumName(holder->GetToolType()) + (consumable ? consumable->Uid() : "") + "_finger";
    Pointers.push_back(alias);
    const SafePivotWrapper wrapper(holder->PointerPivot(), "IPivot with pointer alias '" + alias + "'");
    const auto model = New<TutorialFingerModel>();
    model->Alias = alias;
    model->GetPivot = [wrapper] { return wrapper.GetPivot(); };
    model->TryGetPivot = [wrapper] { return wrapper.TryGetPivot(); };
    model->Layer = layer;
    model->EndMove = [] { return GetEndPosition(); };
    // The model's callbacks hold the holder weakly, so they do not keep a closed bubble's slot
    // alive; once it has gone, there is nothing to carry.
    model->TryGetDragObject = [weak = Weak<ToolHolder>(holder)](Ref<SceneObject> parent) {
      const auto held = weak.Lock();
      return Alive(held) && Alive(parent) && held->TryInstantiateDragAnimationObject(parent) != nullptr;
    };
    model->OnComplete = [weak = Weak<ToolHolder>(holder)] {
      if (const auto held = weak.Lock()) {
        held->DragStartEvent.Clear();
        held->DragEndEvent.Clear();
      }
    };
    // Both subscriptions are detached, so nothing here ends them by itself: OnComplete above,
    // which the finger calls when it is destroyed, empties the two events.
    holder->DragStartEvent.Subscribe(model, &TutorialFingerModel::DisableAnimation).Detach();
    holder->DragEndEvent.Subscribe(model, &TutorialFingerModel::EnableAnimation).Detach();
    ShowModel(alias, model).Forget();
  }

  static Vector3 GetEndPosition() {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    const auto selected = interaction ? interaction->SelectedView() : nullptr;
    // Without a live selection the finger heads for the origin. This is asked again at each pass,
    // so a new selection is picked up by the next one.
    if (!selected || !Alive(selected->GameObject())) return {};
    return CameraUtility::GetWorldPositionFromWorldToUi(selected->WorldPosition());
  }

  std::vector<Tracked> _trackedPointers;
  Subscriptions _disposables;
};

Ref<IPointerModule> NewTutorialFingerModule() { return New<TutorialFingerModule>(); }

}  // namespace Tidewell
