// The player's part of the deity keys
// (here beside the player, as the panel and the state window it drives are): the held keys (32/4), the set-up key
// and its aura (32/5), the use of it (32/6), the results of the key
// functions (32/0-3, 7, 14), the element keys' elves (32/20, 32/21), the
// consciousness and the experience key slot (32/12, 32/13), and the
// guard-key panel they keep in step.
//
// Counts the server sends (32/4, 32/5, 32/20) are bounded by what was
// received: records past the end are not read, and a line is logged.
#include <algorithm>

#include "core/KException.h"
#include <cmath>

#include "actors/KActor.h"
#include "audio/SystemSoundManager.h"
#include "base/DeityKeyWindowHooks.h"
#include "base/NpcShopHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "core/LogManager.h"
#include "deity/DNAMessages.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/DeityKeyMessages.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "skills/SkillManager.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr int kDeityKeyLogCategory = 13;
// The ids of three windows that the result handlers look up through DeityShownDialog, so that a
// window hook runs only while its own window is open.
constexpr uint16_t kDeityKeyFunctionDlg = 264;
constexpr uint16_t kDeityKeyRepairDlg = 265;
constexpr uint16_t kDeityKeyFeedDlg = 266;
// Two bits that must both be set for an actor to count as a pawn. S2CSetTargetStateElf compares
// the masked kind with the whole mask, so a kind with 0x10000000 alone does not pass.
constexpr uint32_t kPawnKindMask = 0x11000000;

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Null stands for both a missing manager and an id without a record, so callers need a single
// test. GetKeyAttr answers 0 on success.
SDeityKeyAttr* DeityKeyAttr(int32_t keyId) {
    SDeityKeyAttr* attr = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId, attr) != 0) return nullptr;
    return attr;
}

// An element key: its record exists and is no function key.
SDeityKeyAttr* DeityElementKeyAttr(int32_t keyId) {
    SDeityKeyAttr* attr = DeityKeyAttr(keyId);
    return attr && attr->nFuncFlag == 0 ? attr : nullptr;
}

// The string's text as a format, filled with the name (a typed argument),
// shown as a system line.
void DeityShowWithName(uint32_t id, const KBasicString& name) {
    // Shows nothing when the string manager or the format string is missing; a result message that
    // can't be built does not stop its handler.
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString format;
    if (strings->GetStringInfoData(id, format) != 0) return;
    strings->ShowGameMessage(format.c_str(), name);
}

// The string with the key's name; false (nothing shown) without its record.
bool DeityShowWithKeyName(uint32_t id, int32_t keyId) {
    SDeityKeyAttr* attr = DeityKeyAttr(keyId);
    if (!attr) return false;
    DeityShowWithName(id, attr->strName);
    return true;
}

KDialogBase* DeityDialog(uint16_t id) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(id) : nullptr;
}

// Folds three cases into null: no window manager, no such dialog, and a dialog that is hidden. The
// result handlers use it to leave closed windows alone.
KDialogBase* DeityShownDialog(uint16_t id) {
    KDialogBase* dialog = DeityDialog(id);
    return dialog && !dialog->IsHidden() ? dialog : nullptr;
}


// One string per result; 0 where a result has none.
struct SDeityResultString {
    uint8_t byResult;
    uint32_t dwString;
};

// Walks the table from the front and returns the string of the first row that matches. With
// S2CFeedExpKey's table, result 3 gives 18829, while result 7 has no row and gives the fallback
// 18826.
template <size_t N>
uint32_t DeityStringOf(const SDeityResultString (&table)[N], uint8_t result, uint32_t otherwise) {
    for (const SDeityResultString& row : table)
        if (row.byResult == result) return row.dwString;
    return otherwise;
}

// Called after a counted read loop that stopped early. It reports both the announced count and the
// number of records actually taken.
void DeityLogCut(const char16_t* handler, int32_t count, int32_t read) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kDeityKeyLogCategory,
                                        u"KPlayerBase::%s count %d past the payload's end: %d read\n", handler, count,
                                        read);
}

}  // namespace

// ---------------------------------------------------------------- the key list

// The player's key of the id, or null.
const SDeityKeyData* KPlayerBase::GetDeityKeyByID(int32_t keyId) const {
    // The pointer leads into m_vecDeityKey itself, so don't keep it across a message that refills
    // or grows the list. Id 0, which means no key is set up, normally finds nothing, and callers
    // must handle null.
    K_GUARD_BEGIN
    for (const SDeityKeyData& key : DeityState().m_vecDeityKey)
        if (key.byKeyID == keyId) return &key;
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetDeityKeyByID")
}

// The set-up key's id (0: none).
uint8_t KPlayerBase::GetSetupDeityKeyID() const { K_GUARD_BEGIN return DeityState().m_bySetupDeityKeyID;  K_GUARD_END(u"KPlayerBase::GetSetupDeityKeyID") }
// The first byte of the DNA record (the DNA key's value the state window shows).
uint8_t KPlayerBase::GetDNAKeyValue() const { K_GUARD_BEGIN return DeityState().m_abyDNAData[0];  K_GUARD_END(u"KPlayerBase::GetDNAKeyValue") }

