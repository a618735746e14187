#include "social/NewsItemRow.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "core/ShownDate.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "profiles/ServerCalls.h"

namespace brontix {

void NewsItemRow::SetTexts(const std::string& upper, const std::string& lower) {
  for (auto [name, text] : {std::pair{"UpperText", &upper}, std::pair{"LowerText", &lower}}) {
    Object* o = owner().FindDescendant(name);
    if (Label* l = o ? o->Get<Label>() : nullptr) l->text = *text;
  }
}

std::string NewsItemRow::Unbroken(const std::string& text) {
  std::string out;
  for (char ch : text) out += ch == ' ' ? std::string("\u00A0") : std::string(1, ch);
  return out;
}

std::string NewsItemRow::WhatHappened(const GameManager* gm, const NewsItem& item) {
  const std::string type = item.type.value_or("");
  if (!item.levelname || (type != "TOPSCORE" && type != "NEWLEVEL")) return item.text.value_or("");
  if (type == "NEWLEVEL")
    // TRANSLATORS: a news line: a friend made a level; {level} is its name as they wrote it.
    return TrOr(gm, "Made a new level called {level}", {{"level", *item.levelname}});
  const auto points = static_cast<unsigned long>(std::max(0, item.score));
  // TRANSLATORS: a news line: a friend has the best score of a level; {level} is its name, {n} the points.
  return TrNOr(gm, "Took the top score on {level} with {n} point", "Took the top score on {level} with {n} points",
               points, {{"level", *item.levelname}});
}

void NewsItemRow::SetParams(const NewsItem& item) {
  thisItem = item;
  const GameManager* gm = GameManager::Instance(engine());
  // A wrapped date goes to the next line whole, never its year alone.
  SetTexts(item.name.value_or(""),
           // TRANSLATORS: a news line: {what} is what a friend did, {date} the day, such as "01 January 2027".
           TrOr(gm, "{what} on {date}",
                {{"what", WhatHappened(gm, item)}, {"date", Unbroken(ShownDate::Long(gm, item.timestamp))}}));
  SelectSprite();
}

void NewsItemRow::SetNil() {
  Engine& e = engine();
  SetTexts(GameManager::Shown(e, N_("No News Yet!")),
           GameManager::Shown(e, N_("Follow more dinosaurs and keep checking in regularly for updates!")));
}

void NewsItemRow::SetFailed() {
  Engine& e = engine();
  SetTexts(GameManager::Shown(e, N_("Unable To Load News")),
           GameManager::Shown(e, N_("Please check your connection and try again!")));
}

void NewsItemRow::SelectSprite() {
  Object& row = owner();
  Button* button = row.Get<Button>();
  if (!button) button = row.Add<Button>();
  button->AddListener([this] { Click(); });
  const std::string type = thisItem.type.value_or("");
  // An unknown type gets the index one past the end: with two pictures that is 2, the next test
  // returns, and the picture stays as it was. The same test covers a list that is too short.
  size_t pic = type == "TOPSCORE" ? 1 : type == "NEWLEVEL" ? 0 : EventImages.size();
  if (pic >= EventImages.size()) return;
  if (Object* o = row.FindDescendant("EventImage"))
    if (Image* img = o->Get<Image>()) img->picture = EventImages[pic];
}

void NewsItemRow::Click() {
  if (fetching_ || engine().IsSceneLoaded("LevelModal")) return;
  StartRoutine(GetLevel());
}

void NewsItemRow::OnDestroy() {
  // A row destroyed during its fetch takes the overlay down here, in place of the Hide in
  // GetLevel.
  if (fetching_) overlay_.Hide(engine());
}

Routine NewsItemRow::GetLevel() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  fetching_ = true;
  overlay_.Show(e);
  co_await WaitSeconds(1);
  Form form = gm->FormWithKey();
  form.Add("id", thisItem.id.value_or(""));
  // The level then says whether we like it.
  if (gm->UserID) form.Add("me", *gm->UserID);
  ServerReply reply = co_await AskServer(e, "/level", form);

  auto level = reply.Read<Level>();
  if (level && !level->levelid) level.reset(), reply.why = "no level in the reply";
  overlay_.Hide(e);
  fetching_ = false;
  if (!level) {
    // A dialog over an empty level would offer to play nothing.
    e.log().Write("/level failed: " + Log::Shorten(reply.why));
    gm->ShowToast(gm->Translate(N_("Unable to load level")), 3, 0);
    co_return;
  }
  e.log().Write(Log::Shorten(reply.body()));
  gm->SetLevelParams(*level);
  e.LoadSceneOnTop("LevelModal");
}

}  // namespace brontix
