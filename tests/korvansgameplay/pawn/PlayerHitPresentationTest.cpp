// The player's hit presentation (hit frames, numbers, combat lines by role,
// kind and region, shakes, the mount emitters), the social motions both
// ways and the learned emotions; the target and enemy marks, the attack
// range, and the stealth visibility rule with the 43/0 requests it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KByteOrder.h"
#include "KLogCapture.h"
#include "actors/ActorManager.h"
#include "LevelTestSupport.h"
#include "MessageReader.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "particles/KEmitterActor.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "pawn/MotionManager.h"
#include "pawn/PlayerRules.h"
#include "scene/KLevel.h"
#include "actors/KMeshActor.h"
#include "engine/KEngine.h"
#include "resources/CommonResource.h"
#include "scene/KShakeViewport.h"
#include "scene/KViewport.h"
#include "scene/TerrainMaterialRiri.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"
#include "team/TeamManager.h"
#include "team/BattleGroundMessages.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

class PlayerHitPresentationTest : public GameTestFixture {
public:
    ~PlayerHitPresentationTest() noexcept override {}

protected:
    PlayerHitPresentationTest()
        : m_Tree("hitpresentation"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        const std::vector<std::pair<int, std::string>> texts = {
            {56401, "you hit %s for %d"},    {56402, "you crit %s for %d"},  {56403, "%s dodged"},
            {56404, "%s blocked"},           {56405, "%s is immune"},        {57201, "%s hits you for %d"},
            {57202, "%s crits you for %d"},  {57203, "you dodged %s"},       {57204, "you blocked %s"},
            {57205, "immune to %s"},         {58201, "%s hits %s for %d"},   {58202, "%s crits %s for %d"},
            {58203, "%s missed %s"},         {58204, "%s blocked by %s"},    {58205, "%s immune %s"},
            {18896, "%s dropped by %s"},     {18897, "%s lost %s"},          {700, "%s waves"},
        };
        std::string base, home;
        std::vector<std::pair<int, std::string>> sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        for (const auto& [id, text] : sorted) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n" + base);
        m_Tables.Set(GameTextTables::kHome, "1\tone\n" + home);
        // Regions 3 and 7 word the lines with the amount first.
        std::string amountFirst = home;
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"you hit %s for %d", "you hit %d on %s"},
                 {"you crit %s for %d", "you crit %d on %s"},
                 {"%s crits %s for %d", "%s crits %d on %s"}})
            amountFirst.replace(amountFirst.find(from), from.size(), to);
        m_strHome = "1\tone\n" + home;
        m_strAmountFirst = "1\tone\n" + amountFirst;
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    }
    void SetUp() override {
        Singletons().Fresh<CTerrainMaterialRiri>();
        LevelTestMaps::AddGrassCodeBook();
        m_pLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        m_pActive = std::make_unique<ActiveLevelScope>(m_pLevel);
        ASSERT_EQ(m_pLevel->NewTerrain(KBasicString(u"FLAT"), 16, 256, 256, KBasicString(u"Grass")), 0);
        m_pView = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        ASSERT_NE(m_pView, nullptr);
        ASSERT_NE(m_pView->m_pShake, nullptr);
        m_pLevel->m_pViewport = m_pView;
        KOrvansController::s_pBridge = &Bridge();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(6000);
        for (const auto& [id, cls] : std::vector<std::pair<uint32_t, uint16_t>>{{1001, 3}, {1012, 12}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = cls;
            attr->strItemName = KBasicString(u"Blade");
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        m_Weapon.unItemID = 1001;
        m_Weapon.strHitEmitter1 = KBasicString(u"FFX001.001");
        m_Weapon.strHitEmitter2 = KBasicString(u"FFX001.002");
        m_Weapon.strBoneName = KBasicString(u"NONE");
        m_Weapon.wAtkRange = 40;
        m_pMain = Player(0x700, u"Hero");
        m_pMain->m_bMainPlayer = 1;
        m_pMain->EquipState().m_pWeaponAttr = &m_Weapon;
        m_pMain->CreateUnfixDBData();
        m_MainScope = std::make_unique<ValueScope<KPlayerBase*>>(KPlayerBase::s_pMainPlayer, m_pMain);
        m_pOther = Player(0x701, u"Wolfy");
    }
    void TearDown() override {
        m_MainScope.reset();
        for (KPlayerBase* p : m_vecPlayers) {
            Bridge().UnBind(uint32_t(p->m_nObjectID), uint32_t(uint64_t(p->m_nObjectID) >> 32));
            p->m_pLevel = nullptr;
            if (!p->IsDestroyed()) p->Destroy();
        }
        KOrvansController::s_pBridge = nullptr;
        m_pLevel->m_pViewport = nullptr;
        m_pView->Destroy();
        m_pActive.reset();
        m_pLevel->Destroy();
        if (!KObject::IsObjectFiled(m_pLevel)) delete m_pLevel;
    }
    KPlayerBase* Player(uint64_t id, const char16_t* name) {
        auto* p = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        p->m_nObjectID = int64_t(id);
        p->m_pLevel = m_pLevel;
        p->m_strNickName = KBasicString(name);
        p->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), p);
        m_vecPlayers.push_back(p);
        return p;
    }
    // The chat lines shown since the last ClearLines.
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> out;
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        for (size_t i = m_nSeenLines; i < lines.size(); ++i) out.emplace_back(lines[i].m_strText.View());
        return out;
    }
    void ClearLines() { m_nSeenLines = KOrvansWindowManager::s_pChannelSetDlg->Lines().size(); }
    size_t m_nSeenLines = 0;
    // The region's wording of the lines (its table loaded as the home one).
    void UseRegion(int32_t region) {
        Region().Set(0);
        m_Tables.Set(GameTextTables::kHome, region == 3 || region == 7 ? m_strAmountFirst : m_strHome);
        m_Tables.Write(m_Tree);
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Region().Set(region);
    }
    std::string m_strHome, m_strAmountFirst;
    void Result(KPlayerBase* attacker, uint8_t kind, int32_t amount) {
        attacker->m_byHitResult = kind;
        attacker->m_byHitByte = 7;
        attacker->m_nHitValue = amount;
    }
    std::vector<uint8_t> LockModes() {
        std::vector<uint8_t> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == 43 && m.byCmdType == 0 && !m.payload.empty()) out.push_back(m.payload[0]);
        return out;
    }
    KShakeViewport& Shake() { return *m_pView->m_pShake; }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KLevel* m_pLevel = nullptr;
    KViewport* m_pView = nullptr;
    std::unique_ptr<ActiveLevelScope> m_pActive;
    CItemManager* m_pItems = nullptr;
    SWEAPONATTR m_Weapon;
    KPlayerBase* m_pMain = nullptr;
    KPlayerBase* m_pOther = nullptr;
    std::unique_ptr<ValueScope<KPlayerBase*>> m_MainScope;
    std::vector<KPlayerBase*> m_vecPlayers;
};

