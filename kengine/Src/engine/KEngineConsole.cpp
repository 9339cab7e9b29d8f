// The engine's developer console and debug overlay.
#include "files/EngineManagers.h"
#include "input/InputManager.h"
#include "audio/KAudioManager.h"
#include "engine/KEngine.h"
#include "core/KException.h"
#include "scene/KLevel.h"
#include "core/KMemory.h"
#include "core/KObject.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "core/KWideChar.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"
#include "core/LogManager.h"
#include "PlatformPath.h"
#include "resources/ResourceManager.h"

namespace {

// Overlay colours (alpha, red, green, blue) and spacing.
constexpr uint32_t kPlainColor = 0x00FFFFFFu;
constexpr uint32_t kNetworkColor = 0x7878FFFFu;
constexpr uint32_t kHeadlineColor = 0xFFFF00FFu;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kTextSize = 14;

// Each cast keeps the low eight bits left by its shift, so the word comes apart from the top byte
// down: 0x7878FFFF gives 0x78, 0x78, 0xFF and 0xFF for alpha, red, green and blue.
KColor ColorOf(uint32_t argb) {
    return KColor(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}

// Splits the next blank-separated word off the text.
KBasicString NextWord(KBasicString& text) {
    // The two parts go into locals first because text is also the input of the split. It takes the
    // rest afterwards, so a second call continues behind the word just returned.
    KBasicString word, rest;
    SplitStringAtToken(word, rest, text, u" ");
    text = rest;
    return word;
}

// Gives a percentage: part 2 of total 16 is 12.5. A total of zero gives 0 rather than a division
// by zero.
double Share(double part, double total) { return total != 0.0 ? part / total * 100.0 : 0.0; }

}  // namespace

// --- the console -------------------------------------------------------------------------------

int KEngine::Command(const KBasicString& line) {
    K_GUARD_BEGIN
    if (ProcessCommand(line)) return 1;
    // A word that ProcessCommand does not know is offered to the active level with the whole line,
    // command word included. Without a level the result is 0, which tells the caller that nobody
    // took the line.
    if (KLevel* level = GetActiveKLevel()) return level->Command(line);
    return 0;
    K_GUARD_END(u"KEngine::Command")
}

// Returns 1 once the word is recognised, even when the renderer, level or viewport it needs is
// absent and nothing happens. The 0 of the last branch is what makes Command pass the line on, so
// a new command must end at the common return 1.
int KEngine::ProcessCommand(KBasicString line) {
    K_GUARD_BEGIN
    KBasicString word, args;
    SplitStringAtToken(word, args, line, u" ");
    // The command word alone is upper-cased, so "!fps" and "!FPS" are the same command, while
    // effect, actor and music names in args keep the case they were typed in.
    word.MakeUpper();
    KRenderInterface* renderer = g_KRenderInterface;
    KLevel* level = GetActiveKLevel();

    if (word == u"!DAYTIME") {
        // The argument is the length of a game day in minutes, cut to 16 bits. Zero is raised to 1
        // because it divides 1440 below. That division is between integers: 30 gives a time scale
        // of 48, and 1000 gives 1.
        uint16_t minutes = uint16_t(KWtol(args.c_str()));
        if (minutes == 0) minutes = 1;
        if (level && level->m_pWeatherController) level->m_pWeatherController->m_nTimeScale = 1440 / minutes;
    } else if (word == u"!SHAN") {
        m_bShan = !m_bShan;
    } else if (word == u"!EFFECT") {
        // The flag follows the renderer's answer: a nonzero result of SetCurrentEffect is stored
        // as 1, zero as 0. With no renderer the flag keeps its old value.
        if (renderer) m_bEffect = renderer->SetCurrentEffect(args) != 0 ? 1 : 0;
    } else if (word == u"!APPENDEFFECT") {
        // A zero from AppendEffect drops the appended effect through ClearAppendEffect, so a name
        // that is not accepted also serves to switch it off.
        if (renderer && renderer->AppendEffect(args) == 0) renderer->ClearAppendEffect();
    } else if (word == u"!SETEFFECTVAR") {
        // NextWord shortens args with every call, so these lines must stay in the order of the
        // typed words. "!SETEFFECTVAR glow power 0.5" yields glow, then power, and leaves 0.5 in
        // args to be read as the number.
        const KBasicString effect = NextWord(args);
        const KBasicString parameter = NextWord(args);
        if (renderer) renderer->SetEffectArg(effect, parameter, float(KWtof(args.c_str())));
    } else if (word == u"!RELOADEFFECT") {
        if (renderer) renderer->ReloadEffect();
    } else if (word == u"!SHADOW") {
        // Steps through three shadow types in a ring: 0, 1, 2 and back to 0.
        m_nShadowType = m_nShadowType + 1 > 2 ? 0 : m_nShadowType + 1;
    } else if (word == u"!SHOWWIRE") {
        if (renderer) renderer->SetShowWire(renderer->IsShowWire() ? 0 : 1);
    } else if (word == u"!SHOWWHITE") {
        if (renderer) renderer->SetShowWhite(renderer->IsShowWhite() ? 0 : 1);
    } else if (word == u"!TERRAINWIRE") {
        if (level && level->m_pTerrain) {
            KTerrain* terrain = level->m_pTerrain;
            const int32_t state = terrain->m_bWireFrameState == 0 ? 1 : 0;
            terrain->SetWireFrame(state == 0 ? 1 : 0);
            terrain->m_bWireFrameState = state;
        }
    } else if (word == u"!ANTIALIAS") {
        if (renderer) renderer->SetMultiSample(uint32_t(KWtol(args.c_str())));
    } else if (word == u"!INFO") {
        // The three overlay commands share m_nDebugMode, so at most one overlay is on. Repeating a
        // command turns its overlay off, and typing another one switches straight over.
        m_nDebugMode = m_nDebugMode == DEBUG_INFO ? DEBUG_NONE : DEBUG_INFO;
    } else if (word == u"!SPECULAR") {
        m_bSpecularLight = !m_bSpecularLight;
    } else if (word == u"!FPS") {
        m_nDebugMode = m_nDebugMode == DEBUG_FPS ? DEBUG_NONE : DEBUG_FPS;
    } else if (word == u"!CAMERADIST") {
        const bool on = ParseBoolString(args);
        if (g_pActiveViewport) {
            // The order of the two calls differs on purpose. Switching on widens the range to 540
            // before the distance goes there; switching off brings the distance down to 180 before
            // the range shrinks to it. In both cases the distance being set lies inside the range
            // in force at that moment.
            if (on) {
                g_pActiveViewport->SetChasingDistMinMax(16.0f, 540.0f);
                g_pActiveViewport->SetChasingDist(540.0f);
            } else {
                g_pActiveViewport->SetChasingDist(180.0f);
                g_pActiveViewport->SetChasingDistMinMax(16.0f, 180.0f);
            }
        }
    } else if (word == u"!PLAYMUSIC") {
        // Expects name, channel and two numbers, separated by blanks, so a music name cannot
        // contain a blank itself.
        const KBasicString name = NextWord(args);
        const int32_t channel = KWtol(NextWord(args).c_str());
        const int32_t a = KWtol(NextWord(args).c_str());
        const int32_t b = KWtol(NextWord(args).c_str());
        // The name becomes part of a path: typed text must not leave the
        // music folder.
        if (!Platform::IsSafePathComponent(name.View())) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                u"KEngine::ProcessCommand !PLAYMUSIC refused the name: %s\n", name);
            // A refused name still counts as a handled command; returning 0 would make Command
            // hand the same line to the level.
            return 1;
        }
        KAudioManager* audio = KAudioManager::Instance();
        // The channel is stopped before the new piece starts on the same channel.
        audio->StopMusic(channel, 0.1f);
        audio->PlayMusic(name, channel, float(a), float(b), 0);
    } else if (word == u"!UIINFO") {
        m_nDebugMode = m_nDebugMode == DEBUG_UIINFO ? DEBUG_NONE : DEBUG_UIINFO;
    } else if (word == u"!RUNPATH") {
        if (level) {
            // The path started by an earlier !RUNPATH is found again by its name, not through a
            // kept pointer, because the actor may be gone or the level changed since. The class
            // check comes before the cast, as another kind of actor could carry that name.
            if (!m_strRunningPath.IsEmpty()) {
                KActor* previous = level->FindKActorByName(m_strRunningPath);
                if (previous && previous->IsKindOf(KRUNTIME_CLASS(KScenePath)))
                    static_cast<KScenePath*>(previous)->Stop();
            }
            KActor* actor = level->FindKActorByName(args);
            if (actor && actor->IsKindOf(KRUNTIME_CLASS(KScenePath))) {
                KScenePath* path = static_cast<KScenePath*>(actor);
                // The path is rewound and its finished mark cleared before it is set running, so a
                // path that has already played to its end starts over from time 0.
                path->m_dSegmentTime = 0.0;
                path->m_bFinished = 0;
                path->m_bRunning = 1;
                // The name is stored only after a KScenePath was found. A mistyped name still
                // stops the previous path but leaves its name here.
                m_strRunningPath = args;
            }
        }
    } else if (word == u"!WATER") {
        m_bWaterEffect = !m_bWaterEffect;
        // The flag changes first, then the meshes are refreshed. Without an existing resource
        // manager there is nothing to refresh and the flag alone changes.
        if (CResourceManager::Exists()) CResourceManager::Instance()->RefreshMeshForTangentData();
    } else if (word == u"!BUMP") {
        m_bBump = !m_bBump;
        if (CResourceManager::Exists()) CResourceManager::Instance()->RefreshMeshForTangentData();
    } else if (word == u"!INJURE") {
        if (level) {
            // The list is held in a local value rather than by reference while hit reactions are
            // started on its actors.
            const KVector<KActor*> actors = level->GetActorList();
            for (KActor* actor : actors)
                if (actor && !actor->IsDestroyed() && actor->GetClassKind() == 2) StartHitReaction(actor);
        }
    } else if (word == u"!VUR") {
        m_bVUR = !m_bVUR;
    } else {
        return 0;
    }
    return 1;
    K_GUARD_END(u"KEngine::ProcessCommand")
}

