#include "script/KOrvanMovieDlg.h"

#include "core/KException.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMovieDlg, KDialogBase, 0)

void KOrvanMovieDlg::SetBlack(int32_t on) {
    K_GUARD_BEGIN
    if (on) {
        if (!m_pBlackBoard) {
            if (!CTransitionManager::Exists()) return;
            m_pBlackBoard = static_cast<KBoardTransition*>(
                CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 1, 1));
            if (!m_pBlackBoard) return;
            m_pBlackBoard->SetMaterial(0, 0, KBasicString(u"SYS.007"));
        }
        m_pBlackBoard->ShowIn(0.1f, 1, 0);
        return;
    }
    if (!m_pBlackBoard) return;
    m_pBlackBoard->ShowOut(1.2f, 2, 1);
    m_pBlackBoard = nullptr;
    K_GUARD_END(u"KOrvanMovieDlg::SetBlack")
}
