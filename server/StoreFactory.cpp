#include "server/StoreFactory.h"


#include "server/PostgresClassStore.h"
#include "server/PostgresSafetyStore.h"
#include "server/PostgresStore.h"
#include "server/SqliteClassStore.h"
#include "server/SqliteSafetyStore.h"
#include "server/SqliteStore.h"

namespace brontix::server {
namespace {

constexpr int kClassConnections = 8;

}  // namespace

bool StoreFactory::IsPostgres(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> StoreFactory::Open(const Settings& settings) {
  if (IsPostgres(settings.db)) return std::make_unique<PostgresStore>(settings.db, settings.threads);
  return std::make_unique<SqliteStore>(settings.db, 8, settings.groupCommit);
}

std::unique_ptr<ClassStore> StoreFactory::OpenClasses(const Settings& settings, Store& store) {
  // Teachers' pages and one short write a play: a few connections are plenty.
  if (IsPostgres(settings.db)) return std::make_unique<PostgresClassStore>(settings.db, kClassConnections);
  auto& sqlite = dynamic_cast<SqliteStore&>(store);
  return std::make_unique<SqliteClassStore>(sqlite.Writer(), sqlite.Readers());
}

std::unique_ptr<SafetyStore> StoreFactory::OpenSafety(const Settings& settings, Store& store) {
  if (IsPostgres(settings.db)) return std::make_unique<PostgresSafetyStore>(settings.db, kClassConnections);
  auto& sqlite = dynamic_cast<SqliteStore&>(store);
  return std::make_unique<SqliteSafetyStore>(sqlite.Writer(), sqlite.Readers());
}

std::string StoreFactory::Describe(const std::string& db) {
  if (!IsPostgres(db)) return db;
  // postgresql://user:secret@host/...: the part between ':' and '@' of the authority goes.
  const size_t start = db.find("://") + 3;
  const size_t at = db.find('@', start);
  const size_t slash = db.find('/', start);
  if (at == std::string::npos || (slash != std::string::npos && slash < at)) return db;
  const size_t colon = db.find(':', start);
  if (colon == std::string::npos || colon > at) return db;
  std::string out = db.substr(0, colon) + ":***" + db.substr(at);
  // A password given as a query parameter goes too.
  const size_t pw = out.find("password=");
  if (pw != std::string::npos) out = out.substr(0, pw + 9) + "***" + out.substr(std::min(out.find('&', pw), out.size()));
  return out;
}

}  // namespace brontix::server
