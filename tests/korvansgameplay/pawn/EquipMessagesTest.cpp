// The equipment messages: the put-on and take-off requests (46/8) with the
// armour limit, the answers (46/9, 46/10) on the doll and the backpack,
// worn-item changes (46/7), deletion (46/46), hiding (46/18), the
// transformation model (46/31, 46/29 and its settling tick) and another
// player's equipment (87/1) with its bounds.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackpackTestSupport.h"
#include "GlowRecordingPlayer.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ReplayCountingPlayerState.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/EquipWindowHooks.h"
#include "base/HyperLinkData.h"
#include "base/PlayerChatHooks.h"
#include "base/SysFunctionManager.h"
#include "items/DefenseManager.h"
#include "items/BackpackTransaction.h"
#include "items/EquipMessages.h"
#include "items/KOrvanItemMergeDlg.h"
#include "items/PlayerItemState.h"
#include "items/WeaponManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerController.h"
#include "skills/TurnManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

// The two halves differ (high 7, low 5), so a handler that mixes them up or drops one cannot find
// the player by accident. The binding and the hiding test use the halves separately.
constexpr uint64_t kMainId = 0x0000000700000005ull;
// These ids index the attribute tables directly, so each must stay below the 2000 entries the
// fixture makes room for.
constexpr uint32_t kSword = 1001;
constexpr uint32_t kRing = 1201;
constexpr uint32_t kArmour = 1301;
constexpr uint32_t kCloak = 1401;
constexpr uint32_t kTrousers = 1302;
constexpr uint32_t kGloves = 1501;
constexpr uint32_t kBoots = 1502;

// Gives every test a main player bound under kMainId and one attribute entry for each kind of
// piece. Tests either set the doll directly with Wear, or send an answer through Dispatch or Send
// and read the result back from the doll, the backpack and the recorded requests.
class EquipMessagesTest : public BackpackTestBase {
public:
    // The bridge holds the address of m_Player, a member of the base class, so it has to let go
    // before the base is destroyed. It also clears another player's binding when an ASSERT leaves
    // a test before its own BindMainOnly.
    ~EquipMessagesTest() noexcept override { Bridge().UnBindAllKActor(); }

protected:
    EquipMessagesTest() : BackpackTestBase(kMainId, 2000) {
        // Must come before the AddEquip calls, which write to this table by index and do not grow
        // it.
        m_pItems->m_arrpEquipmentAttr.resize(2000);
        AddEquip(kSword, 0, 500);
        AddEquip(kRing, 108, 300);
        AddEquip(kArmour, 109, 400);
        AddEquip(kCloak, 114, 200);
        AddEquip(kTrousers, 110, 400);
        AddEquip(kGloves, 111, 300);
        AddEquip(kBoots, 112, 300);
        StartMainPlayer();
        m_Player.CreateUnfixDBData_NonLogin();
        Backpack().SetMaxArea(140);
        SetNetworkMode(1);
        // The answers name their player by the full 64-bit id. Binding both halves lets a
        // dispatched answer with kMainId reach m_Player.
        Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Player);
    }
    // Registers an item in both tables, which own the entries from then on. Calling it again with
    // the same id replaces the earlier piece. The class decides which doll positions the piece
    // fits: class 108, the ring, is accepted on 11, 15 and 16 but not on 12.
    void AddEquip(uint32_t id, uint16_t cls, int32_t maxDamage) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->pbCareer[0] = 1;
        attr->byMaxStack = 1;
        attr->strItemName = u"Thing";
        // Every piece shares this resource name, so a body part's mesh name shows that some piece
        // was written, but not which one.
        attr->strResourceName1 = u"BODY.PIECE";
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        auto equipment = std::make_unique<SEQUIPMENTATTR>();
        // The upper bound that a 46/7 endurance entry is held to: with 300 on the ring, an entry
        // of 301 is refused.
        equipment->nMaxDamage = maxDamage;
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equipment);
    }
    // Sets the doll directly, with no message and without the ring and class checks of the
    // answers, so a test can wear a ring on 12. Id 0 empties the place. The ASSERT only leaves
    // this helper; the calling test runs on after a failure.
    void Wear(int32_t position, uint32_t id) {
        CCompItemData record;
        record.SetItemID(id);
        record.SetCount(1);
        ASSERT_EQ(m_Player.SetDollEquip(position, &record, 0), 0);
    }
    // The mesh a body part of the player's model shows ("" before the
    // model has that part).
    static std::u16string BodyPart(KPlayerBase& player, int32_t part) {
        // The count is tested first, so a part the model has no section for is never indexed. The
        // result is a copy, which lets a caller compare it with the name after the section has
        // changed.
        if (player.m_vecpMeshSection.Count() <= part || !player.m_vecpMeshSection[part]) return {};
        return std::u16string(player.m_vecpMeshSection[part]->m_strSkelMeshResname.View());
    }
    // Another player in view (object id 0x99), found by the handlers; the
    // main player alone again after.
    void BindOther(KPlayerBase& other) {
        // The id is set before the player is bound, and it fits in the low half, so the high half
        // of the binding is 0. The bridge is given the address of the caller's object: call
        // BindMainOnly before that object goes out of scope.
        other.m_nObjectID = 0x99;
        other.CreateUnfixDBData_NonLogin();
        Bridge().BindKActor(0x99, 0, &other);
    }
    void BindMainOnly() {
        // Everything is unbound first, which also drops another player bound by the test; the main
        // player then has to be bound again for later answers to find it.
        Bridge().UnBindAllKActor();
        Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Player);
    }
    uint32_t Worn(int32_t position) {
        // GetDollEquip returns 100 for an occupied place, and only then is the pointer read. Any
        // other result becomes 0, so a test can compare an empty place with item id 0.
        CCompItemData* worn = nullptr;
        return m_Player.GetDollEquip(position, worn) == 100 ? worn->GetItemID() : 0;
    }
    // The block sums the backpack has once `change` is applied (the change
    // is undone after).
    template <class F, class G>
    std::array<uint32_t, 8> SumsAfter(F change, G undo) {
        // The sums are taken between change and undo, so undo must restore the backpack exactly;
        // otherwise the answer under test would meet a different backpack from the one the test
        // set up. Callers copy the eight sums into the answer's arrdwCheckSum, as the server's
        // view of the backpack after the move.
        change();
        std::array<uint32_t, 8> sums{};
        for (int b = 0; b < 8; ++b) sums[size_t(b)] = Backpack().GenerateCheckSum(b);
        undo();
        return sums;
    }
    // 50/14: the item extensions of an area's page for the player.
    static SSentGameMessage Extension(uint8_t area, uint8_t page, uint64_t id) {
        // Four leading bytes, then the id with its lowest byte first: kMainId gives 05 00 00 00 07
        // 00 00 00, so the message is 12 bytes long.
        std::vector<uint8_t> bytes{area, page, 0, 0};
        for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(id >> (8 * i)));
        return {3, 50, 14, bytes};
    }
    // The body of a put-on request. The first byte is 1 for putting on and 0 for taking off, and
    // the item id follows the position, lowest byte first: 1001 is 0x3E9 and is sent as E9 03 00
    // 00.
    static SSentGameMessage PutOn(uint8_t slot, uint8_t confirmed, uint8_t position, uint32_t id) {
        return {3, eMainFuncType_Backpack, 8,
                {1, slot, confirmed, position, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}};
    }
};

