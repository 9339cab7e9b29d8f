#include "missions/KOrvanNPCTalkDlg.h"

#include <algorithm>

#include "audio/SystemSoundManager.h"
#include "base/MissionHooks.h"
#include "base/OrvansDialogKinds_Missions.h"
#include "bridge/GameClientBridge.h"
#include "items/ItemManager.h"
#include "pawn/KNPCBase.h"
#include "world/KNPCDescribe.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "missions/KMissionReward.h"
#include "missions/KNPCTalkContent.h"
#include "missions/KOrvanRecordDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "missions/MissionMsgManager.h"
#include "missions/PlayerMissionState.h"
#include "missions/QuestMsgManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KPlayerBase.h"
#include "script/KOrvanMovieDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCTalkDlg, KDialogBase, 0)

const uint16_t KOrvanNPCTalkDlg::kKind = eDialog_NPCTalkDlg;
const int32_t KOrvanNPCTalkDlg::kDialogKind = eDialog_NPCTalkDlg;

KOrvanNPCTalkDlg* KOrvanNPCTalkDlg::s_pTalkDlg = nullptr;

namespace {

constexpr KColor kDefaultText{255, 255, 255, 255};
constexpr uint32_t kNoFreeSlotText = 51601;
constexpr uint32_t kChooseRewardText = 51602;
constexpr uint32_t kBonusQuestLostText = 51610;
constexpr uint32_t kBonusQuestQuestion = 51611;
constexpr uint32_t kYesNoBox = 24;
constexpr uint16_t kMovieDialog = 0x200;

void TalkDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void ShowText(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

KPawnBase* TalkNpc() {
    KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
    return menu ? menu->GetTalkNpcPawn() : nullptr;
}

void SetTalkAction(int32_t action) {
    if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) menu->m_nTalkAction = action;
}

const bool g_bTalkHooksSet = (SMissionHooks::s_pfnTalkAcceptConfirmed =
                                  [](uint16_t code) {
                                      KOrvanNPCTalkDlg* talk = KOrvanNPCTalkDlg::Find();
                                      if (!talk) return;
                                      if (code == KOrvanNPCTalkDlg::kAcceptQueryCode)
                                          talk->AcceptMission_AfterQuery();
                                      else if (code == KOrvanNPCTalkDlg::kItemAcceptQueryCode)
                                          talk->AcceptItemMission_AfterQuery();
                                  },
                              true);

}  // namespace

KOrvanNPCTalkDlg::KOrvanNPCTalkDlg() { m_mapReply.reserve(100); }

KOrvanNPCTalkDlg::~KOrvanNPCTalkDlg() noexcept(false) {
    if (s_pTalkDlg == this) s_pTalkDlg = nullptr;
}

void KOrvanNPCTalkDlg::class_PropertiesSetup() {}

KOrvanNPCTalkDlg* KOrvanNPCTalkDlg::Find() {
    K_GUARD_BEGIN
    if (s_pTalkDlg) return s_pTalkDlg;
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNPCTalkDlg>(kKind);
    K_GUARD_END(u"KOrvanNPCTalkDlg::Find")
}

bool KOrvanNPCTalkDlg::IsNewMenu() { K_GUARD_BEGIN return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWNPCMENU);  K_GUARD_END(u"KOrvanNPCTalkDlg::IsNewMenu") }

bool KOrvanNPCTalkDlg::IsClassicTalkPage(const KOrvanNPCTalkDlg& dialog) {
    K_GUARD_BEGIN
    return !IsNewMenu() && dialog.m_nCurPage == kTalkPage;
    K_GUARD_END(u"KOrvanNPCTalkDlg::IsClassicTalkPage")
}

void KOrvanNPCTalkDlg::Destroy() {
    K_GUARD_BEGIN
    ClearMissionMsgData();
    if (s_pTalkDlg == this) s_pTalkDlg = nullptr;
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanNPCTalkDlg::Destroy")
}

void KOrvanNPCTalkDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pTalkText = dynamic_cast<KRichEditorBase*>(child(1));
    m_pContent = dynamic_cast<KNPCTalkContent*>(child(2));
    for (int32_t b = 0; b < kButtons; ++b) {
        m_pButton[b] = child(3 + b);
        if (m_pButton[b]) m_pButton[b]->ShowWindow(eShow_Hide, 0);
    }
    // The quit button ends the talk until a hand-in reply names it again.
    if (m_pButton[eBtn_Quit]) m_pButton[eBtn_Quit]->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) {
        OnQuit();
    };
    m_nRequestPage = kTalkPage;
    SwitchPage();
    m_nSlot[0] = m_nSlot[1] = -1;
    SetButton(0, eBtn_Quit);
    K_GUARD_END(u"KOrvanNPCTalkDlg::InitWindow")
}

void KOrvanNPCTalkDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    // The quest log's mission debug lines, beside the quest log, while a
    // talk shows.
    if (KOrvanRecordDlg* log = KOrvanRecordDlg::Find()) log->RenderDebugInfo(origin);
    K_GUARD_END(u"KOrvanNPCTalkDlg::RenderWindow")
}

int KOrvanNPCTalkDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(1, kKind);
        if (KWindowManager::Exists()) {
            const bool english = KSystemConfig::IsEnglishRegionLoaded();
            if (KDialogBase* chatRoom = KWindowManager::Instance()->GetDialog(english ? 2087 : 2052))
                chatRoom->ShowWindow(eShow_Hide, 0);
        }
    } else {
        m_bTalkOpen = 0;
        m_dwTalkCode = 0;
        if (IsNewMenu()) ClearMissionMsgData();
        if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    }
    return result;
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnShowWindow")
}

// ---- the cache ---------------------------------------------------------------------

void KOrvanNPCTalkDlg::SetMissionMsgData(NpcTalkResponsePtr reply) {
    K_GUARD_BEGIN
    if (!reply) return;
    const uint32_t code = reply->dwTalkCode;
    m_mapReply[code] = std::move(reply);
    K_GUARD_END(u"KOrvanNPCTalkDlg::SetMissionMsgData")
}

const SNpcTalkResponse* KOrvanNPCTalkDlg::GetMissionMsgData(uint32_t code) {
    K_GUARD_BEGIN
    auto found = m_mapReply.find(code);
    if (found == m_mapReply.end() || !found->second) return nullptr;
    m_dwTalkCode = code;
    return found->second.get();
    K_GUARD_END(u"KOrvanNPCTalkDlg::GetMissionMsgData")
}

void KOrvanNPCTalkDlg::ClearMissionMsgData() {
    K_GUARD_BEGIN
    m_mapReply.clear();
    // A tip waiting to be shown again belonged to a line of a released reply.
    if (CTipManager::Exists()) CTipManager::Instance()->ClearPendingTip2();
    K_GUARD_END(u"KOrvanNPCTalkDlg::ClearMissionMsgData")
}

// ---- replies ------------------------------------------------------------------------

