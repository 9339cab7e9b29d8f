#pragma once
// The guide (mentor) windows the player's guide messages drive:
//   KOrvanInviteGuideListDlg    (1557) the list of guides to invite,
//   KOrvanGuideSystemDlg        (1558) the guide system window,
//   KOrvanInviteGuideWaitingDlg (1559) an invitation waiting for its answer.
//
// The player's guide handlers (main type 75) fill them; the windows send
// the guide requests (75/2 to 7 to the centre server, 75/9 to the game
// server). Closing the list or the player's own invitation ends the
// mentor function (59) of the NPC talk.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

// The guide list the list window shows: two header values, a count and
// room for 12 entries.
struct SGuideListRecord {
    static constexpr int32_t kEntries = 12;
    static constexpr int32_t kNameUnits = 17;  // the 34-byte name field
    struct SEntry {
        uint64_t qwPlayerID = 0;
        uint8_t byValueA = 0;  // shown as a number; above 70 no invitation is offered
        uint8_t byValueB = 0;
        char16_t szName[kNameUnits] = {};  // zero-filled before the copy; not always terminated
    };
    uint8_t byHeader0 = 0;  // the page shown
    uint8_t byHeader1 = 0;  // the page count
    uint8_t byCount = 0;  // at most kEntries
    SEntry aEntries[kEntries];
};

class KButtonBase;
class KListCtrl;
class KRichEditorBase;
class KTimeBar;

class KOrvanInviteGuideListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanInviteGuideListDlg)
public:
    static constexpr uint16_t kKind = 1557;
    // The sub command of the rows' invite buttons; their parameter is the row.
    static constexpr uint16_t kRowButtonSub = 0x7501;
    ~KOrvanInviteGuideListDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    // Takes the record (the page, the page count and the candidates) and
    // frees the one before, then rebuilds the rows.
    void UpdateGuideList(std::unique_ptr<SGuideListRecord> record);
    const SGuideListRecord* GetGuideList() const { return m_pGuideList.get(); }
    void RefreshUI();
    void ClearGuideData();
    void OnInvite(int32_t row);
    void OnBtnPageUp();
    void OnBtnPageDown();
    void UpdateAllBtnState();
    void UpdateRenderString();
    static KOrvanInviteGuideListDlg* Find();
    // The row's invite button pictures: four 24 x 19 cuts of "NCOMPO.UIBUT".
    static void SetInviteButtonPics(KButtonBase& button);

    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    KBasicString m_strPage;
    std::vector<KButtonBase*> m_vecRowButtons;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KListCtrl* m_pList = nullptr;

private:
    void RequestPage(int32_t page);
    std::unique_ptr<SGuideListRecord> m_pGuideList;
};

class KOrvanGuideSystemDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuideSystemDlg)
public:
    static constexpr uint16_t kKind = 1558;
    static constexpr int32_t kFullPoints = 33000;
    static constexpr int32_t kPointsTextWidth = 197;
    static constexpr int32_t kBarWidth = 180;
    // Where the window draws the bar picture, in its own coordinates.
    static constexpr int32_t kBarX = 32, kBarY = 87;
    ~KOrvanGuideSystemDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    // 1 while the player guides.
    void SetRelationFlag(int32_t flag) { m_nRelationFlag = flag; }
    int32_t GetRelationFlag() const { return m_nRelationFlag; }
    // The bonus button's state and the points' text from the main
    // player's guide points.
    void UpdateRenderString();
    void OnBtnActiveGuide();
    void OnBtnGetBonus();
    // The bar's drawn width for the whole percentage.
    int32_t BarWidth() const { return m_nPercent * kBarWidth / 100; }
    static KOrvanGuideSystemDlg* Find();

    int32_t m_nPercent = 0;
    KBasicString m_strPercent;  // the percentage as the text shows it
    KBasicString m_strPoints;   // the whole text
    KBasicString m_strStart, m_strStop;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pActiveBtn = nullptr;
    KButtonBase* m_pBonusBtn = nullptr;
    KWindowBase* m_pBar = nullptr;

private:
    int32_t m_nRelationFlag = 0;
    bool m_bDrawBar = false;  // while drawing: the bar picture is shown
};

class KOrvanInviteGuideWaitingDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanInviteGuideWaitingDlg)
public:
    static constexpr uint16_t kKind = 1559;
    // Mode 0: the player's own invitation waits for an answer (the id is the
    // player's own); 1: an invitation to the player waits for its answer
    // (the id is the inviter's).
    static constexpr int32_t kModeOwn = 0, kModeInvited = 1;
    static constexpr float kWaitSeconds = 10.0f;
    ~KOrvanInviteGuideWaitingDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void SetName(const KBasicString& name) { m_strName = name; }
    const KBasicString& GetName() const { return m_strName; }
    void SetMode(int32_t mode) { m_nMode = mode; }
    int32_t GetMode() const { return m_nMode; }
    void SetPlayerID(uint64_t id) { m_qwPlayerID = id; }
    uint64_t GetPlayerID() const { return m_qwPlayerID; }
    void RefreshUI();
    void OnAcceptInvite();
    void OnRejectInvite();
    void SetTimeBar(float seconds);
    static KOrvanInviteGuideWaitingDlg* Find();

    KBasicString m_strText;
    KButtonBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pAcceptBtn = nullptr;
    KWindowBase* m_pRejectBtn = nullptr;
    KWindowBase* m_pWaitBtn = nullptr;
    KRichEditorBase* m_pText = nullptr;
    KTimeBar* m_pTimeBar = nullptr;

private:
    KBasicString m_strName;
    int32_t m_nMode = kModeOwn;
    uint64_t m_qwPlayerID = 0;
};
