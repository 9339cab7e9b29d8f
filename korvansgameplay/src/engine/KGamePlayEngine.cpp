#include "engine/KGamePlayEngine.h"

#include <string>

#include "core/FrameTimer.h"
#include "bridge/GameClientBridge.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "options/KGraphicManager.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "files/KSystemConfig.h"
#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "script/ScriptManager.h"
#include "engine/SysFunctionManager.h"
#include "render/TransitionManager.h"
#include "TransportSettings.h"

namespace {

bool LookUpSystemConfig(const char16_t* section, const char16_t* key, std::u16string& value) {
    KBasicString found;
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(section), KBasicString(key), found) != KCONFIG_FOUND)
        return false;
    value.assign(found.View());
    return true;
}

}  // namespace

int KGamePlayEngine::InitEngine(Platform::Window* mainWindow) {
    K_GUARD_BEGIN
    if (KEngine::InitEngine(mainWindow) != 0) return -1;
    // Item links in the toolkit's edits read the main player's forger and
    // lowered-level records through these lookups.
    KPlayerBase::InstallItemLinkLookups();
    // The transport's shared values come from the system configuration, which
    // is loaded now, and must be in place before the bridge connects. An
    // offline start needs none, so their absence is logged, not fatal.
    if (LoadTransportSettings(&LookUpSystemConfig) != 0)
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, kLogCategory,
            u"KGamePlayEngine::InitEngine no transport settings in [NETWORK] of the system configuration: "
            u"server connections will fail\n");
    // The feature switches: every gated server message and the board
    // transition's line breaking read them, so they load before anything
    // that ticks. A switches file that is missing or breaks a rule stops
    // the start.
    if (CManagerManagerer::Instance()->AddAndInitManager(CSysFunctionManager::Instance(), 0, MANAGER_TICK_NONE, 0) !=
        0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CSysFunctionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        // Not registered, so the shutdown would not free it.
        CSysFunctionManager::Instance()->Destroy();
        return -1;
    }
    CLogManager::Instance()->LogMessage(
        LOG_NOTICE, kLogCategory, u"KGamePlayEngine::InitEngine feature switches loaded from %s (%d keys of [OPTION])\n",
        CSysFunctionManager::Instance()->m_FunctionToken.m_strFileName.c_str(),
        CSysFunctionManager::Instance()->GetCountBySectionName(KBasicString(u"OPTION")));
    if (CManagerManagerer::Instance()->AddAndInitManager(CTransitionManager::Instance(), 1, MANAGER_TICK_10MS, 1) !=
        0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CTransitionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // The system sounds: a data manager that is never ticked.
    if (CManagerManagerer::Instance()->AddAndInitManager(CSystemSoundManager::Instance(), 0, MANAGER_TICK_NONE, 0) !=
        0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CSystemSoundManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitEngine")
}

int KGamePlayEngine::InitRenderInterface(KRenderInterface* renderer) {
    K_GUARD_BEGIN
    if (!renderer) K_FATAL_ASSERT(u"src\\KGamePlayEngine", 0, u"Init Render Interface Error!!");
    g_KRenderInterface = renderer;
    if (g_KRenderInterface->InitD3D() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"g_KRenderInterface->InitD3D() error!!\n");
        return -1;
    }
    if (KGraphicManager::Instance()->CheckSupportInfo() != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KGraphicManager::Instance()->CheckSupportInfo()!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitRenderInterface")
}

int KGamePlayEngine::InitInputInterface(KInputInterface* input, uintptr_t instance, uintptr_t window) {
    K_GUARD_BEGIN
    if (!input) K_FATAL_ASSERT(u"src\\KGamePlayEngine", 0, u"Init Input Interface Error!!");
    input->Init(instance, reinterpret_cast<Platform::Window*>(window), 0, 1, 1);
    g_pKInputInterface = input;
    if (input->InitDevice() == -1) K_FATAL_ASSERT(u"src\\KGamePlayEngine", 0, u"Init Input Interface Error!!");
    CInputManager* manager = CInputManager::Instance();
    manager->ResetReceiver();
    input->SetReceiver(&manager->m_KeyboardReceiver, &manager->m_MouseReceiver);
    manager->SetInputMapper(new KOrvansInputMapper());
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitInputInterface")
}

int KGamePlayEngine::InitSoundInterface(KSoundInterface* sound, uintptr_t window) {
    K_GUARD_BEGIN
    g_pKSoundInterface = sound;
    KAudioManager* audio = KAudioManager::Instance();
    audio->ReleaseAll();
    if (audio->Init(window) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KAudioManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KGamePlayEngine::InitSoundInterface")
}

int KGamePlayEngine::TickAll(double frameSeconds) {
    K_GUARD_BEGIN
    // Input first: the keyboard poll and the input manager's frame, so the
    // frame's levels, timers and audio see this frame's input.
    if (g_pKInputInterface) {
        g_pKInputInterface->UpdateDevices();
        CInputManager::Instance()->Process(frameSeconds);
    }
    if (m_pBridge) m_pBridge->Process();
    return KEngine::TickAll(frameSeconds);
    K_GUARD_END(u"KGamePlayEngine::TickAll")
}

void KGamePlayEngine::Process() {
    K_GUARD_BEGIN
    CFrameTimer::Instance()->Update();
    K_GUARD_END(u"KGamePlayEngine::Process")
}

void* KGamePlayEngine::GetMember() { return m_pBridge; }

CManagerBase* KGamePlayEngine::GetScriptManager() { return CScriptManager::Instance(); }
int KGamePlayEngine::UseScript(const KBasicString& scriptName, KActor* pawn) {
    return CScriptManager::Instance()->UseScript(scriptName, pawn);
}
