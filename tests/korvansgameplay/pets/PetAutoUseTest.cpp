// The pets' automatic item use: the settings panel's passes on an injected
// clock (every 1.3 s, once per change of a value, forced every sixth pass),
// the other pets' 82/37 requests (one per kind and pass, an index past a
// byte not sent), the state sums, the refused drop targets and drops, the
// second pet-bot window's saved settings in "Interface.ini" across hide,
// show and a pet exchange, and the MP supplement window's pictures, uses,
// drops and fuse reports.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "TipDumpTestSupport.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/PetAttrInfo.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/RentManager.h"
#include "options/KInterfaceConfig.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/KOrvanPetSupplementMpDlg.h"
#include "pets/KPetAutoSetWin.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "pets/PlayerPetState.h"
#include "skills/StateManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KSlider.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "pawn/KStateBase.h"
#include "world/NPCManager.h"

namespace pet_auto_use_test {

// The main message type of everything the tests dispatch and look for here. The second number in
// pairs such as 82/36 or 82/37 is the command under it, the one handed to Dispatch and
// PetRequests.
constexpr uint8_t kPet = 82;
constexpr uint64_t kMainId = 0x64;
// A pet id names the pet's record, its settings section and the pet in a request. A pawn id names
// the actor that stands for the pet, so the two must not be mixed up.
constexpr uint64_t kPetA = 0x501, kPetB = 0x502;
// Pawn ids fill both 32-bit halves, and the bridge takes them as two words: kPawnA is low 0x72 and
// high 0x30000000. The player's id 0x64 fits the low word alone.
constexpr uint64_t kPawnA = 0x3000000000000072ull, kPawnB = 0x3000000000000073ull;
constexpr uint16_t kKind = 54;
// The payload checks spell these ids out byte by byte, lowest byte first: 108030 is 0x0001A5FE and
// goes out as FE A5 01 00, 108031 starts with FF instead. Changing an id here means changing those
// byte lists too.
constexpr uint32_t kHpPot = 108030, kMpPot = 108031, kFood = 108032, kHighHpPot = 108033;
// Both have the class that fits their icon and the lowest level, so when a dock answers 0 for them
// the reason is the id itself.
constexpr uint32_t kRefusedHp = 108021, kRefusedMp = 108024;
constexpr int32_t kHpSlot = 78, kMpSlot = 79, kFoodSlot = 80;

// Level 7 is what the level checks measure against: potions of level 1 pass and the level 50 one
// does not. The HP and MP given here only fill the message, as PetsOut overwrites them once the
// pets are out.
SPetBlock Block(uint64_t id, uint8_t state) {
    SPetBlock b;
    b.qwPetID = id;
    b.wKindID = kKind;
    b.byState = state;
    b.byLevel = 7;
    b.nCurHP = 300;
    b.nCurMP = 200;
    b.byNameLen = 3;
    b.szName[0] = u'R';
    b.szName[1] = u'e';
    b.szName[2] = u'x';
    for (float& f : b.afAttr) f = 1.0f;
    return b;
}

// A typical test calls PetsOut for full pets, sets an item and its percent with SetItem, lowers a
// current value, clears the sent messages, runs Passes and then reads BackpackUses for the pet on
// duty or PetRequests for the others. Clearing comes last before the passes, so that only their
// messages are counted.
class PetAutoUseTest : public GameTestFixture {
protected:
    void SetUp() override {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KOrvansController::s_pBridge = &Bridge();
        Switches().Set(FO_ENABLEPETSYS, 1);
        Switches().Set(FO_ENABLEPETHPMPFOODTIP, 1);
        m_pMain = std::make_unique<KPlayerBase>();
        m_pMain->m_bDestroyed = 0;
        m_pMain->m_bMainPlayer = 1;
        m_pMain->m_nObjectID = int64_t(kMainId);
        m_pMain->InitItem();
        // The player is built and given its items before it becomes the main player. Each
        // ValueScope holds a static for the length of one test, and TearDown drops this one before
        // the player object itself goes.
        m_pMainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain.get());
        m_pListScope = std::make_unique<ValueScope<const IPetAttrList*>>(SPetAttrLists::s_pCurrent, nullptr);
        // The pass counter is static and would carry over from test to test. It starts at 0 here
        // because the first test counts on the forced look falling on exactly its sixth pass.
        m_pPassScope = std::make_unique<ValueScope<uint8_t>>(KPetAutoSetWin::s_byPassCounter, uint8_t(0));
        m_pSupplyPassScope = std::make_unique<ValueScope<uint8_t>>(KOrvanPetSupplementMpDlg::s_byPassCounter, uint8_t(0));
        Bridge().BindKActor(uint32_t(kMainId), 0, m_pMain.get());
        // The record list is indexed by kind, so it is filled with null entries up to index 54
        // before the pets' record is put there.
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        while (npcs->m_vecNPCData.Count() <= kKind) npcs->m_vecNPCData.PushBack(nullptr);
        auto* record = new SNPCData;
        record->wNpcID = kKind;
        npcs->m_vecNPCData[kKind] = record;
        Singletons().Fresh<CPetManager>();
        Singletons().Fresh<CRentManager>();
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        m_pInput = Singletons().Fresh<CInputManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // The table is indexed by item id, so it must reach past 108033, the highest id used. Ids
        // inside it without an entry, such as 99999, stay null and serve as unknown items.
        m_pItems->m_arrpItemAttr.resize(108100);
        Item(kHpPot, KPetAutoSetWin::kClassHp, 1);
        Item(kMpPot, KPetAutoSetWin::kClassMp, 1);
        // The food's level 90 is far above the pets' 7, and the tests still expect it to be
        // dropped, saved and used: the level limit they check holds for potions, not for food.
        Item(kFood, KPetAutoSetWin::kClassFood, 90);
        Item(kHighHpPot, KPetAutoSetWin::kClassHp, 50);
        Item(kRefusedHp, KPetAutoSetWin::kClassHp, 1);
        Item(kRefusedMp, KPetAutoSetWin::kClassMp, 1);
        m_pMain->GetItemAreaMain()->PutItem(kHpSlot, kHpPot, 5);
        m_pMain->GetItemAreaMain()->PutItem(kMpSlot, kMpPot, 5);
        m_pMain->GetItemAreaMain()->PutItem(kFoodSlot, kFood, 5);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
        // Pawn lookup goes through the main player, so it follows the pawn ids that Command sends.
        // The dynamic_cast gives null when there is no such actor or when it is no KPet.
        m_pFindScope = std::make_unique<ValueScope<CPetManager::FindPetPawn>>(CPetManager::s_pfnFindPetPawn, [](uint64_t petId) {
            return dynamic_cast<KPet*>(KPlayerBase::s_pMainPlayer->GetOnDutyPetActor(petId));
        });
        m_pBot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 300, 80, 2, 0, 1));
        m_pBot2 = static_cast<KOrvanPetBotDlg2*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg2", 0, 100, 200, 60, 2, 0, 1));
        ASSERT_NE(m_pBot, nullptr);
        ASSERT_NE(m_pBot2, nullptr);
        // The order of the children matters, as they carry no names: the fifth of these nine is a
        // plain window among buttons, and the settings panel follows them as child 9, counted from
        // 0.
        for (int32_t i = 0; i < 9; ++i) m_pBot2->AddClientWindow(i == 4 ? u"KWindowBase" : u"KButton", 4, 4, 20, 20, 0, 1);
        m_pWin = static_cast<KPetAutoSetWin*>(m_pBot2->AddClientWindow(u"KPetAutoSetWin", 0, 60, 128, 60, 0, 1));
        ASSERT_NE(m_pWin, nullptr);
        for (int32_t i = 0; i < 3; ++i) m_pBot2->AddClientWindow(u"KWindowBase", 4, 4, 20, 20, 0, 1);
        // The panel: two backgrounds, three bars, three icons, three hints.
        m_pWin->AddClientWindow(u"KSimplePicture", 0, 0, 128, 60, 0, 1);
        m_pWin->AddClientWindow(u"KSimplePicture", 0, 0, 169, 60, 0, 1);
        for (int32_t i = 0; i < 3; ++i) m_pWin->AddClientWindow(u"KSlider", 30, 4 + 18 * i, 140, 16, 0, 1);
        // The icons are 16 high and 18 apart, so two pixels lie between neighbours and a cursor
        // set by CursorOn touches only the icon it was aimed at.
        for (int32_t i = 0; i < 3; ++i) m_pWin->AddClientWindow(u"KAcceleratePicture", 4, 4 + 18 * i, 16, 16, 0, 1);
        for (int32_t i = 0; i < 3; ++i) m_pWin->AddClientWindow(u"KWindowBase", 4, 4 + 18 * i, 16, 16, 0, 1);
        // The panel has all eleven children and its own InitWindow behind it before the dialog's
        // InitWindow runs, so the dialog never starts on a half-built panel.
        m_pWin->InitWindow();
        m_pBot2->InitWindow();
        // Both windows start hidden, so the visibility check in PetsOut shows that the command
        // message opened the second one.
        m_pBot->ShowWindow(eShow_Hide, 0);
        m_pBot2->ShowWindow(eShow_Hide, 0);
    }
    // Pawns go first, then the player's binding and the bridge, then the scopes, and the player
    // object last, so no static or binding still points at an object that has been deleted.
    void TearDown() override {
        for (KPet* pet : m_vecPawns) {
            // A pawn holds plain pointers to states that m_vecStates owns, so its list is emptied
            // before the pawn is deleted.
            pet->m_vecpSkillState.Resize(0);
            Bridge().UnBind(uint32_t(pet->m_nObjectID), uint32_t(uint64_t(pet->m_nObjectID) >> 32));
            pet->m_bDestroyed = 1;
            delete pet;
        }
        Bridge().UnBind(uint32_t(kMainId), 0);
        KOrvansController::s_pBridge = nullptr;
        m_pFindScope.reset();
        m_pMainScope.reset();
        m_pListScope.reset();
        m_pMain->m_bDestroyed = 1;
        m_pMain.reset();
    }
    // The class decides which icon takes the item and the level is compared with the pet's. The
    // other fields are the same for every item, so a difference in outcome comes from id, class or
    // level.
    void Item(uint32_t id, uint16_t classify, uint8_t level) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = classify;
        attr->byFunction = 8;
        attr->byMaxStack = 10;
        attr->byMinLev = level;
        attr->pbCareer.fill(1);
        attr->strItemName = KBasicString(u"Potion");
        attr->strIconName = KBasicString(u"ICON.POTION");
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    // The pawn is bound under both halves of its id. The fixture keeps it in m_vecPawns and
    // deletes it in TearDown, so a test must not delete it. The order of creation counts: index 0
    // is pet A's pawn, index 1 pet B's.
    KPet* Pawn(uint64_t id) {
        auto* pet = new KPet;
        pet->m_nObjectID = int64_t(id);
        pet->m_bDestroyed = 0;
        pet->InitProperties();
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), pet);
        m_vecPawns.push_back(pet);
        return pet;
    }
    void Put(CMessageWriter& w, const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) w.WriteU8(b);
    }
    // Pets A (state 0) and B (state stateB) out, the commanded one by index.
    void PetsOut(uint8_t stateB = 3) {
        // The pet list (82/3) is eight bytes of zeros, a count byte, three bytes of zeros and then
        // one block per pet. The index that Command sends counts in this order, so 0 is pet A.
        CMessageWriter all;
        Put(all, std::vector<uint8_t>(8, 0));
        all.WriteU8(2);
        all.WriteZeros(3);
        Put(all, Block(kPetA, 0).Bytes());
        Put(all, Block(kPetB, stateB).Bytes());
        ASSERT_EQ(Dispatch(kPet, 3, all), 0);
        // Both pawns are bound before the command that names their ids, so the ids can be resolved
        // as soon as the message is handled.
        Pawn(kPawnA);
        Pawn(kPawnB);
        Command(0);
        ASSERT_TRUE(m_pBot2->IsVisible());
        for (uint64_t id : {kPetA, kPetB}) {
            SPetAttrInfo* pet = m_pMain->GetPetAttrInfo(id);
            // Values 8 and 9 are the maximum HP and MP. They are set after the messages, which
            // bring values of their own. With 1000, 100 and 10000 both pets start full, so nothing
            // is used until a test lowers a value, and 40% of the HP is simply 400.
            pet->afAttrValue[8] = 1000.0f;
            pet->afAttrValue[9] = 100.0f;
            pet->nCurHP = 1000;
            pet->nCurMP = 100;
            pet->wHunger = 10000;
        }
    }
    // 82/36: both pets out, the one at index on duty.
    void Command(uint8_t index) {
        // The body is the index, the number of pets, two bytes of zeros and then a pet id and a
        // pawn id for each pet, 36 bytes in all.
        CMessageWriter command;
        command.WriteU8(index);
        command.WriteU8(2);
        command.WriteZeros(2);
        for (auto [pet, pawn] : {std::pair{kPetA, kPawnA}, std::pair{kPetB, kPawnB}}) {
            command.WriteU64(pet);
            command.WriteU64(pawn);
        }
        ASSERT_EQ(Dispatch(kPet, 36, command), 0);
    }
    SPetAttrInfo& Pet(uint64_t id) { return *m_pMain->GetPetAttrInfo(id); }
    // The backpack uses (46/8) sent since the last clear, by slot.
    std::vector<int32_t> BackpackUses() {
        // The slot is the second payload byte, so shorter messages are skipped instead of being
        // read past their end. The slots come back in the order sent, and two uses of one slot
        // count twice.
        std::vector<int32_t> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == eMainFuncType_Backpack && m.byCmdType == 8 && m.payload.size() > 1) out.push_back(m.payload[1]);
        return out;
    }
    std::vector<SSentGameMessage> PetRequests(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == kPet && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // Sets what a player would set by dropping an item and moving its bar. The percent runs from 0
    // to 100, while Threshold gives the same setting as a fraction: 40 here reads back as 0.40.
    // The picture is updated last, from the item just stored.
    void SetItem(int32_t kind, uint32_t itemId, int32_t percent) {
        m_pWin->Item(kind) = SPetItemSlot{0, itemId};
        m_pWin->Bar(kind)->SetPercent(percent);
        m_pWin->UpdatePicItem(kind);
    }
    // Ticks the panel in steps of 0.65 s: a pass every second step.
    void Passes(int32_t n) {
        // The count holds only if no time is left over from earlier ticks. A test that ticks by
        // hand, such as 1.2 s and then 0.1 s, must end on a full 1.3 s before it calls this.
        for (int32_t i = 0; i < 2 * n; ++i) m_pWin->TickWindow(nullptr, 0.65);
    }
    void CursorOn(KWindowBase* w) {
        const KPoint at = w->GetWindowPos();
        // Two pixels inside the corner, so the hit test does not hang on how an edge is counted.
        m_pInput->m_ptCursor.x = float(at.x + 2);
        m_pInput->m_ptCursor.y = float(at.y + 2);
    }
    // Type 0 with source kind 1 is what the windows accept as a backpack item. The slot is
    // whatever the caller names and need not hold the item; the drop test passes the HP slot for
    // all its items.
    static SDragData BackpackDrag(uint32_t itemId, uint16_t slot) {
        SDragData d;
        d.m_wDragType = 0;
        d.m_wSourceKind = 1;
        d.m_dwItemId = itemId;
        d.m_wSlotIndex = slot;
        return d;
    }
    KBasicString Saved(uint64_t petId, const char16_t* key) {
        // The value starts as a marker that no test expects, so a read that leaves it untouched
        // fails the comparison instead of passing as an empty setting.
        KBasicString section, value(u"<none>");
        // The section is the pet id in decimal: pet A, 0x501, is stored under 1281 and pet B under
        // 1282.
        section.sprintf(u"%llu", static_cast<unsigned long long>(petId));
        m_pConfig->GetVarValue(section, KBasicString(key), value);
        return value;
    }
    void Save(uint64_t petId, const char16_t* key, const char16_t* value) {
        KBasicString section;
        section.sprintf(u"%llu", static_cast<unsigned long long>(petId));
        m_pConfig->SetVarValue(section, KBasicString(key), KBasicString(value));
    }

    std::unique_ptr<KPlayerBase> m_pMain;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_pMainScope;
    std::unique_ptr<ValueScope<const IPetAttrList*>> m_pListScope;
    std::unique_ptr<ValueScope<uint8_t>> m_pPassScope;
    std::unique_ptr<ValueScope<uint8_t>> m_pSupplyPassScope;
    std::unique_ptr<ValueScope<CPetManager::FindPetPawn>> m_pFindScope;
    CItemManager* m_pItems = nullptr;
    CInputManager* m_pInput = nullptr;
    KInterfaceConfig* m_pConfig = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanPetBotDlg* m_pBot = nullptr;
    KOrvanPetBotDlg2* m_pBot2 = nullptr;
    KPetAutoSetWin* m_pWin = nullptr;
    std::vector<KPet*> m_vecPawns;
    // The pawns and states hold plain pointers into these two lists. Because the elements are held
    // by unique_ptr, those pointers stay valid when a list grows.
    std::vector<std::unique_ptr<KStateBase>> m_vecStates;
    std::vector<std::unique_ptr<SStateData>> m_vecStateData;
};

