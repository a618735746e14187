// The add-by-code dialog: a card over a shade holding four panels in the same place; only one
// shows at a time. The close cross stays on the card.
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "profiles/SceneKit.h"
#include "social/AddFriend.h"
#include "social/SocialScenes.h"

namespace brontix {

namespace {
// Every page gets this same rect, so the four lie exactly over one another. On the 2100 by 1350
// card the insets leave 1940 by 1010.
Object* Page(Engine& e, const char* name, Object* card) {
  Object* p = e.Create(name, card);
  p->rect.Stretch(80, 80, 80, 260);
  return p;
}

// The 1800 by 520 box against the top edge is only a default: a caller that needs another shape
// sets the returned object's rect again.
Object* Message(Engine& e, const char* name, Object* page, const char* text) {
  Object* t = MakeText(e, name, page, text, 100, palette::kInk, true);
  t->rect.Place(0.5f, 1, 0, 0, 1800, 520);
  return t;
}
}  // namespace

void BuildAddFriendScene(Engine& e) {
  Object* root = MakePanel(e, "AddFriend", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  root->Add<Button>();  // takes the taps meant for the list beneath
  Object* card = MakePanel(e, "FriendAddCard", root, palette::kSand, "art/ui/panel");
  card->rect.Place(0.5f, 0.5f, 0, 0, 2100, 1350);
  MakeIconButton(e, "CloseFriendAddButton", card, "art/ui/icon_close", palette::kBerry)
      ->rect.Place(1, 1, -50, -50, 200, 200);

  Object* wrapper = Page(e, "FriendAddWrapper", card);
  Message(e, "FriendAddText", wrapper, N_("Type in your friend's Friend Code to follow them!"))
      ->rect.Place(0.5f, 1, 0, 0, 1540, 360);  // clear of the close button
  MakeInput(e, "FriendIDText", wrapper, N_("FRIEND CODE"), 16)->rect.Place(0.5f, 0.5f, 0, -40, 1200, 220);
  MakeButton(e, "TryButton", wrapper, N_("FOLLOW"), palette::kLeaf, 100)->rect.Place(0.5f, 0, 0, 0, 800, 240);

  Object* loading = Page(e, "FriendAddLoading", card);
  Message(e, "FriendAddLoadingText", loading, N_("Looking for your friend..."))->rect.Stretch();

  Object* success = Page(e, "SuccessPanel", card);
  Message(e, "SuccessText", success, N_("You are now following them!"));
  MakeButton(e, "HomeButton", success, N_("OK"), palette::kSky, 110)->rect.Place(0.5f, 0, 0, 0, 700, 240);

  Object* failure = Page(e, "FailurePanel", card);
  Message(e, "FailureText", failure, AddFriend::kNotFoundText);
  MakeButton(e, "HomeButton2", failure, N_("OK"), palette::kSky, 110)->rect.Place(0.5f, 0, 0, 0, 700, 240);

  root->Add<AddFriend>();
}

}  // namespace brontix
