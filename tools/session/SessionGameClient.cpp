/*
 * Answers the session driver's questions about the running game through the engine's global
 * objects and the viewport given to the constructor. Projection, picking and the view text use
 * g_pActiveViewport when one is set, else m_pViewport, while the window handle and the pixels come
 * from m_pViewport. The DrawWithout methods share one sequence: check that a frame can be drawn,
 * set a hidden flag, render and read, put the flag back, render and read again. That order leaves
 * the complete picture as the last one drawn. WindowAtPoint and DrawWithout both count through
 * DumpedWindow, so an index from one fits the other.
 */
#include "SessionGameClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PlatformText.h"
#include "chat/ChatManager.h"
#include "core/KBasicString.h"
#include "engine/GameStates.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "render/KRenderInterface.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowBase.h"
#include "particles/KEmitterActor.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"

Platform::Window* CSessionGameClient::Window() {
    return m_pViewport ? m_pViewport->GetWindowRecord()->hWnd : nullptr;
}

std::string CSessionGameClient::WindowTree() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->DumpWindowTree() : std::string();
}

// *sx and *sy are written on success alone, so test the result before using them. With
// useGroundHeight the z passed in is dropped and the main player's height takes its place: the
// answer is then for a point level with the player.
bool CSessionGameClient::WorldToScreen(float x, float y, float z, bool useGroundHeight, int32_t* sx, int32_t* sy) {
    KViewport* camera = g_pActiveViewport ? g_pActiveViewport : m_pViewport;
    if (!camera) return false;
    if (useGroundHeight) z = KPlayerFace::MainPlayer().GetPos().z;
    float out[4] = {};
    camera->WorldToScreen(camera, KVector3{x, y, z}, out);
    // Tested before out[0] and out[1] are used: in a perspective projection a fourth component of
    // 0 or less belongs to a point at or behind the camera, whose x and y could still look like a
    // valid pixel.
    if (out[3] <= 0.0f) return false;
    // The cast cuts toward zero, so -0.4 becomes pixel 0 and passes while -1.0 is refused. At a
    // width of 800, 799.9 gives 799 and passes, 800.0 does not.
    const int32_t px = int32_t(out[0]), py = int32_t(out[1]);
    if (px < 0 || py < 0 || px >= camera->GetWidth() || py >= camera->GetHeight()) return false;
    *sx = px;
    *sy = py;
    return true;
}

bool CSessionGameClient::ScreenShot(const std::string& fileName) {
    if (!g_KRenderInterface || !m_pViewport) return false;
    // The name arrives as UTF-8 and is converted to UTF-16 before it is handed to the engine's
    // string type.
    const KBasicString name(Platform::Utf8ToUtf16(fileName).c_str());
    return g_KRenderInterface->ScreenShot(m_pViewport->GetWindowRecord(), name) != 0;
}

// Without a renderer or viewport *out keeps its old content; past that test it is cleared first,
// so an earlier frame cannot be taken for this one.
bool CSessionGameClient::ReadFrame(SSessionImage* out) {
    if (!g_KRenderInterface || !m_pViewport) return false;
    *out = SSessionImage{};
    // A renderer's success is not enough: the pixel count must equal width times height, because
    // SSessionImage::At indexes by nWidth without a bounds check.
    return g_KRenderInterface->ReadFrame(m_pViewport->GetWindowRecord(), &out->vecArgb, &out->nWidth, &out->nHeight) != 0 &&
           !out->Empty() && out->vecArgb.size() == size_t(out->nWidth) * size_t(out->nHeight);
}

// No resource manager counts as settled. *why is written when the answer is false and left alone
// otherwise.
bool CSessionGameClient::Settled(std::string* why) {
    if (!CResourceManager::Exists()) return true;
    CResourceManager* resources = CResourceManager::Instance();
    // Requests and results are added up, and the busy loaders are tested beside them: 0 waiting
    // with 1 loader busy is still unsettled.
    const size_t waiting = resources->GetPendingRequestCount() + resources->GetPendingResultCount();
    const int busy = resources->GetBusyLoaderCount();
    if (waiting == 0 && busy == 0) return true;
    *why = std::to_string(waiting) + " resources waiting, " + std::to_string(busy) + " loaders busy";
    return false;
}

