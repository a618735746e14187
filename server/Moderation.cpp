/*
 * Turns reports and an operator's decisions into hidden levels and safe names. Report stores first
 * and acts by itself once enough players agree, while HideLevel and RenamePlayer act at once and
 * close the reports. A level is hidden in the safety store alone; a name is changed in the player
 * store, then marked in the safety store.
 */
#include "server/Moderation.h"

#include <ctime>

#include "core/DinoEndings.h"

namespace brontix::server {
namespace {

std::string Utc(std::int64_t at) {
  const std::time_t t = static_cast<std::time_t>(at);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

}  // namespace

void Moderation::Report(const ReportIn& report) {
  const int reporters = safety_.AddReport(report);
  // With a count of 2 it stops here; 3 goes on, and so does a higher count, which is why the name
  // is compared before it is changed again.
  if (reporters < kHideAfter) return;
  // The reports stay open: hiding is what keeps children safe until a grown-up looks.
  if (report.kind == ReportKind::Level) {
    safety_.HideLevel(report.target, report.at);
    return;
  }
  if (auto p = store_.FindPlayerByPublicId(report.target); p && p->look.name != SafeName(*p)) {
    store_.Rename(p->id, SafeName(*p));
    safety_.MarkRenamed(p->id);
  }
}

bool Moderation::HideLevel(const std::string& levelid, std::int64_t now) {
  if (!store_.FindLevel(levelid)) return false;
  safety_.HideLevel(levelid, now);
  safety_.CloseReports(ReportKind::Level, levelid);
  return true;
}

// Takes the ending found in the name, else the one for the dinosaur type, else the first of kAll.
std::string Moderation::SafeName(const Player& p) {
  std::string_view ending = DinoEndings::EndingOf(p.look.name);
  if (ending.empty()) ending = DinoEndings::Of(p.look.dinotype);
  return std::string(ending.empty() ? DinoEndings::kAll[0] : ending);
}

std::optional<std::string> Moderation::RenamePlayer(const std::string& publicid) {
  const auto p = store_.FindPlayerByPublicId(publicid);
  if (!p) return std::nullopt;
  const std::string name = SafeName(*p);
  if (p->look.name != name) {
    store_.Rename(p->id, name);
    safety_.MarkRenamed(p->id);
  }
  // Closed even when the name was already safe, as after Report changed it, or the reports would
  // stay listed.
  safety_.CloseReports(ReportKind::Name, publicid);
  return name;
}

std::string Moderation::ReportsText() {
  const auto reports = safety_.OpenReports();
  const auto hidden = safety_.HiddenLevels();
  if (reports.empty()) return "No open reports.\n";
  std::string out = "id\twhen (UTC)\tkind\ttarget\treason\tas reported\n";
  for (const auto& r : reports) {
    const bool isLevel = r.kind == ReportKind::Level;
    out += std::to_string(r.id) + "\t" + Utc(r.at) + "\t" + (isLevel ? "level" : "name") + "\t" + r.target + "\t" +
           r.reason + "\t" + r.shown;
    if (isLevel && hidden.count(r.target)) out += "\t(hidden)";
    out += "\n";
  }
  out += "Act with --hide-level ID or --rename-player PUBLICID.\n";
  return out;
}

}  // namespace brontix::server