// --- the overlay -------------------------------------------------------------------------------

void KEngine::DrawDebugText(int32_t x, int32_t y, const KBasicString& text, uint32_t argb) {
    // Uses the renderer without testing it. RenderDebugInfo returns early when there is none, so
    // the drawing methods below must be reached through it.
    const KColor color = ColorOf(argb);
    g_KRenderInterface->DrawText(x, y, text.c_str(), &color, int32_t(0), int32_t(0), kTextSize);
}

// Draws the overlay picked by the console commands, one per call. Its renderer test covers all
// three drawing methods, and DEBUG_NONE falls to the default branch and draws nothing.
int KEngine::RenderDebugInfo() {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return 0;
    switch (m_nDebugMode) {
    case DEBUG_FPS: RenderDebugFps(); break;
    case DEBUG_INFO: RenderDebugFrameInfo(); break;
    case DEBUG_UIINFO: RenderDebugUIInfo(); break;
    default: break;
    }
    return 0;
    K_GUARD_END(u"KEngine::RenderDebugInfo")
}

void KEngine::RenderDebugFps() {
    // m_strScratch is one buffer shared by all overlay texts, so a text has to be drawn before the
    // next sprintf replaces it.
    m_strScratch.sprintf(u"FPS = %d", g_EngineStats.m_nFrameRate);
    DrawDebugText(30, 125, m_strScratch, kPlainColor);
    m_strScratch.sprintf(u"BestNetworkLatency = %f", g_dBestNetworkLatency);
    DrawDebugText(30, 155, m_strScratch, kNetworkColor);
    m_strScratch.sprintf(u"WorstNetworkLatency = %f", g_dWorstNetworkLatency);
    DrawDebugText(30, 170, m_strScratch, kNetworkColor);
    m_strScratch.sprintf(u"NowNetworkLatency = %f", g_dNowNetworkLatency);
    DrawDebugText(30, 185, m_strScratch, kNetworkColor);
}

