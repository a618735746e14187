#include "core/ResultUpload.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Protocol.h"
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
  // A script answers faster than any child; the server takes no answer quicker than the fastest
  // child's, so such answers go as that time, and the play at least as long as its answers.
  constexpr int kFastest = protocol::kFastestAnswerMs / 10;  // the grid keeps hundredths
  Grid times = gm.CorrectTimes;
  long long answering = 0;
  for (size_t i = 0; i < 12; ++i)
    for (size_t j = 0; j < 12; ++j) {
      times[i][j] = std::max(times[i][j], gm.Corrects[i][j] * kFastest);
      answering += times[i][j] + static_cast<long long>(gm.Incorrects[i][j]) * kFastest;
    }
  const double sentPlaytime = std::max<double>(playtime, static_cast<double>(answering) / 100.0 + 0.005);
  Form f = gm.FormWithKey();
  f.Add("id", gm.UserID.value_or(""));
  f.Add("name", gm.UserName.value_or(""));
  f.Add("score", std::to_string(gm.Score));
  f.Add("levelid", gm.CurrentLevel.levelid.value_or(""));
  f.Add("levelcreator", gm.CurrentLevel.userid.value_or(""));
  f.Add("levelscore", std::to_string(gm.LevelScore));
  f.Add("playtime", GeneralFormat(sentPlaytime));
  f.Add("timestamp", std::to_string(timestamp));
  for (int i = 0; i < 12; ++i) {
    f.Add("corrects" + std::to_string(i), GridRow(gm.Corrects, i));
    f.Add("incorrects" + std::to_string(i), GridRow(gm.Incorrects, i));
    f.Add("correcttimes" + std::to_string(i), GridRow(times, i));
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
  if (ResultUpload::Apply(*this, transfer->body, nextTarget)) co_return;
  if (transfer->failed()) e.log().Write("Save transfer: " + transfer->error);
  // Nothing is lost and nobody is stranded: the result waits on the device for the server,
  // and the play is over, so its score and grids must not go out a second time.
  pendingResults.Add(form, e.log());
  SetLevelParams(CurrentLevel);
  e.UnloadScene("Loading");
  e.LoadScene("MainMenu");
  ShowToast(ResultUpload::kKeptToast, 4, 0);
}

bool ResultUpload::ApplyLater(GameManager& gm, const Form& sent, const std::string& reply) {
  Engine& e = gm.engine();
  e.log().Write("Kept result reply: " + Log::Shorten(reply));
  auto data = ReadRecord<SaveData>(reply);
  if (!data) return false;
  const std::string* id = sent.Find("id");
  if (!id || !gm.UserID || *gm.UserID != *id) return true;  // another player is signed in now
  gm.bufferedStats = data->stats;
  gm.Score = data->score;
  if (data->level > gm.RPGLevel) {
    gm.LevelDelta = data->level - gm.RPGLevel;
    gm.RPGLevel = data->level;
  }
  gm.ShowToast(kSavedLaterToast, 3, 0);
  return true;
}

Routine GameManager::UploadPending() {
  Engine& e = engine();
  int refusals = 0;
  for (;;) {
    co_await WaitSeconds(kPendingRetrySeconds);
    if (pendingResults.empty() || !CheckNet()) continue;
    Form form = FormWithKey();
    for (const auto& field : pendingResults.front().fields) form.Add(field.first, field.second);
    // The server takes the total as sent: a later play of this player may already have
    // carried it further, and sending the older figure would take that back.
    if (const std::string* id = form.Find("id"); id && UserID && *UserID == *id)
      for (auto& field : form.fields)
        if (field.first == "score") field.second = std::to_string(std::max(Score, std::atoi(field.second.c_str())));
    auto transfer = e.http().Post(ServerURL + "/save", form);
    co_await WaitTransfer(transfer);
    if (transfer->failed()) continue;  // still away: try again later
    if (ResultUpload::ApplyLater(*this, form, transfer->body)) {
      pendingResults.DropFront(e.log());
      refusals = 0;
    } else if (++refusals >= ResultUpload::kRefusalsBeforeGivingUp) {
      e.log().Write("A kept result was refused " + std::to_string(refusals) + " times; giving it up");
      pendingResults.DropFront(e.log());
      refusals = 0;
    }
  }
}

}  // namespace brontix
