#include "play/TopScoreBox.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Media.h"

namespace brontix {

std::vector<std::string> TopScoreBox::Chop(const std::string& value, int length) {
  std::vector<std::string> pieces;
  if (length <= 0) return pieces;
  // Counted in characters, not bytes, so a letter written in several UTF-8 bytes is never cut.
  std::string piece;
  int count = 0;
  for (size_t i = 0; i < value.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    piece += value.substr(i, n);
    i += n;
    if (++count == length) {
      pieces.push_back(std::move(piece));
      piece.clear();
      count = 0;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

void TopScoreBox::Start() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  // Official levels keep no record here, and a quick level (never shared) has none to beat.
  if (gm->CurrentLevel.userid == GameManager::kOfficialCreator || !gm->CurrentLevel.userid) {
    e.Destroy(&owner());
    return;
  }
  const LevelTopScore& top = gm->CurrentLevel.topscore;
  // TRANSLATORS: shown one after the other in a small box during play: "TOP SCORER:", the name, "WITH:", the score.
  Phrases = {gm->Translate(N_("TOP SCORER:"))};
  for (auto& piece : Chop(top.name.value_or(""), kPieceLength)) Phrases.push_back(piece);
  Phrases.push_back(gm->Translate(N_("WITH:")));
  // TRANSLATORS: shown one after the other in a small box during play, then the score.
  WinningPhrases = {gm->Translate(N_("YOU ARE")), gm->Translate(N_("LEADING WITH"))};
  Score = std::to_string(top.score);
  ready_ = true;
  Running = StartRoutine(Cycle());
}

void TopScoreBox::Recycle() {
  // Before Start the box has no phrases yet; its own start begins the cycle.
  if (!ready_) return;
  StopAllRoutines();
  Running = StartRoutine(Cycle());
}

void TopScoreBox::PlayVoiceOver() {
  if (auto* s = VoiceOver.get()) s->Play();
  hasNotPlayedVoiceover = false;
}

bool TopScoreBox::Leading() const {
  GameManager* gm = GameManager::Instance(engine());
  return gm->LevelScore >= gm->CurrentLevel.topscore.score;
}

void TopScoreBox::Show(const std::string& text) {
  if (Object* o = owner().FindDescendant("TopScoreText"))
    if (auto* l = o->Get<Label>()) l->text = text;
}

Routine TopScoreBox::Cycle() {
  for (;;) {
    if (!Leading()) {
      Show(Score);
    } else {
      if (hasNotPlayedVoiceover) PlayVoiceOver();
      Show(std::to_string(GameManager::Instance(engine())->LevelScore));
    }
    co_await WaitSeconds(kScoreSeconds);
    // The lines are copied: a change of phrases must not pull them from under the loop.
    std::vector<std::string> lines = Leading() ? WinningPhrases : Phrases;
    for (const auto& line : lines) {
      Show(line);
      co_await WaitSeconds(kLineSeconds);
    }
  }
}

}  // namespace brontix
