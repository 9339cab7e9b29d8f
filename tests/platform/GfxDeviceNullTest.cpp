// The graphics device's common part through the null backend: kept states,
// recorded calls, validation, state blocks, objects, display modes; and the
// image helpers (DDS reader, S3TC decoder, image decoding, JPEG).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "GfxDevice.h"
#include "GfxImage.h"
#include "GfxNullDevice.h"
#include "KByteOrder.h"
#include "TestPaths.h"

using namespace Platform;

namespace {

// Interleaved vertex of 28 bytes: four floats, a 32-bit colour and two floats, packed without
// padding. The member order must match kNullTLFvf, since the device finds each field by the
// offsets it derives from that format. The size also appears in the recorded calls, as the last
// number of DrawPrimitiveUP(4,1,28).
struct NullTLVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
// Equals 0x144, the format for which the size table further down expects 28 bytes. Adding a member
// to NullTLVertex without changing this value would make the declared layout and the stride
// disagree.
constexpr uint32_t kNullTLFvf = GfxFvf::XYZRHW | GfxFvf::Diffuse | GfxFvf::Tex1;

// The shift works on an unsigned value, so an alpha of 128 or more comes out as 128 to 255 and not
// as a negative number.
int Alpha(uint32_t c) { return int(c >> 24); }

// Gives each test its own null system and a 32x16 device that records calls, draws and pixels.
// Several expected numbers below depend on that size: the viewport, the 512 pixels of the back
// buffer and the right half starting at x = 16.
class GfxDeviceNullTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The downcast is unchecked, so it holds just because the null backend is the one
        // requested here. It is needed for the recording switches, which the tests reach through
        // NullGfxSystem and NullGfxDevice.
        m_system = static_cast<NullGfxSystem*>(GfxSystem::Create(GfxBackend::Null));
        ASSERT_NE(m_system, nullptr);
        // Must come before CreateDevice: a device takes the recording setting its system has when
        // it is created. The test with a quiet system shows the other case, where the device
        // starts with recording off.
        m_system->SetRecording(true);
        GfxPresentParameters pp;
        pp.BackBufferWidth = 32;
        pp.BackBufferHeight = 16;
        GfxDevice* d = nullptr;
        // There is no window to take a size from, so both back buffer dimensions have to be set in
        // pp beforehand; a zero width without a window is refused with InvalidCall.
        ASSERT_EQ(m_system->CreateDevice(0, nullptr, 0, &pp, &d), GfxResult::Ok);
        m_dev = static_cast<NullGfxDevice*>(d);
    }
    // Runs even when an assertion in SetUp has failed, so either pointer may still be null. The
    // device goes before the system that made it. A test that releases the device itself must set
    // m_dev to null, or it would be released twice here.
    void TearDown() override {
        if (m_dev) m_dev->Release();
        if (m_system) m_system->Release();
    }

    NullGfxSystem* m_system = nullptr;
    NullGfxDevice* m_dev = nullptr;
};

TEST_F(GfxDeviceNullTest, StartsWithTheFixedFunctionDefaults) {
    // Every value is held as the raw 32-bit state word. A float state such as FogEnd is therefore
    // compared by its bit pattern: 1.0f is 0x3F800000, not 1.
    struct Case {
        GfxRenderState state;
        uint32_t value;
    } cases[] = {
        {GfxRenderState::ZEnable, 1}, {GfxRenderState::ZWriteEnable, 1}, {GfxRenderState::ZFunc, GfxCmp::LessEqual},
        {GfxRenderState::CullMode, GfxCull::CCW}, {GfxRenderState::FillMode, GfxFill::Solid},
        {GfxRenderState::AlphaBlendEnable, 0}, {GfxRenderState::SrcBlend, GfxBlend::One},
        {GfxRenderState::DestBlend, GfxBlend::Zero}, {GfxRenderState::AlphaFunc, GfxCmp::Always},
        {GfxRenderState::Lighting, 1}, {GfxRenderState::TextureFactor, 0xFFFFFFFF},
        {GfxRenderState::ColorWriteEnable, 15}, {GfxRenderState::FogEnd, GfxFloatBits(1.0f)},
        {GfxRenderState::DiffuseMaterialSource, GfxMaterialSource::Color1},
        {GfxRenderState::AmbientMaterialSource, GfxMaterialSource::Material},
    };
    for (const auto& c : cases) EXPECT_EQ(m_dev->GetRenderState(c.state), c.value) << GfxRenderStateName(c.state);
    // The first stage starts active and the next one disabled, so a device without further setup
    // blends a single texture. The coordinate index differs by stage as well: each checked stage
    // starts with its own number, 5 for stage 5.
    EXPECT_EQ(m_dev->GetTextureStageState(0, GfxStageState::ColorOp), GfxTop::Modulate);
    EXPECT_EQ(m_dev->GetTextureStageState(0, GfxStageState::AlphaOp), GfxTop::SelectArg1);
    EXPECT_EQ(m_dev->GetTextureStageState(1, GfxStageState::ColorOp), GfxTop::Disable);
    EXPECT_EQ(m_dev->GetTextureStageState(5, GfxStageState::TexCoordIndex), 5u);
    EXPECT_EQ(m_dev->GetSamplerState(7, GfxSamplerState::AddressU), GfxAddress::Wrap);
    // Nobody sets a viewport here; it has to follow from the back buffer size given at creation.
    GfxViewport vp;
    m_dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, 16u);
    EXPECT_STREQ(m_dev->BackendName(), "null");
}

TEST_F(GfxDeviceNullTest, RecordsCallsAndTheStateOfEachDraw) {
    // Drops what was recorded while the device was set up, so that the exact count of
    // SetRenderState calls below covers this test alone.
    m_dev->ClearCalls();
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    m_dev->SetTextureStageState(1, GfxStageState::ColorOp, GfxTop::AddSigned2x);
    m_dev->SetSamplerState(2, GfxSamplerState::MagFilter, GfxFilter::Linear);
    m_dev->SetFVF(kNullTLFvf);
    NullTLVertex v[3] = {};
    for (auto& x : v) x.rhw = 1;
    ASSERT_EQ(m_dev->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, v, sizeof(NullTLVertex)), GfxResult::Ok);
    // Changes the state again after the draw. If a recorded draw referred to the live device state
    // instead of holding its own copy, the check on draw.state below would read 1 here.
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    // A recorded call names the state but prints the value as a number: AddSigned2x appears as 9,
    // Linear as 2 and TriangleList as 4. Renaming a state or changing the format of a call breaks
    // these strings.
    EXPECT_TRUE(m_dev->HasCall("SetRenderState(ZWriteEnable,0)"));
    EXPECT_TRUE(m_dev->HasCall("SetTextureStageState(1,ColorOp,9)"));
    EXPECT_TRUE(m_dev->HasCall("SetSamplerState(2,MagFilter,2)"));
    EXPECT_TRUE(m_dev->HasCall("DrawPrimitiveUP(4,1,28)"));
    EXPECT_EQ(m_dev->CountCalls("SetRenderState("), 2u);
    // Fatal on purpose, because the next line takes element 0 of the list.
    ASSERT_EQ(m_dev->Draws().size(), 1u);
    const auto& draw = m_dev->Draws()[0];
    EXPECT_EQ(draw.state.Render(GfxRenderState::ZWriteEnable), 0u);  // the state at the draw, not after it
    EXPECT_EQ(draw.state.Stage(1, GfxStageState::ColorOp), GfxTop::AddSigned2x);
    // The layout recorded with the draw comes from the FVF: XYZRHW marks positions that are
    // already in screen space. One triangle of a list gives the three vertices checked next.
    EXPECT_TRUE(draw.layout.pretransformed);
    EXPECT_EQ(draw.draw.vertexCount, 3u);
}

// A device nobody asked to record keeps nothing per call or per frame (a
// headless session over it runs in flat memory); a recording is bounded,
// keeping the newest calls and draws.
TEST_F(GfxDeviceNullTest, KeepsNothingUnlessAskedAndBoundsWhatItRecords) {
    NullTLVertex v[3] = {};
    for (auto& x : v) x.rhw = 1;
    // One frame makes four device calls: clear, render state, FVF and draw. The lowest bit of i
    // flips the depth-write value from frame to frame, so the state really changes each time. It
    // takes the base class, which lets the quiet device and the fixture's device run the same
    // sequence.
    auto frame = [&](GfxDevice& d, uint32_t i) {
        d.Clear(0, nullptr, GfxClear::Target, 0xFF00FF00u, 1.0f, 0);
        d.SetRenderState(GfxRenderState::ZWriteEnable, i & 1);
        d.SetFVF(kNullTLFvf);
        d.DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, v, sizeof(NullTLVertex));
    };
    // A second system of its own, since the fixture's already has recording switched on. Nothing
    // releases it automatically, hence the explicit releases further down.
    NullGfxSystem* quiet = static_cast<NullGfxSystem*>(GfxSystem::Create(GfxBackend::Null));
    ASSERT_FALSE(quiet->IsRecording());
    GfxPresentParameters pp;
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 16;
    GfxDevice* d = nullptr;
    ASSERT_EQ(quiet->CreateDevice(0, nullptr, 0, &pp, &d), GfxResult::Ok);
    auto* dev = static_cast<NullGfxDevice*>(d);
    EXPECT_FALSE(dev->IsRecording());
    for (uint32_t i = 0; i < 1000; ++i) frame(*dev, i);
    EXPECT_TRUE(dev->Calls().empty());
    EXPECT_TRUE(dev->Draws().empty());
    GfxSurface* back = nullptr;
    ASSERT_EQ(dev->GetBackBuffer(0, 0, &back), GfxResult::Ok);
    // Starts with one nonzero element so that a read which succeeds but leaves the vector
    // untouched cannot pass for 512 black pixels.
    std::vector<uint32_t> pixels{1};
    uint32_t w = 0, h = 0;
    EXPECT_EQ(dev->ReadSurfacePixels(back, &pixels, &w, &h), GfxResult::Ok);
    EXPECT_EQ(pixels, std::vector<uint32_t>(32 * 16, 0u)) << "no pixels kept: the surface reads as black";
    // Asked later, it records from then on.
    dev->SetRecording(true);
    // Runs with i = 1 and checks for exactly one state call and one draw, which shows that none of
    // the 1000 earlier frames were kept somewhere and handed over late.
    frame(*dev, 1);
    EXPECT_EQ(dev->CountCalls("SetRenderState("), 1u);
    EXPECT_EQ(dev->Draws().size(), 1u);
    ASSERT_EQ(dev->ReadSurfacePixels(back, &pixels, &w, &h), GfxResult::Ok);
    // The clear colour is what remains: the frame's triangle has all three corners at the same
    // point and covers no area.
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    // Released in the reverse order of creation: the surface, then the device, then the system.
    back->Release();
    dev->Release();
    quiet->Release();

    // The fixture's device records: past its bounds the oldest half goes.
    const size_t frames = NullGfxDevice::kMaxRecordedCalls / 4 + 100;
    m_dev->ClearCalls();
    for (uint32_t i = 0; i < frames; ++i) frame(*m_dev, i);
    EXPECT_LE(m_dev->Calls().size(), NullGfxDevice::kMaxRecordedCalls);
    // Dropping half at a time leaves at least half of the limit after a trim. The lower bound
    // would catch a trim that empties the whole list.
    EXPECT_GE(m_dev->Calls().size(), NullGfxDevice::kMaxRecordedCalls / 2);
    EXPECT_LE(m_dev->Draws().size(), NullGfxDevice::kMaxRecordedDraws);
    EXPECT_EQ(m_dev->Calls().back(), "DrawPrimitiveUP(4,1,28)") << "the newest calls are kept";
}

