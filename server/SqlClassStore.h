/*
 * Puts teachers and their sessions, classes and their members, and players' play records behind
 * one ClassStore interface backed by SQL. The class adds a single field, the shared database
 * handle, so the object itself carries nothing from one call to the next. Teachers, classes and
 * members are addressed by 64-bit ids, players by text ids and sessions by a token hash. Methods
 * that depend on time take it as an argument, so the caller must use one consistent clock and unit
 * across them.
 */
#pragma once

#include <memory>
#include <string>

#include "server/ClassStore.h"
#include "server/SqlDatabase.h"

namespace brontix::server {

// The class store, written once over the same SqlDatabase as the game's store, in tables
// of its own with their own schema version (StoreSchema::Classes, brought up to date by
// the game's store), so the two migrate independently. On SQLite its writes join the
// game's groups on the one writer and never race them for the file's lock.
class SqlClassStore final : public ClassStore {
 public:
  // Takes a share in the database's ownership, which keeps it alive at least as long as this
  // store. No statement runs here, so building the store neither creates nor checks tables.
  explicit SqlClassStore(std::shared_ptr<SqlDatabase> db) : db_(std::move(db)) {}

  bool AddTeacher(const std::string& email, const std::string& school, const std::string& hash) override;
  std::optional<Teacher> FindTeacher(const std::string& email) override;
  std::optional<Teacher> TeacherById(std::int64_t id) override;
  void SetPassword(std::int64_t teacherId, const std::string& hash) override;
  bool RemoveTeacher(const std::string& email) override;

  void AddSession(const std::string& tokenHash, const TeacherSession& session) override;
  std::optional<TeacherSession> FindSession(const std::string& tokenHash, std::int64_t now) override;
  void EndSession(const std::string& tokenHash) override;
  void EndSessionsOf(std::int64_t teacherId) override;

  // An empty optional leaves the caller without a class, so check it before using the ClassInfo.
  std::optional<ClassInfo> CreateClass(std::int64_t teacherId, const std::string& name,
                                       const std::string& joinCode) override;
  std::vector<ClassInfo> ClassesOf(std::int64_t teacherId) override;
  std::optional<ClassInfo> FindClass(std::int64_t classId) override;
  std::optional<ClassInfo> ClassByCode(const std::string& joinCode) override;
  bool SetJoinCode(std::int64_t classId, const std::string& joinCode) override;
  void SetArrangements(std::int64_t classId, const ClassArrangements& a) override;

  void Join(std::int64_t classId, const std::string& playerId, std::int64_t now) override;
  bool Leave(std::int64_t classId, const std::string& playerId) override;
  // Takes the numeric member id where Leave takes the player's text id; the two are not
  // interchangeable. SetDisplayName and SetChildAccess use the same class and member pair.
  bool RemoveMember(std::int64_t classId, std::int64_t memberId) override;
  std::vector<ClassMember> Members(std::int64_t classId) override;
  bool SetDisplayName(std::int64_t classId, std::int64_t memberId, const std::string& name) override;
  bool SetChildAccess(std::int64_t classId, std::int64_t memberId, const std::string& access) override;
  std::vector<ClassInfo> ClassesJoinedBy(const std::string& playerId) override;

  PlayActivity Activity(const std::string& playerId, std::int64_t since) override;
  std::vector<ChildOverview> Overview(std::int64_t classId, std::int64_t since, std::int64_t week, int checks,
                                      std::int64_t now) override;
  std::vector<PlayRecord> Plays(const std::string& playerId) override;

  void StartPlayClock(const std::string& playerId, std::int64_t at) override;
  bool BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now, std::int64_t latest,
                std::int64_t unknown) override;
  void UnbookPlay(const std::string& playerId, std::int64_t millis) override;
  void CountRefused(const std::string& playerId, std::int64_t week) override;
  int Refused(const std::string& playerId, std::int64_t week) override;

  void ForgetPlayer(const std::string& playerId) override;

 private:
  std::shared_ptr<SqlDatabase> db_;
};

}  // namespace brontix::server
