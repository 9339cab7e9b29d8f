// The player's deity keys: the key list (32/4) and the aura of the set-up
// key, the set-up result (32/5), the use of the key (C2SUseDeityKey, 32/6),
// the key functions' results, the element keys' elves (32/20, 32/21) and
// the elves' states on an injected frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/DeityKeyMessages.h"
#include "deity/PlayerDeityState.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "skills/KSkillEmitter_TrackBall.h"
#include "skills/SkillManager.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// These ids lead each payload the tests send and are bound to the pawns in the fixture's
// constructor, so they must differ: a message for 6 must reach the other player and leave the hero
// alone.
constexpr uint64_t kHeroID = 5;
constexpr uint64_t kOtherID = 6;
// Also picks the slot filled in m_anGuardKeyExp, which is indexed from 0: level 30 sits at index
// 29.
constexpr uint8_t kHeroLevel = 30;

// A skeletal actor that hands out emitters of its own and records what was
// spawned on it, and how each was scaled.
class AuraRecorder : public KSkeletalMeshActor {
public:
    // Stands in for real effect spawning. The caller gets a borrowed pointer while the recorder
    // keeps ownership. Since emitters are held by unique_ptr, their addresses stay fixed as the
    // vector grows, and the pawn's effect list can go on pointing at them.
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString&, const KVector3& offset,
                                         int32_t) override {
        m_vecEmitters.push_back(std::make_unique<KEmitterActor>());
        m_vecNames.emplace_back(name.View());
        m_vecOffsets.push_back(offset);
        return m_vecEmitters.back().get();
    }
    KEmitterActor* Last() { return m_vecEmitters.empty() ? nullptr : m_vecEmitters.back().get(); }
    std::vector<std::unique_ptr<KEmitterActor>> m_vecEmitters;
    // Tests clear this list alone between cases. The emitters must survive that, because a pawn
    // may still refer to an earlier one.
    std::vector<std::u16string> m_vecNames;
    std::vector<KVector3> m_vecOffsets;
};

