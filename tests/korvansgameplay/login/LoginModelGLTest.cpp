// The character choice's preview model drawn on the OpenGL device: the
// login manager dresses its model from a character record (type 0, the
// sample look items) and the record's worn cape shows beside the body when
// the picture is read back; a character without the cape shows none.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RendererTestSupport.h"
#include "SampleLookGLTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "items/ItemManager.h"
#include "login/LoginManager.h"
#include "pawn/KPlayerBase.h"

namespace {

constexpr uint32_t kCape = kSampleCape;
constexpr int kCapeHead = 192;  // the record's cloak head

// The choice record of a type-0 character, with the cape when asked.
SLoginPlayerInfo Character(bool cape) {
    SLoginPlayerInfo player;
    player.byCharType = 0;
    if (cape) {
        SLoginItemHead* head = player.HeadAt(kCapeHead);
        head->abyData[0] = uint8_t(kCape & 0xFF);
        head->abyData[1] = uint8_t(kCape >> 8);
    }
    return player;
}

class LoginModelGLTest : public SampleLookGLTest {};

TEST_F(LoginModelGLTest, TheChosenCharacterShowsItsWornCape) {
    // The two preview models, as the login scene spawns them.
    CLoginManager* login = m_Singletons.Fresh<CLoginManager>();
    for (KPlayerBase*& slot : login->m_pLoginModel) {
        slot = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        ASSERT_NE(slot, nullptr);
        slot->SetupProperties();
        slot->InitProperties();
    }
    login->m_vecPlayerList.PushBack(Character(false));
    login->m_vecPlayerList.PushBack(Character(true));

    auto shown = [&]() {
        KPlayerBase* model = login->GetCurrentLoginModel();
        model->m_bLighting = 0;
        for (KActor* attachment : model->m_apAttachment)
            if (auto* cloak = dynamic_cast<KCloakMeshActor*>(attachment))
                if (cloak->m_pSkelMeshActor) cloak->m_pSkelMeshActor->m_bLighting = 0;
        // The model fades in over the next ticks (the cape's own actor a
        // little later).
        for (int k = 0; k < 10; ++k) {
            m_Clock.AdvanceMs(100);
            m_pTimer->Update();
            model->Tick(0.1);
        }
        // Both looks are seen in one pose: the idle motion's first frame.
        model->SetKeyFrame(0.0f);
        model->GetCurrentBonesCoords(0);
        model->SetPosition(KVector3{});
        model->SetRotation(KRotation{});
        return DrawSideView(*m_GL, [&] { model->Render(nullptr, nullptr, 0); });  // SideViewProjection
    };
    // Screen x = 48 - 48 wx / 30, screen y = 48 - 48 (wz - 10) / 30.
    auto covered = [](const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1) { return LitPixels(px, 96, x0, x1, y0, y1); };

    // The first character wears no cape: the body alone.
    login->SetLoginModelLook(0);
    KPlayerBase* model = login->GetCurrentLoginModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_bHide, 0);
    EXPECT_EQ(model->m_apAttachment[3], nullptr);
    const std::vector<uint32_t> plain = shown();
    ASSERT_EQ(plain.size(), 96u * 96u);
    EXPECT_GT(covered(plain, 32, 48, 32, 64), 150u);  // the body (wx 0 to 10, wz 0 to 20)
    EXPECT_EQ(covered(plain, 51, 67, 32, 64), 0u);

    // Switching to the second character: the same model, with its cape
    // beside the body (wx -12 to -2).
    login->SetLoginModelLook(1);
    EXPECT_EQ(login->GetCurrentLoginModel(), model);
    ASSERT_NE(model->m_apAttachment[3], nullptr) << "the record's cape is worn";
    const std::vector<uint32_t> caped = shown();
    EXPECT_GT(covered(caped, 32, 48, 32, 64), 150u);
    EXPECT_GT(covered(caped, 51, 67, 32, 64), 40u);
    // And back: the cape comes off.
    login->SetLoginModelLook(0);
    EXPECT_EQ(model->m_apAttachment[3], nullptr);
    EXPECT_EQ(covered(shown(), 51, 67, 32, 64), 0u);

    for (KPlayerBase*& slot : login->m_pLoginModel) {
        slot->Destroy();
        slot = nullptr;
    }
}

}  // namespace
