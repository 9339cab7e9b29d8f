/*
 * Runs the monster page of a collection book: it shows one monster's name, doll, key counts and
 * description, and sends the player's turn, call and identify requests. UpdateData is the entry
 * point for new data. It stores the monster's state, rebuilds the button states and texts, refills
 * the scrolling detail list and dresses the doll, and RenderWindow later draws from those stored
 * members. Clicks send a message and leave the turned state alone; that state changes later
 * through ConfirmTurn and EndTurn. The Renewed switch selects between two rule sets, which differ
 * in child layout, key counting and the book level at which buttons appear.
 */
#include "minigames/KOrvanMCollectBookMonsterInfo.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "minigames/PlayerMiniGameState.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMCBookMonsterDetail, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanMCollectBookMonsterInfo, KWindowBase, 0)

namespace {
// Log category for the panel's error messages.
constexpr int32_t kPanelLogCategory = 13;
// String ids of the detail captions, indexed as UpdateData uses them: slots 0 to 4 head the lines
// revealed at level 2, slot 5 the line of level 3 and slot 6 the line of a collected monster. The
// ids are not ascending (slot 4 holds 17426), so they cannot be computed from a first id.
constexpr uint32_t kCaptionIds[7] = {17413, 17414, 17415, 17416, 17426, 17417, 17418};
constexpr uint32_t kKeyText = 17419, kTurnCaption = 17441, kTurnBackCaption = 17442, kLevelTooLow = 17456;
// Base that a monster kind of 1 to 8 is added to, so the ids in use are 15600 to 15607; the base
// itself is not looked up.
constexpr uint32_t kAttributeFirst = 15599;
constexpr int32_t kShow = eShow_Show, kHide = eShow_Hide;
// Values for SetButtonDefaultState. A disabled button stays visible; hiding is a separate matter
// handled by PanelShow.
constexpr int32_t kEnabled = 0, kDisabled = 2;

// Gives an empty string when the string manager does not exist, so callers can append to the
// result without a check.
KBasicString PanelString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// Folds both failures, no manager and a lookup that does not return 0, into nullptr. The record
// comes from the NPC manager, so callers read it and do not free it.
const SNPCData* PanelNpc(int32_t npcId) {
    if (!CNPCManager::Exists()) return nullptr;
    SNPCData* npc = nullptr;
    return CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 ? npc : nullptr;
}

// Tolerates null because some child buttons are taken from the layout only when the renewed rules
// are on.
void PanelShow(KWindowBase* window, int32_t flags) {
    if (window) window->ShowWindow(flags, 0);
}

void PanelEnable(KButtonBase* button, bool enabled) {
    if (button) button->SetButtonDefaultState(enabled ? kEnabled : kDisabled);
}

// A book request of 8 bytes; the bytes the request does not use are 0.
void PanelSend(uint8_t sub, uint8_t zone, uint8_t monster, uint8_t b6, uint8_t b7) {
    // The sub value picks the request: 12 turns into the monster, 13 calls it, 14 identifies it.
    // Zone and monster are narrowed to one byte by the callers, so the values on the wire are
    // limited to 0 to 255.
    CMessageWriter message;
    WriteProtoHeader(message, 3, 33, sub);
    message.WriteU8(zone);
    message.WriteU8(monster);
    message.WriteU8(b6);
    message.WriteU8(b7);
    SendGameMessage(message, false);
}

KBasicString Number(int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    return text;
}

void PanelText(int32_t x, int32_t y, const KBasicString& text, const KColor& colour, int32_t size) {
    if (g_KRenderInterface && !text.IsEmpty()) g_KRenderInterface->DrawText(x, y, text.c_str(), &colour, 0, 0, size);
}

// Width in pixels for aligning text before it is drawn; empty text or a missing renderer gives 0,
// which leaves the anchor position unchanged.
int32_t PanelTextWidth(const KBasicString& text, int32_t size) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

// Draws a window's picture at a position chosen by the caller, while the size still comes from the
// window itself. This lets a child's picture serve as a stamp at a place other than the child's
// own.
void DrawWindowPicture(KWindowBase* window, const KPoint& at, const KColor& colour) {
    if (!window || !window->m_pSpellTile) return;
    window->m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(window->m_nWidth), float(window->m_nHeight),
                                        1.0f, 1.0f, 0, colour, 1, -1, 1);
}
}  // namespace

// ---- the detail list --------------------------------------------------------------------------

void KMCBookMonsterDetail::class_PropertiesSetup() {}

void KMCBookMonsterDetail::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    // The editor is taken before the scroll bar because the cursor hands out children in layout
    // order.
    m_pEditor = children.Take<KRichEditorBase>();
    m_pScrollBar = children.Take<KScrollBarBase>();
    m_byCleared = 0;
    K_GUARD_END(u"KMCBookMonsterDetail::InitWindow")
}