void KOrvanNPCTalkDlg::ResponseNpcTalk(uint16_t npcId, NpcTalkResponsePtr reply) {
    K_GUARD_BEGIN
    if (!reply) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player) player->MissionState().m_wCurrentQuestID = reply->QuestID();
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENONPCMISSIONACCEPT) && CMissionManager::Exists() && player &&
        CMissionManager::Instance()->GetRandomMissionGroup(player->MissionState().m_wCurrentQuestID) != 0) {
        for (int32_t i = 0; i < reply->wCount; ++i)
            if (reply->arrItem[size_t(i)].wItemType == 219 || reply->arrItem[size_t(i)].wItemType == 220) return;
    }
    m_bItemTalk = npcId == 0 ? 1 : 0;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (m_bItemTalk) {
        if (windows) windows->HideAllExclusiveDialog(0);
        ResetUIComponent();
        m_nRequestPage = kMissionPage;
        SwitchPage();
        m_wReplyNpcID = 0;
        ShowWindow(eShow_Show, 0);
        m_dwTalkCode = reply->dwTalkCode;
        if (HandleMissionMsg_RefreshUI(*reply) != 0) return;
        const SITEMATTR* item = nullptr;
        if (CItemManager::Exists() && CItemManager::Instance()->GetItemData(reply->dwItemID, item) == 0 && item)
            SetStaticText(item->strItemName, 0);
        return;
    }
    SNPCData* npc = nullptr;
    const bool known = CNPCManager::Exists() && CNPCManager::Instance()->GetNPCData(npcId, npc) == 0 && npc;
    auto duplicate = [&] {
        if (reply->dwTalkCode != m_dwTalkCode) return false;
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"ResponseNpcTalk second..Duplicate KEY=%d",
                                                            int32_t(reply->dwTalkCode));
        return true;
    };
    m_wReplyNpcID = npcId;
    const SNpcTalkResponse* shown = reply.get();
    if (!IsNewMenu()) {
        if (!m_bTalkOpen) {
            if (!known) return;
            SetStaticText(npc->m_strName, 0);
            if (windows) windows->HideAllExclusiveDialog(0);
            m_bTalkOpen = 1;
            ResetUIComponent();
            m_nRequestPage = kTalkPage;
            SwitchPage();
            ShowWindow(eShow_Show, 0);
            ClearMissionMsgData();
        } else {
            if (duplicate()) return;
            SwitchPage();
        }
        m_dwTalkCode = reply->dwTalkCode;
        SetMissionMsgData(std::move(reply));
        HandleMissionMsg_RefreshUI(*shown);
        return;
    }
    if (!known || duplicate()) return;
    SetStaticText(npc->m_strName, 0);
    ResetUIComponent();
    SwitchPage();
    ShowWindow(eShow_Show, 0);
    ClearMissionMsgData();
    m_dwTalkCode = reply->dwTalkCode;
    SetMissionMsgData(std::move(reply));
    HandleMissionMsg_RefreshUI(*shown);
    K_GUARD_END(u"KOrvanNPCTalkDlg::ResponseNpcTalk")
}

int32_t KOrvanNPCTalkDlg::HandleMissionMsg_RefreshUI(const SNpcTalkResponse& reply) {
    K_GUARD_BEGIN
    ResetUIComponent();
    const int32_t result = HandleMissionMsg_Parse(reply);
    if (result == 0) {
        if (reply.wCount == 1 && reply.arrItem[0].wItemType == 200) SetButton(1, eBtn_Continue);
        if (m_pContent) m_pContent->CalcTotalHeight();
        ShowClientWindows(1);
        return 0;
    }
    if (result == kParseClosed) {
        TalkDebug(u"DEBUG:HandleMissionMsg_RefreshUI() CLOSE");
        return 0;
    }
    TalkDebug(u"DEBUG:HandleMissionMsg_RefreshUI() Parse error, Please check the version is corrent");
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) {
        player->ToggleNpcFuncView(3, 0x70, 0);
        player->StopClientNpcTalk(1);
    }
    ShowWindow(eShow_Hide, 0);
    return -1;
    K_GUARD_END(u"KOrvanNPCTalkDlg::HandleMissionMsg_RefreshUI")
}

// ---- layout ---------------------------------------------------------------------------

void KOrvanNPCTalkDlg::ButtonHandler(int32_t button) {
    K_GUARD_BEGIN
    switch (button) {
    case eBtn_Complete: OnComplete(); return;
    case eBtn_Continue: OnContinue(); return;
    case eBtn_Accept: OnAccept(); return;
    case eBtn_Decline: OnDecline(); return;
    default: OnQuit(); return;
    }
    K_GUARD_END(u"KOrvanNPCTalkDlg::ButtonHandler")
}

void KOrvanNPCTalkDlg::SetButton(int32_t slot, int32_t button) {
    K_GUARD_BEGIN
    if (slot != 0 && slot != 1) {
        TalkDebug(u"DEBUG: KOrvanNPCTalkDlg::SetButton()");
        return;
    }
    if (button < 0 || button > eBtn_None) return;
    if (button == eBtn_None) {
        const int32_t old = m_nSlot[slot];
        if (old >= 0 && m_pButton[old]) {
            m_pButton[old]->m_pfnClickHandler = nullptr;
            m_pButton[old]->ShowWindow(eShow_Hide, 0);
        }
        m_nSlot[slot] = -1;
        return;
    }
    KWindowBase* window = m_pButton[button];
    if (window && button != eBtn_Quit)
        window->m_pfnClickHandler = [this, button](const KPoint&, const KPoint&, int32_t) { ButtonHandler(button); };
    const int32_t old = m_nSlot[slot];
    if (old >= 0 && m_pButton[old]) m_pButton[old]->ShowWindow(eShow_Hide, 0);
    if (window) window->ShowWindow(eShow_Show, 0);
    m_nSlot[slot] = button;
    K_GUARD_END(u"KOrvanNPCTalkDlg::SetButton")
}

