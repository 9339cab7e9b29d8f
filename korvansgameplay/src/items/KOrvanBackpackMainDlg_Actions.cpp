// KOrvanBackpackMainDlg: what the window does with one backpack item (global
// index g): the double click, the shortcut bar's use, use and its checks,
// the hand-overs to the windows that work on items, repair, store, sell,
// destroy, split, crystallize, the empty experience key, the keypad item
// function, the click report and the use effect over a slot.
//
// No handler changes the backpack: each sends a request, opens one of the
// player's confirmation boxes, or passes the item to the window that owns
// the action. A window that does not exist ends a hand-over silently; a
// slot without an item ends it with a log line.
#include "base/DeityKeyWindowHooks.h"
#include "base/PetBotHooks.h"
#include "items/KOrvanCrystalizeDlg.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "items/KOrvanEquipLowerLevDlg.h"
#include "items/KOrvanGrowWeaponDlg.h"
#include "items/KOrvanRepairDlg.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/KOrvanSiegeManufactDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include <cstring>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/KOrvanStorageWindowBase.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "particles/EmitterManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "base/NpcShopHooks.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvanCalculateDlg.h"
#include "items/KOrvanInputItemBaseDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"

namespace BackpackActions {

// Goes out with each ActLog line, so the missing-slot notes of this window share one log category.
constexpr int kLogCategory = 13;

// Dialog kinds of the windows that decide what a double click does.
enum : uint16_t {
    // The values are keys for the window manager's lookup. Several kinds stand for the same job in
    // different setups, so code reaches the repair, merge, punch and lower-level windows through
    // ActRepairKind, ActMergeKind, ActPunchKind and ActLowerLevKind instead of naming one
    // constant.
    kDeityKeyFeed = 266,
    kLifeSkillInput = 272,
    kItemMergeOld = 769,
    kRepair = 770,
    kItemManufact = 773,
    kCrystalize = 774,
    kItemMount = 800,
    kItemPunch = 801,
    kItemDismount = 803,
    kEquipIdentify = 804,
    kEquipLowerLev = 806,
    kGrowWeapon = 807,
    kSiegeManufact = 808,
    kGrowWeaponRestore = 812,
    kItemMergeNew = 815,
    kEquipLowerLevExtend = 816,
    kItemPunchExtend = 817,
    kRepairExtend = 818,
    kItemMergeExtendNew = 819,
    kStallSetup = 1280,
    kPlayerTrade = 1282,
    kPortableTrade = 1290,
};

// Compared with the player's m_nPlayerStateId while the stall window is shown. In this state a
// double click or a shortcut uses the item instead of offering it for sale.
constexpr int32_t kStateStall = 11;
constexpr int32_t kStatePreStall = 16;
// The last class that is worn. ActUseItem sends class 116 as an equip request and class 117 as an
// item use, and OnGuildTip44Real treats everything up to 116 as known.
constexpr uint16_t kEquipClassLast = 116;
constexpr int32_t kNoItem = -1;

// Gives null while no window manager exists, so callers test the result before going on.
KWindowManager* ActWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// A window found here may be hidden. Code that needs it on screen asks ActShown instead.
KDialogBase* ActDialog(uint16_t kind) {
    KWindowManager* windows = ActWindows();
    return windows ? windows->GetDialog(kind) : nullptr;
}

// The window of a kind as its class (a window of another class logs once).
template <class T>
T* ActFind(uint16_t kind) {
    // Lookup by kind and class in one step: the caller gets a typed pointer or null, and needs no
    // cast of its own.
    KWindowManager* windows = ActWindows();
    return windows ? windows->FindDialog<T>(kind) : nullptr;
}

// A hidden window counts as not shown, so a window that was closed but still exists does not catch
// the double click.
bool ActShown(uint16_t kind) {
    KDialogBase* dialog = ActDialog(kind);
    return dialog && !dialog->IsHidden();
}


// The double-click test and the hand-over both call this, which keeps them on the same window.
// Using a constant in one of the two places would test one repair window and pass the item to
// another.
uint16_t ActRepairKind() { return KSystemConfig::IsEnglishRegionLoaded() ? kRepairExtend : kRepair; }
uint16_t ActMergeKind() {
    // The switch is asked before the region: with it off the old merge window is used everywhere,
    // also in the English region. With it on, the region picks between 819 and 815.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMERGESYSTEM)) return kItemMergeOld;
    return KSystemConfig::IsEnglishRegionLoaded() ? kItemMergeExtendNew : kItemMergeNew;
}
uint16_t ActPunchKind() { return KSystemConfig::IsEnglishRegionLoaded() ? kItemPunchExtend : kItemPunch; }
uint16_t ActLowerLevKind() { return KSystemConfig::IsEnglishRegionLoaded() ? kEquipLowerLevExtend : kEquipLowerLev; }

// The slot's item record, or null for a missing slot.
CCompItemData* ActItem(int32_t g) {
    // Null covers three cases alike: no backpack area, an index that holds no item, and a lookup
    // that fails. Callers that must report the missing slot log it themselves.
    CItemAreaMain* area = BackpackPages::MainBackpack();
    CCompItemData* item = nullptr;
    if (!area || area->GetItemByIdx(g, item) != CItemAreaMain::kFound) return nullptr;
    return item;
}

const SITEMATTR* ActAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    // GetItemData answers 0 for success. A non-null result also proves that the item manager
    // exists, which OnRepairEquip4Real relies on when it calls Instance() without asking first.
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// The format must hold exactly one integer placeholder, since one value is passed. It is mostly
// the slot index, but OnRepairEquip4Real also passes an item id.
void ActLog(int32_t level, const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, value);
}

