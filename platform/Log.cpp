/*
 * Keeps a bounded list of log lines and masks registered secrets before a line is echoed or
 * stored; lines written before a secret was added stay unmasked.
 */
#include "platform/Log.h"

#include <cstdio>

namespace brontix {

void Log::Write(std::string line) {
  for (const auto& s : secrets_) {
    for (size_t at = line.find(s); at != std::string::npos; at = line.find(s, at + 3))
      line.replace(at, s.size(), "***");
    // A reply cut short by Shorten may end in the first part of a secret.
    for (size_t len = s.size() - 1; len >= 1; --len) {
      // Longest first: with the secret aab, a text cut after aa is masked whole, where trying
      // length 1 first would leave an a.
      const std::string cut = s.substr(0, len) + kCutMark;
      for (size_t at = line.find(cut); at != std::string::npos; at = line.find(cut, at + 3))
        line.replace(at, len, "***");
    }
  }
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeep) lines_.pop_front();
}

void Log::AddSecret(std::string secret) {
  // An empty secret would make size() - 1 wrap round in Write.
  if (!secret.empty()) secrets_.push_back(std::move(secret));
}

bool Log::Contains(const std::string& part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string Log::Shorten(const std::string& text, size_t max) {
  if (text.size() <= max) return text;
  return text.substr(0, max) + kCutMark + std::to_string(text.size()) + " bytes)";
}

}  // namespace brontix
