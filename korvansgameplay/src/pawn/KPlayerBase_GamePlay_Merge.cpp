// KPlayerBase: the merge request (48/0) and its answer. The answer resets
// the main player's merge window and shows its message and effects; for
// every player it gives the worn item its new merge value and model.
#include "pawn/KPlayerBase.h"

#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/ItemMergeMessages.h"
#include "items/ItemOperationCycle.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/KOrvanItemMergeDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerState.h"
#include "skills/TurnManager.h"
#include "ui/KWindowManager.h"

namespace MergeAnswer {

constexpr int32_t kLogCategory = 13;
// Highest worn position an answer may name: 16 is still handled, 17 is logged and dropped by
// MergeRefreshWorn.
constexpr int32_t kLastPosition = 16;

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

// The merge effect on the pawn the player works at (none without one).
void TargetEffect(KPlayerBase& player, bool success) {
    KPawnBase* target = player.GetTargetPawn();
    if (!target) return;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    // Success and the loaded region together choose the effect. The offset is the target's own
    // height straight up, so the effect follows the size of the pawn worked at, not that of the
    // player.
    target->SpawnEffect(CItemOperationCycle::CharacterEffectName(success, region),
                        KVector3{0.0f, 0.0f, target->GetPawnHeight()});
}

}  // namespace MergeAnswer

// Sends a corrected copy: the caller's request is const and stays as it was, while two of its
// fields are settled here before the record goes out.
int KPlayerBase::C2SItemMerge(const SItemMergeRequest& request) {
    K_GUARD_BEGIN
    SItemMergeRequest sent = request;
    // With the switch off, the worn mark is cleared whatever the caller put there, so a window
    // that still sets it can't send a worn item's merge.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) sent.byWorn = 0;
    sent.byReserved = 0;
    return SendRecord(eDestServerType_Game, eMainFuncType_LifeSkillItem, 0, sent);
    K_GUARD_END(u"KPlayerBase::C2SItemMerge")
}

// Gives the worn item at a position its new merge id (0 keeps it) and its
// model again. A position past the worn slots is dropped with a log line.
static void MergeRefreshWorn(KPlayerBase& player, int32_t position, uint16_t mergeId, bool setMerge) {
    // Guards the position before it reaches the doll lookup, as both callers' positions come
    // straight from the server's answer.
    if (position > MergeAnswer::kLastPosition) {
        CLogManager::Instance()->LogMessage(LOG_NOTICE, MergeAnswer::kLogCategory,
                                            u"KPlayerBase::S2CItemMerge() equipment position %d dropped\n", position);
        return;
    }
    CCompItemData* worn = nullptr;
    // GetDollEquip reports a found item with 100, not with 0 as the item manager's lookups do. An
    // empty position ends here quietly.
    if (player.GetDollEquip(position, worn) != 100 || !worn) return;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0 || !attr) return;
    // The main player takes the model path for every position; another player takes it just for
    // the positions IsModelEquipPos accepts.
    const bool model = player.m_bMainPlayer || CItemManager::IsModelEquipPos(position);
    if (!model) {
        // Another player's defence items (9, 10) carry an emitter instead.
        if (position != 9 && position != 10) return;
        // Stored ahead of the emitter, because CreateDefenseItemEmitter is given the position
        // alone and not the new id. A turned player gets no emitter, but the item still keeps its
        // id.
        if (setMerge) worn->SetMergeID(mergeId);
        if (!player.IsTurnModel()) player.CreateDefenseItemEmitter(position, 0);
        return;
    }
    // The id has to be on the item before AttachEquip, which receives just the item id and the
    // position and so can't be told the new merge value.
    if (setMerge) worn->SetMergeID(mergeId);
    // Under a turn of type 3, items of class 109 or 110 are not attached again, so the turned look
    // stays. Their merge id has already been stored above.
    const bool turnedKeepsLook = player.m_pNowTurnAttr && player.m_pNowTurnAttr->byTurnType == 3 &&
                                 (attr->wClassify == 109 || attr->wClassify == 110);
    if (!turnedKeepsLook) player.AttachEquip(worn->GetItemID(), position);
    if (attr->wClassify <= 15) player.RefreshWeaponState();
}