TEST_F(PetAutoUseTest, APotionIsUsedOnceAPassEveryOnePointThreeSecondsOncePerChangeAndAgainOnTheForcedSixthPass) {
    PetsOut();
    SetItem(KPetAutoSetWin::eKind_Hp, kHpPot, 50);
    ASSERT_FALSE(m_pWin->Icon(KPetAutoSetWin::eKind_Hp)->IsHidden());
    Pet(kPetA).nCurHP = 400;  // 40% of 1000, below the half
    Sent().Clear();
    // Folded in, the panel counts no time.
    m_pWin->ShowWindow(eShow_Hide, 0);
    // Five seconds would be enough for three passes if a hidden panel counted them, and none of
    // that time may carry over to the 1.2 s tick below.
    m_pWin->TickWindow(nullptr, 5.0);
    EXPECT_TRUE(BackpackUses().empty());
    m_pWin->ShowWindow(eShow_Show, 0);
    // 1.2 s: no pass yet; the pass comes at 1.3 s.
    m_pWin->TickWindow(nullptr, 1.2);
    EXPECT_TRUE(BackpackUses().empty());
    // This completes the 1.3 s, and 400 of 1000 is below 50%, so one potion is used. The pass then
    // clears the refresh flag, which is what keeps the next ones quiet.
    m_pWin->TickWindow(nullptr, 0.1);
    EXPECT_EQ(BackpackUses(), (std::vector<int32_t>{kHpSlot}));
    EXPECT_EQ(m_pWin->m_abRefresh[KPetAutoSetWin::eKind_Hp], 0);
    // The HP has not changed: passes 2-5 use nothing; the sixth forces a
    // new look and uses one more.
    Sent().Clear();
    Passes(4);
    EXPECT_TRUE(BackpackUses().empty());
    // The sixth pass since the counter was 0, 7.8 s in all. The HP is still 400, so only the
    // forced look can explain the use.
    Passes(1);
    EXPECT_EQ(BackpackUses(), (std::vector<int32_t>{kHpSlot})) << "forced about every 7.8 s";
    // A change of the HP frees the next pass.
    Sent().Clear();
    // Still far below the threshold; only the change from 400 to 390 matters, as it sets off a new
    // look without waiting for another sixth pass.
    Pet(kPetA).nCurHP = 390;
    Passes(1);
    EXPECT_EQ(BackpackUses().size(), 1u);
    // At the threshold (strict test) or with a maximum of 0 or less plus
    // bonus, nothing is used.
    for (auto [hp, maximum] : {std::pair{500, 1000.0f}, std::pair{0, 0.0f}, std::pair{-5, -10.0f}}) {
        Pet(kPetA).nCurHP = hp;
        Pet(kPetA).afAttrValue[8] = maximum;
        // The flag is set by hand so that the pass really compares the values. Without it, an
        // empty result could merely mean that nothing was looked at.
        m_pWin->m_abRefresh[KPetAutoSetWin::eKind_Hp] = 1;
        Sent().Clear();
        Passes(1);
        EXPECT_TRUE(BackpackUses().empty()) << hp << " of " << maximum;
    }
}

