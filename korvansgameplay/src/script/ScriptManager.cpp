/*
 * Turns script text files into named lists of commands and plays one of them at a time. The
 * prototypes registered by Init come first: LoadScript clones one for each command line, so a
 * keyword without a prototype is skipped and LoadScript has to run after Init. UseScript then
 * finds a list by name, puts it in a controller and may note a pawn that waits for the end. Tick
 * drives that controller and, once it stops playing, sends the pawn its event and drops the
 * controller.
 */
#include "script/ScriptManager.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/FileIO.h"
#include "pawn/KPawnBase.h"
#include "script/ScriptBoard.h"
#include "script/ScriptController.h"
#include "script/ScriptEngineCmds.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CScriptManager);

namespace {

// A script line holds at most 511 characters.
constexpr int kScriptLineUnits = 512;

void LogScriptLine(const KBasicString& path, int32_t line, const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CScriptManager::LoadScript %s line %d: %s\n", path,
                                        line, text);
}

// The tables own their keys as std::u16string, so an entry does not depend on the caller's string
// staying alive.
std::u16string ScriptKey(const KBasicString& text) { return std::u16string(text.View()); }

}  // namespace

CScriptManager::~CScriptManager() = default;

// Registers one prototype for each command type, filed under the keyword its GetName gives. A new
// command type has to be added here, or LoadScript passes over its lines without an error.
int CScriptManager::Init() {
    K_GUARD_BEGIN
    InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptTimer))));
    InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptBoard))));
    InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptAudio))));
    InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptMotionAudio))));
    InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptAudioVolumn))));
    // Slot 0 is what GetShaderNameByType hands out for type 0.
    m_strShaderName[0] = u"shan2";
    return 0;
    K_GUARD_END(u"CScriptManager::Init")
}

// The controller goes before the lists that fed it, and a waiting pawn is dropped without an
// event. Both clears get 0, so they empty the tables without calling Destroy on commands or
// prototypes. DeleteSelf has to stay last, because no member may be touched after it.
void CScriptManager::Destroy() {
    K_GUARD_BEGIN
    if (m_pController && !m_pController->IsDestroyed()) m_pController->Destroy();
    m_pController = nullptr;
    m_pWaitPawn = nullptr;
    ClearScriptList(0);
    ClearScriptCmd(0);
    DeleteSelf();
    K_GUARD_END(u"CScriptManager::Destroy")
}

void CScriptManager::Tick(double elapsedSeconds, int32_t) {
    K_GUARD_BEGIN
    // A controller ended by someone else is forgotten before the registry
    // frees it.
    if (m_pController && m_pController->IsDestroyed()) m_pController = nullptr;
    // A controller that is not playing when the tick starts is kept as it is. The end steps below
    // need it to be playing here and stopped after its own Tick.
    if (!m_pController || !m_pController->IsPlaying()) return;
    m_pController->Tick(elapsedSeconds, nullptr);
    // A command of the script may have replaced or ended it meanwhile.
    if (m_pController && m_pController->IsDestroyed()) m_pController = nullptr;
    if (!m_pController || m_pController->IsPlaying()) return;
    if (KPawnBase* pawn = m_pWaitPawn) {
        // Cleared before the call, so one wait brings one event even if the handler comes back
        // into the manager.
        m_pWaitPawn = nullptr;
        if (!pawn->IsDestroyed()) pawn->OnEvent(eScriptEvent_ManagerScriptEnd);
    }
    if (m_pController && !m_pController->IsDestroyed()) m_pController->Destroy();
    m_pController = nullptr;
    K_GUARD_END(u"CScriptManager::Tick")
}