// Builds a small client around two players: text tables, a chat dialog, key and elf records, and
// pawns bound under their ids. Tests push 32/x payloads through Dispatch, then read the pawn's
// deity state, the recorded effects, the last chat line or the sent messages. DeityKeyElfTest
// builds on the same setup.
class DeityKeyPlayerTest : public GameTestFixture {
protected:
    // m_Chat is given no new value here because the dialog does not exist yet; the constructor
    // body creates it and then assigns the static pointer.
    DeityKeyPlayerTest()
        : m_Tree("deitykeys"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 3),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // String ids and the texts expected in chat. A %s takes the key's name: 18831 with key 1
        // must read "Set up Flame". The texts differ from one another, so a line in the chat tells
        // which id was chosen.
        const std::pair<const char*, const char*> rows[] = {
            {"100", "note"},          {"18822", "Bought %s"},   {"18826", "Feed failed"}, {"18827", "Fed %s"},        {"18830", "Refused"},
            {"18831", "Set up %s"},   {"18832", "Took off %s"}, {"18833", "Compose failed"}, {"18834", "Composed %s"},
            {"18839", "Compose six"}, {"18840", "Damaged"},      {"18841", "Repaired %s"},    {"18842", "Repair failed"},
            {"18844", "Split %s"},    {"18845", "Split failed"}, {"18850", "Too little"},    {"18851", "Used %s"},
            {"18852", "Not used"},    {"18853", "Set-up three"}, {"18855", "Not now"},       {"18880", "No key functions here"},       {"20317", "Sixteen"},
            {"50030", "No money"},
        };
        std::string base, texts;
        // One row feeds both tables, so an id cannot have a text without its base entry. For 18850
        // this gives a base line starting with the id and a text line "18850", tab, "Too little".
        for (const auto& [id, text] : rows) {
            base += std::string(id) + "\tx\t0\t4\n";
            texts += std::string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Set(GameTextTables::kBRX, "1\t100\tnote\n");
        m_Tables.Write(m_Tree);
        {
            KLogCapture log;
            EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        }
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pChatDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 0, 1));
        // LastLine and LineCount read this dialog, so the code under test must write to the same
        // one.
        KOrvansWindowManager::s_pChannelSetDlg = m_pChatDlg;

        m_pKeys = Singletons().Fresh<CDeityKeyManager>();
        // Key 9 gets a record although it lies beyond the element keys 1 to 8. Its missing element
        // slot is then due to its id and not to a missing record. Key 77 has none, which the
        // feeding case relies on.
        for (int32_t id : {1, 2, 9}) m_pKeys->PutKeyAttr(ElementKey(id));
        SDeityKeyAttr function;
        function.nKeyID = 33;
        function.strName = u"Spark";
        // The flag marks key 33 as a function key: it can be composed into an element key and has
        // no compose info of its own.
        function.nFuncFlag = 1;
        m_pKeys->PutKeyAttr(function);
        SDeityKeyElfAttr elf;
        elf.nElfID = 1;
        elf.strName = u"Wisp";
        // The strike test registers a skill under this id, 700; the two numbers must stay equal or
        // the strike finds nothing to cast. Elf 2 is left without a record so that its strike
        // fails.
        elf.awValue[0] = 700;
        elf.strText = u"ELFHIT.001";
        m_pKeys->PutKeyElfAttr(elf);

        m_pAttrs = Singletons().Fresh<CPlayerAttrManager>();
        m_pAttrs->m_anGuardKeyExp[kHeroLevel - 1] = 100;
        m_pHero = m_Pawns.MainPlayer(u"Hero", kHeroLevel, kHeroID);
        // The pawn holds a plain pointer to the recorder, so effects spawned for the hero are
        // noted there. The other player gets a separate recorder, which keeps the two auras apart
        // in the checks.
        m_pHero->m_pSkeletalMeshActor = &m_Aura;
        m_Main.Set(m_pHero);
        m_pOther = m_Pawns.Player(u"Other", kHeroLevel, kOtherID);
        m_pOther->m_pSkeletalMeshActor = &m_OtherAura;
        // Without this binding a dispatched message would find no pawn for its id. An id that was
        // never bound, such as 77 in the strike test, serves as the missing target.
        Bridge().BindKActor(uint32_t(kHeroID), 0, m_pHero);
        Bridge().BindKActor(uint32_t(kOtherID), 0, m_pOther);
        // Elf updates, ticks and state changes are ignored while this switch is 0, so it is on by
        // default and the tests that need it off turn it off at their end.
        Switches().Set(FO_ENABLEDEITYKEYELF, 1);
        Sent().Clear();
    }
    // The body of a destructor runs before the members are destroyed, so the bridge lets go of the
    // pawns while they still exist.
    ~DeityKeyPlayerTest() override { Bridge().UnBindAllKActor(); }

    // Gives the key four aura names, one for each level tier: key 1 gets AURA1.0 to AURA1.3. The
    // aura test recognises the chosen tier by the last digit.
    static SDeityKeyAttr ElementKey(int32_t id) {
        SDeityKeyAttr key;
        key.nKeyID = id;
        key.strName = id == 1 ? u"Flame" : id == 2 ? u"Frost" : u"Ninth";
        for (int32_t tier = 0; tier < 4; ++tier) key.astrText1to4[tier].sprintf(u"AURA%d.%d", id, tier);
        return key;
    }
    // One eight-byte key record as 32/4 carries it: id, level, the key it is composed into (0 for
    // none), state (1 is damaged) and four zero bytes. Key(33, 5, 1) is function key 33 at level 5
    // inside key 1.
    static std::vector<uint8_t> Key(uint8_t id, uint8_t level, uint8_t into = 0, uint8_t state = 0) {
        return {id, level, into, state, 0, 0, 0, 0};
    }
    // A 32/x message to a player: the id, then the bytes.
    int Send(uint8_t sub, const std::vector<uint8_t>& bytes, uint64_t to = kHeroID) {
        CMessageWriter payload;
        payload.WriteU64(to);
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(eMainFuncType_DeityKey, sub, payload);
    }
    // 32/4 action 0 with these keys and the count given (the keys' own by default).
    int SendKeys(const std::vector<std::vector<uint8_t>>& keys, int32_t count = -1) {
        // The four-byte header: byte 1 is the record count and byte 2 the action. An explicit
        // count may disagree with the records, which is how the truncated list is made: count 9
        // with two keys still sends just 16 bytes of records.
        std::vector<uint8_t> bytes{0, uint8_t(count < 0 ? keys.size() : size_t(count)), 0, 0};
        for (const auto& k : keys) bytes.insert(bytes.end(), k.begin(), k.end());
        return Send(4, bytes);
    }
    std::u16string LastLine() {
        // An empty chat yields an empty string, so a missing line shows up as a failed comparison
        // and not as a call to back() on an empty list.
        const auto lines = m_pChatDlg->Lines();
        return lines.empty() ? std::u16string() : std::u16string(lines.back().m_strText.View());
    }
    size_t LineCount() { return m_pChatDlg->Lines().size(); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KOrvanChannelSetDlg* m_pChatDlg = nullptr;
    CDeityKeyManager* m_pKeys = nullptr;
    CPlayerAttrManager* m_pAttrs = nullptr;
    // Declared before m_Pawns, so the recorders are destroyed after the pawns that point at them.
    // They must also come before the two references below, which are bound by dereferencing these
    // pointers in declaration order.
    std::unique_ptr<AuraRecorder> m_pAura = std::make_unique<AuraRecorder>();
    std::unique_ptr<AuraRecorder> m_pOtherAura = std::make_unique<AuraRecorder>();
    AuraRecorder& m_Aura = *m_pAura;
    AuraRecorder& m_OtherAura = *m_pOtherAura;
    HudPawns m_Pawns;
    // Follows m_Pawns so that it is torn down first, while the main player it was set to still
    // exists.
    MainPlayerScope m_Main;
    KPlayerBase* m_pHero = nullptr;
    KPlayerBase* m_pOther = nullptr;
};

