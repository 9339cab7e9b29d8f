// Teams, raids and team signs as the server drives them: invitations and
// their box, the team member window's lines, bars, digits and state icons,
// the raid's teams with their front moves, the raid window's drag and drop
// and team boxes, the raid team panels, the sign sequence, and the bad
// messages that are logged and dropped.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "pawn/KOrvansController.h"
#include "GameTestFixture.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/MainPlayerHooks.h"
#include "base/PopupMenuHooks.h"
#include "base/SysFunctionManager.h"
#include "character/HeadInfo.h"
#include "core/EngineSettings.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "pawn/KPlayerBase.h"
#include "resources/KTexture.h"
#include "skills/StateManager.h"
#include "team/KOrvanRaidDlg.h"
#include "team/KOrvanRaidTeamInfoDlg.h"
#include "team/KOrvanTeamMemberDlg.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KCheckBox.h"
#include "ui/KDragDrop.h"
#include "ui/KFormattedTextData.h"
#include "ui/KLayoutReader.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "world/MapManager.h"

// A child whose showing fails, for the guards of the raid panels.
class KRaidTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRaidTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    int OnShowWindow(int32_t shown) override {
        if (shown) throw u"show failed";
        return 0;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KRaidTestFailingWindow, KWindowBase, 0)

namespace {

constexpr uint64_t kOwnId = 0x0000000100001234ull;
constexpr uint64_t kBobId = 0x2000000000000B0Bull;

class OwnPlayer : public KPlayerBase {
public:
    OwnPlayer() {
        m_bDestroyed = 0;
        m_nObjectID = int64_t(kOwnId);
        m_qwObjectId = kOwnId;
        m_strName = KBasicString(u"Ayla");
    }
    ~OwnPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Payload builders, offsets as on the wire after the 4-byte header.
struct Bytes {
    std::vector<uint8_t> v;
    explicit Bytes(size_t n = 0) : v(n, 0) {}
    Bytes& U8(size_t at, uint8_t b) {
        v[at] = b;
        return *this;
    }
    Bytes& U16(size_t at, uint16_t u) {
        v[at] = uint8_t(u);
        v[at + 1] = uint8_t(u >> 8);
        return *this;
    }
    Bytes& U64(size_t at, uint64_t u) {
        for (int i = 0; i < 8; ++i) v[at + size_t(i)] = uint8_t(u >> (8 * i));
        return *this;
    }
    Bytes& Name(size_t at, const std::u16string& name, size_t units = 17) {
        for (size_t i = 0; i < name.size() && i + 1 < units; ++i) U16(at + 2 * i, uint16_t(name[i]));
        return *this;
    }
};

struct SMember {
    std::u16string name;
    uint64_t id;
    uint16_t hp = 100, maxHP = 100;
    uint8_t state = 0x80, level = 10, career = 0, dna = 0;
};

std::vector<uint8_t> U64Bytes(uint64_t v) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

class TeamsAndRaidsTest : public GameTestFixture {
protected:
    TeamsAndRaidsTest() {
        m_pTeam = Singletons().Fresh<CTeamManager>();
        m_pRaid = Singletons().Fresh<CRAIDManager>();
        m_pSigns = Singletons().Fresh<CTeamSignManager>();
        Switches().Set(FO_ENABLETEAMSIGN, 1);
        EXPECT_EQ(m_pSigns->Init(), 0);
        EXPECT_EQ(m_pSigns->m_bEnabled, 1);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pWindow = MakeMemberWindow();
        KOrvansController::s_pBridge = &Bridge();
    }
    ~TeamsAndRaidsTest() noexcept override {
        KOrvansController::s_pBridge = nullptr;
        m_pSigns->ClearAllTeamSigns();
        // The slots are program-wide: the pictures the start made go too.
        for (STeamSignSlot& slot : CTeamSignManager::s_aTeamSignSlots) {
            delete slot.m_pPicture;
            slot.m_pPicture = nullptr;
        }
        for (KPlayerBase* p : m_vecPlayers) {
            Bridge().UnBind(uint32_t(p->m_nObjectID), uint32_t(uint64_t(p->m_nObjectID) >> 32));
            Bridge().UnBind(p->m_strName);
        }
    }
    int Send(uint8_t main, uint8_t sub, const Bytes& payload) {
        CMessageWriter w;
        for (uint8_t b : payload.v) w.WriteU8(b);
        return Dispatch(main, sub, w);
    }

    KOrvanTeamMemberDlg* MakeMemberWindow() {
        auto* w = dynamic_cast<KOrvanTeamMemberDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanTeamMemberDlg", 0, 0, 150, 260, 2, 0, 0));
        if (!w) return nullptr;
        w->AddClientWindow(u"KWindowBase", 0);
        for (int i = 0; i < 4; ++i) w->AddClientWindow(u"KSubTeamMember", 5, 30 + 62 * i, 140, 43, 0, 0);
        for (int i = 0; i < 8; ++i) w->AddClientWindow(u"KWindowBase", 0);
        w->InitWindow();
        w->ShowWindow(1, 0);
        for (KSubTeamMember* line : w->m_apLine)
            if (line) line->ShowWindow(1, 0);
        return w;
    }
    KPlayerBase* Player(uint64_t id, const char16_t* name) {
        auto* p = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        p->m_nObjectID = int64_t(id);
        p->m_qwObjectId = id;
        p->m_strName = KBasicString(name);
        p->m_strNickName = KBasicString(name);
        p->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        p->m_bPossessResource = 1;
        Bridge().BindKActor(uint32_t(id), uint32_t(id >> 32), p);
        Bridge().BindKActor(p->m_strName, p);
        m_vecPlayers.push_back(p);
        return p;
    }

    // 22/5 with a code, a kind and a name.
    int Result(uint8_t code, const std::u16string& name = u"", uint8_t kind = 0, uint8_t leaveRaid = 0) {
        return Send(22, 5, Bytes(40).U8(0, kind).U8(1, code).U8(2, 3).U8(3, 2).U8(4, leaveRaid).Name(6, name));
    }
    // 22/42 with the members in member-index order.
    static Bytes TeamInfo(uint8_t leader, const std::vector<SMember>& members) {
        Bytes b(8 + 48 * members.size());
        b.U8(0, leader).U8(1, uint8_t(members.size())).U8(2, uint8_t(members.size()));
        for (size_t i = 0; i < members.size(); ++i) {
            b.U8(3 + i, uint8_t(i));
            const size_t at = 8 + 48 * i;
            b.Name(at, members[i].name).U16(at + 34, members[i].maxHP).U16(at + 36, 100).U8(at + 39, 2).U64(at + 40, members[i].id);
        }
        return b;
    }
    static Bytes States(const std::vector<SMember>& members) {
        Bytes b(8 + 20 * members.size());
        b.U8(0, uint8_t(members.size()));
        for (size_t i = 0; i < members.size(); ++i) {
            b.U8(3 + i, uint8_t(i));
            const size_t at = 8 + 20 * i;
            b.U16(at, members[i].hp).U16(at + 2, 80).U8(at + 4, members[i].state).U8(at + 5, members[i].level);
            b.U8(at + 6, members[i].career).U8(at + 7, members[i].dna);
        }
        return b;
    }
    static std::vector<SMember> Members(size_t n) {
        std::vector<SMember> out = {{u"Ayla", kOwnId}};
        const char16_t* names[] = {u"Bob", u"Cara", u"Dan", u"Eve"};
        for (size_t i = 1; i < n; ++i) out.push_back({names[i - 1], 0x3000000000000030ull + i});
        return out;
    }
    void JoinWith(const std::vector<SMember>& members, uint8_t leader = 0) {
        ASSERT_EQ(Result(0), 0);
        ASSERT_EQ(Send(22, 42, TeamInfo(leader, members)), 0);
        ASSERT_EQ(Send(22, 40, States(members)), 0);
    }
    // One 48-byte raid member entry.
    static void RaidEntry(Bytes& b, size_t i, uint64_t id, const std::u16string& name, uint8_t flags, uint8_t team) {
        const size_t at = 4 + 48 * i;
        b.U64(at, id).Name(at + 8, name).U8(at + 42, 30).U8(at + 43, 6).U8(at + 44, 0).U8(at + 45, flags).U8(at + 46, team);
    }
    // The three maps the signs reach, on a 512-unit level with the main
    // player at its centre (the minimap shows the world origin at window
    // point (89.5, 107.5)).
    struct SSignMaps {
        KOrvanMapDlg* pMini = nullptr;
        KOrvanLargeMapDlg* pLarge = nullptr;
        KOrvanRaidMapDlg* pRaid = nullptr;
    };
    SSignMaps MakeSignMaps() {
        SSignMaps maps;
        maps.pMini = dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 200, 200, 2, 0, 1));
        maps.pLarge =
            dynamic_cast<KOrvanLargeMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 0, 0, 200, 200, 2, 0, 1));
        maps.pRaid =
            dynamic_cast<KOrvanRaidMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidMapDlg", 0, 0, 200, 200, 2, 0, 1));
        if (!maps.pMini || !maps.pLarge || !maps.pRaid) return maps;
        maps.pMini->UpdateMapData(nullptr, 512, 512);
        maps.pMini->SetPlayerPos(0.0f, 0.0f);
        maps.pMini->CalcMapMarginOffset();
        maps.pLarge->UpdateMapData(nullptr, 512, 512);
        maps.pRaid->UpdateMapData(nullptr, 512, 512);
        for (KDialogBase* d : {static_cast<KDialogBase*>(maps.pMini), static_cast<KDialogBase*>(maps.pLarge),
                               static_cast<KDialogBase*>(maps.pRaid)})
            d->ShowWindow(0x12, 0);
        return maps;
    }
    // The slot's three ready flags as "mini large raid", e.g. "1 1 0".
    static std::string Ready(int32_t slot) {
        const STeamSignSlot& s = CTeamSignManager::s_aTeamSignSlots[slot];
        return std::to_string(s.m_nMiniMapReady) + " " + std::to_string(s.m_nLargeMapReady) + " " +
               std::to_string(s.m_nRaidMapReady);
    }
    std::vector<SSentGameMessage> Messages(uint8_t main, uint8_t sub) const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : const_cast<TeamsAndRaidsTest*>(this)->Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }

    OwnPlayer m_Player;
    MainPlayerScope m_Scope{&m_Player};
    CTeamManager* m_pTeam = nullptr;
    CRAIDManager* m_pRaid = nullptr;
    CTeamSignManager* m_pSigns = nullptr;
    KOrvanTeamMemberDlg* m_pWindow = nullptr;
    std::vector<KPlayerBase*> m_vecPlayers;
};

// ---- invitations --------------------------------------------------------------------------

TEST_F(TeamsAndRaidsTest, InvitationsAreRefusedWithoutABoxWhenThePlayerCannotAnswer) {
    ValueScope<bool (*)(const KBasicString&)> black(SMainPlayerHooks::s_pfnBlackListedName,
                                                     [](const KBasicString& n) { return n == KBasicString(u"Grumble"); });
    struct Case {
        const char* name;
        const char16_t* inviter;
        std::function<void()> setup;
        uint8_t answer;
    } const cases[] = {
        {"a black-listed inviter", u"Grumble", [] {}, 1},
        {"an event state that forbids it", u"Bob", [this] { m_Player.m_qwForbiddenCommands = 1ull << 19; }, 2},
        {"a question box already open", u"Bob", [this] { m_Player.m_bConfirmBoxOpen = 1; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.m_qwForbiddenCommands = 0;
        m_Player.m_bConfirmBoxOpen = 0;
        c.setup();
        Sent().Clear();
        EXPECT_EQ(Send(22, 2, Bytes(44).Name(0, c.inviter).U8(34, 3).U64(36, 0x77)), 0);
        const auto answers = Messages(22, 3);
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(answers[0].payload.size(), 20u);
        EXPECT_EQ(answers[0].payload[0], c.answer);
        EXPECT_EQ(answers[0].payload[1], 3);  // the invitation's kind
        EXPECT_EQ(std::vector<uint8_t>(answers[0].payload.begin() + 4, answers[0].payload.begin() + 12), U64Bytes(0x77));
        EXPECT_EQ(std::vector<uint8_t>(answers[0].payload.begin() + 12, answers[0].payload.end()), U64Bytes(kOwnId));
    }
    m_Player.m_qwForbiddenCommands = 0;
    m_Player.m_bConfirmBoxOpen = 0;
    // A payload that is not 44 bytes is dropped.
    EXPECT_EQ(Send(22, 2, Bytes(43)), -1);
}

TEST_F(TeamsAndRaidsTest, TheInvitationBoxAnswersWithItsButton) {
    struct Case {
        const char* name;
        bool yes;
        bool joinedMeanwhile;
        int answers;
        uint8_t answer;
    } const cases[] = {
        {"Yes accepts", true, false, 1, 0},
        {"No refuses", false, false, 1, 1},
        {"Yes after joining another team sends nothing", true, true, 0, 0},
    };
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTeam->SetJoinTeamState(0);
        m_Player.m_bConfirmBoxOpen = 0;
        Sent().Clear();
        ASSERT_EQ(Send(22, 2, Bytes(44).Name(0, u"Bob").U8(34, 4).U64(36, 0x55)), 0);
        EXPECT_FALSE(box->IsHidden());
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
        EXPECT_TRUE(Messages(22, 3).empty());
        if (c.joinedMeanwhile) m_pTeam->SetJoinTeamState(1);
        if (c.yes)
            box->OnYesCallBack();
        else
            box->OnNoCallBack();
        EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);
        const auto answers = Messages(22, 3);
        ASSERT_EQ(int(answers.size()), c.answers);
        if (!c.answers) continue;
        EXPECT_EQ(answers[0].payload[0], c.answer);
        EXPECT_EQ(answers[0].payload[1], 4);  // the kind at +5
    }
    EXPECT_EQ(CTeamManager::InvitationQuestion(1), 10121u);
    EXPECT_EQ(CTeamManager::InvitationQuestion(3), 10123u);
    EXPECT_EQ(CTeamManager::InvitationQuestion(4), 10122u);
    EXPECT_EQ(CTeamManager::InvitationQuestion(0), 10117u);
}

