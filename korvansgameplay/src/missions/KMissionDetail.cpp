/*
 * Lays out one mission's name, objective, description, requirements and rewards as a scrolling
 * column. InitWindow binds the child windows by index, and until then the setters that feed them
 * do nothing. Once the texts and lists are filled, CalcTotalHeight measures the column and sets
 * the scroll range, using the same offsets with which RenderWindow places the children, so the two
 * must change together. m_nScrollOffset holds pixels, is set in whole rows by OnScrollBarNotify
 * and shifts the column at the next draw. Clicks and hovers on map links arrive in OnCommand.
 */
#include "missions/KMissionDetail.h"

#include "chat/ChatManager.h"
#include "core/KException.h"
#include "missions/KMissionRequire.h"
#include "missions/KMissionReward.h"
#include "MissionViewText.h"
#include "missions/QuestMsgManager.h"
#include "base/KPlayerFace.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "ui/KWindowPictureAt.h"
#include "world/MapManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMissionDetail, KWindowBase, 0)

namespace {
constexpr uint32_t kObjectiveHeading = 7021;
constexpr uint32_t kDescriptHeading = 7022;

// Gives the child at a layout index only if it is of the wanted class. A layout that is too short,
// an empty slot or another class gives null. T and kind must name the same class, because
// static_cast does not check it at run time.
template <class T>
T* DetailChild(KVector<KWindowBase*>& children, int32_t index, KRuntimeClass* kind) {
    if (index >= children.Count()) return nullptr;
    KWindowBase* child = children[index];
    return child && child->IsKindOf(kind) ? static_cast<T*>(child) : nullptr;
}

int32_t DetailTextHeight(const KRichEditorBase* editor) { return editor ? editor->m_nHeight : 0; }
// CalcTotalHeight and RenderWindow both use this test, so a block without lines takes no height
// and gets no heading in either.
bool DetailHasLines(const KRichEditorBase* editor) { return editor && editor->GetLineCount() > 0; }
}  // namespace

void KMissionDetail::class_PropertiesSetup() {}

// The order of the children in the layout is fixed: objective, description, requirements, rewards,
// scroll bar, name icon. A misplaced child of another class ends up as null, but the two editors
// share one class, so swapping them would go unnoticed and exchange their texts.
void KMissionDetail::InitWindow() {
    K_GUARD_BEGIN
    m_pObjective = DetailChild<KRichEditorBase>(m_vecChild, 0, KRUNTIME_CLASS(KRichEditorBase));
    m_pDescript = DetailChild<KRichEditorBase>(m_vecChild, 1, KRUNTIME_CLASS(KRichEditorBase));
    m_pRequire = DetailChild<KMissionRequire>(m_vecChild, 2, KRUNTIME_CLASS(KMissionRequire));
    m_pReward = DetailChild<KMissionReward>(m_vecChild, 3, KRUNTIME_CLASS(KMissionReward));
    m_pScrollBar = DetailChild<KScrollBarBase>(m_vecChild, 4, KRUNTIME_CLASS(KScrollBarBase));
    // The icon may be any kind of window, so its class is not tested. With five children or fewer
    // there is no icon and the name is drawn alone.
    m_pNameIcon = m_vecChild.Count() > 5 ? m_vecChild[5] : nullptr;
    m_strMapInfoTip = MissionViews::Text(7097);
    K_GUARD_END(u"KMissionDetail::InitWindow")
}

void KMissionDetail::SetName(const KBasicString& name, const KBasicString& picture) {
    K_GUARD_BEGIN
    m_strName = name;
    if (m_pNameIcon && m_pNameIcon->m_pSpellTile) m_pNameIcon->m_pSpellTile->CutPicSetName(picture.c_str());
    K_GUARD_END(u"KMissionDetail::SetName")
}

// Replaces the text of one editor and sizes the editor to it. CalcTotalHeight is not called here,
// so the scroll range follows only when the caller asks for it after filling.
void KMissionDetail::FillText(KRichEditorBase* editor, const KBasicString& source) {
    K_GUARD_BEGIN
    if (!editor) return;
    // An empty text makes no block (the display codes alone would make one
    // blank line under its heading).
    if (source.IsEmpty()) {
        editor->ClearData(1);
        editor->m_nHeight = 0;
        OnDirtyNotify();
        return;
    }
    // Works on a copy, because the formatting and key word steps below change the text in place.
    KBasicString text = source;
    if (!MissionViews::IsEnglishRegion()) CChatManager::AddFormatTxt_AttachNoBrackets(text);
    editor->m_byShowRows = 16;
    editor->ClearData(1);
    CQuestMsgManager::ReplaceMsgKeyWord(text);
    editor->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 1);
    // The count is known only after AddParagraph has laid the text out, so the height cannot be
    // set earlier.
    const int32_t lines = editor->GetLineCount();
    editor->m_nHeight = lines * 16;
    // The row count is one byte wide. With 300 lines the height becomes 4800 and the rows stop at
    // 255; without the limit the cast would wrap 300 to 44.
    editor->m_byShowRows = uint8_t(std::min(lines, 255));
    OnDirtyNotify();
    K_GUARD_END(u"KMissionDetail::FillText")
}