void ActMessage(uint32_t id) { BackpackPages::ShowMessage(id); }

// The item is up for sale in the player's stall.
bool ActInStallGoods(const KPlayerBase* player, uint32_t itemId) {
    // The test goes by item id and not by slot, so two stacks of the same id get the same answer.
    // Without a player the answer is no.
    return player && player->IsItemInStall(itemId);
}

// Classes whose use skips the player-state check (503 too while stalling).
bool ActSkipsStateCheck(uint16_t classify, bool stalling) {
    // Class 503 depends on the caller: ActUseItem passes its own stalling flag, while
    // CheckUsingItem4Real passes false and so always runs the state check for it.
    switch (classify) {
        case 212: case 213: case 214: case 225: case 226: return true;
        case 503: return stalling;
        default: return false;
    }
}

// The shortcut bar moves its links to the item onto another stack of it.
void ActMoveShortcutLinks(uint32_t itemId, int32_t g) {
    // Needs the id as well as the index, so callers read the item before they get here. The index
    // travels as one byte: 8 pages of 20 slots end at 159 and fit.
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer)
        player->GetPlayerShortcut()->OutOfDragItemInPack(itemId, uint8_t(g));
}

// A plain message box (type 2) with a string's text.
void ActPlainBox(uint32_t textId) {
    KWindowManager* windows = ActWindows();
    if (!windows) return;
    // The text is fetched into a local first because the box takes its address.
    const KBasicString text = BackpackPages::StringText(int32_t(textId));
    windows->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// A hand-over to a window that works on items: the window's kind, the log
// level and text for a missing slot, and the window's operation (a seam
// until that window is built).
struct SHandOver {
    // Holds just what a missing slot needs. The window's kind and its operation are separate
    // arguments of ActHandOver. The text must contain one %d for the slot index.
    int32_t nLevel;
    const char16_t* pszMissing;
};

}  // namespace BackpackActions


// ---- double click and the shortcut bar ----

void KOrvanBackpackMainDlg::OnDBClickItem4Real(int32_t g) {
    // A chain of tests in which the first shown window takes the item and the rest are not asked.
    // The order is therefore the priority: with both the storage and the shop open, the item is
    // stored and not sold. Plain use comes last, when no window has claimed the click. Each branch
    // gets the global index g, not the slot within a page.
    K_GUARD_BEGIN
    if (BackpackActions::ActShown(kStorageKind)) return OnSaveItem2Storage4Real(g);
    if (BackpackActions::ActShown(kGuildStorageKind)) return OnSaveItem2GuildStorage4Real(g);
    if (BackpackActions::ActShown(kShopKind)) return OnSell2Npc4Real(g);
    // The kind is asked anew on each click, and again inside the called handler, so both follow
    // the same region and switch settings.
    if (BackpackActions::ActShown(BackpackActions::ActRepairKind())) return OnRepairEquip4Real(g);
    if (BackpackActions::ActShown(BackpackActions::ActMergeKind())) return OnItemMerge4Real(g);
    if (BackpackActions::ActShown(BackpackActions::ActPunchKind())) return OnItemPunch4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kItemMount)) return OnItemMount4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kItemDismount)) return OnItemDismount4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kItemManufact)) return OnItemManufact4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kEquipIdentify)) return OnEquipIdentify4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kSiegeManufact)) return OnSiegeItemManufact4Real(g);
    // While the stall window is shown the click ends here in every case. A player in the stall
    // state uses the item unless it is on offer; in any other state the item is dropped on the
    // stall window to be set up for sale.
    if (BackpackActions::ActShown(BackpackActions::kStallSetup)) {
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        if (player && player->m_nPlayerStateId == BackpackActions::kStateStall) {
            CCompItemData* item = BackpackActions::ActItem(g);
            if (!item) return;
            // An item on offer must not be used up under the buyers, so it gets a message instead
            // of a use request.
            if (BackpackActions::ActInStallGoods(player, item->GetItemID())) BackpackActions::ActMessage(kStallGoodsMessage);
            else OnUsingItemInStall4Real(g);
        } else {
            OnStallDBClick4Real(g);
        }
        return;
    }
    if (BackpackActions::ActShown(BackpackActions::kPortableTrade)) return OnPortableTradeDBClick4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kCrystalize)) return OnCrystalizeItemDlg4Real(g);
    // During a trade a double click does nothing. Without this line it would run on to the last
    // step and use the item.
    if (BackpackActions::ActShown(BackpackActions::kPlayerTrade)) return;
    // The one early window that may decline. A non-zero answer ends the click; with 0 the item
    // goes on to the tests below and may end up being used.
    if (BackpackActions::ActShown(BackpackActions::kDeityKeyFeed)) {
        CCompItemData* item = BackpackActions::ActItem(g);
        if (!item) {
            BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::OnCommand() eDialog_DeityKeyMainDlg");
            return;
        }
        // The feeding window's answer decides whether it took the item.
        if (SDeityKeyWindowHooks::FeedOnDropped(item->GetItemID(), uint8_t(g)) != 0) return;
    }
    if (BackpackActions::ActShown(BackpackActions::kLifeSkillInput)) {
        // Only an item of the page shown inside this window qualifies: the
        // drag record is asked of this window's own grid with the icon index
        // as the click carried it (outside 0-19 for a detached page's item,
        // refused quietly: the double click goes on below).
        SDragData record;
        // Sets the flag for the length of one block and clears it in the destructor, so it cannot
        // stay set when the block is left early or by an exception.
        struct SHandOverScope {
            bool& flag;
            explicit SHandOverScope(bool& f) : flag(f) { flag = true; }
            ~SHandOverScope() { flag = false; }
        };
        int filled = 0;
        {
            // The inner block matters: the flag has to be down again before the record is handed
            // on, so that it covers the AskDragData call and nothing after it.
            const SHandOverScope scope(m_bDragHandOver);
            // Turns the global index into one on the page shown here. With g = 45 and page 2 shown
            // it is 45 - 40 = 5, a valid slot. With page 1 shown it is 25, outside 0-19, and no
            // record is filled.
            filled = AskDragData(g - kSlotsPerPage * m_nSwitchPage, &record);
        }
        if (filled) {
            // If the window is not of the expected class, the filled record is dropped and the
            // click goes on to the remaining tests.
            if (auto* input = BackpackActions::ActFind<KOrvanInputItemBaseDlg>(BackpackActions::kLifeSkillInput)) {
                input->OnItemDockByDBCLick(&record);
                return;
            }
        }
    }
    if (BackpackActions::ActShown(BackpackActions::ActLowerLevKind())) return OnEquipLowerLev4Real(g);
    if (BackpackActions::ActShown(BackpackActions::kGrowWeapon)) return OnSelectGWUpgradeItem(g);
    if (BackpackActions::ActShown(BackpackActions::kGrowWeaponRestore)) return OnSelectGWDogradeItem(g);
    // Reached when no window took the item, including the two cases above that may decline.
    OnUsingItem4Real(g);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnDBClickItem4Real")
}

