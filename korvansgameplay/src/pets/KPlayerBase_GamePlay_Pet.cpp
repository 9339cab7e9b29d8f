// KPlayerBase: the player's pet records and the messages of main type 82:
// the list operations (add, update by reason, remove, replace all, one
// attribute), the lookups, the frame work (skill cool-downs, timed
// entries, hunger and familiarity remarks, the open-bot-window request),
// the requests, and the handlers of the server's pet messages.
//
// Every handler checks its payload's length first: a short one is dropped
// with a line and nothing changes. Payload offsets below count from the
// end of the 4-byte header.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/StringInfoManager.h"
#include "base/OrvansDialogKinds_Pets.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "base/SocialChatHooks.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pets/KOrvanPetPotentialDlg.h"
#include "files/EngineManagers.h"
#include "files/KSystemConfig.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetSupplementMpDlg.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/KOrvanPetHatchDlg.h"
#include "pets/KOrvanPetInfoDlg.h"
#include "pets/KOrvanPetReviveDlg.h"
#include "pets/KOrvanPetSkillDlg.h"
#include "pets/KOrvanPetEvolutionDlg_CN.h"
#include "pets/KOrvanPetTestDlg.h"
#include "pets/KOrvanPetSoulPactDlg.h"
#include "pets/KPetInfoPage.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"
#include "npc/EventTipManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace {

// Main type that every request built in this code writes into its header. The last argument of
// WriteProtoHeader is the sub type, for example 0 for the general pet command, 7 for a rename and
// 12 for an evolution.
constexpr uint8_t kRecPetMain = 82;
constexpr uint16_t kRecPetReviveDlg = 1041;
constexpr uint16_t kRecPetChoiceDlg = 1042;
constexpr uint16_t kRecPetSkillDlg = 1043;
constexpr uint16_t kRecPetHatchDlg = 1045;
constexpr uint16_t kRecPetTestDlg = 1047;
constexpr uint16_t kRecPetInfoDlg = 1048;
constexpr uint16_t kRecEvolutionTypeDlg = 1053;
constexpr uint16_t kRecEvolutionResultDlg = 1054;
constexpr uint16_t kRecPetMergeDlg = 1055;
constexpr uint16_t kRecSoulPactDlg = 1056;
// Seconds a pet has to spend on duty between two remarks of one sort. Hunger and familiarity each
// keep a timer of their own in the pet's record and compare it with this value.
constexpr int32_t kRecRemarkSeconds = 60;
constexpr KColor kRecPetBubbleColour{255, 255, 255, 255};

// Null while there is no window manager, and also when the manager has no such dialog. The helpers
// below accept null, so message handlers can change the records first and touch windows without a
// test of their own.
KDialogBase* PetDialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}
KOrvanPetBotDlg* PetBotOf() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind)
                                    : nullptr;
}
bool PetShown(KDialogBase* dialog) { return dialog && dialog->IsVisible(); }
void PetHide(KDialogBase* dialog) {
    if (dialog) dialog->ShowWindow(eShow_Hide, 0);
}
void PetShowFocus(KDialogBase* dialog) {
    if (dialog) dialog->ShowWindow(eShow_Show, 0);
}

void PetMessage(int32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}
template <class... A>
void PetMessageWith(int32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}
// A UI string's text; false (and nothing shown) for an id without one.
bool PetUIString(uint32_t id, KBasicString& out) {
    const SStringInfo* info = nullptr;
    // The order of the tests matters: the manager is asked only once it is known to exist, and
    // info is read only after the lookup returned 0 and set it. The output is written only on full
    // success, so after false it still holds what the caller had in it.
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfo(id, info) != 0 || !info ||
        !info->m_pstrText)
        return false;
    out = *info->m_pstrText;
    return true;
}

// A window text (the report's rows); empty for an id without one.
KBasicString PetWindowText(uint32_t id) {
    // Unlike PetUIString this does not tell a missing text from an empty one: both come back as an
    // empty string. A caller that uses the result as a format has to test for that itself.
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

// The character window that holds the pet page: 286 with the extended
// interface, else 256.
KDialogBase* PetPageHolderOf() {
    return PetDialog(CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? KOrvanCharStateExtendDlg::kKind
                                                                         : KOrvanCharStateDlg::kKind);
}
// The pet page of the character window, or null.
KPetInfoPage* PetPageOf() {
    // Two casts can fail here, the window's and the page's, and both end in null. A caller needs
    // one null test for a closed interface, a window of another class and a page that is not
    // there.
    auto* state = dynamic_cast<KOrvanCharStateDlg*>(PetPageHolderOf());
    return state ? dynamic_cast<KPetInfoPage*>(state->GetPage(KOrvanCharStateDlg::ePage_Pet)) : nullptr;
}
// A pact that changes changes the player's attributes: the character
// window's attribute page is drawn again.
void PetRedrawAttributePage() {
    auto* state = dynamic_cast<KOrvanCharStateDlg*>(PetPageHolderOf());
    if (!state) return;
    if (KPropertyPageBase* page = state->GetPage(KOrvanCharStateDlg::ePage_State)) page->OnDirtyNotify();
}
// The page refresh: the pet page rebuilds its list, texts and buttons and
// the holder redraws what it shows.
void PetRefreshPetPage() {
    KDialogBase* holder = PetPageHolderOf();
    if (!holder) return;
    // The page is rebuilt before its holder is marked dirty, so that the redraw shows the new
    // list. The page may be missing while the holder exists; the holder is still redrawn then.
    if (KPetInfoPage* page = PetPageOf()) page->RefreshUI();
    holder->OnDirtyNotify();
}
// The buttons of both pet-bot windows, each while it is shown, after the
// pet on duty's record changed.
void PetRefreshBotButtons() {
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    if (auto* bot = manager->FindDialog<KOrvanPetBotDlg>(KOrvanPetBotDlg::kKind); PetShown(bot)) bot->RefreshBtnState();
    if (auto* bot2 = manager->FindDialog<KOrvanPetBotDlg2>(KOrvanPetBotDlg2::kKind); PetShown(bot2))
        bot2->RefreshBtnState();
}
// The pet-bot refresh: update type 42 refreshes both pet-bot windows.
void PetRefreshPetBots() {
    // The refresh is sent for the main player, not for the player whose handler called it, and
    // does nothing until that player exists.
    if (CModifyManager::Exists() && KPlayerBase::s_pMainPlayer)
        CModifyManager::Instance()->RecvAllUpdateMessage(KPlayerBase::s_pMainPlayer, 42, 0);
}

// Logs a short payload with the handler's name, the sub command, the size that came and the size
// needed. Handlers return its result directly, which is what keeps a short message from changing
// anything.
int PetShort(const char16_t* handler, uint8_t sub, const CMessageReader& message, size_t needed) {
    return GameMessageReceivers::DropShortPayload(handler, sub, int32_t(message.Size()), int32_t(needed));
}

// The readers build each value byte by byte, low byte first, so they work at any offset, aligned
// or not. Bytes 0x34 0x12 give 0x1234. None of them checks a length: the caller must have tested
// the payload with Has before.
uint16_t PetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t PetU32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint64_t PetU64(const uint8_t* p) { return uint64_t(PetU32(p)) | (uint64_t(PetU32(p + 4)) << 32); }
float PetF32(const uint8_t* p) {
    const uint32_t bits = PetU32(p);
    float f;
    // The bits are copied rather than read through a cast pointer, which keeps to the aliasing
    // rules of the language.
    std::memcpy(&f, &bits, 4);
    return f;
}
// Decodes n UTF-16 units, which take 2 * n bytes, into the caller's string and returns a view on
// it. The view is valid only while that string lives and is not changed, so the store must be
// declared outside the call that uses the view.
std::u16string_view PetUnits(const uint8_t* p, size_t n, std::u16string& store) {
    store.clear();
    for (size_t i = 0; i < n; ++i) store.push_back(char16_t(PetU16(p + 2 * i)));
    return store;
}

// The feed-level (and attribute-value) index of attribute kinds 8-15 and
// 19-26, which run physical attack, magic attack, physical defence, magic
// defence, physical avoidance, magic avoidance, physical accuracy, magic
// accuracy.
constexpr int32_t kRecKindToRecordOrder[8] = {0, 4, 1, 5, 3, 7, 2, 6};

// Fills a record from a block: every value the block carries but the
// add-time value (the add only) and the name (1 to 16 units, else none).
void PetBuildRecord(SPetAttrInfo& pet, const SPetBlock& b) {
    pet.qwPetID = b.qwPetID;
    pet.byLevel = b.byLevel;
    pet.byGrade = b.byGrade;
    pet.byNameChanged = b.byNameChanged;
    pet.wKindID = b.wKindID;
    pet.wHunger = b.wHunger;
    pet.wFamiliar = b.wFamiliar;
    pet.dwExp = b.dwExp;
    pet.nCurHP = b.nCurHP;
    pet.nCurMP = b.nCurMP;
    pet.nSkillSlot = b.bySkillSlot;
    // The step is capped at 10 wherever a record takes it. The evolution report multiplies by step
    // / 10 * 0.2, so the cap limits that bonus to 20 percent; a block with 12 is stored as 10.
    pet.byPotentialLev = std::min<uint8_t>(b.byStep, 10);
    pet.nState = b.byState;
    std::copy(std::begin(b.awFeedLev), std::end(b.awFeedLev), pet.awFeedLev);
    std::copy(std::begin(b.asFurther), std::end(b.asFurther), pet.asFurther);
    pet.nLastPlayMinute = b.nLastPlayMinute;
    pet.nLastCuddleMinute = b.nLastCuddleMinute;
    pet.fQuality = b.fQuality;
    for (int32_t i = 0; i < 30; ++i) pet.AttrFloat(i) = b.afAttr[i];
    // The whole buffer is cleared first, so a block with a name length of 0 or one above
    // kNameUnits leaves the record without a name of its own. UpdatePetAttrInfo differs here: it
    // keeps the old name in that case.
    for (char16_t& c : pet.szName) c = 0;
    pet.byNameLen = 0;
    if (b.byNameLen >= 1 && b.byNameLen <= SPetAttrInfo::kNameUnits)
        pet.SetName(std::u16string_view(b.szName, b.byNameLen));
}
// Replaces the skill list rather than merging into it: a skill that the block leaves out is gone
// afterwards. The count has to come from PetBlockSkills, because it is used as an index into the
// block's arrays without another test.
void PetGiveSkills(SPetAttrInfo& pet, const SPetBlock& b, int32_t count) {
    pet.ClearSkillList();
    for (int32_t i = 0; i < count; ++i) pet.vecSkill.push_back({b.adwSkillID[i], b.abySkillLev[i]});
}
int32_t PetBlockSkills(const SPetBlock& b) { return std::min<int32_t>(b.bySkillCount, SPetAttrInfo::kMaxSkills); }

// The flag tells a kind without an NPC record from one whose name is empty. AddPetAttrInfo refuses
// a pet without a record, while ReplaceAllPetAttrInfo ignores the flag and keeps the pet.
KBasicString PetNPCName(uint16_t kind, bool& found) {
    found = false;
    if (!CNPCManager::Exists()) return KBasicString();
    SNPCData* npc = nullptr;
    if (CNPCManager::Instance()->GetNPCData(int32_t(kind), npc) != 0 || !npc) return KBasicString();
    found = true;
    return npc->m_strName;
}

// Decides whether a pawn can talk, sit or be updated as a pet: it must exist, not be destroyed, be
// of the pet actor kind and not be dead. The destroyed flag is tested before the pawn is asked
// anything else.
bool PetLivePet(KPawnBase* pawn) {
    if (!pawn || pawn->m_bDestroyed || pawn->GetActorKind() != KPawnBase::kPetActorKind) return false;
    auto* npc = dynamic_cast<KNPCBase*>(pawn);
    return npc && !npc->IsDead();
}

// The main player's pet list as the windows look pets up in it.
class CMainPlayerPetsRec : public IPetAttrList {
public:
    // The main player is looked up at each call, so this object needs no change when that player
    // is replaced. The pointer it gives leads into the player's vector and must not be kept across
    // an add or a removal.
    const SPetAttrInfo* FindPet(uint64_t petId) const override {
        return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->GetPetAttrInfo(petId) : nullptr;
    }
};
const CMainPlayerPetsRec s_MainPlayerPetsRec;

// Once the main player holds pets, the windows find them in its list
// (unless another list has been set).
void PetOfferMainPlayerPets(const KPlayerBase& player) {
    // Only the address of the static list object is stored, and only if no list has been set
    // before. Calling this again after every add or replacement therefore changes nothing.
    if (player.m_bMainPlayer && !SPetAttrLists::s_pCurrent) SPetAttrLists::s_pCurrent = &s_MainPlayerPetsRec;
}

}  // namespace

