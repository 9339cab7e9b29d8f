// The player's pet records and main type 82: the pet block, the list
// operations by reason, every single-attribute kind, the commanded pet and
// the pet-bot windows, the requests' bytes, the frame work on an injected
// clock and random numbers, the skill, pawn and fusion messages, the
// result-code table and the evolution report, and bad input dropped with a
// line.
#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <memory>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanChosPetDlg.h"
#include "character/ModifyManager.h"
#include "base/PetAttrInfo.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "skills/SkillManager.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

namespace pet_records_test {

// Every Dispatch in the fixture sends this main type; the tests vary just the sub type and the
// payload.
constexpr uint8_t kPet = 82;
// Fits the low 32 bits, so the player is bound and unbound with a high half of 0.
constexpr uint64_t kMainId = 0x64;
// The high half is not zero on purpose: a pawn is bound by two 32-bit halves, here 0x72 and
// 0x30000000, and code that dropped the high half would not find it.
constexpr uint64_t kPawnA = 0x3000000000000072ull;
// The kinds serve as indexes into the NPC data vector, which SetUp grows to kKindB + 1 = 55
// entries. Kind 999, used further down, lies past that end and so has no record.
constexpr uint16_t kKindA = 53;
constexpr uint16_t kKindB = 54;

// The pet information window (1048) and the pet test window (1047) stand in
// by kind.
class KPetInfoKindDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KPetInfoKindDlg)
public:
    void class_PropertiesSetup() override {}
    // The pet information window is looked up by this number, so the class needs no content of its
    // own for a block with reason 7 to open and close it.
    uint16_t GetDialogKind() override { return 1048; }
};
IMPLEMENT_KRUNTIME_CLASS(KPetInfoKindDlg, KDialogBase, 0)

SPetBlock Block(uint64_t id, uint16_t kind, uint8_t state = 1, std::u16string name = u"Rex") {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = kind;
    b.byState = state;
    b.byLevel = 7;
    b.byGrade = 2;
    b.wHunger = 4000;
    b.wFamiliar = 6000;
    b.dwExp = 1234;
    b.nCurHP = 300;
    b.nCurMP = 200;
    b.nAddTime = 99;
    b.fQuality = 1.05f;
    // Takes the full length while the loop below copies at most 16 units. An empty name gives
    // length 0, which the update test uses to keep the old name.
    b.byNameLen = uint8_t(name.size());
    for (size_t i = 0; i < name.size() && i < 16; ++i) b.szName[i] = name[i];
    // Each float is its index plus one, so a value names its slot: index 20 holds 21 and index 29
    // holds 30. The checks for kept and overwritten floats rely on this.
    for (int32_t i = 0; i < 30; ++i) b.afAttr[i] = float(i + 1);
    b.bySkillCount = 2;
    b.adwSkillID[0] = 11;
    b.abySkillLev[0] = 1;
    b.adwSkillID[1] = 12;
    b.abySkillLev[1] = 2;
    return b;
}

// Writes the bytes one by one without a length in front, since the messages here carry their
// counts in their own headers.
void Put(CMessageWriter& w, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) w.WriteU8(b);
}

class PetRecordsTest : public GameTestFixture {
protected:
    // The order matters: the bridge and the player come first, then the NPC records the pet kinds
    // refer to, then fresh managers, and last the two pet-bot windows. A test starts with an empty
    // pet list and both windows hidden.
    void SetUp() override {
        // Two layouts: a window of the second is opened by the window manager.
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}, {7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // A static pointer to the fixture's bridge, so TearDown has to clear it again or it would
        // outlive this test.
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        m_pMain = std::make_unique<KPlayerBase>();
        // TearDown sets this flag back to 1 before it deletes the player, and does the same for
        // each pawn.
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        // The vector is filled with null entries up to kKindB, because the loop below assigns by
        // index and does not append.
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        while (npcs->m_vecNPCData.Count() <= kKindB) npcs->m_vecNPCData.PushBack(nullptr);
        for (uint16_t kind : {kKindA, kKindB}) {
            auto* record = new SNPCData;
            record->wNpcID = kind;
            // These names come back as strDefaultName of a pet record, while the block's own name
            // is what Name() returns.
            record->m_strName = KBasicString(kind == kKindA ? u"Ember fox" : u"Moss toad");
            npcs->m_vecNPCData[kind] = record;
        }
        m_pPets = Singletons().Fresh<CPetManager>();
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        m_pBot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 200, 100, 2, 0, 1));
        m_pBot2 = static_cast<KOrvanPetBotDlg2*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg2", 0, 0, 200, 100, 2, 0, 1));
        ASSERT_NE(m_pBot, nullptr);
        ASSERT_NE(m_pBot2, nullptr);
        // Both windows are hidden so that a later visible window can be put down to a message.
        m_pBot->ShowWindow(eShow_Hide, 0);
        m_pBot2->ShowWindow(eShow_Hide, 0);
    }
    // Pawns and player are unbound before they are deleted, so the bridge holds no pointer to a
    // freed object. The scopes over the static pointers are also reset before the player they were
    // set for goes away.
    void TearDown() override {
        for (KPet* pet : m_vecPawns) {
            Bridge().UnBind(uint32_t(pet->m_nObjectID), uint32_t(uint64_t(pet->m_nObjectID) >> 32));
            pet->m_bDestroyed = 1;
            delete pet;
        }
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    // Makes a pet actor and binds it under the given id. The fixture owns it through m_vecPawns
    // and deletes it in TearDown, so a test must not delete it; the first pawn made is
    // m_vecPawns[0].
    KPet* Pawn(uint64_t id) {
        auto* pet = new KPet;
        pet->m_nObjectID = int64_t(id);
        pet->m_bDestroyed = 0;
        pet->InitProperties();
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), pet);
        m_vecPawns.push_back(pet);
        return pet;
    }
    // 82/3 with the blocks and the extra-slot byte.
    int All(const std::vector<SPetBlock>& blocks, uint8_t extra = 0) {
        CMessageWriter w;
        // The header is 12 bytes: eight zeros, the count at byte 8, the extra-slot byte at 9 and
        // two zeros. Blocks of 336 bytes follow, so two pets make 684 bytes.
        Put(w, std::vector<uint8_t>(8, 0));
        w.WriteU8(uint8_t(blocks.size()));
        w.WriteU8(extra);
        w.WriteZeros(2);
        for (const SPetBlock& b : blocks) Put(w, b.Bytes());
        return Dispatch(kPet, 3, w);
    }
    // 82/2 with one block, its operation and reason.
    int One(SPetBlock b, uint8_t op, uint8_t reason) {
        b.byOperation = op;
        b.byReason = reason;
        CMessageWriter w;
        Put(w, b.Bytes());
        return Dispatch(kPet, 2, w);
    }
    // 82/0 command 0: one attribute.
    int Attr(uint64_t id, uint8_t kind, uint8_t byteValue, uint32_t value = 0, uint32_t second = 0) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU64(id);
        // Command 0 is the single attribute; the release messages in other tests put 7 in this
        // place.
        w.WriteU8(0);
        w.WriteU8(kind);
        w.WriteU8(byteValue);
        w.WriteU8(0);
        w.WriteU32(value);
        w.WriteU32(second);
        return Dispatch(kPet, 0, w);
    }
    // 82/36: the commanded index and the (pet, pawn) entries.
    int Command(uint8_t index, const std::vector<std::pair<uint64_t, uint64_t>>& links) {
        CMessageWriter w;
        w.WriteU8(index);
        w.WriteU8(uint8_t(links.size()));
        w.WriteZeros(2);
        for (auto [pet, pawn] : links) {
            w.WriteU64(pet);
            w.WriteU64(pawn);
        }
        return Dispatch(kPet, 36, w);
    }
    // Sends the payload exactly as given, which lets a test cut it short or set a count the bytes
    // do not cover.
    int Raw(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        Put(w, payload);
        return Dispatch(kPet, sub, w);
    }
    // Gives the ids in list order and with duplicates, so one comparison covers contents, order
    // and count.
    std::vector<uint64_t> Ids() const {
        std::vector<uint64_t> out;
        for (const SPetAttrInfo& p : m_pMain->PetState().m_PetList.vecPet) out.push_back(p.qwPetID);
        return out;
    }
    std::unique_ptr<KPlayerBase> m_pMain;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    CPetManager* m_pPets = nullptr;
    CStringInfoManager* m_pStrings = nullptr;
    KOrvanPetBotDlg* m_pBot = nullptr;
    KOrvanPetBotDlg2* m_pBot2 = nullptr;
    // Owning raw pointers, filled by Pawn() and deleted in TearDown.
    std::vector<KPet*> m_vecPawns;
};

