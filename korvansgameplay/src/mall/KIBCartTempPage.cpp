/*
 * Keeps a list of mall records that wait for the backpack and shows them as icons; an icon's
 * number is its record's index in the list. UpdateCartTempData adds to the list and
 * RefreshCartTempData then puts it on the icons. Clicks reach OnCommand, which selects a record or
 * hands its index to OnPutInBackPack; that method checks the room and sends a request, but the
 * record stays until a Remove method or ClearData takes it out. The static OnEnterFruitMachine
 * opens or folds a lucky bar machine and moves a waiting prize of the base mall into this list.
 */
#include "mall/KIBCartTempPage.h"

#include "base/ItemTableHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "mall/IBShopManager.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KIBCartTempPage, KWindowBase, 0)

namespace {

constexpr int32_t kHeldTextSize = 14;

// Gives an empty text when there is no string manager; HeldText draws nothing for an empty text,
// so the callers need no check.
KBasicString HeldString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void HeldText(int32_t x, int32_t y, const KBasicString& text, const KColor& color) {
    if (g_KRenderInterface && !text.IsEmpty())
        g_KRenderInterface->DrawText(x, y, text.c_str(), &color, 0, 0, kHeldTextSize);
}

}  // namespace

void KIBCartTempPage::class_PropertiesSetup() {}

void KIBCartTempPage::Destroy() { K_GUARD_BEGIN KWindowBase::Destroy();  K_GUARD_END(u"KIBCartTempPage::Destroy") }

// Children are bound by their place in the layout: child 0 is the move button, the next kIcons
// children are the icons. A missing one is logged and stays null, so the other methods test these
// pointers before use.
void KIBCartTempPage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pMoveBtn = dynamic_cast<KButtonBase*>(child(0));
    int32_t icons = 0;
    for (int32_t i = 0; i < kIcons; ++i)
        if ((m_apIcon[i] = child(1 + i))) ++icons;
    if (!m_pMoveBtn || icons < kIcons)
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartTempPage: the layout gives %d icons of %d%s\n", icons, kIcons,
                                            m_pMoveBtn ? u"" : u" and no move button");
    // Without this reset TickWindow could replay a double click stored earlier.
    m_dwPendingCommand = 0;
    m_nPendingParam = 0;
    m_bPending = 0;
    K_GUARD_END(u"KIBCartTempPage::InitWindow")
}

// Returns null while the new mall is switched on, so a null result also means that a prize has no
// holding area to go to.
KIBCartTempPage* KIBCartTempPage::Find() {
    K_GUARD_BEGIN
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI)) return nullptr;
    KOrvanIBShopDlg* mall = KOrvanIBShopDlg::FindKind(KOrvanIBShopDlg::kKind);
    return mall ? dynamic_cast<KIBCartTempPage*>(mall->m_pCartTempPage) : nullptr;
    K_GUARD_END(u"KIBCartTempPage::Find")
}

// Appends without a check for duplicates. A full list keeps its old records and drops the new one.
void KIBCartTempPage::UpdateCartTempData(const SIBCartTempData& record) {
    K_GUARD_BEGIN
    if (m_vecHeld.size() >= kMaxHeld) {
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartTempPage: the holding area already holds %d records; record %u dropped\n",
                                            int32_t(kMaxHeld), record.unCartTempID);
        return;
    }
    m_vecHeld.push_back(record);
    K_GUARD_END(u"KIBCartTempPage::UpdateCartTempData")
}

