#pragma once
// What the teacher and parent pages read of a child's practice: the fact states the store keeps.
#include "server/LearningSource.h"
#include "server/Store.h"

namespace brontix::server {

class FactLearning : public LearningSource {
 public:
  explicit FactLearning(Store& store) : store_(store) {}

  std::optional<std::array<FactState, 144>> FactStates(const std::string& playerId, std::int64_t now) override;
  std::vector<CheckAttempt> Checks(const std::string& playerId, int limit) override;
  std::vector<int> DueFacts(const std::string& playerId, std::int64_t now) override;

  // The same readings of records already read (the class page reads a whole class at once).
  // Nothing for a book of a child who has answered nothing yet.
  static std::optional<std::array<FactState, 144>> States(const facts::FactBook& book, std::int64_t now);
  static CheckAttempt Attempt(const CheckRecord& check);

 private:
  Store& store_;
};

}  // namespace brontix::server
