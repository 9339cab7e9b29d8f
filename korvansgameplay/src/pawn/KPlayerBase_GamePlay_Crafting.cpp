// KPlayerBase: the crafting requests of the manufacture, crystallize, siege
// and poison windows, and the server's results (48/1, 48/2, 48/7, 42/12)
// with their texts, success and failure effects and the windows' repeated
// work (docs/crafting.md, "Manufacture results").
#include <iterator>

#include "items/KOrvanCrystalizeDlg.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/CraftingMessages.h"
#include "items/KOrvanPoisonMakeDlg.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/KOrvanSiegeManufactDlg.h"
#include "crafting/ManufactRepeat.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerRules.h"
#include "skills/PlayerSkillState.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

// First number of the message pairs 48/1 (manufacture), 48/2 (crystallize) and 48/7 (siege). The
// second number goes to SendRecord as a literal at each call.
constexpr uint8_t kLifeSkillItemMain = 48;
constexpr uint8_t kSkillMain = 42;
constexpr uint16_t kSiegeManufactDlg = 808;
constexpr uint16_t kCrystalizeDlg = 774;
constexpr uint16_t kPoisonMakeDlg = 805;
constexpr uint16_t kCrystalizeBox = 29;
constexpr uint32_t kCrystalizeQuestion = 15960;
constexpr const char16_t* kCraftingSource = u"KPlayerBase_GamePlay_Item";

// Diagnostic text reaches the player's screen only while debug output is on. The result handlers
// use it for values they don't know, so a normal run shows nothing for them.
void DebugText(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void ShowString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// A string with the product's name; nothing when the product is not in the
// item table.
void ShowWithProduct(uint32_t id, uint32_t productId) {
    // The id must resolve to an item record, because the text takes strItemName from it. An
    // unknown product id therefore shows no message at all instead of one with a hole in it.
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(productId, attr) != 0 || !attr) return;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, attr->strItemName);
}

// Returns the plain base pointer, null without a window manager. S2CSiegeManufact has to narrow it
// with dynamic_cast, which also turns a window of another class into null.
KDialogBase* Dialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

KOrvanItemManufactDlg* ManufactDialog() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanItemManufactDlg>(KOrvanItemManufactDlg::kKind)
               : nullptr;
}

// Called first in the manufacture, siege and crystallize handlers. On false they return -1 before
// reading the payload, so a result that arrives on another player's pawn changes no window and
// shows no text.
bool OnlyMainPlayer(const KPlayerBase& player, const char16_t* name) {
    if (player.m_bMainPlayer) return true;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KPlayerBase::%s result for another player dropped\n", name);
    return false;
}

}  // namespace

// Picks a row by family and outcome, then a column by region. Family 1, outcome 1, region 4 gives
// SYSTEM.USUCACN; family 2, outcome 2, region 6 takes the kMake failure row and gives
// SYSTEM.FAILURETR.
KBasicString PlayerRules::CraftingEffectName(int32_t family, int32_t outcome, int32_t region) {
    K_GUARD_BEGIN
    // family 0 merge, 1 manufacture and siege, 2 poison; outcome 0 success,
    // 1 special success (manufacture and siege), 2 failure.
    struct SRow {
        const char16_t* region4;
        const char16_t* region6;
        const char16_t* other;
    };
    // Rows are indexed by outcome. Merging has no look of its own for a special success, so rows 0
    // and 1 hold the same names and the index stays valid for all three outcomes.
    static constexpr SRow kMerge[3] = {{u"SYSTEM.SUCCESSECN", u"SYSTEM.SUCCESSTR", u"SYSTEM.SUCCESS"},
                                       {u"SYSTEM.SUCCESSECN", u"SYSTEM.SUCCESSTR", u"SYSTEM.SUCCESS"},
                                       {u"SYSTEM.FAILUREECN", u"SYSTEM.FAILURETR", u"SYSTEM.FAILURE"}};
    static constexpr SRow kMake[3] = {{u"SYSTEM.SUCCESSBCN", u"SYSTEM.SUCCESSTR", u"SYSTEM.SUCCESS"},
                                      {u"SYSTEM.USUCACN", u"SYSTEM.USUCCESSTR", u"SYSTEM.USUCCESS"},
                                      {u"SYSTEM.FAILUREBCN", u"SYSTEM.FAILURETR", u"SYSTEM.FAILURE"}};
    // Must come before the table lookups, since both values are used as raw indices. Out-of-range
    // input yields an empty name.
    if (family < 0 || family > 2 || outcome < 0 || outcome > 2) return KBasicString();
    // Poison shares the kMake table but has no special success. Without this fold, outcome 1 would
    // pick the USUCCESS row.
    if (family == 2 && outcome == 1) outcome = 0;
    const SRow& row = family == 0 ? kMerge[outcome] : kMake[outcome];
    // Regions other than 4 and 6 fall through to the common name.
    return KBasicString(region == 4 ? row.region4 : region == 6 ? row.region6 : row.other);
    K_GUARD_END(u"PlayerRules::CraftingEffectName")
}