TEST_F(PetRecordsTest, ANewRecordHoldsTheDefaultsAndTheBlockReadsFieldByField) {
    const SPetAttrInfo fresh;
    EXPECT_EQ(fresh.byLevel, 1);
    EXPECT_EQ(fresh.nState, 1);
    EXPECT_EQ(fresh.wHunger, 5000);
    EXPECT_EQ(fresh.wFamiliar, 7500);
    for (int32_t i = 0; i < 30; ++i) EXPECT_FLOAT_EQ(const_cast<SPetAttrInfo&>(fresh).AttrFloat(i), 1.0f);
    EXPECT_FALSE(fresh.oFuse.has_value());
    // The block's bytes read back as the block, field by field.
    SPetBlock b = Block(0x1122334455667788ull, kKindA, 3, u"Sixteen_letters!");
    // The last element of each array is set, as a wrong array length or offset would show there
    // first. 0xBEEF is above the signed 16-bit range and -5 below the unsigned one, so a wrong
    // sign shows too.
    b.awFeedLev[7] = 0xBEEF;
    b.asFurther[11] = -5;
    b.nLastPlayMinute = 41;
    const std::vector<uint8_t> bytes = b.Bytes();
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(bytes.size(), 336u);
    EXPECT_EQ(bytes[8], 0x88);
    EXPECT_EQ(bytes[20], 3);
    EXPECT_EQ(bytes[24], kKindA);
    const SPetBlock read = SPetBlock::Read(bytes.data());
    EXPECT_EQ(read.qwPetID, b.qwPetID);
    EXPECT_EQ(read.awFeedLev[7], 0xBEEF);
    EXPECT_EQ(read.asFurther[11], -5);
    EXPECT_EQ(read.nLastPlayMinute, 41);
    EXPECT_FLOAT_EQ(read.afAttr[29], 30.0f);
    EXPECT_EQ(read.adwSkillID[1], 12u);
    // The length is given because a full 16-unit name leaves no room for a terminating zero.
    EXPECT_EQ(std::u16string(read.szName, 16), u"Sixteen_letters!");
    // A copy keeps the fuse record with values A and B.
    SPetAttrInfo withFuse;
    withFuse.oFuse.emplace();
    withFuse.oFuse->dwFuseA = 5;
    withFuse.oFuse->dwFuseB = 6;
    // One stone with number 1 and data 2, 3, so the copy is compared down to a vector inside a
    // vector.
    withFuse.oFuse->vecStone.push_back({1, {2, 3}});
    const SPetAttrInfo copy = withFuse;
    ASSERT_TRUE(copy.oFuse.has_value());
    EXPECT_EQ(*copy.oFuse, *withFuse.oFuse);
    // RemoveAt keeps the order of the rest.
    SPetInfoList list;
    for (uint64_t id : {1, 2, 3}) {
        list.vecPet.emplace_back();
        list.vecPet.back().qwPetID = id;
    }
    // Index 1 holds id 2, so ids 1 and 3 remain and 3 moves to index 1. The second call has an
    // index past the end and must leave the count at 2.
    list.RemoveAt(1);
    list.RemoveAt(7);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(1)->qwPetID, 3u);
    // An index equal to the count and a negative one both give null, so a caller can test the
    // pointer instead of the range.
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
}

TEST_F(PetRecordsTest, AllPetsFillTheListAndExtraSlotsAndCarryWhatTheServerDoesNotSendByPetId) {
    SPetBlock many = Block(3, kKindB);
    // Twelve is more than a record takes: the list stops at ten skills, as checked below.
    many.bySkillCount = 12;
    SPetBlock nameless = Block(4, 999);  // a kind without NPC record stays
    // One unit above the 16 a name can have. The pet is still stored, with a name length of 0.
    nameless.byNameLen = 17;
    // The extra-slot byte 5 is sent and 3 is kept, so the value is limited on arrival; the second
    // list below sends 1 and keeps 1.
    ASSERT_EQ(All({Block(1, kKindA), Block(2, kKindB, 0), many, nameless}, 5), 0);
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(m_pMain->PetState().m_byExtraPetSlots, 3);
    // GetPetAttrInfo has two meanings chosen by the argument's type: a plain int is a list index,
    // a uint64_t is a pet id. Without the casts further down, 3 would mean the fourth pet instead
    // of the pet with id 3.
    const SPetAttrInfo* first = m_pMain->GetPetAttrInfo(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->strDefaultName, KBasicString(u"Ember fox"));
    EXPECT_EQ(first->Name(), KBasicString(u"Rex"));
    EXPECT_EQ(first->nAddTime, 0) << "the add-time value comes with an add only";
    EXPECT_EQ(first->vecSkill, (std::vector<SPetSkillEntry>{{11, 1}, {12, 2}}));
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(3))->vecSkill.size(), 10u);
    EXPECT_TRUE(m_pMain->GetPetAttrInfo(uint64_t(4))->strDefaultName.IsEmpty());
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(4))->byNameLen, 0);
    EXPECT_EQ(m_pMain->GetPetAttrIndex(3), 2);
    EXPECT_EQ(m_pMain->GetPetAttrIndex(9), -1);
    // The first argument here is a list index, and the kind must match the pet found there. Index
    // 1 holds pet 2 of kKindB, so the same index with kKindA gives null although pet 1 has that
    // kind.
    EXPECT_EQ(m_pMain->GetPetAttrInfoByPetID(1, kKindB), m_pMain->GetPetAttrInfo(1));
    EXPECT_EQ(m_pMain->GetPetAttrInfoByPetID(1, kKindA), nullptr);
    EXPECT_EQ(SPetAttrLists::Find(2), m_pMain->GetPetAttrInfo(uint64_t(2))) << "the windows find the player's pets";

    // The list again in another order: each pet keeps its own fuse record,
    // cool-downs, timed entries and remark timers.
    m_pMain->GetPetAttrInfo(uint64_t(1))->oFuse.emplace().dwFuseA = 11;
    m_pMain->GetPetAttrInfo(uint64_t(2))->vecCoolDown.push_back({7, 2.0f});
    m_pMain->GetPetAttrInfo(uint64_t(2))->vecTimed.push_back({8, 3.0f});
    m_pMain->GetPetAttrInfo(uint64_t(2))->dHungerTimer = 12.0;
    // Pet 3 is made the pet on duty because the next list leaves it out.
    m_pMain->PetState().m_qwSummonPetID = 3;
    // The order is turned round: pet 1 moves from index 0 to 1. Carrying data over by index would
    // give its fuse record to pet 2, which the checks below rule out.
    ASSERT_EQ(All({Block(2, kKindB), Block(1, kKindA)}, 1), 0);
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{2, 1}));
    EXPECT_EQ(m_pMain->PetState().m_byExtraPetSlots, 1);
    ASSERT_TRUE(m_pMain->GetPetAttrInfo(uint64_t(1))->oFuse.has_value());
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(1))->oFuse->dwFuseA, 11u);
    EXPECT_FALSE(m_pMain->GetPetAttrInfo(uint64_t(2))->oFuse.has_value());
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(2))->vecCoolDown, (std::vector<SPetSkillCoolDown>{{7, 2.0f}}));
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(2))->vecTimed.size(), 1u);
    EXPECT_DOUBLE_EQ(m_pMain->GetPetAttrInfo(uint64_t(2))->dHungerTimer, 12.0);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 0u) << "the pet on duty went with the list";

    // With the pet feature off, nothing changes.
    Switches().Set(FO_ENABLEPETSYS, 0);
    // The message still returns 0: with the feature off it is ignored and does not count as an
    // error.
    EXPECT_EQ(All({Block(9, kKindA)}), 0);
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{2, 1}));
}

