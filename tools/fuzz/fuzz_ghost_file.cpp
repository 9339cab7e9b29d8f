// Ghost files (a map's ".GSD") are outside input: any bytes must place the
// ghosts they can, or be refused with a line, never read or write out of
// bounds; every registered ghost ticks and writes its block back, and
// removing the ghosts empties the registry.
//
// Input: the file.
#include <cstdlib>
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "scene/KLevel.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using GameTreeWriter::Utf16Text;
    FileFuzz::PlantSeeds(
        *argc, *argv,
        {Utf16Text(u"2\nKGhostNPC 40 40 0 0 0 0 1 Guard\n"
                   u"50001 M N C 120.000000 1.000000 1\n2\n6 0 D\n20 0 N\n"
                   u"KGroupGhostNPC -40 40 0 0 0 0 1 Band\n50002 M  C 80.000000 0.000000 1\n0\n2\n"
                   u"12.000000 -8.000000 0.000000 0 0 0 50003\n-12 -8 0 0 0 0 50003\n"),
         Utf16Text(u"3\nKGhostNPC 0 0 0 0 0 0 0 A\n1 M\n3\n6 0 D\nKWhatever 1 2 3\n" + std::u16string(600, u'x') +
                   u"\nKGroupGhostNPC 0 0 0 0 0 0 0 G\n50002    0 -1 0\nx\n")});
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    FileFuzz::ScratchRoot("ghostfile");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(FileFuzz::ScratchRoot("ghostfile"), ec);
    });
    KObject::SystemStaticInit();
    CScriptManager::Instance()->Init();
    KOrvansScriptManager::Init();
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->m_vecNPCData.Resize(60000);
    for (int32_t i = 0; i < 60000; ++i) npcs->m_vecNPCData[i] = nullptr;
    for (int32_t id : {1, 50001, 50002, 50003, 59999}) npcs->m_vecNPCData[id] = new SNPCData;
    g_pActiveLevel = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = FileFuzz::ScratchRoot("ghostfile");
    FileFuzz::WriteFile(root / "Game" / "f.GSD", data, size);
    KGhostManager* ghosts = KGhostManager::Instance();
    try {
        const int made = ghosts->LoadGhostData(KBasicString(u"f.GSD"));
        if (made < -1) __builtin_trap();
        for (int32_t i = 0; i < ghosts->m_vecGhost.Count(); ++i) {
            KGhostNPC* ghost = ghosts->m_vecGhost[i];
            if (!ghost || ghost->IsDestroyed()) __builtin_trap();
            ghost->Tick(0.1);
            // Its timers over the whole day, across midnight too.
            ghost->CheckAndRunTimerScript(0.0f, 24.0f);
            ghost->CheckAndRunTimerScript(23.5f, 0.5f);
            KBasicString block;
            ghost->SaveActorProperties2(block);
            if (block.IsEmpty()) __builtin_trap();
        }
        ghosts->RemoveAllGhost();
        if (!ghosts->m_vecGhost.IsEmpty() || !ghosts->m_mapGhostByUid.empty()) __builtin_trap();
    } catch (const char16_t*) {
        __builtin_trap();  // no line of a ghost file is fatal
    }
    // Ghosts of unknown NPCs stay inert in the level, unregistered: they go
    // with the level's other actors.
    g_pActiveLevel->DestroyAllKActor();
    KObject::RoutineWork(11.0);
    return 0;
}