// The result effect of a family (PlayerRules::CraftingEffectName) spawned
// on the pawn given (none: only remembered).
void KPlayerBase::SpawnCraftingEffect(KPawnBase* on, int32_t family, int32_t outcome) {
    K_GUARD_BEGIN
    ItemState().m_strLastCraftingEffect =
        PlayerRules::CraftingEffectName(family, outcome, KSystemConfig::LoadedRegionNo());
    // The name has been stored by now, so m_strLastCraftingEffect tells the last outcome even when
    // there was no pawn to show it on.
    if (!on) return;
    // The offset lifts the effect by the pawn's height, so it scales with tall and short pawns
    // instead of starting at the pawn's origin.
    on->SpawnEffect(ItemState().m_strLastCraftingEffect, KVector3{0.0f, 0.0f, on->GetPawnHeight()});
    K_GUARD_END(u"KPlayerBase::SpawnCraftingEffect")
}

// ---- requests ----

int KPlayerBase::C2SItemManufact(const SItemManufactRequest& request) {
    K_GUARD_BEGIN
    SItemManufactRequest sent = request;
    // The reserved and zero fields are cleared on a copy. Whatever the caller left in them does
    // not reach the server, and the caller's record stays as it was.
    sent.byReserved = sent.byZero = sent.byReserved2 = 0;
    sent.unZero = 0;
    return SendRecord(eDestServerType_Game, kLifeSkillItemMain, 1, sent);
    K_GUARD_END(u"KPlayerBase::C2SItemManufact")
}

int KPlayerBase::C2SSiegeManufact(const SItemManufactRequest& request) {
    // Sends the same record layout as C2SItemManufact, but under 48/7. The answer comes back
    // through S2CSiegeManufact.
    K_GUARD_BEGIN
    SItemManufactRequest sent = request;
    sent.byReserved = sent.byZero = sent.byReserved2 = 0;
    sent.unZero = 0;
    return SendRecord(eDestServerType_Game, kLifeSkillItemMain, 7, sent);
    K_GUARD_END(u"KPlayerBase::C2SSiegeManufact")
}

// 42/12 with the player's object id; no record sends nothing (1).
int KPlayerBase::C2SPoisonManufacture(const SPoisonManufactureRequest* request) {
    K_GUARD_BEGIN
    if (!request) return 1;
    SPoisonManufactureRequest sent = *request;
    // The object id is taken from this pawn whatever the caller filled in. The window's own record
    // is untouched because the write goes to the copy.
    sent.qwObjectID = m_qwObjectId;
    return SendRecord(eDestServerType_Game, kSkillMain, 12, sent);
    K_GUARD_END(u"KPlayerBase::C2SPoisonManufacture")
}

// The talent value of kind 17 (SkillAreaState().m_byTalentValueB) plus 20.
int32_t KPlayerBase::GetTalentValuePlus20() const { K_GUARD_BEGIN return int32_t(SkillAreaState().m_byTalentValueB) + 20;  K_GUARD_END(u"KPlayerBase::GetTalentValuePlus20") }

