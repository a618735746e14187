#pragma once
// A list of given answers as text, the "answers" field of "/answers": entries
// "MxT:form:ms:right" joined by ";", for example "7x8:1:2350:1;6x7:3:5120:0" (7 x 8 asked as a
// product, right in 2.35 s; 6 x 7 as a division, wrong).
#include <optional>
#include <string>
#include <vector>

#include "core/facts/FactBook.h"

namespace brontix::facts {

struct GivenAnswer {
  int fact = 0;  // FactBook index
  int form = 1;  // a Form
  int ms = 0;
  bool right = false;
};

class AnswerText {
 public:
  static constexpr int kMaxAnswers = 100;
  static constexpr int kMaxMs = 10 * 60 * 1000;

  static std::string Write(const std::vector<GivenAnswer>& answers);
  // At least one answer and at most kMaxAnswers; none with why set when the text is not such a list.
  static std::optional<std::vector<GivenAnswer>> Parse(const std::string& text, std::string* why);
};

}  // namespace brontix::facts
