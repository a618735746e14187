/*
 * Fills the news screen once: Start wires the close button and starts News, which raises the
 * overlay, waits a second, asks the server and turns the reply into rows through AddRow. Failure,
 * an empty feed and a filled feed each lead to rows of their own kind, and all three paths meet at
 * the Hide on the last line.
 */
#include "social/NewsFeed.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "profiles/ServerCalls.h"
#include "social/NewsItemRow.h"

namespace brontix {

void NewsFeed::Start() {
  if (Object* o = owner().FindDescendant("CloseButton"))
    if (Button* b = o->Get<Button>()) b->AddListener([this] { Close(); });
  StartRoutine(News());
}

void NewsFeed::Close() { engine().LoadScene("MainMenu"); }

Routine NewsFeed::News() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  overlay_.Show(e);
  co_await WaitSeconds(1);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""));
  ServerReply reply = co_await AskServer(e, "/newsfeed", form);

  auto feed = reply.Read<Feed>();
  if (!feed) {
    // "No news yet" would be untrue: the news could not be fetched at all.
    e.log().Write("/newsfeed failed: " + Log::Shorten(reply.why));
    if (brontix::NewsItemRow* row = AddRow()) row->SetFailed();
  } else {
    e.log().Write(Log::Shorten(reply.body()));
    if (feed->news.empty()) {
      if (brontix::NewsItemRow* row = AddRow()) row->SetNil();
    }
    for (const NewsItem& item : feed->news)
      if (brontix::NewsItemRow* row = AddRow()) row->SetParams(item);
  }
  overlay_.Hide(e);
}

// Null when the template or the "Content" object is absent, so callers test the result. The member
// NewsItemRow hides the class of that name, hence the brontix:: in front of the type.
brontix::NewsItemRow* NewsFeed::AddRow() {
  Object* content = owner().FindDescendant("Content");
  if (!NewsItemRow || !content) return nullptr;
  return engine().Instantiate(*NewsItemRow, content)->Get<brontix::NewsItemRow>();
}

}  // namespace brontix