// 36/2's deity keys: the set-up key, the composed-key list (at most four
// pairs), the set-up key's compose record and the aura.
void KPlayerBase::SetUpdateInfoDeityKeys(const SPlayerUpdateInfoRecord& info) {
    K_GUARD_BEGIN
    SetSetupDeityKeyID(info.bySetupDeityKeyID);
    // The list is rebuilt from nothing on each call and stays empty when no key is set up.
    DeityState().m_vecComposeKey.Resize(0);
    // The count comes from the server and drives the indexes into abyComposedKeys below. Held to
    // 4, the loop reads no further than index 7; a count of 6 is logged and still reads four
    // pairs.
    int32_t pairs = info.byComposedKeys;
    if (pairs > 4) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kDeityKeyLogCategory,
                                            u"KPlayerBase::S2CUpdateInfo %d composed keys held to 4\n", pairs);
        pairs = 4;
    }
    if (DeityState().m_bySetupDeityKeyID != 0) {
        SComposeKeyEntry first;
        // The set-up key leads the list as its own entry, and its third byte is not filled in
        // here. The composed keys that follow name it there.
        first.aby[0] = DeityState().m_bySetupDeityKeyID;
        first.aby[1] = info.bySetupKeyPart;
        DeityState().m_vecComposeKey.PushBack(first);
        for (int32_t i = 0; i < pairs; ++i) {
            SComposeKeyEntry entry;  // bytes 3-7 stay zero
            // The pair's two bytes change places: the record has the id second, the entry has it
            // first. For i = 1, byte 3 goes to aby[0] and byte 2 to aby[1].
            entry.aby[0] = info.abyComposedKeys[2 * i + 1];
            entry.aby[1] = info.abyComposedKeys[2 * i];
            entry.aby[2] = DeityState().m_bySetupDeityKeyID;
            DeityState().m_vecComposeKey.PushBack(entry);
        }
        SetComposeKeyInfo(DeityState().m_bySetupDeityKeyID);
    }
    // This follows the record layout of ResetDeityKeyEffect, so bySetupKeyPart serves as the
    // level. The composed count goes in as received, not as held to 4, because that method checks
    // its own range.
    const uint8_t aura[4] = {info.bySetupKeyPart, info.byComposedKeys, info.bySetupDeityKeyID, 0};
    ResetDeityKeyEffect(aura, false);
    K_GUARD_END(u"KPlayerBase::SetUpdateInfoDeityKeys")
}

// The levels of the carried key's chips of a kind, in the chips' order.
std::vector<uint8_t> KPlayerBase::DeityKeyChipLevels(uint8_t kind) const {
    K_GUARD_BEGIN
    std::vector<uint8_t> levels;
    for (const SPlayerDeityState::SDeityKeyChip& chip : DeityState().m_vecDeityKeyChip)
        if (chip.byKind == kind) levels.push_back(chip.byLevel);
    return levels;
    K_GUARD_END(u"KPlayerBase::DeityKeyChipLevels")
}

// The experience key slot's record, null until the server first names it.
const SExpKeySlotData* KPlayerBase::GetExpKeySlot() const { K_GUARD_BEGIN return DeityState().m_bHasExpKeySlot ? &DeityState().m_ExpKeySlot : nullptr;  K_GUARD_END(u"KPlayerBase::GetExpKeySlot") }

// Having a record and being in use are separate things. After result 5 with a value of 0 in
// S2CSetupExpKeySlot, GetExpKeySlot still returns the record while this is false.
bool KPlayerBase::HasExpKeySlot() const { K_GUARD_BEGIN return DeityState().m_bHasExpKeySlot && DeityState().m_ExpKeySlot.dwInUse != 0;  K_GUARD_END(u"KPlayerBase::HasExpKeySlot") }

// The skeletal actor's release, then the deity-key effect record goes,
// so the next aura record is applied in full.
void KPlayerBase::OnUpdateReleaseResource(double dt) {
    K_GUARD_BEGIN
    KPawnBase::OnUpdateReleaseResource(dt);
    // The deity-key effect record goes with the resources: the aura's next
    // record is applied whatever it says.
    DeityState().m_bHasDeityKeyEffect = false;
    std::fill(std::begin(DeityState().m_abyDeityKeyEffect), std::end(DeityState().m_abyDeityKeyEffect), uint8_t(0));
    K_GUARD_END(u"KPlayerBase::OnUpdateReleaseResource")
}

// The result points into a std::vector that SetComposeKeyInfo may grow, so use it before that
// method is called again.
const SComposeKeyInfo* KPlayerBase::GetComposeKeyInfoByID(int32_t keyId) const {
    K_GUARD_BEGIN
    for (const SComposeKeyInfo& info : DeityState().m_vecComposeKeyInfo)
        if (int32_t(info.dwKeyID) == keyId) return &info;
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetComposeKeyInfoByID")
}

void KPlayerBase::SetComposeKeyInfo(int32_t keyId) {
    // Rebuilds the list of keys composed into this one. A key that is not held, or is no element
    // key, is left alone, along with any record it already has; S2CUpdateDeityKey therefore
    // removes the records of lost keys itself.
    K_GUARD_BEGIN
    if (!GetDeityKeyByID(keyId) || !DeityElementKeyAttr(keyId)) return;
    SComposeKeyInfo* info = nullptr;
    for (SComposeKeyInfo& each : DeityState().m_vecComposeKeyInfo)
        if (int32_t(each.dwKeyID) == keyId) info = &each;
    if (!info) {
        // A key's first record also asks for its element, which is where its elf will later live.
        // The pointer is taken after push_back, because growing the vector can move the records.
        DeityState().m_vecComposeKeyInfo.push_back(SComposeKeyInfo{uint32_t(keyId), {}});
        info = &DeityState().m_vecComposeKeyInfo.back();
        CreateNewElementDeityKey(keyId);
    }
    // Clearing first lets this run again after each key update without listing a key twice.
    info->vecKeys.clear();
    // Membership comes from byComposeTo alone. If keys 5 and 7 have it set to 3, the record of key
    // 3 lists 5 and 7. The attribute pointer stored beside an id is null where that key has no
    // record.
    for (const SDeityKeyData& key : DeityState().m_vecDeityKey)
        if (key.byComposeTo == keyId) info->vecKeys.push_back({key.byKeyID, DeityKeyAttr(key.byKeyID)});
    K_GUARD_END(u"KPlayerBase::SetComposeKeyInfo")
}

