// The head info over pawns and the player's name plate: bubbles, raise
// factors, distance scale and fade, team signs, plate colours, slogan and
// stall message.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "ResourceTestSupport.h"
#include "WindowTestSupport.h"
#include "base/HyperLinkData.h"
#include "character/HeadInfo.h"
#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "guild/PlayerGuildState.h"
#include "trade/PlayerTradeState.h"
#include "options/KInterfaceConfig.h"
#include "chat/ChatManager.h"
#include "guild/GuildManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerNamePlate.h"
#include "resources/KTexture.h"
#include "resources/KTextureAnim.h"
#include "character/PlayerHeadInfo.h"
#include "base/PvpPrestigeHooks.h"
#include "base/TeamInfoHooks.h"
#include "scene/KViewport.h"
#include "team/TeamSignManager.h"
#include "pawn/NPCHeadInfo.h"
#include "pawn/PlayerPawnState.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMeshSection.h"
#include "particles/KEmitterActor.h"
#include "skills/TurnManager.h"

namespace {

class HeadInfoTest : public GameTestFixture {
protected:
    HeadInfoTest() {
        UI();
        m_pPlayer = m_Pawns.Player(u"Hero", 12, 77);
        m_pPlate = GetPlayerHeadInfo(*m_pPlayer);
    }
    // A head 50 over the ground with a 10-wide name and its second line
    // shown, at the camp stage `pvp` with the title, the key mark on.
    static void ShowKeyMark(CHeadInfo& info, int32_t pvp, const char16_t* title) {
        info.m_vAnchor = KVector3{0, 0, 50};
        info.m_fNameWidth = 10.0f;
        info.m_bShowSecondLine = 1;
        info.m_nPVPStage = pvp;
        info.m_strTitle = KBasicString(title);
        info.m_bKeyFlag = 1;
    }
    HudTestRenderer m_Renderer;
    HudPawns m_Pawns;
    KPlayerBase* m_pPlayer = nullptr;
    CPlayerHeadInfo* m_pPlate = nullptr;
    SNPCData m_NPCData;
};

TEST_F(HeadInfoTest, BubbleBoxesFollowTheirLinesAndWidth) {
    struct SCase {
        std::u16string text;
        uint8_t lines;  // what the wrap answers
        uint16_t width, height;
        uint8_t indent;
    };
    // Font 14 is 14 pixels high, a character 7 pixels wide.
    const SCase cases[] = {
        {u"ab", 1, 40, 14 + 44 - 10, 3},          // 14 + 20 = 34 < 40: indent (40 - 34) / 2
        {u"abcdefghij", 1, 90, 14 + 44 - 10, 0},  // 70 + 20
        {u"long text", 3, 256, 3 * 14 + 41, 0},   // 3 lines: 44 - 10 / 3
        {u"wraps to nothing", 0, 132, 14 + 44 - 10, 0},  // no line counts as one
    };
    for (const SCase& c : cases) {
        m_Renderer.m_byResizeLines = c.lines;
        ASSERT_EQ(m_pPlate->SetBubbleMsg(KBasicString(c.text.c_str()), CHeadInfo::kBubbleSpeech, KColor{255, 1, 2, 3}),
                  0);
        EXPECT_EQ(m_pPlate->m_wBubbleWidth, c.width) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(m_pPlate->m_wBubbleHeight, c.height) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(m_pPlate->m_byBubbleIndent, c.indent);
        EXPECT_GE(m_pPlate->m_byBubbleLines, 1);
    }
}

// The bubbles' pictures and text, where the box was placed: a speech bubble
// of five tiles of "SYS.BUBBLE" around its text, a loudspeaker bubble of one
// wide tile with its text in black; the outline is the bubble's while its
// text is drawn and black again afterwards.
TEST_F(HeadInfoTest, BubblesDrawTheirTilesAndTextAtTheirBox) {
    struct STile {
        float srcX, srcY, x, y, w, h, scaleX;
    };
    struct SCase {
        int32_t kind;
        std::u16string picture;
        std::vector<STile> tiles;
        double textX, textY;
        KColor text, outline;
    };
    const uint8_t a = 200;
    // "abcdefghij": 70 + 20 = 90 pixels wide, 14 + 44 - 10 = 48 high, at (100, 200).
    const SCase cases[] = {
        {CHeadInfo::kBubbleSpeech,
         u"SYS.BUBBLE",
         {{0, 0, 100, 200, 45, 19, 1},
          {211, 0, 145, 200, 45, 19, 1},
          {0, 227, 100, 219, 35, 29, 1},
          {221, 227, 155, 219, 35, 29, 1},
          {118, 227, 135, 219, 20, 29, 1}},
         110,
         210,
         KColor{a, 1, 2, 3},
         KColor{a, 0, 0, 0}},
        {CHeadInfo::kBubbleLoudspeaker,
         u"NBIGVOICE.BGV015",
         {{0, 0, 100 + 45 - 161.7f, 200 + 48 - 140, 294, 140, 1.1f}},
         43,  // -16.7 + 60, truncated
         138,
         KColor{a, 0, 0, 0},
         KColor{a, 255, 255, 255}},
    };
    for (const SCase& c : cases) {
        m_Renderer.m_byResizeLines = 1;
        ASSERT_EQ(m_pPlate->SetBubbleMsg(KBasicString(u"abcdefghij"), c.kind, KColor{255, 1, 2, 3}), 0);
        m_pPlate->m_nBubbleX = 100;
        m_pPlate->m_nBubbleY = 200;
        m_pPlate->m_byBubbleAlpha = a;
        m_Renderer.ClearCalls();
        m_pPlate->RenderBubble(nullptr);
        const auto tiles = m_Renderer.Calls("DrawTileName");
        ASSERT_EQ(tiles.size(), c.tiles.size()) << c.kind;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const STile& t = c.tiles[i];
            EXPECT_EQ(tiles[i].text, c.picture);
            const double expected[] = {t.srcX, t.srcY, t.x, t.y, t.w, t.h, t.scaleX, 1.0};
            for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(tiles[i].args[k], expected[k], 1e-3) << c.kind << " tile " << i << " arg " << k;
            EXPECT_EQ(tiles[i].args[9], double(KColor(a, 255, 255, 255).ToARGB())) << c.kind << " tile " << i;
        }
        const auto text = m_Renderer.Last("DrawText");
        EXPECT_EQ(text.text, std::u16string(m_pPlate->m_strBubble.View()));
        EXPECT_EQ(text.args[0], c.textX) << c.kind;
        EXPECT_EQ(text.args[1], c.textY) << c.kind;
        EXPECT_EQ(text.args[2], double(c.text.ToARGB())) << c.kind;
        const auto outlines = m_Renderer.Calls("SetTextColorOutline");
        ASSERT_EQ(outlines.size(), 2u) << c.kind;
        EXPECT_EQ(outlines[0].args[0], double(c.outline.ToARGB())) << c.kind;
        EXPECT_EQ(outlines[1].args[0], double(KColor(255, 0, 0, 0).ToARGB())) << c.kind;
    }
}