// A two-hit blow: the partial frame (index 1) shows the effect alone, the
// final frame (index 0) the effect, one number and one line, and resets
// the result.
TEST_F(PlayerHitPresentationTest, ATwoHitResultShowsTwoEffectsOneNumberAndOneLine) {
    m_pMain->SetMotionFocusPawn(m_pOther);
    Result(m_pMain, 0, 25);
    m_pOther->m_nLastDamageShown = -1;
    m_pMain->PHitEventFun(KBasicString(u"W0AT01"), 1, 0);
    EXPECT_NE(m_pOther->m_bHitFlash, 0) << "the partial hit plays the reaction";
    EXPECT_EQ(m_pOther->m_nLastDamageShown, -1) << "no number on the partial hit";
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_pMain->m_byHitResult, 0) << "the partial hit keeps the result";
    m_pOther->m_bHitFlash = 0;
    m_pMain->DHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_NE(m_pOther->m_bHitFlash, 0);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, 25);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"you hit Wolfy for 25"}));
    EXPECT_EQ(m_pMain->m_byHitResult, 18);
    EXPECT_EQ(m_pMain->m_byHitByte, 48);
    EXPECT_EQ(m_pMain->m_nHitValue, 0);
    // A further frame presents nothing: no result is left.
    m_pMain->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_EQ(Lines().size(), 1u);
}

