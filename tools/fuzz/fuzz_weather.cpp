// The weather record of a map file is outside input: any bytes must be read
// or refused (-1 and a log line, leaving the default day), never fatal, and
// the tables built afterwards must always end. A record that loads is saved
// and read back, which must give the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "files/Archive.h"
#include "scene/KWeatherController.h"

namespace {

void WeatherFuzzLoadBlock(CKArchive& archive, const uint8_t* data, size_t size) {
    archive.AttachLoadedCopy(u"FUZZ.WEATHER", data, size);
}

std::vector<uint8_t> WeatherFuzzSave(KWeatherController& w) {
    return CKArchive::SaveToBytes([&](CKArchive* a) { w.SaveWeatherData(a); });
}

KWeatherController* WeatherFuzzNew() {
    return static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    std::vector<GameTreeWriter::Bytes> seeds;
    KWeatherController* w = WeatherFuzzNew();
    w->SetupTimeSlotDefaultProperty();
    seeds.push_back(WeatherFuzzSave(*w));
    const GameTreeWriter::Bytes& day = seeds.back();
    seeds.push_back(GameTreeWriter::Bytes(day.begin(), day.begin() + std::min<size_t>(day.size(), 700)));
    w->Destroy();
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        KWeatherController* w = WeatherFuzzNew();
        int result = -1;
        {
            CKArchive archive;
            WeatherFuzzLoadBlock(archive, data, size);
            result = w->LoadWeatherData(&archive);
        }
        if (result != 0 && result != -1) __builtin_trap();
        w->BuildWeatherBlendingTable();
        w->PreWeatherEffectBlendingTable();
        if (w->ValidateTimeSlots() != 1) __builtin_trap();
        w->m_bSimulateTimeFlow = 1;
        for (int i = 0; i < 48; ++i) w->Tick(1800.0 / double(w->m_nTimeScale ? w->m_nTimeScale : 1));
        if (result == 0) {
            const std::vector<uint8_t> saved = WeatherFuzzSave(*w);
            KWeatherController* again = WeatherFuzzNew();
            CKArchive archive;
            WeatherFuzzLoadBlock(archive, saved.data(), saved.size());
            if (again->LoadWeatherData(&archive) != 0) __builtin_trap();
            if (WeatherFuzzSave(*again) != saved) __builtin_trap();
            again->Destroy();
        }
        w->Destroy();
    } catch (const char16_t*) {
        __builtin_trap();  // damaged data must be refused, not fatal
    }
    KObject::RoutineWork(11.0);
    return 0;
}