// The key mark's count stands beside the mark: over the name's left half,
// raised 1.9 a line over the head (names shown), lowered by the pawn kind's
// factor (0.5 players, 1.4 NPCs), then 1.6 right and 0.5 up, in green.
TEST_F(HeadInfoTest, TheKeyCountStandsBesideTheKeyMarkByThePawnsKind) {
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    struct SCase {
        KPawnBase* owner;
        int32_t pvp;
        const char16_t* title;
        float z;
    };
    // Font height 14: 2 x 14 - 4.8 = 23.2.
    const SCase cases[] = {
        {npc, 0, u"", 50 + 1.9f - 23.2f * 1.4f + 0.5f},                         // the second line only
        {m_pPlayer, 1, u"Brave", 50 + 5.7f - 23.2f * 0.5f + 0.5f},  // three lines
    };
    for (const SCase& c : cases) {
        CHeadInfo info(c.owner);
        ShowKeyMark(info, c.pvp, c.title);
        info.m_strKeyCount = KBasicString(u"3");
        m_Renderer.ClearCalls();
        info.RenderBattleFlag(nullptr);
        const auto count = m_Renderer.Last("Draw3DText");
        ASSERT_EQ(count.text, u"3") << c.pvp;
        EXPECT_NEAR(count.args[0], -5.0 + 1.6, 1e-4) << c.pvp;
        EXPECT_NEAR(count.args[1], 0.0, 1e-4) << c.pvp;
        EXPECT_NEAR(count.args[2], c.z, 1e-4) << c.pvp;
        EXPECT_EQ(count.args[3], double(KColor(255, 0, 255, 0).ToARGB())) << c.pvp;
        EXPECT_EQ(count.args[4], 0.0) << c.pvp;  // not centred
        EXPECT_NEAR(count.args[5], 1.2, 1e-6) << c.pvp;
    }
}

// The battle flag and the key mark as camera-facing icons: the flag of the
// pawn's kind and camp (1.6 square), raised 1.6 a shown line over a player's
// head or 1 over an NPC's second line and lowered by the kind's factor of
// 2 x font height - 1.6 (0.5 players, -0.7 NPCs); the key mark (2.0 x 1.7)
// raised 1.9 a line and lowered by 2 x font height - 4.8 times 0.5 or 1.4.
// Both stand over the name's left half.
TEST_F(HeadInfoTest, TheBattleFlagAndKeyMarkStandByThePawnsKindAndCamp) {
    ResourceTestEnvironment env(false);
    KTexture* pictures[5] = {env.AddTexture(u"NWORLDWAR", u"WAR022"), env.AddTexture(u"NWORLDWAR", u"WAR023"),
                             env.AddTexture(u"NWORLDWAR", u"WAR024"), env.AddTexture(u"NSYSTEM", u"KEYGET00"),
                             env.AddTexture(u"NSYSTEM", u"KEYGET03")};
    for (KTexture* picture : pictures) ASSERT_NE(picture, nullptr);
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    struct SCase {
        KPawnBase* owner;
        int32_t camp;
        int32_t pvp;
        const char16_t* title;
        KTexture* flag;
        float flagZ;
        KTexture* key;
        float keyZ;
        bool english = false;
        float flagX = -5.0f, keyX = -5.0f;
    };
    // Font height 14: the flag is lowered by 26.4 (English 22.9) x factor,
    // the key mark by 23.2 x factor. In English regions the name's half
    // counts 1.5 times (for an NPC's flag not).
    const SCase cases[] = {
        {m_pPlayer, 0, 1, u"Brave", pictures[0], 50 + 4.8f - 26.4f * 0.5f, pictures[4], 50 + 5.7f - 23.2f * 0.5f},
        {m_pPlayer, 1, 0, u"", pictures[1], 50 + 1.6f - 26.4f * 0.5f, pictures[3], 50 + 1.9f - 23.2f * 0.5f},
        {npc, 0, 0, u"", pictures[2], 50 + 1.0f + 26.4f * 0.7f, pictures[4], 50 + 1.9f - 23.2f * 1.4f},
        {m_pPlayer, 0, 0, u"", pictures[0], 50 + 1.6f - 22.9f * 0.5f, pictures[4], 50 + 1.9f - 23.2f * 0.5f, true, -7.5f, -7.5f},
        {npc, 0, 0, u"", pictures[2], 50 + 1.0f + 22.9f * 0.7f, pictures[4], 50 + 1.9f - 23.2f * 1.4f, true, -5.0f, -7.5f},
    };
    for (const SCase& c : cases) {
        ValueScope<int32_t> region(KSystemConfig::Instance()->m_nRegionNo, c.english ? 3 : 0);
        c.owner->SetCampMask(c.camp);
        CHeadInfo info(c.owner);
        ShowKeyMark(info, c.pvp, c.title);
        m_Renderer.ClearCalls();
        info.RenderBattleFlag(nullptr);
        const auto icons = m_Renderer.Calls("Draw3DIcon");
        ASSERT_EQ(icons.size(), 2u) << c.camp << c.pvp << c.english;
        EXPECT_EQ(icons[0].object, static_cast<const void*>(static_cast<KMaterial*>(c.flag))) << c.camp << c.pvp << c.english;
        EXPECT_EQ(icons[1].object, static_cast<const void*>(static_cast<KMaterial*>(c.key))) << c.camp << c.pvp << c.english;
        const double flagAt[] = {c.flagX, 0.0, c.flagZ, 1.6, 1.6};
        const double keyAt[] = {c.keyX, 0.0, c.keyZ, 2.0, 1.7};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(icons[0].args[k], flagAt[k], 1e-4) << c.camp << c.pvp << c.english << " flag arg " << k;
            EXPECT_NEAR(icons[1].args[k], keyAt[k], 1e-4) << c.camp << c.pvp << c.english << " key arg " << k;
        }
        c.owner->SetCampMask(0);
    }
}

