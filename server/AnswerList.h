#pragma once
// The "answers" field of "/answers": entries "MxT:form:ms:right" joined by ";", for example
// "7x8:1:2350:1;6x7:3:5120:0" (7 x 8 asked as a product, right in 2.35 s; 6 x 7 as a
// division, wrong).
#include <string>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

class AnswerList {
 public:
  static constexpr int kMaxAnswers = 100;
  static constexpr int kMaxMs = 10 * 60 * 1000;

  // Throws BadInput naming what is wrong; at least one answer.
  static std::vector<AnswerIn> Parse(const std::string& text);
  static std::string Write(const std::vector<AnswerIn>& answers);
};

}  // namespace brontix::server