// Draws a table of tick and render times on top and two columns of figures beneath it. One y runs
// through the whole method and the lambdas change it by reference, so the order of the statements
// is the layout on the screen.
void KEngine::RenderDebugFrameInfo() {
    const CEngineStats& s = g_EngineStats;
    KLevel* level = GetActiveKLevel();
    int32_t y = 125;
    DrawDebugText(140, y, KBasicString(u"[Tick]"), kHeadlineColor);
    DrawDebugText(300, y, KBasicString(u"[Render]"), kHeadlineColor);
    DrawDebugText(460, y, KBasicString(u"[Info]"), kHeadlineColor);

    // One line of the table. For infoKind 3 the two counters carry the terrain's width and height
    // instead of actors and triangles. With hasTick false the tick columns stay blank and the row
    // adds nothing to the tick total.
    struct Row {
        const char16_t* name;
        bool hasTick;
        double tick;
        double render;
        int infoKind;  // 0 none, 1 actors and triangles, 2 actors, 3 terrain size
        int32_t actors;
        int32_t triangles;
    };
    // The rows are gathered first and drawn by one loop, so the order of these calls is the order
    // on the screen, and a new row needs no coordinates of its own.
    KVector<Row> rows;
    rows.PushBack(Row{u"Static Mesh", true, s.m_dStaticMeshTickTime, s.m_dStaticMeshRenderTime, 1,
                      s.m_nStaticMeshActorCount, s.m_nStaticMeshTriangleCount});
    rows.PushBack(Row{u"Anim Mesh", true, s.m_dAnimMeshTickTime, s.m_dAnimMeshRenderTime, 1, s.m_nAnimMeshActorCount,
                      s.m_nAnimMeshTriangleCount});
    rows.PushBack(Row{u"Skeletal Mesh", true, s.m_dSkeletalTickTime, s.m_dSkeletalRenderTime, 1,
                      s.m_nSkeletalActorCount, s.m_nSkeletalTriangleCount});
    rows.PushBack(Row{u"Emitter", true, s.m_dEmitterTickTime, s.m_dEmitterRenderTime, 2, s.m_nEmitterActorCount, 0});
    // Without a terrain the row is left out entirely and everything below moves up by one line.
    if (level && level->m_pTerrain)
        rows.PushBack(Row{u"Terrain", false, 0.0, s.m_dTerrainRenderTime, 3, level->m_pTerrain->m_nTerrainWidth,
                          level->m_pTerrain->m_nTerrainHeight});
    rows.PushBack(Row{u"UI", true, s.m_dUITickTime, s.m_dUIRenderTime, 0, 0, 0});
    rows.PushBack(Row{u"SkyBox", false, 0.0, s.m_dSkyBoxRenderTime, 0, 0, 0});
    rows.PushBack(Row{u"Shadow", true, s.m_dShadowTickTime, s.m_dShadowRenderTime, 0, 0, 0});
    rows.PushBack(Row{u"PostProcess", false, 0.0, s.m_dPostProcessRenderTime, 0, 0, 0});
    rows.PushBack(Row{u"Depth of Field", false, 0.0, s.m_dDepthOfFieldRenderTime, 0, 0, 0});
    rows.PushBack(Row{u"Screen Log", false, 0.0, s.m_dScreenLogRenderTime, 0, 0, 0});

    // A time and its share of the frame, in the two columns from x.
    auto timeColumns = [&](int32_t x, double time, double share, uint32_t color) {
        m_strScratch.sprintf(u"%2.4f", time);
        DrawDebugText(x, y, m_strScratch, color);
        m_strScratch.sprintf(u"%2.2f%%", share);
        DrawDebugText(x + 80, y, m_strScratch, color);
    };
    // The totals cover just the rows listed here, while the shares are taken of the whole tick or
    // render time. If the rows add up to 6 of a tick time of 8, TOTAL shows 75%, and the remaining
    // 25% was spent outside these rows.
    double sumTick = 0.0, sumTickShare = 0.0, sumRender = 0.0, sumRenderShare = 0.0;
    for (const Row& row : rows) {
        // y moves before the row is drawn, because it still stands on the line above: the first
        // row lands on 140, under the headings at 125.
        y += kLineHeight;
        DrawDebugText(30, y, KBasicString(row.name), kPlainColor);
        if (row.hasTick) {
            const double share = Share(row.tick, s.m_dTickTime);
            timeColumns(140, row.tick, share, kPlainColor);
            sumTick += row.tick;
            sumTickShare += share;
        }
        const double renderShare = Share(row.render, s.m_dRenderTime);
        timeColumns(300, row.render, renderShare, kPlainColor);
        sumRender += row.render;
        sumRenderShare += renderShare;
        if (row.infoKind == 1) {
            m_strScratch.sprintf(u"Actors = %d, Triangles = %d", row.actors, row.triangles);
            DrawDebugText(460, y, m_strScratch, kPlainColor);
        } else if (row.infoKind == 2) {
            m_strScratch.sprintf(u"Actors = %d", row.actors);
            DrawDebugText(460, y, m_strScratch, kPlainColor);
        } else if (row.infoKind == 3) {
            m_strScratch.sprintf(u"Terrain Size = %d * %d", row.actors, row.triangles);
            DrawDebugText(460, y, m_strScratch, kPlainColor);
        }
    }
    y += kLineHeight;
    DrawDebugText(30, y, KBasicString(u"TOTAL"), kNetworkColor);
    timeColumns(140, sumTick, sumTickShare, kNetworkColor);
    timeColumns(300, sumRender, sumRenderShare, kNetworkColor);

    // Two empty lines, then two columns.
    y += 3 * kLineHeight;
    // Kept so that the right column can start level with the left one. With the terrain row the
    // table has 11 rows, TOTAL stands at 305 and this is 350; without it, 335.
    const int32_t columnTop = y;
    // Draws at the left margin and moves y down one line afterwards, the reverse of the table
    // loop, so y here is the next free line.
    auto line = [&](const KBasicString& text) {
        DrawDebugText(30, y, text, kPlainColor);
        y += kLineHeight;
    };
    DrawDebugText(30, y, KBasicString(u"[System Info]"), kHeadlineColor);
    y += kLineHeight;
    m_strScratch.sprintf(u"FPS = %d", s.m_nFrameRate);
    line(m_strScratch);
    m_strScratch.sprintf(u"RenderTime = %2.4f", s.m_dRenderTime);
    line(m_strScratch);
    m_strScratch.sprintf(u"TickTime = %2.4f", s.m_dTickTime);
    line(m_strScratch);
    for (int i = 0; i < 2; ++i) {
        m_strScratch.sprintf(u"TickTime_Temp = %2.4f, %2.4f, %2.4f", s.m_aIntermediateTickTime[i][0],
                             s.m_aIntermediateTickTime[i][1], s.m_aIntermediateTickTime[i][2]);
        line(m_strScratch);
    }
    m_strScratch.sprintf(u"NetTime = %2.4f", s.m_dNetworkTime);
    line(m_strScratch);
    // Bytes are shown in units of 1024 * 1024: 3145728 bytes read as 3.0000 M. The cast to double
    // comes before the division to keep the fraction.
    m_strScratch.sprintf(u"Texture Video Memory = %2.4f M", double(s.m_dwTextureVideoMemory) / 1048576.0);
    line(m_strScratch);
    // Both the level and its weather controller may be absent, and the line then shows 0.0000.
    const double timeOfDay = level && level->m_pWeatherController ? level->m_pWeatherController->GetTime() : 0.0;
    m_strScratch.sprintf(u"Now Time = %.4f", timeOfDay);
    line(m_strScratch);
    m_strScratch.sprintf(u"KMemory AllocSize = %2.4f M", double(KMemory::GetAllocSize()) / 1048576.0);
    line(m_strScratch);
    m_strScratch.sprintf(u"KMemory AllocCount = %d", KMemory::GetAllocCount());
    line(m_strScratch);
    m_strScratch.sprintf(u"KMemory Actual AllocCount = %2.4f M", double(KMemory::GetActualAllocSize()) / 1048576.0);
    line(m_strScratch);
    y += kLineHeight;
    DrawDebugText(30, y, KBasicString(u"[Level]"), kHeadlineColor);
    y += kLineHeight;
    KBasicString sceneName(u"Scene Name = ");
    // Without a level the label stands alone, and the version below shows 0, so the column keeps
    // its height.
    if (level) sceneName += level->GetLevelName();
    line(sceneName);
    m_strScratch.sprintf(u"Scene Version : %d", level ? int32_t(level->m_nSceneKey) : 0);
    line(m_strScratch);
    m_strScratch.sprintf(u"Total Actor Count = %d", s.m_nTotalActorCount);
    line(m_strScratch);
    m_strScratch.sprintf(u"Total Object Count = %d", KObject::GetObjectCount());
    line(m_strScratch);

    // Goes back to the top for the second column at x 330. The height reached by the left column
    // is no longer needed, as nothing is drawn below both.
    y = columnTop;
    auto right = [&](const KBasicString& text, uint32_t color) {
        DrawDebugText(330, y, text, color);
        y += kLineHeight;
    };
    right(KBasicString(u"[Camera]"), kHeadlineColor);
    // Without an active viewport the heading stays, its four lines are skipped and the input block
    // moves up.
    if (const KViewport* camera = g_pActiveViewport) {
        m_strScratch.sprintf(u"LookAt = (%.4f, %.4f, %.4f)", camera->m_vLookAt.x, camera->m_vLookAt.y,
                             camera->m_vLookAt.z);
        right(m_strScratch, kPlainColor);
        m_strScratch.sprintf(u"Rot = (roll=%d, pitch=%d, yaw=%d)", camera->m_Rot.roll, camera->m_Rot.pitch,
                             camera->m_Rot.yaw);
        right(m_strScratch, kPlainColor);
        m_strScratch.sprintf(u"Dist = %.4f", camera->m_fDist);
        right(m_strScratch, kPlainColor);
        m_strScratch.sprintf(u"Eye = %.4f, %.4f, %.4f", camera->m_Pos.x, camera->m_Pos.y, camera->m_Pos.z);
        right(m_strScratch, kPlainColor);
    }
    y += kLineHeight;
    right(KBasicString(u"[Input]"), kHeadlineColor);
    m_strScratch.sprintf(u"Keyboad Pocess Time = %.4fSec", s.m_dKeyboardProcessTime);
    right(m_strScratch, kPlainColor);
    m_strScratch.sprintf(u"Mouse Process Time = %.4f Sec", s.m_dMouseProcessTime);
    right(m_strScratch, kPlainColor);
    const CInputManager* input = CInputManager::Instance();
    m_strScratch.sprintf(u"Mouse X = %d, Y = %d", input->m_ptCursor.x, input->m_ptCursor.y);
    right(m_strScratch, kPlainColor);
    m_strScratch.sprintf(u"Cursor Hit Point = (%.4f, %.4f, %.4f)", s.m_fCursorHitX, s.m_fCursorHitY, s.m_fCursorHitZ);
    right(m_strScratch, kPlainColor);
}

