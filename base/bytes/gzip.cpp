#include "base/bytes/gzip.h"

#include <zlib.h>

#include <new>

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

constexpr int GzipWindowBits = MAX_WBITS + 16;

std::string Pump(z_stream& stream, std::string_view input, int (*step)(z_stream*, int), int flush, size_t maxSize) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  std::string output;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    Bytef buffer[16384];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = step(&stream, flush);
    if (status != Z_OK && status != Z_STREAM_END) throw FormatError("The gzip data is broken or cut off.");
    output.append(buffer, stream.next_out);
    if (output.size() > maxSize) throw FormatError("The gzip data is too large.");
  }
  return output;
}

void InitDeflate(z_stream& stream, GzipLevel level) {
  if (deflateInit2(&stream, level == GzipLevel::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                   GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
}

}  // namespace

std::string Gzip(std::string_view bytes, GzipLevel level) {
  z_stream stream{};
  InitDeflate(stream, level);
  const ScopeGuard end([&] { deflateEnd(&stream); });
  return Pump(stream, bytes, &deflate, Z_FINISH, SIZE_MAX);
}

struct GzipStream::State {
  z_stream Stream{};
  std::string Output;  // What the open stream has given out so far.
};

GzipStream::GzipStream(GzipLevel level) : _state(std::make_unique<State>()) { InitDeflate(_state->Stream, level); }

GzipStream::~GzipStream() { deflateEnd(&_state->Stream); }

void GzipStream::Append(std::string_view bytes) {
  z_stream& stream = _state->Stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  // Without a flush deflate keeps what it cannot yet code; it leaves no input behind while it has room for output.
  while (stream.avail_in > 0) {
    Bytef buffer[16384];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    if (deflate(&stream, Z_NO_FLUSH) != Z_OK) throw FormatError("The gzip stream could not take more data.");
    _state->Output.append(buffer, stream.next_out);
  }
}

std::string GzipStream::Finished(std::string_view tail) const {
  z_stream copy{};
  if (deflateCopy(&copy, const_cast<z_stream*>(&_state->Stream)) != Z_OK) throw std::bad_alloc();
  const ScopeGuard end([&] { deflateEnd(&copy); });
  return _state->Output + Pump(copy, tail, &deflate, Z_FINISH, SIZE_MAX);
}

std::string Gunzip(std::string_view bytes, size_t maxSize) {
  z_stream stream{};
  inflateInit2(&stream, GzipWindowBits);
  const ScopeGuard end([&] { inflateEnd(&stream); });
  return Pump(stream, bytes, &inflate, Z_NO_FLUSH, maxSize);
}

}  // namespace Tidewell
