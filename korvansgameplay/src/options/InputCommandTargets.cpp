/*
 * Turns input commands into calls on the window, manager or player controller that handles them.
 * Callers get the current object from Get, which is the default one until Install puts another in
 * its place. Many commands share one pattern: find the target at the moment of the call, return
 * false when it is not there, otherwise act and return true. True therefore says that the target
 * was reached, not that the action had an effect. Controller commands prefer the tutorial player's
 * controller while the tutorial state is current. Windows and controllers are looked up anew on
 * each call, since they may come and go between key presses.
 */
#include "options/InputCommandTargets.h"

#include "core/KException.h"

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
// Never null, since Install replaces a null argument with the default object; callers of Get can
// use the result without a test. The pointer does not own what it points to.
KInputCommandTargets* g_pInputCommandTargets = &g_DefaultInputCommandTargets;

// The function bar applies the hide-players flag through the mapper, which
// also hides the level's players and pets.
const bool g_bFunctionBarMapperHooksSet =
    (KOrvanFunctionDlg::s_pfnSetHideOtherPlayers = [](int32_t hide) { KOrvansInputMapper::SetHideOtherPlayers(hide); },
     true);

// Any nonzero newMall selects kind 811, and zero selects 768. The result can be null, so callers
// test it.
KOrvanIBShopDlg* MallWindow(int32_t newMall) { return KOrvanIBShopDlg::FindKind(newMall ? 811 : 768); }

}  // namespace

bool KInputCommandTargets::GuildSetNotifyState() {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return false;
    CGuildManager::C2SSetNotifyState(1, 0);
    return true;
    K_GUARD_END(u"KInputCommandTargets::GuildSetNotifyState")
}

// The order matters: the manager's instance is read only once it is known to exist. Without a
// manager the answer is the same as without a guild.
bool KInputCommandTargets::InGuild() { K_GUARD_BEGIN return CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0;  K_GUARD_END(u"KInputCommandTargets::InGuild") }

bool KInputCommandTargets::FunctionBarAllowsHidePlayers(const SMapData* map) {
    K_GUARD_BEGIN
    KOrvanFunctionDlg* bar = KOrvanFunctionDlg::Find();
    // Without a function bar nothing objects, so hiding players is allowed. With one, the bar
    // decides for the given map, and nonzero means yes.
    return !bar || bar->UpdateSysShortcutBtn_HidePlayer(map) != 0;
    K_GUARD_END(u"KInputCommandTargets::FunctionBarAllowsHidePlayers")
}

bool KInputCommandTargets::FunctionBarSetHidePlayerPicture(const KBasicString& picture) {
    K_GUARD_BEGIN
    KOrvanFunctionDlg* bar = KOrvanFunctionDlg::Find();
    if (!bar) return false;
    // The argument type picks the overload: a string sets the button's picture, while the map
    // overload used above gives an answer.
    bar->UpdateSysShortcutBtn_HidePlayer(picture);
    return true;
    K_GUARD_END(u"KInputCommandTargets::FunctionBarSetHidePlayerPicture")
}

// The caller says which of the two mall windows is meant. A window that is not there counts as not
// ready.
bool KInputCommandTargets::TakeIBShopReady(int32_t newMall) {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* mall = MallWindow(newMall);
    return mall && mall->TakeRequestAllowed();
    K_GUARD_END(u"KInputCommandTargets::TakeIBShopReady")
}

void KInputCommandTargets::IBShopValues(uint32_t& first, uint32_t& second) {
    K_GUARD_BEGIN
    first = CIBShopManager::Instance()->SessionKey[0];
    second = CIBShopManager::Instance()->SessionKey[1];
    K_GUARD_END(u"KInputCommandTargets::IBShopValues")
}

bool KInputCommandTargets::IBShopUpdateLuckyBarCart() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* mall = MallWindow(CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI) ? 1 : 0);
    if (!mall) return false;
    mall->UpdateLuckyBarCartTempData(1);
    return true;
    K_GUARD_END(u"KInputCommandTargets::IBShopUpdateLuckyBarCart")
}

