#pragma once
// CScriptManager: the registry of scripts. A script is a named list of
// command objects read from UTF-16 script files (LoadScript); the manager
// keeps every loaded script by name and one prototype command per keyword,
// builds the controllers that run a script for an owner, and runs one script
// of its own, the manager script, which scene paths, the movie window and
// pawns start by name (UseScript). docs/scripts.md has the file syntax.
//
// Registered by the engine's start-up (flag 1, the 100 ms wheel, interval
// 5: ticked every half second); the engine reaches it only through
// KEngine::GetScriptManager and KEngine::UseScript.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "script/ScriptCmd.h"

class KPawnBase;
class KScriptController;

class CScriptManager : public CManagerBase, public KSingleton<CScriptManager> {
    friend class KSingleton<CScriptManager>;

public:
    // What one LoadScript read (also logged at NOTICE).
    struct SLoadReport {
        int32_t nScripts = 0;   // scripts filed
        int32_t nCommands = 0;  // commands read into filed scripts
        int32_t nErrors = 0;    // lines refused (each logged with file and line)
    };

    // The engine's five command prototypes (Timer, Board, Audio,
    // MotionAudio, AudioVolumn) and the camera shader name "shan2". 0.
    int Init() override;
    // Empties both tables without destroying their commands (the object
    // registry ends every remaining object at shutdown) and ends the
    // manager script.
    void Destroy() override;
    // Runs the manager script; when it ends, the waiting pawn hears event
    // 100 and the controller is destroyed.
    void Tick(double elapsedSeconds, int32_t elapsedMicroseconds) override;

    // Reads one script file into the script table (added to what is
    // there): -1 when it cannot be opened (nothing changes), else the number
    // of refused lines (0 for a clean file). A refused line is logged with
    // the file and its line number and skipped; the rest loads.
    int LoadScript(const KBasicString& path);
    // Removes every script; with the flag its commands are destroyed first.
    // The script-string ids the loaded texts took are freed.
    void ClearScriptList(int32_t destroy);
    // Removes every prototype; with the flag they are destroyed first.
    void ClearScriptCmd(int32_t destroy);
    // Files a prototype under its GetName; a keyword already filed keeps its
    // first prototype and the new one is destroyed.
    void InserScriptCmd(KScriptCmd* prototype);
    // A new controller with clones of the named script, or null when none
    // is loaded. The caller owns it and ends it with Destroy.
    KScriptController* CreateScriptController(const KBasicString& name);
    // Ends the running manager script, then starts the named one (none for
    // an empty name): 1 when started, else 0. With a pawn, the pawn hears
    // event 100 when the script ends; a pawn still waiting for an earlier
    // manager script hears it at once, so no script waits for ever.
    int UseScript(const KBasicString& name, KPawnBase* pawn);
    // Type 0: "shan2"; other types: the engine's shader name.
    KBasicString GetShaderNameByType(int32_t type) const;

    // The pawn waits no more (its Destroy): it hears no event.
    void ForgetWaitPawn(KPawnBase* pawn);
    // The script-string id of a text read while loading (one per distinct
    // text until ClearScriptList); 0 when no id is free.
    int32_t TakeScriptStringID(const KBasicString& text);

    // The command list of a loaded script, or null.
    const KScriptCmdList* FindScript(const KBasicString& name) const;
    // The prototype of a keyword, or null.
    KScriptCmd* FindScriptCmd(const KBasicString& keyword) const;
    int32_t GetScriptCount() const { return int32_t(m_mapScript.size()); }
    int32_t GetScriptCmdCount() const { return int32_t(m_mapScriptCmd.size()); }
    const SLoadReport& GetLastLoadReport() const { return m_LastLoad; }

    KScriptController* m_pController = nullptr;  // the manager script's; owned
    // Names and keywords are looked up by a view of the text (every word of
    // every script line while loading), without a string made for each.
    struct SNameHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, KScriptCmdList*, SNameHash, std::equal_to<>> m_mapScript;  // owned lists and commands
    std::unordered_map<std::u16string, KScriptCmd*, SNameHash, std::equal_to<>> m_mapScriptCmd;   // owned prototypes
    KBasicString m_strShaderName[1];
    KPawnBase* m_pWaitPawn = nullptr;  // not owned; cleared when it is destroyed
    std::unordered_map<std::u16string, int32_t> m_mapScriptStringID;  // texts loading stored
    SLoadReport m_LastLoad;

private:
    CScriptManager() = default;
    ~CScriptManager() override;
    // Destroys the commands of a list (those still alive) and deletes it.
    static void FreeList(KScriptCmdList* list);
};
