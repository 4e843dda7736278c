#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/stored/stored_reader.h"
#include "engine/assets/asset_source.h"

namespace Tidewell {

// Turns the files of the mounted sources into objects, once for each address. A JSON file with a "$type" is a stored
// object, any other JSON file is a template, and other kinds of file have loaders of their own.
class Assets {
public:
  using FileLoader = Ref<Object> (*)(const AssetFile& file);
  using SchemeLoader = Ref<Object> (*)(std::string_view name);

  // For the static initialiser of the .cpp that owns the kind: ".svg" for files, "emoji:" for addresses that need none.
  static bool RegisterExtension(std::string_view extension, FileLoader loader);
  static bool RegisterScheme(std::string_view scheme, SchemeLoader loader);

  // A later source wins over an earlier one. Unmounting forgets what was loaded from it and destroys its templates.
  static void Mount(Ref<IAssetSource> source);
  static void Unmount(const Ref<IAssetSource>& source);

  static bool Exists(const std::string& address);

  // Whether the address belongs to a scheme, and so needs no file.
  static bool HasScheme(std::string_view address);

  // Loads at once, with all that the asset holds by `Ref`. A missing or broken asset is a ContentError.
  static Ref<Object> Load(const std::string& address);

  template <class T>
  static Ref<T> Load(const std::string& address) {
    return Cast<T>(Load(address));
  }

  // Forgets all that is loaded and destroys the templates; the sources stay.
  static void UnloadAll();

  // How stored objects reach other assets. Where a field wants a component, a template gives its root's.
  static StoredLinks& Links();

  // For the content check: from now on, an AssetReference to nothing and a TextKey without a text fail the load.
  static void CheckReferences(std::function<bool(const std::string&)> hasText);
};

}  // namespace Tidewell