// An item no longer anywhere in the backpack hides its icon, keeps the
// setting's id, and has the window drawn again without the icon.
TEST_F(PetAutoUseTest, AnItemGoneFromTheBackpackHidesItsIconAndRedrawsTheWindow) {
    SetItem(KPetAutoSetWin::eKind_Hp, kHpPot, 50);
    ASSERT_FALSE(m_pWin->Icon(KPetAutoSetWin::eKind_Hp)->IsHidden());
    m_pMain->GetItemAreaMain()->RemoveItem(kHpSlot);
    // Marked valid first, so that the 0 checked below can only come from the update.
    m_pBot2->m_bCacheValid = 1;
    EXPECT_EQ(m_pWin->UpdatePicHpItem(), 1);
    EXPECT_TRUE(m_pWin->Icon(KPetAutoSetWin::eKind_Hp)->IsHidden());
    EXPECT_EQ(m_pWin->m_oHpItem.unItemID, kHpPot);
    EXPECT_EQ(m_pBot2->m_bCacheValid, 0) << "the window's cached picture is dropped";
}

TEST_F(PetAutoUseTest, TheStateBonusRaisesTheMaximumAndEachKindHasItsOwnShare) {
    PetsOut();
    // Maximum 1000 with a state bonus of +200 and HP 600: a share of 0.5.
    auto data = std::make_unique<SStateData>();
    data->vecAttr.PushBack(SAttrChange{0, 200});
    m_vecStates.push_back(std::make_unique<KStateBase>());
    m_vecStates.back()->m_pStateData = data.get();
    // Type 0 is the HP bonus. It hangs on pet A's pawn, the one on duty, and makes the maximum
    // 1200.
    m_vecPawns[0]->m_vecpSkillState.PushBack(m_vecStates.back().get());
    m_vecStateData.push_back(std::move(data));
    struct Case {
        int32_t kind;
        uint32_t item;
        int32_t percent;
        int32_t value;
        bool used;
    };
    // With the bonus, 600 of 1200 is exactly 0.5: not below 50%, but below 51%. Without it the
    // share would be 0.6 and the 51% case would use nothing. MP 29 of 100 is below 30% and 30 is
    // not; food 1999 of 10000 is just below 20%. A threshold of 0 never fires, not even for a
    // starving pet, because 0 is not below 0.
    for (const Case& c : {Case{KPetAutoSetWin::eKind_Hp, kHpPot, 50, 600, false}, Case{KPetAutoSetWin::eKind_Hp, kHpPot, 51, 600, true},
                          Case{KPetAutoSetWin::eKind_Mp, kMpPot, 30, 29, true}, Case{KPetAutoSetWin::eKind_Mp, kMpPot, 30, 30, false},
                          Case{KPetAutoSetWin::eKind_Food, kFood, 20, 1999, true},
                          Case{KPetAutoSetWin::eKind_Food, kFood, 0, 0, false}}) {
        m_pWin->ResetWindowInfo();
        // The two kinds not under test are put back to full in each round, so a use can only come
        // from the kind of the case.
        Pet(kPetA).nCurHP = c.kind == KPetAutoSetWin::eKind_Hp ? c.value : 1000;
        Pet(kPetA).nCurMP = c.kind == KPetAutoSetWin::eKind_Mp ? c.value : 100;
        Pet(kPetA).wHunger = uint16_t(c.kind == KPetAutoSetWin::eKind_Food ? c.value : 10000);
        SetItem(c.kind, c.item, c.percent);
        for (int32_t& flag : m_pWin->m_abRefresh) flag = 1;
        Sent().Clear();
        Passes(1);
        EXPECT_EQ(BackpackUses().size(), c.used ? 1u : 0u) << "kind " << c.kind << " at " << c.value << ", " << c.percent << "%";
    }
}

