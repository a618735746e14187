#pragma once
// Results whose "/save" failed, kept until the server takes them: in memory, and in
// "<config folder>/pending-results" (one URL-encoded form a line, without the API key) so a
// closed game loses nothing. The file is written beside and renamed into place.
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace brontix {

class Log;

class PendingResults {
 public:
  static constexpr const char* kFile = "pending-results";

  // Reads what an earlier run left in the folder (empty: memory only).
  void SetFolder(const std::string& folder, Log& log);
  // Keeps a form (its "apikey" field dropped); false when it could not be written to disk.
  bool Add(const Form& form, Log& log);
  // Drops the oldest result once the server has it.
  void DropFront(Log& log);
  bool empty() const { return forms_.empty(); }
  const Form& front() const { return forms_.front(); }
  size_t size() const { return forms_.size(); }

  static std::string UrlDecode(const std::string& text);
  static std::optional<Form> Decode(const std::string& line);

 private:
  bool Write(Log& log) const;
  std::string folder_;
  std::vector<Form> forms_;
};

}  // namespace brontix
