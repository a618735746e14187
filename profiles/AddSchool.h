#pragma once
// The school dialog: searches the built-in school list from the third typed letter, lets the
// child pick one row or decline, stores the choice and sends it to the server.
#include <memory>
#include <string>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class AddSchool : public Behaviour {
 public:
  static constexpr size_t kMaxRows = 20;
  static constexpr const char* kDeclined = "DECLINED";

  std::string JSONFile;          // the school list resource text (design)
  std::shared_ptr<Object> Row;   // the result-row template (design)
  Schools AllSchools;
  std::string selectedSchool;

  void Start() override;
  void ValueChangeCheck();
  void Search(const std::string& upperText);
  void Select(const std::string& name);
  void Go();
  void Decline();
  void Back();
  Routine Upload();

  bool uploading = false;

 private:
  void SetGoPressable(bool on);
};

}  // namespace brontix
