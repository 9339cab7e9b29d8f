#include "options/InputCommandTargets.h"

#include "chat/ChatRoomManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "guild/GuildManager.h"
#include "hud/KOrvanFunctionDlg.h"
#include "mail/KOrvanAddNewChatRoomDlg.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/IBShopManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "options/KOrvansInputMapper.h"
#include "missions/KOrvanRecordDlg.h"
#include "options/KOrvanAudioOptionDlg.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pets/KOrvanMobControlDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pawn/KPlayerController.h"
#include "skills/KOrvanShortcutDlg.h"
#include "chat/KOrvanChannelEdit.h"
#include "ui/KWindowManager.h"
#include "base/MiniGameHooks.h"
#include "bridge/GameClientBridge.h"
#include "minigames/KOrvanMonsterCollectBookDlg.h"
#include "team/TeamManager.h"
#include "base/GamePlaySettings.h"
#include "base/SysFunctionManager.h"
#include "tutorial/TutorialManager.h"
#include "team/TeamSignManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"

namespace {

KInputCommandTargets g_DefaultInputCommandTargets;
KInputCommandTargets* g_pInputCommandTargets = &g_DefaultInputCommandTargets;

// The function bar applies the hide-players flag through the mapper, which
// also hides the level's players and pets.
const bool g_bFunctionBarMapperHooksSet =
    (KOrvanFunctionDlg::s_pfnSetHideOtherPlayers = [](int32_t hide) { KOrvansInputMapper::SetHideOtherPlayers(hide); },
     true);

KOrvanIBShopDlg* MallWindow(int32_t newMall) { return KOrvanIBShopDlg::FindKind(newMall ? 811 : 768); }

}  // namespace

bool KInputCommandTargets::GuildSetNotifyState() {
    if (!CGuildManager::Exists()) return false;
    CGuildManager::C2SSetNotifyState(1, 0);
    return true;
}

bool KInputCommandTargets::InGuild() { return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0; }

bool KInputCommandTargets::FunctionBarAllowsHidePlayers(const SMapData* map) {
    KOrvanFunctionDlg* bar = KOrvanFunctionDlg::Find();
    return !bar || bar->UpdateSysShortcutBtn_HidePlayer(map) != 0;
}

bool KInputCommandTargets::FunctionBarSetHidePlayerPicture(const KBasicString& picture) {
    KOrvanFunctionDlg* bar = KOrvanFunctionDlg::Find();
    if (!bar) return false;
    bar->UpdateSysShortcutBtn_HidePlayer(picture);
    return true;
}

bool KInputCommandTargets::TakeIBShopReady(int32_t newMall) {
    KOrvanIBShopDlg* mall = MallWindow(newMall);
    return mall && mall->TakeRequestAllowed();
}

void KInputCommandTargets::IBShopValues(uint32_t& first, uint32_t& second) {
    first = CIBShopManager::Instance()->SessionKey[0];
    second = CIBShopManager::Instance()->SessionKey[1];
}

bool KInputCommandTargets::IBShopUpdateLuckyBarCart() {
    KOrvanIBShopDlg* mall = MallWindow(CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI) ? 1 : 0);
    if (!mall) return false;
    mall->UpdateLuckyBarCartTempData(1);
    return true;
}

bool KInputCommandTargets::IBShopNewSession() {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return false;
    main.C2SIBShopNewSession_NewIB(-1);
    return true;
}

uint32_t KInputCommandTargets::LuckyBarCheckSum(int32_t bar) {
    return CIBLuckyBarManager::Exists() ? CIBLuckyBarManager::Instance()->GetLuckyBarCheckSum(bar) : 0;
}

KInputCommandTargets* KInputCommandTargets::Get() { return g_pInputCommandTargets; }

KInputCommandTargets* KInputCommandTargets::Install(KInputCommandTargets* targets) {
    KInputCommandTargets* previous = g_pInputCommandTargets;
    g_pInputCommandTargets = targets ? targets : &g_DefaultInputCommandTargets;
    return previous;
}

// ---- the shortcut bar ----------------------------------------------------------------

bool KInputCommandTargets::ShortcutUseIcon(int32_t bar, int32_t icon) {
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    dialog->OnFnCallBack(bar, icon - 1);
    return true;
}

bool KInputCommandTargets::ShortcutTurnPage(int32_t direction) {
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    if (direction < 0) dialog->OnPageUpCallBack();
    else dialog->OnPageDnCallBack();
    return true;
}

