#pragma once
// KOrvanAttackCastleDlg (dialog 2072): the castle-attack window of one
// country war, opened as the NPC's castle function (0x40) by the castle
// data (76/4) and closing that function when it hides. Its first page,
// KAttackCastlePage, shows the castle (picture, stars, badge), the four
// dated phases, the guilds and counts, and one button per action the war's
// state allows; its second is the war's description (KDescriptionPage).
//
// KOrvanAttackCastleDlg children by position: 0 the castle page, 1 the
// description page, 2 the close button, 3 the castle tab, 4 the
// description tab.
// KAttackCastlePage children by position: 0-2 the castle pictures (castle
// index 0-2), 3 the star, 4 kept, 5 Bid, 6 Open defence recruitment,
// 7 Apply attack, 8 Apply defence, 9 Recruit, 10 Participant list,
// 11 Enter battle, 12 the information text, 13 kept, 14 its scroll bar.
// The pictures are hidden in the layout: the page draws the castle's at
// (74, 0) and one star at each of the first castle-level star places.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KDescriptionPage;
class KRichEditorBase;
class KScrollBarBase;
struct SCountryWarCastleInfo;

class KAttackCastlePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KAttackCastlePage)
public:
    static constexpr int32_t kStars = 5;
    static constexpr int32_t kLines = 13;
    static constexpr int32_t kShownLines = 11;
    // The thirteen labels in line order (line 11's is a format).
    static constexpr uint32_t kLabels[kLines] = {6723, 6732, 6736, 6737, 6724, 6733, 6725,
                                                 6734, 6726, 6728, 6729, 6738, 6735};
    static constexpr uint32_t kRecruitOpen = 6740, kRecruitClosed = 6739;
    static constexpr uint32_t kNoGuild = 3037, kRankRefused = 84048, kNoFunds = 7201;
    static constexpr uint32_t kApplyAttackQuestion = 84007, kApplyDefenceQuestion = 84008;
    static constexpr uint32_t kEnterQuestion = 9235;
    // The buttons in child order after the kept child.
    enum EButton : int32_t {
        eBtn_Bid,
        eBtn_DefOpenRecruit,
        eBtn_ApplyAtk,
        eBtn_ApplyDef,
        eBtn_Recruit,
        eBtn_PlayerList,
        eBtn_Enter,
        eBtn_Count
    };

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The castle picture of the castle index at (74, 0) of the page and one
    // star at each of the first castle-level star positions.
    void RenderCastleBadge(const KPoint& page, int32_t mode);
    void RenderLevStars(const KPoint& page, int32_t mode);
    using KPropertyPageBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The thirteen labels (UI texts).
    void LoadTexts();
    // times: starts of phases 1-4, then their ends.
    void SetInfo(const KBasicString (&times)[8], const KBasicString& firstGuild, const KBasicString& secondGuild,
                 uint16_t countA, uint16_t countB, uint16_t valueC, int32_t recruitOpened);
    void UpdateCastleInfo();
    void ProcessGuildBadge(const SCountryWarCastleInfo& info);
    void UpdateButtonByCountryWarState(uint8_t state);
    void UpdateButtonByJoinAtkDefSide(int32_t joined);
    void UpdateButtonByDefSide(const SCountryWarCastleInfo& info);
    void UpdateButtonByDefSide(int32_t opened);

    void OnAtkSideBid();
    void OnDefOpenRecruit();
    void OnApplyAtkPlayer();
    void OnApplyDefPlayer();
    void OnAtkDefRecruitPlayer();
    void OnAtkDefPlayerList();
    void OnEnterCountryBattle();
    static void OnConfirmApplyAtkPlayer(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmApplyDefPlayer(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The stars drawn: the castle level, at most five.
    int32_t StarCount() const { return m_byCastleLevel > kStars ? kStars : m_byCastleLevel; }
    KButtonBase* Button(int32_t which) const { return which >= 0 && which < eBtn_Count ? m_apButton[size_t(which)] : nullptr; }

    std::array<KWindowBase*, 3> m_apCastlePic{};
    KWindowBase* m_pStarPic = nullptr;
    KWindowBase* m_pKeptChild = nullptr;
    std::array<KButtonBase*, eBtn_Count> m_apButton{};
    KRichEditorBase* m_pInfo = nullptr;
    KWindowBase* m_pKeptChild2 = nullptr;
    KScrollBarBase* m_pScroll = nullptr;
    KPoint m_aStarPos[kStars] = {};
    uint8_t m_byCastleLevel = 0;
    uint64_t m_qwCastleGuildUID = 0;
    int32_t m_nCastleIndex = 0;
    uint8_t m_bySerialID = 0;
    int32_t m_bDefRecruitOpened = 0;
    int32_t m_bEnterNeedsConfirm = 0;
    KBasicString m_astrLabel[kLines];
    KBasicString m_astrLine[kLines];
    KFormattedTextData m_TipData;

private:
    void Ask(uint32_t question, void (*answer)(void*, int32_t, uint16_t, void*, int32_t));
    static void SetButton(KButtonBase* button, int32_t state);
};

class KOrvanAttackCastleDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAttackCastleDlg)
public:
    static constexpr uint16_t kKind = eDialog_AttackCastleDlg;
    static constexpr int32_t kCastleFunction = 0x40;
    static constexpr uint32_t kFirstCastleCaption = 21202;  // 21202-21204: castles 0-2
    static constexpr uint32_t kDefOpenQuestion = 84067;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    static KOrvanAttackCastleDlg* Find();

    void OnSwitchPage1();
    void OnSwitchPage2();
    void RefreshSwitchPage();
    void RefreshSwitchBtnState();
    // Fills both pages from the castle data (its serial id 1-3) and shows
    // the window; 0, or -1 for another serial id (only the level is kept).
    int ApplyCastleInfo(const SCountryWarCastleInfo& info);
    // Result code 31: the question of opening the defence recruitment.
    void AskDefOpenRecruit(uint32_t argument);
    static void OnConfirmDefOpenRecruit(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KPropertyPageManager m_Pages;
    KAttackCastlePage* m_pCastlePage = nullptr;
    KDescriptionPage* m_pDescriptionPage = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pTab1 = nullptr;
    KButtonBase* m_pTab2 = nullptr;
    uint16_t m_wCastleSlot = KPropertyPageManager::kNoPage;
    uint16_t m_wDescriptionSlot = KPropertyPageManager::kNoPage;
};