// The combat line by role and result kind, with the region's argument
// order for the lines that carry a name and an amount.
TEST_F(PlayerHitPresentationTest, HitTextsFollowRoleKindAndRegion) {
    KPlayerBase* mate = Player(0x702, u"Mate");
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    team->SetMemberIds({0x702});
    struct Case {
        int32_t region;
        KPlayerBase* attacker;
        KPlayerBase* struck;
        uint8_t kind;
        const char16_t* line;  // null: no line
    } const cases[] = {
        {0, m_pMain, m_pOther, 0, u"you hit Wolfy for 9"},
        {0, m_pMain, m_pOther, 1, u"you crit Wolfy for 9"},
        {3, m_pMain, m_pOther, 1, u"you crit 9 on Wolfy"},  // region 3: the amount first
        {7, m_pMain, m_pOther, 0, u"you hit 9 on Wolfy"},
        {0, m_pMain, m_pOther, 4, u"Wolfy dodged"},
        {0, m_pMain, m_pOther, 5, u"Wolfy blocked"},
        {0, m_pMain, m_pOther, 7, u"Wolfy is immune"},
        {0, m_pMain, m_pOther, 2, nullptr},  // skill damage, heal, resist, the rest: the number alone
        {0, m_pMain, m_pOther, 3, nullptr},
        {0, m_pMain, m_pOther, 6, nullptr},
        {0, m_pMain, m_pOther, 8, nullptr},
        {0, m_pOther, m_pMain, 0, u"Wolfy hits you for 9"},
        {3, m_pOther, m_pMain, 1, u"Wolfy crits you for 9"},  // no swap for the struck
        {0, m_pOther, m_pMain, 4, u"you dodged Wolfy"},
        {0, m_pOther, m_pMain, 7, u"immune to Wolfy"},
        {0, mate, m_pOther, 0, u"Mate hits Wolfy for 9"},
        {0, mate, m_pOther, 1, u"Mate crits Wolfy for 9"},
        {7, mate, m_pOther, 1, u"Mate crits 9 on Wolfy"},
        {3, mate, m_pOther, 0, u"Mate hits Wolfy for 9"},  // only the critical line swaps
        {0, mate, m_pOther, 5, u"Mate blocked by Wolfy"},
        {0, m_pOther, mate, 0, nullptr},  // nobody of ours attacked or was struck
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "row " << i);
        if (KSystemConfig::Instance()->m_nRegionNo != c.region) UseRegion(c.region);
        ClearLines();
        c.attacker->SetMotionFocusPawn(c.struck);
        Result(c.attacker, c.kind, 9);
        c.struck->m_nLastDamageShown = -1;
        c.attacker->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
        if (c.line)
            EXPECT_EQ(Lines(), (std::vector<std::u16string>{c.line}));
        else
            EXPECT_TRUE(Lines().empty());
        // (The number's font emitter is the region's: region 0 is checked.)
        const bool numbered = c.attacker == m_pMain || c.struck == m_pMain;
        if (c.region == 0) EXPECT_EQ(c.struck->m_nLastDamageShown != -1, numbered);
        c.attacker->SetMotionFocusPawn(nullptr);
    }
    // A pawn that shows no numbers: neither number nor amount line.
    UseRegion(0);
    ClearLines();
    m_pOther->m_nHitCount = 1;
    m_pOther->m_nLastDamageShown = -1;
    m_pMain->SetMotionFocusPawn(m_pOther);
    Result(m_pMain, 0, 9);
    m_pMain->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_EQ(m_pOther->m_nLastDamageShown, -1);
    EXPECT_TRUE(Lines().empty());
    m_pOther->m_nHitCount = 0;
}

// Shakes: hit indices 2-4 play the presets for the main player only; a
// critical hit shakes along the view when the main player takes part, a
// block along the attacker's side.
TEST_F(PlayerHitPresentationTest, ShakesFollowTheHitAndWhoTakesPart) {
    struct Case {
        const char* name;
        KPlayerBase* attacker;
        KPlayerBase* struck;
        uint8_t index, kind;
        bool plays;
        int32_t type;      // preset, or -1 for a directional shake
        float amplitude;
    } const cases[] = {
        {"preset 0", m_pMain, m_pOther, 2, 0, true, 0, 0.0f},
        {"preset 2", m_pMain, m_pOther, 4, 0, true, 2, 0.0f},
        {"another player's preset", m_pOther, m_pMain, 3, 0, false, 0, 0.0f},
        {"critical by us", m_pMain, m_pOther, 0, 1, true, -1, 6.0f},
        {"critical on us", m_pOther, m_pMain, 0, 1, true, -1, 6.0f},
        {"block on us", m_pOther, m_pMain, 0, 5, true, -1, 3.0f},
        {"plain hit", m_pMain, m_pOther, 0, 0, false, 0, 0.0f},
    };
    KPlayerBase* third = Player(0x703, u"Third");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shake().m_bPlaying = 0;
        Shake().m_bDirectional = 0;
        Shake().m_fAmplitude = 0.0f;
        c.attacker->SetMotionFocusPawn(c.struck);
        Result(c.attacker, c.kind, 3);
        c.attacker->PHitEventFun(KBasicString(u"W0AT01"), c.index, 0);
        EXPECT_EQ(Shake().m_bPlaying != 0, c.plays);
        if (c.plays && c.type >= 0) EXPECT_EQ(Shake().m_nShakeType, c.type);
        if (c.plays && c.type < 0) EXPECT_FLOAT_EQ(Shake().m_fAmplitude, c.amplitude);
        c.attacker->SetMotionFocusPawn(nullptr);
    }
    // Another player's critical hit on another player shakes nobody.
    Shake().m_bPlaying = 0;
    m_pOther->SetMotionFocusPawn(third);
    Result(m_pOther, 1, 3);
    m_pOther->PHitEventFun(KBasicString(u"W0AT01"), 0, 0);
    EXPECT_EQ(Shake().m_bPlaying, 0);
}