// Position 17 lies one past the last doll place, 16, and stands for no chosen place. A ring keeps
// the place the player picked, since it fits several; a sword asked onto 8 is still sent as 17.
TEST_F(EquipMessagesTest, PutOnRequestKeepsRingPositionsAndLetsTheServerChooseTheRest) {
    struct Case {
        const char* name;
        uint32_t item;
        int32_t asked;
        uint8_t sent;
    } cases[] = {
        {"a ring on 15", kRing, 15, 15},
        {"a ring on 11", kRing, 11, 11},
        {"a sword on 8: the item manager decides", kSword, 8, 17},
        {"a sword anywhere", kSword, 17, 17},
    };
    for (const Case& c : cases) {
        // Slot 3 is reused by every case, so the id in the request has to come from what the slot
        // holds now. Sent is cleared after this, which leaves only the request to compare.
        Backpack().PutItem(3, c.item, 1);
        Sent().Clear();
        EXPECT_EQ(m_Player.SetUseEquipPackage(3, c.asked), 0) << c.name;
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{PutOn(3, 0, c.sent, c.item)}) << c.name;
    }
    Sent().Clear();
    Backpack().RemoveItem(3);
    // The request is built from the item in the slot. With nothing there it fails on the client
    // and no message leaves.
    EXPECT_EQ(m_Player.SetUseEquipPackage(3, 17), -1) << "an empty slot";
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(EquipMessagesTest, BodyArmourIsLimitedButAConfirmedRequestIsNot) {
    // A limit of 2 lets two armour requests through; the third is the first to be refused.
    Switches().Set(FO_SETLIMITEQUIPCOUNT, 2);
    Backpack().PutItem(4, kArmour, 1);
    Backpack().PutItem(5, kSword, 1);
    Sent().Clear();
    EXPECT_EQ(m_Player.C2SUseEquip(4, kArmour, 0, 17, 0), 0);
    EXPECT_EQ(m_Player.C2SUseEquip(4, kArmour, 0, 17, 0), 0);
    EXPECT_EQ(m_Player.C2SUseEquip(4, kArmour, 0, 17, 0), -1) << "the third within the time";
    // Sent while the armour limit is used up, so its success shows that weapons are neither
    // counted nor blocked.
    EXPECT_EQ(m_Player.C2SUseEquip(5, kSword, 0, 17, 0), 0) << "weapons do not count";
    // The limit is still used up here. A request that answers the server's question has to pass
    // all the same, or the player's confirmation would be lost.
    EXPECT_EQ(m_Player.C2SUseEquip(4, kArmour, 1, 17, 1), 0) << "confirmed: never limited";
    // Four messages for five calls: the refused request must not reach the server. The confirmed
    // one differs from the others only in its third byte.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{PutOn(4, 0, 17, kArmour), PutOn(4, 0, 17, kArmour),
                                                            PutOn(5, 0, 17, kSword), PutOn(4, 1, 17, kArmour)}));
    // The pawn's tick clears the counters.
    for (int32_t& count : m_Player.EquipState().m_anEquipUseCount) count = 0;
    // With the counters back at 0 the same request passes, so the limit holds for a stretch of
    // time and does not lock the piece.
    EXPECT_EQ(m_Player.C2SUseEquip(4, kArmour, 0, 17, 0), 0);
}

// Follows one sword through the full round: backpack slot 9, doll place 6, take-off request, and
// back into slot 12.
TEST_F(EquipMessagesTest, PutOnAnswerFillsTheDollAndTakesTheItemOutOfTheBackpack) {
    Backpack().PutItem(9, kSword, 1);
    // The sword leaves the backpack when the answer is applied, so the sums are those of a
    // backpack with slot 9 empty.
    const auto sums = SumsAfter([this] { Backpack().RemoveItem(9); }, [this] { Backpack().PutItem(9, kSword, 1); });
    SUseEquipAnswer answer;
    answer.qwObjectID = kMainId;
    answer.bySlot = 9;
    answer.byPosition = 6;
    answer.dwItemID = kSword;
    for (int b = 0; b < 8; ++b) answer.arrdwCheckSum[b] = sums[size_t(b)];
    Sent().Clear();
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 9, answer), 0);
    EXPECT_EQ(Worn(6), kSword);
    // An emptied slot may give no record or a record with id 0; both count as empty here.
    EXPECT_EQ(Item(9) ? Item(9)->GetItemID() : 0u, 0u);
    // Area 1 asks for the worn items; the backpack itself is area 0, as in the PvP loss test.
    // Comparing the whole list also proves that the answer sent nothing else.
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{Extension(1, 0, kMainId)})
        << "the worn items' extensions are asked for";
    Sent().Clear();

    // Take it off: the request byte-exact, then the answer puts it back.
    EXPECT_EQ(m_Player.SetUnuseEquipPackage(6), 0);
    // The layout is shared with the put-on request, but the first byte is 0 and the second holds
    // the doll place, 6, where a put-on has the backpack slot. The 17 again leaves the target
    // open. The upper two id bytes are 0 because 1001 fits in 16 bits.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 8,
                                                              {0, 6, 0, 17, uint8_t(kSword), uint8_t(kSword >> 8), 0, 0}}}));
    // The answer names slot 12 although the sword came from slot 9: the server picks the slot, and
    // the client must not fall back on the old one.
    const auto back = SumsAfter([this] { Backpack().PutItem(12, kSword, 1); }, [this] { Backpack().RemoveItem(12); });
    SUnuseEquipAnswer off;
    off.qwObjectID = kMainId;
    off.bySlot = 12;
    off.dwPosition = 6;
    for (int b = 0; b < 8; ++b) off.arrdwCheckSum[b] = back[size_t(b)];
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 10, off), 0);
    EXPECT_EQ(Worn(6), 0u);
    EXPECT_EQ(Item(12) ? Item(12)->GetItemID() : 0u, kSword);
}

