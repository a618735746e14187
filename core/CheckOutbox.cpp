#include "core/CheckOutbox.h"

#include <algorithm>
#include <sstream>

#include "core/GameManager.h"
#include "core/KeptFile.h"
#include "core/Protocol.h"
#include "platform/Engine.h"

namespace brontix {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep) out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

bool ReadInt(const std::string& s, long long lo, long long hi, long long* out) {
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::stoll(s);
  return *out >= lo && *out <= hi;
}

std::string Join(const std::vector<CheckItem>& items, std::string (*part)(const CheckItem&)) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + part(items[i]);
  return out;
}

std::string Questions(const std::vector<CheckItem>& q) {
  return Join(q, [](const CheckItem& i) { return std::to_string(i.n1) + "x" + std::to_string(i.n2); });
}
std::string Answers(const std::vector<CheckItem>& q) {
  return Join(q, [](const CheckItem& i) { return i.answer; });
}
std::string Times(const std::vector<CheckItem>& q) {
  return Join(q, [](const CheckItem& i) { return std::to_string(i.ms); });
}
// The server takes no answer quicker than the fastest child's: a script's goes as that.
std::string SentTimes(const std::vector<CheckItem>& q) {
  return Join(q, [](const CheckItem& i) { return std::to_string(std::max(i.ms, protocol::kFastestAnswerMs)); });
}

}  // namespace

CheckOutbox* CheckOutbox::Instance(Engine& e) {
  if (CheckOutbox* box = e.FindComponent<CheckOutbox>()) return box;
  Object* o = e.Create("CheckOutbox");
  e.KeepAcrossLoads(o);
  auto* box = o->Add<CheckOutbox>();
  box->Load();
  return box;
}

void CheckOutbox::Load() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm || gm->ConfigDir.empty()) {
    engine().log().Write("CheckOutbox: no config folder; results wait for this run only");
    return;
  }
  file_ = gm->ConfigDir + "/" + kFile;
  if (auto text = KeptFile(file_).Read()) pending_ = Decode(*text);
}

void CheckOutbox::Start() {
  if (!pending_.empty() && !sending_.running()) sending_ = StartRoutine(Send());
}

void CheckOutbox::Add(const std::string& player, const CheckRecord& record) {
  if (!record.checkid || Holds(*record.checkid)) return;
  pending_.push_back({player, record});
  Keep();
  if (!sending_.running()) sending_ = StartRoutine(Send());
}

bool CheckOutbox::Holds(const std::string& checkid) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.record.checkid == checkid; });
}

void CheckOutbox::Keep() {
  if (file_.empty()) return;
  kept_ = KeptFile(file_).Write(Encode(pending_));
  if (!kept_) engine().log().Write("CheckOutbox: cannot write " + file_ + "; results wait for this run only");
}

void CheckOutbox::Remove(const std::string& checkid) {
  std::erase_if(pending_, [&](const Pending& p) { return p.record.checkid == checkid; });
  Keep();
}

Form CheckOutbox::BuildForm(const GameManager& gm, const Pending& p) {
  Form f = gm.FormWithKey();
  f.Add("id", p.player);
  f.Add("checkid", p.record.checkid.value_or(""));
  f.Add("timestamp", std::to_string(p.record.timestamp));
  f.Add("practice", "0");
  f.Add("questions", Questions(p.record.questions));
  f.Add("answers", Answers(p.record.questions));
  f.Add("times", SentTimes(p.record.questions));
  return f;
}

std::string CheckOutbox::Encode(const std::vector<Pending>& list) {
  std::string out;
  for (const Pending& p : list)
    out += p.player + "\t" + p.record.checkid.value_or("") + "\t" + std::to_string(p.record.timestamp) + "\t" +
           Questions(p.record.questions) + "\t" + Answers(p.record.questions) + "\t" + Times(p.record.questions) +
           "\n";
  return out;
}

std::vector<CheckOutbox::Pending> CheckOutbox::Decode(const std::string& text) {
  std::vector<Pending> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto f = Split(line, '\t');
    if (f.size() != 6 || f[0].empty() || f[1].empty()) continue;
    Pending p;
    p.player = f[0];
    p.record.checkid = f[1];
    long long v = 0;
    if (!ReadInt(f[2], 0, INT64_MAX, &v)) continue;
    p.record.timestamp = v;
    const auto q = Split(f[3], ','), a = Split(f[4], ','), t = Split(f[5], ',');
    if (q.size() != a.size() || q.size() != t.size()) continue;
    bool ok = true;
    for (size_t i = 0; ok && i < q.size(); ++i) {
      const auto n = Split(q[i], 'x');
      long long n1 = 0, n2 = 0, ms = 0;
      ok = n.size() == 2 && ReadInt(n[0], 0, 99, &n1) && ReadInt(n[1], 0, 99, &n2) && ReadInt(t[i], 0, 1 << 30, &ms);
      if (ok) p.record.questions.push_back({static_cast<int>(n1), static_cast<int>(n2), a[i], static_cast<int>(ms)});
    }
    int score = 0;
    for (const CheckItem& i : p.record.questions) score += i.Right() ? 1 : 0;
    p.record.score = score;
    if (ok) out.push_back(std::move(p));
  }
  return out;
}

Routine CheckOutbox::Send() {
  Engine& e = engine();
  while (!pending_.empty()) {
    GameManager* gm = GameManager::Instance(e);
    if (!gm) co_return;
    if (!gm->CheckNet()) {
      co_await WaitSeconds(kRetrySeconds);
      continue;
    }
    const Pending p = pending_.front();
    auto transfer = e.http().Post(gm->ServerURL + kPath, BuildForm(*gm, p));
    co_await WaitTransfer(transfer);
    if (!transfer->failed()) {
      Remove(*p.record.checkid);
    } else if (transfer->httpError && transfer->status == 400) {
      // The server will never take it (an unknown player, say): keeping it would block the rest.
      // Not the reply itself: it may name the secret code.
      e.log().Write("CheckOutbox: the server refused a result (400); dropped");
      Remove(*p.record.checkid);
    } else {
      e.log().Write("CheckOutbox: not sent (" + transfer->error + "); trying again");
      co_await WaitSeconds(kRetrySeconds);
    }
  }
}

}  // namespace brontix