void KPlayerBase::CreateNewElementDeityKey(int32_t keyId) {
    K_GUARD_BEGIN
    // The elves are the main player's alone.
    if (!m_bMainPlayer || !CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYELF)) return;
    // Ids start at 1 and slots at 0, so key 1 uses slot 0. The range test must stay ahead of the
    // slot access below.
    if (keyId < 1 || keyId > SPlayerDeityState::kElementKeySlots || !GetDeityKeyByID(keyId) || !DeityElementKeyAttr(keyId)) return;
    // Taken by reference so that the new element lands in the array. An occupied slot is kept,
    // which preserves the element's elf and its state. The player owns these elements until
    // DestroyDeityKey deletes them.
    CDeityKeyElement*& slot = DeityState().m_apElementDeityKey[keyId - 1];
    if (!slot) slot = new CDeityKeyElement;
    K_GUARD_END(u"KPlayerBase::CreateNewElementDeityKey")
}

// An id outside the slots gives null, and that includes 0 for no key. SetupElementDeityKey relies
// on this when a key is put on for the first time or taken off.
CDeityKeyElement* KPlayerBase::GetDeityKeyElement(int32_t keyId) const {
    K_GUARD_BEGIN
    return keyId >= 1 && keyId <= SPlayerDeityState::kElementKeySlots ? DeityState().m_apElementDeityKey[keyId - 1] : nullptr;
    K_GUARD_END(u"KPlayerBase::GetDeityKeyElement")
}

// Null means either that there is no element or that its elf has not been made yet;
// S2CUpdateDeityKeyElf makes the elf when the server first describes it.
CDeityKeyElf* KPlayerBase::GetDeityKeyElementElf(int32_t keyId) const {
    K_GUARD_BEGIN
    CDeityKeyElement* element = GetDeityKeyElement(keyId);
    return element ? element->GetElf() : nullptr;
    K_GUARD_END(u"KPlayerBase::GetDeityKeyElementElf")
}

// The order matters here. SetupElementDeityKey finds the previous key through m_bySetupDeityKeyID,
// so it must run before the id is overwritten, and RefreshKeyElfUI reads the new id, so it must
// run after.
void KPlayerBase::SetSetupDeityKeyID(int32_t keyId) {
    K_GUARD_BEGIN
    if (m_bMainPlayer) SetupElementDeityKey(keyId);
    DeityState().m_bySetupDeityKeyID = uint8_t(keyId);
    if (m_bMainPlayer) RefreshKeyElfUI();
    K_GUARD_END(u"KPlayerBase::SetSetupDeityKeyID")
}

void KPlayerBase::SetupElementDeityKey(int32_t keyId) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYELF)) return;
    // The old key is switched off before the new one is switched on. If both are the same key, it
    // therefore ends in state 1; the other order would leave it off.
    if (CDeityKeyElement* old = GetDeityKeyElement(DeityState().m_bySetupDeityKeyID)) old->SetDeityKeyState(0);
    if (CDeityKeyElement* now = GetDeityKeyElement(keyId)) now->SetDeityKeyState(1);
    K_GUARD_END(u"KPlayerBase::SetupElementDeityKey")
}

void KPlayerBase::RefreshKeyElfUI() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYELF)) return;
    // The elf picture depends on the set-up key having an elf, not just on a key being set up.
    if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find())
        panel->ShowElfSkillBodyPic(GetDeityKeyElementElf(DeityState().m_bySetupDeityKeyID) ? 1 : 0);
    K_GUARD_END(u"KPlayerBase::RefreshKeyElfUI")
}

// Ticks the element keys' elves (main player, ENABLEDEITYKEYELF on).
void KPlayerBase::TickDeityKey(double dt) {
    // The elf's cast is ticked ahead of the main-player test because S2CSetTargetStateElf can
    // start one for another player too.
    K_GUARD_BEGIN
    DeityState().m_ElfCast.Tick(dt);
    if (!m_bMainPlayer || !CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYELF)) return;
    for (CDeityKeyElement* element : DeityState().m_apElementDeityKey)
        if (element) element->Tick(dt);
    K_GUARD_END(u"KPlayerBase::TickDeityKey")
}

// Ends the elf's cast, forgets the compose records and the applied aura record, and deletes the
// elements the player owns.
void KPlayerBase::DestroyDeityKey() {
    K_GUARD_BEGIN
    DeityState().m_ElfCast.Release();
    DeityState().m_ElfCast.Reset();
    DeityState().m_vecComposeKeyInfo.clear();
    DeityState().m_bHasDeityKeyEffect = false;
    for (uint8_t& b : DeityState().m_abyDeityKeyEffect) b = 0;
    // The loop variable is a reference to the pointer, so the slot itself becomes null. A second
    // call then deletes nothing, and GetDeityKeyElement answers null instead of a dead element.
    for (CDeityKeyElement*& element : DeityState().m_apElementDeityKey) {
        delete element;
        element = nullptr;
    }
    K_GUARD_END(u"KPlayerBase::DestroyDeityKey")
}

// ---------------------------------------------------------------- the aura

namespace {

// Which of a key's four aura effects a level shows: below 20, 20-49,
// 50-79, 80 and above.
int32_t DeityKeyEffectTier(int32_t level) {
    if (level < 20) return 0;
    if (level < 50) return 1;
    if (level < 80) return 2;
    return 3;
}

}  // namespace