// The shortcut bar ignores the other item windows and looks at the stall window alone. It also
// differs from the double click when that window is shown outside the stall state: nothing happens
// here, while the double click would offer the item for sale.
void KOrvanBackpackMainDlg::OnUseLinkItem4Real(int32_t g) {
    K_GUARD_BEGIN
    if (!BackpackActions::ActShown(BackpackActions::kStallSetup)) return OnUsingItem4Real(g);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player || player->m_nPlayerStateId != BackpackActions::kStateStall) return;
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) return;
    // Same rule as in the double click: an item on offer is refused with a message, any other goes
    // through the stalling form of use.
    if (BackpackActions::ActInStallGoods(player, item->GetItemID())) BackpackActions::ActMessage(kStallGoodsMessage);
    else OnUsingItemInStall4Real(g);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnUseLinkItem4Real")
}

// ---- use ----

namespace BackpackActions {

// The use steps; stalling runs the block, select-mode and page tests first
// and lets class 503 skip the player-state check.
void ActUseItem(KOrvanBackpackMainDlg* window, int32_t g, bool stalling) {
    // Each step either returns or lets the next one run, and the request goes out only at the end.
    // The order decides which message the player sees when several reasons apply, so moving a step
    // changes what is shown.
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CItemAreaMain* area = BackpackPages::MainBackpack();
    if (!player || !area) return;
    // Written as a lambda because the same three tests run at one of two places below, depending
    // on stalling. True means the use is over and any message has been shown.
    auto blockedOrPaged = [&]() -> bool {
        if (BackpackPages::NonStateBlocked()) {
            // Both forms show the same texts.
            BackpackPages::DebugText(u"Debug: OnUsingItem4Real() NonStateBlock");
            return true;
        }
        // Ends without a message: in this mode a click picks an item as a target, so it must not
        // also use it.
        if (KOrvansWindowManager::IsMouseSelectItemMode()) return true;
        // Works on the page, not the slot: index 45 is on page 2, and if that page is closed to
        // the player all of its 20 slots are refused.
        if (BackpackPages::PackForbidden(g / KOrvanBackpackMainDlg::kSlotsPerPage)) {
            BackpackActions::ActMessage(KOrvanBackpackMainDlg::kForbiddenPageMessage);
            // When stalling, this runs before the slot has been checked, so the item may be
            // missing. The message is then shown without touching the shortcut links.
            if (CCompItemData* item = BackpackActions::ActItem(g)) BackpackActions::ActMoveShortcutLinks(item->GetItemID(), g);
            return true;
        }
        return false;
    };
    // When stalling, a blocked player or a forbidden page is reported before the index and the
    // item are looked at.
    if (stalling && blockedOrPaged()) return;
    // Only the upper bound is a step of its own: a negative index holds no
    // item and ends at the slot step with its note.
    if (g >= area->GetTotalSize()) {
        BackpackPages::DebugText(u"Debug: OnUsingItem4Real() nRealIndex ERROR");
        return;
    }
    SPLAYERITEM head;
    if (area->GetItemByIdx_ITEM(g, head) != CItemAreaMain::kFound) {
        BackpackPages::DebugText(u"Debug: OnUsingItem4Real() NotFound ERROR");
        return;
    }
    // The class that steers the rest comes from the item's attribute record. Without a record the
    // use ends silently.
    const SITEMATTR* attr = BackpackActions::ActAttr(head.GetItemID());
    if (!attr) return;
    // The class is tested first, so for the classes that skip the check the player's state is not
    // asked and no refusal can be shown.
    if (!BackpackActions::ActSkipsStateCheck(attr->wClassify, stalling) &&
        !player->CheckIsLegalCommand(KOrvanBackpackMainDlg::kCommandUseItem)) {
        // The switch chooses between a message built from the player's state and the one fixed
        // text. The use ends either way.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWMOREGAMEMESSAGE))
            player->ShowCommonLegalCommandMsg(KOrvanBackpackMainDlg::kNoUseLegalText);
        else
            BackpackActions::ActMessage(KOrvanBackpackMainDlg::kNoUseMessage);
        return;
    }
    // Outside a stall these tests come after the state check. A player who may not use items in
    // this state, and whose page is also forbidden, is told about the state alone.
    if (!stalling && blockedOrPaged()) return;
    // The selection is cleared before the request goes out, since the slot may be empty
    // afterwards. An open split question also reads this index, and -1 makes UpdateCutItemCount
    // drop its answer.
    window->m_nSelectRealIndex = -1;
    window->SetSelectRealIndex();
    window->SetDropBtnState(KOrvanBackpackMainDlg::kBtnDisabled);
    // Two different requests: class 117 and above is used from its slot, class 116 and below is
    // put on.
    if (attr->wClassify > BackpackActions::kEquipClassLast) {
        player->SetUseItemPackage(g);
    } else {
        // The equip request; the position follows from the item.
        player->SetUseEquipPackage(g, KPlayerBase::kNoEquipPos);
    }
}

}  // namespace BackpackActions

