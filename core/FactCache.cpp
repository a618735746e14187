/*
 * Records a player's answers on the device and reconciles the states with the server's. An answer
 * goes into the book at once and into an open batch, which moves to the outbox when it is full or
 * the session ends. Book and open batch are written to the kept store together. States from the
 * server pass through Adopt, which replays the answers still waiting here. Ensure swaps all of
 * this when the signed-in player changes, so the routines compare player_ again after waiting.
 */
#include "core/FactCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/KeptStore.h"
#include "core/Outbox.h"
#include "core/Protocol.h"
#include "core/Uuid.h"
#include "core/facts/FactBookJson.h"
#include "platform/Engine.h"

namespace brontix {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kAnswersPath = "/answers";

// Unsigned overflow wraps, as the multiplication needs. The result names a player's kept text, so
// another constant or order of steps would leave existing texts unfound.
std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// pending() reads id, timestamp and answers back out of this form, so names and formats must agree
// there.
Outbox::Entry BatchEntry(const std::string& player, const FactCache::Batch& b) {
  Form form;
  form.Add("id", player);
  form.Add("batch", b.id);
  form.Add("timestamp", std::to_string(b.at));
  // The server takes no answer quicker than the fastest child's: a script's goes as that.
  auto sent = b.answers;
  for (auto& given : sent) given.ms = std::max(given.ms, protocol::kFastestAnswerMs);
  form.Add("answers", facts::AnswerText::Write(sent));
  return {kAnswersPath, form, b.id};
}

// A kept batch, each field checked for its type: a wrong one does not read, and never throws.
std::optional<FactCache::Batch> ReadBatch(const json& b) {
  if (!b.is_object()) return std::nullopt;
  auto id = b.find("id"), at = b.find("at"), answers = b.find("answers");
  if (id == b.end() || !id->is_string() || id->get<std::string>().empty() || at == b.end() ||
      !at->is_number_integer() || answers == b.end() || !answers->is_string())
    return std::nullopt;
  std::string why;
  auto given = facts::AnswerText::Parse(answers->get<std::string>(), &why);
  if (!given) return std::nullopt;
  return FactCache::Batch{id->get<std::string>(), at->get<std::int64_t>(), *given};
}

}  // namespace

FactCache* FactCache::Of(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return nullptr;
  if (auto* c = gm->owner().Get<FactCache>()) return c;
  return gm->owner().Add<FactCache>();
}

// Sixteen hex digits, padded with zeros: 6 + 16 + 5 characters and the closing null make 28,
// within the buffer's 32.
std::string FactCache::NameFor(const std::string& playerId) {
  char name[32];
  std::snprintf(name, sizeof name, "facts-%016llx.json", static_cast<unsigned long long>(Fnv1a(playerId)));
  return name;
}

std::string FactCache::FileFor(const std::string& configDir, const std::string& playerId) {
  if (configDir.empty()) return "";
  return (fs::path(configDir) / NameFor(playerId)).string();
}

// player_ and file_ are set before Load, which reads both. open_ can be cleared because Answer has
// already written it to the former player's text, from which Load queues it when that player
// returns.
void FactCache::Ensure() {
  GameManager* gm = GameManager::Instance(engine());
  const std::string player = gm ? gm->UserID.value_or("") : "";
  if (player == player_ && (!player.empty() || file_.empty())) return;
  player_ = player;
  file_ = player.empty() ? "" : NameFor(player);
  book_ = {};
  open_ = {};
  // A choice still unsent belongs to the former player; left set, Adopt would put it on the next
  // one's states.
  unsentFluencyMs_.reset();
  Load();
  ++version_;
}

facts::FactBook& FactCache::Book() {
  Ensure();
  return book_;
}

