/*
 * Two pointer modules that react as interface elements show and hide, and keep lists between those
 * messages. The first holds requests: a bubble that opens is searched for a tool that fits them,
 * and that tool's pivot is handed to the base class to point at. The second makes no pointers of
 * its own. It pairs a map pointer with a bubble anchored at the same pivot by replacing the
 * getters in the pointer's model, and hides that pointer with the bubble. Either one of a pair may
 * show first, so both kinds are remembered.
 */
#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/pointers/pointer_modules.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/pointers/pointer_overlap.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

bool IsBubble(const Ref<IUiElement>& element) { return element && element->RootType() == UiElementRootType::Bubble; }

// A null element, or one without a scene object, gives an empty list, for which `ShowPointer`
// below shows nothing.
std::vector<Ref<ToolHolder>> ActiveHolders(const Ref<IUiElement>& element) {
  const auto object = element ? element->GetSceneObject() : nullptr;
  return object ? object->GetComponentsInChildren<ToolHolder>() : std::vector<Ref<ToolHolder>>{};
}

}  // namespace

// Points at a tool in the action bubble of an item (the sickle over a field, the basket over a coop), whenever such a
// bubble is open, until it is told to stop.
class ActionMenuPointerModule final : public BaseMenuPointerModule {
  // One request to point at a tool. It stays after its pointer is hidden, so the next bubble that
  // opens can show it again.
  struct Tracked {
    std::string ActionName;
    std::string ElementMark;
    std::vector<ToolType> ToolTypes;
    bool ForceShow = false;
  };

  std::string ActionAlias() const override { return "action_menu_pointer"; }

  Task<> OnInitialize() override {
    co_await BaseMenuPointerModule::OnInitialize();
    _disposables += Message::Ui::Pointer::Menu::ShowActionMenu::Subscribe(this, &ActionMenuPointerModule::OnShow, 0);
    _disposables += Message::Ui::Pointer::Menu::HideActionMenu::Subscribe(this, &ActionMenuPointerModule::OnHide, 0);
  }

  void OnRelease() override {
    BaseMenuPointerModule::OnRelease();
    _disposables.Clear();
  }

  void OnShow(const Message::Ui::Pointer::Menu::ShowActionMenu& message) {
    // Stored even when it can't be shown yet: without `ForceShow`, bubbles that are already open
    // are passed over and the request waits for the next one to open.
    _trackedPointers.push_back({message.ActionName, message.ElementMark, message.ToolTypes, message.ForceShow});
    if (!message.ForceShow) return;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    if (!elements) return;
    for (const auto& handler :
         elements->GetHandlers([](const Ref<IUiElementHandler>& each) { return each && IsBubble(each->View()); }))
      ShowPointer(message.ActionName, message.ElementMark, message.ToolTypes, ActiveHolders(handler->View()),
                  handler->View()->Layer());
  }

  void OnHide() {
    HidePointers();
    _trackedPointers.clear();
  }

  void OnElementShown(const Message::Ui::Element::Shown& message) override {
    if (!IsBubble(message.Element)) return;
    const auto holders = ActiveHolders(message.Element);
    // Loops over a copy, so that the loop stays valid even if showing a pointer leads to `OnShow`
    // or `OnHide` changing the list.
    const std::vector<Tracked> tracked = _trackedPointers;
    for (const auto& entry : tracked)
      ShowPointer(entry.ActionName, entry.ElementMark, entry.ToolTypes, holders, message.Element->Layer());
  }

  // A forced pointer outlives the first close of a bubble after it was asked for.
  void OnElementHid(const Message::Ui::Element::Hid& message) override {
    if (!IsBubble(message.Element)) return;
    // Any bubble's close counts, not just that of the one pointed into. With `ForceShow` set, the
    // first close only clears the flag and the second hides the pointer; without it, the first
    // close hides it.
    for (auto& entry : _trackedPointers) {
      if (entry.ForceShow)
        entry.ForceShow = false;
      else
        BaseMenuPointerModule::HidePointer(entry.ActionName);
    }
  }

  void ShowPointer(const std::string& actionName, const std::string& mark, const std::vector<ToolType>& toolTypes,
                   const std::vector<Ref<ToolHolder>>& holders, UiElementLayer layer) {
    // The tool types only decide whether to point at all: one holder of a listed type is enough,
    // and an empty list accepts any holder. Which holder gets the pointer is decided by the mark
    // alone, so it may be one of another type.
    if (!toolTypes.empty()) {
      if (std::ranges::none_of(holders, [&](const Ref<ToolHolder>& holder) {
            return std::ranges::find(toolTypes, holder->GetToolType()) != toolTypes.end();
          }))
        return;
    } else if (holders.empty()) {
      return;
    }
    Ref<IPivot> pivot;
    for (const auto& holder : holders) {
      if (!holder->ValidForPointer()) return;
      const auto& marks = holder->GetMarkTarget()->Marks();
      if (std::ranges::find(marks, mark) != marks.end()) {
        pivot = holder->PointerPivot();
        break;
      }
    }
    // Reached when no holder carries the mark, and also when the marked one has no pointer pivot.
    if (!pivot) {
      Log::Warning("Couldn't find tool holder with such mark: " + mark);
      return;
    }
    BaseMenuPointerModule::ShowPointer(actionName, pivot, layer);
  }