// 'without' is drawn and read before 'with'. Both pictures are usable only when the result is
// true; a failed read can leave one filled and the other not.
bool CSessionGameClient::DrawWithout(int32_t dumpIndex, SSessionImage* with, SSessionImage* without) {
    if (!g_KRenderInterface || !g_pKEngine || !m_pViewport || !KWindowManager::Exists()) return false;
    // A frame the engine is to skip, or a lost device, draws nothing now.
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return false;
    // An index past the end of the dump gives null and stops here. So does a window that is
    // already hidden, since leaving it out would change nothing.
    KWindowBase* window = KWindowManager::Instance()->DumpedWindow(dumpIndex);
    if (!window || window->IsHidden()) return false;
    // A window inside a dialog is also drawn into its top-level dialog's
    // cache: the cache is drawn afresh for each of the two drawings (and so
    // once more on the next frame). The window's own notice does not reach
    // that dialog from a page that keeps its notices (the character list
    // panel): the top-level dialog is told as well.
    KWindowBase* top = window;
    while (top->m_pParent) top = top->m_pParent;
    // Needed after each change of the flag. Without the first call the cached dialog would still
    // show the window; without the second the complete picture would still lack it.
    auto dirty = [window, top] {
        window->OnDirtyNotify();
        if (top != window) top->OnDirtyNotify();
    };
    const int32_t hidden = window->m_bHidden;
    window->m_bHidden = 1;
    dirty();
    g_pKEngine->RenderAll();
    // The result is kept instead of returned at once, so that a failed read still puts the flag
    // back and draws the complete frame.
    const bool left = ReadFrame(without);
    window->m_bHidden = hidden;
    dirty();
    g_pKEngine->RenderAll();
    return left && ReadFrame(with);
}

// Follows the sequence of DrawWithout for the main player's actor, with no dirty notice in
// between. Without a main player it gives false and draws nothing.
bool CSessionGameClient::DrawWithoutPlayer(SSessionImage* with, SSessionImage* without) {
    KActor* player = KPlayerFace::MainPlayer().AsActor();
    if (!player || !g_KRenderInterface || !g_pKEngine || !m_pViewport) return false;
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return false;
    // The hidden flag alone, for the one drawing: no SetHide (it would
    // tell the player's attachments and emitters).
    const int32_t hidden = player->m_bHide;
    player->m_bHide = 1;
    g_pKEngine->RenderAll();
    const bool left = ReadFrame(without);
    // The saved value goes back, not 0, so a player the game had hidden stays hidden.
    player->m_bHide = hidden;
    g_pKEngine->RenderAll();
    return left && ReadFrame(with);
}

// Hides one tutorial effect and gives in *rect the square of the screen in which to look for it.
// Each failure leaves its reason in *why.
bool CSessionGameClient::DrawWithoutTutorialEffect(int32_t index, SSessionRect* rect, SSessionImage* with,
                                                   SSessionImage* without, std::string* why) {
    // The comma expression stores the reason and then yields false, so each refusal is a single
    // return.
    if (!g_KRenderInterface || !g_pKEngine || !m_pViewport) return (*why = "nothing is drawn"), false;
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return (*why = "nothing is drawn"), false;
    if (!CTutorialManager::Exists()) return (*why = "the tutorial does not run"), false;
    CTutorialManager* manager = CTutorialManager::Instance();
    KEmitterActor* effect = manager->GetTutorialEffect(index);
    float x = 0.0f, y = 0.0f;
    // The order matters: IsObjectFiled gets the bare pointer before IsDestroyed is called on the
    // object, and GetTutorialEffectPoint fills x and y last. A point of (300.7, 200.2) then gives
    // the square at (276, 176), 48 wide and high.
    if (!effect || !KObject::IsObjectFiled(effect) || effect->IsDestroyed() ||
        !manager->GetTutorialEffectPoint(index, x, y)) {
        *why = "the tutorial shows no effect " + std::to_string(index) + " (of " +
               std::to_string(manager->GetTutorialEffectCount()) + ")";
        return false;
    }
    // The pointer's sparks gather round its point.
    constexpr int32_t kHalf = 24;
    *rect = SSessionRect{int32_t(x) - kHalf, int32_t(y) - kHalf, 2 * kHalf, 2 * kHalf};
    // The hidden flag alone, for the one drawing.
    const int32_t hidden = effect->m_bHide;
    effect->m_bHide = 1;
    g_pKEngine->RenderAll();
    const bool left = ReadFrame(without);
    effect->m_bHide = hidden;
    g_pKEngine->RenderAll();
    if (!left || !ReadFrame(with)) return (*why = "the frame could not be read"), false;
    return true;
}