// Decodes the answer once, then splits three ways: another player's pawn needs just its worn item
// refreshed, while the main player goes through the new or the old merge window, chosen by the
// switch. Results 0 and 17 are the ones that can touch a worn item.
int KPlayerBase::S2CItemMerge(CMessageReader& message) {
    K_GUARD_BEGIN
    SItemMergeResult answer;
    if (!ReadRecord(message, answer)) return -1;
    const bool newSystem = MergeAnswer::SwitchOn(FO_ENABLENEWMERGESYSTEM);
    const uint8_t result = answer.byResult;
    // The field is inverted: 0 in byNotWorn means the item is worn.
    const bool worn = answer.byNotWorn == 0;
    if (!m_bMainPlayer) {
        if (!worn) return 0;
        if (result == 0 && answer.wNewMergeID != 0) MergeRefreshWorn(*this, answer.byPosition, answer.wNewMergeID, true);
        // Result 17 names its item by wIndex, where result 0 uses byPosition. It passes no new id,
        // so the model is set up again with the merge value the item already has.
        if (result == 17) MergeRefreshWorn(*this, answer.wIndex, 0, false);
        return 0;
    }
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (!windows) return -1;
    const std::vector<uint8_t> payload(message.Data(), message.Data() + message.Size());
    if (newSystem) {
        // The two dialogs are different classes, so the cast gives both branches of the
        // conditional their common base; the code below works through that base alone.
        KOrvanItemMergeVirClass* window =
            KSystemConfig::IsEnglishRegionLoaded()
                ? static_cast<KOrvanItemMergeVirClass*>(
                      windows->FindDialog<KOrvanItemMergeExtendDlgNew>(KOrvanItemMergeExtendDlgNew::kKind))
                : windows->FindDialog<KOrvanItemMergeDlgNew>(KOrvanItemMergeDlgNew::kKind);
        if (!window) return -1;
        window->ClearData4Response(1, payload.data(), int32_t(payload.size()));
        window->ShowResponseMessage(result);
        // Just these results play effects, and of them 0 alone counts as success; any other result
        // shows its message and nothing more. The effect on the target pawn plays even while the
        // window is hidden, the window's own effect does not.
        if (result == 0 || result == 10 || result == 17) {
            MergeAnswer::TargetEffect(*this, result == 0);
            if (window->IsVisible()) {
                if (result == 0)
                    window->ShowSuccessEffect();
                else
                    window->ShowFailureEffect();
                window->UpdateRenderString();
            }
        }
        if (result == 0 && worn && answer.wNewMergeID != 0) MergeRefreshWorn(*this, answer.byPosition, answer.wNewMergeID, true);
        if (result == 17 && worn) MergeRefreshWorn(*this, answer.wIndex, 0, false);
        return 0;
    }
    KOrvanItemMergeDlg* window = windows->FindDialog<KOrvanItemMergeDlg>(KOrvanItemMergeDlg::kKind);
    if (!window) return -1;
    window->ClearData4Response(1, payload.data(), int32_t(payload.size()));
    window->ShowResponseMessage(result);
    // The old window has 12 where the new one has 17. A 17 arriving here shows its message,
    // without effects and without a refresh of the worn item.
    if (result == 0 || result == 10 || result == 12) {
        MergeAnswer::TargetEffect(*this, result == 0);
        if (window->IsVisible()) {
            if (result == 0)
                window->ShowSuccessEffect();
            else
                window->ShowFailureEffect();
            window->UpdateRenderString();
        }
    }
    if (result == 0 && worn && answer.wNewMergeID != 0) MergeRefreshWorn(*this, answer.byPosition, answer.wNewMergeID, true);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CItemMerge")
}