// Needs only the main player. No mall window is looked up, so the request can go out while none
// exists.
bool KInputCommandTargets::IBShopNewSession() {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return false;
    main.C2SIBShopNewSession_NewIB(-1);
    return true;
    K_GUARD_END(u"KInputCommandTargets::IBShopNewSession")
}

uint32_t KInputCommandTargets::LuckyBarCheckSum(int32_t bar) {
    K_GUARD_BEGIN
    return CIBLuckyBarManager::Exists() ? CIBLuckyBarManager::Instance()->GetLuckyBarCheckSum(bar) : 0;
    K_GUARD_END(u"KInputCommandTargets::LuckyBarCheckSum")
}

KInputCommandTargets* KInputCommandTargets::Get() { return g_pInputCommandTargets; }

// Returns the object that was in place, so a caller can put it back later by passing it in again.
// Install(nullptr) goes back to the default. The caller keeps ownership, and an installed object
// must live until it has been replaced.
KInputCommandTargets* KInputCommandTargets::Install(KInputCommandTargets* targets) {
    KInputCommandTargets* previous = g_pInputCommandTargets;
    g_pInputCommandTargets = targets ? targets : &g_DefaultInputCommandTargets;
    return previous;
}

// ---- the shortcut bar ----------------------------------------------------------------

bool KInputCommandTargets::ShortcutUseIcon(int32_t bar, int32_t icon) {
    K_GUARD_BEGIN
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    // Icons are counted from 1 by the caller and from 0 by the dialog, so icon 1 becomes 0. The
    // bar number passes unchanged, and neither value is range checked here.
    dialog->OnFnCallBack(bar, icon - 1);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ShortcutUseIcon")
}

bool KInputCommandTargets::ShortcutTurnPage(int32_t direction) {
    K_GUARD_BEGIN
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    // Only the sign counts: a negative direction turns up, while zero and positive ones turn down.
    if (direction < 0) dialog->OnPageUpCallBack();
    else dialog->OnPageDnCallBack();
    return true;
    K_GUARD_END(u"KInputCommandTargets::ShortcutTurnPage")
}

bool KInputCommandTargets::ShortcutGotoPage(int32_t page) {
    K_GUARD_BEGIN
    KOrvanShortcutDlg* dialog = KOrvanShortcutDlg::Find();
    if (!dialog) return false;
    // Unlike the icon number, the page is passed on as it comes, with no shift by one.
    dialog->GotoPage(page);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ShortcutGotoPage")
}

// ---- the main player's controller ---------------------------------------------------

namespace {
// The tutorial player's controller, while the tutorial state is current.
KMainPlayerController* TargetsTutorialController() {
    // Every condition must hold: game settings present, tutorial state current, tutorial switched
    // on and its manager existing. The manager is asked for its player only after that, and any
    // failure gives null.
    const SGamePlaySettings* game = GamePlaySettings();
    if (!game || game->CurrentGameStateKind() != SGamePlaySettings::eGameState_Tutorial) return nullptr;
    if (!CSysFunctionManager::SwitchValue(FO_ENABLETUTORIAL) || !CTutorialManager::Exists()) return nullptr;
    const KPlayerFace player(CTutorialManager::Instance()->GetPlayer());
    // The cast gives null when the player's controller is of another type, so callers have a
    // single null test for all cases.
    return player ? dynamic_cast<KMainPlayerController*>(player.GetPlayerController()) : nullptr;
}

// In the tutorial state the tutorial player's controller, else the main
// player's.
KMainPlayerController* TargetsMainController() {
    // The fallback also covers a tutorial state whose player or controller is not available: the
    // main player's controller is used then.
    if (KMainPlayerController* tutorial = TargetsTutorialController()) return tutorial;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main ? dynamic_cast<KMainPlayerController*>(main.GetPlayerController()) : nullptr;
}
}  // namespace

bool KInputCommandTargets::TutorialControllerExists() { K_GUARD_BEGIN return TargetsTutorialController() != nullptr;  K_GUARD_END(u"KInputCommandTargets::TutorialControllerExists") }

