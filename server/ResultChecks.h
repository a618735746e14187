#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Protocol.h"
#include "server/BadInput.h"
#include "server/Store.h"

namespace brontix::server {

// A result more than one play could have produced: HTTP 400 with the reason, counted against
// the player for their teacher to see.
class ResultRefused : public BadInput {
 public:
  explicit ResultRefused(const std::string& why) : BadInput(why) {}
};

// What one play can produce, checked on each result before anything of it is kept. Each
// check throws ResultRefused naming what is impossible.
class ResultChecks {
 public:
  static constexpr int kFastestMs = protocol::kFastestAnswerMs;
  static constexpr std::int64_t kMaxPlayMillis = 3600 * 1000;
  // Covers the clocks of device and server disagreeing and the time a reply takes.
  static constexpr std::int64_t kSlackMillis = 60 * 1000;
  static constexpr std::int64_t kMaxAheadSeconds = 5 * 60;
  // Results kept on a device while offline are taken this long.
  static constexpr std::int64_t kMaxAgeSeconds = 30 * 86400;

  // The result's time stamp against the server's clock.
  static void Stamp(std::int64_t timestamp, std::int64_t now);
  // A level's play: its time, the answers it holds, each cell's times, and the score they allow.
  static void Level(const SaveInput& in, int lives);
  // Practice answers; gives their play time.
  static std::int64_t Answers(const std::vector<AnswerIn>& answers);
  // A tables check's answers; gives their play time.
  static std::int64_t Check(const CheckInput& in);

 private:
  static void PlayTime(std::int64_t millis);
};

}  // namespace brontix::server
