#pragma once
// The add-by-code dialog ("AddFriend", over the social screen): the child types another
// player's friend code (their public id) and starts following them; code entry, then waiting, then success or
// failure, closed from any of them.
#include <string>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"

namespace brontix {

class Object;
struct Transfer;

class AddFriend : public Behaviour {
 public:
  static constexpr const char* kNotFoundText = N_("We could not find a dinosaur with that code.");
  static constexpr const char* kUnreachableText = N_("Could not reach the server. Please try again later.");
  enum class Outcome { Followed, NotFound, Unreachable };
  // "FAILURE" alone means no such code; a failed transfer, an empty reply or a web page means
  // the server was not heard.
  static Outcome ReadReply(const Transfer& t);

  void Start() override;

  void Attempt();
  void Close();

  Object* Wrapper = nullptr;  // "FriendAddWrapper"
  Object* Loading = nullptr;  // "FriendAddLoading"
  Object* Success = nullptr;  // "SuccessPanel"
  Object* Failure = nullptr;  // "FailurePanel"
  std::string ID;

 private:
  Routine Add();
  void Finish(Outcome outcome);

  bool sent_ = false;
  bool closing_ = false;
};

}  // namespace brontix