// ---------------------------------------------------------------- lookups

SPetAttrInfo* KPlayerBase::GetPetAttrInfo(int32_t index) { K_GUARD_BEGIN return PetState().m_PetList.At(index);  K_GUARD_END(u"KPlayerBase::GetPetAttrInfo") }

// The overload is chosen by the argument's type: int32_t means a list index, uint64_t a pet id. An
// unknown id reaches At as -1, which has to give null, as the callers test for it. The pointer
// leads into vecPet, so adding or removing a pet can leave it dangling.
SPetAttrInfo* KPlayerBase::GetPetAttrInfo(uint64_t petId) { K_GUARD_BEGIN return PetState().m_PetList.At(GetPetAttrIndex(petId));  K_GUARD_END(u"KPlayerBase::GetPetAttrInfo") }

int32_t KPlayerBase::GetPetAttrIndex(uint64_t petId) const {
    K_GUARD_BEGIN
    for (size_t i = 0; i < PetState().m_PetList.vecPet.size(); ++i)
        if (PetState().m_PetList.vecPet[i].qwPetID == petId) return int32_t(i);
    // Not found is -1, not 0, since 0 is the first pet's index. If two records had the same id,
    // the first would win.
    return -1;
    K_GUARD_END(u"KPlayerBase::GetPetAttrIndex")
}

// Looks up a pet for a caller that keeps both an index and an id, and corrects the index. Say
// index 3 was kept and an earlier pet was removed: slot 3 now holds another pet or none, the id
// does not match, and the search sets index to 2. When the pet is gone, index becomes -1; an id of
// 0 returns null and leaves index alone.
SPetAttrInfo* KPlayerBase::FindKeptPet(int32_t& index, uint64_t petId) {
    K_GUARD_BEGIN
    if (petId == 0) return nullptr;
    SPetAttrInfo* pet = GetPetAttrInfo(index);
    if (pet && pet->qwPetID == petId) return pet;
    index = GetPetAttrIndex(petId);
    return index >= 0 ? GetPetAttrInfo(index) : nullptr;
    K_GUARD_END(u"KPlayerBase::FindKeptPet")
}

// Takes the pet at a list index and confirms its kind, not its own id. A stale index that now
// points to a pet of another kind gives null; two pets of the same kind are not told apart by this
// test.
SPetAttrInfo* KPlayerBase::GetPetAttrInfoByPetID(int32_t index, uint16_t kindId) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = PetState().m_PetList.At(index);
    return pet && pet->wKindID == kindId ? pet : nullptr;
    K_GUARD_END(u"KPlayerBase::GetPetAttrInfoByPetID")
}

KPawnBase* KPlayerBase::GetOnDutyPetActor(uint64_t petId) {
    K_GUARD_BEGIN
    for (const SPetPawnLink& link : PetState().m_vecSummonedPet) {
        // Goes through all summoned pets, not just the one on duty, so a pet that is out but not
        // commanded is found too. The first link with the id decides: if its pawn is not there or
        // is not a pet, the answer is null and no later link is tried.
        if (link.qwPetID != petId) continue;
        KPawnBase* pawn = KOrvansController::GetPawnByID(link.qwPawnID);
        return pawn && pawn->GetActorKind() == kPetActorKind ? pawn : nullptr;
    }
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetOnDutyPetActor")
}

// The reverse way, from a pawn to its record. The argument is wrapped in SPetPawnObject because a
// bare 64-bit id would select the overload above, which takes a pet id and returns a pawn.
SPetAttrInfo* KPlayerBase::GetOnDutyPetActor(SPetPawnObject pawn) {
    K_GUARD_BEGIN
    for (const SPetPawnLink& link : PetState().m_vecSummonedPet)
        if (link.qwPawnID == pawn.qwObjectID) return GetPetAttrInfo(link.qwPetID);
    return nullptr;
    K_GUARD_END(u"KPlayerBase::GetOnDutyPetActor")
}

// The pet on duty's record, or null.
SPetAttrInfo* KPlayerBase::GetOnDutyPet() {
    K_GUARD_BEGIN
    const uint64_t petId = PetState().m_qwSummonPetID;
    // An id of 0 stands for no pet on duty. Null can also mean that the id is set but no record
    // with it is in the list, so callers test the record and not the id.
    return petId ? GetPetAttrInfo(petId) : nullptr;
    K_GUARD_END(u"KPlayerBase::GetOnDutyPet")
}

uint64_t KPlayerBase::GetSummonPetID() const { K_GUARD_BEGIN return PetState().m_qwSummonPetID;  K_GUARD_END(u"KPlayerBase::GetSummonPetID") }

uint64_t KPlayerBase::GetOnDutyPetActorID() const { K_GUARD_BEGIN return PetState().m_qwOnDutyPetActorID;  K_GUARD_END(u"KPlayerBase::GetOnDutyPetActorID") }

// The levels of the pet records the server keeps in the pet list (82/x),
// so a pet that levels up or leaves the list counts at once.
KVector<int32_t> KPlayerBase::GetPetLevels() const {
    K_GUARD_BEGIN
    KVector<int32_t> levels;
    for (const SPetAttrInfo& pet : PetState().m_PetList.vecPet) levels.PushBack(int32_t(pet.byLevel));
    return levels;
    K_GUARD_END(u"KPlayerBase::GetPetLevels")
}

// The soul pact lives in each pet's fuse record: in force when its pact
// state is 1, its group talents the ids each contract stone won.
std::optional<std::vector<uint32_t>> KPlayerBase::GetActivePetSoulPactTalents() const {
    K_GUARD_BEGIN
    for (const SPetAttrInfo& pet : PetState().m_PetList.vecPet) {
        // The first pet in list order whose pact state is 1 decides, and pets after it are not
        // looked at. Its ids are collected stone by stone, with repeats kept.
        if (!pet.oFuse || pet.oFuse->byPactState != 1) continue;
        std::vector<uint32_t> ids;
        for (const SPetContractStone& stone : pet.oFuse->vecStone)
            for (const uint8_t id : stone.vecData) ids.push_back(id);
        return ids;
    }
    // No value means that no pact is in force. A pact in force whose stones hold no data gives an
    // empty list instead, so the caller can tell the two apart.
    return std::nullopt;
    K_GUARD_END(u"KPlayerBase::GetActivePetSoulPactTalents")
}

namespace {

int32_t PetRandom(const KPlayerBase& player, int32_t a, int32_t b) {
    // A function set in the player's pet state takes the place of the shared generator, which
    // makes the choice of remarks controllable. With neither present the lower bound is returned,
    // so the first remark is used.
    if (player.PetState().m_fnPetRandom) return player.PetState().m_fnPetRandom(a, b);
    return CProbabilityManager::Exists() ? CProbabilityManager::Instance()->GetRandomNumber(a, b) : a;
}

// The pet on duty's pawn says a UI string (a bubble), when it is a
// live pet.
void PetOnDutySays(const KPlayerBase& player, uint32_t stringId) {
    KBasicString text;
    // Without a text nothing is said. An actor id of 0 or a pawn that cannot be found also ends
    // quietly: the server's pet on duty need not have a pawn here at the moment.
    if (!PetUIString(stringId, text)) return;
    const uint64_t actorId = player.GetOnDutyPetActorID();
    KPawnBase* pawn = actorId ? KOrvansController::GetPawnByID(actorId) : nullptr;
    if (PetLivePet(pawn)) pawn->SetBubbleMsg(text, 0, kRecPetBubbleColour);
}

}  // namespace

// ---------------------------------------------------------------- records

int KPlayerBase::AddPetAttrInfo(const SPetBlock& b) {
    // Reasons 2 to 8 leave the hatch list alone; 0, 1 and anything above 8 empty it. This happens
    // before the NPC lookup, so the list is emptied even when the pet is then refused. For reason
    // 0 it means that the list holds just the pet added below.
    K_GUARD_BEGIN
    if (b.byReason < 2 || b.byReason > 8) PetState().m_HatchList.Clear();
    bool found = false;
    KBasicString name = PetNPCName(b.wKindID, found);
    // A pet of an unknown kind is not stored at all, as its default name comes from the NPC
    // record. This is the one case in which the method returns -1.
    if (!found) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KPlayerBase::AddPetAttrInfo() no NPC record for kind %d\n",
                                            int32_t(b.wKindID));
        return -1;
    }
    SPetAttrInfo pet;
    pet.strDefaultName = name;
    PetBuildRecord(pet, b);
    pet.nAddTime = b.nAddTime;
    // Reason 0 is a pet still to be hatched: it goes into the hatch list without skills. Reasons
    // 1, 6 and 8 put an owned pet with its skills into the pet list. With the other reasons the
    // record is built and dropped, and the result is still 0.
    switch (b.byReason) {
    case 0:
        PetState().m_HatchList.vecPet.push_back(pet);
        if (KDialogBase* hatch = PetDialog(kRecPetHatchDlg); PetShown(hatch)) {
            if (auto* window = dynamic_cast<KOrvanPetHatchDlg*>(hatch))
                window->RefreshUI();
            else
                hatch->OnDirtyNotify();
        }
        return 0;
    case 1:
    case 6:
    case 8:
        PetGiveSkills(pet, b, PetBlockSkills(b));
        // The record is moved, so it must not be read after this line. The push may move the whole
        // vector, which invalidates pointers to other pets' records.
        PetState().m_PetList.vecPet.push_back(std::move(pet));
        PetOfferMainPlayerPets(*this);
        return 0;
    default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::AddPetAttrInfo")
}

