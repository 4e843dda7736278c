/*
 * Carries the string keys of content over the message bus, singly or as a list; one ReleaseTrigger
 * stands for all the keys of a LoadedMany.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/bus/base_message.h"

// Content that has been loaded.
namespace Tidewell::Message::Resource {

struct DependenciesUpdated : BaseMessage<DependenciesUpdated> { std::vector<std::string> RuntimeKeys; };
struct Loaded : BaseMessage<Loaded> { std::string Key; std::string ReleaseTrigger; };
struct LoadedMany : BaseMessage<LoadedMany> { std::vector<std::string> Keys; std::string ReleaseTrigger; };

}  // namespace Tidewell::Message::Resource