// Every icon is hidden first, so a shorter list leaves no old icon behind. A record whose item has
// no mall look leaves a gap and the rest do not move up: with A, B, C and B unknown, icons 0 and 2
// show, and icon 2 still means C. Records beyond kIcons are kept but have no icon.
void KIBCartTempPage::RefreshCartTempData() {
    K_GUARD_BEGIN
    for (KWindowBase* icon : m_apIcon)
        if (icon) icon->ShowWindow(eShow_Hide, 0);
    for (size_t i = 0; i < m_vecHeld.size() && i < size_t(kIcons); ++i) {
        KWindowBase* icon = m_apIcon[i];
        if (!icon) continue;
        SItemTableHooks::SItemMallLook look;
        if (!SItemTableHooks::MallLook(m_vecHeld[i].unItemID, look)) continue;
        if (KOrvanIBShopDlg::s_pfnSetItemPicture)
            KOrvanIBShopDlg::s_pfnSetItemPicture(icon, look.strIcon, m_vecHeld[i].byCount);
        icon->ShowWindow(eShow_Show, 0);
        if (KIBStuffListLine::s_pfnSetIconItemID) KIBStuffListLine::s_pfnSetIconItemID(icon, m_vecHeld[i].unItemID);
    }
    m_bError = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshMouseOver();
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartTempPage::RefreshCartTempData")
}

// Besides hiding the icons, this empties their picture, count and item id. The move button is
// enabled again because a sent request leaves it disabled.
void KIBCartTempPage::ClearData() {
    K_GUARD_BEGIN
    m_vecHeld.clear();
    for (KWindowBase* icon : m_apIcon) {
        if (!icon) continue;
        if (KOrvanIBShopDlg::s_pfnSetItemPicture) KOrvanIBShopDlg::s_pfnSetItemPicture(icon, KBasicString(), 0);
        icon->ShowWindow(eShow_Hide, 0);
        if (KIBStuffListLine::s_pfnSetIconItemID) KIBStuffListLine::s_pfnSetIconItemID(icon, 0);
    }
    m_nSelected = -1;
    m_bError = 0;
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartTempPage::ClearData")
}

// The caller's test in matches must include the range check, since erase does none. Removing index
// 1 of A, B, C moves C to index 1, so the selection is dropped and does not pass to another
// record. The icon pictures change at the next RefreshCartTempData.
int KIBCartTempPage::RemoveAt(int32_t index, bool matches) {
    K_GUARD_BEGIN
    if (!matches) {
        CLogManager::Instance()->LogMessage(2, 13, u"KIBCartTempPage: no held record %d with that number; nothing removed\n",
                                            index);
        return 0;
    }
    m_vecHeld.erase(m_vecHeld.begin() + index);
    m_nSelected = -1;
    RefreshSelectIcon();
    return 1;
    K_GUARD_END(u"KIBCartTempPage::RemoveAt")
}

// Index and record number must both agree, so an index that has gone stale through an earlier
// removal takes out nothing. The range test comes first because && then skips the list access.
int KIBCartTempPage::RemoveCartTempData(int32_t index, uint32_t cartTempId) {
    K_GUARD_BEGIN
    const bool inside = index >= 0 && size_t(index) < m_vecHeld.size();
    return RemoveAt(index, inside && m_vecHeld[size_t(index)].unCartTempID == cartTempId);
    K_GUARD_END(u"KIBCartTempPage::RemoveCartTempData")
}

int KIBCartTempPage::RemoveCartTempDataByItemID(int32_t index, uint32_t itemId) {
    K_GUARD_BEGIN
    const bool inside = index >= 0 && size_t(index) < m_vecHeld.size();
    return RemoveAt(index, inside && m_vecHeld[size_t(index)].unItemID == itemId);
    K_GUARD_END(u"KIBCartTempPage::RemoveCartTempDataByItemID")
}

// With show at 0 the text 18000 stands in place of the icons; otherwise the message starts empty.
void KIBCartTempPage::ShowData(int32_t show) {
    K_GUARD_BEGIN
    m_bShown = show;
    m_strMessage = show ? KBasicString() : HeldString(18000);
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartTempPage::ShowData")
}

// While the icons are shown the message is drawn only with m_bError set. RefreshCartTempData and
// ClearData lower that flag but leave the text.
void KIBCartTempPage::SetErrorMsg(const KBasicString& text) {
    K_GUARD_BEGIN
    m_strMessage = text;
    m_bError = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartTempPage::SetErrorMsg")
}