// Keeps text and colour at the same index of two vectors, then recomputes how far the list can
// scroll. The editor's line count is preferred because a long paragraph may wrap: 3 lines more
// than kShownLines gives a range of 3. Without an editor each message counts as one line. A list
// that fits gets range 0.
void KMCBookMonsterDetail::AddMessage(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    m_vecLines.push_back(text);
    m_vecColours.push_back(colour);
    if (m_pEditor) {
        m_pEditor->AddParagraph(text, colour, 0, 0);
        m_nRange = std::max(0, m_pEditor->GetLineCount() - kShownLines);
    } else {
        m_nRange = std::max(0, int32_t(m_vecLines.size()) - kShownLines);
    }
    // Each new message returns the list to the top, so a list filled by several calls opens at its
    // first line.
    m_nPosition = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(m_nRange);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KMCBookMonsterDetail::AddMessage")
}

// Empties both vectors together so that text and colour stay paired, and sets the range back to 0
// so that no old scroll position survives into the next monster's text.
void KMCBookMonsterDetail::ClearMessage() {
    K_GUARD_BEGIN
    m_vecLines.clear();
    m_vecColours.clear();
    if (m_pEditor) m_pEditor->ClearData(1);
    m_nRange = m_nPosition = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KMCBookMonsterDetail::ClearMessage")
}

int KMCBookMonsterDetail::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 1;
    // The wheel moves one line per event, whatever the size of delta; a negative delta scrolls
    // down. The bounds are 0 and m_nRange, so a list that fits does not move.
    m_nPosition = delta < 0 ? std::min(m_nPosition + 1, m_nRange) : std::max(m_nPosition - 1, 0);
    if (m_pScrollBar) m_pScrollBar->SetPosition(m_nPosition);
    OnScrollBarNotify(m_nPosition);
    return 1;
    K_GUARD_END(u"KMCBookMonsterDetail::OnMouseWheel")
}

void KMCBookMonsterDetail::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nPosition = std::clamp(position, 0, m_nRange);
    if (m_pEditor) m_pEditor->SetCurrentPos(m_nPosition);
    OnDirtyNotify();
    K_GUARD_END(u"KMCBookMonsterDetail::OnScrollBarNotify")
}

// ---- the panel --------------------------------------------------------------------------------

void KOrvanMCollectBookMonsterInfo::class_PropertiesSetup() {}

// Reads the system switch on each call instead of caching it. InitWindow takes the child windows
// according to its value at that moment, so the layout is fixed from then on while the other
// methods ask again.
bool KOrvanMCollectBookMonsterInfo::Renewed() {
    K_GUARD_BEGIN
    return CSysFunctionManager::IsSwitchOn(FO_ENABLECHINAMOBCOLLECT);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::Renewed")
}

