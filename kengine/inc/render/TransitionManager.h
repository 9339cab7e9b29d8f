#pragma once
// Screen transitions: full-screen or rectangular effects drawn over the
// scene (loading boards, fades, map titles, letterbox bars, frame blur).
//
// KTransition is the base every transition derives from. The manager relies
// on two flags: only active transitions are ticked, and a transition that is
// inactive with auto-destroy set is finished and pruned by the next render
// of its list. The end callback lets game code continue once a transition
// has finished (load the next map once the screen is black, ...).
//
// CTransitionManager owns every live transition in two ordered lists: the
// normal list, drawn right after the scene, and the top-level list, drawn
// over the windows; a later entry is drawn over an earlier one. It hands out
// the default board transitions by slot (the loading screens several game
// states share) and one default movie transition, and it can put a single
// frame on the screen while a long load blocks the main loop.
//
// The game engine registers the manager on the 10 ms wheel with interval 1,
// so its Tick runs on every step of that wheel. Main thread only.
#include <cstdint>

#include "core/KObject.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class KViewport;
class KBoardTransition;
class KMovieTransition;

// Transition kinds (SpawnTransition, GetTransitionKind).
enum ETransitionKind : int32_t {
    TRANSITION_BOARD = 0,
    TRANSITION_MOVIE = 1,
    TRANSITION_BLUR = 2,
    TRANSITION_BASE = 3,
};

// One vertex of the renderer's four-vertex transition quad (24 bytes):
// position, colour (A8R8G8B8), texture coordinates.
struct STransitionVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(STransitionVertex) == 24, "a transition vertex is 24 bytes");

// The end callback: gets the user value; its answer is not looked at.
using TransitionEndCallBack = int (*)(uintptr_t userValue);

class KTransition : public KObject {
    DECLARE_KRUNTIME_CLASS(KTransition)
public:
    KTransition() = default;
    ~KTransition() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override {}

    // Advances the transition by dt seconds; the base does nothing.
    virtual void Tick(double dt);
    // Draws it; the base draws nothing and answers 0.
    virtual int Render(KViewport* viewport);
    // Writes the four STransitionVertex of the renderer's transition quad;
    // viewport is the KViewport the transition handed to the renderer. The
    // base writes nothing.
    virtual void FillVertexBuffer(void* vertices, void* viewport);
    // ETransitionKind; the base answers 3.
    virtual int GetTransitionKind();

    // Takes the callback and its user value and clears both; calls the
    // callback with the value only when both were set, so it runs at most
    // once per setting.
    void EndCallBack();

    int32_t m_bActive = 0;       // 1 while it runs; only active transitions are ticked
    int32_t m_bAutoDestroy = 1;  // the manager destroys it once it is inactive
    // Game code sets these two directly.
    uintptr_t m_pEndCallBackData = 0;
    TransitionEndCallBack m_pfnEndCallBack = nullptr;
};

class CTransitionManager : public CManagerBase, public KSingleton<CTransitionManager> {
    friend class KSingleton<CTransitionManager>;

public:
    // Deletes the singleton and clears the instance pointer. The transitions
    // are left to the object system, which reclaims them at shutdown.
    void Destroy() override;
    // Ticks every active transition of the normal list, then of the
    // top-level list, in index order (the microseconds are not used).
    void Tick(double dt, int32_t microseconds) override;

    // Creates a transition of the kind and adds it to the top-level list
    // (topLevel non-zero) or the normal list, at the end (atBack non-zero) or
    // at index 0. Null for another kind or when creation fails.
    KTransition* SpawnTransition(int32_t kind, int32_t topLevel, int32_t atBack);
    // Removes it from its list and destroys it (unless destroyed already).
    // 0, or -1 for null or a transition in neither list.
    int DestroyTransition(KTransition* transition);
    // 1 when it is in either list, else 0.
    int IsTransitionExist(KTransition* transition);
    // Moves it to index 0 of the top-level list (toTopLevel non-zero) or of
    // the normal list; one that is not in the source list stays where it is.
    void MoveToTopLevel(KTransition* transition, int32_t toTopLevel);
    // Moves it within its own list to index 0 (drawn first, under the
    // others) or, with toBack non-zero, to the end (drawn over the others).
    void MoveToFront(KTransition* transition, int32_t toBack);

    // Draw and prune the normal list / the top-level list (which then fades
    // default boards 0 and 1 out when asked). 0.
    int Render(KViewport* viewport);
    int TopLevelRender(KViewport* viewport);

    // The default board of a slot (low 8 bits): re-created fresh when
    // recreate is set or when the slot's board has been pruned; a new board
    // sits at the end of the top-level list and shows the common loading
    // picture.
    KBoardTransition* GetDefaultBoardTransition(int32_t recreate, int32_t slot);
    // The default movie transition, re-created when it has been pruned.
    KMovieTransition* GetDefaultMovieTransition();

    // One stand-alone frame of the top-level list during a long load, at
    // most one per second of the engine clock; each such frame advances the
    // top-level transitions by exactly one second. 0.
    int SinglyPresentRender(KViewport* viewport);
    // A reader of a long file offers a load frame (SinglyPresentRender over
    // the active viewport) for each record it reads; nothing while there is
    // no manager or no viewport.
    static void PresentLoadingFrame();

    // Clears the transition-settled flag and hides the window manager's
    // tips; game states call it before every screen change.
    void PreTransition();
    // Sets the transition-settled flag (every board does when destroyed).
    static void SetTransitionSettled();

    KVector<KTransition*> m_vecNormal;
    KVector<KTransition*> m_vecTopLevel;
    KVector<KBoardTransition*> m_vecDefaultBoard;  // by slot; empty slots null
    int32_t m_bFadeOutDefaultBoards = 0;           // the next TopLevelRender fades boards 0 and 1 out
    KMovieTransition* m_pDefaultMovie = nullptr;
    double m_dLastPresentTime = 0.0;               // engine-clock time of the last SinglyPresentRender frame
    double m_dLoadingStartTime = 0.0;              // elapsed seconds when the last loading board started

private:
    CTransitionManager() = default;
    ~CTransitionManager() override = default;
    CTransitionManager(const CTransitionManager&) = delete;
    CTransitionManager& operator=(const CTransitionManager&) = delete;

    int RenderAndPrune(KVector<KTransition*>& list, KViewport* viewport);
    // Forgets a transition that leaves the lists for good, so that a default
    // slot never keeps the address of a destroyed transition (which the
    // object system may later reuse for another one).
    void ForgetTransition(KTransition* transition);
    static int32_t FindIn(const KVector<KTransition*>& list, KTransition* transition);
};

// 1 once every board of the last screen change has gone; the tree control
// draws one of its decorations only while it is set.
extern int32_t g_bTransitionSettled;
