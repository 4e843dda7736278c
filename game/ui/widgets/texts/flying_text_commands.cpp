#include "game/ui/widgets/texts/flying_text_commands.h"

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location/input/input_handler.h"
#include "game/location_items/pivots/safe_pivot_wrappers.h"
#include "game/location_items/views/view.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {
namespace {

// A fixed point of the map.
class FlyingTextPivot final : public virtual IPivot {
public:
  FlyingTextPivot(Ref<SceneObject> root, Vector3 position) : _root(std::move(root)), _position(position) {}

  PivotType GetPivotType() const override { return PivotType::Center; }
  Ref<SceneObject> RootGameObject() const override { return _root; }
  Vector3 WorldPosition() const override { return _position; }

private:
  Ref<SceneObject> _root;
  Vector3 _position;
};

template <class PivotWrapper>
Ref<FlyingTextModel> MakeFlyingTextModel(PivotWrapper pivot, Vector3 origin, const std::string& key,
                                         bool useClickOffset, std::vector<ValuePair> tags) {
  const auto model = New<FlyingTextModel>();
  model->LocalizationKey = key;
  model->LocalizationTags = std::move(tags);
  model->GetPivot = [pivot] { return pivot.GetPivot(); };

  // A text often outlives what it is about, and then stays where it is.
  model->TryGetPivot = [pivot] { return pivot.TryGetPivot(); };
  if (useClickOffset) model->PivotOffset = InputHandler::LastClickWorldPosition.value_or(origin) - origin;
  return model;
}

// Texts rise beneath the popups. One said while a popup is open is drawn over it, with the popups' own texts, so that
// it is read and not hidden behind the popup.
UiElementLayer LayerFor(UiElementLayer asked) {
  if (asked != UiElementLayer::Default) return asked;
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto popups = ui ? ui->ElementsModule()->DefaultQueue() : nullptr;
  return popups && !popups->VisibleElements().empty() ? UiElementLayer::PopupText : asked;
}

// The interface's notice in flight. One flies at a time; the answer to a later tap that says something else takes its
// place at once, so that a sentence left to be read never swallows what the player has just done.
Weak<FlyingUiTextModel> FlyingNotice;

bool SaysTheSame(const FlyingUiTextModel& one, const FlyingUiTextModel& other) {
  const auto value = [](const FlyingUiTextModel& notice) {
    return notice.LocalizationTag ? notice.LocalizationTag->Value() : std::string();
  };
  return one.LocalizationKey == other.LocalizationKey && value(one) == value(other);
}

Task<Ref<IUiElementHandler>> ShowNotice(Ref<FlyingUiTextModel> model, UiElementLayer layer) {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto flying = FlyingNotice.Lock();
  if (ui && flying && ui->TryGetElementHandler(flying)) {
    // The same notice again: the one in flight answers for it. One with other values in it, as a line of gains that
    // has grown, says something else.
    if (SaysTheSame(*flying, *model)) co_return ui->TryGetElementHandler(flying);
    co_await ui->HideElement(flying, true);
  }
  FlyingNotice = model;
  co_return co_await ShowElementCommand(model, true, {}, LayerFor(layer)).Execute();
}

}  // namespace

ShowFlyingTextCommand::ShowFlyingTextCommand(const Ref<IView>& view, const std::string& localizationKey,
                                             bool useClickOffset, std::vector<ValuePair> tags)
    : _model(MakeFlyingTextModel(SafeViewPivotWrapper(view, PivotType::Top, "FlyingTextModel:" + localizationKey),
                                 view->GameObject()->Position(), localizationKey, useClickOffset, std::move(tags))) {}

ShowFlyingTextCommand::ShowFlyingTextCommand(const Ref<IView>& view, const std::string& localizationKey,
                                             UiElementLayer overrideLayer)
    : ShowFlyingTextCommand(view, localizationKey) {
  _overrideLayer = overrideLayer;
}

ShowFlyingTextCommand::ShowFlyingTextCommand(const Ref<SceneObject>& object, Vector3 worldPosition,
                                             const std::string& localizationKey, bool useClickOffset,
                                             std::vector<ValuePair> tags)
    : _model(MakeFlyingTextModel(
          SafePivotWrapper(New<FlyingTextPivot>(object, worldPosition), "FlyingTextModel:" + localizationKey),
          worldPosition, localizationKey, useClickOffset, std::move(tags))) {}

Task<Ref<IUiElementHandler>> ShowFlyingTextCommand::Execute() const {
  return ShowElementCommand(_model, false, {}, LayerFor(_overrideLayer)).Execute();
}

ShowUiFlyingTextCommand::ShowUiFlyingTextCommand(std::string localizationKey, Vector3 position,
                                                 const std::optional<ValuePair>& tag, UiElementLayer overrideLayer)
    : ShowUiFlyingTextCommand(std::move(localizationKey), position) {
  if (tag) _model->LocalizationTag.emplace(tag->Key(), tag->Value());
  _overrideLayer = overrideLayer;
}

ShowUiFlyingTextCommand::ShowUiFlyingTextCommand(std::string localizationKey, Vector3 position,
                                                 std::optional<LocalizationTag> tag) {
  _model->LocalizationKey = std::move(localizationKey);
  _model->Position = position;
  _model->LocalizationTag = std::move(tag);
}

Task<Ref<IUiElementHandler>> ShowUiFlyingTextCommand::Execute() const { return ShowNotice(_model, _overrideLayer); }

}  // namespace Tidewell