// ---- the team and its window --------------------------------------------------------------

TEST_F(TeamsAndRaidsTest, TeamInformationFillsTheIdListAndTheWindowLines) {
    struct Case {
        size_t members;
        size_t lines;
    } const cases[] = {{5, 4}, {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        m_pTeam->SetJoinTeamState(0);
        m_pTeam->ResetTeamData();
        JoinWith(Members(c.members));
        EXPECT_EQ(m_pTeam->m_nTotalMemberCount, int32_t(c.members));
        EXPECT_EQ(size_t(m_pTeam->GetOtherMemberCount()), c.lines);
        EXPECT_TRUE(m_pTeam->IsLeader());
        EXPECT_EQ(m_pWindow->GetMemberCount(), int32_t(c.lines));
        EXPECT_FALSE(m_pWindow->IsHidden());
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(m_pWindow->m_apLine[i]->IsHidden(), i >= c.lines) << i;
            if (i < c.lines) EXPECT_EQ(m_pWindow->GetMemberInfo(int32_t(i))->strName, KBasicString(Members(5)[i + 1].name.c_str()));
        }
    }
    // Three members: the records behind the team are empty.
    EXPECT_EQ(m_pTeam->GetMemberRecordCount(), 3);
    for (int32_t index : {3, 4}) {
        EXPECT_TRUE(m_pTeam->m_aMemberInfo[index].strName.IsEmpty()) << index;
        EXPECT_EQ(m_pTeam->m_aMemberInfo[index].qwUID, 0u) << index;
    }
    // Bob's line finds him by id; an unknown id and 0 find nothing.
    EXPECT_NE(m_pWindow->GetMemberInfoByUID(uint32_t(Members(2)[1].id), uint32_t(Members(2)[1].id >> 32)), nullptr);
    EXPECT_EQ(m_pWindow->GetMemberInfoByUID(0, 0), nullptr);
    EXPECT_EQ(m_pWindow->GetMemberInfoByUID(9, 9), nullptr);
    EXPECT_EQ(m_pWindow->GetMemberInfo(4), nullptr);
}

TEST_F(TeamsAndRaidsTest, LevelTextsGoUpToTheHighestPlayerLevel) {
    Switches().Set(FO_MAXPLAYERLEV, 60);
    struct Case {
        uint8_t level;
        bool shown;
    } const cases[] = {{0, false}, {1, true}, {60, true}, {61, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        std::vector<SMember> team = Members(2);
        team[1].level = c.level;
        m_pTeam->SetJoinTeamState(0);
        ASSERT_EQ(Result(0), 0);
        // The records (22/42) and the states (22/40) build the same text.
        ASSERT_EQ(Send(22, 40, States(team)), 0);
        ASSERT_EQ(Send(22, 42, TeamInfo(0, team)), 0);
        EXPECT_EQ(!m_pWindow->GetMemberInfo(0)->strLevel.IsEmpty(), c.shown);
        ASSERT_EQ(Send(22, 40, States(team)), 0);
        EXPECT_EQ(!m_pWindow->GetMemberInfo(0)->strLevel.IsEmpty(), c.shown);
    }
}

TEST_F(TeamsAndRaidsTest, BarsDigitsAndStateIconsFollowTheirRules) {
    struct Bar {
        uint16_t value, maximum;
        int32_t width;
    } const bars[] = {{50, 100, 41}, {100, 100, 82}, {150, 100, 82}, {0, 100, 0}, {50, 0, 0}};
    for (const Bar& b : bars) EXPECT_EQ(KOrvanTeamMemberDlg::BarWidth(b.value, b.maximum), b.width) << b.value << "/" << b.maximum;
    struct Digits {
        int32_t number, tens, ones;
    } const digits[] = {{1, 0, 19}, {9, 0, 171}, {10, 19, 0}, {49, 76, 171}, {50, 0, 0}, {0, 0, 0}, {-3, 0, 0}};
    for (const Digits& d : digits) {
        const auto pair = KOrvanTeamMemberDlg::DigitOffsets(d.number);
        EXPECT_EQ(pair[0], d.tens) << d.number;
        EXPECT_EQ(pair[1], d.ones) << d.number;
    }
    struct Key {
        uint16_t key;
        bool drawn;
    } const keys[] = {{5135, true}, {5136, false}, {5716, false}, {5717, true}, {0x6FFF, true}, {0x7000, false}, {0x7FFF, false}, {0x8000, true}};
    for (const Key& k : keys) EXPECT_EQ(KOrvanTeamMemberDlg::StateKeyDrawable(k.key), k.drawn) << k.key;

    // Bob at half his HP with deity key 49: the record the window gets.
    std::vector<SMember> team = Members(2);
    team[1].hp = 50;
    team[1].dna = 49;
    JoinWith(team);
    const STEAMMEMBERINFO_FORDLG* bob = m_pWindow->GetMemberInfo(0);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(KOrvanTeamMemberDlg::BarWidth(bob->wHP, bob->wMaxHP), 41);
    EXPECT_EQ(bob->nDNAKey, 49);
    m_pWindow->TransDNAKeyToSign();
    EXPECT_EQ(m_pWindow->m_aDigitSign[0][0], 76);
    EXPECT_EQ(m_pWindow->m_aDigitSign[0][1], 171);

    // 22/41: the main player's entry (index 0, two ids) only advances the
    // ids; Bob (index 1) gets the next three and empties the rest.
    Bytes icons(12 + 2 * 5);
    icons.U8(0, 2).U8(2, 0).U8(3, 1).U8(7, 2).U8(8, 3);
    for (int i = 0; i < 5; ++i) icons.U16(12 + 2 * size_t(i), uint16_t(100 + i));
    m_pWindow->SetState(1, 9, 77);
    ASSERT_EQ(Send(22, 41, icons), 0);
    EXPECT_EQ(m_pWindow->m_awState[1][0], 102);
    EXPECT_EQ(m_pWindow->m_awState[1][2], 104);
    EXPECT_EQ(m_pWindow->m_awState[1][3], 0);
    EXPECT_EQ(m_pWindow->m_awState[1][9], 0);
    EXPECT_EQ(m_pWindow->m_awState[0][0], 0);
    {
        // The main player's own entry takes no slots, so even twelve ids of
        // it only move on: Bob's one icon is the thirteenth id.
        Bytes own(12 + 2 * 13);
        own.U8(0, 2).U8(2, 0).U8(3, 1).U8(7, 12).U8(8, 1);
        for (int i = 0; i < 13; ++i) own.U16(12 + 2 * size_t(i), uint16_t(200 + i));
        KLogCapture quiet;
        ASSERT_EQ(Send(22, 41, own), 0);
        EXPECT_EQ(quiet.Size(), 0u) << quiet.Dump();
        EXPECT_EQ(m_pWindow->m_awState[1][0], 212);
        EXPECT_EQ(m_pWindow->m_awState[1][1], 0);
        ASSERT_EQ(Send(22, 41, icons), 0);
    }
    // A count above 10 is logged and dropped; states outside 5 x 10 are ignored.
    KLogCapture log;
    icons.U8(8, 11);
    EXPECT_EQ(Send(22, 41, icons), -1);
    EXPECT_TRUE(log.Contains(u"StateCount=11")) << log.Dump();
    EXPECT_EQ(m_pWindow->m_awState[1][0], 102);
    m_pWindow->SetState(5, 0, 1);
    m_pWindow->SetState(0, 10, 1);
}

TEST_F(TeamsAndRaidsTest, LeavingHidesTheWindowAndAnotherMemberLeavesHisLine) {
    JoinWith(Members(3));
    KPlayerBase* bob = Player(Members(3)[1].id, u"Bob");
    ASSERT_EQ(Send(22, 42, TeamInfo(0, Members(3))), 0);
    // Joining asked for the signs and gave the marks.
    EXPECT_EQ(Messages(62, 2).size(), 1u);
    EXPECT_EQ(m_Player.m_bPartyMember, 1);
    // Bob leaves: his mark goes and the line below moves up; the lines keep
    // their ids.
    bob->m_bPartyMember = 1;
    ASSERT_EQ(Result(10, u"Bob"), 0);
    EXPECT_EQ(bob->m_bPartyMember, 0);
    EXPECT_TRUE(m_pTeam->IsInTeam());
    EXPECT_EQ(m_pWindow->GetMemberCount(), 1);
    EXPECT_EQ(m_pWindow->GetMemberInfo(0)->strName, KBasicString(u"Cara"));
    EXPECT_TRUE(m_pWindow->m_apLine[1]->IsHidden());
    EXPECT_EQ(m_pWindow->m_apLine[0]->m_qwUID, Members(3)[1].id);
    // The record behind the new count keeps its copy of the last member;
    // Bob's line finds no record until the team adds its members again.
    EXPECT_EQ(m_pWindow->GetMemberInfo(1)->strName, KBasicString(u"Cara"));
    EXPECT_EQ(m_pWindow->GetMemberInfo(1)->qwUID, Members(3)[2].id);
    EXPECT_EQ(m_pWindow->GetMemberInfoByUID(uint32_t(Members(3)[1].id), uint32_t(Members(3)[1].id >> 32)), nullptr);
    // A prefix of a name removes nothing.
    m_pWindow->MemberLeave(KBasicString(u"Car"));
    EXPECT_EQ(m_pWindow->GetMemberCount(), 1);
    // The main player leaves: out of the team, the window hidden, the signs
    // cleared.
    CTeamSignManager::s_aTeamSignSlots[2].m_qwActorId = 0x99;
    ASSERT_EQ(Result(10, u"Ayla"), 0);
    EXPECT_FALSE(m_pTeam->IsInTeam());
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_EQ(m_Player.m_bPartyMember, 0);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[2].m_qwActorId, CTeamSignManager::kEmptyActorId);
    EXPECT_EQ(m_pTeam->m_nTotalMemberCount, 0);
}

