/*
 * Keeps a queue of forms for the server in memory, mirrors it to a kept text, and posts the
 * entries one at a time. Of makes the single instance, attaches the reply handlers and loads what
 * an earlier run left; Add writes a new entry to the store before the Send routine can post it.
 * Send passes the finished transfer to Answered, which removes the entry, sets it aside or puts
 * off the next try. The parts meet in entries_, in held_ (ids that Next passes over), and in due_
 * and woken_, which decide when Send goes on.
 */
#include "core/Outbox.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/FactCache.h"
#include "core/GameManager.h"
#include "core/KeptStore.h"
#include "core/OldOutboxFiles.h"
#include "core/ResultUpload.h"
#include "platform/Engine.h"
#include "platform/Random.h"

namespace brontix {

using nlohmann::json;

namespace {

// The form is written as an array of [name, value] pairs, so field order and repeated names
// survive, which a JSON object would not give. ReadEntry looks for these same keys, so a key
// renamed here must be renamed there too.
json EntryJson(const Outbox::Entry& e) {
  json form = json::array();
  for (const auto& [name, value] : e.form.fields) form.push_back(json::array({name, value}));
  return {{"route", e.route}, {"form", form}, {"resultid", e.resultid}, {"first", e.firstTried}, {"tries", e.tries}};
}

// Each field checked for its type before it is taken: a wrong one never throws.
bool ReadEntry(const json& j, Outbox::Entry* out) {
  if (!j.is_object()) return false;
  auto text = [&](const char* key, std::string* v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    *v = it->get<std::string>();
    return !v->empty();
  };
  // An unsigned number above the signed 64-bit range turns negative in the conversion, so the last
  // check refuses it along with real negatives.
  auto whole = [&](const char* key, std::int64_t* v) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    *v = it->get<std::int64_t>();
    return *v >= 0;
  };
  // Filled apart from *out, so a form that fails halfway leaves the caller's entry as it was.
  Outbox::Entry e;
  std::int64_t tries = 0;
  // The route is joined straight onto the server's URL in Send, hence the leading slash. Reading
  // route[0] relies on text() having refused an empty string first.
  if (!text("route", &e.route) || e.route[0] != '/' || !text("resultid", &e.resultid) ||
      !whole("first", &e.firstTried) || !whole("tries", &tries))
    return false;
  // Capped at 2^30, so the cast to int fits and Send can still count upward from it.
  e.tries = static_cast<int>(std::min<std::int64_t>(tries, 1 << 30));
  auto form = j.find("form");
  if (form == j.end() || !form->is_array()) return false;
  for (const json& field : *form) {
    if (!field.is_array() || field.size() != 2 || !field[0].is_string() || !field[1].is_string()) return false;
    e.form.Add(field[0].get<std::string>(), field[1].get<std::string>());
  }
  *out = std::move(e);
  return true;
}

bool ReadRefused(const json& j, Outbox::Refused* out) {
  // The entry part of *out may already be filled when a later check returns false; ReadList drops
  // the value in that case.
  if (!j.is_object() || !ReadEntry(j, &out->entry)) return false;
  auto reason = j.find("reason");
  auto at = j.find("at");
  if (reason == j.end() || !reason->is_string() || at == j.end() || !at->is_number_integer()) return false;
  out->reason = reason->get<std::string>();
  out->at = at->get<std::int64_t>();
  return true;
}

// The list under "entries" of a kept text, each read by read; false when anything did not read.
template <class T, class ReadOne>
bool ReadList(const std::string& text, std::vector<T>* out, ReadOne read) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of a
  // throw.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto list = j.find("entries");
  if (list == j.end() || !list->is_array()) return false;
  // One bad item does not stop the rest: of three items with the second unreadable, two reach *out
  // and the result is false.
  bool all = true;
  for (const json& item : *list) {
    T v;
    if (read(item, &v)) out->push_back(std::move(v));
    else all = false;
  }
  return all;
}