void KOrvanBackpackMainDlg::OnUsingItem4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActUseItem(this, g, false);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnUsingItem4Real")
}

void KOrvanBackpackMainDlg::OnUsingItemInStall4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActUseItem(this, g, true);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnUsingItemInStall4Real")
}

// Answers 0 for usable and -1 for not, and sends no use request. It is not a pure question though:
// on a forbidden page it shows the message and moves the shortcut links, so calling it repeatedly
// repeats both. The other refusals are silent.
int32_t KOrvanBackpackMainDlg::CheckUsingItem4Real(int32_t g) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CItemAreaMain* area = BackpackPages::MainBackpack();
    // Unlike ActUseItem this refuses a negative index at once, before the area is asked.
    if (!player || !area || g < 0 || g >= area->GetTotalSize()) return -1;
    SPLAYERITEM head;
    if (area->GetItemByIdx_ITEM(g, head) != CItemAreaMain::kFound) return -1;
    const SITEMATTR* attr = BackpackActions::ActAttr(head.GetItemID());
    if (!attr) return -1;
    if (!BackpackActions::ActSkipsStateCheck(attr->wClassify, false) && !player->CheckIsLegalCommand(kCommandUseItem)) return -1;
    if (BackpackPages::NonStateBlocked() || KOrvansWindowManager::IsMouseSelectItemMode()) return -1;
    if (BackpackPages::PackForbidden(g / kSlotsPerPage)) {
        BackpackActions::ActMessage(kForbiddenPageMessage);
        BackpackActions::ActMoveShortcutLinks(head.GetItemID(), g);
        return -1;
    }
    // These item functions depend on a skill's cool-down, but only while the player has a pet bot.
    // Without one the skill is not looked up and the item counts as usable.
    if (attr->byFunction == 60 || attr->byFunction == 61 || attr->byFunction == 82) {
        if (SPetBotHooks::HasPetBot()) {
            // A skill item whose skill has no record cannot show a cool-down:
            // it is not usable either.
            const SSkillAttr* skill =
                CSkillManager::Exists()
                    ? CSkillManager::Instance()->GetSkillData(uint16_t(attr->GetArgument(0)), uint8_t(attr->GetArgument(1)))
                    : nullptr;
            if (!skill) return -1;
            // The cool-down is looked up by the skill's cool-down id, so skills with the same id
            // block each other's items.
            if (SPetBotHooks::CoolDownRunning(skill->wCoolDownID)) return -1;
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::CheckUsingItem4Real")
}

// ---- store and sell ----

void KOrvanBackpackMainDlg::OnSaveItem2Storage4Real(int32_t g) {
    // Passes the item id along with the slot. A missing item or window ends it without a log line,
    // unlike the hand-overs further down.
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) return;
    auto* storage = BackpackActions::ActFind<KOrvanStorageMainDlg>(kStorageKind);
    if (storage) storage->SavePackItem2Storage(item->GetItemID(), uint16_t(g), 0xFFFF);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSaveItem2Storage4Real")
}

void KOrvanBackpackMainDlg::OnSaveItem2GuildStorage4Real(int32_t g) {
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) return;
    // Looked up as the storage base class, which is all this needs: the window itself does the
    // rest with the id and the index.
    if (auto* guild = BackpackActions::ActFind<KOrvanStorageWindowBase>(kGuildStorageKind))
        guild->PutFromBackpack(item->GetItemID(), g);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSaveItem2GuildStorage4Real")
}

void KOrvanBackpackMainDlg::OnSell2Npc4Real(int32_t g) {
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) return;
    // Asks whether the shop window exists, not whether it is shown. On a double click
    // OnDBClickItem4Real has already tested that.
    if (BackpackActions::ActDialog(kShopKind)) SNpcShopHooks::SellItem(item->GetItemID(), uint8_t(g));
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSell2Npc4Real")
}

