#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class IOlympiaLocationModule;

// Opens the leaderboard event's first popup, with its banner and prizes. Without a module, or when the location's
// config cannot be had, it shows nothing.
class ShowOlympiaInfoCommand {
public:
  explicit ShowOlympiaInfoCommand(Ref<IOlympiaLocationModule> module) : _module(std::move(module)) {}

  Task<> Execute(this ShowOlympiaInfoCommand self);

private:
  Ref<IOlympiaLocationModule> _module;
};

}  // namespace Tidewell