bool KInputCommandTargets::ShortcutGotoPage(int32_t page) {
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    dialog->GotoPage(page);
    return true;
}

// ---- the main player's controller ---------------------------------------------------

namespace {
// The tutorial player's controller, while the tutorial state is current.
KMainPlayerController* TargetsTutorialController() {
    const SGamePlaySettings* game = GamePlaySettings();
    if (!game || game->CurrentGameStateKind() != SGamePlaySettings::eGameState_Tutorial) return nullptr;
    if (!CSysFunctionManager::SwitchValue(FO_ENABLETUTORIAL) || !CTutorialManager::Exists()) return nullptr;
    const KPlayerFace player(CTutorialManager::Instance()->GetPlayer());
    return player ? dynamic_cast<KMainPlayerController*>(player.GetPlayerController()) : nullptr;
}

// In the tutorial state the tutorial player's controller, else the main
// player's.
KMainPlayerController* TargetsMainController() {
    if (KMainPlayerController* tutorial = TargetsTutorialController()) return tutorial;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? dynamic_cast<KMainPlayerController*>(main.GetPlayerController()) : nullptr;
}
}  // namespace

bool KInputCommandTargets::TutorialControllerExists() { return TargetsTutorialController() != nullptr; }

const SMapData* KInputCommandTargets::MainPlayerMap() {
    return KPlayerFace::MainPlayer().GetNowMapData();
}

bool KInputCommandTargets::TargetNearPawn(int32_t enemy) {
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->TargetNearPawn(enemy);
    return true;
}

bool KInputCommandTargets::TargetTarget() {
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->TargetTarget();
    return true;
}

bool KInputCommandTargets::TargetAction(int32_t tutorial) {
    KMainPlayerController* controller = tutorial ? TargetsTutorialController() : TargetsMainController();
    if (!controller) return false;
    controller->TargetAction();
    return true;
}

bool KInputCommandTargets::ClickPlayer(KActor* player) {
    KMainPlayerController* controller = TargetsMainController();
    if (!controller || !player || player->GetActorKind() != KPawnBase::kPlayerActorKind) return false;
    controller->ClientEvent_ClickPlayer(static_cast<KPawnBase*>(player), 0);
    return true;
}

bool KInputCommandTargets::SetPressKeyBoardCamera(int32_t movement, int32_t pressed) {
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->SetPressKeyBoardCamera(movement, pressed);
    return true;
}

bool KInputCommandTargets::RecoverDirection() {
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->RecoverDirection();
    return true;
}

// ---- the chat window ----------------------------------------------------------------

namespace {
KOrvanChannelSetDlg* TargetsChatWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind)
               : nullptr;
}
}  // namespace

bool KInputCommandTargets::TeamSignRegister(int32_t sign) {
    if (!CTeamSignManager::Exists()) return false;
    return CTeamSignManager::Instance()->LeaderRegisterTeamSign(sign, CTeamSignManager::kEmptyActorId) == 0;
}

KActor* KInputCommandTargets::TeamMemberActor(int32_t index) {
    if (!CTeamManager::Exists() || index < 0 || index >= CTeamManager::Instance()->GetOtherMemberCount()) return nullptr;
    const uint64_t id = CTeamManager::Instance()->GetMemberId(index);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
}

bool KInputCommandTargets::RotateSelectFurniture(int32_t direction) {
    if (!CGuildManager::Exists()) return false;
    CGuildManager::Instance()->OnRotateSelectFurniture(direction);
    return true;
}

bool KInputCommandTargets::SubBranchWarp() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return false;
    player.StartLocationSubBranchWarp();
    return true;
}

bool KInputCommandTargets::MonsterBookActivated() {
    return KPlayerFace::MainPlayer().GetMonsterBookActive() != 0;
}

void KInputCommandTargets::MonsterBookZonePage(int32_t& zone, int32_t& page) {
    zone = page = -1;
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return;
    zone = book->m_nZone;
    const KOrvanMCollectBookZonePage* zonePage =
        zone >= 0 && zone < KOrvanMonsterCollectBookDlg::kZonePages ? book->GetZonePage(zone) : nullptr;
    const KOrvanMCollectBookZonePage::SNode* node = zonePage ? zonePage->GetCurrentNode() : nullptr;
    if (node) page = node->nMonster;
}