TEST_F(TeamsAndRaidsTest, CanInvitationInAndOutOfRaids) {
    struct Case {
        const char* name;
        bool inTeam, leader, inRaid, raidLeader, authority, targetInRaid, targetInTeam;
        uint64_t target;
        bool expected;
    } const cases[] = {
        {"nobody", true, true, false, false, true, false, false, 0, false},
        {"the main player", false, false, false, false, true, false, false, kOwnId, false},
        {"outside a team", false, false, false, false, true, false, false, kBobId, true},
        {"team leader", true, true, false, false, true, false, false, kBobId, true},
        {"team member, not leader", true, false, false, false, true, false, false, kBobId, false},
        {"a team mate", true, true, false, false, true, false, true, kBobId, false},
        {"raid leader, a stranger", true, true, true, true, true, false, false, kBobId, true},
        {"in a raid, authority off", true, true, true, false, false, false, false, kBobId, false},
        {"in a raid, authority on", true, true, true, false, true, false, false, kBobId, true},
        {"in a raid, a raid member", true, true, true, false, true, true, false, kBobId, false},
        {"in a raid, not team leader", true, false, true, false, true, false, false, kBobId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pTeam->m_bInTeam = c.inTeam;
        m_pTeam->m_bLeader = c.leader;
        if (c.targetInTeam)
            m_pTeam->SetMemberIds({kBobId});
        else
            m_pTeam->SetMemberIds({});
        m_pRaid->m_bInRaid = c.inRaid;
        m_pRaid->m_bLeader = c.raidLeader;
        m_pRaid->m_bInviteAuthority = c.authority;
        m_pRaid->m_vecMembers.clear();
        if (c.targetInRaid) m_pRaid->m_vecMembers.push_back(SRAIDMember{kBobId, 0, 3, 0});
        EXPECT_EQ(m_pTeam->CanInvitation(c.target, KBasicString(c.target ? u"Bob" : u"")), c.expected);
    }
}

TEST_F(TeamsAndRaidsTest, LootRulesAreAnnouncedAndOutOfRangeDropped) {
    JoinWith(Members(2));
    struct Case {
        uint8_t sub, type;
        int result;
    } const cases[] = {{60, 0, 0}, {60, 2, 0}, {60, 3, -1}, {61, 4, 0}, {61, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub) * 100 + c.type);
        KLogCapture log;
        EXPECT_EQ(Send(22, c.sub, Bytes(8).U8(1, c.type)), c.result);
        if (c.result == 0) EXPECT_EQ(c.sub == 60 ? m_pTeam->m_byPickupType : m_pTeam->m_byDistributeType, c.type);
        if (c.result != 0) EXPECT_TRUE(log.Contains(c.sub == 60 ? u"EALLOCATELOWTYPE" : u"EALLOCATEHIGHTYPE")) << log.Dump();
    }
    // Type 4 is named only with dice allocation.
    Switches().Set(FO_ENABLEDICEALLOCATE, 0);
    EXPECT_TRUE(CTeamManager::LootRuleText(true, 4).IsEmpty());
}

// ---- raids --------------------------------------------------------------------------------

TEST_F(TeamsAndRaidsTest, TheWholeRaidByLengthAndTeam) {
    struct Case {
        const char* name;
        size_t length;
        int result;
    } const cases[] = {{"50 members", 2404, 0}, {"one byte too many", 2405, -1}, {"empty", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b(c.length);
        if (c.length >= 4 + 48 * 50) {
            b.U8(0, 50);
            for (size_t i = 0; i < 50; ++i) RaidEntry(b, i, 0x500 + i, u"M", 0, uint8_t(i / 5));
        }
        KLogCapture log;
        EXPECT_EQ(Send(23, 20, b), c.result);
    }
    EXPECT_EQ(m_pRaid->m_vecMembers.size(), 50u);
    // A team of 10 or more is skipped with a line; a count past the bytes drops.
    Bytes b(4 + 48 * 2);
    b.U8(0, 2);
    RaidEntry(b, 0, kOwnId, u"Ayla", 1, 0);
    RaidEntry(b, 1, kBobId, u"Bob", 0, 10);
    KLogCapture log;
    EXPECT_EQ(Send(23, 20, b), 0);
    EXPECT_TRUE(log.Contains(u"in team 10 skipped")) << log.Dump();
    EXPECT_EQ(m_pRaid->m_vecMembers.size(), 1u);
    EXPECT_TRUE(m_pRaid->IsRaidLeader());
    EXPECT_EQ(m_pRaid->m_RaidLeader.strName, KBasicString(u"Ayla"));
    b.U8(0, 3);
    EXPECT_EQ(Send(23, 20, b), -1);
}

TEST_F(TeamsAndRaidsTest, MemberFlagsMoveTheMemberToTheFront) {
    Bytes b(4 + 48 * 3);
    b.U8(0, 3);
    RaidEntry(b, 0, kOwnId, u"Ayla", 1, 2);
    RaidEntry(b, 1, 0x601, u"Bob", 0, 2);
    RaidEntry(b, 2, 0x602, u"Cara", 0, 2);
    ASSERT_EQ(Send(23, 20, b), 0);
    Bytes info(4 + 12 * 3);
    info.U8(0, 3);
    for (size_t i = 0; i < 3; ++i) info.U64(4 + 12 * i, i == 0 ? kOwnId : 0x600 + i).U8(4 + 12 * i + 8, 50).U8(4 + 12 * i + 10, 2);
    ASSERT_EQ(Send(23, 21, info), 0);
    auto flags = [&](uint8_t bits, uint8_t set, uint64_t id, uint8_t team = 2) {
        return Send(23, 22, Bytes(12).U8(1, team).U8(2, bits).U8(3, set).U64(4, id));
    };
    struct Case {
        const char* name;
        uint8_t bits, set;
        uint64_t id;
        uint64_t front;
        bool leader;
        const char16_t* raidLeader;
    } const cases[] = {
        {"bit 1 on the third member", 2, 1, 0x602, 0x602, true, u"Ayla"},
        {"bit 0 on another member", 1, 1, 0x601, 0x601, false, u"Bob"},
        {"bit 0 cleared on another member", 1, 0, 0x601, 0x601, false, u"Bob"},
        {"bit 0 back on the main player", 1, 1, kOwnId, kOwnId, true, u"Ayla"},
        {"bit 0 cleared on the main player", 1, 0, kOwnId, kOwnId, false, u"Ayla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(flags(c.bits, c.set, c.id), 0);
        const SRaidTeam& team = m_pRaid->Team(2);
        EXPECT_EQ(team.vecMembers.front()->qwId, c.front);
        EXPECT_EQ(m_pRaid->m_bLeader, c.leader ? 1 : 0);
        EXPECT_EQ(m_pRaid->m_RaidLeader.strName, KBasicString(c.raidLeader));
        // The panels' records follow their members' places.
        for (const auto& rec : team.vecInfo) {
            ASSERT_GE(rec->nMemberPos, 0);
            EXPECT_EQ(team.vecMembers[size_t(rec->nMemberPos)]->qwId, rec->qwId);
        }
    }
    KLogCapture log;
    EXPECT_EQ(flags(1, 1, kOwnId, 10), -1);
    EXPECT_TRUE(log.Contains(u"eRaid_UpdateMemberState")) << log.Dump();
    info.U8(4 + 10, 10);
    EXPECT_EQ(Send(23, 21, info), -1);
    EXPECT_TRUE(log.Contains(u"eRaid_TeamInfoNotify")) << log.Dump();
}

TEST_F(TeamsAndRaidsTest, RaidWindowFillsDragsAndFollowsTeams) {
    auto* raid = dynamic_cast<KOrvanRaidDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidDlg", 0, 0, 800, 500, 2, 0, 0));
    auto* panels =
        dynamic_cast<KOrvanRaidTeamInfoDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidTeamInfoDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(raid, nullptr);
    ASSERT_NE(panels, nullptr);
    panels->AddClientWindow(u"KWindowBase", 0);
    panels->InitWindow();
    raid->AddClientWindow(u"KWindowBase", 0);
    for (int t = 0; t < 10; ++t) raid->AddClientWindow(u"KCheckBox", 0);
    for (int t = 0; t < 10; ++t) {
        auto* list = static_cast<KMemberList*>(raid->AddClientWindow(u"KMemberList", 40 + 152 * (t % 5), t < 5 ? 80 : 276, 140, 170, 0, 0));
        list->m_byTeamIndex = uint8_t(t);
        for (int e = 0; e < 5; ++e) list->AddClientWindow(u"KMemberEntry", 0, 34 * e, 140, 32, 0, 1);
        list->InitWindow();
    }
    for (int a = 0; a < 2; ++a) raid->AddClientWindow(u"KCheckBox", 0);
    raid->InitWindow();

    Bytes b(4 + 48 * 3);
    b.U8(0, 3);
    RaidEntry(b, 0, kOwnId, u"Ayla", 1, 0);
    RaidEntry(b, 1, 0x601, u"Bob", 3, 1);
    RaidEntry(b, 2, 0x602, u"Cara", 2, 7);
    ASSERT_EQ(Send(23, 20, b), 0);
    ASSERT_TRUE(raid->m_bNeedRefresh);
    raid->GetAllRaidData();
    // Leader marks: flags 1 and 3 the raid leader's (2), 2 the team's (1).
    EXPECT_EQ(raid->m_apList[0]->m_apEntry[0]->m_nLeader, 2);
    EXPECT_EQ(raid->m_apList[1]->m_apEntry[0]->m_nLeader, 2);
    EXPECT_EQ(raid->m_apList[7]->m_apEntry[0]->m_nLeader, 1);
    EXPECT_EQ(KOrvanRaidDlg::LeaderMark(0), 0);
    EXPECT_EQ(raid->m_apList[7]->m_apEntry[0]->m_nEntryId, (7 << 8) | 0);
    EXPECT_FALSE(raid->m_apList[1]->m_apEntry[0]->IsHidden());
    EXPECT_TRUE(raid->m_apList[1]->m_apEntry[1]->IsHidden());
    EXPECT_EQ(KOrvanRaidDlg::CaptionPos(7).x, 214);
    EXPECT_EQ(KOrvanRaidDlg::CaptionPos(7).y, 256);

    // Bob (team 1) dragged onto team 0's lists: within 16 x 8 of the empty
    // second slot it moves him (23/5), onto Ayla it exchanges (23/6); 17
    // pixels off docks nowhere.
    KMemberList* target = raid->m_apList[0];
    SDragData drag;
    ASSERT_EQ(raid->m_apList[1]->m_apEntry[0]->AskDragData(0, &drag), 1);
    const KPoint at = target->GetWindowPos();
    struct Case {
        const char* name;
        KPoint point;
        int docked;
        uint8_t sub;
    } const cases[] = {
        {"by the empty slot", {at.x + 16, at.y + 34 + 8}, 1, 5},
        {"onto Ayla", {at.x - 10, at.y + 3}, 1, 6},
        {"17 pixels off", {at.x + 17, at.y + 34}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        KPoint dock = c.point;
        EXPECT_EQ(target->AskDragDock(&drag, &dock), c.docked);
        KMemberList::s_bMousePointSet = true;
        KMemberList::s_MousePoint = KPoint{-1000, -1000};
        const int dropped = target->OnDrop(&drag);
        KMemberList::s_bMousePointSet = false;
        EXPECT_EQ(dropped, c.docked);
        if (!c.docked) {
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        const auto sent = Messages(23, c.sub);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].payload[0], 1);  // from team 1
        EXPECT_EQ(sent[0].payload[1], 0);  // to team 0
        EXPECT_EQ(std::vector<uint8_t>(sent[0].payload.begin() + 4, sent[0].payload.begin() + 12), U64Bytes(0x601));
        if (c.sub == 6) EXPECT_EQ(std::vector<uint8_t>(sent[0].payload.begin() + 12, sent[0].payload.end()), U64Bytes(kOwnId));
    }
    // Its own team refuses.
    EXPECT_EQ(raid->m_apList[1]->OnDrop(&drag), 0);

    // Ticking team 8's box asks for its information (23/21: start, team 7)
    // and shows its panel at (602, 317).
    Sent().Clear();
    raid->m_apTeamCheck[7]->SetCheck(1);
    EXPECT_EQ(raid->OnCommand(7, intptr_t((uint32_t((7 << 8) | 23) << 16) | 1)), 1);
    const auto follow = Messages(23, 21);
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_EQ(follow[0].payload, (std::vector<uint8_t>{0, 1, 7, 0}));
    KTeamInfo* panel = panels->FindTeam(7);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_nX, 602);
    EXPECT_EQ(panel->m_nY, 317);
    EXPECT_FALSE(panels->IsHidden());
    // Cara's bars come with the team information: 50 % HP, 100 % MP; the
    // panel grows by a line.
    Bytes info(4 + 12);
    info.U8(0, 1).U64(4, 0x602).U8(12, 50).U8(13, 100).U8(14, 7);
    ASSERT_EQ(Send(23, 21, info), 0);
    EXPECT_EQ(panel->m_nHeight, 22 + 35);
    KTeamMember* line = panel->m_apLine[0];
    EXPECT_EQ(line->m_strName, KBasicString(u"Cara"));
    EXPECT_EQ(KTeamMember::BarWidth(line->m_byHP), 61);
    EXPECT_EQ(KTeamMember::BarWidth(line->m_byMP), 123);
    // A click on her line targets her (43/0 mode 2 with her id), once.
    KPlayerBase* cara = Player(0x602, u"Cara");
    Sent().Clear();
    EXPECT_EQ(line->OnLButtonClick(KPoint{0, 0}, KPoint{0, 0}), 1);
    EXPECT_EQ(line->OnLButtonClick(KPoint{0, 0}, KPoint{0, 0}), 1);
    const auto locks = Messages(43, 0);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].payload[0], 2);
    EXPECT_EQ(m_Player.GetTargetPawn(), cara);
    // Sub 45 drops the team again: its box unticked, the last panel gone.
    ASSERT_EQ(Send(23, 45, Bytes(1).U8(0, 7)), 0);
    EXPECT_EQ(raid->m_apTeamCheck[7]->GetCheck(), 0);
    EXPECT_EQ(panels->FindTeam(7), nullptr);
    EXPECT_TRUE(panels->IsHidden());
    EXPECT_EQ(raid->CancelGetTeamInfo(10), -1);
    m_Player.SetTargetPawn(nullptr);
}

