#pragma once

#include <string>

#include "base/async/task.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

// Shows the element of a model: `ShowElementCommand(New<ShopPopupModel>(), true).Execute().Forget();`
class ShowElementCommand {
public:
  // A singleton is not shown again while an element with a model of the same class is.
  ShowElementCommand(Ref<IUiElementModel> model, bool modelIsSingleton, AssetReference overrideViewReference = {},
                     UiElementLayer overrideLayer = UiElementLayer::Default, ShowElementCallback callback = nullptr,
                     std::string releaseTrigger = {});
  explicit ShowElementCommand(ShowElementParameters parameters) : _parameters(std::move(parameters)) {}

  // Marks an announcement that comes by itself (`ShowElementParameters::ComesByItself`).
  ShowElementCommand& ComingByItself(bool comesByItself = true) {
    _parameters.ComesByItself = comesByItself;
    return *this;
  }

  // Ends when the element exists; a popup may then still wait its turn. Ask the handler IsValidState.
  Task<Ref<IUiElementHandler>> Execute() const;
  // Shows a singleton once the open element of its class, if any, has gone. Null if none could be made: a
  // caller that waits for a tap on it then has nothing to wait for.
  Task<Ref<IUiElementHandler>> ExecuteAfterOthers(this ShowElementCommand self);

private:
  ShowElementParameters _parameters;
};

}  // namespace Tidewell
