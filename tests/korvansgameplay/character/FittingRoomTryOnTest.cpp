// Try-on rules of the fitting room: the check with its refusal messages,
// the slot table after a sequence of try-ons (take-off by covering head
// gear, two-handed weapons and shields, a second try taking an item off),
// and bad item ids refused with a log line.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GameScopes.h"
#include "actors/ActorManager.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "MeshActorTestSupport.h"
#include "ResourceTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "particles/KEmitterActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/CharacterItemHooks.h"
#include "base/CharacterPawnHooks.h"
#include "base/DressUpHooks.h"
#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "character/KOrvanDressUpDlg.h"
#include "character/ModifyManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "character/PlayerAttrManager.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemAreaMain.h"
#include "input/InputManager.h"
#include "skills/KAcceleratePicture.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KPlayerBase.h"
#include "skills/SkillManager.h"
#include "ui/KItemPicture.h"

namespace {

using Slots = std::array<uint32_t, KOrvanDressUpDlg::eTried_Count>;

struct SRow {
    uint32_t id;
    uint16_t itemClass;
    uint8_t function = 90;
    uint32_t useFlag = 0;
    uint8_t race = 0;
    uint32_t systemFlag = 0;
};

// Item ids by what they are.
enum : uint32_t {
    kSword = 10,      // class 0
    kGreatSword = 11, // class 3, both hands
    kStaff = 12,      // class 9, both hands, also the off-hand attachment
    kShield = 20,     // class 113
    kDagger = 21,     // class 1
    kHat = 30,        // class 100, mask 1
    kMask = 31,       // class 101, mask 2
    kVeil = 32,       // class 102, mask 4
    kHelm = 33,       // class 105, mask 7
    kHood = 34,       // class 104, mask 6
    kCoat = 40,       // class 109
    kBoots = 41,      // class 110
    kCape = 42,       // class 114
    kTurn = 43,       // class 209
    kPotion = 50,     // class 112: no model change
    kRing = 51,       // class 106: no model change
    kMount = 60,      // class 501
    kScroll = 61,     // class 300
    kRideKind = 62,   // class 0, function kind 2
    kRaceSword = 63,  // class 0, race-bound to race 1
    kBald = 70,       // class 100, hides the hair
    kCap = 71,        // class 102, presses the hair down
};

class FittingRoomTryOnTest : public GameTestFixture {
protected:
    FittingRoomTryOnTest() {
        UI();
        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(100);
        const std::vector<SRow> rows = {
            {kSword, 0},   {kGreatSword, 3}, {kStaff, 9},   {kShield, 113}, {kDagger, 1},   {kHat, 100},
            {kMask, 101},  {kVeil, 102},     {kHelm, 105},  {kHood, 104},   {kCoat, 109},   {kBoots, 110},
            {kCape, 114},  {kTurn, 209},     {kPotion, 112}, {kRing, 106},  {kMount, 501, 2},  {kScroll, 300},
            {kRideKind, 0, 2}, {kRaceSword, 0, 90, EIUF_Race, 1},
            {kBald, 100, 90, 0, 0, 0x800}, {kCap, 102, 90, 0, 0, 0x1000},
        };
        for (const SRow& r : rows) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = r.id;
            attr->wClassify = r.itemClass;
            attr->byFunction = r.function;
            attr->dwItemUseFlag = r.useFlag;
            attr->byRace = r.race;
            attr->dwSystemFunctionFlag = r.systemFlag;
            items->m_arrpItemAttr[r.id] = std::move(attr);
        }
        // The mount: speed 30, riding skill 700, colour 10, 20, 30, no
        // restriction flag, camera point 2; its skeleton, mesh and material.
        SITEMATTR& mount = *items->m_arrpItemAttr[kMount];
        mount.pnArgument = {30, 700, 10, 20, 30, 0, 2, 0};
        mount.strResourceName1 = KBasicString(u"ARID01.SKEL");
        mount.strResourceName2 = KBasicString(u"ARID01.MESH");
        mount.strResourceName3 = KBasicString(u"ARID01.MAT");
        auto* skills = Singletons().Fresh<CSkillManager>();
        auto* ride = new SSkillAttr;
        ride->vecGiveState.PushBack(1);
        ride->vecGiveState.PushBack(2);
        skills->m_mapSkill.InsertUnique((uint32_t(700) << 4) | 1, ride);
        m_Main.m_byCharType = 2;  // race 1
        // The look record of the player's type: the bare body a taken-off
        // armour gives back.
        Singletons().Fresh<CPlayerAttrManager>()->SetSkelMeshData(2, SPCAttrData{});
        // The player's model is loaded: the room has a doll to dress.
        m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        m_MainScope.Set(&m_Main);
        m_pRoom = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 300, 400, 2, 0, 0));
    }

    void Hide() { m_pRoom->ShowWindow(eShow_Hide, 0); }

    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Main = *m_pMain;
    MainPlayerScope m_MainScope;
    KOrvanDressUpDlg* m_pRoom = nullptr;
};