TEST_F(PetRecordsTest, APetBlockAddsUpdatesOrRemovesByItsReason) {
    // The evolution record exists for kKindB alone. The same kind of block therefore does nothing
    // for kKindA in the table and takes effect for kKindB at the end.
    m_pPets->m_vecPetEvo.push_back(std::make_unique<SPetEvoData>());
    m_pPets->m_vecPetEvo.back()->nPetKind = kKindB;
    auto* info = static_cast<KDialogBase*>(UI().Manager()->CreateKDialog(u"KPetInfoKindDlg", 0, 0, 50, 50, 2, 0, 1));
    ASSERT_NE(info, nullptr);
    info->ShowWindow(eShow_Hide, 0);
    // The rows run in order on one list, and each row gives the state after it. Pet 5 is added by
    // reason 6 and again by reason 1, so the list reaches 1, 5, 5; update reason 6 then takes out
    // one of the two. Moving a row changes what the later ones must expect.
    struct {
        const char* name;
        uint8_t op, reason;
        uint16_t kind;
        std::vector<uint64_t> list;
        size_t hatch;
    } cases[] = {
        {"reason 0: the hatch list only", 0, 0, kKindA, {1}, 1},
        {"reason 6 keeps the hatch list", 0, 6, kKindA, {1, 5}, 1},
        {"reason 1 empties it", 0, 1, kKindA, {1, 5, 5}, 0},
        {"an add without NPC record stores nothing", 0, 1, 999, {1, 5, 5}, 0},
        {"reason 3 without an evolution record: nothing", 1, 3, kKindA, {1, 5, 5}, 0},
        {"update reason 6 removes the first with the id", 1, 6, kKindA, {1, 5}, 0},
        {"operation 3 is neither", 3, 1, kKindA, {1, 5}, 0},
    };
    ASSERT_EQ(All({Block(1, kKindA)}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropped and ignored blocks return 0 here as well, so the list and the hatch count are
        // what tells the rows apart.
        EXPECT_EQ(One(Block(5, c.kind), c.op, c.reason), 0);
        EXPECT_EQ(Ids(), c.list);
        EXPECT_EQ(m_pMain->PetState().m_HatchList.Count(), int32_t(c.hatch));
    }
    // Reason 7 opens, then closes the pet information window; the list stays.
    EXPECT_EQ(One(Block(1, kKindA), 1, 7), 0);
    EXPECT_TRUE(info->IsVisible());
    EXPECT_EQ(One(Block(1, kKindA), 1, 7), 0);
    EXPECT_FALSE(info->IsVisible());
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{1, 5}));

    // The common update: kind and add-time stay, floats 21-30 stay, 12
    // skills store 10, a name of 0 units keeps the old one.
    SPetBlock update = Block(1, kKindB, 0, u"");
    update.byLevel = 9;
    update.bySkillCount = 12;
    for (int32_t i = 0; i < 30; ++i) update.afAttr[i] = 50.0f;
    // The block carries 99, so finding 4 afterwards shows that the update did not touch the field.
    m_pMain->GetPetAttrInfo(uint64_t(1))->nAddTime = 4;
    EXPECT_EQ(One(update, 1, 1), 0);
    // The pointer stays in use across the second update below, which works because an update
    // changes the record in place. A new pet list or an added pet could move the records.
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(uint64_t(1));
    EXPECT_EQ(pet->byLevel, 9);
    EXPECT_EQ(pet->wKindID, kKindA);
    EXPECT_EQ(pet->nAddTime, 4);
    EXPECT_EQ(pet->Name(), KBasicString(u"Rex"));
    EXPECT_EQ(pet->vecSkill.size(), 10u);
    // Indexes 0 to 19 are overwritten with 50, and index 20 still holds the 21 that Block() gave
    // it.
    EXPECT_FLOAT_EQ(pet->AttrFloat(19), 50.0f);
    EXPECT_FLOAT_EQ(pet->AttrFloat(20), 21.0f);
    // Reasons 2-5 with an evolution record set the kind and every float.
    EXPECT_EQ(One(update, 1, 4), 0);
    EXPECT_EQ(pet->wKindID, kKindB);
    EXPECT_FLOAT_EQ(pet->AttrFloat(29), 50.0f);
    EXPECT_EQ(pet->vecSkill.size(), 10u);
}

TEST_F(PetRecordsTest, EverySingleAttributeKindChangesItsField) {
    ASSERT_EQ(All({Block(1, kKindA)}), 0);
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(uint64_t(1));
    // The inner function captures by value, so it keeps its index after the helper has returned.
    // The helper's own capture by reference is not used for i.
    auto feed = [&](int32_t i) { return [=](const SPetAttrInfo& p) { return double(p.awFeedLev[i]); }; };
    auto value = [&](int32_t i) { return [=](const SPetAttrInfo& p) { return double(p.afAttrValue[i]); }; };
    // The rows share one record and build on each other. Kinds 8 to 15 go to feed levels 0, 4, 1,
    // 5, 3, 7, 2, 6, and kinds 19 to 26 go to the values in the same order, as hundredths: 1250
    // becomes 12.5. Kind 3 keeps the low 16 bits, so 0x10000 + 321 becomes 321. Kind 27 reads the
    // 32-bit value, which 300 needs. Kind 28 is limited, so 15 becomes 10.
    struct {
        uint8_t kind, byteValue;
        uint32_t value, second;
        std::function<double(const SPetAttrInfo&)> field;
        double expected;
    } cases[] = {
        {0, 12, 0, 0, [](const SPetAttrInfo& p) { return double(p.byLevel); }, 12},
        {1, 3, 0, 0, [](const SPetAttrInfo& p) { return double(p.byGrade); }, 3},
        {3, 0, 0x10000 + 321, 0, [](const SPetAttrInfo& p) { return double(p.wHunger); }, 321},
        {4, 0, 654, 0, [](const SPetAttrInfo& p) { return double(p.wFamiliar); }, 654},
        {5, 0, 70000, 0, [](const SPetAttrInfo& p) { return double(p.dwExp); }, 70000},
        {6, 0, 55, 1234, [](const SPetAttrInfo& p) { return double(p.afAttrValue[8]); }, 1234.0},
        {6, 0, 55, 1234, [](const SPetAttrInfo& p) { return double(p.nCurHP); }, 55},
        {7, 0, 44, 999, [](const SPetAttrInfo& p) { return double(p.afAttrValue[9]); }, 999.0},
        {8, 0, 81, 0, feed(0), 81},
        {9, 0, 82, 0, feed(4), 82},
        {10, 0, 83, 0, feed(1), 83},
        {11, 0, 84, 0, feed(5), 84},
        {12, 0, 85, 0, feed(3), 85},
        {13, 0, 86, 0, feed(7), 86},
        {14, 0, 87, 0, feed(2), 87},
        {15, 0, 88, 0, feed(6), 88},
        {16, 0, 500, 0, [](const SPetAttrInfo& p) { return double(p.nLastPlayMinute); }, 500},
        {17, 0, 501, 0, [](const SPetAttrInfo& p) { return double(p.nLastCuddleMinute); }, 501},
        {18, 1, 0, 0, [](const SPetAttrInfo& p) { return double(p.byNameChanged); }, 1},
        {19, 0, 1250, 0, value(0), 12.5},
        {20, 0, 1350, 0, value(4), 13.5},
        {21, 0, 1450, 0, value(1), 14.5},
        {22, 0, 1550, 0, value(5), 15.5},
        {23, 0, 1650, 0, value(3), 16.5},
        {24, 0, 1750, 0, value(7), 17.5},
        {25, 0, 1850, 0, value(2), 18.5},
        {26, 0, 1950, 0, value(6), 19.5},
        {27, 0, 6, 0, [](const SPetAttrInfo& p) { return double(p.nSkillSlot); }, 6},
        {27, 0, 300, 0, [](const SPetAttrInfo& p) { return double(p.nSkillSlot); }, 300},
        {28, 15, 0, 0, [](const SPetAttrInfo& p) { return double(p.byPotentialLev); }, 10},
        {28, 4, 0, 0, [](const SPetAttrInfo& p) { return double(p.byPotentialLev); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        EXPECT_EQ(Attr(1, c.kind, c.byteValue, c.value, c.second), 0);
        // The tolerance is for the values divided by 100, which are stored as float.
        EXPECT_NEAR(c.field(*pet), c.expected, 1e-4);
    }
    // 29 needs the fuse feature and a fuse record; 30 and above do nothing.
    EXPECT_EQ(Attr(1, 29, 1), 0);
    EXPECT_FALSE(pet->oFuse.has_value());
    Switches().Set(FO_ENABLEPETFUSE, 1);
    // The record is put there by hand, as attribute 29 only changes an existing one.
    pet->oFuse.emplace();
    EXPECT_EQ(Attr(1, 29, 1), 0);
    EXPECT_EQ(pet->oFuse->byPactState, 1);
    // A copy of the whole record, taken so that the ignored kinds can be compared with what was
    // there before.
    const SPetAttrInfo before = *pet;
    EXPECT_EQ(Attr(1, 30, 9, 9, 9), 0);
    EXPECT_EQ(Attr(1, 255, 9, 9, 9), 0);
    EXPECT_EQ(pet->byLevel, before.byLevel);
    // An unknown pet changes nothing.
    EXPECT_EQ(Attr(77, 0, 50), 0);
    EXPECT_EQ(pet->byLevel, 12);
}

TEST_F(PetRecordsTest, StatesOpenTheBotWindowsOnTheRequestAndHideThemWhenThePetGoes) {
    // Pet 1 rests in state 1 and pet 2 is dead in state 2; the steps below move them one after the
    // other, so each step depends on the one before.
    ASSERT_EQ(All({Block(1, kKindA, 1), Block(2, kKindB, 2)}), 0);
    Pawn(kPawnA);
    // State 0 while the pet-bot window holds no pet raises the request ...
    EXPECT_EQ(Attr(1, 2, 0), 0);
    EXPECT_EQ(m_pMain->PetState().m_bPendingPetMsg, 1);
    // ... 82/36 names the commanded pet and shows both windows.
    EXPECT_EQ(Command(0, {{1, kPawnA}}), 0);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 1u);
    EXPECT_EQ(m_pMain->PetState().m_qwOnDutyPetActorID, kPawnA);
    EXPECT_EQ(m_pMain->GetOnDutyPet(), m_pMain->GetPetAttrInfo(uint64_t(1)));
    // The two overloads look in opposite directions: a plain id is a pet id and gives the pawn,
    // the wrapped id is a pawn id and gives the pet record. The wrapper type is what keeps two
    // 64-bit ids from being mixed up.
    EXPECT_EQ(m_pMain->GetOnDutyPetActor(uint64_t(1)), m_vecPawns[0]);
    EXPECT_EQ(m_pMain->GetOnDutyPetActor(KPlayerBase::SPetPawnObject{kPawnA}), m_pMain->GetPetAttrInfo(uint64_t(1)));
    EXPECT_TRUE(m_pBot->IsVisible());
    EXPECT_TRUE(m_pBot2->IsVisible());
    // The tick serves the request and clears it.
    m_pMain->ServeOpenPetBotRequest();
    EXPECT_EQ(m_pMain->PetState().m_bPendingPetMsg, 0);
    // Dead to resting: no hiding without MAXPETSUMMONNUM 1; resting with it.
    EXPECT_EQ(Attr(2, 2, 1), 0);
    EXPECT_TRUE(m_pBot->IsVisible());
    Switches().Set(FO_MAXPETSUMMONNUM, 1);
    // Pet 2 goes from state 1 to 2. Its health of 300 is set to 0, and with the switch at 1 both
    // windows hide although pet 1 is the one on duty.
    EXPECT_EQ(Attr(2, 2, 2), 0);
    EXPECT_EQ(m_pMain->GetPetAttrInfo(uint64_t(2))->nCurHP, 0);
    EXPECT_FALSE(m_pBot->IsVisible());
    EXPECT_FALSE(m_pBot2->IsVisible());
    // 82/36 naming a dead pet: -1, the map rebuilt, the pet on duty kept.
    EXPECT_EQ(Command(1, {{1, kPawnA}, {2, kPawnA}}), -1);
    EXPECT_EQ(m_pMain->PetState().m_vecSummonedPet.Count(), 2);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 1u);
    // Count 2 with index 5: no commanded pet; both hidden, none on duty.
    m_pBot->ShowWindow(eShow_Show, 0);
    m_pBot2->ShowWindow(eShow_Show, 0);
    // Index 5 of two links names nobody. This returns 0, unlike naming a dead pet, and it clears
    // the pet on duty.
    EXPECT_EQ(Command(5, {{1, kPawnA}, {2, kPawnA}}), 0);
    EXPECT_EQ(m_pMain->PetState().m_vecSummonedPet.Count(), 2);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 0u);
    EXPECT_FALSE(m_pBot->IsVisible());
    EXPECT_FALSE(m_pBot2->IsVisible());
    // Releasing the pet on duty clears it rather than leaving another pet.
    EXPECT_EQ(Command(0, {{1, kPawnA}}), 0);
    // Command 7 at byte 16 followed by 15 zeros, 32 bytes in all.
    CMessageWriter release;
    release.WriteU64(kMainId);
    release.WriteU64(1);
    release.WriteU8(7);
    release.WriteZeros(15);
    EXPECT_EQ(Dispatch(kPet, 0, release), 0);
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{2}));
    EXPECT_EQ(m_pMain->GetOnDutyPet(), nullptr);
    EXPECT_EQ(m_pMain->PetState().m_qwSummonPetID, 0u);
}

