#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

// Teachers, their sign-in sessions, their classes and who is in them. Kept apart from the
// game's Store: the game's routes never need it, and a school without teachers never fills it.
// Every method is safe to call from many request threads at once.

struct Teacher {
  std::int64_t id = 0;
  std::string email;
  std::string school;
  std::string passwordHash;  // Argon2id, in libsodium's self-describing text form
  bool mustChangePassword = true;
};

struct TeacherSession {
  std::int64_t teacherId = 0;
  std::string csrf;
  std::int64_t expires = 0;
};

// What a teacher sets for a class; the children's games apply it at sign-in.
struct ClassArrangements {
  int fluencySeconds = 3;  // 2..10; 0 = no time limit
  bool calm = false;
  bool audio = false;
  bool nextButton = false;
  bool timeAlert = false;
  bool largeText = false;
  bool keyboardOnly = false;
};

struct ClassInfo {
  std::int64_t id = 0;
  std::int64_t teacherId = 0;
  std::string name;
  std::string joinCode;
  ClassArrangements arrangements;
  std::int64_t joined = 0;  // when the player joined: set by ClassesJoinedBy only
  std::string childAccess;  // what the teacher set for that player (ChildAccess text): ClassesJoinedBy only
};

struct ClassMember {
  std::int64_t memberId = 0;   // what pages name a child by: never the secret code
  std::string playerId;        // the secret code; stays on the server
  std::int64_t joined = 0;
  std::string displayName;     // the teacher's own name for the child; never sent to a game
  std::string access;          // what the teacher set for this child (ChildAccess text); "" none
};

// One answered save, as the class page counts it.
struct PlayRecord {
  std::int64_t at = 0;
  std::int64_t millis = 0;
};

struct PlayActivity {
  std::int64_t millisSince = 0;  // play time since the asked-for moment
  std::int64_t lastSeen = 0;     // 0: never played
};

// What the class page shows of one child.
struct ChildOverview {
  ClassMember member;
  Player player;
  PlayActivity activity;
  // How each fact the child has met stands; none when they have answered nothing.
  std::vector<std::pair<int, facts::Standing>> standings;
  int needsCheck = 0;  // fluent facts not answered for 30 days by the asked-for now
  std::vector<CheckRecord> checks;  // the latest, newest first
  std::optional<PlayStats> stats;
  int refused = 0;  // results refused in the week asked for
};

class ClassStore {
 public:
  virtual ~ClassStore() = default;

  // False when the e-mail already has an account.
  virtual bool AddTeacher(const std::string& email, const std::string& school, const std::string& hash) = 0;
  virtual std::optional<Teacher> FindTeacher(const std::string& email) = 0;
  virtual std::optional<Teacher> TeacherById(std::int64_t id) = 0;
  // Also ends the need to change it.
  virtual void SetPassword(std::int64_t teacherId, const std::string& hash) = 0;
  // Deletes the account, its sessions and its classes; false when there is none.
  virtual bool RemoveTeacher(const std::string& email) = 0;

  // Sessions are kept by a hash of their token, so a copy of the database signs nobody in.
  virtual void AddSession(const std::string& tokenHash, const TeacherSession& session) = 0;
  virtual std::optional<TeacherSession> FindSession(const std::string& tokenHash, std::int64_t now) = 0;
  virtual void EndSession(const std::string& tokenHash) = 0;
  virtual void EndSessionsOf(std::int64_t teacherId) = 0;

  // Nothing when the join code is taken (the caller draws another).
  virtual std::optional<ClassInfo> CreateClass(std::int64_t teacherId, const std::string& name,
                                               const std::string& joinCode) = 0;
  virtual std::vector<ClassInfo> ClassesOf(std::int64_t teacherId) = 0;
  virtual std::optional<ClassInfo> FindClass(std::int64_t classId) = 0;
  virtual std::optional<ClassInfo> ClassByCode(const std::string& joinCode) = 0;
  // False when the code is taken.
  virtual bool SetJoinCode(std::int64_t classId, const std::string& joinCode) = 0;
  virtual void SetArrangements(std::int64_t classId, const ClassArrangements& a) = 0;

  // Joining twice is one membership.
  virtual void Join(std::int64_t classId, const std::string& playerId, std::int64_t now) = 0;
  // False when the player was not in the class.
  virtual bool Leave(std::int64_t classId, const std::string& playerId) = 0;
  virtual bool RemoveMember(std::int64_t classId, std::int64_t memberId) = 0;
  virtual std::vector<ClassMember> Members(std::int64_t classId) = 0;
  // False when the child is not in the class; an empty name takes the teacher's name away.
  virtual bool SetDisplayName(std::int64_t classId, std::int64_t memberId, const std::string& name) = 0;
  // False when the child is not in the class.
  virtual bool SetChildAccess(std::int64_t classId, std::int64_t memberId, const std::string& access) = 0;
  virtual std::vector<ClassInfo> ClassesJoinedBy(const std::string& playerId) = 0;

  // Play time and last play from the saves, which record them as they are kept.
  virtual PlayActivity Activity(const std::string& playerId, std::int64_t since) = 0;
  // Every play kept for the player, oldest first (for their export).
  virtual std::vector<PlayRecord> Plays(const std::string& playerId) = 0;

  // Every child of the class whose player is still there, in the order they joined, with
  // play time since `since`, results refused in `week`, their latest `checks` checks and fluent facts needing a
  // check at `now`: a fixed number of reads whatever the size of the class.
  virtual std::vector<ChildOverview> Overview(std::int64_t classId, std::int64_t since, std::int64_t week, int checks,
                                              std::int64_t now) = 0;

  // The clock of play already counted for a player (Unix milliseconds): a result's play must
  // fit between it and the result's arrival, so results sent together cannot add up to more
  // play than the time that passed. Set when the player is made.
  virtual void StartPlayClock(const std::string& playerId, std::int64_t at) = 0;
  // Books `millis` of play arriving at `now`: taken when the clock plus millis is at most
  // `latest`; the clock then stands at the later of that sum and now. A player without a clock
  // starts at `unknown`. False: refused, nothing changed.
  virtual bool BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now, std::int64_t latest,
                        std::int64_t unknown) = 0;
  // Gives back a booking whose result was not kept after all.
  virtual void UnbookPlay(const std::string& playerId, std::int64_t millis) = 0;

  // Results refused as impossible, a count per player and week (by the week's Monday); no text kept.
  virtual void CountRefused(const std::string& playerId, std::int64_t week) = 0;
  virtual int Refused(const std::string& playerId, std::int64_t week) = 0;

  // A deleted player leaves every class and their plays are forgotten.
  virtual void ForgetPlayer(const std::string& playerId) = 0;
};

}  // namespace brontix::server