TEST_F(DeityKeyPlayerTest, TheKeyListAndTheComposeInfoFollowTheServer) {
    // Key 33 names key 1 as its host, so it must appear both in the flat list, in the order sent,
    // and in key 1's compose info.
    ASSERT_EQ(SendKeys({Key(1, 40), Key(33, 5, 1), Key(2, 3), Key(9, 12)}), 0);
    ASSERT_EQ(m_pHero->DeityState().m_vecDeityKey.Count(), 4);
    EXPECT_EQ(m_pHero->DeityState().m_vecDeityKey[1], (SDeityKeyData{33, 5, 1, 0, 0}));
    const SComposeKeyInfo* info = m_pHero->GetComposeKeyInfoByID(1);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->vecKeys.size(), 1u);
    EXPECT_EQ(info->vecKeys[0].byKeyID, 33);
    EXPECT_EQ(m_pHero->GetComposeKeyInfoByID(33), nullptr);  // a function key has none
    // Element slots only for the element keys 1 to 8.
    EXPECT_NE(m_pHero->GetDeityKeyElement(1), nullptr);
    EXPECT_NE(m_pHero->GetDeityKeyElement(2), nullptr);
    // Key 9 is held and has a record, yet gets no slot: the id range decides.
    EXPECT_EQ(m_pHero->GetDeityKeyElement(9), nullptr);
    EXPECT_EQ(m_pHero->GetDeityKeyElement(0), nullptr);
    // Action 1 adds a key composed into 2; action 2 moves the function key to 2.
    ASSERT_EQ(Send(4, [] {
                  // Actions 1 and 2 carry a single record right after the header, and it is read
                  // although the count byte is 0.
                  std::vector<uint8_t> b{0, 0, 1, 0};
                  auto k = Key(34, 1, 2);
                  b.insert(b.end(), k.begin(), k.end());
                  return b;
              }()),
              0);
    ASSERT_EQ(Send(4, [] {
                  std::vector<uint8_t> b{0, 0, 2, 0};
                  auto k = Key(33, 6, 2);
                  b.insert(b.end(), k.begin(), k.end());
                  return b;
              }()),
              0);
    // Moving key 33 must take it out of its old host as well as add it to the new one: key 1 falls
    // from one composed key to none, and key 2 holds 34 and 33. The same update raises 33 from
    // level 5 to 6.
    EXPECT_TRUE(m_pHero->GetComposeKeyInfoByID(1)->vecKeys.empty());
    ASSERT_EQ(m_pHero->GetComposeKeyInfoByID(2)->vecKeys.size(), 2u);
    EXPECT_EQ(m_pHero->GetDeityKeyByID(33)->byKeyLev, 6);
    // A count past the payload's end: the records that came, and a line.
    KLogCapture log;
    // Action 0 replaces the whole list. Of the nine records claimed two are present, so the count
    // becomes 2, and key 33 disappears from the list along with its place in the compose info.
    ASSERT_EQ(SendKeys({Key(1, 40), Key(2, 3)}, 9), 0);
    EXPECT_EQ(m_pHero->DeityState().m_vecDeityKey.Count(), 2);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CUpdateDeityKey count 9 past the payload's end: 2 read")) << log.Dump();
    EXPECT_EQ(m_pHero->GetComposeKeyInfoByID(1)->vecKeys.size(), 0u);
    // Short payloads are dropped.
    EXPECT_EQ(Send(4, {0, 1}), -1);
    // The header is whole here but just two of the record's eight bytes follow; the payload before
    // it ends inside the header.
    EXPECT_EQ(Send(4, {0, 0, 1, 0, 1, 2}), -1);
}