// Covers one index past the range for lights, stages, samplers, textures, transforms, clip planes,
// streams and render states. For lights both sides of the edge are tried: 8 is refused here and 7
// is accepted at the end.
TEST_F(GfxDeviceNullTest, StagesLightsAndPlanesBeyondTheLimitsAreRefused) {
    GfxLight light;
    EXPECT_EQ(m_dev->SetLight(8, light), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->LightEnable(8, true), GfxResult::InvalidCall);
    // Getters have no result code to return, so an index out of range reads as a neutral value:
    // false for a light, 0 for a stage state.
    EXPECT_FALSE(m_dev->GetLightEnable(8));
    EXPECT_EQ(m_dev->SetTextureStageState(8, GfxStageState::ColorOp, GfxTop::Add), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->GetTextureStageState(8, GfxStageState::ColorOp), 0u);
    EXPECT_EQ(m_dev->SetSamplerState(8, GfxSamplerState::MagFilter, 1), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->SetTexture(8, nullptr), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->SetTransform(GfxTransform(24), GfxMatrix()), GfxResult::InvalidCall);
    const float plane[4] = {1, 0, 0, 0};
    EXPECT_EQ(m_dev->SetClipPlane(6, plane), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->SetRenderState(GfxRenderState::Count, 1), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->SetStreamSource(4, nullptr, 0, 0), GfxResult::InvalidCall);
    // The index is valid now, so it is the unknown light type that causes the refusal. The type is
    // checked as well as the slot.
    light.Type = 7;
    EXPECT_EQ(m_dev->SetLight(0, light), GfxResult::InvalidCall);
    // Within the limits everything is kept.
    light.Type = GfxLightType::Spot;
    light.Range = 12;
    EXPECT_EQ(m_dev->SetLight(7, light), GfxResult::Ok);
    GfxLight back;
    m_dev->GetLight(7, &back);
    EXPECT_EQ(back.Range, 12.0f);
}

// The pattern the renderer uses: a "saved" block captures the current fog
// and depth-write values, the "set" block switches them off, and applying
// the saved block brings them back.
TEST_F(GfxDeviceNullTest, StateBlocksRecordCaptureAndApply) {
    GfxRef<GfxStateBlock> set, saved;
    // From here until EndStateBlock the setters write into the block and leave the device alone.
    // The second Begin is refused but does not disturb the recording in progress, since the End
    // below still delivers the block.
    ASSERT_EQ(m_dev->BeginStateBlock(), GfxResult::Ok);
    EXPECT_EQ(m_dev->BeginStateBlock(), GfxResult::InvalidCall);
    m_dev->SetRenderState(GfxRenderState::FogEnable, 0);
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    ASSERT_EQ(m_dev->EndStateBlock(set.Out()), GfxResult::Ok);
    m_dev->BeginStateBlock();
    m_dev->SetRenderState(GfxRenderState::FogEnable, 1);
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    m_dev->EndStateBlock(saved.Out());
    GfxStateBlock* none = nullptr;
    // No recording is open any more, so End is refused and leaves the caller's pointer null.
    EXPECT_EQ(m_dev->EndStateBlock(&none), GfxResult::InvalidCall);
    EXPECT_EQ(none, nullptr);
    // Recording did not touch the device.
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::ZWriteEnable), 1u);
    // This is the telling check of the two. The last recorded value for FogEnable was 1, so
    // reading 0 shows that the recording did not leak, while ZWriteEnable would read 1 in either
    // case.
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::FogEnable), 0u);

    // The live values become fog 1 and depth write 0, while the saved block was recorded with 1
    // and 1. Capture replaces the block's values by the live ones; set then turns fog to 0, and
    // applying saved gives 1 and 0.
    m_dev->SetRenderState(GfxRenderState::FogEnable, 1);
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    ASSERT_EQ(saved->Capture(), GfxResult::Ok);
    ASSERT_EQ(set->Apply(), GfxResult::Ok);
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::FogEnable), 0u);
    ASSERT_EQ(saved->Apply(), GfxResult::Ok);
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::FogEnable), 1u);
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::ZWriteEnable), 0u);  // what was captured, not what was recorded

    // Blocks also carry stage, sampler and texture states (the glyph cache's blocks do).
    GfxRef<GfxTexture> tex;
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, tex.Out()), GfxResult::Ok);
    GfxRef<GfxStateBlock> text;
    m_dev->BeginStateBlock();
    m_dev->SetTexture(0, tex.Get());
    m_dev->SetSamplerState(0, GfxSamplerState::MagFilter, GfxFilter::Anisotropic);
    m_dev->SetTextureStageState(0, GfxStageState::ColorOp, GfxTop::Modulate);
    m_dev->EndStateBlock(text.Out());
    // Still unbound, because SetTexture during a recording went into the block. The texture
    // appears on the device just after Apply.
    EXPECT_EQ(m_dev->GetTexture(0), nullptr);
    text->Apply();
    EXPECT_EQ(m_dev->GetTexture(0), tex.Get());
    EXPECT_EQ(m_dev->GetSamplerState(0, GfxSamplerState::MagFilter), GfxFilter::Anisotropic);
    // The number in the recorded call is the count of states in the block: one texture, one
    // sampler state and one stage state.
    EXPECT_TRUE(m_dev->HasCall("StateBlock.Apply(3)"));
}

