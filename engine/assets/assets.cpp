/*
 * Loads assets by address and keeps each one until it is unloaded. An address with a registered
 * scheme goes to that scheme's loader; any other is read from a source and handed to a loader by
 * extension, to the stored reader or to the template builder. Links found on the way come back
 * through Resolve, so one load can nest many others, and two sets of addresses under way stop
 * circles. Templates pass through a second cache of nodes already merged with their bases.
 */
#include "engine/assets/assets.h"

#include <map>
#include <set>
#include <unordered_map>

#include "base/async/scope_guard.h"
#include "base/stored/asset.h"
#include "base/text/format.h"
#include "engine/assets/asset_unloading.h"
#include "engine/assets/template_builder.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

// The map is made on first use, so registering from a static initialiser works whatever order the
// .cpp files are initialised in. Its keys are views, so the registered text has to outlive it, as
// a literal does.
template <class Loader>
std::map<std::string_view, Loader>& Loaders() {
  static std::map<std::string_view, Loader> loaders;
  return loaders;
}

template <class Loader>
Loader FindLoader(std::string_view kind) {
  const auto found = Loaders<Loader>().find(kind);
  return found == Loaders<Loader>().end() ? nullptr : found->second;
}

// "emoji:cat" gives "emoji:". Without a colon, npos + 1 wraps to 0 and the scheme is empty.
std::string_view SchemeOf(std::string_view address) { return address.substr(0, address.find(':') + 1); }

// Without a dot the start is clamped to the end of the path, which gives an empty extension.
std::string_view ExtensionOf(std::string_view path) { return path.substr(std::min(path.rfind('.'), path.size())); }

// Runs one step of reading a file, and makes sure that whatever goes wrong names the file.
template <class Step>
auto Reading(const std::string& path, Step step) {
  try {
    return step();
  } catch (const ContentError&) {
    // An error from a nested load passes through as it is, so the outer files do not put their own
    // paths before it.
    throw;
  } catch (const std::exception& error) {
    throw ContentError(Format("{}: {}", path, error.what()));
  }
}

class AssetStore final : public EngineModule, public StoredLinks {
public:
  void Stop() override { Unload(nullptr); }

  bool Exists(const std::string& address) const {
    return FindLoader<Assets::SchemeLoader>(SchemeOf(address)) || SourceOf(address);
  }

  Ref<Object> Load(const std::string& address) {
    // An object that was destroyed while it was still in the store is loaded afresh, and Keep
    // replaces its entry.
    if (const auto found = _loaded.find(address); found != _loaded.end() && Alive(found->second.Value))
      return found->second.Value;
    if (const auto loader = FindLoader<Assets::SchemeLoader>(SchemeOf(address))) {
      const std::string name = address.substr(SchemeOf(address).size());
      return Keep(address, Reading(address, [&] { return loader(name); }));
    }
    const AssetFile file = Read(address);
    return Reading(file.Path, [&] { return LoadFile(address, file); });
  }

  // Of one source, or of all.
  void Unload(const Ref<IAssetSource>& source) {
    // Holds the assets until the erasing is over, so that no object is destroyed while the map is
    // being changed.
    std::vector<Ref<Object>> dying;
    std::erase_if(_loaded, [&](const auto& entry) {
      if (source && entry.second.Source != source) return false;
      dying.push_back(entry.second.Value);
      return true;
    });
    // A merged node does not record which sources its bases came from, so all of them go, even
    // when only one source is unloaded.
    _nodes.clear();
    for (const auto& asset : dying)
      if (const auto object = As<SceneObject>(asset)) object->DestroyImmediate();
  }

  // What only the store holds; an asset that only such assets held goes in a later round.
  size_t UnloadUnused() {
    size_t count = 0;
    for (bool found = true; found;) {
      std::vector<Ref<Object>> dying;
      std::erase_if(_loaded, [&](auto& entry) {
        // A count of 1 is the store's own reference. If A alone holds B, the first round takes A
        // and leaves B at 2; A is freed at the end of that round, the second takes B, and the
        // third finds nothing and ends the loop.
        if (entry.second.Value && entry.second.Value.Shared().use_count() > 1) return false;
        dying.push_back(std::move(entry.second.Value));
        return true;
      });
      found = !dying.empty();
      count += dying.size();
      for (const auto& asset : dying)
        if (const auto object = As<SceneObject>(asset)) object->DestroyImmediate();
    }
    return count;
  }

  // A missing asset is reported here as a plain Error, before Load would throw its ContentError,
  // so that Reading can still put the path of the referring file before it. When no part of a
  // template fits, the template itself is returned.
  Ref<Object> Resolve(const std::string& reference, Fits fits) override {
    RequireAsset(reference);
    const Ref<Object> asset = Load(reference);
    const auto object = As<SceneObject>(asset);
    const Ref<Object> part = object ? TemplateBuilder::PartThatFits(object, fits) : nullptr;
    return part ? part : asset;
  }

  // Without HasText both checks pass everything; CheckReferences switches them on together.
  void CheckAddress(const std::string& address) override {
    if (HasText) RequireAsset(address);
  }

  void CheckTextKey(const std::string& key) override {
    if (HasText && !HasText(key)) throw Error(Format("there is no text for the key \"{}\"", key));
  }