TEST_F(FittingRoomTryOnTest, CheckRefusesByClassKindRaceAndModelPosition) {
    ASSERT_NE(m_pRoom, nullptr);
    struct Case {
        uint32_t item;
        int rideSwitch;
        int turnSwitch;
        uint8_t charType;
        int32_t expected;
        int message;  // the refusal's game message, 0 none
        bool modelLoaded = true;
    };
    const std::vector<Case> cases = {
        {kSword, 0, 0, 2, 1, 0},          {kHelm, 0, 0, 2, 1, 0},
        {kPotion, 0, 0, 2, 0, 19151},     {kRing, 0, 0, 2, 0, 19151},
        {kPotion, 1, 0, 2, 0, 19151},     {kMount, 0, 0, 2, 0, 19152},
        {kMount, 1, 0, 2, 1, 0},          {kScroll, 1, 0, 2, 0, 19152},
        {kScroll, 0, 0, 2, 0, 19152},     {kRideKind, 0, 0, 2, 0, 19154},
        {kRideKind, 1, 0, 2, 1, 0},       {kRaceSword, 0, 0, 2, 1, 0},
        {kRaceSword, 0, 0, 3, 1, 0},      {kRaceSword, 0, 0, 0, 0, 19153},
        {kTurn, 0, 0, 2, 0, 19152},
        // Before the player's model is loaded the class and race rules still
        // give their messages; only what they let through is refused
        // without one, the model-position rule after it included.
        {kScroll, 0, 0, 2, 0, 19152, false}, {kRideKind, 0, 0, 2, 0, 19154, false},
        {kRaceSword, 0, 0, 0, 0, 19153, false}, {kSword, 0, 0, 2, 0, 0, false},
        {kPotion, 0, 0, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        Switches().Set(FO_ENABLERIDEDRESSUP, c.rideSwitch);
        Switches().Set(FO_ENABLETURNEQUIPDRESSUP, c.turnSwitch);
        m_Main.m_byCharType = c.charType;
        m_Main.m_pResourceState = c.modelLoaded ? CSkelMeshActorStateRoutineWork::Instance() : nullptr;
        if (!c.modelLoaded) m_pRoom->OnRecoverDoll();  // a reload is due
        for (int32_t show : {1, 0}) {
            EXPECT_EQ(m_pRoom->CheckDressUp(c.item, show, nullptr), c.expected) << c.item << " ride " << c.rideSwitch;
            EXPECT_EQ(m_pRoom->m_unRefusalMessage, uint32_t(c.message)) << c.item << " show " << show;
        }
    }
}

TEST_F(FittingRoomTryOnTest, TryOnSequencesFillAndEmptyTheSlotTable) {
    ASSERT_NE(m_pRoom, nullptr);
    using K = KOrvanDressUpDlg;
    struct Try {
        uint32_t item;
        uint16_t merge;
    };
    struct Case {
        const char* name;
        std::vector<Try> tries;
        Slots slots;
        std::vector<int32_t> changed;  // attachments the last try changed
        int32_t zoom;                  // zoom target of the last try
        uint16_t upperMerge = 0;
    };
    auto slots = [](std::initializer_list<std::pair<int, uint32_t>> set) {
        Slots s{};
        for (auto [slot, value] : set) s[size_t(slot)] = value;
        return s;
    };
    const std::vector<Case> cases = {
        {"sword", {{kSword, 0}}, slots({{K::eTried_MainHand, kSword}}), {7}, 0},
        {"second try takes it off", {{kSword, 0}, {kSword, 0}}, Slots{}, {}, 0},
        {"other merge id tries again", {{kSword, 0}, {kSword, 104}},
         slots({{K::eTried_MainHand, kSword}, {K::eTried_MainMerge, 104}}), {7}, 0},
        {"staff takes both hands", {{kStaff, 0}}, slots({{K::eTried_MainHand, kStaff}}), {7, 6}, 0},
        {"two-handed pushes the shield off", {{kShield, 0}, {kGreatSword, 5}},
         slots({{K::eTried_MainHand, kGreatSword}, {K::eTried_MainMerge, 5}}), {7}, 0},
        {"shield pushes a two-handed weapon off", {{kGreatSword, 5}, {kShield, 3}},
         slots({{K::eTried_OffHand, kShield}, {K::eTried_OffMerge, 3}}), {6}, 0},
        {"shield keeps a one-handed weapon", {{kSword, 0}, {kShield, 0}},
         slots({{K::eTried_MainHand, kSword}, {K::eTried_OffHand, kShield}}), {6}, 0},
        {"off-hand dagger pushes both hands off", {{kSword, 1}, {kShield, 2}, {kDagger, 0}},
         slots({{K::eTried_OffHand, kDagger}}), {6}, 0},
        {"hat, mask and veil share no part", {{kHat, 0}, {kMask, 0}, {kVeil, 0}},
         slots({{K::eTried_Head0, kHat}, {K::eTried_Head1, kMask}, {K::eTried_Head2, kVeil}}), {2}, 1},
        {"helm covers every head part", {{kHat, 0}, {kMask, 0}, {kVeil, 0}, {kHelm, 0}},
         slots({{K::eTried_Head0, kHelm}}), {0}, 1},
        {"hood covers mask and veil", {{kHat, 0}, {kMask, 0}, {kVeil, 0}, {kHood, 0}},
         slots({{K::eTried_Head0, kHat}, {K::eTried_Head1, kHood}}), {1}, 1},
        {"mask again comes off", {{kMask, 0}, {kMask, 0}}, Slots{}, {}, 1},
        {"coat keeps its merge id", {{kCoat, 103}}, slots({{K::eTried_Upper, kCoat}}), {}, 0, 103},
        {"coat with another merge id", {{kCoat, 103}, {kCoat, 0}}, slots({{K::eTried_Upper, kCoat}}), {}, 0, 0},
        {"coat again comes off", {{kCoat, 103}, {kCoat, 103}}, Slots{}, {}, 0, 0},
        // A glow that cannot be made (no effect row here) keeps no merge
        // id: the same try again is a new try, not a take-off.
        {"coat whose glow fails keeps no merge id", {{kCoat, 104}}, slots({{K::eTried_Upper, kCoat}}), {}, 0, 0},
        {"coat whose glow failed tries on again", {{kCoat, 104}, {kCoat, 104}}, slots({{K::eTried_Upper, kCoat}}), {},
         0, 0},
        {"boots and cape", {{kBoots, 0}, {kCape, 0}, {kBoots, 0}}, slots({{K::eTried_Cape, kCape}}), {}, 0},
        {"a transformation without its skill is refused", {{kTurn, 0}}, Slots{}, {}, -1},
        {"cape keeps the zoom", {{kCape, 0}}, slots({{K::eTried_Cape, kCape}}), {3}, -1},
        {"a refused item changes nothing", {{kSword, 0}, {kPotion, 0}}, slots({{K::eTried_MainHand, kSword}}), {}, -1},
    };
    Switches().Set(FO_ENABLETURNEQUIPDRESSUP, 1);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    for (const Case& c : cases) {
        m_pRoom->ClearTried();
        for (const Try& t : c.tries) m_pRoom->DressUp(t.item, nullptr, t.merge, nullptr);
        EXPECT_EQ(m_pRoom->m_adwTried, c.slots) << c.name;
        EXPECT_EQ(m_pRoom->m_vecChangedAttach, c.changed) << c.name;
        EXPECT_EQ(m_pRoom->m_nZoomTarget, c.zoom) << c.name;
        EXPECT_EQ(m_pRoom->m_wUpperMergeID, c.upperMerge) << c.name;
    }
}

TEST_F(FittingRoomTryOnTest, ResultShowAndRidingFlag) {
    ASSERT_NE(m_pRoom, nullptr);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    Hide();
    EXPECT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, nullptr), 1);
    EXPECT_FALSE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->m_adwTried[KOrvanDressUpDlg::eTried_Riding], 1u);
    EXPECT_EQ(m_pRoom->GetRideItemID(), int32_t(kMount));
    EXPECT_FLOAT_EQ(m_pRoom->m_fRideSpeed, 30.0f);
    // An item worn on the body takes the doll off its mount: no mount item,
    // no riding speed.
    EXPECT_EQ(m_pRoom->DressUp(kSword, nullptr, 0, nullptr), 1);
    EXPECT_EQ(m_pRoom->m_adwTried[KOrvanDressUpDlg::eTried_Riding], 0u);
    EXPECT_EQ(m_pRoom->GetRideItemID(), 0);
    EXPECT_FLOAT_EQ(m_pRoom->m_fRideSpeed, 0.0f);
    // The second try comes off, still shown, and answers the take-off.
    Hide();
    EXPECT_EQ(m_pRoom->DressUp(kSword, nullptr, 0, nullptr), 1);
    EXPECT_FALSE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->m_adwTried, Slots{});
    // Every request is recorded, refused ones too.
    EXPECT_EQ(m_pRoom->m_vecTries.size(), 3u);
}