// Gives -1 when the file cannot be opened, which leaves m_LastLoad unchanged, and otherwise the
// number of errors, so a positive result still means that the good scripts were loaded. A script
// is filed under its name only at END_SCRIPT; until then the local list owns its commands.
int CScriptManager::LoadScript(const KBasicString& path) {
    K_GUARD_BEGIN
    CU16TableReader file(kScriptLineUnits);
    if (file.Open(path.c_str()) != 0) return -1;

    SLoadReport report;
    KBasicString tokens[kScriptMaxTokens];
    int32_t filled = 0;  // tokens that may hold text: the last line's count
    KBasicString name;
    KScriptCmdList* list = nullptr;  // the current script's
    bool listFiled = false;          // the table owns the current list
    bool discard = false;            // a nameless BEGIN_SCRIPT: its lines are dropped
    // A list the table did not take is freed when the next script starts or
    // the file ends: its commands never run.
    auto dropUnfiled = [&]() {
        // The listFiled test prevents a list that the table owns from being freed here, which
        // would leave a dangling pointer in m_mapScript.
        if (list && !listFiled) FreeList(list);
        list = nullptr;
        listFiled = false;
    };

    for (;;) {
        const int rc = file.ReadLine(false);
        if (rc == 1) break;
        if (rc < 0) {
            // Over-long (logged by the reader with the file and line): the
            // line is skipped and the file goes on.
            ++report.nErrors;
            if (file.SkipRestOfLine() != 0) break;
            continue;
        }
        // The split sets the line's tokens; those a longer line before it
        // left behind it are emptied, so every token past the count is
        // empty (the commands read only const tokens).
        const int32_t count = file.Split(tokens, kScriptMaxTokens, u' ');
        // For example, after a line of five tokens a line of three empties tokens 3 and 4, so a
        // command cannot pick up arguments from the line before.
        for (int32_t i = count > 0 ? count : 0; i < filled; ++i) tokens[i].Empty();
        filled = count > 0 ? count : 0;
        if (count <= 0) continue;
        const int32_t line = file.LineNumber();

        if (tokens[0] == u"BEGIN_SCRIPT") {
            // Also covers a script without END_SCRIPT: the next BEGIN_SCRIPT frees its commands
            // and it never reaches the table.
            dropUnfiled();
            if (count < 2 || tokens[1].IsEmpty()) {
                LogScriptLine(path, line, u"CScriptManager::LoadScript() error! BEGIN_SCRIPT lost script name");
                ++report.nErrors;
                name.Empty();
                discard = true;
                continue;
            }
            discard = false;
            list = new KScriptCmdList;
            name = tokens[1];
            continue;
        }
        if (tokens[0] == u"END_SCRIPT") {
            // The nameless script was counted as an error at its BEGIN_SCRIPT, so its END_SCRIPT
            // only ends the skipping and adds no second error.
            if (discard) {
                discard = false;
                continue;
            }
            if (!list || name.IsEmpty()) {
                LogScriptLine(path, line, u"CScriptManager::LoadScript() error!");
                ++report.nErrors;
                continue;
            }
            if (listFiled) continue;  // a second END_SCRIPT of the same script
            // The first script of a name wins, also across files. A duplicate is logged as a
            // notice and not as an error; its list stays unfiled, and dropUnfiled frees it later.
            if (m_mapScript.emplace(ScriptKey(name), list).second) {
                listFiled = true;
                ++report.nScripts;
                report.nCommands += list->Count();
            } else {
                CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                                    u"CScriptManager::LoadScript %s line %d: %s is already loaded\n",
                                                    path, line, name);
            }
            continue;
        }
        if (discard) continue;
        if (!list || name.IsEmpty()) {
            LogScriptLine(path, line, u"CScriptManager::LoadScript() error!");
            ++report.nErrors;
            continue;
        }
        // Unknown keywords (comments among them) are passed over silently.
        KScriptCmd* prototype = FindScriptCmd(tokens[0]);
        if (!prototype) continue;
        // The prototype is shared by all scripts, so the line is parsed into a clone and the
        // prototype keeps its initial state.
        KScriptCmd* cmd = prototype->Clone();
        if (!cmd) continue;
        // A command that rejects its arguments is destroyed and left out, while the rest of the
        // script still loads. Its error name has to be read before Destroy.
        if (cmd->FromScript(count, tokens) != 0) {
            KBasicString text = cmd->GetFromScriptErrorName();
            text += u"::FromScript() error!";
            LogScriptLine(path, line, text.c_str());
            ++report.nErrors;
            cmd->Destroy();
            continue;
        }
        list->PushBack(cmd);
        // The list stays current after END_SCRIPT, so a command found before the next BEGIN_SCRIPT
        // still joins it. END_SCRIPT has already added the list's count, so such late commands are
        // counted singly.
        if (listFiled) ++report.nCommands;
    }
    dropUnfiled();
    file.Close();

    m_LastLoad = report;
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kLogCategory,
                                        u"CScriptManager::LoadScript %s: %d scripts, %d commands, %d errors\n", path,
                                        report.nScripts, report.nCommands, report.nErrors);
    return report.nErrors;
    K_GUARD_END(u"CScriptManager::LoadScript")
}

// Ends the commands as well as the list, so it suits only lists that nobody else uses. Null is
// accepted, and commands that are already destroyed are skipped.
void CScriptManager::FreeList(KScriptCmdList* list) {
    K_GUARD_BEGIN
    if (!list) return;
    for (int32_t i = 0; i < list->Count(); ++i) {
        KScriptCmd* cmd = (*list)[i];
        if (cmd && !cmd->IsDestroyed()) cmd->Destroy();
    }
    delete list;
    K_GUARD_END(u"CScriptManager::FreeList")
}

// A nonzero argument destroys the commands too, while 0 deletes just the list objects. Either way
// the string ids taken by TakeScriptStringID are given back, so ids handed out earlier must not be
// used afterwards.
void CScriptManager::ClearScriptList(int32_t destroy) {
    K_GUARD_BEGIN
    for (auto& [key, list] : m_mapScript) {
        if (destroy)
            FreeList(list);
        else
            delete list;
    }
    m_mapScript.clear();
    // Exists is asked first so that Instance is not called when the string manager is already
    // gone, as may happen during shutdown.
    if (!m_mapScriptStringID.empty() && CStringInfoManager::Exists()) {
        CStringInfoManager* strings = CStringInfoManager::Instance();
        for (const auto& [text, id] : m_mapScriptStringID) strings->ClearScriptStringbyID(id);
    }
    m_mapScriptStringID.clear();
    K_GUARD_END(u"CScriptManager::ClearScriptList")
}

