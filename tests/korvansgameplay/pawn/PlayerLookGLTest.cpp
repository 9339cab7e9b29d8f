// The player's look drawn on the OpenGL device: a player of character type
// 0 built from the sample tree's look record and items (body parts "U01"
// and "L01" of package "A01", face and hair of "HEAD5000", the cape
// "ACIB01"), drawn offscreen and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "RendererTestSupport.h"
#include "SampleLookGLTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

namespace {

class PlayerLookGLTest : public SampleLookGLTest {};

TEST_F(PlayerLookGLTest, TheSamplePlayerIsDrawnWithBodyHeadAndCape) {
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    // The default model: both body parts, face and hair hung on their slots.
    ASSERT_EQ(player->m_vecpMeshSection.Count(), 2);
    EXPECT_EQ(player->m_vecpMeshSection[0]->m_strSkelMeshResname, u"A01.U01");
    EXPECT_EQ(player->m_vecpMeshSection[1]->m_strSkelMeshResname, u"A01.L01");
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachFace], nullptr);
    EXPECT_NE(player->m_apAttachment[KPlayerBase::kAttachHair], nullptr);
    // The cape, worn in the doll's cloak position.
    ASSERT_EQ(player->AttachEquip(kSampleCape, 12), 1);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cloak, nullptr);
    player->m_bLighting = 0;
    if (cloak->m_pSkelMeshActor) cloak->m_pSkelMeshActor->m_bLighting = 0;

    player->DirectQueryResource();
    ASSERT_EQ(player->m_pResourceState, CSkelMeshActorStateFadeInWork::Instance());

    // Seen from the side (SideViewProjection).
    auto draw = [&]() { return DrawSideView(*m_GL, [&] { player->Render(nullptr, nullptr, 0); }); };
    auto tick = [&](double seconds) {
        m_Clock.AdvanceMs(uint32_t(std::lround(seconds * 1000.0)));
        m_pTimer->Update();
        player->Tick(seconds);
    };
    // Screen x = 48 - 48 wx / 30, screen y = 48 - 48 (wz - 10) / 30.
    auto covered = [](const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1) { return LitPixels(px, 96, x0, x1, y0, y1); };

    // Nothing while the model is still transparent; then, faded in over
    // the next ticks (the cape's own actor a little later), the body
    // (wx 0 to 10, wz 0 to 20: screen x 32 to 48, y 32 to 64) and the cape
    // beside it (wx -12 to -2: screen x 51 to 67).
    const std::vector<uint32_t> before = draw();
    ASSERT_EQ(before.size(), 96u * 96u);
    EXPECT_EQ(covered(before, 0, 96, 0, 96), 0u);
    for (int k = 0; k < 10; ++k) tick(0.1);
    EXPECT_EQ(player->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    const std::vector<uint32_t> after = draw();
    EXPECT_GT(covered(after, 32, 48, 32, 64), 150u);  // the body
    EXPECT_GT(covered(after, 51, 67, 32, 64), 40u);   // the cape
    EXPECT_EQ(covered(after, 0, 20, 0, 96), 0u);      // nothing far to the right of the model
    // Face and hair above the body (wz 22 to 31: screen y 14 to 29).
    EXPECT_GT(covered(after, 33, 48, 14, 30), 60u);
    player->Destroy();
}

// Seen from behind (the figures face -X): screen x = 48 + 48 sign wy / 30,
// screen y as in the side view; depth along x.
std::vector<uint32_t> DrawBackView(GLRendererFixture& gl, float sign, const std::function<void()>& draw) {
    KMatrix projection = SideViewProjection();
    projection.m[0][0] = 0.0f;
    projection.m[1][0] = sign / 30.0f;
    const KMatrix identity;
    const KColor black(255, 0, 0, 0);
    gl->Lock(gl.Record());
    gl->Clear(gl.Record(), 0, 1, 1, &black, 1.0f);
    gl->SetTransform(2, &identity);
    gl->SetTransform(3, &projection);
    draw();
    gl->UnLock();
    return gl.ReadBack();
}