TEST_F(FittingRoomTryOnTest, TheRideActorIsReadyToDrawAtOnce) {
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    // A room with its scene: the doll and the ride actor.
    auto* room = static_cast<KOrvanDressUpDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 300, 400, 2, 1, 1));
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->m_pRideActor, nullptr);
    EXPECT_EQ(room->m_pRideActor->m_bPossessResource, 0);
    EXPECT_EQ(room->DressUp(kMount, nullptr, 0, nullptr), 1);
    // It stands in no level: the try-on rebuilds its animation and holds
    // its resources, so it draws under the doll at once.
    EXPECT_EQ(room->m_pRideActor->m_bPossessResource, 1);
    EXPECT_EQ(room->m_pRideActor->m_bHide, 0);
}

TEST_F(FittingRoomTryOnTest, CareerTwentyHoldsAnOffHandBesideBothHands) {
    ASSERT_NE(m_pRoom, nullptr);
    using K = KOrvanDressUpDlg;
    for (uint16_t career : {uint16_t(0), uint16_t(20)}) {
        m_Main.SetCareer(career);
        m_pRoom->ClearTried();
        m_pRoom->DressUp(kGreatSword, nullptr, 0, nullptr);
        m_pRoom->DressUp(kDagger, nullptr, 0, nullptr);
        Slots expected{};
        expected[K::eTried_OffHand] = kDagger;
        if (career == 20) expected[K::eTried_MainHand] = kGreatSword;
        EXPECT_EQ(m_pRoom->m_adwTried, expected) << career;
    }
}

TEST_F(FittingRoomTryOnTest, BadItemsAreRefusedWithALogLine) {
    ASSERT_NE(m_pRoom, nullptr);
    struct Case {
        uint32_t item;
        const char16_t* line;
    };
    const std::vector<Case> cases = {{0, u"item id 0 refused"}, {999, u"ItemID Error =999"}, {77, u"ItemID Error =77"}};
    for (const Case& c : cases) {
        Hide();
        m_pRoom->ClearTried();
        KLogCapture log;
        EXPECT_EQ(m_pRoom->DressUp(c.item, nullptr, 0, nullptr), 0) << c.item;
        EXPECT_EQ(m_pRoom->CheckDressUp(c.item, 1, nullptr), 0) << c.item;
        EXPECT_EQ(m_pRoom->UnDressUp(c.item), 0) << c.item;
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_TRUE(m_pRoom->IsHidden());
        EXPECT_EQ(m_pRoom->m_adwTried, Slots{});
    }
    // Taking off a class the room has no place for is refused too.
    KLogCapture log;
    EXPECT_EQ(m_pRoom->UnDressUp(kScroll), 0);
    EXPECT_TRUE(log.Contains(u"wClassify(=300) out of range")) << log.Dump();
    EXPECT_EQ(m_pRoom->UnDressUp(kRing), 1);  // no model: nothing to take off
}

TEST_F(FittingRoomTryOnTest, HairFollowsTheTriedHeadGear) {
    ASSERT_NE(m_pRoom, nullptr);
    struct Case {
        const char* name;
        std::vector<uint32_t> tries;
        uint32_t item;  // the item the hair is refreshed with, 0 none
        char16_t form;
    };
    const std::vector<Case> cases = {
        {"no head gear", {}, kHat, u'A'},
        {"plain hat", {kHat}, kHat, u'A'},
        {"cap presses the hair", {kCap}, kCap, u'B'},
        {"cap beside a plain mask", {kMask, kCap}, kCap, u'B'},
        {"hiding wins over pressing", {kCap, kBald}, kBald, 0},
        {"refresh without an item falls", {kCap}, 0, u'A'},
        {"cap taken off again", {kCap, kCap}, kCap, u'A'},
    };
    for (const Case& c : cases) {
        m_pRoom->ClearTried();
        for (uint32_t item : c.tries) m_pRoom->DressUp(item, nullptr, 0, nullptr);
        EXPECT_EQ(m_pRoom->TriedHairForm(c.item), c.form) << c.name;
    }
    struct Name {
        const char16_t* in;
        char16_t form;
        const char16_t* out;
    };
    for (const Name& n : std::vector<Name>{{u"H_HAIR03A", u'B', u"H_HAIR03B"},
                                           {u"H_HAIR03B", u'B', u"H_HAIR03B"},
                                           {u"H_HAIR03B", u'A', u"H_HAIR03A"},
                                           {u"", u'A', u""},
                                           {u"H_HAIR03A", 0, u"H_HAIR03A"}})
        EXPECT_EQ(KOrvanDressUpDlg::HairObjectNameInForm(KBasicString(n.in), n.form).View(), std::u16string_view(n.out));
}

}  // namespace

