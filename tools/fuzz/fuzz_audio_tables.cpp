// The music program table and the system sound table are outside input:
// any bytes must load (or be refused with a line) without an out-of-bounds
// access, and every slot and list the load leaves must be inside its table.
//
// Input: one control byte (bit 0: which table), then the file.
#include "FileFuzzSupport.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "core/LogManager.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using GameTreeWriter::Utf16TextFromUtf8;
    const char* none8 = "\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n";
    FileFuzz::PlantSeeds(
        *argc, *argv,
        {FileFuzz::Prefixed(0, Utf16TextFromUtf8(std::string("# c\n1\tn\tDEFAULT,a,b") + none8 +
                                                 "2\tn\ttown,x\tR1,y,z\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tR8,w\n")),
         FileFuzz::Prefixed(0, Utf16TextFromUtf8("5\tn\tNONE\n")),
         FileFuzz::Prefixed(1, Utf16TextFromUtf8("# s\n1\ta\tUI.OPEN\n54\tb\tSYS.CLICK.X\textra\n")),
         FileFuzz::Prefixed(1, Utf16TextFromUtf8("3\ta\tA.B\n185\tb\tC.D\n"))});
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("audiotables");
    FileFuzz::WriteFile(root / "Game" / "t.KDat", data + 1, size - 1);
    if (data[0] & 1) {
        CSystemSoundManager* sounds = CSystemSoundManager::Instance();
        sounds->LoadTable(KBasicString(u"t.KDat"));
        if (sounds->m_vecpSound.size() != size_t(CSystemSoundManager::kSlotCount)) __builtin_trap();
        KBasicString name;
        for (int32_t slot = -1; slot <= CSystemSoundManager::kSlotCount; ++slot) sounds->GetSystemSoundData(slot, name);
        sounds->Destroy();
    } else {
        KAudioManager* audio = KAudioManager::Instance();
        audio->SetupMusicProgram(KBasicString(u"t.KDat"));
        for (auto it = audio->m_MusicProgram.Begin(); !it.IsEnd(); ++it)
            for (const KVector<KBasicString>& list : it->value->m_vecTrack)
                if (list.Count() > 7) __builtin_trap();
        KBasicString track;
        audio->GetPlayMusicName(KBasicString(u"TOWN"), track);
        audio->Destroy();
    }
    return 0;
}