void KOrvanMCollectBookMonsterInfo::InitWindow() {
    K_GUARD_BEGIN
    m_strProgress = KBasicString();
    m_strKey = KBasicString();
    // Captions are looked up once here and reused by each UpdateData.
    for (int32_t i = 0; i < 7; ++i) m_astrCaption[i] = PanelString(kCaptionIds[i]);
    const bool renewed = Renewed();
    // The Take and Next calls must follow the order of the children in the window layout. The
    // identify and summon buttons belong to the renewed layout alone; taking them under the other
    // rules would shift each later pointer to the wrong child.
    SWindowChildCursor children{this};
    m_pCloseBtn = children.Take<KButtonBase>();
    m_pWithdrawBtn = children.Take<KButtonBase>();
    if (renewed) m_pIdentifyBtn = children.Take<KButtonBase>();
    m_pEffectPic = children.Next();
    m_pTurnBtn1 = children.Take<KButtonBase>();
    m_pTurnBtn2 = children.Take<KButtonBase>();
    m_pTurnIntoBtn = children.Take<KButtonBase>();
    m_pCallBtn = children.Take<KButtonBase>();
    m_pCallFightBtn = children.Take<KButtonBase>();
    // Not used further here, but the call is needed to step over this child so that the ones after
    // it are matched correctly.
    m_pSpare = children.Next();
    m_pTurnedMark = children.Next();
    m_pHelpBtn = children.Take<KButtonBase>();
    if (renewed) m_pSummonBtn = children.Take<KButtonBase>();
    m_pDetail = children.Take<KMCBookMonsterDetail>();
    BindClick(m_pCloseBtn, [this] { OnCloseBook(); });
    BindClick(m_pWithdrawBtn, [this] { OnWithdrawKey(); });
    BindClick(m_pIdentifyBtn, [this] { OnIdentifyMob(); });
    BindClick(m_pTurnBtn1, [this] { OnStopRotate(); });
    BindClick(m_pTurnBtn2, [this] { OnStopRotate(); });
    // Both rotate buttons share OnStopRotate as their click handler. The rotation itself is driven
    // from TickWindow, which passes the two buttons and the cursor to the doll.
    ClickOnEveryRelease(m_pTurnBtn1);
    ClickOnEveryRelease(m_pTurnBtn2);
    BindClick(m_pTurnIntoBtn, [this] { OnTurnMob(); });
    BindClick(m_pCallBtn, [this] { OnCallMob(); });
    BindClick(m_pCallFightBtn, [this] { OnCallMobAndFight(); });
    BindClick(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    BindClick(m_pSummonBtn, [this] { OnOpenSummonMobDlg(); });
    // Replaces the effect picture with the one configured for the parent dialog's kind. A failed
    // lookup, an empty name or the literal NONE keeps the picture from the layout.
    if (m_pEffectPic && m_pEffectPic->m_pSpellTile && CEffectUIManager::Exists()) {
        KWindowBase* root = GetRootParentDialog();
        KDialogBase* dialog = dynamic_cast<KDialogBase*>(root);
        KBasicString picture;
        if (dialog && CEffectUIManager::Instance()->GetEffectUIData(dialog->GetDialogKind(), 1, picture) == 0 &&
            !picture.IsEmpty() && picture != u"NONE")
            m_pEffectPic->m_pSpellTile->CutPicSetName(0, picture);
    }
    const int32_t version = KSystemConfig::Exists() ? KSystemConfig::Instance()->m_nOpenVersion : 0;
    // The help button is offered for open versions 1 and 2; without a system config the version
    // counts as 0 and the button is hidden.
    PanelShow(m_pHelpBtn, version == 1 || version == 2 ? kShow : kHide);
    CreateNPCDoll();
    if (renewed) {
        // InitBeaconData switches the beacon off as part of its reset, so the flag has to be set
        // after the call, not before it.
        InitBeaconData();
        m_bBeaconOn = 1;
    }
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::InitWindow")
}

void KOrvanMCollectBookMonsterInfo::InitBeaconData() {
    K_GUARD_BEGIN
    m_astrBeaconPic[0] = u"BOOK2.BACKCN";
    m_astrBeaconPic[1] = u"BOOK2.BACKLCN";
    m_bBeaconOn = 0;
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::InitBeaconData")
}

void KOrvanMCollectBookMonsterInfo::Destroy() {
    K_GUARD_BEGIN
    m_Doll.Destroy();
    KWindowBase::Destroy();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::Destroy")
}

// Number of keys that count towards turning and calling. Under the renewed rules the matching
// items in the player's item area are added to the keys in the book: 2 in the book and 4 carried
// give 6, enough to turn or call but not for the button that needs 9. A negative item total counts
// as 0.
int32_t KOrvanMCollectBookMonsterInfo::TurnKeyCount() const {
    K_GUARD_BEGIN
    int32_t count = m_nKeys;
    if (Renewed())
        if (const KPlayerFace player = KPlayerFace::MainPlayer())
            if (CItemAreaMain* area = player.GetItemAreaMain())
                count += std::max(0, area->GetTotalPushedByItemID(uint32_t(m_nItemID)));
    return count;
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::TurnKeyCount")
}

// Sets which buttons respond, not which are visible. The thresholds are 3 keys to turn, 6 to call
// and 9 to call and fight, so a count of 7 enables the first two. A player already turned into
// this monster keeps the turn button at any count, since the button then reads as turning back.
void KOrvanMCollectBookMonsterInfo::EnableTurnButtons(int32_t count, uint16_t turnKey) {
    K_GUARD_BEGIN
    const bool turnedHere = m_bTurned && m_wTurned == turnKey;
    PanelEnable(m_pTurnIntoBtn, count >= 3 || turnedHere);
    PanelEnable(m_pCallBtn, count >= 6);
    PanelEnable(m_pCallFightBtn, count >= 9);
    if (m_pTurnIntoBtn) m_pTurnIntoBtn->SetStaticText(PanelString(turnedHere ? kTurnBackCaption : kTurnCaption), 0);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::EnableTurnButtons")
}

// Runs as the last step after code that shows buttons, so that a monster not yet collected ends up
// with the three hidden. For a collected monster it changes nothing and does not show them.
void KOrvanMCollectBookMonsterInfo::HideTurnButtonsUnlessCollected() {
    K_GUARD_BEGIN
    if (m_bCollected) return;
    PanelShow(m_pTurnIntoBtn, kHide);
    PanelShow(m_pCallBtn, kHide);
    PanelShow(m_pCallFightBtn, kHide);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::HideTurnButtonsUnlessCollected")
}

void KOrvanMCollectBookMonsterInfo::ClearData() {
    K_GUARD_BEGIN
    m_nZone = m_nMonster = -1;
    m_nState = m_bCollected = m_nKeys = m_nItemID = 0;
    m_strProgress = m_strKey = m_strName = KBasicString();
    // Clearing both flags forces LoadNPCDoll to dress the doll again, even if the next monster is
    // the same one.
    m_bPlaceholderLoaded = m_bModelLoaded = 0;
    PanelShow(m_pTurnBtn1, kHide);
    PanelShow(m_pTurnBtn2, kHide);
    m_Doll.m_byRotateMode = 0;
    m_Doll.m_nYaw = 0;
    PanelShow(m_pTurnIntoBtn, kHide);
    PanelShow(m_pCallBtn, kHide);
    PanelShow(m_pCallFightBtn, kHide);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::ClearData")
}

// Fills the whole page for one monster. What is revealed grows with level: 0 hides the name, 1
// shows it, 2 adds the statistics, the real model and the rotate buttons, 3 adds a further text.
// The last text depends on collected instead. The members are stored first because the button,
// doll and tip helpers read them rather than receiving them as arguments.
void KOrvanMCollectBookMonsterInfo::UpdateData(int32_t zone, int32_t monster, int32_t level, int32_t npcId,
                                               int32_t collected, int32_t keys, int32_t itemId, uint16_t turnKey) {
    K_GUARD_BEGIN
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor value{alpha, 0, 0, 0}, placeholder{alpha, kPlaceholderColour.r, kPlaceholderColour.g,
                                                     kPlaceholderColour.b};
    // The detail list is emptied before the record is looked up, so the failure path below also
    // leaves it empty.
    if (m_pDetail) m_pDetail->ClearMessage();
    PanelShow(m_pTurnBtn1, kHide);
    PanelShow(m_pTurnBtn2, kHide);
    m_Doll.m_byRotateMode = 0;
    m_Doll.m_nYaw = 0;
    const SNPCData* npc = PanelNpc(npcId);
    if (!npc) {
        // Nothing of the previous monster may stay on the panel.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPanelLogCategory,
                                            u"KOrvanMCollectBookMonsterInfo::UpdateData zone %d monster %d: no NPC "
                                            u"record %d, the panel is cleared\n",
                                            zone, monster, npcId);
        ClearData();
        // ClearData leaves m_wTurnValue as it is, so it is reset here. With 0, OnTurnMob returns
        // without sending anything.
        m_wTurnValue = 0;
        ReshowIdentifyTip();
        OnDirtyNotify();
        return;
    }
    const bool renewed = Renewed();
    m_nZone = zone, m_nMonster = monster, m_nState = level, m_bCollected = collected ? 1 : 0, m_nKeys = keys;
    m_wTurnValue = turnKey, m_nItemID = itemId;
    // Must come after the assignments above: it reads the collected flag and key count, and for
    // the item count and book level rules also m_nItemID and m_wTurnValue.
    RefreshTurnMobBtnState(turnKey);

    const KBasicString keyCaption = PanelString(kKeyText);
    // With 5 keys and the monster not collected, the older rules show 5 / 9 as progress and keep
    // the key text at 0 / 99, while the renewed rules show 5 / 99 straight away. Once collected
    // under the older rules, the same 5 gives 9 / 9 and 5 / 99. The renewed rules leave the
    // progress text untouched.
    if (renewed || m_bCollected) {
        m_strKey = keyCaption + Number(keys) + u" / 99";
        if (!renewed) m_strProgress = u"9 / 9";
    } else {
        m_strProgress = Number(keys) + u" / 9";
        m_strKey = keyCaption + u"0 / 99";
    }

    if (m_bCollected) {
        // A collected monster keeps its withdraw button visible even with no keys, but disabled.
        PanelEnable(m_pWithdrawBtn, keys > 0);
        PanelShow(m_pWithdrawBtn, kShow);
        if (renewed) {
            PanelEnable(m_pIdentifyBtn, false);
            PanelShow(m_pIdentifyBtn, kHide);
            EnableTurnButtons(TurnKeyCount(), turnKey);
            if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find())
                if (summon->GetCurrentTurnKey() != 0) {
                    m_bTurned = 1;
                    m_wTurned = summon->GetCurrentTurnKey();
                }
        } else {
            EnableTurnButtons(keys, turnKey);
        }
    } else {
        if (renewed) {
            // Identifying is offered under the renewed rules while the monster is uncollected.
            // Keys may be withdrawn in that state too, which the older rules do not allow.
            PanelEnable(m_pIdentifyBtn, true);
            PanelShow(m_pIdentifyBtn, kShow);
            PanelEnable(m_pWithdrawBtn, keys > 0);
            PanelShow(m_pWithdrawBtn, kShow);
        } else {
            PanelEnable(m_pWithdrawBtn, false);
            PanelShow(m_pWithdrawBtn, kHide);
        }
        if (m_pTurnIntoBtn) m_pTurnIntoBtn->SetStaticText(PanelString(kTurnCaption), 0);
        PanelEnable(m_pTurnIntoBtn, false);
        PanelEnable(m_pCallBtn, false);
        PanelEnable(m_pCallFightBtn, false);
    }
    HideTurnButtonsUnlessCollected();

    // The name needs a lower level than the statistics, so at level 1 the page shows a name above
    // placeholder lines.
    m_strName = level >= 1 ? npc->m_strName : KBasicString(u"? ? ?");
    if (m_pDetail) {
        const KBasicString unknown(u"? ? ?");
        if (level >= 2) {
            m_pDetail->AddMessage(m_astrCaption[0] + Number(npc->m_wLevel), value);
            m_pDetail->AddMessage(m_astrCaption[1] + Number(npc->m_nA1) + u"/" + Number(npc->m_nA2), value);
            m_pDetail->AddMessage(m_astrCaption[2] + Number(npc->m_wB) + u"/" + Number(npc->m_wC), value);
            m_pDetail->AddMessage(m_astrCaption[3] + npc->m_strText2, value);
            const int32_t kind = npc->m_nMonsterKind;
            // A kind outside 1 to 8 has no attribute string, so the line is left out and the list
            // is one line shorter. Kind 3, for example, looks up id 15602.
            if (kind >= 1 && kind <= 8)
                m_pDetail->AddMessage(m_astrCaption[4] + PanelString(kAttributeFirst + uint32_t(kind)), value);
        } else {
            // Five placeholders stand in for the five lines that level 2 can reveal.
            for (int32_t i = 0; i < 5; ++i) m_pDetail->AddMessage(unknown, placeholder);
        }
        if (level >= 3)
            m_pDetail->AddMessage(m_astrCaption[5] + npc->m_strText3, value);
        else
            m_pDetail->AddMessage(unknown, placeholder);
        // Depends on the collected flag and not on level, so a high level alone does not reveal
        // this text.
        if (m_bCollected)
            m_pDetail->AddMessage(m_astrCaption[6] + npc->m_strText4, value);
        else
            m_pDetail->AddMessage(unknown, placeholder);
    }
    if (level >= 2) {
        PanelShow(m_pTurnBtn1, kShow);
        PanelShow(m_pTurnBtn2, kShow);
    }
    // Needs m_nState from this call, as it decides between the placeholder and the real model.
    LoadNPCDoll(uint16_t(npcId));
    ReshowIdentifyTip();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::UpdateData")
}

