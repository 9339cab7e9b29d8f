// The chat window's menus and routing: the per-tab option menus with their
// defaults and country-war columns, the chat-type menu, the channel colours,
// ShowChannelMessage, the menu commands and the tips.
#include <algorithm>

#include "audio/SystemSoundManager.h"
#include "base/CountryWarHooks.h"
#include "base/GamePlaySettings.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "chat/ChatManager.h"
#include "chat/KChannelBoard.h"
#include "chat/KChannelTab.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KConfigTokenBase.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "base/PopupMenuData.h"

namespace channel_set_menus {


// One option-menu channel: its caption, its sub-menu (0 system, 1 chat,
// 2 fights), the default check of tabs 0..3 (bit per tab), the country-war
// check of tabs 0..3 (bit per tab) and the country-war enable state.
struct SMenuChannel {
    int32_t channel;
    uint32_t caption;
    int32_t subMenu;
    uint8_t defaults;
    uint8_t warChecks;
    int32_t warEnable;
};

constexpr uint8_t kTabs03 = 0b1001;   // tabs 0 and 3
constexpr uint8_t kTabs01 = 0b0011;   // tabs 0 and 1
constexpr uint8_t kTab2 = 0b0100;
constexpr uint8_t kAll = 0b1111;

// In menu order.
constexpr SMenuChannel kMenuChannels[] = {
    {1, 16126, 0, kTabs03, kTabs03, 1},  {2, 16127, 0, kTabs03, kTabs03, 1},  {3, 16128, 0, kTabs03, kTabs03, 1},
    {4, 16129, 0, kTabs03, kTabs03, 1},  {5, 16130, 0, kTabs03, kTabs03, 1},  {6, 16131, 0, kTabs03, kTabs03, 1},
    {7, 16132, 0, kTabs03, kTabs03, 1},  {8, 16133, 0, kTabs03, kTabs03, 1},  {45, 16156, 0, kTabs03, kTabs03, 1},
    {46, 16157, 0, kTabs03, kTabs03, 1}, {11, 16785, 0, 0, 0, 1},
    {16, 16135, 1, kTabs01, 0, 2},       {17, 16136, 1, kTabs01, 0, 2},       {18, 16137, 1, kTabs01, 0, 2},
    {19, 16138, 1, kTabs01, kTabs01, 1}, {20, 16139, 1, kTabs01, 0, 2},       {21, 16140, 1, kTabs01, kTabs01, 1},
    {22, 16141, 1, kTabs01, kTabs01, 1}, {23, 84300, 1, kAll, kTabs01, 1},    {24, 84301, 1, kAll, kTabs01, 1},
    {32, 16143, 2, kTab2, kTab2, 1},     {33, 16144, 2, kTab2, kTab2, 1},     {47, 16230, 2, kTab2, kTab2, 1},
    {34, 16145, 2, kTab2, kTab2, 1},     {35, 16146, 2, kTab2, kTab2, 1},     {36, 16147, 2, kTab2, kTab2, 1},
    {37, 16148, 2, kTab2, kTab2, 1},     {38, 16149, 2, kTab2, kTab2, 1},     {39, 16150, 2, kTab2, kTab2, 1},
    {41, 16152, 2, kTab2, kTab2, 1},     {42, 16153, 2, kTab2, kTab2, 1},     {43, 16154, 2, kTab2, kTab2, 1},
    {44, 16155, 2, kTab2, kTab2, 1},
};
constexpr uint32_t kSubMenuCaptions[3] = {16125, 16134, 16142};
// The sub-menus' own command ids lie above the channels' (high word 2), so
// a click on one is no choice.
constexpr int32_t kSubMenuCommandBase = 0x20000;

// The chat-type menu, in order: type, caption, disabled in country-war mode.
struct SChatTypeEntry {
    int32_t type;
    uint32_t caption;
    bool offInWar;
};
constexpr SChatTypeEntry kChatTypeEntries[] = {
    {0x10, 16038, true}, {0x50, 16039, true}, {0x20, 16040, true}, {0x30, 16041, false},
    {0x70, 16042, true}, {0x80, 16043, false}, {0x40, 16044, false},
};
constexpr int32_t kWarChatType = 0x90;
constexpr int32_t kWarCommandChatType = 0xE0;
constexpr uint32_t kWarChatCaption = 84302;
constexpr uint32_t kWarCommandCaption = 84303;

KBasicString Caption(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

const KColor kWhite{255, 255, 255, 255};

// The input-focus button's disabled picture (state 2) and its cut.
constexpr int32_t kFocusDisabledPic = 2;
constexpr float kFocusDisabledCut = 18.0f;

}  // namespace channel_set_menus
using namespace channel_set_menus;

bool KOrvanChannelSetDlg::OnCountryWarMap() {
    K_GUARD_BEGIN
    return CChatManager::Exists() && CChatManager::Instance()->IsCountryWarMap() != 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::OnCountryWarMap")
}

bool KOrvanChannelSetDlg::IsChatType(int32_t chatType) {
    K_GUARD_BEGIN
    switch (chatType) {
    case 0x10: case 0x20: case 0x30: case 0x40: case 0x50: case 0x70: case 0x80: case 0x90: case 0xD0: case 0xE0:
        return true;
    default:
        return false;
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::IsChatType")
}

// ---- option menus ------------------------------------------------------------------

void KOrvanChannelSetDlg::InitMenuOption() {
    K_GUARD_BEGIN
    for (int32_t tab = 0; tab < 4; ++tab) {
        KMenuItemData* menu = m_pOptionMenus[tab];
        if (!menu) continue;
        menu->Clear();
        SMenuItem* subs[3] = {};
        for (int32_t s = 0; s < 3; ++s)
            subs[s] = menu->AddMenuItem(kSubMenuCommandBase + s, Caption(kSubMenuCaptions[s]), 0, 0, 2, 0, 1, kWhite);
        for (const SMenuChannel& c : kMenuChannels) {
            const int32_t check = (c.defaults >> tab) & 1 ? 2 : 1;
            menu->AddMenuItem(kMenuChannelBase + c.channel, subs[c.subMenu], Caption(c.caption), 0, 0, 0, check, 1,
                              kWhite);
        }
    }
    LoadChannelSetting();
    SaveChannelSetting();
    for (int32_t tab = 0; tab < 4; ++tab)
        for (const SMenuChannel& c : kMenuChannels) {
            m_anWarCheck[tab][c.channel] = (c.warChecks >> tab) & 1;
            m_anWarEnable[tab][c.channel] = c.warEnable;
        }
    K_GUARD_END(u"KOrvanChannelSetDlg::InitMenuOption")
}

int32_t KOrvanChannelSetDlg::IsGameMessageEnalbe(int32_t commandId, int32_t tab) {
    K_GUARD_BEGIN
    KMenuItemData* menu = OptionMenu(tab);
    return menu && menu->IsItemCheck(commandId) ? 1 : 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::IsGameMessageEnalbe")
}

// ---- the chat-type menu ------------------------------------------------------------

void KOrvanChannelSetDlg::RefreshChannelTypeMenu(int32_t countryWar, int32_t keepType) {
    K_GUARD_BEGIN
    if (!m_pChatTypeMenu) return;
    m_pChatTypeMenu->Clear();
    for (const SChatTypeEntry& e : kChatTypeEntries)
        m_pChatTypeMenu->AddMenuItem(e.type, Caption(e.caption), 0, 0, 0, 0, countryWar && e.offInWar ? 2 : 1, kWhite);
    if (countryWar) {
        m_pChatTypeMenu->AddMenuItem(kWarChatType, Caption(kWarChatCaption), 0, 0, 0, 0, 1, kWhite);
        bool leader = false;
        CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
        const uint64_t* leading = SCountryWarHooks::LeadingGuildIds();
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (guild && leading && player && guild->m_bHasGuild != 0 && guild->CheckMainPlayerIsLeader()) {
            const int32_t index = SCountryWarHooks::CountryIndex();
            const uint64_t id = player.GetGuildID();
            leader = index >= 0 && index <= 2 && id != 0 && (id == leading[index] || id == leading[index + 3]);
        }
        m_pChatTypeMenu->AddMenuItem(kWarCommandChatType, Caption(kWarCommandCaption), 0, 0, 0, 0, leader ? 1 : 2,
                                     kWhite);
    }
    m_pChatTypeMenu->SetItemCheck(m_nNowChatType, 1);
    if (!keepType) {
        const int32_t t = m_nNowChatType;
        const bool offInWar = t == 0x10 || t == 0x20 || t == 0x50 || t == 0x51 || t == 0x60 || t == 0x70 ||
                              t == 0xA3 || t == 0xA4 || t == 0xB0 || t == 0xC0 || t == 0xD0 || t == 0xD1;
        int32_t next = 0;
        if (countryWar && offInWar) next = kWarChatType;
        if (!countryWar && (t == kWarChatType || t == kWarCommandChatType)) next = 0x10;
        if (next) {
            SetNowChatType(next);
            if (m_pInputEdit) m_pInputEdit->UpdateChatInfo();
        }
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::RefreshChannelTypeMenu")
}

void KOrvanChannelSetDlg::SetNowChatType(int32_t chatType) {
    K_GUARD_BEGIN
    if (!IsChatType(chatType)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KOrvanChannelSetDlg::SetNowChatType chat type %d unknown, range chat used\n",
                                            chatType);
        chatType = 0x10;
    }
    m_nNowChatType = chatType;
    if (!m_pChatTypeMenu) return;
    for (const SChatTypeEntry& e : kChatTypeEntries) m_pChatTypeMenu->ClearItemCheck(e.type);
    m_pChatTypeMenu->ClearItemCheck(kWarChatType);
    m_pChatTypeMenu->ClearItemCheck(kWarCommandChatType);
    m_pChatTypeMenu->SetItemCheck(chatType, 1);
    K_GUARD_END(u"KOrvanChannelSetDlg::SetNowChatType")
}

void KOrvanChannelSetDlg::SetUIBlock(int32_t block) {
    K_GUARD_BEGIN
    if (!m_pChatTypeMenu) return;
    for (int32_t type : {0x50, 0x80, 0x20, 0x70}) m_pChatTypeMenu->SetItemEnable(type, block ? 2 : 1);
    K_GUARD_END(u"KOrvanChannelSetDlg::SetUIBlock")
}

void KOrvanChannelSetDlg::OnChatTypeCallBack() {
    K_GUARD_BEGIN
    RefreshChannelTypeMenu(OnCountryWarMap() ? 1 : 0, 1);
    if (!KWindowManager::Exists()) return;
    KWindowManager* manager = KWindowManager::Instance();
    KPoint at = GetWindowPos();
    if (m_pChatTypeButton) at.y += m_pChatTypeButton->m_nY;
    if (KPopupMenu* menu = manager->FindDialog<KPopupMenu>(KPopupMenu::kKind)) {
        menu->SetDockingAlign(1, 0);
        menu->SetHideAfterClick(1);
        menu->SetHideOnLeave(1);
    }
    manager->ShowPopupMenu(0, this, &at, m_pChatTypeMenu, 1.0f);
    K_GUARD_END(u"KOrvanChannelSetDlg::OnChatTypeCallBack")
}

// ---- the input-focus button --------------------------------------------------------

void KOrvanChannelSetDlg::SetFocusPictures(bool alternate) {
    K_GUARD_BEGIN
    auto* button = dynamic_cast<KButtonBase*>(m_pFocusModeButton);
    if (!button) return;
    const KBasicString name(alternate ? u"NALLIANCE.ALS049" : u"NALLIANCE.ALS048");
    button->SetStatePics(name);
    // The disabled picture is the set's top-left 18 x 18, whatever cut the
    // layout gave the button's pictures.
    if (KSpellTileFun* tile = button->m_pSpellTile) {
        tile->CutPicX(kFocusDisabledPic, 0.0f);
        tile->CutPicY(kFocusDisabledPic, 0.0f);
        tile->CutPicWidth(kFocusDisabledPic, kFocusDisabledCut);
        tile->CutPicHeight(kFocusDisabledPic, kFocusDisabledCut);
    }
    button->OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::SetFocusPictures")
}

void KOrvanChannelSetDlg::ToggleInputFocusMode() {
    K_GUARD_BEGIN
    SetFocusPictures(m_bKeepInputFocus != 0);
    m_bKeepInputFocus = m_bKeepInputFocus ? 0 : 1;
    if (KConfigTokenBase* settings = SGamePlaySettings::InterfaceSettings()) {
        settings->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"INPUTFOCUSMODE"),
                              KBasicString(m_bKeepInputFocus ? u"0" : u"1"));
        SGamePlaySettings::SaveInterfaceSettings();
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::ToggleInputFocusMode")
}

// ---- colours and routing -----------------------------------------------------------

int32_t KOrvanChannelSetDlg::GetChannelColor(int32_t channel, int32_t& color) {
    K_GUARD_BEGIN
    if (channel == 1) {
        color = 0x009600;
    } else if (channel == 2 || (channel >= 32 && channel <= 35) || (channel >= 41 && channel <= 44) ||
               channel == 47) {
        color = 0xFFFFFF;
    } else if (channel >= 3 && channel <= 8) {
        color = 0x9696FF;
    } else if (channel == 9 || channel == 10 || channel == 45 || channel == 46) {
        color = 0xFFFF00;
    } else if (channel >= 36 && channel <= 40) {
        color = 0xFF0000;
    } else {
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::GetChannelColor")
}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t channel, int32_t color) {
    K_GUARD_BEGIN
    if (channel != 0) GetChannelColor(channel, color);
    KeepLine(text, channel, color);
    if (!m_pBoards[0]) {
        ShowInSimpleForm(text, color);
        return;
    }
    const KColor drawn = LineColor(color);
    auto add = [&](int32_t i) {
        if (m_pBoards[i]) m_pBoards[i]->AddMessage(text, drawn);
    };
    if (channel == 0) {
        add(0);
        add(3);
    } else if (channel == 9 || channel == 10 || channel == 40) {
        // Channels without a menu item: on board 0, so that a message of
        // one (40: the fallen enemy's notice among them) is never lost.
        add(0);
    } else {
        for (int32_t i = 0; i < kBoardCount; ++i)
            if (IsGameMessageEnalbe(kMenuChannelBase + channel, i)) add(i);
    }
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowChannelMessage")
}

void KOrvanChannelSetDlg::ShowChannelMessage(const KBasicString& text, uint8_t chatType) {
    K_GUARD_BEGIN
    const SChatTypeForm* form = ChatTypeForm(chatType);
    if (!form) {
        // The chat manager passes only the types of the table: another one
        // is a fault of the caller. It gets the line a broken invariant
        // gets, and the line is dropped instead of stopping the client.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"(%s:%d) %s\n", u"src\\KOrvanChannelSetDlg",
                                            int32_t(__LINE__), u"Invalid Channel Type!");
        return;
    }
    const int32_t colour = int32_t(uint32_t(form->r) << 16 | uint32_t(form->g) << 8 | form->b);
    // One sound per whisper received, whatever the number of tabs that show
    // it; the echo of one's own whisper sounds through the chat manager.
    if (chatType == 0x50)
        for (int32_t tab = 0; tab < kBoardCount; ++tab) {
            const bool shown = m_pBoards[0] ? IsGameMessageEnalbe(kMenuChannelBase + form->channel, tab) != 0
                                            : IsChannelShownByDefault(form->channel, tab);
            if (shown) {
                if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(kWhisperSound);
                break;
            }
        }
    if (!m_pBoards[0] || form->channel == 0) {
        ShowChannelMessage(text, form->channel, colour);
        return;
    }
    KeepLine(text, form->channel, colour);
    const bool allBoards = OnCountryWarMap() && CChatManager::Instance()->m_bForceAllBoards;
    const KColor drawn = LineColor(colour);
    for (int32_t i = 0; i < kBoardCount; ++i)
        if (m_pBoards[i] && (allBoards || IsGameMessageEnalbe(kMenuChannelBase + form->channel, i)))
            m_pBoards[i]->AddMessage(text, drawn);
    K_GUARD_END(u"KOrvanChannelSetDlg::ShowChannelMessage")
}

