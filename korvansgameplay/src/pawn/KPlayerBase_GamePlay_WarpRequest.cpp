// KPlayerBase: the main player's warp requests and the server's answers
// (docs/warps.md, "Requests and results"): 34/0 through a touched carrier
// point or the travel, the branch and pet-instance requests, the result
// texts of 34/0, the passport answers, the concourse state, the shown warp
// points of 37/9, the name input of 50/4; touching carrier points; travel
// to a destination.
//
// Every request that locks the input and is then not sent (refused here,
// held back by the bridge, or without a connection) releases the lock at
// once: a warp path never ends locked.
#include "PlayerSteps.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerWarp.h"

#include <cmath>

#include "bridge/GameClientBridge.h"
#include "bridge/ObjectMessages.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "base/GamePlaySettings.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "files/KSystemConfig.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/ControllerCmd.h"
#include "pawn/MotionManager.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/WarpMessages.h"
#include "actors/KTriggerActor.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "base/TopPanelHooks.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/WarpRecordManager.h"
#include "team/KOrvanBranchInstanceDlg.h"

namespace {

// The interface option CHOOSESCENEBRANCH (1 without a game engine).
int32_t ChooseSceneBranchOption() {
    // The fallback of 1 matters to S2CBranchWarp: only an option of exactly 0 lets it answer a
    // branch offer on its own, so without settings the player gets the branch window.
    // StartWarpBySelf sends the same value to the server, cut to one byte.
    SGamePlaySettings* engine = GamePlaySettings();
    return engine ? engine->GetInterfaceOption(SGamePlaySettings::eIO_ChooseSceneBranch) : 1;
}

constexpr uint8_t kWarpRequestMainType = 34;
constexpr int kWarpRequestLogCategory = 13;
constexpr uint32_t kWarpFallbackText = 8000;
constexpr int32_t kWarpLegalEvent = 10;

// A request that was not sent leaves nothing locked.
bool WarpRequestSent(int result) { return result >= 0; }

}  // namespace

// ---- texts --------------------------------------------------------------------------------------

namespace {

// The string id of a 34/0 code (the plain table; special codes apart).
uint32_t WarpResultText(uint8_t code) {
    // The rows are not in code order (10 stands before 8) and the codes have gaps, so the look-up
    // walks the rows instead of indexing by code. Codes 9, 17, 32, 36, 37, 61 and 114 have no row
    // because ShowWarpResult handles them itself; a new code needs a row here only when one plain
    // text is enough.
    static const struct {
        uint8_t code;
        uint16_t text;
    } kTable[] = {
        {0, 8012},    {1, 8001},    {2, 8003},    {3, 8004},    {4, 8002},    {5, 8005},    {6, 8006},
        {7, 8000},    {10, 8000},   {8, 8007},    {11, 8041},   {12, 8011},   {13, 8013},   {14, 8014},
        {15, 8015},   {16, 8016},   {18, 8082},   {19, 8010},   {20, 8009},   {21, 8024},   {22, 8026},
        {23, 8027},   {24, 8028},   {25, 8029},   {26, 8031},   {27, 8032},   {28, 8069},   {33, 8510},
        {34, 8511},   {35, 8060},   {38, 8064},   {39, 8065},   {40, 8066},   {41, 8067},   {42, 8068},
        {43, 8076},   {44, 8074},   {45, 8078},   {46, 8079},   {47, 8081},   {48, 8083},   {49, 8084},
        {50, 8090},   {51, 8086},   {52, 8085},   {53, 8088},   {54, 8093},   {55, 8092},   {56, 8097},
        {57, 8098},   {58, 11202},  {59, 11208},  {60, 8091},   {62, 11200},  {63, 11201},  {64, 8526},
        {65, 11211},  {66, 11212},  {67, 11214},  {68, 11215},  {70, 11203},  {71, 11204},  {72, 11219},
        {100, 8508},  {101, 8507},  {102, 8500},  {103, 8501},  {104, 8502},  {105, 8504},  {106, 8503},
        {107, 8506},  {108, 8505},  {109, 8509},  {110, 8517},  {111, 8518},  {112, 8519},  {113, 8524},
        {130, 11205}, {141, 11220}, {142, 13401}, {143, 13413}, {144, 13415},
    };
    for (const auto& row : kTable)
        if (row.code == code) return row.text;
    // A code without a row still tells the player something: 29, for example, ends here and gives
    // 8000, the same text that 7 and 10 name outright.
    return kWarpFallbackText;
}

}  // namespace

