/*
 * Keeps the settings as one JSON object in memory and writes it to two files alike. The calls of
 * Preferences reach the PreferenceStore through Stored(): getters read its values, setters mark it
 * changed. A save, at the end of a frame, on request or when the store is destroyed, writes only
 * if something was marked.
 */
#include "engine/storage/preferences.h"

#include <utility>

#include "base/bytes/files.h"
#include "base/diagnostics/console.h"
#include "base/json/json.h"
#include "base/math/scalar.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"
#include "engine/loop/loop.h"

namespace Tidewell {
namespace {

// The file has a twin, because it holds the player's id: losing it would lose the farm.
class PreferenceStore final : public EngineModule {
public:
  PreferenceStore() {
    // The twin is read only when the first file is missing, damaged or not an object. With neither
    // usable the store starts empty; a missing file gives no warning.
    for (const std::string& file : _files) {
      const auto text = ReadFile(file);
      auto values = Json::TryParse(text.value_or(""));
      if (values && values->IsObject()) {
        _values = std::move(*values);
        return;
      }
      if (text) Console::Warning(file + " is damaged, and is not used.");
    }
  }

  ~PreferenceStore() override {
    RunReporting([this] { Save(); });
  }

  const Json& Values() const { return _values; }

  // Marks the store before handing out its values: a change made by any other way would not be
  // saved.
  Json& Change() {
    _isChanged = true;
    return _values;
  }

  void Save() {
    // Tests and clears the mark in one step, so a frame without changes writes nothing.
    if (!std::exchange(_isChanged, false)) return;
    for (const std::string& file : _files) WriteFileAtomically(file, _values.ToIndentedText());
  }

private:
  const std::string _folder = Engine::Current().Options().DataFolder;
  // Built from _folder, which must therefore stay declared before it.
  const std::string _files[2] = {_folder + "/preferences.json", _folder + "/preferences.backup.json"};
  const Subscription _autosave = Loop::On(Stage::EndOfFrame).Subscribe([this] { Save(); });
  Json _values = Json::Object();
  bool _isChanged = false;
};

PreferenceStore& Stored() { return Engine::Module<PreferenceStore>(); }

void StoreValue(const std::string& key, Json value) {
  const Json& former = Stored().Values()[key];
  // Kinds are compared too, so that a change of kind is stored even where the two values count as
  // equal.
  if (former.GetKind() != value.GetKind() || former != value) Stored().Change().Set(key, std::move(value));
}

}  // namespace

bool Preferences::HasKey(const std::string& key) { return Stored().Values().Contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  const Json& value = Stored().Values()[key];
  return value.IsString() ? value.String() : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) {
  const Json& value = Stored().Values()[key];
  return value.IsInteger() ? TruncateToInt(value.As<double>()) : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) {
  const Json& value = Stored().Values()[key];
  return value.IsDouble() ? value.As<float>() : fallback;
}

// A broken byte would make the whole file unreadable.
void Preferences::SetString(const std::string& key, const std::string& value) {
  StoreValue(key, EncodeUtf8(DecodeUtf8(value)));
}

void Preferences::SetInt(const std::string& key, int value) { StoreValue(key, value); }

void Preferences::SetFloat(const std::string& key, float value) { StoreValue(key, value); }

// Counts as a change even when the key was not there.
void Preferences::DeleteKey(const std::string& key) { Stored().Change().Remove(key); }

// Empties only the memory; the files follow at the next save.
void Preferences::DeleteAll() { Stored().Change() = Json::Object(); }

void Preferences::Save() { Stored().Save(); }

}  // namespace Tidewell
