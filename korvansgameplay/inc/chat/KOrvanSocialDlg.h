#pragma once
// KOrvanSocialDlg: the social window (dialog kind 0x600), a tabbed dialog
// with four pages and their switch buttons: the friend list (KFriendPage),
// the black list (KBlackPage), the player's guild (KGuildPage) and the
// husband-and-wife page (KOrvanHusbandWifePage). It always opens on the
// friend page, decides which switches are usable from the feature switches
// and the player's guild and marriage, and hosts the callbacks of the
// shared pop-up input window for its pages: each typed text is checked
// against the forbidden-word lists before a page gets it.
//
// The class lives with the guild page; its page handling, which reaches
// the chat and mail pages, is in chat/KOrvanSocialDlg_Pages.cpp.
//
// Children by position: 0 friend page, 1 black-list page, 2 guild page,
// 3 husband-and-wife page, 4 frame, 5-8 the four switches, 9 help.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KBlackPage;
class KButtonBase;
class KFriendPage;
class KGuildPage;
class KOrvanHusbandWifePage;

class KOrvanSocialDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSocialDlg)
public:
    static const uint16_t kKind;  // eDialog_SocialDlg, defined in its source
    static constexpr int32_t kHelpEntry = 1004;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    // The pages and buttons tick only while the window is shown.
    void TickWindow(KViewport* viewport, double elapsed) override;
    // Through the dialog's cache; before the cache is drawn again the pages
    // move to the front of the children, so that they lie under the rest.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    static KOrvanSocialDlg* Find();
    // The first guild page among the children (at any depth), or null.
    KGuildPage* GetGuildPage();

    void OnSwitchPage1();
    void OnSwitchPage2();
    void OnSwitchPage3();
    void OnSwitchPage4();
    void SwitchToFirstPage();
    void RefreshSwitchBtnState();
    void DisableGuildPage();
    void OnOpenHelpDlg();

    // The pop-up input's answers (owner: this window).
    static void UpdateFriendPage_AdviseMsg(void* owner, const void* data, int32_t size);
    static void UpdateFriendPage_AddFriend(void* owner, const void* data, int32_t size);
    static void UpdateGuildPage_InputGuildName(void* owner, const void* data, int32_t size);
    static void UpdateGuildPage_ChangeGuildName(void* owner, const void* data, int32_t size);
    static void UpdateGuildPage_AddMember(void* owner, const void* data, int32_t size);
    static void UpdateBlackPage_AddMember(void* owner, const void* data, int32_t size);
    // The guild rename (26/73, route 2): 0 when sent; a name of 0 or more
    // than 16 characters sends nothing.
    static int SendGuildRename(const KBasicString& name);

    KWindowBase* m_pFrame = nullptr;
    KButtonBase* m_apSwitchBtn[4] = {};
    KPropertyPageManager m_PageManager;
    KFriendPage* m_pFriendPage = nullptr;
    KBlackPage* m_pBlackPage = nullptr;
    KGuildPage* m_pGuildPage = nullptr;
    KOrvanHusbandWifePage* m_pHusbandWifePage = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    // The page index the switches last showed pressed (-1 none).
    int32_t m_nPressedSwitch = -1;
};
