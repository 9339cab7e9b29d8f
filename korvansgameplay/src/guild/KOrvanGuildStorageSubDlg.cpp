// The guild storage floor windows: icons, the rent line and count, drag
// and drop, the sort and discard behind their hidden buttons, pulling a
// floor out of the storage window and putting it back, tips and drawing.
#include "guild/KOrvanGuildStorageSubDlg.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/KOrvanStorageWindowBase.h"
#include "items/KStorageSwitchButton2.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/DragKind.h"
#include "ui/EffectUIManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

// Runs the floor windows of the guild storage: m_wSubID is the page a window shows, and together
// with an icon number it gives a slot in the item area held by the guild manager. UpdateRentState
// stores the rent state and its text, and the drag handlers, Refusal and the drawing read that
// stored state, so they are as current as its last run. OnDrop sorts a drag through DropActionOf,
// checks it against the area and passes a request to the main dialog or the guild manager instead
// of editing the area here. The floor tab watches mouse moves so that a held drag can pull its
// floor out of the main dialog.
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlgBase, KOrvanStoragePageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg1, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg2, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg3, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildStorageSubDlg4, KOrvanGuildStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KGuildStorageSwitchButton2, KTabButton, 0)

void KOrvanGuildStorageSubDlgBase::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg1::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg2::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg3::class_PropertiesSetup() {}
void KOrvanGuildStorageSubDlg4::class_PropertiesSetup() {}
void KGuildStorageSwitchButton2::class_PropertiesSetup() {}

namespace GuildFloorDetail {

using Main = KOrvanGuildStorageMainDlg;
// Slots per floor. Icon numbers start again at 0 on each floor, so a slot in the whole area is
// m_wSubID * kSlots + icon: icon 3 on page 2 is slot 2 * kSlots + 3.
constexpr int32_t kSlots = Main::kPageSlots;
constexpr auto FloorDebug = &KOrvanStorageWindowBase::DebugLine;
constexpr auto FloorText = &KOrvanStorageWindowBase::StorageText;
constexpr auto FloorCursor = &KOrvanStorageWindowBase::StorageCursor;

// Gives null while the manager does not exist, so callers test one pointer instead of pairing
// Exists() with Instance().
CGuildManager* FloorGuild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

// The values are matched to SRules by position, so a field added or moved there changes what the
// values here mean.
constexpr KOrvanStoragePageBase::SRules kGuildFloorRules{
    u"KOrvanGuildStorageSubDlgBase", u"floor", Main::kPages, kSlots, Main::kSlots, Main::kDragGuildStorage,
    uint8_t(CItemManager::EIRA_GuildStorage), 2, true, false, false, true, false, true,
    // The item tip's argument names area type 2 (the storage's), as the
    // storage page windows' does; 5 is the guild storage's kind in the
    // item-extension request only.
    uint8_t(CItemManager::EIRA_Storage)};

}  // namespace GuildFloorDetail

using namespace GuildFloorDetail;

// ---- tables ------------------------------------------------------------------------------------

KOrvanGuildStorageSubDlgBase::EDropAction KOrvanGuildStorageSubDlgBase::DropActionOf(uint16_t dragKind, uint8_t mark) {
    // The kind decides first. For the two kinds a floor can take, a mark other than 0 turns the
    // drag into an ignored one. OnDrop returns 0 for a refused kind and 1 for an ignored one, and
    // an unknown kind is logged as well, so a new drag kind has to be listed here to stay out of
    // the log.
    switch (dragKind) {
        case Main::kDragPackItem: return mark == 0 ? eDrop_Deposit : eDrop_Ignored;
        case Main::kDragGuildStorage: return mark == 0 ? eDrop_Move : eDrop_Ignored;
        case 2: case 10: case 11: case 13: case 14: case 17: case 29: return eDrop_Refused;
        case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 15: case 16: case 18: case 21: return eDrop_Ignored;
        default: return eDrop_Unknown;
    }
}

