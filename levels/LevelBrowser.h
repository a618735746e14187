#pragma once
// The level browser ("Levels"): four tabs list the official levels or the shared levels by
// play count, likes or age; shared levels come from the server a page of ten at a time.
#include <memory>
#include <string>

#include "core/Protocol.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Engine.h"

namespace brontix {

class LevelBrowser : public Behaviour {
 public:
  static constexpr int kPageSize = protocol::kPageSize;

  void Start() override;

  void SelectButton(Object* pressed);
  void Next();
  void Close();
  void BackgroundRefresh();

  // Design values.
  std::shared_ptr<Object> LevelRow;
  std::shared_ptr<Object> OfficialLevelRow;
  std::shared_ptr<Object> ShowMore;
  Color DeselectedColor;
  Color SelectedColor;

  // State.
  Ref<Object> NextPageElement;
  int currentPage = 0;
  std::string SortBy = "playcount";

 private:
  Routine SelectAndRun(Ref<Object> C);
  Routine GetOfficial();
  Routine GetLevels();
  Object* Part(const std::string& name) const;
  Object* Content() const;
  void Tint(const std::string& tab, const Color& c) const;
  void ScrollToTop() const;
  void RaiseLoading();
  void DropLoading();

  // The routine filling the list: only one at a time, so a reply meant for a list the child
  // has since left can never be appended to the new one.
  RoutineHandle select_;
  RoutineHandle fill_;
  std::shared_ptr<SceneLoad> loading_;
};

}  // namespace brontix
