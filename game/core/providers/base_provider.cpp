#include "game/core/providers/base_provider.h"

#include "base/text/format.h"
#include "game/core/crash/crash_keeper.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"

namespace Tidewell {

REGISTER_STORED(BaseProvider);

void BaseProvider::PreRun() {
  Message::Other::GameLoadingStep::Publish(Format("prerun_{}_{}", TypeName(), ReleaseTrigger()), "", false);
}

void BaseProvider::PostRun() {
  UpdateRunProgress(1);
  Message::Other::GameLoadingStep::Publish(Format("postrun_{}_{}", TypeName(), ReleaseTrigger()), "", true);
}

Task<> BaseProvider::RunOnce() {
  _context = Session::GetContext();
  const auto crashKeeper = CrashKeeper::CreateContainer(Format("Provider {0} Run", FullTypeName(typeid(*this))));
  PreRun();
  co_await OnRun();
  PostRun();
}

}  // namespace Tidewell
