// The pet pawn: its info update (36/6) with its own layout, the state list
// merged with the pet's, the record's name and quality, the plate's name
// and colour, the window colour of a quality, and bad 36/6 input dropped
// with a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LevelTestSupport.h"
#include "MessageWriter.h"
#include "TestPlayer.h"
#include "base/SysFunctionManager.h"
#include "items/WeaponManager.h"
#include "pawn/KPet.h"
#include "pawn/KOrvansController.h"
#include "base/PetAttrInfo.h"
#include "pawn/FightMessages.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/PetManager.h"
#include "skills/KSkillEmitterBase.h"
#include "WindowTestSupport.h"
#include "pets/PetMessages.h"
#include "world/UpdateInfoMessages.h"
#include "scene/KLevel.h"
#include "skills/SkillManager.h"
#include "pawn/KStateBase.h"
#include "pawn/NPCHeadInfo.h"
#include "world/NPCManager.h"
#include "skills/StateManager.h"
#include "team/TeamSignManager.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

constexpr int32_t kPetKind = 54;
constexpr uint64_t kPetId = 0x3000000000000070ull;

class PetPawnTest : public GameTestFixture {
protected:
    void SetUp() override {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        KOrvansController::s_pBridge = &Bridge();
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        while (npcs->m_vecNPCData.Count() <= kPetKind) npcs->m_vecNPCData.PushBack(nullptr);
        auto* record = new SNPCData;
        record->wNpcID = kPetKind;
        record->m_strName = KBasicString(u"Ember fox");
        record->m_wCollision[0] = record->m_wCollision[1] = record->m_wCollision[2] = 20;
        npcs->m_vecNPCData[kPetKind] = record;
        CWeaponManager* weapons = Singletons().Fresh<CWeaponManager>();
        weapons->m_arrpWeaponAttr.resize(70000);
        weapons->m_arrpWeaponAttr[63000] = std::make_unique<SWEAPONATTR>();
        CStateManager* states = Singletons().Fresh<CStateManager>();
        for (uint16_t id : {1, 2, 3}) {
            auto* s = new SStateData;
            s->wStateID = id;
            s->nContinueTime = 60;
            s->wTickPeriod = 2;
            states->m_mapState.InsertUniqueResize(id, s);
        }
        m_pPet = new KPet;
        m_pPet->m_bDestroyed = 0;
        m_pPet->m_pLevel = m_pLevel;
        m_pPet->m_nObjectID = int64_t(kPetId);
        m_pPet->m_nNPCID = kPetKind;
        m_pPet->InitProperties();
        Bridge().BindKActor(uint32_t(kPetId), uint32_t(kPetId >> 32), m_pPet);
    }
    void TearDown() override {
        Bridge().UnBind(uint32_t(kPetId), uint32_t(kPetId >> 32));
        if (!m_pPet->IsDestroyed()) m_pPet->Destroy();
        m_pPet->m_pLevel = nullptr;
        delete m_pPet;
        KOrvansController::s_pBridge = nullptr;
        m_pActive.reset();
        m_pLevel->Destroy();
        if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
    }
    struct SState {
        uint16_t id;
        uint32_t remain;
        int16_t hp;
    };
    // 36/6 for the pet: the fixed part, then the state entries; 'cut' takes
    // bytes off the end.
    static std::vector<uint8_t> Info(const std::vector<SState>& states, float quality, const std::u16string& name,
                                     uint8_t nameLen, uint8_t count, size_t cut = 0, uint32_t action = 0) {
        SPetUpdateInfoRecord info;
        info.qwObjectID = kPetId;
        info.byStates = count;
        info.byHeadNumber = 7;
        info.dwAction = action;
        info.fAtkInterval = 1.5f;
        info.fMoveSpeed = 42.0f;
        info.fQuality = quality;
        info.byNameLen = nameLen;
        info.byLevel = 3;
        info.strName = name;
        CMessageWriter w;
        info.Write(w);
        for (const SState& s : states) {
            SNPCStateEntry entry;
            entry.wStateID = s.id;
            entry.dwRemainTime = s.remain;
            entry.sHPPerEffect = s.hp;
            entry.Write(w);
        }
        std::vector<uint8_t> bytes(w.Data(), w.Data() + w.Length());
        bytes.resize(bytes.size() - cut);
        return bytes;
    }
    int Send(const std::vector<uint8_t>& bytes) {
        CMessageWriter w;
        for (uint8_t b : bytes) w.WriteU8(b);
        return Dispatch(36, 6, w);
    }
    std::vector<uint16_t> StateIds() const {
        std::vector<uint16_t> ids;
        for (KStateBase* s : m_pPet->m_vecpSkillState) ids.push_back(s ? s->GetStateID() : 0);
        return ids;
    }
    KLevel* m_pLevel = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    KPet* m_pPet = nullptr;
};