// ---- commands ----------------------------------------------------------------------

bool KOrvanChannelSetDlg::IsMenuOf(KMenuItemData* menu, const SMenuItem* item) {
    K_GUARD_BEGIN
    return menu && menu->m_pItems && item >= menu->m_pItems && item < menu->m_pItems + KMenuItemData::kMaxItems;
    K_GUARD_END(u"KOrvanChannelSetDlg::IsMenuOf")
}

int KOrvanChannelSetDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event == eCmd_RClick && sub == 17) {
        const int32_t tab = int32_t(param & 0xFFFF);
        if (tab < 0 || tab >= kBulletinTab || !m_pOptionMenus[tab]) return 1;
        SwitchCountryWarMode(OnCountryWarMap() ? 1 : 0);
        if (!KWindowManager::Exists()) return 1;
        KWindowManager* manager = KWindowManager::Instance();
        if (KPopupMenu* menu = manager->FindDialog<KPopupMenu>(KPopupMenu::kKind)) {
            menu->SetDockingAlign(1, 0);
            menu->SetHideAfterClick(0);
            menu->SetHideOnLeave(1);
        }
        KPoint at = CInputManager::Exists() ? CInputManager::Instance()->m_ptCursor : KPoint{};
        at.y -= 10;
        manager->ShowPopupMenu(0, this, &at, m_pOptionMenus[tab], 1.0f);
        manager->HideTip();
        return 1;
    }
    if (event == eCmd_MenuItem) {
        SMenuItem* item = reinterpret_cast<SMenuItem*>(param);
        if (!item) return 1;
        const int32_t high = (item->m_nCmdID >> 16) & 0xFFFF;
        const int32_t low = item->m_nCmdID & 0xFFFF;
        if (high == 1) {
            if (OnCountryWarMap())
                SaveCountryWarChannelSetting();
            else
                SaveChannelSetting();
            return 1;
        }
        if (high > 1) return 1;
        if (IsMenuOf(m_pChatTypeMenu, item)) {
            if (low == 0x80 && !(CGuildManager::Exists() && CGuildManager::Instance()->CheckAuthority(kGuildChatAuthority))) {
                if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kGuildChatRefusedString);
                ShowDebugLine(u"Debug：KOrvanChannelSetDlg::OnCommand() CheckAuthority FORBID");
            } else if (low == 0x50) {
                SetNowChatType(0x10);
                if (m_pInputEdit) m_pInputEdit->SetWindowText(KBasicString(u"/w "), 3);
            } else {
                SetNowChatType(low);
            }
            SetFocusMessageInputBar();
            return 1;
        }
        if (KOrvansWindowManager::Exists()) {
            SPopupMenuChoice choice;
            choice.m_nMenuClass = 0;
            choice.m_dwSource = 6;
            choice.m_pMenuItem = item;
            choice.m_pMenuData = m_pNamePopupMenu;
            KOrvansWindowManager::Instance()->CommonPopupMenuCallback(choice);
        }
        return 1;
    }
    return OnLinkCommand(command, param);
    K_GUARD_END(u"KOrvanChannelSetDlg::OnCommand")
}

