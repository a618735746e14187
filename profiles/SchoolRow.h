#pragma once
// One search result of the school dialog; a tap picks its school.
#include "core/Records.h"
#include "platform/Behaviour.h"

namespace brontix {

class SchoolRow : public Copyable<SchoolRow, Behaviour> {
 public:
  School thisSchool;

  void Start() override;
  void SetUpParams(const School& school);
  void Click();
};

}  // namespace brontix