TEST_F(PetRecordsTest, ChangesOfThePetOnDutyRefreshTheBotWindowsButtons) {
    ASSERT_EQ(All({Block(1, kKindA, 0), Block(2, kKindB, 1)}), 0);
    Pawn(kPawnA);
    ASSERT_EQ(Command(0, {{1, kPawnA}}), 0);
    ASSERT_TRUE(m_pBot2->IsVisible());
    // The second window keeps its own pet id, separate from the one the base window holds; the
    // last step of this test relies on the two being independent.
    EXPECT_EQ(m_pBot2->m_qwSettingPetID, 1u);
    // The CN window's familiarity icon follows the record of each change.
    const struct {
        const char* what;
        std::function<int()> change;
        const char16_t* icon;
    } cases[] = {
        {"a pet block", [&] {
             // Changes the familiarity alone. The three rows use 9500, 3000 and 8000, which fall
             // into different ranges and so ask for a different icon each time.
             SPetBlock b = Block(1, kKindA, 0);
             b.wFamiliar = 9500;
             return One(b, 1, 1);
         }, u"PET.PETAI006"},
        {"one attribute", [&] { return Attr(1, 4, 0, 3000); }, u"PET.PETAI008"},
        {"all pets", [&] {
             SPetBlock b = Block(1, kKindA, 3);
             b.wFamiliar = 8000;
             return All({b, Block(2, kKindB, 1)});
         }, u"PET.PETAI005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each change, so an icon left by the row before cannot satisfy the check.
        m_pBot2->m_strFamiliarPic = KBasicString();
        EXPECT_EQ(c.change(), 0);
        EXPECT_EQ(m_pBot2->m_strFamiliarPic, c.icon);
    }
    // A resting pet is not on duty's: its change leaves the buttons alone.
    m_pBot2->m_strFamiliarPic = KBasicString();
    // Pet 2 gets a familiarity that would give an icon if it were on duty; the field must stay
    // empty.
    EXPECT_EQ(Attr(2, 4, 0, 9500), 0);
    EXPECT_TRUE(m_pBot2->m_strFamiliarPic.IsEmpty());
    // The second out-state hides each window whose own pet it is: the CN
    // window by its settings pet, whatever the base window holds.
    m_pBot->m_qwShownPetID = 0;
    EXPECT_EQ(Attr(1, 2, 3), 0);
    EXPECT_TRUE(m_pBot->IsVisible());
    EXPECT_FALSE(m_pBot2->IsVisible());
}

TEST_F(PetRecordsTest, TheReleaseAndTheRevivalOfferRefreshTheirWindows) {
    CModifyManager* updates = Singletons().Fresh<CModifyManager>();
    ASSERT_EQ(All({Block(1, kKindA, 0), Block(2, kKindB, 1), Block(3, kKindB, 1)}), 0);
    Pawn(kPawnA);
    ASSERT_EQ(Command(0, {{1, kPawnA}}), 0);
    // The revival offer refreshes the pet-bot windows, also without the
    // option window to show it in.
    updates->m_vecUpdates.clear();
    EXPECT_EQ(Raw(4, std::vector<uint8_t>(12, 0)), 0);
    // An update is noted as the object and a number; for the pet-bot windows that is the player
    // and 42.
    const std::pair<const void*, int32_t> petBots{m_pMain.get(), 42};
    EXPECT_EQ(updates->m_vecUpdates, (std::vector<std::pair<const void*, int32_t>>{petBots}));
    // A release refreshes a choice window that released and locks it again;
    // a choice window at another function is left alone.
    auto* choice =
        static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(choice, nullptr);
    // Builds the release message for any pet id, so both choice-window cases send the same bytes
    // except for the pet.
    auto release = [this](uint64_t id) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU64(id);
        w.WriteU8(7);
        w.WriteZeros(15);
        return Dispatch(kPet, 0, w);
    };
    // The first release runs while the window has no function. It must not become the layout's
    // lock dialog, which shows that the second release depends on the function type and not on the
    // window being there.
    choice->m_nFunctionType = KOrvanChosPetDlg::kNoFunction;
    EXPECT_EQ(release(3), 0);
    EXPECT_NE(UI().Manager()->GetCurrentLayout()->GetLockDialog(), choice);
    choice->m_nFunctionType = KOrvanChosPetDlg::EPFT_PetTrade_Release;
    EXPECT_EQ(release(2), 0);
    // Pets 3 and 2 are both gone, so the release took effect with either function type.
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{1}));
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), choice);
}

