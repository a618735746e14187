#pragma once
// The social screens: "Friends", "FriendModal", "AddFriend", "NewsFeed" and "ReportDialog".
namespace brontix {

class Engine;

void RegisterSocialScenes(Engine& engine);

// Their designs.
void BuildFriendsScene(Engine& e);
void BuildFriendModalScene(Engine& e);
void BuildAddFriendScene(Engine& e);
void BuildNewsFeedScene(Engine& e);
void BuildReportDialogScene(Engine& e);

}  // namespace brontix
