// The compose window of the main layout against the local test server: a
// free function key composed into an element key goes out as 32/2, the
// server's result 1 plays the compose effect on the centre picture, and
// once the two-second busy period has run on the engine's frames the
// diagrams show the key composed.
#include <gtest/gtest.h>

#include "DeityKeyWorld.h"
#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "base/DeityKeyWindowHooks.h"
#include "deity/DeityKeyManager.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyFunctionDlg.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"
#include "world/UpdateInfoMessages.h"

namespace {

constexpr uint64_t kComposeE2EMainId = 0x1000000000000093ull;

class DeityKeyComposeEndToEndTest : public GameEngineTestBase {};

TEST_F(DeityKeyComposeEndToEndTest, AComposedFreeKeyShowsInTheDiagramsAfterTheBusyPeriod) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, kComposeE2EMainId, LoginRecord(0, 272.0f, 224.0f), main));
    testserver::Server& server = *started;
    // The sample's key rows are all marked function keys (their auras have
    // no packages there): key 1 is made an element key here.
    SDeityKeyAttr* element = nullptr;
    ASSERT_EQ(CDeityKeyManager::Instance()->GetKeyAttr(1, element), 0);
    element->nFuncFlag = 0;
    // The deity-key functions open; element key 1 (level 20, room for one)
    // and the free function key 33.
    Deliver(engine, server,
            {testserver::RecordMessage(36, 4, SUpdatePawnInfoRecord{kComposeE2EMainId, 9, 6, int16_t(0 | 1 << 8), 0}),
             testserver::WorldMessage(32, 4, testserver::IdPayload(kComposeE2EMainId, {0, 2, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0,
                                                                                      33, 5, 0, 0, 0, 0, 0, 0}))});
    ASSERT_EQ(main->m_vecDeityKey.Count(), 2) << m_Log.Dump();
    // A camera in the level: the window manager ticks its windows through it.
    KViewport* camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    ASSERT_NE(camera, nullptr);
    camera->m_rcScreen.nWidth = 640;
    camera->m_rcScreen.nHeight = 480;
    ASSERT_NE(main->m_pLevel, nullptr);
    main->m_pLevel->AddKViewport(camera);
    ValueScope<KViewport*> active(g_pActiveViewport, camera);
    main->m_nGold = 100000;
    KOrvanDeityKeyFunctionDlg* window = KOrvanDeityKeyFunctionDlg::Find();
    ASSERT_NE(window, nullptr) << m_Log.Dump();
    SDeityKeyWindowHooks::SetCompose(1);
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanDeityKeyFunctionDlg::kKind, 0);
    Frame(engine);
    window->OnCommand(KDeityKeySubLine::kLineClickedCommand, 1);
    window->OnCommand(KDeityKeySubLine::kLineClickedCommand, 33);
    ASSERT_NE(window->m_pComposeBtn, nullptr);
    ASSERT_EQ(window->m_pComposeBtn->m_nButtonState, 0)
        << window->m_nSelectedElementKey << " " << window->m_nSelectedFunctionKey << " " << window->m_bCompose << " "
        << (main->GetComposeKeyInfoByID(1) != nullptr) << " " << (KPlayerBase::s_pMainPlayer == main);
    server.ClearReceived();
    window->OnComposeDeityKey();
    KOrvanDeityKeyFunctionDlg::OnConfirmComposeDeityKey(nullptr, 8, 0, nullptr, 0);

    std::vector<testserver::Message> composed;
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine);
            composed.clear();
            for (const testserver::Message& m : server.Received())
                if (m.mainType() == 32 && m.subCommand() == 2) composed.push_back(m);
            return !composed.empty();
        },
        10000))
        << m_Log.Dump();
    ASSERT_EQ(composed.size(), 1u);
    ASSERT_EQ(composed[0].bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(composed[0].bytes.begin() + 4, composed[0].bytes.end()),
              (std::vector<uint8_t>{0, 0, 1, 33}));

    std::vector<std::vector<uint8_t>> replies;
    ASSERT_TRUE(testserver::DeityKeyWorld::ReactKeyFunction(composed[0], kComposeE2EMainId, replies));
    Deliver(engine, server, replies);
    EXPECT_EQ(std::u16string(window->m_strLastResultEffect.View()), u"UIEM02.B001");
    const KPoint centre = window->m_pCentrePicture->GetWindowPos();
    EXPECT_EQ(window->m_ptLastResultEffect.x, centre.x + window->m_pCentrePicture->m_nWidth / 2);
    EXPECT_EQ(window->m_ptLastResultEffect.y, centre.y + window->m_pCentrePicture->m_nHeight / 2);
    EXPECT_EQ(window->m_bBusy, 1);
    EXPECT_TRUE(window->m_apDiagram[3]->IsHidden()) << "the new state waits for the busy period";

    // Two seconds of frames (20 ms each), with room for the restart frame.
    for (int32_t i = 0; i < 200 && window->m_bBusy; ++i) Frame(engine);
    EXPECT_EQ(window->m_bBusy, 0);
    EXPECT_FALSE(window->m_apDiagram[3]->IsHidden());
    EXPECT_EQ(window->m_apDiagram[3]->m_nKeyID, 33);
    EXPECT_FALSE(window->m_apDiagram[0]->IsHidden());
    EndConnected(engine, server, camera);
}

}  // namespace