void KMissionDetail::SetObjective(const KBasicString& text) {
    K_GUARD_BEGIN
    FillText(m_pObjective, text);
    K_GUARD_END(u"KMissionDetail::SetObjective")
}

void KMissionDetail::SetDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    FillText(m_pDescript, text);
    K_GUARD_END(u"KMissionDetail::SetDescript")
}

// Adds a requirement given as finished text. The overloads and variants below pass an id instead
// and leave the line to KMissionRequire.
void KMissionDetail::AddRequire(const KBasicString& text, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (!m_pRequire) return;
    SRequireLine line;
    line.strText = text;
    line.nRequired = required;
    line.nCurrent = current;
    line.bDone = done;
    m_pRequire->AddRequire(line);
    K_GUARD_END(u"KMissionDetail::AddRequire")
}

void KMissionDetail::AddRequire(int32_t npcId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (m_pRequire) m_pRequire->AddRequire(npcId, required, current, done);
    K_GUARD_END(u"KMissionDetail::AddRequire")
}

void KMissionDetail::AddRequire_MapKill(uint32_t mapId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (m_pRequire) m_pRequire->AddRequire_MapKill(mapId, required, current, done);
    K_GUARD_END(u"KMissionDetail::AddRequire_MapKill")
}

void KMissionDetail::AddRequireItem(uint32_t itemId, int32_t required, int32_t current, int32_t done) {
    K_GUARD_BEGIN
    if (m_pRequire) m_pRequire->AddRequireItem(itemId, required, current, done);
    K_GUARD_END(u"KMissionDetail::AddRequireItem")
}

// The remaining time is shown as a part of the requirement block, so it disappears with
// ClearRequire.
void KMissionDetail::SetTimeRemain(uint32_t seconds) {
    K_GUARD_BEGIN
    if (m_pRequire) m_pRequire->AddTimeRemain(seconds);
    K_GUARD_END(u"KMissionDetail::SetTimeRemain")
}

void KMissionDetail::SetMargin(int32_t amount, int32_t kind, int32_t value) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetMargin(amount, kind, value);
    K_GUARD_END(u"KMissionDetail::SetMargin")
}

void KMissionDetail::SetMoney(int32_t amount, int32_t moneyKind) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetMoney(amount, moneyKind);
    K_GUARD_END(u"KMissionDetail::SetMoney")
}

void KMissionDetail::SetExp(int32_t amount) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetExp(amount);
    K_GUARD_END(u"KMissionDetail::SetExp")
}

void KMissionDetail::SetJobExp(int32_t amount) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetJobExp(amount);
    K_GUARD_END(u"KMissionDetail::SetJobExp")
}

void KMissionDetail::SetDeityKeyChip(int32_t count) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetDeityKeyChip(count);
    K_GUARD_END(u"KMissionDetail::SetDeityKeyChip")
}

void KMissionDetail::AddDeityKeyID(int32_t keyId) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->AddDeityKeyID(keyId);
    K_GUARD_END(u"KMissionDetail::AddDeityKeyID")
}

void KMissionDetail::SetBonusMonsterBookLevelUp(int32_t value) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->SetBonusMonsterBookLevelUp(value);
    K_GUARD_END(u"KMissionDetail::SetBonusMonsterBookLevelUp")
}

void KMissionDetail::AddAlwaysGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t kind,
                                      int32_t value) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->AddAlwaysGetItem(itemId, count, hasCondition, kind, value);
    K_GUARD_END(u"KMissionDetail::AddAlwaysGetItem")
}

void KMissionDetail::AddSelectGetItem(uint32_t itemId, uint16_t count, int32_t hasCondition, int32_t kind,
                                      int32_t value) {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->AddSelectGetItem(itemId, count, kind, value, hasCondition);
    // hasCondition goes last here, unlike in AddAlwaysGetItem. The arguments are all int32_t, so a
    // wrong order would compile without a word.
    K_GUARD_END(u"KMissionDetail::AddSelectGetItem")
}