TEST_F(PetAutoUseTest, TheCNWindowsHpTipTakesTheBonusOfThePetsOwnPawn) {
    PetsOut();
    // A state of +200 HP on pet A's own pawn, while the on-duty actor id
    // names another pawn: the bonus is the one of the pawn that the
    // summoned pets name for the pet on duty.
    auto data = std::make_unique<SStateData>();
    data->vecAttr.PushBack(SAttrChange{0, 200});
    m_vecStates.push_back(std::make_unique<KStateBase>());
    m_vecStates.back()->m_pStateData = data.get();
    m_vecPawns[0]->m_vecpSkillState.PushBack(m_vecStates.back().get());
    m_vecStateData.push_back(std::move(data));
    // Pawn B carries no state, so a tip that followed this id would read 600 / 1000. The expected
    // 600 / 1200 shows that pawn A's bonus was taken.
    m_pMain->PetState().m_qwOnDutyPetActorID = kPawnB;
    Pet(kPetA).nCurHP = 600;
    ASSERT_NE(m_pBot2->m_pHPArea, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t style = 0, flags = 0;
    ASSERT_EQ(m_pBot2->QueryTipData(m_pBot2->m_pHPArea, &tip, &style, &flags, -1), 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(TipDump::Dump(*static_cast<KOrvanTipReferenceData*>(tip)).find("600 / 1200"), std::string::npos)
        << TipDump::Dump(*static_cast<KOrvanTipReferenceData*>(tip));
}

TEST_F(PetAutoUseTest, OtherPetsGetOneRequestPerKindAndPassAndAnIndexPastAByteIsNotSent) {
    PetsOut();
    // A third out pet without a pawn is passed over.
    SPetAutoUseInfo b{int32_t(kHpPot), 50.0f, int32_t(kMpPot), 50.0f, 0, 0.0f, kPetB};
    // The same record a second time. HP 100 of 1000 and MP 10 of 100 are both below 50%, so going
    // through the list without a check would send four requests instead of two.
    SPetAutoUseInfo second = b;
    // Its threshold of 100% would call for a potion at once if the missing pawn did not rule it
    // out.
    m_pWin->AddOtherPetAutoWinInfo(SPetAutoUseInfo{int32_t(kHpPot), 100.0f, 0, 0.0f, 0, 0.0f, 0x777});
    m_pWin->AddOtherPetAutoWinInfo(b);
    m_pWin->AddOtherPetAutoWinInfo(second);
    Pet(kPetB).nCurHP = 100;
    Pet(kPetB).nCurMP = 10;
    Sent().Clear();
    Passes(1);
    const std::vector<SSentGameMessage> sent = PetRequests(37);
    ASSERT_EQ(sent.size(), 2u) << "one HP and one MP request, though the pet is listed twice";
    // The layout of 82/37: the backpack index in one byte, three zeros, the item id in four bytes
    // and the pet id in eight, so 0x502 reads 02 05 and then zeros.
    const std::vector<uint8_t> hp = {kHpSlot, 0, 0, 0, 0xFE, 0xA5, 0x01, 0x00, 0x02, 0x05, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(sent[0].payload, hp);
    EXPECT_EQ(sent[1].payload[0], kMpSlot);
    EXPECT_TRUE(BackpackUses().empty()) << "the pet on duty is full";
    // The request names the index in one byte: an index outside 0..255 is
    // not sent at all.
    for (auto [slot, sentOut] : {std::pair{0, true}, std::pair{255, true}, std::pair{256, false}, std::pair{-1, false}}) {
        Sent().Clear();
        // Called directly, since the backpack of this test has no such slots. Cut down to a byte,
        // 256 would become 0 and -1 would become 255, and the request would name another slot's
        // item, so both must be held back.
        KPetAutoSetWin::SendOtherPetUse(slot, kHpPot, kPetB);
        ASSERT_EQ(PetRequests(37).size(), sentOut ? 1u : 0u) << slot;
        if (sentOut) EXPECT_EQ(PetRequests(37)[0].payload[0], uint8_t(slot));
    }
    // A maximum of 0 or less: no request.
    m_pMain->GetItemAreaMain()->PutItem(kHpSlot, kHpPot, 5);
    Pet(kPetB).afAttrValue[8] = 0.0f;
    Pet(kPetB).afAttrValue[9] = -1.0f;
    Sent().Clear();
    Passes(1);
    EXPECT_TRUE(PetRequests(37).empty());
}

TEST_F(PetAutoUseTest, CalcStateConstSumsEffectsAndPairsIgnoresTypesWithoutStorageAndClampsTheTwoRates) {
    KPet pawn;
    pawn.m_bDestroyed = 0;
    struct Case {
        std::vector<SAttrChange> effects;
        std::vector<std::pair<uint16_t, uint16_t>> pairs;
        int32_t type;
        int32_t expected;
    };
    // Types 7 and 93 have no storage and read 0 whatever is added. Type 45 is held between 0 and
    // 200, so 150 + 100 gives 200 and -30 gives 0; type 44 is held between -100 and 100. In the
    // last case a leading pair of zeros does not stop the later pair from being counted.
    const std::vector<Case> cases = {
        {{{0, 200}, {0, 50}}, {}, 0, 250},
        {{{1, 30}}, {{1, 5}}, 1, 35},
        {{{7, 99}}, {{7, 1}}, 7, 0},
        {{{93, 99}}, {}, 93, 0},
        {{{45, 150}, {45, 100}}, {}, 45, 200},
        {{{45, -30}}, {}, 45, 0},
        {{{44, 300}}, {}, 44, 100},
        {{{44, -300}}, {}, 44, -100},
        {{}, {{0, 0}, {16, 12}}, 16, 12},
    };
    for (const Case& c : cases) {
        SStateData data;
        for (const SAttrChange& e : c.effects) data.vecAttr.PushBack(e);
        KStateBase state;
        state.m_pStateData = &data;
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            state.m_wValuePair[i][0] = c.pairs[i].first;
            state.m_wValuePair[i][1] = c.pairs[i].second;
        }
        pawn.m_vecpSkillState.Resize(0);
        pawn.m_vecpSkillState.PushBack(&state);
        SConstSet out;
        out.m_nValue[3] = 77;  // cleared first
        KPetAutoSetWin::CalcStateConst(out, &pawn);
        EXPECT_EQ(out.GetValue(c.type), c.expected) << "type " << c.type;
        EXPECT_EQ(out.GetValue(3), 0);
        pawn.m_bDestroyed = 1;
        // The set still holds the sum of the call before, so the 0 also shows that it is cleared
        // when the pawn is passed over.
        KPetAutoSetWin::CalcStateConst(out, &pawn);
        EXPECT_EQ(out.GetValue(c.type), 0) << "a destroyed pawn adds nothing";
        pawn.m_bDestroyed = 0;
        // The state and its data live only for this round of the loop, so the pawn must let go of
        // them before they are gone.
        pawn.m_vecpSkillState.Resize(0);
    }
    pawn.m_bDestroyed = 1;
}

TEST_F(PetAutoUseTest, DropsAndDockTargetsTakeOnlyTheirOwnClassAndRefuseTheFourIds) {
    PetsOut();
    m_pWin->ShowWindow(eShow_Show, 0);
    m_pMain->GetItemAreaMain()->PutItem(81, kRefusedHp, 1);
    // The answers of AskDragDock and OnDrop are kept apart because they differ. A refused id gets
    // no dock, yet a drop of it is stored; food over the HP icon gets a dock, but its drop stores
    // nothing. OnDrop itself returns 1 in all these cases, so only the stored item tells whether
    // the drop was taken.
    struct Case {
        int32_t icon;
        uint32_t item;
        int32_t docks;
        bool taken;
    };
    const std::vector<Case> cases = {
        {KPetAutoSetWin::eKind_Hp, kHpPot, 1, true},
        {KPetAutoSetWin::eKind_Hp, kRefusedHp, 0, true},
        {KPetAutoSetWin::eKind_Mp, kRefusedMp, 0, true},
        {KPetAutoSetWin::eKind_Mp, kMpPot, 1, true},
        {KPetAutoSetWin::eKind_Food, kFood, 1, true},
        {KPetAutoSetWin::eKind_Hp, kFood, 1, false},   // food on the HP icon: nothing set
        {KPetAutoSetWin::eKind_Hp, kHighHpPot, 1, false},  // level 50 above the pet's 7
    };
    for (const Case& c : cases) {
        // Empties the slots, so that a 0 after a drop that is not taken cannot be confused with
        // the item of the case before.
        m_pWin->ResetWindowInfo();
        KWindowBase* icon = m_pWin->Icon(c.icon);
        CursorOn(icon);
        SDragData drag = BackpackDrag(c.item, uint16_t(kHpSlot));
        KPoint dock{-1, -1};
        EXPECT_EQ(m_pWin->AskDragDock(&drag, &dock), c.docks) << c.item;
        if (c.docks && c.taken) {
            EXPECT_EQ(dock.x, icon->GetWindowPos().x);
            EXPECT_EQ(dock.y, icon->GetWindowPos().y);
        }
        EXPECT_EQ(m_pWin->OnDrop(&drag), 1) << c.item;
        EXPECT_EQ(m_pWin->Item(c.icon).unItemID, c.taken ? c.item : 0u) << c.item;
    }
    // Anything but a backpack item is neither a dock nor a drop.
    SDragData skill = BackpackDrag(kHpPot, 0);
    // Only the drag type differs from a drag that would be taken, so both refusals come from the
    // type.
    skill.m_wDragType = 3;
    EXPECT_EQ(m_pWin->AskDragDock(&skill, nullptr), 0);
    EXPECT_EQ(m_pWin->OnDrop(&skill), 0);
    // Dragged out of the panel and not taken: the setting is forgotten.
    SetItem(KPetAutoSetWin::eKind_Mp, kMpPot, 40);
    SDragData out;
    ASSERT_EQ(m_pWin->AskDragData(KPetAutoSetWin::eKind_Mp, &out), 1);
    // A pet window's own slot picture: drag type 1, source kind 26.
    EXPECT_EQ(out.m_wDragType, 1);
    EXPECT_EQ(out.m_wSourceKind, KPetAutoSetWin::kDragKind);
    EXPECT_EQ(out.m_dwItemId, kMpPot);
    // The point lies far outside the panel. AskDragData must run first, as it fills the drag with
    // the item and the panel's own source kind.
    m_pWin->OnDropped(&out, KPoint{2000, 2000}, 0, 0);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Mp).unItemID, 0u);
    EXPECT_TRUE(m_pWin->Icon(KPetAutoSetWin::eKind_Mp)->IsHidden());
    EXPECT_FALSE(m_pWin->m_apHint[KPetAutoSetWin::eKind_Mp]->IsHidden()) << "the hint shows where the icon went";
}