TEST_F(PetRecordsTest, RequestsCarryTheirBytes) {
    // An id of eight different bytes makes the byte order visible in every request that carries
    // it. Pet 2 has state 3, which several requests refuse.
    ASSERT_EQ(All({Block(0x0102030405060708ull, kKindA, 0), Block(2, kKindB, 3)}), 0);
    KPlayerBase& p = *m_pMain;
    Sent().Clear();
    EXPECT_EQ(p.C2SChangePetName(KBasicString(u"ABCDEFGHIJKLMNOP"), 0x0102030405060708ull), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& name = Sent().Sent()[0];
    EXPECT_EQ(name.byCmdType, 7);
    // The payload is 42 bytes: the id in 8, the length at 8, one more byte, then 16 units of 2
    // bytes from byte 10. The 4 added here stand for the message header, which is also why payload
    // byte 8 is byte 12 of the message.
    EXPECT_EQ(name.payload.size() + 4, 46u);
    EXPECT_EQ(name.payload[8], 16) << "byte 12 of the message";
    EXPECT_EQ(name.payload[0], 0x08);
    EXPECT_EQ(name.payload[10], 'A');
    // A name outside 1-16 units is logged and sends nothing.
    Sent().Clear();
    {
        KLogCapture log;
        // Seventeen units, one above the limit. The empty name on the next line covers the lower
        // end.
        EXPECT_EQ(p.C2SChangePetName(KBasicString(u"ABCDEFGHIJKLMNOPQ"), 0x0102030405060708ull), -1);
        EXPECT_EQ(p.C2SChangePetName(KBasicString(u""), 0x0102030405060708ull), -1);
        EXPECT_TRUE(log.Contains(u"C2SChangePetName() rstrPetName.strlen (=17) OUT OF RANGE")) << log.Dump();
    }
    EXPECT_TRUE(Sent().Sent().empty());
    // Play and cuddle need the pet on duty in state 0; release needs the kind.
    EXPECT_EQ(p.C2SPlayPet(), -1);
    p.PetState().m_qwSummonPetID = 2;  // state 3
    EXPECT_EQ(p.C2SPlayPet(), -1);
    // The first argument is a list index. Index 1 holds pet 2 of kKindB, so kKindA does not match:
    // nothing is sent, yet the result is 0.
    EXPECT_EQ(p.C2SReleasePet(1, kKindA), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    p.PetState().m_qwSummonPetID = 0x0102030405060708ull;
    p.C2SPlayPet();
    p.C2SCuddlePet();
    p.C2SReleasePet(1, kKindB);
    p.C2SSetRevivePet();
    // Refused because pet 2 is in state 3. The comparison of all sent messages below also shows
    // that it sent nothing.
    EXPECT_EQ(p.C2SChangeInCmdPet(2), -1);
    EXPECT_EQ(p.C2SChangeInCmdPet(0x0102030405060708ull), 0);
    // The two arguments go out in the opposite order, 9 first and then the 32-bit value with its
    // lowest byte in front.
    p.C2SHatchPet(0xA1B2C3D4u, 9);
    const std::vector<uint8_t> id = {8, 7, 6, 5, 4, 3, 2, 1};
    // Builds the expected 12-byte command message: the id, the command, an argument and two zeros.
    auto cmd = [](std::vector<uint8_t> pet, uint8_t command, uint8_t arg = 0) {
        pet.push_back(command);
        pet.push_back(arg);
        pet.push_back(0);
        pet.push_back(0);
        return SSentGameMessage{3, kPet, 0, pet};
    };
    // The whole list is compared, so an extra message or another order fails as well. Release
    // sends id 2, found through index 1, and the revival command carries an id of zeros.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 cmd(id, 5), cmd(id, 6), cmd({2, 0, 0, 0, 0, 0, 0, 0}, 7),
                                 cmd({0, 0, 0, 0, 0, 0, 0, 0}, 3), cmd(id, 16),
                                 {3, kPet, 9, {9, 0, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}}}));
    // The MP supplement setting sends fuse values B then A.
    Sent().Clear();
    // At this point the feature is off and pet 2 has no fuse record; both are supplied before the
    // second try.
    EXPECT_EQ(p.C2SSetPetFuseUIData(2), -1);
    Switches().Set(FO_ENABLEPETFUSE, 1);
    SPetFuseInfo& fuse = p.GetPetAttrInfo(uint64_t(2))->oFuse.emplace();
    fuse.dwFuseA = 0x11;
    fuse.dwFuseB = 0x22;
    EXPECT_EQ(p.C2SSetPetFuseUIData(2), 0);
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{3, kPet, 32, {2, 0, 0, 0, 0, 0, 0, 0, 0x22, 0, 0, 0, 0x11, 0, 0, 0}}}));
}

// A pet's skill goes out as the commanded pet's skill use (65/12), which
// needs the pet on duty; the pet bot finds the pet's pawn through the
// summoned-pet map, whose pawn object id is not the pet id.
TEST_F(PetRecordsTest, APetsSkillUseNeedsThePetOnDutyAndTheBotFindsItsPawnByTheMap) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* attr = new SSkillAttr;  // the manager owns its records
    attr->wSkillID = 11;
    attr->byLev = 1;
    // The key packs the skill id above four bits of level: 11 and level 1 give 11 * 16 + 1 = 177.
    skills->m_mapSkill.InsertUnique((uint32_t(11) << 4) | 1, attr);
    ASSERT_EQ(All({Block(1, kKindA, 0)}), 0);  // skills 11 (level 1) and 12 (level 2)
    Pawn(kPawnA);
    KPlayerBase& p = *m_pMain;
    Sent().Clear();
    EXPECT_EQ(p.C2SPetUseSkill(11, 1, 1), -1) << "no pet on duty yet";
    EXPECT_TRUE(Sent().Sent().empty());
    ASSERT_EQ(Command(0, {{1, kPawnA}}), 0);
    // Cleared again after the command, so that the list below holds the skill use and nothing
    // else.
    Sent().Clear();
    p.C2SPetUseSkill(11, 1, 1);
    // The skill id stands at byte 2, and all bytes from 5 to the end of the 28 are zero.
    std::vector<uint8_t> use = {1, 0, 11, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    use.resize(28, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 65, 12, use}}));

    auto command = std::make_unique<SPetBotAISkillCmd>();
    command->wAIIndex = 4;
    command->wSkillID = 11;
    command->nCondition = 5;  // always
    // The map borrows the pointer that the vector owns. It has to be taken before the move on the
    // next line, since the unique_ptr is empty afterwards.
    m_pPets->m_mapAICmdBySkill[11].push_back(command.get());
    m_pPets->m_vecAICmd.push_back(std::move(command));
    const SPetBotAISkillCmd* fired = nullptr;
    // The result 0 means the skill may be cast, and the command that allowed it comes back through
    // the second argument.
    EXPECT_EQ(m_pPets->CanUsePetSkillAutoly(attr, fired, 1), 0);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->wAIIndex, 4);
    // Once the map links the pawn to another pet, the pet has none to cast.
    ASSERT_EQ(Command(0, {{2, kPawnA}}), -1);
    // Reset so that the pointer from the first call cannot be taken for a result of the second.
    fired = nullptr;
    EXPECT_EQ(m_pPets->CanUsePetSkillAutoly(attr, fired, 1), -1);
    EXPECT_EQ(fired, nullptr);
}