TEST_F(HeadInfoTest, BubblesLastAndFadeByKindAndOtherKindsAreRefused) {
    m_Renderer.m_byResizeLines = 1;
    ASSERT_EQ(m_pPlate->SetBubbleMsg(KBasicString(u"hey"), CHeadInfo::kBubbleSpeech, KColor{255, 255, 255, 255}), 0);
    EXPECT_FLOAT_EQ(m_pPlate->m_fBubbleTime, 5.0f);
    ASSERT_EQ(m_pPlate->SetBubbleMsg(KBasicString(u"news"), CHeadInfo::kBubbleLoudspeaker, KColor{}), 0);
    EXPECT_FLOAT_EQ(m_pPlate->m_fBubbleTime, 15.0f);
    m_pPlate->Tick(13.0);
    EXPECT_EQ(m_pPlate->m_byBubbleAlpha, 255);
    m_pPlate->Tick(1.0);
    EXPECT_EQ(m_pPlate->m_byBubbleAlpha, 127);  // 1 s left of the 2-second fade
    m_pPlate->Tick(1.5);
    EXPECT_EQ(m_pPlate->m_fBubbleTime, 0.0f);

    // An unknown kind is refused with a log line and the bubble stays as it was.
    KLogCapture log;
    EXPECT_EQ(m_pPlate->SetBubbleMsg(KBasicString(u"x"), 2, KColor{}), -1);
    EXPECT_TRUE(log.Contains(u"refused bubble kind 2"));
    EXPECT_EQ(m_pPlate->m_nBubbleKind, CHeadInfo::kBubbleLoudspeaker);
    // An empty text is a bubble of one line.
    EXPECT_EQ(m_pPlate->SetBubbleMsg(KBasicString(), CHeadInfo::kBubbleSpeech, KColor{}), 0);
    EXPECT_EQ(m_pPlate->m_wBubbleWidth, 40);
    // A kind changed behind the bubble's back draws nothing: its line, and
    // the bubble ends.
    m_pPlate->m_nBubbleKind = 2;
    m_Renderer.ClearCalls();
    m_pPlate->RenderBubble(nullptr);
    EXPECT_TRUE(log.Contains(u"RenderBubble() ERROR. m_eBubbleType = 2")) << log.Dump();
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    EXPECT_EQ(m_pPlate->m_fBubbleTime, 0.0f);
}

// A plate without its pawn is a fatal error with its line.
TEST_F(HeadInfoTest, APlateWithoutItsPawnIsAFatalError) {
    KLogCapture log;
    EXPECT_ANY_THROW(CHeadInfo info(nullptr));
    EXPECT_TRUE(log.Contains(u"CHeadInfo::CHeadInfo error!")) << log.Dump();
}

TEST_F(HeadInfoTest, BubbleTextGoesThroughTheRunningChatParser) {
    // The chat manager prepares a bubble's text while it runs: the in-text
    // codes become their display text. Without one the text stays as typed.
    struct SCase {
        bool chat;
        std::u16string text;
        std::u16string shown;
    };
    const SCase cases[] = {
        {true, u"hi \\NBob\\", u"hi Bob"},
        {true, u"plain words", u"plain words"},
        {false, u"hi \\NBob\\", u"hi \\NBob\\"},
    };
    for (const SCase& c : cases) {
        if (c.chat) {
            Singletons().Fresh<CChatManager>();
        } else {
            CChatManager::DestroyInstance();
        }
        ASSERT_EQ(m_pPlate->SetBubbleMsg(KBasicString(c.text.c_str()), CHeadInfo::kBubbleSpeech, KColor{}), 0);
        EXPECT_EQ(std::u16string(m_pPlate->m_strBubble.c_str()), c.shown) << c.chat;
    }
}

TEST_F(HeadInfoTest, RaiseFactorsFollowTheLinesOverTheHead) {
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    CNPCHeadInfo npcInfo(npc);
    npcInfo.m_bKeyFlag = 1;
    npcInfo.UpdatePos(nullptr);
    EXPECT_FLOAT_EQ(npcInfo.m_fRaise, 3.4f);  // 0.5 + 1 + 1.9
    npcInfo.m_bKeyFlag = 0;
    npcInfo.m_bShowSecondLine = 1;
    npcInfo.UpdatePos(nullptr);
    EXPECT_FLOAT_EQ(npcInfo.m_fRaise, 2.1f);

    struct SCase {
        bool guild, title, key, slogan, stall;
        float raise;
    };
    const SCase cases[] = {
        {false, false, false, false, false, 0.5f},
        {true, false, false, false, false, 2.1f},
        {true, true, false, false, false, 3.7f},
        {false, true, true, false, false, 3.1f},
        {false, false, false, true, false, 5.5f},
        {false, false, false, false, true, 8.5f},
    };
    const uint8_t colour[4] = {255, 0, 0, 0};
    for (const SCase& c : cases) {
        m_pPlate->m_bShowSecondLine = c.guild;
        m_pPlate->SetEntitleString(KBasicString(c.title ? u"Brave" : u""), colour);
        m_pPlate->m_bKeyFlag = c.key;
        m_pPlayer->SetShowSlogan(c.slogan);
        m_pPlate->m_bInStall = c.stall;
        m_pPlate->UpdatePos(nullptr);
        EXPECT_NEAR(m_pPlate->m_fRaise, c.raise, 1e-5f) << c.guild << c.title << c.key << c.slogan << c.stall;
    }
}

TEST_F(HeadInfoTest, ScaleAndFadeFollowTheCameraDistance) {
    EXPECT_FLOAT_EQ(CHeadInfo::ScaleForDistance(250.0f), 2.5f);
    EXPECT_FLOAT_EQ(CHeadInfo::ScaleForDistance(80.0f), 1.0f);
    struct SCase {
        float distance;
        uint8_t level;
        int32_t alpha;
    };
    const SCase cases[] = {{100, 255, 255}, {370, 200, 200}, {385, 255, 127}, {385, 200, 100}, {400, 255, 0},
                           {401, 255, -1}};
    for (const SCase& c : cases) EXPECT_EQ(CHeadInfo::FadeAlpha(c.distance, c.level), c.alpha) << c.distance;
}

