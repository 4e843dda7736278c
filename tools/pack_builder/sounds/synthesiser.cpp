/*
 * Turns a sound's JSON description into the bytes of a 16-bit mono WAV file. Each entry of
 * "voices" becomes a Voice, which takes its settings from the JSON and then adds its notes onto
 * one buffer that the voices share and lengthen as needed. If a loop length is given, the finished
 * buffer is folded onto itself before it is written out. A field, time or note that is not
 * understood ends in a FormatError.
 */
#include "tools/pack_builder/sounds/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/diagnostics/errors.h"
#include "base/math/random.h"
#include "base/text/text.h"

namespace Tidewell {

namespace {

constexpr int SampleRate = 22050;
constexpr double LongestSound = 120;
constexpr double Turn = 2 * std::numbers::pi;

enum class Wave { Sine, Triangle, Bell, Noise };
ENUM_NAMES(Wave, Sine, Triangle, Bell, Noise);

// A misspelt field would otherwise silently leave the default in force.
void RefuseUnknownMembers(const Json& object, std::initializer_list<std::string_view> known) {
  for (const auto& [name, value] : object.Members())
    if (std::ranges::count(known, name) == 0) throw FormatError("Unknown field " + name);
}

size_t SamplesIn(double seconds) {
  // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
  // cast below drops the fraction: 0.004 s is 88.2 samples and gives 88.
  if (!(seconds >= 0 && seconds <= LongestSound)) throw FormatError("A time is negative or too long.");
  return static_cast<size_t>(seconds * SampleRate);
}

// "A4" is 440 Hz; "F#5" is a sharp.
double FrequencyOf(std::string_view note) {
  // The position in the text is the number of semitones above C, with dashes holding the places of
  // the sharps: A is at 9.
  const size_t semitone = std::string_view("C-D-EF-G-A-B").find(note.at(0));
  const bool isSharp = note.contains('#');
  const auto octave = ParseInteger(note.substr(isSharp ? 2 : 1));
  if (semitone == std::string_view::npos || note.at(0) == '-' || !octave || *octave < 0 || *octave > 8)
    throw FormatError("Unknown note " + std::string(note));
  // F#5 has semitone 5 + 1 and octave 5, so it is 440 * 2^(1 - 3/12), about 740 Hz.
  return 440 * std::exp2(static_cast<double>(*octave) - 4 + (static_cast<double>(semitone + isSharp) - 9) / 12);
}

// One instrument and the notes that it plays.
class Voice {
public:
  explicit Voice(const Json& json)
      : _wave(json.Get("wave", Wave::Sine)),
        _notes(json["notes"].String()),
        _start(json.Get("start", 0.0)),
        _step(json.Get("step", 0.1)),
        _attack(SamplesIn(json.Get("attack", 0.004))),
        _decay(SamplesIn(json.Get("decay", 0.2))),
        _slide(json.Get("slide", 0.0)),
        _volume(json.Get("volume", 0.3)) {
    RefuseUnknownMembers(json, {"wave", "notes", "start", "step", "attack", "decay", "slide", "volume"});
  }

  // A "." is a rest and takes up a beat, while "|" only divides the text and takes none. With a
  // step of 0.1, "A4 . | C5" starts C5 0.2 s after the voice's start.
  void MixInto(std::vector<double>& samples) {
    int beat = 0;
    for (const std::string& note : Split(_notes, " ")) {
      if (note.empty() || note == "|") continue;
      if (note != ".") MixNote(samples, SamplesIn(_start + _step * beat), FrequencyOf(note));
      ++beat;
    }
  }

private:
  void MixNote(std::vector<double>& samples, size_t first, double frequency) {
    const size_t count = _attack + _decay;
    // Only ever grows, so a short voice does not cut off the tail of a longer one mixed before it.
    samples.resize(std::max(samples.size(), first + count));
    // The factor for one sample; after `count` of them the pitch has moved by _slide semitones, so
    // 12 ends an octave higher.
    const double glide = std::exp2(_slide / 12 / static_cast<double>(count));
    double turnsPerSample = frequency / SampleRate;
    double phase = 0;
    for (size_t i = 0; i < count; ++i, phase += turnsPerSample, turnsPerSample *= glide) {
      const double loudness = Envelope(i);
      samples[first + i] += _volume * loudness * Oscillate(phase, turnsPerSample, loudness);
    }
  }

