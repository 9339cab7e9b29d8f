#pragma once
// The monster book's monster panel (layout class
// "KOrvanMCollectBookMonsterInfo", a child of the book, dialog 2053) and its
// list of detail lines ("KMCBookMonsterDetail"). The book hands the panel the
// monster the server describes (UpdateData); the panel shows its name, the
// detail lines of its NPC record by identification level, its keys, a
// turnable doll, and the buttons that turn into the monster (33/12), call it
// (33/13 mode 0) or call it to fight (mode 1), identify it (33/14), withdraw
// keys (the calculator, then the book's 33/5), open the help and the summon
// window (2077), and close the book.
//
// Two forms by the switch ENABLECHINAMOBCOLLECT: off, the old book (no
// identify or summon button, keys in the book only); on, the renewed book
// (keys in the backpack count too, an identify and a blinking summon
// button). The children are bound by position (the two tables in
// docs/monster-book.md); a shorter layout leaves the rest unbound.
//
// A monster whose NPC record is missing clears the panel and hides its turn
// buttons (nothing of the previous monster stays), with one log line.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KException.h"
#include "minigames/KMCBookDoll.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KRichEditorBase;
class KScrollBarBase;

class KMCBookMonsterDetail : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMCBookMonsterDetail)
public:
    static constexpr int32_t kShownLines = 7;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;

    void AddMessage(const KBasicString& text, const KColor& colour);
    void ClearMessage();
    // The paragraphs added since the last clear, in order.
    const std::vector<KBasicString>& Lines() const { return m_vecLines; }

    KRichEditorBase* m_pEditor = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    uint8_t m_byCleared = 0;
    int32_t m_nRange = 0;
    int32_t m_nPosition = 0;
    std::vector<KBasicString> m_vecLines;
    std::vector<KColor> m_vecColours;
};

class KOrvanMCollectBookMonsterInfo : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMCollectBookMonsterInfo)
public:
    static constexpr uint16_t kBookKind = 2053;
    static constexpr uint16_t kCalculatorKind = 518;
    static constexpr uint16_t kSummonKind = 2077;
    static constexpr uint16_t kHelpKind = 2055, kHelpExtendKind = 2085;
    static constexpr int32_t kHelpTopic = 10001;
    static constexpr int32_t kTurnCommand = 22, kCallCommand = 28;
    static constexpr float kBlinkSeconds = 0.6f;
    static constexpr KColor kPlaceholderColour{255, 185, 146, 78};

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // The renewed form (ENABLECHINAMOBCOLLECT on).
    static bool Renewed();

    void UpdateData(int32_t zone, int32_t monster, int32_t level, int32_t npcId, int32_t collected, int32_t keys,
                    int32_t itemId, uint16_t turnKey);
    void ClearData();
    void RefreshTurnMobBtnState(uint16_t turnKey);
    void RefreshTurnMobBtn();
    // The server confirmed a turn: the pending turn key becomes the turned one.
    void ConfirmTurn();
    // The turn ended: no monster is turned into.
    void EndTurn();
    void OnSpawnEffect(int32_t kind);
    void RenderTurnedPic(const KPoint& at, uint16_t turnKey);

    void OnCloseBook();
    void OnWithdrawKey();
    void OnIdentifyMob();
    void OnTurnMob();
    void OnCallMob() {
        KGuarded(u"KOrvanMCollectBookMonsterInfo::OnCallMob", [&] { CallMob(0); });
    }
    void OnCallMobAndFight() {
        KGuarded(u"KOrvanMCollectBookMonsterInfo::OnCallMobAndFight", [&] { CallMob(1); });
    }
    void OnOpenHelpDlg();
    void OnOpenSummonMobDlg();
    void OnStopRotate() { m_Doll.m_byRotateMode = 0; }

    void CreateNPCDoll() {
        KGuarded(u"KOrvanMCollectBookMonsterInfo::CreateNPCDoll", [&] { m_Doll.Create(); });
    }
    void LoadNPCDoll(uint16_t npcId);
    void RenderNPCDoll(const KPoint& origin) {
        KGuarded(u"KOrvanMCollectBookMonsterInfo::RenderNPCDoll", [&] { m_Doll.Render(origin, GetAlphaLevel(0)); });
    }
    void InitBeaconData();
    void TickBeacon(double elapsed);

    // The key count the turn buttons weigh: the book's keys, and in the
    // renewed book the key items in the backpack.
    int32_t TurnKeyCount() const;

    // The shown monster.
    int32_t m_nZone = -1, m_nMonster = -1;
    int32_t m_nState = 0;  // identification level 0-3
    int32_t m_bCollected = 0;
    int32_t m_nKeys = 0;
    int32_t m_nItemID = 0;
    uint16_t m_wTurnValue = 0;
    int32_t m_bTurned = 0;
    uint16_t m_wTurned = 0;
    uint16_t m_wPendingTurn = 0;

    KBasicString m_strProgress, m_strKey, m_strName;
    KBasicString m_astrCaption[7];

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pWithdrawBtn = nullptr;
    KButtonBase* m_pIdentifyBtn = nullptr;
    KWindowBase* m_pEffectPic = nullptr;
    KButtonBase* m_pTurnBtn1 = nullptr;
    KButtonBase* m_pTurnBtn2 = nullptr;
    KButtonBase* m_pTurnIntoBtn = nullptr;
    KButtonBase* m_pCallBtn = nullptr;
    KButtonBase* m_pCallFightBtn = nullptr;
    KWindowBase* m_pSpare = nullptr;
    KWindowBase* m_pTurnedMark = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    KButtonBase* m_pSummonBtn = nullptr;
    KMCBookMonsterDetail* m_pDetail = nullptr;

    KMCBookDoll m_Doll;
    int32_t m_bPlaceholderLoaded = 0;
    int32_t m_bModelLoaded = 0;

    int32_t m_bBeaconOn = 0;
    KBasicString m_astrBeaconPic[2];
    static inline float s_fBlinkTimer = kBlinkSeconds;
    static inline int32_t s_nBlinkPhase = 1;

    KOrvanTipReferenceData m_TipData;
    std::vector<KBasicString> m_vecEffects;  // effects spawned, in order

private:
    void CallMob(uint8_t mode);
    // The enabling rule and the turn-into caption for a key count.
    void EnableTurnButtons(int32_t count, uint16_t turnKey);
    void HideTurnButtonsUnlessCollected();
    void ReshowIdentifyTip();
};