// Builds the rent text for one floor. The result is false for a state outside the three handled
// ones, and text is then left untouched, which lets UpdateRentState keep its earlier line.
bool KOrvanGuildStorageSubDlgBase::RentLine(int32_t page, int32_t rentState, uint32_t hoursLeft, KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString number;
    // Pages count from 0 in the code and from 1 on screen, so page 0 reads as floor 1.
    number.sprintf(u"%d", page + 1);
    switch (rentState) {
        case Main::kRentNone:
            text = FloorText(2222);
            text += number;
            text += FloorText(2223);
            return true;
        case Main::kRentRunning: {
            text = FloorText(2225);
            // Whole days and the hours left over: 50 hours give 2 days and 2 hours, 48 give 2 days
            // and 0 hours, 5 give 0 days and 5 hours. A part that is 0 is left out of the text.
            const uint32_t days = hoursLeft / 24, hours = hoursLeft % 24;
            KBasicString value;
            if (days > 0) {
                value.sprintf(u"%u", days);
                text += value;
                text += FloorText(2226);
            }
            if (hours > 0) {
                value.sprintf(u"%u", hours);
                text += value;
                text += FloorText(2227);
            }
            // With no whole hour left both parts above were skipped, so this text stands in for
            // them and the line does not end after its opening words.
            if (days == 0 && hours == 0) text += FloorText(2228);
            return true;
        }
        case Main::kRentOverdue:
            text = FloorText(2224);
            text += number;
            text += FloorText(2223);
            return true;
        default: return false;
    }
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::RentLine")
}

// ---- construction and layout -------------------------------------------------------------------

KOrvanGuildStorageMainDlg* KOrvanGuildStorageSubDlgBase::MainDlg() {
    // Looks the dialog up by kind on each call instead of keeping a pointer, so the result follows
    // the window manager's present state. Callers have to expect null.
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuildStorageMainDlg>(KOrvanGuildStorageMainDlg::kKind);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::MainDlg")
}

// The area belongs to the guild manager and is fetched anew on each call. It is null without a
// manager, and may be null with one if no storage area is set.
CItemAreaMain* KOrvanGuildStorageSubDlgBase::Area() {
    K_GUARD_BEGIN
    CGuildManager* guild = FloorGuild();
    return guild ? guild->m_pGuildStorageArea : nullptr;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::Area")
}

// Reads the state stored by the last UpdateRentState and does not ask the rent manager again.
bool KOrvanGuildStorageSubDlgBase::IsOverdue() const { return m_eRentState == Main::kRentOverdue; }