const SMapData* KInputCommandTargets::MainPlayerMap() {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().GetNowMapData();
    K_GUARD_END(u"KInputCommandTargets::MainPlayerMap")
}

// True means that a controller took the command. It does not tell whether a pawn was found to
// target.
bool KInputCommandTargets::TargetNearPawn(int32_t enemy) {
    K_GUARD_BEGIN
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->TargetNearPawn(enemy);
    return true;
    K_GUARD_END(u"KInputCommandTargets::TargetNearPawn")
}

bool KInputCommandTargets::TargetTarget() {
    K_GUARD_BEGIN
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->TargetTarget();
    return true;
    K_GUARD_END(u"KInputCommandTargets::TargetTarget")
}

bool KInputCommandTargets::TargetAction(int32_t tutorial) {
    K_GUARD_BEGIN
    KMainPlayerController* controller = tutorial ? TargetsTutorialController() : TargetsMainController();
    if (!controller) return false;
    controller->TargetAction();
    return true;
    K_GUARD_END(u"KInputCommandTargets::TargetAction")
}

bool KInputCommandTargets::ClickPlayer(KActor* player) {
    K_GUARD_BEGIN
    KMainPlayerController* controller = TargetsMainController();
    // The kind check must stay ahead of the cast below: static_cast tests nothing at run time, so
    // an actor of another kind would be treated as a pawn.
    if (!controller || !player || player->GetActorKind() != KPawnBase::kPlayerActorKind) return false;
    controller->ClientEvent_ClickPlayer(static_cast<KPawnBase*>(player), 0);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ClickPlayer")
}

bool KInputCommandTargets::SetPressKeyBoardCamera(int32_t movement, int32_t pressed) {
    K_GUARD_BEGIN
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->SetPressKeyBoardCamera(movement, pressed);
    return true;
    K_GUARD_END(u"KInputCommandTargets::SetPressKeyBoardCamera")
}

bool KInputCommandTargets::RecoverDirection() {
    K_GUARD_BEGIN
    KMainPlayerController* controller = TargetsMainController();
    if (!controller) return false;
    controller->RecoverDirection();
    return true;
    K_GUARD_END(u"KInputCommandTargets::RecoverDirection")
}

// ---- the chat window ----------------------------------------------------------------

namespace {
// Shared lookup for the chat commands below. Null stands both for no window manager and for no
// chat window.
KOrvanChannelSetDlg* TargetsChatWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanChannelSetDlg>(KOrvanChannelSetDlg::kKind)
               : nullptr;
}
}  // namespace

bool KInputCommandTargets::TeamSignRegister(int32_t sign) {
    K_GUARD_BEGIN
    if (!CTeamSignManager::Exists()) return false;
    // The key is taken whatever the manager answers: a refusal (no team, no
    // target, not the leader) tells the player itself.
    CTeamSignManager::Instance()->LeaderRegisterTeamSign(sign, CTeamSignManager::kEmptyActorId);
    return true;
    K_GUARD_END(u"KInputCommandTargets::TeamSignRegister")
}

KActor* KInputCommandTargets::TeamMemberActor(int32_t index) {
    K_GUARD_BEGIN
    if (!CTeamManager::Exists() || index < 0 || index >= CTeamManager::Instance()->GetOtherMemberCount()) return nullptr;
    const uint64_t id = CTeamManager::Instance()->GetMemberId(index);
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    KActor* actor = nullptr;
    // The bridge takes the 64-bit id as two halves, low one first: 0x0000000500000007 is passed as
    // 7 and then 5. Only a result of 1 counts as found.
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1) return nullptr;
    return actor;
    K_GUARD_END(u"KInputCommandTargets::TeamMemberActor")
}

bool KInputCommandTargets::RotateSelectFurniture(int32_t direction) {
    K_GUARD_BEGIN
    if (!CGuildManager::Exists()) return false;
    CGuildManager::Instance()->OnRotateSelectFurniture(direction);
    return true;
    K_GUARD_END(u"KInputCommandTargets::RotateSelectFurniture")
}