  std::vector<Tracked> _trackedPointers;
  Subscriptions _disposables;
};

// Ties a pointer on the map to a clickable bubble that opens at the same spot: while both show, the pointer points at
// the bubble's own pivot, and it goes when the bubble closes.
class BubbleOverlapPointerModule final : public BaseMenuPointerModule {
  std::string ActionAlias() const override { return "bubble_overlap_pointer"; }

  // Compares the exact type, so a model of a class derived from `PointerModel` would not count, as
  // it would with a cast.
  static bool IsWorldPointer(const Ref<IUiElementModel>& model) {
    if (!model) return false;
    const IUiElementModel& held = *model;
    return typeid(held) == typeid(PointerModel);
  }

  // A `TryGetPivot` that is set has the last word: when it returns null, so does this, with no
  // fallback to `Pivot()`.
  static Ref<IPivot> PivotOf(const Ref<IUiElementModel>& model) {
    if (!model) return nullptr;
    if (model->TryGetPivot) return model->TryGetPivot();
    return model->Pivot();
  }

  // The pointer follows the bubble's pivot; both getters move, since the framework places by the second.
  static void Redirect(const Ref<BaseUiElementModel>& pointer, const Ref<IPointerOverlap>& overlap) {
    // The getters live as long as the pointer's model, so they hold the bubble weakly and don't
    // keep it alive. Once it is gone, both return null.
    const Weak<IPointerOverlap> weak = overlap;
    pointer->GetPivot = [weak] {
      const auto held = weak.Lock();
      return held ? held->PointerPivot() : nullptr;
    };
    pointer->TryGetPivot = [weak] {
      const auto held = weak.Lock();
      const auto pivot = held ? held->PointerPivot() : nullptr;
      return Alive(As<Component>(pivot)) ? pivot : nullptr;
    };
  }

  void OnElementShown(const Message::Ui::Element::Shown& message) override {
    const auto model = As<BaseUiElementModel>(message.ElementModel);
    if (!model) return;
    if (IsWorldPointer(model)) {
      // A pointer whose pivot is already gone is not remembered, so no later bubble can take it
      // over.
      if (model->TryGetPivot && !model->TryGetPivot()) return;
      if (std::ranges::find(_activePointers, model) == _activePointers.end()) _activePointers.push_back(model);
      const auto pivot = PivotOf(model);
      // The match is on the very same pivot object, not on nearby positions. Where several open
      // bubbles share it, the one that came first wins.
      for (const auto& [overlap, overlapModel] : _activeOverlaps)
        if (pivot && overlapModel && overlapModel->Pivot() == pivot) {
          Redirect(model, overlap);
          break;
        }
      return;
    }
    const auto overlap = As<IPointerOverlap>(message.Element);
    if (!overlap || !overlap->PointerPivot()) return;
    const auto anchor = model->Pivot();
    // For a pointer at pivot P and a bubble anchored at P with its own pivot B, the match is made
    // on P. From then on `PivotOf` gives B for that pointer, so another bubble anchored at P no
    // longer matches it.
    for (const auto& pointer : _activePointers)
      if (anchor && PivotOf(pointer) == anchor) {
        Redirect(pointer, overlap);
        break;
      }
    // Remembered whether or not a pointer matched, for one that shows later.
    if (std::ranges::find(_activeOverlaps, overlap, &Overlap::first) == _activeOverlaps.end())
      _activeOverlaps.emplace_back(overlap, model);
  }

  void OnElementHid(const Message::Ui::Element::Hid& message) override {
    const auto model = As<BaseUiElementModel>(message.ElementModel);
    if (IsWorldPointer(model)) {
      std::erase(_activePointers, model);
      return;
    }
    const auto overlap = As<IPointerOverlap>(message.Element);
    if (!overlap || !overlap->PointerPivot()) return;
    const auto pivot = overlap->PointerPivot();
    // A redirected pointer is known by its getter, which now returns the bubble's own pivot. One
    // still aimed at the item's pivot doesn't match and stays up.
    for (const auto& pointer : _activePointers)
      if (pointer->TryGetPivot && pointer->TryGetPivot() == pivot) {
        // Not awaited. The pointer leaves `_activePointers` when its own hide message arrives, not
        // here.
        HideElementByAliasCommand(pointer->Alias).Execute().Forget();
        break;
      }
    std::erase_if(_activeOverlaps, [&](const Overlap& entry) { return entry.first == overlap; });
  }

  using Overlap = std::pair<Ref<IPointerOverlap>, Ref<BaseUiElementModel>>;

  std::vector<Ref<BaseUiElementModel>> _activePointers;
  std::vector<Overlap> _activeOverlaps;  // In the order they came.
};

Ref<IPointerModule> NewActionMenuPointerModule() { return New<ActionMenuPointerModule>(); }
Ref<IPointerModule> NewBubbleOverlapPointerModule() { return New<BubbleOverlapPointerModule>(); }

}  // namespace Tidewell