// True for failures that may pass with time: 503 and 429 give true, 404 and 200 give false.
// Answered must ask this before its own test for 400 and above, which would also catch 408 and
// 429.
bool TryAgainLater(const Transfer& t) {
  return t.networkError || t.status == 0 || t.status >= 500 || t.status == 408 || t.status == 429;
}

}  // namespace

Outbox* Outbox::Find(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  return gm ? gm->owner().Get<Outbox>() : nullptr;
}

// Null when there is no GameManager. The handlers are attached before Load brings in entries,
// because Answered counts a 2xx on a route without a handler as done, without looking at the body.
Outbox* Outbox::Of(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return nullptr;
  if (auto* box = gm->owner().Get<Outbox>()) return box;
  auto* box = gm->owner().Add<Outbox>();
  ResultUpload::HandleReplies(*box);
  FactCache::HandleReplies(*box);
  box->Load();
  return box;
}

// Needs a GameManager to exist; Of has checked for one before it calls Load.
KeptStore& Outbox::store() { return GameManager::Instance(engine())->Kept(); }

void Outbox::Start() {
  // The check keeps to one Send routine, on which sending one entry after another depends. Add
  // makes the same check, so either may come first.
  if (!sending_.running()) sending_ = StartRoutine(Send());
}

std::string Outbox::Encode(const std::vector<Entry>& entries) {
  json list = json::array();
  for (const Entry& e : entries) list.push_back(EntryJson(e));
  return json{{"entries", list}}.dump();
}

bool Outbox::Decode(const std::string& text, std::vector<Entry>* out) { return ReadList(text, out, ReadEntry); }

void Outbox::SetAsideUnreadable(KeptStore& kept, const std::string& name, const std::string& why) {
  Engine& e = engine();
  const bool moved = kept.SetAside(name, e.wallClock().NowUnix());
  e.log().Write("Kept text '" + name + "' does not read (" + why + "); " +
                (moved ? "moved aside" : "it could not be moved aside"));
  // The log gets a line for each unreadable text; only the toast is limited to one a run.
  if (saidUnreadable_) return;
  saidUnreadable_ = true;
  if (GameManager* gm = GameManager::Instance(e)) gm->ShowToast(gm->Translate(kUnreadableToast), 6, 0);
}

void Outbox::Load() {
  KeptStore& kept = store();
  for (const char* name : {kFile, kAsideFile}) {
    const KeptStore::Read r = kept.Get(name);
    if (r.found == KeptStore::Found::Missing) continue;
    // Compared as a std::string, since two char pointers would compare by address.
    const bool aside = name == std::string(kAsideFile);
    const bool whole = r.found == KeptStore::Found::Text &&
                       (aside ? ReadList(r.text, &refused_, ReadRefused) : Decode(r.text, &entries_));
    if (whole) continue;
    SetAsideUnreadable(kept, name, r.found == KeptStore::Found::Unreadable ? "cannot be opened" : "not an outbox");
    // What did read is written back at once, so it is not lost with the next change.
    if (aside) KeepAside();
    else Keep();
  }
  // Comes after the outbox's own entries are in, so that Holds can recognise ids already taken
  // over.
  ImportOldFiles(kept);
  if (!entries_.empty()) engine().log().Write("Outbox: " + std::to_string(entries_.size()) + " waiting for the server");
  if (!refused_.empty()) engine().log().Write("Outbox: " + std::to_string(refused_.size()) + " refused, kept aside");
}