TEST_F(PlayerHitPresentationTest, HitIndicesAbove4AreLoggedAndIgnored) {
    KLogCapture log;
    m_pMain->SetMotionFocusPawn(m_pOther);
    Result(m_pMain, 0, 5);
    m_pMain->PHitEventFun(KBasicString(u"W0AT01"), 5, 0);
    m_pMain->DHitEventFun(KBasicString(u"W0AT01"), 255, 0);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::PHitEventFun() hit kind 5 ignored")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"KPlayerBase::PHitEventFun() hit kind 255 ignored")) << log.Dump();
    EXPECT_EQ(m_pMain->m_byHitResult, 0) << "nothing was presented";
    EXPECT_TRUE(Lines().empty());
}

TEST(PlayerHitEmitterTest, TheMountAndWeaponClassChooseTheHitEmitter) {
    SWEAPONATTR weapon;
    weapon.strHitEmitter1 = KBasicString(u"W.NORMAL");
    weapon.strHitEmitter2 = KBasicString(u"W.CRIT");
    struct Case {
        uint8_t kind;
        int32_t mount;
        uint16_t cls;
        const SWEAPONATTR* weapon;
        const char16_t* name;
    } const cases[] = {
        {0, 5121, 12, &weapon, u"ATTACK.DRCO02"}, {1, 5121, 12, &weapon, u"ATTACK.DRCR02"},
        {0, 5121, 3, &weapon, u"ATTACK.DRCO01"},  {1, 5121, 0xFFFF, &weapon, u"ATTACK.DRCR01"},
        {0, 0, 12, &weapon, u"W.NORMAL"},         {1, 5120, 12, &weapon, u"W.CRIT"},
        {0, 5121, 12, nullptr, u""},              {4, 0, 12, &weapon, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerRules::HitEmitterName(c.kind, c.mount, c.cls, c.weapon).View(), std::u16string_view(c.name))
            << int(c.kind) << " " << c.mount << " " << c.cls;
}

// 53/1 and 53/2 both ways, 50/9 with an id that has no row, short payloads.
TEST_F(PlayerHitPresentationTest, SocialMotionsAndLearnedEmotions) {
    CMotionManager* motions = Singletons().Fresh<CMotionManager>();
    SMotionData wave;
    wave.m_unMotionID = 3;
    wave.m_nMessageID = 700;
    wave.m_strSound = KBasicString(u"NONE");
    motions->AddMotionData(wave);
    SMotionData bow = wave;
    bow.m_unMotionID = 9;
    motions->AddMotionData(bow);

    EXPECT_EQ(m_pMain->C2SPlayMotion(3), 0);
    EXPECT_EQ(m_pMain->C2SPlayMotionSymbol(4), 0);
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 53);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 1);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 0, 0, 3}));
    EXPECT_EQ(Sent().Sent()[1].byCmdType, 2);
    EXPECT_EQ(Sent().Sent()[1].payload, (std::vector<uint8_t>{0, 0, 0, 4}));

    auto relay = [&](uint8_t sub, uint64_t who, uint8_t id, size_t cut = 12) {
        std::vector<uint8_t> m(12, 0);
        StoreLe64(m.data(), who);
        m[11] = id;
        m.resize(cut);
        CMessageWriter w;
        w.WriteBytes(m.data(), m.size());
        return Dispatch(53, sub, w);
    };
    EXPECT_EQ(relay(1, 0x700, 3), 0);
    EXPECT_EQ(motions->m_bPlayingMotion, 1);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Hero waves"}));
    // The motion ends: the playing flag goes (not for the idle motion 105).
    m_pMain->PlayMotionEndingFun(105, KBasicString(u"IDLE"));
    EXPECT_EQ(motions->m_bPlayingMotion, 1);
    m_pMain->PlayMotionEndingFun(3, KBasicString(u"WAVE"));
    EXPECT_EQ(motions->m_bPlayingMotion, 0);
    {
        KLogCapture log;
        EXPECT_EQ(relay(1, 0x701, 42), 0);
        EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CPlayMotion GetMotionDatabyMotionID() ERROR = 42")) << log.Dump();
        EXPECT_EQ(relay(1, 0x701, 3, 11), -1) << "short";
        EXPECT_EQ(relay(2, 0x701, 3, 9), -1) << "short";
    }
    EXPECT_EQ(relay(2, 0x701, 9), 0);
    EXPECT_EQ(Lines().back(), u"Wolfy waves");

    // 50/9: ids 3 and 9 have rows, 5 has none.
    CMessageWriter learned;
    learned.WriteU64(0x700);
    learned.WriteZeros(3);
    learned.WriteU8(3);
    learned.WriteU8(3);
    learned.WriteU8(5);
    learned.WriteU8(9);
    EXPECT_EQ(Dispatch(50, 9, learned), 0);
    EXPECT_EQ(m_pMain->GetGameFunctionFlag(3, 3), 1);
    EXPECT_EQ(m_pMain->GetGameFunctionFlag(3, 5), 0);
    EXPECT_EQ(m_pMain->GetGameFunctionFlag(3, 9), 1);
    // A count over the bytes: what is there is taken, the rest logged.
    CMessageWriter over;
    over.WriteU64(0x700);
    over.WriteZeros(3);
    over.WriteU8(200);
    over.WriteU8(3);
    KLogCapture log;
    EXPECT_EQ(Dispatch(50, 9, over), 0);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetMotionRes 200 emotions")) << log.Dump();
}

