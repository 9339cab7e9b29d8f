#include "team/KOrvanTeamSearchDlg.h"

#include "base/MainPlayerHooks.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "pawn/KPlayerBase.h"

namespace {
constexpr int32_t kTsYesButton = 8;
constexpr int32_t kTsNoButton = 16;
constexpr uint32_t kTsNoJoinHereText = 4707;
}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg_NEW, KOrvanTeamSearchRequireDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchList_NEWVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListExtendDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)

void KOrvanTeamSearchListDlg::class_PropertiesSetup() {}
void KOrvanTeamSearchRequireDlg::class_PropertiesSetup() {}
void KOrvanTeamSearchList_NEWVirClass::class_PropertiesSetup() {}
void KOrvanTeamSearchRequireDlg_NEW::class_PropertiesSetup() {}
void KOrvanTeamSearchListDlg_NEW::class_PropertiesSetup() {}
void KOrvanTeamSearchListExtendDlg_NEW::class_PropertiesSetup() {}

bool KOrvanTeamSearchList_NEWVirClass::IsNoJoinInstance(int32_t instanceType) {
    return instanceType == 1 || instanceType == 7 || instanceType == 8 || instanceType == 12;
}

void KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    SMainPlayerHooks::SetMessageBoxPending(0);
    auto* list = static_cast<KOrvanTeamSearchList_NEWVirClass*>(owner);
    if (!list) return;
    const uint64_t asker = list->GetWantJoinPlayerUID();
    // In these instance maps nobody joins: the asker is forgotten too, so
    // later askers are asked again instead of being told the leader is busy.
    const KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (main && main->m_pNowMapData && IsNoJoinInstance(main->m_pNowMapData->m_eInstanceType)) {
        list->SetWantJoinPlayerUID(0, 0);
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kTsNoJoinHereText);
        return;
    }
    if ((answer != kTsYesButton && answer != kTsNoButton) || asker == 0) return;
    list->SetWantJoinPlayerUID(0, 0);
    SendJoinAnswer(asker, answer == kTsYesButton ? 1 : 0);
}

int KOrvanTeamSearchList_NEWVirClass::SendJoinAnswer(uint64_t asker, uint8_t answer) {
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, 8);
    message.WriteU32(uint32_t(asker));
    message.WriteU32(uint32_t(asker >> 32));
    message.WriteU8(answer);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
}
