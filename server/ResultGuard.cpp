#include "server/ResultGuard.h"

#include <iostream>

#include "server/TeacherPortal.h"

namespace brontix::server {

ResultGuard::Booking::Booking(Booking&& other) noexcept
    : clocks_(other.clocks_), player_(std::move(other.player_)), millis_(other.millis_) {
  other.clocks_ = nullptr;
}

ResultGuard::Booking::~Booking() {
  if (!clocks_) return;
  try {
    clocks_->UnbookPlay(player_, millis_);
  } catch (const std::exception& e) {
    // The time stays booked: later results of the player fit a little less, nothing is lost.
    std::cerr << "brontix-server: a booking of play could not be given back: " << e.what() << std::endl;
  }
}

ResultGuard::ResultGuard(ClassStore& classes, std::function<std::int64_t()> nowMillis, WindowCounter::Clock rateClock)
    : classes_(classes), nowMillis_(std::move(nowMillis)), rate_(kRateLimit, kRateWindowSeconds, std::move(rateClock)) {}

void ResultGuard::PlayerMade(const std::string& player) { classes_.StartPlayClock(player, nowMillis_()); }

void ResultGuard::Count(const std::string& player, Kind kind) {
  const std::int64_t wait = rate_.Try(player + "/" + std::to_string(static_cast<int>(kind)));
  if (wait > 0) throw TooManyResults(wait);
}

ResultGuard::Booking ResultGuard::Book(const std::string& player, std::int64_t playMillis) {
  const std::int64_t now = nowMillis_();
  const SaveInput::PlayClock c = Clock(now);
  if (!classes_.BookPlay(player, playMillis, c.now, c.latest, c.unknown)) {
    CountRefused(player);
    throw ResultRefused(kNoTimeForPlay);
  }
  return Booking(classes_, player, playMillis);
}

SaveInput::PlayClock ResultGuard::Clock() const { return Clock(nowMillis_()); }

SaveInput::PlayClock ResultGuard::Clock(std::int64_t now) {
  // A player from before the clock was kept may have played up to the longest play.
  return {now, now + ResultChecks::kSlackMillis, now - ResultChecks::kMaxPlayMillis};
}

void ResultGuard::CountRefused(const std::string& player) {
  classes_.CountRefused(player, TeacherPortal::WeekStart(nowMillis_() / 1000));
}

}  // namespace brontix::server
