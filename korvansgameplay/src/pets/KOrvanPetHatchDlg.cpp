// KOrvanPetHatchDlg: the pet hatch window, and its result panel.
#include "pets/KOrvanPetHatchDlg.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/PetManager.h"
#include "pets/PlayerPetState.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "ui/KOrvansWindowManager.h"
#include "world/NPCManager.h"

// Runs the window in which a pet egg from the backpack is placed, sent for hatching and followed
// until its time has come, plus the small text panel that reports the state. The window shows one
// of two states, chosen by the first entry of the player's hatch list: without an entry it works
// on the egg held in m_oEgg, with one it shows that record and refuses eggs. Drag and drop changes
// m_oEgg and then calls RefreshUI, which rebuilds labels, icon, button and panel together. The
// hatch button's enabled state, set there, is what OnPetHatch relies on before it sends a request.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetHatchRes, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetHatchDlg, KDialogBase, 0)

void KOrvanPetHatchRes::class_PropertiesSetup() {}
void KOrvanPetHatchDlg::class_PropertiesSetup() {}

namespace {

// The first component is the alpha, so the three colours are opaque as they stand;
// RenderCachedContent swaps the title's alpha for the window's current one.
constexpr KColor kHatchWaitColour{255, 255, 0, 189};
constexpr KColor kHatchDoneColour{255, 255, 0, 0};
constexpr KColor kHatchTitleColour{255, 213, 190, 179};

// The text stays empty when no string manager exists, so callers can use the result without a
// check.
KBasicString HatchString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

// Only the first entry of the hatch list counts for this window. Callers take null as "nothing is
// hatching", which also covers the time before there is a main player.
const SPetAttrInfo* HatchRecord() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player ? player.PetState()->m_HatchList.At(0) : nullptr;
}

// Without a rent manager the time is 0, so a record with an end time of 0 or later reads as still
// waiting in UpdateBtnState.
uint32_t HatchNow() { return CRentManager::Exists() ? CRentManager::Instance()->GetNowPassedMinute() : 0; }

}  // namespace

// ---------------------------------------------------------------- the result panel

void KOrvanPetHatchRes::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // The panel finds its parts by position in the layout: child 0 is the text, child 1 the scroll
    // bar. A missing child or one of another type becomes null, and the methods below then skip
    // it.
    const int32_t count = m_vecChild.Count();
    m_pText = count > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = count > 1 ? dynamic_cast<KScrollBarBase*>(m_vecChild[1]) : nullptr;
    K_GUARD_END(u"KOrvanPetHatchRes::InitWindow")
}

void KOrvanPetHatchRes::AddPetHatchRes(const KBasicString& text, const KColor& colour) {
    K_GUARD_BEGIN
    m_strLast = text;
    // The text is already kept in m_strLast here, so it is remembered even when the layout has no
    // text child.
    if (!m_pText) return;
    m_pText->AddParagraph(text, colour, 0, 1);
    if (m_pScrollBar) {
        // The range is the number of lines beyond the first four: 7 lines give a range of 3, while
        // 4 lines or fewer give 0 and nothing to scroll.
        m_pScrollBar->SetRange(std::max(0, m_pText->GetLineCount() - 4));
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetHatchRes::AddPetHatchRes")
}

// Text, remembered line and scroll range are reset together; a range left over from a longer text
// would let the bar move past an empty panel.
void KOrvanPetHatchRes::ClearPetHatchRes() {
    K_GUARD_BEGIN
    m_strLast = KBasicString();
    if (m_pText) m_pText->ClearData(1);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KOrvanPetHatchRes::ClearPetHatchRes")
}

void KOrvanPetHatchRes::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    if (m_pText) m_pText->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanPetHatchRes::OnScrollBarNotify")
}

// A zero delta is reported as not handled. Other deltas return 1 even without a scroll bar, so the
// panel takes the wheel in both cases.
int KOrvanPetHatchRes::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 0;
    if (!m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    // One notch moves one line, down for a negative delta, and the result stays within 0 and the
    // range. With a range of 3, position 3 stays at 3 on a further step down.
    m_pScrollBar->SetPosition(delta < 0 ? std::min(position + 1, m_pScrollBar->m_nRange) : std::max(position - 1, 0));
    // The handler is called directly with the position the bar ended at, so that the text follows
    // the wheel as it follows the bar.
    OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanPetHatchRes::OnMouseWheel")
}