// The result is the index into the texts: 0 gives 8073 and 11, the last, gives 11221. From 12 on
// it returns 0, which S2CSetupPassportRes takes as no text to show, so new texts go at the end or
// the meaning of the existing results shifts.
uint32_t SetupPassportText(uint8_t result) {
    static const uint16_t kTexts[] = {8073, 8072, 8080, 8081, 8087, 8095, 8096, 8126, 11207, 11210, 11213, 11221};
    return result < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[result] : 0;
}

// A refusal decided on the client is written as a 34/0 record and read back by S2CWarpResult, so
// it takes the same path as one from the server: the main player's lock is released and the code's
// text shown. The return value is the handler's, 0 once a code is handled, so a caller that has to
// report a refusal returns -1 itself.
int AnswerWarpLocally(KPlayerBase& player, uint8_t code, uint16_t instanceId) {
    K_GUARD_BEGIN
    SWarpResultRecord result;
    result.qwObjectID = player.m_qwObjectId;
    result.byCode = code;
    result.wInstanceID = instanceId;
    CMessageWriter record;
    result.Write(record);
    CMessageReader reader(record.Data(), record.Length());
    return player.S2CWarpResult(reader);
    K_GUARD_END(u"AnswerWarpLocally")
}

namespace {

// The body of the warp-result handler: the lock released, the code's text.
int ShowWarpResult(KPlayerBase& player, uint8_t code, uint16_t instanceId) {
    // The lock goes before the code is looked at, so the silent codes and the early returns below
    // free the main player's input too. Only codes 36 and 37 read the instance id.
    K_GUARD_BEGIN
    if (player.m_bMainPlayer) UnlockInputForWarp(player);
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    switch (code) {
    case 9: {
        ShowPlayerText(player, 8008);
        // The instance can no longer be entered: its choice, if shown, goes.
        auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCommonOptionDlg>(
                                                      KOrvanCommonOptionDlg::kKind)
                                                : nullptr;
        // The option window is shared by several kinds of choice, so it is closed only while it is
        // visible and shows the common-instance offer that S2CommonInsWarpRes puts there. Another
        // kind of choice stays open.
        if (window && window->IsVisible() && window->GetCurrentOptionKind() == uint32_t(KOrvanCommonOptionDlg::kOptionCommonInstance)) {
            KWindowManager::LayerManager* layout = KWindowManager::Instance()->GetCurrentLayout();
            // S2CommonInsWarpRes opens the window as a lock dialog. While it still is the layout's
            // lock dialog it has to be closed through the layout, or the layout would go on
            // holding a hidden window; otherwise hiding it is enough.
            if (layout && layout->GetLockDialog() == window)
                layout->UnLockDialog(window, 1);
            else
                window->ShowWindow(eShow_Hide, 0);
        }
        return 0;
    }
    // These two codes show nothing and only clear the remembered text id; the input was already
    // released above.
    case 17:
    case 32:
        player.m_dwLastShownText = 0;
        return 0;
    // Both codes prefer the instance's own description to the general text, 8062 for code 36 and
    // 8008 for 37. Code 36 takes it only when the string exists and is not empty, while 37 takes
    // any id but 0 unprobed. With a description id whose string is empty, 36 still shows 8062 but
    // 37 shows that id. An unknown instance, or id 0 in its record, leaves the general text.
    case 36:
    case 37: {
        SMapInstanceInfo* instance = nullptr;
        const bool found = CMapManager::Exists() &&
                           CMapManager::Instance()->GetInstanceInfoByInstanceID(instanceId, instance) == 0 && instance;
        uint32_t text = code == 36 ? 8062 : 8008;
        if (found && instance->m_wDescTextID != 0) {
            KBasicString probe;
            if (code == 37 || (strings && strings->GetStringInfoData(instance->m_wDescTextID, probe) == 0 && !probe.IsEmpty()))
                text = instance->m_wDescTextID;
        }
        ShowPlayerText(player, text);
        return 0;
    }
    // Home editing is ended only when the guild manager says it is running, so the code may also
    // come while nobody edits. ShowGameInfoByWarpEvent reaches this case locally with event 22.
    case 61:
        ShowPlayerText(player, 8099);
        if (CGuildManager::Exists() && CGuildManager::Instance()->m_bEditHome) CGuildManager::Instance()->OnEndEditHomeMode2();
        return 0;
    case 114: {
        ShowPlayerText(player, 8525);
        // The same text in an OK box.
        KBasicString text;
        // The box has no owner and no callback, so closing it starts nothing. Without a string
        // manager it opens with an empty text.
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(8525, text);
        if (KWindowManager::Exists())
            KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0,
                                                   0, 0);
        return 0;
    }
    default: ShowPlayerText(player, WarpResultText(code)); return 0;
    }
    K_GUARD_END(u"ShowWarpResult")
}

}  // namespace

