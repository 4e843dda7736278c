/*
 * Turns the text of a write batch into edits of a JSON document. ApplyStateBatch cuts the batch
 * into actions, each finds its place by a dotted path, and CheckStorable judges the result last.
 * Edits happen in place, so a caller that needs all or nothing must discard the document on a
 * FormatError.
 */
#include "server/state/state_batch.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

using StatePath = std::vector<std::string>;

// Bounds paths and documents alike: a number set 63 steps down gives depth 64 and passes, one 64
// steps down gives 65 and fails CheckStorable.
constexpr size_t MaxStateDepth = 64;

// Spaces and empty steps drop out: "a. b..c" gives a, b, c, and an empty key means the document
// itself.
StatePath ReadPath(std::string_view key) {
  StatePath path = Split(ReplaceAll(key, " ", ""), ".");
  std::erase(path, "");
  if (path.size() > MaxStateDepth) throw FormatError("the path is too deep");
  return path;
}

// Whatever stands in the way and is no object gives way to one: "set!a.b!5" turns {"a":3} into
// {"a":{"b":5}}.
Json& MakeWayTo(Json& document, const StatePath& path) {
  Json* place = &document;
  for (const std::string& step : path) {
    if (!place->IsObject()) *place = Json::Object();
    Json* const member = place->Find(step);
    place = member ? member : &place->Set(step, nullptr);
  }
  return *place;
}

void AddToSet(Json& set, Json value) {
  if (!set.IsArray()) set = Json::Array();
  if (std::ranges::find(set.Items(), value) == set.Items().end()) set.Add(std::move(value));
}

void RemovePath(Json& document, const StatePath& path) {
  Json* parent = &document;
  for (size_t step = 0; parent && step + 1 < path.size(); ++step) parent = parent->Find(path[step]);
  if (path.empty())
    document = Json::Object();
  else if (parent)
    parent->Remove(path.back());
}

void ApplyAction(Json& document, std::string_view action) {
  const size_t methodEnd = action.find('!');
  if (methodEnd == std::string_view::npos) throw FormatError("an action has no key");
  const std::string_view method = action.substr(0, methodEnd);
  const std::string_view rest = action.substr(methodEnd + 1);
  // The key ends at the second "!", so a value may hold further ones.
  const size_t keyEnd = rest.find('!');
  const StatePath path = ReadPath(rest.substr(0, keyEnd));
  const bool hasValue = keyEnd != std::string_view::npos;

  if (method == "set" && hasValue)
    MakeWayTo(document, path) = ReadPackedValue(rest.substr(keyEnd + 1));
  else if (method == "add2set" && hasValue)
    AddToSet(MakeWayTo(document, path), ReadPackedValue(rest.substr(keyEnd + 1)));
  else if (method == "rm" && !hasValue)
    RemovePath(document, path);
  else
    throw FormatError("an action is malformed");
}

// A plain value counts 1, so {"a":[1]} has depth 3.
size_t DepthOf(const Json& value) {
  size_t deepest = 0;
  if (value.IsArray())
    for (const Json& item : value.Items()) deepest = std::max(deepest, DepthOf(item));
  if (value.IsObject())
    for (const JsonMember& member : value.Members()) deepest = std::max(deepest, DepthOf(member.Value));
  return deepest + 1;
}

}  // namespace

Json ReadPackedValue(std::string_view text) {
  auto value = Json::TryParse(text);
  if (!value || value->IsString()) return text;
  // A number that would be written back differently stays text, so its spelling survives; objects
  // and arrays may differ in spacing.
  return value->IsObject() || value->IsArray() || value->ToText() == text ? std::move(*value) : Json(text);
}

void ApplyStateBatch(Json& document, std::string_view batch) {
  if (EncodeUtf8(DecodeUtf8(batch)) != batch) throw FormatError("the batch is not UTF-8");
  for (const std::string& action : Split(batch, ")-(")) ApplyAction(document, action);
  CheckStorable(document);
}

void CheckStorable(const Json& document) {
  if (!document.IsObject()) throw FormatError("a state is an object");
  if (DepthOf(document) > MaxStateDepth) throw FormatError("the state is nested too deeply");
}

}  // namespace Tidewell