TEST_F(HeadInfoTest, TeamSignsPickTheirPictureAndChangeOnce) {
    EXPECT_EQ(CHeadInfo::TeamSignPicture(9).View(), u"MINIMAP02.POINT00");
    EXPECT_EQ(CHeadInfo::TeamSignPicture(0).View(), u"MINIMAP02.POINT01");
    EXPECT_EQ(CHeadInfo::TeamSignPicture(8).View(), u"MINIMAP02.POINT09");
    EXPECT_EQ(m_pPlate->SetTeamSign(3), 1);
    EXPECT_EQ(m_pPlate->SetTeamSign(3), 0);  // already shown
    CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId = 77;
    m_pPlate->RenderTeamSign();
    ASSERT_EQ(m_Renderer.Count("DrawTileName"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawTileName").text, u"MINIMAP02.POINT04");
    // A 32 x 32 tile from the picture's corner at the sign's place, in white.
    const std::vector<double> drawn = m_Renderer.Last("DrawTileName").args;
    ASSERT_GE(drawn.size(), 10u);
    const std::vector<double> placed(drawn.begin(), drawn.begin() + 10);
    EXPECT_EQ(placed, (std::vector<double>{0, 0, double(m_pPlate->m_nSignX), double(m_pPlate->m_nSignY), 32, 32, 1, 1, 0,
                                           double(KColor(255, 255, 255, 255).ToARGB())}));
    EXPECT_EQ(m_pPlate->SetTeamSign(12), 1);  // none
    EXPECT_EQ(m_pPlate->m_nTeamSign, CHeadInfo::kNoTeamSign);
    CTeamSignManager::s_aTeamSignSlots[3].m_qwActorId = CTeamSignManager::kEmptyActorId;
    // A sign whose slot no longer names the pawn goes at the next draw.
    m_pPlate->SetTeamSign(3);
    m_pPlate->RenderTeamSign();
    EXPECT_EQ(m_pPlate->m_nTeamSign, CHeadInfo::kNoTeamSign);
}

// A new team sign places the plate again with the main view, so the sign
// stands over the pawn at its first draw; taking the sign away places
// nothing.
TEST_F(HeadInfoTest, ANewTeamSignPlacesThePlateAndNoSignDoesNot) {
    KViewport* camera = &UI().Viewport();
    ASSERT_EQ(g_pActiveViewport, camera);
    camera->SetCamera(KVector3{0, -50, 0}, KVector3{0, 0, 0}, KVector3{0, 0, 1});
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    m_pPlate->m_nSignX = m_pPlate->m_nSignY = -12345;  // a stale place
    ASSERT_EQ(m_pPlate->SetTeamSign(3), 1);
    EXPECT_NE(m_pPlate->m_nSignX, -12345);
    EXPECT_NE(m_pPlate->m_nSignY, -12345);
    m_pPlate->m_nSignX = m_pPlate->m_nSignY = -12345;
    ASSERT_EQ(m_pPlate->SetTeamSign(12), 1);  // the sign goes
    EXPECT_EQ(m_pPlate->m_nTeamSign, CHeadInfo::kNoTeamSign);
    EXPECT_EQ(m_pPlate->m_nSignX, -12345);
    EXPECT_EQ(m_pPlate->m_nSignY, -12345);
}

// An NPC's plate keeps its place until it is told to move: the viewport's
// report of a changed view places it again even when the eye and the point
// looked at stand where they stood.
TEST_F(HeadInfoTest, ThePlateIsPlacedAgainWhenTheViewportReportsAChangedView) {
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    CHeadInfo plate(npc);
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{0, -50, 0};
    camera->m_bViewChanged = 0;
    npc->m_Pos = KVector3{0, 0, 0};
    plate.Render(camera);  // the first draw places it
    EXPECT_FLOAT_EQ(plate.m_vAnchor.x, 0.0f);
    npc->m_Pos = KVector3{5, 0, 0};
    plate.Render(camera);  // nothing changed in the view: the plate stays
    EXPECT_FLOAT_EQ(plate.m_vAnchor.x, 0.0f);
    camera->m_bViewChanged = 1;
    plate.Render(camera);
    EXPECT_FLOAT_EQ(plate.m_vAnchor.x, 5.0f);
    camera->m_bViewChanged = 0;
}

// A plate's frame draws its bubble only while the interface shows bubbles
// and the point over the head lies in the camera's view: a pawn behind the
// camera or a player who turned bubbles off sees no box.
TEST_F(HeadInfoTest, TheFrameDrawsTheBubbleOnlyWhenShownAndInView) {
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    KInterfaceConfig* config = Singletons().Fresh<KInterfaceConfig>();
    KViewport* camera = &UI().Viewport();
    camera->SetCamera(KVector3{0, -50, 0}, KVector3{0, 0, 0}, KVector3{0, 0, 1});
    camera->ComputeFurstum();
    const struct {
        const char16_t* showBubble;
        float y;  // the pawn's place along the camera's line of sight
        size_t tiles;
    } cases[] = {
        {u"1", 0.0f, 5},     // in front of the camera: the five tiles of the box
        {u"0", 0.0f, 0},     // bubbles turned off
        {u"1", -200.0f, 0},  // behind the camera
    };
    for (const auto& c : cases) {
        config->Reset();
        config->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWBUBBLE"), KBasicString(c.showBubble));
        npc->m_Pos = KVector3{0, c.y, 0};
        CHeadInfo plate(npc);
        m_Renderer.m_byResizeLines = 1;
        ASSERT_EQ(plate.SetBubbleMsg(KBasicString(u"hey"), CHeadInfo::kBubbleSpeech, KColor{255, 255, 255, 255}), 0);
        m_Renderer.ClearCalls();
        plate.Render(camera);
        size_t bubbleTiles = 0;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text == u"SYS.BUBBLE") ++bubbleTiles;
        EXPECT_EQ(bubbleTiles, c.tiles) << "SHOWBUBBLE=" << (c.showBubble[0] == u'1') << " y " << c.y;
    }
}

// A fault inside a plate's drawing or its bubble leaves the plate's
// operation in the exception history on its way out.
TEST_F(HeadInfoTest, AThrowingPlateOperationIsRecordedInTheExceptionHistory) {
    struct SThrowingTitle : CHeadInfo {
        using CHeadInfo::CHeadInfo;
        void RenderTitle(KViewport*) override { throw u"title failed"; }
    };
    KNPCBase* npc = m_Pawns.NPC(u"Boar", 3, 900, &m_NPCData);
    SThrowingTitle plate(npc);
    ExpectOperationRecorded({u"CHeadInfo::Render", [&] { plate.Render(&UI().Viewport()); }}, u"title failed");

    struct SHookScope {
        SBubbleTextHook saved = SBubbleTextHook::Installed();
        ~SHookScope() { SBubbleTextHook::Install(saved); }
    } hook;
    SBubbleTextHook::Install({[](KBasicString&) -> int32_t { throw u"parse failed"; }});
    ExpectOperationRecorded({u"CHeadInfo::SetBubbleMsg", [&] {
                                 plate.SetBubbleMsg(KBasicString(u"hi"), CHeadInfo::kBubbleSpeech, KColor{});
                             }});
}

// A fault while a player's plate refreshes its data leaves each plate
// operation it passed through in the exception history: the rank and
// prestige look-ups, the refresh of both, and the drawing of the name that
// runs the refresh while the plate is marked dirty.
TEST_F(HeadInfoTest, AThrowingPlayerPlateOperationIsRecordedInTheExceptionHistory) {
    struct SHookScope {
        decltype(STeamInfoHooks::s_pfnExploitRankName) rank = STeamInfoHooks::s_pfnExploitRankName;
        decltype(SPvpPrestigeHooks::s_pfnLook) look = SPvpPrestigeHooks::s_pfnLook;
        ~SHookScope() {
            STeamInfoHooks::s_pfnExploitRankName = rank;
            SPvpPrestigeHooks::s_pfnLook = look;
        }
    } hooks;
    STeamInfoHooks::s_pfnExploitRankName = [](uint32_t, KBasicString&) -> bool { throw u"rank failed"; };
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{0, -50, 0};
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    ExpectEachOperationRecorded({
        {u"CPlayerHeadInfo::UpdateShowArmyRank", [&] { m_pPlate->UpdateShowArmyRank(); }},
        {u"CPlayerHeadInfo::UpdateHeadInfoData", [&] { m_pPlate->UpdateHeadInfoData(); },
         {u"CPlayerHeadInfo::UpdateShowArmyRank"}},
        {u"CPlayerHeadInfo::Render",
         [&] {
             m_pPlate->m_bDirty = 1;
             m_pPlate->Render(camera);
         },
         {u"CPlayerHeadInfo::RenderTitle", u"CPlayerHeadInfo::UpdateHeadInfoData"}},
    });
    STeamInfoHooks::s_pfnExploitRankName = hooks.rank;
    SPvpPrestigeHooks::s_pfnLook = [](int32_t, SPvpPrestigeHooks::SPrestigeLook&) { throw u"look failed"; };
    ExpectEachOperationRecorded({{u"CPlayerHeadInfo::UpdatePVPShowData", [&] { m_pPlate->UpdatePVPShowData(); }}});
}

TEST_F(HeadInfoTest, PlateColoursFollowDeathAndCamp) {
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{0, -50, 0};
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.WorldTextColour(u"Hero"), 0xFFFFF500u);  // the yellow of names
    m_Renderer.ClearCalls();
    m_pPlayer->SetCampMask(2);
    m_pPlate->Tick(0.0);
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.WorldTextColour(u"Hero"), 0xFF00CCFFu);
    m_Renderer.ClearCalls();
    m_pPlayer->GetPlayerController()->SetCurrentState(EPS_Die, 1, 0.0f);
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.WorldTextColour(u"Hero"), 0xFF666666u);
}