// The marks: the target's shows under it sized (x + y) / 6; the enemy's
// takes its place when both are the same pawn; giving the enemy up puts
// the target's back.
TEST_F(PlayerHitPresentationTest, TargetAndEnemyMarksFollowTheirPawns) {
    m_pOther->m_OBB.m_vExtent = KVector3{12.0f, 6.0f, 10.0f};
    EXPECT_FLOAT_EQ(PlayerRules::MarkSize(m_pOther), 3.0f);
    // The marks' packages are the sample tree's: here two bare emitters
    // stand in for them (a mark is made only when there is none).
    auto* targetMark = static_cast<KEmitterActor*>(KObject::CreateObject(&KEmitterActor::classKEmitterActor));
    auto* enemyMark = static_cast<KEmitterActor*>(KObject::CreateObject(&KEmitterActor::classKEmitterActor));
    m_pMain->m_pTargetMark = targetMark;
    m_pMain->m_pEnemyMark = enemyMark;
    EXPECT_EQ(m_pMain->SetTargetPawn(m_pOther), 0);
    ASSERT_EQ(m_pMain->m_pTargetMark, targetMark);
    EXPECT_EQ(m_pMain->m_pTargetMark->m_bHidden, 0);
    EXPECT_FLOAT_EQ(m_pMain->m_pTargetMark->m_vScaleSize.x, 3.0f);
    EXPECT_FLOAT_EQ(m_pMain->m_pTargetMark->m_vScaleSize.y, 3.0f);
    EXPECT_EQ(m_pMain->SetEnemyPawn(m_pOther), 0);
    ASSERT_NE(m_pMain->m_pEnemyMark, nullptr);
    EXPECT_EQ(m_pMain->m_pEnemyMark->m_bHidden, 0);
    EXPECT_EQ(m_pMain->m_pTargetMark->m_bHidden, 1) << "the enemy mark takes the target's place";
    EXPECT_EQ(m_pMain->SetEnemyPawn(m_pOther), 0) << "the same enemy again";
    EXPECT_EQ(m_pMain->SetEnemyPawn(nullptr), -1);
    EXPECT_EQ(m_pMain->m_pEnemyMark->m_bHidden, 1);
    EXPECT_EQ(m_pMain->m_pTargetMark->m_bHidden, 0) << "the target's mark is back";
    EXPECT_EQ(m_pMain->SetTargetPawn(nullptr), -1);
    EXPECT_EQ(m_pMain->m_pTargetMark->m_bHidden, 1);
    // The marks going away drop the player's references.
    m_pMain->EraseEmitter(targetMark);
    m_pMain->EraseEmitter(enemyMark);
    EXPECT_EQ(m_pMain->m_pTargetMark, nullptr);
    EXPECT_EQ(m_pMain->m_pEnemyMark, nullptr);
    targetMark->Destroy();
    enemyMark->Destroy();
}

// A target that dies is given up with its mark: the player's target mark
// under it hides, the target is cleared.
TEST_F(PlayerHitPresentationTest, ADeadTargetTakesItsMarkAlong) {
    auto* targetMark = static_cast<KEmitterActor*>(KObject::CreateObject(&KEmitterActor::classKEmitterActor));
    m_pMain->m_pTargetMark = targetMark;
    ASSERT_EQ(m_pMain->SetTargetPawn(m_pOther), 0);
    ASSERT_EQ(targetMark->m_bHidden, 0);
    m_pMain->RelevantNotify_Death(m_pOther);
    EXPECT_EQ(m_pMain->GetTargetPawn(), nullptr);
    EXPECT_EQ(m_pMain->m_qwTargetID, 0u);
    EXPECT_EQ(targetMark->m_bHidden, 1);
    m_pMain->EraseEmitter(targetMark);
    targetMark->Destroy();
}