// ---- hand-overs to the windows that work on items ----

namespace BackpackActions {

// The common steps: the slot's head (a missing slot logs), then the window
// of that kind, whose operation takes the head and the index.
template <class Operation>
void ActHandOver(int32_t g, const BackpackActions::SHandOver& form, uint16_t kind, Operation operation) {
    // The slot is checked before the window, so an empty slot is logged even when the window does
    // not exist. The operation gets a local copy of the item's head, which is gone when this
    // returns: a window that needs it longer has to copy it.
    CItemAreaMain* area = BackpackPages::MainBackpack();
    SPLAYERITEM head;
    if (!area || area->GetItemByIdx_ITEM(g, head) != CItemAreaMain::kFound) {
        BackpackActions::ActLog(form.nLevel, form.pszMissing, g);
        return;
    }
    // The operation receives the base type and must cast it. A window of another class then fails
    // the cast and the item is quietly left alone.
    if (KDialogBase* window = BackpackActions::ActDialog(kind)) operation(window, head);
}

}  // namespace BackpackActions

void KOrvanBackpackMainDlg::OnItemMerge4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_NOTICE, u"OnItemMerge4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"}, BackpackActions::ActMergeKind(),
             [g](KDialogBase* window, const SPLAYERITEM& head) {
                 // ActMergeKind can name the old window or one of the newer ones, so the class is
                 // tried at run time, the newer base first. The old window's class is tried only
                 // when that fails.
                 if (auto* fresh = dynamic_cast<KOrvanItemMergeVirClass*>(window))
                     fresh->OnItemMergeByItemDlg(head, g);
                 else if (auto* merge = dynamic_cast<KOrvanItemMergeDlg*>(window))
                     merge->OnItemMergeByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemMerge4Real")
}

void KOrvanBackpackMainDlg::OnItemPunch4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_NOTICE, u"OnItemPunch4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"}, BackpackActions::ActPunchKind(),
             [g](KDialogBase* window, const SPLAYERITEM& head) {
                 // Both punch kinds share this base class, so one cast serves either region.
                 if (auto* punch = dynamic_cast<KOrvanItemPunchHoleVirClass*>(window)) punch->OnItemMergeByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemPunch4Real")
}

void KOrvanBackpackMainDlg::OnItemMount4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_NOTICE, u"OnItemMount4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"}, BackpackActions::kItemMount,
             [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* mount = dynamic_cast<KOrvanItemMountDlg*>(window)) mount->OnItemMergeByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemMount4Real")
}

void KOrvanBackpackMainDlg::OnItemDismount4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_NOTICE, u"OnItemDismount4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kItemDismount, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* dismount = dynamic_cast<KOrvanItemDismountDlg*>(window)) dismount->OnItemDismountByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemDismount4Real")
}

void KOrvanBackpackMainDlg::OnItemManufact4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_ERROR, u"OnItemManufact4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kItemManufact, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* manufact = dynamic_cast<KOrvanItemManufactDlg*>(window)) manufact->ItemManufactByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemManufact4Real")
}

void KOrvanBackpackMainDlg::OnEquipIdentify4Real(int32_t g) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) return;
    BackpackActions::ActHandOver(g, {LOG_ERROR, u"OnEquipIdentify4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kEquipIdentify, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* identify = dynamic_cast<KOrvanEquipIdentifyDlg*>(window)) identify->OnEquipIdentifyByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnEquipIdentify4Real")
}

void KOrvanBackpackMainDlg::OnSiegeItemManufact4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_ERROR, u"OnSiegeItemManufact4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kSiegeManufact, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* siege = dynamic_cast<KOrvanSiegeManufactDlg*>(window)) siege->ItemManufactByItemDlg(head, g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSiegeItemManufact4Real")
}

void KOrvanBackpackMainDlg::OnEquipLowerLev4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_NOTICE, u"OnEquipLowerLev4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::ActLowerLevKind(), [g](KDialogBase* window, const SPLAYERITEM& head) {
                 // This window takes the item id, not the whole head, but the slot is still
                 // checked and logged the same way.
                 if (auto* lower = dynamic_cast<KOrvanEquipLowerLevVirClass*>(window))
                     lower->OnEquipLowerLevByItemDlg(head.GetItemID(), g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnEquipLowerLev4Real")
}