// The aura of the set-up key: {level, composed count, key id, 0};
// unless forced, a record equal in its first three bytes changes nothing.
void KPlayerBase::ResetDeityKeyEffect(const uint8_t (&record)[4], bool force) {
    // The server may repeat the same aura in several messages. Skipping an equal record keeps the
    // emitters running instead of removing and spawning them again; the fourth byte takes no part
    // in the comparison.
    K_GUARD_BEGIN
    if (!force && DeityState().m_bHasDeityKeyEffect && std::equal(record, record + 3, DeityState().m_abyDeityKeyEffect)) return;
    // The record is stored before the actor is looked at. If there is no actor yet, the same
    // record does nothing later unless the call is forced or OnUpdateReleaseResource has cleared
    // the flag.
    DeityState().m_bHasDeityKeyEffect = true;
    std::copy(record, record + 4, DeityState().m_abyDeityKeyEffect);
    // The old aura goes before the new record is examined, so a record with key id 0 and no
    // composed keys simply leaves the player without one.
    CleanDeityKeyEffect();
    KSkeletalMeshActor* actor = m_pSkeletalMeshActor;
    if (!actor) return;
    const int32_t level = record[0];
    const int32_t composed = record[1];
    const int32_t keyId = record[2];
    // The height of the effect follows the size of the pawn: a pawn height of 10 puts it at 14.
    const KVector3 offset{6.0f, -1.0f, 1.4f * GetPawnHeight()};
    if (keyId != 0) {
        if (SDeityKeyAttr* attr = DeityElementKeyAttr(keyId)) {
            const KBasicString& name = attr->astrText1to4[DeityKeyEffectTier(level)];
            if (KEmitterActor* effect = actor->SpawnEffectAttachment(name, KBasicString(u"NONE"), offset, 0)) {
                // Only the first tier grows with the level: level 0 has scale 1.0, level 10 has
                // 1.25 and level 19 has 1.475. From level 20 the next tier's effect takes over at
                // its own size.
                if (level < 20) {
                    const float scale = 1.0f + 0.025f * float(level);
                    effect->SetScale(KVector3{scale, scale, scale});
                }
                // Only effects that were really spawned are kept. The hide and show methods and
                // S2CSetTargetStateElf use the entries without a null test, so the list must never
                // hold null.
                DeityState().m_vecDeityKeyEffect.push_back(effect);
            }
        }
    }
    // The count picks a second effect by name, so 3 composed keys give AKYNST01.103. A count of 0
    // or above 5 has no extra effect.
    if (composed >= 1 && composed <= 5) {
        KBasicString name;
        name.sprintf(u"AKYNST01.10%d", composed);
        DeityState().m_pDeityKeyExtraEffect = actor->SpawnEffectAttachment(name, KBasicString(u"NONE"), offset, 0);
    }
    K_GUARD_END(u"KPlayerBase::ResetDeityKeyEffect")
}

// Builds the aura record from the held keys instead of a message. Key 3 at level 45 with two keys
// composed into it gives {45, 2, 3, 0}. The aura stays as it is when no key is set up or the
// set-up key is not in the list.
void KPlayerBase::ResetSetupDeityKeyEffect(bool force) {
    K_GUARD_BEGIN
    if (DeityState().m_bySetupDeityKeyID == 0) return;
    const SDeityKeyData* key = GetDeityKeyByID(DeityState().m_bySetupDeityKeyID);
    if (!key) return;
    const SComposeKeyInfo* info = GetComposeKeyInfoByID(DeityState().m_bySetupDeityKeyID);
    const uint8_t record[4] = {key->byKeyLev, uint8_t(info ? info->vecKeys.size() : 0), key->byKeyID, 0};
    ResetDeityKeyEffect(record, force);
    K_GUARD_END(u"KPlayerBase::ResetSetupDeityKeyEffect")
}

// The emitters are erased through the skeletal actor that spawned them. Without an actor the
// pointers are only dropped, so that none of them is used later.
void KPlayerBase::CleanDeityKeyEffect() {
    K_GUARD_BEGIN
    KSkeletalMeshActor* actor = m_pSkeletalMeshActor;
    for (KEmitterActor* effect : DeityState().m_vecDeityKeyEffect)
        if (actor) actor->EraseEmitterbyActor(effect, 1);
    DeityState().m_vecDeityKeyEffect.clear();
    if (actor && DeityState().m_pDeityKeyExtraEffect) actor->EraseEmitterbyActor(DeityState().m_pDeityKeyExtraEffect, 1);
    DeityState().m_pDeityKeyExtraEffect = nullptr;
    K_GUARD_END(u"KPlayerBase::CleanDeityKeyEffect")
}

// Hides the emitters without removing them. The stored aura record is untouched as well, so
// ShowDeityKeyEffect can bring back the same emitters without a new record.
void KPlayerBase::HideDeityKeyEffect() {
    K_GUARD_BEGIN
    for (KEmitterActor* effect : DeityState().m_vecDeityKeyEffect) effect->SetHide(1);
    if (DeityState().m_pDeityKeyExtraEffect) DeityState().m_pDeityKeyExtraEffect->SetHide(1);
    K_GUARD_END(u"KPlayerBase::HideDeityKeyEffect")
}

void KPlayerBase::ShowDeityKeyEffect() {
    K_GUARD_BEGIN
    for (KEmitterActor* effect : DeityState().m_vecDeityKeyEffect) effect->SetHide(0);
    if (DeityState().m_pDeityKeyExtraEffect) DeityState().m_pDeityKeyExtraEffect->SetHide(0);
    K_GUARD_END(u"KPlayerBase::ShowDeityKeyEffect")
}

// Applied by force, so an equal stored record does not suppress it. With no key or with a composed
// count of 0, nothing changes and a present aura stays.
void KPlayerBase::SetEffectForLogin(int32_t keyId, int32_t level, int32_t composed) {
    K_GUARD_BEGIN
    if (keyId == 0 || composed == 0) return;
    const uint8_t record[4] = {uint8_t(level), uint8_t(composed), uint8_t(keyId), 0};
    ResetDeityKeyEffect(record, true);
    K_GUARD_END(u"KPlayerBase::SetEffectForLogin")
}

// ---------------------------------------------------------------- 32/4, 32/5, 32/6