// 29/70 hides a player in a battleground; when it is the main player's
// target the target is given up as any other (its mark goes) and 43/0
// mode 0 tells the server.
TEST_F(PlayerHitPresentationTest, AHiddenTargetIsGivenUp) {
    auto* targetMark = static_cast<KEmitterActor*>(KObject::CreateObject(&KEmitterActor::classKEmitterActor));
    m_pMain->m_pTargetMark = targetMark;
    ASSERT_EQ(m_pMain->SetTargetPawn(m_pOther), 0);
    ASSERT_EQ(targetMark->m_bHidden, 0);
    Sent().Clear();
    ASSERT_EQ(Dispatch(29, 70, SBattleVisionRecord{0x701, 1}), 0);
    EXPECT_EQ(m_pOther->m_bHide, 1);
    EXPECT_EQ(m_pMain->GetTargetPawn(), nullptr);
    EXPECT_EQ(m_pMain->m_qwTargetID, 0u);
    EXPECT_EQ(targetMark->m_bHidden, 1) << "the target's mark goes with it";
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 43);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 0);
    EXPECT_EQ(Sent().Sent()[0].payload[0], 0) << "mode 0";
    m_pMain->EraseEmitter(targetMark);
    targetMark->Destroy();
}

// The blob shadow of a ready pawn follows the engine's shadow type (the
// graphic setting SHADOWTYPE): 1 draws the common board under the pawn,
// the other types leave shadows to the scene map.
TEST_F(PlayerHitPresentationTest, TheBlobShadowFollowsTheEnginesShadowType) {
    KEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    auto* board = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    ASSERT_NE(board, nullptr);
    ValueScope<KStaticMeshActor*> shadow(CCommonResource::s_pNameBoard, board);
    m_pOther->m_bPossessResource = 1;  // its body is ready
    m_pOther->m_Pos = KVector3{5.0f, 6.0f, 0.0f};
    for (const auto& [type, drawn] : std::vector<std::pair<int32_t, bool>>{{1, true}, {2, false}, {0, false}}) {
        SCOPED_TRACE(type);
        engine.m_nShadowType = type;
        board->m_Pos = KVector3{};
        m_pOther->PostRender(m_pView, nullptr);
        EXPECT_EQ(board->m_Pos.x == 5.0f && board->m_Pos.y == 6.0f, drawn);
    }
    board->Destroy();
}

// A state that changes a pawn's size: the main player's camera recomputes
// its chase (the viewport's update flag) and, when the pawn is the main
// player's target, its mark is shown again for the new size.
TEST_F(PlayerHitPresentationTest, ASizeStateRecomputesTheChaseAndTheTargetMark) {
    auto* states = Singletons().Fresh<CStateManager>();
    auto* grow = new SStateData;
    grow->wStateID = 3;
    grow->wStateFuncType = 3;
    grow->vecFuncParam.PushBack(150);
    grow->nContinueTime = 60;
    states->m_mapState.InsertUniqueResize(grow->wStateID, grow);
    auto* targetMark = static_cast<KEmitterActor*>(KObject::CreateObject(&KEmitterActor::classKEmitterActor));
    m_pMain->m_pTargetMark = targetMark;
    ASSERT_EQ(m_pMain->SetTargetPawn(m_pOther), 0);
    targetMark->SetEmitterVisible(false);
    m_pView->m_bDirty = 0;
    ASSERT_NE(m_pOther->SetSkillState(3, 0, 0, 0, 0, 1), nullptr);
    m_pOther->CalcAttr_StateChange();
    EXPECT_FLOAT_EQ(m_pOther->m_fSizeRate, 1.5f);
    EXPECT_EQ(targetMark->m_bHidden, 0) << "the target's mark follows its new size";
    EXPECT_EQ(m_pView->m_bDirty, 0) << "another pawn leaves the camera alone";
    ASSERT_NE(m_pMain->SetSkillState(3, 0, 0, 0, 0, 1), nullptr);
    m_pMain->CalcAttr_StateChange();
    EXPECT_EQ(m_pView->m_bDirty, 1) << "the camera recomputes its chase";
    // No change of size: nothing to recompute.
    m_pView->m_bDirty = 0;
    targetMark->SetEmitterVisible(false);
    m_pMain->CalcAttr_StateChange();
    m_pOther->CalcAttr_StateChange();
    EXPECT_EQ(m_pView->m_bDirty, 0);
    EXPECT_EQ(targetMark->m_bHidden, 1);
    m_pMain->ClearSkillStates();
    m_pOther->ClearSkillStates();
    EXPECT_EQ(m_pMain->SetTargetPawn(nullptr), -1);
    m_pMain->EraseEmitter(targetMark);
    targetMark->Destroy();
}

