/*
 * Turns given answers into one line of text and back. Parse cuts the text at semicolons and has
 * Number read the fields of each entry in turn, the position at carrying over from one call to the
 * next. The first bad field, or an entry beyond kMaxAnswers, discards the whole list.
 */
#include "core/facts/AnswerText.h"

#include <charconv>

namespace brontix::facts {
namespace {

// Reads the field from at up to end, or to the end of the string when end is 0. The digits must
// fill the whole field, so "7 " and an empty field fail.
bool Number(const std::string& s, size_t& at, char end, int lo, int hi, int& v) {
  const size_t stop = end ? s.find(end, at) : s.size();
  if (stop == std::string::npos) return false;
  const auto [p, ec] = std::from_chars(s.data() + at, s.data() + stop, v);
  at = stop + 1;
  return ec == std::errc() && p == s.data() + stop && v >= lo && v <= hi;
}

}  // namespace

std::string AnswerText::Write(const std::vector<GivenAnswer>& answers) {
  std::string out;
  for (const GivenAnswer& a : answers) {
    if (!out.empty()) out.push_back(';');
    out += std::to_string(FactBook::M(a.fact)) + "x" + std::to_string(FactBook::T(a.fact)) + ":" +
           std::to_string(a.form) + ":" + std::to_string(a.ms) + ":" + (a.right ? "1" : "0");
  }
  return out;
}

std::optional<std::vector<GivenAnswer>> AnswerText::Parse(const std::string& text, std::string* why) {
  std::vector<GivenAnswer> out;
  size_t start = 0;
  // With <=, an empty text or a trailing semicolon still yields one empty entry, which Number
  // refuses.
  while (start <= text.size()) {
    size_t stop = text.find(';', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string entry = text.substr(start, stop - start);
    const std::string which = "answer " + std::to_string(out.size() + 1);
    if (static_cast<int>(out.size()) >= kMaxAnswers) {
      if (why) *why = "more than " + std::to_string(kMaxAnswers) + " answers";
      return std::nullopt;
    }
    size_t at = 0;
    int m = 0, t = 0, right = 0;
    GivenAnswer a;
    if (!Number(entry, at, 'x', 1, 12, m) || !Number(entry, at, ':', 1, 12, t) ||
        !Number(entry, at, ':', 1, 3, a.form) || !Number(entry, at, ':', 0, kMaxMs, a.ms) ||
        !Number(entry, at, 0, 0, 1, right)) {
      if (why) *why = which + " is not MxT:form:ms:right";
      return std::nullopt;
    }
    // Index has a value here, because m and t were just held to 1..12.
    a.fact = *FactBook::Index(m, t);
    a.right = right == 1;
    out.push_back(a);
    start = stop + 1;
  }
  return out;
}

}  // namespace brontix::facts