TEST_F(HeadInfoTest, APlateFarOffTheScreenIsPlacedOffItWithoutOverflowing) {
    KViewport* camera = &UI().Viewport();
    camera->m_Pos = KVector3{0, -50, 0};
    m_pPlate->m_wSloganWidth = 40;
    m_pPlate->m_wSloganHeight = 30;
    for (const KVector3& at : {KVector3{1.0e30f, 0, 0}, KVector3{-1.0e30f, 0, 0}, KVector3{0, 0, 1.0e30f}}) {
        m_pPlayer->m_Pos = at;
        m_pPlate->UpdatePos(camera);
        // The slogan box is placed from its own projected point, held as the others are.
        for (const int32_t placed : {m_pPlate->m_nSignX, m_pPlate->m_nSignY, m_pPlate->m_nBubbleX, m_pPlate->m_nBubbleY,
                                     m_pPlate->m_nSloganX, m_pPlate->m_nSloganY}) {
            EXPECT_GT(placed, -2000000) << at.x << " " << at.z;
            EXPECT_LT(placed, 2000000) << at.x << " " << at.z;
        }
    }
}

TEST_F(HeadInfoTest, PlatesFadeBetween370And400AndAreCutBeyond) {
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -385, 0};
    m_pPlate->Render(camera);
    EXPECT_EQ(m_pPlate->m_nLastNameAlpha, 127);
    camera->m_Pos = KVector3{0, -400, 0};
    m_pPlate->Render(camera);
    EXPECT_EQ(m_pPlate->m_nLastNameAlpha, 0);
    camera->m_Pos = KVector3{0, -401, 0};
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    EXPECT_EQ(m_pPlate->m_nLastNameAlpha, -1);
    EXPECT_EQ(m_Renderer.Count("Draw3DText"), 0u);
}

// A plate between 370 and 400 units fades the renderer with its name, so
// that the plate's pictures fade too, and gives the renderer its full alpha
// back once the plate is drawn.
TEST_F(HeadInfoTest, AFadingPlateFadesTheRendererAndGivesItsAlphaBack) {
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -385, 0};
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    const auto alphas = m_Renderer.Calls("SetAlphaLevel");
    ASSERT_GE(alphas.size(), 2u);
    EXPECT_EQ(alphas.front().args[0], 127.0);
    EXPECT_EQ(alphas.back().args[0], 255.0);
    const std::vector<std::string> order = m_Renderer.Sequence();
    const auto faded = std::find(order.begin(), order.end(), "SetAlphaLevel");
    const auto name = std::find(order.begin(), order.end(), "Draw3DText");
    ASSERT_NE(name, order.end());
    EXPECT_LT(faded - order.begin(), name - order.begin()) << "the alpha is set before the plate's texts";
    EXPECT_EQ(order.back(), "SetAlphaLevel");
}