// The raid window writes its team captions and, in a raid, the authority
// texts into its cached picture (window-relative places, under the member
// entries); a drawing from a valid cache writes none of them again.
TEST_F(TeamsAndRaidsTest, RaidWindowDrawsItsCaptionsIntoItsCache) {
    NumberedStringTable strings(Singletons(), {10015, 16261, 16262});
    auto* raid = dynamic_cast<KOrvanRaidDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidDlg", 30, 40, 800, 500, 2, 0, 0));
    ASSERT_NE(raid, nullptr);
    raid->AddClientWindow(u"KWindowBase", 0);
    for (int t = 0; t < 10; ++t) raid->AddClientWindow(u"KCheckBox", 0);
    for (int t = 0; t < 10; ++t) {
        auto* list = static_cast<KMemberList*>(
            raid->AddClientWindow(u"KMemberList", 40 + 152 * (t % 5), t < 5 ? 80 : 276, 140, 170, 0, 0));
        list->m_byTeamIndex = uint8_t(t);
        for (int e = 0; e < 5; ++e) list->AddClientWindow(u"KMemberEntry", 0, 34 * e, 140, 32, 0, 1);
        list->InitWindow();
    }
    for (int a = 0; a < 2; ++a) raid->AddClientWindow(u"KCheckBox", 0);
    raid->InitWindow();
    Bytes b(4 + 48);
    b.U8(0, 1);
    RaidEntry(b, 0, kOwnId, u"Ayla", 1, 6);
    ASSERT_EQ(Send(23, 20, b), 0);
    ASSERT_TRUE(m_pRaid->IsInRaid());
    raid->ShowWindow(0x12, 0);

    EngineTestRenderer renderer;
    raid->m_bCacheValid = 0;
    raid->RenderWindow(KPoint{0, 0}, 0);
    const auto texts = renderer.Calls("DrawText");
    auto find = [&](const std::u16string& text) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].text == text) return int(i);
        return -1;
    };
    const int team7 = find(u"T100157"), left = find(u"T16261"), right = find(u"T16262"), ayla = find(u"Ayla");
    ASSERT_GE(team7, 0);
    EXPECT_EQ(texts[size_t(team7)].args[0], 214) << "the cache's origin is the window's top left";
    EXPECT_EQ(texts[size_t(team7)].args[1], 256);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    EXPECT_EQ(texts[size_t(left)].args[0], 46);
    EXPECT_EQ(texts[size_t(left)].args[1], 460);
    EXPECT_EQ(texts[size_t(right)].args[0], 339);
    EXPECT_EQ(texts[size_t(right)].args[1], 460);
    ASSERT_GE(ayla, 0);
    EXPECT_LT(team7, ayla) << "under the member entries";

    renderer.ClearCalls();
    ASSERT_EQ(raid->m_bCacheValid, 1);
    raid->RenderWindow(KPoint{0, 0}, 0);
    for (const auto& call : renderer.Calls("DrawText")) {
        EXPECT_NE(call.text.rfind(u"T10015", 0), 0u) << "the captions are in the cache";
        EXPECT_NE(call.text, u"T16261");
    }
}

// The raid window's back picture goes into its cached picture in white,
// fully opaque like the captions over it, also while the interface is
// translucent; the window itself follows the interface's alpha.
TEST_F(TeamsAndRaidsTest, RaidWindowsBackPictureGoesIntoTheCacheOpaque) {
    auto* raid = dynamic_cast<KOrvanRaidDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidDlg", 30, 40, 800, 500, 2, 0, 0));
    ASSERT_NE(raid, nullptr);
    raid->InitWindow();
    ASSERT_TRUE(GiveBackPicture(raid, u"NRAID.BACK"));
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    raid->ShowWindow(0x12, 0);
    raid->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(raid->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    EngineTestRenderer renderer;
    raid->OnDirtyNotify();
    raid->RenderWindow(KPoint{0, 0}, 0);
    std::vector<RecordingRenderInterface::Call> back;
    for (const auto& draw : renderer.Calls("DrawTileName"))
        if (draw.text == u"NRAID.BACK") back.push_back(draw);
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
    raid->ShowWindow(eShow_Hide, 0);
}

// The panel's cached picture follows its height: a refresh with as many
// members keeps it, one with another count drops it even when the panel
// was already marked dirty, and the next drawing makes it at the new size.
TEST_F(TeamsAndRaidsTest, ATeamPanelRebuildsItsCachedPictureWhenItsHeightChanges) {
    EngineTestRenderer renderer;
    auto* panels = dynamic_cast<KOrvanRaidTeamInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidTeamInfoDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(panels, nullptr);
    panels->AddClientWindow(u"KWindowBase", 0);
    panels->InitWindow();
    panels->AddTeam(2);
    KTeamInfo* panel = panels->FindTeam(2);
    ASSERT_NE(panel, nullptr);
    auto info = [&](int members) {
        Bytes b(4 + 12 * members);
        b.U8(0, uint8_t(members));
        for (int i = 0; i < members; ++i) {
            const size_t at = 4 + 12 * size_t(i);
            b.U64(at, 0x700 + uint64_t(i)).U8(at + 8, 80).U8(at + 9, 40).U8(at + 10, 2);
        }
        ASSERT_EQ(Send(23, 21, b), 0);
        panels->NotifyNeedGetTeamInfo();
    };
    struct Step {
        int members;
        bool dirtyFirst;  // the panel marked dirty before the refresh
        int height;
        bool kept;        // the same texture as before the refresh
    } const steps[] = {
        {3, false, 127, false}, {3, false, 127, true}, {4, false, 162, false},
        {2, true, 92, false},   {2, true, 92, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.members * 10 + s.dirtyFirst);
        const KRenderTexture* before = panel->m_pCacheTexture;
        if (s.dirtyFirst) panel->OnDirtyNotify();
        info(s.members);
        EXPECT_EQ(panel->m_nHeight, s.height);
        panel->RenderWindow(panels->GetWindowPos(), 0);
        ASSERT_NE(panel->m_pCacheTexture, nullptr);
        EXPECT_EQ(panel->m_pCacheTexture->m_nHeight, s.height);
        EXPECT_EQ(panel->m_bCacheValid, 1);
        if (s.kept) EXPECT_EQ(panel->m_pCacheTexture, before);
    }
}

// A failing child names the raid window's showing, and a member line's
// filling, in the exception history.
TEST_F(TeamsAndRaidsTest, AFailingChildNamesTheRaidPanelsOperationsInTheExceptionHistory) {
    auto* panels = dynamic_cast<KOrvanRaidTeamInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidTeamInfoDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(panels, nullptr);
    panels->AddClientWindow(u"KWindowBase", 0);
    panels->InitWindow();
    panels->AddTeam(2);
    KTeamInfo* panel = panels->FindTeam(2);
    ASSERT_NE(panel, nullptr);
    KTeamMember* line = panel->m_apLine[0];
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->IsHidden());
    auto* inLine = line->AddClientWindow(u"KRaidTestFailingWindow", 0, 0, 4, 4, 0, 1);
    auto* inWindow = panels->AddClientWindow(u"KRaidTestFailingWindow", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(inLine, nullptr);
    ASSERT_NE(inWindow, nullptr);
    inLine->m_bHidden = 0;
    inWindow->m_bHidden = 0;
    ExpectEachOperationRecorded({
        {u"KTeamMember::SetData", [&] { line->SetData(0x700, KBasicString(u"Ayla"), 80, 40); }},
        {u"KOrvanRaidTeamInfoDlg::OnShowWindow", [&] { panels->OnShowWindow(1); }},
    }, u"show failed");
    inLine->m_bHidden = 1;
    inWindow->m_bHidden = 1;
}

// The panel's title fades with the panel: drawn with the window's alpha
// (its own level through the interface's), as its back picture is.
TEST_F(TeamsAndRaidsTest, ATeamPanelsTitleFadesWithTheInterface) {
    NumberedStringTable strings(Singletons(), {10015});
    auto* panels = dynamic_cast<KOrvanRaidTeamInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidTeamInfoDlg", 0, 0, 1024, 768, 2, 0, 0));
    ASSERT_NE(panels, nullptr);
    panels->AddClientWindow(u"KWindowBase", 0);
    panels->InitWindow();
    panels->AddTeam(2);
    KTeamInfo* panel = panels->FindTeam(2);
    ASSERT_NE(panel, nullptr);
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    panel->m_bNeedCalculateAlpha = 1;
    const uint8_t faded = panel->GetAlphaLevel(0);
    ASSERT_LT(faded, 255);
    EngineTestRenderer renderer;
    panel->RenderWindow(panels->GetWindowPos(), 0);
    int titles = 0;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text.rfind(u"T10015", 0) == 0) {
            ++titles;
            EXPECT_EQ(uint32_t(call.args[2]) >> 24, faded);
        }
    EXPECT_EQ(titles, 1);
}

TEST_F(TeamsAndRaidsTest, MemberEntriesCutTheirCareerInEnglishRegionsAndFrameTheirDragImage) {
    auto* raid = dynamic_cast<KOrvanRaidDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidDlg", 0, 0, 800, 500, 2, 0, 0));
    ASSERT_NE(raid, nullptr);
    auto* list = static_cast<KMemberList*>(raid->AddClientWindow(u"KMemberList", 0, 0, 140, 170, 0, 0));
    auto* entry = static_cast<KMemberEntry*>(list->AddClientWindow(u"KMemberEntry", 0, 0, 140, 32, 0, 1));
    ASSERT_NE(entry, nullptr);
    entry->ShowWindow(0x12, 0);
    entry->m_pSpellTile = new KSpellTileFun(entry);
    entry->m_pSpellTile->CutPicSetName(u"NCOMPO.UIBUT");
    entry->m_pSpellTile->CutPicWidth(24.0f);
    entry->m_pSpellTile->CutPicHeight(24.0f);
    // The career text at (73, 19) from the entry.
    auto careerAt = [&](const KPoint& origin, int32_t mode) {
        EngineTestRenderer renderer;
        entry->RenderWindow(origin, mode);
        std::u16string drawn = u"(none)";
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.args.size() >= 2 && call.args[0] == origin.x + 73 && call.args[1] == origin.y + 19) drawn = call.text;
        return drawn;
    };
    struct Case {
        const char* name;
        int32_t region;
        std::u16string career, drawn;
    } const cases[] = {
        {"English, 8 cells kept", 3, u"Guardian", u"Guardian"},
        {"English, 9 cells cut", 3, u"Berserker", u"Berse..."},
        {"another English region", 7, u"Elementalist", u"Eleme..."},
        {"other regions whole", 1, u"Elementalist", u"Elementalist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region().Set(c.region);
        entry->m_strCareer = KBasicString(c.career.c_str());
        EXPECT_EQ(careerAt(KPoint{100, 50}, 0), c.drawn);
    }
    // Dragged (mode 2), the entry's own frame first, at (x - 13, y - 13) in
    // 161 x 49; then its texts, but no hover frame.
    Region().Set(1);
    entry->m_bHover = 1;
    {
        EngineTestRenderer renderer;
        entry->RenderWindow(KPoint{100, 50}, 2);
        const auto tiles = renderer.Calls("DrawTileName");
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front().text, u"NCOMPO.UIBUT");
        EXPECT_EQ(tiles.front().args[2], 100.0 - 13);
        EXPECT_EQ(tiles.front().args[3], 50.0 - 13);
        EXPECT_EQ(careerAt(KPoint{100, 50}, 2), u"Elementalist");
    }
    // A plain pass draws no frame; a layout that caches the texts leaves
    // the plain pass without them.
    {
        EngineTestRenderer renderer;
        entry->RenderWindow(KPoint{100, 50}, 0);
        for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.args[2], 100.0 - 13);
    }
    entry->m_bCached = 1;
    EXPECT_EQ(careerAt(KPoint{100, 50}, 0), u"(none)");
    EXPECT_EQ(careerAt(KPoint{100, 50}, 1), u"Elementalist");
}

