#pragma once

#include "base/async/task_source.h"

namespace Tidewell {

class IUiElementModel;

// Shows a popup whose answer somebody waits for. While one of its class is open already, it ends as cancelled.
Task<> ShowQuestion(Ref<IUiElementModel> model);

// The same, and then waits for the answer, which hiding the popup cancels.
Task<> AskThrough(Ref<IUiElementModel> model, TaskSource<> answer);

}  // namespace Tidewell