void KIBCartTempPage::SetErrorMsg(uint32_t stringId) { K_GUARD_BEGIN SetErrorMsg(HeldString(stringId));  K_GUARD_END(u"KIBCartTempPage::SetErrorMsg") }

void KIBCartTempPage::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_pMoveBtn) m_pMoveBtn->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KIBCartTempPage::RefreshButtonState")
}

// A selection of -1 equals no icon index, so it releases all visible icons.
void KIBCartTempPage::RefreshSelectIcon() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kIcons; ++i) {
        KWindowBase* icon = m_apIcon[i];
        if (!icon || icon->IsHidden()) continue;
        if (s_pfnSetIconPressed) s_pfnSetIconPressed(icon, i == m_nSelected);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KIBCartTempPage::RefreshSelectIcon")
}

// The low 16 bits of the command are the event, the high 16 bits the sub command: 0x00020005 gives
// event 5 and sub 2. For kIconSubCommand the parameter is the icon's index. Returns 1 for what is
// handled here and passes the rest to the base class.
int KIBCartTempPage::OnCommand(uint32_t command, intptr_t parameter) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF, sub = command >> 16;
    if (event == eCmd_LClick && sub == 0) {
        if (m_nSelected < 0) return 1;
        if (m_pMoveBtn) m_pMoveBtn->SetButtonDefaultState(eButtonState_Disabled);
        // Nothing sent (no room, an unknown item): the button works again.
        if (!OnPutInBackPack(m_nSelected)) RefreshButtonState();
        return 1;
    }
    if (event == eCmd_LClick && sub == kIconSubCommand) {
        m_nSelected = int32_t(parameter);
        RefreshSelectIcon();
        return 1;
    }
    if (event == eCmd_LDBClick && sub == kIconSubCommand) {
        // At most one double click acts per kDoubleClickGap. An early one is stored, and a further
        // early one overwrites it, so one at most is waiting.
        if (m_dClickTimer >= kDoubleClickGap) {
            m_dClickTimer = 0.0;
            if (parameter >= 0) OnPutInBackPack(int32_t(parameter));
        } else {
            m_dwPendingCommand = command;
            m_nPendingParam = int32_t(parameter);
            m_bPending = 1;
        }
        return 1;
    }
    return KWindowBase::OnCommand(command, parameter);
    K_GUARD_END(u"KIBCartTempPage::OnCommand")
}

void KIBCartTempPage::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    m_dClickTimer += elapsed;
    if (m_dClickTimer >= kDoubleClickGap && m_bPending) {
        // The timer has reached the gap, so OnCommand takes its direct branch and cannot store the
        // same command again.
        OnCommand(m_dwPendingCommand, m_nPendingParam);
        m_dClickTimer = 0.0;
        m_bPending = 0;
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KIBCartTempPage::TickWindow")
}

// Returns 1 after handing the request to SendRecord and 0 when nothing was sent; OnCommand uses
// the 0 to enable the button again.
int KIBCartTempPage::OnPutInBackPack(int32_t index) {
    K_GUARD_BEGIN
    if (index < 0 || size_t(index) >= m_vecHeld.size()) return 0;
    const SIBCartTempData record = m_vecHeld[size_t(index)];
    SItemTableHooks::SItemMallLook look;
    if (!s_pfnRoomFor || !SItemTableHooks::MallLook(record.unItemID, look)) return 0;
    const int32_t room = s_pfnRoomFor(record.unItemID);
    // A negative room ends the call without a message, while 0 is a normal answer meaning that
    // nothing fits.
    if (room < 0) return 0;
    if (room < record.byCount) {
        int32_t missing = record.byCount - room;
        SetErrorMsg(19200);
        // With a known stack size the message counts stacks, rounded up: 250 pieces with room for
        // 30 lack 220, and stacks of 100 make (220 + 99) / 100 = 3. Otherwise it counts pieces.
        int32_t maxStack = 0;
        if (s_pfnStackOf && s_pfnStackOf(record.unItemID, maxStack) && maxStack > 0)
            missing = (missing + maxStack - 1) / maxStack;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18058, missing);
        return 0;
    }
    SIBPutInBackpackRequest request;
    request.unCartTempID = record.unCartTempID;
    request.SetSessionKey(CIBShopManager::Instance()->SessionKey);
    request.byIndex = uint8_t(index);
    request.byCount = record.byCount;
    request.unItemID = record.unItemID;
    SendRecord(eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_PutInBackpack, request);
    return 1;
    K_GUARD_END(u"KIBCartTempPage::OnPutInBackPack")
}