// Refreshes the tip while the cursor rests on the identify button. The button's tip text follows
// m_nState, so a tip already open would keep describing the earlier state after an update. It does
// nothing when the button is hidden or the cursor is elsewhere.
void KOrvanMCollectBookMonsterInfo::ReshowIdentifyTip() {
    K_GUARD_BEGIN
    if (!Renewed() || !m_pIdentifyBtn || m_pIdentifyBtn->IsHidden() || !KWindowManager::Exists()) return;
    const KPoint cursor = KWindowManager::Instance()->m_ptCursor;
    if (!m_pIdentifyBtn->MouseCursorInWindow(cursor.x, cursor.y)) return;
    KWindowManager::Instance()->HideTip();
    if (CTipManager::Exists()) CTipManager::Instance()->ShowTip(cursor, m_pIdentifyBtn, 4, 60, 60);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::ReshowIdentifyTip")
}

// Works in layers: the turn key and book level decide what is shown, the key count decides what is
// enabled, and the collected flag has the final word. The visibility of the call buttons comes
// from RefreshTurnMobBtn, which reads m_wTurnValue and not the parameter, so the two should agree
// when this is called.
void KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtnState(uint16_t turnKey) {
    K_GUARD_BEGIN
    const bool renewed = Renewed();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // Without a main player the book level counts as 0. Under the older rules that hides the turn
    // button, while the renewed rules need no book level for it.
    const int32_t bookLevel = player ? player.MiniGameState()->m_byMonsterBookLevel : 0;
    if (turnKey != 0 && (renewed || bookLevel > 0)) {
        PanelShow(m_pTurnIntoBtn, kShow);
        RefreshTurnMobBtn();
    } else {
        PanelShow(m_pTurnIntoBtn, kHide);
        PanelShow(m_pCallBtn, kHide);
        PanelShow(m_pCallFightBtn, kHide);
    }
    if (m_bCollected) {
        EnableTurnButtons(renewed ? TurnKeyCount() : m_nKeys, turnKey);
    } else {
        PanelEnable(m_pTurnIntoBtn, false);
        PanelEnable(m_pCallBtn, false);
        PanelEnable(m_pCallFightBtn, false);
        if (m_pTurnIntoBtn) m_pTurnIntoBtn->SetStaticText(PanelString(kTurnCaption), 0);
    }
    HideTurnButtonsUnlessCollected();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtnState")
}

