/*
 * Carries values into statements and results out of them, in one form for both databases. SqlRows
 * keeps a result as a flat list of SqlValue plus a column count, filled through Add. Row and
 * Iterator are light views holding a reference and an index, so they must not outlive the SqlRows
 * they came from.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brontix::server {

// One value going into or coming out of a statement.
class SqlValue {
 public:
  SqlValue() = default;
  SqlValue(std::nullopt_t) {}
  SqlValue(int v) : v_(static_cast<std::int64_t>(v)) {}
  SqlValue(long v) : v_(static_cast<std::int64_t>(v)) {}
  SqlValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
  // Stored as 1 or 0, so a bool reads back through Int64 and IsInt is true for it.
  SqlValue(bool v) : v_(static_cast<std::int64_t>(v ? 1 : 0)) {}
  SqlValue(std::string v) : v_(std::move(v)) {}
  // Without this overload a string literal would convert to bool and be stored as 1. The pointer
  // must not be null.
  SqlValue(const char* v) : v_(std::string(v)) {}
  // An empty optional leaves the value null, which is distinct from an empty string.
  SqlValue(const std::optional<std::string>& v) {
    if (v) v_ = *v;
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInt() const { return std::holds_alternative<std::int64_t>(v_); }
  // A number from either form: PostgreSQL hands every value over as text.
  std::int64_t Int64() const;
  std::string Text() const;

 private:
  // monostate comes first, so a default-built value is null.
  std::variant<std::monostate, std::int64_t, std::string> v_;
};

// The rows of one statement, read out in full before the next statement runs.
class SqlRows {
 public:
  class Row {
   public:
    Row(const SqlRows& rows, size_t index) : rows_(rows), index_(index) {}
    std::int64_t Int64(int column) const { return At(column).Int64(); }
    // Narrows to int; read ids and times with Int64.
    int Int(int column) const { return static_cast<int>(Int64(column)); }
    std::string Text(int column) const { return At(column).Text(); }
    std::optional<std::string> OptText(int column) const;
    bool IsNull(int column) const { return At(column).IsNull(); }

   private:
    const SqlValue& At(int column) const;
    const SqlRows& rows_;
    size_t index_;
  };
  class Iterator {
   public:
    Iterator(const SqlRows& rows, size_t index) : rows_(rows), index_(index) {}
    Row operator*() const { return Row(rows_, index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    // Compares positions only, so both iterators must come from the same SqlRows.
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const SqlRows& rows_;
    size_t index_;
  };

  explicit SqlRows(int columns = 0) : columns_(columns) {}
  // Values must arrive row by row, left to right, since position alone decides the cell.
  void Add(SqlValue v) { values_.push_back(std::move(v)); }
  void SetChanged(std::int64_t n) { changed_ = n; }

  // A result without columns has no rows, which also avoids dividing by zero. An unfinished row
  // isn't counted: 7 values in 3 columns make 2 rows.
  size_t size() const { return columns_ ? values_.size() / static_cast<size_t>(columns_) : 0; }
  bool empty() const { return size() == 0; }
  Row operator[](size_t i) const { return Row(*this, i); }
  // Doesn't check for an empty result; reading a column of the Row then throws out_of_range.
  Row front() const { return Row(*this, 0); }
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, size()); }
  // Rows an INSERT, UPDATE or DELETE changed.
  std::int64_t Changed() const { return changed_; }
  // The first column of every row.
  std::vector<std::string> Texts() const;

 private:
  int columns_;
  std::vector<SqlValue> values_;
  std::int64_t changed_ = 0;
};

}  // namespace brontix::server
