/*
 * Keeps two lists of screen transitions, normal and top-level, and ticks, draws and destroys what
 * they hold. SpawnTransition puts a transition into one list, Tick advances the active ones, and
 * the render calls draw a list in index order and then drop finished auto-destroy entries. The
 * default board and movie pointers are shortcuts into these lists: ForgetTransition clears them
 * when their target is destroyed, and their getters check them against the lists and spawn again
 * when needed. SinglyPresentRender ticks, draws and presents the top-level list by itself.
 */
#include "render/TransitionManager.h"

#include "core/ClassPropertiesRiri.h"
#include "resources/CommonResource.h"
#include "core/FrameTimer.h"
#include "render/KBlurTransition.h"
#include "render/KBoardTransition.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "render/KMovieTransition.h"
#include "render/KRenderInterface.h"
#include "render/ScreenFace.h"
#include "scene/KViewport.h"

namespace {
// Handed to the K_FATAL_ASSERT calls below. The numbers beside it are literals and do not follow
// edits to this file.
constexpr const char16_t* kTransitionManagerSource = u"Src\\TransitionManager";
}  // namespace

// Cleared by PreTransition and set by SetTransitionSettled. It starts as 1, so code that runs
// before the first transition sees a settled state.
int32_t g_bTransitionSettled = 1;

// --- KTransition -------------------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KTransition, KObject, 0)

void KTransition::class_PropertiesSetup() {}

void KTransition::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    K_GUARD_END(u"KTransition::Destroy")
}

void KTransition::Tick(double) {}

int KTransition::Render(KViewport*) { return 0; }

void KTransition::FillVertexBuffer(void*, void*) {}

int KTransition::GetTransitionKind() { return TRANSITION_BASE; }

// Fires the stored callback at most once. Both members are copied and cleared before the call, so
// the callback may install a new one, or end up here again, without the old one running twice.
// Nothing in the object is touched after the call. A callback whose data value is 0 is dropped
// without being called.
void KTransition::EndCallBack() {
    K_GUARD_BEGIN
    const TransitionEndCallBack callBack = m_pfnEndCallBack;
    const uintptr_t value = m_pEndCallBackData;
    m_pfnEndCallBack = nullptr;
    m_pEndCallBackData = 0;
    if (callBack && value) callBack(value);
    K_GUARD_END(u"KTransition::EndCallBack")
}

// --- CTransitionManager ------------------------------------------------------------

void CTransitionManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CTransitionManager::Destroy")
}

// Compares addresses and does not dereference the argument, so a pointer to a transition that is
// already gone can be looked up. A null argument would match a null entry, which is why the
// callers reject null first.
int32_t CTransitionManager::FindIn(const KVector<KTransition*>& list, KTransition* transition) {
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] == transition) return i;
    return -1;
}

void CTransitionManager::Tick(double dt, int32_t) {
    K_GUARD_BEGIN
    // An end callback may spawn or destroy transitions: the count is read
    // afresh on every step.
    for (int32_t i = 0; i < m_vecNormal.Count(); ++i) {
        KTransition* t = m_vecNormal[i];
        if (t && t->m_bActive) t->Tick(dt);
    }
    for (int32_t i = 0; i < m_vecTopLevel.Count(); ++i) {
        KTransition* t = m_vecTopLevel[i];
        if (t && t->m_bActive) t->Tick(dt);
    }
    K_GUARD_END(u"CTransitionManager::Tick")
}

// The new transition belongs to the chosen list, which later destroys it; the caller just borrows
// the pointer. Position decides drawing order: an entry at the back is drawn after, and so over,
// the earlier ones.
KTransition* CTransitionManager::SpawnTransition(int32_t kind, int32_t topLevel, int32_t atBack) {
    K_GUARD_BEGIN
    KRuntimeClass* runtimeClass = nullptr;
    switch (kind) {
    case TRANSITION_BOARD: runtimeClass = KRUNTIME_CLASS(KBoardTransition); break;
    case TRANSITION_MOVIE: runtimeClass = KRUNTIME_CLASS(KMovieTransition); break;
    case TRANSITION_BLUR: runtimeClass = KRUNTIME_CLASS(KBlurTransition); break;
    // An unlisted kind leaves before either list is touched.
    default: return nullptr;
    }
    KTransition* transition = static_cast<KTransition*>(KObject::CreateObject(runtimeClass));
    if (!transition) return nullptr;
    KVector<KTransition*>& list = topLevel ? m_vecTopLevel : m_vecNormal;
    if (atBack)
        list.PushBack(transition);
    else
        *list.PushFront() = transition;
    return transition;
    K_GUARD_END(u"CTransitionManager::SpawnTransition")
}

