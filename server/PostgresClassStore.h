/*
 * Declares a class store backed by PostgreSQL, covering teacher accounts and their sessions,
 * classes with their members, and the play records of players. The store methods override the
 * ClassStore interface, so callers can work through the base type and need not know which database
 * is behind it. Construction has to come first and can fail: it connects and migrates, so no
 * object exists whose setup did not finish. The connection pool is the only data member, which
 * means nothing is cached in the object between calls.
 */
#pragma once

#include <string>

#include "server/ClassStore.h"
#include "server/PgPool.h"

namespace brontix::server {

// The class store in the same PostgreSQL database as the game's data, in tables of its
// own with their own schema version, so the two migrate independently.
class PostgresClassStore final : public ClassStore {
 public:
  // Counts the class tables alone. The safety store in the same database has its own constant, so
  // the two numbers are not comparable.
  static constexpr int kSchemaVersion = 2;

  // Connects and brings the class tables up to date (one server at a time); throws on failure.
  PostgresClassStore(const std::string& address, int connections);

  bool AddTeacher(const std::string& email, const std::string& school, const std::string& hash) override;
  // An empty optional is a possible answer, so callers test it before use.
  std::optional<Teacher> FindTeacher(const std::string& email) override;
  std::optional<Teacher> TeacherById(std::int64_t id) override;
  void SetPassword(std::int64_t teacherId, const std::string& hash) override;
  bool RemoveTeacher(const std::string& email) override;

  void AddSession(const std::string& tokenHash, const TeacherSession& session) override;
  std::optional<TeacherSession> FindSession(const std::string& tokenHash, std::int64_t now) override;
  void EndSession(const std::string& tokenHash) override;
  void EndSessionsOf(std::int64_t teacherId) override;

  std::optional<ClassInfo> CreateClass(std::int64_t teacherId, const std::string& name,
                                       const std::string& joinCode) override;
  std::vector<ClassInfo> ClassesOf(std::int64_t teacherId) override;
  std::optional<ClassInfo> FindClass(std::int64_t classId) override;
  std::optional<ClassInfo> ClassByCode(const std::string& joinCode) override;
  bool SetJoinCode(std::int64_t classId, const std::string& joinCode) override;
  void SetArrangements(std::int64_t classId, const ClassArrangements& a) override;

  void Join(std::int64_t classId, const std::string& playerId, std::int64_t now) override;
  bool Leave(std::int64_t classId, const std::string& playerId) override;
  // Takes the numeric member id, while Leave takes the player's string id.
  bool RemoveMember(std::int64_t classId, std::int64_t memberId) override;
  std::vector<ClassMember> Members(std::int64_t classId) override;
  std::vector<ClassInfo> ClassesJoinedBy(const std::string& playerId) override;

  void RecordPlay(const std::string& playerId, std::int64_t at, std::int64_t millis) override;
  PlayActivity Activity(const std::string& playerId, std::int64_t since) override;

  void StartPlayClock(const std::string& playerId, std::int64_t at) override;
  bool BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now, std::int64_t latest,
                std::int64_t unknown) override;
  void UnbookPlay(const std::string& playerId, std::int64_t millis) override;
  void CountRefused(const std::string& playerId, std::int64_t week) override;
  int Refused(const std::string& playerId, std::int64_t week) override;

  void ForgetPlayer(const std::string& playerId) override;

 private:
  // Held by value, so the connections live exactly as long as the store.
  PgPool pool_;
};

}  // namespace brontix::server