TEST_F(DeityKeyPlayerTest, TheAuraShowsTheSetUpKeyByLevelAndComposedCount) {
    struct Case {
        const char* name;
        uint8_t level;
        uint8_t composed;  // function keys composed into key 1
        std::vector<std::u16string> spawned;
        float scale;  // of the base effect
    };
    // The level picks the tier: 0 and 19 give tier 0, 20 gives 1, 50 gives 2, 80 gives 3. The base
    // effect grows within a tier, and 1.475 at level 19 equals 1 + 19 x 0.025, while level 20
    // starts again at 1.0. With one to five composed keys a second effect joins, its name ending
    // in the count, as 101 or 105.
    const Case cases[] = {
        {"level 19", 19, 0, {u"AURA1.0"}, 1.475f},
        {"level 20", 20, 1, {u"AURA1.1", u"AKYNST01.101"}, 1.0f},
        {"level 50", 50, 5, {u"AURA1.2", u"AKYNST01.105"}, 1.0f},
        {"level 80", 80, 0, {u"AURA1.3"}, 1.0f},
        {"level 0", 0, 0, {u"AURA1.0"}, 1.0f},
    };
    for (const Case& c : cases) {
        m_Aura.m_vecNames.clear();
        // The set-up key must be known before the list arrives, because handling 32/4 is what
        // refreshes the aura. The id is written straight into the state to keep the set-up
        // result's own aura change out of the recording.
        m_pHero->DeityState().m_bySetupDeityKeyID = 1;
        std::vector<std::vector<uint8_t>> keys{Key(1, c.level)};
        // Makes function keys 33, 34 and so on, composed into key 1. With composed = 5 the last is
        // 37.
        for (uint8_t i = 0; i < c.composed; ++i) keys.push_back(Key(uint8_t(33 + i), 1, 1));
        ASSERT_EQ(SendKeys(keys), 0) << c.name;
        EXPECT_EQ(m_Aura.m_vecNames, c.spawned) << c.name;
        // Stays at one even when two effects were spawned: the list holds the base effect, whose
        // scale is checked next.
        ASSERT_EQ(m_pHero->DeityState().m_vecDeityKeyEffect.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(m_pHero->DeityState().m_vecDeityKeyEffect[0]->m_vScaleSize.x, c.scale) << c.name;
        EXPECT_FLOAT_EQ(m_Aura.m_vecOffsets[0].z, 1.4f * m_pHero->GetPawnHeight()) << c.name;
        // The same level, count and key again: nothing is spawned again.
        ASSERT_EQ(SendKeys(keys), 0) << c.name;
        EXPECT_EQ(m_Aura.m_vecNames.size(), c.spawned.size()) << c.name;
    }
    // A composed count of 6 shows the base effect only; the set-up result
    // brings the other player's aura from its record.
    m_OtherAura.m_vecNames.clear();
    // Level 30 falls in tier 1, hence AURA1.1. The count byte says 6 and no key pairs follow it.
    ASSERT_EQ(Send(5, {1, 0, 0, 0, 30, 6, 1, 0}, kOtherID), 0);
    EXPECT_EQ(m_OtherAura.m_vecNames, std::vector<std::u16string>{u"AURA1.1"});
    // The login model: no aura without composed keys.
    KPlayerBase& login = *m_pOther;
    m_OtherAura.m_vecNames.clear();
    // The arguments are key, level and composed count.
    login.SetEffectForLogin(1, 30, 0);
    EXPECT_TRUE(m_OtherAura.m_vecNames.empty());
    login.SetEffectForLogin(1, 30, 6);  // forced, although the record is the same
    EXPECT_EQ(m_OtherAura.m_vecNames, std::vector<std::u16string>{u"AURA1.1"});
    // Hidden while sitting on furniture, shown again after.
    m_pHero->HideDeityKeyEffect();
    EXPECT_EQ(m_pHero->DeityState().m_vecDeityKeyEffect[0]->m_bHide, 1);
    m_pHero->ShowDeityKeyEffect();
    EXPECT_EQ(m_pHero->DeityState().m_vecDeityKeyEffect[0]->m_bHide, 0);
}

TEST_F(DeityKeyPlayerTest, UsingFurnitureHidesThePawnsAuraAndGettingUpShowsItAgain) {
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    KEmitterActor heroAura, otherAura;
    // Local emitters are put in the lists by hand, so this test needs no keys and can watch the
    // two pawns' auras separately.
    m_pHero->DeityState().m_vecDeityKeyEffect = {&heroAura};
    m_pOther->DeityState().m_vecDeityKeyEffect = {&otherAura};
    // 26/86 and 26/90 to a pawn: its id, then the bytes from 8.
    auto furniture = [&](uint8_t sub, uint64_t to, const std::vector<uint8_t>& bytes) {
        CMessageWriter payload;
        payload.WriteU64(to);
        payload.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(eMainFuncType_Guild, sub, payload);
    };
    // The first byte tells whether the pawn was seated. The third, 64, is the direction: times 256
    // it gives a yaw of 16384.
    const std::vector<uint8_t> seated{1, 0, 64, 0, 46, 1}, standing{0, 0, 64, 0, 46, 1};
    // A refused use changes no aura.
    ASSERT_EQ(furniture(86, kHeroID, standing), 0);
    EXPECT_EQ(heroAura.m_bHide, 0);
    // Seated: the main player and another pawn (on a piece the client does
    // not hold) both hide theirs.
    ASSERT_EQ(furniture(86, kHeroID, seated), 0);
    // This flag belongs to the main player's own use of furniture; the hero's 26/90 clears it at
    // the end of the test, after the other pawn has already got up.
    EXPECT_EQ(guild->m_bUseFurniture, 1);
    EXPECT_EQ(heroAura.m_bHide, 1);
    ASSERT_EQ(furniture(86, kOtherID, seated), 0);
    EXPECT_EQ(otherAura.m_bHide, 1);
    EXPECT_EQ(m_pOther->m_Rot.yaw, 64 * 256);
    // 26/90: every pawn that gets up shows its aura again.
    ASSERT_EQ(furniture(90, kOtherID, {0}), 0);
    EXPECT_EQ(otherAura.m_bHide, 0);
    EXPECT_EQ(heroAura.m_bHide, 1) << "only the pawn named";
    ASSERT_EQ(furniture(90, kHeroID, {0}), 0);
    EXPECT_EQ(heroAura.m_bHide, 0);
    EXPECT_EQ(guild->m_bUseFurniture, 0);
    // The emitters are locals and die when the test returns, before the fixture destroys the
    // pawns. The lists are emptied so that no pawn is left with a dangling pointer.
    m_pHero->DeityState().m_vecDeityKeyEffect.clear();
    m_pOther->DeityState().m_vecDeityKeyEffect.clear();
}

TEST_F(DeityKeyPlayerTest, SetUpResultsShowTheirStringsAndSwitchTheElves) {
    ASSERT_EQ(SendKeys({Key(1, 40), Key(2, 40)}), 0);
    // After the four-byte header, whose first byte is the count, come eight-byte elf records: key,
    // state, cap flag, a zero, then stamina in two bytes. Elf 1 starts in state 1 (idle) with 10,
    // elf 2 in state 0 (dormant) with 20.
    ASSERT_EQ(Send(20, {2, 0, 0, 0, 1, 1, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0}), 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // 32/5 after the id
        int result;
        std::u16string line;  // the last chat line
        uint8_t setUp;
        int32_t elf1, elf2;  // the elves' states after
    };
    // The order matters, as each row starts from the state the last one left. Byte 0 is the
    // result, byte 1 tells set-up (0), replacement (1) or removal (2), byte 4 is the level, byte 5
    // the composed count and byte 6 the key. Failed results leave key and elves alone, and the
    // unknown one adds no line, so the previous text is still last. Removal sends key 0, so the
    // name Frost must come from the key that was set up until then.
    const Case cases[] = {
        {"refused", {0, 0, 0, 0, 40, 0, 1, 0}, 0, u"Refused", 0, 1, 0},
        {"damaged", {2, 0, 0, 0, 40, 0, 1, 0}, 0, u"Damaged", 0, 1, 0},
        {"three", {3, 0, 0, 0, 40, 0, 1, 0}, 0, u"Set-up three", 0, 1, 0},
        {"unknown result", {9, 0, 0, 0, 40, 0, 1, 0}, -1, u"Set-up three", 0, 1, 0},
        {"key 1 set up", {1, 0, 0, 0, 40, 0, 1, 0}, 0, u"Set up Flame", 1, 2, 0},
        {"key 2 in place of 1", {1, 1, 0, 0, 40, 0, 2, 0}, 0, u"Set up Frost", 2, 0, 2},
        {"taken off", {1, 2, 0, 0, 0, 0, 0, 0}, 0, u"Took off Frost", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(5, c.bytes), c.result) << c.name;
        EXPECT_EQ(LastLine(), c.line) << c.name;
        EXPECT_EQ(m_pHero->DeityState().m_bySetupDeityKeyID, c.setUp) << c.name;
        EXPECT_EQ(m_pHero->GetDeityKeyElementElf(1)->GetCurrentStateID(), c.elf1) << c.name;
        EXPECT_EQ(m_pHero->GetDeityKeyElementElf(2)->GetCurrentStateID(), c.elf2) << c.name;
    }
    // Another player keeps only the set-up key and its composed keys; a
    // count past the payload's end keeps the pairs that came.
    KLogCapture log;
    // The pairs are level, then id: 5, 33 and 7, 34. The list becomes the set-up key plus the two
    // pairs, three entries in all, and both function keys get key 1 as their host although the
    // message does not repeat it.
    ASSERT_EQ(Send(5, {1, 0, 0, 0, 30, 3, 1, 0, 5, 33, 7, 34}, kOtherID), 0);
    ASSERT_EQ(m_pOther->DeityState().m_vecDeityKey.Count(), 3);
    EXPECT_EQ(m_pOther->DeityState().m_vecDeityKey[0], (SDeityKeyData{1, 30, 0, 0, 0}));
    EXPECT_EQ(m_pOther->DeityState().m_vecDeityKey[2], (SDeityKeyData{34, 7, 1, 0, 0}));
    EXPECT_EQ(m_pOther->GetComposeKeyInfoByID(1)->vecKeys.size(), 2u);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetupDeityKey count 3 past the payload's end: 2 read")) << log.Dump();
    EXPECT_EQ(m_pOther->GetDeityKeyElement(1), nullptr);  // elves are the main player's alone
    // Ends after the level, before the count and key bytes, so nothing can be applied.
    EXPECT_EQ(Send(5, {1, 0, 0, 0, 30}), -1);
}

TEST_F(DeityKeyPlayerTest, UsingTheSetUpKeyAsksOnlyWhenItMay) {
    struct Case {
        const char* name;
        uint8_t setUp;
        uint8_t state;
        int32_t consciousness;
        uint64_t forbidden;
        int result;
        std::u16string line;  // empty: no line
    };
    // Apart from the last, each row breaks one condition. Consciousness of 99 is refused and 100
    // is enough. Bits 4 and 16 of the forbidden mask block the key while bit 5 does not. Result 0
    // stands both for a request sent and for a key that is not held, so the chat line and the sent
    // messages are needed to tell them apart.
    const Case cases[] = {
        {"no key set up", 0, 0, 500, 0, 0, u"Not used"},
        {"a key not held", 2, 0, 500, 0, 0, u"Not used"},
        {"damaged", 1, 1, 500, 0, 2, u"Damaged"},
        {"too little consciousness", 1, 0, 99, 0, 3, u"Too little"},
        {"command 16 forbidden", 1, 0, 100, uint64_t(1) << 16, 4, u"Not now"},
        {"command 4 forbidden", 1, 0, 100, uint64_t(1) << 4, 4, u"Not now"},
        {"sent", 1, 0, 100, uint64_t(1) << 5, 0, u""},
    };
    for (const Case& c : cases) {
        // The list is sent again for each row to carry that row's state byte. Just key 1 is held,
        // which makes a set-up id of 2 a key the player lacks.
        ASSERT_EQ(SendKeys({Key(1, 40, 0, c.state)}), 0);
        m_pHero->DeityState().m_bySetupDeityKeyID = c.setUp;
        m_pHero->DeityState().m_nConsciousness = c.consciousness;
        m_pHero->m_qwForbiddenCommands = c.forbidden;
        Sent().Clear();
        // A row that expects silence is checked by the count, since the last line would still be
        // the one from an earlier row.
        const size_t before = LineCount();
        EXPECT_EQ(m_pHero->C2SUseDeityKey(), c.result) << c.name;
        if (c.line.empty()) {
            EXPECT_EQ(LineCount(), before) << c.name;
            ASSERT_EQ(Sent().Sent().size(), 1u) << c.name;
            // The request carries four zero bytes and does not name the key; the answer does.
            EXPECT_EQ(Sent().Sent()[0], (SSentGameMessage{eDestServerType_Game, eMainFuncType_DeityKey, 6, {0, 0, 0, 0}}));
        } else {
            EXPECT_EQ(LastLine(), c.line) << c.name;
            EXPECT_TRUE(Sent().Sent().empty()) << c.name;
        }
    }
    // The server's answers.
    EXPECT_EQ(Send(6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}), 0);
    EXPECT_EQ(LastLine(), u"Used Flame");
    EXPECT_EQ(Send(6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), -1);
}

