#include "core/FactCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/GameManager.h"
#include "core/Protocol.h"
#include "core/facts/FactBookJson.h"
#include "platform/Engine.h"

namespace brontix {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Writes the whole text beside the file, syncs it and renames it over the file.
bool WriteWhole(const std::string& file, const std::string& text) {
  const std::string temp = file + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced && std::rename(temp.c_str(), file.c_str()) == 0;
}

}  // namespace

FactCache* FactCache::Of(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return nullptr;
  if (auto* c = gm->owner().Get<FactCache>()) return c;
  return gm->owner().Add<FactCache>();
}

std::string FactCache::FileFor(const std::string& configDir, const std::string& playerId) {
  if (configDir.empty()) return "";
  char name[32];
  std::snprintf(name, sizeof name, "facts-%016llx.json", static_cast<unsigned long long>(Fnv1a(playerId)));
  return (fs::path(configDir) / name).string();
}

void FactCache::Ensure() {
  GameManager* gm = GameManager::Instance(engine());
  const std::string player = gm ? gm->UserID.value_or("") : "";
  if (player == player_ && (!player.empty() || file_.empty())) return;
  player_ = player;
  file_ = gm ? FileFor(gm->ConfigDir, player) : "";
  book_ = {};
  pending_.clear();
  open_ = {};
  unsentFluencyMs_.reset();
  Load();
  ++version_;
}

facts::FactBook& FactCache::Book() {
  Ensure();
  return book_;
}

void FactCache::Load() {
  if (file_.empty()) return;
  std::ifstream in(file_);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const json j = json::parse(text.str(), nullptr, false);
  auto book = j.is_object() && j.contains("book") ? facts::FactBookJson::Read(j["book"].dump()) : std::nullopt;
  if (!book) {
    engine().log().Write("Facts: the file on this device does not read; starting from the server's copy");
    return;
  }
  book_ = *book;
  for (const json& b : j.value("pending", json::array())) {
    std::string why;
    auto answers = facts::AnswerText::Parse(b.value("answers", ""), &why);
    if (!answers || !b.contains("id") || !b.contains("at")) continue;
    pending_.push_back({b["id"].get<std::string>(), b["at"].get<std::int64_t>(), *answers});
  }
}

void FactCache::Keep() const {
  if (file_.empty()) return;
  json pending = json::array();
  auto add = [&](const Batch& b) {
    pending.push_back({{"id", b.id}, {"at", b.at}, {"answers", facts::AnswerText::Write(b.answers)}});
  };
  for (const Batch& b : pending_) add(b);
  // Answers of a session still going are kept too, as a batch of their own.
  if (!open_.answers.empty()) add(open_);
  std::error_code ec;
  fs::create_directories(fs::path(file_).parent_path(), ec);
  const json j{{"book", json::parse(facts::FactBookJson::Write(book_))}, {"pending", pending}};
  if (!WriteWhole(file_, j.dump())) engine().log().Write("Facts: cannot write " + file_);
}

facts::FactBook::Outcome FactCache::Answer(int fact, facts::Form form, int ms, bool right) {
  Ensure();
  const std::int64_t now = engine().wallClock().NowUnix();
  if (open_.answers.empty()) {
    open_.at = now;
    open_.id = engine().device().UniqueId() + "-" + std::to_string(now) + "-" + std::to_string(++batchCount_) + "-" +
               std::to_string(engine().random().Range(0, 999999));
  }
  open_.answers.push_back({fact, static_cast<int>(form), ms, right});
  const auto outcome = book_.Record(fact, {now, ms, right});
  ++version_;
  if (open_.answers.size() >= kBatchSize) {
    pending_.push_back(std::move(open_));
    open_ = {};
  }
  Keep();
  return outcome;
}

void FactCache::EndSession() {
  Ensure();
  if (!open_.answers.empty()) {
    pending_.push_back(std::move(open_));
    open_ = {};
  }
  Keep();
  Sync();
}

void FactCache::Sync() {
  Ensure();
  if (!sync_.running()) sync_ = StartRoutine(SyncRoutine());
}

void FactCache::Adopt(const facts::FactBook& server) {
  book_ = server;
  if (unsentFluencyMs_) book_.fluencyMs = *unsentFluencyMs_;
  for (const Batch& b : pending_)
    for (const auto& a : b.answers) book_.Record(a.fact, {b.at, a.ms, a.right});
  for (const auto& a : open_.answers) book_.Record(a.fact, {open_.at, a.ms, a.right});
  ++version_;
  Keep();
}

void FactCache::SetFluency(int seconds) {
  Ensure();
  if (!facts::FactBook::ValidFluencySeconds(seconds)) return;
  book_.fluencyMs = seconds * 1000;
  unsentFluencyMs_ = book_.fluencyMs;
  ++version_;
  Keep();
  fluencySend_.Stop();
  fluencySend_ = StartRoutine(SendFluency());
}

Routine FactCache::SendFluency() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || player_.empty() || !unsentFluencyMs_) co_return;
  const std::string player = player_;
  const int seconds = *unsentFluencyMs_ / 1000;
  while (!gm->IsConnected) {
    co_await WaitSeconds(kNetworkCheckSeconds);
    gm->CheckNetwork();
  }
  Form form = gm->FormWithKey();
  form.Add("id", player);
  form.Add("seconds", std::to_string(seconds));
  auto transfer = e.http().Post(gm->ServerURL + "/setfluency", form);
  co_await WaitTransfer(transfer);
  if (transfer->failed()) {
    e.log().Write("/setfluency failed: " + transfer->error);
    co_return;
  }
  if (player_ == player && unsentFluencyMs_ == seconds * 1000) unsentFluencyMs_.reset();
}

Routine FactCache::SyncRoutine() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || player_.empty()) co_return;
  const std::string player = player_;
  bool fetched = false;
  for (;;) {
    // Nothing else may be asking the network about it, so look again now and then.
    while (!gm->IsConnected) {
      co_await WaitSeconds(kNetworkCheckSeconds);
      gm->CheckNetwork();
    }
    if (player_ != player) co_return;
    Form form = gm->FormWithKey();
    form.Add("id", player);
    std::string path = "/facts";
    const bool sending = !pending_.empty();
    // Every answer reply carries the states; the states alone are fetched when nothing waits.
    if (!sending && fetched) co_return;
    if (sending) {
      path = "/answers";
      const Batch& b = pending_.front();
      form.Add("batch", b.id);
      form.Add("timestamp", std::to_string(b.at));
      // The server takes no answer quicker than the fastest child's: a script's goes as that.
      auto sent = b.answers;
      for (auto& a : sent) a.ms = std::max(a.ms, protocol::kFastestAnswerMs);
      form.Add("answers", facts::AnswerText::Write(sent));
    }
    auto transfer = e.http().Post(gm->ServerURL + path, form);
    co_await WaitTransfer(transfer);
    if (player_ != player) co_return;
    auto book = transfer->failed() ? std::nullopt : facts::FactBookJson::Read(transfer->body);
    if (!book) {
      e.log().Write(path + " failed: " + (transfer->failed() ? transfer->error : "unreadable reply"));
      if (transfer->networkError) {
        gm->IsConnected = false;
        continue;  // the batch waits for the network
      }
      if (sending && transfer->status == 400) {
        // Refused for good (the server says why): dropped, or it would hold back every later one.
        pending_.erase(pending_.begin());
        Keep();
        continue;
      }
      co_return;  // a server fault: kept, and tried again with the next session
    }
    if (sending) pending_.erase(pending_.begin());
    Adopt(*book);
    fetched = true;
  }
}

}  // namespace brontix