TEST_F(PlayerHitPresentationTest, TheControlledMobIsForgottenWithItsPawn) {
    m_pMain->SetMobControlPawn(m_pOther);
    EXPECT_EQ(m_pMain->GetMobControlPawn(), m_pOther);
    EXPECT_EQ(m_pMain->GetMobControlPawnID(), 0x701u);
    m_pMain->ForgetPawn(m_pOther);
    EXPECT_EQ(m_pMain->GetMobControlPawn(), nullptr);
    EXPECT_EQ(m_pMain->GetMobControlPawnID(), 0u);
}

TEST_F(PlayerHitPresentationTest, TheAttackRangeAddsTheBonusWhenItFits) {
    // The weapon class a bonus needs is read from the doll: slot 6, else
    // slot 8 (a left-hand item above class 15 is no weapon), and only an
    // item the player can use now counts.
    auto item = [this](uint32_t id, uint16_t cls, uint8_t race) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->byRace = race;
        attr->dwItemUseFlag = race ? 0x20u : 0u;  // another race's item cannot be used
        attr->pbCareer[0] = 1;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    };
    for (uint32_t id : {1001u, 1012u}) m_pItems->m_arrpItemAttr[id]->pbCareer[0] = 1;  // every career
    item(1030, 3, 3);   // a blade of race 3: unusable for this player (race 0)
    item(1040, 113, 0); // a shield
    item(1041, 20, 0);
    struct Case {
        uint16_t base;
        float bonus;
        int32_t requiredClass;
        bool withWeapon;
        uint32_t slot6, slot8;
        uint16_t range;
    } const cases[] = {
        {40, 0.0f, -1, true, 1001, 0, 40},     {40, 15.5f, -1, true, 1001, 0, 55},
        {40, 15.0f, 3, true, 1001, 0, 55},
        {40, 15.0f, 12, true, 1001, 0, 40},    // the bonus needs another weapon class
        {65535, 1.0f, -1, true, 1001, 0, 65535},  // the sum would pass 16 bits
        {65530, 5.0f, -1, true, 1001, 0, 65535},
        {40, 5.0f, -1, false, 0, 0, 5},        // no weapon record: base 0, the bonus still counts
        {40, 15.0f, 12, true, 0, 1012, 55},    // slot 6 empty: the left hand's weapon of class 12
        {40, 15.0f, 12, true, 1001, 1012, 40}, // slot 6 decides while it holds an item
        {40, 15.0f, 3, true, 1030, 0, 40},     // a weapon of the class that cannot be used now
        {40, 15.0f, 3, true, 0, 1040, 40},     // a shield on the left hand
        {40, 15.0f, 3, true, 0, 0, 40},        // both hands empty
        {40, 15.0f, 20, true, 1041, 0, 40},    // a class above 15 is no weapon class
    };
    m_pMain->CreateUnfixDBData_NonLogin();
    for (const Case& c : cases) {
        m_Weapon.wAtkRange = c.base;
        m_pMain->EquipState().m_pWeaponAttr = c.withWeapon ? &m_Weapon : nullptr;
        m_pMain->EquipState().m_vecDollEquip[6]->SetItemID(c.slot6);
        m_pMain->EquipState().m_vecDollEquip[8]->SetItemID(c.slot8);
        m_pMain->m_fRangeBonus = c.bonus;
        m_pMain->m_nWeaponClass = c.requiredClass;
        EXPECT_EQ(m_pMain->GetAtkRange(), c.range)
            << c.base << " + " << c.bonus << " class " << c.requiredClass << " hands " << c.slot6 << ", " << c.slot8;
    }
}

TEST(PlayerStealthRangeTest, TheRadiusGrowsWithDetectionAndShrinksWithLevels) {
    struct Case {
        float detection;
        int32_t diff;
        bool player;
        int32_t radius, range;
    } const cases[] = {
        {120.0f, 2, true, 136, 169},    // two levels up: R 136, T 13 x 13
        {120.0f, 0, true, 140, 196},    {120.0f, -2, true, 144, 196},
        {0.0f, 0, true, 20, 4},         // at least 20
        {10.0f, 40, true, 30, 9},       // k is 0 below 20
        {120.0f, 200, true, 40, 16},    // the difference is held to 50
        {120.0f, 2, false, 136, 1},     // any other pawn: T 1
    };
    for (const Case& c : cases) {
        const PlayerRules::SStealthRange r = PlayerRules::StealthRange(c.detection, c.diff, c.player);
        EXPECT_EQ(r.nRadius, c.radius) << c.detection << " " << c.diff;
        EXPECT_EQ(r.nRange, c.range) << c.detection << " " << c.diff;
    }
}