// Built from its NPC record, a pet takes the record's name (an empty one
// too), its size and its attack interval in hundredths of a second, and
// starts with a pet record of zeros but its kind: level 0 until the first
// info update.
TEST_F(PetPawnTest, ItsRecordGivesNameSizeAndIntervalAndThePetRecordStartsAtZero) {
    EXPECT_EQ(m_pPet->GetLev(), 0);
    ASSERT_NE(m_pPet->GetPetAttr(), nullptr);
    EXPECT_EQ(m_pPet->GetPetAttr()->wKindID, kPetKind);
    EXPECT_EQ(m_pPet->GetPetAttr()->wHunger, 0);
    EXPECT_EQ(m_pPet->GetPetAttr()->nState, 0);
    EXPECT_EQ(m_pPet->m_strNickName, KBasicString(u"Ember fox"));
    EXPECT_FLOAT_EQ(m_pPet->m_fSizeRate, 1.0f);
    SNPCData* record = CNPCManager::Instance()->m_vecNPCData[kPetKind];
    record->m_strName = KBasicString();
    record->m_fScale = 1.5f;
    record->m_wJ = 250;
    m_pPet->InitProperties();
    EXPECT_TRUE(m_pPet->m_strNickName.IsEmpty()) << "the record's empty name";
    EXPECT_FLOAT_EQ(m_pPet->m_fSizeRate, 1.5f);
    EXPECT_FLOAT_EQ(m_pPet->m_fAtkInterval, 2.5f);
}

// The tip over a pet names it by its record's name once the record holds
// one; before that by the pawn's own name.
TEST_F(PetPawnTest, ItsTipNamesItByItsRecordsNameWhenTheRecordHoldsOne) {
    TestPlayer player;
    MainPlayerScope main(player.Get());
    m_pPet->m_strNickName = u"Ember fox";
    KOrvanTipReferenceData tip;
    auto firstLine = [&tip] {
        const std::string dump = TipDump::Dump(tip);
        const size_t start = dump.find('"') + 1;
        return dump.substr(start, dump.find('"', start) - start);
    };
    tip.GeneratePawnTipData(m_pPet);
    EXPECT_EQ(firstLine(), "Ember fox");
    ASSERT_TRUE(m_pPet->GetPetAttr()->SetName(u"Biscuit"));
    tip.ClearTipData();
    tip.GeneratePawnTipData(m_pPet);
    EXPECT_EQ(firstLine(), "Biscuit");
}

