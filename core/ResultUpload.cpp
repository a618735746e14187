#include "core/ResultUpload.h"

#include <cstdio>

#include "core/RecordReader.h"
#include "platform/Engine.h"

namespace brontix {

std::string ResultUpload::GeneralFormat(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", value);
  return buf;
}

std::string ResultUpload::GridRow(const Grid& grid, int i) {
  std::string out;
  for (int j = 0; j < 12; ++j) {
    if (j) out += ',';
    out += std::to_string(grid[static_cast<size_t>(i)][static_cast<size_t>(j)]);
  }
  return out;
}

Form ResultUpload::BuildForm(const GameManager& gm, float playtime, int64_t timestamp) {
  Form f = gm.FormWithKey();
  f.Add("id", gm.UserID.value_or(""));
  f.Add("name", gm.UserName.value_or(""));
  f.Add("score", std::to_string(gm.Score));
  f.Add("levelid", gm.CurrentLevel.levelid.value_or(""));
  f.Add("levelcreator", gm.CurrentLevel.userid.value_or(""));
  f.Add("levelscore", std::to_string(gm.LevelScore));
  f.Add("playtime", GeneralFormat(playtime));
  f.Add("timestamp", std::to_string(timestamp));
  for (int i = 0; i < 12; ++i) {
    f.Add("corrects" + std::to_string(i), GridRow(gm.Corrects, i));
    f.Add("incorrects" + std::to_string(i), GridRow(gm.Incorrects, i));
    f.Add("correcttimes" + std::to_string(i), GridRow(gm.CorrectTimes, i));
  }
  return f;
}

bool ResultUpload::Apply(GameManager& gm, const std::string& reply, const std::string& nextTarget) {
  Engine& e = gm.engine();
  e.log().Write("Save reply: " + Log::Shorten(reply));
  std::string why;
  auto data = ReadRecord<SaveData>(reply, &why);
  if (!data) {
    e.log().Write("The result could not be saved: " + why);
    return false;
  }
  if (gm.CurrentLevel.userid != std::optional<std::string>(GameManager::kOfficialCreator)) {
    gm.SetLevelParams(data->updatedlevel);
  } else {
    // The play is on the server now: a replay must not send its answers and score again.
    gm.SetLevelParams(gm.CurrentLevel);
  }
  gm.bufferedStats = data->stats;
  const bool levelUp = data->level > gm.RPGLevel;
  if (levelUp) {
    e.log().Write("Level Up");
    gm.LevelDelta = data->level - gm.RPGLevel;
    gm.Score = data->score;
    gm.RPGLevel = data->level;
  } else {
    e.log().Write("No Change");
    gm.Score = data->score;
  }
  e.UnloadScene("Loading");
  e.LoadScene(nextTarget);
  if (levelUp)
    gm.ShowToast("You Leveled Up From " + std::to_string(gm.RPGLevel - gm.LevelDelta) + " to " +
                     std::to_string(gm.RPGLevel) + "!",
                 3, 0);
  if (gm.Likeable()) gm.ShowToast("Want to give this level a like to support the creator? ", 10, 1);
  gm.ShowToast("Replay Last Level Again? ", 10, 2);
  return true;
}

void GameManager::SaveState(const std::string& nextTarget) { StartRoutine(StateUpload(nextTarget)); }

Routine GameManager::StateUpload(std::string nextTarget) {
  Engine& e = engine();
  e.log().Write("StateUpload " + nextTarget);
  e.LoadSceneOnTop("Loading");
  const float playtime = static_cast<float>(e.clock().time()) - LevelPlayTime;
  Form form = ResultUpload::BuildForm(*this, playtime, e.wallClock().NowUnix());
  TimePlayed += static_cast<int>(playtime);
  auto transfer = e.http().Post(ServerURL + "/save", form);
  co_await WaitTransfer(transfer);
  if (!ResultUpload::Apply(*this, transfer->body, nextTarget)) {
    // Without this the child would sit under "LOADING..." with no way on while online.
    if (transfer->failed()) e.log().Write("Save transfer: " + transfer->error);
    e.UnloadScene("Loading");
    ShowToast(ResultUpload::kNotSavedToast, 3, 0);
  }
}

}  // namespace brontix
