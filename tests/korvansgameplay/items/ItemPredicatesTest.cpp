// The item predicates: the dynamic-function matrix read through the item's
// bind, lock, rent, unbind and ticket state; the doll positions of weapons;
// payment unbind, identification and its price, transformation items and
// kernel stones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestFixture.h"
#include "SkillTableFill.h"
#include "base/SysFunctionManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "pawn/UnfixDBData.h"

namespace {

// kMe becomes the player's object id in the fixture, so a bind or renter id equal to it counts as
// the player's own. kOther only has to differ from it and from 0, because bind id 0 is a separate
// case in which a bound item is refused for every action type.
constexpr uint64_t kMe = 0x0102030405060708ull;
constexpr uint64_t kOther = 0x1111222233334444ull;

// Gives each test a new item manager and rent manager, one player with doll positions, and helpers
// that write item records straight into the manager's arrays. Tests describe static data with Add
// and a carried item with Record, then ask the manager about the pair. An id that was never added
// stands for an unknown item.
class ItemPredicatesTest : public GameTestFixture {
public:
    // The cooldown test points the global main player at m_Player, a member that dies with this
    // object. The destructor body runs before members are destroyed, so the global is put back
    // before it could dangle.
    ~ItemPredicatesTest() noexcept override { KPlayerBase::s_pMainPlayer = m_pSavedMain; }

protected:
    ItemPredicatesTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // The helpers index both arrays directly by item id, so the arrays must be sized before
        // the first Add, and each id a test uses must be below kItemIdSlots.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        m_pRent = Singletons().Fresh<CRentManager>();
        m_Player.m_nObjectID = int64_t(kMe);
        m_Player.CreateUnfixDBData_NonLogin();  // the doll's positions
        // Saved before a test body can change the pointer, so the destructor restores the value
        // from before the test.
        m_pSavedMain = KPlayerBase::s_pMainPlayer;
    }

    // The first item function other than 8 that takes at least n arguments.
    static uint8_t FunctionTaking(int32_t n) {
        // Function 8 is skipped because Add uses it as its default for items. The match is "at
        // least n", so the function found may take more arguments than asked for.
        for (int32_t f = 0; f < 90; ++f)
            if (f != 8 && CItemManager::GetFunctionArgumentCount(f) >= n) return uint8_t(f);
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with
        // function 0.
        ADD_FAILURE() << "no item function takes " << n << " arguments";
        return 0;
    }

    // Registers the static record of an item id and returns a plain pointer for further edits. The
    // manager's array takes over the record. A second Add with the same id puts a new record in
    // that slot, so a pointer from the earlier call must not be used afterwards.
    SITEMATTR* Add(uint32_t id, uint16_t itemClass, uint8_t function = 8, std::vector<int32_t> args = {},
                   uint32_t systemFlags = 0) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = function;
        attr->pnArgument = std::move(args);
        // Counted from the record's own list, since args has just been moved from.
        attr->nArgumentCount = int32_t(attr->pnArgument.size());
        attr->dwSystemFunctionFlag = systemFlags;
        SITEMATTR* raw = attr.get();
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return raw;
    }
    // A scroll (or stone) whose arguments 0-2 read as given.
    SITEMATTR* AddWithArguments(uint32_t id, uint16_t itemClass, std::vector<int32_t> args) {
        // args is passed on by copy because the loop below still compares against it. The function
        // is chosen by the number of arguments; with three arguments it is the first one, other
        // than 8, that takes three or more.
        SITEMATTR* attr = Add(id, itemClass, FunctionTaking(int32_t(args.size())), args);
        for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(attr->GetArgument(int32_t(i)), args[i]);
        return attr;
    }
    // The equipment record lives in its own array beside the item record. An id can have one
    // without the other, which the identify price test uses for item 501.
    void AddEquipment(uint32_t id, uint8_t rank) {
        auto equipment = std::make_unique<SEQUIPMENTATTR>();
        equipment->unItemID = id;
        equipment->byEquipRank = rank;
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equipment);
    }
    // Builds a carried item, not a static record, so id need not have been added. Flags as the
    // tests use them: 3 bound when taken, 4 bound by equipping, 5 bound by assignment, 6 locked, 7
    // rent lock. The bind id is written after the flags, so the value passed in is the one that
    // stands. Left at 0, it gives a bound item without an owner.
    static CCompItemData Record(uint32_t id, std::initializer_list<int32_t> flags = {}, uint64_t bind = 0) {
        CCompItemData item;
        item.SetItemID(id);
        for (int32_t flag : flags) CItemManager::SetPlayerItem_DynamicFlag(&item, flag, 1);
        item.n64BindUID = bind;
        return item;
    }
    // Puts an item into a doll position (id 0 empties it).
    void Hold(int32_t position, uint32_t id) {
        CCompItemData* slot = nullptr;
        // GetDollEquip hands back a pointer to the position's item through slot, and the write
        // below goes through it. A failed ASSERT leaves only Hold, so the calling test would carry
        // on with the position unchanged.
        ASSERT_NE(m_Player.GetDollEquip(position, slot), -1);
        ASSERT_NE(slot, nullptr);
        slot->SetItemID(id);
    }

    // Both managers come from Singletons().Fresh in the constructor; the fixture uses them but
    // does not delete them.
    CItemManager* m_pItems = nullptr;
    CRentManager* m_pRent = nullptr;
    KPlayerBase m_Player;
    KPlayerBase* m_pSavedMain = nullptr;
};

