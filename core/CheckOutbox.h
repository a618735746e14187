#pragma once
// Tables check results on their way to the server ("/checkresult"). Each result is kept in
// "<config folder>/pending-checks" until the server has answered it, and sent whenever the
// device is online; the server keeps a check id once, so a result whose answer was lost and
// is sent again still counts once. Lives on the kept object "CheckOutbox" for the whole run.
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Http.h"

namespace brontix {

class Engine;
class GameManager;

class CheckOutbox : public Behaviour {
 public:
  static constexpr const char* kFile = "pending-checks";
  static constexpr const char* kPath = "/checkresult";
  static constexpr double kRetrySeconds = 2;

  struct Pending {
    std::string player;  // the secret code the result belongs to
    CheckRecord record;
    friend bool operator==(const Pending&, const Pending&) = default;
  };

  // The run's outbox, made (and filled from its file) on first use.
  static CheckOutbox* Instance(Engine& engine);

  void Start() override;
  // Keeps the result on the device, then sends it as soon as it can.
  void Add(const std::string& player, const CheckRecord& record);
  bool Holds(const std::string& checkid) const;
  const std::vector<Pending>& pending() const { return pending_; }
  // False when the last change could not be written to the file.
  bool kept() const { return kept_; }

  // The "/checkresult" form: apikey, id, checkid, timestamp, practice, questions, answers, times.
  static Form BuildForm(const GameManager& gm, const Pending& p);
  // One result a line, fields split by tabs; lines that do not read are skipped.
  static std::string Encode(const std::vector<Pending>& list);
  static std::vector<Pending> Decode(const std::string& text);

 private:
  void Load();
  void Keep();
  void Remove(const std::string& checkid);
  Routine Send();

  std::string file_;
  std::vector<Pending> pending_;
  RoutineHandle sending_;
  bool kept_ = true;
};

}  // namespace brontix
