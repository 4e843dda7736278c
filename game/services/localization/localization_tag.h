#pragma once

#include <functional>
#include <map>
#include <string>

namespace Tidewell {

// What stands for a name in braces in a text. A function is asked again at every lookup.
class LocalizationTag {
public:
  LocalizationTag() = default;
  LocalizationTag(std::string parameterKey, std::function<std::string()> getValue)
      : _parameterKey(std::move(parameterKey)), _getValueMethod(std::move(getValue)) {}
  LocalizationTag(std::string parameterKey, std::string value)
      : LocalizationTag(std::move(parameterKey), [value = std::move(value)] { return value; }) {}

  // A value that players wrote, such as a name: it goes into the text as it stands, and no braces or keys in it are
  // read.
  static LocalizationTag Plain(std::string parameterKey, std::string value) {
    LocalizationTag tag(std::move(parameterKey), std::move(value));
    tag._isPlain = true;
    return tag;
  }

  const std::string& ParameterKey() const { return _parameterKey; }
  std::string Value() const { return _getValueMethod ? _getValueMethod() : std::string(); }
  bool IsPlain() const { return _isPlain; }

private:
  std::string _parameterKey;
  std::function<std::string()> _getValueMethod;
  bool _isPlain = false;
};

// Tags by their names: `GetLocalized(key, {{"level", "5"}, {"name", name}})`.
class LocalizationTags {
public:
  LocalizationTags() = default;
  LocalizationTags(std::initializer_list<LocalizationTag> tags) {
    for (const LocalizationTag& tag : tags) Set(tag.ParameterKey(), tag);
  }

  void Set(const std::string& name, LocalizationTag tag) { _tags.insert_or_assign(name, std::move(tag)); }
  void Remove(const std::string& name) { _tags.erase(name); }

  const LocalizationTag* Find(const std::string& name) const {
    const auto found = _tags.find(name);
    return found == _tags.end() ? nullptr : &found->second;
  }

private:
  std::map<std::string, LocalizationTag> _tags;
};

}  // namespace Tidewell
