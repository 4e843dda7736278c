/*
 * Reads typed values from XML attributes and texts, and reports what is wrong with an element by
 * its path from the root. The readers come in three degrees of strictness: the Load functions go
 * through ExpectedAttribute and LoadStrictly, which warn about a missing attribute and throw on a
 * malformed one, the TryGetAttribute overloads fall back silently, and GetXmlValue logs and
 * returns nothing. The log functions share GetPath, so their messages name places in the same
 * form.
 */
#include "game/core/documents/xml_reading.h"

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "base/object/object.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/text/strings.h"

namespace Tidewell {
namespace {

std::optional<std::string> ExpectedAttribute(const XmlElement& element, std::string_view name) {
  auto text = element.Attribute(name);
  if (!text) Log::Warning(Format("no attribute {} in node {}", name, element.Name()));
  return text;
}

// T is deduced from both the default and the parser's result, so the two must agree exactly: an
// int default goes with a parser that returns std::optional<int>.
template <class T>
T LoadStrictly(const XmlElement& element, std::string_view name, T defaultValue,
               std::optional<T> (*parse)(std::string_view)) {
  const auto text = ExpectedAttribute(element, name);
  if (!text) return defaultValue;
  if (const auto value = parse(*text)) return *value;
  throw FormatError(Format("{}[{}] holds '{}', which is no {}.", GetPath(element), name, *text, TypeNameOf<T>()));
}

// The rest of the word is not looked at: "True", "t" and "table" are all true, while "1", "yes"
// and an empty text are neither.
std::optional<bool> ParseFirstLetter(std::string_view text) {
  if (text.starts_with('T') || text.starts_with('t')) return true;
  if (text.starts_with('F') || text.starts_with('f')) return false;
  return std::nullopt;
}

}  // namespace

std::string GetPath(const XmlElement& element) {
  // The parent's path is built first and put in front, until the root, which has no parent, ends
  // the recursion.
  const auto parent = element.Parent();
  return Format("{}<{}>", parent ? GetPath(*parent) : "", element.LocalName());
}

void LogIgnored(const XmlElement& element) { Log::Warning(Format("Element ignored! Path: {}", GetPath(element))); }

void LogIgnored(const XmlElement& owner, const XmlAttribute& attribute) {
  Log::Warning(Format("Attribute ignored! Path: {}[{}]", GetPath(owner), attribute.LocalName()));
}

void LogUnknown(const XmlElement& element) { Log::Error(Format("Element unknown! Path: {}", GetPath(element))); }

void LogUnknown(const XmlElement& owner, const XmlAttribute& attribute) {
  Log::Error(Format("Attribute is unknown! Path: {}[{}]", GetPath(owner), attribute.LocalName()));
}

void LogNotFound(const XmlElement& parent, XmlNodeType missing, std::string_view name) {
  Log::Error(missing == XmlNodeType::Attribute ? Format("Attribute is not found! Path: {}[{}]", GetPath(parent), name)
                                               : Format("Element is not found! Path: {}<{}>", GetPath(parent), name));
}

std::string LoadAttribute(const XmlElement& element, std::string_view name, std::string defaultValue) {
  // The default stands in only for a missing attribute; one that is present but empty gives an
  // empty string.
  return ExpectedAttribute(element, name).value_or(std::move(defaultValue));
}

int LoadIntAttribute(const XmlElement& element, std::string_view name, int defaultValue) {
  return LoadStrictly(element, name, defaultValue, &ParseInt32);
}

uint32_t LoadUIntAttribute(const XmlElement& element, std::string_view name, uint32_t defaultValue) {
  return LoadStrictly(element, name, defaultValue, &ParseUInt32);
}

float LoadFloatAttribute(const XmlElement& element, std::string_view name, float defaultValue) {
  return LoadStrictly(element, name, defaultValue, &ParseAnyFloat);
}

bool LoadBoolAttribute(const XmlElement& element, std::string_view name, bool defaultValue) {
  return LoadStrictly(element, name, defaultValue, &ParseBool);
}

int TryGetAttribute(const XmlElement& element, std::string_view name, int defaultValue) {
  // A missing attribute skips the parser, and a failed parse is empty as well, so both cases end
  // at the default.
  return element.Attribute(name).and_then(ParseInt32).value_or(defaultValue);
}

float TryGetAttribute(const XmlElement& element, std::string_view name, float defaultValue) {
  return element.Attribute(name).and_then(ParseAnyFloat).value_or(defaultValue);
}

// A string literal as default would convert to bool and land here, which is why the header deletes
// the const char* overload.
bool TryGetAttribute(const XmlElement& element, std::string_view name, bool defaultValue) {
  return element.Attribute(name).and_then(ParseBool).value_or(defaultValue);
}

template <class T>
std::optional<T> GetXmlValue(std::string_view text) {
  std::optional<T> value;
  // One branch is kept for each T. A bool goes by its first letter here, whereas LoadBoolAttribute
  // uses ParseBool, so the same text can be read differently by the two.
  if constexpr (std::same_as<T, bool>) value = ParseFirstLetter(text);
  if constexpr (std::same_as<T, float>) value = ParseAnyFloat(text);
  if constexpr (std::same_as<T, int>) value = ParseInt32(text);
  if constexpr (std::same_as<T, uint32_t>) value = ParseUInt32(text);
  if (!value) Console::Error(Format("Failed to convert value \"{0}\" to \"{1}\"!", text, TypeNameOf<T>()));
  return value;
}

// The template's body is visible only in this source file, so callers elsewhere can link just
// these four types. A further type needs both a branch above and a line here.
template std::optional<bool> GetXmlValue(std::string_view);
template std::optional<float> GetXmlValue(std::string_view);
template std::optional<int> GetXmlValue(std::string_view);
template std::optional<uint32_t> GetXmlValue(std::string_view);

}  // namespace Tidewell