// Writes what an evolution changes, the kind and all 30 attribute floats included.
// UpdatePetAttrInfo calls it for reasons 2 to 5 and then runs its common part, which writes only
// the first 20 floats; floats 20 to 29 and the kind change through this method alone.
void KPlayerBase::SetPetAttrInfoValue(SPetAttrInfo& pet, const SPetBlock& b) {
    K_GUARD_BEGIN
    pet.wKindID = b.wKindID;
    pet.qwPetID = b.qwPetID;
    std::copy(std::begin(b.awFeedLev), std::end(b.awFeedLev), pet.awFeedLev);
    std::copy(std::begin(b.asFurther), std::end(b.asFurther), pet.asFurther);
    for (int32_t i = 0; i < 30; ++i) pet.AttrFloat(i) = b.afAttr[i];
    pet.nSkillSlot = b.bySkillSlot;
    pet.byPotentialLev = std::min<uint8_t>(b.byStep, 10);
    pet.dwExp = b.dwExp;
    pet.nCurHP = b.nCurHP;
    pet.nCurMP = b.nCurMP;
    // The block holds ten entries at most, whatever its count says.
    PetGiveSkills(pet, b, PetBlockSkills(b));
    K_GUARD_END(u"KPlayerBase::SetPetAttrInfoValue")
}

int KPlayerBase::UpdatePetAttrInfo(const SPetBlock& b) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = nullptr;
    // The same reason number means different things for an add and an update: 6 adds a pet in
    // AddPetAttrInfo and removes one here. Reasons that only need the common part below break with
    // pet set; the others return.
    switch (b.byReason) {
    case 0:
    case 1: pet = GetPetAttrInfo(b.qwPetID); break;
    case 2:
    case 3:
    case 4:
    case 5:
        // The block carries the kind after the evolution. If that kind has no evolution record,
        // nothing is changed, not even the common values.
        if (!CPetManager::Exists() || !CPetManager::Instance()->GetPetEvoInfo(b.wKindID)) return 0;
        pet = GetPetAttrInfo(b.qwPetID);
        if (pet) SetPetAttrInfoValue(*pet, b);
        // This refresh sees the new kind, attributes and skills, but not yet the level, grade and
        // quality that are stored further down. S2CUpdatePetAttrInfo refreshes the page again once
        // this method has returned.
        PetRefreshPetPage();
        break;
    case 6: RemovePetAttrInfo(b.qwPetID); return 0;
    // Reason 7 changes no record: it shows the pet in the block in the info window, or closes that
    // window. The pet need not be in the player's list, since the window works from the block.
    case 7: {
        KDialogBase* info = PetDialog(kRecPetInfoDlg);
        if (!info) return 0;
        if (dynamic_cast<KOrvanPetInfoDlg*>(info)) {
            KOrvanPetInfoDlg::ToggleFromBlock(b);
            return 0;
        }
        if (PetShown(info)) {
            PetHide(info);
        } else {
            PetShowFocus(info);
            if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(kRecPetInfoDlg, 1, 1, 0x80);
        }
        return 0;
    }
    default: return 0;
    }
    if (!pet) return 0;
    pet->byLevel = b.byLevel;
    pet->byGrade = b.byGrade;
    pet->wFamiliar = b.wFamiliar;
    pet->wHunger = b.wHunger;
    pet->dwExp = b.dwExp;
    pet->nCurHP = b.nCurHP;
    pet->nCurMP = b.nCurMP;
    pet->nState = b.byState;
    std::copy(std::begin(b.awFeedLev), std::end(b.awFeedLev), pet->awFeedLev);
    std::copy(std::begin(b.asFurther), std::end(b.asFurther), pet->asFurther);
    // Only floats 0 to 19 are taken here. For a plain update, reasons 0 and 1, floats 20 to 29
    // keep their old values.
    for (int32_t i = 0; i < 20; ++i) pet->AttrFloat(i) = b.afAttr[i];
    pet->nLastPlayMinute = b.nLastPlayMinute;
    pet->nLastCuddleMinute = b.nLastCuddleMinute;
    pet->nSkillSlot = b.bySkillSlot;
    pet->byPotentialLev = std::min<uint8_t>(b.byStep, 10);
    pet->fQuality = b.fQuality;
    pet->byNameChanged = b.byNameChanged;
    // A length of 0 or above kNameUnits leaves the present name standing, so a block without a
    // name does not wipe one.
    if (b.byNameLen >= 1 && b.byNameLen <= SPetAttrInfo::kNameUnits)
        pet->SetName(std::u16string_view(b.szName, b.byNameLen));
    PetGiveSkills(*pet, b, PetBlockSkills(b));
    // The bot buttons depend on the pet on duty alone, so updates of other pets, or of one that is
    // not out, do not touch them.
    if (SPetAttrInfo::IsOut(pet->nState) && pet->qwPetID == PetState().m_qwSummonPetID) PetRefreshBotButtons();
    return 0;
    K_GUARD_END(u"KPlayerBase::UpdatePetAttrInfo")
}

void KPlayerBase::RemovePetAttrInfo(uint64_t petId) {
    K_GUARD_BEGIN
    const int32_t index = GetPetAttrIndex(petId);
    if (index < 0) return;
    // Records behind the removed one move down by one index. Anyone holding a pointer or an index
    // into the list has to look the pet up again; FindKeptPet does this for a kept index.
    PetState().m_PetList.RemoveAt(index);
    // The pet on duty is kept by its id: once that pet is gone there is none.
    if (petId == PetState().m_qwSummonPetID && GetPetAttrIndex(petId) < 0) {
        // Both ids are cleared together, because the pawn id means nothing without its pet. The
        // list of summoned pawns is not changed here; S2CChangeInCmdPet replaces it when the
        // server sends a new one.
        PetState().m_qwSummonPetID = 0;
        PetState().m_qwOnDutyPetActorID = 0;
    }
    K_GUARD_END(u"KPlayerBase::RemovePetAttrInfo")
}

// Rebuilds the pet list from the server's blocks in their order. A pet missing from the blocks is
// dropped; one that stays keeps its local data, such as cool-downs, timers, shortcuts and fuse
// record, through a match by id with the old list.
void ReplaceAllPetAttrInfo(KPlayerBase& player, const std::vector<SPetBlock>& blocks, uint8_t extraSlots) {
    SPlayerPetState& state = player.PetState();
    std::vector<SPetAttrInfo> old = std::move(state.m_PetList.vecPet);
    state.m_PetList.vecPet.clear();
    // At most three extra slots are accepted, whatever the message says.
    state.m_byExtraPetSlots = std::min<uint8_t>(extraSlots, 3);
    int32_t lastOut = -1;
    for (const SPetBlock& b : blocks) {
        SPetAttrInfo pet;
        bool found = false;
        pet.strDefaultName = PetNPCName(b.wKindID, found);  // kept without a record too
        PetBuildRecord(pet, b);
        PetGiveSkills(pet, b, PetBlockSkills(b));
        // What the server does not send stays with the pet, found by its id.
        for (SPetAttrInfo& before : old) {
            // Cool-downs and timers run between messages and the blocks do not carry them. Without
            // this step each full list would reset them, and a pet's soul pact would stop counting
            // until its fuse record came again.
            if (before.qwPetID != b.qwPetID) continue;
            pet.oFuse = std::move(before.oFuse);
            pet.vecCoolDown = std::move(before.vecCoolDown);
            pet.vecTimed = std::move(before.vecTimed);
            pet.vecSecondTimer = std::move(before.vecSecondTimer);
            pet.dFamiliarTimer = before.dFamiliarTimer;
            pet.dHungerTimer = before.dHungerTimer;
            std::copy(std::begin(before.aShortcut), std::end(before.aShortcut), pet.aShortcut);
            pet.nAddTime = before.nAddTime;
            // The old record has been emptied by the moves, so it is marked as spent. If two
            // blocks carried the same id, the second would start with empty local data rather than
            // match a hollow record.
            before.qwPetID = 0;  // one record carries over once
            break;
        }
        // Count is read before the push, so it is the index the new pet is about to get: with two
        // pets already in the list, the third gets index 2.
        if (SPetAttrInfo::IsOut(pet.nState)) lastOut = state.m_PetList.Count();
        state.m_PetList.vecPet.push_back(std::move(pet));
    }
    // The pet on duty survives the replacement when its id is still in the new list. Otherwise
    // both duty ids are cleared, as in RemovePetAttrInfo.
    if (state.m_qwSummonPetID && player.GetPetAttrIndex(state.m_qwSummonPetID) < 0) {
        state.m_qwSummonPetID = 0;
        state.m_qwOnDutyPetActorID = 0;
    }
    PetOfferMainPlayerPets(player);
    PetRefreshPetPage();
    // If no pet is out, lastOut is still -1 and At gives no record, so the buttons are left alone.
    if (SPetAttrInfo* pet = state.m_PetList.At(lastOut); pet && pet->qwPetID == state.m_qwSummonPetID)
        PetRefreshBotButtons();
}

