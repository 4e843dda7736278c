/*
 * Packs and unpacks gzip data with zlib, whole or from pieces. Gzip and Gunzip set up a stream and
 * let Pump drive it to its end. DeflatePiece leaves its run of blocks open and keeps the checksum
 * and length of the plain bytes, from which GzipJoined builds one stream without compressing or
 * reading the text again.
 */
#include "base/bytes/gzip.h"

#include <zlib.h>

#include <new>

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

// Adding 16 makes zlib write and expect a gzip header and trailer instead of its own.
constexpr int GzipWindowBits = MAX_WBITS + 16;

std::string Pump(z_stream& stream, std::string_view input, int (*step)(z_stream*, int), int flush, size_t maxSize) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  std::string output;
  // Only the stream's own end stops the loop. Input that is cut off leaves the step without
  // progress, which zlib answers with Z_BUF_ERROR, and that throws.
  for (int status = Z_OK; status != Z_STREAM_END;) {
    Bytef buffer[16384];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = step(&stream, flush);
    if (status != Z_OK && status != Z_STREAM_END) throw FormatError("The gzip data is broken or cut off.");
    output.append(buffer, stream.next_out);
    // Checked after each round, so output passes the limit by one buffer at most before this
    // throws.
    if (output.size() > maxSize) throw FormatError("The gzip data is too large.");
  }
  return output;
}

void InitDeflate(z_stream& stream, GzipLevel level, int windowBits = GzipWindowBits) {
  if (deflateInit2(&stream, level == GzipLevel::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits,
                   8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
}

}  // namespace

std::string Gzip(std::string_view bytes, GzipLevel level) {
  z_stream stream{};
  InitDeflate(stream, level);
  const ScopeGuard end([&] { deflateEnd(&stream); });
  return Pump(stream, bytes, &deflate, Z_FINISH, SIZE_MAX);
}

GzipPiece DeflatePiece(std::string_view bytes, GzipLevel level) {
  z_stream stream{};
  // Raw deflate, ended by a sync flush: byte-aligned, not the last block, and referring to nothing before it.
  InitDeflate(stream, level, -MAX_WBITS);
  const ScopeGuard end([&] { deflateEnd(&stream); });
  GzipPiece piece;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  do {
    Bytef buffer[16384];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    const int status = deflate(&stream, Z_SYNC_FLUSH);
    // A flush that filled the buffer exactly has nothing more to give the next time.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    if (status != Z_OK) throw FormatError("The data could not be compressed.");
    piece.Deflated.append(buffer, stream.next_out);
  } while (stream.avail_out == 0 || stream.avail_in > 0);
  piece.Crc =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  piece.Size = bytes.size();
  return piece;
}

std::string GzipJoined(const std::vector<const GzipPiece*>& pieces) {
  // Ten bytes of header and eight of trailer; the last block's two are added below. Without pieces
  // the result is 20 bytes, a whole stream of empty text.
  size_t total = 18;
  for (const GzipPiece* piece : pieces) total += piece->Deflated.size();
  std::string output = {'\x1f', '\x8b', '\x08', 0, 0, 0, 0, 0, 0, '\x03'};
  output.reserve(total + 2);
  uLong crc = crc32(0, nullptr, 0);
  size_t size = 0;
  for (const GzipPiece* piece : pieces) {
    output += piece->Deflated;
    // Needs only the two checksums and the length of the later part, and depends on their order,
    // so it must follow the order of the bodies.
    crc = crc32_combine(crc, piece->Crc, static_cast<z_off_t>(piece->Size));
    size += piece->Size;
  }
  output += {'\x03', '\x00'};  // An empty last block.
  // Both words go out lowest byte first: 0x01020304 becomes 04 03 02 01. The cast keeps the size
  // modulo 2^32, as gzip defines it.
  for (const uint32_t word : {static_cast<uint32_t>(crc), static_cast<uint32_t>(size)})
    for (int shift = 0; shift < 32; shift += 8) output += static_cast<char>((word >> shift) & 0xff);
  return output;
}

std::string Gunzip(std::string_view bytes, size_t maxSize) {
  z_stream stream{};
  inflateInit2(&stream, GzipWindowBits);
  const ScopeGuard end([&] { inflateEnd(&stream); });
  return Pump(stream, bytes, &inflate, Z_NO_FLUSH, maxSize);
}

}  // namespace Tidewell