int KPlayerBase::S2CUpdateDeityKey(CMessageReader& message) {
    // Action 0 replaces the list of held keys, 1 adds a key and 2 changes one. The compose
    // records, the aura and the open key page are then brought into line, in that order, since
    // each builds on the step before it.
    K_GUARD_BEGIN
    SDeityKeyUpdateRecord update;
    if (!ReadRecord(message, update)) return -1;
    // For another player only a changed key matters, and only its aura is updated; the key lists
    // of that player are filled by S2CSetupDeityKey.
    if (!m_bMainPlayer) {
        if (update.byAction != 2) return 0;
        SDeityKeyWire key;
        if (!ReadRecord(message, key)) return -1;
        const uint8_t record[4] = {key.byKeyLev, update.byComposed, key.byKeyID, 0};
        ResetDeityKeyEffect(record, false);
        return 0;
    }
    auto held = [](const SDeityKeyWire& w) {
        return SDeityKeyData{w.byKeyID, w.byKeyLev, w.byComposeTo, w.byState, w.dwValue};
    };
    switch (update.byAction) {
    case 0: {
        DeityState().m_vecDeityKey.Resize(0);
        int32_t read = 0;
        // Has(8) covers one whole key record, so a record cut off by the end of the message is not
        // read. A count of 5 with 24 bytes left reads three keys and logs the difference.
        for (; read < update.byCount && message.Has(8); ++read) {
            SDeityKeyWire key;
            key.Read(message);
            DeityState().m_vecDeityKey.PushBack(held(key));
        }
        if (read < update.byCount) DeityLogCut(u"S2CUpdateDeityKey", update.byCount, read);
        break;
    }
    case 1: {
        SDeityKeyWire key;
        if (!ReadRecord(message, key)) return -1;
        DeityState().m_vecDeityKey.PushBack(held(key));
        break;
    }
    case 2: {
        SDeityKeyWire key;
        if (!ReadRecord(message, key)) return -1;
        // A key that is not held is not added here; the steps after the switch still run.
        for (SDeityKeyData& each : DeityState().m_vecDeityKey)
            if (each.byKeyID == key.byKeyID) {
                each = held(key);
                break;
            }
        break;
    }
    default: break;
    }
    // Every key's compose info follows the list: a changed composed-into
    // byte moves a key from one list to another.
    if (update.byAction <= 2) {
        // Records of keys no longer held must be removed here, because SetComposeKeyInfo returns
        // early for such a key and would leave its old list standing. The records of the remaining
        // keys are then rebuilt against the finished list.
        DeityState().m_vecComposeKeyInfo.erase(std::remove_if(DeityState().m_vecComposeKeyInfo.begin(), DeityState().m_vecComposeKeyInfo.end(),
                                                 [this](const SComposeKeyInfo& info) {
                                                     return !GetDeityKeyByID(int32_t(info.dwKeyID));
                                                 }),
                                  DeityState().m_vecComposeKeyInfo.end());
        for (int32_t i = 0; i < DeityState().m_vecDeityKey.Count(); ++i) SetComposeKeyInfo(DeityState().m_vecDeityKey[i].byKeyID);
    }
    // This needs the compose records rebuilt above, since the composed count comes from them.
    // Without force, the aura is spawned anew only if the set-up key's id, level or count has
    // changed.
    ResetSetupDeityKeyEffect(false);
    // A shown key page follows the new list at once (a key taken away
    // leaves the page).
    if (KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find(); state && !state->IsHidden())
        if (KDeityKeyPage* page = state->GetDeityKeyPage(); page && !page->IsHidden())
            page->OnUpdate(KDeityKeyPage::eUpdate_Element | KDeityKeyPage::eUpdate_Function |
                           KDeityKeyPage::eUpdate_Level | KDeityKeyPage::eUpdate_Main);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateDeityKey")
}

int KPlayerBase::S2CSetupDeityKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeySetupRecord setup;
    if (!ReadRecord(message, setup)) return -1;
    // Only result 1 carries on to change the player; 0, 2 and 3 show their string and leave the
    // set-up key as it was.
    switch (setup.byResult) {
    case 0: ShowMessage(18830); return 0;
    case 2: ShowMessage(18840); return 0;
    case 3: ShowMessage(18853); return 0;
    case 1: break;
    default: return -1;
    }
    const uint8_t record[4] = {setup.byLevel, setup.byComposed, setup.byKeyID, 0};
    // The aura is set for the main player and for others alike, ahead of the split between them.
    ResetDeityKeyEffect(record, false);
    if (m_bMainPlayer) {
        SetSetupDeityKeyID(setup.byKeyID);
        // When one key replaces another, the message for the key taken off comes before the one
        // for the key put on.
        if (setup.byTakenOff != 0) DeityShowWithKeyName(18832, setup.byTakenOff);
        KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find();
        // A hidden state window is treated as absent, so the page effects and the page update
        // below are skipped for it.
        if (state && state->IsHidden()) state = nullptr;
        KDeityKeyPage* page = state ? state->GetDeityKeyPage() : nullptr;
        if (setup.byKeyID != 0) {
            DeityShowWithKeyName(18831, setup.byKeyID);
            if (page) page->SpawnKeyActionEffect(2, setup.byKeyID);
        } else if (page) {
            page->CleanSetupKeyEffect();
        }
        if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->RefreshUI();
        if (page) page->OnUpdate(KDeityKeyPage::eUpdate_Element);
        // Sent after the new id is stored, so whatever reacts to it reads the new set-up key.
        if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 17);
        return 0;
    }
    // Another player: only the set-up key and the keys composed into it.
    DeityState().m_vecDeityKey.Resize(0);
    DeityState().m_vecComposeKeyInfo.clear();
    // With no key set up, both lists just cleared stay empty.
    if (setup.byKeyID == 0) return 0;
    DeityState().m_vecDeityKey.PushBack(SDeityKeyData{setup.byKeyID, setup.byLevel, 0, 0, 0});
    int32_t read = 0;
    for (; read < setup.byComposed && message.Has(2); ++read) {
        SDeityKeyPair pair;
        pair.Read(message);
        // Each pair is stored as composed into the set-up key, which is how SetComposeKeyInfo
        // finds it afterwards. Key 2 with pairs for keys 5 and 6 leaves three held keys, and the
        // record of key 2 then lists 5 and 6.
        DeityState().m_vecDeityKey.PushBack(SDeityKeyData{pair.byKeyID, pair.byLevel, setup.byKeyID, 0, 0});
    }
    if (read < setup.byComposed) DeityLogCut(u"S2CSetupDeityKey", setup.byComposed, read);
    // Has to follow the loop, because it collects the composed keys from the list that the loop
    // fills.
    SetComposeKeyInfo(setup.byKeyID);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetupDeityKey")
}