// Changes one value of one pet. The kind selects the field and also which argument is used:
// byteValue for small values such as level and state, value for larger ones, and second for the
// number that goes with HP or MP. Kinds from 30 up return at once; an unknown pet still leads to
// the window refreshes at the end.
void UpdatePetAttrValue(KPlayerBase& player, uint64_t petId, uint8_t kind, uint8_t byteValue, uint32_t value,
                        uint32_t second) {
    if (kind >= 30) return;
    SPetAttrInfo* pet = player.GetPetAttrInfo(petId);
    if (pet) {
        const uint16_t low = uint16_t(value & 0xFFFF);
        switch (kind) {
        case 0:
            pet->byLevel = byteValue;
            if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) && CEventTipManager::Exists())
                CEventTipManager::Instance()->ShowEventTip(2, byteValue, 0);
            break;
        case 1: pet->byGrade = byteValue; break;
        case 2: {
            // The old state is kept because the message for a pet going from state 2 to 1 depends
            // on both. The branch for that change comes before the general one for states 1 and 2,
            // so it shows the message and does not hide the bot windows.
            const int32_t before = pet->nState;
            pet->nState = byteValue;
            KOrvanPetBotDlg* bot = PetBotOf();
            auto* bot2 = KWindowManager::Exists()
                             ? KWindowManager::Instance()->FindDialog<KOrvanPetBotDlg2>(KOrvanPetBotDlg2::kKind)
                             : nullptr;
            if (byteValue == 0) {
                // The windows are not opened here; a flag is set and ServeOpenPetBotRequest acts
                // on it later. It is set only if the bot window exists and shows no pet yet.
                if (bot && bot->m_qwShownPetID == 0) player.PetState().m_bPendingPetMsg = 1;
            } else if (byteValue == 1 && before == 2) {
                PetMessageWith(13748, pet->Name());
            } else if (byteValue == 1 || byteValue == 2) {
                if (byteValue == 2) pet->nCurHP = 0;
                // With a limit of one summoned pet, a pet in state 1 or 2 leaves nothing for the
                // bot windows to control. With a higher limit another pet may still be out, so
                // they stay open.
                if (CSysFunctionManager::SwitchValue(FO_MAXPETSUMMONNUM) == 1) {
                    PetHide(bot);
                    PetHide(bot2);
                }
            } else if (byteValue == 3) {
                // State 3 closes a bot window only if it is set to this very pet; one that serves
                // another pet stays.
                if (bot && bot->m_qwShownPetID == pet->qwPetID) PetHide(bot);
                if (bot2 && bot2->m_qwSettingPetID == pet->qwPetID) PetHide(bot2);
            }
            if (PetShown(bot2)) {
                bot2->RefreshPetBotExLattice();
                bot2->UpdataBtnSpecifyPetIcon();
            }
            break;
        }
        case 3: pet->wHunger = low; break;
        case 4: pet->wFamiliar = low; break;
        case 5: pet->dwExp = value; break;
        case 6:
            pet->nCurHP = int32_t(value);
            // The second number goes into attribute slot 8, and for MP into slot 9. These are the
            // slots the evolution reports read for their first two rows.
            pet->afAttrValue[8] = float(int32_t(second));
            break;
        case 7:
            pet->nCurMP = int32_t(value);
            pet->afAttrValue[9] = float(int32_t(second));
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        // The message's order of attributes is not the record's, so the table translates. Kind 10,
        // physical defence, gives table index 2 and is stored in feed level 1; kind 9, magic
        // attack, is stored in feed level 4.
        case 15: pet->awFeedLev[kRecKindToRecordOrder[kind - 8]] = low; break;
        case 16:
            pet->nLastPlayMinute = int32_t(value);
            PetOnDutySays(player, 48050);
            break;
        case 17:
            pet->nLastCuddleMinute = int32_t(value);
            PetOnDutySays(player, 48049);
            break;
        case 18: pet->byNameChanged = byteValue; break;
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        // The value comes in hundredths and is signed: 1250 for kind 20 becomes 12.5 in attribute
        // slot 4, and 0xFFFFFF9C becomes -1.0. The cast to int32_t has to come before the
        // division, or negative values would turn into huge ones.
        case 26: pet->afAttrValue[kRecKindToRecordOrder[kind - 19]] = float(double(int32_t(value)) / 100.0); break;
        case 27: pet->nSkillSlot = int32_t(value); break;
        case 28:
            pet->byPotentialLev = std::min<uint8_t>(byteValue, 10);
            if (auto* potential = dynamic_cast<KOrvanPetPotentialDlg*>(PetDialog(KOrvanPetPotentialDlg::kKind))) {
                // Set before OnUpdate, so that the flag is already in place when the window
                // handles the change.
                potential->m_bSkipConfirm = 1;
                potential->OnUpdate();
            }
            break;
        case 29:
            // Without a fuse record there is no pact whose state could change, and the message is
            // ignored. State 1 puts the pact's talents in force, see GetActivePetSoulPactTalents,
            // so the state is stored before the attributes are worked out again.
            if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && pet->oFuse) {
                pet->oFuse->byPactState = byteValue;
                if (KPetInfoPage* page = PetPageOf()) page->SetPetContrastUI(pet->qwPetID);
                player.CalcAttr_StateChange();
                PetRedrawAttributePage();
            }
            break;
        default: break;
        }
        // The state tested here is the new one, so a pet that has just gone in does not refresh
        // the buttons.
        if (SPetAttrInfo::IsOut(pet->nState) && pet->qwPetID == player.PetState().m_qwSummonPetID)
            PetRefreshBotButtons();
    }
    PetRefreshPetPage();
    if (auto* revive = dynamic_cast<KOrvanPetReviveDlg*>(PetDialog(kRecPetReviveDlg)))
        revive->RefreshUI();
    else if (KDialogBase* other = PetDialog(kRecPetReviveDlg))
        other->OnDirtyNotify();
}

// ---------------------------------------------------------------- frame

void KPlayerBase::TickPetCD(double dt) {
    K_GUARD_BEGIN
    for (SPetAttrInfo& pet : PetState().m_PetList.vecPet) {
        // Runs from the back, so that erasing an entry does not make the loop skip the one after
        // it. Every pet in the list cools down, on duty or not. An entry with 0.5 seconds left and
        // a dt of 0.6 falls to -0.1 and is removed in this same call.
        for (size_t i = pet.vecCoolDown.size(); i-- > 0;) {
            pet.vecCoolDown[i].fSeconds = float(double(pet.vecCoolDown[i].fSeconds) - dt);
            if (pet.vecCoolDown[i].fSeconds <= 0.0f) pet.vecCoolDown.erase(pet.vecCoolDown.begin() + ptrdiff_t(i));
        }
    }
    K_GUARD_END(u"KPlayerBase::TickPetCD")
}

void KPlayerBase::TickOnDutyPetTimers(double dt) {
    // Runs two sorts of timer for the main player's pet on duty: whole-second ones, stepped when
    // the accumulator reaches one second, and timed entries that lose dt on each call. Both stand
    // still for pets that are not on duty.
    K_GUARD_BEGIN
    PetState().m_fPetSecondAccum += float(dt);
    SPetAttrInfo* pet = m_bMainPlayer ? GetOnDutyPet() : nullptr;
    if (pet) {
        if (PetState().m_fPetSecondAccum >= 1.0f) {
            for (size_t i = pet->vecSecondTimer.size(); i-- > 0;) {
                SPetSecondTimer& t = pet->vecSecondTimer[i];
                // The count is tested before it is lowered, so that an entry that came with 0 is
                // erased below. The count is meant to end at 0, and going below it would break the
                // test that follows.
                if (t.wSeconds > 0) --t.wSeconds;
                if (t.wSeconds == 0) pet->vecSecondTimer.erase(pet->vecSecondTimer.begin() + ptrdiff_t(i));
            }
        }
        for (size_t i = pet->vecTimed.size(); i-- > 0;) {
            pet->vecTimed[i].fSeconds = float(double(pet->vecTimed[i].fSeconds) - dt);
            if (pet->vecTimed[i].fSeconds <= 0.0f) pet->vecTimed.erase(pet->vecTimed.begin() + ptrdiff_t(i));
        }
    }
    // The accumulator is cleared only after the loop that depends on it. It goes back to 0 and the
    // rest is not kept: at 1.3 the timers lose one second and 0.3 is dropped, and a single long
    // frame of 5 seconds takes off one second as well.
    if (PetState().m_fPetSecondAccum >= 1.0f) PetState().m_fPetSecondAccum = 0.0f;
    K_GUARD_END(u"KPlayerBase::TickOnDutyPetTimers")
}

void KPlayerBase::UpdatePetHungerMsg(double dt) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = PetState().m_qwOnDutyPetActorID ? GetOnDutyPet() : nullptr;
    if (!pet) return;
    // The timer belongs to the pet, so it pauses while another pet is on duty and goes on from the
    // same value later.
    pet->dHungerTimer += dt;
    if (pet->dHungerTimer < kRecRemarkSeconds) return;
    // Reset before the speech data is looked up. If the data is missing or empty, the next try
    // comes after another full interval and not on the next frame.
    pet->dHungerTimer = 0.0;
    if (!CPetManager::Exists()) return;
    // The list of remarks is chosen by the pet's grade and by the hunger level worked out from its
    // hunger value, so a change of either shows in the next remark.
    const SPetHungerData* data =
        CPetManager::Instance()->GetPetHungerData(pet->byGrade, CPetManager::GetHungerLevByValue(pet->wHunger));
    if (!data || data->vecSpeech.empty()) return;
    const int32_t count = int32_t(data->vecSpeech.size());
    const int32_t index = PetRandom(*this, 0, count - 1);
    // The index may come from a replaced random function, so it is checked before it is used on
    // the vector.
    if (index < 0 || index >= count) return;
    PetOnDutySays(*this, uint32_t(data->vecSpeech[size_t(index)]));
    K_GUARD_END(u"KPlayerBase::UpdatePetHungerMsg")
}

void KPlayerBase::UpdatePetFamiliarMsg(double dt) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = PetState().m_qwOnDutyPetActorID ? GetOnDutyPet() : nullptr;
    if (!pet) return;
    pet->dFamiliarTimer += dt;
    if (pet->dFamiliarTimer < kRecRemarkSeconds) return;
    // Works as in UpdatePetHungerMsg, but with a separate timer, so both remarks can fall due in
    // the same frame.
    pet->dFamiliarTimer = 0.0;
    if (!CPetManager::Exists()) return;
    const SPetFamiliarData* data =
        CPetManager::Instance()->GetPetFamiliarData(pet->byGrade, CPetManager::GetFamiliarLevByValue(pet->wFamiliar));
    if (!data || data->vecSpeech.empty()) return;
    const int32_t count = int32_t(data->vecSpeech.size());
    const int32_t index = PetRandom(*this, 0, count - 1);
    if (index < 0 || index >= count) return;
    PetOnDutySays(*this, uint32_t(data->vecSpeech[size_t(index)]));
    K_GUARD_END(u"KPlayerBase::UpdatePetFamiliarMsg")
}

void KPlayerBase::ServeOpenPetBotRequest() {
    K_GUARD_BEGIN
    if (!PetState().m_bPendingPetMsg) return;
    // With no pet on duty the windows have nothing to show and stay closed. The request is used up
    // all the same, as the flag is cleared on both paths, and it is not tried again later.
    if (GetOnDutyPet()) {
        PetShowFocus(PetDialog(KOrvanPetBotDlg::kKind));
        PetShowFocus(PetDialog(eDialog_PetBotDlg2));
    }
    PetState().m_bPendingPetMsg = 0;
    K_GUARD_END(u"KPlayerBase::ServeOpenPetBotRequest")
}

// ---------------------------------------------------------------- requests

int KPlayerBase::C2SPetCommand(uint8_t command, uint64_t id, uint8_t arg) {
    // The general pet request: pet id, command, one argument and two zero bytes, 12 bytes after
    // the header. The methods below check their own conditions and then pick the command; this one
    // sends whatever it is given.
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kRecPetMain, 0);
    message.WriteU64(id);
    message.WriteU8(command);
    message.WriteU8(arg);
    message.WriteZeros(2);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SPetCommand")
}

// Command 3 goes out with pet id 0, so the request itself names no pet.
int KPlayerBase::C2SSetRevivePet() { K_GUARD_BEGIN return C2SPetCommand(3, 0);  K_GUARD_END(u"KPlayerBase::C2SSetRevivePet") }

int KPlayerBase::C2SPlayPet() {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetOnDutyPet();
    // Only a pet on duty in state 0 can be played with. Otherwise -1 is returned and nothing is
    // sent; C2SCuddlePet and C2SChangeInCmdPet hold to the same state.
    if (!pet || pet->nState != 0) return -1;
    return C2SPetCommand(5, pet->qwPetID);
    K_GUARD_END(u"KPlayerBase::C2SPlayPet")
}

int KPlayerBase::C2SCuddlePet() {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetOnDutyPet();
    if (!pet || pet->nState != 0) return -1;
    return C2SPetCommand(6, pet->qwPetID);
    K_GUARD_END(u"KPlayerBase::C2SCuddlePet")
}

int KPlayerBase::C2SHatchPet(uint32_t itemId, uint8_t slot) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kRecPetMain, 9);
    message.WriteU8(slot);
    // Three zero bytes after the slot put the item id at offset 4 of the payload.
    message.WriteZeros(3);
    message.WriteU32(itemId);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SHatchPet")
}