void KOrvanNPCTalkDlg::ResetUIComponent() {
    K_GUARD_BEGIN
    for (int32_t& slot : m_nSlot) {
        if (slot >= 0 && m_pButton[slot]) m_pButton[slot]->ShowWindow(eShow_Hide, 0);
        slot = -1;
    }
    SetButton(0, eBtn_Quit);
    if (m_pContent) m_pContent->ClearContent();
    if (m_pTalkText) m_pTalkText->ClearData(1);
    m_strTalkPageText = KBasicString();
    K_GUARD_END(u"KOrvanNPCTalkDlg::ResetUIComponent")
}

void KOrvanNPCTalkDlg::SwitchPage() {
    K_GUARD_BEGIN
    ShowClientWindows(0);
    m_nCurPage = m_nRequestPage;
    auto background = [this](const char16_t* name) {
        if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(name));
    };
    if (IsNewMenu() || m_nCurPage == kMissionPage) {
        background(u"NMISSION.MIS002");
        if (m_pTalkText) m_pTalkText->ShowWindow(eShow_Hide, 0);
        if (m_pContent) {
            m_pContent->MoveTo(m_pContent->m_nX, 52, 0);
            m_pContent->SetSize(m_pContent->m_nWidth, 370);
        }
    } else {
        background(u"NMISSION.MIS001");
        if (m_pTalkText) {
            m_pTalkText->MoveTo(27, 59, 0);
            m_pTalkText->m_nHeight = 74;
            m_pTalkText->ShowWindow(eShow_Show, 0);
        }
        if (m_pContent) {
            m_pContent->MoveTo(m_pContent->m_nX, 141, 0);
            m_pContent->SetSize(m_pContent->m_nWidth, 281);
            m_pContent->ClearName();
        }
    }
    K_GUARD_END(u"KOrvanNPCTalkDlg::SwitchPage")
}