// Tests the conditions on the client first and asks the server only if they all hold. A refusal
// goes through S2CUseDeityKey, so it shows the same strings as a refusal from the server. The
// return is 0 both for a sent request and for no usable key; 2, 3 and 4 are the other refusals.
int KPlayerBase::C2SUseDeityKey() {
    K_GUARD_BEGIN
    SDeityKeyResultRecord local;
    local.byKeyID = DeityState().m_bySetupDeityKeyID;
    const SDeityKeyData* key = GetDeityKeyByID(DeityState().m_bySetupDeityKeyID);
    const int32_t level = GetLev();
    // The table starts at level 1, so level 1 reads entry 0 and level 120 reads entry 119. Outside
    // that range, or without the manager, the need is -1, which a consciousness of 0 or more
    // meets.
    const int32_t needed = level >= 1 && level <= 120 && CPlayerAttrManager::Exists()
                               ? CPlayerAttrManager::Instance()->m_anGuardKeyExp[level - 1]
                               : -1;
    // The missing key must be tested first, since the next test reads the state through the
    // pointer. The order also decides which refusal is shown when several apply.
    if (DeityState().m_bySetupDeityKeyID == 0 || !key) local.byResult = 0;
    else if (key->byState == 1) local.byResult = 2;
    else if (DeityState().m_nConsciousness < needed) local.byResult = 3;
    else if (!CheckIsLegalCommand(16) || !CheckIsLegalCommand(4)) local.byResult = 4;
    else {
        SendRecord(eDestServerType_Game, eMainFuncType_DeityKey, 6, SDeityKeyUseRequestRecord{});
        return 0;
    }
    // Writing the record out and reading it back gives the handler the same bytes it would get in
    // a message.
    CMessageWriter written;
    local.Write(written);
    CMessageReader answer(written.Data(), size_t(written.Length()));
    S2CUseDeityKey(answer);
    return local.byResult;
    K_GUARD_END(u"KPlayerBase::C2SUseDeityKey")
}

int KPlayerBase::S2CUseDeityKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord use;
    if (!ReadRecord(message, use)) return -1;
    // Result 0, which C2SUseDeityKey uses when there is no usable key, falls to the default
    // string.
    switch (use.byResult) {
    case 1: DeityShowWithKeyName(18851, use.byKeyID); break;
    case 2: ShowMessage(18840); break;
    case 3: ShowMessage(18850); break;
    case 4: ShowMessage(18855); break;
    default: ShowMessage(18852); break;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUseDeityKey")
}

// ---------------------------------------------------------------- the key functions' results

namespace {

// 32/0 and 32/14: the purchase at the NPC shop.
int DeityTradeResult(CMessageReader& message, bool elf) {
    SDeityKeyTradeRecord trade;
    if (!ReadRecord(message, trade)) return -1;
    if (trade.byResult == 0) {
        if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(111);
        // A shop that can't be refreshed ends the handling here: the sound has been played, but no
        // purchase message is shown.
        if (!SNpcShopHooks::RefreshAfterPurchase()) return -1;
        // byID is an elf's id in one case and a key's id in the other, so the name comes from
        // different records. A missing record gives -1.
        if (elf) {
            SDeityKeyElfAttr* attr = nullptr;
            if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyElfAttr(trade.byID, attr) != 0 ||
                !attr)
                return -1;
            DeityShowWithName(18822, attr->strName);
            return 0;
        }
        return DeityShowWithKeyName(18822, trade.byID) ? 0 : -1;
    }
    static constexpr SDeityResultString kKey[] = {{1, 50030}, {4, 50031}, {6, 50046},  {16, 20317}, {17, 20318},
                                             {18, 20319}, {22, 84700}, {23, 84703}, {24, 84701}};
    static constexpr SDeityResultString kElf[] = {{1, 50030},  {4, 50031},  {6, 50046},  {17, 20318}, {18, 20319}, {19, 80110},
                                             {20, 80109}, {21, 80111}, {22, 84700}, {23, 84703}, {24, 84701}};
    // The fallback 0 marks a result without a string, which is answered with -1 and no message.
    // The tables differ: result 16 shows 20317 for a key but has no row for an elf, while 19 to 21
    // exist for an elf only.
    const uint32_t id = elf ? DeityStringOf(kElf, trade.byResult, 0) : DeityStringOf(kKey, trade.byResult, 0);
    if (id == 0) return -1;
    ShowMessage(id);
    return 0;
}

// A result with a name for 'named' and one string per other result.
template <size_t N>
SDeityKeyResultRecord DeityShowKeyResult(const SDeityKeyResultRecord& result, uint32_t named,
                                    const SDeityResultString (&table)[N], uint32_t otherwise) {
    // Result 1 is the success in these handlers and names the key; if the key has no record,
    // nothing is shown. The remaining results take a fixed string or the fallback.
    if (result.byResult == 1) DeityShowWithKeyName(named, result.byKeyID);
    else ShowMessage(DeityStringOf(table, result.byResult, otherwise));
    return result;
}

}  // namespace