// Null means that there is nothing to refuse. The text is given while the stored rent state is
// overdue.
const char16_t* KOrvanGuildStorageSubDlgBase::Refusal() const { K_GUARD_BEGIN return IsOverdue() ? u"Rent Overdue" : nullptr;  K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::Refusal") }

const KOrvanStoragePageBase::SRules& KOrvanGuildStorageSubDlgBase::Rules() const { return kGuildFloorRules; }

KOrvanStorageWindowBase* KOrvanGuildStorageSubDlgBase::Host() const { K_GUARD_BEGIN return MainDlg();  K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::Host") }

// The result tells whether a request went out. Without an area or a manager, or with no items
// saved in the area, nothing is sent and the result is false. The item count is that of the whole
// area, so an empty floor is still sent for sorting when another floor holds something.
bool KOrvanGuildStorageSubDlgBase::SendSort() {
    K_GUARD_BEGIN
    CItemAreaMain* area = Area();
    CGuildManager* guild = FloorGuild();
    if (!area || !guild || area->GetItemSaved() <= 0) return false;
    // The request carries the page as one byte, so the server is asked to sort this floor by its
    // number.
    guild->C2SSortStorageItem(uint8_t(m_wSubID));
    return true;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::SendSort")
}

// Asks for the item's full count to be discarded, not a part of it. Without a guild manager the
// call does nothing.
void KOrvanGuildStorageSubDlgBase::SendDrop(const CCompItemData& item, int32_t slot) {
    K_GUARD_BEGIN
    if (CGuildManager* guild = FloorGuild()) guild->C2SDropStorageItem(item.GetItemID(), slot, item.GetCount());
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::SendDrop")
}

void KOrvanGuildStorageSubDlgBase::Init() {
    K_GUARD_BEGIN
    KDialogBase::Init();
    // Null marks an icon or overlay that is not bound: IconUnderCursor reports it and DrawBoard
    // steps over it. Clearing them here keeps those checks meaningful before the layout has been
    // bound.
    m_pItemIcon.fill(nullptr);
    std::fill(std::begin(m_pForbidBoardChild), std::end(m_pForbidBoardChild), nullptr);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::Init")
}

void KOrvanGuildStorageSubDlgBase::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The base class binds the buttons and icons first, and the lines after it then adjust single
    // windows by position and visibility. Each of those is tested for null, so a layout that lacks
    // one still opens.
    BindButtonsAndIcons(kChildCount, 49, 84);
    auto child = [this](int32_t i) { return ChildAt(i); };
    if (m_pCloseButton) m_pCloseButton->MoveTo(454, 15, 0);
    m_pDecoration = child(kChildDecoration);
    if (m_pDecoration) m_pDecoration->MoveTo(33, 44, 0);
    // The layout hides the discard and sort buttons.
    if (m_pDropButton) m_pDropButton->ShowWindow(1, 0);
    if (m_pSortButton) m_pSortButton->ShowWindow(1, 0);
    m_pForbidBoard = child(kChildBoard);
    if (m_pForbidBoard) {
        KOrvanStorageWindowBase::SetBoardPicture(m_pForbidBoard, GetDialogKind());
        // Regions 4 and 5 have their own place for the board picture. In other regions the board
        // stays where the layout put it.
        const int32_t region = KOrvanStorageWindowBase::RegionNumber();
        if (region == 4) m_pForbidBoard->MoveTo(152, 253, 0);
        else if (region == 5) m_pForbidBoard->MoveTo(140, 250, 0);
    }
    // The three overlays are the children that directly follow the board in the layout, at
    // kChildBoard + 1 to kChildBoard + 3, so their order there must be kept.
    for (int32_t i = 0; i < 3; ++i) m_pForbidBoardChild[i] = child(kChildBoard + 1 + i);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::InitWindow")
}

// ---- refreshes ---------------------------------------------------------------------------------

void KOrvanGuildStorageSubDlgBase::UpdateRentState() {
    // Works in three steps: fetch the state, fetch the hours if the rent is running, then build
    // the text. The stored text is replaced at the end, so an early return leaves the previous
    // line standing, though m_eRentState may already hold the new state.
    K_GUARD_BEGIN
    if (m_wSubID >= Main::kPages) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() m_wSubID");
        return;
    }
    // Without a rent manager the floor counts as not rented, which is not overdue, so the overdue
    // checks do not block it.
    m_eRentState = CRentManager::Exists() ? CRentManager::Instance()->CheckGuildRentState(m_wSubID) : Main::kRentNone;
    uint32_t hours = 0;
    if (m_eRentState == Main::kRentRunning) {
        const SRentServiceRaw* record = nullptr;
        CGuildManager* guild = FloorGuild();
        // Three things can be missing here: the manager, a successful lookup (a result of 0), or
        // the record itself. All are tested before the end hour is read.
        if (!guild || guild->GetUnfixRaw_GuildRentService(m_wSubID, record) != 0 || !record) {
            FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() GetUnfixRaw_GuildRentService");
            return;
        }
        // An end already passed counts as no time left, never as a wrapped
        // count of hours.
        hours = Main::HoursLeft(record->dwEndHour, CRentManager::Instance()->GetNowPassedHours());
    }
    KBasicString line;
    if (!RentLine(m_wSubID, m_eRentState, hours, line)) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::UpdateRentState() m_eRentState");
        return;
    }
    m_strRentState = line;
    // Asks for a redraw, since both the rent line and its colour depend on what was just stored.
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::UpdateRentState")
}

// ---- drawing -----------------------------------------------------------------------------------

void KOrvanGuildStorageSubDlgBase::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    out.PushBack(m_strRentState);
    out.PushBack(m_strCount);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::GetDrawnTexts")
}

void KOrvanGuildStorageSubDlgBase::DrawTexts(const KPoint& abs) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const uint8_t alpha = GetAlphaLevel(0);
    // The rent line turns red while overdue and is white otherwise. Both colours take the window's
    // alpha, so the text fades together with the window.
    const KColor rent = IsOverdue() ? KColor{alpha, 255, 0, 0} : KColor{alpha, 255, 255, 255};
    const KColor white{alpha, 255, 255, 255};
    renderer->DrawText(abs.x + 41, abs.y + 397, m_strRentState.c_str(), &rent, 0, 0, 14);
    // The count is centred on x 432 by taking off half its width: a text 60 wide starts at 432 -
    // 30 = 402. The rent line is drawn from a fixed left edge at 41 instead.
    const int32_t width = int32_t(renderer->CalcTextWidth(m_strCount.c_str(), 14, 0));
    renderer->DrawText(abs.x + 432 - width / 2, abs.y + 397, m_strCount.c_str(), &white, 0, 0, 14);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::DrawTexts")
}

