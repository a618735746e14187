/*
 * Gives the engine a builder for each social scene, under the name that loading calls use, such as
 * "AddFriend".
 */
#include "social/SocialScenes.h"

#include "platform/Engine.h"

namespace brontix {

void RegisterSocialScenes(Engine& engine) {
  engine.RegisterScene("Friends", BuildFriendsScene);
  engine.RegisterScene("FriendModal", BuildFriendModalScene);
  engine.RegisterScene("AddFriend", BuildAddFriendScene);
  engine.RegisterScene("NewsFeed", BuildNewsFeedScene);
  engine.RegisterScene("ReportDialog", BuildReportDialogScene);
}

}  // namespace brontix