bool KInputCommandTargets::SubBranchWarp() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return false;
    player.StartLocationSubBranchWarp();
    return true;
    K_GUARD_END(u"KInputCommandTargets::SubBranchWarp")
}

bool KInputCommandTargets::MonsterBookActivated() {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().GetMonsterBookActive() != 0;
    K_GUARD_END(u"KInputCommandTargets::MonsterBookActivated")
}

void KInputCommandTargets::MonsterBookZonePage(int32_t& zone, int32_t& page) {
    K_GUARD_BEGIN
    zone = page = -1;
    KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook;
    if (!book) return;
    zone = book->m_nZone;
    // The range check protects the page lookup only. The zone has already been handed out as the
    // book holds it, even when it lies outside the range.
    const KOrvanMCollectBookZonePage* zonePage =
        zone >= 0 && zone < KOrvanMonsterCollectBookDlg::kZonePages ? book->GetZonePage(zone) : nullptr;
    const KOrvanMCollectBookZonePage::SNode* node = zonePage ? zonePage->GetCurrentNode() : nullptr;
    if (node) page = node->nMonster;
    K_GUARD_END(u"KInputCommandTargets::MonsterBookZonePage")
}

void KInputCommandTargets::MonsterBookSelectFirstNode() {
    K_GUARD_BEGIN
    if (KOrvanMonsterCollectBookDlg* book = KOrvanMonsterCollectBookDlg::s_pBook)
        if (KOrvanMCollectBookZonePage* first = book->GetZonePage(0)) first->SetFirstNodeSelected();
    K_GUARD_END(u"KInputCommandTargets::MonsterBookSelectFirstNode")
}

// The switch's value is returned as a number here, not as an on or off state.
int32_t KInputCommandTargets::MonsterBookMaxZone() { K_GUARD_BEGIN return CSysFunctionManager::SwitchValue(FO_MOBCOLLECTMAXZONE);  K_GUARD_END(u"KInputCommandTargets::MonsterBookMaxZone") }

bool KInputCommandTargets::AdjustBoundingBox(int32_t value, float delta) {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().AddDebugBoundingBox(value, delta) != 0;
    K_GUARD_END(u"KInputCommandTargets::AdjustBoundingBox")
}

bool KInputCommandTargets::BattleInfoRequest() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return false;
    player.C2SBattleInfoReq();
    return true;
    K_GUARD_END(u"KInputCommandTargets::BattleInfoRequest")
}

// Asked of the class and not of a window, so the answer does not depend on the chat window being
// open.
bool KInputCommandTargets::IsCountryWarMap() { K_GUARD_BEGIN return KOrvanChannelSetDlg::OnCountryWarMap();  K_GUARD_END(u"KInputCommandTargets::IsCountryWarMap") }

bool KInputCommandTargets::ChatFocusInputBar() {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    // The window alone is not enough here: its input edit must exist too. ChatSetInputText has the
    // same condition, while the commands that only change chat state need just the window.
    if (!chat || !chat->GetInputEdit()) return false;
    chat->SetFocusMessageInputBar();
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatFocusInputBar")
}

bool KInputCommandTargets::ChatSetNowChatType(int32_t chatType) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->SetNowChatType(chatType);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatSetNowChatType")
}

// Two answers in one call: the return value says whether there was a chat window, and has says
// whether it holds a whisper target. Without a window has is not written, so the caller must check
// the return value first.
bool KInputCommandTargets::ChatHasWhisperTarget(bool& has) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    has = !chat->GetWhisperTarget().IsEmpty();
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatHasWhisperTarget")
}

bool KInputCommandTargets::ChatSetInputText(const KBasicString& text) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat || !chat->GetInputEdit()) return false;
    chat->SetInputWindowText(text);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatSetInputText")
}

bool KInputCommandTargets::ChatPrevReplyTarget(KBasicString& name) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    // The return value does not depend on the name that comes back, so a caller that needs a real
    // target has to look at the name itself.
    chat->GetPrevReplyTarget(name);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatPrevReplyTarget")
}

bool KInputCommandTargets::ChatSetWhisperTarget(const KBasicString& name) {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->SetWhisperTarget(name);
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatSetWhisperTarget")
}