TEST_F(PetPawnTest, AnInfoUpdateReadsThePetsLayoutKeepsMatchingStatesAndEndsTheOthers) {
    ASSERT_NE(m_pPet->GetPetAttr(), nullptr);
    EXPECT_EQ(m_pPet->GetPetAttr()->wKindID, kPetKind);
    ASSERT_EQ(Send(Info({{1, 30, -2}, {2, 40, 0}}, 1.05f, u"Rusty", 5, 2)), 0);
    EXPECT_FLOAT_EQ(m_pPet->m_fAtkInterval, 1.5f);
    EXPECT_FLOAT_EQ(m_pPet->m_fMoveSpeed, 42.0f);
    EXPECT_EQ(StateIds(), (std::vector<uint16_t>{1, 2}));
    KStateBase* first = m_pPet->m_vecpSkillState[0];
    const SPetAttrInfo& pet = *m_pPet->GetPetAttr();
    EXPECT_EQ(pet.byLevel, 3);
    EXPECT_EQ(pet.byNameLen, 5);
    EXPECT_EQ(pet.Name(), u"Rusty");
    EXPECT_FLOAT_EQ(pet.fQuality, 1.05f);
    EXPECT_EQ(m_pPet->GetLev(), 3);
    auto* plate = dynamic_cast<CNPCHeadInfo*>(m_pPet->GetHeadInfo());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->m_strName, u"Rusty");
    EXPECT_EQ(plate->m_dwPetNameColour, 0x00FF00u);  // green: 0x00FF00FF without its alpha
    // The head number is the head info's number text (drawn beside the key
    // mark); 255 takes the mark away, a set keep byte leaves both.
    EXPECT_EQ(plate->m_strKeyCount, u"7");
    plate->m_bKeyFlag = 1;
    std::vector<uint8_t> hide = Info({{1, 30, -2}, {2, 40, 0}}, 1.05f, u"Rusty", 5, 2);
    hide[10] = 255;
    hide[11] = 1;
    ASSERT_EQ(Send(hide), 0);
    EXPECT_EQ(plate->m_bKeyFlag, 1) << "byte 11 set: the number stays";
    hide[11] = 0;
    ASSERT_EQ(Send(hide), 0);
    EXPECT_EQ(plate->m_bKeyFlag, 0);
    EXPECT_EQ(plate->m_strKeyCount, u"7");

    // State 1 again (the same object, its new time), state 3 new, state 2 ended.
    ASSERT_EQ(Send(Info({{3, 10, 0}, {1, 99, -4}}, 1.2f, u"Rusty", 5, 2)), 0);
    EXPECT_EQ(StateIds(), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(m_pPet->m_vecpSkillState[0], first);
    EXPECT_EQ(first->m_nRemainSec, 99u);
    EXPECT_EQ(first->m_nValue1, -4);
    EXPECT_EQ(plate->m_dwPetNameColour, 0xFF00FFu);

    // The team sign the leader put on the pet shows over it, while the
    // team signs are on.
    CTeamSignManager* signs = CTeamSignManager::Instance();
    ValueScope<uint64_t> sign(CTeamSignManager::s_aTeamSignSlots[4].m_qwActorId, kPetId);
    ValueScope<int32_t> off(signs->m_bEnabled, 0);
    ASSERT_EQ(Send(Info({{3, 10, 0}, {1, 99, -4}}, 1.2f, u"Rusty", 5, 2)), 0);
    EXPECT_EQ(plate->m_nTeamSign, CHeadInfo::kNoTeamSign) << "team signs off: no sign";
    signs->m_bEnabled = 1;
    ASSERT_EQ(Send(Info({{3, 10, 0}, {1, 99, -4}}, 1.2f, u"Rusty", 5, 2)), 0);
    EXPECT_EQ(plate->m_nTeamSign, 4);

    // No entries: every state ends; action 17 sits the pet down.
    ASSERT_EQ(Send(Info({}, 0.5f, u"Rusty", 5, 0, 0, 17)), 0);
    EXPECT_TRUE(m_pPet->m_vecpSkillState.IsEmpty());
    EXPECT_EQ(m_pPet->GetController()->GetCurrentState(), 5);
}

