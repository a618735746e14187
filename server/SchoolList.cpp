/*
 * Builds the set of allowed names from JSON text compiled in through the .inc file; a missing key,
 * a wrong type or an empty list throws.
 */
#include "server/SchoolList.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace brontix::server {
namespace {

constexpr std::string_view kBuiltin =
#include "server/SchoolList.inc"
    ;

}  // namespace

SchoolList::SchoolList(std::string_view json) {
  const auto doc = nlohmann::json::parse(json);
  for (const auto& s : doc.at("schools")) names_.insert(s.at("name").get<std::string>());
  if (names_.empty()) throw std::runtime_error("the school list is empty");
}

SchoolList SchoolList::Builtin() { return SchoolList(kBuiltin); }

}  // namespace brontix::server
