#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brontix::server {

// What the teacher and parent pages read of a child's learning, kept by the parts of the
// server that record practice and the tables check.

// FluentNeedsCheck: fluent, but not answered for 30 days (the pages index their legend by these numbers).
enum class FactState { NotMet = 0, NeedsPractice = 1, RightButSlow = 2, Fluent = 3, FluentNeedsCheck = 4 };

struct CheckQuestion {
  int a = 0;
  int b = 0;
  std::optional<int> answer;  // nothing typed
  int millis = 0;
  bool right = false;
};

struct CheckAttempt {
  std::int64_t at = 0;
  int score = 0;
  std::vector<CheckQuestion> questions;
  std::vector<std::string> arrangements;  // as the check's form names them; none for older checks
};

// Fact index: (a - 1) * 12 + (b - 1) for a x b.
class LearningSource {
 public:
  virtual ~LearningSource() = default;
  // Nothing when this server keeps no fact states; "needs a check" is counted from now.
  virtual std::optional<std::array<FactState, 144>> FactStates(const std::string& playerId, std::int64_t now) = 0;
  // Newest first.
  virtual std::vector<CheckAttempt> Checks(const std::string& playerId, int limit) = 0;
  // Fact indexes due for practice now.
  virtual std::vector<int> DueFacts(const std::string& playerId, std::int64_t now) = 0;
};

// A server that keeps neither.
class NoLearning final : public LearningSource {
 public:
  std::optional<std::array<FactState, 144>> FactStates(const std::string&, std::int64_t) override { return std::nullopt; }
  std::vector<CheckAttempt> Checks(const std::string&, int) override { return {}; }
  std::vector<int> DueFacts(const std::string&, std::int64_t) override { return {}; }
};

}  // namespace brontix::server
