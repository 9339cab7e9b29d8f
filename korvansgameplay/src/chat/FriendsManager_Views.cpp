// CFriendsManager: the refreshes of the windows that show friends, the
// social window's friend page and the member picker's friend page. Each
// window is asked only when it is there.
#include "chat/FriendsManager.h"

#include "chat/KFriendPage.h"

// Passes friend data on to the friend page and the member picker's page. Each call looks its page
// up anew and keeps no pointer, so a page may come and go between calls; a null lookup makes the
// call do nothing.
void CFriendsManager::RefreshFriendPage() {
    K_GUARD_BEGIN
    if (KFriendPage* page = KFriendPage::FindShown()) page->UpdateFriendData();
    K_GUARD_END(u"CFriendsManager::RefreshFriendPage")
}

void CFriendsManager::FriendPageTakesIds(const std::vector<uint64_t>& ids) {
    K_GUARD_BEGIN
    if (KFriendPage* page = KFriendPage::FindShown()) page->UpdateFriendUID(ids);
    K_GUARD_END(u"CFriendsManager::FriendPageTakesIds")
}

// Uses Find where the other friend page calls use FindShown, so the structure does not depend on
// the page passing the FindShown lookup.
void CFriendsManager::FriendPageTakesStructure(const KBasicString& ownMessage) {
    K_GUARD_BEGIN
    if (KFriendPage* page = KFriendPage::Find()) {
        // The need flag is reset before the own message and the groups are updated.
        page->SetNeedFriendStru(0);
        page->UpdateEditAdviseMsg(ownMessage);
        page->UpdateGroupData();
    }
    K_GUARD_END(u"CFriendsManager::FriendPageTakesStructure")
}

void CFriendsManager::FriendPageDeleted(uint64_t uid) {
    K_GUARD_BEGIN
    if (KFriendPage* page = KFriendPage::FindShown()) page->DelFriendProcess(uid);
    K_GUARD_END(u"CFriendsManager::FriendPageDeleted")
}

// Ids reach the picker through Find, while RefreshPicker goes through FindShown.
void CFriendsManager::PickerTakesIds(const std::vector<uint64_t>& ids) {
    K_GUARD_BEGIN
    if (KFriendSelectPage* page = KFriendSelectPage::Find()) page->UpdateMemberUID(ids);
    K_GUARD_END(u"CFriendsManager::PickerTakesIds")
}

// Same steps as for the friend page, but without an own message to hand over.
void CFriendsManager::PickerTakesStructure() {
    K_GUARD_BEGIN
    if (KFriendSelectPage* page = KFriendSelectPage::Find()) {
        page->SetNeedFriendStru(0);
        page->UpdateGroupData();
    }
    K_GUARD_END(u"CFriendsManager::PickerTakesStructure")
}

void CFriendsManager::RefreshPicker() {
    K_GUARD_BEGIN
    if (KFriendSelectPage* page = KFriendSelectPage::FindShown()) page->UpdateMemberData();
    K_GUARD_END(u"CFriendsManager::RefreshPicker")
}