// Turns an event into a 34/0 code, so the text comes from the same table as the server's answers:
// event 1 becomes code 27 and shows 8032, event 5 becomes 53 and shows 8088. Since this goes
// through AnswerWarpLocally, the main player's warp lock is released as well. Any other event does
// nothing, not even the unlocking.
void KPlayerBase::ShowGameInfoByWarpEvent(uint8_t event) {
    K_GUARD_BEGIN
    switch (event) {
    case 1: AnswerWarpLocally(*this, 27); break;
    case 2: AnswerWarpLocally(*this, 106); break;
    case 4: AnswerWarpLocally(*this, 114); break;
    case 5: AnswerWarpLocally(*this, 53); break;
    case 22: AnswerWarpLocally(*this, 61); break;
    default: break;
    }
    K_GUARD_END(u"KPlayerBase::ShowGameInfoByWarpEvent")
}

// ---- the server's answers -------------------------------------------------------------------------

int KPlayerBase::S2CWarpResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SWarpResultRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CWarpResult", 0, int32_t(message.Size()),
                                                      LeastRecordBytes<SWarpResultRecord>());
    return ShowWarpResult(*this, record.byCode, record.wInstanceID);
    K_GUARD_END(u"KPlayerBase::S2CWarpResult")
}

int KPlayerBase::S2CSetupPassportRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SObjectByteRecord answer;
    if (!answer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetupPassportRes", 6, int32_t(message.Size()),
                                                      LeastRecordBytes<SObjectByteRecord>());
    const uint32_t text = SetupPassportText(answer.byValue);
    if (text) ShowPlayerText(*this, text);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetupPassportRes")
}

// Only results 0 and 1 have a text; any other value is accepted silently and still returns 0.
int KPlayerBase::S2CPassportWarpRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SWarpAnswerRecord answer;
    if (!answer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CPassportWarpRes", 7, int32_t(message.Size()),
                                                      LeastRecordBytes<SWarpAnswerRecord>());
    if (answer.byResult == 0) ShowPlayerText(*this, 8078);
    else if (answer.byResult == 1) ShowPlayerText(*this, 8081);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPassportWarpRes")
}

int KPlayerBase::S2CConcourseWarpInfoRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SConcourseWarpInfoRecord concourse;
    if (!concourse.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CConcourseWarpInfoRes", 12,
                                                      int32_t(message.Size()),
                                                      LeastRecordBytes<SConcourseWarpInfoRecord>());
    // A player without a concourse timer ignores the message altogether, so the top panel's button
    // keeps its state too. Timer and button take the same active flag and have to change together.
    if (!m_pConcourseTimer) return 0;
    m_pConcourseTimer->bActive = concourse.byActive;
    m_pConcourseTimer->dSeconds = double(concourse.wSeconds);
    STopPanelHooks::SetConcourseButton(concourse.byActive);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CConcourseWarpInfoRes")
}

