/*
 * Turns SQL written once into the form SQLite or PostgreSQL accepts. A dialect is an immutable
 * object holding just its kind, and callers share one instance per database. Statement rewrites
 * placeholders and Schema fills in column types, while the short fragments are empty strings where
 * a database needs none.
 */
#include "server/SqlDialect.h"

#include <cctype>

namespace brontix::server {

const SqlDialect& SqlDialect::Sqlite() {
  static const SqlDialect d(Kind::Sqlite);
  return d;
}

const SqlDialect& SqlDialect::Postgres() {
  static const SqlDialect d(Kind::Postgres);
  return d;
}

// For PostgreSQL, "a = ? AND b = ?" becomes "a = $1 AND b = $2". A doubled quote inside a literal
// closes and reopens it, so the scan stays in step.
std::string SqlDialect::Statement(const std::string& sql) const {
  if (!IsPostgres()) return sql;
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 0;
  char quote = 0;  // inside '...' or "...", where a ? is just a character
  for (size_t i = 0; i < sql.size(); ++i) {
    const char ch = sql[i];
    if (quote) {
      if (ch == quote) quote = 0;
      out += ch;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
      out += ch;
    } else if (ch == '?') {
      out += '$';
      // A numbered mark keeps its number and leaves next alone: "?1, ?" would give $1 twice, so
      // don't mix the forms.
      if (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
        while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) out += sql[++i];
      } else {
        out += std::to_string(++next);
      }
    } else {
      out += ch;
    }
  }
  return out;
}

std::string SqlDialect::Schema(const std::string& text) const {
  struct Word {
    const char* token;
    const char* sqlite;
    const char* postgres;
  };
  static constexpr Word kWords[] = {
      {"{serial}", "INTEGER PRIMARY KEY", "BIGSERIAL PRIMARY KEY"},
      {"{id}", "TEXT", "TEXT COLLATE \"C\""},
      {"{int64}", "INTEGER", "BIGINT"},
  };
  std::string out = text;
  for (const Word& w : kWords) {
    const std::string token = w.token;
    const std::string with = IsPostgres() ? w.postgres : w.sqlite;
    // Resumes after the inserted text, so a replacement is never scanned again.
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + with.size()))
      out.replace(at, token.size(), with);
  }
  return out;
}

// The leading space lets it be appended straight to a SELECT.
const char* SqlDialect::LockRows() const { return IsPostgres() ? " FOR NO KEY UPDATE" : ""; }

const char* SqlDialect::LegacyVersion() const { return IsPostgres() ? "" : "PRAGMA user_version"; }

const char* SqlDialect::MigrationLock() const { return IsPostgres() ? "SELECT pg_advisory_xact_lock(?)" : ""; }

std::string SqlDialect::Marks(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

}  // namespace brontix::server
