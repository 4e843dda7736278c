#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

class Context;
class ServiceLocator;

// One run of the game, from loading to tear-down, and the one way to its services and providers.
class Session {
public:
  // The addresses of the built-in assets that every session starts from.
  struct Resources {
    std::string PathToLogSettings;
    std::string PathToLaunchGameProcesses;
    std::string PathToReleaseGameProcesses;
  };

  static void SetBasicResources(Resources resources);

  // Releases the session that runs, then builds a new one and runs its launch list. Asked for again while the release
  // is under way, it does nothing.
  static Task<> Create();

  // Releases the session here and now, for the end of the program.
  static void Shutdown();

  // Cancelled when the session is released.
  static CancellationToken Token();

  // Reports the loading once the connection, the device and the clock run; started, not awaited, by Create.
  static Task<> StartGameLoadingAnalytics();
  // Sends the loading's end, when it is still reported, and publishes that the game has launched.
  static void StopGameLoadingAnalytics(double launchMilliseconds);

  // Counts the sessions begun and ended, so that what was found in one is not taken for another's.
  static uint64_t Generation();
  // Moves on whenever a logic provider comes or goes, in this session or between sessions.
  static uint64_t ProvidersVersion();

  static Ref<Context> GetContext();
  static void SetContext(Ref<Context> context);  // Disposes the one before.

  class Service;
  class Provider;

private:
  enum class Kind { Service, LogicProvider };

  static Ref<Object> TryFind(Kind kind, const std::type_info& interface);
  static Ref<Object> Find(Kind kind, const std::type_info& interface);
  static Task<> EnsureRun(Kind kind, const std::type_info& interface);
};

namespace Detail {

// The object found for T as a T. Lookups come again and again for the same few services, and a cast across virtual
// bases is dear: the cast of the last one found is kept, and checked against it.
template <class T>
Ref<T> AsFound(const Ref<Object>& found) {
  struct Last {
    Weak<Object> Found;
    T* Cast = nullptr;
  };
  thread_local Last last;
  if (!found) return nullptr;
  if (!last.Cast || last.Found.Lock() != found) {
    last.Cast = dynamic_cast<T*>(found.Get());
    last.Found = found;
    if (!last.Cast) return nullptr;
  }
  return Ref<T>(std::shared_ptr<T>(found.Shared(), last.Cast));
}

}  // namespace Detail

// T is a service's interface.
class Session::Service {
public:
  static Ref<ServiceLocator> Locator();

  // Null when there is none; Get also logs that.
  template <class T>
  static Ref<T> Get() {
    return Detail::AsFound<T>(Find(Kind::Service, typeid(T)));
  }
  template <class T>
  static Ref<T> TryGet() {
    return Detail::AsFound<T>(TryFind(Kind::Service, typeid(T)));
  }

  template <class T>
  static Task<> Run() {
    return EnsureRun(Kind::Service, typeid(T));
  }
  template <class T>
  static Task<Ref<T>> RunAndGet() {
    co_await Run<T>();
    co_return Get<T>();
  }

  // Waits for somebody else to run it.
  template <class T>
  static Task<Ref<T>> WaitRun() {
    co_await WaitRun(typeid(T));
    co_return Get<T>();
  }

private:
  static Task<> WaitRun(const std::type_info& interface);
};

// T is a logic provider's interface, except in RunData.
class Session::Provider {
public:
  // Null when there is none; Get also logs that.
  template <class T>
  static Ref<T> Get() {
    return Detail::AsFound<T>(Find(Kind::LogicProvider, typeid(T)));
  }
  template <class T>
  static Ref<T> TryGet() {
    return Detail::AsFound<T>(TryFind(Kind::LogicProvider, typeid(T)));
  }

  template <class T>
  static Task<> Run() {
    return EnsureRun(Kind::LogicProvider, typeid(T));
  }
  template <class T>
  static Task<Ref<T>> RunAndGet() {
    co_await Run<T>();
    co_return Get<T>();
  }
  template <class T>
  static Task<bool> TryRun() {
    if (!TryGet<T>()) co_return false;
    co_await Run<T>();
    co_return true;
  }

  // Runs every provider that is a T, one after another.
  template <class T>
  static Task<> RunData() {
    return RunData(typeid(T), [](const Ref<Object>& provider) { return Is<T>(provider); });
  }

private:
  static Task<> RunData(const std::type_info& kind, bool (*isOfKind)(const Ref<Object>&));
};

// A service found once and kept while the session that holds it runs, for the look-ups that come at every raise. It
// holds the service weakly, so that the service goes with its session, and looks again in the next one.
template <class T>
class KeptService {
public:
  Ref<T> TryGet() {
    const uint64_t generation = Session::Generation();
    if (generation == _generation)
      if (Ref<T> kept = _kept.Lock()) return kept;
    Ref<T> found = Session::Service::TryGet<T>();
    if (found) {
      _kept = found;
      _raw = found.Get();
      _generation = generation;
    }
    return found;
  }

  // The same for a question asked and answered at once, while the session holds the service: no count of owners is
  // taken.
  T* Peek() {
    if (Session::Generation() == _generation && _kept) return _raw;
    return TryGet().Get();
  }

private:
  Weak<T> _kept;
  T* _raw = nullptr;
  uint64_t _generation = 0;
};

// The same for a logic provider, which may come and go within a session as the player travels: it is kept only until
// any provider comes or goes.
template <class T>
class KeptProvider {
public:
  Ref<T> TryGet() {
    const uint64_t version = Session::ProvidersVersion();
    if (version == _version)
      if (Ref<T> kept = _kept.Lock()) return kept;
    Ref<T> found = Session::Provider::TryGet<T>();
    _kept = found;
    _version = found ? version : 0;
    return found;
  }

private:
  Weak<T> _kept;
  uint64_t _version = 0;
};

}  // namespace Tidewell