void KInputCommandTargets::MonsterBookSelectFirstNode() {
    if (KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook)
        if (KOrvanMCollectBookZonePage* first = book->GetZonePage(0)) first->SetFirstNodeSelected();
}

int32_t KInputCommandTargets::MonsterBookMaxZone() { return CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE); }

bool KInputCommandTargets::AdjustBoundingBox(int32_t value, float delta) {
    return KPlayerFace::MainPlayer().AddDebugBoundingBox(value, delta) != 0;
}

bool KInputCommandTargets::BattleInfoRequest() {
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return false;
    player.C2SBattleInfoReq();
    return true;
}

bool KInputCommandTargets::IsCountryWarMap() { return KOrvanChannelSetDlg::OnCountryWarMap(); }

bool KInputCommandTargets::ChatFocusInputBar() {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat || !chat->GetInputEdit()) return false;
    chat->SetFocusMessageInputBar();
    return true;
}

bool KInputCommandTargets::ChatSetNowChatType(int32_t chatType) {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->SetNowChatType(chatType);
    return true;
}

bool KInputCommandTargets::ChatHasWhisperTarget(bool& has) {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    has = !chat->GetWhisperTarget().IsEmpty();
    return true;
}

bool KInputCommandTargets::ChatSetInputText(const KBasicString& text) {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat || !chat->GetInputEdit()) return false;
    chat->SetInputWindowText(text);
    return true;
}

bool KInputCommandTargets::ChatPrevReplyTarget(KBasicString& name) {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->GetPrevReplyTarget(name);
    return true;
}

bool KInputCommandTargets::ChatSetWhisperTarget(const KBasicString& name) {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->SetWhisperTarget(name);
    return true;
}

bool KInputCommandTargets::ChatClearHoverBoardMessage() {
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->ClearHoverBoardMessage();
    return true;
}

// ---- other windows ------------------------------------------------------------------

bool KInputCommandTargets::AudioOptionsRefreshUI() {
    auto* audio = KWindowManager::Exists()
                      ? KWindowManager::Instance()->FindDialog<KOrvanAudioOptionDlg>(KOrvanAudioOptionDlg::kKind)
                      : nullptr;
    if (!audio) return false;
    audio->RefreshUI();
    return true;
}

bool KInputCommandTargets::QuestLogSetRandomMissionPage() {
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    if (!log) return false;
    log->m_bOpenRandomPage = 1;
    return true;
}

bool KInputCommandTargets::PlayingMiniGame() { return SMiniGameHooks::PlayingMiniGame(); }

bool KInputCommandTargets::RolePageCameraMoved() {
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    KRolePage* page = character ? character->GetRolePage() : nullptr;
    if (!page) return false;
    page->UpdateCameraPosByGMCmd();
    return true;
}

bool KInputCommandTargets::ChatRoomPrepareNew() {
    KOrvanAddNewChatRoomDlg* create = KOrvanAddNewChatRoomDlg::Find();
    if (!create) return false;
    create->m_qwTargetId = 0;
    create->SetTargetName(KBasicString());
    return true;
}

bool KInputCommandTargets::ChatRoomAllowed() {
    return CChatRoomManager::Instance()->CheckMainPlayerStateForChatRoom(1) == 0;
}

bool KInputCommandTargets::CharStateSwitchPage(int32_t page) {
    KOrvanCharStateDlg* window = KOrvanCharStateDlg::Find();
    if (!window) return false;
    window->RefreshSwitchPage(page);
    return true;
}

// The input mapper's mob-control hot keys reach the bar whenever it exists.
bool KInputCommandTargets::MobControlHotKey(int32_t index) {
    KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
    return bar && bar->OnHotKeyCmd(index);
}

// The pet bars' hot keys (groups 1 and 3 to 5 the first bar's, 2 the second's).
bool KInputCommandTargets::PetBotHotKey(int32_t group, int32_t index) {
    if (group == 2) {
        KOrvanPetBotDlg2* bot2 = KOrvanPetBotDlg2::Find();
        if (!bot2) return false;
        bot2->OnHotKeyCmd2(index);
        return true;
    }
    KOrvanPetBotDlg* bot = KOrvanPetBotDlg::Find();
    if (!bot) return false;
    switch (group) {
    case 1: bot->OnHotKeyCmd1(index); return true;
    case 3: bot->OnHotKeyCmd3(index); return true;
    case 4: bot->OnHotKeyCmd4(index); return true;
    case 5: bot->OnHotKeyCmd5(index); return true;
    default: return false;
    }
}
