#pragma once
// One row of the news screen: who, what and when, a picture for the kind of event; a tap
// fetches the level the event is about and opens its dialog.
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "social/LoadingOverlay.h"

namespace brontix {

class GameManager;

class NewsItemRow : public Copyable<NewsItemRow, Behaviour> {
 public:
  void SetParams(const NewsItem& item);
  // The single row shown when there is no news.
  void SetNil();
  // The single row shown when the news could not be fetched.
  void SetFailed();
  void SelectSprite();
  void Click();
  void OnDestroy() override;
  // What happened, in the shown language when the server sent the parts of its kind; the
  // server's own sentence for a kind this game does not know.
  static std::string WhatHappened(const GameManager* gm, const NewsItem& item);

  std::vector<std::string> EventImages;  // design: 0 "NEWLEVEL", 1 "TOPSCORE"
  NewsItem thisItem;

 private:
  Routine GetLevel();
  void SetTexts(const std::string& upper, const std::string& lower);
  // The text with its spaces made non-breaking, so a line break never falls inside it.
  static std::string Unbroken(const std::string& text);

  // One fetch at a time: a second tap would open the level dialog twice.
  bool fetching_ = false;
  LoadingOverlay overlay_;
};

}  // namespace brontix