int KPlayerBase::S2CKeyTrade(CMessageReader& message) { K_GUARD_BEGIN return DeityTradeResult(message, false);  K_GUARD_END(u"KPlayerBase::S2CKeyTrade") }

int KPlayerBase::S2CKeyElfTrade(CMessageReader& message) { K_GUARD_BEGIN return DeityTradeResult(message, true);  K_GUARD_END(u"KPlayerBase::S2CKeyElfTrade") }

int KPlayerBase::S2CFeedExpKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord feed;
    if (!ReadRecord(message, feed)) return -1;
    static constexpr SDeityResultString kTable[] = {{2, 18828}, {3, 18829}, {4, 18840}};
    DeityShowKeyResult(feed, 18827, kTable, 18826);
    if (feed.byResult == 1 && DeityShownDialog(kDeityKeyFeedDlg))
        SDeityKeyWindowHooks::FeedSucceeded();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CFeedExpKey")
}

int KPlayerBase::S2CComposeDeityKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord compose;
    if (!ReadRecord(message, compose)) return -1;
    static constexpr SDeityResultString kTable[] = {{2, 18836}, {3, 18835}, {4, 18838}, {5, 18837},
                                               {6, 18839}, {7, 18840}, {8, 18847}, {9, 18880}};
    DeityShowKeyResult(compose, 18834, kTable, 18833);
    // Two results are played in the open window: 1 is passed on as 0 and 6 as 1. The others show
    // only their string.
    if ((compose.byResult == 1 || compose.byResult == 6) && DeityShownDialog(kDeityKeyFunctionDlg))
        SDeityKeyWindowHooks::PlayFunctionResult(compose.byResult == 1 ? 0 : 1);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CComposeDeityKey")
}

// Shows a compose result decided on the client, through the same handler as the server's answer.
// The key id is not filled in, so this suits results that need no key name: 4, for example, shows
// 18838. Result 6 also plays in the open window.
int KPlayerBase::AnswerComposeDeityKeyLocally(uint8_t result) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord local;
    local.qwObjectID = uint64_t(m_nObjectID);
    local.byResult = result;
    CMessageWriter written;
    local.Write(written);
    CMessageReader answer(written.Data(), size_t(written.Length()));
    return S2CComposeDeityKey(answer);
    K_GUARD_END(u"KPlayerBase::AnswerComposeDeityKeyLocally")
}

int KPlayerBase::S2CDiscomposeDeityKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord discompose;
    if (!ReadRecord(message, discompose)) return -1;
    static constexpr SDeityResultString kTable[] = {{2, 18846}, {3, 18840}, {4, 18847}, {5, 18854},
                                               {6, 18857}, {7, 18856}, {8, 18858}, {9, 18859}};
    DeityShowKeyResult(discompose, 18844, kTable, 18845);
    // The same window as for composing, but success is passed on as 4, so the hook can tell the
    // two apart.
    if (discompose.byResult == 1 && DeityShownDialog(kDeityKeyFunctionDlg))
        SDeityKeyWindowHooks::PlayFunctionResult(4);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDiscomposeDeityKey")
}

int KPlayerBase::S2CRepairDeityKey(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyResultRecord repair;
    if (!ReadRecord(message, repair)) return -1;
    static constexpr SDeityResultString kTable[] = {{2, 18843}, {3, 18847}};
    DeityShowKeyResult(repair, 18841, kTable, 18842);
    // Unlike the feed and compose handlers, this passes each result on to the open window,
    // refusals included.
    if (DeityShownDialog(kDeityKeyRepairDlg))
        SDeityKeyWindowHooks::RepairAnswered(repair.byResult);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CRepairDeityKey")
}

// ---------------------------------------------------------------- the elves (32/20, 32/21)

int KPlayerBase::S2CUpdateDeityKeyElf(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDEITYKEYELF)) return 0;
    SDeityKeyElfUpdateRecord update;
    if (!ReadRecord(message, update)) return -1;
    if (update.byKind > 1) return 0;
    int32_t read = 0;
    // As in the key list, one record takes 8 bytes and is read only if it is there in full.
    for (; read < update.byCount && message.Has(8); ++read) {
        SDeityKeyElfEntry entry;
        entry.Read(message);
        CDeityKeyElement* element = GetDeityKeyElement(entry.byKeyID);
        // The entry has already been read, so skipping it leaves the reader at the next one.
        // Elements come from the key list, through SetComposeKeyInfo, and only for the main
        // player; entries that arrive before the key list find none.
        if (!element) continue;
        // The elf is made on the first entry for its key and kept; later entries only update it.
        if (!element->GetElf()) element->InitElf(this, entry.byKeyID);
        CDeityKeyElf* elf = element->GetElf();
        elf->m_wStamina = entry.wEnergy;
        elf->SetCurrentState(entry.byState);
        elf->m_dServerTime = double(entry.wServerTime);
        elf->m_nCapFlag = entry.byCapFlag;
        // The panel shows the elf of the set-up key, so changes to other elves need no refresh.
        if (entry.byKeyID == DeityState().m_bySetupDeityKeyID) RefreshKeyElfUI();
    }
    if (read < update.byCount) DeityLogCut(u"S2CUpdateDeityKeyElf", update.byCount, read);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateDeityKeyElf")
}