  // From silence back to silence, so that no note clicks.
  double Envelope(size_t sample) const {
    // Neither division meets a zero: with no attack this line is never taken, and with no decay
    // every sample of the note is below _attack.
    if (sample < _attack) return static_cast<double>(sample) / static_cast<double>(_attack);
    const double left = 1 - static_cast<double>(sample - _attack) / static_cast<double>(_decay);
    return left * left * left;
  }

  double Oscillate(double phase, double turnsPerSample, double loudness) {
    switch (_wave) {
      case Wave::Sine:
        return std::sin(Turn * phase);
      case Wave::Triangle:
        // Goes from -1 at a whole phase through 0 at a quarter to 1 at a half.
        return 4 * std::abs(phase - std::round(phase)) - 1;
      case Wave::Bell:
        // The overtone, two octaves up, is scaled by the loudness once more than the base tone, so
        // it fades sooner.
        return 0.8 * std::sin(Turn * phase) + 0.2 * loudness * std::sin(4 * Turn * phase);
      case Wave::Noise:
        // The note's pitch sets how bright the noise is; from about 3509 Hz up nothing is muffled.
        return MuffledNoise(std::min(1.0, Turn * turnsPerSample));
    }
    return 0;
  }

  // About as loud however much of it is let through.
  double MuffledNoise(double openness) {
    // Moves a part of the way towards a new random value, which smooths the noise; at an openness
    // of 1 it is that value.
    _noise += openness * (2 * _random.NextDouble() - 1 - _noise);
    return _noise / std::sqrt(openness);
  }

  Wave _wave;
  std::string _notes;
  double _start;
  double _step;
  size_t _attack;
  size_t _decay;
  double _slide;
  double _volume;
  // A fixed seed for each voice keeps the output repeatable.
  Random _random{1};
  double _noise = 0;
};

// What rings on past the end is heard at the start, so that the loop has no seam.
std::vector<double> WrappedAround(const std::vector<double>& samples, size_t length) {
  std::vector<double> loop(length);
  for (size_t i = 0; i < samples.size(); ++i) loop[i % length] += samples[i];
  return loop;
}

std::string MonoWavFile(const std::vector<double>& samples) {
  std::string file;
  const auto put = [&](uint32_t number, int bytes) {
    // Lowest byte first, as WAV wants it. A negative sample wraps round as unsigned, and its low
    // two bytes are its two's complement form.
    for (int i = 0; i < bytes; ++i) file += static_cast<char>(number >> 8 * i);
  };
  constexpr uint32_t PlainSamples = 1, Channels = 1, SampleBytes = 2, FormatBytes = 16, HeaderBytes = 36;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * SampleBytes);

  file += "RIFF";
  put(HeaderBytes + dataBytes, 4);
  file += "WAVEfmt ";
  put(FormatBytes, 4);
  put(PlainSamples, 2);
  put(Channels, 2);
  put(SampleRate, 4);
  put(SampleRate * SampleBytes, 4);
  put(SampleBytes, 2);
  put(SampleBytes * 8, 2);
  file += "data";
  put(dataBytes, 4);
  // Voices add up and can pass 1, so the sum is clamped before it is scaled to 16 bits.
  for (const double sample : samples) put(std::lround(std::clamp(sample, -1.0, 1.0) * INT16_MAX), SampleBytes);
  return file;
}

}  // namespace

std::string SynthesiseSound(const Json& description) {
  RefuseUnknownMembers(description, {"voices", "loop"});
  std::vector<double> samples;
  for (const Json& voice : description["voices"].Items()) Voice(voice).MixInto(samples);
  if (samples.empty()) throw FormatError("The sound has no notes.");

  const size_t loopLength = SamplesIn(description.Get("loop", 0.0));
  return MonoWavFile(loopLength > 0 ? WrappedAround(samples, loopLength) : samples);
}

}  // namespace Tidewell
