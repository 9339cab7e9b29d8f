// The map windows' answers (base/MapWindowHooks.h): the main player, the
// map manager's records, the actors of the bridge's registry and the
// pre-loaded NPCs, set when the program loads (the worn equipment's damage
// and the stall's backpack pages: items/MapWindowHooks_Items_Set.cpp).
#include "base/MapWindowHooks.h"

#include "base/KPlayerFace.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanCharStateDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "ui/KGamePictures.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"

namespace {

// The kind code HookFindActor compares with; an actor of another kind is answered with its place
// and, for a pawn, its name.
constexpr uint32_t kHookNpcKind = 0x11100000u;

// Returns 0 and leaves out untouched when there is no main player, so a caller has to test the
// result before it reads the fields.
int HookMainPlayer(SMapWindowHooks::SMainPlayer& out) {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 0;
    const KActor* actor = player.AsActor();
    out.qwUID = uint64_t(actor->m_nObjectID);
    out.fX = actor->m_Pos.x;
    out.fY = actor->m_Pos.y;
    out.fZ = actor->m_Pos.z;
    // Keeps the low 16 bits, which brings a yaw of any sign into 0 to 65535: -1 becomes 65535 and
    // 65536 becomes 0.
    out.nYaw = int32_t(uint32_t(actor->m_Rot.yaw) & 0xFFFFu);
    out.nBranch = player.GetBranchNumber();
    out.pMapData = player.GetNowMapData();
    return 1;
}

// Fills out in stages, from what any actor has down to what an NPC's record adds. It returns 0
// with out untouched when the actor is not found, and 1 otherwise, even if the later stages had
// nothing to give.
int HookFindActor(uint64_t uid, SMapWindowHooks::SActor& out) {
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    // The registry takes the id as two halves, the low one first: 0x0000000200000005 is looked up
    // as 5 and 2. Its success code is 1, not 0.
    if (!bridge || bridge->FindKActor(uint32_t(uid), uint32_t(uid >> 32), &actor) != 1 || !actor) return 0;
    // Cleared before any stage runs, because the caller's struct may still hold an earlier answer
    // and the return for a non-NPC skips the fields below.
    out.bNPC = out.bHasNPCData = out.bFunctionNPC = out.nBossValue = 0;
    out.nNPCKind = out.nNPCID = -1;
    out.strMapPicture = KBasicString();
    out.strName = KBasicString();
    out.fX = actor->m_Pos.x;
    out.fY = actor->m_Pos.y;
    if (auto* pawn = dynamic_cast<KPawnBase*>(actor)) out.strName = pawn->m_strNickName;
    if (actor->GetActorKind() != kHookNpcKind) return 1;
    out.bNPC = 1;
    // The kind code and the class are tested apart. An actor with the NPC code that is no KNPCBase
    // still reports bNPC as 1, with its id and kind left at -1.
    if (auto* npc = dynamic_cast<KNPCBase*>(actor)) {
        out.nNPCID = npc->m_nNPCID;
        out.bFunctionNPC = npc->IsFunctionNPC() ? 1 : 0;
        // Without a record the NPC id stays filled in, while bHasNPCData stays 0 and the kind
        // stays -1.
        if (const SNPCData* data = npc->m_pNPCData) {
            out.bHasNPCData = 1;
            out.nNPCKind = data->m_byKind;
            out.nBossValue = data->m_byGrade;
            out.strMapPicture = data->m_strName68;
        }
    }
    return 1;
}

// One comma expression sets the hooks in turn and ends in true, so initialising this constant is
// what installs them. Only function addresses are stored here; the player, the managers and the
// dialogs are looked up at each call, so they need not exist yet.
const bool g_bMapWindowHooksSet =
    (SMapWindowHooks::s_pfnMainPlayer = &HookMainPlayer,
     SMapWindowHooks::s_pfnGameFunctionFlag =
         [](int32_t group, int32_t bit) -> int32_t {
             const KPlayerFace player = KPlayerFace::MainPlayer();
             return player ? player.GetGameFunctionFlag(group, bit) : 0;
         },
     SMapWindowHooks::s_pfnSetGameFunctionFlag =
         [](int32_t group, int32_t bit) {
             // The value passed is fixed at 1, so this hook can set a flag but not clear one.
             if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.SetGameFunctionFlag(group, bit, 1);
         },
     SMapWindowHooks::s_pfnFindActor = &HookFindActor,
     SMapWindowHooks::s_pfnMapByNum =
         [](uint32_t mapId, SMapData*& out) -> int {
             // -1 stands for a map manager that does not exist, and out is then left as it was.
             // Otherwise the manager's own result code is passed on.
             return CMapManager::Exists() ? CMapManager::Instance()->GetMapDataByIDNum(mapId, out) : -1;
         },
     SMapWindowHooks::s_pfnMapByStr =
         [](const KBasicString& mapId, SMapData*& out) -> int {
             return CMapManager::Exists() ? CMapManager::Instance()->GetMapDataByIDStr(mapId, out) : -1;
         },
     SMapWindowHooks::s_pfnWorldMapByID =
         [](int32_t sceneId, SWorldMapL1Data*& area, SWorldMapL2Data*& entry) -> int {
             return CMapManager::Exists() ? CMapManager::Instance()->GetWorldMapDataByID(sceneId, area, entry) : -1;
         },
     SMapWindowHooks::s_pfnWorldMapRegions =
         []() -> const KVector<SWorldMapL1Data*>* {
             // Hands out the address of the manager's own list, not a copy, so the pointer must
             // not outlive the manager.
             return CMapManager::Exists() ? &CMapManager::Instance()->m_vecWorldMap : nullptr;
         },
     SMapWindowHooks::s_pfnSpawnMapID =
         []() -> uint32_t { return CMapManager::Exists() ? CMapManager::Instance()->GetCurrentMapID() : 0; },
     SMapWindowHooks::s_pfnPreLoadNPCPos =
         [](int32_t npcId, int32_t& x, int32_t& y) -> int {
             // Gives 1 or 0, unlike the map lookups above: a missing manager and any result other
             // than 1 both come out as 0.
             return PreLoadNPCManager::Exists() && PreLoadNPCManager::Instance()->GetPreLoadNPCPos(npcId, x, y) == 1;
         },
     SMapWindowHooks::s_pfnBattleInfoReq =
         [] {
             if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.C2SBattleInfoReq();
         },
     SMapWindowHooks::s_pfnLobbyLoginOut =
         [](int32_t enter) {
             // Narrowed to one byte, so only the low 8 bits of enter are passed on.
             if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.C2SLobbyLoginOut(uint8_t(enter));
         },
     SMapWindowHooks::s_pfnBranchWarp =
         [] {
             if (const KPlayerFace player = KPlayerFace::MainPlayer()) player.StartLocationSubBranchWarp();
         },
     SMapWindowHooks::s_pfnShowCharStatePage =
         [](int32_t page) {
             KOrvanCharStateDlg* dialog = KOrvanCharStateDlg::Find();
             if (!dialog) return;
             constexpr int32_t kShowFocus = 18;
             // A hidden dialog is shown before its page is switched; one already on screen goes
             // straight to the switch.
             if (!dialog->IsVisible()) dialog->ShowWindow(kShowFocus, 0);
             dialog->RefreshSwitchPage(page);
             // The focus show through the window manager, which also makes
             // the window's layout the current one when it is another.
             if (KWindowManager::Exists())
                 KWindowManager::Instance()->ShowDialog(kShowFocus, dialog->GetDialogKind(), 0);
         },
     SMapWindowHooks::s_pfnPopGuideTip =
         [](int32_t kind, int32_t helpStringId, const KBasicString& text) {
             if (KOrvansWindowManager::s_pGuideTipDlg)
                 KOrvansWindowManager::s_pGuideTipDlg->PopTip(kind, helpStringId, text, 0);
         },
     SMapWindowHooks::s_pfnSetUpFlashPicture =
         [](KWindowBase* window, const KBasicString& second, int32_t param, float interval) {
             // The cast gives null for a null window as well as for a window of another class, so
             // both are ignored.
             auto* picture = dynamic_cast<KFlashPicture*>(window);
             if (!picture) return;
             picture->SetSecondPicture(second);
             picture->m_nCommandParam = param;
             picture->m_bLoop = 1;
             picture->SetFlashInterval(interval);
             // Started last, so that the flash begins with its second picture, loop flag and
             // interval already in place.
             picture->StartFlash();
         },
     SMapWindowHooks::s_pfnStartFlash =
         [](KWindowBase* window) {
             if (auto* picture = dynamic_cast<KFlashPicture*>(window)) picture->StartFlash();
         },
     SMapWindowHooks::s_pfnRestartGuideTipFlash =
         [] {
             if (KOrvansWindowManager::s_pGuideTipDlg) KOrvansWindowManager::s_pGuideTipDlg->RestartShine();
         },
     SMapWindowHooks::s_pfnMainPlayerFootPrint =
         [](KVector<KVector3>& out) {
             const KMainPlayerController* controller = KPlayerFace::MainPlayer().GetMainController();
             if (!controller) return;
             const KVector<KVector3>& trail = controller->m_RunState.m_vecFootPrint;
             // Appends without emptying out first, so a caller that wants the trail alone has to
             // pass an empty list.
             for (int32_t i = 0; i < trail.Count(); ++i) out.PushBack(trail[i]);
         },
     true);

}  // namespace