TEST_F(PetAutoUseTest, SettingsSurviveHideShowAndAPetExchangeUnderTheirExactKeys) {
    PetsOut(0);
    ASSERT_EQ(m_pWin->m_qwSettingPetID, kPetA);
    SetItem(KPetAutoSetWin::eKind_Hp, kHpPot, 40);
    SetItem(KPetAutoSetWin::eKind_Food, kFood, 75);
    // Hiding is what writes the settings. The panel then lets go of the pet, so its setting id
    // falls back to 0.
    m_pBot2->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pWin->m_qwSettingPetID, 0u);
    const std::vector<std::pair<const char16_t*, const char16_t*>> keys = {
        {u"HPITEMID", u"108030"}, {u"HPPARAMINDEX", u"0"}, {u"HPSWITCHBARPOS", u"40"},
        {u"MPITEMID", u"0"},      {u"MPPARAMINDEX", u"0"}, {u"MPSWITCHBARPOS", u"0"},
        {u"FOODITEMID", u"108032"}, {u"FOODPARAMINDEX", u"0"}, {u"FOODSWITCHBARPOS", u"75"}};
    for (auto [key, value] : keys) EXPECT_EQ(Saved(kPetA, key), KBasicString(value));
    EXPECT_EQ(Saved(kPetB, u"HPITEMID"), KBasicString(u"0")) << "every pet of the player is written";
    // The panel is emptied by hand, so what it shows after the next line must have come from the
    // saved settings.
    m_pWin->ResetWindowInfo();
    m_pBot2->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Hp).unItemID, kHpPot);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Food).unItemID, kFood);
    EXPECT_FLOAT_EQ(m_pWin->Threshold(KPetAutoSetWin::eKind_Hp), 0.40f);
    EXPECT_FLOAT_EQ(m_pWin->Threshold(KPetAutoSetWin::eKind_Food), 0.75f);
    // B goes on duty: A's settings are saved, B's (none) shown; A's are
    // then the other pet's record.
    Command(1);
    EXPECT_EQ(m_pWin->m_qwSettingPetID, kPetB);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Hp).unItemID, 0u);
    ASSERT_EQ(m_pWin->m_vecOtherPet.size(), 1u);
    // The record holds percents from 0 to 100, so A's bar reads 40.0 here while Threshold gives
    // 0.40 for the same setting. A kind without an item stays at 0.
    EXPECT_EQ(m_pWin->m_vecOtherPet[0], (SPetAutoUseInfo{int32_t(kHpPot), 40.0f, 0, 0.0f, int32_t(kFood), 75.0f, kPetA}));
    SetItem(KPetAutoSetWin::eKind_Mp, kMpPot, 10);
    // Going back to A saves B's potion on the way out, just as A's settings were saved by the
    // exchange before it.
    Command(0);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Hp).unItemID, kHpPot);
    EXPECT_FLOAT_EQ(m_pWin->Threshold(KPetAutoSetWin::eKind_Hp), 0.40f);
    EXPECT_EQ(Saved(kPetB, u"MPITEMID"), KBasicString(u"108031"));
    EXPECT_EQ(Saved(kPetB, u"MPSWITCHBARPOS"), KBasicString(u"10"));
    // A shortcut list (82/11 code 9) reloads the other pets' settings, also
    // for a pet id the player holds no record of.
    m_pWin->m_vecOtherPet.clear();
    CMessageWriter shortcuts;
    shortcuts.WriteU64(0x7777);
    shortcuts.WriteU8(9);
    // The list body is 132 bytes, of which the pet id and the code byte take the first nine.
    shortcuts.WriteZeros(132 - 9);
    ASSERT_EQ(Dispatch(kPet, 11, shortcuts), 0);
    ASSERT_EQ(m_pWin->m_vecOtherPet.size(), 1u);
    EXPECT_EQ(m_pWin->m_vecOtherPet[0].qwPetID, kPetB);
}