void KOrvanNPCTalkDlg::ShowClientWindows(int32_t show) {
    K_GUARD_BEGIN
    if (m_pContent) m_pContent->ShowWindow(show ? eShow_Show : eShow_Hide, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTalkDlg::ShowClientWindows")
}

void KOrvanNPCTalkDlg::SetDescript(const KBasicString& text) {
    K_GUARD_BEGIN
    KBasicString shown = text;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (!english) CChatManager::AddFormatTxt_AttachNoBrackets(shown);
    CQuestMsgManager::ReplaceMsgKeyWord(shown);
    m_strTalkPageText = shown;
    if (m_pTalkText) {
        m_pTalkText->m_byShowRows = 5;
        m_pTalkText->ClearData(1);
        m_pTalkText->AddParagraph(shown, kDefaultText, 0, 1);
        m_pTalkText->m_nHeight = 16 * m_pTalkText->GetLineCount();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanNPCTalkDlg::SetDescript")
}

void KOrvanNPCTalkDlg::SetContentName(const KBasicString& name, const KBasicString& picture) {
    K_GUARD_BEGIN
    if (m_pContent) m_pContent->SetName(name, picture);
    K_GUARD_END(u"KOrvanNPCTalkDlg::SetContentName")
}

// ---- the player's choices -----------------------------------------------------------------

bool KOrvanNPCTalkDlg::SendTalk(SNpcTalkRequest& request, bool itemAccept) {
    K_GUARD_BEGIN
    request.byMark = 0xFF;
    if (itemAccept) {
        request.qwNpcObjectID = m_wReplyNpcID;
    } else {
        KPawnBase* npc = TalkNpc();
        if (!npc) return false;
        request.qwNpcObjectID = uint64_t(npc->m_nObjectID);
    }
    KPlayerBase::SendNPCTalk(request);
    return true;
    K_GUARD_END(u"KOrvanNPCTalkDlg::SendTalk")
}

void KOrvanNPCTalkDlg::HandleCommandAction(uint16_t itemType, uint64_t param1, uint64_t param2, uint32_t pageKind) {
    K_GUARD_BEGIN
    SwitchPage();
    uint32_t code = 0;
    SNpcTalkRequest request;
    if (itemType == 201 || itemType == 202) {
        code = uint32_t(param1 * 10 + pageKind);
        request.byKind = 4;
        request.wQuestID = uint16_t(param1);
    } else if (itemType == 203 || itemType == 204) {
        code = uint32_t(param2 * 10 + pageKind);
        request.byKind = 1;
        request.wOptionID = uint16_t(param2);
    } else {
        TalkDebug(u"DEBUG: KOrvanNPCTalkDlg::HandleCommandAction() wItemType");
        return;
    }
    if (const SNpcTalkResponse* cached = GetMissionMsgData(code)) {
        m_dwTalkCode = code;
        HandleMissionMsg_RefreshUI(*cached);
        return;
    }
    request.dwTalkCode = code;
    SendTalk(request);
    K_GUARD_END(u"KOrvanNPCTalkDlg::HandleCommandAction")
}

void KOrvanNPCTalkDlg::AcceptMission_Normal(uint16_t questId) {
    K_GUARD_BEGIN
    SNpcTalkRequest request;
    request.byKind = 5;
    request.wQuestID = questId;
    if (IsNewMenu()) {
        ShowWindow(eShow_Hide, 0);
        request.byMenuMode = 2;
    } else {
        m_nRequestPage = kTalkPage;
    }
    SendTalk(request);
    K_GUARD_END(u"KOrvanNPCTalkDlg::AcceptMission_Normal")
}

void KOrvanNPCTalkDlg::AcceptMission_AfterQuery() { K_GUARD_BEGIN AcceptMission_Normal(m_wQueryQuest);  K_GUARD_END(u"KOrvanNPCTalkDlg::AcceptMission_AfterQuery") }

void KOrvanNPCTalkDlg::AcceptItemMission_Normal(uint16_t questId) {
    K_GUARD_BEGIN
    if (IsNewMenu()) ShowWindow(eShow_Hide, 0);
    SNpcTalkRequest request;
    request.byKind = 5;
    request.wQuestID = questId;
    SendTalk(request, true);
    K_GUARD_END(u"KOrvanNPCTalkDlg::AcceptItemMission_Normal")
}

void KOrvanNPCTalkDlg::AcceptItemMission_AfterQuery() { K_GUARD_BEGIN AcceptItemMission_Normal(m_wQueryQuest);  K_GUARD_END(u"KOrvanNPCTalkDlg::AcceptItemMission_AfterQuery") }

void KOrvanNPCTalkDlg::OnAccept() {
    K_GUARD_BEGIN
    const uint16_t q = uint16_t(m_dwTalkCode / 10);
    const uint32_t kind = m_dwTalkCode % 10;
    if (kind < 1 || kind > 3 || q == 0) return;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    // The bonus quest of the list q goes to.
    uint16_t c = 0;
    const SMISSIONATTR* attr = nullptr;
    if (CMissionManager::Exists() && CMissionManager::GetMissionAttrByID(q, attr) == 0 && attr) {
        const int32_t list = CMissionManager::Instance()->GetMissionAccepType(q);
        const SMissionDataExt* ext =
            list >= 2 ? player->GetUnfixMissionDataExt(list - 2) : &player->MissionState().m_FixMissionDataExt;
        c = ext ? ext->wBonusQuestID : 0;
    }
    const bool bonus = CMissionMsgManager::Exists() && CMissionMsgManager::Instance()->IsBonusMission(q);
    auto ask = [&](uint16_t code) {
        m_wQueryQuest = q;
        KOrvansWindowManager::MessageBox(kBonusQuestQuestion, nullptr, nullptr, 0, kYesNoBox, player,
                                         &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, code, 0, nullptr, 0, 0.0f, 0, 0,
                                         0);
    };
    auto located = [&] {
        int32_t type = 0, slot = 0;
        return player->QueryMissionIndex(c, type, slot) == 0;
    };
    auto ended = [&] { return CMissionManager::Exists() && CMissionManager::Instance()->CheckBonusMissionEnding(c); };
    if (m_bItemTalk) {
        if (c == 0 || c == q || !bonus)
            AcceptItemMission_Normal(q);
        else if (!located())
            ShowText(kBonusQuestLostText);
        else if (ended())
            AcceptItemMission_Normal(q);
        else
            ask(kItemAcceptQueryCode);
        return;
    }
    if (!player->CheckEmptyMission(q)) {
        ShowText(kNoFreeSlotText);
        return;
    }
    if (c != 0 && c != q && bonus) {
        if (!located())
            ShowText(kBonusQuestLostText);
        else if (ended())
            AcceptMission_Normal(q);
        else
            ask(kAcceptQueryCode);
    } else {
        AcceptMission_Normal(q);
    }
    SetTalkAction(1);
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnAccept")
}

void KOrvanNPCTalkDlg::OnComplete() {
    K_GUARD_BEGIN
    KMissionReward* reward = m_pContent ? m_pContent->GetReward() : nullptr;
    if (reward && reward->HasSelectItems()) {
        m_dwSelectedRewardItem = reward->GetSelectedItemID();
        if (m_dwSelectedRewardItem == 0) {
            ShowText(kChooseRewardText);
            return;
        }
        if (!reward->IsRightSelectedItemIDBonus()) return;
    }
    const uint16_t q = uint16_t(m_dwTalkCode / 10);
    const uint32_t kind = m_dwTalkCode % 10;
    if (kind < 1 || kind > 3 || q == 0) return;
    m_nRequestPage = kTalkPage;
    if (!TalkNpc()) return;
    SNpcTalkRequest request;
    request.byKind = 6;
    request.wQuestID = q;
    if (reward && reward->HasSelectKeys()) {
        const KMissionReward::SRewardKeyPair* pair = reward->GetSelectedKey();
        if (!pair) {
            ShowText(kChooseRewardText);
            return;
        }
        m_dwSelectedRewardKey[0] = uint32_t(pair->nKeyID1);
        m_dwSelectedRewardKey[1] = uint32_t(pair->nKeyID2);
        request.byRewardKey1 = uint8_t(pair->nKeyID1);
        request.byRewardKey2 = uint8_t(pair->nKeyID2);
        request.byRewardKeyChosen = 1;
    }
    if (IsNewMenu()) {
        ShowWindow(eShow_Hide, 0);
        request.byMenuMode = 2;
    }
    request.dwRewardItemID = m_dwSelectedRewardItem;
    SendTalk(request);
    SetTalkAction(2);
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnComplete")
}

void KOrvanNPCTalkDlg::OnDecline() {
    K_GUARD_BEGIN
    const uint32_t kind = m_dwTalkCode % 10;
    if (kind < 1 || kind > 3) return;
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(102);
    auto complain = [] {
        if (KPawnBase* npc = TalkNpc()) npc->PlayScriptByNpcSequence(KBasicString(u"BEHAVIOR"), KBasicString(u"COMPLAIN"), 0, 1);
    };
    if (m_bItemTalk) {
        m_bItemTalk = 0;
        ShowWindow(eShow_Hide, 0);
        return;
    }
    if (IsNewMenu()) {
        ShowWindow(eShow_Hide, 0);
        if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) menu->ShowWindow(eShow_Show, 0);
        complain();
        return;
    }
    const SNpcTalkResponse* main = GetMissionMsgData(0);
    if (!main) {
        SNpcTalkRequest request;
        request.byKind = 0;
        SendTalk(request);
        return;
    }
    m_nRequestPage = kTalkPage;
    SwitchPage();
    m_dwTalkCode = 0;
    if (HandleMissionMsg_RefreshUI(*main) == 0) complain();
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnDecline")
}

void KOrvanNPCTalkDlg::OnContinue() {
    K_GUARD_BEGIN
    if (IsNewMenu()) {
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find();
        if (player && player->m_bNeedRefreshNPCMenu) {
            player->SetNeedRefrshNPCMenuByServer(0);
            player->m_bNeedRefreshNPCMenu = 0;
            KPawnBase* npc = TalkNpc();
            auto* pawn = dynamic_cast<KNPCBase*>(npc);
            KNPCDescribe* describe = nullptr;
            if (pawn && CNPCManager::Exists() && CNPCManager::Instance()->GetNPCDescribe(pawn->m_nNPCID, describe) == 0 &&
                describe && describe->QueryNpcMenuCount_L1() > 1) {
                ShowWindow(eShow_Hide, 0);
                menu->ShowNpcMenu(npc);
            }
            return;
        }
        ShowWindow(eShow_Hide, 0);
        if (menu) menu->ShowWindow(eShow_Show, 0);
        return;
    }
    if (m_dwTalkCode % 10 != ETPT_Chat) return;
    m_nRequestPage = kTalkPage;
    SwitchPage();
    const SNpcTalkResponse* main = GetMissionMsgData(0);
    if (!main) {
        TalkDebug(u"DEBUG.KOrvanNPCTalkDlg::OnContinue()");
        return;
    }
    HandleMissionMsg_RefreshUI(*main);
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnContinue")
}

void KOrvanNPCTalkDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_bItemTalk) {
        m_bItemTalk = 0;
        ShowWindow(eShow_Hide, 0);
        return;
    }
    KDialogBase* movie = KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kMovieDialog) : nullptr;
    if (movie && !movie->IsHidden()) return;
    execDo_close();
    K_GUARD_END(u"KOrvanNPCTalkDlg::OnCancel")
}