int KPlayerBase::S2CEnableWarp(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t length = int32_t(message.Size());
    SEnableWarpRecord enable;
    if (!enable.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CEnableWarp", 9, length,
                                                      LeastRecordBytes<SEnableWarpRecord>());
    // The count is held to the entries received.
    const int32_t count = enable.byCount;
    // The division counts whole entries only, so bytes of a cut-off last entry do not count. If 5
    // entries are named and 4 fit, the whole message is dropped before the loop and no point
    // changes.
    const int32_t held = int32_t(message.Remaining()) / LeastRecordBytes<SCarrierPointShownRecord>();
    if (count > held) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kWarpRequestLogCategory,
                                            u"KPlayerBase::S2CEnableWarp() %d entries named, %d received: dropped\n",
                                            count, held);
        return -1;
    }
    // The minimap's warp icons follow the points, so the message needs it.
    KOrvanMapDlg* minimap =
        KWindowManager::Find<KOrvanMapDlg>(KOrvanMapDlg::kKind);
    // This comes before the loop, so a missing minimap leaves the carrier points untouched as well
    // and the two cannot drift apart.
    if (!minimap) return -1;
    for (int32_t i = 0; i < count; ++i) {
        SCarrierPointShownRecord entry;
        entry.Read(message);  // the count is held to what was received above
        const uint32_t id = entry.wPointID;
        // The icon is set even when there is no level or no record with this id, so the minimap
        // can show a point that has no actor here. The search ends at the first record with the
        // id, whether or not it has an actor.
        if (m_pLevel)
            for (SCarrierPointInfo* record : m_pLevel->m_vecpCarrierPointInfo) {
                if (!record || record->m_dwPointId != id) continue;
                if (record->m_pActor) record->m_pActor->SetHide(entry.byShown ? 0 : 1);
                break;
            }
        minimap->SetShowWarpIcon(entry.wPointID, entry.byShown);
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CEnableWarp")
}

// ---- requests ---------------------------------------------------------------------------------------

void KPlayerBase::UnLockInputDeviceForWarp() {
    K_GUARD_BEGIN
    CInputManager* input = CInputManager::Instance();
    // The offer handlers call this before they open their own lock dialog. The other order could
    // take away the lock which that dialog has just set.
    input->ResetReceiver();
    if (input->IsLock()) input->LockSwitch(0);
    if (KMainPlayerController* controller = MainControllerOf(*this)) controller->m_bClickBlocked = 1;
    K_GUARD_END(u"KPlayerBase::UnLockInputDeviceForWarp")
}

// Asks for a warp through m_dwTargetCarrierPointID, which the caller has to set first. Both early
// returns come before the lock, so they leave nothing to release. A 0 may therefore mean that the
// point's target was turned down and nothing was sent, and a non-zero path value is handed on as
// it came from the map manager.
int KPlayerBase::StartWarpBySelf(uint8_t mode) {
    K_GUARD_BEGIN
    if (m_bMainPlayer && CMapManager::Exists()) {
        CMapManager* maps = CMapManager::Instance();
        SCarrierPointInfo* point = nullptr;
        if (maps->GetCarrierPointInfoByID(m_dwTargetCarrierPointID, point) == 100 && point &&
            maps->CheckIsOnShelfByToCarrierID(int32_t(point->m_dwTargetId)) == 0)
            return 0;
        // Automatic travel skips this check, so a warp that GotoDestination starts goes to the
        // server and is not diverted by the world map's path data. GotoDestination sets
        // m_bAutoTravel before it calls, for that reason.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMISSIONAUTOFINDPATH) && !m_bAutoTravel)
            if (const int path = maps->IsWorldMapPathData(m_dwTargetCarrierPointID)) return path;
    }
    if (m_bMainPlayer) LockInputForWarp(*this);
    SWarpBySelfRecord request;
    request.byMode = mode;
    // With the branch button switched off the player's option is not asked, and 1 is sent, the
    // same value that stands in when there are no settings.
    request.byBranchOption =
        CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN) ? uint8_t(ChooseSceneBranchOption()) : 1;
    request.dwCarrierPointID = m_dwTargetCarrierPointID;
    const int result = SendRecord(eDestServerType_Game, kWarpRequestMainType, 0, request);
    if (m_bMainPlayer && !WarpRequestSent(result)) UnlockInputForWarp(*this);
    return result;
    K_GUARD_END(u"KPlayerBase::StartWarpBySelf")
}

