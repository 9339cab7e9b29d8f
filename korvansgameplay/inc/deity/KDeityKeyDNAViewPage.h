#pragma once
// The DNA board page of the deity-key state window: a 7 x 7 board of
// cells 1 to 49 (row by row from the top left) with ten orbs. Orb 0 is the
// first orb (only the server moves it), orbs 1 to 6 the movable orbs the
// player tries moves with, orbs 7 to 9 fixed orbs that only block cells.
// Orb 0 and the six movable orbs filling one of the sixteen lines (seven
// columns A1-A7, seven rows B1-B7, the diagonals C1 and C2) line the board.
//
// The board is the main player's DNA record (SPlayerDeityState::m_abyDNAData:
// ten orb bytes, cell in bits 0-6, activated in bit 7, then the remaining
// steps). The page reads it, lets the player try moves within the steps
// left (the first pick of a trial fixes the allowance), sends the tried
// moves (31/12) and applies what the server answers through the bridge.
//
// Layout children, by position: 0-4 the buttons enabled and disabled
// together (the move and OK buttons), 5 and 6 shown on reveal (Cancel and
// close), 7 the buff list, 8 its scroll bar, 9 hidden on reveal, 10-19 the
// orbs in reverse (10 is orb 9, 19 orb 0), 20 shown on reveal, 21-36 the
// sixteen buff bulbs, 37 the help button. A shorter list binds what it has.
// Buttons raise sub-commands 16 (up) to 19 (right), 20 OK, 21 Cancel, 22
// close; an orb raises event 44 with its byte.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "particles/KEmitterActor.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;

// One orb of the board; the page moves it and sets its bytes.
class KDNAOrbSubWin : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDNAOrbSubWin)
public:
    // The picture drawn is kind - 1 of the layout's picture list.
    enum EKind : int32_t { eKind_None = 0, eKind_First = 1, eKind_Movable = 2, eKind_Activated = 3, eKind_Fixed = 4 };
    static constexpr int32_t kEffectOffset = 16;

    ~KDNAOrbSubWin() noexcept(false) override;
    void class_PropertiesSetup() override;
    // The first child becomes the selection frame.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Raises event 44 on the parent with the orb byte, then the base's;
    // the click is taken (1) either way.
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    // A live orb effect follows the saved position.
    void OnMoved(int32_t x, int32_t y) override;
    // Keys go to the page.
    int OnKey(uint8_t key) override { return m_pParent ? m_pParent->OnKey(key) : 0; }

    void SavePosition();
    // "UIEM02.C004" at the page's screen position + the orb's + (16, 16),
    // a previous live one destroyed first.
    void SpawnEmitter();
    void ClearEmitter();
    bool HasEmitter() const { return m_OrbEffect.GetEmitterActor() != nullptr; }

    int32_t m_bSelected = 0;
    int32_t m_bMoved = 0;
    int32_t m_nOrbValue = 0;
    int32_t m_nPrevValue = 0;
    int32_t m_nKind = eKind_None;
    SEmitterInfo m_OrbEffect;
    KWindowBase* m_pSelectFrame = nullptr;
    int32_t m_nSavedX = 0;
    int32_t m_nSavedY = 0;
};

class KDeityKeyDNAViewPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KDeityKeyDNAViewPage)
public:
    static constexpr int32_t kOrbs = 10;
    static constexpr int32_t kLines = 16;
    static constexpr int32_t kButtons = 5;
    static constexpr int32_t kCells = 49;
    static constexpr int32_t kLineWidth = 290;
    static constexpr uint8_t kActivated = 0x80;
    static constexpr uint8_t kCellMask = 0x7F;
    // Sub-commands of the page's buttons.
    enum ESub : uint16_t {
        eSub_Up = 16,
        eSub_Down = 17,
        eSub_Left = 18,
        eSub_Right = 19,
        eSub_OK = 20,
        eSub_Cancel = 21,
        eSub_Close = 22,
    };
    static constexpr int32_t kOrbPickedEvent = 44;
    // Messages.
    static constexpr uint32_t kMsgOverFirst = 17332;
    static constexpr uint32_t kMsgOverMovable = 17333;
    static constexpr uint32_t kMsgOverFixed = 17334;
    static constexpr uint32_t kMsgEdge = 17335;
    static constexpr uint32_t kMsgLined = 17336;
    static constexpr uint32_t kMsgSteps = 17338;
    static constexpr uint32_t kMsgButtonTip = 17339;
    static constexpr uint32_t kMsgLinedEnd = 17346;
    static constexpr int32_t kHelpTopic = 12001;

    // One line's title, drawn at its two ends.
    struct STitle {
        int32_t bHighlight = 0;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        KBasicString strTitle;
    };

    ~KDeityKeyDNAViewPage() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    // The sixteen line titles of the lines table: points and titles, no highlight.
    void InitDNABuffTitle();
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    void OnGameUIEvent(int32_t event) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The step text, once revealed.
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    // The page takes the key focus when it is shown: its keys (Escape)
    // are the window's.
    int OnKey(uint8_t key) override { return m_pParent ? m_pParent->OnKey(key) : 0; }

    // ---- the board's rules (no window needed) ----
    // The cells of line 0 to 15, ascending; the cell's page position.
    static std::array<uint8_t, 7> LineCells(int32_t line);
    static KPoint CellPosition(int32_t cell);
    // The line that seven cells fill (any order), or -1.
    static int32_t FindLine(std::array<uint8_t, 7> cells);
    static KBasicString LineTitle(int32_t line);

    // ---- operations others call ----
    void RevealPage();
    void SetDNAOrbData();
    void SetDNAOrbData2();
    int32_t CheckDNACheckerBoardlined();
    int32_t CheckDNACheckerBoardlined(int32_t& line, int32_t withMessage);
    void UpdateDNAOrbData(uint8_t previous, uint8_t value);
    void UpdateDNAOrbState(uint8_t value);
    void ResetDNAOrbState();
    void ChangeFirstDNAOrb(uint8_t value);
    void UpdateRemainSteps();
    void UpdateDNABuffData(const uint16_t* ids, int32_t count);
    void UpdateDNABuffMsg(const KBasicString& text);
    void S2CActivateDNAByGuardKey();
    void RefreshButtonState(int32_t enable);
    void ClearPageData();
    void OnMoveDNAOrbCancel();
    void CleanDNABuffEffect();

    // ---- the trial ----
    void OnPickOrb(uint8_t value);
    int32_t IsSelectableOrbValue(uint8_t value) const;
    int32_t CanMoveSelectedOrb() const;
    void OnMoveDNAOrbUp() { MoveSelectedOrb(eSub_Up); }
    void OnMoveDNAOrbDown() { MoveSelectedOrb(eSub_Down); }
    void OnMoveDNAOrbLeft() { MoveSelectedOrb(eSub_Left); }
    void OnMoveDNAOrbRight() { MoveSelectedOrb(eSub_Right); }
    void OnMoveDNAOrbOK();
    // The occupier of a cell, or null.
    KDNAOrbSubWin* CheckOrbOverlapped(int32_t cell) const;
    void MoveDNAOrbToPos(uint8_t value);
    int32_t AreAllOrbsActivated() const;
    void SpawnDNABuffEffect(int32_t line);
    void UpdateRenderString();
    void OnOpenHelpDlg();

    KDNAOrbSubWin* GetOrb(int32_t i) const { return i >= 0 && i < kOrbs ? m_apOrb[size_t(i)] : nullptr; }
    KButtonBase* GetButton(int32_t i) const { return i >= 0 && i < kButtons ? m_apButton[size_t(i)] : nullptr; }

    // Controls bound from the layout.
    std::array<KButtonBase*, kButtons> m_apButton{};
    std::array<KWindowBase*, 2> m_apShown{};  // positions 5, 6
    KRichEditorBase* m_pBuffList = nullptr;
    KScrollBarBase* m_pBuffScroll = nullptr;
    KWindowBase* m_pHiddenOnReveal = nullptr;
    KWindowBase* m_pShown20 = nullptr;
    std::array<KWindowBase*, kLines> m_apBulb{};
    std::array<KDNAOrbSubWin*, kOrbs> m_apOrb{};
    KDNAOrbSubWin* m_pPickedOrb = nullptr;
    int32_t m_bFirstPick = 1;
    int32_t m_nStepAllowance = 0;
    int32_t m_nRemainSteps = 0;
    KBasicString m_strSteps;
    int32_t m_nStepsUsed = 0;
    std::array<uint16_t, kLines> m_awBuffID{};
    std::array<STitle, kLines> m_aTitle{};
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    int32_t m_bRevealed = 0;
    SEmitterInfo m_LineEffect;
    int32_t m_nEffectX1 = 0;
    int32_t m_nEffectY1 = 0;
    int32_t m_nCurrentLine = -1;
    KRichEditorBase* m_pMsgBox = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;

private:
    void MoveSelectedOrb(int32_t direction);
    KPoint LineEffectAnchor(int32_t line, int32_t x1, int32_t y1) const;
    static const uint8_t* Record();
};
