#pragma once
// The diagnostics log: plain lines, kept for tests, echoed to standard error when asked.
// Registered secrets are replaced by "***" in every line, so a key can never be logged.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace brontix {

class Log {
 public:
  void Write(std::string line);
  // Masks this text wherever it appears in later lines.
  void AddSecret(std::string secret);
  // Echo lines to standard error.
  bool echo = false;
  // The most recent lines, oldest first.
  const std::deque<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& part) const;
  // Cuts a reply text to a sane length for logging.
  static std::string Shorten(const std::string& text, size_t max = 200);

 private:
  static constexpr size_t kKeep = 2000;
  static constexpr const char* kCutMark = "... (";
  std::deque<std::string> lines_;
  std::vector<std::string> secrets_;
};

}  // namespace brontix