// Must run whenever a transition leaves the manager for good. Board entries are nulled rather than
// erased, because a board's index is its slot number.
void CTransitionManager::ForgetTransition(KTransition* transition) {
    for (int32_t i = 0; i < m_vecDefaultBoard.Count(); ++i)
        if (static_cast<KTransition*>(m_vecDefaultBoard[i]) == transition) m_vecDefaultBoard[i] = nullptr;
    if (static_cast<KTransition*>(m_pDefaultMovie) == transition) m_pDefaultMovie = nullptr;
}

// Returns -1 for null or for a pointer in neither list, and does not dereference it in that case.
// The entry leaves its list before Destroy runs, so code reached from Destroy no longer finds it
// through the manager.
int CTransitionManager::DestroyTransition(KTransition* transition) {
    K_GUARD_BEGIN
    if (!transition) return -1;
    int32_t index = FindIn(m_vecNormal, transition);
    if (index >= 0) {
        m_vecNormal.EraseAt(index);
    } else {
        index = FindIn(m_vecTopLevel, transition);
        if (index < 0) return -1;
        m_vecTopLevel.EraseAt(index);
    }
    ForgetTransition(transition);
    if (!transition->IsDestroyed()) transition->Destroy();
    return 0;
    K_GUARD_END(u"CTransitionManager::DestroyTransition")
}

int CTransitionManager::IsTransitionExist(KTransition* transition) {
    if (!transition) return 0;
    return (FindIn(m_vecNormal, transition) >= 0 || FindIn(m_vecTopLevel, transition) >= 0) ? 1 : 0;
}

// A transition that is not in the source list, including one already at the wanted level, stays
// where it is. A moved one goes to index 0 and is therefore drawn first in its new list.
void CTransitionManager::MoveToTopLevel(KTransition* transition, int32_t toTopLevel) {
    K_GUARD_BEGIN
    if (!transition) return;
    KVector<KTransition*>& from = toTopLevel ? m_vecNormal : m_vecTopLevel;
    KVector<KTransition*>& to = toTopLevel ? m_vecTopLevel : m_vecNormal;
    const int32_t index = FindIn(from, transition);
    if (index < 0) return;
    from.EraseAt(index);
    *to.PushFront() = transition;
    K_GUARD_END(u"CTransitionManager::MoveToTopLevel")
}

// Reorders within whichever list holds the transition. With A, B, C, moving B gives B, A, C when
// toBack is 0 and A, C, B otherwise; the last one is drawn last.
void CTransitionManager::MoveToFront(KTransition* transition, int32_t toBack) {
    K_GUARD_BEGIN
    if (!transition) return;
    KVector<KTransition*>* list = &m_vecNormal;
    int32_t index = FindIn(m_vecNormal, transition);
    if (index < 0) {
        list = &m_vecTopLevel;
        index = FindIn(m_vecTopLevel, transition);
        if (index < 0) return;
    }
    list->EraseAt(index);
    if (toBack)
        list->PushBack(transition);
    else
        *list->PushFront() = transition;
    K_GUARD_END(u"CTransitionManager::MoveToFront")
}

int CTransitionManager::RenderAndPrune(KVector<KTransition*>& list, KViewport* viewport) {
    // The count is fixed up front so that transitions appended while drawing wait for the next
    // pass; the second bound covers a list that shrinks meanwhile.
    const int32_t count = list.Count();
    for (int32_t i = 0; i < count && i < list.Count(); ++i) {
        KTransition* t = list[i];
        if (t) t->Render(viewport);
    }
    // Walks backwards so that erasing index i does not shift entries still to be visited. Drawing
    // comes first, so a transition that has just finished gets one more Render call before it is
    // removed.
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        KTransition* t = list[i];
        if (!t) {
            list.EraseAt(i);
            continue;
        }
        if (t->m_bActive || !t->m_bAutoDestroy) continue;
        list.EraseAt(i);
        ForgetTransition(t);
        if (!t->IsDestroyed()) t->Destroy();
    }
    return 0;
}

int CTransitionManager::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    return RenderAndPrune(m_vecNormal, viewport);
    K_GUARD_END(u"CTransitionManager::Render")
}

int CTransitionManager::TopLevelRender(KViewport* viewport) {
    K_GUARD_BEGIN
    RenderAndPrune(m_vecTopLevel, viewport);
    // A one-shot request: the first two default boards, spawned here if absent, start fading out
    // after this pass has drawn, and the flag is cleared so the fade is not restarted on the next
    // call.
    if (m_bFadeOutDefaultBoards) {
        GetDefaultBoardTransition(0, 0)->ShowOut(2.0f, KBoardTransition::BOARD_EFFECT_FADE, 1);
        GetDefaultBoardTransition(0, 1)->ShowOut(2.0f, KBoardTransition::BOARD_EFFECT_FADE, 1);
        m_bFadeOutDefaultBoards = 0;
    }
    return 0;
    K_GUARD_END(u"CTransitionManager::TopLevelRender")
}