// ---- tips --------------------------------------------------------------------------

int KOrvanChannelSetDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                      int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index != -1 || !hovered || !data) return 1;
    uint32_t id = 0;
    if (hovered == m_pFoldButton) id = 14076;
    else if (hovered == m_pBoards[kBulletinTab]) id = 14078;
    else if (hovered == m_pChatTypeButton) id = 14063;
    else if (hovered == m_pFocusModeButton) id = 14279;
    else if (hovered == m_pSystemChannelButton) id = 14280;
    if (!id) return 1;
    m_TipData.ClearTipData();
    m_TipData.AddNewLineTipString(id, KOrvanTipReferenceData::kTipWidth, KOrvanTipReferenceData::kTipWidth, kWhite, 1, 0);
    *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanChannelSetDlg::QueryTipData")
}

void KOrvanChannelSetDlg::HideHyperLinkTip() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KOrvanChannelSetDlg::HideHyperLinkTip")
}

int KOrvanChannelSetDlg::OnDirtyNotify() {
    K_GUARD_BEGIN
    m_bCacheValid = 0;
    for (KChannelBoard* board : m_pBoards)
        if (board) board->m_bCacheValid = 0;
    return KDialogBase::OnDirtyNotify();
    K_GUARD_END(u"KOrvanChannelSetDlg::OnDirtyNotify")
}
