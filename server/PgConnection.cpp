#include "server/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>

#include "server/StoreBusy.h"

namespace brontix::server {
namespace {

// lock_not_available, query_canceled (a timeout), and the connection classes.
bool IsBusy(const char* state) {
  if (!state) return false;
  const std::string s(state);
  return s == "55P03" || s == "57014" || s.rfind("08", 0) == 0 || s == "57P01";
}

[[noreturn]] void Fail(pg_conn* c, pg_result* r, const std::string& what) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  std::string msg = what + ": " + (r ? PQresultErrorMessage(r) : PQerrorMessage(c));
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  const bool broken = PQstatus(c) != CONNECTION_OK;
  const bool full = state && std::string(state) == "53100";  // disk_full
  if (r) PQclear(r);
  if (full) throw StoreFull(msg);
  if (broken || IsBusy(state)) throw StoreBusy(msg);
  throw std::runtime_error(msg);
}

}  // namespace

PgConnection::Result::Result(pg_result* r) : r_(r, &PQclear) {}
int PgConnection::Result::Rows() const { return PQntuples(r_.get()); }
int PgConnection::Result::Columns() const { return PQnfields(r_.get()); }
bool PgConnection::Result::IsNull(int row, int column) const { return PQgetisnull(r_.get(), row, column) != 0; }
std::string PgConnection::Result::Text(int row, int column) const {
  return std::string(PQgetvalue(r_.get(), row, column),
                     static_cast<size_t>(PQgetlength(r_.get(), row, column)));
}
std::optional<std::string> PgConnection::Result::OptText(int row, int column) const {
  if (IsNull(row, column)) return std::nullopt;
  return Text(row, column);
}
std::int64_t PgConnection::Result::Int64(int row, int column) const {
  return std::strtoll(PQgetvalue(r_.get(), row, column), nullptr, 10);
}
int PgConnection::Result::Int(int row, int column) const { return static_cast<int>(Int64(row, column)); }
std::int64_t PgConnection::Result::Changed() const { return std::strtoll(PQcmdTuples(r_.get()), nullptr, 10); }

PgConnection::PgConnection(const std::string& address) {
  c_ = PQconnectdb(address.c_str());
  if (PQstatus(c_) != CONNECTION_OK) {
    std::string msg = PQerrorMessage(c_);
    while (!msg.empty() && msg.back() == '\n') msg.pop_back();
    PQfinish(c_);
    c_ = nullptr;
    throw std::runtime_error("cannot connect to PostgreSQL: " + msg);
  }
  // Notices ("already exists, skipping") are no news to anyone reading the server's output.
  PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  if (c_) PQfinish(c_);
}

bool PgConnection::Healthy() const { return PQstatus(c_) == CONNECTION_OK; }

void PgConnection::Reset() {
  PQreset(c_);
  prepared_.clear();  // a new session has none of them
}

void PgConnection::Exec(const std::string& sql) {
  pg_result* r = PQexec(c_, sql.c_str());
  const auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(c_, r, "statement failed");
  PQclear(r);
}

PgConnection::Result PgConnection::Run(const std::string& sql, const std::vector<Param>& params) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    const std::string name = "s" + std::to_string(prepared_.size());
    pg_result* r = PQprepare(c_, name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(c_, r, "prepare failed");
    PQclear(r);
    it = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  pg_result* r = PQexecPrepared(c_, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                nullptr, 0);
  const auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(c_, r, "statement failed");
  return Result(r);
}

}  // namespace brontix::server
