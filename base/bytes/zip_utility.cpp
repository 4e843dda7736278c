/*
 * Makes and reads zip archives in memory with libzip. Pack writes one entry through an archive
 * into a source that it then reads back, and Unpack finds an entry by name. Sources are counted by
 * reference: where libzip takes one over, a further count is added, so that the local owner and
 * the archive each give up their own.
 */
#include "base/bytes/zip_utility.h"

#include <zip.h>

#include <memory>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

using ZipSource = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

void CheckZip(bool isSound) {
  if (!isSound) throw FormatError("The zip archive is damaged or too large.");
}

// The 0 leaves the bytes with the caller, uncopied, so they must outlive all use of the source.
ZipSource SourceOver(std::string_view bytes) {
  ZipSource source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free);
  CheckZip(source != nullptr);
  return source;
}

ZipArchive OpenArchive(const ZipSource& source, int flags) {
  ZipArchive archive(zip_open_from_source(source.get(), flags, nullptr), &zip_discard);
  CheckZip(archive != nullptr);
  zip_source_keep(source.get());  // The archive frees it too.
  return archive;
}

template <class Stream>
std::string ReadToEnd(Stream* stream, zip_int64_t (*read)(Stream*, void*, zip_uint64_t), size_t maxSize) {
  std::string bytes;
  char buffer[16384];
  while (const zip_int64_t length = read(stream, buffer, sizeof buffer)) {
    // A failed read is negative, so the sign is tested before the sum, and the limit before the
    // bytes are kept.
    CheckZip(length > 0 && bytes.size() + length <= maxSize);
    bytes.append(buffer, length);
  }
  return bytes;
}

}  // namespace

std::string ZipUtility::Pack(const std::string& entryName, std::string_view bytes, Kept kept) {
  const ZipSource output = SourceOver({});
  ZipArchive archive = OpenArchive(output, ZIP_TRUNCATE);
  const ZipSource content = SourceOver(bytes);
  CheckZip(zip_file_add(archive.get(), entryName.c_str(), content.get(), ZIP_FL_ENC_UTF_8) == 0);
  zip_source_keep(content.get());
  const bool isStored = kept == Kept::Stored;
  // Closing is what reads `content` and fills `output`. If it fails, the archive still exists and
  // its owner discards it, so it is released only afterwards.
  CheckZip(zip_set_file_compression(archive.get(), 0, isStored ? ZIP_CM_STORE : ZIP_CM_BZIP2, isStored ? 0 : 9) == 0 &&
           zip_close(archive.get()) == 0);
  std::ignore = archive.release();  // Closing has freed it.

  CheckZip(zip_source_open(output.get()) == 0);
  return ReadToEnd(output.get(), &zip_source_read, SIZE_MAX);
}

std::string ZipUtility::Unpack(const std::string& entryName, std::string_view archive, size_t maxSize) {
  CheckZip(!archive.empty());
  // The temporary source is given up at the end of this statement; the archive's own count keeps
  // it alive.
  const ZipArchive opened = OpenArchive(SourceOver(archive), ZIP_RDONLY);
  const zip_int64_t index = zip_name_locate(opened.get(), entryName.c_str(), 0);
  // A missing entry gives the same empty text as an entry without bytes.
  if (index < 0) return {};
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(opened.get(), index, 0), &zip_fclose);
  CheckZip(entry != nullptr);
  return ReadToEnd(entry.get(), &zip_fread, maxSize);
}

}  // namespace Tidewell