// The matrix, written out: each row is one item state, each column an
// action type 0-10.
constexpr uint8_t kMatrix[17][11] = {
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0},
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},
};

// Builds one item for each row of kMatrix except row 5 and asks about all eleven action types. Row
// 5 has no item here and is covered only by the comparison of the whole table at the end.
TEST_F(ItemPredicatesTest, EveryItemStateAnswersItsRowOfTheMatrixForEveryActionType) {
    Add(100, 0);                         // plain equipment
    Add(101, 0, 8, {}, 0x200000);        // binds by the special rule
    Add(102, 0, 8, {}, 0x80);            // rent item
    Add(103, 519);                       // life-skill ticket
    Add(104, 524);                       // the other ticket class
    // The current minute decides the rent and ticket rows. At 5000 a rent ending at 6000 is
    // running and one ending at 4999 is overdue; a ticket ending at 5000 still runs and one ending
    // at 4999 has ended.
    m_pRent->SetNowPassedMinute(5000);
    CItemAreaMain* pack = m_Player.GetItemAreaMain();
    // Positions 3, 4 and 5 are named by the first field of the list entries below. Position 6
    // holds a ticket that no entry names.
    pack->PutItem(3, 100, 1);
    pack->PutItem(4, 103, 1);
    pack->PutItem(5, 104, 1);
    pack->PutItem(6, 103, 1);
    const SPaymentUnbindData unbind{3, 0, 77};
    ASSERT_EQ(m_Player.AddPaymentUnbindData(&unbind), 0);
    const STimeLimitTicketData running{4, 0, 5000};  // ends this minute: still running
    const STimeLimitTicketData ended{5, 0, 4999};
    // The order of the two adds matters: running becomes entry 0 and ended entry 1, the indexes
    // given to the carried tickets further down. The 0 returned means success and is not the
    // index, as both adds return it.
    ASSERT_EQ(m_Player.AddTimeLimitTicketData(&running), 0);
    ASSERT_EQ(m_Player.AddTimeLimitTicketData(&ended), 0);

    // Makes item 102 carry the rent lock flag together with its renter and end minute. Rows 6 and
    // 8 use the same renter and differ only in the end minute; in the table they differ only in
    // type 0, which the overdue rent loses.
    const auto rented = [](uint64_t renter, uint32_t end) {
        CCompItemData item = Record(102, {7});
        item.SetRentData(SITEMRENTDATA{renter, end});
        return item;
    };
    struct Case {
        const char* state;
        int32_t row;
        CCompItemData item;
    };
    CCompItemData unbound = Record(100);
    // 0 is a real index here, the entry added above, and not a mark for "no entry".
    unbound.nPaymentUnbindIdx = 0;
    CCompItemData freeTicket = Record(103);
    CCompItemData runningTicket = Record(103);
    runningTicket.nTimeLimitTicketIdx = 0;
    CCompItemData endedTicket = Record(104);
    endedTicket.nTimeLimitTicketIdx = 1;
    const Case cases[] = {
        {"bound by equipping to me", 0, Record(100, {4}, kMe)},
        {"bound by equipping to another", 1, Record(100, {4}, kOther)},
        {"bound by assignment to me", 2, Record(100, {5}, kMe)},
        {"bound by assignment to another", 3, Record(100, {5}, kOther)},
        {"locked", 4, Record(100, {6})},
        {"rented by me", 6, rented(kMe, 6000)},
        {"rented by another", 7, rented(kOther, 6000)},
        {"rent overdue", 8, rented(kMe, 4999)},
        {"bound when taken to me", 9, Record(100, {3}, kMe)},
        {"bound when taken to another", 10, Record(100, {3}, kOther)},
        {"in the payment-unbind list", 11, unbound},
        {"ticket without a ticket entry", 12, freeTicket},
        {"ticket ending this minute", 13, runningTicket},
        {"ticket ended", 14, endedTicket},
        {"special bind to me", 15, Record(101, {4}, kMe)},
        {"special bind to another", 16, Record(101, {4}, kOther)},
    };
    for (const Case& c : cases) {
        for (int32_t type = 0; type <= 10; ++type) {
            SCOPED_TRACE(testing::Message() << c.state << ", type " << type);
            // The list and ticket rows (11-14) are not asked by the flag-only
            // types 6-8; these items carry no flag, so those types allow them.
            const bool flagsOnly = type >= 6 && type <= 8;
            // Example: the item in the payment-unbind list, asked with type 7, has 0 in row 11 of
            // the table but must be answered with 1. Asked with type 5 it takes the 0 from the
            // table.
            const int32_t expected = c.row >= 11 && c.row <= 14 && flagsOnly ? 1 : kMatrix[c.row][type];
            EXPECT_EQ(m_pItems->CheckItemDynamicFunction(type, &c.item, &m_Player), expected);
        }
    }
    // The table itself, row 5 included (a rent item not rented yet).
    for (int32_t row = 0; row < 17; ++row)
        for (int32_t type = 0; type < 11; ++type)
            EXPECT_EQ(CItemManager::s_arrbyDynamicFunction[row][type], kMatrix[row][type]) << row << "," << type;
}