// Shows the UI's render time and its share of the frame's render time, then one line for each
// window layer in use, in layer order.
void KEngine::RenderDebugUIInfo() {
    const CEngineStats& s = g_EngineStats;
    m_strScratch.sprintf(u"FPS = %d", s.m_nFrameRate);
    DrawDebugText(20, 125, m_strScratch, kNetworkColor);
    m_strScratch.sprintf(u"%2.4fs %2.2f%%", s.m_dUIRenderTime, Share(s.m_dUIRenderTime, s.m_dRenderTime));
    DrawDebugText(20, 140, m_strScratch, kNetworkColor);
    // Starts on the line of the UI time just drawn; the loop adds a line before drawing, so the
    // first window appears at 155.
    int32_t y = 140;
    KWindowManager* windows = KWindowManager::Instance();
    for (int i = 0; i < KWindowManager::kLayerCount; ++i) {
        KWindowBase* window = windows->m_apLayer[i];
        // An empty layer is skipped before y moves, so it leaves no gap in the list.
        if (!window) continue;
        y += kLineHeight;
        DrawDebugText(20, y, KBasicString(window->GetRuntimeClass()->m_pszClassName), kHeadlineColor);
        m_strScratch.sprintf(u"%2.4f", windows->m_adLayerRenderTime[i]);
        DrawDebugText(220, y, m_strScratch, kPlainColor);
    }
}