// Every kind of state a block keeps, recorded in a mixed order (one state
// recorded twice: the last value stays), captured over other values and
// applied after the device moved on; a block recorded with nothing, and one
// with a single state.
TEST_F(GfxDeviceNullTest, StateBlocksCaptureAndApplyEveryKind) {
    GfxRef<GfxTexture> first, second;
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, first.Out()), GfxResult::Ok);
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, second.Out()), GfxResult::Ok);
    // One value for each of the ten states that the lambdas below write and read back. Keep the
    // member order in step with the brace initialisers of recorded, captured and later.
    struct SValues {
        uint32_t fog, zwrite, mag, colorOp;
        GfxTexture* texture;
        float world, power, range, plane;
        bool light;
    };
    // Makes ten setter calls in an order that mixes the kinds, with the two render states first
    // and last. The same lambda serves for recording into a block and for changing the live
    // device; which of the two happens depends on whether a BeginStateBlock is open.
    auto set = [&](const SValues& v) {
        m_dev->SetRenderState(GfxRenderState::FogEnable, v.fog);
        m_dev->SetTexture(1, v.texture);
        GfxMatrix world = GfxMatrix::Identity();
        world.m[3][0] = v.world;
        m_dev->SetTransform(GfxTransform::World, world);
        m_dev->SetSamplerState(1, GfxSamplerState::MagFilter, v.mag);
        GfxMaterial material;
        material.Power = v.power;
        m_dev->SetMaterial(material);
        m_dev->LightEnable(2, v.light);
        GfxLight light;
        light.Range = v.range;
        m_dev->SetLight(2, light);
        const float plane[4] = {v.plane, 0.0f, 1.0f, 0.0f};
        m_dev->SetClipPlane(0, plane);
        m_dev->SetTextureStageState(1, GfxStageState::ColorOp, v.colorOp);
        m_dev->SetRenderState(GfxRenderState::ZWriteEnable, v.zwrite);
    };
    // Reads all ten states back from the live device. The trace adds the given text to each
    // failure, as the same checks run at several points of the test.
    auto expect = [&](const SValues& v, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::FogEnable), v.fog);
        EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::ZWriteEnable), v.zwrite);
        EXPECT_EQ(m_dev->GetSamplerState(1, GfxSamplerState::MagFilter), v.mag);
        EXPECT_EQ(m_dev->GetTextureStageState(1, GfxStageState::ColorOp), v.colorOp);
        EXPECT_EQ(m_dev->GetTexture(1), v.texture);
        GfxMatrix world;
        m_dev->GetTransform(GfxTransform::World, &world);
        EXPECT_EQ(world.m[3][0], v.world);
        GfxMaterial material;
        m_dev->GetMaterial(&material);
        EXPECT_EQ(material.Power, v.power);
        EXPECT_EQ(m_dev->GetLightEnable(2), v.light);
        GfxLight light;
        m_dev->GetLight(2, &light);
        EXPECT_EQ(light.Range, v.range);
        float plane[4] = {};
        m_dev->GetClipPlane(0, plane);
        EXPECT_EQ(plane[0], v.plane);
    };
    // Where a state can take more than two values, all three sets differ from each other, so a
    // state that was not restored shows up. The on/off states must repeat somewhere: fog is the
    // same in recorded and later, and depth write in captured and later.
    const SValues recorded{1, 0, GfxFilter::Point, GfxTop::Modulate, first.Get(), 3.0f, 4.0f, 5.0f, 6.0f, true};
    const SValues captured{0, 1, GfxFilter::Linear, GfxTop::SelectArg1, second.Get(), 7.0f, 8.0f, 9.0f, 10.0f, false};
    const SValues later{1, 1, GfxFilter::Anisotropic, GfxTop::Add, nullptr, 11.0f, 12.0f, 13.0f, 14.0f, true};

    GfxRef<GfxStateBlock> block;
    ASSERT_EQ(m_dev->BeginStateBlock(), GfxResult::Ok);
    // Fog is recorded as 0 here and as 1 by the set call that follows. The block must hold one
    // entry for it, with the value 1.
    m_dev->SetRenderState(GfxRenderState::FogEnable, 0);  // recorded again below: the later value stays
    set(recorded);
    ASSERT_EQ(m_dev->EndStateBlock(block.Out()), GfxResult::Ok);
    // Eleven setters ran during the recording but there are ten entries, since the second write to
    // FogEnable replaced the first.
    EXPECT_EQ(block->Count(), 10u);
    set(later);
    ASSERT_EQ(block->Apply(), GfxResult::Ok);
    expect(recorded, "applied as recorded");
    // Applying must not use up the block's contents, so a second Apply has to give the same state.
    block->Apply();
    expect(recorded, "applied twice");
    set(captured);
    // Takes the current device values for the ten states the block already knows. Its list of
    // states stays as recorded, and the values first recorded are gone.
    ASSERT_EQ(block->Capture(), GfxResult::Ok);
    set(later);
    ASSERT_EQ(block->Apply(), GfxResult::Ok);
    expect(captured, "applied as captured");
    set(later);
    // A second capture has to replace the first. The live state here has no texture bound at stage
    // 1, so this also shows that a block can hold and restore a null texture.
    block->Capture();
    set(recorded);
    block->Apply();
    expect(later, "captured again");

    GfxRef<GfxStateBlock> empty, one;
    m_dev->BeginStateBlock();
    m_dev->EndStateBlock(empty.Out());
    m_dev->BeginStateBlock();
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    m_dev->EndStateBlock(one.Out());
    EXPECT_EQ(empty->Count(), 0u);
    EXPECT_EQ(one->Count(), 1u);
    set(captured);
    // A block without entries is valid: both operations succeed and leave the device as it was.
    EXPECT_EQ(empty->Capture(), GfxResult::Ok);
    EXPECT_EQ(empty->Apply(), GfxResult::Ok);
    expect(captured, "the empty block changes nothing");
    one->Apply();
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::ZWriteEnable), 0u);
    // Captures 1 over the recorded 0, then sets the device to 0, so the final 1 can come from the
    // captured value alone.
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 1);
    one->Capture();
    m_dev->SetRenderState(GfxRenderState::ZWriteEnable, 0);
    one->Apply();
    EXPECT_EQ(m_dev->GetRenderState(GfxRenderState::ZWriteEnable), 1u);
}

// A level's system copy is zero until written, however little of a large
// level a lock covers (a glyph cell of the 1024x1024 glyph cache), and keeps
// what earlier locks wrote.
TEST_F(GfxDeviceNullTest, AFirstLockOfOneCellLeavesTheRestOfTheLevelZero) {
    GfxRef<GfxTexture> tex;
    ASSERT_EQ(m_dev->CreateTexture(1024, 1024, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, tex.Out()), GfxResult::Ok);
    EXPECT_TRUE(tex->LevelData(0, 0).empty());  // nothing until the first lock
    // Fills one rectangle with a single byte value through a lock. Its fatal assertions leave this
    // lambda and not the test around it, which is why it returns nothing and why the contents are
    // checked separately afterwards.
    const auto cell = [&](const GfxRect& r, uint8_t value) {
        GfxLockedRect lr;
        ASSERT_EQ(tex->LockRect(0, &lr, &r, 0), GfxResult::Ok);
        // The locked pointer addresses the top-left texel of the rectangle, but rows lie lr.Pitch
        // bytes apart, which is the width of the whole level. A 16-texel cell writes 64 bytes in
        // each row and then skips to the next one.
        for (int32_t y = 0; y < r.bottom - r.top; ++y)
            std::memset(static_cast<uint8_t*>(lr.pBits) + size_t(y) * size_t(lr.Pitch), value,
                        size_t(r.right - r.left) * 4);
        ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    };
    // Right and bottom are exclusive, so the second rectangle ends exactly at the last column and
    // row of the level and tests the far edge.
    const GfxRect first{16, 32, 32, 48}, second{1000, 1008, 1024, 1024};
    cell(first, 0x5A);
    cell(second, 0xC3);
    // The last four numbers are the locked rectangle: the upload covers the cell and not the whole
    // level.
    EXPECT_TRUE(m_dev->HasCall("Texture.Upload(0,0,16,32,32,48)"));
    const auto& texels = tex->LevelData(0, 0);
    ASSERT_EQ(texels.size(), size_t(1024) * 1024 * 4);
    const auto inside = [](const GfxRect& r, int32_t x, int32_t y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // Counts wrong bytes and checks the sum once, so a broken fill gives one failure and not up to
    // four million. The comparison binds tighter than +=, so each mismatch adds 1.
    size_t wrong = 0;
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
            const uint8_t want = inside(first, x, y) ? 0x5A : inside(second, x, y) ? 0xC3 : 0;
            for (size_t b = 0; b < 4; ++b) wrong += texels[(size_t(y) * 1024 + size_t(x)) * 4 + b] != want;
        }
    EXPECT_EQ(wrong, 0u);
    // The surface reads the same: zero (transparent black) outside the cells.
    GfxRef<GfxSurface> surface;
    ASSERT_EQ(tex->GetSurfaceLevel(0, surface.Out()), GfxResult::Ok);
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_EQ(m_dev->ReadSurfacePixels(surface.Get(), &argb, &w, &h), GfxResult::Ok);
    ASSERT_EQ(argb.size(), size_t(1024) * 1024);
    EXPECT_EQ(argb[0], 0u);
    // Texel (20, 40) lies in the first cell and (1010, 1010) in the second. The last check, at
    // (999, 1023), is the texel just left of the second cell and must still be zero.
    EXPECT_EQ(argb[size_t(40) * 1024 + 20], 0x5A5A5A5Au);
    EXPECT_EQ(argb[size_t(1010) * 1024 + 1010], 0xC3C3C3C3u);
    EXPECT_EQ(argb[size_t(1023) * 1024 + 999], 0u);
}

TEST_F(GfxDeviceNullTest, TextureLevelsLockWithinBoundsAndRecordWhatWasFilled) {
    GfxRef<GfxTexture> tex;
    ASSERT_EQ(m_dev->CreateTexture(16, 8, 0, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, tex.Out()), GfxResult::Ok);
    // A level count of 0 asks for the full chain, halving each side and stopping at 1: 16x8, 8x4,
    // 4x2, 2x1, 1x1.
    EXPECT_EQ(tex->GetLevelCount(), 5u);  // 16x8 down to 1x1
    GfxSurfaceDesc desc;
    tex->GetLevelDesc(2, &desc);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    GfxLockedRect lr;
    // One texel wider than the level. A rectangle that sticks out is refused rather than clipped.
    GfxRect outside{0, 0, 17, 8};
    EXPECT_EQ(tex->LockRect(0, &lr, &outside, 0), GfxResult::InvalidCall);
    EXPECT_EQ(tex->LockRect(5, &lr, nullptr, 0), GfxResult::InvalidCall);
    GfxRect part{4, 2, 8, 4};
    ASSERT_EQ(tex->LockRect(0, &lr, &part, 0), GfxResult::Ok);
    // The pitch is that of the whole level, 16 texels of 4 bytes, even though the locked part is 4
    // texels wide.
    EXPECT_EQ(lr.Pitch, 64);
    // The store that follows still goes through lr, so the refused lock must leave the pointer of
    // the first one in place.
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), GfxResult::InvalidCall);  // already locked
    *static_cast<uint32_t*>(lr.pBits) = 0x11223344;
    ASSERT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    EXPECT_EQ(tex->UnlockRect(0), GfxResult::InvalidCall);
    uint32_t stored;
    // The rectangle starts at column 4 of row 2, which is byte 2 * 64 + 4 * 4 = 144 of the level.
    // memcpy reads the value without assuming anything about alignment.
    std::memcpy(&stored, tex->LevelData(0, 0).data() + 2 * 64 + 4 * 4, 4);
    EXPECT_EQ(stored, 0x11223344u);
    EXPECT_EQ(tex->FilledLevelCount(), 1u);
    EXPECT_TRUE(m_dev->HasCall("Texture.Upload(0,0,4,2,8,4)"));
    // Level 2 filled without level 1 leaves the filled run at one level.
    tex->LockRect(2, &lr, nullptr, 0);
    // The count is the unbroken run of filled levels starting at level 0. With levels 0 and 2
    // written and level 1 missing, it stays at 1.
    tex->UnlockRect(2);
    EXPECT_EQ(tex->FilledLevelCount(), 1u);
    // A read-only lock uploads nothing.
    m_dev->ClearCalls();
    tex->LockRect(1, &lr, nullptr, GfxLock::ReadOnly);
    tex->UnlockRect(1);
    EXPECT_EQ(m_dev->CountCalls("Texture.Upload"), 0u);
    // The lock in read-only mode must not mark the level as filled either, or an untouched level
    // would count as usable.
    EXPECT_FALSE(tex->IsLevelFilled(0, 1));

    // DXT levels lock whole blocks, with a pitch of one row of blocks.
    GfxRef<GfxTexture> dxt;
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::DXT5, GfxPool::Managed, dxt.Out()), GfxResult::Ok);
    // The columns 2 to 6 cut through two 4x4 blocks. Compressed texels cannot be addressed one by
    // one, so the edges must lie on block borders.
    GfxRect unaligned{2, 0, 6, 4};
    EXPECT_EQ(dxt->LockRect(0, &lr, &unaligned, 0), GfxResult::InvalidCall);
    ASSERT_EQ(dxt->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);
    // Two blocks of 16 bytes make one row of blocks, hence 32. The two block rows of an 8x8 level
    // give the 64 bytes checked below.
    EXPECT_EQ(lr.Pitch, 32);
    dxt->UnlockRect(0);
    EXPECT_EQ(dxt->LevelData(0, 0).size(), 64u);

    // Bad requests are refused.
    GfxTexture* none = nullptr;
    // Four separate reasons for refusal: a zero width, a width over the limit, a compressed format
    // as a render target, and a depth format for a managed texture. One pointer serves all four,
    // so the final null check covers every call.
    EXPECT_EQ(m_dev->CreateTexture(0, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &none), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->CreateTexture(8192, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, &none), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->CreateTexture(8, 8, 1, GfxUsage::RenderTarget, GfxFormat::DXT1, GfxPool::Default, &none), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::D24S8, GfxPool::Managed, &none), GfxResult::InvalidCall);
    EXPECT_EQ(none, nullptr);
}