int KPlayerBase::StartLocationSubBranchWarp() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return AnswerWarpLocally(*this, 39);
    KMainPlayerController* controller = MainControllerOf(*this);
    // One reason is enough, and all of them give code 39, text 8065. Each pointer is tested before
    // it is used, so a player without map data, controller or current command is simply not
    // refused on that ground. The check comes before the lock, since the refusal itself releases
    // the input.
    const bool refused = !CheckIsLegalCommand(kWarpLegalEvent) || IsDead() ||
                         (m_pNowMapData && SMapData::IsRestrictedInstanceType(m_pNowMapData->m_eInstanceType)) ||
                         (controller && controller->GetCurCmd() && controller->GetCurCmd()->GetType() == eCtrlCmd_Follow) ||
                         (CMotionManager::Exists() && CMotionManager::Instance()->m_bPlayingMotion) ||
                         GetPlayerHeadInfo(*this)->m_bEmotionPlaying;
    if (refused) {
        AnswerWarpLocally(*this, 39);
        return -1;
    }
    LockInputForWarp(*this);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kWarpRequestMainType, 4);
    message.WriteZeros(8);
    const int result = SendGameMessage(message, false);
    if (!WarpRequestSent(result)) UnlockInputForWarp(*this);
    return result;
    K_GUARD_END(u"KPlayerBase::StartLocationSubBranchWarp")
}

int KPlayerBase::C2SPetInstanceWarp(uint8_t tier) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return 0;
    // The pet instance is asked for in the talk state, unlike the passport's warp, which wants the
    // stand state. Every other state gets code 49, text 8084.
    if (!CheckIsLegalCommand(kWarpLegalEvent) || !m_pController || m_pController->GetCurrentStateID() != EPS_Talk) {
        AnswerWarpLocally(*this, 49);
        return -1;
    }
    // The tier sets the lowest level in steps of ten: tier 1 needs level 0 and tier 3 needs 3 * 10
    // - 10 = 20, so level 19 is refused. The casts keep the sum signed: tier 0 gives -10 and
    // passes, where an unsigned result would wrap to a huge level and refuse everybody.
    if (int32_t(GetLev()) < int32_t(tier) * 10 - 10) {
        // No instance is named for a level too low: the plain text of code 36.
        AnswerWarpLocally(*this, 36, 0);
        return -1;
    }
    LockInputForWarp(*this);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kWarpRequestMainType, 13);
    message.WriteZeros(8);
    message.WriteU8(tier);
    message.WriteZeros(3);
    const int result = SendGameMessage(message, false);
    if (!WarpRequestSent(result)) {
        UnlockInputForWarp(*this);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SPetInstanceWarp")
}

// Answers a branch offer. m_byBranchCode, sent as the message's sub-type, and
// m_dwTargetCarrierPointID have to come from the S2CBranchWarp that made the offer. That handler
// also calls this directly, with autoFlag 1, when no choice is to be shown.
int KPlayerBase::C2SBranchWarp(uint32_t first, uint32_t second, uint8_t autoFlag) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return -1;
    // The choice is made in the branch window, which goes; input stays
    // locked until the warp's answer. Without the window nothing is asked
    // (and nothing locked, so the player can go on).
    KOrvanBranchInstanceDlg* window = KOrvanBranchInstanceDlg::Find();
    if (!window) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kWarpRequestLogCategory,
                                            u"KPlayerBase::C2SBranchWarp() no branch window: nothing asked\n");
        return -1;
    }
    // The window was opened as a lock dialog, so it is closed before the request takes its own
    // lock; closing it afterwards could release the input while the warp is still pending.
    if (!window->IsHidden()) window->CloseWindow();
    LockInputForWarp(*this);
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kWarpRequestMainType, m_byBranchCode);
    message.WriteZeros(8);
    // The field holds 16 bits. The id fits because S2CBranchWarp stores it from a 16-bit field; an
    // id above 65535 set by another path would lose its upper half here.
    message.WriteU16(uint16_t(m_dwTargetCarrierPointID));
    message.WriteU8(0);
    message.WriteU8(autoFlag);
    message.WriteU32(first);
    message.WriteU32(second);
    const int result = SendGameMessage(message, false);
    if (!WarpRequestSent(result)) {
        UnlockInputForWarp(*this);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SBranchWarp")
}