TEST_F(TeamsAndRaidsTest, RaidResultsJoinAndLeave) {
    KPlayerBase* bob = Player(kBobId, u"Bob");
    auto result = [&](uint8_t code, const std::u16string& name) {
        return Send(23, 44, Bytes(38).U8(1, code).U8(2, 3).U8(3, 2).Name(4, name));
    };
    // 0: the first join brings the team and the raid.
    ASSERT_EQ(result(0, u""), 0);
    EXPECT_TRUE(m_pTeam->IsInTeam());
    EXPECT_TRUE(m_pRaid->IsInRaid());
    EXPECT_EQ(m_Player.m_bPartyMember, 1);
    // 1: a new member gets his mark; 11 with another name takes it again.
    ASSERT_EQ(result(1, u"Bob"), 0);
    EXPECT_EQ(bob->m_bPartyMember, 1);
    ASSERT_EQ(result(11, u"Bob"), 0);
    EXPECT_EQ(bob->m_bPartyMember, 0);
    EXPECT_TRUE(m_pRaid->IsInRaid());
    // 11 with the main player's own name leaves the raid and hides the
    // team member window; the followed members lose their marks.
    Bytes info(4 + 12);
    info.U8(0, 1).U64(4, kBobId).U8(12, 50).U8(13, 50).U8(14, 0);
    Bytes whole(4 + 48);
    whole.U8(0, 1);
    RaidEntry(whole, 0, kBobId, u"Bob", 0, 0);
    ASSERT_EQ(Send(23, 20, whole), 0);
    ASSERT_EQ(Send(23, 21, info), 0);
    EXPECT_EQ(bob->m_bPartyMember, 1);
    m_pWindow->ShowWindow(2, 0);
    ASSERT_EQ(result(11, u"Ayla"), 0);
    EXPECT_FALSE(m_pRaid->IsInRaid());
    EXPECT_TRUE(m_pWindow->IsHidden());
    EXPECT_EQ(bob->m_bPartyMember, 0);
    // Codes 8, 18, 19 and above 20 are logged and show nothing.
    for (uint8_t code : {8, 18, 19, 21}) {
        KLogCapture log;
        EXPECT_EQ(result(code, u""), 0);
        EXPECT_TRUE(log.Contains(u"pResult->byResult = ")) << int(code) << log.Dump();
    }
    // A result that is not 38 bytes is dropped.
    EXPECT_EQ(Send(23, 44, Bytes(37)), -1);
}

// ---- team signs ---------------------------------------------------------------------------

// The head info's check: its sign stays while that slot holds the pawn,
// otherwise it becomes "no sign" (whatever it was, in range or not).
TEST_F(TeamsAndRaidsTest, HeadInfoSignCheckKeepsOnlyTheHeldSlot) {
    KPlayerBase* bob = Player(kBobId, u"Bob");
    ASSERT_NE(bob->GetHeadInfo(), nullptr);
    constexpr uint64_t kOther = 0x2000000000000C0Cull;
    struct Case {
        const char* name;
        int32_t sign;        // the head info's sign before the check
        int32_t slot;        // the slot given an actor (-1: none)
        uint64_t holder;     // that slot's actor
        int32_t shown;       // the check's answer
        int32_t after;       // the head info's sign after it
    } const cases[] = {
        {"slot 0 holds him", 0, 0, kBobId, 1, 0},
        {"slot 9 holds him", 9, 9, kBobId, 1, 9},
        {"slot 4 holds another", 4, 4, kOther, 0, CHeadInfo::kNoTeamSign},
        {"slot 4 empty", 4, -1, 0, 0, CHeadInfo::kNoTeamSign},
        {"he is in another slot", 2, 5, kBobId, 0, CHeadInfo::kNoTeamSign},
        {"no sign", CHeadInfo::kNoTeamSign, 3, kBobId, 0, CHeadInfo::kNoTeamSign},
        {"below the range", -1, 0, kBobId, 0, CHeadInfo::kNoTeamSign},
        {"above the range", 11, 0, kBobId, 0, CHeadInfo::kNoTeamSign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (STeamSignSlot& slot : CTeamSignManager::s_aTeamSignSlots) slot.m_qwActorId = CTeamSignManager::kEmptyActorId;
        if (c.slot >= 0) CTeamSignManager::s_aTeamSignSlots[c.slot].m_qwActorId = c.holder;
        bob->GetHeadInfo()->m_nTeamSign = c.sign;
        EXPECT_EQ(m_pSigns->CheckRegisteredTeamSign(bob), c.shown);
        EXPECT_EQ(bob->GetHeadInfo()->m_nTeamSign, c.after);
        EXPECT_EQ(m_pSigns->CheckRegisteredTeamSign(bob), c.shown);  // the second check agrees
        EXPECT_EQ(bob->GetHeadInfo()->m_nTeamSign, c.after);
    }
    for (STeamSignSlot& slot : CTeamSignManager::s_aTeamSignSlots) slot.m_qwActorId = CTeamSignManager::kEmptyActorId;
    EXPECT_EQ(m_pSigns->CheckRegisteredTeamSign(nullptr), 0);
}

TEST_F(TeamsAndRaidsTest, SignsFollowTheServersSequence) {
    KPlayerBase* bob = Player(kBobId, u"Bob");
    std::vector<SMember> team = Members(1);
    team.push_back({u"Bob", kBobId});
    JoinWith(team);
    ASSERT_TRUE(m_Player.CheckPlayerIsLeader());
    // Before the whole state the toggle asks for it.
    Sent().Clear();
    EXPECT_EQ(m_pSigns->LeaderRegisterTeamSign(3, kBobId), 0);
    EXPECT_EQ(Messages(62, 2).size(), 1u);
    EXPECT_TRUE(Messages(62, 0).empty());
    // 62/3 (no sign, sequence 7): the toggle sends 62/0 with the sequence.
    ASSERT_EQ(Send(62, 3, Bytes(4).U8(0, 0).U8(1, 7)), 0);
    Sent().Clear();
    EXPECT_EQ(m_pSigns->LeaderRegisterTeamSign(3, kBobId), 0);
    auto registers = Messages(62, 0);
    ASSERT_EQ(registers.size(), 1u);
    std::vector<uint8_t> expected = U64Bytes(kBobId);
    expected.insert(expected.end(), {3, 7, 0, 0});
    EXPECT_EQ(registers[0].payload, expected);
    // The echo (sequence 8) shows the sign over Bob's head and on the
    // minimap as a 16 x 16 icon.
    ASSERT_EQ(Send(62, 0, Bytes(12).U64(0, kBobId).U8(8, 3).U8(9, 8)), 0);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId, kBobId);
    ASSERT_NE(bob->GetHeadInfo(), nullptr);
    EXPECT_EQ(bob->GetHeadInfo()->m_nTeamSign, 3);
    EXPECT_EQ(m_pSigns->CheckRegisteredTeamSign(bob), 1);
    {
        // The map manager's next tick places it; Bob at the world origin
        // is drawn centred on the minimap's window point (89.5, 107.5).
        const SSignMaps maps = MakeSignMaps();
        ASSERT_NE(maps.pMini, nullptr);
        CMapManager* mapManager = Singletons().Fresh<CMapManager>();
        ValueScope<int32_t> online(g_bConnectToServer, 1);
        ValueScope<int32_t> line(m_Player.m_nBranchNumber, 2);  // Bob's line
        EXPECT_EQ(Ready(3), "0 0 0");
        mapManager->Tick(4.0, 0);
        EXPECT_EQ(Ready(3), "1 1 1");
        EngineTestRenderer renderer;
        maps.pMini->RenderWindow(KPoint{100, 200}, 0);
        std::vector<EngineTestRenderer::Call> icons;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"MINIMAP02.POINT14") icons.push_back(call);
        ASSERT_EQ(icons.size(), 1u);
        ASSERT_GE(icons[0].args.size(), 6u);
        EXPECT_EQ(icons[0].args[2], 100.0 + 89 - 8);
        EXPECT_EQ(icons[0].args[3], 200.0 + 107 - 8);
        EXPECT_EQ(icons[0].args[4], 16.0);
        EXPECT_EQ(icons[0].args[5], 16.0);
        EXPECT_EQ(uint32_t(icons[0].args[9]), 0xFFFFFFFFu) << "white";
        // The icon fades with the minimap, as the map and its marks do.
        ValueScope<uint8_t> faded(UI().Manager()->m_byUIAlpha, uint8_t(128));
        maps.pMini->m_bNeedCalculateAlpha = 1;
        const uint8_t alpha = maps.pMini->GetAlphaLevel(0);
        ASSERT_LT(alpha, 255);
        EngineTestRenderer fadedRenderer;
        maps.pMini->RenderWindow(KPoint{100, 200}, 0);
        int fadedIcons = 0;
        for (const auto& call : fadedRenderer.Calls("DrawTileName"))
            if (call.text == u"MINIMAP02.POINT14") {
                ++fadedIcons;
                EXPECT_EQ(uint32_t(call.args[9]) >> 24, alpha);
                EXPECT_EQ(uint32_t(call.args[9]) & 0xFFFFFFu, 0xFFFFFFu) << "still white";
            }
        EXPECT_EQ(fadedIcons, 1);
        maps.pMini->m_bNeedCalculateAlpha = 1;
    }
    // Again: the toggle sends 62/1, whose echo takes the sign off.
    Sent().Clear();
    EXPECT_EQ(m_pSigns->LeaderRegisterTeamSign(10, kBobId), 0);
    const auto removes = Messages(62, 1);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].payload, (std::vector<uint8_t>{3, 8, 0, 0}));
    ASSERT_EQ(Send(62, 1, Bytes(4).U8(0, 3).U8(1, 9)), 0);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId, CTeamSignManager::kEmptyActorId);
    EXPECT_EQ(bob->GetHeadInfo()->m_nTeamSign, CHeadInfo::kNoTeamSign);
    EXPECT_EQ(m_pSigns->CheckRegisteredTeamSign(bob), 0);

    // Sequences compare modulo 256; a real gap resyncs.
    struct Seq {
        const char* name;
        uint8_t stored, next;
        bool applied;
    } const seqs[] = {{"in order", 20, 21, true}, {"255 then 0", 255, 0, true}, {"a gap", 20, 22, false}, {"the same", 20, 20, false}};
    for (const Seq& s : seqs) {
        SCOPED_TRACE(s.name);
        m_pSigns->m_bySequence = s.stored;
        m_pSigns->m_bSequenceKnown = 1;
        Sent().Clear();
        EXPECT_EQ(m_pSigns->CheckSequenceNumber(s.next), s.applied ? 1 : 0);
        EXPECT_EQ(Messages(62, 2).size(), s.applied ? 0u : 1u);
        EXPECT_EQ(m_pSigns->m_bSequenceKnown, s.applied ? 1 : 0);
    }
    // A destroyed pawn keeps its registration, only its map places go.
    m_pSigns->RegisterTeamSign(kBobId, 5);
    CTeamSignManager::s_aTeamSignSlots[5].m_nMiniMapReady = 1;
    m_pSigns->TeamSignProcessWhenPawnBaseDestroy(bob);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[5].m_qwActorId, kBobId);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[5].m_nMiniMapReady, 0);
    // Registering the actor elsewhere moves his sign; the same slot again removes it.
    m_pSigns->RegisterTeamSign(kBobId, 6);
    EXPECT_EQ(CTeamSignManager::s_aTeamSignSlots[5].m_qwActorId, CTeamSignManager::kEmptyActorId);
    EXPECT_EQ(m_pSigns->FindTeamSignIndex(kBobId), 6);
    m_pSigns->RegisterTeamSign(kBobId, 6);
    EXPECT_EQ(m_pSigns->FindTeamSignIndex(kBobId), 10);
    // Switched off, sign messages are dropped.
    m_pSigns->m_bEnabled = 0;
    EXPECT_EQ(Send(62, 3, Bytes(4)), -1);
    EXPECT_EQ(m_pSigns->FindTeamSignIndex(kBobId), 10);
}