// ---------------------------------------------------------------- the window

KOrvanPetHatchDlg* KOrvanPetHatchDlg::Find() {
    return KWindowManager::Find<KOrvanPetHatchDlg>(kKind);
}

// This is the switch between the two states of the window: PutEgg and the drag methods refuse to
// act while it is true, and OnPetHatch picks its request by it.
bool KOrvanPetHatchDlg::Hatching() const {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && player.PetState()->m_HatchList.Count() > 0;
    K_GUARD_END(u"KOrvanPetHatchDlg::Hatching")
}

void KOrvanPetHatchDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Indexes past the end give null instead of reading outside the list, so a short layout only
    // costs the affected controls. The numbers are positions in the layout and must change with
    // it.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pHatchBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pEndLabel = child(5);
    m_pNeedLabel = child(9);
    m_pResult = dynamic_cast<KOrvanPetHatchRes*>(child(12));
    m_pEggPicture = dynamic_cast<KItemPicture*>(child(13));
    if (count < 14)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetHatchDlg::InitWindow() the layout gives %d of 14 children\n",
                                            count);
    // OnCommand tells the two buttons apart by these params alone.
    if (m_pHatchBtn) m_pHatchBtn->m_nParam = kHatchParam;
    if (m_pCloseBtn) m_pCloseBtn->m_nParam = kCloseParam;
    if (m_pNeedLabel) m_pNeedLabel->SetStaticText(KBasicString(u"1000"), 0);
    // The egg picture drags with the egg's sub id.
    if (m_pEggPicture) m_pEggPicture->SetItemIndex(kEggSubId);
    K_GUARD_END(u"KOrvanPetHatchDlg::InitWindow")
}

// Empties the egg slot without redrawing its contents; the icon and button follow only with the
// next RefreshUI, which is why OnShowWindow calls both in this order.
void KOrvanPetHatchDlg::ClearData() {
    K_GUARD_BEGIN
    m_oEgg = SItemOpSlot{};
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::ClearData")
}

// The order matters for the result panel: UpdatePetHatchData empties it, and UpdateBtnState,
// coming last, writes the waiting or finished line. Clearing after that step would wipe the line
// again.
void KOrvanPetHatchDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdatePetHatchData();
    UpdateRenderString();
    UpdateEggIcon();
    UpdateBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::RefreshUI")
}

void KOrvanPetHatchDlg::UpdatePetHatchData() {
    K_GUARD_BEGIN
    if (m_pResult) m_pResult->ClearPetHatchRes();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::UpdatePetHatchData")
}

// Builds the end time in one of two layouts. The English one puts the label first and zero-fills
// the numbers; the other puts a string after each number, leaves the numbers unfilled and ends
// with the label.
KBasicString KOrvanPetHatchDlg::EndTimeText(const SGameTm& tm, bool english) {
    K_GUARD_BEGIN
    KBasicString out;
    auto number = [](int32_t v) {
        KBasicString n;
        n.sprintf(u"%d", v);
        return n;
    };
    // Zero-filled to a width (the text formatter takes no widths).
    auto filled = [&number](int32_t v, int32_t width) {
        KBasicString n = number(v);
        KBasicString zeros;
        // Zeros are added only up to the width: 7 at width 2 gives 07, while 12 stays 12 and a
        // longer number is never cut.
        for (int32_t i = n.Length(); i < width; ++i) zeros += KBasicString(u"0");
        zeros += n;
        return zeros;
    };
    if (english) {
        out = HatchString(18964);
        out += KBasicString(u" ");
        // The fields count as in the C library's tm, years from 1900 and months from 0, so a
        // tm_year of 100 prints as 2000 and a tm_mon of 0 as 01.
        out += filled(tm.tm_year + 1900, 4);
        out += KBasicString(u"/");
        out += filled(tm.tm_mon + 1, 2);
        out += KBasicString(u"/");
        out += filled(tm.tm_mday, 2);
        out += KBasicString(u" ");
        out += filled(tm.tm_hour, 2);
        out += KBasicString(u":");
        out += filled(tm.tm_min, 2);
        // The source value is a count of whole minutes, so the seconds are a fixed text.
        out += KBasicString(u":00");
        return out;
    }
    out = HatchString(18980);
    out += KBasicString(u" ");
    out += number(tm.tm_year + 1900);
    out += HatchString(18959);
    out += number(tm.tm_mon + 1);
    out += HatchString(18960);
    out += number(tm.tm_mday);
    out += HatchString(18961);
    out += number(tm.tm_hour);
    out += HatchString(18962);
    out += number(tm.tm_min);
    out += HatchString(18963);
    out += KBasicString(u" ");
    out += HatchString(18964);
    return out;
    K_GUARD_END(u"KOrvanPetHatchDlg::EndTimeText")
}

void KOrvanPetHatchDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    SetTitle(HatchString(21014));
    const KPlayerFace player = KPlayerFace::MainPlayer();
    m_strMoney.sprintf(u"%lld", static_cast<long long>(player ? player.GetGold() : 0));
    const SPetAttrInfo* record = HatchRecord();
    SGameTm tm;
    // The sign is tested before the cast, because a negative minute would turn into a huge
    // unsigned one. No record, a negative time and a failed conversion all end in an empty label.
    if (!record || record->nAddTime < 0 || CRentManager::TransMinuteTotm(uint32_t(record->nAddTime), tm) != 0) {
        if (m_pEndLabel) m_pEndLabel->SetStaticText(KBasicString(), 0);
    } else if (m_pEndLabel) {
        m_pEndLabel->SetStaticText(EndTimeText(tm, KSystemConfig::IsEnglishRegionLoaded()), 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::UpdateRenderString")
}

// The egg lying in the slot comes first; the hatch record is looked at only when the slot is
// empty. For a record the egg's item is found by way of the pet's kind and level.
void KOrvanPetHatchDlg::UpdateEggIcon() {
    K_GUARD_BEGIN
    if (!m_pEggPicture) return;
    auto show = [this](const SITEMATTR* attr, uint32_t itemId) {
        m_pEggPicture->SetItemPic(attr->strIconName, 1);
        m_pEggPicture->SetItemID(itemId);
        m_pEggPicture->ShowWindow(eShow_Show, 0);
    };
    // The picture is cleared and hidden up front, so that every lookup that fails below leaves no
    // egg from an earlier refresh on view.
    m_pEggPicture->SetItemID(0);
    m_pEggPicture->ShowWindow(eShow_Hide, 0);
    if (!m_oEgg.IsEmpty()) {
        const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oEgg.unItemID);
        // The backpack is asked again on each refresh, so an egg that is no longer at its
        // remembered place is not shown.
        if (attr && CItemOperationCycle::BackpackItem(m_oEgg.unItemID, m_oEgg.byIndex)) show(attr, m_oEgg.unItemID);
    } else if (const SPetAttrInfo* record = HatchRecord()) {
        const SPetLevelData* level =
            CPetManager::Exists() ? CPetManager::Instance()->GetPetInfoByPetID(record->wKindID, record->byLevel) : nullptr;
        const SITEMATTR* attr = level ? CItemOperationCycle::ItemRow(uint32_t(level->nEggItemID)) : nullptr;
        if (attr) show(attr, uint32_t(level->nEggItemID));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::UpdateEggIcon")
}

// Decides both what the button says and whether it may be pressed, and writes the matching line
// into the result panel. OnPetHatch trusts this state and does not repeat the tests for gold and
// egg.
void KOrvanPetHatchDlg::UpdateBtnState() {
    K_GUARD_BEGIN
    if (!m_pHatchBtn) return;
    // Disabled is the starting point; only the two branches that permit a request turn the button
    // on.
    m_pHatchBtn->SetButtonDefaultState(eButtonState_Disabled);
    if (m_pResult) m_pResult->ClearPetHatchRes();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* record = HatchRecord();
    if (!record) {
        // To start a hatch the player needs at least kHatchGold and an egg that is still in the
        // backpack at the remembered index.
        if (player && player.GetGold() >= kHatchGold && !m_oEgg.IsEmpty() &&
            CItemOperationCycle::BackpackItem(m_oEgg.unItemID, m_oEgg.byIndex)) {
            m_pHatchBtn->SetStaticText(HatchString(21144), 0);
            m_pHatchBtn->SetButtonDefaultState(eButtonState_Normal);
        }
        OnDirtyNotify();
        return;
    }
    m_pHatchBtn->SetStaticText(HatchString(21145), 0);
    const int64_t end = record->nAddTime;
    // The time has to be more than one minute past the end: with an end of 100 the button is still
    // waiting at 101 and opens at 102. The sum is done in 64 bits, so the added minute cannot
    // overflow.
    if (int64_t(HatchNow()) > end + 1) {
        SNPCData* npc = nullptr;
        if (CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(record->wKindID, npc) == 0 && npc &&
            m_pResult) {
            KBasicString line;
            line.sprintf(HatchString(13741).c_str(), npc->m_strName.c_str());
            m_pResult->AddPetHatchRes(line, kHatchDoneColour);
        }
        // This stands outside the name lookup, so a pet without NPC data loses only its message
        // and can still be collected.
        m_pHatchBtn->SetButtonDefaultState(eButtonState_Normal);
    } else if (m_pResult) {
        m_pResult->AddPetHatchRes(HatchString(13740), kHatchWaitColour);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetHatchDlg::UpdateBtnState")
}

void KOrvanPetHatchDlg::OnPetHatch() {
    K_GUARD_BEGIN
    if (!m_pHatchBtn || m_pHatchBtn->m_nButtonState == eButtonState_Disabled) return;
    m_pHatchBtn->OnLeaveWindow();
    // The button is shut before anything is sent, so a second click before the next refresh sends
    // no second request.
    m_pHatchBtn->SetButtonDefaultState(eButtonState_Disabled);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // The same button serves both states: without a record it sends the egg's item id and index,
    // with one it sends a pet command instead.
    if (!Hatching()) {
        player.C2SHatchPet(m_oEgg.unItemID, m_oEgg.byIndex);
        m_oEgg.unItemID = 0;
    } else {
        player.C2SPetCommand(8, 0);
    }
    K_GUARD_END(u"KOrvanPetHatchDlg::OnPetHatch")
}

// Takes an egg into the slot and redraws the window. A false result means that nothing was
// changed: hatching is under way, the slot number is out of range, the item is not at that place,
// or it is not of the egg class.
bool KOrvanPetHatchDlg::PutEgg(uint32_t itemId, int32_t slot) {
    K_GUARD_BEGIN
    if (Hatching()) return false;
    // Slots 0 to 255 pass; 256 is already refused, with a warning in the log.
    if (slot < 0 || slot > 255) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetHatchDlg::PutEgg() backpack slot %d does not fit the request\n",
                                            slot);
        return false;
    }
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(itemId);
    if (!CItemOperationCycle::BackpackItem(itemId, slot) || !CItemOperationCycle::Backpack() || !attr ||
        attr->wClassify != kEggClass)
        return false;
    CItemOperationCycle::PutInto(m_oEgg, itemId, slot);
    RefreshUI();
    return true;
    K_GUARD_END(u"KOrvanPetHatchDlg::PutEgg")
}