void KMissionDetail::SetMissionRandomBonusReward(int32_t group, int32_t value) {
    // With the switch off the bonus is dropped silently, so callers need not test it themselves.
    K_GUARD_BEGIN
    if (m_pReward && MissionViews::SwitchOn(FO_ENABLENEWRANDOMMISSION))
        m_pReward->SetRandomMissionExBonusByMission(group, uint32_t(value));
    K_GUARD_END(u"KMissionDetail::SetMissionRandomBonusReward")
}

// Empties the rewards alone; name, texts and requirements stay.
void KMissionDetail::ClearReward() {
    K_GUARD_BEGIN
    if (m_pReward) m_pReward->ClearReward();
    K_GUARD_END(u"KMissionDetail::ClearReward")
}

// Returns the view to its empty state, so that nothing of the previous mission remains when the
// next one is filled in.
void KMissionDetail::ClearDetailData() {
    K_GUARD_BEGIN
    m_strName = KBasicString();
    if (m_pObjective) {
        m_pObjective->ClearData(1);
        m_pObjective->m_nHeight = 0;
    }
    if (m_pDescript) {
        m_pDescript->ClearData(1);
        m_pDescript->m_nHeight = 0;
    }
    if (m_pRequire) m_pRequire->ClearRequire();
    if (m_pReward) m_pReward->ClearReward();
    m_nMissionID = 0;
    // Offset, range and scroll bar are reset together. An old offset would open a shorter mission
    // scrolled past its end.
    m_nScrollOffset = 0;
    m_nScrollRange = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    K_GUARD_END(u"KMissionDetail::ClearDetailData")
}

// Has to be called after the contents have changed, as the setters do not measure the column.
void KMissionDetail::CalcTotalHeight() {
    K_GUARD_BEGIN
    int32_t h = m_strName.IsEmpty() ? 10 : 36;
    if (DetailHasLines(m_pObjective)) h += 30 + DetailTextHeight(m_pObjective) + 10;
    if (DetailHasLines(m_pDescript)) h += 30 + DetailTextHeight(m_pDescript) + 10;
    if (m_pRequire && !m_pRequire->IsEmpty()) h += m_pRequire->GetHeight() + 10;
    if (m_pReward && !m_pReward->IsZeroHeight()) h += m_pReward->GetHeight() + 10;
    m_nTotalHeight = h;
    const int32_t over = m_nTotalHeight - m_nHeight;
    // Rounded up, so a column one pixel too tall still gets a row to scroll. A column that fits
    // gives 0 and never a negative range.
    m_nScrollRange = over > 0 ? (over + kScrollRow - 1) / kScrollRow : 0;
    if (m_pScrollBar) m_pScrollBar->SetRange(m_nScrollRange);
    OnDirtyNotify();
    K_GUARD_END(u"KMissionDetail::CalcTotalHeight")
}

void KMissionDetail::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    for (const KBasicString& text : m_vecDrawnTexts) out.PushBack(text);
    K_GUARD_END(u"KMissionDetail::GetDrawnTexts")
}