void FactCache::Load() {
  GameManager* gm = GameManager::Instance(engine());
  Outbox* box = Outbox::Of(engine());
  if (file_.empty() || !gm || !box) return;
  KeptStore& kept = gm->Kept();
  const KeptStore::Read r = kept.Get(file_);
  if (r.found == KeptStore::Found::Missing) return;
  // An unreadable text gives null and a broken one a discarded value, without throwing; neither is
  // an object, so both end up set aside.
  const json j = r.found == KeptStore::Found::Text ? json::parse(r.text, nullptr, false) : json();
  auto book = j.is_object() && j.contains("book") ? facts::FactBookJson::Read(j["book"].dump()) : std::nullopt;
  auto pending = j.is_object() ? j.find("pending") : j.end();
  bool whole = book && (pending == j.end() || pending->is_array());
  if (book) book_ = *book;
  if (whole && pending != j.end()) {
    // Answers of a session the game left before it ended: they go out like any other batch.
    for (const json& b : *pending) {
      // The text is not rewritten when all of it reads, so a later load can queue this batch
      // again; its stored id lets the server count it once.
      if (auto batch = ReadBatch(b)) box->Add(BatchEntry(player_, *batch));
      else whole = false;
    }
  }
  if (whole) return;
  // Set aside first, since Keep writes under the same name. States that did read are already in
  // book_ and go into the new text.
  box->SetAsideUnreadable(kept, file_, book ? "a batch does not read" : "the states do not read");
  Keep();
}

// Writes the whole text anew, with at most one pending batch, the open one; closed batches are the
// outbox's. Signed out, file_ is empty and nothing is written.
void FactCache::Keep() {
  GameManager* gm = GameManager::Instance(engine());
  if (file_.empty() || !gm) return;
  json pending = json::array();
  // Answers of a session still going are kept too, as a batch of their own.
  if (!open_.answers.empty())
    pending.push_back({{"id", open_.id}, {"at", open_.at}, {"answers", facts::AnswerText::Write(open_.answers)}});
  const json j{{"book", json::parse(facts::FactBookJson::Write(book_))}, {"pending", pending}};
  if (gm->Kept().Put(file_, j.dump())) return;
  engine().log().Write("Facts: cannot keep " + file_);
  if (Outbox* box = Outbox::Of(engine())) box->SayFull();
}

std::vector<FactCache::Batch> FactCache::pending() {
  Ensure();
  std::vector<Batch> out;
  Outbox* box = Outbox::Find(engine());
  if (!box || player_.empty()) return out;
  for (const Outbox::Entry& e : box->entries()) {
    const std::string* id = e.form.Find("id");
    if (e.route != kAnswersPath || !id || *id != player_) continue;
    const std::string* at = e.form.Find("timestamp");
    const std::string* answers = e.form.Find("answers");
    std::string why;
    auto given = answers ? facts::AnswerText::Parse(*answers, &why) : std::nullopt;
    // An entry that does not read is skipped here, yet Waiting() still counts it.
    if (!given || !at) continue;
    out.push_back({e.resultid, std::atoll(at->c_str()), *given});
  }
  return out;
}

bool FactCache::Waiting() {
  Outbox* box = Outbox::Find(engine());
  if (!box) return false;
  for (const Outbox::Entry& e : box->entries())
    if (const std::string* id = e.form.Find("id"); e.route == kAnswersPath && id && *id == player_) return true;
  return false;
}

// Leaves the kept text alone: callers run Keep afterwards, which then writes it without this
// batch.
void FactCache::Close() {
  if (open_.answers.empty()) return;
  if (Outbox* box = Outbox::Of(engine())) box->Add(BatchEntry(player_, open_));
  open_ = {};
}

facts::FactBook::Outcome FactCache::Answer(int fact, facts::Form form, int ms, bool right) {
  Ensure();
  const std::int64_t now = engine().wallClock().NowUnix();
  // The batch takes the time of its first answer. With answers at 1000 and 1090 the book first
  // records each at its own time, but a replay in Adopt gives both 1000.
  if (open_.answers.empty()) {
    open_.at = now;
    open_.id = Uuid::New();
  }
  open_.answers.push_back({fact, static_cast<int>(form), ms, right});
  const auto outcome = book_.Record(fact, {now, ms, right});
  ++version_;
  if (open_.answers.size() >= kBatchSize) Close();
  Keep();
  return outcome;
}