// Returns 0 when a tip was found and 1 when there is none. Start mode and direction are filled in
// either case.
int KIBCartTempPage::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                  int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_TipData.Clear();
    if (index < 0 || size_t(index) >= m_vecHeld.size() || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_vecHeld[size_t(index)].unItemID, compare);
    if (!tip) return 1;
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KIBCartTempPage::QueryTipData")
}

// Uses the same condition for the message as RenderWindow, so the two must change together.
void KIBCartTempPage::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if ((m_bShown && m_bError) || !m_bShown)
        if (!m_strMessage.IsEmpty()) out.PushBack(m_strMessage);
    K_GUARD_END(u"KIBCartTempPage::GetDrawnTexts")
}

void KIBCartTempPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KColor white{255, 255, 255, 255};
    // At (x, y): the back picture adds the window's own place to the
    // parent's origin it is given. Drawn into the window's cache once: the
    // live pass over the cache would cover the cached children.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    // The header and the message go into the dialog's cache with the back
    // picture: drawn again in the live pass over it, the translucent header
    // would blend twice. Every change of them sends a dirty notice.
    if (mode == 0 && m_bCached) {
        if (m_bShown) RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
        return;
    }
    HeldText(x + 75, y + 29, HeldString(18061), KColor{GetAlphaLevel(0), 0, 0, 0});
    if (m_bShown) {
        RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
        if (m_bError) HeldText(x + 78, y + 430, m_strMessage, white);
    } else {
        HeldText(x + 78, y + 430, m_strMessage, white);
    }
    K_GUARD_END(u"KIBCartTempPage::RenderWindow")
}

// Toggles the machine, so its tile and its back button can both call this.
void KIBCartTempPage::OnEnterFruitMachine(KIBFruitMachine* machine) {
    K_GUARD_BEGIN
    if (!machine) return;
    const bool newMall = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI);
    KOrvanIBShopDlg* window =
        KOrvanIBShopDlg::FindKind(newMall ? KOrvanIBShopDlg_CN::kKind : KOrvanIBShopDlg::kKind);
    auto* page = window ? dynamic_cast<KIBFruitMachinePage*>(window->m_pLuckyBarPage) : nullptr;
    // The doll's hit event looks up the machine through m_pCurrent, so it is set before a play can
    // start.
    if (page) page->m_pCurrent = machine;
    // Folding stops the doll without its end notice, so a prize still waiting is handed over
    // below. Folding also shows the board window, which is why ShowItemBoard(0) comes last.
    machine->RefreshShowPage(machine->m_bExpanded ? 0 : 1);
    if (machine->m_bExpanded) return;
    CIBShopManager* mall = CIBShopManager::Instance();
    if (newMall) {
        if (window) window->SetLuckyBarReady();
    } else if (window && !mall->bNoLuckyPrize) {
        if (KIBCartTempPage* held = dynamic_cast<KIBCartTempPage*>(window->m_pCartTempPage)) {
            held->UpdateCartTempData(mall->m_LuckyPrize);
            held->RefreshCartTempData();
        }
        // The end of the doll's motion tests this same flag, so the prize cannot be added twice.
        mall->bNoLuckyPrize = 1;
        window->RefreshShowPage(1, 1, 0);
        window->SetLuckyBarReady();
    }
    // The base mall with no prize waiting leaves the ready flag as it is: a
    // play still waiting for the server's answer keeps Start closed.
    machine->ShowItemBoard(0);
    K_GUARD_END(u"KIBCartTempPage::OnEnterFruitMachine")
}
