// Additional swap chains: the list of records by window, their creation in
// the three kinds, resizing, selection as the render target, and the
// multi-window forms of Lock, Clear and Present, on the null device and on
// the OpenGL device with a second window.
#include <gtest/gtest.h>

#include <vector>

#include "GfxSwapChain.h"
#include "render/KD3DInterface.h"
#include "render/KD3DInterface_SwapChain.h"
#include "PlatformWindow.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"

using namespace Platform;

namespace {

// Builds the kind of record CreateSwapChain accepts, with the windowed flag set. The handle may
// stay null for the null device; the test with a real second window passes one.
KWindowRecord Windowed(int32_t width, int32_t height, Window* handle = nullptr) {
    KWindowRecord r;
    r.hWnd = handle;
    r.nWidth = width;
    r.nHeight = height;
    r.bWindowed = 1;
    return r;
}

// Restores the multi-window flag whatever a test does.
struct MultiWindowScope {
    explicit MultiWindowScope(uint32_t on) { g_bMultiWindowMode = on; }
    // Runs even when a failed assertion leaves the test early, so the global flag does not leak
    // into the next test. It writes 0 and not the value found before, so one scope must not be
    // nested in another.
    ~MultiWindowScope() { g_bMultiWindowMode = 0; }
};

// Lookup goes by the address of the window record and stops at the first match in the order of
// adding. Two records share window a here, so that the answer can show the order.
TEST(SwapChainList, RecordsKeepTheirOrderAndAreFoundByWindow) {
    CSwapChainManipulate list;
    KWindowRecord a, b;
    auto* first = new SSwapChain;
    auto* second = new SSwapChain;
    auto* third = new SSwapChain;
    first->m_pWindow = &a;
    second->m_pWindow = &b;
    third->m_pWindow = &a;
    EXPECT_EQ(list.GetFirst(), nullptr);
    list.AddSwapChain(first);
    list.AddSwapChain(second);
    list.AddSwapChain(third);
    EXPECT_EQ(list.FindSwapChain(&a), first);
    EXPECT_EQ(list.FindSwapChain(&b), second);
    EXPECT_EQ(list.FindSwapChain(nullptr), nullptr);
    // Deleting only takes the record out of the list. The caller still owns it, which is why the
    // test frees it itself, and a second try finds nothing and returns -1.
    EXPECT_EQ(list.DeleteSwapChain(second), 0);
    EXPECT_EQ(list.DeleteSwapChain(second), -1);
    delete second;
    // GetFirst sets the position that GetNext then moves on, so the two have to be called in this
    // order. The walk closes over the gap left by the deleted record and ends with null.
    EXPECT_EQ(list.GetFirst(), first);
    EXPECT_EQ(list.GetNext(), third);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.Count(), 2);
    list.Destroy();
    EXPECT_EQ(list.Count(), 0);
}

class SwapChains : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(r.Build(), 0); }
    // The list belongs to the renderer, so it can be used only after Build has succeeded in SetUp.
    CSwapChainManipulate& List() { return *r->GetSwapChainList(); }
    NullRendererFixture r;
};

// Each refusal changes one thing about a request that would otherwise be accepted: the windowed
// flag, the width, the record itself or the device. The count at the end shows that no failed
// attempt left a record behind.
TEST_F(SwapChains, CreationNeedsAWindowedRecordWithASizeAndADevice) {
    KWindowRecord full = Windowed(320, 200);
    full.bWindowed = 0;
    EXPECT_EQ(r->CreateSwapChain(&full, 0), -1);
    KWindowRecord empty = Windowed(0, 200);
    EXPECT_EQ(r->CreateSwapChain(&empty, 0), -1);
    EXPECT_EQ(r->CreateSwapChain(nullptr, 0), -1);
    KD3DInterface unbuilt;
    KWindowRecord fine = Windowed(320, 200);
    EXPECT_EQ(unbuilt.CreateSwapChain(&fine, 0), -1);
    // Another kind leaves the parameters cleared, which makes no chain.
    EXPECT_EQ(r->CreateSwapChain(&fine, 7), -1);
    EXPECT_EQ(List().Count(), 0);
}