int KPlayerBase::S2CBranchWarp(CMessageReader& message) {
    K_GUARD_BEGIN
    SBranchWarpRecord offer;
    // The head is read from a copy, so message keeps its position and SetBranchInstanceInfo below
    // still gets the payload from its beginning.
    CMessageReader head(message);
    if (!offer.Read(head))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CBranchWarp", 45, int32_t(message.Size()),
                                                      LeastRecordBytes<SBranchWarpRecord>());
    // Stored before the two ways part, because C2SBranchWarp sends both values, whether it is
    // called at once or later from the window.
    m_dwTargetCarrierPointID = offer.wCarrierPointID;
    m_byBranchCode = offer.byBranchCode;
    const uint32_t first = offer.dwFirst;
    const uint32_t second = offer.dwSecond;
    CWarpRecordManager::Instance()->SetBranchInstanceInfo(message);  // the whole payload
    // All three conditions are needed to skip the window: with option 0 but another branch code
    // than 45 the player is still asked. The input is not released on this path, because
    // C2SBranchWarp locks it for the next request anyway.
    if (ChooseSceneBranchOption() == 0 && m_byBranchCode == 45 &&
        CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN))
        return C2SBranchWarp(first, second, 1);
    // The offer answers this player's request: its lock goes, and the
    // branch window (a lock dialog of its own) takes the choice.
    UnLockInputDeviceForWarp();
    KOrvanBranchInstanceDlg* window = KOrvanBranchInstanceDlg::Find();
    if (!window) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KPlayerBase::S2CBranchWarp() no branch window: no offer\n");
        return -1;
    }
    // The window is filled from the offer stored above before it opens, or it would come up with
    // the contents of the previous one.
    window->UpdateData();
    KWindowManager::Instance()->LockDialog(KOrvanBranchInstanceDlg::kKind, 0, 1, 1);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CBranchWarp")
}

int KPlayerBase::S2CommonInsWarpRes(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return -1;
    SCommonInsWarpRecord offer;
    if (!offer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CommonInsWarpRes", 46, int32_t(message.Size()),
                                                      LeastRecordBytes<SCommonInsWarpRecord>());
    const uint32_t carrier = offer.dwCarrierPointID;
    const uint16_t instanceId = offer.wInstanceID;
    SMapInstanceInfo* instance = nullptr;
    if (CMapManager::Exists()) CMapManager::Instance()->GetInstanceInfoByInstanceID(instanceId, instance);
    auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCommonOptionDlg>(
                                                  KOrvanCommonOptionDlg::kKind)
                                            : nullptr;
    // The offer answers this player's request: without an offer to show,
    // the request's lock still goes, or the player could not move again.
    UnLockInputDeviceForWarp();
    if (!instance || !window) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"KPlayerBase::S2CommonInsWarpRes() instance %d found %d, option window %d: no offer\n",
                                            int32_t(instanceId), instance ? 1 : 0, window ? 1 : 0);
        return -1;
    }
    // The target point changes only once the offer can be shown; an offer dropped above leaves the
    // earlier target as it was.
    m_dwTargetCarrierPointID = carrier;
    // The kind set here is what ShowWarpResult looks for when code 9 withdraws the instance; under
    // another kind the offer would stay on the screen.
    window->SetOptionFunc(KOrvanCommonOptionDlg::kOptionCommonInstance);
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    // Id 0 and an unknown string give an empty text, so a line below may consist of its label
    // alone but is still added, and the order of the lines holds.
    auto text = [strings](uint32_t id) {
        KBasicString out;
        if (strings && id != 0) strings->GetStringInfoData(id, out);
        return out;
    };
    window->AddMainMessage(text(8056) + instance->m_strName);
    window->AddMainMessage(text(8057) + text(instance->m_wFirstTextID));
    window->AddMainMessage(text(8058) + text(instance->m_wSecondTextID));
    window->AddMainMessage(KBasicString(u" "));
    // The instance's own line in colour value 0xFFFF: opaque red.
    const KColor descColour = KOrvanCommonOptionDlg::ColourOfValue(0xFFFFu);
    window->AddMainMessage(text(instance->m_wDescTextID), &descColour);
    if (KSystemConfig::IsEnglishRegionLoaded()) window->FitToMainMessage();
    // The other windows are hidden first. In the reverse order the offer that has just opened
    // could be hidden with them.
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KWindowManager::Instance()->LockDialog(KOrvanCommonOptionDlg::kKind, 0, 1, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CommonInsWarpRes")
}

