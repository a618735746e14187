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
    : classes_(classes), nowMillis_(std::move(nowMillis)), rate_(kRateLimit, kRateWindowSeconds, std::move(rateClock), kRatePlayers) {}

void ResultGuard::PlayerMade(const std::string& player) { classes_.StartPlayClock(player, nowMillis_()); }

void ResultGuard::Count(const std::string& player, Kind kind) {
  const std::int64_t wait = rate_.Try(player + "/" + std::to_string(static_cast<int>(kind)));
  if (wait > 0) throw TooManyResults(wait);
}

ResultGuard::Booking ResultGuard::Book(const std::string& player, std::int64_t playMillis, std::int64_t stampSeconds) {
  const SaveInput::PlayClock c = Clock(nowMillis_(), stampSeconds);
  if (!classes_.BookPlay(player, playMillis, c.now, c.latest, c.unknown)) {
    CountRefused(player);
    throw ResultRefused(kNoTimeForPlay);
  }
  return Booking(classes_, player, playMillis);
}

SaveInput::PlayClock ResultGuard::Clock(std::int64_t stampSeconds) const { return Clock(nowMillis_(), stampSeconds); }

SaveInput::PlayClock ResultGuard::Clock(std::int64_t now, std::int64_t stampSeconds) {
  // Nothing fits beyond the real clock, but the clock moves only to where the play ended: results
  // kept offline and sent together then each fit in the time before their own stamp, while a
  // burst of them still adds up to no more than the time since the last one counted. A stamp
  // ahead of the server's clock counts as now.
  const std::int64_t ended = stampSeconds >= now / 1000 ? now : stampSeconds * 1000;
  // A player from before the clock was kept may have played up to the longest play.
  return {ended, now + ResultChecks::kSlackMillis, now - ResultChecks::kMaxPlayMillis};
}

void ResultGuard::CountRefused(const std::string& player) {
  classes_.CountRefused(player, TeacherPortal::WeekStart(nowMillis_() / 1000));
}

}  // namespace brontix::server