namespace {

using K = KOrvanDressUpDlg;

TEST_F(FittingRoomTryOnTest, TheTriedCapeWearsTheWornRecordsDyesAndThePlayersFade) {
    // The cape's mesh, named for character type 2.
    ResourceTestEnvironment env;
    env.WritePackage(eResKind_SkeletalMesh, "CEQ", 5000, {{u"MA2", ResourceTestRecord(u"CEQ", u"MA2", 64, u"cape")}});
    // Slots for the room (269) and the character windows (256, 286).
    UI().Layouts({{8, 32, 24, 16, 16, 8, 8, 8, 8, 0}});
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    SITEMATTR& cape = *CItemManager::Instance()->m_arrpItemAttr[kCape];
    cape.vecstrStatMesh1PkName = {KBasicString(u"AEQ.MA2")};
    cape.strStatMeshMaterial1PkName = {KBasicString(u"NONE")};
    m_Main.m_byAlphaLevel = 90;
    auto triedCape = [&]() { return dynamic_cast<KCloakMeshActor*>(m_pRoom->m_Preview.m_pDoll->m_apAttachment[3]); };
    struct Case {
        const char* name;
        bool record;
        uint32_t recordItem;
        int32_t tinted;
    };
    const Case cases[] = {
        {"without a record: untinted", false, kCape, 0},
        {"the record's dyes", true, kCape, 1},
        {"another item's record is not used", true, kHat, 0},
    };
    for (const Case& c : cases) {
        CCompItemData worn;
        worn.m_sHead.SetItemID(c.recordItem);
        worn.SetDyeColor(200, 100, 50);
        ASSERT_EQ(m_pRoom->DressUp(kCape, nullptr, 0, c.record ? &worn : nullptr), 1) << c.name;
        KCloakMeshActor* tried = triedCape();
        ASSERT_NE(tried, nullptr) << c.name;
        EXPECT_EQ(tried->m_bUseSectionColor, c.tinted) << c.name;
        if (c.tinted) {
            EXPECT_EQ(tried->m_SectionColor.a, 255) << c.name;
            EXPECT_EQ(tried->m_SectionColor.r, 200) << c.name;
            EXPECT_EQ(tried->m_SectionColor.g, 100) << c.name;
            EXPECT_EQ(tried->m_SectionColor.b, 50) << c.name;
        }
        ASSERT_NE(tried->m_pSkelMeshActor, nullptr) << c.name;
        EXPECT_EQ(tried->m_pSkelMeshActor->m_byAlphaLevel, 90) << c.name << ": the player's fade";
        // The second try takes it off again.
        ASSERT_EQ(m_pRoom->DressUp(kCape, nullptr, 0, nullptr), 1) << c.name;
        EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_Cape], 0u) << c.name;
        EXPECT_EQ(m_pRoom->m_dwTriedCapeColour, 0u) << c.name;
    }
    // A Ctrl click on the cape's picture in the character window brings the
    // worn cape's record; the same picture elsewhere brings none.
    m_Main.CreateUnfixDBData_NonLogin();
    CCompItemData worn;
    worn.m_sHead.SetItemID(kCape);
    worn.SetDyeColor(7, 8, 9);
    ASSERT_EQ(m_Main.SetDollEquip(12, &worn, 0), 0);
    constexpr uint16_t kOtherDialog = 0x0201;
    for (uint16_t kind : {uint16_t(256), uint16_t(286), kOtherDialog}) {
        ValueScope<uint16_t> nextKind(KTestDialog::s_wNextKind, kind);
        KWindowBase* window = UI().Manager()->CreateKDialog(u"KTestDialog", 400, 0, 100, 100, 2, 0, 1);
        ASSERT_NE(window, nullptr);
        window->AddClientWindow(u"KItemPicture", 0, 0, 32, 32, 0, 1);
        auto* picture = dynamic_cast<KItemPicture*>(window->m_vecChild[0]);
        ASSERT_NE(picture, nullptr);
        picture->m_nIndex = 12;
        ASSERT_TRUE(SDressUpHooks::TryOn(kCape, picture, 0)) << kind;
        KCloakMeshActor* tried = triedCape();
        ASSERT_NE(tried, nullptr) << kind;
        EXPECT_EQ(tried->m_bUseSectionColor, kind == kOtherDialog ? 0 : 1) << kind;
        if (kind != kOtherDialog) EXPECT_EQ(tried->m_SectionColor.b, 9) << kind;
        ASSERT_TRUE(SDressUpHooks::TryOn(kCape, picture, 0)) << kind;  // off again
        window->Destroy();
    }
}

