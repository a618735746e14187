#pragma once
// One search result of the school dialog; a tap picks its school.
#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class SchoolRow : public Copyable<SchoolRow, Behaviour> {
 public:
  // The chosen row: the game's own leaf green, lightened so its text stays readable.
  static constexpr Color kChosenColor{0.62f, 0.85f, 0.58f, 1};
  School thisSchool;

  void Start() override;
  void SetUpParams(const School& school);
  void Click();
};

}  // namespace brontix