bool KInputCommandTargets::ChatClearHoverBoardMessage() {
    K_GUARD_BEGIN
    KOrvanChannelSetDlg* chat = TargetsChatWindow();
    if (!chat) return false;
    chat->ClearHoverBoardMessage();
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatClearHoverBoardMessage")
}

// ---- other windows ------------------------------------------------------------------

bool KInputCommandTargets::AudioOptionsRefreshUI() {
    K_GUARD_BEGIN
    auto* audio = KWindowManager::Exists()
                      ? KWindowManager::Instance()->FindDialog<KOrvanAudioOptionDlg>(KOrvanAudioOptionDlg::kKind)
                      : nullptr;
    if (!audio) return false;
    audio->RefreshUI();
    return true;
    K_GUARD_END(u"KInputCommandTargets::AudioOptionsRefreshUI")
}

bool KInputCommandTargets::QuestLogSetRandomMissionPage() {
    K_GUARD_BEGIN
    KOrvanRecordDlg* log = KOrvanRecordDlg::Find();
    if (!log) return false;
    // Only sets a flag on the window; nothing is opened or redrawn by this call.
    log->m_bOpenRandomPage = 1;
    return true;
    K_GUARD_END(u"KInputCommandTargets::QuestLogSetRandomMissionPage")
}

bool KInputCommandTargets::PlayingMiniGame() { K_GUARD_BEGIN return SMiniGameHooks::PlayingMiniGame();  K_GUARD_END(u"KInputCommandTargets::PlayingMiniGame") }

bool KInputCommandTargets::RolePageCameraMoved() {
    K_GUARD_BEGIN
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    // The role page belongs to the character window, so it is reached through that window. Either
    // one being absent gives false.
    KRolePage* page = character ? character->GetRolePage() : nullptr;
    if (!page) return false;
    page->UpdateCameraPosByGMCmd();
    return true;
    K_GUARD_END(u"KInputCommandTargets::RolePageCameraMoved")
}

bool KInputCommandTargets::ChatRoomPrepareNew() {
    K_GUARD_BEGIN
    KOrvanAddNewChatRoomDlg* create = KOrvanAddNewChatRoomDlg::Find();
    if (!create) return false;
    // Id and name describe the same target and are cleared together, so the window does not keep
    // half of an earlier one.
    create->m_qwTargetId = 0;
    create->SetTargetName(KBasicString());
    return true;
    K_GUARD_END(u"KInputCommandTargets::ChatRoomPrepareNew")
}

bool KInputCommandTargets::ChatRoomAllowed() {
    K_GUARD_BEGIN
    return CChatRoomManager::Instance()->CheckMainPlayerStateForChatRoom(1) == 0;
    K_GUARD_END(u"KInputCommandTargets::ChatRoomAllowed")
}

bool KInputCommandTargets::CharStateSwitchPage(int32_t page) {
    K_GUARD_BEGIN
    KOrvanCharStateDlg* window = KOrvanCharStateDlg::Find();
    if (!window) return false;
    window->RefreshSwitchPage(page);
    return true;
    K_GUARD_END(u"KInputCommandTargets::CharStateSwitchPage")
}

// The input mapper's mob-control hot keys reach the bar whenever it exists;
// the key is taken also when its slot is empty.
bool KInputCommandTargets::MobControlHotKey(int32_t index) {
    K_GUARD_BEGIN
    KOrvanMobControlDlg* bar = KOrvanMobControlDlg::Find();
    if (!bar) return false;
    bar->OnHotKeyCmd(index);
    return true;
    K_GUARD_END(u"KInputCommandTargets::MobControlHotKey")
}

// The pet bars' hot keys (groups 1 and 3 to 5 the first bar's, 2 the second's).
bool KInputCommandTargets::PetBotHotKey(int32_t group, int32_t index) {
    K_GUARD_BEGIN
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
    // An unknown group, 0 or 6 for example, is reported as not taken even though the bar exists.
    default: return false;
    }
    K_GUARD_END(u"KInputCommandTargets::PetBotHotKey")
}