TEST_F(TeamsAndRaidsTest, SignsReachTheMapsOfMembersOnly) {
    constexpr uint64_t kZedId = 0x2000000000000ADEull;
    KPlayerBase* bob = Player(kBobId, u"Bob");
    KPlayerBase* zed = Player(kZedId, u"Zed");  // not in the team
    std::vector<SMember> team = Members(1);
    team.push_back({u"Bob", kBobId});
    JoinWith(team);
    const SSignMaps maps = MakeSignMaps();
    ASSERT_TRUE(maps.pMini && maps.pLarge && maps.pRaid);
    CMapManager* mapManager = Singletons().Fresh<CMapManager>();
    bob->m_Pos = KVector3(-40.0f, 24.0f, 0.0f);
    zed->m_Pos = KVector3(16.0f, 16.0f, 0.0f);
    m_pSigns->RegisterTeamSign(kBobId, 3);
    m_pSigns->RegisterTeamSign(kZedId, 4);
    // Registering leaves the places to the maps' next update, which waits
    // for the login.
    EXPECT_EQ(Ready(3), "0 0 0");
    {
        ValueScope<int32_t> offline(g_bConnectToServer, 0);
        mapManager->Tick(4.0, 0);
        EXPECT_EQ(Ready(3), "0 0 0");
    }
    ValueScope<int32_t> online(g_bConnectToServer, 1);
    // The raid map takes places only while shown; Zed's sign stays off the
    // maps. (The zone map, hidden, keeps the pawn's place: shown, the team's
    // member states give it, below.)
    maps.pLarge->ShowWindow(1, 0);
    maps.pRaid->ShowWindow(1, 0);
    mapManager->Tick(4.0, 0);
    EXPECT_EQ(Ready(3), "1 1 0");
    EXPECT_EQ(Ready(4), "0 0 0");
    const STeamSignSlot& slot = CTeamSignManager::s_aTeamSignSlots[3];
    int32_t mx = 0, my = 0;
    maps.pMini->TransWorldPosToMapPos(-40.0f, 24.0f, mx, my);
    EXPECT_EQ(slot.m_aMiniMapPos[0], mx);
    EXPECT_EQ(slot.m_aMiniMapPos[1], my);
    KPoint large;
    maps.pLarge->TransWorldPosToMapPos(-40, 24, large);
    EXPECT_EQ(slot.m_aLargeMapPos[0], large.x);
    EXPECT_EQ(slot.m_aLargeMapPos[1], large.y);
    maps.pRaid->ShowWindow(0x12, 0);
    mapManager->Tick(4.0, 0);
    EXPECT_EQ(Ready(3), "1 1 1");

    // Moves: Bob's places follow him, Zed's slot stays empty.
    bob->SetPosition(KVector3(80.0f, -64.0f, 0.0f));
    zed->SetPosition(KVector3(8.0f, 8.0f, 0.0f));
    maps.pMini->TransWorldPosToMapPos(80.0f, -64.0f, mx, my);
    EXPECT_EQ(slot.m_aMiniMapPos[0], mx);
    EXPECT_EQ(slot.m_aMiniMapPos[1], my);
    KPoint raid;
    maps.pRaid->TransWorldPosToMapPos(80, -64, raid);
    EXPECT_EQ(slot.m_aRaidMapPos[0], raid.x);
    EXPECT_EQ(slot.m_aRaidMapPos[1], raid.y);
    EXPECT_EQ(Ready(4), "0 0 0");
    // A head info left with another sign does not move the slot's holder.
    bob->GetHeadInfo()->m_nTeamSign = 5;
    bob->SetPosition(KVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(slot.m_aMiniMapPos[0], mx);
    bob->GetHeadInfo()->m_nTeamSign = 3;

    // Out of sight: the places go, the sign stays; the next tick finds him
    // again as the main player's target when the registry has him no more.
    m_pSigns->TeamSignProcessWhenPawnBaseDestroy(bob);
    EXPECT_EQ(Ready(3), "0 0 0");
    Bridge().UnBind(uint32_t(kBobId), uint32_t(kBobId >> 32));
    mapManager->Tick(4.0, 0);
    EXPECT_EQ(Ready(3), "0 0 0");
    m_Player.SetTargetPawn(bob);
    mapManager->Tick(4.0, 0);
    EXPECT_EQ(Ready(3), "1 1 1");
    EXPECT_EQ(slot.m_qwActorId, kBobId);
    // A new map: every place goes.
    mapManager->UpdateMap_Reload();
    EXPECT_EQ(Ready(3), "0 0 0");
    m_Player.SetTargetPawn(nullptr);

    // The zone map from the team's member states: on the main player's line
    // and map the sign stands at the member's reported place.
    m_Player.m_nBranchNumber = 2;
    ASSERT_EQ(m_pTeam->GetMemberRecordCount(), 2);
    const int32_t own = m_pTeam->FindMemberInfoIndex(kOwnId), other = m_pTeam->FindMemberInfoIndex(kBobId);
    ASSERT_TRUE(own >= 0 && other >= 0);
    m_pTeam->m_aMemberState[own].nMapID = 7;
    struct Case {
        const char* name;
        uint8_t branch;
        int32_t map;
        bool largeShown;
        int32_t placed;
        int32_t ready;
    } const cases[] = {
        {"same line and map", 2, 7, true, 1, 1},
        {"another line", 3, 7, true, 0, 0},
        {"another map", 2, 8, true, 0, 0},
        {"the zone map hidden", 2, 7, false, 0, 5},  // untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTeamSignManager::s_aTeamSignSlots[3].m_nLargeMapReady = 5;
        m_pTeam->m_aMemberInfo[other].byBranch = c.branch;
        CTeamManager::SMemberState& state = m_pTeam->m_aMemberState[other];
        state.nMapID = c.map;
        state.fX = 120.0f;
        state.fY = -56.0f;
        maps.pLarge->ShowWindow(c.largeShown ? 0x12 : 1, 0);
        EXPECT_EQ(m_pSigns->UpdateMap_TeamMemberPos(), c.placed);
        EXPECT_EQ(slot.m_nLargeMapReady, c.ready);
        if (c.placed) {
            maps.pLarge->TransWorldPosToMapPos(120, -56, large);
            EXPECT_EQ(slot.m_aLargeMapPos[0], large.x);
            EXPECT_EQ(slot.m_aLargeMapPos[1], large.y);
        }
    }
    // Switched off, nothing reaches the maps.
    m_pSigns->m_bEnabled = 0;
    m_pSigns->ClearMapRenderData();
    Bridge().BindKActor(uint32_t(kBobId), uint32_t(kBobId >> 32), bob);
    mapManager->Tick(4.0, 0);
    bob->SetPosition(KVector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Ready(3), "0 0 0");
    m_pSigns->m_bEnabled = 1;
}

// ---- bad input ----------------------------------------------------------------------------

TEST_F(TeamsAndRaidsTest, BadMessagesAreLoggedAndDropped) {
    JoinWith(Members(3));
    Bytes tooManyStates(8 + 20 * 6);
    tooManyStates.U8(0, 6);
    Bytes statesPastPayload(8 + 20);
    statesPastPayload.U8(0, 2);
    Bytes infoIndex5 = TeamInfo(0, Members(2));
    infoIndex5.U8(4, 5);
    Bytes stateCount = Bytes(12 + 2).U8(0, 1).U8(2, 1).U8(7, 11);
    Bytes signsPast = Bytes(4 + 12).U8(0, 2);
    Bytes unterminated(44);
    for (size_t i = 0; i < 34; ++i) unterminated.U8(i, 'A');
    struct Case {
        const char* name;
        uint8_t main, sub;
        Bytes payload;
        int result;
        const char16_t* line;
        const char16_t* exact = nullptr;  // the whole line as the manager words it
        int level = 0;                    // and its level
    } const cases[] = {
        {"unknown team code", 22, 99, Bytes(4), -1, u"eCommand="},
        {"unknown raid code", 23, 99, Bytes(4), -1, u"ERAID_COMMAND="},
        {"unknown sign code", 62, 99, Bytes(4), -1, u"eCommand="},
        {"22/40 with six states", 22, 40, tooManyStates, -1, u"22/40"},
        {"22/40 past the payload", 22, 40, statesPastPayload, -1, u"22/40"},
        {"22/42 index 5", 22, 42, infoIndex5, -1, u"member index 5"},
        {"22/41 count 11", 22, 41, stateCount, -1, u"StateCount=11"},
        {"22/5 unknown result", 22, 5, Bytes(40).U8(1, 77), 0, u"pResult->byResult = 77", u"pResult->byResult = 77\n",
         LOG_NOTICE},
        {"23/44 unknown result", 23, 44, Bytes(38).U8(1, 19), 0, u"pResult->byResult = 19", u"pResult->byResult = 19\n",
         LOG_NOTICE},
        {"62/3 past the payload", 62, 3, signsPast, -1, u"62/3"},
        {"62/0 slot 10", 62, 0, Bytes(12).U8(8, 10), -1, u"slot 10"},
        {"an unterminated inviter", 22, 2, unterminated, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        m_Player.m_bConfirmBoxOpen = 1;  // the invitation is answered at once
        EXPECT_EQ(Send(c.main, c.sub, c.payload), c.result);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        if (c.exact) {
            int levels = 0;
            for (const KLogCaptureEntry& entry : log.Entries())
                if (entry.message == c.exact) {
                    ++levels;
                    EXPECT_EQ(entry.level, c.level) << log.Dump();
                }
            EXPECT_EQ(levels, 1) << log.Dump();
        }
        EXPECT_TRUE(m_pTeam->IsInTeam());
    }
    m_Player.m_bConfirmBoxOpen = 0;
    {
        // The raid leader's authority of an unknown type and a raid box
        // answer under another function code: their lines at level 1,
        // and nothing sent.
        m_pRaid->m_bInRaid = 1;
        m_pRaid->m_bLeader = 1;
        Sent().Clear();
        KLogCapture log;
        EXPECT_EQ(m_pRaid->SetAuthority(3, 1), 0);
        uint8_t data[CTeamManager::STeamInvitationData::kBytes] = {};
        m_pRaid->ProcMessageBoxCallBack(nullptr, 8, 1, data, int32_t(sizeof data));
        const std::vector<KLogCaptureEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 2u) << log.Dump();
        EXPECT_EQ(entries[0].message, u"ProcRecvRaidCommand() eType=3\n");
        EXPECT_EQ(entries[0].level, LOG_ERROR);
        EXPECT_EQ(entries[1].message, u"ProcMessageBoxCallBack() wFuncCode=1\n");
        EXPECT_EQ(entries[1].level, LOG_ERROR);
        EXPECT_TRUE(Messages(23, 3).empty());
        EXPECT_TRUE(Messages(23, 43).empty());
        m_pRaid->m_bInRaid = 0;
        m_pRaid->m_bLeader = 0;
    }
    EXPECT_EQ(m_pTeam->m_nTotalMemberCount, 3);
}


// ---- the team member window's lines -------------------------------------------------------

std::vector<SPopupMenuData> g_vecTmwRequests;
std::vector<SPopupMenuChoice> g_vecTmwChoices;
void TmwRecordRequest(SPopupMenuData& request) { g_vecTmwRequests.push_back(request); }
void TmwRecordChoice(const SPopupMenuChoice& choice) { g_vecTmwChoices.push_back(choice); }

// A picture child of the window with its own cut picture.
void TmwPicture(KWindowBase* picture, const char16_t* name, int32_t width, int32_t height) {
    if (!picture->m_pSpellTile) picture->m_pSpellTile = new KSpellTileFun(picture);
    picture->m_pSpellTile->CutPicSetName(name);
    picture->m_pSpellTile->CutPicWidth(float(width));
    picture->m_pSpellTile->CutPicHeight(float(height));
    picture->m_nWidth = width;
    picture->m_nHeight = height;
}

// The pixels of one picture drawn in a row at y (tiles summed, each its
// source width times its scale, to whole pixels).
double TmwDrawnWidth(const EngineTestRenderer& renderer, const std::u16string& name, double y) {
    double width = 0.0;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == name && call.args[3] == y) width += call.args[4] * call.args[6];
    return std::round(width);
}