TEST_F(PetAutoUseTest, SavedValuesOutOfRangeUnknownOrTooHighItemsAndAMissingParamIndexRead) {
    // Pet A: a percent of 150, an unknown MP item. Pet B: a too-high HP
    // potion at 150.5 and a food without FOODPARAMINDEX.
    for (auto [key, value] : std::vector<std::pair<const char16_t*, const char16_t*>>{
             {u"HPITEMID", u"108030"}, {u"HPPARAMINDEX", u"0"}, {u"HPSWITCHBARPOS", u"150"},
             {u"MPITEMID", u"99999"}, {u"MPPARAMINDEX", u"0"}, {u"MPSWITCHBARPOS", u"20"}})
        Save(kPetA, key, value);
    for (auto [key, value] : std::vector<std::pair<const char16_t*, const char16_t*>>{
             {u"HPITEMID", u"108033"}, {u"HPPARAMINDEX", u"0"}, {u"HPSWITCHBARPOS", u"150.5"},
             {u"FOODITEMID", u"108032"}, {u"FOODSWITCHBARPOS", u"30"}})
        Save(kPetB, key, value);
    // The settings must be saved before this call, because the window reads them when it opens.
    PetsOut(0);
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Hp).unItemID, kHpPot);
    EXPECT_FLOAT_EQ(m_pWin->Threshold(KPetAutoSetWin::eKind_Hp), 1.0f) << "150 reads as 100";
    EXPECT_EQ(m_pWin->Item(KPetAutoSetWin::eKind_Mp).unItemID, 0u) << "an unknown item is dropped";
    EXPECT_FLOAT_EQ(m_pWin->Threshold(KPetAutoSetWin::eKind_Mp), 0.20f) << "its bar is still set";
    ASSERT_EQ(m_pWin->m_vecOtherPet.size(), 1u);
    // The record for use keeps the percent of an item it refuses: B's potion is gone, but its
    // 150.5 stays as 100. The food loses both item and percent, as its entry is not complete.
    EXPECT_EQ(m_pWin->m_vecOtherPet[0], (SPetAutoUseInfo{0, 100.0f, 0, 0.0f, 0, 0.0f, kPetB}))
        << "an item above pet B's level and a food without FOODPARAMINDEX are not used";
    // The list form reads the same percents for saving and asks for no
    // PARAMINDEX.
    std::vector<SPetBotSavedSetting> list;
    m_pBot2->LoadSetting(list);
    ASSERT_EQ(list.size(), 2u);
    // In the list, an item that is not kept loses its percent as well: A's unknown MP item reads 0
    // and 0, though its bar in the panel stands at 20. The percents are whole numbers here.
    EXPECT_EQ(list[0], (SPetBotSavedSetting{kPetA, int32_t(kHpPot), 100, 0, 0, 0, 0}));
    EXPECT_EQ(list[1], (SPetBotSavedSetting{kPetB, 0, 0, 0, 0, int32_t(kFood), 30}));
    m_pBot2->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(Saved(kPetA, u"HPSWITCHBARPOS"), KBasicString(u"100")) << "a save keeps the full bar";
    EXPECT_EQ(Saved(kPetA, u"MPITEMID"), KBasicString(u"0"));
    EXPECT_EQ(Saved(kPetB, u"HPITEMID"), KBasicString(u"0"));
    EXPECT_EQ(Saved(kPetB, u"FOODITEMID"), KBasicString(u"108032")) << "saving keeps the pair";
    // The save adds the entry that was missing, so B's food is complete in the settings from now
    // on.
    EXPECT_EQ(Saved(kPetB, u"FOODPARAMINDEX"), KBasicString(u"0"));
}