// Offers the egg in the slot as drag data and returns 1 only if its item row was found. OnDropped
// recognises the drag by the kEggSubId stored as slot index here.
int KOrvanPetHatchDlg::AskDragData(int32_t element, SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || Hatching() || !data || element != kEggSubId || m_oEgg.IsEmpty()) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(m_oEgg.unItemID);
    data->m_wDragType = 1;
    data->m_wSourceKind = 12;
    data->m_dwItemId = m_oEgg.unItemID;
    data->m_wSlotIndex = kEggSubId;
    data->m_pSourceWindow = this;
    if (attr) data->m_strPicName = attr->strIconName;
    return attr ? 1 : 0;
    K_GUARD_END(u"KOrvanPetHatchDlg::AskDragData")
}

int KOrvanPetHatchDlg::AskDragDock(SDragData* data, KPoint* dock) {
    // The type and source tested here are the same pair OnDrop demands, so the dock point is
    // offered just for drags that OnDrop goes on to try.
    K_GUARD_BEGIN
    if (IsHidden() || Hatching() || !data || data->m_wDragType != 0 || data->m_wSourceKind != 1) return 0;
    const SITEMATTR* attr = CItemOperationCycle::ItemRow(data->m_dwItemId);
    if (!attr || attr->wClassify != kEggClass) return 0;
    return CItemOperationCycle::DockOnIcon(m_pEggPicture, dock);
    K_GUARD_END(u"KOrvanPetHatchDlg::AskDragDock")
}

int KOrvanPetHatchDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (IsHidden() || Hatching() || !data) return 0;
    // Drags of another type or source are reported as handled but change nothing. An item PutEgg
    // refuses is likewise reported as handled.
    if (data->m_wDragType != 0 || data->m_wSourceKind != 1) return 1;
    PutEgg(data->m_dwItemId, data->m_wSlotIndex);
    return 1;
    K_GUARD_END(u"KOrvanPetHatchDlg::OnDrop")
}

void KOrvanPetHatchDlg::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (IsHidden() || Hatching() || !data || data->m_wSlotIndex != kEggSubId) return;
    // Letting go inside the window keeps the egg where it is; only a drop outside takes it out of
    // the slot, and only while the backpack window is there.
    if (MouseCursorInWindow(point.x, point.y) || !CItemOperationCycle::Backpack()) return;
    CItemOperationCycle::TakeOut(m_oEgg);
    RefreshUI();
    K_GUARD_END(u"KOrvanPetHatchDlg::OnDropped")
}

int KOrvanPetHatchDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    // The backpack opens and closes together with this window, since eggs are dragged from it.
    // Every showing starts with an empty egg slot, cleared before the refresh so that an old egg
    // is not drawn again.
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (backpack) {
            backpack->ShowWindow(eShow_Show, 0);
            backpack->SetAttachDialog(1);
        }
        ClearData();
        RefreshUI();
    } else if (backpack) {
        backpack->ShowWindow(eShow_Hide, 0);
        backpack->SetAttachDialog(0);
        backpack->ClearDragCount();
    }
    return result;
    K_GUARD_END(u"KOrvanPetHatchDlg::OnShowWindow")
}

int KOrvanPetHatchDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return 0;
    // Only the low 16 bits of the command hold the event, so the upper ones are masked off before
    // the comparison.
    if ((command & 0xFFFF) == eCmd_LClick && param == kHatchParam) {
        OnPetHatch();
        return 1;
    }
    if ((command & 0xFFFF) == eCmd_LClick && param == kCloseParam) {
        OnCancel();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPetHatchDlg::OnCommand")
}

void KOrvanPetHatchDlg::OnCancel() {
    // A missing close button does not block closing; only one that exists and is disabled does.
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The NPC function view is toggled only if the player is still in the talk state when the
    // window closes.
    if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, 54, 0);
    K_GUARD_END(u"KOrvanPetHatchDlg::OnCancel")
}

void KOrvanPetHatchDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // The hatching pet's kind, right of the window, while debug texts are on.
    if (IsDebugOutputOn()) {
        if (const SPetAttrInfo* record = HatchRecord()) {
            const KPoint at{origin.x + m_nX, origin.y + m_nY};
            KBasicString line;
            line.sprintf(u"(Debug)Hatching wPetID()=%d", int32_t(record->wKindID));
            const KColor white{GetAlphaLevel(0), 255, 255, 255};
            renderer->DrawText(at.x + m_nWidth, at.y, line.c_str(), &white, 0, 1, 14);
        }
    }
    K_GUARD_END(u"KOrvanPetHatchDlg::RenderWindow")
}

// The title and the gold go into the dialog's cache, in the window's own
// coordinates and under the children; a refresh marks the cache dirty.
void KOrvanPetHatchDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const uint8_t alpha = GetAlphaLevel(0);
    KColor title = kHatchTitleColour;
    title.a = alpha;
    renderer->DrawText(kTitleX, kTitleY, m_strTitle.c_str(), &title, 0, 1, 14);
    KColor gold = GetMoneyAmountDifferColor(m_strMoney);
    gold.a = alpha;
    // The gold is right-aligned: its measured width is taken off the right edge. With an edge of
    // 200 and a text 56 wide it starts at 144, and longer sums grow to the left.
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strMoney.c_str(), 14, 0));
    renderer->DrawText(kMoneyRightX - width, kMoneyY, m_strMoney.c_str(), &gold, 0, 1, 14);
    K_GUARD_END(u"KOrvanPetHatchDlg::RenderCachedContent")
}