TEST_F(FittingRoomTryOnTest, TheMountSeatsTheDollOnTheRideActor) {
    // A room with its scene: the doll and the ride actor.
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    KSkeletalMeshActor* ride = m_pRoom->m_pRideActor;
    ASSERT_NE(ride, nullptr);
    struct Case {
        const char* name;
        uint32_t useFlag;
        int32_t restrictionArg;
        std::array<uint8_t, 3> dyes;  // of the worn record
        const char16_t* skeleton;
        uint32_t colour;
        int32_t restriction;
    };
    const std::vector<Case> cases = {
        // Character type 2: the names take the type's letter.
        {"named for the type, the item's colour", 0, 0, {0, 0, 0}, u"CRID01.SKEL", 0x1E140AFFu, 1},
        {"race-bound keeps its names", EIUF_Race, 1, {0, 0, 0}, u"ARID01.SKEL", 0x1E140AFFu, 0},
        {"the worn record's dyes", 0, 0, {5, 0, 7}, u"CRID01.SKEL", 0x070005FFu, 1},
    };
    SITEMATTR& mount = *CItemManager::Instance()->m_arrpItemAttr[kMount];
    for (const Case& c : cases) {
        m_pRoom->DisableRiding();
        Hide();
        mount.dwItemUseFlag = c.useFlag;
        mount.byRace = 1;
        mount.pnArgument[5] = c.restrictionArg;
        CCompItemData worn;
        worn.m_sHead.SetItemID(kMount);
        worn.arrbyColor[0] = c.dyes[0];
        worn.arrbyColor[1] = c.dyes[1];
        worn.arrbyColor[2] = c.dyes[2];
        EXPECT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, &worn), 1) << c.name;
        EXPECT_FALSE(m_pRoom->IsHidden()) << c.name;
        EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_Riding], 1u) << c.name;
        EXPECT_EQ(m_pRoom->GetRideItemID(), int32_t(kMount)) << c.name;
        EXPECT_FLOAT_EQ(m_pRoom->m_fRideSpeed, 30.0f) << c.name;
        EXPECT_EQ(m_pRoom->m_bRideRestriction, c.restriction) << c.name;
        EXPECT_EQ(ride->m_bHide, 0) << c.name;
        ASSERT_NE(ride->m_pAnimResName, nullptr) << c.name;
        EXPECT_EQ(ride->m_pAnimResName->GetFullName(), KBasicString(c.skeleton)) << c.name;
        ASSERT_EQ(ride->m_vecpMeshSection.Count(), 1) << c.name;
        ASSERT_EQ(ride->m_vecpMeshSectionColor.Count(), 1) << c.name;
        EXPECT_EQ(ride->m_vecpMeshSectionColor[0]->m_oMeshSectionColor, c.colour) << c.name;
    }
    // Hiding the room dismounts the doll.
    m_pRoom->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pRoom->GetRideItemID(), 0);
    EXPECT_FLOAT_EQ(m_pRoom->m_fRideSpeed, 0.0f);
    EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_Riding], 0u);
    EXPECT_EQ(ride->m_bHide, 1);
    // A mount whose riding skill has fewer than two states is refused with
    // a log line and leaves the doll on foot.
    CSkillManager::Instance()->GetSkillData(700, 1)->vecGiveState.EraseAt(1);
    KLogCapture log;
    EXPECT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(log.Contains(u"mount 60 has no riding skill")) << log.Dump();
    EXPECT_TRUE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->GetRideItemID(), 0);
}

// The player's look change (update types 30 and 40) takes the doll off its
// tried mount before it copies the new look: the reload keeps the seat,
// so without the dismount the new doll would still sit on the mount.
TEST_F(FittingRoomTryOnTest, ALookChangeTakesTheDollOffItsMount) {
    // Layouts with room for the room (269), the record and the talk windows.
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    KSkeletalMeshActor* ride = m_pRoom->m_pRideActor;
    ASSERT_NE(ride, nullptr);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    auto* modify = Singletons().Fresh<CModifyManager>();
    // The refresh runs while the record and NPC talk windows exist.
    ASSERT_NE(UI().Dialog(CModifyManager::kRecordDlg, 0, 0, 50, 50, 2), nullptr);
    ASSERT_NE(UI().Dialog(CModifyManager::kNPCTalkDlg, 0, 0, 50, 50, 2), nullptr);
    ASSERT_EQ(UI().Manager()->GetDialog(K::kKind), m_pRoom);
    m_Main.m_bMainPlayer = 1;
    for (int32_t updateType : {30, 40}) {
        SCOPED_TRACE(updateType);
        Hide();
        ASSERT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, nullptr), 1);
        ASSERT_EQ(m_pRoom->m_adwTried[K::eTried_Riding], 1u);
        ASSERT_EQ(ride->m_bHide, 0);
        modify->RecvAllUpdateMessage(&m_Main, updateType);
        EXPECT_EQ(m_pRoom->m_bReloadDoll, 0) << "the look was copied again";
        EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_Riding], 0u);
        EXPECT_EQ(m_pRoom->GetRideItemID(), 0);
        EXPECT_FLOAT_EQ(m_pRoom->m_fRideSpeed, 0.0f);
        EXPECT_EQ(ride->m_bHide, 1);
    }
}

TEST_F(FittingRoomTryOnTest, TheRidingCameraStandsAtThePlayersRidingPoint) {
    auto* attrs = Singletons().Fresh<CPlayerAttrManager>();
    SPCAttrData look;
    look.m_aRideCamera[0] = SRideCameraPos{-40.0f, 2.0f, 12.0f};
    look.m_aRideCamera[2] = SRideCameraPos{-55.0f, 3.0f, 18.0f};
    look.m_aRideCamera[12] = SRideCameraPos{-70.0f, 1.0f, 25.0f};
    ASSERT_EQ(attrs->SetSkelMeshData(2, look), 0);
    SITEMATTR& mount = *CItemManager::Instance()->m_arrpItemAttr[kMount];
    const SITEMATTR& sword = *CItemManager::Instance()->m_arrpItemAttr[kSword];
    struct Case {
        const char* name;
        const SITEMATTR* item;
        int32_t cameraArg;
        int32_t gmCamera;
        bool moved;
        KVector3 eye;
    };
    const KVector3 before{1.0f, 2.0f, 3.0f};
    const std::vector<Case> cases = {
        {"point 2", &mount, 2, 0, true, {-55.0f, -1.5f, 22.0f}},
        {"point 0", &mount, 0, 0, true, {-40.0f, -1.5f, 16.0f}},
        {"point 12", &mount, 12, 0, true, {-70.0f, -1.5f, 29.0f}},
        {"point 13 is out of range", &mount, 13, 0, false, before},
        {"a negative point", &mount, -1, 0, false, before},
        {"the game-master camera", &mount, 2, 1, false, before},
        {"not a mount", &sword, 2, 0, false, before},
        {"no item", nullptr, 2, 0, false, before},
    };
    for (const Case& c : cases) {
        mount.pnArgument[6] = c.cameraArg;
        KVector3 eye = before;
        EXPECT_EQ(K::RidingCameraEye(&m_Main, c.item, c.gmCamera, eye), c.moved) << c.name;
        EXPECT_FLOAT_EQ(eye.x, c.eye.x) << c.name;
        EXPECT_FLOAT_EQ(eye.y, c.eye.y) << c.name;
        EXPECT_FLOAT_EQ(eye.z, c.eye.z) << c.name;
    }
    // In the room, riding moves the eye each render; on foot it follows
    // the body camera again.
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    mount.pnArgument[6] = 2;
    ASSERT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, nullptr), 1);
    m_pRoom->DynamicZoomInOut();
    EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, -55.0f);
    EXPECT_FLOAT_EQ(m_pRoom->m_vEye.z, 22.0f);
    KOrvansInputMapper::s_bCSCameraMode = 1;
    m_pRoom->m_vEye = before;
    m_pRoom->DynamicZoomInOut();
    EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, before.x);
    KOrvansInputMapper::s_bCSCameraMode = 0;
    m_pRoom->DisableRiding();
    m_pRoom->DynamicZoomInOut();
    EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, m_pRoom->m_fBodyEyeX);
}