TEST_F(PetRecordsTest, TheFrameRunsCoolDownsTimersAndRemarksOnTheInjectedClock) {
    ASSERT_EQ(All({Block(1, kKindA, 0)}), 0);
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(uint64_t(1));
    // Steps of 0.25 are exact in binary, so 0.5 reaches 0 without rounding after two steps and 1.0
    // is left at 0.5.
    pet->vecCoolDown = {{1, 0.5f}, {2, 1.0f}};
    m_pMain->TickPetCD(0.25);
    m_pMain->TickPetCD(0.25);
    EXPECT_EQ(pet->vecCoolDown, (std::vector<SPetSkillCoolDown>{{2, 0.5f}})) << "0.5 s gone after 0.5 s";
    pet->vecCoolDown = {{2, 1.0f}};
    // Steps that do not divide the time evenly: about 0.6 and 0.2 are left after two frames, and
    // the third goes below zero, which must remove the entry too.
    m_pMain->TickPetCD(0.4);
    m_pMain->TickPetCD(0.4);
    EXPECT_EQ(pet->vecCoolDown.size(), 1u);
    m_pMain->TickPetCD(0.4);
    EXPECT_TRUE(pet->vecCoolDown.empty()) << "1.0 s on the third 0.4 s frame";

    // Timed entries and whole-second timers of the pet on duty.
    Pawn(kPawnA);
    ASSERT_EQ(Command(0, {{1, kPawnA}}), 0);
    pet = m_pMain->GetOnDutyPet();
    // After the first half second 0.6 has about 0.1 left and stays; after the next it is gone, and
    // 2.0 has become 1.0.
    pet->vecTimed = {{1, 0.6f}, {2, 2.0f}};
    // These entries count whole seconds, so the first half second changes nothing. The second one
    // completes a second: 1 runs out and 3 becomes 2.
    pet->vecSecondTimer = {{1}, {3}};
    m_pMain->TickOnDutyPetTimers(0.5);
    EXPECT_EQ(pet->vecTimed.size(), 2u);
    EXPECT_EQ(pet->vecSecondTimer.size(), 2u);
    m_pMain->TickOnDutyPetTimers(0.5);
    EXPECT_EQ(pet->vecTimed, (std::vector<SPetTimedEntry>{{2, 1.0f}}));
    EXPECT_EQ(pet->vecSecondTimer, (std::vector<SPetSecondTimer>{{2}}));

    // Remarks every 60 s, each on its own timer, by the injected numbers.
    m_pPets->m_vecHunger.resize(3);
    m_pPets->m_vecFamiliar.resize(3);
    m_pPets->m_vecHunger[2].resize(CPetManager::kHungerLevels);
    m_pPets->m_vecFamiliar[2].resize(CPetManager::kFamiliarLevels);
    // Every level gets the same lines, so the test does not depend on which level the pet's hunger
    // falls into. Two lines here and one for familiarity make the ranges asked for differ.
    for (auto& row : m_pPets->m_vecHunger[2]) {
        row = std::make_unique<SPetHungerData>();
        row->vecSpeech = {48100, 48101};
    }
    for (auto& row : m_pPets->m_vecFamiliar[2]) {
        row = std::make_unique<SPetFamiliarData>();
        row->vecSpeech = {48200};
    }
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Notes the range asked for and returns its upper end. The bounds are inclusive list indexes,
    // so two lines ask for 0 to 1 and one line asks for 0 to 0.
    m_pMain->PetState().m_fnPetRandom = [&](int32_t a, int32_t b) {
        asked.emplace_back(a, b);
        return b;
    };
    // One second short of the interval for both timers, so no number may have been asked for yet.
    for (int32_t i = 0; i < 59; ++i) {
        m_pMain->UpdatePetHungerMsg(1.0);
        m_pMain->UpdatePetFamiliarMsg(1.0);
    }
    EXPECT_TRUE(asked.empty());
    // The 60th second triggers the hunger remark alone; the familiarity timer still stands at 59
    // until its own call.
    m_pMain->UpdatePetHungerMsg(1.0);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    m_pMain->UpdatePetFamiliarMsg(1.0);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_DOUBLE_EQ(pet->dHungerTimer, 0.0);
    // Two steps of 30 reach the interval again, which shows that the timer started over from 0
    // after the first remark.
    m_pMain->UpdatePetHungerMsg(30.0);
    m_pMain->UpdatePetHungerMsg(30.0);
    EXPECT_EQ(asked.size(), 3u);
    // An index outside the list shows nothing, and no pet on duty no timer.
    m_pMain->PetState().m_fnPetRandom = [](int32_t, int32_t) { return 7; };
    m_pMain->UpdatePetHungerMsg(60.0);
    // Clearing the actor id alone is enough to leave no pet on duty, although the summoned pet id
    // is still set. The 120 seconds are then not counted.
    m_pMain->PetState().m_qwOnDutyPetActorID = 0;
    m_pMain->UpdatePetFamiliarMsg(120.0);
    EXPECT_DOUBLE_EQ(pet->dFamiliarTimer, 0.0);
}