// ---------------------------------------------------------------- MP supplement

class PetSupplementMpTest : public PetAutoUseTest {
protected:
    // The base SetUp comes first, since this window is created in the same manager and works with
    // the same player and items. The seven children are added before InitWindow, and their order
    // alone tells the window which is which.
    void SetUp() override {
        PetAutoUseTest::SetUp();
        m_pSupply = static_cast<KOrvanPetSupplementMpDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanPetSupplementMpDlg", 400, 300, 200, 80, 2, 0, 1));
        ASSERT_NE(m_pSupply, nullptr);
        for (const char16_t* kind : {u"KSimplePicture", u"KButton", u"KLabel", u"KLabel", u"KSimplePicture", u"KSlider",
                                     u"KAcceleratePicture"})
            m_pSupply->AddClientWindow(kind, 10, 10, 20, 20, 0, 1);
        m_pSupply->InitWindow();
        m_pSupply->ShowWindow(eShow_Show, 0);
    }
    KOrvanPetSupplementMpDlg* m_pSupply = nullptr;
};

TEST_F(PetSupplementMpTest, TheMpPictureFollowsTheSinglePrecisionShareWithTheCommonSuffixes) {
    // The upper edge of each band belongs to the lower picture: 60 of 100 still gives 12 and 30
    // gives 10. A maximum of 0 gives 11, the same picture as an empty bar.
    for (auto [mp, maximum, picture] : {std::tuple{61, 100, 13}, std::tuple{60, 100, 12}, std::tuple{31, 100, 12},
                                        std::tuple{30, 100, 10}, std::tuple{2, 100, 10}, std::tuple{1, 100, 11},
                                        std::tuple{0, 100, 11}, std::tuple{0, 0, 11}})
        EXPECT_EQ(KOrvanPetSupplementMpDlg::MpPictureOf(mp, maximum), picture) << mp << " of " << maximum;
    PetsOut();
    EXPECT_EQ(m_pSupply->m_qwPetID, kPetA) << "the window serves the pet on duty";
    Pet(kPetA).nCurMP = 45;
    m_pSupply->TickWindow(nullptr, 0.1);
    KButtonBase* button = m_pSupply->m_pStateBtn;
    const std::vector<KBasicString> expected = {KBasicString(u"PETTRANS.PETRANS12"), KBasicString(u"PETTRANS.PETRANS12P"),
                                                KBasicString(u"PETTRANS.PETRANS12D"), KBasicString(u"PETTRANS.PETRANS12L")};
    // The four button states use one picture name with no suffix, P, D and L, in that order. 45 of
    // 100 lies in the band of picture 12.
    for (int32_t state = 0; state < 4; ++state) EXPECT_EQ(button->GetPic(state)->m_strPicName, expected[size_t(state)]) << state;
}

// Folded, the window draws its MP-state button alone; unfolded also the
// pet's name, the MP bar at the MP share of 145 pixels and the MP text.
TEST_F(PetSupplementMpTest, FoldedOnlyTheButtonIsDrawnUnfoldedTheNameTheBarAndTheMpText) {
    PetsOut();
    Pet(kPetA).nCurMP = 45;
    Pet(kPetA).afAttrValue[9] = 100.0f;
    const std::u16string name(Pet(kPetA).Name().View());
    // An empty name could match an empty text that was drawn, and the checks below would then
    // prove nothing.
    ASSERT_FALSE(name.empty());
    EngineTestRenderer renderer;
    auto drawn = [&renderer](const std::u16string& text) {
        for (const char* op : {"DrawText", "DrawTextOutline"})
            for (const auto& call : renderer.Calls(op))
                if (call.text == text) return true;
        return false;
    };
    ASSERT_EQ(m_pSupply->m_bFolded, 1);
    // A width the bar would not get by itself, so that finding it unchanged shows the folded
    // window left the bar alone.
    m_pSupply->m_pMpBar->m_nWidth = 7;
    m_pSupply->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_pSupply->m_pMpBar->m_nWidth, 7) << "folded: no bar";
    EXPECT_FALSE(drawn(name));
    EXPECT_FALSE(drawn(u"45 / 100"));
    // Each call switches between folded and unfolded, so the state is checked right after it. The
    // recorded calls are cleared next, so that only the unfolded picture is searched.
    m_pSupply->OnSizeChange(KPoint{0, 0});
    ASSERT_EQ(m_pSupply->m_bFolded, 0);
    renderer.ClearCalls();
    m_pSupply->RenderWindow(KPoint{0, 0}, 0);
    // 145 * 45 / 100 is 65.25, and the fraction is dropped.
    EXPECT_EQ(m_pSupply->m_pMpBar->m_nWidth, 65) << "45 % of 145, truncated";
    EXPECT_TRUE(drawn(name));
    EXPECT_TRUE(drawn(u"45 / 100"));
}