TEST_F(GfxDeviceNullTest, DrawsThatWouldReadPastTheirBuffersAreRefused) {
    GfxRef<GfxVertexBuffer> vb;
    GfxRef<GfxIndexBuffer> ib;
    // Room for exactly four vertices, 112 bytes. The draws below are judged against this size,
    // where vertex 3 is the last one that fits.
    ASSERT_EQ(m_dev->CreateVertexBuffer(4 * sizeof(NullTLVertex), 0, kNullTLFvf, GfxPool::Managed, vb.Out()), GfxResult::Ok);
    ASSERT_EQ(m_dev->CreateIndexBuffer(12, 0, GfxFormat::Index16, GfxPool::Managed, ib.Out()), GfxResult::Ok);
    void* p = nullptr;
    // 100 + 20 is 120, which is 8 bytes beyond the end of the buffer.
    EXPECT_EQ(vb->Lock(100, 20, &p, 0), GfxResult::InvalidCall);
    // Offset 0 with size 0 locks the whole buffer.
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), GfxResult::Ok);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(p, idx, sizeof(idx));
    ib->Unlock();
    m_dev->SetFVF(kNullTLFvf);
    m_dev->SetIndices(ib.Get());
    EXPECT_EQ(m_dev->DrawPrimitive(GfxPrimitiveType::TriangleStrip, 0, 2), GfxResult::InvalidCall);  // no stream
    m_dev->SetStreamSource(0, vb.Get(), 0, sizeof(NullTLVertex));
    // The lambdas capture nothing, so they convert to plain function pointers and the table can
    // list each draw beside its expected result.
    struct Case {
        const char* what;
        GfxResult (*draw)(GfxDevice&);
        GfxResult want;
    } cases[] = {
        {"strip of 4", [](GfxDevice& d) { return d.DrawPrimitive(GfxPrimitiveType::TriangleStrip, 0, 2); }, GfxResult::Ok},
        {"strip from 1", [](GfxDevice& d) { return d.DrawPrimitive(GfxPrimitiveType::TriangleStrip, 1, 2); }, GfxResult::InvalidCall},
        {"list of 6", [](GfxDevice& d) { return d.DrawPrimitive(GfxPrimitiveType::TriangleList, 0, 2); }, GfxResult::InvalidCall},
        {"indexed", [](GfxDevice& d) { return d.DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2); }, GfxResult::Ok},
        {"base vertex 1", [](GfxDevice& d) { return d.DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 1, 0, 4, 0, 2); }, GfxResult::InvalidCall},
        {"base vertex -1", [](GfxDevice& d) { return d.DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, -1, 0, 4, 0, 2); }, GfxResult::InvalidCall},
        {"indices past", [](GfxDevice& d) { return d.DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 3, 2); }, GfxResult::InvalidCall},
        {"fan type", [](GfxDevice& d) { return d.DrawPrimitive(GfxPrimitiveType(7), 0, 1); }, GfxResult::InvalidCall},
        {"nothing", [](GfxDevice& d) { return d.DrawPrimitive(GfxPrimitiveType::TriangleList, 0, 0); }, GfxResult::Ok},
    };
    // With vertices 0 to 3 available, a strip of two triangles needs four and fits, but from
    // vertex 1 it reaches vertex 4. A list of two triangles needs six. The highest index is 3, so
    // base vertex 1 reaches vertex 4 and base vertex -1 turns index 0 into -1. Starting at index
    // 3, six more indices run past the six stored.
    for (const auto& c : cases) EXPECT_EQ(c.draw(*m_dev), c.want) << c.what;
    // Three cases return Ok but two draws are recorded: a request for zero primitives succeeds
    // without drawing anything.
    EXPECT_EQ(m_dev->Draws().size(), 2u);
    // A stream offset that pushes the last vertex out, or a buffer still locked, is refused too.
    m_dev->SetStreamSource(0, vb.Get(), 4, sizeof(NullTLVertex));
    EXPECT_EQ(m_dev->DrawPrimitive(GfxPrimitiveType::TriangleStrip, 0, 2), GfxResult::InvalidCall);
    m_dev->SetStreamSource(0, vb.Get(), 0, sizeof(NullTLVertex));
    // A single point would fit easily, so the open lock is the reason for this refusal.
    vb->Lock(0, 0, &p, 0);
    EXPECT_EQ(m_dev->DrawPrimitive(GfxPrimitiveType::PointList, 0, 1), GfxResult::InvalidCall);
    vb->Unlock();
    // The index range a draw remembers goes with a write to the indices: an
    // index rewritten past the vertices refuses the same draw, even while
    // the buffer is still locked, and a read-only lock keeps the range.
    EXPECT_EQ(m_dev->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GfxResult::Ok);
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), GfxResult::Ok);
    const uint16_t past = 4;
    // Byte 10 is the sixth and last 16-bit index. It changes from 3 to 4, one vertex past the
    // buffer, while the draw's own arguments stay the same.
    std::memcpy(static_cast<uint8_t*>(p) + 10, &past, 2);
    EXPECT_EQ(m_dev->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GfxResult::InvalidCall);
    ib->Unlock();
    EXPECT_EQ(m_dev->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GfxResult::InvalidCall);
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), GfxResult::Ok);
    std::memcpy(p, idx, sizeof(idx));
    ib->Unlock();
    // The good indices are back. This lock writes nothing, and the draw after it must still be
    // accepted.
    ASSERT_EQ(ib->Lock(0, 0, &p, GfxLock::ReadOnly), GfxResult::Ok);
    ib->Unlock();
    EXPECT_EQ(m_dev->DrawIndexedPrimitive(GfxPrimitiveType::TriangleList, 0, 0, 4, 0, 2), GfxResult::Ok);
    // A user-pointer draw leaves stream 0 unbound.
    NullTLVertex up[3] = {};
    EXPECT_EQ(m_dev->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, up, sizeof(NullTLVertex)), GfxResult::Ok);
    // Starts from a non-null marker that is never dereferenced, so a getter that left its output
    // untouched would fail the null check.
    GfxVertexBuffer* bound = reinterpret_cast<GfxVertexBuffer*>(1);
    m_dev->GetStreamSource(0, &bound, nullptr, nullptr);
    EXPECT_EQ(bound, nullptr);
    // A stride of 12 is smaller than the 28 bytes the current FVF needs, so fields would be read
    // from the next vertex or past the array.
    EXPECT_EQ(m_dev->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, up, 12), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceNullTest, BuffersUploadTheLockedRangeAndDiscard) {
    GfxRef<GfxVertexBuffer> vb;
    // At 24 bytes for format 0x142 this holds four vertices, so the first lock below covers the
    // second and third.
    ASSERT_EQ(m_dev->CreateVertexBuffer(96, GfxUsage::Dynamic | GfxUsage::WriteOnly, 0x142, GfxPool::Default, vb.Out()), GfxResult::Ok);
    EXPECT_EQ(vb->GetFvf(), 0x142u);
    m_dev->ClearCalls();
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(24, 48, &p, 0), GfxResult::Ok);
    vb->Unlock();
    ASSERT_EQ(vb->Lock(0, 0, &p, GfxLock::Discard), GfxResult::Ok);
    vb->Unlock();
    // The numbers are offset, size and a discard flag; locking 0, 0 is reported as the full 96
    // bytes. Comparing the whole list also proves the order and that no other call was recorded.
    EXPECT_EQ(m_dev->Calls(), (std::vector<std::string>{"Buffer.Upload(24,48,0)", "Buffer.Upload(0,96,1)"}));
    EXPECT_EQ(vb->Unlock(), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceNullTest, DeviceLossIsReportedByPresentThenTheCooperativeLevel) {
    EXPECT_EQ(m_dev->Present(), GfxResult::Ok);
    EXPECT_EQ(m_dev->TestCooperativeLevel(), GfxResult::Ok);
    // The argument is the number of polls that answer DeviceLost before the device reports that it
    // can be reset. The loss itself takes effect at the next Present.
    m_dev->InjectDeviceLost(2);
    EXPECT_EQ(m_dev->TestCooperativeLevel(), GfxResult::Ok);  // noticed only by the next present
    EXPECT_EQ(m_dev->Present(), GfxResult::DeviceLost);
    EXPECT_TRUE(m_dev->IsLost());
    EXPECT_EQ(m_dev->TestCooperativeLevel(), GfxResult::DeviceLost);
    EXPECT_EQ(m_dev->TestCooperativeLevel(), GfxResult::DeviceLost);
    // The third poll after the loss: two have returned DeviceLost as injected, and now the answer
    // changes to DeviceNotReset. The device stays lost until a reset, so the Present that follows
    // still fails.
    EXPECT_EQ(m_dev->TestCooperativeLevel(), GfxResult::DeviceNotReset);
    EXPECT_EQ(m_dev->Present(), GfxResult::DeviceLost);
    // Scene calls keep working on a lost device. What they do check is pairing: a second Begin or
    // a second End in a row is refused.
    EXPECT_EQ(m_dev->BeginScene(), GfxResult::Ok);
    EXPECT_EQ(m_dev->BeginScene(), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->EndScene(), GfxResult::Ok);
    EXPECT_EQ(m_dev->EndScene(), GfxResult::InvalidCall);
}