int KPlayerBase::S2CWarpToActor(CMessageReader& message) {
    K_GUARD_BEGIN
    (void)message;  // the answer carries nothing the window needs
    if (!m_bMainPlayer || !KWindowManager::Exists()) return -1;
    KWindowManager* windows = KWindowManager::Instance();
    KDialogBase* backpack = windows->GetDialog(KOrvanBackpackMainDlg::kKind);
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    // Both windows are needed before anything is changed: the callback is a member of the backpack
    // window and runs on the owner set here, so the two are set together and the backpack has to
    // outlive the open input.
    if (!backpack || !input) return -1;
    input->m_pCallbackOwner = backpack;
    input->m_pfnCallback = &KOrvanBackpackMainDlg::WarpToActorCallBack;
    KBasicString prompt;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(8025, prompt);
    input->SetPromptString(prompt);
    // The popup is shared, so the default text is emptied; otherwise a name typed for an earlier
    // question could be offered here.
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kWarpToActorNameUnits, 0);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CWarpToActor")
}

// ---- touching ---------------------------------------------------------------------------------------

// The carrier-point and trigger touches of the main player.
void KPlayerBase::OnTouch(KActor* other) {
    K_GUARD_BEGIN
    if (!other || !m_bMainPlayer) return;
    const int kind = other->GetClassKind();
    if (kind == KTriggerActor::kTriggerClassKind) {
        // The interactive actors the trigger names are gathered.
        KMainPlayerController* controller = MainControllerOf(*this);
        if (!controller) return;
        // One trigger may name several actors, and a request goes out for each that qualifies.
        // Empty links, links without a target, destroyed actors and actors of other kinds are
        // passed over without ending the loop.
        for (int32_t i = 0; i < other->m_vecpTriggerActorData.Count(); ++i) {
            const KTriggerActorData* link = other->m_vecpTriggerActorData[i];
            KActor* linked = link ? link->m_pTargetActor : nullptr;
            if (linked && !linked->m_bDestroyed && linked->GetActorKind() == KInteractiveActor::kInteractiveActorKind)
                controller->C2SGather(uint64_t(linked->m_nObjectID));
        }
        return;
    }
    if (kind != KCarrierPointBase::kClassKind && kind != KDoorCarrierPoint::kClassKind) return;
    auto* point = dynamic_cast<KCarrierPointBase*>(other);
    if (!point || point->m_strToCarrierPointName.IsEmpty() || point->m_bHide) return;
    // A warp that runs already is not asked for again.
    if (PawnState().m_bWarping) return;
    // The target has to be set before StartWarpBySelf, which takes no point of its own and reads
    // this field for its checks and for the request.
    m_dwTargetCarrierPointID = KCarrierPointBase::PointIdOf(point->m_strCarrierPointName);
    StartWarpBySelf(0);
    K_GUARD_END(u"KPlayerBase::OnTouch")
}

// ---- travel to a destination --------------------------------------------------------------------------

void WalkToMoveGoal(KPlayerBase& player, const KVector3& goal) {
    K_GUARD_BEGIN
    if (!player.m_pController) return;
    // Both goals are written before the state changes, so the run state finds the new goal when it
    // is entered. A player who already runs keeps the state and only gets a new destination.
    player.m_pController->m_vMoveGoal = goal;
    player.m_vDestPos = goal;
    if (player.m_pController->GetCurrentStateID() != EPS_Run) player.m_pController->SetCurrentState(EPS_Run, 1, 0.0f);
    else player.m_pController->ChangeDest(goal, 1.0f);
    K_GUARD_END(u"WalkToMoveGoal")
}