TEST_F(PetSupplementMpTest, ThePetOnDutyUsesTheBackpackAnotherPetAsksTheServerOncePerChange) {
    PetsOut();
    // Item and percent are set directly and no drop is involved. MP 40 of 100 is then below the
    // 50% threshold.
    m_pSupply->m_oMpItem = SPetItemSlot{0, kMpPot};
    m_pSupply->m_pSlider->SetPercent(50);
    Pet(kPetA).nCurMP = 40;
    Sent().Clear();
    m_pSupply->ShowWindow(eShow_Hide, 0);
    m_pSupply->TickWindow(nullptr, 5.0);
    EXPECT_TRUE(BackpackUses().empty()) << "a hidden window uses nothing";
    m_pSupply->ShowWindow(eShow_Show, 0);
    m_pSupply->TickWindow(nullptr, 1.2);
    EXPECT_TRUE(BackpackUses().empty());
    m_pSupply->TickWindow(nullptr, 0.1);
    EXPECT_EQ(BackpackUses(), (std::vector<int32_t>{kMpSlot}));
    Sent().Clear();
    // Eight ticks make four more passes, five in all with the one above.
    for (int32_t i = 0; i < 8; ++i) m_pSupply->TickWindow(nullptr, 0.65);
    EXPECT_TRUE(BackpackUses().empty()) << "the MP has not changed";
    // Another pet that is out (state 3): request 33 with its id and the item.
    m_pSupply->SetPetID(kPetB);
    Pet(kPetB).nCurMP = 10;
    Sent().Clear();
    for (int32_t i = 0; i < 2; ++i) m_pSupply->TickWindow(nullptr, 0.65);
    const std::vector<SSentGameMessage> sent = PetRequests(33);
    ASSERT_EQ(sent.size(), 1u);
    // The order differs from 82/37: the pet id comes first in eight bytes, then the item id in
    // four, and no backpack index is sent.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x02, 0x05, 0, 0, 0, 0, 0, 0, 0xFF, 0xA5, 0x01, 0x00}));
    EXPECT_TRUE(BackpackUses().empty());
    // Exactly at the threshold, or a maximum of 0: nothing.
    for (auto [mp, maximum] : {std::pair{50, 100.0f}, std::pair{0, 0.0f}}) {
        Pet(kPetB).nCurMP = mp;
        Pet(kPetB).afAttrValue[9] = maximum;
        // Set by hand, so that the pass compares the values and does not stay quiet just because
        // nothing changed.
        m_pSupply->m_bRefresh = 1;
        Sent().Clear();
        for (int32_t i = 0; i < 2; ++i) m_pSupply->TickWindow(nullptr, 0.65);
        EXPECT_TRUE(PetRequests(33).empty()) << mp << " of " << maximum;
    }
}

TEST_F(PetSupplementMpTest, ADroppedItemIsKeptAsFuseValueAAndDraggingItOutWritesZeroBeforeTheReport) {
    Switches().Set(FO_ENABLEPETFUSE, 1);
    PetsOut();
    Pet(kPetA).oFuse = SPetFuseInfo{};
    // Starts at a value that is neither the dropped item nor 0, so both the drop and the drag out
    // must show a change.
    Pet(kPetA).oFuse->dwFuseA = 5;
    // Unfolded before the cursor is placed, since a folded window hides the item's icon.
    m_pSupply->OnSizeChange(KPoint{0, 0});
    ASSERT_EQ(m_pSupply->m_bFolded, 0);
    CursorOn(m_pSupply->m_pIcon);
    SDragData refused = BackpackDrag(kRefusedMp, uint16_t(kMpSlot));
    EXPECT_EQ(m_pSupply->AskDragDock(&refused, nullptr), 0);
    SDragData hp = BackpackDrag(kHpPot, uint16_t(kHpSlot));
    EXPECT_EQ(m_pSupply->AskDragDock(&hp, nullptr), 0) << "only MP potions";
    SDragData drag = BackpackDrag(kMpPot, uint16_t(kMpSlot));
    EXPECT_EQ(m_pSupply->AskDragDock(&drag, nullptr), 1);
    Sent().Clear();
    ASSERT_EQ(m_pSupply->OnDrop(&drag), 1);
    EXPECT_EQ(m_pSupply->m_oMpItem.unItemID, kMpPot);
    EXPECT_EQ(Pet(kPetA).oFuse->dwFuseA, kMpPot);
    ASSERT_EQ(PetRequests(32).size(), 1u);
    // Bytes 12 and up of the 82/32 report carry fuse value A, and 0xFF is the lowest byte of
    // 108031. Using at() makes a report that is too short fail the test instead of reading past
    // its end.
    EXPECT_EQ(std::vector<uint8_t>(PetRequests(32)[0].payload).at(12), uint8_t(0xFF));
    SDragData out;
    ASSERT_EQ(m_pSupply->AskDragData(0, &out), 1);
    EXPECT_EQ(out.m_wDragType, 1) << "a pet window's own slot picture";
    EXPECT_EQ(out.m_wSourceKind, KOrvanPetSupplementMpDlg::kDragKind);
    Sent().Clear();
    // The item and fuse value A go to 0 before the report is built from them. In the other order
    // the report would still carry 0xFF at this place and the server would keep the old item.
    m_pSupply->OnDropped(&out, KPoint{2000, 2000}, 0, 0);
    EXPECT_EQ(m_pSupply->m_oMpItem.unItemID, 0u);
    EXPECT_EQ(Pet(kPetA).oFuse->dwFuseA, 0u);
    ASSERT_EQ(PetRequests(32).size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(PetRequests(32)[0].payload).at(12), uint8_t(0))
        << "the report carries 0, not the id dragged out";
    // Folding hides the item, the bar and the switch bar again.
    m_pSupply->OnSizeChange(KPoint{0, 0});
    EXPECT_EQ(m_pSupply->m_bFolded, 1);
    EXPECT_TRUE(m_pSupply->m_pSlider->IsHidden());
    EXPECT_EQ(m_pSupply->m_bCanMove, 0);
}

}  // namespace pet_auto_use_test
