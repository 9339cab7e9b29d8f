// KOrvanGuildNPCFuncDlg: the guild NPC window.
#include "guild/KOrvanGuildNPCFuncDlg.h"

#include "base/GuildPlayerHooks.h"
#include "base/NpcMenuHooks.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "guild/PlayerGuildState.h"
#include "ui/SocialWindowSupport.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuildNPCFuncDlg, KDialogBase, 0)

using namespace social_wire;

void KOrvanGuildNPCFuncDlg::class_PropertiesSetup() {}

namespace {

constexpr uint16_t kDismissBox = 10;
constexpr uint16_t kLeaveBox = 11;

struct SFuncCaption {
    int32_t command;
    uint32_t stringId;
};
constexpr SFuncCaption kCaptions[] = {
    {KOrvanGuildNPCFuncDlg::eFunc_AssignNewLeader, 16700}, {KOrvanGuildNPCFuncDlg::eFunc_DismissGuild, 16701},
    {KOrvanGuildNPCFuncDlg::eFunc_LeaveGuild, 16702},      {KOrvanGuildNPCFuncDlg::eFunc_GuildLevelUp, 16703},
    {KOrvanGuildNPCFuncDlg::eFunc_GuildList, 16718},       {KOrvanGuildNPCFuncDlg::eFunc_TerritoryLevelUp, 18419},
};

// The 16-byte level-up request: 26/62 with its extended command.
void SendLevelUp(uint8_t command) {
    CMessageWriter m;
    WriteProtoHeader(m, 2, 26, 62);
    m.WriteU8(command);
    for (int i = 0; i < 11; ++i) m.WriteU8(0);
    SendGameMessage(m, false);
}

// The confirmation of a dismissal or a leaving, one at a time.
void AskGuildBox(uint32_t stringId, uint16_t purpose) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || main.IsMessageBoxEngaged()) return;
    main.SetMessageBoxPending(1);
    const CGuildInfo* info = CGuildManager::Exists() ? CGuildManager::Instance()->m_pGuildInfo.get() : nullptr;
    const KBasicString name = info ? info->m_strGuildName : KBasicString();
    KOrvansWindowManager::MessageBox(stringId, name, nullptr, 0, 24, main.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1,
                                     0, purpose, 0, nullptr, 0, 0.0f, 0, 1, 1);
}

}  // namespace

KOrvanGuildNPCFuncDlg* KOrvanGuildNPCFuncDlg::Find() {
    return KWindowManager::Find<KOrvanGuildNPCFuncDlg>(kKind);
}

void KOrvanGuildNPCFuncDlg::Destroy() {
    ClearData();
    KDialogBase::Destroy();
}

void KOrvanGuildNPCFuncDlg::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pSecondChild = child(1);
    m_pDescription = As<KRichEditorBase>(child(2));
    for (int32_t i = 0; i < kButtons; ++i) m_apButtons[i] = As<KTextButton>(child(3 + i));
    if (count < 3 + kButtons)
        Log(LOG_WARNING, u"KOrvanGuildNPCFuncDlg::InitWindow() the layout gives %d of %d children\n", count,
            3 + kButtons);
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::InitWindow")
}

void KOrvanGuildNPCFuncDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
}

int KOrvanGuildNPCFuncDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) return result;
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    if (SNpcMenuHooks::HasNpcMenu()) {
        KBasicString name;
        if (!SNpcMenuHooks::TalkNpcName(name)) {
            // The talk ended under the window (the NPC went): nothing to
            // offer for, so the window closes and ends the function.
            Log(LOG_ERROR, u"找不到 Talk NPC\n");
            OnCancel();
            return result;
        }
        SetStaticText(name, 0);
    }
    SetFuncByRank(CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6);
    RefreshTxtBtnState();
    return result;
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::OnShowWindow")
}

void KOrvanGuildNPCFuncDlg::ClearData() { m_vecFunc.clear(); }