// Accepts the names "click-marker", "target-mark" and "enemy-mark". The mark must be shown and its
// centre on the screen; otherwise *why says what was missing and nothing is drawn.
bool CSessionGameClient::DrawWithoutSceneMark(const std::string& name, SSessionRect* rect, SSessionImage* with,
                                              SSessionImage* without, std::string* why) {
    if (!g_KRenderInterface || !g_pKEngine || !m_pViewport) return (*why = "nothing is drawn"), false;
    if (g_pKEngine->m_bSkipNextRender || g_KRenderInterface->IsDeviceLost()) return (*why = "nothing is drawn"), false;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return (*why = "there is no main player"), false;
    KEmitterActor* mark = nullptr;
    if (name == "click-marker") {
        KMainPlayerController* controller = player.GetMainController();
        mark = controller ? controller->m_pClickMark : nullptr;
    } else if (name == "target-mark") {
        mark = player.GetTargetMark();
    } else if (name == "enemy-mark") {
        mark = player.GetEnemyMark();
    } else {
        return (*why = "no scene mark is called " + name), false;
    }
    // Two hidden flags are tested, m_bHide and m_bHidden, as either one set counts as not shown.
    // The one changed further down is m_bHidden, whereas the player and tutorial methods change
    // m_bHide.
    if (!mark || !KObject::IsObjectFiled(mark) || mark->IsDestroyed() || mark->m_bHide || mark->m_bHidden)
        return (*why = "the main player shows no " + name), false;
    int32_t x = 0, y = 0;
    if (!WorldToScreen(mark->m_Pos.x, mark->m_Pos.y, mark->m_Pos.z, false, &x, &y))
        return (*why = "the " + name + " lies off the screen"), false;
    // The mark's sparks gather round its ground point, within its box (the
    // package's emitter size, times the mark's scale): the square round the
    // point holds the box's corners as the camera sees them, 48 x 48 at least.
    const float rx = 0.5f * mark->m_vEmitterSize.x * std::fabs(mark->m_vScaleSize.x);
    const float ry = 0.5f * mark->m_vEmitterSize.y * std::fabs(mark->m_vScaleSize.y);
    // Starts at the minimum and grows to the farthest corner along either axis. With the centre at
    // x 400 and corners at x 360 and 445, half becomes 45 and the square is 90 wide from x 355,
    // provided no vertical distance is larger.
    int32_t half = 24;
    for (const float dx : {-rx, rx})
        for (const float dy : {-ry, ry}) {
            int32_t cx = 0, cy = 0;
            // A corner off the screen is skipped, so it does not widen the square; with all four
            // skipped, half stays 24.
            if (!WorldToScreen(mark->m_Pos.x + dx, mark->m_Pos.y + dy, mark->m_Pos.z, false, &cx, &cy)) continue;
            half = std::max(half, std::max(std::abs(cx - x), std::abs(cy - y)));
        }
    *rect = SSessionRect{x - half, y - half, 2 * half, 2 * half};
    // Its own hidden flag, for the one drawing.
    const uint8_t hidden = mark->m_bHidden;
    mark->m_bHidden = 1;
    g_pKEngine->RenderAll();
    const bool left = ReadFrame(without);
    mark->m_bHidden = hidden;
    g_pKEngine->RenderAll();
    if (!left || !ReadFrame(with)) return (*why = "the frame could not be read"), false;
    return true;
}

// Describes the camera, and the main player when there is one, for a person to read. Without a
// camera the text is empty even if a player exists.
std::string CSessionGameClient::ViewText() {
    KViewport* camera = g_pActiveViewport ? g_pActiveViewport : m_pViewport;
    if (!camera) return {};
    char text[256];
    std::snprintf(text, sizeof text, "camera at (%.1f, %.1f, %.1f) looking at (%.1f, %.1f, %.1f), mode %d",
                  double(camera->m_Pos.x), double(camera->m_Pos.y), double(camera->m_Pos.z),
                  double(camera->m_vLookAt.x), double(camera->m_vLookAt.y), double(camera->m_vLookAt.z),
                  int(camera->m_nCameraMode));
    std::string out = text;
    if (const KPlayerFace player = KPlayerFace::MainPlayer()) {
        const KVector3 at = player.GetPos();
        // The buffer can be used again because its first text was already copied into 'out'.
        std::snprintf(text, sizeof text, "; the player at (%.1f, %.1f, %.1f)", double(at.x), double(at.y), double(at.z));
        out += text;
    }
    return out;
}