// The piece that leaves the doll keeps its guild cloak, maker's name and
// lowered level in the backpack slot it goes to; without the switches, or
// for unranked equipment, the indexes stay unset.
TEST_F(EquipMessagesTest, ASwappedOrTakenOffPieceKeepsItsGuildCloakMakerAndLoweredLevel) {
    // This flag is what makes the cloak a guild cloak. The armour never gets it, which is why its
    // guild cloak index comes back as -1 in every armour case.
    m_pItems->m_arrpItemAttr[kCloak]->dwSystemFunctionFlag = 0x400000;
    m_pItems->m_arrpEquipmentAttr[kCloak]->byEquipRank = 2;
    m_pItems->m_arrpEquipmentAttr[kArmour]->byEquipRank = 2;
    constexpr uint32_t kOtherCloak = 1402;
    // The piece that comes in on a swap. It has neither the guild flag nor a rank, so the kept
    // indexes can only come from the piece that leaves.
    AddEquip(kOtherCloak, 114, 200);
    struct Case {
        const char* name;
        bool swap;
        uint32_t worn;
        int32_t position;
        int32_t switches;
        int32_t rank;
        // An index of -1 is unset. With both switches off, the worn cloak's {7, 8, 9} arrives as
        // {7, -1, -1}: the guild cloak index depends on the item's flag, the other two on the
        // switches and the rank.
        std::array<int32_t, 3> kept;  // guild cloak, maker, lowered level
    } cases[] = {
        {"a guild cloak swapped", true, kCloak, 12, 1, 2, {7, 8, 9}},
        {"a guild cloak taken off", false, kCloak, 12, 1, 2, {7, 8, 9}},
        {"switches off: only the guild cloak", false, kCloak, 12, 0, 2, {7, -1, -1}},
        {"armour is no guild cloak", false, kArmour, 4, 1, 2, {-1, 8, 9}},
        {"unranked armour keeps nothing", false, kArmour, 4, 1, 1, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // One value drives both switches, so maker and lowered level are always kept or dropped
        // together in these cases.
        Switches().Set(FO_ENABLEFORGENAME, c.switches);
        Switches().Set(FO_ENABLEEQUIPLOWERLEV, c.switches);
        // Set again for every case because the armour appears with rank 2 and then with rank 1; 2
        // counts as ranked, 1 does not.
        m_pItems->m_arrpEquipmentAttr[c.worn]->byEquipRank = uint8_t(c.rank);
        Wear(c.position, c.worn);
        CCompItemData* worn = nullptr;
        ASSERT_EQ(m_Player.GetDollEquip(c.position, worn), 100);
        // Written straight into the worn record after it is on the doll, as three distinct values,
        // so a mixed-up index shows in the comparison.
        worn->nSpecialListIdx = 7;
        worn->nForgeNameIdx = 8;
        worn->nLowerLevIdx = 9;
        constexpr uint8_t kSlot = 20;
        if (c.swap) {
            Backpack().PutItem(kSlot, kOtherCloak, 1);
            // After a swap the same slot holds the outgoing cloak in place of the incoming one.
            // The undo puts the other cloak back, since the answer still has to find it there.
            const auto sums = SumsAfter([this] { Backpack().RemoveItem(kSlot); Backpack().PutItem(kSlot, kCloak, 1); },
                                        [this] { Backpack().RemoveItem(kSlot); Backpack().PutItem(kSlot, kOtherCloak, 1); });
            SUseEquipAnswer a;
            a.qwObjectID = kMainId;
            a.bySlot = kSlot;
            // Tells the handler that a worn piece moves into the slot the new one came from; the
            // answer names no second slot.
            a.bySwapped = 1;
            a.byPosition = uint8_t(c.position);
            a.dwItemID = kOtherCloak;
            for (int b = 0; b < 8; ++b) a.arrdwCheckSum[b] = sums[size_t(b)];
            ASSERT_EQ(Dispatch(eMainFuncType_Backpack, 9, a), 0) << c.name;
            EXPECT_EQ(Worn(c.position), kOtherCloak) << c.name;
        } else {
            // On a take-off nothing leaves slot 20; the worn piece is simply added to it.
            const auto sums = SumsAfter([this, &c] { Backpack().PutItem(kSlot, c.worn, 1); },
                                        [this] { Backpack().RemoveItem(kSlot); });
            SUnuseEquipAnswer a;
            a.qwObjectID = kMainId;
            a.bySlot = kSlot;
            a.dwPosition = uint32_t(c.position);
            for (int b = 0; b < 8; ++b) a.arrdwCheckSum[b] = sums[size_t(b)];
            ASSERT_EQ(Dispatch(eMainFuncType_Backpack, 10, a), 0) << c.name;
            EXPECT_EQ(Worn(c.position), 0u) << c.name;
        }
        // Both branches end with the worn piece in slot 20, so one check serves the swap and the
        // take-off.
        CCompItemData* back = Item(kSlot);
        ASSERT_TRUE(back && back->GetItemID() == c.worn) << c.name;
        EXPECT_EQ((std::array<int32_t, 3>{back->nSpecialListIdx, back->nForgeNameIdx, back->nLowerLevIdx}), c.kept)
            << c.name;
        Backpack().RemoveItem(kSlot);
        // After a swap the other cloak is still worn. The place is emptied so that the next case
        // starts from its own piece.
        Wear(c.position, 0);
    }
}

// Doll places run up to 16. A position from a message is used to reach a record, so each answer
// has to be checked before the doll is touched; the sword on 6 shows that a refused answer changed
// nothing.
TEST_F(EquipMessagesTest, AnswersWithPositionsPastTheDollAreRefused) {
    Wear(6, kSword);
    struct Case {
        const char* name;
        uint8_t sub;
        std::function<int()> dispatch;
    } cases[] = {
        {"46/9 byte 15", 9, [this] {
             SUseEquipAnswer a;
             a.qwObjectID = kMainId;
             a.byPosition = 40;
             a.dwItemID = kSword;
             return Dispatch(eMainFuncType_Backpack, 9, a);
         }},
        {"46/9 byte 22", 9, [this] {
             SUseEquipAnswer a;
             a.qwObjectID = kMainId;
             // byPosition is valid here, so only byDollPosition can cause the refusal. Checking
             // the first field alone would let 200 through.
             a.byPosition = 6;
             a.byDollPosition = 200;
             a.dwItemID = kSword;
             return Dispatch(eMainFuncType_Backpack, 9, a);
         }},
        {"46/10", 10, [this] {
             SUnuseEquipAnswer a;
             a.qwObjectID = kMainId;
             // The lowest byte is 6, the place the sword is on. A check made after narrowing the
             // value to a byte would accept it and take the sword off; a signed check against the
             // upper bound alone would see a negative number and accept it too.
             a.dwPosition = 0x80000006u;
             return Dispatch(eMainFuncType_Backpack, 10, a);
         }},
        {"46/46", 46, [this] { return Dispatch(eMainFuncType_Backpack, 46, SDeleteEquipAnswer{kMainId, 17}); }},
    };
    for (const Case& c : cases) {
        // A new capture for every case, so the dropped line has to come from this answer and not
        // from an earlier one.
        KLogCapture log;
        EXPECT_EQ(c.dispatch(), -1) << c.name;
        EXPECT_TRUE(log.Contains(u"out of range: dropped")) << c.name << log.Dump();
        EXPECT_EQ(Worn(6), kSword) << c.name;
    }
}

TEST_F(EquipMessagesTest, PutOnQuestionIsAskedOnceAtATime) {
    // Brings up the interface without a backpack window, which is the condition the first answer
    // is tested under.
    UI();
    Backpack().PutItem(2, kSword, 1);
    SUseEquipAnswer answer;
    answer.qwObjectID = kMainId;
    // The server asks back instead of putting the item on. The question needs the backpack window
    // to hold the item meanwhile, so without one the answer fails.
    answer.byResult = 2;
    answer.bySlot = 2;
    answer.byPosition = 6;
    answer.dwItemID = kSword;
    m_Player.EquipState().m_bEquipConfirmPending = 0;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 9, answer), -1) << "no backpack window: nothing to keep the item in";
    // The flag must stay 0 after the failure. If it were set with no question on screen, later
    // questions would be ignored as if one were still open.
    EXPECT_EQ(m_Player.EquipState().m_bEquipConfirmPending, 0);
    // Set by hand to stand for an open question. The next one is then passed over with result 0,
    // which is no error, and the doll stays empty.
    m_Player.EquipState().m_bEquipConfirmPending = 1;
    answer.byResult = 3;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 9, answer), 0) << "a question already open: ignored";
    EXPECT_EQ(Worn(6), 0u);
}