// The rule in the level: a stealthed player two levels up with detection
// 120 is seen to d2 170 and hidden beyond, a stealthed NPC-like pawn is
// always seen; going out of range drops it as enemy and target with the
// 43/0 requests of each case.
TEST_F(PlayerHitPresentationTest, StealthedPlayersAreSeenOnlyInRangeAndGivenUpOutOfIt) {
    m_pMain->m_abyBaseRecord[6] = 40;
    m_pOther->m_abyBaseRecord[6] = 42;
    m_pOther->m_bStealth = 1;
    m_pOther->m_fStealthDetect = 120.0f;
    m_pOther->m_nStealthAlpha = 200;
    m_pMain->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
    m_pOther->SetupCollectionData(2.0f, 4.0f);
    m_pMain->SetupCollectionData(2.0f, 4.0f);
    struct Case {
        float d2;
        bool hidden;
        int32_t alpha;
    } const rows[] = {{0.0f, false, 200}, {100.0f, false, 81}, {169.0f, false, 0}, {170.0f, false, 0},
                      {171.0f, true, 0}};
    for (const Case& r : rows) {
        SCOPED_TRACE(r.d2);
        m_pOther->SetHide(0);
        m_pOther->SetPosition(KVector3{std::sqrt(r.d2), 0.0f, 0.0f});
        m_pOther->UpdatepCollectionData();
        m_pMain->SetAroundPlayerTransparent();
        EXPECT_EQ(m_pOther->m_bHide != 0, r.hidden);
        EXPECT_EQ(int32_t(m_pOther->m_byAlphaLevel), r.alpha);
    }

    struct Drop {
        const char* name;
        bool target, enemy, otherTarget;
        std::vector<uint8_t> modes;
        bool targetAfter, enemyAfter;
    } const drops[] = {
        {"enemy, no target", false, true, false, {1}, false, false},
        {"enemy, another target", false, true, true, {0}, false, true},
        {"target and enemy", true, true, false, {1, 0}, false, false},
        {"target only", true, false, false, {0}, false, false},
    };
    KPlayerBase* third = Player(0x709, u"Third");
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        m_pOther->SetHide(0);
        m_pOther->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
        m_pOther->UpdatepCollectionData();
        m_pMain->SetAroundPlayerTransparent();
        if (d.target) m_pMain->SetTargetPawn(m_pOther);
        if (d.otherTarget) m_pMain->SetTargetPawn(third);
        if (d.enemy) m_pMain->SetEnemyPawn(m_pOther);
        Sent().Clear();
        m_pOther->SetPosition(KVector3{100.0f, 0.0f, 0.0f});
        m_pOther->UpdatepCollectionData();
        m_pMain->SetAroundPlayerTransparent();
        EXPECT_EQ(LockModes(), d.modes);
        EXPECT_EQ(m_pMain->GetEnemyPawn() == m_pOther, d.enemyAfter);
        EXPECT_EQ(m_pMain->GetTargetPawn() == m_pOther, d.targetAfter);
        // Hidden and still out of range: nothing more is sent.
        Sent().Clear();
        m_pMain->SetAroundPlayerTransparent();
        EXPECT_TRUE(LockModes().empty());
        m_pMain->SetEnemyPawn(nullptr);
        m_pMain->SetTargetPawn(nullptr);
    }
}

TEST_F(PlayerHitPresentationTest, ThePvpDropNoticeNamesWhoLostWhat) {
    auto notice = [&](uint64_t loser, uint32_t item, std::u16string name, bool terminated = true, size_t cut = 0) {
        CMessageWriter w;
        w.WriteU64(0x700);
        w.WriteU64(loser);
        w.WriteU32(item);
        for (char16_t c : name) w.WriteU16(c);
        if (terminated) w.WriteU16(0);
        if (cut) {
            CMessageWriter shorter;
            shorter.WriteBytes(w.Data(), cut);
            return Dispatch(46, 49, shorter);
        }
        return Dispatch(46, 49, w);
    };
    EXPECT_EQ(notice(0x700, 1001, u"Killer"), 0);
    EXPECT_EQ(notice(0x701, 1001, u"Victim", false), 0) << "the name ends with the message";
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Killer lost Blade", u"Blade dropped by Victim"}));
    KLogCapture log;
    EXPECT_EQ(notice(0x700, 4444, u"X"), -1);
    EXPECT_TRUE(log.Contains(u"item 4444 not in the item table")) << log.Dump();
    EXPECT_EQ(notice(0x700, 1001, u"X", true, 18), -1) << "short";
    EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