void KOrvanGuildStorageSubDlgBase::DrawBoard(const KPoint& abs) {
    K_GUARD_BEGIN
    if (!IsOverdue()) return;
    KColor white{255, 255, 255, 255};
    if (m_pForbidBoard) m_pForbidBoard->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    // Drawn at the window's origin, each overlay window's own place in the
    // window comes on top of it once (DrawCacheBackPic adds it).
    for (KWindowBase* child : m_pForbidBoardChild)
        if (child) child->DrawCacheBackPic(0, float(abs.x), float(abs.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::DrawBoard")
}

void KOrvanGuildStorageSubDlgBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    // The order sets what lies on top: the cached page, then the child windows with the item
    // icons, then the board. Drawn any earlier, the board would be covered by the icons.
    DrawPageCache(abs);
    RenderChilds(abs, mode);
    DrawBoard(abs);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::RenderWindow")
}

// ---- commands ----------------------------------------------------------------------------------

// ---- drag and drop -----------------------------------------------------------------------------

int32_t KOrvanGuildStorageSubDlgBase::IconUnderCursor(bool* missing) const {
    // Returns the first icon under the cursor, or -1. The search stops at the first icon that is
    // not bound, even if a later one lies under the cursor, and missing tells that case apart from
    // a cursor that is simply beside the icons.
    K_GUARD_BEGIN
    const KPoint cursor = FloorCursor();
    if (missing) *missing = false;
    for (int32_t i = 0; i < kIconCount; ++i) {
        KItemPicture* icon = m_pItemIcon[size_t(i)];
        if (!icon) {
            if (missing) *missing = true;
            return -1;
        }
        if (icon->MouseCursorInWindow(cursor.x, cursor.y)) return i;
    }
    return -1;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::IconUnderCursor")
}

// Answers 1 when the drag may dock on the icon under the cursor and fills dock with that icon's
// position, otherwise 0. Nothing is moved or sent here; OnDrop makes its own checks.
int KOrvanGuildStorageSubDlgBase::AskDragDock(SDragData* data, KPoint* dock) {
    K_GUARD_BEGIN
    if (!data) return 0;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragDock() SKIP. Rent Overdue");
        return 0;
    }
    const uint16_t kind = DragKindOf(*data);
    if (!(kind == Main::kDragPackItem && data->m_byShortcut == 0) && kind != Main::kDragGuildStorage) return 0;
    bool missing = false;
    const int32_t icon = IconUnderCursor(&missing);
    if (missing) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::AskDragDock() m_pItemIcon");
        return 0;
    }
    CItemAreaMain* area = Area();
    // The last floor may be only partly backed by slots: an icon whose slot number reaches
    // GetTotalSize() has no slot behind it and cannot be docked on. With a size of 100, slot 99 is
    // the last one accepted.
    if (icon < 0 || !area || int32_t(m_wSubID) * kSlots + icon >= area->GetTotalSize()) return 0;
    if (dock) *dock = m_pItemIcon[size_t(icon)]->GetWindowPos();
    return 1;
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::AskDragDock")
}