  std::vector<Ref<IAssetSource>> Sources;
  std::function<bool(const std::string&)> HasText;

private:
  struct Entry {
    Ref<Object> Value;
    Ref<IAssetSource> Source;
  };

  Ref<IAssetSource> SourceOf(const std::string& address) const {
    for (auto source = Sources.rbegin(); source != Sources.rend(); ++source)
      if ((*source)->Contains(address)) return *source;
    return nullptr;
  }

  void RequireAsset(const std::string& address) const {
    if (!Exists(address)) throw Error(Format("there is no asset \"{}\"", address));
  }

  AssetFile Read(const std::string& address) const {
    const Ref<IAssetSource> source = SourceOf(address);
    auto file = source ? source->Read(address) : std::nullopt;
    if (!file) throw ContentError(Format("There is no asset \"{}\".", address));
    return std::move(*file);
  }

  // The source is null for an address that no source contains, as is usual with a scheme. Such an
  // entry stays when a single source is unloaded.
  Ref<Object> Keep(const std::string& address, Ref<Object> value) {
    if (const auto asset = As<Asset>(value)) asset->SetAddress(address);
    _loaded[address] = {value, SourceOf(address)};
    return value;
  }

  // An asset enters _loaded only once it is complete, so a link back to it would not find it there
  // and would load it again without end; _loading catches that. Loaders by extension run before
  // this check.
  Ref<Object> LoadFile(const std::string& address, const AssetFile& file) {
    if (const auto loader = FindLoader<Assets::FileLoader>(ExtensionOf(file.Path))) return Keep(address, loader(file));
    if (ExtensionOf(file.Path) != ".json") throw Error("no loader reads this kind of file");

    // Assets hold each other strongly, so a circle would never be freed.
    const auto loading = Enter(_loading, address, "leads back to itself; make one of the links an AssetReference");
    const Json json = Json::Parse(file.Bytes, Json::Syntax::WithComments);
    if (json.Contains("$type")) return Keep(address, LoadStored(json, file.Path, *this));
    return Keep(address, TemplateBuilder::Build(NodeOf(address), file.Path, *this));
  }

  const TemplateNode& NodeOf(const std::string& address) {
    if (const auto found = _nodes.find(address); found != _nodes.end()) return found->second;
    RequireAsset(address);
    const auto expanding = Enter(_expanding, address, "is its own base");
    const AssetFile file = Read(address);
    TemplateNode node = Reading(file.Path, [&] {
      Json json = Json::Parse(file.Bytes, Json::Syntax::WithComments);
      // "Consumables/wheat" is named "wheat" unless the file gives a name.
      if (!json.Contains("name")) json.Set("name", address.substr(address.rfind('/') + 1));
      return TemplateNode::FromText(json, [this](const std::string& base) -> const auto& { return NodeOf(base); });
    });
    // References into an unordered_map survive later insertions. The builder relies on this, as it
    // holds the node while nested loads add more.
    return _nodes.emplace(address, std::move(node)).first->second;
  }

  // The address stays under way for as long as the caller holds the result, so it must be kept in
  // a local. When the insertion fails nothing is added, and the outer entry remains.
  static Subscription Enter(std::set<std::string>& underWay, const std::string& address, std::string_view circle) {
    if (!underWay.insert(address).second) throw Error(Format("\"{}\" {}", address, circle));
    return Subscription::OnEnd([&underWay, address] { underWay.erase(address); });
  }

  std::unordered_map<std::string, Entry> _loaded;
  std::unordered_map<std::string, TemplateNode> _nodes;
  std::set<std::string> _loading;
  // Separate from _loading because loading a template enters its address there first and then
  // here; with one set every template would look like a circle.
  std::set<std::string> _expanding;
};

AssetStore& Store() { return Engine::Module<AssetStore>(); }

}  // namespace

// The first loader for a key stays; a second one is ignored and answers false.
bool Assets::RegisterExtension(std::string_view extension, FileLoader loader) {
  return Loaders<FileLoader>().emplace(extension, loader).second;
}

bool Assets::RegisterScheme(std::string_view scheme, SchemeLoader loader) {
  return Loaders<SchemeLoader>().emplace(scheme, loader).second;
}

void Assets::Mount(Ref<IAssetSource> source) { Store().Sources.push_back(std::move(source)); }

void Assets::Unmount(const Ref<IAssetSource>& source) {
  // Unload takes null to mean every source, so a null must not get that far.
  if (!source) return;
  Store().Unload(source);
  // The copy keeps the compared value steady if the argument refers to an element of Sources,
  // which erasing moves.
  std::erase(Store().Sources, Ref(source));
}

bool Assets::Exists(const std::string& address) { return Store().Exists(address); }

bool Assets::HasScheme(std::string_view address) { return FindLoader<SchemeLoader>(SchemeOf(address)); }

Ref<Object> Assets::Load(const std::string& address) { return Store().Load(address); }

void Assets::UnloadAll() { Store().Unload(nullptr); }

size_t AssetUnloading::UnloadUnused() { return Store().UnloadUnused(); }

StoredLinks& Assets::Links() { return Store(); }

void Assets::CheckReferences(std::function<bool(const std::string&)> hasText) { Store().HasText = std::move(hasText); }

}  // namespace Tidewell