void KOrvanNPCTalkDlg::execDo_close() {
    K_GUARD_BEGIN
    m_bTalkOpen = 0;
    ClearMissionMsgData();
    ShowWindow(eShow_Hide, 0);
    SetTalkAction(0);
    // The talk's function view (function 0, the missions) closes.
    if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->ToggleNpcFuncView(2, 0, 0);
    K_GUARD_END(u"KOrvanNPCTalkDlg::execDo_close")
}

void KOrvanNPCTalkDlg::UpdateTimer(uint16_t missionId) {
    K_GUARD_BEGIN
    if (m_vecTimerUpdates.size() >= kTimerUpdatesKept) m_vecTimerUpdates.erase(m_vecTimerUpdates.begin());
    m_vecTimerUpdates.push_back(missionId);
    if (missionId != m_dwTalkCode / 10) return;
    auto found = m_mapReply.find(m_dwTalkCode);
    if (found == m_mapReply.end() || !found->second) return;
    if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->MissionState().m_wCurrentQuestID = missionId;
    const int32_t scroll = m_pContent ? m_pContent->GetScrollPosition() : 0;
    const int32_t selected = m_pContent ? m_pContent->GetSelectedItemIndex() : -1;
    if (HandleMissionMsg_RefreshUI(*found->second) == 0 && m_pContent) {
        m_pContent->SetSelectedItemIndex(selected);
        m_pContent->SetScrollPosition(scroll);
    }
    K_GUARD_END(u"KOrvanNPCTalkDlg::UpdateTimer")
}

void KOrvanNPCTalkDlg::AddCompletedQuestID(uint16_t missionId) {
    K_GUARD_BEGIN
    if (std::find(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), missionId) == m_vecCompletedQuest.end())
        m_vecCompletedQuest.push_back(missionId);
    if (m_pContent) m_pContent->AddCompletedQuestID(missionId);
    K_GUARD_END(u"KOrvanNPCTalkDlg::AddCompletedQuestID")
}

void KOrvanNPCTalkDlg::DelCompletedQuestID(uint16_t missionId) {
    K_GUARD_BEGIN
    auto found = std::find(m_vecCompletedQuest.begin(), m_vecCompletedQuest.end(), missionId);
    if (found != m_vecCompletedQuest.end()) m_vecCompletedQuest.erase(found);
    if (m_pContent) m_pContent->DelCompletedQuestID(missionId);
    K_GUARD_END(u"KOrvanNPCTalkDlg::DelCompletedQuestID")
}

int32_t KOrvanNPCTalkDlg::IsGuildRaid() { K_GUARD_BEGIN return CMissionManager::IsGuildRaid();  K_GUARD_END(u"KOrvanNPCTalkDlg::IsGuildRaid") }