// Each plate plays its own copy of an emotion symbol: the symbol's frames
// (names and key times) are copied into the plate's animation, a shorter
// symbol drops the surplus frames, and restarting or ending one plate's
// symbol leaves the other plate's and the symbol's own animation alone.
TEST_F(HeadInfoTest, EachPlateAnimatesItsOwnCopyOfTheEmotionSymbol) {
    ResourceTestEnvironment resources{false};
    auto symbol = [&](const char16_t* object, std::initializer_list<const char16_t*> frames) {
        auto* anim = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
        float key = 0.25f;
        for (const char16_t* name : frames) {
            auto* frame = static_cast<KTextureFrame*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureFrame)));
            frame->m_strTextureFrameResNameProp = name;
            frame->m_fKeyTime = key;
            key += 0.25f;
            anim->m_vcepTextureAnim.PushBack(frame);
        }
        uint32_t id = 0;
        KBasicString package(u"EMOTEST"), name(object);
        EXPECT_EQ(resources.Manager()->AddResourceObject(package, name, eResKind_Material, anim, id), 0);
        return anim;
    };
    KTextureAnim* smile = symbol(u"SMILE", {u"EMOTEST.S0", u"EMOTEST.S1"});
    KTextureAnim* wink = symbol(u"WINK", {u"EMOTEST.W0"});
    KPlayerBase* other = m_Pawns.Player(u"Other", 10, 78);
    CPlayerHeadInfo second(other);
    {
        CPlayerHeadInfo first(m_pPlayer);
        first.PlayEmotionSymbol(KBasicString(u"EMOTEST.SMILE"));
        second.PlayEmotionSymbol(KBasicString(u"EMOTEST.SMILE"));
        ASSERT_NE(first.m_pEmotionAnim, nullptr);
        EXPECT_NE(first.m_pEmotionAnim, smile);
        EXPECT_NE(first.m_pEmotionAnim, second.m_pEmotionAnim);
        ASSERT_EQ(first.m_pEmotionAnim->m_vcepTextureAnim.Count(), 2);
        EXPECT_EQ(first.m_pEmotionAnim->m_vcepTextureAnim[1]->m_strTextureFrameResNameProp.View(), u"EMOTEST.S1");
        EXPECT_EQ(first.m_pEmotionAnim->m_vcepTextureAnim[1]->m_fKeyTime, 0.5f);
        EXPECT_EQ(first.m_bEmotionPlaying, 1);
        EXPECT_EQ(second.m_pEmotionAnim->m_bPlaying, 1);

        first.PlayEmotionSymbol(KBasicString(u"EMOTEST.WINK"));
        ASSERT_EQ(first.m_pEmotionAnim->m_vcepTextureAnim.Count(), 1);
        EXPECT_EQ(first.m_pEmotionAnim->m_vcepTextureAnim[0]->m_strTextureFrameResNameProp.View(), u"EMOTEST.W0");
        EXPECT_EQ(wink->m_vcepTextureAnim.Count(), 1);
        EXPECT_EQ(smile->m_vcepTextureAnim.Count(), 2) << "the symbol itself keeps its frames";
    }
    EXPECT_EQ(second.m_pEmotionAnim->m_bPlaying, 1) << "ending one plate stops no other plate's symbol";
    EXPECT_EQ(second.m_pEmotionAnim->m_vcepTextureAnim.Count(), 2);

    second.PlayEmotionSymbol(KBasicString(u"EMOTEST.NONE"));  // no such animation: nothing plays
    EXPECT_EQ(second.m_bEmotionPlaying, 0);
}

// A player in its stall state shows the stall sign over its head, the stall
// name in yellow above the sign's middle and the message in green under the
// name, each line of a long message a further 1.3 units down; the sign
// takes the regional picture in region 4.
TEST_F(HeadInfoTest, AStallingPlayerShowsItsSignNameAndMessage) {
    ResourceTestEnvironment resources{false};
    auto sign = [&](const char16_t* object) {
        // Any material serves as the picture; an animation needs no pixels.
        auto* texture = static_cast<KTextureAnim*>(KObject::CreateObject(KRUNTIME_CLASS(KTextureAnim)));
        uint32_t id = 0;
        KBasicString package(u"NSTALL"), name(object);
        EXPECT_EQ(resources.Manager()->AddResourceObject(package, name, eResKind_Material, texture, id), 0);
        return static_cast<const void*>(static_cast<KMaterial*>(texture));
    };
    const void* plain = sign(u"STALL008");
    const void* regional = sign(u"STALL008CN");
    CPlayerHeadInfo plate(m_pPlayer);  // its icon material made with the resources up
    KSystemConfig* config = KSystemConfig::Instance();
    const int32_t region = config->m_nRegionNo;
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -50, 0};
    m_pPlayer->TradeState().m_strStallName = KBasicString(u"Pots");
    m_pPlayer->TradeState().m_strStallMessage = KBasicString(u"Fine");
    plate.Render(camera);
    EXPECT_EQ(m_Renderer.Count("Draw3DIcon"), 0u) << "no sign before the stall opens";

    m_pPlayer->GetPlayerController()->SetCurrentState(EPS_Stall, 1, 0.0f);
    plate.Tick(0.0);
    struct {
        int32_t region;
        const void* picture;
        float fx, fy, fz;
    } const cases[] = {{1, plain, 1.0f, 1.0f, 1.0f}, {4, regional, 1.0f, 1.0f, 1.0f}, {3, plain, 0.9f, 1.2f, 1.4f}};
    for (const auto& c : cases) {
        config->m_nRegionNo = c.region;
        m_Renderer.ClearCalls();
        plate.Render(camera);
        const float s = plate.m_fScale;
        const KVector3 up = camera->GetUp(0), right = camera->m_vSide, dir = camera->GetDir(0);
        const KVector3 at = plate.m_vAnchor + dir * 0.2f + up * (1.2f * s);
        ASSERT_EQ(m_Renderer.Count("Draw3DIcon"), 1u) << c.region;
        const auto icon = m_Renderer.Last("Draw3DIcon");
        EXPECT_EQ(icon.object, c.picture) << c.region;
        EXPECT_NEAR(icon.args[0], at.x, 1e-3);
        EXPECT_NEAR(icon.args[1], at.y, 1e-3);
        EXPECT_NEAR(icon.args[2], at.z, 1e-3);
        EXPECT_NEAR(icon.args[3], 20.8 * s, 1e-3);
        EXPECT_NEAR(icon.args[4], 10.4 * s, 1e-3);
        const KVector3 name = at + up * (4.4f * s * c.fx) + right * (1.2f * s * c.fz);
        const KVector3 message = name - dir * 0.1f - up * (1.3f * s * c.fy);
        bool sawName = false, sawMessage = false;
        for (const auto& call : m_Renderer.Calls("Draw3DText")) {
            if (call.text != u"Pots" && call.text != u"Fine") continue;
            const bool isName = call.text == u"Pots";
            const KVector3& want = isName ? name : message;
            (isName ? sawName : sawMessage) = true;
            EXPECT_NEAR(call.args[0], want.x, 1e-3) << c.region;
            EXPECT_NEAR(call.args[1], want.y, 1e-3) << c.region;
            EXPECT_NEAR(call.args[2], want.z, 1e-3) << c.region;
            EXPECT_EQ(uint32_t(call.args[3]), isName ? 0xFFFFFF00u : 0xFF00FF00u) << c.region;
            EXPECT_EQ(call.args[4], 0.0) << "stall texts are not centred";
            EXPECT_NEAR(call.args[5], 0.95 * s, 1e-4);
        }
        EXPECT_TRUE(sawName && sawMessage) << c.region;
    }
    config->m_nRegionNo = 1;

    // A message wider than 130 pixels goes line by line, 1.3 units apart
    // (the test renderer's wrap keeps the message's own line break).
    m_Renderer.m_fCharWidth = 50.0f;
    m_pPlayer->TradeState().m_strStallMessage = KBasicString(u"Fine\nWares");
    m_Renderer.ClearCalls();
    plate.Render(camera);
    std::vector<double> lineZ;
    for (const auto& call : m_Renderer.Calls("Draw3DText"))
        if (uint32_t(call.args[3]) == 0xFF00FF00u) lineZ.push_back(call.args[2]);
    ASSERT_EQ(lineZ.size(), 2u);
    for (size_t i = 1; i < lineZ.size(); ++i)
        EXPECT_NEAR(lineZ[i - 1] - lineZ[i], 1.3 * plate.m_fScale * camera->GetUp(0).z, 1e-3);
    config->m_nRegionNo = region;
    m_pPlayer->GetPlayerController()->SetCurrentState(EPS_Stand, 1, 0.0f);
}