// Kind 0 takes the size from the record, 320 x 200, and gives the chain a depth surface of its
// own. The sizes must agree because the two surfaces are bound together when the chain is
// selected.
TEST_F(SwapChains, AChainOfKindZeroHasTheWindowsSizeAndSelectsAsTheTarget) {
    KWindowRecord window = Windowed(320, 200);
    ASSERT_EQ(r->CreateSwapChain(&window, 0), 0);
    ASSERT_EQ(List().Count(), 1);
    SSwapChain* record = List().FindSwapChain(&window);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->m_pSwapChain, nullptr);
    EXPECT_EQ(record->m_pBackBuffer->Width(), 320u);
    EXPECT_EQ(record->m_pBackBuffer->Height(), 200u);
    EXPECT_EQ(record->m_pZStencil->Width(), 320u);
    EXPECT_EQ(record->m_pZStencil->GetRole(), GfxSurface::Role::DepthStencil);
    // The renderer's stored parameters now describe the chain.
    const GfxPresentParameters& pp = KD3DInterfaceTestAccess::PresentParameters(r.Renderer());
    EXPECT_EQ(pp.BackBufferWidth, 320u);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_TRUE(pp.EnableAutoDepthStencil);
    EXPECT_EQ(pp.Flags, GfxPresentFlag::LockableBackBuffer);
    EXPECT_EQ(pp.PresentationInterval, GfxPresentInterval::Immediate);

    // Two chains for one window: the first is found.
    ASSERT_EQ(r->CreateSwapChain(&window, 0), 0);
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(List().FindSwapChain(&window), record);

    // The result is 1 for a selected chain and 0 for a window without one, unlike creation, where
    // 0 means success.
    EXPECT_EQ(r->SelectSwapChain(&window), 1u);
    // The reference handed out by GetRenderTarget is kept by this holder, which gives it back at
    // the end of the test.
    GfxRef<GfxSurface> target;
    r->GetDevice()->GetRenderTarget(0, target.Out());
    EXPECT_EQ(target.Get(), record->m_pBackBuffer);
    EXPECT_EQ(r->GetDevice()->GetCurrentDepthStencil(), record->m_pZStencil);
    KWindowRecord other = Windowed(10, 10);
    // This record has a valid size but was never used for a chain, and lookup needs the very
    // record the chain was made with.
    EXPECT_EQ(r->SelectSwapChain(&other), 0u);
}

