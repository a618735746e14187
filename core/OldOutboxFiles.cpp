/*
 * Converts two older line-based text formats into outbox entries, one entry per good line. Results
 * are URL-encoded forms bound for /save; checks are six tab-separated fields bound for
 * /checkresult. Each line stands alone: one that does not parse is skipped and turns the return
 * value false, while the good ones are still appended to out, which is not cleared first.
 */
#include "core/OldOutboxFiles.h"

#include <sstream>

#include "core/Uuid.h"

namespace brontix {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" becomes 4 * 16 + 1 = 65, the letter A. A '%' without two hex digits after it is kept as it
// stands.
std::string UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// Empty pieces count: "a,,b" gives three pieces, and an empty text gives one.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep) out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

// At most 18 digits, so the number fits a signed 64-bit integer.
bool Digits(const std::string& s) { return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

bool OldOutboxFiles::ReadResults(const std::string& text, std::vector<Outbox::Entry>* out) {
  bool all = true;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    Form form;
    bool ok = true;
    // Cut at '&' and '=' before decoding, so an encoded "%26" inside a value does not split the
    // field.
    for (const std::string& field : Split(line, '&')) {
      const size_t eq = field.find('=');
      if (eq == std::string::npos || eq == 0) ok = false;
      else if (field.substr(0, eq) != "apikey") form.Add(UrlDecode(field.substr(0, eq)), UrlDecode(field.substr(eq + 1)));
    }
    if (!ok || !form.Find("id")) {
      all = false;
      continue;
    }
    // Kept before results had ids: this one gets its own now.
    const std::string id = Uuid::New();
    form.Add("resultid", id);
    out->push_back({"/save", form, id});
  }
  return all;
}

bool OldOutboxFiles::ReadChecks(const std::string& text, std::vector<Outbox::Entry>* out) {
  bool all = true;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // player, check id, time, questions, answers, times
    const auto f = Split(line, '\t');
    // The three lists must be equally long: two questions need two answers and two times.
    if (f.size() != 6 || f[0].empty() || f[1].empty() || !Digits(f[2]) ||
        Split(f[3], ',').size() != Split(f[4], ',').size() || Split(f[3], ',').size() != Split(f[5], ',').size()) {
      all = false;
      continue;
    }
    Form form;
    form.Add("id", f[0]).Add("checkid", f[1]).Add("timestamp", f[2]).Add("practice", "0");
    form.Add("questions", f[3]).Add("answers", f[4]).Add("times", f[5]);
    // The check's own id serves as the entry's id, so no new one is made here.
    out->push_back({"/checkresult", form, f[1]});
  }
  return all;
}

}  // namespace brontix
