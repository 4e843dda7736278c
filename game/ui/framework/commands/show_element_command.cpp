/*
 * Packs the options of a show into one parameter set and passes it to the session's UI service.
 * Execute asks the service once; ExecuteAfterOthers repeats Execute until the handler it gets
 * carries this command's own model, waiting between tries for the element in its way to hide.
 */
#include "game/ui/framework/commands/show_element_command.h"

#include "game/core/session/session.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

ShowElementCommand::ShowElementCommand(Ref<IUiElementModel> model, bool modelIsSingleton,
                                       AssetReference overrideViewReference, UiElementLayer overrideLayer,
                                       ShowElementCallback callback, std::string releaseTrigger)
    : _parameters{.Model = std::move(model),
                  .HashType = modelIsSingleton ? HashGenerationType::ByModelType : HashGenerationType::ByModelRef,
                  .OverrideViewReference = std::move(overrideViewReference),
                  .OverrideLayer = overrideLayer,
                  .Callback = std::move(callback),
                  .ReleaseTrigger = std::move(releaseTrigger)} {}

Task<Ref<IUiElementHandler>> ShowElementCommand::Execute() const {
  const auto ui = Session::Service::Get<IUiService>();
  if (!ui) return {};
  return ui->ShowElement(_parameters);
}

// The command is taken by value, so the coroutine keeps its own copy: a temporary command may be
// gone while this still waits.
Task<Ref<IUiElementHandler>> ShowElementCommand::ExecuteAfterOthers(this ShowElementCommand self) {
  for (;;) {
    const auto shown = co_await self.Execute();
    if (!shown || !shown->IsValidState()) co_return nullptr;
    // Another model here means that an open element was handed back instead. Once that has hidden,
    // a third may have taken its place, hence the loop.
    if (shown->Model() == self._parameters.Model) co_return shown;
    co_await WaitHide(shown);
  }
}

}  // namespace Tidewell