// When several states apply, an action passes only if every matching row allows it. An item bound
// to the player both by taking and by assignment matches row 9 (0, 1, 4-8) and row 2 (0, 5, 6, 7),
// which leaves 0, 5, 6 and 7. Type 9 is refused even for an item with only flags 1 and 2.
TEST_F(ItemPredicatesTest, FlagsAreCheckedInOrderAndAnyRefusingRowRefuses) {
    Add(100, 0);
    Add(101, 0, 8, {}, 0x200000);
    struct Case {
        const char* what;
        CCompItemData item;
        std::vector<int32_t> allowed;  // the types that pass
    };
    const Case cases[] = {
        {"flags 1 and 2 only", Record(100, {1, 2}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {"bound when taken, bind id 0", Record(100, {3}), {}},
        {"bound by equipping, bind id 0", Record(100, {4}), {}},
        {"special bind, bind id 0", Record(101, {4}), {}},
        {"bound by assignment, bind id 0", Record(100, {5}), {}},
        // Row 9 allows 0, 1, 4-8; row 4 (locked) only 0: both must allow.
        {"bound when taken to me and locked", Record(100, {3, 6}, kMe), {0}},
        {"bound to me by taking and by assignment", Record(100, {3, 5}, kMe), {0, 5, 6, 7}},
        {"an unknown item", Record(555), {}},
    };
    for (const Case& c : cases) {
        // Runs one step past both ends of the table. No allowed list contains -1 or 11, so types
        // outside 0-10 must be answered with 0.
        for (int32_t type = -1; type <= 11; ++type) {
            SCOPED_TRACE(testing::Message() << c.what << ", type " << type);
            const bool expected = std::find(c.allowed.begin(), c.allowed.end(), type) != c.allowed.end();
            EXPECT_EQ(m_pItems->CheckItemDynamicFunction(type, &c.item, &m_Player), expected ? 1 : 0);
        }
    }
    const CCompItemData plain = Record(100);
    // A null item or a null player refuses the action. Type 1 is one that a plain item passes, so
    // the refusal comes from the null argument.
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(1, nullptr, &m_Player), 0);
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(1, &plain, nullptr), 0);
    // A rent lock on an item that is no rent item is an error state.
    const CCompItemData lockedPlain = Record(100, {7});
    // Type 0 passes for item 100 without this flag, so flag 7 alone causes the refusal.
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(0, &lockedPlain, &m_Player), 0);
}

TEST_F(ItemPredicatesTest, AListedTicketWithoutItsEntryIsRefused) {
    Add(103, 519);
    CCompItemData ticket = Record(103);
    ticket.nTimeLimitTicketIdx = 4;  // names no entry
    // Rows 12, 13 and 14 all allow type 1, so this 0 cannot come from a ticket row. It comes from
    // the index that leads to no entry.
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(1, &ticket, &m_Player), 0);
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(6, &ticket, &m_Player), 1) << "flags only";
    // An unbind index that names no entry does not refuse.
    Add(100, 0);
    CCompItemData item = Record(100);
    item.nPaymentUnbindIdx = 3;
    // Row 11 refuses type 2, so the answer 1 shows that the row is not applied when the index
    // leads to no entry.
    EXPECT_EQ(m_pItems->CheckItemDynamicFunction(2, &item, &m_Player), 1);
}

