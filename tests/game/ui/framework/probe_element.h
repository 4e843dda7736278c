/*
 * Lets a test open and close UI elements and read back which hooks ran, in order. The element
 * writes into the model that the test passed in, so the record is read from there. The model's
 * tasks are handed out when the creation and pre-destroy hooks run, so set them before the show or
 * hide they should hold up.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/game_test.h"

namespace Tidewell {

// Hears the hooks of its element, and can hold up its creation.
class ProbeModel final : public BaseUiElementModel {
public:
  // Each hook adds its name and a space: show, then updated, leaves "show updated ", trailing
  // space included.
  std::string Calls;
  Task<> Creation;
  Task<> PreDestroy;             // Holds up the hide.
  std::function<void()> Closed;  // The element's last hook.
};

class ProbeElement final : public BaseUiElement<ProbeModel> {
  void Note(const std::string& hook) const {
    // A hook that runs without a model leaves no trace.
    if (Model()) Model()->Calls += hook + " ";
  }

  void OnShow() override { Note("show"); }
  void OnHide() override {
    Note("hide");
    // Runs after the note, so the callback already finds "hide" in Calls.
    if (Model() && Model()->Closed) Model()->Closed();
  }
  void OnVisible() override { Note("visible"); }
  void OnInvisible() override { Note("invisible"); }
  void OnModelUpdated() override { Note("updated"); }
  Task<> OnCreateElement() override { return Model() ? Model()->Creation : Task<>(); }
  Task<> OnPreDestroyElement() override { return Model() ? Model()->PreDestroy : Task<>(); }

  STORED(ProbeElement, BaseUiElement);
};

// The running game, with the templates that a test describes.
class UiFrameworkTest : public GameTest {
protected:
  // A popup of the kit with that behaviour, and maybe more in its body.
  void AddPopup(const std::string& address, const std::string& behaviour = R"("$type": "SimplePopupBehaviour")",
                const std::string& children = "") {
    // Both arguments are spliced in as raw JSON: behaviour as members without their braces,
    // children as comma-separated objects.
    SetContent(
        "test/" + address + ".json",
        R"({ "base": "Kit/Popup", "title": "button.ok", "components": [{ "$type": "ProbeElement", "$replaces": "SimpleUiElement", "_behaviour": {)" +
            behaviour + R"(} }], "children": [)" + children + "] }");
  }

  // Hands back the running task, so a test can act while Creation is still pending.
  static Task<Ref<IUiElementHandler>> BeginShow(const std::string& address, const Ref<ProbeModel>& model,
                                                bool isSingleton = false) {
    return ShowElementCommand(model, isSingleton, AssetReference::FromAddress(address)).Execute();
  }

  // The default model is made anew for each call, so records don't mix.
  Ref<IUiElementHandler> Show(const std::string& address, const Ref<ProbeModel>& model = New<ProbeModel>()) {
    const auto handler = Await(BeginShow(address, model));
    RunFor(1s);
    return handler;
  }

  void Hide(const Ref<IUiElementHandler>& handler) {
    Await(HideElementCommand(handler).Execute());
    RunFor(1s);
  }

  static Ref<IUiElementsModule> Elements() { return Session::Service::Get<IUiService>()->ElementsModule(); }
  static IUiPopupsQueue::Handlers Visible() { return Elements()->DefaultQueue()->VisibleElements(); }
  static Ref<SceneObject> VeilObject() { return Scene::Find("PopupLayer/Veil"); }
  // Needs the veil in the scene, active or not, as the result of the search is used unchecked.
  static bool IsVeiled() { return VeilObject()->IsActiveSelf(); }
};

}  // namespace Tidewell
