#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace brontix::server {

// The schools a player may name: the game's own list, compiled in from
// assets/schools/schools.json, plus the word for choosing none.
class SchoolList {
 public:
  static constexpr const char* kDeclined = "DECLINED";

  // Reads {"schools": [{"name": ...}, ...]}; throws on anything else.
  explicit SchoolList(std::string_view json);
  static SchoolList Builtin();

  bool Allows(const std::string& school) const { return school == kDeclined || names_.count(school) > 0; }
  size_t Size() const { return names_.size(); }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace brontix::server