// Reassignment needs career 4, a request for position 17 and an item of an either-hand class;
// otherwise the requested position comes back. Position 6 is the main hand and 8 the second. An
// empty main hand gives 6, and so does a held main-hand weapon. Another held class gives 8 if the
// second hand is empty and falls back to 6 if it is full. A held item without a record leaves the
// request at 17.
TEST_F(ItemPredicatesTest, ACareerFourPlayerGetsAHandForAOneHandWeapon) {
    Add(10, 6);   // either-hand weapon
    Add(11, 0);   // either-hand weapon
    Add(12, 3);   // main-hand weapon
    Add(13, 8);   // not a main-hand class
    Add(14, 100); // armour
    struct Case {
        const char* what;
        uint8_t career;
        uint32_t item;
        int32_t requested;
        uint32_t mainHand, secondHand;
        int32_t position;
    } const cases[] = {
        {"main-hand class held: replaced", 4, 10, 17, 12, 0, 6},
        {"other class held: second hand", 4, 10, 17, 13, 0, 8},
        {"another career", 3, 10, 17, 12, 0, 17},
        {"position asked", 4, 10, 11, 12, 0, 11},
        {"not an either-hand class", 4, 14, 17, 12, 0, 17},
        {"main hand empty", 4, 11, 17, 0, 13, 6},
        {"both hands full", 4, 11, 17, 13, 12, 6},
        {"unknown item", 4, 99, 17, 0, 0, 17},
        {"held item unknown", 4, 10, 17, 98, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Player.SetCareer(c.career);
        // Both hands are written in every case, with 0 to empty them, because the player is shared
        // and would otherwise keep the weapons of the case before.
        Hold(6, c.mainHand);
        Hold(8, c.secondHand);
        EXPECT_EQ(m_pItems->AutoAssignDockDollPos(&m_Player, c.item, c.requested), c.position);
    }
    // Without a player there is nothing to decide by, so the request is returned as it came.
    EXPECT_EQ(m_pItems->AutoAssignDockDollPos(nullptr, 10, 17), 17);
}

// The answer is a code, not a yes or no. 0: the position asked about holds the main weapon. 1:
// position 8 holds a main-hand weapon too, but position 6 comes first. 2: the position does not
// hold the main weapon. 3: the question cannot be answered, because the player is null or a held
// item has no record. A weapon in the second hand alone counts as the main one, so position 8 then
// answers 0.
TEST_F(ItemPredicatesTest, WhichHandHoldsTheMainWeapon) {
    Add(10, 3);
    Add(20, 100);
    struct Case {
        const char* what;
        uint32_t mainHand, secondHand;
        int32_t at6, at8, elsewhere;
    } const cases[] = {
        {"both hands", 10, 10, 0, 1, 2},
        {"main hand only", 10, 0, 0, 2, 2},
        {"second hand only", 0, 10, 2, 0, 2},
        {"no weapon", 0, 20, 2, 2, 2},
        {"held item unknown", 99, 10, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(6, c.mainHand);
        Hold(8, c.secondHand);
        EXPECT_EQ(m_pItems->IsPlayerAttachMainWeapon(&m_Player, 6), c.at6);
        EXPECT_EQ(m_pItems->IsPlayerAttachMainWeapon(&m_Player, 8), c.at8);
        // Position 3 is neither hand, so it gets 2 whatever is held, except that an unknown held
        // item still gives 3.
        EXPECT_EQ(m_pItems->IsPlayerAttachMainWeapon(&m_Player, 3), c.elsewhere);
    }
    EXPECT_EQ(m_pItems->IsPlayerAttachMainWeapon(nullptr, 6), 3);
}

// The scroll's argument 1 picks what it works on: 0 for equipment classes, 1 for class 501. The
// method takes the item's class and not its id. Equipment is not one unbroken span: 15 passes and
// 16 does not, and 106 is refused between 105 and 107. No class in the table is taken by both
// scrolls.
TEST_F(ItemPredicatesTest, UnbindScrollsByTheirClassArgument) {
    AddWithArguments(900, 600, {5, 0, 0});  // scroll for equipment
    AddWithArguments(901, 600, {5, 1, 0});  // scroll for class 501
    const CCompItemData equipmentScroll = Record(900), otherScroll = Record(901);
    struct Case {
        int32_t itemClass;
        int32_t byEquipmentScroll, byOtherScroll;
    } const cases[] = {
        {0, 1, 0},   {15, 1, 0},  {16, 0, 0},  {100, 1, 0}, {105, 1, 0}, {106, 0, 0}, {107, 1, 0},
        {113, 1, 0}, {114, 0, 0}, {115, 0, 0}, {116, 1, 0}, {117, 0, 0}, {501, 0, 1}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemClass);
        EXPECT_EQ(m_pItems->IsPaymentUnbindableItem(c.itemClass, &equipmentScroll), c.byEquipmentScroll);
        EXPECT_EQ(m_pItems->IsPaymentUnbindableItem(c.itemClass, &otherScroll), c.byOtherScroll);
    }
    EXPECT_EQ(m_pItems->IsPaymentUnbindableItem(0, nullptr), 0);
    const CCompItemData unknown = Record(777);
    // Class 0 passes with the equipment scroll, so the 0 comes from the scroll having no record.
    EXPECT_EQ(m_pItems->IsPaymentUnbindableItem(0, &unknown), 0);
}

// Tests the ids on both sides of each bound of six ranges: 80303-80350, 80357-80380, 80601-80605,
// 100001-125032, 125065-125135 and 125144-126000. Changing a comparison from "or equal" to strict
// would flip one of these rows. The check reads the number alone, so the ids need no records.
TEST_F(ItemPredicatesTest, ExcludedIdsIncludeTheirBounds) {
    struct Case {
        uint32_t id;
        int32_t excluded;
    } const cases[] = {
        {80302, 0},  {80303, 1},  {80350, 1},  {80351, 0},  {80356, 0},  {80357, 1},  {80380, 1},
        {80381, 0},  {80600, 0},  {80601, 1},  {80605, 1},  {80606, 0},  {100000, 0}, {100001, 1},
        {125032, 1}, {125033, 0}, {125064, 0}, {125065, 1}, {125135, 1}, {125136, 0}, {125143, 0},
        {125144, 1}, {126000, 1}, {126001, 0}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CItemManager::IsPaymentUnbindExcludedID(c.id), c.excluded) << c.id;
}

// The item must be bound by taking or by equipping (flag 3 or 4). Assignment or a lock refuses it
// even when such a bind is present, and so do the special bind rule, a rent item, a class the
// scroll does not take and an existing list entry. Items 125032 and 125033 share class, flag and
// scroll, so only the id separates their answers.
TEST_F(ItemPredicatesTest, AnUnbindNeedsEveryRuleInTurn) {
    AddWithArguments(900, 600, {5, 0, 0});
    AddWithArguments(901, 600, {5, 1, 0});
    Add(200, 0);
    Add(201, 0, 8, {}, 0x200000);
    Add(202, 0, 8, {}, 0x80);
    Add(125032, 0);
    Add(125033, 0);
    Add(125034, 501);
    Add(203, 106);
    m_Player.GetItemAreaMain()->PutItem(7, 200, 1);
    const SPaymentUnbindData entry{7, 0, 10};
    ASSERT_EQ(m_Player.AddPaymentUnbindData(&entry), 0);
    CCompItemData listed = Record(200, {3}, kMe);
    // This item equals the first case, which passes, except for the index. 0 is the entry just
    // added for position 7, and that entry is what makes the answer 0.
    listed.nPaymentUnbindIdx = 0;
    struct Case {
        const char* what;
        CCompItemData item;
        uint32_t scroll;
        int32_t usable;
    };
    const Case cases[] = {
        {"bound when taken", Record(200, {3}, kMe), 900, 1},
        {"bound by equipping", Record(200, {4}, kMe), 900, 1},
        {"not bound", Record(200), 900, 0},
        {"bound by assignment only", Record(200, {5}, kMe), 900, 0},
        {"bound and also assigned", Record(200, {4, 5}, kMe), 900, 0},
        {"locked", Record(200, {4, 6}, kMe), 900, 0},
        {"special bind", Record(201, {4}, kMe), 900, 0},
        {"rent item", Record(202, {4}, kMe), 900, 0},
        {"class the scroll does not take", Record(203, {4}, kMe), 900, 0},
        {"excluded id, last of its range", Record(125032, {4}, kMe), 900, 0},
        {"the id above the range", Record(125033, {4}, kMe), 900, 1},
        {"class 501 in an excluded range", Record(125034, {4}, kMe), 901, 1},
        {"already in the unbind list", listed, 900, 0},
        {"unknown scroll", Record(200, {4}, kMe), 999, 0},
        {"unknown item", Record(444, {4}, kMe), 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CCompItemData scroll = Record(c.scroll);
        EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind(&m_Player, &c.item, &scroll), c.usable);
    }
    const CCompItemData item = Record(200, {4}, kMe), scroll = Record(900);
    // The same item and scroll pass with a player, as the "bound by equipping" case shows, so each
    // 0 here comes from the null argument.
    EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind(nullptr, &item, &scroll), 0);
    EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind(&m_Player, nullptr, &scroll), 0);
}