TEST_F(DeityKeyPlayerTest, TheKeyFunctionsResultsShowOneStringEach) {
    struct Case {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> bytes;
        int result;
        std::u16string line;  // empty: nothing shown
    };
    // Puts the result at payload byte 17 and the key at 18: eight bytes of player id, which Send
    // adds, then nine zeros.
    auto at17 = [](uint8_t result, uint8_t key) { return std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, result, key}; };
    // The same result number means different things by message: 16 is a known answer for a key
    // (sub 0) and unknown for an elf (sub 14). Feeding key 77 succeeds but has no record to take a
    // name from, so no line appears. For feeding, splitting and repairing, the unlisted results
    // tried here, 9, 42 and 0, fall back to that function's failure text.
    const Case cases[] = {
        {"key bought, no shop window", 0, {0, 1}, -1, u""},
        {"key result 16", 0, {16, 1}, 0, u"Sixteen"},
        {"elf result 16", 14, {16, 1}, -1, u""},
        {"elf result 1", 14, {1, 1}, 0, u"No money"},
        {"key result 99", 0, {99, 1}, -1, u""},
        {"fed", 1, at17(1, 1), 0, u"Fed Flame"},
        {"fed a key without a record", 1, at17(1, 77), 0, u""},
        {"feed failed", 1, at17(9, 1), 0, u"Feed failed"},
        {"composed", 2, at17(1, 2), 0, u"Composed Frost"},
        {"compose six", 2, at17(6, 2), 0, u"Compose six"},
        {"compose failed", 2, at17(0, 2), 0, u"Compose failed"},
        {"split", 3, at17(1, 1), 0, u"Split Flame"},
        {"split failed", 3, at17(42, 1), 0, u"Split failed"},
        {"repaired", 7, at17(1, 2), 0, u"Repaired Frost"},
        {"repair failed", 7, at17(0, 2), 0, u"Repair failed"},
        {"short", 1, {0, 0, 0}, -1, u""},
    };
    // A refusal the client decides itself reads as the compose answer's result.
    EXPECT_EQ(m_pHero->AnswerComposeDeityKeyLocally(9), 0);
    EXPECT_EQ(LastLine(), u"No key functions here");
    for (const Case& c : cases) {
        const size_t before = LineCount();
        EXPECT_EQ(Send(c.sub, c.bytes), c.result) << c.name;
        if (c.line.empty()) EXPECT_EQ(LineCount(), before) << c.name;
        else EXPECT_EQ(LastLine(), c.line) << c.name;
    }
}

