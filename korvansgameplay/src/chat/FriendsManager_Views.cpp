// CFriendsManager: the refreshes of the windows that show friends, the
// social window's friend page and the member picker's friend page. Each
// window is asked only when it is there.
#include "chat/FriendsManager.h"

#include "chat/KFriendPage.h"

void CFriendsManager::RefreshFriendPage() {
    if (KFriendPage* page = KFriendPage::FindShown()) page->UpdateFriendData();
}

void CFriendsManager::FriendPageTakesIds(const std::vector<uint64_t>& ids) {
    if (KFriendPage* page = KFriendPage::FindShown()) page->UpdateFriendUID(ids);
}

void CFriendsManager::FriendPageTakesStructure(const KBasicString& ownMessage) {
    if (KFriendPage* page = KFriendPage::Find()) {
        page->SetNeedFriendStru(0);
        page->UpdateEditAdviseMsg(ownMessage);
        page->UpdateGroupData();
    }
}

void CFriendsManager::FriendPageDeleted(uint64_t uid) {
    if (KFriendPage* page = KFriendPage::FindShown()) page->DelFriendProcess(uid);
}

void CFriendsManager::PickerTakesIds(const std::vector<uint64_t>& ids) {
    if (KFriendSelectPage* page = KFriendSelectPage::Find()) page->UpdateMemberUID(ids);
}

void CFriendsManager::PickerTakesStructure() {
    if (KFriendSelectPage* page = KFriendSelectPage::Find()) {
        page->SetNeedFriendStru(0);
        page->UpdateGroupData();
    }
}

void CFriendsManager::RefreshPicker() {
    if (KFriendSelectPage* page = KFriendSelectPage::FindShown()) page->UpdateMemberData();
}
