#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "server/ClassStore.h"
#include "server/ResultChecks.h"
#include "server/WindowCounter.h"

namespace brontix::server {

// More results of one kind from a player than a child can play: answered with HTTP 429.
class TooManyResults : public std::runtime_error {
 public:
  explicit TooManyResults(std::int64_t retryAfter)
      : std::runtime_error("too many results in a short time: wait and send again"), retryAfter_(retryAfter) {}
  std::int64_t RetryAfter() const { return retryAfter_; }

 private:
  std::int64_t retryAfter_;
};

// What stands between a result and a child's figures, beyond the result's own checks: how many
// results a player may send, and the clock of play already counted, on which a result's play
// must fit. Refusals are counted per player and week for the class page.
class ResultGuard {
 public:
  enum class Kind { Level, Answers, Check };
  static constexpr int kRateLimit = 30;  // results of each kind a player sends in a window
  static constexpr std::int64_t kRateWindowSeconds = 10 * 60;
  // Keys are signed-in players, never a stranger's choice, so the table holds a district's worth:
  // a full table would make every other child share one overflow budget and stall their results.
  static constexpr std::size_t kRatePlayers = 2'000'000;

  // A booking of play that is given back unless the result was kept.
  class Booking {
   public:
    Booking(ClassStore& clocks, std::string player, std::int64_t millis)
        : clocks_(&clocks), player_(std::move(player)), millis_(millis) {}
    Booking(Booking&& other) noexcept;
    Booking(const Booking&) = delete;
    Booking& operator=(const Booking&) = delete;
    Booking& operator=(Booking&&) = delete;
    ~Booking();
    void Keep() { clocks_ = nullptr; }

   private:
    ClassStore* clocks_;
    std::string player_;
    std::int64_t millis_;
  };

  // The clock gives Unix milliseconds; the rate's clock seconds (steady).
  ResultGuard(ClassStore& classes, std::function<std::int64_t()> nowMillis, WindowCounter::Clock rateClock = {});

  // A new player's play starts counting when they are made.
  void PlayerMade(const std::string& player);
  // Throws TooManyResults past the player's rate for this kind.
  void Count(const std::string& player, Kind kind);
  // Runs a result's own checks, its form's among them; a refusal is counted and goes on up.
  template <class Checks>
  auto Checked(const std::string& player, Checks&& checks) {
    try {
      return checks();
    } catch (const BadInput& e) {
      CountRefused(player);
      throw ResultRefused(e.what());
    }
  }
  // Books the play, which ended at `stampSeconds` by the device's word, on the player's clock;
  // refused (and counted) when it does not fit.
  Booking Book(const std::string& player, std::int64_t playMillis, std::int64_t stampSeconds);
  // The same booking for a store to make inside a unit of its own (SaveInput::clock); a play
  // that does not fit is refused with kNoTimeForPlay.
  SaveInput::PlayClock Clock(std::int64_t stampSeconds) const;
  static constexpr const char* kNoTimeForPlay = "more play than the time since the last result allows";
  std::int64_t NowSeconds() const { return nowMillis_() / 1000; }

 private:
  void CountRefused(const std::string& player);
  static SaveInput::PlayClock Clock(std::int64_t nowMillis, std::int64_t stampSeconds);

  ClassStore& classes_;
  std::function<std::int64_t()> nowMillis_;
  // Held in memory: a restart only forgives one window.
  WindowCounter rate_;
};

}  // namespace brontix::server
