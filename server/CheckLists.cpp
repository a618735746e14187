/*
 * Packs a check's answers into three parallel comma lists and unpacks them again. Of writes entry
 * i of each list from answer i, and Answers cuts the lists with Split and pairs them by position,
 * so the three must keep one order and length.
 */
#include "server/CheckLists.h"

#include <cstdlib>

namespace brontix::server {

CheckLists CheckLists::Of(const std::vector<CheckAnswer>& answers) {
  CheckLists c;
  for (size_t i = 0; i < answers.size(); ++i) {
    const char* sep = i ? "," : "";
    c.questions += sep + std::to_string(answers[i].n1) + "x" + std::to_string(answers[i].n2);
    c.answers += sep + answers[i].answer;
    c.times += sep + std::to_string(answers[i].ms);
  }
  return c;
}

std::vector<std::string> CheckLists::Split(const std::string& text) {
  // Starts with one entry, so n commas give n + 1 entries and a trailing comma leaves an empty
  // last one.
  std::vector<std::string> out(1);
  for (char ch : text) {
    if (ch == ',') out.emplace_back();
    else out.back().push_back(ch);
  }
  return out;
}

std::string CheckLists::Join(const std::vector<std::string>& entries) {
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out;
}

std::vector<std::string> CheckLists::Names(const std::string& text) {
  return text.empty() ? std::vector<std::string>{} : Split(text);
}

std::vector<CheckAnswer> CheckLists::Answers() const {
  const auto q = Split(questions), a = Split(answers), t = Split(times);
  std::vector<CheckAnswer> out;
  // Stops at the shortest list, so surplus entries of the others are dropped.
  for (size_t i = 0; i < q.size() && i < a.size() && i < t.size(); ++i) {
    CheckAnswer x;
    x.n1 = std::atoi(q[i].c_str());
    const size_t cross = q[i].find('x');
    x.n2 = cross == std::string::npos ? 0 : std::atoi(q[i].c_str() + cross + 1);
    x.answer = a[i];
    x.ms = std::atoi(t[i].c_str());
    out.push_back(x);
  }
  return out;
}

}  // namespace brontix::server