// Sets the visibility of the two call buttons by book level. The renewed rules grant each one
// level earlier: call at 1 and call with fight at 2, against 2 and 3. Levels outside the listed
// cases, or a missing turn key where a button would be shown, leave the current visibility
// unchanged.
void KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtn() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t level = player ? player.MiniGameState()->m_byMonsterBookLevel : 0;
    const bool key = m_wTurnValue != 0;
    auto show = [](KWindowBase* button, bool shown) { PanelShow(button, shown ? kShow : kHide); };
    if (Renewed()) {
        switch (level) {
        case 0: show(m_pCallBtn, false), show(m_pCallFightBtn, false); break;
        case 1:
            if (key) show(m_pCallBtn, true);
            show(m_pCallFightBtn, false);
            break;
        case 2:
            if (key) show(m_pCallBtn, true), show(m_pCallFightBtn, true);
            break;
        default: break;
        }
    } else {
        switch (level) {
        case 0: case 1: show(m_pCallBtn, false), show(m_pCallFightBtn, false); break;
        case 2:
            if (key) show(m_pCallBtn, true);
            show(m_pCallFightBtn, false);
            break;
        case 3:
            if (key) show(m_pCallBtn, true), show(m_pCallFightBtn, true);
            break;
        default: break;
        }
    }
    // A monster not collected offers no call, whatever the book level.
    HideTurnButtonsUnlessCollected();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtn")
}