KBoardTransition* CTransitionManager::GetDefaultBoardTransition(int32_t recreate, int32_t slot) {
    K_GUARD_BEGIN
    const int32_t index = slot & 0xFF;
    if (index >= m_vecDefaultBoard.Count()) {
        const int32_t oldCount = m_vecDefaultBoard.Count();
        m_vecDefaultBoard.Resize(index + 1);
        // Resize is not relied on to null the new entries. Asking for slot 3 with one board
        // present resizes to 4 and nulls 1 to 3, keeping board 0.
        for (int32_t i = oldCount; i < m_vecDefaultBoard.Count(); ++i) m_vecDefaultBoard[i] = nullptr;
        if (index >= m_vecDefaultBoard.Count())
            K_FATAL_ASSERT(kTransitionManagerSource, 383,
                           u"CTransitionManager::GetDefaultBoardTransition resize default board vector failed!");
    }
    if (recreate && m_vecDefaultBoard[index]) {
        DestroyTransition(m_vecDefaultBoard[index]);
        m_vecDefaultBoard[index] = nullptr;
    }
    // The stored pointer is trusted only if a list still holds it. This also covers the null left
    // by the recreate step above.
    if (!IsTransitionExist(m_vecDefaultBoard[index])) {
        m_vecDefaultBoard[index] = nullptr;
        KBoardTransition* board = static_cast<KBoardTransition*>(SpawnTransition(TRANSITION_BOARD, 1, 1));
        m_vecDefaultBoard[index] = board;
        if (board) {
            KBasicString pictureName;
            // Without a transition material the board is given an empty picture name.
            if (CCommonResource::s_pTransitionMaterial) pictureName = CCommonResource::s_pTransitionMaterial->GetFullName();
            board->SetMaterial(0, 0, pictureName);
        }
    }
    KBoardTransition* board = m_vecDefaultBoard[index];
    if (!board) K_FATAL_ASSERT(kTransitionManagerSource, 400, u"CTransitionManager::GetDefaultBoardTransition error!");
    return board;
    K_GUARD_END(u"CTransitionManager::GetDefaultBoardTransition")
}

// Works like the default board getter, but with a single pointer, no recreate option and no
// material to set.
KMovieTransition* CTransitionManager::GetDefaultMovieTransition() {
    K_GUARD_BEGIN
    if (!IsTransitionExist(m_pDefaultMovie))
        m_pDefaultMovie = static_cast<KMovieTransition*>(SpawnTransition(TRANSITION_MOVIE, 1, 1));
    if (!m_pDefaultMovie) K_FATAL_ASSERT(kTransitionManagerSource, 416, u"CTransitionManager::GetDefaultMovieTransition error!");
    return m_pDefaultMovie;
    K_GUARD_END(u"CTransitionManager::GetDefaultMovieTransition")
}

int CTransitionManager::SinglyPresentRender(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || m_vecTopLevel.IsEmpty() || !viewport) return 0;
    const double now = GetElapsedSeconds();
    // Draws at most about once a second, however often it is called. With the last frame at 10.0,
    // a call at 10.9 does nothing and one at 11.5 draws.
    if (!(now - m_dLastPresentTime > 1.0)) return 0;
    for (int32_t i = 0; i < m_vecTopLevel.Count(); ++i) {
        KTransition* t = m_vecTopLevel[i];
        // The step is a fixed 1.0 even if more time has passed, so a long stall does not make a
        // transition jump ahead.
        if (t && t->m_bActive) t->Tick(1.0);
    }
    KWindowRecord* window = viewport->GetWindowRecord();
    const KColor black(0, 0, 0, 0);
    // Clear and drawing must lie between Lock and UnLock, and Present comes after UnLock.
    g_KRenderInterface->Lock(window);
    g_KRenderInterface->Clear(window, 0, 1, 0, &black, 1.0f);
    TopLevelRender(viewport);
    g_KRenderInterface->UnLock();
    g_KRenderInterface->Present(window);
    m_dLastPresentTime = now;
    return 0;
    K_GUARD_END(u"CTransitionManager::SinglyPresentRender")
}

// Exists is asked first so that Instance is not reached when there is no manager.
void CTransitionManager::PresentLoadingFrame() {
    if (Exists() && g_pActiveViewport) Instance()->SinglyPresentRender(g_pActiveViewport);
}

void CTransitionManager::PreTransition() {
    K_GUARD_BEGIN
    g_bTransitionSettled = 0;
    ScreenHideTip();
    K_GUARD_END(u"CTransitionManager::PreTransition")
}

void CTransitionManager::SetTransitionSettled() { g_bTransitionSettled = 1; }