// A shown slogan fades in over 2 seconds (alpha = time x 127.5) and out the
// same way once hidden; while shown its box's five tiles stand at the box,
// the lower row one font height + 5 under its top, and its text at the box
// + indent + 10 in its colour with the slogan's alpha, the outline black
// with that alpha while it is drawn and opaque black after.
TEST_F(HeadInfoTest, TheSloganFadesAndDrawsItsBoxAndText) {
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -50, 0};
    m_pPlayer->SetSloganText(KBasicString(u"abc"));
    m_pPlayer->SetShowSlogan(1);
    struct {
        double dt;
        int32_t show;
        uint8_t alpha;
    } const steps[] = {{1.0, 1, 127}, {0.5, 1, 191}, {1.0, 1, 255}, {0.5, 0, 191}, {1.0, 0, 63}, {1.0, 0, 0}};
    for (const auto& step : steps) {
        m_pPlayer->SetShowSlogan(step.show);
        m_pPlate->Tick(step.dt);
        EXPECT_EQ(m_pPlate->m_bySloganAlpha, step.alpha) << step.dt << " " << step.show;
    }
    m_pPlayer->SetShowSlogan(1);
    m_pPlate->Tick(2.0);
    m_pPlate->Tick(0.0);
    ASSERT_EQ(m_pPlate->m_bySloganAlpha, 255);
    m_pPlate->m_bySloganAlpha = 200;
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    const int32_t x = m_pPlate->m_nSloganX, y = m_pPlate->m_nSloganY, half = m_pPlate->m_wSloganWidth / 2;
    const auto tiles = m_Renderer.Calls("DrawTileName");
    ASSERT_EQ(tiles.size(), 5u);
    const double lower = double(y + 14 + 5);
    const double where[5][2] = {{double(x), double(y)},
                                {double(x + half), double(y)},
                                {double(x), lower},
                                {double(x + half + 10), lower},
                                {double(x + half - 10), lower}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tiles[i].text, u"SYS.BUBBLE");
        EXPECT_EQ(tiles[i].args[2], where[i][0]) << "tile " << i;
        EXPECT_EQ(tiles[i].args[3], where[i][1]) << "tile " << i;
        EXPECT_EQ(tiles[i].args[9], double(KColor(200, 255, 255, 255).ToARGB())) << "tile " << i;
    }
    const auto text = m_Renderer.Last("DrawText");
    EXPECT_EQ(text.text, u"abc");
    EXPECT_EQ(text.args[0], double(x + m_pPlate->m_bySloganIndent + 10));
    EXPECT_EQ(text.args[1], double(y + 10));
    EXPECT_EQ(text.args[2], double(KColor(200, 255, 255, 255).ToARGB()));
    const auto outlines = m_Renderer.Calls("SetTextColorOutline");
    ASSERT_GE(outlines.size(), 2u);
    EXPECT_EQ(outlines[outlines.size() - 2].args[0], double(KColor(200, 0, 0, 0).ToARGB()));
    EXPECT_EQ(outlines.back().args[0], double(KColor(255, 0, 0, 0).ToARGB()));

    m_pPlayer->SetShowSlogan(0);
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u) << "a hidden slogan draws no box";
}

TEST_F(HeadInfoTest, SloganAndStallMessageBoxes) {
    m_pPlayer->SetSloganText(KBasicString(u"a"));  // 7 pixels; the player hands it on in white
    EXPECT_EQ(m_pPlate->m_strSlogan.View(), u"a");
    EXPECT_EQ(m_pPlate->m_SloganColour, (KColor{255, 255, 255, 255}));
    EXPECT_EQ(m_pPlate->m_wSloganWidth, 40);
    EXPECT_EQ(m_pPlate->m_bySloganIndent, 6);  // (40 - 7) / 2 - 10
    m_Renderer.m_fCharWidth = 10.0f;
    m_pPlate->SetSloganText(KBasicString(u"a"), KColor{255, 255, 255, 255});
    EXPECT_EQ(m_pPlate->m_bySloganIndent, 5);
    EXPECT_EQ(m_pPlate->m_wSloganHeight, 14 + 34);

    KVector<KBasicString> lines;
    m_Renderer.m_fCharWidth = 13.0f;
    CPlayerHeadInfo::SplitStallMessage(KBasicString(u"0123456789"), lines);  // 130 pixels
    EXPECT_EQ(lines.Count(), 1);
    m_Renderer.m_fCharWidth = 13.1f;
    CPlayerHeadInfo::SplitStallMessage(KBasicString(u"0123456789"), lines);  // 131 pixels: wrapped
    EXPECT_EQ(m_Renderer.Count("GetResizeTextInWidth") >= 1, true);
    EXPECT_EQ(m_Renderer.Last("GetResizeTextInWidth").args[0], 130.0);
}

TEST_F(HeadInfoTest, AnEmptyTitleLowersTheBoxes) {
    const uint8_t colour[4] = {255, 0, 0, 0};
    m_pPlate->SetEntitleString(KBasicString(u"Brave"), colour);
    const float with = m_pPlate->m_fRaise;
    m_pPlate->SetEntitleString(KBasicString(), colour);
    EXPECT_NEAR(with - m_pPlate->m_fRaise, 1.6f, 1e-5f);
}