// Creation fills the renderer's stored parameters before it asks the device for a chain, so they
// can be read even when no chain results. The expected values of kind 3 come from a fresh
// GfxPresentParameters, which is what cleared means here.
TEST_F(SwapChains, EachKindDescribesItsChainInTheStoredParameters) {
    struct Case {
        int32_t kind;
        uint32_t width;  // 0: the window's client size
        uint32_t backBuffers;
        bool depth;
        uint32_t flags;
    };
    // Kind 1 keeps two back buffers and no depth of its own; an unknown kind
    // leaves the parameters cleared.
    const Case cases[] = {
        {0, 320, 1, true, GfxPresentFlag::LockableBackBuffer},
        {1, 0, 2, false, GfxPresentFlag::LockableBackBuffer},
        {2, 0, 1, true, GfxPresentFlag::LockableBackBuffer},
        {3, 0, GfxPresentParameters{}.BackBufferCount, false, GfxPresentParameters{}.Flags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        KWindowRecord window = Windowed(320, 200);
        // The result is left unchecked on purpose of the table: an unknown kind fails with -1, and
        // its parameters are compared all the same.
        r->CreateSwapChain(&window, c.kind);
        const GfxPresentParameters& pp = KD3DInterfaceTestAccess::PresentParameters(r.Renderer());
        EXPECT_EQ(pp.BackBufferWidth, c.width);
        // A width of 0 in the table stands for both sizes being left to the window, so the height
        // is expected to be 0 as well.
        EXPECT_EQ(pp.BackBufferHeight, c.width ? 200u : 0u);
        EXPECT_EQ(pp.BackBufferCount, c.backBuffers);
        EXPECT_EQ(pp.EnableAutoDepthStencil, c.depth);
        EXPECT_EQ(pp.Flags, c.flags);
        List().Destroy();  // the records name this window, which goes now
    }
}

// The new size is read from the record, so the caller changes the record first and then asks for
// the resize. Without a chain to replace, the call returns -1 and does not create one.
TEST_F(SwapChains, ResizingReplacesTheChainAndNeedsOneToReplace) {
    KWindowRecord window = Windowed(320, 200);
    EXPECT_EQ(r->ResizeSwapChain(&window), -1);
    EXPECT_EQ(List().Count(), 0);
    ASSERT_EQ(r->CreateSwapChain(&window, 0), 0);
    window.nWidth = 640;
    window.nHeight = 400;
    ASSERT_EQ(r->ResizeSwapChain(&window), 0);
    // The count stays at 1, so the old chain has left the list. The record is looked up again
    // afterwards because a pointer from before the resize may no longer be good.
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(List().FindSwapChain(&window)->m_pBackBuffer->Width(), 640u);
    EXPECT_EQ(List().FindSwapChain(&window)->m_pZStencil->Height(), 400u);
}

// Two windows are compared, one with a chain and one without. Lock and Clear return 0 for both, so
// the scene state and the pixels have to show the difference; Present tells them apart by
// returning 1 or 0.
TEST_F(SwapChains, MultiWindowModeLocksClearsAndPresentsTheWindowsChain) {
    KWindowRecord window = Windowed(64, 32);
    KWindowRecord without = Windowed(64, 32);
    ASSERT_EQ(r->CreateSwapChain(&window, 0), 0);
    {
        // With the mode off, the window argument is not looked at.
        r.Device().ClearCalls();
        EXPECT_EQ(r->Present(&without), 1);
        EXPECT_EQ(r.Device().CountCalls("PresentSwapChain"), 0u);
    }
    // Stays in force to the end of the test, so each Lock, Clear and Present below goes by the
    // window's record.
    MultiWindowScope mode(1);
    EXPECT_EQ(r->Lock(&without), 0);
    // Lock found no chain for this window, so it did not begin a scene, and no UnLock is due for
    // it.
    EXPECT_FALSE(r->GetDevice()->InScene());
    EXPECT_EQ(r->Present(&without), 0);
    const KColor green(255, 0, 255, 0);
    EXPECT_EQ(r->Clear(&without, 0, 1, 0, &green, 1.0f), 0);

    EXPECT_EQ(r->Lock(&window), 0);
    EXPECT_TRUE(r->GetDevice()->InScene());
    EXPECT_EQ(r->Clear(&window, 0, 1, 0, &green, 1.0f), 0);
    r->UnLock();
    SSwapChain* record = List().FindSwapChain(&window);
    std::vector<uint32_t> px;
    // The pixels are read from the chain's own back buffer, after UnLock has ended the drawing and
    // before Present.
    ASSERT_TRUE(GfxSucceeded(r->GetDevice()->ReadSurfacePixels(record->m_pBackBuffer, &px, nullptr, nullptr)));
    ASSERT_EQ(px.size(), 64u * 32u);
    // Pixel 100 lies in row 1, column 36 of the 64-pixel rows, away from the edges. The value is
    // opaque green with alpha in the top byte.
    EXPECT_EQ(px[100], 0xFF00FF00u);
    r.Device().ClearCalls();
    EXPECT_EQ(r->Present(&window), 1);
    EXPECT_EQ(r.Device().CountCalls("PresentSwapChain"), 1u);
    // A lost device is reported by the chain's present as well.
    r->GetDevice()->InjectDeviceLost();
    // The device's own present meets the injected loss first. The renderer's present for the
    // window must then return 0 and set its lost flag, just as the ordinary form does.
    r->GetDevice()->Present();
    EXPECT_EQ(r->Present(&window), 0);
    EXPECT_EQ(r->IsDeviceLost(), 1u);
}

// The same path on a real context. A machine without OpenGL or without a second window skips the
// test, since neither says anything about the renderer.
TEST(SwapChainGL, ASecondWindowDrawsThroughItsOwnChain) {
    GLRendererFixture gl(64, 48);
    if (!gl.Ready()) GTEST_SKIP() << gl.Why();
    WindowDesc desc;
    desc.title = u"SecondWindow";
    desc.width = 48;
    desc.height = 32;
    Window* second = Window::Create(desc);
    if (!second) GTEST_SKIP() << "no second window here: " << WindowLastError();
    KWindowRecord record = Windowed(48, 32, second);
    // Kind 1: the window's client size.
    ASSERT_EQ(gl->CreateSwapChain(&record, 1), 0);
    SSwapChain* chain = gl->GetSwapChainList()->FindSwapChain(&record);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_pBackBuffer->Width(), 48u);
    {
        // The inner block ends the multi-window mode before the last Present, which must take the
        // ordinary way for the game window.
        MultiWindowScope mode(1);
        const KColor blue(255, 0, 0, 255);
        EXPECT_EQ(gl->Lock(&record), 0);
        EXPECT_EQ(gl->Clear(&record, 0, 1, 1, &blue, 1.0f), 0);
        gl->UnLock();
        EXPECT_EQ(gl->Present(&record), 1);
        std::vector<uint32_t> px;
        ASSERT_TRUE(GfxSucceeded(gl->GetDevice()->ReadSurfacePixels(chain->m_pBackBuffer, &px, nullptr, nullptr)));
        ASSERT_EQ(px.size(), 48u * 32u);
        // Row 5, column 5 of the 48-pixel rows. Alpha is masked out, so only the blue of the clear
        // is compared.
        EXPECT_EQ(px[5 * 48 + 5] & 0x00FFFFFFu, 0x000000FFu);
    }
    // The game window's own back buffer was not touched and still presents.
    GfxRef<GfxSurface> back;
    gl->GetDevice()->GetBackBuffer(0, 0, back.Out());
    // The second window's chain was drawn to last, so the game window's back buffer is made the
    // target again before it is presented.
    gl->GetDevice()->SetRenderTarget(0, back.Get());
    EXPECT_EQ(gl->Present(gl.Record()), 1);
    Window::Destroy(second);
}

}  // namespace
