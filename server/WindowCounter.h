#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brontix::server {

// Counts events per key (an address, an e-mail with an address) in windows of fixed length;
// past the limit a key is refused until its window ends. The table is bounded without ever
// letting a counted key go early: while it is full of live windows, keys that find no place
// share one overflow window, so a flood of new keys only tightens the budget of new keys.
class WindowCounter {
 public:
  using Clock = std::function<double()>;  // seconds, to the fraction, so a 1 s pause is a whole second
  static constexpr std::size_t kMaxKeys = 50000;

  struct Rule {
    int limit = 0;  // events a window before the key is refused; 0 refuses by count never
    std::int64_t windowSeconds = 60;
    std::size_t maxKeys = kMaxKeys;
    // Set: each event also refuses the key for pause(events in the window) seconds from then.
    std::function<std::int64_t(int)> pause;
  };

  explicit WindowCounter(Rule rule, Clock clock = {});
  // A limit of events per window; 0 turns it off.
  WindowCounter(int limit, std::int64_t windowSeconds, Clock clock = {}, std::size_t maxKeys = kMaxKeys);

  // Whole seconds (rounded up) until the key may go on; 0 when it may now.
  std::int64_t RetryAfter(const std::string& key);
  bool Blocked(const std::string& key) { return RetryAfter(key) > 0; }
  // Counts one event; returns the events of the key's window so far, this one included.
  int Count(const std::string& key);
  // Counts one event unless the key is refused now: 0 when counted, else the seconds to wait.
  // One step, so a crowd of requests at once cannot all slip in before the first is counted.
  std::int64_t Try(const std::string& key);
  // The key's pause starts again from now (its event took a while, a password check).
  void Renew(const std::string& key);
  // The events of the key's live window; 0 when it has none.
  int Events(const std::string& key);
  // The key starts afresh (its password was right).
  void Forget(const std::string& key);

  bool On() const { return rule_.limit > 0 || static_cast<bool>(rule_.pause); }
  double Now() const { return clock_(); }
  std::int64_t WindowSeconds() const { return rule_.windowSeconds; }
  std::size_t Tracked();

 private:
  struct Window {
    double start = 0;
    int count = 0;
    double pausedUntil = 0;
  };
  // The live window the key counts in, or null; with make, one is started (maybe the overflow's).
  Window* Find(const std::string& key, double now, bool make);
  bool Live(const Window& w, double now) const {
    return now - w.start < rule_.windowSeconds || w.pausedUntil > now;
  }
  std::int64_t Wait(const Window& w, double now) const;
  void Add(Window& w, double now);
  void Sweep(double now);

  const Rule rule_;
  const Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  Window overflow_;
  // No window in the table ends before this; a sweep sooner would find nothing to drop.
  double firstEnd_ = 0;
};

}  // namespace brontix::server
