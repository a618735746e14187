#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/ClassStore.h"
#include "server/Moderation.h"
#include "server/SafetyStore.h"
#include "server/GuessLimits.h"
#include "server/LearningSource.h"
#include "server/PasswordChecks.h"
#include "server/Store.h"
#include "server/WordFilter.h"

namespace brontix::server {

// A request as the portal sees it, whatever HTTP layer carried it.
struct PortalRequest {
  std::string method;  // "GET" or "POST"
  std::string path;
  std::vector<std::pair<std::string, std::string>> fields;  // query, then form
  std::string cookie;   // the Cookie header
  std::string address;  // the client's address, for throttling
  bool secure = false;  // came over TLS (to this server, or to the trusted proxy in front)
  std::string origin;   // the Origin header, when the browser sent one
  std::string host;     // the Host header
  std::string acceptLanguage;  // the Accept-Language header: the reader's languages
  std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();

  std::string Field(const std::string& name) const;
};

struct PortalReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The teacher and parent pages and the routes behind them, and the game's class routes.
// Teachers sign in with a password and a session cookie; every change carries the
// session's CSRF token; a teacher reaches only their own classes; a parent reaches one
// child's page with that child's secret code.
class TeacherPortal {
 public:
  static constexpr std::int64_t kSessionSeconds = 8 * 3600;
  static constexpr const char* kCookie = "brontix_teacher";

  TeacherPortal(ClassStore& classes, Store& store, LearningSource& learning, const WordFilter& filter,
                std::function<std::int64_t()> now);

  // The game routes' limits of wrong codes, which the parent page and join codes share.
  void SetGuessLimits(GuessLimits* guesses) { guesses_ = guesses; }
  GuessLimits* Guesses() const { return guesses_; }
  const PasswordChecks& Passwords() const { return passwords_; }

  // Reports about the children of a teacher's classes, and what the teacher can do about them.
  void SetModeration(SafetyStore* safety, Moderation* moderation) {
    safety_ = safety;
    moderation_ = moderation;
  }

  // True for the paths this portal answers: the pages under /teacher/ and /parent/.
  static bool Owns(const std::string& path);
  PortalReply Handle(const PortalRequest& request);

  // --- the game's routes (the API key already checked); plain words or JSON, as the game's others ---
  // "/joinclass" id, code: the class joined as JSON, or "FAILURE" for an unknown code (a guess).
  std::string JoinClass(const std::string& playerId, const std::string& code);
  // "/leaveclass" id, classid: "OK", or "FAILURE" when the child was not in it.
  std::string LeaveClass(const std::string& playerId, const std::string& classId);
  // "/myclasses" id: {"classes": [...]} with each class's arrangements.
  std::string MyClasses(const std::string& playerId);

  // A deleted player leaves their classes and their play record with them.
  void PlayerDeleted(const std::string& playerId) { classes_.ForgetPlayer(playerId); }

  // A new teacher account; the one-time password to hand over, or "" when the e-mail exists.
  std::string AddTeacher(const std::string& email, const std::string& school);
  bool RemoveTeacher(const std::string& email);

  // Monday 00:00 UTC of the week holding `now`.
  static std::int64_t WeekStart(std::int64_t now);

 private:
  struct Signed {
    Teacher teacher;
    TeacherSession session;
    std::string tokenHash;
  };

  PortalReply Page(const std::string& path) const;
  // texts.js: the pages' catalogue in the reader's language.
  PortalReply Texts(const PortalRequest& r) const;
  PortalReply Api(const PortalRequest& r);
  PortalReply SignIn(const PortalRequest& r);
  PortalReply ClassPage(const Signed& s, const PortalRequest& r);
  PortalReply ClassCsv(const Signed& s, const PortalRequest& r);
  PortalReply ChildPage(const Signed& s, const PortalRequest& r);
  PortalReply ParentPage(const PortalRequest& r);

  std::optional<Signed> Session(const PortalRequest& r);
  // The class when it is this teacher's; nothing otherwise.
  std::optional<ClassInfo> OwnClass(const Signed& s, const std::string& classId);
  std::string NewJoinCode();
  static PortalReply Busy();
  std::string ChildJson(const std::string& playerId, int checkLimit);
  // "/teacher/api/reports": the open reports about the names and levels of a class's children.
  PortalReply ClassReports(const Signed& s, const PortalRequest& r);
  // HIDE LEVEL and RENAME on one of them; nothing outside the class.
  PortalReply ActOnReport(const ClassInfo& c, const PortalRequest& r);
  // The class member a report is about, when it is about one of this class.
  std::optional<ClassMember> ReportedMember(const ClassInfo& c, const Report& report);

  ClassStore& classes_;
  Store& store_;
  LearningSource& learning_;
  const WordFilter& filter_;
  std::function<std::int64_t()> now_;
  PasswordChecks passwords_;
  GuessLimits* guesses_ = nullptr;
  SafetyStore* safety_ = nullptr;
  Moderation* moderation_ = nullptr;
};

}  // namespace brontix::server
