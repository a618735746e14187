#pragma once
// Everything the game sends later, in one queue: results ("/save"), tables checks
// ("/checkresult") and answer batches ("/answers"). Each entry carries its own random id, which
// the server keeps once, so an entry sent again after a lost reply still counts once. The
// queue lives in the kept text "outbox" (replaced whole on every change) and one rule answers
// every reply:
//   no reply, 5xx, 408 or 429: wait (2 s, doubling up to 5 minutes, with jitter; Retry-After
//     when the server asks for longer), then try again;
//   2xx: done, and the route's reply handler uses the answer;
//   any other 4xx: the server will never take it; kept aside in "outbox-aside" with the reason,
//     logged and counted, never shown to the child and never deleted.
// Entries go out one after another, the next as soon as the last was answered.
// A behaviour on the game state's kept object, for the whole run.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"
#include "platform/Http.h"

namespace brontix {

class KeptStore;
class Random;

class Outbox : public Behaviour {
 public:
  static constexpr const char* kFile = "outbox";
  static constexpr const char* kAsideFile = "outbox-aside";
  static constexpr double kFirstWait = 2;
  static constexpr double kLongestWait = 300;
  static constexpr double kLongestAsked = 6 * 3600;  // a Retry-After beyond this is a mistake
  static constexpr int kUnreadRepliesBeforeAside = 3;
  static constexpr const char* kUnreadableToast =
      N_("Some results on this device could not be read; they were kept aside.");
  static constexpr const char* kFullToast =
      N_("This device has no room left to keep results: they wait only until the game is closed.");

  struct Entry {
    std::string route;
    Form form;  // without the API key
    std::string resultid;
    std::int64_t firstTried = 0;
    int tries = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  struct Refused {
    Entry entry;
    std::string reason;
    std::int64_t at = 0;
  };
  // Uses a 2xx reply; false when the body is not the route's answer (a proxy's page, say).
  using Handler = std::function<bool(const Entry&, const std::string& body)>;

  // The run's outbox on the game state's object, read from the store when first asked for.
  static Outbox* Of(Engine& e);
  // The outbox when one was made; never makes one.
  static Outbox* Find(Engine& e);

  void Start() override;

  // Keeps the entry (an "apikey" field dropped) and sends it when its turn comes; an id
  // already waiting is kept once.
  void Add(Entry entry);
  bool Holds(const std::string& resultid) const;
  // While held, the entry stays but is not sent from here: someone is waiting on its reply.
  void Hold(const std::string& resultid) { held_.insert(resultid); }
  void Release(const std::string& resultid) { held_.erase(resultid); }
  // The reply to an entry sent by someone else, under the same rule.
  void Answered(const std::string& resultid, const Transfer& t);
  // Done with it: the sender used the reply itself.
  void Remove(const std::string& resultid);
  void OnReply(const std::string& route, Handler handler) { handlers_[route] = std::move(handler); }
  // The server answered another request: whatever waits goes now.
  void Wake();

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<Refused>& refused() const { return refused_; }
  // False while the last change could not be written (a full store): kept in memory only.
  bool kept() const { return kept_; }
  // Seconds until the next try, on the real clock; 0 when nothing waits for a back-off.
  double waitLeft() const;

  // The wait after that many failures in a row: 2, 4, 8 ... 300 s, drawn from its upper half.
  static double BackOff(int failures, Random& random);

  // A kept text that does not read: moved aside (never overwritten) and said once a run.
  void SetAsideUnreadable(KeptStore& store, const std::string& name, const std::string& why);
  // The device would not keep a text: said once a run.
  void SayFull();

  // The kept texts: entries one JSON object each, type-checked field by field.
  static std::string Encode(const std::vector<Entry>& entries);
  // False when any part of the text does not read; what did read is in *out.
  static bool Decode(const std::string& text, std::vector<Entry>* out);

 private:
  KeptStore& store();
  void Load();
  // Reads what earlier versions kept in files of their own, once.
  void ImportOldFiles(KeptStore& kept);
  void Keep();
  void KeepAside();
  void Failed(const Entry& e, const Transfer& t);
  void SetAside(const std::string& resultid, const std::string& reason);
  Entry* Find(const std::string& resultid);
  const Entry* Next() const;
  Routine Send();

  std::vector<Entry> entries_;
  std::vector<Refused> refused_;
  std::set<std::string> held_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, int> unread_;
  int failures_ = 0;
  double due_ = 0;  // real-clock time before which nothing is sent
  bool woken_ = false;
  bool kept_ = true;
  bool saidUnreadable_ = false;
  bool saidFull_ = false;
  RoutineHandle sending_;
};

}  // namespace brontix
