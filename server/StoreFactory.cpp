#include "server/StoreFactory.h"

#include "server/PgDatabase.h"
#include "server/SqlClassStore.h"
#include "server/SqlSafetyStore.h"
#include "server/SqlStore.h"
#include "server/SqliteDatabase.h"

namespace brontix::server {

bool StoreFactory::IsPostgres(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> StoreFactory::Open(const Settings& settings) {
  std::shared_ptr<SqlDatabase> db;
  if (IsPostgres(settings.db)) db = std::make_shared<PgDatabase>(settings.db, settings.threads);
  else db = std::make_shared<SqliteDatabase>(settings.db, 8, settings.groupCommit);
  return std::make_unique<SqlStore>(std::move(db));
}

std::unique_ptr<ClassStore> StoreFactory::OpenClasses(const Settings&, Store& store) {
  return std::make_unique<SqlClassStore>(dynamic_cast<SqlStore&>(store).Database());
}

std::unique_ptr<SafetyStore> StoreFactory::OpenSafety(const Settings&, Store& store) {
  return std::make_unique<SqlSafetyStore>(dynamic_cast<SqlStore&>(store).Database());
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