void FactCache::EndSession() {
  Ensure();
  Close();
  Keep();
  Sync();
}

void FactCache::Sync() {
  Ensure();
  if (!sync_.running()) sync_ = StartRoutine(SyncRoutine());
}

// Local answers go back on top of the server's states, queued ones before the open batch. With A
// and B waiting and a reply to A, B and the open answers are replayed; replaying A would count it
// twice.
void FactCache::Adopt(const facts::FactBook& server, const std::string& answeredBatch) {
  book_ = server;
  if (unsentFluencyMs_) book_.fluencyMs = *unsentFluencyMs_;
  for (const Batch& b : pending())
    if (b.id != answeredBatch)
      for (const auto& a : b.answers) book_.Record(a.fact, {b.at, a.ms, a.right});
  for (const auto& a : open_.answers) book_.Record(a.fact, {open_.at, a.ms, a.right});
  ++version_;
  Keep();
}

void FactCache::SetFluency(int seconds) {
  Ensure();
  if (!facts::FactBook::ValidFluencySeconds(seconds)) return;
  book_.fluencyMs = seconds * 1000;
  // Remembered so that server states arriving before the setting is sent do not undo it.
  unsentFluencyMs_ = book_.fluencyMs;
  ++version_;
  Keep();
  fluencySend_.Stop();
  fluencySend_ = StartRoutine(SendFluency());
}

// Player and seconds are copied before the first wait, as both members can change while the
// routine sleeps.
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
  // A newer choice, or another player's, must stay marked as unsent.
  if (player_ == player && unsentFluencyMs_ == seconds * 1000) unsentFluencyMs_.reset();
}

// False tells the outbox the body did not read. A readable reply for someone other than the
// current player is accepted, but its states are dropped.
void FactCache::HandleReplies(Outbox& box) {
  box.OnReply(kAnswersPath, [&box](const Outbox::Entry& entry, const std::string& body) {
    auto book = facts::FactBookJson::Read(body);
    if (!book) return false;
    FactCache* cache = FactCache::Of(box.engine());
    const std::string* id = entry.form.Find("id");
    if (cache && id && cache->player_ == *id && !id->empty()) {
      cache->Adopt(*book, entry.resultid);
      ++cache->answeredReplies_;
    }
    return true;
  });
}

Routine FactCache::SyncRoutine() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm || player_.empty()) co_return;
  const std::string player = player_;
  // Every answer reply carries the states: the outbox brings them as it sends what waits.
  if (Outbox* box = Outbox::Of(e)) box->Wake();
  // Noted before the wait, so a reply taken during it shows as a difference.
  const unsigned answered = answeredReplies_;
  // Named, not a temporary of the co_await: GCC 12 frees those twice.
  auto sent = [this, player] { return player_ != player || !Waiting(); };
  co_await WaitUntil(sent);
  if (answered != answeredReplies_) co_return;
  // The states alone, when nothing was waiting to bring them.
  for (;;) {
    // Nothing else may be asking the network about it, so look again now and then.
    while (!gm->IsConnected) {
      co_await WaitSeconds(kNetworkCheckSeconds);
      gm->CheckNetwork();
    }
    if (player_ != player) co_return;
    Form form = gm->FormWithKey();
    form.Add("id", player);
    auto transfer = e.http().Post(gm->ServerURL + "/facts", form);
    co_await WaitTransfer(transfer);
    // The reply belongs to the player who asked; after a switch Adopt would put it in another's
    // book.
    if (player_ != player) co_return;
    auto book = transfer->failed() ? std::nullopt : facts::FactBookJson::Read(transfer->body);
    if (book) {
      Adopt(*book);
      co_return;
    }
    e.log().Write("/facts failed: " + (transfer->failed() ? transfer->error : "unreadable reply"));
    if (!transfer->networkError) co_return;  // a server fault: tried again with the next session
    // Sends the next turn back into the waiting loop; left true, a failed request would be
    // repeated at once.
    gm->IsConnected = false;
  }
}

}  // namespace brontix
