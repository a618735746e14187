#pragma once

#include <memory>
#include <string>

#include "server/ClassStore.h"
#include "server/SafetyStore.h"
#include "server/Settings.h"
#include "server/Store.h"

namespace brontix::server {

// Picks the store from the database setting: a postgresql:// (or postgres://)
// address opens PostgreSQL, anything else is a SQLite file.
class StoreFactory {
 public:
  static bool IsPostgres(const std::string& db);
  // Throws with a readable message when the database cannot be opened.
  static std::unique_ptr<Store> Open(const Settings& settings);
  // The teachers' classes in the same database as store, which Open made.
  static std::unique_ptr<ClassStore> OpenClasses(const Settings& settings, Store& store);
  // Blocks, reports and hidden levels in the same database as store, which Open made.
  static std::unique_ptr<SafetyStore> OpenSafety(const Settings& settings, Store& store);
  // The setting as it may be printed: an address loses its password.
  static std::string Describe(const std::string& db);
};

}  // namespace brontix::server
