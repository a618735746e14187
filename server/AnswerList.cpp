/*
 * Turns answer text into AnswerIn records and back. Parse cuts the text at each ";" and has Number
 * eat an entry from left to right, moving one position past each separator. An entry that does not
 * fit throws BadInput, so the caller gets the full list or none.
 */
#include "server/AnswerList.h"

#include <charconv>

#include "server/BadInput.h"

namespace brontix::server {
namespace {

int Number(const std::string& s, size_t& at, char end, int lo, int hi, const char* what) {
  // With end 0 the value runs to the end of the entry, so extra text after the last field fails
  // the match below.
  const size_t stop = end ? s.find(end, at) : s.size();
  if (stop == std::string::npos) throw BadInput(std::string("no ") + what + " in field 'answers'");
  int v = 0;
  const auto [p, ec] = std::from_chars(s.data() + at, s.data() + stop, v);
  if (ec != std::errc() || p != s.data() + stop || v < lo || v > hi)
    throw BadInput(std::string("bad ") + what + " in field 'answers'");
  // In "7x8:1:2350:1" the position goes 0, 2, 4, 6, 11.
  at = stop + 1;
  return v;
}

}  // namespace

std::vector<AnswerIn> AnswerList::Parse(const std::string& text) {
  std::vector<AnswerIn> out;
  size_t start = 0;
  // The <= lets an empty text, or the nothing after a closing ";", through as an empty entry,
  // which Number refuses.
  while (start <= text.size()) {
    size_t stop = text.find(';', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string entry = text.substr(start, stop - start);
    if (static_cast<int>(out.size()) >= kMaxAnswers) throw BadInput("too many answers in field 'answers'");
    size_t at = 0;
    const int m = Number(entry, at, 'x', 1, 12, "multiplier");
    const int t = Number(entry, at, ':', 1, 12, "table");
    AnswerIn a;
    // The 1 to 12 checks must come first, because the result is dereferenced untested.
    a.fact = *facts::FactBook::Index(m, t);
    a.form = Number(entry, at, ':', 1, 3, "form");
    a.ms = Number(entry, at, ':', 0, kMaxMs, "time");
    a.right = Number(entry, at, 0, 0, 1, "right") == 1;
    out.push_back(a);
    start = stop + 1;
  }
  return out;
}

std::string AnswerList::Write(const std::vector<AnswerIn>& answers) {
  std::string out;
  for (const AnswerIn& a : answers) {
    if (!out.empty()) out.push_back(';');
    out += std::to_string(facts::FactBook::M(a.fact)) + "x" + std::to_string(facts::FactBook::T(a.fact)) + ":" +
           std::to_string(a.form) + ":" + std::to_string(a.ms) + ":" + (a.right ? "1" : "0");
  }
  return out;
}

}  // namespace brontix::server