// Makes the key remembered by OnTurnMob the current one. RenderTurnedPic and EnableTurnButtons
// compare against m_wTurned, so the mark and the turn back caption depend on this step.
void KOrvanMCollectBookMonsterInfo::ConfirmTurn() {
    K_GUARD_BEGIN
    m_wTurned = m_wPendingTurn;
    m_bTurned = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::ConfirmTurn")
}

void KOrvanMCollectBookMonsterInfo::EndTurn() {
    K_GUARD_BEGIN
    m_bTurned = 0;
    m_wTurned = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::EndTurn")
}

void KOrvanMCollectBookMonsterInfo::OnSpawnEffect(int32_t kind) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const char16_t* name = kind == 8 || kind == 9 ? u"UIEM04.001"
                           : kind == 10           ? u"UIEM04.002"
                           : kind == 11           ? u"UIEM04.003"
                                                  : nullptr;
    if (!name) return;
    // The name is recorded before the emitter check, so it is kept even when there is no emitter
    // manager to play it.
    m_vecEffects.emplace_back(name);
    if (!CEmitterManager::Exists()) return;
    const KPoint at = GetWindowPos();
    // The offset is relative to the panel; 169 is also the x on which RenderWindow centres the
    // name.
    const float x = float(at.x + 169), y = float(at.y + 162);
    CEmitterManager::Instance()->SpawnPostUIEmitterAt(KBasicString(name), x, y);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnSpawnEffect")
}

// Draws the turned mark at a position given by the caller, and only if turnKey is the monster the
// player is currently turned into.
void KOrvanMCollectBookMonsterInfo::RenderTurnedPic(const KPoint& at, uint16_t turnKey) {
    K_GUARD_BEGIN
    if (!m_bTurned || m_wTurned != turnKey || !m_pTurnedMark) return;
    DrawWindowPicture(m_pTurnedMark, at, KColor{255, 255, 255, 255});
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::RenderTurnedPic")
}

void KOrvanMCollectBookMonsterInfo::OnCloseBook() {
    K_GUARD_BEGIN
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(kHide, kBookKind, 0);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnCloseBook")
}

// Opens the shared calculator dialog to ask for an amount, capped at the keys held. Nothing is
// sent from here: the entered number goes to the book dialog's callback, so callback and owner are
// set before the dialog is opened.
void KOrvanMCollectBookMonsterInfo::OnWithdrawKey() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* calculator = windows->FindDialog<KOrvanCalculatorBase>(kCalculatorKind);
    if (!calculator) return;
    calculator->m_pfnCallback = &KOrvanMonsterCollectBookDlg::OnCalcOKCallBack;
    calculator->m_pCallbackOwner = KOrvanMonsterCollectBookDlg::s_pBook;
    calculator->SetPromptString(KBasicString());
    calculator->SetMaximumValue(m_nKeys);
    calculator->SetMoneyMode(0);
    windows->LockDialog(kCalculatorKind, 0, 1, 0);
    calculator->SetScreenNumber(0);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnWithdrawKey")
}