TEST_F(GfxDeviceNullTest, OcclusionQueriesWaitThenReport) {
    GfxRef<GfxQuery> q;
    ASSERT_EQ(m_dev->CreateQuery(GfxQueryType::Occlusion, q.Out()), GfxResult::Ok);
    // Starts at 99 so that the zero read from a query never issued must have been written by
    // GetData.
    uint32_t samples = 99;
    EXPECT_EQ(q->GetData(&samples, 4, 0), GfxResult::Ok);  // never issued: nothing counted
    EXPECT_EQ(samples, 0u);
    m_dev->SetOcclusionSamples(640);
    // After the query ends, two polls answer False before the third delivers the 640 samples. A
    // caller has to keep polling and must not read the count on a False result.
    m_dev->SetOcclusionPendingPolls(2);
    q->Issue(GfxIssue::Begin);
    EXPECT_EQ(q->GetData(&samples, 4, 0), GfxResult::InvalidCall);  // still counting
    q->Issue(GfxIssue::End);
    EXPECT_EQ(q->GetData(&samples, 4, GfxGetData::Flush), GfxResult::False);
    EXPECT_EQ(q->GetData(&samples, 4, GfxGetData::Flush), GfxResult::False);
    EXPECT_EQ(q->GetData(&samples, 4, GfxGetData::Flush), GfxResult::Ok);
    EXPECT_EQ(samples, 640u);
    m_dev->SetOcclusionSupported(false);
    // A null output pointer merely asks whether the query type exists, so no object has to be
    // created and released to find out.
    EXPECT_EQ(m_dev->CreateQuery(GfxQueryType::Occlusion, nullptr), GfxResult::NotAvailable);
}

TEST_F(GfxDeviceNullTest, ClearsTargetsStretchesAndSavesScreenshots) {
    GfxRef<GfxSurface> bb, rtSurface;
    m_dev->GetBackBuffer(0, 0, bb.Out());
    ASSERT_EQ(m_dev->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, 255, 0, 0), 1.0f, 0), GfxResult::Ok);
    // Repaints the right half of the 32x16 back buffer, leaving red on the left and blue on the
    // right. The stretched copy and the screenshot are both checked against these halves.
    GfxRect right{16, 0, 32, 16};
    m_dev->Clear(1, &right, GfxClear::Target, GfxArgb(255, 0, 0, 255), 1.0f, 0);
    GfxRef<GfxTexture> rt;
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, GfxUsage::RenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, rt.Out()), GfxResult::Ok);
    rt->GetSurfaceLevel(0, rtSurface.Out());
    EXPECT_EQ(rtSurface->Container(), rt.Get());
    ASSERT_EQ(m_dev->StretchRect(bb.Get(), nullptr, rtSurface.Get(), nullptr, GfxFilter::None), GfxResult::Ok);
    std::vector<uint32_t> px;
    uint32_t w = 0, h = 0;
    ASSERT_EQ(m_dev->ReadSurfacePixels(rtSurface.Get(), &px, &w, &h), GfxResult::Ok);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(px[0], GfxArgb(255, 255, 0, 0));
    // The copy shrinks 32 columns to 8, so column 7 comes from the last four source columns, all
    // blue.
    EXPECT_EQ(px[7], GfxArgb(255, 0, 0, 255));
    // A target counts as filled once something was copied into it, although its level was never
    // locked.
    EXPECT_TRUE(rt->IsLevelFilled(0, 0));
    // 64 columns are twice the width of the source. As with locks, the rectangle is refused and
    // not clipped.
    GfxRect bad{0, 0, 64, 8};
    EXPECT_EQ(m_dev->StretchRect(bb.Get(), &bad, rtSurface.Get(), nullptr, GfxFilter::None), GfxResult::InvalidCall);
    // A plain texture is not a target.
    GfxRef<GfxTexture> plain;
    GfxRef<GfxSurface> plainSurface;
    m_dev->CreateTexture(8, 8, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, plain.Out());
    plain->GetSurfaceLevel(0, plainSurface.Out());
    EXPECT_EQ(m_dev->SetRenderTarget(0, plainSurface.Get()), GfxResult::InvalidCall);
    EXPECT_EQ(m_dev->StretchRect(bb.Get(), nullptr, plainSurface.Get(), nullptr, GfxFilter::None), GfxResult::InvalidCall);

    // The process id keeps test processes that run at the same time from writing into or deleting
    // each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("korvans_gfxnull_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(GfxSaveSurfaceToJpeg(*m_dev, bb.Get(), folder / "shot.jpg"), GfxResult::Ok);
    GfxImage img;
    ASSERT_TRUE(GfxLoadImageFile(folder / "shot.jpg", &img));
    EXPECT_EQ(img.width, 32u);
    EXPECT_EQ(img.height, 16u);
    // JPEG is lossy, so the check allows some drift from 255. Pixels are stored as B, G, R, A,
    // which makes byte 2 the red of the first pixel; the next check reads byte 0, the blue, of
    // pixel (30, 8).
    EXPECT_GT(img.bgra[2], 240);  // left: red
    EXPECT_GT(img.bgra[(8 * 32 + 30) * 4 + 0], 240);  // right: blue
    std::filesystem::remove_all(folder);
}

// Frames nobody looks at: with the back buffer discarded its clears and
// draws reach no backend (nothing is rasterised), nor do a frame's scratch
// target's; another render target's still do (a cache a later frame
// shows), presents are counted; a copy out of the discarded back buffer is
// counted as stale. Switched off, the back buffer takes them again.
TEST_F(GfxDeviceNullTest, ADiscardedBackBufferTakesNoClearOrDrawButRenderTargetsDo) {
    GfxRef<GfxSurface> bb, rtSurface, scratchSurface;
    m_dev->GetBackBuffer(0, 0, bb.Out());
    GfxRef<GfxTexture> rt, scratch;
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, GfxUsage::RenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default, rt.Out()),
              GfxResult::Ok);
    ASSERT_EQ(m_dev->CreateTexture(8, 8, 1, GfxUsage::RenderTarget, GfxFormat::A8R8G8B8, GfxPool::Default,
                                   scratch.Out()),
              GfxResult::Ok);
    // Marks this texture as a target used within one frame. That flag is the sole difference
    // between it and rt, so it alone decides how the two behave while the back buffer is
    // discarded.
    scratch->SetFrameScratch(true);
    rt->GetSurfaceLevel(0, rtSurface.Out());
    scratch->GetSurfaceLevel(0, scratchSurface.Out());
    // All three surfaces are painted red before discarding is switched on. A surface that is still
    // red later was left alone, and a blue one was drawn to.
    for (GfxSurface* s : {rtSurface.Get(), scratchSurface.Get()}) {
        ASSERT_EQ(m_dev->SetRenderTarget(0, s), GfxResult::Ok);
        ASSERT_EQ(m_dev->Clear(0, nullptr, GfxClear::Target, GfxArgb(255, 255, 0, 0), 1.0f, 0), GfxResult::Ok);
    }
    ASSERT_EQ(m_dev->SetRenderTarget(0, bb.Get()), GfxResult::Ok);
    m_dev->SetFVF(kNullTLFvf);
    NullTLVertex v[3] = {};
    for (auto& x : v) x.rhw = 1;
    // Returns the first pixel of a surface. It uses a non-fatal check because a lambda that
    // returns a value cannot contain a fatal one; an empty read then gives 0, which matches
    // neither red nor blue.
    auto pixel = [&](GfxSurface* s) {
        std::vector<uint32_t> px;
        uint32_t w = 0, h = 0;
        EXPECT_EQ(m_dev->ReadSurfacePixels(s, &px, &w, &h), GfxResult::Ok);
        return px.empty() ? 0u : px[0];
    };
    const uint32_t red = GfxArgb(255, 255, 0, 0), blue = GfxArgb(255, 0, 0, 255);
    ASSERT_EQ(m_dev->Clear(0, nullptr, GfxClear::Target, red, 1.0f, 0), GfxResult::Ok);
    m_dev->SetBackBufferDiscarded(true);
    m_dev->ClearCalls();
    const uint64_t frames = m_dev->FrameCount();
    // Pairs a surface with whether work on it should reach the backend while the back buffer is
    // discarded.
    struct Target {
        GfxSurface* surface;
        bool drawn;
    };
    for (const Target& t :
         {Target{bb.Get(), false}, Target{rtSurface.Get(), true}, Target{scratchSurface.Get(), false}}) {
        ASSERT_EQ(m_dev->SetRenderTarget(0, t.surface), GfxResult::Ok);
        // Compares against the number of draws just before, so each target is judged by its own
        // draw whatever came earlier.
        const size_t draws = m_dev->Draws().size();
        // Clear and draw report Ok even when their work is dropped, so the calling code needs no
        // special path for discarded frames.
        EXPECT_EQ(m_dev->Clear(0, nullptr, GfxClear::Target, blue, 1.0f, 0), GfxResult::Ok);
        EXPECT_EQ(m_dev->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, v, sizeof(NullTLVertex)), GfxResult::Ok);
        EXPECT_EQ(pixel(t.surface), t.drawn ? blue : red) << (t.drawn ? "render target" : "discarded target");
        EXPECT_EQ(m_dev->Draws().size(), draws + (t.drawn ? 1u : 0u));
    }
    // A bad draw is refused as ever.
    EXPECT_EQ(m_dev->DrawPrimitiveUP(GfxPrimitiveType::TriangleList, 1, nullptr, sizeof(NullTLVertex)),
              GfxResult::InvalidCall);
    // The source still holds red from before discarding, and the copy overwrites the blue in the
    // render target. The copy is carried out as usual; the counter records that its source was out
    // of date.
    EXPECT_EQ(m_dev->StretchRect(bb.Get(), nullptr, rtSurface.Get(), nullptr, GfxFilter::None), GfxResult::Ok);
    EXPECT_EQ(m_dev->StaleBackBufferCopies(), 1u);
    EXPECT_EQ(pixel(rtSurface.Get()), red) << "what the last drawn frame left";
    EXPECT_EQ(m_dev->Present(), GfxResult::Ok);
    EXPECT_EQ(m_dev->FrameCount(), frames + 1);
    // Does not bring back the skipped work: the back buffer has to be cleared or drawn again, as
    // the next calls do.
    m_dev->SetBackBufferDiscarded(false);
    ASSERT_EQ(m_dev->SetRenderTarget(0, bb.Get()), GfxResult::Ok);
    EXPECT_EQ(m_dev->Clear(0, nullptr, GfxClear::Target, blue, 1.0f, 0), GfxResult::Ok);
    EXPECT_EQ(pixel(bb.Get()), blue);
}