// A refused take-off names the server's code for the place asked about,
// whether something is worn there or the place is empty by now.
TEST_F(EquipMessagesTest, ARefusedTakeOffNamesItsCodeForAWornOrAnEmptyPlace) {
    Wear(6, kSword);
    struct Case {
        const char* name;
        int32_t position;
        uint32_t worn;
    } const cases[] = {{"worn", 6, kSword}, {"empty", 9, 0}};
    for (const Case& c : cases) {
        // Reset for each case, so that the report compared below was written by this answer and
        // not left over from the case before.
        m_Player.ItemState().m_LastItemResponse = {};
        SUnuseEquipAnswer refused;
        refused.qwObjectID = kMainId;
        // A result other than 0 means the server refused. The code has to reach the report
        // unchanged, together with the place asked about.
        refused.byResult = 8;
        refused.dwPosition = uint32_t(c.position);
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 10, refused), -1) << c.name;
        EXPECT_EQ(m_Player.ItemState().m_LastItemResponse,
                  (KPlayerBase::SItemResponseReport{EIPT_UnuseEquip, 8, 0, c.position}))
            << c.name;
        EXPECT_EQ(Worn(c.position), c.worn) << c.name;
    }
}

// Each piece is first worn by force, even where it does not belong. Both answers must then agree
// on the fit: a ring leaves 11, 15 and 16 but not 12, and a sword leaves 8 but not 9.
TEST_F(EquipMessagesTest, RingsTakeOffAndDeleteFromAnyRingPosition) {
    struct Case {
        const char* name;
        uint32_t item;
        int32_t position;
        bool fits;
    } cases[] = {
        {"ring from 15", kRing, 15, true}, {"ring from 11", kRing, 11, true}, {"ring from 16", kRing, 16, true},
        {"ring from 12", kRing, 12, false}, {"sword from 8", kSword, 8, true}, {"sword from 9", kSword, 9, false},
    };
    for (const Case& c : cases) {
        // The take-off and the deletion are run on the same cases because they have to follow the
        // same rule for class and position.
        for (uint8_t sub : {uint8_t(10), uint8_t(46)}) {
            Wear(c.position, c.item);
            int result = 0;
            if (sub == 10) {
                SUnuseEquipAnswer a;
                a.qwObjectID = kMainId;
                a.bySlot = 30;
                a.dwPosition = uint32_t(c.position);
                result = Dispatch(eMainFuncType_Backpack, 10, a);
            } else {
                result = Dispatch(eMainFuncType_Backpack, 46, SDeleteEquipAnswer{kMainId, uint8_t(c.position)});
            }
            // A fitting piece must be gone from the doll. A misplaced one must be refused and
            // stay, since the answer does not match what is worn there.
            if (c.fits) {
                EXPECT_EQ(Worn(c.position), 0u) << c.name << " sub " << int(sub);
            } else {
                EXPECT_EQ(result, -1) << c.name << " sub " << int(sub);
                EXPECT_EQ(Worn(c.position), c.item) << c.name << " sub " << int(sub);
            }
            // A successful take-off has put the piece into slot 30, while a refused one or a
            // deletion leaves it empty. Clearing both places gives each round the same start.
            Backpack().RemoveItem(30);
            Wear(c.position, 0);
        }
    }
}

TEST_F(EquipMessagesTest, ModifyChangesNothingWhenOneEntryIsBad) {
    Wear(6, kSword);
    Wear(11, kRing);
    // Builds the raw bytes, so that the count in the head can be made larger than the entries that
    // follow. With one entry and extraCount 5 the head promises 6.
    auto message = [](uint8_t type, std::vector<SModifyEquipEntry> entries, int extraCount = 0) {
        CMessageWriter w;
        SModifyEquipHead{type, 0, uint8_t(entries.size() + size_t(extraCount))}.Write(w);
        for (const SModifyEquipEntry& e : entries) e.Write(w);
        // Only the first Length() bytes belong to the message; the rest of the buffer is cut off.
        return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + w.Length());
    };
    // In the cases with two entries the first is valid and the second is not. A handler that
    // applied entries while checking them would already have changed the sword on 6, which the
    // loop below would see.
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"second item differs", message(0, {{6, 0, 100, kSword}, {11, 0, 100, kArmour}})},
        {"above the maximum", message(0, {{6, 0, 100, kSword}, {11, 0, 301, kRing}})},
        {"position above 16", message(1, {{6, 0, 4, kSword}, {17, 0, 4, kRing}})},
        {"flag value 2", message(2, {{6, 0, 1, kSword}, {11, 0, 2, kRing}})},
        {"unknown type", message(3, {{6, 0, 1, kSword}})},
        {"count past the message", message(1, {{6, 0, 4, kSword}}, 5)},
    };
    // One pointer is kept over all messages: a modification works on the record in the doll, so
    // the later reads see its effect.
    CCompItemData* sword = nullptr;
    m_Player.GetDollEquip(6, sword);
    const uint16_t endurance = sword->GetEndurance();
    for (const Case& c : cases) {
        // Sent as raw bytes rather than as a struct, which lets a malformed length through to the
        // handler.
        EXPECT_EQ(Send(eMainFuncType_Backpack, 7, c.payload), -1) << c.name;
        EXPECT_EQ(sword->GetEndurance(), endurance) << c.name;
        EXPECT_EQ(sword->GetMergeID(), 0) << c.name;
        EXPECT_EQ(sword->GetSPlayerItemIdentifyFlag(), 0) << c.name;
    }
    // A good list: the 10-bit endurance, merge ids, flags.
    EXPECT_EQ(Send(eMainFuncType_Backpack, 7, message(0, {{6, 0, 500, kSword}, {11, 0, 7, kRing}})), 0);
    // 500 is also the sword's maximum, so the bound includes the maximum itself.
    EXPECT_EQ(sword->GetEndurance(), 500);
    EXPECT_EQ(Send(eMainFuncType_Backpack, 7, message(1, {{6, 0, 1204, kSword}})), 0);
    EXPECT_EQ(sword->GetMergeID(), 1204);
    // Type 5 is accepted although 3 is unknown, so the types cannot be checked with a single upper
    // bound. Its value lands in the record's dynamic flag 4.
    EXPECT_EQ(Send(eMainFuncType_Backpack, 7, message(5, {{6, 0, 1, kSword}})), 0);
    EXPECT_EQ(sword->Head().GetDynamicFlag(4), 1);
    // An open merge window is refreshed for every endurance entry.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // The cast relies on the class name passed to CreateKDialog; change the two together.
    auto* merge = static_cast<KOrvanItemMergeDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanItemMergeDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(merge, nullptr);
    merge->ShowWindow(eShow_Display, 0);
    // Showing the window may already have counted refreshes. From 0, the count holds only those
    // caused by the messages.
    merge->m_nRefreshCount = 0;
    EXPECT_EQ(Send(eMainFuncType_Backpack, 7, message(0, {{6, 0, 400, kSword}, {11, 0, 0, kRing}})), 0);
    // Two entries give two refreshes. The ring's new endurance of 0 counts like any other value.
    EXPECT_EQ(merge->m_nRefreshCount, 2);
    EXPECT_EQ(Send(eMainFuncType_Backpack, 7, message(1, {{6, 0, 3, kSword}})), 0);
    EXPECT_EQ(merge->m_nRefreshCount, 2) << "a merge id change refreshes nothing here";
}

