#pragma once
// The signed-in player's fact states on this device: the server's copy as last fetched, with
// the answers given here on top. The states and the answers of the session under way live in a
// kept text of the player, so practice works offline; each finished batch of answers goes to
// the outbox, which sends it to "/answers" with its own random id (sent again, it counts once)
// and hands the states of the reply back here.
// A behaviour on the game state's kept object; its sync outlives every scene.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/facts/AnswerText.h"
#include "core/facts/FactBook.h"
#include "platform/Behaviour.h"

namespace brontix {

class GameManager;
class Outbox;

class FactCache : public Behaviour {
 public:
  static constexpr double kNetworkCheckSeconds = 2;
  static constexpr size_t kBatchSize = 40;

  struct Batch {
    std::string id;
    std::int64_t at = 0;
    std::vector<facts::GivenAnswer> answers;
  };

  // The cache on the game state's object, made when first asked for; none without a game state.
  static FactCache* Of(Engine& e);

  // The signed-in player's states (read from the device when the player changed).
  facts::FactBook& Book();
  // Records one answer here and queues it for the server.
  facts::FactBook::Outcome Answer(int fact, facts::Form form, int ms, bool right);
  // Closes the answers given so far into a batch and starts sending.
  void EndSession();
  // Sends what waits, then takes the server's states; waits for the network first.
  void Sync();
  bool syncing() const { return sync_.running(); }
  // Grows whenever the states change, so a screen can tell when to redraw them.
  unsigned version() const { return version_; }

  // The batches not yet on the server, the signed-in player's, oldest first.
  std::vector<Batch> pending();
  // The kept text of a player: named by a hash of the code, so the code is not written in the clear.
  static std::string NameFor(const std::string& playerId);
  static std::string FileFor(const std::string& configDir, const std::string& playerId);
  // Makes the outbox hand the states of "/answers" replies to the cache.
  static void HandleReplies(Outbox& box);

  // The player's fluency time, 0 (no limit) or 2..10 seconds: here at once, on the server
  // when the network allows.
  void SetFluency(int seconds);

  // The server's states, with the answers still waiting here recorded again on top (but not
  // those of the batch the states came with).
  void Adopt(const facts::FactBook& server, const std::string& answeredBatch = "");

 private:
  void Ensure();
  void Load();
  void Keep();
  void Close();
  // True while a batch of the player waits in the outbox.
  bool Waiting();
  Routine SyncRoutine();
  Routine SendFluency();

  std::string player_;
  std::string file_;
  facts::FactBook book_;
  Batch open_;
  RoutineHandle sync_;
  RoutineHandle fluencySend_;
  std::optional<int> unsentFluencyMs_;
  unsigned version_ = 0;
  unsigned answeredReplies_ = 0;  // "/answers" replies taken, so a sync knows it has the states
};

}  // namespace brontix
