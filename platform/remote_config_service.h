#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

// A remote-configuration service: registered defaults, a fetch of remote values, activation of
// what was fetched, and each key's current value (activated remote value over the default).
// Completions may arrive on a worker thread; callers hand them to the main thread themselves.
class RemoteConfigService {
 public:
  using Value = std::variant<bool, double, std::string>;
  using Completion = std::function<void(bool ok)>;

  virtual ~RemoteConfigService() = default;

  // Checks that the service can run. `done(available)` may run on a worker thread.
  virtual void CheckDependencies(Completion done) = 0;
  // Registers the defaults. `done(ok)` may run on a worker thread.
  virtual void SetDefaults(std::map<std::string, Value> defaults, Completion done) = 0;
  // Fetches remote values, using a cached copy younger than cacheSeconds. `done(ok)` may run on a
  // worker thread.
  virtual void Fetch(int cacheSeconds, Completion done) = 0;
  // Whether the last fetch succeeded.
  virtual bool LastFetchSucceeded() const = 0;
  // Makes the fetched values current. `done(ok)` may run on a worker thread.
  virtual void Activate(Completion done) = 0;

  // The key's current value: the activated remote value, else the registered default; none when
  // the service holds neither.
  virtual std::optional<Value> GetValue(const std::string& key) const = 0;

  static RemoteConfigService* Current();
  // Installs a service (not owned); nullptr uninstalls. Returns the previous one.
  static RemoteConfigService* SetCurrent(RemoteConfigService* service);
};

}  // namespace Platform