// 46/7 checks each entry in turn (position, worn piece, item, the type's
// rule, then the type itself): the first fault met decides the debug line,
// an empty position refuses silently, and a list without entries has
// nothing to refuse.
TEST_F(EquipMessagesTest, ModifyChecksEachEntryInTurnBeforeTheType) {
    // The handler's complaints are debug lines, so they have to be switched on before a test can
    // look for them.
    DebugLevel().Show(true);
    Wear(6, kSword);
    auto message = [](uint8_t type, std::vector<SModifyEquipEntry> entries) {
        CMessageWriter w;
        SModifyEquipHead{type, 0, uint8_t(entries.size())}.Write(w);
        for (const SModifyEquipEntry& e : entries) e.Write(w);
        return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().begin() + w.Length());
    };
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        int result;
        // Names the first fault met. For type 3 with a ring entry on place 6, the place holds the
        // sword, so the item mismatch is reported and the unknown type is never reached. With no
        // entries the loop has nothing to check and the result is 0.
        const char16_t* line;  // null: no debug line of the handler
    } cases[] = {
        {"unknown type on a worn piece", message(3, {{6, 0, 1, kSword}}), -1, u"Undefine byItemModifyType"},
        {"unknown type on an empty position", message(3, {{5, 0, 1, kSword}}), -1, nullptr},
        {"unknown type past 16", message(3, {{17, 0, 1, kSword}}), -1, u"RgIndex OutOfRange"},
        {"unknown type on another item", message(3, {{6, 0, 1, kRing}}), -1, u"NotMatch ItemID"},
        {"unknown type without entries", message(3, {}), 0, nullptr},
    };
    for (const auto& c : cases) {
        KLogCapture log;
        EXPECT_EQ(Send(eMainFuncType_Backpack, 7, c.payload), c.result) << c.name;
        // Where no line is expected, the handler's own prefix must be missing altogether, so an
        // unexpected complaint with other words would be caught as well.
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
        else EXPECT_FALSE(log.Contains(u"S2CModifyAllEquip()")) << c.name << log.Dump();
        // The earlier faults must stop the check before the type is looked at. The view compares
        // the text; comparing the two pointers would depend on whether equal literals share an
        // address.
        if (c.line && std::u16string_view(c.line) != u"Undefine byItemModifyType")
            EXPECT_FALSE(log.Contains(u"Undefine byItemModifyType")) << c.name;
    }
}

TEST_F(EquipMessagesTest, HidingACloakOfTheGuildShowsTheDebugLineNotTheRefusal) {
    DebugLevel().Show(true);
    // The flag turns the plain cloak of the fixture into a guild cloak, for which the handler
    // skips the hiding of the look and logs it.
    m_pItems->m_arrpItemAttr[kCloak]->dwSystemFunctionFlag = 0x400000;
    Wear(12, kCloak);
    KLogCapture log;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 18, SEquipHideAnswer{kMainId, 0x80, 1}), 0);
    EXPECT_TRUE(log.Contains(u"EEBI_Cloak SKIP")) << log.Dump();
    // The mask and the object are stored even though the cloak is skipped. The low half of kMainId
    // is 5.
    EXPECT_EQ(KPlayerBase::s_EquipHide.wMask, 0x80);
    EXPECT_EQ(KPlayerBase::s_EquipHide.dwObjectLow, 5u);
}

// The weapon attributes after the hiding mask: the position-8 pass comes
// last and takes the position-6 weapon when the off hand supplies none, so
// a hidden main-hand weapon still gives the motions (hiding is a look); a
// hidden off-hand weapon gives nothing, and the pawn without a main-hand
// weapon fights bare-handed until the mask shows it again.
TEST_F(EquipMessagesTest, HidingAWeaponLeavesTheAttributesOfTheLastPass) {
    constexpr uint32_t kDagger = 1501;
    // kDagger has the same id as kGloves, so this replaces the gloves' entry for this test; the
    // piece now has a weapon's class.
    AddEquip(kDagger, 1, 100);
    CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
    // 62000 is the entry used for bare hands, far above the item ids, so the table has to be large
    // enough to hold it.
    weapons->m_arrpWeaponAttr.resize(63000);
    for (uint32_t id : {kSword, kDagger, 62000u}) {
        weapons->m_arrpWeaponAttr[id] = std::make_unique<SWEAPONATTR>();
        weapons->m_arrpWeaponAttr[id]->unItemID = id;
    }
    struct SCase {
        const char* name;
        uint32_t main, off;
        // In these cases 0x10 hides the main hand (place 6), 0x20 the trousers and 0x40 the off
        // hand (place 8); 0x50 hides both hands.
        uint16_t mask;
        // The id of the weapon whose attributes count in the end. With both hands worn and mask
        // 0x50, the hidden dagger supplies nothing, so the last pass falls back to the sword,
        // hidden as it is. With the main hand empty the same mask leaves 62000.
        uint32_t source;
    } const cases[] = {
        {"off hand hidden", 0, kDagger, 0x40, 62000u},
        {"off hand shown", 0, kDagger, 0x00, kDagger},
        {"both hands hidden, main hand empty", 0, kDagger, 0x50, 62000u},
        {"trousers hidden", 0, kDagger, 0x20, kDagger},
        {"main hand hidden, off hand empty", kSword, 0, 0x10, kSword},
        {"off hand hidden beside a main hand", kSword, kDagger, 0x40, kSword},
        {"both hands hidden", kSword, kDagger, 0x50, kSword},
        {"both shown: the off hand", kSword, kDagger, 0x00, kDagger},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An id of 0 leaves that hand empty. Both hands are set before the mask arrives, so the
        // answer works on the complete pair.
        Wear(6, c.main);
        Wear(8, c.off);
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 18, SEquipHideAnswer{kMainId, c.mask, 1}), 0);
        ASSERT_NE(m_Player.GetWeaponAttr(), nullptr);
        EXPECT_EQ(m_Player.GetWeaponAttr()->unItemID, c.source);
        EXPECT_EQ(Worn(8), c.off) << "hiding keeps the record";
        EXPECT_EQ(Worn(6), c.main) << "hiding keeps the record";
        // Both hands are emptied again, so the next case cannot take its attributes from a weapon
        // left here.
        Wear(6, 0);
        Wear(8, 0);
    }
}

