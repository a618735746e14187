#include "core/ResultUpload.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Outbox.h"
#include "core/Protocol.h"
#include "core/RecordReader.h"
#include "core/Uuid.h"
#include "platform/Engine.h"
#include "core/GameManager.h"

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
  f.Add("resultid", Uuid::New());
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
    gm.ShowToast(gm.Tr("You levelled up from {from} to {to}!",
                       {{"from", std::to_string(gm.RPGLevel - gm.LevelDelta)}, {"to", std::to_string(gm.RPGLevel)}}),
                 3, 0);
  if (gm.Likeable()) gm.ShowToast(gm.Translate(N_("Want to give this level a like to support the creator?")), 10, 1);
  gm.ShowToast(gm.Translate(N_("Replay last level?")), 10, 2);
  return true;
}

void GameManager::SaveState(const std::string& nextTarget) { StartRoutine(StateUpload(nextTarget)); }

Routine GameManager::StateUpload(std::string nextTarget) {
  Engine& e = engine();
  e.log().Write("StateUpload " + nextTarget);
  e.LoadSceneOnTop("Loading");
  const float playtime = static_cast<float>(e.clock().time()) - LevelPlayTime;
  Form form = ResultUpload::BuildForm(*this, playtime, e.wallClock().NowUnix());
  const std::string resultid = *form.Find("resultid");
  TimePlayed += static_cast<int>(playtime);
  // In the outbox before it is sent: a game closed while the reply is on its way loses
  // nothing, and the id makes a second send count once.
  Outbox* box = Outbox::Of(e);
  box->Add({"/save", form, resultid});
  box->Hold(resultid);
  auto transfer = e.http().Post(ServerURL + "/save", form);
  const double giveUp = e.clock().realTime() + kSaveWaitSeconds;
  auto answeredOrLate = [&] { return transfer->done || e.clock().realTime() >= giveUp; };
  co_await WaitUntil(answeredOrLate);
  if (transfer->done && !transfer->failed() && ResultUpload::Apply(*this, transfer->body, nextTarget)) {
    box->Remove(resultid);
    co_return;
  }
  if (transfer->failed()) e.log().Write("Save transfer: " + transfer->error);
  if (!transfer->done || transfer->failed())
    e.log().Write("The result could not be saved: " + (transfer->done ? transfer->error : "no answer yet"));
  // The play is over, so its score and grids must not go out a second time from this level.
  SetLevelParams(CurrentLevel);
  e.UnloadScene("Loading");
  e.LoadScene("MainMenu");
  const bool refused = transfer->done && transfer->httpError && transfer->status >= 400 && transfer->status < 500 &&
                       transfer->status != 408 && transfer->status != 429;
  if (!refused) ShowToast(Translate(ResultUpload::kKeptToast), 4, 0);
  if (transfer->done) {
    box->Answered(resultid, *transfer);
    co_return;
  }
  // Still no answer: the outbox may send it too (the id keeps it once); a late reply still counts.
  box->Release(resultid);
  co_await WaitTransfer(transfer);
  box->Answered(resultid, *transfer);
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
  gm.ShowToast(gm.Translate(kSavedLaterToast), 3, 0);
  return true;
}

void ResultUpload::HandleReplies(Outbox& box) {
  box.OnReply("/save", [&box](const Outbox::Entry& entry, const std::string& body) {
    GameManager* gm = GameManager::Instance(box.engine());
    return gm && ApplyLater(*gm, entry.form, body);
  });
}

}  // namespace brontix