// The cap is the scroll's argument 0 times ten, so 4 allows levels up to and including 40. The
// items here carry no bind flag and still pass: this check looks at levels only, and an item it
// accepts can still be refused by IsCanUsePaymentUnbind.
TEST_F(ItemPredicatesTest, TheScrollLevelCapsTheItemAndGrowLevels) {
    AddWithArguments(900, 600, {4, 0, -1});  // cap 40, an instant scroll
    AddWithArguments(901, 600, {4, 0, 2});
    SITEMATTR* levelled = Add(300, 0);
    // Flag 0x08 makes byMinLev count as a requirement. Without it item 301 passes at level 90
    // under a cap of 40.
    levelled->dwItemUseFlag = 0x08;
    levelled->byMinLev = 41;
    SITEMATTR* unlimited = Add(301, 0);
    unlimited->byMinLev = 90;  // no level requirement flag: the level is not asked
    SITEMATTR* edge = Add(302, 0);
    edge->dwItemUseFlag = 0x08;
    edge->byMinLev = 40;
    struct Case {
        const char* what;
        uint32_t item;
        int32_t growLevel;  // -1: no grow block
        bool growSwitch;
        int32_t usable;
    } const cases[] = {
        {"level above the cap", 300, -1, false, 0},
        {"level at the cap", 302, -1, false, 1},
        {"level not required", 301, -1, false, 1},
        {"grow level above the cap, switch on", 302, 41, true, 0},
        {"grow level above the cap, switch off", 302, 41, false, 1},
        {"grow level at the cap", 302, 40, true, 1},
    };
    const CCompItemData scroll = Record(900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every case, on or off, so that no case inherits the switch from the one before.
        Switches().Set(FO_ENABLEGROWWEAPON, c.growSwitch ? 1 : 0);
        CCompItemData item = Record(c.item);
        // EnsureGrowWeapon gives the item its grow block, so it is called only for cases that need
        // one. Item 302 passes by its own level of 40, which leaves the grow level to decide: 41
        // is refused with the switch on and ignored with it off.
        if (c.growLevel >= 0) item.EnsureGrowWeapon()->byLev = uint8_t(c.growLevel);
        EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind4ScrollLev(&m_Player, &item, &scroll), c.usable);
    }
    const CCompItemData item = Record(302), unknown = Record(404);
    // An unknown scroll, an unknown item and a null player each refuse, although item 302 and
    // scroll 900 pass together above.
    EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind4ScrollLev(&m_Player, &item, &unknown), 0);
    EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind4ScrollLev(&m_Player, &unknown, &scroll), 0);
    EXPECT_EQ(m_pItems->IsCanUsePaymentUnbind4ScrollLev(nullptr, &item, &scroll), 0);
    const SITEMATTR* instant = nullptr;
    const SITEMATTR* plain = nullptr;
    ASSERT_EQ(m_pItems->GetItemData(900, instant), 0);
    ASSERT_EQ(m_pItems->GetItemData(901, plain), 0);
    // Argument 2 of the scroll decides: -1 marks an instant scroll, and the 2 of scroll 901 does
    // not. The method takes the static record, which is why both are fetched first, and it accepts
    // null.
    EXPECT_EQ(CItemManager::IsInstancePaymentUnbind(instant), 1);
    EXPECT_EQ(CItemManager::IsInstancePaymentUnbind(plain), 0);
    EXPECT_EQ(CItemManager::IsInstancePaymentUnbind(nullptr), 0);
}

