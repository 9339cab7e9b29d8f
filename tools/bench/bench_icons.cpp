// A frame of 120 icon slots (KAcceleratePicture) whose cool-downs run
// against 120 plain KSimplePicture draws, in one run, on the renderer over
// the null graphics device.
//
// Each slot is a skill of the (shown) mob-control bar at half of a
// 4-second cool-down: it draws its icon and then the icon's "A" form at the alpha
// reference of the sweep, and ticks its cool-down state every frame. The
// plain pictures draw the same icon once. Every named picture is the same
// 32 x 32 texture (the sprite's fallback).
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "GfxDevice.h"
#include "PlatformWindow.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "render/KD3DInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"
#include "resources/CommonResource.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kIconBenchW = 640, kIconBenchH = 480, kIconBenchCount = 120;

int32_t IconBenchTimer(int32_t key, SAccelCountDown& out) {
    out = SAccelCountDown{key, 4.0f, 2.0f, 1};
    return KAcceleratePicture::kTimerRunning;
}

struct IconBenchWorld : BenchNullScreen {
    IconBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_icons", kIconBenchW, kIconBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        auto* t = static_cast<KTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture)));
        t->m_nWidth = t->m_nHeight = 32;
        t->m_nDataSize = 32 * 32 * 4;
        t->m_pMipmap = new uint8_t[size_t(t->m_nDataSize)];
        for (int32_t i = 0; i < t->m_nDataSize; i += 4) {
            t->m_pMipmap[i] = 20;
            t->m_pMipmap[i + 1] = 140;
            t->m_pMipmap[i + 2] = 240;
            t->m_pMipmap[i + 3] = uint8_t(i / 4 % 256);  // an alpha gradient
        }
        t->m_nBlendingType = 1;
        t->AddRef();
        picture = CreateMaterialProperity();
        picture->SetFullPkgName(u"SYS.005");
        picture->m_pResource = t;
        CCommonResource::s_pSpriteMaterial = picture;
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        // The mob-control bar's slots cool only while the bar is there and
        // shown: an empty one of its kind stands in for it.
        SLayoutRecord layout;
        layout.abyGroupSize[4] = 16;
        windows->SetDlgSize(1, &layout);
        if (!windows->CreateKDialog(u"KOrvanMobControlDlg", 0, 0, 8, 8, 2, 0, 0)) return;

        KAcceleratePicture::s_pfnMobControlTimer = &IconBenchTimer;
        for (int32_t i = 0; i < kIconBenchCount; ++i) {
            auto* slot = static_cast<KAcceleratePicture*>(KObject::CreateObject(u"KAcceleratePicture"));
            auto* plain = static_cast<KSimplePicture*>(KObject::CreateObject(u"KSimplePicture"));
            if (!slot || !plain) return;
            for (KWindowBase* w : {static_cast<KWindowBase*>(slot), static_cast<KWindowBase*>(plain)}) {
                w->m_nWidth = w->m_nHeight = 32;
                w->SetRelativePos(i % 16 * 36, i / 16 * 36);
            }
            slot->ClearData();
            slot->m_nDialogKind = 1039;
            slot->SetInitData(24, 40, 0, 1, KBasicString(u"ICONS.SKILL"));
            slot->m_nCoolDownId = 3;
            slot->TickWindow(nullptr, 0.0);
            plain->SetPic(KBasicString(u"ICONS.SKILL"));
            slots.push_back(slot);
            plains.push_back(plain);
        }
        ready = slots.front()->m_byCoolDownState == KAcceleratePicture::eCD_Cooling;
    }
    ~IconBenchWorld() {
        for (KWindowBase* w : slots) w->Destroy();
        for (KWindowBase* w : plains) w->Destroy();
        KAcceleratePicture::s_pfnMobControlTimer = nullptr;
        KWindowManager::Destroy();
        CCommonResource::s_pSpriteMaterial = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Frame(bool icons) {
        const KColor background(255, 30, 40, 60);
        BeginFrame(background);
        if (icons) {
            for (KAcceleratePicture* slot : slots) {
                slot->TickWindow(nullptr, 0.0);
                slot->RenderWindow({0, 0}, 0);
            }
        } else {
            for (KSimplePicture* plain : plains) plain->RenderWindow({0, 0}, 0);
        }
        EndFrame();
    }

    KViewport viewport;
    KMaterialProperity* picture = nullptr;
    std::vector<KAcceleratePicture*> slots;
    std::vector<KSimplePicture*> plains;
    bool ready = false;
};

void BM_IconFrame(benchmark::State& state, bool icons) {
    auto world = std::make_unique<IconBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the slots did not start cooling");
        return;
    }
    for (auto _ : state) world->Frame(icons);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK_CAPTURE(BM_IconFrame, CoolingSlots, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IconFrame, PlainPictures, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_IconFrame/CoolingSlots", "BM_IconFrame/PlainPictures", 0.25}});
}