TEST_F(GfxDeviceNullTest, GammaRampIsKept) {
    GfxGammaRamp ramp;
    // The three ramps get the same rising values; the largest, 255 * 128 = 32640, fits in 16 bits.
    for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 128);
    ASSERT_EQ(m_dev->SetGammaRamp(0, 0, ramp), GfxResult::Ok);
    GfxGammaRamp back;
    ASSERT_EQ(m_dev->GetGammaRamp(0, &back), GfxResult::Ok);
    EXPECT_EQ(std::memcmp(&ramp, &back, sizeof(ramp)), 0);
    EXPECT_EQ(m_dev->SetGammaRamp(1, 0, ramp), GfxResult::InvalidCall);
}

TEST(GfxNullSystemTest, ModeListsFilterNothingAndSynthesiseWhenTheRangeIsEmpty) {
    NullGfxSystem sys;
    // The 60 Hz rate matters below: it decides whether a listed mode is usable and which rate the
    // offered common modes carry.
    sys.SetDesktopMode({1280, 1024, 60, GfxFormat::X8R8G8B8});
    // Collects the modes through the count-and-index interface, as a caller would, and checks that
    // each index below the count can be read.
    auto modes = [&](GfxFormat f) {
        std::vector<GfxDisplayMode> out;
        uint32_t n = sys.GetAdapterModeCount(0, f);
        for (uint32_t i = 0; i < n; ++i) {
            GfxDisplayMode m;
            EXPECT_EQ(sys.EnumAdapterModes(0, f, i, &m), GfxResult::Ok);
            out.push_back(m);
        }
        return out;
    };
    // A display with modes in range lists them as they are.
    sys.SetDisplayModes({{800, 600, 60, GfxFormat::X8R8G8B8}, {1024, 768, 60, GfxFormat::X8R8G8B8}, {1024, 768, 75, GfxFormat::X8R8G8B8}});
    auto listed = modes(GfxFormat::X8R8G8B8);
    // One mode in range at the desktop rate, 1024x768 at 60, is enough for the list to be returned
    // whole. The smaller 800x600 and the 75 Hz entry stay in it, in their given order.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2].RefreshRate, 75u);
    // None in range at the desktop rate: the common modes are offered at that rate.
    sys.SetDisplayModes({{800, 600, 60, GfxFormat::X8R8G8B8}, {1024, 768, 75, GfxFormat::X8R8G8B8}, {2560, 1600, 60, GfxFormat::X8R8G8B8}});
    listed = modes(GfxFormat::X8R8G8B8);
    // Each real mode fails in its own way: 800x600 and 2560x1600 have the right rate but a size
    // out of range, and 1024x768 runs at 75. Neither wanted entry is in the display's list, so
    // finding them proves that they were made up.
    bool has1024 = false, has2048 = false;
    for (const auto& m : listed) {
        if (m.Width == 1024 && m.Height == 768 && m.RefreshRate == 60) has1024 = true;
        if (m.Width == 2048 && m.Height == 1536 && m.RefreshRate == 60) has2048 = true;
    }
    EXPECT_TRUE(has1024);
    EXPECT_TRUE(has2048);
    sys.SetDisplayModes({});
    // A display that lists nothing is treated the same way. With synthesis switched off, the empty
    // list is passed on as it is.
    EXPECT_GT(modes(GfxFormat::X8R8G8B8).size(), 10u);
    sys.SetSynthesizeModes(false);
    EXPECT_EQ(modes(GfxFormat::X8R8G8B8).size(), 0u);
    // Sixteen-bit colour is not offered here.
    EXPECT_EQ(sys.GetAdapterModeCount(0, GfxFormat::R5G6B5), 0u);
    EXPECT_EQ(sys.CheckDeviceType(0, GfxFormat::R5G6B5, GfxFormat::R5G6B5, false), GfxResult::NotAvailable);
    EXPECT_EQ(sys.CheckDeviceType(0, GfxFormat::X8R8G8B8, GfxFormat::X8R8G8B8, false), GfxResult::Ok);
    GfxDisplayMode desktop;
    EXPECT_EQ(sys.GetAdapterDisplayMode(0, &desktop), GfxResult::Ok);
    EXPECT_EQ(desktop.Width, 1280u);
    // Makes the desktop mode query fail on demand, so that callers can be tested against a display
    // that cannot be read.
    sys.SetDesktopModeResult(false);
    EXPECT_EQ(sys.GetAdapterDisplayMode(0, &desktop), GfxResult::NotAvailable);
}

TEST(GfxNullSystemTest, DeviceCreationFailureIsAReportedResult) {
    NullGfxSystem sys;
    GfxPresentParameters pp;
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    GfxDevice* d = nullptr;
    // Forces the next creations to fail with this result. The out pointer must stay null, and the
    // text of the last error must name the result.
    sys.SetCreateDeviceResult(GfxResult::OutOfVideoMemory);
    EXPECT_EQ(sys.CreateDevice(0, nullptr, 0, &pp, &d), GfxResult::OutOfVideoMemory);
    EXPECT_EQ(d, nullptr);
    EXPECT_NE(GfxLastError().find("OutOfVideoMemory"), std::string::npos);
    sys.SetCreateDeviceResult(GfxResult::Ok);
    pp.BackBufferWidth = 0;  // no size and no window to take it from
    EXPECT_EQ(sys.CreateDevice(0, nullptr, 0, &pp, &d), GfxResult::InvalidCall);
    EXPECT_EQ(sys.CreateDevice(3, nullptr, 0, &pp, &d), GfxResult::InvalidCall);
    GfxCaps caps;
    EXPECT_EQ(sys.GetDeviceCaps(0, &caps), GfxResult::Ok);
    EXPECT_EQ(caps.RasterCaps & GfxRasterCaps::Anisotropy, 0x20000u);
    EXPECT_EQ(sys.CheckDeviceMultiSampleType(0, GfxFormat::X8R8G8B8, true, 4), GfxResult::Ok);
    EXPECT_EQ(sys.CheckDeviceMultiSampleType(0, GfxFormat::X8R8G8B8, true, 8), GfxResult::NotAvailable);
}

// The references keep texture and buffer alive while the device goes away. Their destructors run
// after the test body, when no device exists any more.
TEST_F(GfxDeviceNullTest, ObjectsOutliveTheirDeviceSafely) {
    GfxRef<GfxTexture> tex;
    GfxRef<GfxVertexBuffer> vb;
    m_dev->CreateTexture(4, 4, 1, 0, GfxFormat::A8R8G8B8, GfxPool::Managed, tex.Out());
    m_dev->CreateVertexBuffer(64, 0, 0, GfxPool::Managed, vb.Out());
    m_dev->SetTexture(0, tex.Get());
    EXPECT_EQ(tex->RefCount(), 2u);  // the device holds the bound texture
    // Drops the device's reference to the bound texture, which takes its count from 2 to 1.
    // Clearing m_dev afterwards keeps TearDown from releasing the device again.
    m_dev->Release();
    m_dev = nullptr;
    EXPECT_EQ(tex->RefCount(), 1u);
    // The texture's link to its device is cut and reads as null, so the lock and unlock below
    // cannot reach a device that no longer exists.
    EXPECT_EQ(tex->GetDevice(), nullptr);
    GfxLockedRect lr;
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), GfxResult::Ok);  // still memory, nothing to upload to
    EXPECT_EQ(tex->UnlockRect(0), GfxResult::Ok);
    void* p = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), GfxResult::Ok);
    EXPECT_EQ(vb->Unlock(), GfxResult::Ok);
}

// ---- vertex formats --------------------------------------------------------------------