TEST_F(DeityKeyPlayerTest, ElfUpdatesApplyToElementKeysOnly) {
    ASSERT_EQ(SendKeys({Key(1, 40), Key(2, 40)}), 0);
    // Set to key 2 so that the update sends one elf that belongs to the set-up key and one that
    // does not.
    m_pHero->DeityState().m_bySetupDeityKeyID = 2;
    // Key 9 (no slot) and key 3 (not held) are skipped; 1 and 2 apply.
    const std::vector<uint8_t> update{4, 1, 0, 0,                             //
                                      9, 2, 0, 0, 50, 0, 0, 0,                 //
                                      1, 1, 1, 0, 0x2C, 0x01, 7, 0,           //
                                      3, 2, 0, 0, 60, 0, 0, 0,                 //
                                      2, 2, 0, 0, 70, 0, 8, 0};
    ASSERT_EQ(Send(20, update), 0);
    CDeityKeyElf* first = m_pHero->GetDeityKeyElementElf(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_wStamina, 300);
    EXPECT_EQ(first->GetCurrentStateID(), CDeityKeyElf::eState_Idle);
    // The record's third byte raises the cap: 1 gives 14400 here, and key 2 with 0 has 7200.
    EXPECT_EQ(first->GetMaxStamina(), 14400);
    EXPECT_DOUBLE_EQ(first->m_dServerTime, 7.0);
    EXPECT_EQ(first->m_pElfAttr != nullptr, true);
    ASSERT_NE(m_pHero->GetDeityKeyElementElf(2), nullptr);
    EXPECT_EQ(m_pHero->GetDeityKeyElementElf(2)->m_wStamina, 70);
    EXPECT_EQ(m_pHero->GetDeityKeyElementElf(2)->GetMaxStamina(), 7200);
    EXPECT_EQ(m_pHero->GetDeityKeyElementElf(9), nullptr);
    // Kind 2 changes nothing; a count past the end keeps what came.
    ASSERT_EQ(Send(20, {1, 2, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), 0);
    EXPECT_EQ(first->m_wStamina, 300);
    KLogCapture log;
    ASSERT_EQ(Send(20, {3, 0, 0, 0, 1, 2, 0, 0, 9, 0, 0, 0}), 0);
    EXPECT_EQ(first->m_wStamina, 9);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CUpdateDeityKeyElf count 3 past the payload's end: 1 read")) << log.Dump();
    // With the switch off nothing applies.
    Switches().Set(FO_ENABLEDEITYKEYELF, 0);
    ASSERT_EQ(Send(20, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), 0);
    EXPECT_EQ(first->m_wStamina, 9);
}

TEST_F(DeityKeyPlayerTest, TheElfsStrikeCastsOnlyWhenAsked) {
    ASSERT_EQ(SendKeys({Key(1, 40)}), 0);
    m_pHero->DeityState().m_bySetupDeityKeyID = 1;
    m_pHero->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
    // A 3-4-5 triangle: the distance from the origin is sqrt(300 x 300 + 400 x 400) = 500, a whole
    // number that can be compared exactly.
    m_pOther->m_Pos = KVector3{300.0f, 400.0f, 0.0f};
    auto strike = [&](uint64_t target, uint8_t elf, uint8_t cast) {
        std::vector<uint8_t> b;
        // Writes the target's id low byte first, followed by the elf's id and the cast flag.
        for (int i = 0; i < 8; ++i) b.push_back(uint8_t(target >> (8 * i)));
        b.push_back(elf);
        b.push_back(cast);
        return Send(21, b);
    };
    // The elf record's skill (700) at level 1 is what flies.
    auto* skill = new SSkillAttr;  // the manager owns its records
    skill->wSkillID = 700;
    skill->byLev = 1;
    skill->byLaunchKind = 1;
    for (int32_t p : {0, 1, 2, 0, 0}) skill->vecParam.PushBack(p);
    // Must be in place before a strike that casts, since the cast looks the skill up by the elf
    // record's id. Handing the record over also passes ownership, so the test never deletes it.
    Singletons().Fresh<CSkillManager>()->m_mapSkill.InsertUnique(skill->GetKey(), skill);
    EXPECT_EQ(strike(kOtherID, 1, 0), 0);
    EXPECT_EQ(m_pHero->DeityState().m_wElfStrikeDistance, 0);  // byte 21 not 1: no cast
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.pFlying, nullptr);
    EXPECT_EQ(strike(kOtherID, 1, 1), 0);
    EXPECT_EQ(m_pHero->DeityState().m_wElfStrikeDistance, 500);
    ASSERT_NE(m_pHero->DeityState().m_ElfCast.pFlying, nullptr);
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.pSkill, skill);
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.wDistance, 500);
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.pFlying->m_nTargetID, kOtherID);
    ASSERT_EQ(m_pHero->DeityState().m_ElfCast.vecTarget.Count(), 1);
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.vecTarget[0].byHitKind, 18);
    // A missing elf record is an error, while the missing target on the next line is accepted and
    // simply ignored.
    EXPECT_EQ(strike(kOtherID, 2, 1), -1);  // no elf record
    EXPECT_EQ(strike(77, 1, 1), 0);          // no target: nothing
    // A target farther than 16 bits reach is clamped.
    m_pOther->m_Pos = KVector3{90000.0f, 0.0f, 0.0f};
    EXPECT_EQ(strike(kOtherID, 1, 1), 0);
    // The distance is kept in 16 bits. Without the clamp 90000 would wrap to 90000 - 65536 = 24464
    // and look like a much nearer target.
    EXPECT_EQ(m_pHero->DeityState().m_wElfStrikeDistance, 65535);
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.wDistance, 65535);
    EXPECT_EQ(Send(21, {1, 2, 3}), -1);
    // The deity keys' tick moves the ball; it goes with the keys.
    m_pHero->TickDeityKey(0.1);
    m_pHero->DestroyDeityKey();
    EXPECT_EQ(m_pHero->DeityState().m_ElfCast.pFlying, nullptr);
}