TEST_F(EquipMessagesTest, TurnModelAnswerAndItsSettling) {
    // Index 4 is past the last valid one. The answer is refused, but the state still changes to 2,
    // so the failure is remembered.
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 31, SAssignTurnModelAnswer{kMainId, 4, 0}), -1) << "index 4";
    EXPECT_EQ(m_Player.EquipState().m_byAssignTurnState, 2);
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 31, SAssignTurnModelAnswer{kMainId, 0, 9}), 0);
    EXPECT_EQ(m_Player.EquipState().m_byAssignTurnState, 1);
    // The second index is stored as sent and is not held to the limit of the first. An accepted
    // answer also starts the timer that the ticks below run down.
    EXPECT_EQ(m_Player.EquipState().m_byAssignTurnSecondIndex, 9);
    EXPECT_EQ(m_Player.EquipState().m_bAssignTurnTimer, 1);
    // With a bar: the assigned index 0 is sent again once 5 s have passed.
    ValueScope<bool (*)()> bar(SEquipWindowHooks::s_pfnTurnBarExists, [] { return true; });
    Sent().Clear();
    // The ticks add up: 4.9 s is still short of 5, and the next 0.2 s brings the total to 5.1 and
    // triggers the request.
    m_Player.TickAssignTurnEquip(4.9);
    EXPECT_TRUE(Sent().Sent().empty());
    m_Player.TickAssignTurnEquip(0.2);
    EXPECT_EQ(m_Player.EquipState().m_byAssignTurnState, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_Backpack, 29, {0, 1, 0, 0}}}));
    m_Player.TickAssignTurnEquip(10.0);
    // Ten more seconds would be enough for two further requests if the timer were restarted or
    // left running.
    EXPECT_EQ(Sent().Sent().size(), 1u) << "the timer has stopped";
}

TEST_F(EquipMessagesTest, ObservedEquipmentIsCheckedBeforeTheWindowSeesIt) {
    Switches().Set(FO_ENABLESHOWOTHERINFO, 1);
    // Static because the hook is a plain function pointer: a lambda that captured a local would
    // not convert to one. The value outlives the test, so it is set to 0 on entry.
    static int s_nSeen = 0;
    s_nSeen = 0;
    // Counts each call and returns 0 through the comma operator, so the handler sees a window that
    // accepted the data.
    ValueScope<int (*)(const uint8_t*, int32_t)> hook(SEquipWindowHooks::s_pfnObserveRole,
                                                      [](const uint8_t*, int32_t) { return ++s_nSeen, 0; });
    // Builds a zeroed message and can write an item length into entry 3. The entries start after 8
    // bytes and are 244 bytes apart, so the length sits at 8 + 732 = 740 and 741, low byte first.
    // A negative badLength leaves the zeros.
    auto payload = [](int32_t size, int32_t badLength) {
        std::vector<uint8_t> bytes(size_t(size), 0);
        if (badLength >= 0 && size > 8 + 244 * 3 + 1) {
            bytes[8 + 244 * 3] = uint8_t(badLength);
            bytes[8 + 244 * 3 + 1] = uint8_t(badLength >> 8);
        }
        return bytes;
    };
    // The cases sit on the bounds: 4200 bytes pass and 4199 do not; an item length of 232 passes
    // and 233 does not. The bad entry is not the first one, so the check has to go through the
    // entries.
    struct Case {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> bytes;
        int result;
        const char16_t* line;
    } cases[] = {
        {"whole", 1, payload(4200, 232), 0, nullptr},
        {"short", 1, payload(4199, -1), -1, u"short of 4200: dropped"},
        {"item length 233", 1, payload(4200, 233), -1, u"above 232: dropped"},
        {"unknown sub command", 2, payload(4200, -1), -1, u"sub command 2 unknown"},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        // The counter runs on over all cases, so the difference is compared. A refused message
        // must not reach the hook at all, because the window reads the buffer without a check of
        // its own being tested here.
        const int before = s_nSeen;
        EXPECT_EQ(Send(eMainFuncType_RoleOfObservation, c.sub, c.bytes), c.result) << c.name;
        EXPECT_EQ(s_nSeen - before, c.result == 0 ? 1 : 0) << c.name;
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
}

// A growing weapon takes the answer's growth level and second grow byte
// into its grow block, on the main player and on another player alike.
TEST_F(EquipMessagesTest, PutOnAnswerGivesAGrowingWeaponItsGrowBytes) {
    // The item's flag decides whether a grow block exists. The armour at the end gets the same
    // growth level in its answer but has no flag, and ends without a block.
    m_pItems->m_arrpItemAttr[kSword]->dwSystemFunctionFlag = 0x2000000;
    BackpackTestPlayer other;
    other.m_nObjectID = 0x99;
    other.CreateUnfixDBData_NonLogin();
    for (KPlayerBase* player : {static_cast<KPlayerBase*>(&m_Player), static_cast<KPlayerBase*>(&other)}) {
        SCOPED_TRACE(player == &m_Player ? "main player" : "another player");
        Backpack().PutItem(9, kSword, 1);
        SUseEquipAnswer answer;
        answer.qwObjectID = uint64_t(player->m_nObjectID);
        answer.bySlot = 9;
        answer.byPosition = 6;
        answer.dwItemID = kSword;
        answer.byGrowLevel = 7;
        answer.bySecondGrow = 3;
        // Called on the player directly, so the other player needs no binding in the bridge for
        // this test.
        player->S2CUseEquip_Pure(answer);
        CCompItemData* worn = nullptr;
        ASSERT_EQ(player->GetDollEquip(6, worn), 100);
        // The block is checked before it is read; without the flag it is null.
        ASSERT_NE(worn->pGrowWeapon, nullptr);
        EXPECT_EQ(worn->pGrowWeapon->byLev, 7);
        // The second grow byte becomes the first entry of the block's attributes; the level has a
        // field of its own.
        EXPECT_EQ(worn->pGrowWeapon->arrbyGrowAttr[0], 3);
        Backpack().RemoveItem(9);
    }
    // Another item keeps no grow block.
    Backpack().PutItem(9, kArmour, 1);
    SUseEquipAnswer armour;
    armour.qwObjectID = kMainId;
    armour.bySlot = 9;
    armour.byPosition = 4;
    armour.dwItemID = kArmour;
    armour.byGrowLevel = 7;
    m_Player.S2CUseEquip_Pure(armour);
    CCompItemData* worn = nullptr;
    ASSERT_EQ(m_Player.GetDollEquip(4, worn), 100);
    EXPECT_EQ(worn->pGrowWeapon, nullptr);
}

// 46/48: a refused answer changes nothing; the announcement keeps the piece
// and puts its chat link where the chat line takes it; another player's
// loss to the main player refreshes the main player's backpack and asks
// for its extensions.
TEST_F(EquipMessagesTest, PvpLossAnnouncesRefusesAndFillsTheReceiversBackpack) {
    static int s_nLinks = 0;
    s_nLinks = 0;
    // Only packs with content are counted, so clearing the pending link would not pass for an
    // announcement.
    ValueScope<void (*)(const SChatItemPack&)> link(SPlayerChatHooks::s_pfnSetPendingItemLink,
                                                    [](const SChatItemPack& pack) { s_nLinks += pack.IsEmpty() ? 0 : 1; });
    Wear(6, kSword);
    SPvpLoseEquipAnswer answer = SPvpLoseEquipAnswer::Sample();
    answer.qwObjectID = kMainId;
    answer.qwReceiverID = 0x99;
    // The refused answer is sent first. The link count of 1 further down therefore covers both
    // answers and shows that this one announced nothing.
    answer.byResult = 4;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 48, answer), -1) << "refused";
    EXPECT_EQ(Worn(6), kSword);
    answer.byResult = 0;
    // The same answer now succeeds but only announces: the link is made from the worn piece, which
    // has to stay on the doll.
    answer.byAnnounceOnly = 1;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 48, answer), 0);
    EXPECT_EQ(Worn(6), kSword) << "only announced";
    EXPECT_EQ(s_nLinks, 1) << "the worn piece's link";

    BackpackTestPlayer other;
    other.m_nObjectID = 0x99;
    other.CreateUnfixDBData_NonLogin();
    CCompItemData sword;
    sword.SetItemID(kSword);
    sword.SetCount(1);
    ASSERT_EQ(other.SetDollEquip(6, &sword, 0), 0);
    Bridge().BindKActor(0x99, 0, &other);
    // The roles are turned round: the other player loses the sword and the main player receives
    // it.
    answer.qwObjectID = 0x99;
    answer.byAnnounceOnly = 0;
    answer.qwReceiverID = kMainId;
    Sent().Clear();
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 48, answer), 0);
    CCompItemData* worn = nullptr;
    EXPECT_NE(other.GetDollEquip(6, worn), 100) << "the loser's doll is cleared";
    // Area 0 is the backpack, since the received piece goes there; the put-on answer asked for
    // area 1, the worn items.
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{Extension(0, 0, kMainId)});
    // The bridge must forget the other player before that local object is destroyed at the end of
    // the test.
    Bridge().UnBindAllKActor();
    Bridge().BindKActor(uint32_t(kMainId), uint32_t(kMainId >> 32), &m_Player);
}

