#include "base/bytes/digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

// Each call through the library's built-in descriptions looks the algorithm up anew among its providers, which costs
// many times the digest of a short text; a description that has been fetched once is used as it stands.
const EVP_MD* Fetched(const char* name) {
  const EVP_MD* kind = EVP_MD_fetch(nullptr, name, nullptr);
  if (!kind) throw Error(std::string("The digest is not available: ") + name);
  return kind;
}

std::string HexDigest(std::span<const std::string_view> pieces, const EVP_MD* kind) {
  // A context is kept for each thread: making one anew for each digest costs as much as digesting a short text.
  thread_local const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || !EVP_DigestInit_ex2(context.get(), kind, nullptr)) throw Error("A digest has failed.");
  for (const std::string_view piece : pieces)
    if (!EVP_DigestUpdate(context.get(), piece.data(), piece.size())) throw Error("A digest has failed.");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (!EVP_DigestFinal_ex(context.get(), digest, &length)) throw Error("A digest has failed.");

  constexpr std::string_view digits = "0123456789abcdef";
  std::string hex(2 * length, '0');
  for (unsigned index = 0; index < length; ++index) {
    hex[2 * index] = digits[digest[index] >> 4];
    hex[2 * index + 1] = digits[digest[index] & 15];
  }
  return hex;
}

std::string HexDigest(std::string_view bytes, const EVP_MD* kind) { return HexDigest({&bytes, 1}, kind); }

}  // namespace

std::string Md5Hex(std::string_view bytes) { return Md5Hex({&bytes, 1}); }

std::string Md5Hex(std::span<const std::string_view> pieces) {
  static const EVP_MD* const kind = Fetched("MD5");
  return HexDigest(pieces, kind);
}

std::string Sha256Hex(std::string_view bytes) {
  static const EVP_MD* const kind = Fetched("SHA256");
  return HexDigest(bytes, kind);
}

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace Tidewell