// The elf's states on an injected frame time.
class DeityKeyElfTest : public DeityKeyPlayerTest {
protected:
    DeityKeyElfTest() {
        // The keys must arrive first, because an element slot exists just for a held key. EXPECT
        // is used as gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. Key 2 is at level 5 for the test that needs a key below 10.
        EXPECT_EQ(SendKeys({Key(1, 40), Key(2, 5)}), 0);
        m_pHero->GetDeityKeyElement(1)->InitElf(m_pHero, 1);
        m_pElf = m_pHero->GetDeityKeyElementElf(1);
    }
    // Fighting and death are read from the controller, so tests change them there and let the next
    // tick pick them up.
    KPlayerController* Controller() { return m_pHero->GetPlayerController(); }
    CDeityKeyElf* m_pElf = nullptr;
};

TEST_F(DeityKeyElfTest, DormancyRefillsInStepsUpToTheCap) {
    struct Case {
        const char* name;
        uint16_t stamina;
        int32_t cap;
        std::vector<double> frames;
        uint16_t after;
        double timer;
    };
    // Once the timer is past 5 s, a frame adds 5 stamina and takes 5 s off the timer, one step at
    // most. Two 6 s frames: 6 leaves 1, then 1 + 6 = 7 leaves 2, for a gain of 10. A 30 s frame
    // gains 5 and keeps 25 s. From 7198 a step would reach 7203, which the normal cap cuts to 7200
    // and the raised cap of 14400 allows.
    const Case cases[] = {
        {"6 s frames gain 5 each", 0, 0, {6.0, 6.0}, 10, 2.0},
        {"5 s is not past the step", 0, 0, {5.0}, 0, 5.0},
        {"a long frame takes one step", 0, 0, {30.0}, 5, 25.0},
        {"capped at 7200", 7198, 0, {6.0}, 7200, 1.0},
        {"the raised cap", 7198, 1, {6.0}, 7203, 1.0},
        {"at the raised cap", 14398, 1, {6.0}, 14400, 1.0},
    };
    for (const Case& c : cases) {
        // Entering a state resets its timer even if the elf is already in it, so no time carries
        // over from the row before.
        m_pElf->SetCurrentState(CDeityKeyElf::eState_Dormancy);
        m_pElf->m_wStamina = c.stamina;
        m_pElf->m_nCapFlag = c.cap;
        for (double dt : c.frames) m_pHero->TickDeityKey(dt);
        EXPECT_EQ(m_pElf->m_wStamina, c.after) << c.name;
        EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, c.timer) << c.name;
    }
}

