/*
 * Brings one catalogue up to date in the data folder and parses it from there. Load fixes the
 * versioned name that the later steps rely on, seeds the folder from the build when no hash is
 * stored, tries the server, and then reads whatever copy is in place. Built-in and remote copies
 * both go through Store, so the final read has a single source. Files in the data folder go by the
 * name without a version, while the build and the server are asked for the name with it.
 * CatalogsUtility has to be initialised before Load runs.
 */
#include "game/services/content/catalogs/catalog_loader.h"

#include <cstdio>

#include "base/async/scope_guard.h"
#include "base/bytes/files.h"
#include "base/bytes/zip_utility.h"
#include "base/text/format.h"
#include "engine/content/built_in_content.h"
#include "engine/loop/engine.h"
#include "game/core/files/data_folders.h"
#include "game/core/files/file_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/version/versioning_data.h"
#include "game/network/network_utility.h"
#include "game/services/content/catalogs/catalog_initialization.h"

namespace Tidewell {
namespace {

void LogCatalogStep(const std::string& step) { Log::Info("[LoadOrUpdateCatalogStatic] " + step); }

}  // namespace

CatalogTask CatalogLoader::Load() {
  // If GetCatalogName gives shared_12 for the id shared, this is catalog_shared_12, while _name
  // stays catalog_shared.
  _nameWithVersion = "catalog_" + CatalogsUtility::GetVersioningData()->GetCatalogName(_catalogId);
  // The name goes into file names and URLs below, so it is checked before either is built. A
  // refusal ends Load; there is no fallback to a stored copy.
  if (!IsSafeFileName(_nameWithVersion)) throw FormatError("A catalogue's id or version cannot be part of a file name");
  LogCatalogStep("Catalog name with version: " + _nameWithVersion);

  // The hash file alone stands for a stored copy. LoadLocalCatalog deletes it when reading fails,
  // which makes the next load seed again.
  if (!PersistentDataUtility::Exists(GetCatalogHashPath(_name))) SeedFromBuiltIn();
  co_await TryUpdateLocalCatalog();
  const auto catalog = LoadLocalCatalog();
  Log::Info("LoadLocalCatalog success : " + _name);
  co_return catalog;
}

void CatalogLoader::SeedFromBuiltIn() const {
  LogCatalogStep("Not found persistent catalog: " + _name + ". Trying to find builtin...");
  const auto files = TryLoadBuiltInCatalog();
  if (!files) return LogCatalogStep("Builtin catalog: " + _name + " not exist.");
  LogCatalogStep("Writing builtin catalog to persistent location: " + _name);
  Store(*files);
}

// The handler covers the whole body, so an Error while reading or unpacking ends as nullopt and
// Load goes on to the server.
auto CatalogLoader::TryLoadBuiltInCatalog() const -> std::optional<CatalogFiles> try {
  if (!FileUtility::Exists(BuiltInContent::PathOf(_nameWithVersion + ".hash"))) return std::nullopt;
  Log::Info("[TryLoadBuiltInCatalog] Try Loading builtin catalog: " + _nameWithVersion);
  const std::string archive = FileUtility::LoadStreamingAssetData(_nameWithVersion + ".zip");
  const CatalogFiles files{FileUtility::LoadStreamingAssetData(_nameWithVersion + ".hash"),
                           ZipUtility::Unpack(_nameWithVersion + ".json", archive)};
  // A hash without its document, or the reverse, counts as no built-in copy, and SeedFromBuiltIn
  // then stores nothing.
  return files.Hash.empty() || files.Document.empty() ? std::nullopt : std::optional(files);
} catch (const Error& error) {
  Log::Exception(error);
  return std::nullopt;
}

Task<> CatalogLoader::TryUpdateLocalCatalog() {
  const CatalogInitializationData settings = CatalogsUtility::GetCatalogInitializationData().value();
  LogCatalogStep("buildTarget: " + settings.BuildTarget + " catalogName: " + _nameWithVersion);
  // The random number makes it unlikely that a cache on the way already holds an answer for this
  // URL. It is drawn once for each update, so every attempt asks for the same URL.
  const std::string hashUrl = Format("{0}.hash?r={1}", settings.NonCdnFolder() + "/" + _nameWithVersion,
                                     Engine::Current().GetRandom().Range(0, INT32_MAX));
  LogCatalogStep("Remote catalog HashPath: " + hashUrl);

  // Taken before the first wait, so that the check after it concerns the session in which the
  // update began.
  const CancellationToken token = Session::Token();
  try {
    const auto fetched =
        co_await TaskUtility::Execute<std::string>([hashUrl](CancellationToken) { return LoadCatalogHash(hashUrl); },
                                                   REQUEST_RETRIES_COUNT, REQUEST_RETRY_TIMEOUT, token);
    token.ThrowIfCancelled();
    // A missing value becomes an empty hash. With a copy already stored, CompareCatalogs throws on
    // it, and that copy stays in use.
    const std::string hash = fetched.value_or("");
    if (CompareCatalogs(hash)) co_return;
    const std::string document = co_await LoadRemoteCatalog(settings.ServerFolder() + "/" + _nameWithVersion, hash);
    // Reached only once the archive has been downloaded, unpacked and parsed, so a failure before
    // this point leaves the stored pair as it was.
    Store({hash, document});
  } catch (const CancelledError&) {
    // Cancellation has to end Load. Handled as a server failure, it would go on to read the local
    // copy.
    throw;
  } catch (const std::exception& error) {
    Log::Error(Format("Remote catalog path: {0}. Exception: {1}", settings.ServerBase(), error.what()), LogTag::Assets);
  }
  Log::Info("[TryUpdateLocalCatalog] End " + _name);
}

Task<std::string> CatalogLoader::LoadCatalogHash(std::string hashUrl) {
  try {
    const auto hash = co_await NetworkUtility::ReadBytesAsync(hashUrl, false);
    if (!hash) throw Error("Can't load hash file '" + hashUrl + "'!");
    LogCatalogStep("Remote catalog Hash: " + *hash);
    co_return *hash;
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(Format("[{0}] Remote catalog HashFile '{1}' couldn't be loaded and read! Will be used builtin catalog. "
                      "Exception: {2}",
                      "LoadOrUpdateCatalogStatic", hashUrl, error.what()),
               LogTag::Assets);
    // Passed on, because a normal return would count as a hash that was read.
    throw;
  }
}

// True means that the stored hash equals the server's exactly and no download is needed. The
// stored document itself is not looked at here.
bool CatalogLoader::CompareCatalogs(const std::string& remoteHash) const {
  const std::string path = GetCatalogHashPath(_name);
  if (!PersistentDataUtility::Exists(path)) {
    LogCatalogStep("CatalogHashPath: " + path + " not exist.");
    return false;
  }
  const std::string storedHash = PersistentDataUtility::ReadBytes(path);
  Log::Info("[Content] Persistent catalog hash: " + storedHash);
  if (remoteHash.empty()) throw Error("The server's hash is not known");
  if (storedHash != remoteHash) return false;
  Log::Info("[Content] CompareHash(persistent, remote) true: " + path);
  return true;
}

Task<std::string> CatalogLoader::LoadRemoteCatalog(std::string remotePath, std::string remoteHash) {
  // With the hash in the query, a new catalogue gets a new URL, so an archive cached under the
  // former hash is not taken for it.
  const std::string url = remotePath + ".zip?h=" + remoteHash;
  const auto archive = co_await NetworkUtility::ReadBytesAsync(url, false);
  if (!archive) throw Error("Can't load catalog zip file '" + url + "'!");
  const std::string document = ZipUtility::Unpack(_nameWithVersion + ".json", *archive);

  // What cannot be read, an archive without the entry included, must not replace a catalogue that works.
  ContentCatalogData::Parse(document);
  Log::Info(Format("[{0}] unzip catalog: {1} {2}", "LoadRemoteCatalog", document.size(), _nameWithVersion));
  co_return document;
}

// The hash goes last, so that an update which is cut short is made again.
void CatalogLoader::Store(const CatalogFiles& files) const {
  PersistentDataUtility::WriteBytes(GetCatalogPath(_name), files.Document);
  PersistentDataUtility::WriteBytes(GetCatalogHashPath(_name), files.Hash);
}

Ref<ContentCatalogData> CatalogLoader::LoadLocalCatalog() const {
  Log::Info("LoadLocalCatalog : " + GetCatalogPath(_name));

  // With its hash still there, a spoilt catalogue would pass for up to date at every start.
  ScopeGuard dropHash([&] { std::remove(PersistentDataUtility::GetPath(GetCatalogHashPath(_name)).c_str()); });
  const auto catalog = ContentCatalogData::Parse(PersistentDataUtility::ReadBytes(GetCatalogPath(_name)));
  dropHash.Dismiss();
  return catalog;
}

}  // namespace Tidewell