// The result is 0 only for a refused kind. Drags that were carried out, ignored or failed a check
// all return 1, so the result does not tell whether a request was sent.
int KOrvanGuildStorageSubDlgBase::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data) return 1;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() SKIP. Rent Overdue");
        return 1;
    }
    KOrvanGuildStorageMainDlg* main = MainDlg();
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    CItemAreaMain* area = Area();
    switch (DropActionOf(DragKindOf(*data), data->m_byShortcut)) {
        case eDrop_Deposit: {
            if (!main || !area || !player) return 1;
            // Called without the missing flag, so an unbound icon gives -1 just like a cursor
            // beside the icons, and the deposit then looks for a free slot.
            const int32_t icon = IconUnderCursor();
            int32_t target = -1;
            if (icon >= 0) {
                target = int32_t(m_wSubID) * kSlots + icon;
                if (target >= area->GetTotalSize()) {
                    FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() PIC NULL");
                    return 1;
                }
            } else {
                // A deposit dropped beside the icons goes to the first empty slot of this floor. A
                // page the area does not have gives -1 too and is handled like a full floor.
                const int32_t slot = m_wSubID < area->GetPageCount() ? area->GetFirstEmptyIndexByPage(m_wSubID) : -1;
                if (slot < 0) {
                    FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()STORAGE FULL");
                    return 1;
                }
                // GetFirstEmptyIndexByPage counts within the page, while the request needs a slot
                // of the whole area, as the icon branch above computes it.
                target = area->TransLocalIndex2Global(m_wSubID, slot);
            }
            CItemAreaMain* backpack = player.GetItemAreaMain();
            CCompItemData* item = nullptr;
            // The drag data may be older than the backpack, so the slot must still hold an item
            // before the request goes out. The item itself is not used further; the id and slot
            // come from the drag.
            if (!backpack || backpack->GetItemByIdx(data->m_wSlotIndex, item) != 0 || !item) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()2 GetItemByIdx");
                return 1;
            }
            main->SavePackItem2Storage(data->m_dwItemId, data->m_wSlotIndex, target);
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Move: {
            if (!main || !area) return 1;
            const int32_t icon = IconUnderCursor();
            // Unlike a deposit, a move needs an icon as its target. Dropped beside the icons, the
            // item stays where it is.
            if (icon < 0) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()2 PIC NULL");
                return 1;
            }
            const int32_t target = int32_t(m_wSubID) * kSlots + icon;
            CCompItemData* item = nullptr;
            // A drop on the item's own slot, or on an icon without a slot behind it, ends quietly
            // with no request.
            if (target >= area->GetTotalSize() || target == data->m_wSlotIndex) return 1;
            // The source index is checked against the size before it is used for the lookup, and
            // the lookup must match both id and slot. A slot that has since received another item
            // therefore does not get moved by mistake.
            if (data->m_wSlotIndex >= area->GetTotalSize() ||
                area->GetItemByIDIndex(data->m_dwItemId, data->m_wSlotIndex, item) != 0 || !item) {
                FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop() GetItemByIdx");
                return 1;
            }
            // The count comes from the item found in the area, not from the drag, so the whole
            // present stack is moved.
            if (CGuildManager* guild = FloorGuild())
                guild->C2SMoveStorageItem(data->m_dwItemId, data->m_wSlotIndex, target, item->GetCount());
            if (windows) windows->MoveToTop(main);
            return 1;
        }
        case eDrop_Refused: return 0;
        case eDrop_Ignored: return 1;
        case eDrop_Unknown:
        default: FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::OnDrop()TYPE"); return 1;
    }
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnDrop")
}

void KOrvanGuildStorageSubDlgBase::OnDropped(SDragData* data, const KPoint& point, int32_t, int32_t cancelled) {
    K_GUARD_BEGIN
    if (!data || cancelled) return;
    if (IsOverdue()) {
        FloorDebug(u"Debug: KOrvanGuildStorageSubDlgBase::KOrvanGuildStorageMainDlg::OnDropped() SKIP. Rent Overdue");
        return;
    }
    // Taking the item away is the target window's business.
    MouseCursorInWindow(point.x, point.y);
    K_GUARD_END(u"KOrvanGuildStorageSubDlgBase::OnDropped")
}

// ---- tips --------------------------------------------------------------------------------------

// ---- the floor tab -----------------------------------------------------------------------------

int KGuildStorageSwitchButton2::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    return KTabButton::XMLSetProperties(element);
    K_GUARD_END(u"KGuildStorageSwitchButton2::XMLSetProperties")
}

int KGuildStorageSwitchButton2::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int result = KTabButton::OnMouseMove(origin, cursor, dx, dy);
    KOrvanGuildStorageMainDlg* main = KOrvanGuildStorageSubDlgBase::MainDlg();
    if (!main) return result;
    // The left button held now (the live button state), not merely the last
    // button pressed, which stays after it is let go.
    if (!CInputManager::Exists() || !(CInputManager::Instance()->m_byInputState & 0x01)) return result;
    // The tab's own page number selects the floor window, and the same number tells PullOutPage
    // below whether that floor still sits inside the main dialog.
    KOrvanGuildStorageSubDlgBase* page = KOrvanGuildStorageMainDlg::GetItemSubDlg(GetPage());
    if (!page) return result;
    KStorageSwitchButton2::PullOutPage(page, cursor, main->IsInsidePage(GetPage()) != 0, main->GetInsideBoardCount());
    return result;
    K_GUARD_END(u"KGuildStorageSwitchButton2::OnMouseMove")
}
