/*
 * Answers the web requests of the teacher and parent pages, and the game's calls to join, leave
 * and list classes. Handle sends a request to Api, Texts or Page and turns BadInput,
 * TooManyGuesses and StoreBusy into error replies, so handlers can simply throw. Api serves the
 * parent page and sign-in first, then demands a session, a CSRF token on POST, a password of the
 * teacher's own and, for class routes, ownership, in that order. SignIn stores the session that
 * Session later finds from the cookie. ClassPage gathers a class's figures as JSON, and ClassCsv
 * turns that same JSON into a spreadsheet.
 */
#include "server/ChildAccess.h"
#include "server/TeacherPortal.h"

#include "server/FactLearning.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/Catalogue.h"
#include "platform/Trim.h"
#include "server/BadInput.h"
#include "server/StoreBusy.h"
#include "server/PortalTexts.h"
#include "server/TeacherAuth.h"
#include "server/TextFold.h"

namespace brontix::server {
namespace {

using nlohmann::json;

#include "server/PortalPages.inc"

// Both limits are compared with std::string::size, so they count bytes.
constexpr std::size_t kMaxClassName = 40;
constexpr std::size_t kMaxEmail = 254;

// The host part of "https://host:port" or "host:port", lower case.
std::string HostOf(std::string s) {
  if (const auto scheme = s.find("://"); scheme != std::string::npos) s = s.substr(scheme + 3);
  s = s.substr(0, s.find('/'));
  // An IPv6 address holds colons itself, so it is cut after its closing bracket: "[::1]:8080"
  // gives "[::1]", where the next line would give "[".
  if (!s.empty() && s[0] == '[') return s.substr(0, s.find(']') + 1);
  return s.substr(0, s.find(':'));
}

// Stored names may hold bytes that aren't valid UTF-8. By default dump throws on these; the
// replace handler writes U+FFFD instead, so one bad name can't fail a whole class page.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

PortalReply Json(int status, const json& j) {
  PortalReply r;
  r.status = status;
  r.body = Dump(j);
  // Replies carry children's names, CSRF tokens and results, so neither the browser nor a proxy
  // may keep a copy.
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

PortalReply Error(int status, const std::string& message) { return Json(status, json{{"error", message}}); }

// Above 90 seconds the wait is told in minutes, rounded up so that nobody is asked back too early:
// 91 gives (91 + 59) / 60 = 2 minutes, while 90 is still "90 seconds". Waits of 1 or less read "a
// second".
PortalReply TooMany(std::int64_t wait) {
  const std::string when = wait > 90  ? std::to_string((wait + 59) / 60) + " minutes"
                           : wait > 1 ? std::to_string(wait) + " seconds"
                                      : "a second";
  // The pages write the message from the wait, in the reader's language; the English is for older pages.
  PortalReply reply = Json(429, json{{"error", "Too many tries. Try again in " + when + "."}, {"waitSeconds", wait}});
  // The same number of seconds as waitSeconds in the body, for clients that read only the headers.
  reply.headers.emplace_back("Retry-After", std::to_string(wait));
  return reply;
}


// Takes a whole decimal number and nothing else. "-5" is a number here; "12a", " 12", "+12", the
// empty string and values outside 64 bits give nullopt. Callers therefore still check the range
// themselves.
std::optional<std::int64_t> Number(const std::string& text) {
  std::int64_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use and reports success for "12a", so the end
  // pointer must be compared as well.
  if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Changes ASCII letters only and ignores the locale. Bytes of multi-byte UTF-8 characters pass
// through as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Walks the header from semicolon to semicolon and returns the first cookie with this name. A
// missing cookie and one with an empty value both give "".
std::string CookieValue(const std::string& header, const std::string& name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    auto end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    const std::string part = Trim(header.substr(pos, end - pos));
    // The equals sign must follow the name directly; otherwise a cookie whose name merely begins
    // with the wanted one would match. The size test comes first so that the index stays inside
    // the part.
    if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 && part[name.size()] == '=')
      return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return "";
}

// A spreadsheet runs a cell that starts like a formula: such cells start with a quote mark.
std::string CsvCell(std::string s) {
  // This has to come before the quoting below, so that the mark ends up inside the quotes: =1,2
  // becomes "'=1,2". Put in afterwards, it would stand in front of the opening quote and break the
  // cell.
  if (!s.empty() && std::string("=+-@\t\r").find(s.front()) != std::string::npos) s.insert(0, "'");
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    // A quote inside a quoted cell is written twice, as CSV readers expect: a"b becomes "a""b".
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// The keys are the form field names that the arrangements route reads. The game gets the same
// object from JoinClass and MyClasses, so a renamed key reaches both the pages and the game.
json ArrangementsJson(const ClassArrangements& a) {
  return json{{"fluencyseconds", a.fluencySeconds}, {"calm", a.calm},          {"audio", a.audio},
              {"nextbutton", a.nextButton},         {"timealert", a.timeAlert}, {"largetext", a.largeText},
              {"keyboardonly", a.keyboardOnly}};
}

// Up to 40 characters of valid UTF-8, none of them a control character.
bool DisplayNameFits(const std::string& s) {
  // Counts characters, not bytes: 40 letters of two bytes each make 80 bytes and still fit. The
  // empty string passes with a count of 0, so a teacher can blank a name.
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // The top bits of the first byte tell the length: 110 means two bytes, 1110 three, 11110 four.
    // A stray continuation byte such as 0x80 matches none of them, gets 0 and is refused on the
    // next line.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A character cut off at the end of the text is refused here, which also keeps the loop below
    // from reading past the string.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return count <= 40;
}

// Facts are numbered 0 to 143, row by row in a 12 by 12 table. Index 14 gives a = 14 / 12 + 1 = 2
// and b = 14 % 12 + 1 = 3.
json FactJson(int index) { return json{{"a", index / 12 + 1}, {"b", index % 12 + 1}}; }

}  // namespace

// The first match wins. As the query's fields stand before the form's, a name given in both takes
// its value from the query. A missing field reads as "", just like an empty one, so callers can't
// tell them apart.
std::string PortalRequest::Field(const std::string& name) const {
  for (const auto& [k, v] : fields)
    if (k == name) return v;
  return "";
}

TeacherPortal::TeacherPortal(ClassStore& classes, Store& store, LearningSource& learning, const WordFilter& filter,
                             std::function<std::int64_t()> now)
    : classes_(classes),
      store_(store),
      learning_(learning),
      filter_(filter),
      now_(std::move(now)) {
  TeacherAuth::Init();
}

bool TeacherPortal::Owns(const std::string& path) {
  // The prefixes end in a slash so that a path such as "/teachers" is left to other handlers; the
  // bare words are taken too, because Page redirects them.
  return path == "/teacher" || path == "/parent" || path.rfind("/teacher/", 0) == 0 || path.rfind("/parent/", 0) == 0;
}

// Works in whole UTC days. For now = 0 the day is 0 and the weekday (0 + 3) % 7 = 3, a Thursday,
// so the result is -3 * 86400, the Monday before. Expects a time that isn't before 1970, since
// division and remainder round toward zero.
std::int64_t TeacherPortal::WeekStart(std::int64_t now) {
  const std::int64_t day = now / 86400;
  const std::int64_t weekday = (day + 3) % 7;  // 1970-01-01 was a Thursday; 0 is Monday
  return (day - weekday) * 86400;
}

PortalReply TeacherPortal::Handle(const PortalRequest& r) {
  try {
    // The origin test below compares hosts without scheme, port or case. A POST with no Origin
    // header passes it, and for signed-in routes the CSRF token in Api is then what stands
    // between.
    if (r.path.find("/api/") != std::string::npos) {
      // Another site's page may not sign in, change a class or try codes in a visitor's browser.
      if (r.method == "POST" && !r.origin.empty() && Lower(HostOf(r.origin)) != Lower(HostOf(r.host)))
        return Error(403, N_("Requests from other sites are refused"));
      return Api(r);
    }
    // HEAD is let through and gets the same reply as GET, body included; leaving the body out is
    // up to the layer that sends it.
    if (r.method != "GET" && r.method != "HEAD") return Error(405, N_("Only GET reaches the pages"));
    if (r.path == "/teacher/texts.js" || r.path == "/parent/texts.js") return Texts(r);
    return Page(r.path);
  } catch (const BadInput& e) {
    return Error(400, e.what());
  } catch (const TooManyGuesses& e) {
    return TooMany(e.retryAfter);
  } catch (const StoreBusy& e) {
    PortalReply reply = Error(503, N_("The server is busy. Try again in a moment."));
    reply.headers.emplace_back("Retry-After", std::to_string(e.retryAfter));
    return reply;
  }
}

PortalReply TeacherPortal::Texts(const PortalRequest& r) const {
  const PortalTexts& texts = PortalTexts::Built();
  PortalReply reply;
  reply.contentType = "text/javascript; charset=utf-8";
  // The language comes from the cookie and the Accept-Language header, which is why Vary names
  // both: without it a shared cache could hand one reader's language to the next.
  reply.body = texts.Script(texts.Choose(r.cookie, r.acceptLanguage));
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  reply.headers.emplace_back("Cache-Control", "no-cache");
  reply.headers.emplace_back("Vary", "Accept-Language, Cookie");
  return reply;
}

PortalReply TeacherPortal::Page(const std::string& path) const {
  struct File {
    const char* path;
    const char* type;
    const char* body;
  };
  // Bodies are compiled in through PortalPages.inc, and a path has to equal an entry exactly.
  // Nothing from the request is used to open a file, so a path with ".." simply finds no entry. A
  // new page needs its own row, and shared files need one under each prefix.
  static const File kFiles[] = {
      {"/teacher/", "text/html; charset=utf-8", kPageTeacherIndex},
      {"/teacher/index.html", "text/html; charset=utf-8", kPageTeacherIndex},
      {"/teacher/class.html", "text/html; charset=utf-8", kPageTeacherClass},
      {"/teacher/child.html", "text/html; charset=utf-8", kPageTeacherChild},
      {"/parent/", "text/html; charset=utf-8", kPageParentIndex},
      {"/parent/index.html", "text/html; charset=utf-8", kPageParentIndex},
      {"/teacher/portal.css", "text/css; charset=utf-8", kPagePortalCss},
      {"/parent/portal.css", "text/css; charset=utf-8", kPagePortalCss},
      {"/teacher/portal.js", "text/javascript; charset=utf-8", kPagePortalJs},
      {"/parent/portal.js", "text/javascript; charset=utf-8", kPagePortalJs},
      {"/teacher/pages.js", "text/javascript; charset=utf-8", kPagePagesJs},
      {"/parent/pages.js", "text/javascript; charset=utf-8", kPagePagesJs},
  };
  PortalReply reply;
  // The slash matters to the browser: relative links on a page at "/teacher" would resolve against
  // the root, while at "/teacher/" they stay under the prefix.
  if (path == "/teacher" || path == "/parent") {
    reply.status = 301;
    reply.headers.emplace_back("Location", path + "/");
    reply.contentType = "text/plain";
    return reply;
  }
  for (const auto& f : kFiles) {
    if (path != f.path) continue;
    reply.contentType = f.type;
    reply.body = f.body;
    // The pages load nothing from elsewhere and may not be framed by another site.
    reply.headers.emplace_back("Content-Security-Policy",
                               "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'self'");
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply.headers.emplace_back("Referrer-Policy", "no-referrer");
    reply.headers.emplace_back("Cache-Control", "no-cache");
    return reply;
  }
  reply.status = 404;
  reply.contentType = "text/plain";
  reply.body = "not found";
  return reply;
}

// Finds who is signed in from the cookie alone. The result holds copies, so later changes to the
// teacher or session in the store don't show in it during the same request.
std::optional<TeacherPortal::Signed> TeacherPortal::Session(const PortalRequest& r) {
  const std::string token = CookieValue(r.cookie, kCookie);
  // Tokens are 64 characters long; anything else is turned away before any hashing or lookup.
  if (token.size() != 64) return std::nullopt;
  const std::string hash = TeacherAuth::TokenHash(token);
  auto session = classes_.FindSession(hash, now_());
  if (!session) return std::nullopt;
  // A session whose teacher can no longer be found counts as signed out.
  auto teacher = classes_.TeacherById(session->teacherId);
  if (!teacher) return std::nullopt;
  return Signed{*teacher, *session, hash};
}

// An unknown class and another teacher's class give the same empty result, so the reply doesn't
// reveal which class numbers exist. Text that isn't a number throws instead and becomes a 400 in
// Handle.
std::optional<ClassInfo> TeacherPortal::OwnClass(const Signed& s, const std::string& classId) {
  const auto id = Number(classId);
  if (!id) throw BadInput("classid must be a number");
  auto c = classes_.FindClass(*id);
  if (!c || c->teacherId != s.teacher.id) return std::nullopt;
  return c;
}

// Draws codes until one is unused and passes the word filter. This reserves nothing: another
// request may take the code before it is stored, so callers try again when storing fails.
std::string TeacherPortal::NewJoinCode() {
  for (;;) {
    std::string code = TeacherAuth::JoinCode();
    if (!classes_.ClassByCode(code) && !filter_.IsBlocked(code)) return code;
  }
}

PortalReply TeacherPortal::Api(const PortalRequest& r) {
  const std::string& p = r.path;
  // The parent page and sign-in must stay above the session check, since their callers have no
  // session yet.
  if (p == "/parent/api/child") {
    if (r.method != "POST") return Error(405, N_("Use POST"));
    return ParentPage(r);
  }
  if (p == "/teacher/api/signin") {
    if (r.method != "POST") return Error(405, N_("Use POST"));
    return SignIn(r);
  }
  auto s = Session(r);
  if (!s) return Error(401, N_("Please sign in"));
  // Reading routes need no token, and "me" hands it out, so a freshly loaded page can fetch it by
  // GET before its first POST. Routes that change something must therefore insist on POST, or they
  // would skip this check.
  if (r.method == "POST" && !TeacherAuth::SameSecret(r.Field("csrf"), s->session.csrf))
    return Error(403, N_("This page is out of date: reload it and try again"));

  if (p == "/teacher/api/me") {
    return Json(200, json{{"email", s->teacher.email}, {"school", s->teacher.school}, {"csrf", s->session.csrf},
                          {"mustChangePassword", s->teacher.mustChangePassword}});
  }
  if (p == "/teacher/api/signout" && r.method == "POST") {
    classes_.EndSession(s->tokenHash);
    PortalReply reply = Json(200, json{{"ok", true}});
    // A browser drops a cookie only when name and path match the ones it was set with, so Path
    // must stay the same as in SignIn.
    reply.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=; Path=/teacher; Max-Age=0; HttpOnly; SameSite=Strict");
    return reply;
  }
  if (p == "/teacher/api/password" && r.method == "POST") {
    const std::string next = r.Field("new");
    // The cheap length test comes before the password work. Both bounds count bytes.
    if (next.size() < TeacherAuth::kMinPasswordLength || next.size() > TeacherAuth::kMaxPasswordLength)
      return Error(400, N_("Choose a password of at least 10 characters"));
    // The current password is asked for even with a valid session, so an unattended browser is not
    // enough to take over the account.
    const auto check = passwords_.Check(s->teacher.passwordHash, r.Field("current"), r.received);
    if (check.outcome == PasswordChecks::Outcome::Busy) return Busy();
    if (check.outcome != PasswordChecks::Outcome::Right) return Error(403, N_("The current password is not right"));
    const std::string hash = passwords_.Hash(next, r.received);
    // An empty hash means that no hash was made. Returning here leaves the old password in force;
    // storing the empty text would lock the teacher out.
    if (hash.empty()) return Busy();
    // The new password is stored before the sessions end. The other way round, someone could sign
    // in with the old password between the two steps and keep that session.
    classes_.SetPassword(s->teacher.id, hash);
    // Anyone signed in with the old password is signed out; this page signs in again.
    classes_.EndSessionsOf(s->teacher.id);
    PortalReply reply = Json(200, json{{"ok", true}});
    reply.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=; Path=/teacher; Max-Age=0; HttpOnly; SameSite=Strict");
    return reply;
  }
  // Everything below is closed until a one-time password has been replaced. The routes above stay
  // open because the teacher needs them to do that or to sign out.
  if (s->teacher.mustChangePassword) return Error(403, N_("Set your own password first"));

  if (p == "/teacher/api/classes" && r.method == "GET") {
    json list = json::array();
    for (const auto& c : classes_.ClassesOf(s->teacher.id))
      list.push_back(json{{"id", c.id}, {"name", c.name}, {"joincode", c.joinCode},
                          {"children", classes_.Members(c.id).size()}, {"arrangements", ArrangementsJson(c.arrangements)}});
    return Json(200, json{{"classes", list}});
  }
  if (p == "/teacher/api/classes/new" && r.method == "POST") {
    const std::string name = Trim(r.Field("name"));
    if (name.empty() || name.size() > kMaxClassName) return Error(400, N_("Give the class a name of 1 to 40 characters"));
    if (TextFold::HasControlOrFormat(name)) return Error(400, N_("A class name can't hold control or format characters"));
    if (filter_.IsBlocked(name)) return Error(400, N_("Please choose another name"));
    // CreateClass gives nothing when the class can't be stored under that code, for instance when
    // it was taken since NewJoinCode looked; each round draws a new one.
    for (;;) {
      if (auto c = classes_.CreateClass(s->teacher.id, name, NewJoinCode()))
        return Json(200, json{{"id", c->id}, {"name", c->name}, {"joincode", c->joinCode}});
    }
  }
  if (p == "/teacher/api/class.csv" && r.method == "GET") return ClassCsv(*s, r);
  if (p == "/teacher/api/class" && r.method == "GET") return ClassPage(*s, r);
  if (p == "/teacher/api/child" && r.method == "GET") return ChildPage(*s, r);
  if (p == "/teacher/api/reports" && r.method == "GET") return ClassReports(*s, r);

  // The rest change one of this teacher's classes.
  if (r.method != "POST") return Error(404, N_("No such page"));
  // Ownership is settled here once for all the routes below. They must use c->id and not the raw
  // field, and a new route that changes a class belongs after this point.
  auto c = OwnClass(*s, r.Field("classid"));
  if (!c) return Error(403, N_("That is not one of your classes"));
  if (p == "/teacher/api/classes/code") {
    std::string code;
    // Repeats until the store accepts a code, for the same reason as when a class is made.
    do code = NewJoinCode();
    while (!classes_.SetJoinCode(c->id, code));
    return Json(200, json{{"id", c->id}, {"joincode", code}});
  }
  if (p == "/teacher/api/classes/arrangements") {
    ClassArrangements a;
    const auto secs = Number(r.Field("fluencyseconds"));
    // 0 means no limit and 2 to 10 are seconds; 1, 11, negative numbers and a missing field are
    // refused. The range is checked on the 64-bit value, so the cast to int below can't cut
    // anything off.
    if (!secs || (*secs != 0 && (*secs < 2 || *secs > 10)))
      return Error(400, N_("The fluency time is 2 to 10 seconds, or 0 for no time limit"));
    a.fluencySeconds = static_cast<int>(*secs);
    // Only "1" switches a setting on. The whole set is replaced, so a field left out of the form
    // turns its setting off instead of keeping the old value.
    a.calm = r.Field("calm") == "1";
    a.audio = r.Field("audio") == "1";
    a.nextButton = r.Field("nextbutton") == "1";
    a.timeAlert = r.Field("timealert") == "1";
    a.largeText = r.Field("largetext") == "1";
    a.keyboardOnly = r.Field("keyboardonly") == "1";
    classes_.SetArrangements(c->id, a);
    return Json(200, json{{"id", c->id}, {"arrangements", ArrangementsJson(a)}});
  }
  if (p == "/teacher/api/classes/displayname") {
    const auto member = Number(r.Field("member"));
    if (!member) throw BadInput("member must be a number");
    const std::string name = Trim(r.Field("name"));
    if (!DisplayNameFits(name)) return Error(400, N_("A name is up to 40 letters, on one line"));
    // The store looks for the member within this class, so a member number from another class ends
    // as 404 here.
    if (!classes_.SetDisplayName(c->id, *member, name)) return Error(404, N_("That child is not in this class"));
    return Json(200, json{{"member", *member}, {"displayName", name}});
  }
  if (p == "/teacher/api/classes/access") {
    const auto member = Number(r.Field("member"));
    if (!member) throw BadInput("member must be a number");
    std::string why;
    // When the fields don't make a valid setting, the result is empty and the reason in why
    // becomes the text of the 400 reply.
    const auto a = ChildAccess::FromFields([&r](const char* name) { return r.Field(name); }, &why);
    if (!a) return Error(400, why);
    if (!classes_.SetChildAccess(c->id, *member, a->Text())) return Error(404, N_("That child is not in this class"));
    return Json(200, json{{"member", *member}, {"access", a->Json()}});
  }
  if (p == "/teacher/api/classes/remove") {
    const auto member = Number(r.Field("member"));
    if (!member) throw BadInput("member must be a number");
    if (!classes_.RemoveMember(c->id, *member)) return Error(404, N_("That child is not in this class"));
    return Json(200, json{{"ok", true}});
  }
  if (p == "/teacher/api/reports/hidelevel" || p == "/teacher/api/reports/rename") return ActOnReport(*c, r);
  // For a child who has lost every device: the teacher deletes the dinosaur for good.
  if (p == "/teacher/api/classes/deleteplayer") {
    const auto member = Number(r.Field("member"));
    if (!member) throw BadInput("member must be a number");
    // Looks the member up in this class's own list, which both turns the member number into a
    // player id and keeps a teacher from deleting a child of another class.
    for (const auto& m : classes_.Members(c->id)) {
      if (m.memberId != *member) continue;
      // The player and the class records live in separate stores, so both calls are needed: the
      // first removes the player, the second the memberships.
      store_.DeletePlayer(m.playerId);
      classes_.ForgetPlayer(m.playerId);
      return Json(200, json{{"ok", true}});
    }
    return Error(404, N_("That child is not in this class"));
  }
  return Error(404, N_("No such page"));
}

PortalReply TeacherPortal::Busy() {
  PortalReply reply = Error(503, N_("Many people are signing in. Try again in a moment."));
  reply.headers.emplace_back("Retry-After", "10");
  return reply;
}

PortalReply TeacherPortal::SignIn(const PortalRequest& r) {
  // Has to be normalised just as in AddTeacher, or an address typed with capitals would not be
  // found. It is also the form in which the tries are counted.
  const std::string email = Lower(Trim(r.Field("email")));
  const std::int64_t now = now_();
  auto teacher = email.size() <= kMaxEmail ? classes_.FindTeacher(email) : std::nullopt;
  // Also called for an unknown address, with a null hash, so tries on addresses that have no
  // account go through the same limits.
  const auto check = passwords_.SignIn(email, r.address, teacher ? &teacher->passwordHash : nullptr,
                                       r.Field("password"), r.received);
  if (check.outcome == PasswordChecks::Outcome::Wait) return TooMany(check.wait);
  if (check.outcome == PasswordChecks::Outcome::Busy) return Busy();
  // An unknown address and a wrong password get the same answer, so the form doesn't tell who has
  // an account.
  if (check.outcome != PasswordChecks::Outcome::Right || !teacher) return Error(401, N_("Wrong e-mail or password"));
  // The token itself goes only into the cookie; the store gets its hash, which can't be used as a
  // cookie if the store is read. The second token, for CSRF, is separate and goes to the page in
  // the reply body.
  const std::string token = TeacherAuth::Token();
  TeacherSession session{teacher->id, TeacherAuth::Token(), now + kSessionSeconds};
  classes_.AddSession(TeacherAuth::TokenHash(token), session);
  PortalReply reply = Json(200, json{{"email", teacher->email}, {"school", teacher->school}, {"csrf", session.csrf},
                                     {"mustChangePassword", teacher->mustChangePassword}});
  // HttpOnly keeps scripts from reading the token, and SameSite=Strict keeps the browser from
  // sending it along with requests that start on other sites. Max-Age matches the session's own
  // life of 8 * 3600 = 28800 seconds.
  std::string cookie = std::string(kCookie) + "=" + token + "; Path=/teacher; Max-Age=" +
                       std::to_string(kSessionSeconds) + "; HttpOnly; SameSite=Strict";
  // Added only for requests over TLS: on a plain connection browsers would refuse to store the
  // cookie, and nobody could sign in.
  if (r.secure) cookie += "; Secure";
  reply.headers.emplace_back("Set-Cookie", cookie);
  return reply;
}

// One pass over the children fills their rows and the class totals together; the heat map, the
// hardest facts and the daily averages are then worked out from those totals. ClassCsv parses this
// reply, so keys and types must change in both places.
PortalReply TeacherPortal::ClassPage(const Signed& s, const PortalRequest& r) {
  auto c = OwnClass(s, r.Field("classid"));
  if (!c) return Error(403, N_("That is not one of your classes"));
  const std::int64_t now = now_();
  const std::int64_t week = WeekStart(now);
  json rows = json::array();
  std::array<std::int64_t, 144> right{}, wrong{};
  std::array<int, 144> fluentCount{};
  int withFacts = 0;
  std::map<std::int64_t, std::pair<int, int>> checksByDay;  // day -> (sum, count)
  for (const auto& child : classes_.Overview(c->id, week, week, 20, now)) {
    // The last values start as null, meaning nothing is known yet, which the pages and the
    // spreadsheet can tell from a real 0.
    json row{{"member", child.member.memberId}, {"name", child.player.look.name},
             {"displayName", child.member.displayName}, {"level", child.player.rpglevel},
             {"access", ChildAccess::Read(child.member.access).Json()},
             {"weekSeconds", child.activity.millisSince / 1000}, {"lastSeen", child.activity.lastSeen},
             {"refused", child.refused},
             {"fluent", nullptr}, {"needsCheck", nullptr}, {"lastCheck", nullptr}};
    // Only children with standings count towards withFacts, the divisor of the heat map. A child
    // who hasn't started on facts thus doesn't pull the class's share down.
    if (!child.standings.empty()) {
      ++withFacts;
      int fluent = 0;
      // The comma joins both increments under the one if: the child's own count and the class's
      // count for that fact.
      for (const auto& [fact, standing] : child.standings)
        if (standing == facts::Standing::Fluent) ++fluent, ++fluentCount[static_cast<size_t>(fact)];
      row["fluent"] = fluent;
      row["needsCheck"] = child.needsCheck;
    }
    if (!child.checks.empty())
      row["lastCheck"] = json{{"score", child.checks.front().score}, {"at", child.checks.front().timestamp}};
    for (const auto& check : child.checks) {
      // Groups by UTC day. The map creates a day as (0, 0) on first use and keeps days in order,
      // so the averages come out oldest first.
      auto& day = checksByDay[check.timestamp / 86400];
      day.first += check.score;
      ++day.second;
    }
    if (child.stats) {
      for (int i = 0; i < 144; ++i) {
        right[i] += child.stats->corrects[i];
        wrong[i] += child.stats->incorrects[i];
      }
    }
    rows.push_back(row);
  }
  json cells = json::array();
  // One kind of figure fills the whole map. If any child has standings, a cell is the share of
  // those children who are fluent: 3 of 4 gives 0.75. Otherwise it is the share of right answers,
  // or null for a fact nobody answered, which also avoids dividing by zero.
  for (int i = 0; i < 144; ++i) {
    if (withFacts > 0) cells.push_back(static_cast<double>(fluentCount[i]) / withFacts);
    else if (right[i] + wrong[i] > 0) cells.push_back(static_cast<double>(right[i]) / static_cast<double>(right[i] + wrong[i]));
    else cells.push_back(nullptr);
  }
  // Only facts with a wrong answer are listed, so the divisions in the sort never have a zero
  // divisor.
  std::vector<int> answered;
  for (int i = 0; i < 144; ++i)
    if (wrong[i] > 0) answered.push_back(i);
  // Hardest: the most often wrong share of answers; more wrong answers break a tie.
  std::sort(answered.begin(), answered.end(), [&](int x, int y) {
    // With 1 wrong of 2 and 3 wrong of 6 both shares are 0.5, so the fact with 3 wrong comes
    // first. The index decides last, which keeps the order the same from one load to the next.
    const double ax = static_cast<double>(wrong[x]) / static_cast<double>(right[x] + wrong[x]);
    const double ay = static_cast<double>(wrong[y]) / static_cast<double>(right[y] + wrong[y]);
    if (ax != ay) return ax > ay;
    if (wrong[x] != wrong[y]) return wrong[x] > wrong[y];
    return x < y;
  });
  json hardest = json::array();
  for (std::size_t k = 0; k < answered.size() && k < 10; ++k) {
    const int i = answered[k];
    json f = FactJson(i);
    f["right"] = right[i];
    f["wrong"] = wrong[i];
    hardest.push_back(f);
  }
  json checks = json::array();
  for (const auto& [day, sc] : checksByDay)
    checks.push_back(json{{"day", day * 86400}, {"average", static_cast<double>(sc.first) / sc.second}, {"count", sc.second}});
  return Json(200, json{{"class", json{{"id", c->id}, {"name", c->name}, {"joincode", c->joinCode},
                                       {"arrangements", ArrangementsJson(c->arrangements)}}},
                        {"children", rows},
                        {"heatmap", json{{"kind", withFacts > 0 ? "fluency" : "accuracy"}, {"cells", cells}}},
                        {"hardest", hardest},
                        {"checks", checks},
                        {"now", now}});
}

// Calls ClassPage and reads its JSON back, so the ownership check and the figures are the same as
// on the page. An error reply is passed on unchanged.
PortalReply TeacherPortal::ClassCsv(const Signed& s, const PortalRequest& r) {
  PortalReply page = ClassPage(s, r);
  if (page.status != 200) return page;
  const json data = json::parse(page.body);
  // The columns in the teacher's language, as the pages are; the figures stay plain numbers.
  static constexpr const char* kColumns[] = {
      NC_("spreadsheet column", "Name"), NC_("spreadsheet column", "Dinosaur"), NC_("spreadsheet column", "Level"),
      NC_("spreadsheet column", "Play time this week (minutes)"), NC_("spreadsheet column", "Facts fluent of 144"),
      NC_("spreadsheet column", "Last check score"), NC_("spreadsheet column", "Last seen (UTC)"),
      NC_("spreadsheet column", "Fluent facts needing a check")};
  const PortalTexts& texts = PortalTexts::Built();
  const std::string language = texts.Choose(r.cookie, r.acceptLanguage);
  std::string csv;
  for (const char* column : kColumns) csv += (csv.empty() ? "" : ",") + CsvCell(texts.Text(language, column));
  csv += "\r\n";
  for (const auto& row : data["children"]) {
    // The cells below must keep the order of kColumns. A lastSeen of 0 or less leaves the cell
    // empty instead of showing a date in 1970.
    const auto lastSeen = row["lastSeen"].get<std::int64_t>();
    std::string seen;
    if (lastSeen > 0) {
      const std::time_t t = static_cast<std::time_t>(lastSeen);
      std::tm tm{};
      gmtime_r(&t, &tm);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
      seen = buf;
    }
    // Only the two names are text typed by people and need CsvCell. Minutes are rounded down, so
    // 119 seconds show as 1, and null figures become empty cells, not 0.
    csv += CsvCell(row["displayName"].get<std::string>()) + "," + CsvCell(row["name"].get<std::string>()) + "," +
           std::to_string(row["level"].get<int>()) + "," +
           std::to_string(row["weekSeconds"].get<std::int64_t>() / 60) + "," +
           (row["fluent"].is_null() ? "" : std::to_string(row["fluent"].get<int>())) + "," +
           (row["lastCheck"].is_null() ? "" : std::to_string(row["lastCheck"]["score"].get<int>())) + "," + seen + "," +
           (row["needsCheck"].is_null() ? "" : std::to_string(row["needsCheck"].get<int>())) + "\r\n";
  }
  PortalReply reply;
  reply.contentType = "text/csv; charset=utf-8";
  reply.body = csv;
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"class.csv\"");
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

// Serves both the teacher's and the parent's view, and checks no rights: the caller must have
// settled that this child may be shown. Returns finished JSON text, with "facts" null when there
// are no fact states.
std::string TeacherPortal::ChildJson(const std::string& playerId, int checkLimit) {
  auto player = store_.FindPlayer(playerId);
  json out{{"name", player ? player->look.name : ""}, {"level", player ? player->rpglevel : 1}, {"facts", nullptr}};
  if (auto facts = learning_.FactStates(playerId, now_())) {
    json cells = json::array();
    for (auto f : *facts) cells.push_back(static_cast<int>(f));
    out["facts"] = cells;
  }
  json accuracy = json::array();
  auto stats = store_.Stats(playerId);
  // Always gives 144 entries so that the position names the fact. A fact without answers is null,
  // which differs from 0, where all answers were wrong.
  for (int i = 0; i < 144; ++i) {
    const std::int64_t right = stats ? stats->corrects[i] : 0, wrong = stats ? stats->incorrects[i] : 0;
    accuracy.push_back(right + wrong > 0 ? json(static_cast<double>(right) / static_cast<double>(right + wrong)) : json(nullptr));
  }
  out["accuracy"] = accuracy;
  json checks = json::array();
  for (const auto& c : learning_.Checks(playerId, checkLimit)) {
    json qs = json::array();
    for (const auto& q : c.questions)
      qs.push_back(json{{"a", q.a}, {"b", q.b}, {"answer", q.answer ? json(*q.answer) : json(nullptr)},
                        {"millis", q.millis}, {"right", q.right}});
    checks.push_back(json{{"at", c.at}, {"score", c.score}, {"questions", qs}, {"arrangements", c.arrangements}});
  }
  out["checks"] = checks;
  json due = json::array();
  for (int i : learning_.DueFacts(playerId, now_())) due.push_back(FactJson(i));
  out["due"] = due;
  return Dump(out);
}

PortalReply TeacherPortal::ChildPage(const Signed& s, const PortalRequest& r) {
  auto c = OwnClass(s, r.Field("classid"));
  if (!c) return Error(403, N_("That is not one of your classes"));
  const auto member = Number(r.Field("member"));
  if (!member) throw BadInput("member must be a number");
  for (const auto& m : classes_.Members(c->id)) {
    if (m.memberId != *member) continue;
    // Json is used here for its status and headers, above all no-store; its empty body is then
    // replaced by the text that ChildJson has already serialised.
    PortalReply reply = Json(200, json::object());
    reply.body = ChildJson(m.playerId, 20);
    return reply;
  }
  return Error(404, N_("That child is not in this class"));
}

// The code is the player's id, so knowing it is the only permission needed. Without a GuessLimits
// set, guesses_ is null and tries are not limited.
PortalReply TeacherPortal::ParentPage(const PortalRequest& r) {
  // A wrong code here is a guess like one on any game route: the same budget per address.
  if (const auto wait = guesses_ ? guesses_->RetryAfter(r.address) : 0) return TooMany(wait);
  std::string code = Trim(r.Field("code"));
  for (char& ch : code)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  // Text of any other length skips the lookup but still counts as a miss below.
  auto player = code.size() == 8 ? store_.FindPlayer(code) : std::nullopt;
  if (!player) {
    // Missed returns true when this miss calls for a wait, and the reply is then 429 with the full
    // window instead of 404.
    if (guesses_ && guesses_->Missed(r.address)) return TooMany(GuessLimits::kWindowSeconds);
    return Error(404, N_("No dinosaur has that secret code. Check the code on the game's main menu."));
  }
  PortalReply reply = Json(200, json::object());
  reply.body = ChildJson(code, 20);
  return reply;
}

// This and the other game calls don't pass through Handle, so their BadInput goes to whoever
// called them. An unknown player throws, while a bad code is an ordinary "FAILURE".
std::string TeacherPortal::JoinClass(const std::string& playerId, const std::string& code) {
  if (!store_.FindPlayer(playerId)) throw BadInput("unknown player");
  std::string upper = Trim(code);
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  // Classes made before codes grew to 8 letters keep their 6.
  if (upper.size() != TeacherAuth::kJoinCodeLength && upper.size() != 6) return "FAILURE";
  auto c = classes_.ClassByCode(upper);
  if (!c) return "FAILURE";
  classes_.Join(c->id, playerId, now_());
  // The arrangements go straight back with the join, so the game can apply them without asking for
  // MyClasses first.
  json j = ArrangementsJson(c->arrangements);
  j["classid"] = c->id;
  j["name"] = c->name;
  return Dump(j);
}

std::string TeacherPortal::LeaveClass(const std::string& playerId, const std::string& classId) {
  if (!store_.FindPlayer(playerId)) throw BadInput("unknown player");
  const auto id = Number(classId);
  if (!id) throw BadInput("classid must be a number");
  // A well-formed number the child has no membership for gives "FAILURE"; only text that isn't a
  // number throws.
  return classes_.Leave(*id, playerId) ? "OK" : "FAILURE";
}

// A child in no class gets an empty list, not an error. The "access" key is left out when nothing
// was set, so the game must treat it as optional.
std::string TeacherPortal::MyClasses(const std::string& playerId) {
  if (!store_.FindPlayer(playerId)) throw BadInput("unknown player");
  json list = json::array();
  for (const auto& c : classes_.ClassesJoinedBy(playerId)) {
    json j = ArrangementsJson(c.arrangements);
    // Only what the teacher set for this child: never another child's.
    if (!c.childAccess.empty()) j["access"] = ChildAccess::Read(c.childAccess).Json();
    j["classid"] = c.id;
    j["name"] = c.name;
    list.push_back(j);
  }
  return Dump(json{{"classes", list}});
}

// The password is returned in plain text this once and only its hash is stored, so a lost one
// can't be looked up again. "" means the store refused the address; bad input throws instead.
std::string TeacherPortal::AddTeacher(const std::string& email, const std::string& school) {
  const std::string e = Lower(Trim(email));
  if (e.empty() || e.size() > kMaxEmail || e.find('@') == std::string::npos) throw BadInput("not an e-mail address: " + email);
  if (Trim(school).empty()) throw BadInput("the school's name is missing");
  if (TextFold::HasControlOrFormat(school)) throw BadInput("the school's name holds control or format characters");
  const std::string password = TeacherAuth::OneTimePassword();
  if (!classes_.AddTeacher(e, Trim(school), TeacherAuth::HashPassword(password))) return "";
  return password;
}

// Uses the same trimming and lower case as AddTeacher, so the address may be typed with capitals
// or spaces around it.
bool TeacherPortal::RemoveTeacher(const std::string& email) { return classes_.RemoveTeacher(Lower(Trim(email))); }

}  // namespace brontix::server
