#pragma once
// The friend pages: KFriendPage, the social window's first page (five
// friends a page, KSubFriendLine rows), and KFriendSelectPage, the member
// picker's page (fifteen a page, KSubFriendSelectLine rows), which hands a
// chosen friend's name to the window that opened the picker.
//
// The server pages the list: a page arrives as a list of ids, the page asks
// CFriendsManager for the records it lacks and draws its rows once every
// record it needs is there ("waiting" in between, when clicks on rows are
// ignored). The pages keep only their view; every request goes out through
// the manager.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/PopupMenuData.h"
#include "chat/KSocialRowPage.h"
#include "core/KBasicString.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KComboBox;
class KLabel;
class KMenuItemData;
class KOrvanPopupEdit;
struct SFriendData;

// The command a row sends its page: line select (sub-command 29), event 1
// a left click, 2 a right click; the parameter is the row index.
constexpr uint32_t kFriendLineSelect = 29;

class KSubFriendLine : public KSocialRowBase {
    DECLARE_KRUNTIME_CLASS(KSubFriendLine)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    // The pop-up menu's choice (command 6) goes on to the page (30 / 1).
    int OnCommand(uint32_t command, intptr_t param) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    // Fills the texts and the picture from a record.
    void UpdateFriendData(const SFriendData& record);
    void SetSelected(int32_t selected);

    uint64_t m_qwFriendUID = 0;
    uint8_t m_byOnline = 0;
    KBasicString m_strName, m_strMessage, m_strLevel, m_strCareer, m_strLocation, m_strState, m_strLine,
        m_strCareerLevel;
    KBasicString m_strPicture;  // "SOCIAL.SOC023" offline, "NSOCIAL.SOC017" online
};

class KFriendPage : public KFriendRowPage<KSubFriendLine, 5> {
    DECLARE_KRUNTIME_CLASS(KFriendPage)
public:
    static constexpr int32_t kGroupBoxIndicator = 100;
    static constexpr int32_t kSortBoxIndicator = 101;
    static constexpr uint32_t kMenuChoice = 30;  // a row's forwarded menu choice
    static constexpr int32_t kFriendMenuEntrySet = 3;

    void class_PropertiesSetup() override;
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // The children tick only while the page is shown: a page hidden behind
    // another page of the social window stands still.
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    // The social window's friend page, or null; the same only when it is
    // shown (with its window).
    static KFriendPage* Find();
    static KFriendPage* FindShown();

    void UpdateFriendUID(const std::vector<uint64_t>& ids);
    void UpdateFriendData();
    void UpdateGroupData();
    void UpdateSortData();
    void SetNeedFriendStru(int32_t need) { m_bAskStructure = need; }
    void UpdateEditAdviseMsg(const KBasicString& text, int32_t send = 0);
    int UpdateBtnAddFriend(const KBasicString& name);
    void DelFriendProcess(uint64_t uid);
    void SetUIBlock(int32_t block);
    void RefreshButtonState();
    void SetShowPage();
    // Fills the menu data with the friend-line entries for the selected
    // friend (its online flag, id and name when its record is known) and
    // the current group.
    void UpdateMenuData();
    // The request the common pop-up menu takes for a friend line.
    SPopupMenuData MenuRequest() const;

    void OnBtnPrevPage();
    void OnBtnNextPage();
    void OnAddFriend();
    void OnDelFriend();
    void OnSecretTalk();
    void OnClose();

    int32_t m_bUIBlock = 0;
    KMenuItemData* m_pMenuData = nullptr;  // owned; made at InitWindow
    KOrvanPopupEdit* m_pAdviseEdit = nullptr;
    int32_t m_nGroup = 5;
    KComboBox* m_pSortBox = nullptr;
    int32_t m_nSortType = 0;
    KButtonBase* m_pAddBtn = nullptr;
    KButtonBase* m_pDelBtn = nullptr;
    KButtonBase* m_pWhisperBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KLabel* m_pPageLabel = nullptr;
    KLabel* m_pOnlineLabel = nullptr;
    int32_t m_bToldShown = 0;  // the server was told the view is shown
    // The delete confirmation's data: group, then the friend's id.
    struct SDelRequest {
        int32_t group = 0;
        uint64_t uid = 0;
    };
    uint8_t m_abyDelRequest[12] = {};
    // The whisper target the whisper button hands the chat input.
    KBasicString m_strWhisperName;
};

class KSubFriendSelectLine : public KSocialRowBase {
    DECLARE_KRUNTIME_CLASS(KSubFriendSelectLine)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void UpdateMemberData(const SFriendData& record);
    void SetSelected(int32_t selected);

    uint64_t m_qwFriendUID = 0;
    uint8_t m_byOnline = 0;
    KBasicString m_strName, m_strState;
    KBasicString m_strPicture;  // "SOCIAL.SOC023" offline, "NSOCIAL.SOC017" online
};

class KFriendSelectPage : public KFriendRowPage<KSubFriendSelectLine, 15> {
    DECLARE_KRUNTIME_CLASS(KFriendSelectPage)
public:
    static constexpr int32_t kGroupBoxIndicator = 100;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // Into the picker's cache its background picture, then the page text at
    // (11, 308), the children and, while debug output is on, the groups'
    // counts.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    // The member picker's friend page, or null; the same only when shown.
    static KFriendSelectPage* Find();
    static KFriendSelectPage* FindShown();

    void UpdateMemberUID(const std::vector<uint64_t>& ids);
    void UpdateMemberData();
    void UpdateGroupData();
    void RefreshButtonState();
    // String 16081, the page (from 1), " / " and the page count (1 for none).
    void SetShowPage();
    // The decide button's caption for the dialog kind that opened the picker.
    void UpdateButtonString();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    void OnDecideMember();
    void OnClose();

    KLabel* m_pOnlineLabel = nullptr;
    KBasicString m_strPageText;
    KBasicString m_strOnlineText;  // string 16240 and the online count

    // The dialog kind that opened the picker (1798, 1804, 1806, 1808, 2052
    // or 2087); the picker window records it.
    int32_t m_nRequestDlgKind = 0;
    KButtonBase* m_pDecideBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    // The name last handed over, and to which dialog kind.
    KBasicString m_strHandedName;
    int32_t m_nHandedKind = 0;
};