TEST_F(PetRecordsTest, SkillPawnAndFusionMessagesFollowTheirLayouts) {
    ASSERT_EQ(All({Block(1, kKindA, 0)}), 0);
    KPet* pawn = Pawn(kPawnA);
    ASSERT_EQ(Command(0, {{1, kPawnA}}), 0);
    SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(uint64_t(1));
    // 11 code 6 with 12 skills stores 10; code 9 fills the six shortcuts.
    std::vector<uint8_t> skills(132, 0);
    skills[0] = 1;
    skills[8] = 6;
    skills[9] = 12;
    for (int32_t i = 0; i < 10; ++i) {
        skills[52 + 8 * i] = uint8_t(100 + i);
        skills[56 + 8 * i] = uint8_t(i + 1);
        skills[57 + 8 * i] = 1;
    }
    EXPECT_EQ(Raw(11, skills), 0);
    ASSERT_EQ(pet->vecSkill.size(), 10u);
    EXPECT_EQ(pet->vecSkill[9], (SPetSkillEntry{109, 10}));
    skills[8] = 9;
    EXPECT_EQ(Raw(11, skills), 0);
    // Shortcut 5 comes from the sixth entry: id 105 and level 6. The same bytes serve as skills or
    // as shortcuts depending on the code.
    EXPECT_EQ(pet->aShortcut[5], (SPetSkillShortcut{105, 6, 1}));
    // 11 codes 0 to 2 (the learn replies) replace the list with the message's entries too.
    for (uint8_t code : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "code " << int(code));
        // Ten entries that match none in the message, so anything left over from the old list
        // would show in the size or the last entry.
        pet->vecSkill.assign(10, SPetSkillEntry{1, 1});
        skills[8] = code;
        // The count grows with the code, giving 1, 2 and 3 entries. For code 2 the last is id 102
        // at level 3.
        skills[9] = uint8_t(1 + code);
        EXPECT_EQ(Raw(11, skills), 0);
        ASSERT_EQ(pet->vecSkill.size(), size_t(1 + code));
        EXPECT_EQ(pet->vecSkill.back(), (SPetSkillEntry{uint32_t(100 + code), uint8_t(code + 1)}));
    }
    // 19: a pet pawn's HP, MP, level and name; the name is at most 16 units.
    pawn->GetPetAttr()->byLevel = 0;
    // 24 fixed bytes and then two name units of 2 bytes. The fixed part has the pawn id at 0,
    // health at 8, mana at 12, level at 16, name length at 17 and a float at 20.
    std::vector<uint8_t> show(24 + 4, 0);
    std::memcpy(show.data(), &kPawnA, 8);
    show[8] = 50;
    show[12] = 40;
    show[16] = 6;
    show[17] = 2;
    const float q = 1.12f;
    std::memcpy(show.data() + 20, &q, 4);
    show[24] = 'O';
    show[26] = 'k';
    EXPECT_EQ(Raw(19, show), 0);
    EXPECT_EQ(pawn->GetPetAttr()->byLevel, 6);
    EXPECT_EQ(pawn->GetPetAttr()->nCurHP, 50);
    EXPECT_EQ(pawn->GetPetAttr()->Name(), KBasicString(u"Ok"));
    // A dead pet pawn is not usable: 19 leaves its record and plate alone.
    pawn->m_bDead = 1;
    show[8] = 9;
    show[16] = 7;
    show[24] = 'N';
    // The message is well formed and returns 0; the unchanged level, health and name show that it
    // was passed over.
    EXPECT_EQ(Raw(19, show), 0);
    EXPECT_EQ(pawn->GetPetAttr()->byLevel, 6);
    EXPECT_EQ(pawn->GetPetAttr()->nCurHP, 50);
    EXPECT_EQ(pawn->GetPetAttr()->Name(), KBasicString(u"Ok"));
    // Brought back to life so the remaining steps are not affected by the dead pawn.
    pawn->m_bDead = 0;
    // 21: the pet on duty's cool-downs, tenths to whole seconds.
    std::vector<uint8_t> cds(16 + 16, 0);
    cds[8] = 2;
    cds[16] = 7;
    cds[18] = 25;
    cds[24] = 8;
    cds[26] = 57;
    EXPECT_EQ(Raw(21, cds), 0);
    EXPECT_EQ(pet->vecCoolDown, (std::vector<SPetSkillCoolDown>{{7, 2.0f}, {8, 5.0f}}));
    SPetBotCoolDown entry;
    ASSERT_EQ(m_pBot->GetCoolDownData(7, entry), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(entry, (SPetBotCoolDown{7, 2.0f, 0.0f, 1}));
    ASSERT_EQ(m_pBot->GetCoolDownData(8, entry), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(entry, (SPetBotCoolDown{8, 5.0f, 0.0f, 1}));
    // 21 with more entries than the window's table: the pet keeps them
    // all, the window the first 50.
    std::vector<uint8_t> many(16 + 8 * 60, 0);
    many[8] = 60;
    for (int32_t i = 0; i < 60; ++i) {
        many[16 + 8 * i] = uint8_t(100 + i);
        many[18 + 8 * i] = 10;
    }
    EXPECT_EQ(Raw(21, many), 0);
    ASSERT_EQ(pet->vecCoolDown.size(), 60u);
    EXPECT_EQ(pet->vecCoolDown.back(), (SPetSkillCoolDown{159, 1.0f}));
    EXPECT_EQ(m_pBot->GetCoolDownData(149, entry), KOrvanPetBotDlg::kTimerRunning);
    EXPECT_EQ(m_pBot->GetCoolDownData(150, entry), KOrvanPetBotDlg::kTimerFree);
    // 22: a timed entry.
    std::vector<uint8_t> timed(16, 0);
    timed[0] = 1;
    timed[8] = 4;
    const float secs = 2.5f;
    std::memcpy(timed.data() + 12, &secs, 4);
    EXPECT_EQ(Raw(22, timed), 0);
    EXPECT_EQ(pet->vecTimed, (std::vector<SPetTimedEntry>{{4, 2.5f}}));
    // 31 (fuse feature): a record made, then its stones replaced.
    Switches().Set(FO_ENABLEPETFUSE, 1);
    // Builds a message of 36 fixed bytes and 17 for each stone: its number, its data length and 15
    // bytes of data. Value A stands at 28 and B at 32. A list above 15 bytes would run into the
    // next stone or past the end, so the over-long case below patches the bytes itself.
    auto fuse = [](std::vector<std::vector<uint8_t>> stones) {
        std::vector<uint8_t> m(36 + 17 * stones.size(), 0);
        m[0] = 1;
        for (int32_t i = 0; i < 12; ++i) m[2 + i] = uint8_t(i);
        m[14] = 0x34;
        m[16] = uint8_t(stones.size());
        m[20] = 1;
        m[28] = 0xA;
        m[32] = 0xB;
        for (size_t s = 0; s < stones.size(); ++s) {
            m[36 + 17 * s] = uint8_t(s + 1);
            m[37 + 17 * s] = uint8_t(stones[s].size());
            std::copy(stones[s].begin(), stones[s].end(), m.begin() + ptrdiff_t(38 + 17 * s));
        }
        return m;
    };
    EXPECT_EQ(Raw(31, fuse({{1, 2}, {3}})), 0);
    ASSERT_TRUE(pet->oFuse.has_value());
    EXPECT_EQ(pet->oFuse->vecStone.size(), 2u);
    EXPECT_EQ(pet->oFuse->wFuseValue, 0x34);
    EXPECT_EQ(pet->oFuse->dwFuseB, 0xBu);
    EXPECT_EQ(pet->oFuse->vecTwelve.size(), 12u);
    // The second message has one stone, and exactly that one remains: the stones are replaced, not
    // merged with the earlier two.
    EXPECT_EQ(Raw(31, fuse({{9}})), 0);
    EXPECT_EQ(pet->oFuse->vecStone, (std::vector<SPetContractStone>{{1, {9}}}));
    // 29: stone 0's data replaced; an index equal to the count changes nothing.
    EXPECT_EQ(Raw(29, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 5, 6}), 0);
    EXPECT_EQ(pet->oFuse->vecStone[0].vecData, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(Raw(29, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 7}), 0);
    EXPECT_EQ(pet->oFuse->vecStone.size(), 1u);
    // A stone's data past its 15 bytes is cut to them, in 31 and in 29.
    std::vector<uint8_t> sixteen(16);
    for (size_t i = 0; i < sixteen.size(); ++i) sixteen[i] = uint8_t(20 + i);
    const std::vector<uint8_t> fifteen(sixteen.begin(), sixteen.begin() + 15);
    KLogCapture log;
    std::vector<uint8_t> longStone = fuse({{}});
    // The length byte claims 16 although a stone has room for 15 in the message. The 15 are kept
    // and the rest is reported in the log.
    longStone[37] = 16;
    std::copy(sixteen.begin(), sixteen.begin() + 15, longStone.begin() + 38);
    EXPECT_EQ(Raw(31, longStone), 0);
    ASSERT_EQ(pet->oFuse->vecStone.size(), 1u);
    EXPECT_EQ(pet->oFuse->vecStone[0].vecData, fifteen);
    EXPECT_TRUE(log.Contains(u"stone 0 holds 16 bytes, 15 kept")) << log.Dump();
    std::vector<uint8_t> longData = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0};
    // The data goes in reversed order, so the result, 35 down to 21, cannot be what message 31 had
    // stored before.
    longData.insert(longData.end(), sixteen.rbegin(), sixteen.rend());
    EXPECT_EQ(Raw(29, longData), 0);
    EXPECT_EQ(pet->oFuse->vecStone[0].vecData, std::vector<uint8_t>(sixteen.rbegin(), sixteen.rbegin() + 15));
    EXPECT_TRUE(log.Contains(u"16 stone bytes cut to 15")) << log.Dump();
}

TEST_F(PetRecordsTest, ResultCodesFollowOneTable) {
    // The rows sit mostly at the edges of the code ranges. Codes 1 to 7 start at 50073, so 7 gives
    // 50079, while 8 starts again at 13717 and 15 gives 13724. An empty effect means the code is
    // known and shows nothing; eUnknown marks a code outside the table.
    struct {
        uint8_t code;
        SPetResultEffect effect;
    } cases[] = {
        {0, {}},
        {1, {SPetResultEffect::eMessage, 50073, 0, false}},
        {7, {SPetResultEffect::eMessage, 50079, 0, false}},
        {8, {SPetResultEffect::eMessage, 13717, 0, false}},
        {15, {SPetResultEffect::eMessage, 13724, 0, false}},
        {16, {SPetResultEffect::eMessage, 13725, 0, true}},
        {18, {}},
        {19, {SPetResultEffect::eMessage, 13727, 0, false}},
        {23, {SPetResultEffect::eMessage, 13731, 0, false}},
        {24, {SPetResultEffect::eMessage, 13732, 54, false}},
        {26, {SPetResultEffect::eSay, 13734, 54, false}},
        {30, {SPetResultEffect::eSay, 13744, 0, false}},
        {34, {SPetResultEffect::eMessage, 13765, 30, false}},
        {38, {SPetResultEffect::eRandomSay, 0, 0, false}},
        {40, {}},
        {43, {}},
        {45, {SPetResultEffect::eMessage, 13796, 0, true}},
        {48, {SPetResultEffect::eMessage, 13880, 0, false}},
        {54, {SPetResultEffect::eMessage, 13886, 0, false}},
        {60, {SPetResultEffect::eUnknown, 0, 0, false}},
        {64, {SPetResultEffect::eMessage, 82502, 0, false}},
        {66, {SPetResultEffect::eMessage, 82504, 0, false}},
        {69, {}},
        {72, {SPetResultEffect::eMessage, 13797, 0, false}},
        {73, {SPetResultEffect::eUnknown, 0, 0, false}},
        {255, {SPetResultEffect::eUnknown, 0, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        EXPECT_EQ(PetResultEffect(c.code), c.effect);
    }
    // 38 asks the injected numbers for 48005-48016; 60 and 73 are logged
    // and dropped.
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Returns the lower end, so the remark chosen is the first of the range.
    m_pMain->PetState().m_fnPetRandom = [&](int32_t a, int32_t b) {
        asked.emplace_back(a, b);
        return a;
    };
    // The code is byte 8, after the pet id, so nine bytes are enough.
    EXPECT_EQ(Raw(1, {0, 0, 0, 0, 0, 0, 0, 0, 38}), 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{48005, 48016}}));
    KLogCapture log;
    // An unknown code returns -1, where a known one without an effect is no error.
    EXPECT_EQ(Raw(1, {0, 0, 0, 0, 0, 0, 0, 0, 60}), -1);
    EXPECT_EQ(Raw(1, {0, 0, 0, 0, 0, 0, 0, 0, 73}), -1);
    EXPECT_TRUE(log.Contains(u"ProcessPetCommand() ePet_ShowMessage byMsgType (=60) OUT OF RANGE")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"ProcessPetCommand() ePet_ShowMessage byMsgType (=73) OUT OF RANGE")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"ProcessPetCommand() ePet_ShowMessage byMsgType OUT OF RANGE byCmdType=73, message dropped"))
        << log.Dump();
}

