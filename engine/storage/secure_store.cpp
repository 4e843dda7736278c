/*
 * Keeps secrets as one JSON object in a file written for its owner alone. The calls of SecureStore
 * go to the SecretFile module, which reads the file when it is made and rewrites it whole at a
 * change, without waiting for the frame to end.
 */
#include "engine/storage/secure_store.h"

#include "base/bytes/files.h"
#include "base/diagnostics/console.h"
#include "base/json/json.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

class SecretFile final : public EngineModule {
public:
  SecretFile() {
    const auto text = ReadFile(_file);
    auto values = Json::TryParse(text.value_or(""));
    if (values && values->IsObject())
      _values = std::move(*values);
    else if (text)
      Console::Warning("The secure store is damaged, and starts empty.");
  }

  std::string Get(const std::string& key) const {
    const Json* const value = _values.Find(key);
    return value && value->IsString() ? value->String() : std::string();
  }

  void Set(const std::string& key, const std::string& value) {
    // An unchanged value costs no write. Get answers the empty text for a missing key, so deleting
    // one that is not there ends here too.
    if (Get(key) == value) return;
    if (value.empty())
      _values.Remove(key);
    else
      _values.Set(key, value);
    Write();
  }

  void Clear() {
    // The file stays, holding an empty object.
    _values = Json::Object();
    Write();
  }

private:
  void Write() const { WriteFileAtomically(_file, _values.ToText(), FileAccess::OwnerOnly); }

  const std::string _file = Engine::Current().Options().DataFolder + "/secure_store.json";
  Json _values = Json::Object();
};

SecretFile& Secrets() { return Engine::Module<SecretFile>(); }

}  // namespace

std::string SecureStore::Get(const std::string& key) { return Secrets().Get(key); }

void SecureStore::Set(const std::string& key, const std::string& value) { Secrets().Set(key, value); }

void SecureStore::DeleteAll() { Secrets().Clear(); }

}  // namespace Tidewell