// The talent value of kind 16 (SkillAreaState().m_byTalentValueA) plus 60.
int32_t KPlayerBase::GetTalentValuePlus60() const { K_GUARD_BEGIN return int32_t(SkillAreaState().m_byTalentValueA) + 60;  K_GUARD_END(u"KPlayerBase::GetTalentValuePlus60") }

// The flag a talent of kind 22 set for index 0-4 (the poison macros); 0 for
// any other index.
int32_t KPlayerBase::GetTalentFlag(int32_t index) const {
    K_GUARD_BEGIN
    if (index < 0 || index >= int32_t(std::size(SkillAreaState().m_abyTalentFlag))) return 0;
    return SkillAreaState().m_abyTalentFlag[index];
    K_GUARD_END(u"KPlayerBase::GetTalentFlag")
}

// The crystallize question (box 15960, code 29; the callback sends 48/2):
// -1 when the slot does not hold the item, the crystallize level is
// above GetTalentValuePlus20 (15952) or the item cannot be crystallized
// (15953); bad arguments are fatal.
int KPlayerBase::C2SAlchemyCrystalize(uint32_t itemId, int32_t slot, int32_t count) {
    K_GUARD_BEGIN
    CItemAreaMain* area = GetItemAreaMain();
    if (itemId == 0 || !area || slot < 0 || slot >= area->GetTotalSize() || count <= 0)
        K_FATAL_ASSERT(kCraftingSource, 1683, u"Fatal error!!");
    SPLAYERITEM held;
    // The slot has to hold exactly this item id. An item moved or used up since the window was
    // filled ends here with an error text and no question.
    if (area->GetItemByIDIndex_ITEM(itemId, slot, held) != CItemAreaMain::kFound) {
        ShowItemResponseError(11, 11, itemId, slot);
        return -1;
    }
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr)
        K_FATAL_ASSERT(kCraftingSource, 1698, u"Fatal error!!");
    // With a stored talent value of 10 the limit is 30: an item of byMinLev 30 passes and one of
    // 31 is refused with text 15952.
    if (int32_t(attr->byMinLev) > GetTalentValuePlus20()) {
        ShowString(15952);
        return -1;
    }
    // This bit in the item's function flags marks it as one that cannot be crystallized. It is
    // tested after the level, so an item failing both shows the level text.
    if (attr->dwSystemFunctionFlag & 0x2000u) {
        ShowString(15953);
        return -1;
    }
    // The open-box flag lives on the main player, or on this pawn when there is no main player, so
    // requests through different pawns share one flag.
    KPlayerBase* main = s_pMainPlayer ? s_pMainPlayer : this;
    // A confirm box is already open: the request is dropped quietly with 0, and that box keeps its
    // own record.
    if (main->m_bConfirmBoxOpen) return 0;
    main->m_bConfirmBoxOpen = 1;
    // The box's record: slot, count, a zero byte, an unset byte sent as
    // zero, the item id (the callback sends 48/2 from it).
    uint8_t data[8] = {uint8_t(slot), uint8_t(count), 0, 0, uint8_t(itemId), uint8_t(itemId >> 8),
                       uint8_t(itemId >> 16), uint8_t(itemId >> 24)};
    // The eight bytes in data travel with the box to MessageDlgCallBack. The item id is split low
    // byte first, so id 0x00012345 is stored as 45 23 01 00 from index 4 on.
    KOrvansWindowManager::MessageBox(kCrystalizeQuestion, KBasicString(), nullptr, 0, 24, this,
                                     &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, kCrystalizeBox, 0, data,
                                     int32_t(sizeof(data)), 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SAlchemyCrystalize")
}

// ---- results ----

