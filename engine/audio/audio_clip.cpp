/*
 * Reads just enough of a WAV file to learn how long it plays, and registers a loader for ".wav"
 * assets. The constructor keeps the whole file and takes its length from two chunks, so a damaged
 * file fails as it loads.
 */
#include "engine/audio/audio_clip.h"

#include "base/diagnostics/errors.h"
#include "engine/assets/assets.h"

namespace Tidewell {

namespace {

uint32_t NumberAt(std::string_view bytes, size_t offset) {
  if (offset + 4 > bytes.size()) throw FormatError("The WAV file is cut off.");
  uint32_t number = 0;
  for (size_t i = 4; i-- > 0;) number = number << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return number;
}

// Chunks follow the 12-byte header, each with a 4-byte name, a 4-byte size and a body padded to an
// even length. A missing chunk ends the loop too: NumberAt throws past the end of the file.
std::string_view WavChunk(std::string_view file, std::string_view name) {
  for (size_t offset = 12;;) {
    const size_t size = NumberAt(file, offset + 4);
    if (size > file.size() - offset - 8) throw FormatError("The WAV file is cut off.");
    if (file.substr(offset, 4) == name) return file.substr(offset + 8, size);
    offset += 8 + size + size % 2;
  }
}

float WavLength(std::string_view file) {
  if (file.size() < 12 || !file.starts_with("RIFF") || file.substr(8, 4) != "WAVE")
    throw FormatError("This is no WAV file.");
  // Byte 8 of the format chunk holds the bytes per second: 176400 bytes of data at 88200 last 2
  // seconds.
  const uint32_t bytesPerSecond = NumberAt(WavChunk(file, "fmt "), 8);
  const size_t bytes = WavChunk(file, "data").size();
  if (bytesPerSecond == 0 || bytes == 0) throw FormatError("The WAV file has no samples.");
  return static_cast<float>(bytes) / static_cast<float>(bytesPerSecond);
}

[[maybe_unused]] const bool isWavRegistered =
    Assets::RegisterExtension(".wav", [](const AssetFile& file) -> Ref<Object> { return New<AudioClip>(file.Bytes); });

}  // namespace

// _wavFile is declared before _length and so is filled before its length is read.
AudioClip::AudioClip(std::string wavFile) : _wavFile(std::move(wavFile)), _length(WavLength(_wavFile)) {}

}  // namespace Tidewell