// Two questions about identification. IsCanUseEquipIdentify asks whether an item may be identified
// now: its class must allow it and it must not be identified yet. IsEquipEverIdentify asks whether
// it already has been.
TEST_F(ItemPredicatesTest, IdentificationOfEquipment) {
    Add(400, 0);
    Add(401, 111);
    Add(402, 100);  // armour outside 109-113 is not identified
    Add(403, 16);
    struct Case {
        uint32_t item;
        bool identified;
        int32_t canIdentify;
    } const cases[] = {
        {400, false, 1}, {400, true, 0}, {401, false, 1}, {401, true, 0},
        {402, false, 0}, {403, false, 0}, {404, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << (c.identified ? " identified" : ""));
        CCompItemData item = Record(c.item);
        item.SetSPlayerItemIdentifyFlag(c.identified ? 1 : 0);
        EXPECT_EQ(m_pItems->IsCanUseEquipIdentify(&item), c.canIdentify);
    }
    EXPECT_EQ(m_pItems->IsCanUseEquipIdentify(nullptr), 0);

    CCompItemData item = Record(400);
    EXPECT_EQ(CItemManager::IsEquipEverIdentify(&item), 0) << "no additive values";
    // The item is built up step by step, so the order of these lines matters. An additive value
    // with the flag clear still answers 0; value and flag together answer 1.
    item.SetEquipInfo_AdditiveValue(0, 12);
    EXPECT_EQ(CItemManager::IsEquipEverIdentify(&item), 0) << "identify flag clear";
    item.SetSPlayerItemIdentifyFlag(1);
    EXPECT_EQ(CItemManager::IsEquipEverIdentify(&item), 1);
    DebugLevel().Show(true);
    EXPECT_EQ(CItemManager::IsEquipEverIdentify(&item), 1) << "the debug check does not change the answer";
    EXPECT_EQ(CItemManager::IsEquipEverIdentify(nullptr), 0);
}