void KOrvanBackpackMainDlg::OnSelectGWUpgradeItem(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_ERROR, u"OnSelectGWUpgradeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kGrowWeapon, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 // The upgrade and restore windows differ in kind and class but are fed alike,
                 // with the item id and the global index.
                 if (auto* grow = dynamic_cast<KOrvanGrowWeaponDlg*>(window)) grow->GWUpgradeByItemDlg(head.GetItemID(), g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectGWUpgradeItem")
}

void KOrvanBackpackMainDlg::OnSelectGWDogradeItem(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActHandOver(g, {LOG_ERROR, u"OnSelectGWDogradeItem()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n"},
             BackpackActions::kGrowWeaponRestore, [g](KDialogBase* window, const SPLAYERITEM& head) {
                 if (auto* restore = dynamic_cast<KOrvanGrowWeaponRestoreDlg*>(window))
                     restore->GWDowngradeByItemDlg(head.GetItemID(), g);
             });
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSelectGWDogradeItem")
}

void KOrvanBackpackMainDlg::OnCrystalizeItemDlg4Real(int32_t g) {
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    // Does not go through ActHandOver, so an empty slot ends it without a log line.
    if (!item || !BackpackActions::ActDialog(BackpackActions::kCrystalize)) return;
    KWindowManager* windows = BackpackActions::ActWindows();
    if (auto* window = windows ? windows->FindDialog<KOrvanCrystalizeDlg>(KOrvanCrystalizeDlg::kKind) : nullptr)
        window->OnCrystalizeByItemDlg(item->GetItemID(), g);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCrystalizeItemDlg4Real")
}

// ---- repair ----

void KOrvanBackpackMainDlg::OnRepairEquip4Real(int32_t g) {
    K_GUARD_BEGIN
    CItemAreaMain* area = BackpackPages::MainBackpack();
    SPLAYERITEM head;
    if (!area || area->GetItemByIdx_ITEM(g, head) != CItemAreaMain::kFound) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnRepairEquip4Real()   CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", g);
        return;
    }
    const SITEMATTR* attr = BackpackActions::ActAttr(head.GetItemID());
    if (!attr) {
        // The value logged here is the item id, because the slot was fine and it is the attribute
        // record that could not be found.
        BackpackActions::ActLog(LOG_ERROR, u"OnRepairEquip4Real() GetItemData Fail!! ID=%d\n", int32_t(head.GetItemID()));
        return;
    }
    // The answer 200 marks an item that needs no repair. The player is told so by name and the
    // repair window is not touched.
    if (CItemManager::Instance()->IsNoConsumeEquip(attr) == 200) {
        // The text of 19264 with the item's name, as a system line.
        if (CStringInfoManager::Exists()) {
            CStringInfoManager* strings = CStringInfoManager::Instance();
            KBasicString format;
            strings->GetStringInfoData(kNoRepairNeededText, format);
            strings->ShowGameMessage(format.c_str(), attr->strItemName);
        }
        return;
    }
    // The first test asks for the window of the current region and the second for its repair
    // interface. The window gets the index alone and has to read the item itself.
    if (BackpackActions::ActDialog(BackpackActions::ActRepairKind()))
        if (KOrvanRepairVirClass* repair = FindRepairDlg()) repair->RepairEquipByItemDlg(g);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnRepairEquip4Real")
}

// ---- stall setup and portable trade: a double click as a drop ----

namespace BackpackActions {

void ActDropOnto(KOrvanBackpackMainDlg* window, int32_t g, uint16_t targetKind, const char16_t* ownText,
              const char16_t* pageText) {
    // Imitates a drag: it asks the icon's window for a drag record and drops that record on the
    // target, so a double click takes the same path as a real drop.
    KDialogBase* target = BackpackActions::ActDialog(targetKind);
    if (!target) return;
    // A negative index names no icon: the page window or the icon ask
    // refuses it with its note, as any index without an item.
    const int32_t page = g / KOrvanBackpackMainDlg::kSlotsPerPage;
    // Index 45 gives page 2 and slot 5. For -1, division rounds toward zero, giving page 0 and
    // slot -1, which the icon ask then refuses.
    const int32_t slot = g % KOrvanBackpackMainDlg::kSlotsPerPage;
    // Pages run from 0 to 7, so index 160 and above ends here without a note.
    if (page > 7) return;
    SDragData record;
    KDialogBase* pageWindow = window->GetItemSubDlg(page);
    if (!pageWindow) return;
    // The page shown in this window has its icons here, while another page's icons belong to its
    // own window. Asking the wrong one would not find the icon under that slot.
    const bool own = page == window->GetCurrentPage();
    const int filled = own ? window->AskDragData(slot, &record) : pageWindow->AskDragData(slot, &record);
    if (!filled) {
        BackpackPages::DebugText(own ? ownText : pageText);
        return;
    }
    // The record lives on this function's stack, so it is valid for the length of the OnDrop call.
    target->OnDrop(&record);
}

}  // namespace BackpackActions

void KOrvanBackpackMainDlg::OnStallDBClick4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActDropOnto(this, g, BackpackActions::kStallSetup, u"KOrvanBackpackMainDlg::OnStallDBClick4Real()1 AskDragData",
             u"KOrvanBackpackMainDlg::OnStallDBClick4Real() AskDragData");
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnStallDBClick4Real")
}

void KOrvanBackpackMainDlg::OnPortableTradeDBClick4Real(int32_t g) {
    K_GUARD_BEGIN
    BackpackActions::ActDropOnto(this, g, BackpackActions::kPortableTrade, u"KOrvanBackpackMainDlg::OnPortableTradeDBClick4Real()1 AskDragData",
             u"KOrvanBackpackMainDlg::OnPortableTradeDBClick4Real() AskDragData");
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnPortableTradeDBClick4Real")
}

// ---- destroy and split ----

void KOrvanBackpackMainDlg::OnDropItem4Real(int32_t g) {
    // The checks run from the player to the window to the slot, so a player who may not destroy
    // items gets the message even for an empty slot. Nothing is removed here: the player object
    // receives the item and carries on.
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    if (!player->CheckIsLegalCommand(kCommandDestroyItem)) {
        BackpackActions::ActMessage(kNoDestroyMessage);
        return;
    }
    if (IsAttachDialog()) {
        BackpackPages::DebugText(u"Debug: OnDropItem4Real() IsAttachDialog");
        return;
    }
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnDropItem4Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", g);
        return;
    }
    // Passes the stack's full count, so the whole stack is meant. Splitting off a part is
    // OnCutItem4Real's job.
    player->ProcDropItem(item->GetItemID(), uint16_t(g), item->GetCount());
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnDropItem4Real")
}

