#pragma once

#include <string>

namespace brontix::test {

// A throwaway PostgreSQL cluster in a temporary folder on a free port, made with
// Debian's initdb and pg_ctl and never touching a system service. As root it runs
// as the postgres user, since initdb refuses root.
class PgCluster {
 public:
  // Throws with the tool's output when the cluster cannot start.
  PgCluster();
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  int Port() const { return port_; }
  // A new empty database; its postgresql:// address.
  std::string NewDatabase();

  // The one cluster of this test program, started on first use.
  static PgCluster& Shared();

 private:
  std::string Address(const std::string& database) const;

  std::string dir_;
  std::string bin_;
  std::string runAs_;  // empty when not root
  int port_ = 0;
  int databases_ = 0;
};

// True when this run of the server suite is on PostgreSQL (BRONTIX_TEST_STORE=postgresql).
bool OnPostgres();

}  // namespace brontix::test