// The guild line stands while the player belongs to a guild (its in-guild
// flag), not while a guild name is merely kept: leaving the guild clears
// the flag and keeps the name until the next guild data, and the line ends
// at once.
TEST_F(HeadInfoTest, TheGuildLineFollowsTheInGuildFlag) {
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -100, 0};
    m_pPlayer->SetGuildName(KBasicString(u"Oak"));
    m_pPlayer->GuildState().m_bInGuild = 1;
    m_pPlate->Render(camera);
    EXPECT_EQ(m_pPlate->m_bShowSecondLine, 1);
    EXPECT_EQ(std::u16string(m_pPlate->m_strSecondLine.c_str()), u"  [Oak]  ");
    m_pPlayer->GuildState().m_bInGuild = 0;
    m_pPlate->Render(camera);
    EXPECT_EQ(m_pPlate->m_bShowSecondLine, 0);
}

// A guild of level 2 or more shows its emblem beside the guild line: the
// guild's cached badge texture once a badge version is set, nothing while
// its texture has not come, the common emblem picture without a version;
// a level-1 guild shows none.
TEST_F(HeadInfoTest, TheGuildLineCarriesTheCachedBadgeTexture) {
    KViewport* camera = &UI().Viewport();
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    camera->m_Pos = KVector3{0, -100, 0};
    m_pPlayer->SetGuildName(KBasicString(u"Sample Guild"));
    m_pPlayer->GuildState().m_bInGuild = 1;
    m_pPlayer->GuildState().m_nGuildLevel = 3;
    KTexture badge;
    // The badge is the guild manager's cached record (the texture stays the
    // test's: the record is taken out before the manager goes).
    CGuildManager* guilds = Singletons().Fresh<CGuildManager>();
    auto cached = std::make_unique<SGuildIcon>();
    SGuildIcon& icon = *cached;
    icon.wVersion = 1;
    icon.pTexture = &badge;
    guilds->m_mapGuildIcon[7] = std::move(cached);
    m_pPlayer->SetGuildCapeIcon(&icon);
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    ASSERT_EQ(m_Renderer.Count("Draw3DIcon"), 1u);
    EXPECT_EQ(m_Renderer.Last("Draw3DIcon").object, static_cast<const void*>(static_cast<KMaterial*>(&badge)));

    icon.pTexture = nullptr;  // a version whose texture is missing
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.Count("Draw3DIcon"), 0u);

    icon.pTexture = &badge;
    m_pPlayer->GuildState().m_nGuildLevel = 1;
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.Count("Draw3DIcon"), 0u);

    // A cleared cache leaves the player's pointer naming nothing: it is not
    // followed (the record is gone) and nothing is drawn.
    m_pPlayer->GuildState().m_nGuildLevel = 3;
    icon.pTexture = nullptr;
    guilds->m_mapGuildIcon.clear();
    m_Renderer.ClearCalls();
    m_pPlate->Render(camera);
    EXPECT_EQ(m_Renderer.Count("Draw3DIcon"), 0u);
    EXPECT_EQ(m_pPlayer->GetGuildCapeIcon(), nullptr);
    m_pPlayer->SetGuildCapeIcon(nullptr);
}
}  // namespace

namespace {

// The interface file's name switches: a saved "0" turns one off; a saved
// "1", an empty value or no key at all leaves it on.
TEST_F(HeadInfoTest, TheInterfaceFilesNameSwitchesAreRead) {
    KInterfaceConfig* config = Singletons().Fresh<KInterfaceConfig>();
    const struct {
        const char16_t* value;  // null: no key
        bool on;
    } cases[] = {{u"0", false}, {u"1", true}, {u"", true}, {nullptr, true}};
    for (const auto& c : cases) {
        config->Reset();
        if (c.value) config->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"SHOWBUBBLE"), KBasicString(c.value));
        EXPECT_EQ(CHeadInfo::IsUIOptionOn(u"SHOWBUBBLE"), c.on) << (c.value ? "set" : "unset");
    }
}

}  // namespace

// A transformation whose record's head mode says "no head anchor" (255)
// puts the name plate and the activity mark on the box's top, as for a
// model without a head bone; any other head mode keeps them on the bone.
TEST_F(HeadInfoTest, ATransformationWithoutHeadAnchorPutsThePlateAndTheMarkOnTheBox) {
    auto* anim = static_cast<KSkeletalAnimation*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalAnimation)));
    anim->m_vecpBone.PushBack(new SAnimBone{KBasicString(u"Bip01 Head"), 0});
    anim->AddRef();
    auto* skeleton = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    skeleton->SetFullPkgName(u"HEADTEST.BONES");
    skeleton->m_pResource = anim;
    KSkelAnimProperity* const own = m_pPlayer->m_pAnimResName;
    auto* mark = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
    m_pPlayer->PawnState().m_pActivityEmitter = mark;
    m_pPlayer->PawnState().m_bActivityMarkShown = 1;
    m_pPlayer->m_Pos = KVector3{0, 0, 0};
    m_pPlayer->m_vWorldCenter = KVector3{0, 0, 10};
    m_pPlayer->m_OBB.m_vExtent.z = 20.0f;  // 40 high
    STurnData turn;
    turn.byTurnType = 1;
    // The plate's and the mark's heights for: no head bone, the bone and no
    // transformation, then the bone under each head mode.
    auto place = [&](bool bone, int32_t headMode) {
        m_pPlayer->m_pAnimResName = bone ? skeleton : nullptr;
        turn.byCol8 = uint8_t(headMode < 0 ? 0 : headMode);
        m_pPlayer->m_pNowTurnAttr = headMode < 0 ? nullptr : &turn;
        m_pPlate->UpdatePos(nullptr);
        m_pPlayer->Tick(0.01);
        return std::pair<float, float>{m_pPlate->m_vAnchor.z, mark->m_Pos.z};
    };
    const std::pair<float, float> box = place(false, -1);
    const std::pair<float, float> head = place(true, -1);
    EXPECT_NE(head.first, box.first);
    EXPECT_NE(head.second, box.second);
    struct Case {
        int32_t headMode;
        bool onTheBox;
    } const cases[] = {{0, false}, {2, false}, {254, false}, {STurnData::kNoHeadAnchor, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headMode);
        const std::pair<float, float> at = place(true, c.headMode);
        EXPECT_FLOAT_EQ(at.first, c.onTheBox ? box.first : head.first);
        EXPECT_FLOAT_EQ(at.second, c.onTheBox ? box.second : head.second);
    }
    m_pPlayer->m_pNowTurnAttr = nullptr;
    m_pPlayer->m_pAnimResName = own;
    m_pPlayer->PawnState().m_pActivityEmitter = nullptr;
    m_pPlayer->PawnState().m_bActivityMarkShown = 0;
    mark->Destroy();
    skeleton->ReleaseResource();
    skeleton->Destroy();
}