// A weapon put on or taken off plays the current state's motion again (the
// new weapon's motion set), on the main player and on another player in
// view; armour does not.
TEST_F(EquipMessagesTest, AWeaponChangePlaysTheStatesMotionAgain) {
    BackpackTestPlayer other;
    other.m_nObjectID = 0x99;
    other.CreateUnfixDBData_NonLogin();
    struct Case {
        const char* name;
        bool main;
        uint32_t item;
        uint8_t position;
        // One replay for the put-on and one for the take-off make 2 for a weapon; for armour
        // neither may count.
        int32_t played;  // after the put-on and the take-off
    } const cases[] = {
        {"main player, sword", true, kSword, 6, 2},
        {"main player, armour", true, kArmour, 4, 0},
        {"another player, sword", false, kSword, 6, 2},
        {"another player, armour", false, kArmour, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPlayerBase& player = c.main ? static_cast<KPlayerBase&>(m_Player) : static_cast<KPlayerBase&>(other);
        // Kept so that the player can get its own controller back after the case.
        KPlayerController* own = player.GetPlayerController();
        KPlayerController controller;
        ReplayCountingPlayerState state;
        // Controller and player have to point at each other: the replay goes from the player
        // through its controller to the current state, which counts it.
        controller.SetPawn(&player);
        controller.m_pCurPlayerState = &state;
        player.SetController(&controller);
        SUseEquipAnswer on;
        on.qwObjectID = uint64_t(player.m_nObjectID);
        on.bySlot = 9;
        on.byPosition = c.position;
        on.dwItemID = c.item;
        EXPECT_EQ(player.S2CUseEquip_Pure(on), 0);
        SUnuseEquipAnswer off;
        off.qwObjectID = uint64_t(player.m_nObjectID);
        off.bySlot = 9;
        off.dwPosition = c.position;
        EXPECT_EQ(player.S2CUnuseEquip_Pure(off), 0);
        EXPECT_EQ(state.m_nPlayed, c.played);
        // The controller and the state live only for this case, so the player must not keep
        // pointing at them.
        player.SetController(own);
        Backpack().RemoveItem(9);
    }
}

// The main player's put-on answer writes armour and trousers into the
// model's body, except under a kind-3 transformation (turn equipment),
// whose own body pieces stay; any other transformation and any other class
// take the new piece.
TEST_F(EquipMessagesTest, TurnEquipmentKeepsItsBodyPiecesOnThePutOnAnswer) {
    struct Case {
        const char* name;
        uint8_t turnType;  // 0: no transformation
        uint32_t item;
        uint8_t position;
        int32_t part;
        bool written;
    } const cases[] = {
        {"armour, no transformation", 0, kArmour, 4, 0, true},
        {"trousers, no transformation", 0, kTrousers, 7, 1, true},
        {"armour, turn equipment", 3, kArmour, 4, 0, false},
        {"trousers, turn equipment", 3, kTrousers, 7, 1, false},
        {"armour, a model transformation", 1, kArmour, 4, 0, true},
        {"trousers, a model transformation", 1, kTrousers, 7, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scope object that hands out its address, so it is destroyed after
        // it.
        STurnData turn;
        turn.byTurnType = c.turnType;
        ValueScope<STurnData*> now(m_Player.m_pNowTurnAttr, c.turnType ? &turn : nullptr);
        // All pieces have the same resource name, so a second write of it would look like no
        // change. Resetting the names lets each case show whether its own answer wrote the part.
        for (KSkeletalMeshSection* section : m_Player.m_vecpMeshSection)
            if (section) section->m_strSkelMeshResname = u"NONE";
        // May be empty in the first case, when the model has no such part yet; the write then
        // shows as a change from empty to a name.
        const std::u16string before = BodyPart(m_Player, c.part);
        Backpack().PutItem(9, c.item, 1);
        SUseEquipAnswer on;
        on.qwObjectID = kMainId;
        on.bySlot = 9;
        on.byPosition = c.position;
        on.dwItemID = c.item;
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 9, on), 0);
        EXPECT_EQ(Worn(c.position), c.item) << "the doll holds it either way";
        // Only the look differs under turn equipment. The size is printed because it is enough to
        // tell a missing part from a reset one.
        EXPECT_EQ(BodyPart(m_Player, c.part) != before, c.written) << "part " << c.part << ": " << before.size();
        Wear(c.position, 0);
        Backpack().RemoveItem(9);
    }
}

