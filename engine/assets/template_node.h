#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/json/json.h"

namespace Tidewell {

// One node of a template with its base and overrides worked in, still as JSON.
struct TemplateNode {
  using BaseLoader = std::function<const TemplateNode&(const std::string& address)>;

  // A node as it is written in a template. A mistake is a FormatError.
  static TemplateNode FromText(const Json& json, const BaseLoader& loadBase);

  // The nearest descendant of that name or path; the node itself for an empty one.
  TemplateNode* Find(std::string_view path);

  std::string Name;
  Json Members = Json::Object();  // "position", "size" and the like.
  std::vector<Json> Components;
  std::vector<TemplateNode> Children;
  std::string Slot;
  Json Exposed = Json::Object();
};

}  // namespace Tidewell
