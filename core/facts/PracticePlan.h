#pragma once
// Chooses the questions of one practice session from a player's fact states: due reviews
// first, those most likely forgotten (still being learnt, then least recalled) first, at most
// 16 of them while facts remain unlearnt; then at most 4 new facts, no two of them interfering
// (the same product, or one shared factor with neighbouring other factors, as 6 x 7 and 6 x 8),
// each new fact asked twice with known facts between, so that at least 3 known facts come with
// each; then a sweep of facts never asked, once each, so what the child already knows is placed
// rather than taught. New and swept facts come easiest first (the 1, 10, 2 and 5 times tables
// before the 7s and 12s).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/facts/FactBook.h"

namespace brontix::facts {

struct PlannedQuestion {
  int fact = 0;  // index into the book
  Form form = Form::Product;
  bool isNew = false;
  bool sweep = false;  // asked once to place it
};

class PracticePlan {
 public:
  static constexpr int kQuestions = 24;  // about three minutes
  static constexpr int kMaxNew = 4;
  static constexpr int kKnownPerNew = 3;
  static constexpr int kKnownBeforeNew = 2;
  static constexpr int kMaxReviews = 16;  // while facts remain unlearnt
  static constexpr int kMaxStruggling = 12;  // facts in box 1 before new ones slow down (twice: stop)
  static constexpr int kMaxWaiting = 8;      // facts known to be unknown before sweeps pause

  // Draws a whole number in [lo, hi]; the plan uses it for forms and ties.
  using Draw = std::function<int(int lo, int hi)>;

  static bool Interfere(int a, int b);
  // Lower is easier.
  static int Difficulty(int fact);

  // The facts due at now, the least likely to be remembered first: those still being learnt
  // (boxes 1 and 2, not fluent), then by predicted recall (lower box, then the longer overdue,
  // first on a tie).
  static std::vector<int> DueReviews(const FactBook& book, std::int64_t now);
  // The new facts this session meets: asked once and not known then, none interfering,
  // easiest first.
  static std::vector<int> ChooseNew(const FactBook& book, int count);
  // Facts never asked, easiest first: one of a fact and its reverse, and only a few of a table
  // that follows a rule until they show whether the child knows the rule.
  static std::vector<int> ChooseSweep(const FactBook& book, int count);

  // The session's questions. forms lists the forms to ask (all three when empty).
  static std::vector<PlannedQuestion> Build(const FactBook& book, std::int64_t now, const Draw& draw,
                                            std::vector<Form> forms = {});
};

}  // namespace brontix::facts
