#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Tidewell {

enum class GzipLevel { Default, Fastest };

std::string Gzip(std::string_view bytes, GzipLevel level = GzipLevel::Default);

// A gzip stream that grows: text is added at the end, and a finished copy can be taken at any point without
// closing it, so a long text that only grows is compressed once, piece by piece.
class GzipStream {
public:
  explicit GzipStream(GzipLevel level = GzipLevel::Default);
  ~GzipStream();
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  void Append(std::string_view bytes);

  // The whole stream as if `tail` were added and the stream closed; the stream itself stays open, without the tail.
  std::string Finished(std::string_view tail) const;

private:
  struct State;
  std::unique_ptr<State> _state;
};

// Broken or cut-off input, and output beyond `maxSize`, is a FormatError.
std::string Gunzip(std::string_view bytes, size_t maxSize = 256 << 20);

}  // namespace Tidewell