int KPlayerBase::C2SChangePetName(const KBasicString& name, uint64_t petId) {
    K_GUARD_BEGIN
    if (petId == 0) {
        // A pet id of 0 stands for the pet chosen in the character window. If that window is
        // missing or nothing is chosen, the id stays 0 and the request fails below.
        auto* holder = dynamic_cast<KOrvanCharStateDlg*>(PetPageHolderOf());
        petId = holder ? holder->m_qwChosenPetID : 0;
    }
    SPetAttrInfo* pet = petId ? GetPetAttrInfo(petId) : nullptr;
    if (!pet) return -1;
    // Counted in UTF-16 units, from 1 to kNameUnits. The test comes before the length is narrowed
    // to one byte for the message, which would cut a larger number.
    const int32_t length = int32_t(name.Length());
    if (length < 1 || length > SPetAttrInfo::kNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"C2SChangePetName() rstrPetName.strlen (=%d) OUT OF RANGE\n", length);
        return -1;
    }
    if (SSocialChatHooks::HasForbiddenWord(name)) {
        PetMessage(5026);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kRecPetMain, 7);
    message.WriteU64(pet->qwPetID);
    message.WriteU8(uint8_t(length));
    message.WriteU8(pet->byNameChanged);
    // The units follow without a terminator, since the length byte says how many there are. The
    // payload is 10 + 2 * length bytes, so a name of 4 units takes 18.
    for (char16_t c : name.View()) message.WriteU16(uint16_t(c));
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SChangePetName")
}

int KPlayerBase::C2SReleasePet(int32_t index, uint16_t kindId) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetPetAttrInfoByPetID(index, kindId);
    // The index comes from a window and the list may have changed since. The check of the kind
    // stops the request when another kind of pet has moved into that slot; the pet's own id is
    // what goes to the server.
    if (!pet) return 0;
    return C2SPetCommand(7, pet->qwPetID);
    K_GUARD_END(u"KPlayerBase::C2SReleasePet")
}

int KPlayerBase::C2SPetUseSkill(int32_t skillId, int32_t level, uint64_t petId) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetPetAttrInfo(petId);
    // An id without a record falls back to the pet on duty, so a caller may pass 0 for it.
    if (!pet) pet = GetOnDutyPet();
    if (!pet) return 0;
    if (!CSkillManager::Exists() || !CSkillManager::Instance()->GetSkillData(uint16_t(skillId), uint8_t(level)))
        return 0;
    // The pet has to know the skill at the asked level or above: with level 3 learned, a request
    // for level 2 is sent and one for level 4 ends in message 13710. An unknown pet or skill
    // returns earlier without any message.
    for (const SPetSkillEntry& skill : pet->vecSkill) {
        // The pet's skill use (65/12) with no target, named by the pet id.
        if (skill.dwSkillID == uint32_t(skillId) && int32_t(skill.byLevel) >= level)
            return C2SMobControlPetUseSkill(uint16_t(skillId), uint8_t(level), pet->qwPetID, 0, 0.0f, 0.0f, 0);
    }
    PetMessageWith(13710, pet->Name());
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SPetUseSkill")
}

int KPlayerBase::C2SPetStartEvolution(const uint8_t request[20]) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kRecPetMain, 12);
    for (int32_t i = 0; i < 20; ++i) message.WriteU8(request[i]);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SPetStartEvolution")
}

int KPlayerBase::C2SSetPetFuseUIData(uint64_t petId) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetPetAttrInfo(petId);
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) || !pet || !pet->oFuse) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kRecPetMain, 32);
    message.WriteU64(petId);
    // The second value goes out before the first. S2CUpdatePetFuseInfo reads them the other way
    // round, dwFuseA at 28 and dwFuseB at 32, so the two layouts must not be taken for mirror
    // images.
    message.WriteU32(pet->oFuse->dwFuseB);
    message.WriteU32(pet->oFuse->dwFuseA);
    SendGameMessage(message, false);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SSetPetFuseUIData")
}

int KPlayerBase::C2SChangeInCmdPet(uint64_t petId) {
    K_GUARD_BEGIN
    SPetAttrInfo* pet = GetPetAttrInfo(petId);
    if (!pet || pet->nState != 0) return -1;
    // This only asks. The pet on duty does not change until the server answers and
    // S2CChangeInCmdPet sets the new ids, so code after this call still sees the old pet.
    C2SPetCommand(16, petId);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SChangeInCmdPet")
}

// The pet forms (65/9, 65/10), not the handed-over mob's (65/0, 65/1).
int KPlayerBase::C2SPetMoveType(int32_t moveType) { K_GUARD_BEGIN return C2SMobControlSetMoveType(EPetMoveType(uint8_t(moveType)));  K_GUARD_END(u"KPlayerBase::C2SPetMoveType") }

int KPlayerBase::C2SPetFightType(int32_t fightType) { K_GUARD_BEGIN return C2SMobControlSetAtkType(EPetFightType(uint8_t(fightType)));  K_GUARD_END(u"KPlayerBase::C2SPetFightType") }

// ---------------------------------------------------------------- handlers of 82

int KPlayerBase::S2CUpdatePetAttrInfo2(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 28;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CUpdatePetAttrInfo2", 0, message, kNeed);
    const uint8_t* p = message.Current();
    // The pet id is at 8, the kind at 17, the byte value at 18, and the two 32-bit values at 20
    // and 24. UpdatePetAttrValue chooses among them by kind.
    UpdatePetAttrValue(*this, PetU64(p + 8), p[17], p[18], PetU32(p + 20), PetU32(p + 24));
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePetAttrInfo2")
}

int KPlayerBase::S2CReleasePet(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 17;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CReleasePet", 0, message, kNeed);
    const uint64_t petId = PetU64(message.Current() + 8);
    // A pet already gone, for example through an update with reason 6, ends the handler here
    // without any refresh.
    if (GetPetAttrIndex(petId) < 0) return 0;
    RemovePetAttrInfo(petId);
    PetRefreshPetPage();
    // A choice window that released the pet shows the list without it and
    // takes its lock back.
    if (auto* choice = dynamic_cast<KOrvanChosPetDlg*>(PetDialog(kRecPetChoiceDlg));
        choice && choice->m_nFunctionType == KOrvanChosPetDlg::EPFT_PetTrade_Release) {
        choice->RefreshUI();
        KWindowManager::Instance()->LockDialog(kRecPetChoiceDlg, 0, 1, 0);
    }
    PetRefreshPetBots();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CReleasePet")
}

int KPlayerBase::S2CUpdatePetAttrInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!message.Has(SPetBlock::kBytes)) return PetShort(u"KPlayerBase::S2CUpdatePetAttrInfo", 2, message, SPetBlock::kBytes);
    const SPetBlock block = SPetBlock::Read(message.Current());
    // Operation 0 adds, 1 and 2 update. Any other value changes no record, but the page and the
    // hatch window are refreshed all the same.
    if (block.byOperation == 0)
        AddPetAttrInfo(block);
    else if (block.byOperation == 1 || block.byOperation == 2)
        UpdatePetAttrInfo(block);
    PetRefreshPetPage();
    if (auto* window = dynamic_cast<KOrvanPetHatchDlg*>(PetDialog(kRecPetHatchDlg)))
        window->RefreshUI();
    else if (KDialogBase* hatch = PetDialog(kRecPetHatchDlg))
        hatch->OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePetAttrInfo")
}

int KPlayerBase::S2CUpdateAllPetAttrInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kHead = 12;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CUpdateAllPetAttrInfo", 3, message, kHead);
    const uint8_t* p = message.Current();
    const size_t count = p[8];
    // The length is checked in two steps, because the count can be read only once the 12-byte head
    // is there. The count is one byte, so at most 255 blocks are asked for and the sum cannot
    // overflow.
    const size_t need = kHead + SPetBlock::kBytes * count;
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CUpdateAllPetAttrInfo", 3, message, need);
    std::vector<SPetBlock> blocks;
    blocks.reserve(count);
    for (size_t i = 0; i < count; ++i) blocks.push_back(SPetBlock::Read(p + kHead + SPetBlock::kBytes * i));
    ReplaceAllPetAttrInfo(*this, blocks, p[9]);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllPetAttrInfo")
}

int KPlayerBase::S2CRevivePet(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 28;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CRevivePet", 5, message, kNeed);
    const uint8_t* p = message.Current();
    // Takes over familiarity, HP and MP only. The pet's state is not part of this handler; it is
    // changed through UpdatePetAttrValue, kind 2, or a block.
    if (SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p + 8))) {
        pet->wFamiliar = PetU16(p + 18);
        pet->nCurHP = int32_t(PetU32(p + 20));
        pet->nCurMP = int32_t(PetU32(p + 24));
        PetRefreshPetPage();
        PetRefreshPetBots();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CRevivePet")
}

int KPlayerBase::S2CFeedPet(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 36;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CFeedPet", 6, message, kNeed);
    const uint8_t* p = message.Current();
    const uint64_t petId = PetU64(p + 8);
    if (SPetAttrInfo* pet = GetPetAttrInfo(petId)) {
        pet->wHunger = PetU16(p + 20);
        pet->wFamiliar = PetU16(p + 22);
        const uint8_t kind = p[16];
        // The kind uses the numbering of UpdatePetAttrValue: 8 to 15 raise a feed level, and any
        // other kind changes only hunger and familiarity.
        if (kind >= 8 && kind <= 15) pet->awFeedLev[kRecKindToRecordOrder[kind - 8]] = PetU16(p + 24);
        // Read as signed, so 0 and negative numbers both mean that the pet says nothing.
        const int32_t say = int32_t(PetU32(p + 32));
        KBasicString text;
        if (say > 0 && PetUIString(uint32_t(say), text)) {
            // The pet that was fed speaks, found through the list of summoned pets, and not
            // necessarily the one on duty. If it has no live pawn, the values are stored without a
            // bubble.
            KPawnBase* pawn = GetOnDutyPetActor(petId);
            if (PetLivePet(pawn)) pawn->SetBubbleMsg(text, 0, kRecPetBubbleColour);
        }
    }
    PetRefreshPetPage();
    PetRefreshPetBots();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CFeedPet")
}

int KPlayerBase::S2CChangePetName(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kHead = 18;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CChangePetName", 8, message, kHead);
    const uint8_t* p = message.Current();
    const size_t n = p[16];
    // The length asked for follows the count in the message and not the longest name allowed: 6
    // units need 18 + 12 = 30 bytes. A name longer than kNameUnits is complete but is not taken
    // over.
    const size_t need = kHead + 2 * n;
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CChangePetName", 8, message, need);
    SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p + 8));
    std::u16string store;
    if (pet && n >= 1 && n <= size_t(SPetAttrInfo::kNameUnits)) pet->SetName(PetUnits(p + kHead, n, store));
    PetRefreshPetPage();
    PetRefreshPetBots();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CChangePetName")
}

