// The deity-key tips of the tip builder: a key's and a key elf's
// description, and the lines a composition or a function key composes.
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "deity/PlayerDeityState.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

constexpr KColor DkC(uint32_t word) { return TipColor(word); }

}  // namespace

// ---- deity keys ----------------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::GenerateDeityKeyTipData(int32_t keyId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    SDeityKeyAttr* key = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId, key) != 0 || !key) return;
    AddTipString(key->strText, 300, 0, DkC(TipColors::kWhite), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateDeityKeyTipData")
}

// The same for a key elf, whose text comes straight from its table's last column and not from the
// string table.
void KOrvanTipReferenceData::GenerateDeityKeyElfTipData(int32_t elfId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    SDeityKeyElfAttr* elf = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyElfAttr(elfId, elf) != 0 || !elf) return;
    AddTipString(elf->strText, 300, 0, DkC(TipColors::kWhite), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateDeityKeyElfTipData")
}

// Needs the new-tip switch, since the description and value tables are loaded only under it. A key
// with nothing composed into it adds no line.
void KOrvanTipReferenceData::GenerateDeityKeyComposeTipData(int32_t keyId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP)) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const SComposeKeyInfo* info = main ? main.GetComposeKeyInfoByID(keyId) : nullptr;
    if (!info || info->vecKeys.empty() || !CDeityKeyManager::Exists()) return;
    // One line per composed key, in the list's order: its name and its
    // description at its own level, with the multiplier and the count the
    // element key's other composed keys give it.
    CDeityKeyManager* keys = CDeityKeyManager::Instance();
    // Pairs of key id and record in the list's order, the form ComposeOptions takes. A record may
    // be null here; the loop below skips such entries.
    std::vector<std::pair<int32_t, const SDeityKeyAttr*>> composed;
    for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) composed.emplace_back(entry.byKeyID, entry.pKeyAttr);
    // Worked out once from the whole list and then used for every line. The callback gives a key's
    // level, or 0 for a key the player does not hold.
    const CDeityKeyManager::SComposeOptions options = keys->ComposeOptions(composed, [main](int32_t id) {
        const SDeityKeyData* held = main.GetDeityKeyByID(id);
        return held ? int32_t(held->byKeyLev) : 0;
    });
    for (const SComposeKeyInfo::SEntry& entry : info->vecKeys) {
        // The line uses the composed key's own level, not that of the key it was composed into.
        const SDeityKeyData* held = main.GetDeityKeyByID(entry.byKeyID);
        if (!held || !entry.pKeyAttr) continue;
        KBasicString text;
        // keyId gives the words and the entry's key the rule. The result code can be ignored
        // because a failure leaves the text empty, which the next line tests.
        keys->ComposeDeityKeyDes(keyId, entry.byKeyID, held->byKeyLev, text, options.Multiplier(), options.Count());
        if (text.IsEmpty()) continue;
        AddNewLineTipString(entry.pKeyAttr->strName + u"-" + text, kTipWidth, kTipWidth, DkC(TipColors::kWhite), 1, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateDeityKeyComposeTipData")
}

// Shows what a held function key would do in each element key, one line per element. A key that is
// not held, or whose function flag is not 1, adds no line.
void KOrvanTipReferenceData::GenerateDeityKeyFuncKeyTipData(int32_t keyId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWDEITYKEYTIP)) return;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !CDeityKeyManager::Exists()) return;
    CDeityKeyManager* keys = CDeityKeyManager::Instance();
    const SDeityKeyData* held = main.GetDeityKeyByID(keyId);
    SDeityKeyAttr* attr = nullptr;
    if (!held || keys->GetKeyAttr(keyId, attr) != 0 || !attr || attr->nFuncFlag != 1) return;
    // Ids 1 to 8 are the element keys, the same range the column lists in ComposeDeityKeyDes
    // accept. One without a record is passed over.
    for (int32_t id = 1; id <= 8; ++id) {
        SDeityKeyAttr* element = nullptr;
        if (keys->GetKeyAttr(id, element) != 0 || !element) continue;
        KBasicString text;
        // The function key's rule at its level, in the element key's words.
        keys->ComposeDeityKeyDes(id, keyId, held->byKeyLev, text, nullptr, nullptr);
        // An element for which no description can be composed is left out, and the others still
        // get their lines.
        if (text.IsEmpty()) continue;
        AddNewLineTipString(element->strName + u"-" + text, kTipWidth, kTipWidth, DkC(TipColors::kWhite), 1, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateDeityKeyFuncKeyTipData")
}
