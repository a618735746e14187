// The class page's reports: what children reported about the names and levels of this class's
// children, with HIDE LEVEL and RENAME. A report never says who made it.
#include <nlohmann/json.hpp>

#include "platform/Catalogue.h"
#include "server/TeacherPortal.h"

namespace brontix::server {
namespace {

using json = nlohmann::json;

PortalReply Reply(int status, const json& j) {
  PortalReply r;
  r.status = status;
  r.body = j.dump(-1, ' ', false, json::error_handler_t::replace);
  return r;
}

}  // namespace

std::optional<ClassMember> TeacherPortal::ReportedMember(const ClassInfo& c, const Report& report) {
  std::optional<Player> p;
  if (report.kind == ReportKind::Name) {
    p = store_.FindPlayerByPublicId(report.target);
  } else if (auto level = store_.FindLevel(report.target)) {
    p = store_.FindPlayerByPublicId(level->userid);  // levels name their creator by public id
  }
  if (!p) return std::nullopt;
  for (const auto& m : classes_.Members(c.id))
    if (m.playerId == p->id) return m;
  return std::nullopt;
}

PortalReply TeacherPortal::ClassReports(const Signed& s, const PortalRequest& r) {
  auto c = OwnClass(s, r.Field("classid"));
  if (!c) return Reply(403, json{{"error", N_("That is not one of your classes")}});
  json list = json::array();
  if (safety_) {
    const auto hidden = safety_->HiddenLevels();
    for (const auto& report : safety_->OpenReports()) {
      const auto member = ReportedMember(*c, report);
      if (!member) continue;
      const bool level = report.kind == ReportKind::Level;
      const auto player = store_.FindPlayer(member->playerId);
      list.push_back(json{{"id", report.id},
                          {"kind", level ? "level" : "name"},
                          {"target", report.target},
                          {"reported", report.shown},
                          {"child", player ? player->look.name : ""},
                          {"member", member->memberId},
                          {"reason", report.reason},
                          {"at", report.at},
                          {"hidden", level && hidden.count(report.target) > 0}});
    }
  }
  return Reply(200, json{{"reports", list}});
}

PortalReply TeacherPortal::ActOnReport(const ClassInfo& c, const PortalRequest& r) {
  if (!safety_ || !moderation_) return Reply(404, json{{"error", N_("No such page")}});
  const bool hide = r.path == "/teacher/api/reports/hidelevel";
  const Report asked{0, hide ? ReportKind::Level : ReportKind::Name, r.Field("target"), "", "", 0};
  if (asked.target.empty() || !ReportedMember(c, asked))
    return Reply(404, json{{"error", hide ? N_("That level is not by a child of this class")
                                          : N_("That child is not in this class")}});
  if (hide) {
    moderation_->HideLevel(asked.target, now_());
    return Reply(200, json{{"ok", true}});
  }
  const auto name = moderation_->RenamePlayer(asked.target);
  return Reply(200, json{{"ok", true}, {"name", name.value_or("")}});
}

}  // namespace brontix::server