// Computes the layout only if mode is 1 or nothing is cached. Otherwise the base class draws the
// children where the last layout put them.
void KMissionDetail::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (mode == 1 || !m_bCached) {
        // Holds the texts drawn by the latest layout pass, which GetDrawnTexts hands out.
        m_vecDrawnTexts.Resize(0);
        const int32_t x0 = origin.x + m_nX;
        const int32_t y0 = origin.y + m_nY;
        const uint8_t alpha = GetAlphaLevel(0);
        const KColor heading{alpha, 255, 202, 140};
        const KColor white{alpha, 255, 255, 255};
        // Scrolling starts the column above the window. y is relative to the window, as MoveToY
        // needs it, and direct drawing adds y0.
        const int32_t y = -m_nScrollOffset;
        // Text drawn directly is shown only if it fits whole between 0 and kClipBottom; a heading
        // cut by an edge is left out.
        auto drawn = [](int32_t c, int32_t h) { return c >= 0 && c + h <= kClipBottom; };
        auto headingAt = [&](int32_t c, uint32_t id) {
            if (!drawn(c, 20)) return;
            const KBasicString text = MissionViews::Text(id);
            MissionViews::DrawText(x0, y0 + c, text, heading, 18);
            m_vecDrawnTexts.PushBack(text);
        };
        int32_t c = y + 10;
        if (!m_strName.IsEmpty()) {
            if (drawn(c, 16)) {
                if (m_pNameIcon) {
                    // The size is set again at each layout, so the icon is 16 by 16 whatever the
                    // layout file gave it.
                    m_pNameIcon->m_nWidth = 16;
                    m_pNameIcon->m_nHeight = 16;
                    // Before the name, whatever the icon's own place in the
                    // layout.
                    KColor w{alpha, 255, 255, 255};
                    DrawWindowPictureAt(*m_pNameIcon, 0, float(x0), float(y0 + c), 1.0f, 1.0f, 0, &w, 1, -1, 1);
                }
                MissionViews::DrawText(x0 + 18, y0 + c, m_strName, white, 14);
                m_vecDrawnTexts.PushBack(m_strName);
            }
            // The space of the name is used up even when the name itself is scrolled out of view;
            // otherwise the blocks below would jump.
            c = y + 36;
        }
        if (DetailHasLines(m_pObjective)) {
            headingAt(c, kObjectiveHeading);
            // The heading takes 30 pixels and a gap of 10 follows the text, hence the 40 added
            // below.
            m_pObjective->MoveToY(c + 30, 0);
            c += 40 + m_pObjective->m_nHeight;
        }
        // The switch moves the description from before the requirements to after the rewards. The
        // sum of the heights stays the same, so CalcTotalHeight need not know about it.
        const bool newOrder = MissionViews::SwitchOn(FO_ENABLENEWMISSIONUIORDER);
        auto description = [&] {
            if (!DetailHasLines(m_pDescript)) return;
            headingAt(c, kDescriptHeading);
            m_pDescript->MoveToY(c + 30, 0);
            c += 40 + m_pDescript->m_nHeight;
        };
        if (!newOrder) description();
        if (m_pRequire) {
            if (!m_pRequire->IsEmpty()) {
                m_pRequire->MoveToY(c, 0);
                c += m_pRequire->GetHeight() + 10;
            }
        }
        if (m_pReward && !m_pReward->IsZeroHeight()) {
            m_pReward->MoveToY(c, 0);
            c += m_pReward->GetHeight() + 10;
        }
        if (newOrder) description();
    }
    // Comes last, because the children have to be moved before the base class draws them.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KMissionDetail::RenderWindow")
}

// A negative delta goes one row down and a positive one goes one row up, held between 0 and
// m_nScrollRange. A delta of 0 is taken without a redraw.
int KMissionDetail::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    int32_t position = m_nScrollOffset / kScrollRow;
    if (delta < 0)
        position = std::min(position + 1, m_nScrollRange);
    else if (delta > 0)
        position = std::max(position - 1, 0);
    else
        return 1;
    if (m_pScrollBar) m_pScrollBar->SetPosition(position);
    // Called directly, so the view scrolls even if the layout has no scroll bar.
    OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KMissionDetail::OnMouseWheel")
}

void KMissionDetail::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = position * kScrollRow;
    OnDirtyNotify();
    K_GUARD_END(u"KMissionDetail::OnScrollBarNotify")
}

// The high half of command names the source and the low half the event. Only map links from the
// requirement block are handled; anything else returns 0.
int KMissionDetail::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    if ((command >> 16) != KMissionRequire::kSubCmdHyperLinkMapInfo) return 0;
    // param carries a pointer, which may be null. The click branch tests it in its condition, the
    // hover branch on its own.
    const auto* link = reinterpret_cast<const SHyperLinkData*>(param);
    if (event == eCmd_LClick) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (MissionViews::SwitchOn(FO_ENABLEMISSIONAUTOFINDPATH) && link && player)
            player.GotoDestination(uint32_t(link->m_nValue), link->m_nX, link->m_nY);
        // The click counts as handled even if the path switch is off or there is no player, in
        // which case nobody moves.
        return 1;
    }
    if (event == KMissionRequire::kEventHover) {
        if (!link) {
            MissionViews::Debug(u"Debug\xFF1AKMissionDetail::OnCommand() eSubCmd_HyperLink_MapInfo NULL");
            return 1;
        }
        m_oTipData.ClearTipData();
        SMapData* map = nullptr;
        // The map record is looked up only to make sure that the linked id exists; the tip shows
        // the fixed text loaded in InitWindow.
        if (CMapManager::Exists() && CMapManager::Instance()->GetMapDataByIDNum(uint32_t(link->m_nValue), map) == 0 &&
            map && KWindowManager::Exists()) {
            m_oTipData.AddNewLineTipString(m_strMapInfoTip, 290, 290, KColor{255, 150, 150, 255}, 1, 0);
            KWindowManager* manager = KWindowManager::Instance();
            // The tip data is a member because its address is handed over here; it is still valid
            // after this method returns.
            manager->ShowTip(KPoint{manager->m_ptCursor.x, manager->m_ptCursor.y - 10}, &m_oTipData, 3, 0, 0, 0);
        }
        return 1;
    }
    return 0;
    K_GUARD_END(u"KMissionDetail::OnCommand")
}

void KMissionDetail::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KMissionDetail::HideHyperLinkTip")
}