TEST_F(PetRecordsTest, TheEvolutionReportShowsBeforeNowAndTheDifferences) {
    // Only these texts exist. A line whose text is not listed comes out empty, which the last
    // check of this test uses.
    SetUIStrings({{13780, u"HP %d -> %d"},
                  {13779, u"%s %s grade %d"},
                  {13790, u" (top)"},
                  {13791, u"Fire"},
                  {13782, u"%0.2f -> %0.2f"},
                  {13700, u"%d/%d"},
                  {13702, u"%d %d"}});
    SPetAttrInfo pet;
    pet.SetName(u"Rex");
    pet.byGrade = 4;
    // Cut to 1620 before the difference is taken, so 1500 before gives +120.
    pet.afAttrValue[8] = 1620.7f;
    pet.afAttrValue[0] = 1.0f;
    pet.byPotentialLev = 10;
    const int32_t before[2] = {1500, 80};
    const float saved[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<SPetReportLine> lines = PetEvolutionCNLines(pet, 1, before, saved);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0].strValue, KBasicString(u"Rex Fire grade 4 (top)"));
    EXPECT_EQ(lines[2].strValue, KBasicString(u"HP 1500 -> 1620"));
    EXPECT_EQ(lines[2].strDiff, KBasicString(u"(+120)"));
    // The value now is 1, which the record holds without being set here, so 80 before gives -79.
    EXPECT_EQ(lines[3].strDiff, KBasicString(u"(-79)"));
    EXPECT_EQ(lines[6].strValue, KBasicString(u"1.00 -> 1.20")) << "step 10 and a factor 1.0 show 1.2";
    EXPECT_EQ(lines[6].strDiff, KBasicString(u"(+0.20)"));
    pet.byGrade = 2;
    // A stored grade of 2 is shown as 3, while grade 4 above stayed 4 and got the extra text. The
    // 9 has no text, so its place stays empty and leaves two spaces.
    EXPECT_EQ(PetEvolutionCNLines(pet, 9, before, saved)[0].strValue, KBasicString(u"Rex  grade 3"));
    // The message box's lines: before and now, both truncated.
    const float values[8] = {10.9f, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<KBasicString> box = PetEvolutionReportLines(pet, before, values);
    ASSERT_EQ(box.size(), 10u);
    EXPECT_EQ(box[0], KBasicString(u"1500/1620"));
    EXPECT_EQ(box[2], KBasicString(u"10 1"));
    EXPECT_EQ(box[1], KBasicString()) << "a UI string without a text gives its line empty";
}

TEST_F(PetRecordsTest, SkillReplyFourOpensTheHiddenSkillWindowThroughTheWindowManager) {
    // The pet skill window lives in the second layout only: opening it turns
    // the window manager to that layout.
    KVector<int32_t> second;
    // The list holds layout indexes, and 1 is the second of the two layouts SetUp makes.
    second.PushBack(1);
    KDialogBase* skill = UI().Manager()->CreateKDialog(u"KOrvanPetSkillDlg", 0, 0, 420, 420, 2, 1, 0, second);
    ASSERT_NE(skill, nullptr);
    skill->ShowWindow(eShow_Hide, 0);
    // Kept for the comparison at the end, since the reply has to change the current layout as well
    // as show the window.
    const auto* first = UI().Manager()->GetCurrentLayout();
    ASSERT_NE(first, nullptr);
    std::vector<uint8_t> reply(132, 0);
    reply[0] = 1;
    // Code 4 opens the skill window; the skill count stays 0.
    reply[8] = 4;
    EXPECT_EQ(Raw(11, reply), 0);
    EXPECT_FALSE(skill->IsHidden());
    EXPECT_NE(UI().Manager()->GetCurrentLayout(), first);
}

TEST_F(PetRecordsTest, BadInputIsDroppedWithALineAndChangesNothing) {
    ASSERT_EQ(All({Block(1, kKindA, 0)}), 0);
    // A copy and not a pointer, so the comparison at the end is against the values from before the
    // bad messages.
    const SPetAttrInfo before = *m_pMain->GetPetAttrInfo(uint64_t(1));
    // Most lengths are one byte short of what the header asks for: 335 against a block of 336, 23
    // against 16 + 8 for one cool-down, 19 against 4 + 16 for one link. The others have a full
    // length and an unknown command, code or sub type. The expected text names the handler that
    // refused, so a message dropped in the wrong place fails too.
    struct {
        uint8_t sub;
        size_t length;
        std::vector<std::pair<size_t, uint8_t>> set;  // bytes set in the payload
        const char16_t* line;
    } cases[] = {
        {0, 16, {}, u"ProcessPetCommand"},
        {0, 28, {{16, 8}}, u"ProcessPetCommand() ePet_CommonCmd bySubCommand (=8) OUT OF RANGE"},
        {0, 28, {{16, 8}}, u"ProcessPetCommand() ePet_CommonCmd bySubCommand OUT OF RANGE byCmdType=8, message dropped"},
        {0, 27, {{16, 0}}, u"S2CUpdatePetAttrInfo2"},
        {2, 335, {}, u"S2CUpdatePetAttrInfo"},
        {3, 12, {{8, 1}}, u"S2CUpdateAllPetAttrInfo"},
        {5, 27, {}, u"S2CRevivePet"},
        {6, 35, {}, u"S2CFeedPet"},
        {8, 20, {{16, 2}}, u"S2CChangePetName"},
        {11, 131, {}, u"S2CPetSkillReq"},
        {11, 132, {{8, 5}}, u"ProcessPetCommand() ePet_ShowMessage ePet_SkillReq OUT OF RANGE byCmdType=5, message dropped"},
        {11, 132, {{8, 10}}, u"ProcessPetCommand() ePet_ShowMessage ePet_SkillReq OUT OF RANGE byCmdType=10, message dropped"},
        {13, 47, {}, u"S2CPetEndEvolution"},
        {19, 25, {{17, 1}}, u"S2CUpdatePetPawn"},
        {21, 23, {{8, 1}}, u"S2CPetCoolDowns"},
        {36, 19, {{1, 1}}, u"S2CChangeInCmdPet"},
        {9, 4, {}, u"ProcessPetCommand() byCmdType (=9) OUT OF RANGE"},
        {37, 4, {}, u"ProcessPetCommand() byCmdType (=37) OUT OF RANGE"},
        {37, 4, {}, u"ProcessPetCommand() byCmdType OUT OF RANGE byCmdType=37, message dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << int(c.sub) << " length " << c.length);
        std::vector<uint8_t> payload(c.length, 0);
        // Pet 1 exists, so a message is refused for its length or code and not for an unknown pet.
        payload[0] = 1;
        for (auto [at, v] : c.set) payload[at] = v;
        // A new capture for each row, so a line logged by the row before cannot satisfy this one.
        KLogCapture log;
        EXPECT_EQ(Raw(c.sub, payload), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
    // Fuse feature on: 29 and 31 past their ends, data above 15 bytes.
    Switches().Set(FO_ENABLEPETFUSE, 1);
    KLogCapture log;
    // Claims three data bytes and brings one.
    EXPECT_EQ(Raw(29, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1}), -1);
    std::vector<uint8_t> fuse(36 + 17, 0);
    // Claims two stones where the bytes hold one: 36 + 17 against the 70 needed.
    fuse[16] = 2;
    EXPECT_EQ(Raw(31, fuse), -1);
    const SPetAttrInfo& after = *m_pMain->GetPetAttrInfo(uint64_t(1));
    EXPECT_EQ(after.byLevel, before.byLevel);
    EXPECT_EQ(after.vecSkill, before.vecSkill);
    EXPECT_FALSE(after.oFuse.has_value());
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{1}));
    // Without fuse, 27, 29 and 31 are ignored; 10 is nothing.
    Switches().Set(FO_ENABLEPETFUSE, 0);
    // The same bytes that gave -1 are ignored with 0 once the feature is off, so the switch is
    // looked at before the length.
    EXPECT_EQ(Raw(31, fuse), 0);
    std::vector<uint8_t> ten(28, 0);
    ten[16] = 10;
    EXPECT_EQ(Raw(0, ten), 0);
    // Command 9 sets the extra pet slots from the byte after it. The 7 is limited to 3, just like
    // the byte in the full pet list.
    ten[16] = 9;
    ten[17] = 7;
    EXPECT_EQ(Raw(0, ten), 0);
    EXPECT_EQ(m_pMain->PetState().m_byExtraPetSlots, 3);
}

}  // namespace pet_records_test
