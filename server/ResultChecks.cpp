/*
 * Refuses results whose counts, times and scores contradict one another. Every check goes through
 * Need, so the first impossible figure throws and the rest are not looked at. Nothing is kept
 * between calls; Answers and Check also return the milliseconds they summed.
 */
#include "server/ResultChecks.h"

#include "server/ScoreBound.h"

namespace brontix::server {
namespace {

void Need(bool ok, const char* why) {
  if (!ok) throw ResultRefused(why);
}

// Right answers' times in a level's grid are hundredths of a second.
constexpr std::int64_t kFastestHundredths = ResultChecks::kFastestMs / 10;

}  // namespace

// Both limits are inclusive and in seconds: a stamp 300 ahead or 2,592,000 old still passes.
void ResultChecks::Stamp(std::int64_t timestamp, std::int64_t now) {
  Need(timestamp <= now + kMaxAheadSeconds, "the result is stamped in the future");
  Need(timestamp >= now - kMaxAgeSeconds, "the result is more than 30 days old");
}

void ResultChecks::PlayTime(std::int64_t millis) { Need(millis <= kMaxPlayMillis, "a play longer than an hour"); }

void ResultChecks::Level(const SaveInput& in, int lives) {
  PlayTime(in.playMillis);
  std::int64_t answers = 0;
  std::int64_t rightHundredths = 0;
  const PlayStats& g = in.grids;
  // Cells are at most INT_MAX each, so none of these sums can overflow.
  for (size_t k = 0; k < g.corrects.size(); ++k) {
    // Tested cell by cell, since slow answers in one cell would otherwise hide impossible ones in
    // another. With 400 ms the floor is 40 hundredths, so 3 right answers need at least 120.
    Need(g.correcttimes[k] >= g.corrects[k] * kFastestHundredths, "a right answer faster than 400 ms");
    answers += g.corrects[k] + g.incorrects[k];
    rightHundredths += g.correcttimes[k];
  }
  Need(answers * kFastestMs <= in.playMillis, "more answers than the play time allows");
  // Hundredths times 10 are milliseconds, the unit of playMillis.
  Need(rightHundredths * 10 <= in.playMillis, "answer times longer than the play");
  Need(in.levelscore <= ScoreBound::MaxLevelScore(g.corrects, lives),
       "the level score is more than the answers can have earned");
}

// An empty list passes and gives 0.
std::int64_t ResultChecks::Answers(const std::vector<AnswerIn>& answers) {
  std::int64_t millis = 0;
  for (const AnswerIn& a : answers) {
    Need(a.ms >= kFastestMs, "an answer faster than 400 ms");
    millis += a.ms;
  }
  PlayTime(millis);
  return millis;
}

std::int64_t ResultChecks::Check(const CheckInput& in) {
  std::int64_t millis = 0;
  for (const CheckAnswer& a : in.answers) {
    Need(a.ms >= kFastestMs, "an answer faster than 400 ms");
    millis += a.ms;
  }
  return millis;
}

}  // namespace brontix::server