TEST_F(FittingRoomTryOnTest, GlowsGrowthAndTransformationsWithoutTheirRowsAreSkipped) {
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(m_pRoom->m_Preview.m_pDoll, nullptr);
    // No effect row: the armour glow is not made, with a log line.
    {
        KLogCapture log;
        KEmitterActor* glows[5] = {};
        EXPECT_EQ(KPlayerBase::SpawnDollDefenseEmitter(m_pRoom->m_Preview.m_pDoll, 2, 4, kCoat, 104, glows), 0);
        EXPECT_TRUE(log.Contains(u"no effect row of item 40")) << log.Dump();
        for (KEmitterActor* glow : glows) EXPECT_EQ(glow, nullptr);
        struct Case {
            uint32_t item;
            uint16_t merge;
        };
        // Merge levels under 4 and unknown items make none, silently.
        for (const Case& c : std::vector<Case>{{kCoat, 103}, {kCoat, 0}, {kCoat, 200}, {99, 104}, {0, 104}})
            EXPECT_EQ(KPlayerBase::SpawnDollDefenseEmitter(m_pRoom->m_Preview.m_pDoll, 2, 4, c.item, c.merge, glows), 0)
                << c.item << " " << c.merge;
    }
    // A record without a growing-weapon block (or none) brings no glow.
    CCompItemData plain;
    plain.m_sHead.SetItemID(kSword);
    EXPECT_EQ(K::GrowEffectOf(nullptr).pRow, nullptr);
    EXPECT_EQ(K::GrowEffectOf(&plain).pRow, nullptr);
    EXPECT_EQ(K::SpawnGrowEffect(nullptr, K::STriedGrow{}), 0);
    // A transformation item without its transformation row: the slot is
    // tried (the doll keeps its look) with a log line.
    Switches().Set(FO_ENABLETURNEQUIPDRESSUP, 0);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    EXPECT_EQ(K::TurnOfItem(kTurn, 1, 0), nullptr);
    EXPECT_EQ(K::TurnOfItem(0, 1, 0), nullptr);
}

// The grow-glow table for every record: one row from level 10 on, the
// emitter "GLOW.B".
SGrowWeaponTurn s_GlowRow;
using GlowTableScope = ValueScope<decltype(SCharacterItemHooks::s_pfnGetUpgrateInfo)>;
GlowTableScope GlowTable() {
    s_GlowRow = SGrowWeaponTurn{};
    s_GlowRow.nLowestLevel = 10;
    return GlowTableScope(SCharacterItemHooks::s_pfnGetUpgrateInfo,
                          [](const CCompItemData* item, const SGrowWeaponTurn*& out, KBasicString& name) -> int32_t {
                              out = item ? &s_GlowRow : nullptr;
                              name = KBasicString(item ? u"GLOW.B" : u"");
                              return item ? 0 : -1;
                          });
}

// The grow glow of a worn record comes with the glow row's emitter name from
// the row's lowest level on; below it, or without a grow block, none.
TEST_F(FittingRoomTryOnTest, TheGrowGlowShowsFromTheRowsLowestLevelOn) {
    const GlowTableScope table = GlowTable();
    struct Case {
        const char* name;
        bool growing;
        uint8_t level;
        bool glows;
        bool aboveLowest = false;  // the gender-change doll's off-hand
    };
    const Case cases[] = {
        {"below the lowest level", true, 9, false},
        {"at the lowest level", true, 10, true},
        {"above it", true, 25, true},
        {"no grow block", false, 25, false},
        {"off-hand below the lowest level", true, 9, false, true},
        {"off-hand at the lowest level", true, 10, false, true},
        {"off-hand above it", true, 11, true, true},
        {"off-hand without a grow block", false, 25, false, true},
    };
    for (const Case& c : cases) {
        CCompItemData worn;
        worn.m_sHead.SetItemID(kSword);
        if (c.growing) {
            worn.pGrowWeapon = new SGROWWEAPONDATA;  // the record's own
            worn.pGrowWeapon->byLev = c.level;
        }
        const K::STriedGrow grow = K::GrowEffectOf(&worn, c.aboveLowest);
        EXPECT_EQ(grow.pRow, c.glows ? &s_GlowRow : nullptr) << c.name;
        EXPECT_EQ(grow.unItemID, c.glows ? uint32_t(kSword) : 0u) << c.name;
        EXPECT_EQ(grow.strEmitter, KBasicString(c.glows ? u"GLOW.B" : u"")) << c.name;
    }
}

// Ctrl+click on an item's icon slot tries it on with the backpack record at
// the slot's index (its backpack position), not at its source index (the
// item's merge id): the record brings the sword's grow glow.
TEST_F(FittingRoomTryOnTest, AnIconSlotTriesItsItemOnWithTheBackpackRecordAtItsIndex) {
    UI().Layouts({{8, 32, 24, 16, 16, 8, 8, 8, 8, 0}});  // slots for the room (269) and the bar (527)
    m_pRoom = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    const GlowTableScope table = GlowTable();
    m_Main.CreateUnfixDBData_NonLogin();
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->SetMaxArea(100);
    ASSERT_EQ(pack->PutItem(3, kSword, 1), 0);
    CCompItemData* sword = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(3, sword), 0);
    sword->pGrowWeapon = new SGROWWEAPONDATA;  // the record's own
    sword->pGrowWeapon->byLev = 25;
    CInputManager* input = Singletons().Fresh<CInputManager>();
    KDialogBase* bar = UI().Dialog(0x20F, 0, 0, 200, 40, 2);
    auto* slot = static_cast<KAcceleratePicture*>(bar->AddClientWindow(u"KAcceleratePicture", 0, 0, 32, 32, 0, 1));
    ASSERT_NE(slot, nullptr);
    slot->m_nDialogKind = 527;
    slot->SetInitData(1, kSword, 0, 3, KBasicString(u"ICON.SWORD"));
    input->m_byInputState = 0x20;  // Ctrl
    slot->OnLButtonUp({0, 0}, {5, 5});
    ASSERT_EQ(m_pRoom->m_vecTries.size(), 1u);
    EXPECT_EQ(m_pRoom->m_adwTried[KOrvanDressUpDlg::eTried_MainHand], kSword);
    EXPECT_EQ(m_pRoom->m_aTriedGrow[0].pRow, &s_GlowRow);
    input->m_byInputState = 0;
}

}  // namespace

