// Script files (the script list and the scene scripts of every map) are
// outside input: any bytes must load or be refused line by line with a log
// line, never read or write out of bounds, and every command that was read
// must write its line back.
//
// Input: the file.
#include <cstdlib>
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "script/OrvansScriptManager.h"
#include "script/ScriptManager.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using GameTreeWriter::Utf16Text;
    std::u16string every = u"BEGIN_SCRIPT A\n";
    for (const char16_t* line :
         {u"Timer 1", u"Board 0 1 1 0 0 SYS.A 1 4 3 1 0.1 0.2 0.3 0.4 0.5 0.6 7 1 2 3", u"Board 1 0 3 2 1 2 3",
          u"Audio 0 0 T1 1 2 0 1", u"Audio 1 2", u"MotionAudio 1", u"AudioVolumn 1 0.5", u"MoveTo 2 0 5 0",
          u"TurnTo 0 1 2 3 4 5", u"TurnTo 1 2 0", u"Zoom 0 0 0.8 1", u"PlayMotion 5 True 0.2", u"HideAllPlayer 1",
          u"CameraShader 0 True", u"PauseInput 1", u"PauseLoginMouse 1", u"MoveToForLogin 2 10 0 0",
          u"SetBoundingBoxForLogin 3 0 Bip01", u"RestartScript", u"JumpToScript 1 0 6 18 B 2 1",
          u"CameraBlend 1 0 -10 5 0 0 0 1", u"Camera 0 0 0 -100 50 0 0 0", u"Camera 1 P", u"WaitEvent 100",
          u"Return 1", u"TempScene 0 S", u"MovieMode 2 E 0 1", u"MovieSpeak 1 1 3.0 a  b", u"MovieSpeak 0 1 N",
          u"MovieTxt 0.1 0.05 0.3 2.0 0.5 24 4 0 0.3 0 \\R0\\x", u"Speak 12 apples", u"MovieWait",
          u"MovieFunction 3 0.3 300 0 0 255 10", u"GuideTip 1 12 305 0 W", u"JumpByGuideTip 1 12 E"})
        every += std::u16string(line) + u"\n";
    every += u"END_SCRIPT\n";
    FileFuzz::PlantSeeds(*argc, *argv,
                         {Utf16Text(every), Utf16Text(u"Timer 1\nBEGIN_SCRIPT\nEND_SCRIPT\nBEGIN_SCRIPT B C\r\n"
                                                      u"Timer  1 \nEND_SCRIPT\nTimer 2\n" +
                                                      std::u16string(600, u'x'))});
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    FileFuzz::ScratchRoot("scriptfile");
    // The scratch tree goes with the process (the corpus replay runs in
    // every test run).
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(FileFuzz::ScratchRoot("scriptfile"), ec);
    });
    KObject::SystemStaticInit();
    CScriptManager::Instance()->Init();
    KOrvansScriptManager::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = FileFuzz::ScratchRoot("scriptfile");
    FileFuzz::WriteFile(root / "Game" / "f.Scp", data, size);
    CScriptManager* scripts = CScriptManager::Instance();
    try {
        const int errors = scripts->LoadScript(KBasicString(u"f.Scp"));
        if (errors < 0) __builtin_trap();  // the file is there
        for (const auto& [name, list] : scripts->m_mapScript) {
            if (!list) __builtin_trap();
            for (KScriptCmd* cmd : *list) {
                if (!cmd || cmd->IsDestroyed()) __builtin_trap();
                const KBasicString line = cmd->ToScript(0);
                if (!line.IsEmpty() && line.View().substr(0, cmd->GetName().Length()) != cmd->GetName().View())
                    __builtin_trap();
            }
        }
    } catch (const char16_t*) {
        __builtin_trap();  // no line of a script file is fatal
    }
    scripts->ClearScriptList(1);
    KObject::RoutineWork(11.0);
    return 0;
}
