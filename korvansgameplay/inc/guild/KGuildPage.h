#pragma once
// KGuildPage: the guild page of the social window (KOrvanSocialDlg): the
// main player's guild members, a page at a time, as the guild manager's
// member table holds them; KSubGuildLine: one member line of it.
//
// The page keeps no member data of its own: every count and record is read
// from CGuildManager when it is shown, and every change goes out through
// the manager's senders. The selection is a position in the member table
// (0-299, -1 none), not a line number: it survives paging. The page size is
// the number of line windows the layout gives (children 0-4).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "guild/GuildManager.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KComboBox;
class KLabel;
class KMenuItemData;
struct SPopupMenuData;

class KSubGuildLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubGuildLine)
public:
    // The display texts, in the order they are filled.
    enum EText {
        eRank, eComment, eName, eAdvice, eLevel, eLevelBr, eFigureB, eCareer, eCareerBr, eMap, eMapBr,
        eFigureA, eFigureABr, eState, eChannel, eChannelBr, eLastOnline, eTextCount
    };
    static constexpr int32_t kStateIconSize = 15;  // the online-state icon, drawn square
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    virtual void UpdateMemberData(const SGuildMemberInfo& member);
    // The online-state icon's picture set on the line's painter.
    void SetStatePicture(const char16_t* name);
    // The three rows as drawn.
    KBasicString Row(int32_t row) const;
    // The member's name and the three rows (the played session reads them).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    uint16_t m_wSubID = 0;
    uint8_t m_byOnline = 0;
    KBasicString m_astrText[eTextCount];
    int32_t m_bSelected = 0;
    int32_t m_bHover = 0;
    int32_t m_nRank = 6;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
};

class KGuildPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildPage)
public:
    static constexpr uint32_t kLineSelect = 29;
    static constexpr uint32_t kMenuChoice = 30;
    static constexpr int32_t kSortBoxIndicator = 101;
    static constexpr int32_t kMenuEntrySet = 4;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    virtual void OnClose();
    // Tells the server whether the page is in view (26/62 kind 46 with the
    // current page); a log line without a main player.
    void SendShowUIUpdate(int32_t shown);

    int32_t PageSize() const { return int32_t(m_vecLines.size()); }
    // The pages the members fill (0 without lines or members).
    int32_t PageCount() const;
    void UpdateMemberData();
    void SetNowPage(int32_t page);
    void SetItemSelect(int32_t position);
    void RefreshButtonState();
    void SetUIBlock(int32_t block);
    void UpdateGuildName(const KBasicString& name);
    void UpdateGuildLeaderName(const KBasicString& name);
    const KBasicString& GetGuildLeaderName() const { return m_strLeaderName; }
    void UpdateGuildLev(int32_t level);
    void GetMemberOnlineCount(KBasicString& out) const;
    int32_t GetMemberSize() const;
    // The record at a table position, or null (no guild, above 299, empty).
    const SGuildMemberInfo* GetMemberInfo(int32_t position) const;
    // The member with that object id among the first member-count
    // positions, or null.
    const SGuildMemberInfo* GetMemberInfoByUID(uint64_t memberId) const;
    void CreateGildName();
    void ChangeGuildName();
    // The names the social window checked: found the guild, invite the
    // player. The request's result (0 sent, -1 refused).
    int UpdateInputGuildName(const KBasicString& name);
    int UpdateBtnAddMember(const KBasicString& name);
    void ExpandGuildMember();
    // The expand box's answer: 8 (OK) sends the expansion, 16 (Cancel)
    // nothing; another is logged.
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void UpdateSortData();
    void UpdateMenuData();
    SPopupMenuData MenuRequest() const;

    void OnBtnPrevPage();
    void OnBtnNextPage();
    // Asks the server for the shown member page (26/62, 28) while the guild
    // manager holds a guild record: the paging buttons' request.
    void SendNextPageUpdate();
    void OnGuildSetup();
    void OnAddMember();
    void OnDelMember();
    void OnSecretTalk();

    int32_t m_bUIBlock = 0;
    int32_t m_bToldShown = 0;  // the server was told the page is shown
    KMenuItemData* m_pMenuData = nullptr;  // owned; made at InitWindow
    KBasicString m_strCaption;
    KBasicString m_strLeaderName;
    KBasicString m_strOnline;
    int32_t m_nSelectMember = -1;
    int32_t m_nPage = 0;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KBasicString m_strPage;
    KButtonBase* m_pAddBtn = nullptr;
    KButtonBase* m_pDelBtn = nullptr;
    KButtonBase* m_pWhisperBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KComboBox* m_pSortBox = nullptr;
    int32_t m_nSortType = 0;
    std::vector<KSubGuildLine*> m_vecLines;
    KLabel* m_pPageLabel = nullptr;
    KLabel* m_pOnlineLabel = nullptr;
    KLabel* m_pCountLabel = nullptr;
    KButtonBase* m_pSetupBtn = nullptr;
    KWindowBase* m_pLevelText = nullptr;
    KBasicString m_strCountText;
};

// The guild member page of the member picker (dialog 1288): the guild's
// members fifteen to a page (KSubGuildSelectLine rows); the decide button
// hands the chosen member's name to the window that opened the picker.
// Like the social window's page it reads the guild manager's table; the
// selection is a table position and survives paging.
class KSubGuildSelectLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubGuildSelectLine)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    void OnIntoWindow() override { m_bHover = 1; }
    void OnLeaveWindow() override {
        KWindowBase::OnLeaveWindow();
        m_bHover = 0;
    }
    void UpdateMemberData(const SGuildMemberInfo& member);
    void SetSelect(int32_t selected) { m_bSelected = selected; }

    uint16_t m_wSubID = 0;
    uint8_t m_byOnline = 0;
    KBasicString m_strName;
    KBasicString m_strState;
    KBasicString m_strPicture;
    int32_t m_bSelected = 0;
    int32_t m_bHover = 0;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
};

class KGuildSelectPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildSelectPage)
public:
    static constexpr int32_t kLines = 15;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    int32_t Lines() const { return int32_t(m_vecLines.size()); }
    void UpdateMemberData();
    int32_t GetMemberSize() const;
    const SGuildMemberInfo* GetMemberInfo(int32_t index) const;
    void SetNowPage(int32_t page);
    void SetItemSelect(int32_t index);
    void RefreshButtonState();
    // The decide button's caption by the asking window and the mail switch.
    void UpdateButtonString();
    void SendNextPageUpdate();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    void OnDecideMember();
    void OnClose();

    KBasicString m_strCount;
    int32_t m_nSelectMember = -1;
    int32_t m_nPage = 0;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KBasicString m_strPage;
    KButtonBase* m_pDecideBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    std::vector<KSubGuildSelectLine*> m_vecLines;
    KBasicString m_strCaption;  // the decide button's caption last set
};