namespace {

TEST_F(FittingRoomTryOnTest, TheMountWearsItsColourOnItsSectionAndFollowsTheDoll) {
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    Switches().Set(FO_ENABLERIDEDRESSUP, 1);
    KSkeletalMeshActor* ride = m_pRoom->m_pRideActor;
    KSkeletalMeshActor* doll = m_pRoom->m_Preview.m_pDoll;
    ASSERT_NE(ride, nullptr);
    ASSERT_NE(doll, nullptr);
    SITEMATTR& mount = *CItemManager::Instance()->m_arrpItemAttr[kMount];
    struct Case {
        const char* name;
        std::array<int32_t, 3> arguments;  // 2-4 of the item
        bool record;
        std::array<uint8_t, 3> dyes;  // of the worn record
        uint32_t colour;              // alpha in the lowest byte, then red, green, blue
    };
    const std::vector<Case> cases = {
        {"no record: the item's colour", {10, 20, 30}, false, {0, 0, 0}, 0x1E140AFFu},
        {"a record without dyes: the item's colour", {10, 20, 30}, true, {0, 0, 0}, 0x1E140AFFu},
        {"one dye set: the record's colour", {10, 20, 30}, true, {0, 9, 0}, 0x000900FFu},
        {"three dyes", {10, 20, 30}, true, {1, 2, 3}, 0x030201FFu},
        {"white dyes", {10, 20, 30}, true, {255, 255, 255}, 0xFFFFFFFFu},
        {"an item without colour is black", {0, 0, 0}, false, {0, 0, 0}, 0x000000FFu},
        {"arguments above a byte keep their low byte", {266, 276, 286}, false, {0, 0, 0}, 0x1E140AFFu},
    };
    for (const Case& c : cases) {
        m_pRoom->DisableRiding();
        Hide();
        mount.dwItemUseFlag = 0;
        for (int i = 0; i < 3; ++i) mount.pnArgument[size_t(2 + i)] = c.arguments[size_t(i)];
        CCompItemData worn;
        worn.m_sHead.SetItemID(kMount);
        for (int i = 0; i < 3; ++i) worn.arrbyColor[i] = c.dyes[size_t(i)];
        const CCompItemData* given = c.record ? &worn : nullptr;
        EXPECT_EQ(K::MountColour(mount, given), c.colour) << c.name;
        ASSERT_EQ(m_pRoom->DressUp(kMount, nullptr, 0, given), 1) << c.name;
        // The one section colour of the mount's one section, switched on;
        // no blend colour over it.
        ASSERT_EQ(ride->m_vecpMeshSection.Count(), 1) << c.name;
        ASSERT_EQ(ride->m_vecpMeshSectionColor.Count(), 1) << c.name;
        EXPECT_EQ(ride->m_vecpMeshSectionColor[0]->m_bEnableMeshSectionColor, 1) << c.name;
        EXPECT_EQ(ride->m_vecpMeshSectionColor[0]->m_oMeshSectionColor, c.colour) << c.name;
        EXPECT_EQ(ride->m_bEnableBlendColor, 0) << c.name;
    }

    // Before it is drawn the mount takes the doll's scale, frame and key
    // frame and the player's alpha level.
    struct Draw {
        const char* name;
        KVector3 dollScale;
        uint8_t alpha;
        float keyFrame;
    };
    for (const Draw& d : std::vector<Draw>{{"the doll's own scale", {1.0f, 1.0f, 1.0f}, 255, 0.0f},
                                           {"a larger doll, half seen", {1.5f, 1.5f, 1.5f}, 128, 7.5f},
                                           {"a fading player", {0.8f, 0.8f, 0.9f}, 0, 12.25f}}) {
        doll->SetScale(d.dollScale);
        doll->m_fCurKeyFrame = d.keyFrame;
        doll->m_Pos = KVector3{1.0f, 2.0f, 3.0f};
        doll->m_Rot = KRotation{0, 0, 4096};
        K::DressRideForDraw(*ride, *doll, d.alpha);
        EXPECT_TRUE(ride->m_vScaleSize == d.dollScale) << d.name;
        EXPECT_EQ(ride->m_byAlphaLevel, d.alpha) << d.name;
        EXPECT_FLOAT_EQ(ride->m_fCurKeyFrame, d.keyFrame) << d.name;
        EXPECT_FLOAT_EQ(ride->m_Pos.x, 1.0f) << d.name;
        EXPECT_TRUE(ride->m_Rot == doll->m_Rot) << d.name;
        EXPECT_EQ(ride->m_vecpMeshSectionColor[0]->m_oMeshSectionColor, 0x1E140AFFu) << d.name;
    }
    // The room's render does it while the doll rides, not on foot.
    m_Main.m_byAlphaLevel = 99;
    doll->m_fCurKeyFrame = 3.0f;
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(ride->m_byAlphaLevel, 99);
    EXPECT_FLOAT_EQ(ride->m_fCurKeyFrame, 3.0f);
    m_pRoom->DisableRiding();
    doll->m_fCurKeyFrame = 5.0f;
    m_pRoom->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_FLOAT_EQ(ride->m_fCurKeyFrame, 3.0f);
}

}  // namespace

