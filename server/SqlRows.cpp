/*
 * Converts stored values to the type a caller asks for and finds a cell by row and column.
 */
#include "server/SqlRows.h"

#include <cstdlib>
#include <stdexcept>

namespace brontix::server {

// Null gives 0, as does text that doesn't start with a number; use IsNull to tell them apart.
std::int64_t SqlValue::Int64() const {
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (const auto* s = std::get_if<std::string>(&v_)) return std::strtoll(s->c_str(), nullptr, 10);
  return 0;
}

std::string SqlValue::Text() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return std::to_string(*i);
  return {};
}

const SqlValue& SqlRows::Row::At(int column) const {
  if (column < 0 || column >= rows_.columns_) throw std::out_of_range("no such column");
  // Rows lie end to end: with 3 columns, row 2, column 1 is value 2 * 3 + 1 = 7.
  return rows_.values_.at(index_ * static_cast<size_t>(rows_.columns_) + static_cast<size_t>(column));
}

std::optional<std::string> SqlRows::Row::OptText(int column) const {
  if (At(column).IsNull()) return std::nullopt;
  return At(column).Text();
}

std::vector<std::string> SqlRows::Texts() const {
  std::vector<std::string> out;
  for (const Row r : *this) out.push_back(r.Text(0));
  return out;
}

}  // namespace brontix::server