// The worn cape hangs on the figure's back: a camera behind the player sees
// it between the shoulders (wy -5.5 to 5.5: screen x 39 to 57) from below
// the shoulders to the knees (wz 8 to 28: screen y 19 to 51) once put on
// while the figure is already drawn, as the backpack's double click does;
// before, nothing faces that camera there.
TEST_F(PlayerLookGLTest, TheCapeHangsOnTheBackFacingACameraBehind) {
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    player->m_bLighting = 0;
    player->DirectQueryResource();
    auto tick = [&] {
        for (int k = 0; k < 10; ++k) {
            m_Clock.AdvanceMs(100);
            m_pTimer->Update();
            player->Tick(0.1);
        }
    };
    tick();
    ASSERT_EQ(player->m_pResourceState, CSkelMeshActorStateRoutineWork::Instance());
    auto draw = [&] { return DrawBackView(*m_GL, -1.0f, [&] { player->Render(nullptr, nullptr, 0); }); };
    EXPECT_EQ(LitPixels(draw(), 96, 39, 57, 19, 51), 0u);
    // Put on while the figure is drawn, as the backpack's double click does.
    ASSERT_EQ(player->AttachEquip(kSampleCape, 12), 1);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cloak, nullptr);
    if (cloak->m_pSkelMeshActor) cloak->m_pSkelMeshActor->m_bLighting = 0;
    tick();
    const std::vector<uint32_t> px = draw();
    EXPECT_GT(LitPixels(px, 96, 39, 57, 19, 51), 40u);
    EXPECT_EQ(LitPixels(px, 96, 0, 36, 0, 96), 0u);  // nothing beside the shoulders
    player->Destroy();
}

// The guild cloak's dye reaches the cape's mesh: the cape's pixels lean to
// the red the colour names, then to the blue; black leaves them untinted.
TEST_F(PlayerLookGLTest, TheCloakColourTintsTheCapesMesh) {
    auto* player = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
    ASSERT_NE(player, nullptr);
    player->SetupProperties();
    player->InitProperties();
    player->SetCharacterType(0);
    ASSERT_EQ(player->InitMeshData(), 0);
    ASSERT_EQ(player->AttachEquip(kSampleCape, 12), 1);
    auto* cloak = dynamic_cast<KCloakMeshActor*>(player->m_apAttachment[3]);
    ASSERT_NE(cloak, nullptr);
    player->m_bLighting = 0;
    if (cloak->m_pSkelMeshActor) cloak->m_pSkelMeshActor->m_bLighting = 0;
    player->DirectQueryResource();
    for (int k = 0; k < 10; ++k) {
        m_Clock.AdvanceMs(100);
        m_pTimer->Update();
        player->Tick(0.1);
    }
    // The cape's channel sums (screen x 51 to 67, y 32 to 64).
    struct SSums {
        uint64_t red = 0, green = 0, blue = 0;
    };
    auto cape = [&](uint32_t colour) {
        player->SetCloakColor(colour);
        const std::vector<uint32_t> px = DrawSideView(*m_GL, [&] { player->Render(nullptr, nullptr, 0); });
        SSums sums;
        for (int y = 32; y < 64; ++y)
            for (int x = 51; x < 67; ++x) {
                const uint32_t p = px[size_t(y) * 96u + size_t(x)];
                sums.red += (p >> 16) & 0xFF;
                sums.green += (p >> 8) & 0xFF;
                sums.blue += p & 0xFF;
            }
        return sums;
    };
    const SSums plain = cape(0x000000FFu);  // black: no tint
    const SSums red = cape(0x0000FFFFu);    // 255, 255, 0, 0
    const SSums blue = cape(0xFF0000FFu);   // 255, 0, 0, 255
    ASSERT_GT(plain.red + plain.green + plain.blue, 0u) << "the cape is drawn";
    EXPECT_GT(red.red, 4 * (red.green + red.blue + 1));
    EXPECT_GT(blue.blue, 4 * (blue.red + blue.green + 1));
    EXPECT_EQ(player->GetCloakColor(), 0xFF0000FFu);
    player->Destroy();
}

}  // namespace