// Pass 1 (the cache) draws the deity-key sign or the no-key picture and the
// state icons: keys in 5136-5716, keys 0x7000-0x7FFF and states without
// their team flag take no place, the sixth icon starts the second row, a
// key without a state record ends the row with a debug line; an absent
// member gets no icons.
TEST_F(TeamsAndRaidsTest, AMemberLineCachesItsSignAndStateIconsInTheirPlaces) {
    std::vector<SMember> team = Members(2);
    team[1].dna = 23;
    JoinWith(team);
    TmwPicture(m_pWindow->m_pDigitPic, u"MINIMAP02.POINT12", 10, 16);
    TmwPicture(m_pWindow->m_pNoKeyPic, u"MINIMAP02.POINT10", 16, 16);
    auto* states = Singletons().Fresh<CStateManager>();
    auto state = [&](uint16_t key, bool onTeam) {
        auto* s = new SStateData;
        s->wStateID = key;
        s->strIconName.sprintf(u"ICON.%d", int32_t(key));
        s->bShowOnTeam = onTeam;
        states->m_mapState.InsertUniqueResize(key, s);
    };
    const uint16_t keys[10] = {5200, 0x7001, 300, 301, 0, 302, 303, 304, 305, 306};
    state(5200, true);
    state(0x7001, true);
    state(300, false);
    for (uint16_t key : {301, 302, 303, 304, 305, 306}) state(key, true);
    const uint64_t bob = team[1].id;
    const int32_t row = m_pTeam->FindMemberInfoIndex(bob);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, KOrvanTeamMemberDlg::kStateRows);
    for (int32_t slot = 0; slot < 10; ++slot) m_pWindow->SetState(row, slot, keys[slot]);

    KSubTeamMember* line = m_pWindow->m_apLine[0];
    TmwPicture(line, u"LINE.BACK", 160, 60);
    const KPoint origin{100, 200};
    const double x = 105, y = 230;
    auto icons = [&](EngineTestRenderer& renderer) {
        std::vector<std::pair<std::u16string, std::pair<double, double>>> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"ICON.", 0) == 0) {
                EXPECT_EQ(call.args[6], 0.5) << "32 x 32 drawn at half size";
                out.push_back({call.text, {call.args[2], call.args[3]}});
            }
        return out;
    };
    {
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 1);
        const auto drawn = icons(renderer);
        const std::vector<std::pair<std::u16string, std::pair<double, double>>> want = {
            {u"ICON.301", {x + 14, y + 42}},      {u"ICON.302", {x + 14 + 16, y + 42}},
            {u"ICON.303", {x + 14 + 32, y + 42}}, {u"ICON.304", {x + 14 + 48, y + 42}},
            {u"ICON.305", {x + 14 + 64, y + 42}}, {u"ICON.306", {x + 14, y + 42 + 16}}};
        EXPECT_EQ(drawn, want);
        // Deity key 23: the tens (2 x 19) at x + 103, the ones (3 x 19) at x + 114.
        std::vector<std::pair<double, double>> digits;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"MINIMAP02.POINT12") digits.push_back({call.args[0], call.args[2]});
        EXPECT_EQ(digits, (std::vector<std::pair<double, double>>{{38, x + 103}, {57, x + 114}}));
        EXPECT_EQ(TmwDrawnWidth(renderer, u"MINIMAP02.POINT10", y), 0.0) << "a key: no no-key picture";
        // The back tile keeps its 140 x 43 whatever size the layout gives
        // the line (this one is laid out at 160 x 60).
        EXPECT_EQ(TmwDrawnWidth(renderer, u"LINE.BACK", y), 140.0);
        double bottom = 0.0;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"LINE.BACK") bottom = std::max(bottom, call.args[3] + call.args[5] * call.args[7]);
        EXPECT_EQ(std::round(bottom), y + 43);
        // The plain pass draws no icon.
        EngineTestRenderer plain;
        line->RenderWindow(origin, 0);
        EXPECT_TRUE(icons(plain).empty());
    }
    // A key without a record stops the row where it stands, with a debug line.
    m_pWindow->SetState(row, 3, 999);
    {
        DebugLevel().Show(true);
        KLogCapture log;
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 1);
        EXPECT_EQ(icons(renderer).size(), 0u);
        EXPECT_EQ(log.Count(u"KOrvanTeamMemberDlg::RenderWindow() ERROR !pStateAttr"), 1u) << log.Dump();
        DebugLevel().Show(false);
    }
    m_pWindow->SetState(row, 3, 301);
    // Absent (0x82) and without a key: the no-key picture, no icons.
    STEAMMEMBERINFO_FORDLG record = *m_pWindow->GetMemberInfo(0);
    record.byState = STEAMMEMBERINFO_FORDLG::kAbsent;
    record.nDNAKey = 0;
    m_pWindow->UpdateMemberUIState(record, 0);
    {
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 1);
        EXPECT_TRUE(icons(renderer).empty());
        EXPECT_EQ(TmwDrawnWidth(renderer, u"MINIMAP02.POINT10", y), 16.0);
        EXPECT_EQ(TmwDrawnWidth(renderer, u"MINIMAP02.POINT12", y + 16), 0.0);
    }
}

// The plain pass: the texts by region, the name in cyan, the bars and the
// HP/MP numbers right-aligned at x + 51, the leader mark; an absent member
// keeps its texts and mark but loses its bars and numbers.
TEST_F(TeamsAndRaidsTest, AMemberLineDrawsItsTextsBarsAndNumbersEachFrame) {
    std::vector<SMember> team = Members(2);
    team[1].hp = 50;
    JoinWith(team);
    TmwPicture(m_pWindow->m_pBarPic, u"NUSERINFO.BAR", 100, 8);
    TmwPicture(m_pWindow->m_pLeaderPic, u"MINIMAP02.POINT11", 16, 16);
    STEAMMEMBERINFO_FORDLG record = *m_pWindow->GetMemberInfo(0);
    record.strLevel = KBasicString(u"Lv10");
    record.strCareer = KBasicString(u"Guard");
    record.strLine = KBasicString(u"Map");
    record.wHP = 50;
    record.wMaxHP = 100;
    record.wMP = 130;
    record.wMaxMP = 120;
    record.nLeader = 1;
    m_pWindow->UpdateMemberUIState(record, 0);
    m_pWindow->SetShowHPMP(1);
    KSubTeamMember* line = m_pWindow->m_apLine[0];
    const KPoint origin{100, 200};
    const int32_t x = 105, y = 230;
    auto textAt = [](EngineTestRenderer& renderer, const std::u16string& text) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text) return std::vector<double>{call.args[0], call.args[1], call.args[2], call.args[5]};
        return std::vector<double>{};
    };
    struct Case {
        int32_t region;
        int32_t careerX, lineX;
    } const cases[] = {
        {1, x + 54, x + 114},
        {4, x + 70, x + 130},
        {5, x + 70, x + 130},
        // English: after the level (4 x 10) and the career (5 x 10).
        {3, x + 25 + 40, x + 25 + 40 + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 10.0f;
        line->RenderWindow(origin, 0);
        EXPECT_EQ(textAt(renderer, u"Lv10"), (std::vector<double>{x + 15.0, y - 25.0, 0xFFFFFFFF, 14}));
        EXPECT_EQ(textAt(renderer, u"Guard"), (std::vector<double>{double(c.careerX), y - 25.0, 0xFF00FF66, 14}));
        EXPECT_EQ(textAt(renderer, u"Map"), (std::vector<double>{double(c.lineX), y - 25.0, 0xFF46F3ED, 14}));
        EXPECT_EQ(textAt(renderer, u"Bob"), (std::vector<double>{x + 15.0, y - 6.0, 0xFF23FDFF, 14}));
    }
    Region().Set(1);
    {
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 7.0f;  // 5 pixels a character at size 10
        line->RenderWindow(origin, 0);
        EXPECT_EQ(TmwDrawnWidth(renderer, u"NUSERINFO.BAR", y + 15), 41.0) << "HP at half";
        EXPECT_EQ(TmwDrawnWidth(renderer, u"NUSERINFO.BAR", y + 26), 82.0) << "MP past its maximum: full";
        EXPECT_EQ(textAt(renderer, u"50"), (std::vector<double>{x + 51 - 10.0, y + 13.0, 0xFFFFFFFF, 10}));
        EXPECT_EQ(textAt(renderer, u"130"), (std::vector<double>{x + 51 - 15.0, y + 26.0, 0xFFFFFFFF, 10}));
        EXPECT_EQ(textAt(renderer, u" / 100"), (std::vector<double>{x + 51.0, y + 13.0, 0xFFFFFFFF, 10}));
        EXPECT_EQ(textAt(renderer, u" / 120"), (std::vector<double>{x + 51.0, y + 26.0, 0xFFFFFFFF, 10}));
        EXPECT_EQ(TmwDrawnWidth(renderer, u"MINIMAP02.POINT11", y), 16.0) << "the leader mark";
    }
    // The bars are red and blue at the line's own alpha, as its texts are:
    // they fade with the line.
    {
        ValueScope<uint8_t> alpha(line->m_byAlphaLevel, uint8_t(128));
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 0);
        EXPECT_EQ(textAt(renderer, u"Bob"), (std::vector<double>{x + 15.0, y - 6.0, 0x8023FDFF, 14}));
        int32_t bars = 0;
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text != u"NUSERINFO.BAR") continue;
            ++bars;
            if (call.args[3] == y + 15) EXPECT_EQ(uint32_t(call.args[9]), 0x80FF3737u) << "HP red";
            if (call.args[3] == y + 26) EXPECT_EQ(uint32_t(call.args[9]), 0x801A44FFu) << "MP blue";
        }
        EXPECT_GT(bars, 0);
    }
    // Absent: texts and the mark stay; no bars, no numbers.
    record.byState = STEAMMEMBERINFO_FORDLG::kAbsent;
    m_pWindow->UpdateMemberUIState(record, 0);
    {
        EngineTestRenderer renderer;
        renderer.m_fCharWidth = 7.0f;
        line->RenderWindow(origin, 0);
        EXPECT_FALSE(textAt(renderer, u"Bob").empty());
        EXPECT_TRUE(textAt(renderer, u"50").empty());
        EXPECT_EQ(TmwDrawnWidth(renderer, u"NUSERINFO.BAR", y + 15), 0.0);
        EXPECT_EQ(TmwDrawnWidth(renderer, u"MINIMAP02.POINT11", y), 16.0);
    }
    // Numbers off: bars only.
    record.byState = 0x80;
    m_pWindow->UpdateMemberUIState(record, 0);
    m_pWindow->SetShowHPMP(0);
    {
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 0);
        EXPECT_TRUE(textAt(renderer, u"50").empty());
        EXPECT_EQ(TmwDrawnWidth(renderer, u"NUSERINFO.BAR", y + 15), 41.0);
    }
    // A line whose id has no record draws nothing.
    line->SetUID(0x77, 0);
    {
        EngineTestRenderer renderer;
        line->RenderWindow(origin, 0);
        line->RenderWindow(origin, 1);
        EXPECT_TRUE(renderer.Calls("DrawText").empty());
        EXPECT_TRUE(renderer.Calls("DrawTileName").empty());
    }
}