int KPlayerBase::S2CSetTargetStateElf(CMessageReader& message) {
    K_GUARD_BEGIN
    SDeityKeyElfStrikeRecord strike;
    if (!ReadRecord(message, strike)) return -1;
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    KActor* target = bridge ? bridge->FindPayloadActor(message, 8) : nullptr;
    // A target that can't be found, or is no pawn, is not an error: the strike is dropped and 0
    // returned. A missing elf record below gives -1 instead.
    if (!target || (target->GetActorKind() & kPawnKindMask) != kPawnKindMask) return 0;
    SDeityKeyElfAttr* attr = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyElfAttr(strike.byElfID, attr) != 0 || !attr)
        return -1;
    // Only this value casts the skill. The elf's effect further down is spawned for other values
    // too.
    if (strike.byStrike == 1) {
        // The distance goes out in 16 bits: a farther target is clamped, not wrapped.
        const KVector3 d = target->m_Pos - m_Pos;
        const double distance = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
        // A target 70000 away is stored as 65535. The limit must be applied before the conversion,
        // because converting a floating value that does not fit the integer type is undefined in
        // C++.
        DeityState().m_wElfStrikeDistance = uint16_t(std::min(distance, 65535.0));
        if (CSkillManager::Exists())
            CSkillManager::Instance()->CastFlyingSkill(DeityState().m_ElfCast, this, dynamic_cast<KPawnBase*>(target),
                                                       uint16_t(attr->awValue[0]), DeityState().m_wElfStrikeDistance, 1.0f);
    }
    // The effect appears where the first aura emitter is, so a player without an aura effect shows
    // none. The list holds no null entries, which lets front() be used directly.
    if (!DeityState().m_vecDeityKeyEffect.empty() && CEmitterManager::Exists())
        CEmitterManager::Instance()->SpawnEmitterActorbyPackageName(DeityState().m_vecDeityKeyEffect.front()->m_Pos, attr->strText,
                                                                    nullptr, false, false, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetTargetStateElf")
}

// Stores the consciousness and refreshes the guard-key panel.
void KPlayerBase::SetConsciousness(int32_t value) {
    // C2SUseDeityKey compares this stored value with the need of the player's level.
    K_GUARD_BEGIN
    DeityState().m_nConsciousness = value;
    if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->RefreshUI();
    K_GUARD_END(u"KPlayerBase::SetConsciousness")
}

// The consciousness (DeityState()).
int32_t KPlayerBase::GetConsciousness() const { K_GUARD_BEGIN return DeityState().m_nConsciousness;  K_GUARD_END(u"KPlayerBase::GetConsciousness") }

int KPlayerBase::S2CSetupExpKeySlot(CMessageReader& message) {
    K_GUARD_BEGIN
    SExpKeySlotSetupRecord slot;
    if (!ReadRecord(message, slot)) return -1;
    KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find();
    switch (slot.byResult) {
    // Both results fill the slot. Result 1 marks it in use and shows a message; 5 does so silently
    // and counts the slot as used only if its value is not 0. Experience starts at 0 until
    // S2CSetKeySlotExp reports progress.
    case 1:
    case 5: {
        DeityState().m_bHasExpKeySlot = true;
        DeityState().m_ExpKeySlot.dwInUse = slot.byResult == 1 ? 1 : (slot.dwValue != 0 ? 1 : 0);
        DeityState().m_ExpKeySlot.byLevel = slot.byLevel;
        DeityState().m_ExpKeySlot.nExp = 0;
        DeityState().m_ExpKeySlot.nMaxExp = int32_t(slot.dwMaxExp);
        DeityState().m_ExpKeySlot.dwValue = slot.dwValue;
        // The panel may not exist. The record is stored before this, so the state does not depend
        // on the panel.
        if (panel) {
            panel->SetExpKeySlotExp(0, int32_t(slot.dwMaxExp));
            panel->ShowElfAndGuardKeyBodyPic(1);
        }
        if (slot.byResult == 1) ShowMessage(18888);
        return 0;
    }
    case 2: ShowMessage(18887); return 0;
    case 3:
        // The record is reset but not withdrawn: m_bHasExpKeySlot stays set, so GetExpKeySlot goes
        // on returning a record, now with default values.
        if (DeityState().m_bHasExpKeySlot) DeityState().m_ExpKeySlot = SExpKeySlotData{};
        if (panel) {
            panel->SetExpKeySlotExp(0, 0);
            panel->ShowElfAndGuardKeyBodyPic(0);
        }
        ShowMessage(18889);
        return 0;
    case 4: ShowMessage(18891); return 0;
    default: ShowMessage(18886); return 0;
    }
    K_GUARD_END(u"KPlayerBase::S2CSetupExpKeySlot")
}

int KPlayerBase::S2CSetKeySlotExp(CMessageReader& message) {
    K_GUARD_BEGIN
    SExpKeySlotExpRecord progress;
    if (!ReadRecord(message, progress)) return -1;
    // Progress alone is enough to make the record available. It leaves dwInUse as it was, so
    // HasExpKeySlot still depends on what S2CSetupExpKeySlot stored.
    DeityState().m_bHasExpKeySlot = true;
    DeityState().m_ExpKeySlot.nExp = int32_t(progress.dwExp);
    DeityState().m_ExpKeySlot.nMaxExp = int32_t(progress.dwMaxExp);
    DeityState().m_ExpKeySlot.byLevel = progress.byLevel;
    KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find();
    // The values are already stored here, so without a panel only the display is skipped.
    if (!panel) return 0;
    panel->SetExpKeySlotExp(DeityState().m_ExpKeySlot.nExp, DeityState().m_ExpKeySlot.nMaxExp);
    // If the panel is already on the key body, a refresh is enough; otherwise it is switched to it
    // first.
    if (panel->m_bKeyBody) panel->RefreshUI();
    else panel->ShowElfAndGuardKeyBodyPic(1);
    // The button works only when the experience equals the maximum exactly: 500 of 500 enables it,
    // 499 of 500 disables it. It is set again with each progress message.
    if (DeityState().m_ExpKeySlot.nExp == DeityState().m_ExpKeySlot.nMaxExp) panel->EnableKeyButton();
    else panel->DisableKeyButton();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetKeySlotExp")
}