int KPlayerBase::S2CItemManufact(CMessageReader& message) {
    // One answer goes through three steps: the effect on the target pawn, the text, and
    // ExecuteAutoProcess on the window. An argument of 1 ends the repeated work and 0 lets it go
    // on, so each path past the dialog check has to make that call exactly once or the run would
    // be left waiting.
    K_GUARD_BEGIN
    if (!OnlyMainPlayer(*this, u"S2CItemManufact")) return -1;
    SItemManufactResult result;
    if (!ReadRecord(message, result)) return -1;
    KOrvanItemManufactDlg* dialog = ManufactDialog();
    if (!dialog) return -1;
    const int32_t type = result.byManufactType;
    // Types of 4 and above are unknown. The run is stopped before any outcome is looked at,
    // because the outcome texts depend on the type.
    if (type >= 4) {
        KBasicString line;
        line.sprintf(u"Debug：S2CItemManufact() byManufactType=%d", type);
        DebugText(line);
        dialog->ExecuteAutoProcess(1);
        return -1;
    }
    const int32_t outcome = result.byOutcome;
    // Type 3 gets no effect from here; its success shows just text 2373.
    if (type != 3) {
        // Outcomes 2 and 3 are both successes for the effect. A non-zero bySpecial switches to the
        // special-success row.
        if (outcome == 2 || outcome == 3) SpawnCraftingEffect(GetTargetPawn(), 1, result.bySpecial ? 1 : 0);
        if (outcome == 6) SpawnCraftingEffect(GetTargetPawn(), 1, 2);
    }
    // Texts come in pairs, the first for type 1 and the second for the other types: outcome 4
    // shows 2360 for type 1 and 2361 for type 2.
    const bool first = type == 1;
    switch (outcome) {
    case 0:
        // The server refused the repetition: the run ends as an interrupt
        // would end it, instead of waiting for the player.
        ShowString(first ? 2350 : 2351);
        dialog->ExecuteAutoProcess(1);
        return 0;
    case 2:
        if (type == 1) ShowWithProduct(2354, result.unProductID);
        if (type == 2) ShowWithProduct(2355, result.unProductID);
        if (type == 3) ShowString(2373);
        dialog->ExecuteAutoProcess(0);
        return 0;
    case 3:
        ShowWithProduct(first ? 2356 : 2357, result.unProductID);
        dialog->ExecuteAutoProcess(0);
        return 0;
    case 4: ShowString(first ? 2360 : 2361); dialog->ExecuteAutoProcess(1); return 0;
    case 5: ShowString(first ? 2362 : 2363); dialog->ExecuteAutoProcess(1); return 0;
    // A failed attempt (the one with the failure effect) still passes 0, so the repeated work
    // carries on with the next piece. Outcomes 4, 5 and 7 pass 1 and end it.
    case 6: ShowString(first ? 2364 : 2365); dialog->ExecuteAutoProcess(0); return 0;
    case 7: ShowString(first ? 2366 : 2367); dialog->ExecuteAutoProcess(1); return -1;
    // An outcome outside the list ends the run as well, so a value this client does not know
    // cannot leave the window working forever.
    default: {
        KBasicString line;
        line.sprintf(u"Debug：S2CItemManufact() byRetval=%d", outcome);
        DebugText(line);
        dialog->ExecuteAutoProcess(1);
        return -1;
    }
    }
    K_GUARD_END(u"KPlayerBase::S2CItemManufact")
}