void KOrvanBackpackMainDlg::OnCutItem4Real(int32_t g) {
    // Splitting takes two halves: this one opens the calculator, and UpdateCutItemCount acts on
    // the number later. The item pointer is not kept between them, as the stack can change while
    // the box is open.
    K_GUARD_BEGIN
    if (!m_bCanCut) {
        BackpackActions::ActMessage(kCutOffMessage);
        return;
    }
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnCutItem4Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", g);
        return;
    }
    KWindowManager* windows = BackpackActions::ActWindows();
    auto* calculator = windows ? windows->FindDialog<KOrvanCalculatorBase>(kCalculatorKind) : nullptr;
    if (!calculator) return;
    // Owner and callback are set before the box is opened, so an answer finds its way back to this
    // window. They replace whatever an earlier user of the shared calculator had set.
    calculator->m_pCallbackOwner = this;
    calculator->m_pfnCallback = &KOrvanBackpackMainDlg::OnCutCalculatorCallBack;
    m_strCalculatorPrompt = BackpackPages::StringText(int32_t(kCutPromptText));
    calculator->SetPromptString(m_strCalculatorPrompt);
    // One piece has to stay behind: a stack of 10 allows up to 9. A stack of 1 gives a maximum of
    // 0, and a zero answer is turned down later with a message.
    calculator->SetMaximumValue(int32_t(item->GetCount()) - 1);
    calculator->SetMoneyMode(0);
    windows->LockDialog(kCalculatorKind, 0, 1, 0);
    calculator->SetScreenNumber(1);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCutItem4Real")
}

// The calculator hands back a bare pointer and nothing checks its type, so the owner must be the
// pointer that OnCutItem4Real stored. A null owner is ignored.
void KOrvanBackpackMainDlg::OnCutCalculatorCallBack(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (auto* window = static_cast<KOrvanBackpackMainDlg*>(owner)) window->UpdateCutItemCount(data, size);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCutCalculatorCallBack")
}

void KOrvanBackpackMainDlg::UpdateCutItemCount(const void* data, int32_t size) {
    K_GUARD_BEGIN
    if (!data || size < int32_t(2 * sizeof(int32_t))) return;
    int32_t answer[2] = {};
    // Copied instead of cast, because the buffer comes without a promise about its alignment.
    std::memcpy(answer, data, sizeof(answer));
    // The first number tells whether the answer counts and the second is the amount. A 0 in the
    // first ends the split without a message, whatever the amount is.
    if (answer[0] == 0) return;
    if (answer[1] == 0) {
        BackpackActions::ActPlainBox(kCutZeroText);
        return;
    }
    // The split applies to the slot selected now, not to the index OnCutItem4Real was called with.
    // If the selection was cleared meanwhile, for example by using an item, the answer is dropped.
    if (m_nSelectRealIndex == -1) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    // Looked up again, because the item may have been moved or used up while the calculator was
    // open.
    CCompItemData* item = BackpackActions::ActItem(m_nSelectRealIndex);
    if (!item) {
        player->ShowItemResponseError(39, 11, 0, m_nSelectRealIndex);
        return;
    }
    // The calculator keeps the number below the stack; an answer outside
    // 1..count-1 (the stack changed meanwhile) is not sent.
    if (answer[1] < 0 || answer[1] >= int32_t(item->GetCount())) {
        BackpackPages::BadInput(u"KOrvanBackpackMainDlg::UpdateCutItemCount() count outside the stack");
        return;
    }
    player->C2SCutPackItem(item->GetItemID(), uint8_t(m_nSelectRealIndex), uint8_t(answer[1]));
    K_GUARD_END(u"KOrvanBackpackMainDlg::UpdateCutItemCount")
}

// ---- crystallize, empty experience key, keypad ----

void KOrvanBackpackMainDlg::OnCrystalize4Real(int32_t g) {
    // Asks first and sends nothing itself. The box reports to KPlayerBase::MessageDlgCallBack, so
    // the work after a yes happens in the player and not in this window.
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!player || !item) return;
    // An item with running payment-unbind data is refused with a message before the confirmation
    // is shown.
    if (player->GetPaymentUnbindData(item->nPaymentUnbindIdx)) {
        BackpackActions::ActMessage(kPaymentUnbindMessage);
        return;
    }
    const SITEMATTR* attr = BackpackActions::ActAttr(item->GetItemID());
    if (!attr || player->m_bConfirmBoxOpen) return;
    // One flag guards the player's confirmation boxes, and OnUseEmptyExpKey4Real tests the same
    // one. It is set before the box opens, so a second click cannot stack another box on top.
    player->m_bConfirmBoxOpen = 1;
    // The box takes a data pointer with a size, so the index travels as 4 bytes. The receiver has
    // to read it back as a 32-bit number.
    const int32_t data = g;
    KOrvansWindowManager::MessageBox(kCrystalizeText, attr->strItemName, nullptr, 0, 24, player,
                                     &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, kBoxCrystalize, 0, &data,
                                     int32_t(sizeof(data)), 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnCrystalize4Real")
}

