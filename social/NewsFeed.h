#pragma once
// The news screen ("NewsFeed"): the events the server collected for the player, fetched once
// when the screen opens, one row each; a single row says so when there are none.
#include <memory>

#include "platform/Behaviour.h"
#include "social/LoadingOverlay.h"

namespace brontix {

class NewsItemRow;
class Object;

class NewsFeed : public Behaviour {
 public:
  void Start() override;
  void Close();

  std::shared_ptr<Object> NewsItemRow;  // design: the row template

 private:
  Routine News();
  brontix::NewsItemRow* AddRow();

  LoadingOverlay overlay_;
};

}  // namespace brontix