TEST(GfxVertexFormatTest, FlexibleFormatsAndDeclarationsGiveLayouts) {
    // Sizes add up from the parts: 12 bytes for a position, 16 with rhw, 12 for a normal, 4 for a
    // colour and 8 for each default texture coordinate. So 0x152 is 12 + 12 + 4 + 8 = 36. The last
    // entry has no position and gives 0.
    struct Case {
        uint32_t fvf, size;
    } cases[] = {{0x002, 12}, {0x102, 20}, {0x142, 24}, {0x144, 28}, {0x152, 36}, {0x352, 52}, {0x112, 32}, {0x350, 0}};
    for (const auto& c : cases) EXPECT_EQ(GfxFvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    GfxVertexLayout l = GfxLayoutFromFvf(0x152);
    EXPECT_EQ(l.normal.offset, 12);
    EXPECT_EQ(l.diffuse.offset, 24);
    EXPECT_EQ(l.texcoord[0].offset, 28);
    EXPECT_FALSE(l.pretransformed);
    // Coordinate sets default to two floats; here the first has three and the second one. The
    // first fills bytes 12 to 23 after the position, so the second starts at 24.
    l = GfxLayoutFromFvf(GfxFvf::XYZ | GfxFvf::Tex2 | GfxFvf::TexCoordSize3(0) | GfxFvf::TexCoordSize1(1));
    EXPECT_EQ(l.texcoord[0].type, GfxDeclType::Float3);
    EXPECT_EQ(l.texcoord[1].type, GfxDeclType::Float1);
    EXPECT_EQ(l.texcoord[1].offset, 24);
    // The two-stream declaration of vertex-animated meshes.
    const GfxVertexElement anim[] = {
        {0, 0, GfxDeclType::Float3, 0, GfxDeclUsage::Position, 0}, {1, 0, GfxDeclType::Float3, 0, GfxDeclUsage::Normal, 0},
        {1, 12, GfxDeclType::Color, 0, GfxDeclUsage::Color, 0},    {1, 16, GfxDeclType::Float2, 0, GfxDeclUsage::TexCoord, 0},
        {1, 24, GfxDeclType::Float2, 0, GfxDeclUsage::TexCoord, 1}, GfxDeclEnd(),
    };
    // The array has six entries, fewer than the limit of 16 passed here, so the walk must stop at
    // the end marker. Leaving out GfxDeclEnd would make it read past the array.
    l = GfxLayoutFromElements(anim, 16);
    // One bit for each stream in use: bits 0 and 1 give 3. The usage index, not the position in
    // the list, chooses the texture coordinate slot.
    EXPECT_EQ(l.streamMask, 3u);
    EXPECT_EQ(l.texcoord[1].stream, 1);
    EXPECT_EQ(l.texcoord[1].offset, 24);
}

// ---- DDS, S3TC, images -----------------------------------------------------------------

std::vector<uint8_t> MakeDds(uint32_t w, uint32_t h, uint32_t mips, const char* fourCC, size_t dataBytes) {
    std::vector<uint8_t> b(128 + dataBytes, 0);
    std::memcpy(b.data(), "DDS ", 4);
    StoreLe32(b.data() + 4, 124);
    // The mip count flag is set just when mips is nonzero, so passing 0 produces a file that
    // states no level count, which the parser reads as one level.
    StoreLe32(b.data() + 8, 0x1 | 0x2 | 0x4 | 0x1000 | (mips ? 0x20000 : 0));
    // Height comes before width in the header, the reverse of this function's parameters.
    StoreLe32(b.data() + 12, h);
    StoreLe32(b.data() + 16, w);
    StoreLe32(b.data() + 28, mips);
    StoreLe32(b.data() + 76, 32);
    if (fourCC) {
        StoreLe32(b.data() + 80, 0x4);
        std::memcpy(b.data() + 84, fourCC, 4);
    } else {
        // Flags for RGB with alpha, followed by 32 bits per pixel and the red, green, blue and
        // alpha masks. With these masks the bytes of a texel lie in memory as B, G, R, A.
        StoreLe32(b.data() + 80, 0x40 | 0x1);
        StoreLe32(b.data() + 88, 32);
        StoreLe32(b.data() + 92, 0xFF0000);
        StoreLe32(b.data() + 96, 0xFF00);
        StoreLe32(b.data() + 100, 0xFF);
        StoreLe32(b.data() + 104, 0xFF000000);
    }
    // Each content byte is its file offset modulo 256, so a test can tell from a byte where it was
    // read: the content begins with 128.
    for (size_t i = 128; i < b.size(); ++i) b[i] = uint8_t(i);
    return b;
}

TEST(GfxDdsTest, ParsesCompressedAndPlainLevels) {
    // 8x8 DXT1 with four levels: 32 + 8 + 8 + 8 bytes.
    auto file = MakeDds(8, 8, 4, "DXT1", 56);
    GfxDdsImage img;
    std::string error;
    ASSERT_TRUE(GfxParseDds(file.data(), file.size(), &img, &error)) << error;
    EXPECT_EQ(img.format, GfxFormat::DXT1);
    EXPECT_EQ(img.levels, 4u);
    EXPECT_EQ(img.Level(0, 0).size(), 32u);
    EXPECT_EQ(img.Level(0, 3).size(), 8u);
    // Level 1 begins after the 32 bytes of level 0, so its first byte is 128 + 32 = 160. A wrong
    // level offset would show a different value.
    EXPECT_EQ(img.Level(0, 1)[0], uint8_t(128 + 32));
    // Plain 32-bit texels keep their B, G, R, A bytes.
    file = MakeDds(2, 2, 0, nullptr, 16);
    ASSERT_TRUE(GfxParseDds(file.data(), file.size(), &img, &error)) << error;
    EXPECT_EQ(img.format, GfxFormat::A8R8G8B8);
    EXPECT_EQ(img.levels, 1u);
    EXPECT_EQ(img.Level(0, 0)[0], 128);
}

TEST(GfxDdsTest, RejectsTruncatedAndBadHeaders) {
    // A valid file to start from: 8x8 DXT5 takes four blocks of 16 bytes, and the three smaller
    // levels take one block each. Every case below damages a copy in one way.
    auto good = MakeDds(8, 8, 4, "DXT5", 64 + 16 + 16 + 16);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"bad magic", [&] { auto b = good; b[0] = 'X'; return b; }()},
        {"bad header size", [&] { auto b = good; StoreLe32(b.data() + 4, 100); return b; }()},
        {"bad format size", [&] { auto b = good; StoreLe32(b.data() + 76, 0); return b; }()},
        {"zero width", [&] { auto b = good; StoreLe32(b.data() + 16, 0); return b; }()},
        {"huge width", [&] { auto b = good; StoreLe32(b.data() + 16, 0x40000000); return b; }()},
        {"too many mips", [&] { auto b = good; StoreLe32(b.data() + 28, 5); return b; }()},
        {"unknown fourcc", [&] { auto b = good; StoreLe32(b.data() + 84, 0x32495441); return b; }()},
        {"volume", [&] { auto b = good; StoreLe32(b.data() + 112, 0x200000); return b; }()},
        {"partial cube", [&] { auto b = good; StoreLe32(b.data() + 112, 0x200 | 0x400); return b; }()},
        {"cube without six faces of data", [&] { auto b = good; StoreLe32(b.data() + 112, 0x200 | 0xFC00); return b; }()},
    };
    for (const auto& c : cases) {
        GfxDdsImage img;
        std::string error;
        // A refusal has to come with a reason and leave no texel data behind, so a caller that
        // ignores the result cannot pick up half a texture.
        EXPECT_FALSE(GfxParseDds(c.bytes.data(), c.bytes.size(), &img, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(img.data.empty()) << c.what;
    }
}

TEST(GfxS3tcTest, DecodesTheThreeBlockKinds) {
    std::vector<uint8_t> bgra;
    // Turns the B, G, R, A bytes of a texel into one ARGB value. The row length of 4 is fixed, so
    // it suits the 4x4 results and not the 2x3 one near the end.
    auto at = [&](int x, int y) {
        const uint8_t* p = &bgra[(y * 4 + x) * 4];
        return GfxArgb(p[3], p[2], p[1], p[0]);
    };
    // DXT1, four-colour mode (red above blue).
    const uint8_t four[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    ASSERT_TRUE(GfxDecodeS3tc(GfxFormat::DXT1, four, 8, 4, 4, &bgra));
    // Each row of the block uses one palette index, from 0 to 3 going down. Index 2 is two thirds
    // red and one third blue, 170 and 85; index 3 is the reverse.
    EXPECT_EQ(at(0, 0), GfxArgb(255, 255, 0, 0));
    EXPECT_EQ(at(3, 1), GfxArgb(255, 0, 0, 255));
    EXPECT_EQ(at(1, 2), GfxArgb(255, 170, 0, 85));
    EXPECT_EQ(at(2, 3), GfxArgb(255, 85, 0, 170));
    // DXT1, three-colour mode (blue not above red): index 3 is transparent black.
    const uint8_t three[8] = {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF};
    ASSERT_TRUE(GfxDecodeS3tc(GfxFormat::DXT1, three, 8, 4, 4, &bgra));
    // The same index rows with the two colours swapped. The order of the colours selects the mode:
    // index 2 is now the plain average, 255 / 2 = 127 for both channels.
    EXPECT_EQ(at(0, 2), GfxArgb(255, 127, 0, 127));
    EXPECT_EQ(at(0, 3), 0u);
    // DXT3: explicit 4-bit alpha, 0x0 and 0xF alternating.
    uint8_t dxt3[16] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    ASSERT_TRUE(GfxDecodeS3tc(GfxFormat::DXT3, dxt3, 16, 4, 4, &bgra));
    // The low four bits of each alpha byte belong to the left texel: 0xF0 gives alpha 0 at x = 0
    // and 15, widened to 255, at x = 1. Both colours are the same red, yet no texel turns
    // transparent through the colour part.
    EXPECT_EQ(at(0, 0), GfxArgb(0, 255, 0, 0));
    EXPECT_EQ(at(1, 0), GfxArgb(255, 255, 0, 0));
    // DXT5: alpha 255 and 0 with index 1 everywhere but texel 0 (index 0), and index 2 = 6/7*255+1/7*0.
    uint8_t dxt5[16] = {255, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    uint64_t bits = 0;
    // Texel i takes three bits starting at bit 3 * i, so sixteen texels fill 48 bits. These go
    // into bytes 2 to 7 of the block, lowest byte first.
    for (int i = 1; i < 16; ++i) bits |= uint64_t(1) << (3 * i);
    bits = (bits & ~uint64_t(7 << 3)) | (uint64_t(2) << 3);  // texel 1 uses index 2
    for (int i = 0; i < 6; ++i) dxt5[2 + i] = uint8_t(bits >> (8 * i));
    ASSERT_TRUE(GfxDecodeS3tc(GfxFormat::DXT5, dxt5, 16, 4, 4, &bgra));
    EXPECT_EQ(Alpha(at(0, 0)), 255);
    // Index 2 gives 6 * 255 / 7 = 218.57, cut down to 218.
    EXPECT_EQ(Alpha(at(1, 0)), 218);
    EXPECT_EQ(Alpha(at(2, 0)), 0);
    // Sizes that are not whole blocks, and short data.
    ASSERT_TRUE(GfxDecodeS3tc(GfxFormat::DXT1, four, 8, 2, 3, &bgra));
    // A 2x3 image still needs one full 8-byte block, but the output holds just its own 6 texels of
    // 4 bytes.
    EXPECT_EQ(bgra.size(), 24u);
    EXPECT_FALSE(GfxDecodeS3tc(GfxFormat::DXT1, four, 7, 4, 4, &bgra));
    EXPECT_FALSE(GfxDecodeS3tc(GfxFormat::A8R8G8B8, four, 8, 1, 2, &bgra));
}

// A JPEG whose Huffman table counts more than 256 codes is refused with a
// reason (it once made a decoder write past its tables), while the same file
// with sound tables decodes.
TEST(GfxImageTest, JpegHuffmanTablesOfMoreThan256CodesAreRefused) {
    const std::filesystem::path corpus = KorvansSourceDir() / "tools/fuzz/corpus/fuzz_texture_files";
    // A file that cannot be opened gives an empty vector and no error, which is why the size is
    // asserted before the contents are used.
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::vector<uint8_t> good = read(corpus / "seed-baseline.jpg");
    ASSERT_GT(good.size(), 100u);
    GfxImage img;
    std::string error;
    ASSERT_TRUE(GfxDecodeImage(good.data(), good.size(), &img, &error)) << error;
    EXPECT_EQ(img.width, 8u);
    EXPECT_EQ(img.height, 6u);

    // The first table's sixteen counts raised to 255 each.
    std::vector<uint8_t> bad = good;
    size_t dht = 0;
    // Starts behind the two-byte start marker and stops at the first FF C4 pair, which opens a
    // Huffman table segment. Zero stands for not found, as no segment can begin there.
    for (size_t i = 2; i + 1 < bad.size() && !dht; ++i)
        if (bad[i] == 0xFF && bad[i + 1] == 0xC4) dht = i;
    ASSERT_NE(dht, 0u);
    // The counts come 5 bytes in: two for the marker, two for the length and one for the table's
    // class and number. Sixteen counts of 255 announce 4080 codes, far above 256.
    for (size_t i = 0; i < 16; ++i) bad[dht + 5 + i] = 0xFF;
    std::vector<uint8_t> found = read(corpus / "finding-jpeg-huffman-overflow.jpg");
    for (std::vector<uint8_t>* file : {&bad, &found}) {
        // The same string is reused, so it is emptied first; otherwise a message from the previous
        // file could satisfy the check.
        error.clear();
        EXPECT_FALSE(GfxDecodeImage(file->data(), file->size(), &img, &error));
        EXPECT_NE(error.find("Huffman table"), std::string::npos) << error;
    }
}

// A PNG decodes; one whose chunk declares more bytes than the file holds,
// or that ends before its end chunk, is refused with its reason (the decoder
// would otherwise grow its buffer to the declared length first).
TEST(GfxImageTest, APngWhoseChunkRunsPastTheFileIsRefused) {
    const std::vector<uint8_t> png = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
        0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0x12, 0x91, 0xfb, 0xaf, 0x61, 0x64, 0xd3, 0x00, 0x00,
        0x08, 0xc2, 0x02, 0x52, 0x06, 0xcb, 0x66, 0xbe, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
        0x60, 0x82};  // 2 x 1 pixels, RGBA
    // The 8-byte signature is followed by the header chunk: 4 bytes of length, 4 of type, 13 of
    // data and 4 of checksum. 8 + 25 is 33.
    constexpr size_t kDataLength = 33;  // the data chunk's length field
    GfxImage img;
    std::string error;
    ASSERT_TRUE(GfxDecodeImage(png.data(), png.size(), &img, &error)) << error;
    EXPECT_EQ(img.width, 2u);
    EXPECT_EQ(img.height, 1u);
    // The decoder swaps the channels: PNG stores R, G, B, A, so the first pixel is red 10, green
    // 20, blue 30 and comes out with blue first. Alpha stays last.
    EXPECT_EQ(img.bgra, (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 128}));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    for (uint32_t length : {0x7FFFFFF0u, 0xFFFFFFFFu, 30u}) {  // 29 bytes follow its type
        std::vector<uint8_t> file = png;
        // PNG stores lengths with the highest byte first. For 30 the chunk would need 34 bytes
        // after its type, counting the checksum, and 33 remain. The two huge lengths test the
        // bounds check itself: adding 0xFFFFFFFF to an offset in 32 bits would wrap round to a
        // small number.
        for (int i = 0; i < 4; ++i) file[kDataLength + i] = uint8_t(length >> (24 - 8 * i));
        cases.push_back({"a data chunk longer than the file", file});
    }
    // The end chunk has no data and takes 12 bytes: length, type and checksum. The cut at 50 in
    // the next case falls inside the data chunk, whose content runs from byte 41 to 57.
    cases.push_back({"no end chunk", std::vector<uint8_t>(png.begin(), png.end() - 12)});
    cases.push_back({"cut inside the data", std::vector<uint8_t>(png.begin(), png.begin() + 50)});
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(GfxDecodeImage(c.file.data(), c.file.size(), &img, &error)) << c.name;
        EXPECT_EQ(error, "image decode failed: a PNG chunk runs past the end of the file") << c.name;
    }
}

