#pragma once
// A null graphics system and device for suites that drive rendering code
// without a display: every state is kept and every call recorded
// (GfxNullDevice.h).
#include <cstdint>

#include "GfxDevice.h"
#include "GfxNullDevice.h"

struct GfxNullDeviceHolder {
    explicit GfxNullDeviceHolder(uint32_t width = 1024, uint32_t height = 768) {
        system = static_cast<Platform::NullGfxSystem*>(Platform::GfxSystem::Create(Platform::GfxBackend::Null));
        if (system) system->SetRecording(true);  // its tests read the calls, draws and pixels
        Platform::GfxPresentParameters pp;
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        Platform::GfxDevice* d = nullptr;
        if (system && Platform::GfxSucceeded(system->CreateDevice(0, nullptr, 0, &pp, &d)))
            device = static_cast<Platform::NullGfxDevice*>(d);
    }
    ~GfxNullDeviceHolder() {
        if (device) device->Release();
        if (system) system->Release();
    }
    GfxNullDeviceHolder(const GfxNullDeviceHolder&) = delete;
    GfxNullDeviceHolder& operator=(const GfxNullDeviceHolder&) = delete;

    Platform::NullGfxSystem* system = nullptr;
    Platform::NullGfxDevice* device = nullptr;
};