// Ends the automatic travel but not the step under way: the controller's move goal stays, so a
// player who is running is not stopped here. m_vTravelDest keeps its old value, which counts for
// nothing without the flag.
void KPlayerBase::CancelGotoDestination() {
    K_GUARD_BEGIN
    m_bAutoTravel = 0;
    PawnState().m_vecTravelRoute.Resize(0);
    K_GUARD_END(u"KPlayerBase::CancelGotoDestination")
}

// Plans the way as a list of carrier points and starts its first leg. An empty list means no warp
// is needed, and the player walks straight to the point. With the route 12, 30 the player walks to
// point 12 while 30 stays in the list and the final point in m_vTravelDest. Returns the travel
// flag: 0 when no route was found or the player cannot travel.
int KPlayerBase::GotoDestination(const KBasicString& sceneName, const KVector3& point) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !m_pNowMapData || !CMapManager::Exists()) {
        m_bAutoTravel = 0;
        return 0;
    }
    CMapManager* maps = CMapManager::Instance();
    const uint32_t from = CMapManager::TransSceneNameToMapID(m_pNowMapData->m_strMapID.c_str());
    const uint32_t to = CMapManager::TransSceneNameToMapID(sceneName.c_str());
    PawnState().m_vecTravelRoute.Resize(0);
    if (!maps->SearchWarpRoute(from, to, PawnState().m_vecTravelRoute)) {
        m_bAutoTravel = 0;
        return 0;
    }
    PawnState().m_vTravelDest = point;
    m_bAutoTravel = 1;
    KVector3 goal = point;
    if (PawnState().m_vecTravelRoute.Count() > 0) {
        const uint32_t first = PawnState().m_vecTravelRoute[0];
        SCarrierPointInfo* info = nullptr;
        const bool found = maps->GetCarrierPointInfoByID(first, info) == 100 && info;
        // A player who already stands exactly on the point would have no way to walk to it, so the
        // warp is asked for directly. Only x and y are compared; the height does not matter.
        if (found && info->m_vPos.x == m_Pos.x && info->m_vPos.y == m_Pos.y) {
            PawnState().m_vecTravelRoute.EraseAt(0);
            m_dwTargetCarrierPointID = info->m_dwPointId;
            StartWarpBySelf(0);
            return m_bAutoTravel;
        }
        // Without a record for the point the goal is the player's own position, so no walk to an
        // unknown place begins.
        goal = found ? info->m_vPos : m_Pos;
        PawnState().m_vecTravelRoute.EraseAt(0);
    }
    WalkToMoveGoal(*this, goal);
    return m_bAutoTravel;
    K_GUARD_END(u"KPlayerBase::GotoDestination")
}

void KPlayerBase::GotoDestination(uint32_t mapId, int32_t x, int32_t y) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !m_pNowMapData || !CMapManager::Exists()) return;
    static const int32_t kRefusedTypes[] = {0, 1, 4, 10, 11, 12, 14, 15};
    // The current map's type decides first, then the controller's state; both refusals show the
    // same text 7099 and leave a travel already under way unchanged. Without a controller the
    // state is not checked.
    for (int32_t type : kRefusedTypes)
        if (m_pNowMapData->m_eInstanceType == type) {
            ShowPlayerText(*this, 7099);
            return;
        }
    if (m_pController) {
        static const int32_t kRefusedStates[] = {3, 4, 5, 7, 9, 10, 11, 12, 14, 16, 17, 36, 37};
        const int32_t state = m_pController->GetCurrentStateID();
        for (int32_t refused : kRefusedStates)
            if (state == refused) {
                ShowPlayerText(*this, 7099);
                return;
            }
    }
    SMapData* target = nullptr;
    // The record itself is not used further; the look-up only makes sure that the map id is known
    // before it is turned into a scene name.
    if (CMapManager::Instance()->GetMapDataByIDNum(mapId, target) != 0 || !target) return;
    const KVector3 point{float(x), float(y), 0.0f};
    // Each axis is compared on its own: 0.05 off in x and 0.2 off in y still starts a walk, while
    // 0.1 or less on both counts as arrived.
    if (std::fabs(point.x - m_Pos.x) <= 0.1f && std::fabs(point.y - m_Pos.y) <= 0.1f) return;
    GotoDestination(CMapManager::TransMapIDToSceneName(mapId), point);
    K_GUARD_END(u"KPlayerBase::GotoDestination")
}