TEST(GfxImageTest, DecodesTgaAndMakesMippedTextures) {
    // A 2x2 uncompressed 32-bit TGA, rows stored bottom-up.
    std::vector<uint8_t> tga(18 + 16, 0);
    // Byte 2 selects uncompressed true colour, bytes 12 and 14 are the low bytes of width and
    // height, byte 16 the bits per pixel. The 8 in byte 17 is the number of alpha bits; with its
    // origin bit clear, the rows run from bottom to top.
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 8;
    const uint8_t texels[16] = {0, 0, 255, 255, 0, 255, 0, 255,  // bottom row: red, green
                                255, 0, 0, 255, 255, 255, 255, 128};  // top row: blue, half-transparent white
    std::memcpy(tga.data() + 18, texels, 16);
    GfxImage img;
    std::string error;
    ASSERT_TRUE(GfxDecodeImage(tga.data(), tga.size(), &img, &error)) << error;
    ASSERT_EQ(img.width, 2u);
    // The decoder turns the rows over: output starts with the top row, which comes second in the
    // file. Byte 7 is the alpha of the top-right pixel, and byte 10 the red of the bottom-left
    // one.
    EXPECT_EQ(img.bgra[0], 255);  // top-left blue
    EXPECT_EQ(img.bgra[7], 128);
    EXPECT_EQ(img.bgra[8 + 2], 255);  // bottom-left red
    EXPECT_FALSE(GfxDecodeImage(tga.data(), 10, &img, &error));
    EXPECT_FALSE(error.empty());
    // A header cut by one byte that announces 2768 x 7937 pixels is refused,
    // not decoded from zeros.
    std::vector<uint8_t> cut = tga;
    // Low byte first: 0x0AD0 is 2768 and 0x1F01 is 7937. The vector still holds the whole file; it
    // is the length of 17 passed below, one less than the 18-byte header, that makes it short.
    cut[12] = 0xD0, cut[13] = 0x0A, cut[14] = 0x01, cut[15] = 0x1F;
    error.clear();
    EXPECT_FALSE(GfxDecodeImage(cut.data(), 17, &img, &error));
    EXPECT_EQ(error, "image decode failed: the file is shorter than an image header");

    NullGfxSystem sys;
    GfxPresentParameters pp;
    pp.BackBufferWidth = pp.BackBufferHeight = 8;
    GfxDevice* dev = nullptr;
    ASSERT_EQ(sys.CreateDevice(0, nullptr, 0, &pp, &dev), GfxResult::Ok);
    GfxTexture* tex = nullptr;
    // An image without levels of its own gets a full chain: 2x2 and 1x1, both filled. Textures
    // made this way belong to the caller and are released by hand.
    ASSERT_EQ(GfxCreateTextureFromMemory(*dev, tga.data(), tga.size(), &tex), GfxResult::Ok);
    EXPECT_EQ(tex->GetLevelCount(), 2u);
    EXPECT_EQ(tex->FilledLevelCount(), 2u);
    // The sum 255 * 3 + 128 is 893; adding 2 before dividing by 4 rounds to nearest, which gives
    // 223.
    EXPECT_EQ(tex->LevelData(0, 1)[3], (255 * 3 + 128 + 2) / 4);  // the 1x1 level averages the alpha
    tex->Release();
    // One 4x4 block in a DDS file goes in as it is: the texture keeps the compressed format
    // instead of being unpacked to 32 bits.
    auto dds = MakeDds(4, 4, 1, "DXT1", 8);
    ASSERT_EQ(GfxCreateTextureFromMemory(*dev, dds.data(), dds.size(), &tex), GfxResult::Ok);
    EXPECT_EQ(tex->GetFormat(), GfxFormat::DXT1);
    tex->Release();
    dds.pop_back();
    // Damaged data and a missing file are told apart: the first gives InvalidCall, the second
    // NotAvailable.
    EXPECT_EQ(GfxCreateTextureFromMemory(*dev, dds.data(), dds.size(), &tex), GfxResult::InvalidCall);
    EXPECT_EQ(GfxCreateTextureFromFile(*dev, "/nonexistent/texture.tga", &tex), GfxResult::NotAvailable);
    // The system is a local object and is destroyed at the end of the test, so the device has to
    // be released before that.
    dev->Release();
}

}  // namespace