void KOrvanMCollectBookMonsterInfo::OnIdentifyMob() {
    K_GUARD_BEGIN
    PanelSend(14, uint8_t(m_nZone), uint8_t(m_nMonster), 0, 0);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnIdentifyMob")
}

void KOrvanMCollectBookMonsterInfo::OnTurnMob() {
    K_GUARD_BEGIN
    if (m_wTurnValue == 0) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player.CheckIsLegalCommand(kTurnCommand)) return;
    // Turned into another monster, the click asks for the shown one but the
    // pending key stays the turned one's until the server answers.
    if (!(m_bTurned && m_wTurned != m_wTurnValue)) m_wPendingTurn = m_wTurnValue;
    // The 16-bit turn key travels as two bytes, low byte first: 0x1234 is sent as 0x34 and then
    // 0x12.
    PanelSend(12, uint8_t(m_nZone), uint8_t(m_nMonster), uint8_t(m_wTurnValue & 0xFF), uint8_t(m_wTurnValue >> 8));
    if (Renewed())
        if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find())
            summon->SetPendingSummonMonster(m_nZone, m_nMonster, m_wTurnValue);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnTurnMob")
}

void KOrvanMCollectBookMonsterInfo::CallMob(uint8_t mode) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player.CheckIsLegalCommand(kCallCommand)) return;
    // Takes the record from the monster the doll wears, so the level check needs the doll to have
    // been loaded.
    const SNPCData* npc = PanelNpc(m_Doll.m_wNpcID);
    if (!npc) return;
    const int32_t playerLevel = player ? player.GetLev() : 0;
    // An equal level passes: a level 30 player may call a level 30 monster, but level 31 shows the
    // message and sends nothing. With no player the level counts as 0.
    if (int32_t(npc->m_wLevel) > playerLevel) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kLevelTooLow);
        return;
    }
    PanelSend(13, uint8_t(m_nZone), uint8_t(m_nMonster), mode, 0);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::CallMob")
}

void KOrvanMCollectBookMonsterInfo::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    const bool english = KSystemConfig::Exists() && KSystemConfig::Instance()->IsEnglishRegion();
    const uint16_t kind = english ? kHelpExtendKind : kHelpKind;
    auto* help = windows->FindDialog<KOrvanHelpVirClass>(kind);
    // Checked before the book is hidden, so that a missing help dialog does not leave the player
    // with neither window.
    if (!help) return;
    if (m_pHelpBtn) m_pHelpBtn->OnLeaveWindow();
    windows->ShowDialog(kHide, kBookKind, 0);
    help->ShowWindow(kShow, 0);
    help->ShowExposition(kHelpTopic);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnOpenHelpDlg")
}

void KOrvanMCollectBookMonsterInfo::OnOpenSummonMobDlg() {
    K_GUARD_BEGIN
    if (KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find()) summon->ToggleShow();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::OnOpenSummonMobDlg")
}

// Dresses the doll with a placeholder at state 0 or 1 and with the monster's own model from 2
// upwards. The two flags record which look is worn, so repeated updates of the same monster return
// early, while a new id or a change of look dresses it again. At most one flag is set at a time.
void KOrvanMCollectBookMonsterInfo::LoadNPCDoll(uint16_t npcId) {
    K_GUARD_BEGIN
    if (npcId != m_Doll.m_wNpcID) m_bPlaceholderLoaded = m_bModelLoaded = 0;
    if (m_nState <= 1) {
        if (m_bPlaceholderLoaded) return;
        m_Doll.Wear(KMCBookDoll::PlaceholderModel(), npcId, 0);
        m_bPlaceholderLoaded = 1;
        m_bModelLoaded = 0;
    } else {
        if (m_bModelLoaded) return;
        const SNPCData* npc = PanelNpc(npcId);
        if (!npc) return;
        m_Doll.Wear(KMCBookDoll::ModelOf(*npc), npcId, 1);
        m_bModelLoaded = 1;
        m_bPlaceholderLoaded = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::LoadNPCDoll")
}

// Blinks the summon button by swapping its two pictures each time the countdown drops below zero.
// The timer restarts from the full interval without carrying over the excess, so one long frame
// causes a single swap.
void KOrvanMCollectBookMonsterInfo::TickBeacon(double elapsed) {
    K_GUARD_BEGIN
    if (!m_bBeaconOn) return;
    s_fBlinkTimer -= float(elapsed);
    if (s_fBlinkTimer >= 0.0f) return;
    s_fBlinkTimer = kBlinkSeconds;
    s_nBlinkPhase = s_nBlinkPhase ? 0 : 1;
    // Phase 1 selects picture 0 and phase 0 selects picture 1.
    if (m_pSummonBtn) m_pSummonBtn->SetPic(0, m_astrBeaconPic[s_nBlinkPhase == 1 ? 0 : 1]);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::TickBeacon")
}

void KOrvanMCollectBookMonsterInfo::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const KPoint cursor = KWindowManager::Exists() ? KWindowManager::Instance()->m_ptCursor : KPoint{-1, -1};
    m_Doll.Tick(elapsed, m_pTurnBtn1, m_pTurnBtn2, cursor);
    if (Renewed()) TickBeacon(elapsed);
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::TickWindow")
}

void KOrvanMCollectBookMonsterInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    const KColor white{alpha, 255, 255, 255};
    // The background goes first and the children last, so the buttons and the detail list lie
    // above the doll and the texts.
    DrawWindowPicture(this, at, white);
    // The doll's texture pass switches the render target: never inside a
    // dialog's cache pass (mode 1); there the finished texture is drawn.
    if (m_bPlaceholderLoaded || m_bModelLoaded) {
        if (mode == 0)
            RenderNPCDoll(at);
        else
            m_Doll.DrawTexture(at, alpha);
    }
    const KColor nameColour = m_nState >= 1 ? KColor{alpha, 0, 0, 0}
                                            : KColor{alpha, kPlaceholderColour.r, kPlaceholderColour.g,
                                                     kPlaceholderColour.b};
    // Half the text width is subtracted to centre the name on x 169: a name 40 pixels wide starts
    // at 149.
    PanelText(at.x + 169 - PanelTextWidth(m_strName, 16) / 2, at.y + 255, m_strName, nameColour, 16);
    // The effect picture and the progress text exclude each other. PanelText skips empty text, so
    // an uncollected monster with no progress text draws nothing here.
    if (m_bCollected) {
        DrawWindowPicture(m_pEffectPic, at, white);
    } else {
        PanelText(at.x + 302 - PanelTextWidth(m_strProgress, 14), at.y + 282, m_strProgress, KColor{alpha, 80, 40, 0},
                  12);
    }
    if (Renewed() || m_bCollected) {
        KSpellTileFun::DrawSpellTile(KBasicString(u"BOOK.BOOK017"), 0, 0, 145, 33, float(at.x + 26), float(at.y + 457),
                                     145, 33, 0, 0, 1.0f, 1.0f, 0, KColor{255, 255, 255, 255}, 1, -1, 1);
        PanelText(at.x + 34, at.y + 466, m_strKey, KColor{255, 255, 255, 255}, 14);
    }
    RenderChilds(at, mode);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::RenderWindow")
}

// Reports the panel's own texts under the same conditions RenderWindow uses to draw them; a change
// to one has to be made in the other.
void KOrvanMCollectBookMonsterInfo::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (!m_strName.IsEmpty()) out.PushBack(m_strName);
    if (!m_bCollected && !m_strProgress.IsEmpty()) out.PushBack(m_strProgress);
    if ((Renewed() || m_bCollected) && !m_strKey.IsEmpty()) out.PushBack(m_strKey);
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::GetDrawnTexts")
}

int KOrvanMCollectBookMonsterInfo::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode,
                                                int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    uint32_t text = 0;
    switch (index) {
    case 1: text = 17436; break;
    case 2: text = 17454; break;
    case 3: text = 17455; break;
    // The identify tip has a text for states 0, 1 and 2; a higher state gives 0 and therefore no
    // tip.
    case 4: text = m_nState == 0 ? 22008 : m_nState == 1 ? 22009 : m_nState == 2 ? 22010 : 0; break;
    case 5: {
        KOrvanSummonMonsterDlg* summon = KOrvanSummonMonsterDlg::Find();
        // The text depends on whether the summon dialog is open; a dialog that does not exist
        // counts as closed.
        text = summon && !summon->IsHidden() ? 22012 : 22011;
        break;
    }
    default: break;
    }
    // Returns 1 when there is no tip to show and 0 when data has been filled in. An unknown index
    // ends here because text is still 0.
    if (text == 0 || !data) return 1;
    m_TipData.AddNewLineTipString(PanelString(text), KOrvanTipReferenceData::kTipWidth,
                                  KOrvanTipReferenceData::kTipWidth, KColor{255, 255, 255, 255}, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanMCollectBookMonsterInfo::QueryTipData")
}