// A skill of the pet that the server ends (42/1, a phase other than 1)
// starts its cool-down on the pet-bot window that shows this pet only when
// the skill ends with its process phase; a skill ended at once starts none.
TEST_F(PetPawnTest, TheBotCountsDownOnlyASkillThatEndsWithItsProcess) {
    CSkillManager* skills = Singletons().Fresh<CSkillManager>();
    auto* bite = new SSkillAttr;  // the manager owns its records
    bite->wSkillID = 120;
    bite->byLev = 1;
    bite->bySkillKind = 2;
    bite->wCoolDownID = 9;
    skills->m_mapSkill.InsertUnique((uint32_t(120) << 4) | 1, bite);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* bot = static_cast<KOrvanPetBotDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 300, 80, 2, 0, 1));
    ASSERT_NE(bot, nullptr);
    ASSERT_EQ(KOrvanPetBotDlg::Find(), bot);
    ASSERT_NE(CSkillManager::Instance()->GetSkillData(120, 1), nullptr);
    m_pPet->GetPetAttr()->qwPetID = 0x5151;
    bot->m_qwShownPetID = 0x5151;
    auto use = [this](uint8_t phase) {
        SPlayerSkillUseRecord record;
        record.head.qwObjectID = kPetId;
        record.head.byResult = phase;
        record.head.bySlot = 2;
        record.byLevel = 1;
        record.wSkillID = 120;
        record.wTime = 35;  // 3.5 s
        return Dispatch(42, 1, record);
    };
    const struct {
        const char* name;
        bool fired;
        uint8_t phase;
        int32_t timer;
    } cases[] = {
        {"the main phase runs: a process finish", true, 17, KOrvanPetBotDlg::kTimerRunning},
        {"no main phase: ended at once", false, 17, KOrvanPetBotDlg::kTimerFree},
        {"phase 19 ends at once", true, 19, KOrvanPetBotDlg::kTimerFree},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bot->ClearCoolDowns();
        SSkillSlot* slot = m_pPet->GetSkillEffect(2);
        ASSERT_NE(slot, nullptr);
        auto* emitter = static_cast<KSkillEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KSkillEmitterBase)));
        ASSERT_NE(emitter, nullptr);
        emitter->m_bFired = c.fired ? 1 : 0;
        slot->bActive = 1;
        slot->pSkill = bite;
        slot->pEmitter = emitter;
        ASSERT_EQ(use(c.phase), 0);
        SPetBotCoolDown out;
        EXPECT_EQ(bot->GetCoolDownData(9, out), c.timer);
        m_pPet->ClearSkillInfo(2);
    }
}

// A pet is an NPC pawn: the NPC form of the info update (36/1) reaches it
// as it reaches any NPC, besides the pet's own form (36/6).
TEST_F(PetPawnTest, TheNpcFormOfTheInfoUpdateReachesAPetToo) {
    SNPCUpdateInfoRecord info;
    info.qwObjectID = kPetId;
    info.byHeadNumber = 255;
    info.fAtkInterval = 2.5f;
    info.fMoveSpeed = 77.0f;
    CMessageWriter w;
    info.Write(w);
    ASSERT_EQ(Dispatch(36, 1, w), 0);
    EXPECT_FLOAT_EQ(m_pPet->m_fMoveSpeed, 77.0f);
    EXPECT_FLOAT_EQ(m_pPet->m_fAtkInterval, 2.5f);
    ASSERT_NE(m_pPet->GetHeadInfo(), nullptr);
    EXPECT_EQ(m_pPet->GetHeadInfo()->m_bKeyFlag, 0) << "255 takes the number's mark away";
}

// The pet takes the NPC's small updates (36/4) but the remaining time (33)
// and the motion byte (36), which it logs and refuses as unknown kinds.
TEST_F(PetPawnTest, PawnInfoUpdatesOfAPetFollowItsOwnTable) {
    auto update = [&](uint8_t type, uint8_t byteValue, int32_t value) {
        CMessageWriter w;
        SUpdatePawnInfoRecord{kPetId, type, byteValue, 0, value}.Write(w);
        w.WriteZeros(8);
        return Dispatch(36, 4, w);
    };
    KLogCapture log;
    m_pPet->m_fRemainTime = 4.0f;
    EXPECT_EQ(update(33, 0, 0), -1);
    EXPECT_FLOAT_EQ(m_pPet->m_fRemainTime, 4.0f);
    EXPECT_EQ(update(36, 2, 0), -1);
    EXPECT_TRUE(log.Contains(u"byGamePlay_ConstType = 33")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"byGamePlay_ConstType = 36")) << log.Dump();
    m_pPet->m_bIdleWait = 1;
    EXPECT_EQ(update(30, 0, 0), 0);
    EXPECT_EQ(m_pPet->m_bIdleWait, 0);
    EXPECT_EQ(update(23, 1, 0), 0);
    EXPECT_EQ(m_pPet->m_bFriendly, 1);
    EXPECT_EQ(update(99, 0, 0), -1);
}