// The deity-key tip of sub ids 21-24, the pass-through of the window's
// empty parts, the right-click request and the chosen entry handed on.
TEST_F(TeamsAndRaidsTest, TheMemberWindowsTipMouseAndMenuFollowTheirRules) {
    NumberedStringTable strings(Singletons(), {17125});
    ASSERT_EQ(strings.InitResult(), 0);
    std::vector<SMember> team = Members(2);
    team[1].dna = 12;
    JoinWith(team);
    const auto tip = [](const KFormattedTextData& data) {
        std::u16string text;
        for (int32_t i = 0; i < data.m_vecItems.Count(); ++i)
            if (data.m_vecItems[i]->m_nType == SFormattedTextItem::eText) text += data.m_vecItems[i]->m_strText.View();
        return text;
    };
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(m_pWindow->QueryTipData(nullptr, &data, nullptr, nullptr, 21), 0);
    ASSERT_EQ(data, &m_pWindow->m_TipData);
    EXPECT_EQ(tip(*data), u"T1712512");
    EXPECT_NE(TipDump::Dump(*data).find("w=290/290"), std::string::npos) << TipDump::Dump(*data);
    EXPECT_EQ(m_pWindow->QueryTipData(nullptr, &data, nullptr, nullptr, 22), -1) << "no key for record 1";
    EXPECT_EQ(m_pWindow->QueryTipData(nullptr, &data, nullptr, nullptr, -1), 1);
    data = nullptr;
    EXPECT_EQ(m_pWindow->QueryTipData(nullptr, &data, nullptr, nullptr, 3), 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(tip(*data), u"") << "other ids hand out the emptied tip";

    // One member: line 0 at (5, 30) is shown, line 1 at (5, 92) is hidden.
    EXPECT_EQ(m_pWindow->MouseCursorInWindow(0, 0, 50, 50), 1);
    EXPECT_EQ(m_pWindow->MouseCursorInWindow(0, 0, 50, 100), 0) << "the hidden line lets the click through";
    EXPECT_EQ(m_pWindow->MouseCursorInWindow(0, 0, 2, 2), 0) << "the window's empty part too";

    Singletons().Fresh<KOrvansWindowManager>();
    ValueScope<void (*)(SPopupMenuData&)> update(SPopupMenuHooks::s_pfnUpdateMenu, &TmwRecordRequest);
    ValueScope<void (*)(const SPopupMenuChoice&)> run(SPopupMenuHooks::s_pfnRunChoice, &TmwRecordChoice);
    g_vecTmwRequests.clear();
    g_vecTmwChoices.clear();
    KSubTeamMember* line = m_pWindow->m_apLine[0];
    for (const uint8_t presence : {uint8_t(0x80), STEAMMEMBERINFO_FORDLG::kAbsent}) {
        STEAMMEMBERINFO_FORDLG record = *m_pWindow->GetMemberInfo(0);
        record.byState = presence;
        m_pWindow->UpdateMemberUIState(record, 0);
        EXPECT_EQ(line->OnRButtonClick(KPoint{0, 0}, KPoint{60, 70}), 1);
    }
    ASSERT_EQ(g_vecTmwRequests.size(), 2u);
    for (const SPopupMenuData& request : g_vecTmwRequests) {
        EXPECT_EQ(request.m_nMenuClass, 0);
        EXPECT_EQ(request.m_nUIKind, 2);
        EXPECT_EQ(request.m_pOwner, m_pWindow);
        EXPECT_EQ(request.m_pMenuData, m_pWindow->m_pMenuData);
        EXPECT_EQ(request.m_nX, 60);
        EXPECT_EQ(request.m_nY, 70);
        EXPECT_EQ(request.m_dwTargetIdLow, uint32_t(team[1].id));
        EXPECT_EQ(request.m_dwTargetIdHigh, uint32_t(team[1].id >> 32));
        EXPECT_EQ(request.m_strTargetName, KBasicString(u"Bob"));
    }
    EXPECT_EQ(g_vecTmwRequests[0].m_byTargetOnline, 1);
    EXPECT_EQ(g_vecTmwRequests[1].m_byTargetOnline, 0) << "absent";

    SMenuItem entry;
    EXPECT_EQ(m_pWindow->OnCommand(6, 0), 0) << "event 6 without an entry";
    EXPECT_EQ(m_pWindow->OnCommand(5, reinterpret_cast<intptr_t>(&entry)), 0);
    EXPECT_TRUE(g_vecTmwChoices.empty());
    m_pWindow->OnCommand(6, reinterpret_cast<intptr_t>(&entry));
    ASSERT_EQ(g_vecTmwChoices.size(), 1u);
    const SPopupMenuChoice& choice = g_vecTmwChoices[0];
    EXPECT_EQ(choice.m_nMenuClass, 0);
    EXPECT_EQ(choice.m_dwSource, 6u);
    EXPECT_EQ(choice.m_pTargetPawn, nullptr);
    EXPECT_EQ(choice.m_pMenuItem, &entry);
    EXPECT_EQ(choice.m_pMenuData, nullptr);
    EXPECT_EQ(choice.m_nParam, -1);
}


// "SubID" names the deity-key sign a line draws (0-3), read after the base
// attributes; a number outside the four signs is logged and 0 kept.
TEST_F(TeamsAndRaidsTest, ALinesSubIdPicksItsSignAndOutOfRangeIdsAreLogged) {
    struct Case {
        const char* xml;
        uint16_t subId;
        bool logged;
    } const cases[] = {
        {"<Child SubID=\"2\" X=\"5\" Y=\"92\" Width=\"140\" Height=\"43\"/>", 2, false},
        {"<Child SubID=\"3\"/>", 3, false},
        {"<Child X=\"5\"/>", 0, false},
        {"<Child SubID=\"4\"/>", 0, true},
        {"<Child SubID=\"-1\"/>", 0, true},
        {"<Child SubID=\"70000\"/>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, c.xml, u"team line"));
        auto* line = static_cast<KSubTeamMember*>(m_pWindow->AddClientWindow(u"KSubTeamMember", 0));
        ASSERT_NE(line, nullptr);
        KLogCapture log;
        EXPECT_EQ(line->XMLSetProperties(document.RootElement()), 1);
        EXPECT_EQ(line->m_wSubID, c.subId);
        EXPECT_EQ(log.Contains(u"SubID"), c.logged) << log.Dump();
        if (c.subId == 2) {
            EXPECT_EQ(line->m_nX, 5);
            EXPECT_EQ(line->m_nWidth, 140);
        }
    }
    // Line 0 of the window draws sign 2 when its sub id says so.
    std::vector<SMember> team = Members(2);
    team[1].dna = 41;
    JoinWith(team);
    TmwPicture(m_pWindow->m_pDigitPic, u"MINIMAP02.POINT12", 10, 16);
    KSubTeamMember* line = m_pWindow->m_apLine[0];
    line->SetSubID(2);
    m_pWindow->m_aDigitSign[2][0] = 19;
    m_pWindow->m_aDigitSign[2][1] = 38;
    EngineTestRenderer renderer;
    line->RenderWindow(KPoint{0, 0}, 1);
    std::vector<double> cuts;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"MINIMAP02.POINT12") cuts.push_back(call.args[0]);
    EXPECT_EQ(cuts, (std::vector<double>{19, 38}));
}

// A right click on a raid entry opens the player menu (kind 0, entry set
// 5) on that member with the raid's record of him as the target entry, so
// that the menu knows whether he leads a team.
// A raid list's "TeamIndex" names one of the ten teams; a number outside
// them is logged and the list keeps its team.
TEST_F(TeamsAndRaidsTest, AListsTeamIndexOutsideTheTenTeamsIsLoggedAndKept) {
    struct Case {
        const char* xml;
        uint8_t team;
        bool logged;
    } const cases[] = {
        {"<Child TeamIndex=\"7\"/>", 7, false},
        {"<Child TeamIndex=\"9\"/>", 9, false},
        {"<Child X=\"5\"/>", 0, false},
        {"<Child TeamIndex=\"10\"/>", 0, true},
        {"<Child TeamIndex=\"-1\"/>", 0, true},
        {"<Child TeamIndex=\"263\"/>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, c.xml, u"raid list"));
        auto* list = static_cast<KMemberList*>(m_pWindow->AddClientWindow(u"KMemberList", 0));
        ASSERT_NE(list, nullptr);
        KLogCapture log;
        list->XMLSetProperties(document.RootElement());
        EXPECT_EQ(list->m_byTeamIndex, c.team);
        EXPECT_EQ(log.Contains(u"TeamIndex"), c.logged) << log.Dump();
    }
}

// A list set up again (Init) holds no entry places until its InitWindow
// takes its five children again: it answers as a list without entries.
TEST_F(TeamsAndRaidsTest, AListSetUpAgainHoldsNoEntriesUntilItsChildrenAreTaken) {
    auto* list = static_cast<KMemberList*>(m_pWindow->AddClientWindow(u"KMemberList", 0, 0, 140, 170, 0, 0));
    ASSERT_NE(list, nullptr);
    for (int32_t i = 0; i < KMemberList::kEntries; ++i)
        ASSERT_NE(list->AddClientWindow(u"KMemberEntry", 0, 32 * i, 140, 32, 0, 1), nullptr);
    list->InitWindow();
    SRaidEntryData member;
    member.qwUID = 0x2000000000000055ull;
    member.strName = KBasicString(u"Aria");
    ASSERT_EQ(list->SetMemberData(2, member), 1);
    SRaidEntryData out;
    ASSERT_EQ(list->GetMemberData(2, out), 1);
    list->Init();
    EXPECT_EQ(list->GetMemberData(2, out), 0);
    EXPECT_EQ(list->SetLeader(2, 1), 0);
    uint8_t position = 9;
    EXPECT_EQ(list->GetMemberDataByUID(0x55u, 0x20000000u, position, out), 0);
    list->InitWindow();
    EXPECT_EQ(list->GetMemberData(2, out), 1);
    EXPECT_EQ(out.strName, KBasicString(u"Aria"));
}

TEST_F(TeamsAndRaidsTest, ARaidEntrysMenuCarriesTheMembersRaidRecord) {
    auto* raid = dynamic_cast<KOrvanRaidDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRaidDlg", 0, 0, 800, 500, 2, 0, 0));
    ASSERT_NE(raid, nullptr);
    raid->AddClientWindow(u"KWindowBase", 0);
    for (int t = 0; t < 10; ++t) raid->AddClientWindow(u"KCheckBox", 0);
    for (int t = 0; t < 10; ++t) {
        auto* list = static_cast<KMemberList*>(raid->AddClientWindow(u"KMemberList", 0, 0, 140, 170, 0, 0));
        list->m_byTeamIndex = uint8_t(t);
        for (int e = 0; e < 5; ++e) list->AddClientWindow(u"KMemberEntry", 0, 34 * e, 140, 32, 0, 1);
        list->InitWindow();
    }
    raid->InitWindow();
    Bytes b(4 + 48 * 2);
    b.U8(0, 2);
    RaidEntry(b, 0, kOwnId, u"Ayla", 1, 0);
    RaidEntry(b, 1, 0x601, u"Bob", 2, 1);
    ASSERT_EQ(Send(23, 20, b), 0);
    raid->GetAllRaidData();
    Singletons().Fresh<KOrvansWindowManager>();
    ValueScope<void (*)(SPopupMenuData&)> update(SPopupMenuHooks::s_pfnUpdateMenu, &TmwRecordRequest);
    g_vecTmwRequests.clear();
    KMemberEntry* bob = raid->m_apList[1]->m_apEntry[0];
    ASSERT_EQ(bob->m_Data.qwUID, 0x601u);
    EXPECT_EQ(bob->OnRButtonClick(KPoint{0, 0}, KPoint{0, 0}), 1);
    ASSERT_EQ(g_vecTmwRequests.size(), 1u);
    const SPopupMenuData& request = g_vecTmwRequests[0];
    EXPECT_EQ(request.m_nMenuClass, 0);
    EXPECT_EQ(request.m_nUIKind, 5);
    EXPECT_EQ(request.TargetId(), 0x601u);
    ASSERT_NE(request.m_pRaidEntry, nullptr);
    EXPECT_EQ(request.m_pRaidEntry->m_qwId, 0x601u);
    EXPECT_EQ(request.m_pRaidEntry->m_bTeamLeader, 1);
}

}  // namespace

namespace {

// A team panel of a raid team information window that stands off the
// screen's corner: the member lines draw their back (at two thirds of the
// alpha) and bars (red 61 wide at (4, 40), blue 123 wide at (4, 46)) into
// the panel's own cached picture at panel-relative places, also when the
// panel alone is refilled during the screen pass; the names and the title
// are drawn live at the panel's screen place.
TEST_F(TeamsAndRaidsTest, ATeamPanelDrawsItsBarsAtItsOwnPlacesWhereverTheWindowStands) {
    auto* panels = dynamic_cast<KOrvanRaidTeamInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanRaidTeamInfoDlg", 0, 0, 900, 600, 2, 0, 0));
    ASSERT_NE(panels, nullptr);
    panels->m_nX = 30;
    panels->m_nY = 40;
    KWindowBase* bar = panels->AddClientWindow(u"KWindowBase", 0, 0, 123, 6, 0, 0);
    bar->m_pSpellTile = new KSpellTileFun(bar);
    bar->m_pSpellTile->CutPicSetName(u"NCOMPO.UIBAR");
    bar->m_pSpellTile->CutPicWidth(200.0f);
    bar->m_pSpellTile->CutPicHeight(6.0f);
    panels->InitWindow();
    auto member = std::make_unique<SRaidTeamInfo>();
    member->qwId = 0x602;
    member->strName = KBasicString(u"Cara");
    member->byHP = 50;
    member->byMP = 100;
    m_pRaid->m_aTeams[0].vecInfo.push_back(std::move(member));
    panels->AddTeam(0);
    KTeamInfo* panel = panels->FindTeam(0);
    ASSERT_NE(panel, nullptr);
    KTeamMember* line = panel->m_apLine[0];
    ASSERT_NE(line, nullptr);
    line->m_pSpellTile = new KSpellTileFun(line);
    line->m_pSpellTile->CutPicSetName(u"NCOMPO.UILINE");
    line->m_pSpellTile->CutPicWidth(200.0f);
    line->m_pSpellTile->CutPicHeight(40.0f);
    EngineTestRenderer renderer;
    const auto tileAt = [&](const char16_t* name, double x, double y) {
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name && call.args[2] == x && call.args[3] == y) return true;
        return false;
    };
    const auto textAt = [&](const std::u16string& text, double x, double y) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text && call.args[0] == x && call.args[1] == y) return true;
        return false;
    };
    // (the panel refilled during the window's cache pass, then alone)
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone);
        if (alone) panels->NotifyNeedGetTeamInfo();
        renderer.ClearCalls();
        panels->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_TRUE(tileAt(u"NCOMPO.UILINE", 0, 22));
        EXPECT_TRUE(tileAt(u"NCOMPO.UIBAR", 4, 40));
        EXPECT_TRUE(tileAt(u"NCOMPO.UIBAR", 4, 46));
        EXPECT_FALSE(tileAt(u"NCOMPO.UIBAR", 34, 80)) << "moved by the window's place inside the panel";
        EXPECT_TRUE(textAt(u"Cara", 30 + 300 + 4, 40 + 100 + 22 + 4));
        for (const auto& call : renderer.Calls("DrawTileName")) {
            if (call.text == u"NCOMPO.UILINE") {
                EXPECT_EQ(uint32_t(call.args[9]) >> 24, uint32_t(uint8_t(line->GetAlphaLevel(0) * 0.66)));
            }
            if (call.text == u"NCOMPO.UIBAR" && call.args[3] == 40) {
                EXPECT_EQ(uint32_t(call.args[9]), 0xFFFF3737u) << "red";
            }
            if (call.text == u"NCOMPO.UIBAR" && call.args[3] == 46) {
                EXPECT_EQ(uint32_t(call.args[9]), 0xFF1A44FFu) << "blue";
            }
        }
    }
    m_pRaid->m_aTeams[0].vecInfo.clear();
}

}  // namespace