namespace {

// The calls of the doll's merge-effect hook: (item, merge id).
struct SMergeCall {
    uint32_t item;
    uint16_t merge;
    bool operator==(const SMergeCall&) const = default;
};
std::vector<SMergeCall> s_MergeCalls;

// A tried off-hand with a merge id wears its merge effect, a shield as a
// dagger does, on the try and again when the doll is refreshed.
TEST_F(FittingRoomTryOnTest, ATriedOffHandWearsItsMergeEffectWhateverItsKind) {
    m_pRoom = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(m_pRoom->m_Preview.m_pDoll, nullptr);
    ValueScope<decltype(SCharacterPawnHooks::s_pfnSpawnDollWeaponEffect)> hook(
        SCharacterPawnHooks::s_pfnSpawnDollWeaponEffect, [](KActor*, uint32_t item, uint16_t merge) -> int {
            s_MergeCalls.push_back({item, merge});
            return 1;
        });
    struct Case {
        const char* name;
        uint32_t item;
        uint16_t merge;
        std::vector<SMergeCall> calls;
    } const cases[] = {
        {"shield with a merge id", kShield, 104, {{kShield, 104}}},
        {"dagger with a merge id", kDagger, 7, {{kDagger, 7}}},
        {"shield without one", kShield, 0, {}},
    };
    for (const Case& c : cases) {
        m_pRoom->ClearTried();
        s_MergeCalls.clear();
        EXPECT_EQ(m_pRoom->DressUp(c.item, nullptr, c.merge, nullptr), 1) << c.name;
        EXPECT_EQ(s_MergeCalls, c.calls) << c.name;
        s_MergeCalls.clear();
        m_pRoom->UpdatePlayerDoll();
        EXPECT_EQ(s_MergeCalls, c.calls) << c.name << " (refresh)";
    }
    s_MergeCalls.clear();
}

}  // namespace

namespace {

// Head gear tried in the first place (classes 100, 103, 105) shows the
// emitter its mesh names; the other places (101, 104 and 102) show none.
// Every tried piece is drawn by the doll, never by a scene map.
TEST_F(FittingRoomTryOnTest, OnlyFirstPlaceHeadGearShowsItsMeshEmitter) {
    ResourceTestEnvironment env;
    InstallEmitterMeshReader(env.Manager());
    // The head gear's mesh named for character type 2, with its emitter.
    env.WritePackage(eResKind_StaticMesh, "CHT", 5000, {{u"H1", ResourceTestRecord(u"CHT", u"H1", 64, u"FX.GEAR")}});
    RecordingEmitterSpawn spawns;
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    for (uint32_t id : {kHat, kMask, kVeil, kHelm, kHood}) {
        SITEMATTR& row = *CItemManager::Instance()->m_arrpItemAttr[id];
        row.vecstrStatMesh1PkName = {KBasicString(u"AHT.H1")};
        row.strStatMeshMaterial1PkName = {KBasicString(u"NONE")};
    }
    struct Case {
        uint32_t item;
        int32_t slot;
        int32_t emitters;
    };
    const Case cases[] = {{kHat, 0, 1}, {kHelm, 0, 1}, {kMask, 1, 0}, {kHood, 1, 0}, {kVeil, 2, 0}};
    for (const Case& c : cases) {
        m_pRoom->ClearTried();
        ASSERT_EQ(m_pRoom->DressUp(c.item, nullptr, 0, nullptr), 1) << c.item;
        auto* gear = dynamic_cast<KMeshActor*>(m_pRoom->m_Preview.m_pDoll->m_apAttachment[c.slot]);
        ASSERT_NE(gear, nullptr) << c.item;
        EXPECT_EQ(gear->m_vecpAttachEmitter.Count(), c.emitters) << c.item;
        if (c.emitters) EXPECT_EQ(gear->m_vecpAttachEmitter[0]->m_pEmitter, spawns.Spawns().back().emitter) << c.item;
        EXPECT_EQ(gear->m_bSceneVisible, 0) << c.item;
    }
}

// After each try the doll's section effects are made again from its
// sections: the ones of sections a try replaced do not stay.
TEST_F(FittingRoomTryOnTest, EachTryMakesTheSectionEffectsAgain) {
    m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    ASSERT_NE(m_pRoom, nullptr);
    KSkeletalMeshActor* doll = m_pRoom->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    ASSERT_EQ(m_pRoom->DressUp(kSword, nullptr, 0, nullptr), 1);  // the doll is loaded
    for (uint32_t item : {kCoat, kBoots, kHat, kCoat}) {
        // An effect of the doll's section as it stood (no section of the
        // doll carries one now).
        doll->m_vecSectionEffect.PushBack(SEmitterInfo());
        doll->m_vecSectionEffectBone.PushBack(0);
        ASSERT_EQ(m_pRoom->DressUp(item, nullptr, 0, nullptr), 1) << item;
        EXPECT_EQ(doll->m_vecSectionEffect.Count(), 0) << item;
        EXPECT_EQ(doll->m_vecSectionEffectBone.Count(), 0) << item;
    }
}

// Body armour comes off to the bare body of the player's look record;
// without that record the take-off answers 0 and the piece stays on.
TEST_F(FittingRoomTryOnTest, BodyArmourStaysOnWithoutTheLookRecord) {
    struct Case {
        const char* name;
        uint32_t item;
        K::ETriedSlot slot;
        bool record;
        int32_t answer;
    };
    const Case cases[] = {
        {"coat with the record", kCoat, K::eTried_Upper, true, 1},
        {"boots with the record", kBoots, K::eTried_Lower, true, 1},
        {"coat without", kCoat, K::eTried_Upper, false, 0},
        {"boots without", kBoots, K::eTried_Lower, false, 0},
    };
    for (const Case& c : cases) {
        auto* attrs = Singletons().Fresh<CPlayerAttrManager>();
        if (c.record) ASSERT_EQ(attrs->SetSkelMeshData(2, SPCAttrData{}), 0);
        m_pRoom->ClearTried();
        ASSERT_EQ(m_pRoom->DressUp(c.item, nullptr, 0, nullptr), 1) << c.name;
        EXPECT_EQ(m_pRoom->UnDressUp(c.item), c.answer) << c.name;
        EXPECT_EQ(m_pRoom->m_adwTried[c.slot], c.answer ? 0u : c.item) << c.name;
        // A second try asks the same take-off and answers with it.
        if (!c.answer) EXPECT_EQ(m_pRoom->DressUp(c.item, nullptr, 0, nullptr), 0) << c.name;
    }
}

}  // namespace
