/*
 * Turns the bytes of a Flash shared object into named values and finds them by name. Parse() hands
 * the whole file to an SOReader, reads the header once to learn where the content ends, then takes
 * pairs until that point. The number and string readers all draw their bytes through ReadString(),
 * which checks the bounds and moves the cursor. Strings are collected on the way because later
 * ones may refer to them by index, so pairs must be read in file order.
 */
#include "game/profile/legacy_storage/shared_object.h"

#include <bit>
#include <optional>

#include "base/diagnostics/errors.h"
#include "game/core/files/file_utility.h"

namespace Tidewell {
namespace {

// A cursor over the big-endian bytes of one file, with the strings that the file has spelled out so far.
class SOReader {
public:
  explicit SOReader(std::string data) : _data(std::move(data)) {}

  bool HasMore() const { return _position < _end; }

  void ReadHeader() {
    Read16();
    _end = size_t{Read32()} + _position;
    ReadString(10);  // The signature, the format and four reserved bytes.
    ReadString(Read16());
    Read32();
  }

  SOValue ReadPair() {
    const auto name = ReadTableString();
    if (!name) throw FormatError("A name refers to a string that has not been given");
    SOValue value{.key = *name, .type = Read8()};
    switch (value.type) {
      case SOTypes::TYPE_NULL:
      case SOTypes::TYPE_BOOL_FALSE:
        break;
      case SOTypes::TYPE_BOOL_TRUE:
        value.bool_val = true;
        break;
      case SOTypes::TYPE_INT:
        value.int_val = ReadCompressedInt();
        break;
      case SOTypes::TYPE_DOUBLE:
        value.double_val = ReadDouble();
        break;
      case SOTypes::TYPE_STRING:
        // A bad reference gives an empty text here, whereas a bad name above ends the parse.
        value.string_val = ReadTableString().value_or("");
        break;
      default:
        SkipToPadByte();
    }
    // Takes the byte that closes a pair; the last pair may lack it.
    if (HasMore()) Read8();
    return value;
  }

private:
  std::string ReadString(size_t length) {
    // Subtracting cannot wrap, as _position never passes the size, while adding a huge length to
    // _position could.
    if (length > _data.size() - _position) throw FormatError("The file ends in the middle of a value");
    _position += length;
    return _data.substr(_position - length, length);
  }

  uint64_t ReadNumber(size_t length) {
    uint64_t number = 0;
    // Without the cast a signed char of 0x80 or more would set all the higher bits.
    for (const char byte : ReadString(length)) number = number << 8 | static_cast<uint8_t>(byte);
    return number;
  }

  uint8_t Read8() { return static_cast<uint8_t>(ReadNumber(1)); }
  uint16_t Read16() { return static_cast<uint16_t>(ReadNumber(2)); }
  uint32_t Read32() { return static_cast<uint32_t>(ReadNumber(4)); }
  double ReadDouble() { return std::bit_cast<double>(ReadNumber(8)); }

  // 29 bits in two's complement: seven from each of three bytes, and all eight of a fourth.
  int32_t ReadCompressedInt() {
    int32_t number = 0;
    for (int count = 0; count < 3; ++count) {
      const uint8_t byte = Read8();
      number = number << 7 | (byte & 0x7F);
      if (byte < 0x80) return number;
    }
    number = number << 8 | Read8();
    // Four bytes of 0xFF give 2^29 - 1, which becomes -1.
    return number >= 1 << 28 ? number - (1 << 29) : number;
  }

  // Spelled out when the lowest bit of its header is set, else an index of an earlier one.
  std::optional<std::string> ReadTableString() {
    const int32_t header = ReadCompressedInt();
    const auto number = static_cast<size_t>(header >> 1);
    // A header of 2 means the string at index 1; a header of 11 means that five bytes of text
    // follow.
    if ((header & 1) == 0) return number < _strings.size() ? std::optional(_strings[number]) : std::nullopt;
    std::string text = ReadString(number);
    // Empty strings take no index; storing them would shift every later reference.
    if (!text.empty()) _strings.push_back(text);
    return text;
  }

  void SkipToPadByte() {
    while (HasMore()) {
      if (Read8() != 0) continue;
      // Steps back so that ReadPair() still finds the zero as its closing byte.
      --_position;
      return;
    }
  }

  std::string _data;
  size_t _end = 0;
  size_t _position = 0;
  std::vector<std::string> _strings;
};

}  // namespace

SOValue SharedObject::Get(std::string_view keyword) const {
  for (const SOValue& value : values)
    if (value.key == keyword) return value;
  return {};
}

SharedObject SharedObjectParser::Parse(const std::string& fileName, SharedObject object) {
  if (!FileUtility::Exists(fileName)) return object;
  SOReader reader(FileUtility::ReadBytes(fileName));
  reader.ReadHeader();
  while (reader.HasMore()) object.values.push_back(reader.ReadPair());
  return object;
}

}  // namespace Tidewell