void Outbox::ImportOldFiles(KeptStore& kept) {
  const std::pair<const char*, bool (*)(const std::string&, std::vector<Entry>*)> files[] = {
      {OldOutboxFiles::kResults, &OldOutboxFiles::ReadResults}, {OldOutboxFiles::kChecks, &OldOutboxFiles::ReadChecks}};
  for (const auto& [name, read] : files) {
    const KeptStore::Read r = kept.Get(name);
    if (r.found == KeptStore::Found::Missing) continue;
    std::vector<Entry> found;
    const bool whole = r.found == KeptStore::Found::Text && read(r.text, &found);
    for (Entry& e : found) {
      e.firstTried = engine().wallClock().NowUnix();
      // If a run ended between Keep and the removal of the old file, the file is read again; ids
      // still waiting are then skipped here.
      if (!Holds(e.resultid)) entries_.push_back(std::move(e));
    }
    Keep();
    // Gone only once the outbox holds what it had; a file with lines that do not read stays aside.
    if (!kept_) continue;
    if (whole) kept.Remove(name);
    else SetAsideUnreadable(kept, name, "a line does not read");
  }
}

void Outbox::Keep() {
  KeptStore& kept = store();
  kept_ = kept.Put(kFile, Encode(entries_));
  if (!kept_) SayFull();
}

void Outbox::KeepAside() {
  json list = json::array();
  for (const Refused& r : refused_) {
    json j = EntryJson(r.entry);
    j["reason"] = r.reason;
    j["at"] = r.at;
    list.push_back(std::move(j));
  }
  // kept_ is left alone: it speaks for entries_, and ImportOldFiles relies on it before it removes
  // an old file.
  if (!store().Put(kAsideFile, json{{"entries", list}}.dump())) SayFull();
}

void Outbox::SayFull() {
  engine().log().Write("Outbox: the device would not keep the outbox; it lasts for this run only");
  if (saidFull_) return;
  saidFull_ = true;
  if (GameManager* gm = GameManager::Instance(engine())) gm->ShowToast(gm->Translate(kFullToast), 6, 0);
}

void Outbox::Add(Entry entry) {
  // Entries are found, held and removed by id, so one without an id could not be managed and is
  // dropped.
  if (entry.resultid.empty() || Holds(entry.resultid)) return;
  std::erase_if(entry.form.fields, [](const auto& f) { return f.first == "apikey"; });
  // Zero means not set; a time given by the caller stays.
  if (!entry.firstTried) entry.firstTried = engine().wallClock().NowUnix();
  entries_.push_back(std::move(entry));
  Keep();
  if (!sending_.running()) sending_ = StartRoutine(Send());
}

bool Outbox::Holds(const std::string& resultid) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.resultid == resultid; });
}

// The pointer goes into entries_ and holds only until that vector next changes.
Outbox::Entry* Outbox::Find(const std::string& resultid) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.resultid == resultid; });
  return it == entries_.end() ? nullptr : &*it;
}

// The oldest entry not held: with a, b and c waiting and a held, it is b. Null when the queue is
// empty or all of it is held.
const Outbox::Entry* Outbox::Next() const {
  for (const Entry& e : entries_)
    if (!held_.count(e.resultid)) return &e;
  return nullptr;
}

// The id must not be a reference into entries_, because erase_if moves entries while it compares.
// An unknown id causes no write.
void Outbox::Remove(const std::string& resultid) {
  held_.erase(resultid);
  unread_.erase(resultid);
  const size_t before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return e.resultid == resultid; });
  if (entries_.size() != before) Keep();
}

void Outbox::Wake() {
  // Set only when something can go, so that the flag does not linger and cancel the wait of a
  // later failure.
  if (Next()) woken_ = true;
}

double Outbox::waitLeft() const {
  return std::max(0.0, due_ - const_cast<Outbox*>(this)->engine().clock().realTime());
}

double Outbox::BackOff(int failures, Random& random) {
  // One failure gives a top of 2 s, three give 8 s (drawn from 4 to 8), and nine would give 512 s,
  // cut to 300 (drawn from 150 to 300). The clamp treats 0 as 1 and keeps the power small.
  const double top = std::min(kLongestWait, kFirstWait * std::pow(2.0, std::clamp(failures, 1, 30) - 1));
  // Devices that lost the server together do not all come back in the same second.
  return std::max(kFirstWait, static_cast<double>(random.Range(static_cast<float>(top / 2), static_cast<float>(top))));
}

