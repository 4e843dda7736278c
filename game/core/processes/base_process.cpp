/*
 * Puts a fixed frame around a process's work: Execute logs the start, awaits the subclass's
 * OnExecute under the session's token, reports full progress and logs the end. Only a
 * MigrationException is absorbed; other errors and a cancellation go on to the caller and skip the
 * closing steps.
 */
#include "game/core/processes/base_process.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/messages/migration_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/migration_exception.h"
#include "game/core/session/session.h"

namespace Tidewell {

REGISTER_STORED(BaseProcess);

Task<> BaseProcess::Execute(Ref<ProcessContext> context) {
  Log::Info("Execute(" + ReporterLabel() + ").", LogTag::Process);
  try {
    // Read first: the work may begin another session.
    const CancellationToken token = Session::Token();
    co_await OnExecute(context).WithToken(token);
    UpdateExecutionProgress(1);
  } catch (const MigrationException& error) {
    Message::Location::Migration::Failed::Publish();
    Log::Error(Format("Process: {0}\n\n{1}", ReporterLabel(), error.what()));
  }
  Log::Info("Execute-Completed(" + ReporterLabel() + ").", LogTag::Process);
}

void BaseProcess::SendLoadingMessage(bool completed, bool includeName, std::string_view subtypeName) const {
  std::string step(subtypeName.empty() ? TypeName() : subtypeName);
  // For the class LoadServicesProcess and the entry name "Base" this gives
  // "LoadServicesProcess_Base"; a given subtypeName replaces only the class part.
  if (includeName) step += "_" + _editorName;
  Message::Other::GameLoadingStep::Publish(step, _editorName, completed);
}

std::string BaseProcess::ReporterLabel() const {
  return Format("'{}' - '{}'", FullTypeName(typeid(*this)), _editorName);
}

}  // namespace Tidewell
