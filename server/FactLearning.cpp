#include "server/FactLearning.h"

#include <stdexcept>

namespace brontix::server {

namespace {
// Nothing from a store that keeps no fact states.
std::optional<facts::FactBook> BookOf(Store& store, const std::string& id) {
  try {
    return store.Facts(id);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<std::array<FactState, 144>> FactLearning::FactStates(const std::string& playerId) {
  auto book = BookOf(store_, playerId);
  // A child who has answered nothing yet has no states to show.
  if (!book || book->MetCount() == 0) return std::nullopt;
  std::array<FactState, 144> out{};
  for (int i = 0; i < facts::FactBook::kFacts; ++i) {
    switch (book->at(i).standing()) {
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
        out[static_cast<size_t>(i)] = FactState::Fluent;
        break;
    }
  }
  return out;
}

// The tables check keeps its results elsewhere; none are read here.
std::vector<CheckAttempt> FactLearning::Checks(const std::string&, int) { return {}; }

std::vector<int> FactLearning::DueFacts(const std::string& playerId, std::int64_t now) {
  std::vector<int> out;
  auto book = BookOf(store_, playerId);
  if (!book) return out;
  for (int i = 0; i < facts::FactBook::kFacts; ++i)
    if (book->at(i).dueAt(now)) out.push_back(i);
  return out;
}

}  // namespace brontix::server
