#pragma once
// The class dialog ("ClassDialog", over the settings): the child types the code their
// teacher gave them to join a class, sees the classes they are in, and can leave one.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Catalogue.h"

namespace brontix {

class ClassDialog : public Behaviour {
 public:
  static constexpr int kRows = 3;  // classes shown; a child is rarely in more

  void Start() override;

  void Join();
  void Leave(int row);
  void Close();

  struct Joined {
    std::string id;
    std::string name;
  };
  std::vector<Joined> classes;  // as the server last said

 private:
  Routine Refresh();
  Routine SendJoin(std::string code);
  Routine SendLeave(std::string classId, std::string name);
  WaitUntil ListReady();
  // Shows the message msgid in the chosen language, its placeholders filled.
  void Say(std::string_view msgid, TextArgs args = {});
  void ShowRows();

  bool busy_ = false;
  bool joining_ = false;
  bool closing_ = false;
};

}  // namespace brontix
