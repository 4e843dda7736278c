#include "base/bytes/digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

std::string HexDigest(std::string_view bytes, const EVP_MD* kind) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr)) throw Error("A digest has failed.");

  constexpr std::string_view digits = "0123456789abcdef";
  std::string hex;
  for (unsigned index = 0; index < length; ++index) hex += {digits[digest[index] >> 4], digits[digest[index] & 15]};
  return hex;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) { return HexDigest(bytes, EVP_md5()); }

std::string Sha1Hex(std::string_view bytes) { return HexDigest(bytes, EVP_sha1()); }

std::string Sha256Hex(std::string_view bytes) { return HexDigest(bytes, EVP_sha256()); }

uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace Tidewell
