/*
 * Runs SQL over one libpq connection and turns its failures into exceptions. Run prepares each SQL
 * text once per session and remembers its name in prepared_; Pipeline shares that map and sends
 * several statements before it reads a reply; Exec sends its text unprepared. Failure picks the
 * exception type, after which Healthy tells whether the connection can be used again and Reset
 * opens a new session. Result owns the reply it wraps and clears it. Nothing here locks, so one
 * thread at a time may use a connection.
 */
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

// The failure as it is thrown: StoreBusy when trying again later may help.
std::exception_ptr Failure(pg_conn* c, pg_result* r, const std::string& what) {
  // state points into r, so r must stay alive until the exception is built; with no reply the
  // message comes from the connection.
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  std::string msg = what + ": " + (r ? PQresultErrorMessage(r) : PQerrorMessage(c));
  while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
  const bool broken = PQstatus(c) != CONNECTION_OK;
  const bool full = state && std::string(state) == "53100";  // disk_full
  // Tested before broken, so a full disk is StoreFull even when the connection is lost with it.
  if (full) return std::make_exception_ptr(StoreFull(msg));
  if (broken || IsBusy(state)) return std::make_exception_ptr(StoreBusy(msg));
  return std::make_exception_ptr(std::runtime_error(msg));
}

[[noreturn]] void Fail(pg_conn* c, pg_result* r, const std::string& what) {
  // Failure copies the text out of r, so r can be cleared before the throw, which would otherwise
  // leak it.
  const auto e = Failure(c, r, what);
  if (r) PQclear(r);
  std::rethrow_exception(e);
}

}  // namespace

PgConnection::Result::Result(pg_result* r) : r_(r, &PQclear) {}
int PgConnection::Result::Rows() const { return PQntuples(r_.get()); }
int PgConnection::Result::Columns() const { return PQnfields(r_.get()); }
bool PgConnection::Result::IsNull(int row, int column) const { return PQgetisnull(r_.get(), row, column) != 0; }
// A NULL reads as an empty string here and as 0 in Int64; IsNull or OptText tells them apart.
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
// PQcmdTuples gives an empty string for a command that counts no rows, which becomes 0.
std::int64_t PgConnection::Result::Changed() const { return std::strtoll(PQcmdTuples(r_.get()), nullptr, 10); }

PgConnection::PgConnection(const std::string& address) {
  c_ = PQconnectdb(address.c_str());
  if (PQstatus(c_) != CONNECTION_OK) {
    std::string msg = PQerrorMessage(c_);
    while (!msg.empty() && msg.back() == '\n') msg.pop_back();
    // The destructor does not run when a constructor throws, so the connection is freed here,
    // after its message was copied.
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

bool PgConnection::Healthy() const {
  // A connection left in pipeline mode refuses PQexec, so it does not count as healthy even when
  // it is up.
  return PQstatus(c_) == CONNECTION_OK && PQpipelineStatus(c_) == PQ_PIPELINE_OFF;
}

void PgConnection::Reset() {
  if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF) PQexitPipelineMode(c_);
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
  // An absent Param is sent as NULL; the pointers borrow from params, which outlives the call.
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  pg_result* r = PQexecPrepared(c_, it->second.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                nullptr, 0);
  const auto st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(c_, r, "statement failed");
  return Result(r);
}

std::vector<PgConnection::Result> PgConnection::Pipeline(const std::vector<Statement>& statements) {
  if (statements.empty()) return {};
  if (!PQenterPipelineMode(c_)) Fail(c_, nullptr, "cannot send statements together");
  // What each reply answers: a statement's index, or -1 for the preparing of the sql.
  struct Sent {
    int statement;
    std::string prepared;
  };
  // SQL not yet prepared takes two entries: one new statement and one known give -1, 0, 1, and the
  // replies come back in this order.
  std::vector<Sent> sent;
  bool sending = true;
  for (size_t i = 0; i < statements.size() && sending; ++i) {
    const Statement& st = statements[i];
    std::vector<const char*> values;
    for (const auto& p : st.params) values.push_back(p ? p->c_str() : nullptr);
    const int n = static_cast<int>(values.size());
    if (st.plain) {
      sending = PQsendQueryParams(c_, st.sql.c_str(), n, nullptr, values.data(), nullptr, nullptr, 0) == 1;
      if (sending) sent.push_back({static_cast<int>(i), {}});
      continue;
    }
    auto it = prepared_.find(st.sql);
    if (it == prepared_.end()) {
      const std::string name = "s" + std::to_string(prepared_.size());
      sending = PQsendPrepare(c_, name.c_str(), st.sql.c_str(), 0, nullptr) == 1;
      if (!sending) break;
      it = prepared_.emplace(st.sql, name).first;
      sent.push_back({-1, st.sql});
    }
    sending = PQsendQueryPrepared(c_, it->second.c_str(), n, values.data(), nullptr, nullptr, 0) == 1;
    if (sending) sent.push_back({static_cast<int>(i), {}});
  }
  // Asked for even after a failed send, so that the server answers what was queued; after an error
  // it skips everything up to this point.
  const bool synced = PQpipelineSync(c_) == 1;
  std::vector<Result> out(statements.size());
  std::exception_ptr first;
  if (!sending) first = Failure(c_, nullptr, "cannot send statements together");
  for (const Sent& s : sent) {
    pg_result* r = PQgetResult(c_);
    if (!r) {
      if (!first) first = Failure(c_, nullptr, "no reply to a statement");
      break;
    }
    const auto st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
      if (s.statement >= 0) out[static_cast<size_t>(s.statement)] = Result(r);
      else PQclear(r);
    } else {
      // A statement that never ran was never prepared either.
      if (s.statement < 0) prepared_.erase(s.prepared);
      // Statements after a failed one come back as aborted; only the first real error says why.
      if (st != PGRES_PIPELINE_ABORTED && !first) first = Failure(c_, r, "statement failed");
      PQclear(r);
    }
    while ((r = PQgetResult(c_)) != nullptr) PQclear(r);  // the end of this statement's replies
  }
  if (synced) {
    if (pg_result* r = PQgetResult(c_)) PQclear(r);  // the sync's own reply
  }
  // This works only once the replies have been read, and it comes before the throw so that the
  // connection can be used again. If it fails, Healthy turns false.
  PQexitPipelineMode(c_);
  if (first) std::rethrow_exception(first);
  return out;
}

}  // namespace brontix::server