// The cases give these prices per level: rank 1 is 10, rank 2 is 50, rank 3 is 100, ranks 4 and 6
// are 200, rank 7 is 300, and ranks 0, 5, 8 and 255 are 0. Rank 3 at level 40 with 1.5 gives 40 x
// 100 x 1.5 = 6000. The fraction is cut toward zero, so -5.5 becomes -5, where rounding down would
// give -6.
TEST_F(ItemPredicatesTest, TheIdentifyPriceIsLevelTimesRankPriceTimesTheConstantTruncated) {
    struct Case {
        uint8_t rank;
        uint8_t level;
        float constant;
        int64_t price;
    } const cases[] = {
        {3, 40, 1.5f, 6000},  {0, 40, 1.5f, 0},    {1, 40, 1.0f, 400},  {2, 40, 1.0f, 2000},
        {4, 40, 1.0f, 8000},  {5, 40, 1.0f, 0},    {6, 40, 1.0f, 8000}, {7, 40, 1.0f, 12000},
        {8, 40, 1.0f, 0},     {255, 40, 1.0f, 0},
        {1, 1, 0.55f, 5},     // 5.5 truncated
        {1, 1, -0.55f, -5},   // toward zero
        {7, 255, 3.0f, 229500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << int(c.rank) << " level " << int(c.level) << " x" << c.constant);
        // Both records of id 500 are replaced in each round, so neither level nor rank carries
        // over from the case before.
        SITEMATTR* attr = Add(500, 0);
        attr->byMinLev = c.level;
        AddEquipment(500, c.rank);
        Switches().Options().m_fIDENTIFYPAYGOLDCONSTANT = c.constant;
        EXPECT_EQ(m_pItems->CalcEquipIdentifyPayGold(500), c.price);
    }
    Add(501, 0);  // without an equipment record
    EXPECT_EQ(m_pItems->CalcEquipIdentifyPayGold(501), 0);
    // Item 502 has neither record, and the price is 0 here too.
    EXPECT_EQ(m_pItems->CalcEquipIdentifyPayGold(502), 0);
}

// The answer is found by following a chain: the item's first argument names a skill, the skill's
// first state names a turn id, and the turn record holds an item group. Item 600 goes 70, 700, 90,
// group 1 and answers 1; item 601 ends at group 255 and answers 0. A break anywhere in the chain
// also gives 0, while an item without a record gives -1.
TEST_F(ItemPredicatesTest, TransformationItemsByTheirSkillsFirstState) {
    Singletons().Fresh<CSkillManager>();
    Singletons().Fresh<CStateManager>();
    CTurnManager* turns = Singletons().Fresh<CTurnManager>();
    const uint8_t skillItem = 1;
    // The items below pass a skill id and a level, so the function must take at least two
    // arguments.
    ASSERT_GE(CItemManager::GetFunctionArgumentCount(skillItem), 2);
    SkillTableFill::AddSkill(70, 1, 0, {700});
    SkillTableFill::AddSkill(71, 1, 0, {701});
    SkillTableFill::AddSkill(72, 1, 0, {});
    SkillTableFill::AddSkill(73, 1, 0, {702});
    SkillTableFill::AddState(700);
    SkillTableFill::AddState(701);
    CStateManager::Instance()->GetStateData(700)->wTurnID = 90;
    CStateManager::Instance()->GetStateData(701)->wTurnID = 91;
    // Ids 90 and 91 are the turn ids given to states 700 and 701 above; the two must stay in step
    // or the chain breaks.
    for (auto [id, group] : {std::pair{90, 1}, std::pair{91, 255}}) {
        auto* turn = new STurnData;
        turn->wTurnID = uint16_t(id);
        turn->byItemGroup = uint8_t(group);
        ASSERT_TRUE(turns->m_mapTurn.InsertUniqueResize(uint32_t(id), turn).inserted);
    }
    Add(600, 209, skillItem, {70, 1});
    Add(601, 210, skillItem, {71, 1});
    Add(602, 209, skillItem, {72, 1});
    Add(603, 209, skillItem, {73, 1});  // its state has no record
    Add(604, 209, skillItem, {74, 1});  // no such skill
    // Items 605 and 606 name the same skill as item 600, which answers 1. Only the function number
    // (2) or the class (200) differs, so each of these alone is enough to refuse.
    Add(605, 209, 2, {70, 1});
    Add(606, 200, skillItem, {70, 1});
    struct Case {
        uint32_t item;
        int32_t answer;
    } const cases[] = {{600, 1}, {601, 0}, {602, 0}, {603, 0}, {604, 0}, {605, 0}, {606, 0}, {607, -1}};
    for (const Case& c : cases) EXPECT_EQ(m_pItems->IsTurnEquipItem(c.item), c.answer) << c.item;
}

// The item's arguments name a skill and its level, and that skill's cooldown id is the key of the
// player's timer. Skills 80 and 81 share key 33, but only skill 80 is of kind 25, so item 611
// answers 0 while the timer runs.
TEST_F(ItemPredicatesTest, ASummonItemCoolsDownByItsSkillsKey) {
    Singletons().Fresh<CSkillManager>();
    SkillTableFill::AddSkill(80, 2, 0, {});
    SkillTableFill::AddSkill(81, 2, 0, {});
    CSkillManager::Instance()->GetSkillData(80, 2)->bySkillKind = 25;
    CSkillManager::Instance()->GetSkillData(80, 2)->wCoolDownID = 33;
    CSkillManager::Instance()->GetSkillData(81, 2)->wCoolDownID = 33;  // not a summon skill
    Add(610, 200, 1, {80, 2});
    Add(611, 200, 1, {81, 2});
    Add(612, 200, 2, {80, 2});
    // CheckSummonItemIsCoolDown takes no player and reads the timers of the global main player, so
    // this must be set before the first question.
    KPlayerBase::s_pMainPlayer = &m_Player;
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(610), 0) << "no timer runs";
    ASSERT_EQ(m_Player.GetPlayerShortcut()->SetAccelCountDown(33, 5.0f, 1), 0);
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(610), 1);
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(611), 0);
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(612), 0);
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(613), 0);
    // Moves the clock on by 5.5, past the 5.0 the timer was started with.
    m_Player.GetPlayerShortcut()->UpdateCountDown(5.5);
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(610), 0) << "the timer ended";
    KPlayerBase::s_pMainPlayer = nullptr;
    // With no main player set the answer must still be 0, so the pointer has to be tested before
    // the timers are read.
    EXPECT_EQ(m_pItems->CheckSummonItemIsCoolDown(610), 0);
}

