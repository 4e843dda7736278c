#include "game/network/requests/request_compression.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Tidewell {

namespace {

// What a byte becomes in a form: itself, "+" for a space, or "%" and two hexadecimal digits. The text is padded to
// four bytes, so that each byte is written with one store.
struct FormByte {
  std::array<char, 3> Text;
  uint8_t Length;
};

constexpr std::array<FormByte, 256> FormBytes = [] {
  constexpr std::string_view digits = "0123456789ABCDEF";
  const auto isKept = [](int byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           std::string_view("-_.*").contains(static_cast<char>(byte));
  };
  std::array<FormByte, 256> bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    if (isKept(byte))
      bytes[byte] = {{static_cast<char>(byte)}, 1};
    else if (byte == ' ')
      bytes[byte] = {{'+'}, 1};
    else
      bytes[byte] = {{'%', digits[byte >> 4], digits[byte & 15]}, 3};
  }
  return bytes;
}();

// Room for the form of these texts: each byte can take three, and the last store writes a fourth.
size_t MostFormLength(size_t bytes) { return 3 * bytes + 1; }

// The state's batch of changes is most of a write's form: it is written in one pass into room made once.
char* WriteFormEscaped(char* out, std::string_view text) {
  for (const unsigned char byte : text) {
    std::memcpy(out, &FormBytes[byte], sizeof(FormByte));
    out += FormBytes[byte].Length;
  }
  return out;
}

}  // namespace

std::string RequestCompression::FormEscaped(std::string_view text) {
  std::string form;
  form.resize_and_overwrite(MostFormLength(text.size()),
                            [&](char* out, size_t) { return WriteFormEscaped(out, text) - out; });
  return form;
}

std::string RequestCompression::DictionaryToByteArray(const RequestParameters& parameters) {
  size_t bytes = 0;
  for (const auto& [key, value] : parameters) bytes += key.size() + (value ? value->size() : 0) + 2;

  std::string form;
  form.resize_and_overwrite(MostFormLength(bytes), [&](char* const begin, size_t) {
    char* out = begin;
    for (const auto& [key, value] : parameters) {
      if (out != begin) *out++ = '&';
      out = WriteFormEscaped(out, key);
      *out++ = '=';
      if (value) out = WriteFormEscaped(out, *value);
    }
    return out - begin;
  });
  return form;
}

}  // namespace Tidewell