void CScriptManager::ClearScriptCmd(int32_t destroy) {
    K_GUARD_BEGIN
    if (destroy)
        for (auto& [key, cmd] : m_mapScriptCmd)
            if (cmd && !cmd->IsDestroyed()) cmd->Destroy();
    m_mapScriptCmd.clear();
    K_GUARD_END(u"CScriptManager::ClearScriptCmd")
}

// Takes over the prototype. If the keyword is already known, the registered one stays and the new
// one is destroyed, so the same object must not be passed twice: the second call would destroy the
// one in the table. Null is ignored.
void CScriptManager::InserScriptCmd(KScriptCmd* prototype) {
    K_GUARD_BEGIN
    if (!prototype) return;
    if (!m_mapScriptCmd.emplace(ScriptKey(prototype->GetName()), prototype).second && !prototype->IsDestroyed())
        prototype->Destroy();
    K_GUARD_END(u"CScriptManager::InserScriptCmd")
}

// Null means an unknown name or a failed creation. The manager does not record the controller
// here, so the caller has to keep it and destroy it, as UseScript does.
KScriptController* CScriptManager::CreateScriptController(const KBasicString& name) {
    K_GUARD_BEGIN
    const KScriptCmdList* list = FindScript(name);
    if (!list) return nullptr;
    auto* controller = static_cast<KScriptController*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptController)));
    if (controller) controller->SetScriptList(*list);
    return controller;
    K_GUARD_END(u"CScriptManager::CreateScriptController")
}

// The running script ends in every case, even when the new name turns out to be unknown. The
// result is 1 when a new controller is held and 0 otherwise, so an empty name serves to stop the
// current script.
int CScriptManager::UseScript(const KBasicString& name, KPawnBase* pawn) {
    K_GUARD_BEGIN
    if (m_pController && !m_pController->IsDestroyed()) m_pController->Destroy();
    m_pController = nullptr;
    if (name.IsEmpty()) return 0;
    m_pController = CreateScriptController(name);
    if (!m_pController) return 0;
    // Without a pawn, an earlier waiting pawn stays noted and hears the end of the new script
    // instead.
    if (!pawn) return 1;
    // One pawn waits at a time: an earlier one hears its end now (its
    // manager script was replaced above), so it does not wait for ever.
    if (KPawnBase* earlier = m_pWaitPawn; earlier && earlier != pawn) {
        m_pWaitPawn = nullptr;
        if (!earlier->IsDestroyed()) earlier->OnEvent(eScriptEvent_ManagerScriptEnd);
    }
    m_pWaitPawn = pawn;
    return 1;
    K_GUARD_END(u"CScriptManager::UseScript")
}

KBasicString CScriptManager::GetShaderNameByType(int32_t type) const {
    K_GUARD_BEGIN
    if (type == 0) return m_strShaderName[0];
    return g_pKEngine ? g_pKEngine->m_strShaderName : KBasicString();
    K_GUARD_END(u"CScriptManager::GetShaderNameByType")
}

// m_pWaitPawn is a plain pointer that Tick and UseScript follow, so a pawn has to be forgotten
// here before its memory is freed. A pawn that is not the waiting one changes nothing.
void CScriptManager::ForgetWaitPawn(KPawnBase* pawn) {
    if (pawn && m_pWaitPawn == pawn) m_pWaitPawn = nullptr;
}

// Equal texts share one id: if the first call gets 7, a later call with the same text finds 7 in
// the map and takes no new id. A result of 0 means no id was free; that is not remembered, so a
// later call tries again.
int32_t CScriptManager::TakeScriptStringID(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string key = ScriptKey(text);
    if (auto found = m_mapScriptStringID.find(key); found != m_mapScriptStringID.end()) return found->second;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    const int32_t id = strings->GetFreeScriptStringID();
    if (id <= 0) return 0;
    strings->SetScriptStringbyID(id, text.c_str());
    m_mapScriptStringID.emplace(key, id);
    return id;
    K_GUARD_END(u"CScriptManager::TakeScriptStringID")
}

// The list still belongs to the table, and the pointer is good only until ClearScriptList.
const KScriptCmdList* CScriptManager::FindScript(const KBasicString& name) const {
    K_GUARD_BEGIN
    auto found = m_mapScript.find(name.View());
    return found == m_mapScript.end() ? nullptr : found->second;
    K_GUARD_END(u"CScriptManager::FindScript")
}

// Hands out the shared prototype, which callers should clone and not fill in.
KScriptCmd* CScriptManager::FindScriptCmd(const KBasicString& keyword) const {
    K_GUARD_BEGIN
    auto found = m_mapScriptCmd.find(keyword.View());
    return found == m_mapScriptCmd.end() ? nullptr : found->second;
    K_GUARD_END(u"CScriptManager::FindScriptCmd")
}
