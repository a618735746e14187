/*
 * Turns what the store keeps of a child's practice into the shapes the pages show. FactStates and
 * Checks fetch by player id and hand over to the static States and Attempt, which need no store
 * and also serve records read elsewhere. Positions in the state array are the fact numbers of the
 * FactBook.
 */
#include "server/FactLearning.h"

#include <charconv>

namespace brontix::server {

std::optional<std::array<FactState, 144>> FactLearning::FactStates(const std::string& playerId, std::int64_t now) {
  auto book = store_.Facts(playerId);
  // No book gives nothing, just as States does for a book with no facts met.
  if (!book) return std::nullopt;
  return States(*book, now);
}

std::optional<std::array<FactState, 144>> FactLearning::States(const facts::FactBook& book, std::int64_t now) {
  // A child who has answered nothing yet has no states to show.
  if (book.MetCount() == 0) return std::nullopt;
  std::array<FactState, 144> out{};
  for (int i = 0; i < facts::FactBook::kFacts; ++i) {
    switch (book.at(i).standing()) {
      case facts::Standing::NotMet:
        out[static_cast<size_t>(i)] = FactState::NotMet;
        break;
      case facts::Standing::NeedsPractice:
        out[static_cast<size_t>(i)] = FactState::NeedsPractice;
        break;
      case facts::Standing::RightButSlow:
        out[static_cast<size_t>(i)] = FactState::RightButSlow;
        break;
      case facts::Standing::Fluent:
        // Only here does now matter: a fluent fact is split by whether it needs a check.
        out[static_cast<size_t>(i)] = book.at(i).needsCheck(now) ? FactState::FluentNeedsCheck : FactState::Fluent;
        break;
    }
  }
  return out;
}

std::vector<CheckAttempt> FactLearning::Checks(const std::string& playerId, int limit) {
  const std::vector<CheckRecord> kept = store_.CheckHistory(playerId, limit);
  std::vector<CheckAttempt> out;
  // The store gives them oldest first; the pages want the newest first.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) out.push_back(Attempt(*it));
  return out;
}

CheckAttempt FactLearning::Attempt(const CheckRecord& check) {
  CheckAttempt a{check.timestamp, check.score, {}, check.arrangements};
  for (const CheckAnswer& q : check.answers) {
    CheckQuestion cq{q.n1, q.n2, std::nullopt, q.ms, q.Right()};
    int typed = 0;
    const auto [p, ec] = std::from_chars(q.answer.data(), q.answer.data() + q.answer.size(), typed);
    // Set only when the whole text reads as a number: "42" gives 42, while "" or "4x" stays
    // nullopt.
    if (!q.answer.empty() && ec == std::errc() && p == q.answer.data() + q.answer.size()) cq.answer = typed;
    a.questions.push_back(cq);
  }
  return a;
}

std::vector<int> FactLearning::DueFacts(const std::string& playerId, std::int64_t now) {
  std::vector<int> out;
  auto book = store_.Facts(playerId);
  if (!book) return out;
  // The result runs by ascending fact number, not by due time.
  for (int i = 0; i < facts::FactBook::kFacts; ++i)
    if (book->at(i).dueAt(now)) out.push_back(i);
  return out;
}

}  // namespace brontix::server