TEST_F(PetPawnTest, BadInfoUpdatesAreDroppedWithALineAndNothingApplied) {
    ASSERT_EQ(Send(Info({{1, 30, 0}}, 1.05f, u"Rusty", 5, 1)), 0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* line;
    } cases[] = {
        {"short fixed part", Info({}, 1.3f, u"Bad", 3, 0, 10),
         u"KPet::S2CUpdateInfo byCmdType=6 payload of 54 bytes, 64 needed"},
        {"states past the end", Info({{2, 1, 0}}, 1.3f, u"Bad", 3, 2),
         u"KPet::S2CUpdateInfo() 2 states need 88 bytes, 76 came"},
        {"name length 17", Info({}, 1.3f, u"Bad", 17, 0), u"KPet::S2CUpdateInfo() name length 17 over 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KLogCapture log;
        EXPECT_EQ(Send(c.bytes), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(StateIds(), (std::vector<uint16_t>{1}));
        EXPECT_EQ(m_pPet->GetPetAttr()->Name(), u"Rusty");
        EXPECT_FLOAT_EQ(m_pPet->m_fMoveSpeed, 42.0f);
    }
    // A name field without its terminator holds 16 units at most.
    ASSERT_EQ(Send(Info({}, 1.3f, u"ABCDEFGHIJKLMNOPQ", 16, 0)), 0);
    EXPECT_EQ(m_pPet->GetPetAttr()->Name(), u"ABCDEFGHIJKLMNOP");
}

TEST_F(PetPawnTest, ThePlateAndTheWindowsColourAPetByItsQuality) {
    const struct {
        float quality;
        uint32_t plateOff, plateOn, windowOff, windowOn;
    } cases[] = {
        {-1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0.99f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {1.0f, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu},
        {1.1f, 0xFF0000FFu, 0xFF9696FFu, 0xFF9696FFu, 0xFF9696FFu},
        {1.15f, 0xFF00FFFFu, 0xC000C0FFu, 0xFF00FFFFu, 0xC000C0FFu},
        {2.0f, 0xFF00FFFFu, 0xC000C0FFu, 0xFF00FFFFu, 0xC000C0FFu},
    };
    CPetManager* pets = Singletons().Fresh<CPetManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(KPet::PlateNameColour(c.quality, false), c.plateOff);
        EXPECT_EQ(KPet::PlateNameColour(c.quality, true), c.plateOn);
        for (int rank : {0, 1}) {
            Switches().Set(FO_ENABLEPETRANK, rank);
            const uint32_t want = rank ? c.windowOn : c.windowOff;
            KColor colour;
            pets->GetPetNameColor(colour, c.quality);
            EXPECT_EQ(colour, KColor(uint8_t(want), uint8_t(want >> 8), uint8_t(want >> 16), uint8_t(want >> 24)));
            // The plate follows the switch too.
            ASSERT_EQ(Send(Info({}, c.quality, u"Q", 1, 0)), 0);
            const uint32_t plate = rank ? c.plateOn : c.plateOff;
            EXPECT_EQ(dynamic_cast<CNPCHeadInfo*>(m_pPet->GetHeadInfo())->m_dwPetNameColour, plate >> 8);
        }
    }
}

TEST_F(PetPawnTest, SkillChecksRefuseWhileCastingBannedOrWithoutTheNeededStates) {
    SSkillAttr skill;
    skill.byUseFlag = 0x08;
    EXPECT_EQ(m_pPet->CheckSkill(skill, 1), 1);
    m_pPet->m_byBanState = 0x08;
    EXPECT_EQ(m_pPet->CheckSkill(skill, 1), 6);
    m_pPet->m_bSkillInProgress = 1;
    EXPECT_EQ(m_pPet->CheckSkill(skill, 1), 16);
    m_pPet->m_bSkillInProgress = 0;
    m_pPet->m_byBanState = 0;
    skill.vecNeedStateA.PushBack(2);
    EXPECT_EQ(m_pPet->CheckSkill(skill, 1), 14);
    ASSERT_EQ(Send(Info({{2, 30, 0}}, 1.0f, u"Q", 1, 1)), 0);
    EXPECT_EQ(m_pPet->CheckSkill(skill, 1), 1);
}

}  // namespace
