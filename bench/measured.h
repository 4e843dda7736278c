#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The timed iterations of a benchmark: `for (auto _ : Measured(state))` in place of the state's own loop, and
// `PauseMeasuring` and `ResumeMeasuring` in place of its `PauseTiming` and `ResumeTiming`. In a run under callgrind
// (`./dev bench --instructions NAME...`) they also count the instructions of those iterations alone, without the set-up
// around them or what runs paused, and report them per iteration as the run's counter "instructions". Only the
// benchmark's own thread is counted, as its clock sees it: a server that answers on a thread of its own is left out.

// Counts from here on, into callgrind's dumps: `dumpFile` is the file that callgrind was told to write, whose dumps
// it numbers `dumpFile`.1, .2, and so on.
void CountInstructions(std::string dumpFile);
bool CountsInstructions();

// How many runs a benchmark of one sample gets, to be judged by their median: one when its instructions are counted,
// which hardly vary, and one in a process that makes one run of it. Asked as the benchmarks are registered, before
// main, and so from what `./dev bench --instructions` or the bench sets in the environment of such a process.
int Repeats(int timed);

void PauseMeasuring(benchmark::State& state);
void ResumeMeasuring(benchmark::State& state);

class Measured {
public:
  explicit Measured(benchmark::State& state) : _state(state) {}

  class Iterator {
  public:
    Iterator(benchmark::State::StateIterator inner, benchmark::State* counted) : _inner(inner), _counted(counted) {}

    auto operator*() const { return *_inner; }
    Iterator& operator++() {
      ++_inner;
      return *this;
    }
    // Compared only with the end, which knows the state that it counts for; the last comparison stops the clock.
    bool operator!=(const Iterator& end) const {
      if (_inner != end._inner) return true;
      if (end._counted) StopCounting(*end._counted);
      return false;
    }

  private:
    static void StopCounting(benchmark::State& state);

    benchmark::State::StateIterator _inner;
    benchmark::State* _counted;
  };

  Iterator begin() { return {_state.begin(), nullptr}; }
  // The state's end starts its clock.
  Iterator end() {
    const auto inner = _state.end();
    if (!CountsInstructions()) return {inner, nullptr};
    StartCounting();
    return {inner, &_state};
  }

private:
  static void StartCounting();

  benchmark::State& _state;
};
