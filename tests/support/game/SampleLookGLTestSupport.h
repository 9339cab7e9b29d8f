#pragma once
// The fixture of the tests that draw the sample player's look on the
// OpenGL device: the record environment with the sample packages written,
// the injected clock and a fresh frame timer, a 96 x 96 offscreen device
// (or m_nDeviceSide), and the item and look tables with the sample look (or
// the sample tree's, m_bTreeLook) and the cape (kSampleCape) installed. Where no OpenGL device can be made the test is
// skipped.
//
//     class MyGLTest : public SampleLookGLTest {};
//     TEST_F(MyGLTest, Something) {
//         auto* player = ...;  // built from the sample look
//         DrawSideView(*m_GL, [&] { player->Render(nullptr, nullptr, 0); });
//     }
#include <gtest/gtest.h>

#include <optional>

#include "KSingletonScope.h"
#include "MaterialTestSupport.h"
#include "SampleLookTestSupport.h"
#include "StreamTestSupport.h"
#include "character/PlayerAttrManager.h"
#include "core/FrameTimer.h"
#include "items/ItemManager.h"

class SampleLookGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pTimer = m_Singletons.Fresh<CFrameTimer>();
        m_pTimer->Init();
        m_GL.emplace(m_nDeviceSide, m_nDeviceSide);
        if (!m_GL->Ready()) GTEST_SKIP() << m_GL->Why();
        m_Env.WriteSamplePackages();
        m_pItems = m_Singletons.Fresh<CItemManager>();
        m_pAttrs = m_Singletons.Fresh<CPlayerAttrManager>();
        if (m_bTreeLook)
            InstallSampleTreeLook(*m_pItems, *m_pAttrs, 2000);
        else
            InstallSampleLook(*m_pItems, *m_pAttrs, 2000);
        m_pItems->m_arrpItemAttr[kSampleCape] =
            SampleLookItem(kSampleCape, 114, u"ACIB01.001", u"NONE", u"ACIB01.A01");
    }

    // A derived fixture may ask, in its constructor, for another device
    // side or the look from the sample tree's own packages.
    uint32_t m_nDeviceSide = 96;
    bool m_bTreeLook = false;
    RecordTestEnvironment m_Env;
    TestClockScope m_Clock;
    KSingletonScope m_Singletons;
    std::optional<GLRendererFixture> m_GL;
    CFrameTimer* m_pTimer = nullptr;
    CItemManager* m_pItems = nullptr;
    CPlayerAttrManager* m_pAttrs = nullptr;
};