int KPlayerBase::S2CSiegeManufact(CMessageReader& message) {
    // Same flow as S2CItemManufact, but the choice of text, effect and interruption is made by
    // SiegeManufactAnswer. This method just carries the answer out.
    K_GUARD_BEGIN
    if (!OnlyMainPlayer(*this, u"S2CSiegeManufact")) return -1;
    SItemManufactResult result;
    if (!ReadRecord(message, result)) return -1;
    auto* dialog = dynamic_cast<KOrvanSiegeManufactDlg*>(Dialog(kSiegeManufactDlg));
    if (!dialog) return -1;
    auto work = [dialog](int32_t stop) { dialog->ExecuteAutoProcess(stop); };
    const int32_t outcome = result.byOutcome;
    const SSiegeManufactAnswer answer = SiegeManufactAnswer(outcome, result.bySpecial != 0);
    // A negative nEffect means no effect for this outcome. Zero is a valid value, the plain
    // success, so the test must be >= 0.
    if (answer.nEffect >= 0) SpawnCraftingEffect(GetTargetPawn(), 1, answer.nEffect);
    if (!answer.bKnown) {
        KBasicString line;
        line.sprintf(u"Debug：S2CSiegeManufact() byRetval=%d", outcome);
        DebugText(line);
    } else if (answer.bWithProduct) {
        ShowWithProduct(answer.unStringID, result.unProductID);
    } else {
        ShowString(answer.unStringID);
    }
    // Runs on each branch above, including the unknown outcome, after its text has been shown.
    work(answer.bInterrupt ? 1 : 0);
    // Outcome 7 has its own text yet still reports -1, as it does in S2CItemManufact.
    return (!answer.bKnown || outcome == 7) ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::S2CSiegeManufact")
}

int KPlayerBase::S2CAlchemyCrystalize(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!OnlyMainPlayer(*this, u"S2CAlchemyCrystalize")) return -1;
    SAlchemyCrystalizeResult result;
    if (!ReadRecord(message, result)) return -1;
    // Result 0 is the one success. Result 1 and values above 5 share the general failure text
    // 15951.
    switch (result.byResult) {
    case 0: ShowString(15950); break;
    case 2: ShowString(15952); break;
    case 3: ShowString(15953); break;
    case 4: ShowString(18956); break;
    case 5: ShowString(18008); break;
    default: ShowString(15951); break;
    }
    // Shown or not, the window plays the work pose and resets.
    auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCrystalizeDlg>(kCrystalizeDlg)
                                            : nullptr;
    if (window) {
        // The confirm step runs before the success or failure step for both kinds of result.
        window->OnAgreeConfirm();
        if (result.byResult == 0)
            window->OnSuccess();
        else
            window->OnFail();
    }
    // Outside the window check on purpose of order: the item block is lifted even when the player
    // closed the window before the answer came.
    if (CItemManager::Exists()) CItemManager::Instance()->SetBlockNonStateItem(0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CAlchemyCrystalize")
}

int KPlayerBase::S2CPoisonManufacture(CMessageReader& message) {
    K_GUARD_BEGIN
    auto* dialog = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPoisonMakeDlg>(kPoisonMakeDlg)
                                            : nullptr;
    // The window is checked before the payload is read. Without it there is no run to stop, and
    // the message is left unread with 1.
    if (!dialog) return 1;
    SPoisonManufactureResult result;
    // An unreadable record still ends the run, since no further answer would do so.
    if (!ReadRecord(message, result)) {
        dialog->ExecuteAutoProcess(1);
        return 1;
    }
    // A hidden window gets no effect, no text and no call to ExecuteAutoProcess.
    if (dialog->IsHidden()) return 1;
    // The effect appears on the player, not on a target pawn as in manufacture. Result 1 is the
    // success; each other value uses the failure row of family 2.
    SpawnCraftingEffect(this, 2, result.byResult == 1 ? 0 : 2);
    switch (result.byResult) {
    case 1: ShowString(15965); dialog->ExecuteAutoProcess(0); break;
    // Result 0 ends the run as result 2 does: nothing else would end it.
    case 0:
    case 2: ShowString(15964); dialog->ExecuteAutoProcess(1); break;
    case 3: ShowString(15966); dialog->ExecuteAutoProcess(1); break;
    case 4: ShowString(18008); dialog->ExecuteAutoProcess(1); break;
    // Result 5 stops the work without a text, though the failure effect above has already been
    // spawned.
    case 5: dialog->ExecuteAutoProcess(1); break;
    default:
        // An unknown result ends the run too, with a line for the log.
        CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"KPlayerBase::S2CPoisonManufacture() result %d unknown\n",
                                            int32_t(result.byResult));
        dialog->ExecuteAutoProcess(1);
        break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPoisonManufacture")
}