void KOrvanBackpackMainDlg::OnUseEmptyExpKey4Real(int32_t g) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    const bool keySet = player->HasExpKeySlot();
    // An open box and a key already in place give the same message. OnCrystalize4Real, in
    // contrast, stays silent when a box is open.
    if (player->m_bConfirmBoxOpen || keySet) {
        BackpackActions::ActMessage(kExpKeyBusyMessage);
        return;
    }
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnUseEmptyExpKey4Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", g);
        return;
    }
    // Leaves the id and the slot with the item manager before the question is asked, so they are
    // in place whenever the answer comes.
    if (CItemManager::Exists()) CItemManager::Instance()->SetItemFunctionUseItem(int32_t(item->GetItemID()), uint8_t(g));
    player->m_bConfirmBoxOpen = 1;
    // The use record: slot, count 1, third byte 0, item id.
    uint8_t data[8] = {uint8_t(g), 1, 0, 0};
    // The id fills bytes 4 to 7 in the machine's own byte order. Slot 5 with id 1000 gives 05 01
    // 00 00 E8 03 00 00 on a little-endian machine. The receiver depends on this layout, so both
    // sides must change together.
    const uint32_t id = item->GetItemID();
    std::memcpy(data + 4, &id, 4);
    KOrvansWindowManager::MessageBox(kEmptyExpKeyText, nullptr, nullptr, 0, 24, player, &KPlayerBase::MessageDlgCallBack,
                                     4, 4, 1, 0, kBoxUseEmptyExpKey, 0, data, int32_t(sizeof(data)), 0.0f, 0, 1, 1);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnUseEmptyExpKey4Real")
}

void KOrvanBackpackMainDlg::OnItemKeyPadFunc4Real(int32_t g) {
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnItemKeyPadFunc4Real() no item in slot nRealIndex=%d\n", g);
        return;
    }
    // Must come before the message, which carries neither the slot nor the id: after the header
    // there are just four zero bytes. What item was meant is known from this record alone.
    if (CItemManager::Exists()) CItemManager::Instance()->SetItemFunctionUseItem(int32_t(item->GetItemID()), uint8_t(g));
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, 50, 15);
    message.WriteZeros(4);
    SendGameMessage(message, false);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnItemKeyPadFunc4Real")
}

// ---- the click report and the use effect ----

namespace BackpackActions {

// The screen's y goes in as the third coordinate and the second stays 0, so the effect lies in the
// plane of the user interface.
void ActSpawnUseEffect(const KBasicString& package, float x, float y) {
    if (CEmitterManager::Exists())
        CEmitterManager::Instance()->SpawnPostUIEmitterActor(package, 0, 2, x, 0.0f, y, 0.0f, false, false);
}

}  // namespace BackpackActions

// The spawner is reached through a replaceable pointer. Another function can be put in its place,
// and null turns the effect off, since OnSpawnEffect tests it before the call.
KOrvanBackpackMainDlg::UseEffectSpawner KOrvanBackpackMainDlg::s_pfnSpawnUseEffect = &BackpackActions::ActSpawnUseEffect;

void KOrvanBackpackMainDlg::OnGuildTip44Real(int32_t g) {
    K_GUARD_BEGIN
    CCompItemData* item = BackpackActions::ActItem(g);
    if (!item) {
        BackpackActions::ActLog(LOG_NOTICE, u"OnGuildTip44Real()  CANNOT Use Non-Existing Item/Equip!!! nRealIndex=%d\n", g);
        return;
    }
    const SITEMATTR* attr = BackpackActions::ActAttr(item->GetItemID());
    if (!attr) return;
    const uint16_t c = attr->wClassify;
    // Leaves classes 117-199 and 529 upward. Class 150 is written as debug text, while 100 and 210
    // return here. The click has no other effect in this method.
    if (c <= BackpackActions::kEquipClassLast || (c >= 200 && c <= 528)) return;
    KBasicString text;
    text.sprintf(u"OnGuildTip44Real() wClassify=%d", int32_t(c));
    BackpackPages::DebugText(text.c_str());
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnGuildTip44Real")
}

void KOrvanBackpackMainDlg::OnSpawnEffect(uint32_t itemId, int32_t g) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = BackpackActions::ActAttr(itemId);
    if (!attr) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // Without a player this is false, so the effects that a safe area suppresses are still shown.
    const bool safe = player && player->IsInSafeArea();
    KBasicString package;
    // Classes 200 and 201 have an effect outside safe areas only, 210 has one everywhere, and 509
    // takes its effect's name from the item's own record.
    switch (attr->wClassify) {
        case 200: if (!safe) package = u"UIEM01.010"; break;
        case 201: if (!safe) package = u"UIEM01.008"; break;
        case 210: package = u"UIEM01.009"; break;
        case 509: package = attr->strResourceName1; break;
        default: break;
    }
    // An empty name is the common sign for no effect: another class, a safe area, or a class 509
    // record without a name.
    if (package.Length() == 0) return;
    KPoint slot;
    // The slot must have a position in this window's grid. If it has none, there is no place to
    // draw and the effect is left out.
    if (!GetGridPosByIndex(g, slot)) return;
    const KPoint me = GetWindowPos();
    // Slot positions are relative to the window, so the window's position is added, plus 16 each
    // way. A slot at 40, 80 in a window at 100, 200 gives 156, 296.
    const float x = float(slot.x + me.x + 16), y = float(slot.y + me.y + 16);
    if (s_pfnSpawnUseEffect) s_pfnSpawnUseEffect(package, x, y);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnSpawnEffect")
}