void Outbox::SetAside(const std::string& resultid, const std::string& reason) {
  Entry* e = Find(resultid);
  if (!e) return;
  // The route and the status only: the reply may quote the form, secret code and all.
  engine().log().Write("Outbox: " + e->route + " refused (" + reason.substr(0, reason.find(':')) + "); kept aside, " +
                       std::to_string(refused_.size() + 1) + " so far");
  // Written to the aside text before Remove takes it out of the queue, so a run that ends in
  // between leaves it in both rather than in neither. It also copies *e while the pointer still
  // holds.
  refused_.push_back({*e, reason, engine().wallClock().NowUnix()});
  KeepAside();
  Remove(resultid);
}

void Outbox::Failed(const Entry& e, const Transfer& t) {
  ++failures_;
  double wait = BackOff(failures_, engine().random());
  // The server can lengthen the wait but not shorten it: after a first failure, 120 gives 120 s
  // and 100000 gives 21600 s. The wait holds back the whole queue, not just this entry.
  if (t.retryAfter > 0) wait = std::max(wait, std::min(t.retryAfter, kLongestAsked));
  due_ = engine().clock().realTime() + wait;
  engine().log().Write("Outbox: " + e.route + " not taken (" + (t.error.empty() ? "no reply" : Log::Shorten(t.error, 60)) +
                       "); next try in " + std::to_string(static_cast<int>(std::lround(wait))) + " s");
}

void Outbox::Answered(const std::string& resultid, const Transfer& t) {
  held_.erase(resultid);
  Entry* found = Find(resultid);
  if (!found) return;  // answered already, through another send
  // A copy, because the handler or Remove may change entries_ while the entry is still in use.
  const Entry e = *found;
  if (TryAgainLater(t)) return Failed(e, t);
  if (t.status >= 400) return SetAside(resultid, t.error.empty() ? "HTTP " + std::to_string(t.status) : t.error);
  auto handler = handlers_.find(e.route);
  // Unreadable replies are counted by id: the first two wait like a failure, the third sets the
  // entry aside. Network failures in between do not reset the count; Remove clears it.
  if (handler != handlers_.end() && !handler->second(e, t.body)) {
    // Not the server's answer: the entry may or may not have arrived, and its id settles that.
    if (++unread_[resultid] >= kUnreadRepliesBeforeAside) return SetAside(resultid, "the replies do not read");
    return Failed(e, t);
  }
  failures_ = 0;
  due_ = 0;
  Remove(resultid);
}

Routine Outbox::Send() {
  Engine& e = engine();
  // Named, not a temporary of the co_await: GCC 12 frees those twice.
  auto due = [this, &e] { return Next() && (woken_ || e.clock().realTime() >= due_); };
  for (;;) {
    co_await WaitUntil(due);
    // Cleared before the post, so a Wake that arrives during the transfer still counts for the
    // next round.
    woken_ = false;
    GameManager* gm = GameManager::Instance(e);
    if (!gm) co_return;
    if (!gm->CheckNet()) {
      // No network at all: nothing is asked of the server, and it is looked at again soon.
      due_ = e.clock().realTime() + kFirstWait;
      continue;
    }
    Entry* next = const_cast<Entry*>(Next());
    // Counted and stored before the post, so a try is on record even if the run ends during it.
    ++next->tries;
    Keep();
    // A copy, since entries_ may change during the transfer and leave next dangling.
    const Entry sent = *next;
    Form form = gm->FormWithKey();
    for (const auto& field : sent.form.fields) form.Add(field.first, field.second);
    // Held while under way, so Wake looks at the other entries only; Answered lifts the hold.
    Hold(sent.resultid);
    auto transfer = e.http().Post(gm->ServerURL + sent.route, form);
    co_await WaitTransfer(transfer);
    Answered(sent.resultid, *transfer);
  }
}

}  // namespace brontix