// The stone's argument 2 says which equipment it fits. Value 1 takes classes 0 and 15 but not 1;
// value 2 takes class 109 but not 110. No equipment in the table takes both stones.
TEST_F(ItemPredicatesTest, KernelStonesFitByTheEquipmentClass) {
    AddWithArguments(700, 509, {0, 0, 1});
    AddWithArguments(701, 509, {0, 0, 2});
    Add(710, 0);
    Add(711, 1);
    Add(712, 15);
    Add(713, 109);
    Add(714, 110);
    struct Case {
        uint32_t equipment;
        int32_t withStone1, withStone2;
    } const cases[] = {{710, 1, 0}, {711, 0, 0}, {712, 1, 0}, {713, 0, 1}, {714, 0, 0}, {715, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipment);
        EXPECT_EQ(m_pItems->CanAttachKernalStone(c.equipment, 700), c.withStone1);
        EXPECT_EQ(m_pItems->CanAttachKernalStone(c.equipment, 701), c.withStone2);
    }
    // Item 710 accepts stone 700, so the 0 comes from stone 702 having no record.
    EXPECT_EQ(m_pItems->CanAttachKernalStone(710, 702), 0);
}

// The ticket's argument 2 is the level it asks for, compared with the player's highest life-skill
// level: ticket 800 asks for 4 and is refused at 3. The ticket check does not look at the
// manufacture flag, as level 5 without it passes. IsLearnLifeSkill needs both the flag and a level
// above 0. Ticket 801 asks for 0 and is still refused, because of its class.
TEST_F(ItemPredicatesTest, LifeSkillTicketsAskAManufactureTypeAndTheirLevel) {
    Add(800, 519, 8, {0, 0, 4});
    Add(801, 524, 8, {0, 0, 0});  // another ticket class
    SITEMATTR* low = Add(802, 519, 8, {0, 0, 1});
    low->byMinLev = 90;  // the level column is not what the ticket asks
    // The loop writes to the life-skill list inside m_pUnfixDBData, so the data must be created
    // first; ASSERT stops the test if that fails.
    ASSERT_EQ(m_Player.CreateUnfixDBData(), 0);
    struct Case {
        const char* what;
        bool manufacture;
        uint8_t level;
        int32_t learnt, ticket800, ticket801, ticket802;
    } const cases[] = {
        {"nothing learnt", false, 0, 0, 0, 0, 0},
        {"a level without a manufacture type", false, 5, 0, 1, 0, 1},
        {"a manufacture type at level 0", true, 0, 0, 0, 0, 0},
        {"level 3", true, 3, 1, 0, 0, 1},
        {"level 4", true, 4, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written in every case, set or cleared, since the player keeps the flag between cases.
        ASSERT_EQ(m_Player.SetGameFunctionFlag(4, 9, c.manufacture ? 1 : 0), 0);
        // The highest life-skill level is that of the learned list.
        m_Player.m_pUnfixDBData->vecLifeSkill.Resize(0);
        // Level 0 adds no entry, so those cases run with an empty list, which must count as level
        // 0.
        if (c.level) m_Player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{0, c.level, 0, 0});
        EXPECT_EQ(CItemManager::IsLearnLifeSkill(&m_Player), c.learnt);
        EXPECT_EQ(m_pItems->IsCanUseLifeInstanceTicket(&m_Player, 800), c.ticket800);
        EXPECT_EQ(m_pItems->IsCanUseLifeInstanceTicket(&m_Player, 801), c.ticket801);
        EXPECT_EQ(m_pItems->IsCanUseLifeInstanceTicket(&m_Player, 802), c.ticket802);
    }
    // Ticket 803 has no record. The player is still at level 4 from the last case, so the level is
    // not what refuses it.
    EXPECT_EQ(m_pItems->IsCanUseLifeInstanceTicket(&m_Player, 803), 0);
    EXPECT_EQ(m_pItems->IsCanUseLifeInstanceTicket(nullptr, 800), 0);
    EXPECT_EQ(CItemManager::IsLearnLifeSkill(nullptr), 0);
}

}  // namespace