void KOrvanGuildNPCFuncDlg::SetFuncByRank(int32_t rank) {
    ClearData();
    if (CSysFunctionManager::SwitchValue(FO_ENABLEGUILD) == 0) return;
    auto offer = [this](int32_t command) {
        for (const SFuncCaption& c : kCaptions)
            if (c.command == command) m_vecFunc.push_back({command, StringText(c.stringId)});
    };
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !main.GuildState()->m_bInGuild) {
        offer(eFunc_GuildList);
        return;
    }
    if (rank != 0) {
        offer(eFunc_LeaveGuild);
        return;
    }
    offer(eFunc_AssignNewLeader);
    offer(eFunc_DismissGuild);
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    const CGuildInfo* info = guild ? guild->m_pGuildInfo.get() : nullptr;
    if (!info || info->m_byStatus == 0) offer(eFunc_GuildLevelUp);
    if (guild && guild->GetGuildLev() >= 4 && CSysFunctionManager::SwitchValue(FO_MAXGUILDLEV) >= 4) offer(eFunc_TerritoryLevelUp);
}

std::vector<int32_t> KOrvanGuildNPCFuncDlg::Offered() const {
    std::vector<int32_t> out;
    for (const SFuncEntry& entry : m_vecFunc) out.push_back(entry.nCommand);
    return out;
}

void KOrvanGuildNPCFuncDlg::RefreshTxtBtnState() {
    for (KTextButton* button : m_apButtons)
        if (button) button->ShowWindow(eShow_Hide, 0);
    for (size_t i = 0; i < m_vecFunc.size() && i < size_t(kButtons); ++i) {
        KTextButton* button = m_apButtons[i];
        if (!button) continue;
        button->ShowWindow(eShow_Show, 0);
        SStaticText caption;
        caption.m_strText = m_vecFunc[i].strCaption;
        caption.m_strOriginal = caption.m_strText;
        button->SetTxt(caption, 6, 6);
        button->m_nParam = m_vecFunc[i].nCommand;
    }
    OnDirtyNotify();
}

void KOrvanGuildNPCFuncDlg::SetNPCDescription(KPawnBase* npc) {
    KBasicString text;
    if (!m_pDescription || !SNpcMenuHooks::NpcDescription(npc, text)) return;
    m_pDescription->ClearData(1);
    m_pDescription->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
    OnDirtyNotify();
}

int KOrvanGuildNPCFuncDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return 0;
    switch (int32_t(param)) {
    case eFunc_AssignNewLeader: AssignNewLeader(); break;
    case eFunc_DismissGuild: DismissGuild(); break;
    case eFunc_LeaveGuild: LeaveGuild(); break;
    case eFunc_GuildLevelUp: GuildLevelUp(); break;
    case eFunc_GuildList: GuildListReq(); break;
    case eFunc_TerritoryLevelUp: GuildTerriorLevUp(); break;
    default:
        Log(LOG_ERROR, u"KOrvanGuildNPCFuncDlg::OnCommand() ERROR!! dParam=%d Out of range %d\n", int32_t(param), 7);
        break;
    }
    return 1;
    K_GUARD_END(u"KOrvanGuildNPCFuncDlg::OnCommand")
}

void KOrvanGuildNPCFuncDlg::AssignNewLeader() {
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return;
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KOrvanGuildNPCFuncDlg::AssignNewLeaderCallBack;
    input->SetPromptString(StringText(3048));
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kNameLimit, 0);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
}

void KOrvanGuildNPCFuncDlg::AssignNewLeaderCallBack(void*, const void* data, int32_t size) {
    KBasicString name;
    if (!PopupText(data, size, name)) return;
    if (name.IsEmpty()) {
        SGuildPlayerHooks::OkBox(4513);
        return;
    }
    // At most the 16 characters a name has; the sender cuts as well.
    if (name.Length() > kNameLimit) name = KBasicString(name.c_str(), kNameLimit);
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SAssignNewLeader(name);
}

void KOrvanGuildNPCFuncDlg::DismissGuild() { AskGuildBox(3004, kDismissBox); }

void KOrvanGuildNPCFuncDlg::LeaveGuild() { AskGuildBox(3006, kLeaveBox); }

void KOrvanGuildNPCFuncDlg::GuildLevelUp() { SendLevelUp(72); }

void KOrvanGuildNPCFuncDlg::GuildListReq() {
    if (CGuildManager::Exists()) CGuildManager::Instance()->C2SGuildListReq(0);
}

void KOrvanGuildNPCFuncDlg::GuildTerriorLevUp() { SendLevelUp(86); }

void KOrvanGuildNPCFuncDlg::OnCancel() {
    ShowWindow(eShow_Hide, 0);
    SNpcMenuHooks::EndNpcFunction(kGuildFunction);
}