int KPlayerBase::S2CChangeInCmdPet(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kHead = 4;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CChangeInCmdPet", 36, message, kHead);
    const uint8_t* p = message.Current();
    const size_t count = p[1];
    // Each link takes 16 bytes from offset 4 on, pet id first and then pawn id. With two pets 36
    // bytes are needed, and the second pawn's id is at 28.
    const size_t need = kHead + 16 * count;
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CChangeInCmdPet", 36, message, need);
    PetState().m_vecSummonedPet.Resize(0);
    for (size_t i = 0; i < count; ++i)
        PetState().m_vecSummonedPet.PushBack(SPetPawnLink{PetU64(p + kHead + 16 * i), PetU64(p + kHead + 16 * i + 8)});
    const size_t index = p[0];
    // An index past the list gives an empty link, which the test below treats as no commanded pet.
    // A count of 0 ends there too, whatever the index is.
    const SPetPawnLink commanded = index < count ? PetState().m_vecSummonedPet[int32_t(index)] : SPetPawnLink{};
    KOrvanPetBotDlg* bot = PetBotOf();
    KDialogBase* bot2 = PetDialog(eDialog_PetBotDlg2);
    // With no commanded pet the bot windows close, both duty ids are cleared and the MP supplement
    // window is set to no pet.
    if (commanded.qwPetID == 0 && commanded.qwPawnID == 0) {
        if (PetShown(bot)) PetHide(bot);
        if (PetShown(bot2)) PetHide(bot2);
        PetState().m_qwSummonPetID = 0;
        PetState().m_qwOnDutyPetActorID = 0;
        if (auto* supply = dynamic_cast<KOrvanPetSupplementMpDlg*>(PetDialog(eDialog_PetSupplementMpDlg))) supply->SetPetID(0);
        return 0;
    }
    SPetAttrInfo* pet = GetPetAttrInfo(commanded.qwPetID);
    KPawnBase* pawn = KOrvansController::GetPawnByID(commanded.qwPawnID);
    // The new pet needs a record, a state other than 1 and 2, and a pet pawn that is present. If
    // one of these fails, the old pet stays on duty, although the list of summoned pets has
    // already been replaced.
    if (!pet || pet->nState == 1 || pet->nState == 2 || !pawn || pawn->GetActorKind() != kPetActorKind) return -1;
    // A shown pair is cleared for the old pet and filled for the new one;
    // a hidden pair fills itself as it shows.
    auto* cnBot = dynamic_cast<KOrvanPetBotDlg2*>(bot2);
    // Remembered now, because the windows may be shown further down, and the later steps must
    // still know which of them were open before.
    const bool botShown = PetShown(bot), bot2Shown = PetShown(bot2);
    if (bot && botShown) bot->PreExChangePet();
    if (cnBot && bot2Shown) cnBot->PreExChangePet();
    // The duty ids change between the Pre and Post calls: the first still see the old pet on duty,
    // the second already the new one.
    PetState().m_qwOnDutyPetActorID = commanded.qwPawnID;
    PetState().m_qwSummonPetID = pet->qwPetID;
    // The MP supplement window serves the pet on duty.
    if (auto* supply = dynamic_cast<KOrvanPetSupplementMpDlg*>(PetDialog(eDialog_PetSupplementMpDlg)))
        supply->SetPetID(pet->qwPetID);
    if (bot) {
        if (botShown) bot->PostExChangePet();
        // The shown pet is set before a hidden window is opened, so that the id is there when the
        // window fills itself.
        bot->m_qwShownPetID = pet->qwPetID;
        if (!botShown) PetShowFocus(bot);
    }
    if (bot2) {
        if (cnBot && bot2Shown) cnBot->PostExChangePet();
        if (!bot2Shown) PetShowFocus(bot2);
        if (cnBot) {
            cnBot->RefreshPetBotExLattice();
            cnBot->UpdataBtnSpecifyPetIcon();
        }
        bot2->OnDirtyNotify();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CChangeInCmdPet")
}

namespace {
// The skill reply's entries (skill id, level) from byte 56, at most the list's size.
void PetRefillSkills(SPetAttrInfo& pet, const uint8_t* p) {
    // Entry i has its skill id at 52 + 8 * i and its level at 56 + 8 * i; entry 1 is read from 60
    // and 64. The count in byte 9 is limited to the list's size, so that a larger number does not
    // read past the fixed payload.
    const int32_t count = std::min<int32_t>(p[9], SPetAttrInfo::kMaxSkills);
    pet.ClearSkillList();
    for (int32_t i = 0; i < count; ++i) pet.vecSkill.push_back({PetU32(p + 52 + 8 * i), p[56 + 8 * i]});
}
// Length of the skill reply: ten entries of 8 bytes starting at offset 52 end exactly at 132.
constexpr size_t kPetSkillReqSize = 132;
// The data bytes a contract stone holds (sub commands 29 and 31).
constexpr size_t kPetStoneDataBytes = 15;
} // namespace

int KPlayerBase::C2SPetUpdateSkill(CMessageReader& message) {
    // Handles a skill reply from the server and sends nothing. S2CPetSkillReq passes codes 0 to 2
    // on to it; the record is refilled before the windows are told, so that they read the new
    // skills.
    K_GUARD_BEGIN
    if (!message.Has(kPetSkillReqSize))
        return PetShort(u"KPlayerBase::C2SPetUpdateSkill", 11, message, kPetSkillReqSize);
    const uint8_t* p = message.Current();
    if (SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p))) PetRefillSkills(*pet, p);
    KDialogBase* skillDlg = PetDialog(kRecPetSkillDlg);
    SPetLearnState learn;
    if (auto* learnDlg = dynamic_cast<KOrvanPetSkillDlg*>(skillDlg);
        PetShown(skillDlg) && learnDlg && learn.Read(p, kPetSkillReqSize))
        learnDlg->UpdatePetLearnState(learn);
    if (PetShown(PetPageHolderOf())) PetRefreshPetPage();
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SPetUpdateSkill")
}

int S2CPetSkillReq(KPlayerBase& player, CMessageReader& message) {
    constexpr size_t kNeed = kPetSkillReqSize;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetSkillReq", 11, message, kNeed);
    const uint8_t* p = message.Current();
    const uint8_t code = p[8];
    const uint64_t petId = PetU64(p);
    KDialogBase* skillDlg = PetDialog(kRecPetSkillDlg);
    auto* learnDlg = dynamic_cast<KOrvanPetSkillDlg*>(skillDlg);
    SPetLearnState learn;
    // Only codes 0 to 4 carry a learning state for the skill window. For the others the flag stays
    // false and the state is not read.
    const bool learnRead = code <= 4 && learn.Read(p, kNeed);
    switch (code) {
    case 0:
    case 1:
    case 2:
        // The message is handed on whole; reading through Current has not moved its position, so
        // the second handler finds the same payload from its start.
        return player.C2SPetUpdateSkill(message);
    case 3:
        if (PetShown(skillDlg) && learnDlg && learnRead) learnDlg->UpdatePetLearnState(learn);
        return 0;
    case 4:
        // Code 4 opens the skill window. The learning state goes in before the window is shown,
        // and a window that is already open is left as it is, unlike with code 3, which updates
        // only an open one.
        if (skillDlg && !PetShown(skillDlg)) {
            if (learnDlg && learnRead) learnDlg->UpdatePetLearnState(learn);
            // Opened with focus by the window manager, which also turns to
            // the layout that holds the window.
            if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Show, kRecPetSkillDlg, 0);
        }
        return 0;
    case 6:
        if (SPetAttrInfo* pet = player.GetPetAttrInfo(petId)) {
            PetRefillSkills(*pet, p);
            // The shortcuts of the bot window may point to skills the pet no longer has, so they
            // are checked again after the list was refilled, provided the window shows this pet.
            if (KOrvanPetBotDlg* bot = PetBotOf(); bot && bot->m_qwShownPetID == petId) bot->ReCheckSkillShortCut();
        }
        return 0;
    case 9:
        if (SPetAttrInfo* pet = player.GetPetAttrInfo(petId))
            for (int32_t i = 0; i < 6; ++i) pet->aShortcut[i] = {PetU32(p + 52 + 8 * i), p[56 + 8 * i], p[57 + 8 * i]};
        // The windows take the shortcuts from the message, with the record
        // or without it.
        if (KOrvanPetBotDlg* bot = PetBotOf(); bot && bot->m_qwShownPetID == petId) bot->RefreshSkillShortCut(p, kNeed);
        if (KDialogBase* bot2 = PetDialog(eDialog_PetBotDlg2)) {
            if (auto* cnBot = dynamic_cast<KOrvanPetBotDlg2*>(bot2)) cnBot->LoadOtherPetAutoWinInfo();
            bot2->OnDirtyNotify();
        }
        return 0;
    default:
        // A fatal protocol error, reported in the form of the others (the
        // code in place of the sub command) and dropped.
        return GameClientBridge::ReportUnknownSubCommand(
            eUnknownSub_FatalReport, u"ProcessPetCommand() ePet_ShowMessage ePet_SkillReq OUT OF RANGE", code, false, 1,
            0);
    }
}

int S2CUpdatePetPawn(CMessageReader& message) {
    constexpr size_t kHead = 24;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CUpdatePetPawn", 19, message, kHead);
    const uint8_t* p = message.Current();
    // Two uses of the same count: the name is cut to what the record holds, while the length check
    // below asks for all the units the message announces.
    const size_t n = std::min<size_t>(p[17], SPetAttrInfo::kNameUnits);
    const size_t need = kHead + 2 * size_t(p[17]);
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CUpdatePetPawn", 19, message, need);
    // A usable pet pawn (not destroyed, not dead) with its record.
    KPawnBase* pawn = KOrvansController::GetPawnByID(PetU64(p));
    auto* pet = PetLivePet(pawn) ? dynamic_cast<KPet*>(pawn) : nullptr;
    // The record is the one the pawn itself carries, reached through the pawn id and not through
    // the player's list. The message can therefore describe another player's pet.
    if (!pet || !pet->GetPetAttr()) return 0;
    SPetAttrInfo& record = *pet->GetPetAttr();
    record.nCurHP = int32_t(PetU32(p + 8));
    record.nCurMP = int32_t(PetU32(p + 12));
    const uint8_t level = p[16];
    // The level-up effect needs a known earlier level: a record still at 0 is being filled for the
    // first time. From 0 to 12 nothing is shown, from 12 to 13 the effect plays, and a lower level
    // is stored silently.
    if (record.byLevel != 0 && level > record.byLevel) {
        const int32_t region = KSystemConfig::LoadedRegionNo();
        const char16_t* effect = region == 4 ? u"SYSTEM.LEVELCN" : region == 6 ? u"SYSTEM.LEVELTR" : u"SYSTEM.LEVEL";
        pet->SpawnEffectAttachment(KBasicString(effect), KBasicString(u"Bip01"), KVector3{0.0f, 0.0f, 0.0f}, 1);
    }
    record.byLevel = level;
    for (char16_t& c : record.szName) c = 0;
    // The name is written unit by unit after the buffer was cleared, and its length may be 0, so
    // this message can also take a name away.
    record.byNameLen = uint8_t(n);
    for (size_t i = 0; i < n; ++i) record.szName[i] = char16_t(PetU16(p + kHead + 2 * i));
    record.fQuality = PetF32(p + 20);
    KBasicString text = record.Name();
    KBasicString prefix;
    // The prefix needs flag byte 18, the fuse switch and a text for the string. If one is missing,
    // the plain name is shown.
    if (p[18] == 1 && CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE) && PetUIString(70203, prefix)) {
        prefix += text;
        text = prefix;
    }
    pet->UpdateNPCName(text);
    // The second call picks the overload that sets the plate's colour, from the quality stored
    // above and the rank switch.
    pet->UpdateNPCName(KPet::PlateNameColour(record.fQuality, CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK)));
    return 0;
}

