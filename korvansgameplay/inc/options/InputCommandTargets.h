#pragma once
// KInputCommandTargets: what the key mapper's commands call on the windows,
// the main player's controller and the managers of other subsystems. Each
// operation answers whether its target was there (true) or absent (false);
// an absent target makes the command do nothing.
//
// The mapper itself finds windows by dialog kind and toggles, shows and
// hides them; the operations here are those that need a window's or
// manager's own operation. The default object carries out what the tree
// already has and answers false for the rest; a subsystem that builds one
// of these targets fills its operation in here. Tests install a recording
// object (tests/support/game/RecordingInputCommandTargets.h) with
// KInputCommandTargets::Install.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class KActor;
struct SMapData;

class KInputCommandTargets {
public:
    virtual ~KInputCommandTargets() = default;

    // The installed object (the default one when none is installed).
    static KInputCommandTargets* Get();
    // Installs an object (null: the default one); the previous one.
    static KInputCommandTargets* Install(KInputCommandTargets* targets);

    // ---- shortcut bar (KOrvanShortcutDlg) ----
    // Icon 1..10 of the shown page (bar 0) or of the second bar (bar 1).
    // The shortcut bar of the layout in use carries these out; false
    // without one.
    virtual bool ShortcutUseIcon(int32_t bar, int32_t icon);
    // -1 page up, +1 page down.
    virtual bool ShortcutTurnPage(int32_t direction);
    virtual bool ShortcutGotoPage(int32_t page);

    // ---- the main player's controller ----
    // The main player's controller (KMainPlayerController) carries these
    // out; false without one.
    virtual bool TargetNearPawn(int32_t enemy);
    virtual bool TargetTarget();
    // The controller of the current player (the tutorial player's in the
    // tutorial state).
    virtual bool TargetAction(int32_t tutorial);
    virtual bool ClickPlayer(KActor* player);
    virtual bool SetPressKeyBoardCamera(int32_t movement, int32_t pressed);
    virtual bool RecoverDirection();
    // Whether the tutorial player and its controller exist.
    virtual bool TutorialControllerExists();
    // The actor of the team manager's member id at a place (0..3) found in
    // the world, or null (no such place, no such actor).
    virtual KActor* TeamMemberActor(int32_t index);

    // ---- chat window (KOrvanChannelSetDlg) and chat manager ----
    // Whether the player stands on a country-war map (the chat manager).
    virtual bool IsCountryWarMap();
    // The chat window of the layout in use (kind 0x201) carries these out;
    // false without one.
    virtual bool ChatFocusInputBar();
    virtual bool ChatSetNowChatType(int32_t chatType);
    // true and whether the window holds a whisper target.
    virtual bool ChatHasWhisperTarget(bool& has);
    // The input bar's text (false without an input bar).
    virtual bool ChatSetInputText(const KBasicString& text);
    // The last player who whispered (empty when nobody did).
    virtual bool ChatPrevReplyTarget(KBasicString& name);
    virtual bool ChatSetWhisperTarget(const KBasicString& name);
    virtual bool ChatClearHoverBoardMessage();

    // ---- other windows' own operations ----
    // The audio option window (kind of KOrvanAudioOptionDlg) shows the
    // music and sound switches again; false without the window.
    virtual bool AudioOptionsRefreshUI();
    // Whether hiding players is allowed on the map (the function bar).
    // The function bar of the layout answers (UpdateSysShortcutBtn_HidePlayer);
    // without a bar hiding is allowed and no picture is set.
    virtual bool FunctionBarAllowsHidePlayers(const SMapData* map);
    virtual bool FunctionBarSetHidePlayerPicture(const KBasicString& picture);
    // The quest log opens on its random-mission page next time; false
    // without the log.
    virtual bool QuestLogSetRandomMissionPage();
    // The character window the game uses (256, or 286 with the extended
    // interface) switches to a page id; false without the window.
    virtual bool CharStateSwitchPage(int32_t page);
    // The mob-control bar's slot (0-8) runs its shortcut; false only
    // without the bar (an empty slot still takes the key).
    virtual bool MobControlHotKey(int32_t index);
    // group 1..5: the pet bots' hot-key operations 1 to 5.
    // Groups 1-5 of the pet-bot keys (108-125) on the pet-bot windows,
    // shown or not; false without the group's window.
    virtual bool PetBotHotKey(int32_t group, int32_t index);
    // The team-sign keys (1-9, 0: slots 0-9) toggle the sign on the main
    // player's current target; false only without the team-sign manager
    // (a refused sign still takes the key: the manager tells the player).
    virtual bool TeamSignRegister(int32_t sign);
    // The guild house's selected furniture turned one way (0) or the other
    // (1); false without the guild manager.
    virtual bool RotateSelectFurniture(int32_t direction);
    // The guild key: the guild notices on (26/62 command 46, 1 and 0);
    // whether the main player is in a guild (the guild manager's record).
    virtual bool GuildSetNotifyState();
    virtual bool InGuild();
    // The battleground score request of the main player (29/7); false
    // without a main player.
    virtual bool BattleInfoRequest();
    // The main player's move to another branch of its map; false without
    // a main player.
    virtual bool SubBranchWarp();
    // Whether the main player plays a mini-game now (base/MiniGameHooks.h).
    virtual bool PlayingMiniGame();
    // The item mall's ready flag (cleared by the call) and its two values.
    // The mall window's (768, or 811 with newMall) flag; false without it.
    virtual bool TakeIBShopReady(int32_t newMall);
    // The item-mall manager's two values of the visit.
    virtual void IBShopValues(uint32_t& first, uint32_t& second);
    virtual bool IBShopUpdateLuckyBarCart();
    // The region mall's opening (28/101) for the main player; false without one.
    virtual bool IBShopNewSession();
    // The lucky bar manager's check value of bar 1-3.
    virtual uint32_t LuckyBarCheckSum(int32_t bar);
    // The monster book: activated by the main player; the remembered zone
    // and page (-1 none) of the book window while it exists (its current zone
    // and that zone page's current node); the first node of zone page 0
    // selected; MOBCOLLECTMAXZONE.
    virtual bool MonsterBookActivated();
    virtual void MonsterBookZonePage(int32_t& zone, int32_t& page);
    virtual void MonsterBookSelectFirstNode();
    virtual int32_t MonsterBookMaxZone();
    // Chat rooms.
    // Whether the main player may open the chat-room windows now (the
    // chat-room manager's check of request kind 1, which shows 14434 when not).
    virtual bool ChatRoomAllowed();
    // The new-room window (2051) opened by the key invites nobody; false
    // without the window.
    virtual bool ChatRoomPrepareNew();
    // The main player's map record (the one the spawn and every warp store
    // on the pawn), or null without a main player or record (then the
    // default map's).
    virtual const SMapData* MainPlayerMap();
    // The debug adjusting modes' targets.
    // The role page of the character window re-applies the adjustable
    // riding camera (KRolePage::UpdateCameraPosByGMCmd); false without it.
    virtual bool RolePageCameraMoved();
    // One of the main player's four debug bounding-box values (0..3)
    // changed by delta; false without a main player or for another index.
    virtual bool AdjustBoundingBox(int32_t value, float delta);
};
