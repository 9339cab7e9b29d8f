// The game's process-wide state that every test gets back at its end
// (TestIsolation.h): the main player, the bridge, the window manager's cached
// dialogs, the key mapper's and the pawns' switches, the look-ups the game
// engine installs, the id counters of ghosts, NPCs, monster masters and NPC
// paths, the input command targets and the name plates drawn.
#include "TestIsolation.h"

#include "base/DebugBoundingBoxMode.h"
#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "engine/KGamePlayEngine.h"
#include "options/InputCommandTargets.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PawnDataChangeManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KOrvansWindowManager.h"
#include "npc/KOrvanPassportDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/KGhostNPC.h"
#include "pawn/KMonsterMaster.h"
#include "world/KNPCPath.h"
#include "world/MapManager.h"
#include "pawn/NPCHeadInfo.h"
#include "world/WarpRecordManager.h"

namespace {

// A test that installed its own command targets (a fake, or the game
// engine's) leaves the default ones behind it.
void DropCommandTargets() { KInputCommandTargets::Install(nullptr); }

const bool kHooked = TestIsolation::AddHooks("input command targets", nullptr, DropCommandTargets);
// The name plates one test drew are not the next test's frame.
const bool kPlatesHooked = TestIsolation::AddHooks("name plates drawn", nullptr, CNPCHeadInfo::ForgetPlacedPlates);
const bool kKept[] = {
    TestIsolation::Keep("KPlayerBase::s_pMainPlayer", KPlayerBase::s_pMainPlayer),
    TestIsolation::Keep("KOrvansController::s_pBridge", KOrvansController::s_pBridge),
    TestIsolation::Keep("KOrvansWindowManager::s_pFunctionDlg", KOrvansWindowManager::s_pFunctionDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pShortcutDlg", KOrvansWindowManager::s_pShortcutDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pChannelSetDlg", KOrvansWindowManager::s_pChannelSetDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pCenterInfoDlg", KOrvansWindowManager::s_pCenterInfoDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pGuideTipDlg", KOrvansWindowManager::s_pGuideTipDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pBulletinDlg", KOrvansWindowManager::s_pBulletinDlg),
    TestIsolation::Keep("KOrvansWindowManager::s_pSimpleBulletinDlg", KOrvansWindowManager::s_pSimpleBulletinDlg),
    TestIsolation::Keep("KPawnBase::s_bHideAllPawns", KPawnBase::s_bHideAllPawns),
    TestIsolation::Keep("KOrvansInputMapper::s_bCSCameraMode", KOrvansInputMapper::s_bCSCameraMode),
    TestIsolation::Keep("SDebugBoundingBoxMode::s_bOn", SDebugBoundingBoxMode::s_bOn),
    TestIsolation::Keep("KOrvansInputMapper::s_fDollCameraPitch", KOrvansInputMapper::s_fDollCameraPitch),
    TestIsolation::Keep("KOrvansInputMapper::s_fDollCameraYaw", KOrvansInputMapper::s_fDollCameraYaw),
    TestIsolation::Keep("KOrvansInputMapper::s_bHideOtherPlayers", KOrvansInputMapper::s_bHideOtherPlayers),
    TestIsolation::Keep("KMainPlayerController::s_dKeyMoveClock", KMainPlayerController::s_dKeyMoveClock),
    TestIsolation::Keep("CItemFunctionManager::s_pfnBackpackGuideLock", CItemFunctionManager::s_pfnBackpackGuideLock),
    TestIsolation::Keep("CItemFunctionManager::s_pfnCurrentMapType", CItemFunctionManager::s_pfnCurrentMapType),
    TestIsolation::Keep("CItemFunctionManager::s_pfnIBItemShelfInfo", CItemFunctionManager::s_pfnIBItemShelfInfo),
    TestIsolation::Keep("CPawnDataChangeManager::s_pfnRelevantNotifyDeath", CPawnDataChangeManager::s_pfnRelevantNotifyDeath),
    TestIsolation::Keep("KAcceleratePicture::s_pfnShortcutTimer", KAcceleratePicture::s_pfnShortcutTimer),
    TestIsolation::Keep("KAcceleratePicture::s_pfnPetBotTimer", KAcceleratePicture::s_pfnPetBotTimer),
    TestIsolation::Keep("KAcceleratePicture::s_pfnMobControlTimer", KAcceleratePicture::s_pfnMobControlTimer),
    TestIsolation::Keep("KAcceleratePicture::s_pfnItemCoolDown", KAcceleratePicture::s_pfnItemCoolDown),
    TestIsolation::Keep("CMapManager::s_pfnResourceExists", CMapManager::s_pfnResourceExists),
    TestIsolation::Keep("CWarpRecordManager::s_pfnFindNPC", CWarpRecordManager::s_pfnFindNPC),
    TestIsolation::Keep("g_dwOfflineNPCID", g_dwOfflineNPCID),
    TestIsolation::Keep("KGhostNPC::s_nNextGhostUid", KGhostNPC::s_nNextGhostUid),
    TestIsolation::Keep("KNPCBase::s_nNpcSequenceCounter", KNPCBase::s_nNpcSequenceCounter),
    TestIsolation::Keep("KMonsterMaster::s_nMasterLocalIDCounter", KMonsterMaster::s_nMasterLocalIDCounter),
    TestIsolation::Keep("KNPCPath::s_nPathIDCounter", KNPCPath::s_nPathIDCounter),
    TestIsolation::Keep("KOrvanPassportDlg::s_nItemSlot", KOrvanPassportDlg::s_nItemSlot),
    TestIsolation::Keep("DebugMessageLevel", DebugMessageLevel),
};

}  // namespace