int S2CPetSit(CMessageReader& message) {
    constexpr size_t kNeed = 8;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetSit", 20, message, kNeed);
    KPawnBase* pawn = KOrvansController::GetPawnByID(PetU64(message.Current()));
    if (!PetLivePet(pawn)) return 0;
    KOrvansController* controller = pawn->GetController();
    if (!controller) return 0;
    // A toggle: state 5 changes to 2 and every other state to 5. The message does not say which
    // state is wanted, so receiving it twice brings a sitting pawn back out of state 5.
    controller->SetCurrentState(controller->GetCurrentState() == 5 ? 2 : 5, 1, 0.0f);
    return 0;
}

int S2CPetCoolDowns(KPlayerBase& player, CMessageReader& message) {
    constexpr size_t kHead = 16;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CPetCoolDowns", 21, message, kHead);
    const uint8_t* p = message.Current();
    const size_t count = p[8];
    const size_t need = kHead + 8 * count;
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CPetCoolDowns", 21, message, need);
    SPetAttrInfo* pet = player.GetOnDutyPet();
    if (!pet) return 0;
    // Every entry goes to both; the window's table keeps what fits in it.
    if (KOrvanPetBotDlg* bot = PetBotOf()) {
        bot->ClearCoolDowns();
        // Each 8-byte entry has the skill id at 0 and the time in tenths of a second at 2. The
        // division is between integers, so whole seconds are kept: 57 gives 5.0 and 9 gives 0.0.
        for (size_t i = 0; i < count; ++i)
            bot->SetAccelCountDown(PetU16(p + kHead + 8 * i), float(PetU16(p + kHead + 8 * i + 2) / 10), 1);
    }
    // The message replaces all of the pet's cool-downs, so a skill that is not listed is ready
    // again. TickPetCD counts the new entries down.
    pet->vecCoolDown.clear();
    for (size_t i = 0; i < count; ++i)
        pet->vecCoolDown.push_back({int32_t(PetU16(p + kHead + 8 * i)), float(PetU16(p + kHead + 8 * i + 2) / 10)});
    return 0;
}

int S2CPetTimedEntry(KPlayerBase& player, CMessageReader& message) {
    constexpr size_t kNeed = 16;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetTimedEntry", 22, message, kNeed);
    const uint8_t* p = message.Current();
    // Appended without a look at what is there, so the same id can run more than once. The entry
    // counts down in TickOnDutyPetTimers, that is, only while its pet is on duty.
    if (SPetAttrInfo* pet = player.GetPetAttrInfo(PetU64(p))) pet->vecTimed.push_back({PetU32(p + 8), PetF32(p + 12)});
    return 0;
}

int S2CPetRemark(KPlayerBase& player, CMessageReader& message) {
    constexpr size_t kNeed = 12;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetRemark", 23, message, kNeed);
    const uint8_t* p = message.Current();
    KBasicString text;
    // The message must name a pet of this player, and its string must have a text; the bubble and
    // the motion then go to the pawn of the pet on duty.
    if (!player.GetPetAttrInfo(PetU64(p)) || !PetUIString(PetU32(p + 8), text)) return 0;
    const uint64_t actorId = player.GetOnDutyPetActorID();
    KPawnBase* pawn = actorId ? KOrvansController::GetPawnByID(actorId) : nullptr;
    if (!PetLivePet(pawn)) return 0;
    pawn->SetBubbleMsg(text, 0, kRecPetBubbleColour);
    pawn->SetPlayMotion(KBasicString(u"W0ID05"), 0.0, 0, 0.1f);
    return 0;
}

int KPlayerBase::S2CUpdatePetContractStoneInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kHead = 12;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CUpdatePetContractStoneInfo", 29, message, kHead);
    const uint8_t* p = message.Current();
    const size_t n = p[10];
    const size_t need = kHead + n;
    if (!message.Has(need)) return PetShort(u"KPlayerBase::S2CUpdatePetContractStoneInfo", 29, message, need);
    SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p));
    const size_t stone = PetU16(p + 8);
    // Stones can only be changed, not added, by this message: the fuse record has to exist and the
    // index, counted from 0, must lie within its stones. S2CUpdatePetFuseInfo creates both.
    if (!pet || !pet->oFuse || stone >= pet->oFuse->vecStone.size()) return 0;
    // A stone holds at most 15 data bytes (its 17-byte slot of 31): longer
    // data is cut to that.
    const size_t kept = std::min<size_t>(n, kPetStoneDataBytes);
    if (kept < n)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KPlayerBase::S2CUpdatePetContractStoneInfo() %d stone bytes cut to %d\n",
                                            int32_t(n), int32_t(kept));
    pet->oFuse->vecStone[stone].vecData.assign(p + kHead, p + kHead + kept);
    // The stone's data holds the pact's talent ids, so the player's attributes depend on it while
    // the pact is in force. In any other state storing it is enough.
    if (pet->oFuse->byPactState == 1) {
        CalcAttr_StateChange();
        PetRedrawAttributePage();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePetContractStoneInfo")
}

int KPlayerBase::S2CUpdatePetFuseInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kHead = 36;
    constexpr size_t kStone = 17;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEPETFUSE)) return 0;
    if (!message.Has(kHead)) return PetShort(u"KPlayerBase::S2CUpdatePetFuseInfo", 31, message, kHead);
    const uint8_t* p = message.Current();
    const int32_t stones = int32_t(PetU32(p + 16));
    // The negative test comes first, because the conversion to size_t would turn -1 into a huge
    // number. Three stones need 36 + 3 * 17 = 87 bytes.
    if (stones < 0 || !message.Has(kHead + kStone * size_t(stones))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KPlayerBase::S2CUpdatePetFuseInfo() %d stones past the message (%d bytes)\n",
                                            stones, int32_t(message.Size()));
        return -1;
    }
    // A stone's data is cut to the 15 bytes its slot holds.
    for (int32_t i = 0; i < stones; ++i) {
        if (p[kHead + kStone * size_t(i) + 1] > kPetStoneDataBytes)
            CLogManager::Instance()->LogMessage(
                LOG_WARNING, 13, u"KPlayerBase::S2CUpdatePetFuseInfo() stone %d holds %d bytes, %d kept\n", i,
                int32_t(p[kHead + kStone * size_t(i) + 1]), int32_t(kPetStoneDataBytes));
    }
    SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p + 20));
    if (!pet) return 0;
    // A pet gets its fuse record here, on the first message about it. Until then the handlers for
    // pact state and stones skip the pet.
    if (!pet->oFuse) pet->oFuse.emplace();
    SPetFuseInfo& fuse = *pet->oFuse;
    fuse.vecStone.clear();
    fuse.byPactState = p[0];
    fuse.wFuseValue = PetU16(p + 14);
    for (int32_t i = 0; i < stones; ++i) {
        // A stone's slot is 17 bytes: its own leading byte, the number of data bytes, then room
        // for 15. The slot size is fixed, so the next stone starts 17 bytes on even when fewer
        // data bytes are in use.
        const uint8_t* s = p + kHead + kStone * size_t(i);
        const size_t bytes = std::min<size_t>(s[1], kPetStoneDataBytes);
        fuse.vecStone.push_back({s[0], std::vector<uint8_t>(s + 2, s + 2 + bytes)});
    }
    fuse.vecTwelve.assign(p + 2, p + 14);
    fuse.dwFuseA = PetU32(p + 28);
    fuse.dwFuseB = PetU32(p + 32);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePetFuseInfo")
}

// ---------------------------------------------------------------- results

SPetResultEffect PetResultEffect(uint8_t code) {
    // code -> (kind, id, NPC view to close); kind: 0 nothing, 1 message,
    // 2 the pet says, 3 a random remark, 4 not a result code.
    SPetResultEffect e;
    // The view defaults to 0, which PetCloseNpcView takes as nothing to close.
    auto msg = [&](int32_t id, int32_t view = 0) {
        e.eKind = SPetResultEffect::eMessage;
        e.nStringID = id;
        e.nNpcView = view;
    };
    // In these ranges the string id is the code plus a fixed offset: 1 gives 50073, 8 gives 13717,
    // 19 gives 13727, 48 gives 13880 and 64 gives 82502. The codes between them follow no such
    // rule and are listed one by one below.
    if (code >= 1 && code <= 7) msg(50072 + code);
    else if (code >= 8 && code <= 15) msg(13709 + code);
    else if (code >= 19 && code <= 23) msg(13708 + code);
    else if (code >= 48 && code <= 54) msg(13832 + code);
    else if (code >= 64 && code <= 66) msg(82438 + code);
    else {
        switch (code) {
        case 0:
        // These codes are known but call for no action, so the effect keeps its default kind. They
        // must stay listed: without their cases they would fall to the default and be reported as
        // a protocol error.
        case 18:
        case 40:
        case 41:
        case 42:
        case 43:
        case 69: break;
        case 16:
            msg(13725);
            e.bTestWindow = true;
            break;
        case 17: msg(13726); break;
        case 24: msg(13732, 54); break;
        case 25: msg(13733, 54); break;
        case 26:
            e.eKind = SPetResultEffect::eSay;
            e.nStringID = 13734;
            e.nNpcView = 54;
            break;
        case 27: msg(13738); break;
        case 28: msg(13739); break;
        case 29: msg(13742); break;
        case 30:
            e.eKind = SPetResultEffect::eSay;
            e.nStringID = 13744;
            break;
        case 31: msg(13745); break;
        case 32: msg(13746); break;
        case 33: msg(13747); break;
        case 34: msg(13765, 30); break;
        case 35: msg(13750); break;
        case 36: msg(13751); break;
        case 37: msg(13766); break;
        case 38: e.eKind = SPetResultEffect::eRandomSay; break;
        case 39: msg(13801); break;
        case 44: msg(13795); break;
        case 45:
            msg(13796);
            e.bTestWindow = true;
            break;
        case 46: msg(13879); break;
        case 47: msg(13893); break;
        case 55: msg(13888); break;
        case 56: msg(13889); break;
        case 57: msg(13890); break;
        case 58: msg(13891); break;
        case 59: msg(13895); break;
        case 61: msg(13896); break;
        case 62: msg(13897); break;
        case 63: msg(13887); break;
        case 67: msg(19098); break;
        case 68: msg(13801); break;
        case 70: msg(13881); break;
        case 71: msg(82505); break;
        case 72: msg(13797); break;
        default: e.eKind = SPetResultEffect::eUnknown; break;  // 60 and 73-255
        }
    }
    return e;
}

