#include "engine/KOrvanSystemDlg.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "engine/SysFunctionManager.h"
#include "ui/KWindowManager.h"
#include "ui/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSystemDlg, KDialogBase, 0)

namespace {
constexpr int32_t kSystemDlgLogCategory = 13;
constexpr uint32_t kServerDisconnectText = 11036;
}  // namespace

int KOrvanSystemDlg::MessageBox_ServerDisconnect() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return 0;
    KWindowManager* windows = KWindowManager::Instance();
    auto* menu = static_cast<KOrvanSystemDlg*>(windows->GetDialog(kKind));
    if (!menu || !menu->IsKindOf(KRUNTIME_CLASS(KOrvanSystemDlg)) || menu->m_bServerDisconnectShown) return 0;
    menu->m_bServerDisconnectShown = 1;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kServerDisconnectText, text);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kSystemDlgLogCategory, u"%s\n", text.c_str());
    windows->MessageBox(&text, 2, menu, &KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect, 6, 6, 1, 1, 0, 1, nullptr, 0,
                        0.0f, 0, 1, 1);
    return 1;
    K_GUARD_END(u"KOrvanSystemDlg::MessageBox_ServerDisconnect")
}

void KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (answer != 2) return;
    KGamePlayEngine* engine = GetGamePlayEngine();
    if (!engine) return;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOLOGOUT)) {
        engine->ChangeState(GameState_Shutdown::Instance());
        return;
    }
    if (engine->GetState() == GameState_Playing::Instance()) {
        GameState_Playing::Instance()->m_dDisconnectWait = 0.0;
        GameState_Playing::Instance()->m_bLogoutAfterDisconnect = 1;
    }
    K_GUARD_END(u"KOrvanSystemDlg::OnMsgCallBack_ServerDisconnect")
}
