// The bridge's handlers of ranking (74), sign-in and social-network
// publishing (81).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "activity/KOrvanFacebookLinkPublishDlg.h"
#include "activity/KOrvanTopPanel.h"
#include "activity/RankManager.h"
#include "activity/SignManager.h"
#include "base/StringInfoManager.h"
#include "bridge/ObjectMessages.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/LogManager.h"
#include "ui/KWindowManager.h"

// Sub command 2 goes straight to the rank manager, whose own result becomes the handler's result.
// Another sub command returns 0 unlogged, with its payload unread, unlike the sign handler below,
// which reports an unknown one.
int GameClientBridge::ProcessRankGameCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType != 2) return 0;
    return CRankManager::Instance()->CS2CRespBillboardInfo(message);
    K_GUARD_END(u"GameClientBridge::ProcessRankGameCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_RankGame, GameClientBridge, ProcessRankGameCommand);

// Sign-in: the sign manager's handler by sub command, then the command's
// debug line (only while debug lines are on). An unknown sub command is
// logged and reported, and dropped; the link stays.
int GameClientBridge::ProcessSignCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    CSignManager* sign = CSignManager::Instance();
    // Each handled case fills this in. The default case returns before the debug line, so a null
    // text does not reach the report.
    const char16_t* line = nullptr;
    int rc = 0;
    switch (byCmdType) {
    case 0:
        rc = sign->GS2CCommonResult(message);
        line = u"Debug: eSign_Command_Result";
        break;
    case 1:
        rc = sign->GS2CUpdateSignDataRes(message);
        line = u"Debug: eSign_Command_UpdateSignData";
        break;
    case 2:
        rc = sign->GS2CUpdateAllSignDataRes(message);
        line = u"Debug: eSign_Command_UpdateAllSignData";
        break;
    case 3:
        rc = sign->GS2CGetSignPrizeRes(message);
        line = u"Debug: eSign_Command_GetSignPrize";
        break;
    case 4:
        rc = sign->GS2CProcSignRes(message);
        line = u"Debug: eSign_Command_ProcSign";
        break;
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcessSignCommand() byCmdType (=%d) OUT OF RANGE\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"ProcessSignCommand() byCmdType OUT OF RANGE", byCmdType,
                                       false, 1, 0);
    }
    // This runs after the manager's handler, and its own result is dropped: the caller gets rc, so
    // a failed read inside the manager is still passed on.
    ReportUnknownSubCommand(eUnknownSub_DebugLine, line, byCmdType, false);
    return rc;
    K_GUARD_END(u"GameClientBridge::ProcessSignCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Sign, GameClientBridge, ProcessSignCommand);

namespace {

// A shown notice: the string's text as a chat line and, when the
// centre-information window exists, as a centre line coloured by the
// entry's centre-message type (the type that chooses a centre line's
// colour; the entry's message type says where a game message goes).
void SocialNotice(uint32_t id) {
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(id, text);
    CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
    const SStringInfo* info = nullptr;
    // The chat line is already out by now. The entry itself is looked up as well because the plain
    // text carries no centre-message type; without a window manager or an entry, the notice stays
    // a chat line.
    if (!KWindowManager::Exists() || CStringInfoManager::Instance()->GetStringInfo(id, info) != 0 || !info) return;
    if (auto* centre = KWindowManager::Instance()->FindDialog<KOrvanCenterInfoDlg>(KOrvanCenterInfoDlg::kKind))
        centre->ShowCenterInfo(*info->m_pstrText, int32_t(info->m_byCenterMessageType));
}

// The top panel's social-network button, when the panel exists.
void SetTopPanelSocialNetworkState(int32_t state) {
    if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetFacebookBtnState(state);
}

}  // namespace

// Sub command 3 carries an answer byte, sub command 4 a stored session for the publish dialog. A
// payload too short for what its branch reads returns -1; values without a branch return 0 and
// change nothing.
int GameClientBridge::ProcessSocialNetworkCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 3: {
        SByteRecord answer;
        if (!ReadRecord(message, answer)) return -1;
        switch (answer.byValue) {
        case 0:
            SetTopPanelSocialNetworkState(1);
            SocialNotice(80011);
            // After answer 0 the publishing starts at once, provided the dialog exists; otherwise
            // just the button and the notice change.
            if (KWindowManager::Exists())
                if (auto* publish = KOrvanFacebookLinkPublishDlg::Find()) publish->PublishToWall(0, 0);
            return 0;
        case 1:
            SetTopPanelSocialNetworkState(0);
            SocialNotice(80010);
            return 0;
        case 2: {
            // A second byte record follows for answer 2 alone, so answers 0 and 1 are complete
            // without it.
            SByteRecord detail;
            if (!ReadRecord(message, detail)) return -1;
            // Detail 0 marks the dialog as published, which keeps a later sub command 4 from
            // publishing again. Details 3, 5 and 6 set the button back to 0 with a different
            // notice. Another value, such as 4, is accepted silently.
            if (detail.byValue == 0) {
                SocialNotice(80001);
                if (KOrvanFacebookLinkPublishDlg* publish = KOrvanFacebookLinkPublishDlg::Find()) publish->m_bPublished = 1;
            } else if (detail.byValue == 3 || detail.byValue == 5 || detail.byValue == 6) {
                SetTopPanelSocialNetworkState(0);
                SocialNotice(80002);
            }
            return 0;
        }
        default: return 0;
        }
    }
    case 4: {
        KOrvanFacebookLinkPublishDlg* publish = KOrvanFacebookLinkPublishDlg::Find();
        // The length is tested before the dialog is used, so a short payload gives -1 even when
        // there is no dialog to fill.
        if (!PayloadHolds(message, int32_t(KOrvanFacebookLinkPublishDlg::kStoredSessionBytes))) return -1;
        if (publish && !publish->GetFBDataFromServer(message)) return -1;
        // m_dwLinkWord is read after GetFBDataFromServer has taken in the payload. A missing
        // dialog or a zero word sets the button to 0 and ends here, so publish is non-null in
        // everything below.
        if (!publish || !publish->m_dwLinkWord) {
            SetTopPanelSocialNetworkState(0);
            return 0;
        }
        SetTopPanelSocialNetworkState(1);
        // Three outcomes: not yet published publishes now; published but not told shows text 80000
        // both in chat and in a message box; published and told does nothing more.
        if (!publish->m_bPublished) {
            publish->PublishToWall(0, 0);
        } else if (!publish->m_bTold) {
            KBasicString text;
            CStringInfoManager::Instance()->GetStringInfoData(80000, text);
            CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
            KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
        }
        return 0;
    }
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSocialNetworkCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_SocialNetwork, GameClientBridge, ProcessSocialNetworkCommand);