namespace {
void PetCloseNpcView(KPlayerBase& player, int32_t view) {
    // The view is toggled only while the player is in the talk state, and a view of 0 means there
    // is none to close.
    if (view && player.m_pController && player.m_pController->GetCurrentStateID() == EPS_Talk)
        player.ToggleNpcFuncView(2, view, 0);
}
void PetClosePetTestWindow(KPlayerBase& player) {
    KDialogBase* test = PetDialog(kRecPetTestDlg);
    // A closed window ends the matter, so the NPC view is not toggled for a test that was not on
    // screen.
    if (!PetShown(test)) return;
    // The quiz is told that the server ended it before it is hidden, so that it can tell this from
    // a close by the player.
    if (auto* quiz = dynamic_cast<KOrvanPetTestDlg*>(test)) quiz->ServerClosed();
    PetHide(test);
    PetCloseNpcView(player, 54);
}
}  // namespace

int KPlayerBase::ShowPetGameMessage(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 9;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::ShowPetGameMessage", 1, message, kNeed);
    const uint8_t code = message.Current()[8];
    const SPetResultEffect e = PetResultEffect(code);
    switch (e.eKind) {
    // Returns before the closing steps below, so a code without an effect touches neither windows
    // nor the NPC view.
    case SPetResultEffect::eNothing: return 0;
    case SPetResultEffect::eUnknown:
        CLogManager::Instance()->LogMessage(
            LOG_ERROR, 13, u"ProcessPetCommand() ePet_ShowMessage byMsgType (=%d) OUT OF RANGE\n", int32_t(code));
        return GameClientBridge::ReportUnknownSubCommand(
            eUnknownSub_FatalReport, u"ProcessPetCommand() ePet_ShowMessage byMsgType OUT OF RANGE", code, false, 1, 0);
    case SPetResultEffect::eMessage: PetMessage(e.nStringID); break;
    case SPetResultEffect::eSay: PetOnDutySays(*this, uint32_t(e.nStringID)); break;
    // The remark is drawn from the string ids 48005 to 48016. If the drawn id has no text, the pet
    // stays silent.
    case SPetResultEffect::eRandomSay: PetOnDutySays(*this, uint32_t(PetRandom(*this, 48005, 48016))); break;
    }
    // For codes 16 and 45 this also closes NPC view 54, and only if the test window was shown. The
    // line after it handles the view that belongs to the code itself.
    if (e.bTestWindow) PetClosePetTestWindow(*this);
    PetCloseNpcView(*this, e.nNpcView);
    if (code == 57)
        if (KOrvanPetSoulPactDlg* pact = KOrvanPetSoulPactDlg::FindShown()) pact->UpdateAutoPutItem();
    return 0;
    K_GUARD_END(u"KPlayerBase::ShowPetGameMessage")
}

// The eight floats come in the message's order and the record has its own, the same two orders
// kRecKindToRecordOrder links: values[4] stands beside slot 3 and values[6] beside slot 2. The
// result has ten lines in every case, and a row that changes its place must take both indexes
// along.
std::vector<KBasicString> PetEvolutionReportLines(const SPetAttrInfo& pet, const int32_t before[2],
                                                  const float values[8]) {
    // Rows: UI string, before, now (both truncated to integers).
    const struct {
        int32_t id;
        double before;
        double now;
    } rows[10] = {
        {13700, double(before[0]), double(pet.afAttrValue[8])}, {13701, double(before[1]), double(pet.afAttrValue[9])},
        {13702, double(values[0]), double(pet.afAttrValue[0])}, {13703, double(values[1]), double(pet.afAttrValue[4])},
        {13704, double(values[2]), double(pet.afAttrValue[1])}, {13705, double(values[3]), double(pet.afAttrValue[5])},
        {13706, double(values[6]), double(pet.afAttrValue[2])}, {13707, double(values[7]), double(pet.afAttrValue[6])},
        {13708, double(values[4]), double(pet.afAttrValue[3])}, {13709, double(values[5]), double(pet.afAttrValue[7])},
    };
    std::vector<KBasicString> lines;
    for (const auto& row : rows) {
        // A UI string without a text gives its line empty.
        const KBasicString format = PetWindowText(uint32_t(row.id));
        KBasicString line;
        // Both numbers are cut to integers, so 12.9 is shown as 12. An empty format is skipped and
        // its line stays empty, which keeps the number of rows.
        if (!format.IsEmpty()) line.sprintf(format.c_str(), int32_t(row.before), int32_t(row.now));
        lines.push_back(line);
    }
    return lines;
}

std::vector<SPetReportLine> PetEvolutionCNLines(const SPetAttrInfo& pet, int32_t evoType, const int32_t before[2],
                                                const float saved[4]) {
    auto text = [](uint32_t id) { return PetWindowText(id); };
    std::vector<SPetReportLine> lines;
    auto add = [&](KBasicString value, KBasicString diff = KBasicString()) { lines.push_back({value, diff}); };
    const uint32_t titles[4] = {13791, 13792, 13793, 13794};
    const KBasicString title = evoType >= 1 && evoType <= 4 ? text(titles[evoType - 1]) : KBasicString();
    const int32_t grade = pet.byGrade;
    // Grades count from 0 and are shown from 1: grade 2 is shown as 3. Grade 3 and grade 4 are
    // both shown as 4, and the text added to the heading tells them apart.
    const int32_t shownGrade = grade == 4 ? 4 : grade + 1;
    KBasicString head;
    head.sprintf(text(13779).c_str(), pet.Name(), title, shownGrade);
    if (grade >= 3) head += text(grade == 4 ? 13790 : 13789);
    add(head);
    add(KBasicString(u" "));
    auto whole = [&](uint32_t id, int32_t was, float nowValue) {
        const int32_t now = int32_t(nowValue);
        KBasicString value, diff;
        value.sprintf(text(id).c_str(), was, now);
        // The format prints a minus sign by itself, so only the plus has to be written out: 120 to
        // 135 gives (+15), 120 to 110 gives (-10), and no change gives (+0).
        diff.sprintf(now - was >= 0 ? u"(+%d)" : u"(%d)", now - was);
        add(value, diff);
    };
    whole(13780, before[0], pet.afAttrValue[8]);
    whole(13781, before[1], pet.afAttrValue[9]);
    // The value now of an attribute: f + s * f / 10 * 0.2 by the step value.
    const double step = double(pet.byPotentialLev);
    auto fraction = [&](uint32_t id, float was, float f) {
        // The step adds up to a fifth of the base value. With f = 50 and step 5 this is 50 + 5 *
        // 50 / 10 * 0.2 = 55; against a saved 48 the line shows 48 and 55 with (+7.00). At step 10
        // the result would be 60.
        const double now = double(f) + step * double(f) / 10.0 * 0.2;
        const double d = now - double(was);
        KBasicString value, diff;
        value.sprintf(text(id).c_str(), double(was), double(was) + d);
        diff.sprintf(d >= 0.0 ? u"(+%0.2f)" : u"(%0.2f)", d);
        add(value, diff);
    };
    add(KBasicString(u" "));
    add(text(13786));
    // The saved values are in the order physical attack, physical defence, magic attack, magic
    // defence, while the record keeps the magic pair in slots 4 and 5. Both sections use the same
    // two row texts, and the headings 13786 and 13787 tell them apart.
    fraction(13782, saved[0], pet.afAttrValue[0]);
    fraction(13783, saved[1], pet.afAttrValue[1]);
    add(KBasicString(u" "));
    add(text(13787));
    fraction(13782, saved[2], pet.afAttrValue[4]);
    fraction(13783, saved[3], pet.afAttrValue[5]);
    add(KBasicString(u" "));
    add(text(13788));
    return lines;
}

int KPlayerBase::S2CPetEndEvolution(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 48;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetEndEvolution", 13, message, kNeed);
    const uint8_t* p = message.Current();
    // Closed before the pet is looked up, so that the test window goes away even when no report
    // can be made.
    PetClosePetTestWindow(*this);
    SPetAttrInfo* pet = GetPetAttrInfo(PetU64(p + 40));
    if (!pet || !CPetManager::Exists() || !CPetManager::Instance()->GetPetEvoInfo(pet->wKindID)) return 0;
    // The message carries only the values from before the evolution; those of now are read from
    // the record. The update of the record must therefore have been handled before this message,
    // or the report shows no change.
    const int32_t before[2] = {int32_t(PetU32(p)), int32_t(PetU32(p + 4))};
    float values[8];
    // Eight floats from offset 8 take 32 bytes and end at 40, where the pet's id starts.
    for (int32_t i = 0; i < 8; ++i) values[i] = PetF32(p + 8 + 4 * i);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWPETEVOLUTION)) {
        // The report goes into the evolution result window, which reads the
        // saved values of the evolution type window: without both, none.
        auto* type = dynamic_cast<KOrvanPetEvolutionTypeDlg_CN*>(PetDialog(kRecEvolutionTypeDlg));
        auto* result = dynamic_cast<KOrvanPetResultDlg_CN*>(PetDialog(kRecEvolutionResultDlg));
        if (!type || !result) return 0;
        if (result->m_pText) {
            // Each value line carries its difference after it on the same line, in green.
            constexpr KColor kReportWhite{255, 255, 255, 255};
            constexpr KColor kReportGreen{255, 0, 255, 0};
            result->m_pText->ClearData(1);
            // This report does not use the eight floats of the message: its earlier values are the
            // four the type window saved, and the type itself comes from that window too.
            for (const SPetReportLine& line : PetEvolutionCNLines(*pet, type->m_nEvoType, before, type->m_afCurrent)) {
                result->m_pText->AddParagraph(line.strValue, kReportWhite, 0, 0);
                result->m_pText->AppendToLastParagraph(line.strDiff, kReportGreen);
            }
            // Goes back to the start, so the window opens on the heading rather than on the last
            // line added.
            result->m_pText->SetCurrentPos(0);
        }
        PetShowFocus(result);
        return 0;
    }
    KBasicString text;
    for (const KBasicString& line : PetEvolutionReportLines(*pet, before, values)) {
        text += line;
        text += u"\n";
    }
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 0, nullptr, nullptr, 1, 1, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0,
                                               0, 0);
    // The text is kept in the player's state even if no window manager could show it.
    PetState().m_strPetEvolutionReport = text;
    PetRefreshPetBots();
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPetEndEvolution")
}

int KPlayerBase::S2CPetHatchTool(CMessageReader& message) {
    K_GUARD_BEGIN
    constexpr size_t kNeed = 1;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetHatchTool", 18, message, kNeed);
    // A result of 1 shows its message. Every other value returns -1, with a line on screen only if
    // debug output is on.
    if (message.Current()[0] == 1) {
        PetMessage(21030);
        return 0;
    }
    if (CStringInfoManager::Exists() && IsDebugOutputOn())
        CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG.KPlayerBase::S2CPetHatchTool() EPETHATCHTOOLRESULT");
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CPetHatchTool")
}

int S2CPetNumberMessage(KPlayerBase& player, CMessageReader& message) {
    constexpr size_t kNeed = 13;
    if (!message.Has(kNeed)) return PetShort(u"KPlayerBase::S2CPetNumberMessage", 24, message, kNeed);
    const uint8_t* p = message.Current();
    // Message 13771 takes the pet's name and the number from byte 12. For a pet that is not in the
    // list nothing is shown.
    if (SPetAttrInfo* pet = player.GetPetAttrInfo(PetU64(p))) PetMessageWith(13771, pet->Name(), int32_t(p[12]));
    return 0;
}
