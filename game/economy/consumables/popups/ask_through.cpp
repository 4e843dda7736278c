/*
 * Shows a popup as a question and turns a failure to open it, or its hiding, into a cancelled
 * wait.
 */
#include "game/economy/consumables/popups/ask_through.h"

#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

Task<> ShowQuestion(Ref<IUiElementModel> model) {
  const auto handler = co_await ShowElementCommand(model, true).Execute();
  // A handler with another model belongs to a popup that is not this question.
  if (!handler || handler->Model() != model) throw CancelledError();
}

Task<> AskThrough(Ref<IUiElementModel> model, TaskSource<> answer) {
  // Set before showing, so that hiding the popup while it still opens cancels the answer too.
  model->OnHide = [answer] { answer.Cancel(); };
  co_await ShowQuestion(model);
  co_await answer.GetTask();
}

}  // namespace Tidewell