// Another player's gloves and boots carry no model, only their glow: every
// answer that takes them off the doll (46/10, 46/46, 46/48) takes the glow
// off both hands or both feet.
TEST_F(EquipMessagesTest, AnotherPlayersGlovesAndBootsLoseTheirGlowWithThePiece) {
    BackpackTestPlayer other;
    BindOther(other);
    // Only the addresses of these matter: they mark the two places so that the test can see them
    // being cleared.
    KEmitterActor marks[2];
    struct Case {
        const char* name;
        uint8_t sub;
        uint32_t item;
        uint8_t position;
        int32_t places[2];  // the glow's two places
    } const cases[] = {
        {"gloves taken off", 10, kGloves, 9, {0, 1}}, {"boots taken off", 10, kBoots, 10, {3, 4}},
        {"gloves deleted", 46, kGloves, 9, {0, 1}},   {"boots deleted", 46, kBoots, 10, {3, 4}},
        {"gloves lost", 48, kGloves, 9, {0, 1}},      {"boots lost", 48, kBoots, 10, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData piece;
        piece.SetItemID(c.item);
        piece.SetCount(1);
        ASSERT_EQ(other.SetDollEquip(c.position, &piece, 0), 0);
        // The marks are set after the piece is on the doll, so it is the answer that has to clear
        // them. Gloves use places 0 and 1, boots 3 and 4.
        ValueScope<KEmitterActor*> first(other.ItemState().m_apDefenseItemEmitter[c.places[0]], &marks[0]);
        ValueScope<KEmitterActor*> second(other.ItemState().m_apDefenseItemEmitter[c.places[1]], &marks[1]);
        int result = -1;
        if (c.sub == 10) {
            SUnuseEquipAnswer off;
            off.qwObjectID = 0x99;
            off.dwPosition = c.position;
            result = Dispatch(eMainFuncType_Backpack, 10, off);
        } else if (c.sub == 46) {
            result = Dispatch(eMainFuncType_Backpack, 46, SDeleteEquipAnswer{0x99, c.position});
        } else {
            SPvpLoseEquipAnswer lost = SPvpLoseEquipAnswer::Sample();
            lost.qwObjectID = 0x99;
            lost.byResult = 0;
            lost.byAnnounceOnly = 0;
            // No player is bound under 0x98, so only the loser's side takes part and no backpack
            // receives the piece.
            lost.qwReceiverID = 0x98;
            lost.dwPosition = c.position;
            result = Dispatch(eMainFuncType_Backpack, 48, lost);
        }
        EXPECT_EQ(result, 0);
        CCompItemData* worn = nullptr;
        EXPECT_NE(other.GetDollEquip(c.position, worn), 100) << "the doll is cleared";
        // Both places have to be null. Clearing one side only would leave a glow on a hand or foot
        // with no piece.
        EXPECT_EQ(other.ItemState().m_apDefenseItemEmitter[c.places[0]], nullptr);
        EXPECT_EQ(other.ItemState().m_apDefenseItemEmitter[c.places[1]], nullptr);
    }
    BindMainOnly();
}

// Another player putting on gloves or boots of merge level 7: the old glow
// goes and the piece's own is spawned on both hands or feet, unless the
// player is transformed (then none).
TEST_F(EquipMessagesTest, AnotherPlayersGlovesAndBootsGlowAgainUnlessTransformed) {
    auto* defense = Singletons().Fresh<CDefenseManager>();
    defense->m_arrpWeaponAttr.resize(2000);
    // The defence table gets an entry for both pieces, which are looked up there by item id.
    for (uint32_t id : {kGloves, kBoots}) defense->m_arrpWeaponAttr[id] = std::make_unique<SWEAPONATTR>();
    TGlowRecordingPlayer<BackpackTestPlayer> other;
    BindOther(other);
    KEmitterActor marks[2];
    struct Case {
        const char* name;
        uint32_t item;
        uint8_t position;
        bool transformed;
        std::vector<std::u16string> bones;  // where the new glow is spawned
        int32_t places[2];
    } const cases[] = {
        {"gloves", kGloves, 9, false, {u"Bip01 L Forearm", u"Bip01 R Forearm"}, {0, 1}},
        {"boots", kBoots, 10, false, {u"Bip01 L Foot", u"Bip01 R Foot"}, {3, 4}},
        {"gloves, transformed", kGloves, 9, true, {}, {0, 1}},
        {"boots, transformed", kBoots, 10, true, {}, {3, 4}},
    };
    // The doll is not emptied between the cases, so the transformed ones put the same piece on
    // again over itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STurnData turn;
        turn.byTurnType = 1;
        ValueScope<STurnData*> now(other.m_pNowTurnAttr, c.transformed ? &turn : nullptr);
        ValueScope<KEmitterActor*> first(other.ItemState().m_apDefenseItemEmitter[c.places[0]], &marks[0]);
        ValueScope<KEmitterActor*> second(other.ItemState().m_apDefenseItemEmitter[c.places[1]], &marks[1]);
        // The player is shared by all cases, so earlier spawns would otherwise be counted again.
        other.m_vecSpawned.clear();
        SUseEquipAnswer on;
        on.qwObjectID = 0x99;
        on.bySlot = 9;
        on.byPosition = c.position;
        // Merge id 107 is the one with merge level 7. The doll must keep the full id, not just the
        // level.
        on.wMergeID = 107;
        on.dwItemID = c.item;
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 9, on), 0);
        EXPECT_EQ(Worn(c.position), 0u) << "the main player's doll is not touched";
        CCompItemData* worn = nullptr;
        ASSERT_EQ(other.GetDollEquip(c.position, worn), 100);
        EXPECT_EQ(worn->GetItemID(), c.item);
        EXPECT_EQ(worn->GetMergeID(), 107);
        std::vector<std::u16string> bones;
        // A record has the bone after an '@'. Without one, find gives npos, and npos + 1 wraps to
        // 0, so the whole text is kept and the comparison shows it.
        for (const std::u16string& spawned : other.m_vecSpawned) bones.push_back(spawned.substr(spawned.find(u'@') + 1));
        EXPECT_EQ(bones, c.bones);
        for (int32_t place : c.places) {
            KEmitterActor* glow = other.ItemState().m_apDefenseItemEmitter[place];
            // The old glow has to go in every case. Only then does the transformation matter: a
            // new emitter takes the place for a normal player, and null stays for a transformed
            // one.
            EXPECT_TRUE(glow != &marks[0] && glow != &marks[1]) << "the old glow went, place " << place;
            EXPECT_EQ(glow != nullptr, !c.transformed) << "place " << place;
        }
    }
    BindMainOnly();
}

}  // namespace