// True when both the named player and the main player are among the chat manager's range
// recipients. On false, *why tells who was absent, or gives the positions and octree state of
// both.
bool CSessionGameClient::PlayerInSayRange(const std::string& name, std::string* why) {
    const KPawnBase* self = KPlayerFace::MainPlayer().AsPawn();
    if (!self || !self->m_pLevel) {
        *why = "no main player in a level";
        return false;
    }
    const KPawnBase* other = nullptr;
    for (KActor* actor : self->m_pLevel->GetActorList()) {
        // The kind test is what makes the static_cast to KPawnBase below valid. The main player is
        // skipped, so its own name finds nobody.
        if (!actor || actor == self || actor->GetActorKind() != KPawnBase::kPlayerActorKind) continue;
        // The loop goes on after a match: if two actors bear the name, the later one in the list
        // is taken.
        if (Platform::Utf16ToUtf8(KPlayerFace::Of(actor).GetName().c_str()) == name) other = static_cast<const KPawnBase*>(actor);
    }
    if (!other) {
        *why = "no player " + name + " in the main player's level";
        return false;
    }
    const std::vector<uint64_t> heard = CChatManager::RangeRecipients();
    const auto holds = [&](uint64_t id) { return std::find(heard.begin(), heard.end(), id) != heard.end(); };
    if (holds(other->GetObjectID()) && holds(self->GetObjectID())) return true;
    // Measured for the message alone and without height: offsets of 3 and 4 read as 5.0 units. The
    // answer itself rests on the recipient list, not on this distance.
    const float dx = other->m_Pos.x - self->m_Pos.x, dy = other->m_Pos.y - self->m_Pos.y;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s at (%.1f, %.1f), %.1f units from the main player at (%.1f, %.1f); %s filed, the main player %s; "
                  "%zu say recipients",
                  name.c_str(), double(other->m_Pos.x), double(other->m_Pos.y), double(std::sqrt(dx * dx + dy * dy)),
                  double(self->m_Pos.x), double(self->m_Pos.y), other->m_bInOctree ? "is" : "is not",
                  self->m_bInOctree ? "is" : "is not", heard.size());
    *why = text;
    return false;
}

// Maps the engine's current state object to a fixed word by comparing pointers. The text is empty
// when the engine is absent or of another type, has no state, or is in a state not listed here.
std::string CSessionGameClient::GameStateName() {
    auto* engine = dynamic_cast<KGamePlayEngine*>(g_pKEngine);
    const GameStateBase* state = engine ? engine->GetState() : nullptr;
    if (!state) return {};
    // Exists() first: Instance() would make a state that was never entered.
    if (GameState_Start::Exists() && state == GameState_Start::Instance()) return "start";
    if (GameState_Login::Exists() && state == GameState_Login::Instance()) return "login";
    if (GameState_SpawnMainPlayer::Exists() && state == GameState_SpawnMainPlayer::Instance()) return "spawn";
    if (GameState_Playing::Exists() && state == GameState_Playing::Instance()) return "playing";
    if (GameState_Logout::Exists() && state == GameState_Logout::Instance()) return "logout";
    if (GameState_Tutorial::Exists() && state == GameState_Tutorial::Instance()) return "tutorial";
    if (GameState_Shutdown::Exists() && state == GameState_Shutdown::Instance()) return "shutdown";
    return {};
}

// Gives the dump index of the window under a screen point, or -1 when there is none.
int32_t CSessionGameClient::WindowAtPoint(int32_t x, int32_t y) {
    if (!KWindowManager::Exists()) return -1;
    KWindowManager* windows = KWindowManager::Instance();
    KWindowManager::LayerManager* layout = windows->GetCurrentLayout();
    if (!layout) return -1;
    // As a click is routed (KWindowManager::GetTargetWindow, without a
    // capture): the dialog the layout's hit test finds, and its deepest
    // shown child under the point.
    const KPoint point{x, y};
    const uint16_t kind = layout->TestHitWindow(point);
    if (kind == KWindowManager::kNoKind) return -1;
    KWindowBase* dialog = windows->GetDialog(kind);
    if (!dialog) return -1;
    KWindowBase* child = windows->GetTargetClientWindow(dialog, point);
    KWindowBase* target = child ? child : dialog;
    // Walks the dump until the pointer matches. The null after the last window ends the loop, so a
    // target that is not in the dump gives -1.
    for (int32_t i = 0;; ++i) {
        KWindowBase* window = windows->DumpedWindow(i);
        if (!window) return -1;
        if (window == target) return i;
    }
}

// The reverse of WorldToScreen: finds the world point under a pixel. The three outputs are written
// on a hit alone, and without a main player no pick is made.
bool CSessionGameClient::ScreenToWorld(int32_t sx, int32_t sy, float* x, float* y, float* z) {
    KViewport* camera = g_pActiveViewport ? g_pActiveViewport : m_pViewport;
    if (!camera || !KPlayerFace::MainPlayer()) return false;
    // Filled by the pick but not used: the caller gets the place, not what was hit.
    KActor* actor = nullptr;
    KVector3 where;
    // The pick of the main player's click (KMainPlayerController::HitTest).
    if (!camera->ScreenHitToWorld(&actor, sx, sy, where, 3)) return false;
    *x = where.x;
    *y = where.y;
    *z = where.z;
    return true;
}