TEST_F(DeityKeyElfTest, FightsMoveTheElfBetweenIdleAndActive) {
    m_pElf->m_wStamina = 10;
    m_pElf->SetCurrentState(CDeityKeyElf::eState_Idle);
    m_pHero->TickDeityKey(1.0);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Idle);
    Controller()->m_bFightState = 1;
    m_pHero->TickDeityKey(1.0);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Active);
    // Three frames of 2.5 s cost three points, from 10 down to 7.
    for (int i = 0; i < 3; ++i) m_pHero->TickDeityKey(2.5);
    EXPECT_EQ(m_pElf->m_wStamina, 7);
    // Dead: neither drain nor a return to idle.
    Controller()->SetCurrentState(EPS_Die, 0, 0.0f);
    Controller()->m_bFightState = 0;
    m_pHero->TickDeityKey(5.0);
    EXPECT_EQ(m_pElf->m_wStamina, 7);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Active);
    Controller()->SetCurrentState(EPS_Stand, 0, 0.0f);
    // A short frame is enough: the return to idle depends on the flags, not on time spent in the
    // state.
    m_pHero->TickDeityKey(0.1);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Idle);
    // Active at 0 stays at 0.
    Controller()->m_bFightState = 1;
    m_pElf->SetCurrentState(CDeityKeyElf::eState_Active);
    // Stamina is unsigned, so one more point taken at 0 would wrap to a huge value.
    m_pElf->m_wStamina = 0;
    m_pHero->TickDeityKey(3.0);
    EXPECT_EQ(m_pElf->m_wStamina, 0);
}

TEST_F(DeityKeyElfTest, TheSetUpKeysElfIsActiveAndTheOneTakenOffDormant) {
    // The fixture sets up just the first key's elf; this test needs both to watch them trade
    // states.
    m_pHero->GetDeityKeyElement(2)->InitElf(m_pHero, 2);
    CDeityKeyElf* second = m_pHero->GetDeityKeyElementElf(2);
    ASSERT_NE(second, nullptr);
    m_pElf->SetCurrentState(CDeityKeyElf::eState_Idle);
    m_pHero->SetSetupDeityKeyID(1);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Active);
    EXPECT_EQ(second->GetCurrentStateID(), CDeityKeyElf::eState_Dormancy);
    // One call must change both elves, so that the elf of the key taken off does not stay active.
    m_pHero->SetSetupDeityKeyID(2);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Dormancy);
    EXPECT_EQ(second->GetCurrentStateID(), CDeityKeyElf::eState_Active);
    // Without ENABLEDEITYKEYELF the set-up key changes no elf.
    Switches().Set(FO_ENABLEDEITYKEYELF, 0);
    // The id is still stored, so afterwards key 1 is set up while elf 2 remains the active one.
    m_pHero->SetSetupDeityKeyID(1);
    EXPECT_EQ(m_pHero->DeityState().m_bySetupDeityKeyID, 1);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Dormancy);
    EXPECT_EQ(second->GetCurrentStateID(), CDeityKeyElf::eState_Active);
}

TEST_F(DeityKeyElfTest, FrozenElvesAndIgnoredStates) {
    m_pElf->SetCurrentState(CDeityKeyElf::eState_Dormancy);
    // Stays under the 5 s step, leaving a non-zero timer that shows whether the calls below reset
    // it.
    m_pHero->TickDeityKey(3.0);
    // State 3 leaves state and timer; the same state again resets the timer.
    m_pElf->SetCurrentState(3);
    EXPECT_EQ(m_pElf->GetCurrentStateID(), CDeityKeyElf::eState_Dormancy);
    EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, 3.0);
    m_pElf->SetCurrentState(CDeityKeyElf::eState_Dormancy);
    EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, 0.0);
    // On a map of instance type 12 nothing moves.
    SMapData map;
    map.m_eInstanceType = 12;
    m_pHero->m_pNowMapData = &map;
    // Six seconds would normally take a step and leave 1.0 on the timer; 0.0 shows that the tick
    // did not reach the elf.
    m_pHero->TickDeityKey(6.0);
    EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, 0.0);
    // The map is a local, so the hero must not keep its address. Clearing it also lets the elves
    // tick again for the checks below.
    m_pHero->m_pNowMapData = nullptr;
    // With ENABLEAUTOGETDEITYELF a key below level 10 does not tick.
    Switches().Set(FO_ENABLEAUTOGETDEITYELF, 1);
    m_pHero->GetDeityKeyElement(2)->InitElf(m_pHero, 2);
    CDeityKeyElf* low = m_pHero->GetDeityKeyElementElf(2);
    m_pHero->TickDeityKey(6.0);
    EXPECT_DOUBLE_EQ(low->m_dStateTime, 0.0);
    EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, 1.0);  // level 40: one step taken
    // With ENABLEDEITYKEYELF off nothing ticks.
    Switches().Set(FO_ENABLEDEITYKEYELF, 0);
    // Had this frame counted, the timer would have gone from 1.0 to 7.0 and, after a step, to 2.0.
    m_pHero->TickDeityKey(6.0);
    EXPECT_DOUBLE_EQ(m_pElf->m_dStateTime, 1.0);
}

}  // namespace
