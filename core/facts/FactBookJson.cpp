/*
 * Converts a fact book to JSON text and back. Read places each fact by its m and t, not by its
 * position in the array, and facts that are absent stay unmet. The first bad value ends the
 * reading with no book at all, so a caller never gets one that is half filled.
 */
#include "core/facts/FactBookJson.h"

#include <nlohmann/json.hpp>

namespace brontix::facts {

using nlohmann::json;

std::string FactBookJson::Write(const FactBook& book) {
  json facts = json::array();
  for (int i = 0; i < FactBook::kFacts; ++i) {
    const FactState& s = book.at(i);
    json recent = json::array();
    for (const FactAnswer& a : s.recent) recent.push_back({{"at", a.at}, {"ms", a.ms}, {"right", a.right}});
    facts.push_back({{"m", FactBook::M(i)},
                     {"t", FactBook::T(i)},
                     {"box", s.box},
                     {"due", s.due},
                     {"fluent", s.fluent()},
                     {"fastdays", s.fastDays},
                     {"recent", recent}});
  }
  // Whole seconds are written: 3000 ms becomes 3, and a part of a second would be dropped.
  return json{{"fluency", book.fluencyMs / 1000}, {"facts", facts}}.dump();
}

std::optional<FactBook> FactBookJson::Read(const std::string& text) {
  // The false turns exceptions off here; bad text gives a discarded value, which is_object then
  // refuses.
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("facts") || !j["facts"].is_array()) return std::nullopt;
  FactBook book;
  try {
    const int fluency = j.value("fluency", FactBook::kDefaultFluencyMs / 1000);
    if (!FactBook::ValidFluencySeconds(fluency)) return std::nullopt;
    book.fluencyMs = fluency * 1000;
    for (const json& f : j["facts"]) {
      const auto index = FactBook::Index(f.at("m").get<int>(), f.at("t").get<int>());
      if (!index) return std::nullopt;
      FactState& s = book.at(*index);
      s.box = f.at("box").get<int>();
      if (s.box < 0 || s.box > FactState::kMaxBox) return std::nullopt;
      s.due = f.at("due").get<std::int64_t>();
      // The written "fluent" is not read back, since it follows from these days.
      s.fastDays = f.value("fastdays", std::vector<std::int64_t>{});
      for (const json& a : f.value("recent", json::array()))
        s.recent.push_back({a.at("at").get<std::int64_t>(), a.at("ms").get<int>(), a.at("right").get<bool>()});
    }
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return book;
}

}  // namespace brontix::facts
