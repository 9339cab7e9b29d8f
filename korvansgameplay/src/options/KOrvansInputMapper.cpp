/*
 * Turns key bindings into game actions: a table of default keys fills the maps, the player's saved
 * section is laid over it, and the command ids bound to the keys are then carried out.
 * PreProcessCommand serves volume, screenshot and interface hiding without looking at the game
 * state, ProcessCommand flips the audio switches and passes on to the playing or the tutorial
 * handler, and ProcessKeyUpCommand ends what a press began. The handlers act mostly through
 * KInputCommandTargets or by showing and hiding windows found by kind. Bind and UnbindCommand keep
 * one key per command and one command per key; the name maps must be filled before LoadMapping,
 * which also prepares the reverse maps that SaveMapping reads.
 */
#include "options/KOrvansInputMapper.h"

#include "base/DebugBoundingBoxMode.h"
#include "hud/KOrvanFunctionDlg.h"
#include "mall/IBShopManager.h"

#include <iterator>

#include "actors/KActor.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "base/GamePlaySettings.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "options/InputCommandTargets.h"
#include "options/KKbSetConfig.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

// While this is non-zero, ProcessDebugAdjust takes the camera keys away from the game camera and
// turns the pitch and yaw below instead.
int32_t KOrvansInputMapper::s_bCSCameraMode = 0;
// Starting angles; each key command moves one of them by 1.0. No limit or wrap-around is applied
// here, so holding a yaw key can carry the value past a full turn.
float KOrvansInputMapper::s_fDollCameraPitch = 15.0f;
float KOrvansInputMapper::s_fDollCameraYaw = -100.0f;

namespace {

// The modifier bits sit above the low byte and the plain key code sits inside it. MakeKeyText
// depends on this split: it tests the bits, then cuts the key to uint8_t to find the name.
constexpr uint16_t kMapperCtrl = 0x2000;
constexpr uint16_t kMapperAlt = 0x1000;
constexpr uint16_t kMapperShift = 0x4000;

// One command: id, name (null: no name), default key, key with
// ENABLECHINADEFAULTHOTKEY on (0: as the default; kMapperNoKey: none).
struct SMapperCommandRow {
    uint16_t wId;
    // A row without a name is bound like the others but never enters the name maps. LoadMapping
    // therefore cannot rebind it and SaveMapping does not write it, so ids 33 and 48 stay on their
    // default key unless another command takes that key.
    const char16_t* szName;
    uint16_t wKey;
    // Zero cannot mean "no key" here because it already means "same as the default". Row 1 changes
    // from 0x3B to 0x02 under the switch, and row 34 can then take the 0x3B that row 1 gave up.
    uint16_t wChinaKey;
};
constexpr uint16_t kMapperNoKey = 0xFFFF;

// Row order matters when two rows end up on one key, since the earlier row keeps it. Under the
// switch row 51 moves to 0x30, the default of row 62, so row 62 has to move as well (to 0x2F) or
// it would be left without a key.
constexpr SMapperCommandRow kMapperCommands[] = {
    {1, u"FUNCTION_1", 0x3B, 0x02}, {2, u"FUNCTION_2", 0x3C, 0x03}, {3, u"FUNCTION_3", 0x3D, 0x04},
    {4, u"FUNCTION_4", 0x3E, 0x05}, {5, u"FUNCTION_5", 0x3F, 0x06}, {6, u"FUNCTION_6", 0x40, 0x07},
    {7, u"FUNCTION_7", 0x41, 0x08}, {8, u"FUNCTION_8", 0x42, 0x09}, {9, u"FUNCTION_9", 0x43, 0x0A},
    {10, u"FUNCTION_10", 0x44, 0x0B},
    {11, u"FUNCTION_2_1", kMapperCtrl | 0x3B, 0}, {12, u"FUNCTION_2_2", kMapperCtrl | 0x3C, 0},
    {13, u"FUNCTION_2_3", kMapperCtrl | 0x3D, 0}, {14, u"FUNCTION_2_4", kMapperCtrl | 0x3E, 0},
    {15, u"FUNCTION_2_5", kMapperCtrl | 0x3F, 0}, {16, u"FUNCTION_2_6", kMapperCtrl | 0x40, 0},
    {17, u"FUNCTION_2_7", kMapperCtrl | 0x41, 0}, {18, u"FUNCTION_2_8", kMapperCtrl | 0x42, 0},
    {19, u"FUNCTION_2_9", kMapperCtrl | 0x43, 0}, {20, u"FUNCTION_2_10", kMapperCtrl | 0x44, 0},
    {21, u"FUNCTION_PAGEUP", kMapperAlt | 0xC8, 0}, {22, u"FUNCTION_PAGEDOWN", kMapperAlt | 0xD0, 0},
    {23, u"FUNCTION_PAGE1", kMapperAlt | 0x02, 0}, {24, u"FUNCTION_PAGE2", kMapperAlt | 0x03, 0},
    {25, u"FUNCTION_PAGE3", kMapperAlt | 0x04, 0}, {26, u"FUNCTION_PAGE4", kMapperAlt | 0x05, 0},
    {27, u"FUNCTION_PAGE5", kMapperAlt | 0x06, 0}, {28, u"FUNCTION_PAGE6", kMapperAlt | 0x07, 0},
    {29, u"TARGET_ENEMY", 0x0F, 0}, {30, u"TARGET_NOTENEMY", kMapperCtrl | 0x0F, 0},
    {31, u"TARGET_TARGET", 0x21, 0}, {32, u"TARGET_ACTION", 0x10, 0}, {33, nullptr, kMapperShift | 0x10, 0},
    {34, u"TARGET_1", kMapperCtrl | 0x02, 0x3B}, {35, u"TARGET_2", kMapperCtrl | 0x03, 0x3C},
    {36, u"TARGET_3", kMapperCtrl | 0x04, 0x3D}, {37, u"TARGET_4", kMapperCtrl | 0x05, 0x3E},
    {38, u"TARGET_5", kMapperCtrl | 0x06, 0x3F},
    {39, u"CHAT_INPUT_FUCUS", 0x1C, 0}, {40, u"CHANNEL_PRIVATE", kMapperShift | 0x29, 0},
    {41, u"CHANNEL_PRIVATE_REPLY", kMapperShift | 0x09, 0}, {42, u"CHANNEL_RANGE", kMapperShift | 0x07, 0},
    {43, u"CHANNEL_MAP", kMapperShift | 0x02, 0}, {44, u"CHANNEL_TRADE", kMapperShift | 0x05, 0},
    {45, u"CHANNEL_GUILD", kMapperShift | 0x03, 0}, {46, u"CHANNEL_TEAM", kMapperShift | 0x04, 0},
    {47, u"CHANNEL_RAID", kMapperShift | 0x06, 0}, {48, nullptr, 0xD3, 0},
    {49, u"TOGGLE_RANDOMMISSION", 0, kMapperNoKey}, {50, u"TOGGLE_CHARACTER", 0x2E, 0},
    {51, u"TOGGLE_INVENTORY", 0x17, 0x30}, {52, u"TOGGLE_SKILL", 0x24, 0}, {53, u"TOGGLE_SOCIAL", 0x22, 0},
    {54, u"TOGGLE_MISSION", 0x26, 0}, {55, u"TOGGLE_EMOTION", 0x12, 0}, {56, u"TOGGLE_ZUSTORE", 0x14, 0},
    {57, u"TOGGLE_HELP", 0x23, 0}, {58, u"TOGGLE_SYSTEM", 0x18, 0}, {59, u"TOGGLE_LARGEMAP", 0x32, 0},
    {60, u"TOGGLE_WORLDMAP", 0x31, 0}, {61, u"TOGGLE_DEITYKEY", 0x25, 0}, {62, u"TOGGLE_MOBCOLLECT", 0x30, 0x2F},
    {63, u"TOGGLE_BATTLEGROUND_INFO", 0x19, 0}, {64, u"TOGGLE_CHATROOM", 0x13, 0},
    {65, u"TOGGLE_SELECTBRANCHINSTANCE", kMapperAlt | 0x3B, 0},
    {66, u"MUSIC", kMapperCtrl | 0x32, 0}, {67, u"SOUND", kMapperCtrl | 0x1F, 0},
    {68, u"VOLUMN_TURNUP", kMapperCtrl | 0x0D, 0}, {69, u"VOLUMN_TURNDOWN", kMapperCtrl | 0x0C, 0},
    {70, u"SCREENSHOT", 0xB7, 0}, {71, u"TOGGLE_UI", kMapperAlt | 0x2C, 0},
    {72, u"MOVE_FORWARD", 0x11, 0}, {73, u"MOVE_BACKWARD", 0x1F, 0}, {74, u"MOVE_LEFT", 0x1E, 0},
    {75, u"MOVE_RIGHT", 0x20, 0},
    {76, u"CAMERA_NEAR", 0xC9, 0}, {77, u"CAMERA_FAR", 0xD1, 0}, {78, u"CAMERA_PITCHUP", 0xC8, 0},
    {79, u"CAMERA_PITCHDOWN", 0xD0, 0}, {80, u"CAMERA_YAWLEFT", 0xCB, 0}, {81, u"CAMERA_YAWRIGHT", 0xCD, 0},
    {82, u"TEAMSIGN1", 0x4F, 0}, {83, u"TEAMSIGN2", 0x50, 0}, {84, u"TEAMSIGN3", 0x51, 0},
    {85, u"TEAMSIGN4", 0x4B, 0}, {86, u"TEAMSIGN5", 0x4C, 0}, {87, u"TEAMSIGN6", 0x4D, 0},
    {88, u"TEAMSIGN7", 0x47, 0}, {89, u"TEAMSIGN8", 0x48, 0}, {90, u"TEAMSIGN9", 0x49, 0},
    {91, u"TEAMSIGN0", 0x52, 0},
    {92, u"CAMERA_RECOVERDIRECTION", 0xC7, 0}, {93, u"TEST", 0x57, 0}, {94, u"FPSMODE", kMapperCtrl | 0x21, 0},
    {95, u"MOBCONTROLCMD1", kMapperShift | 0x3B, 0}, {96, u"MOBCONTROLCMD2", kMapperShift | 0x3C, 0},
    {97, u"MOBCONTROLCMD3", kMapperShift | 0x3D, 0}, {98, u"MOBCONTROLCMD4", kMapperShift | 0x3E, 0},
    {99, u"MOBCONTROLCMD5", kMapperShift | 0x3F, 0}, {100, u"MOBCONTROLCMD6", kMapperShift | 0x40, 0},
    {101, u"MOBCONTROLCMD7", kMapperShift | 0x41, 0}, {102, u"MOBCONTROLCMD8", kMapperShift | 0x42, 0},
    {103, u"MOBCONTROLCMD9", kMapperShift | 0x43, 0},
    {104, u"MOVEFURNITURE_AC", 0x33, 0}, {105, u"MOVEFURNITURE_C", 0x34, 0},
    {106, u"TOGGLE_PETDLG", kMapperShift | 0x19, 0}, {107, u"TOGGLE_GUILDDLG", kMapperShift | 0x22, 0},
    {108, u"PETCONTROLCMD1", kMapperCtrl | kMapperAlt | 0x3B, 0},
    {109, u"PETCONTROLCMD2", kMapperCtrl | kMapperAlt | 0x3C, 0},
    {110, u"PETCONTROLCMD3", kMapperCtrl | kMapperAlt | 0x3D, 0},
    {111, u"PETCONTROLCMD4", kMapperCtrl | kMapperAlt | 0x3E, 0},
    {112, u"PETCONTROLCMD5", kMapperCtrl | kMapperAlt | 0x3F, 0},
    {113, u"PETCONTROLCMD6", kMapperCtrl | kMapperAlt | 0x40, 0},
    {114, u"PETCONTROLCMD7", kMapperCtrl | kMapperAlt | 0x41, 0},
    {115, u"PETCONTROLCMD8", kMapperCtrl | kMapperAlt | 0x42, 0},
    {116, u"PETCONTROLCMD9", kMapperCtrl | kMapperAlt | 0x43, 0},
    {117, u"PETCONTROLCMD10", kMapperCtrl | kMapperAlt | 0x44, 0},
    {118, u"PETCONTROLCMD11", kMapperCtrl | kMapperAlt | 0x57, 0},
    {119, u"PETCONTROLCMD12", kMapperCtrl | kMapperAlt | 0x58, 0},
    {120, u"PETSHORTCUT1", kMapperCtrl | kMapperAlt | 0x02, 0},
    {121, u"PETSHORTCUT2", kMapperCtrl | kMapperAlt | 0x03, 0},
    {122, u"PETSHORTCUT3", kMapperCtrl | kMapperAlt | 0x04, 0},
    {123, u"PETSHORTCUT4", kMapperCtrl | kMapperAlt | 0x05, 0},
    {124, u"PETSHORTCUT5", kMapperCtrl | kMapperAlt | 0x06, 0},
    {125, u"PETSHORTCUT6", kMapperCtrl | kMapperAlt | 0x07, 0},
};
// Only the number of rows is checked. A new command needs its own id, a row and a new count here,
// and the ranges tested in ProcessPlayingCommand need the ids of one group to stay consecutive.
static_assert(std::size(kMapperCommands) == 125, "every command id once");

// Dialog kinds the commands address.
constexpr uint16_t kMapperCharState = 256, kMapperCharStateExtend = 286, kMapperEmotion = 257,
                   kMapperSkillTree = 260, kMapperDeityKey = 263, kMapperDeityKeyEnglish = 287,
                   kMapperFunctionBar = 514, kMapperSystem = 522, kMapperAudioOptions = 523,
                   kMapperIBShop = 768, kMapperIBShopNew = 811, kMapperBackpack = 775,
                   kMapperQuestLog = 1030, kMapperSocial = 1536, kMapperGuild = 1538, kMapperGuildNew = 1563,
                   kMapperBattleInfo = 1547, kMapperWorldMap = 1792, kMapperLargeMap = 1794,
                   kMapperNewChatRoom = 2051, kMapperChatRoom = 2052, kMapperChatRoomEnglish = 2087,
                   kMapperMonsterBook = 2053, kMapperMonsterBookInfo = 2054, kMapperHelp = 2055,
                   kMapperHelpEnglish = 2085, kMapperMessageBox = 2;

bool MapperEnglishRegion() { return KSystemConfig::Instance()->IsEnglishRegion(); }

// Gives null both before the window manager exists and when it has no window of this kind, so
// callers treat the two cases alike.
KDialogBase* MapperDialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

bool MapperShown(KDialogBase* dialog) { return dialog && !dialog->m_bHidden; }

// Toggles a window found by kind: 1 when it was there, else 0.
int MapperToggle(uint16_t kind) {
    KDialogBase* dialog = MapperDialog(kind);
    if (!dialog) return 0;
    dialog->ToggleShow();
    return 1;
}

// Without game settings the state counts as Other, which matches neither playing nor tutorial, so
// ProcessCommand then runs no game command.
SGamePlaySettings::EGameStateKind MapperState() {
    const SGamePlaySettings* game = GamePlaySettings();
    return game ? game->CurrentGameStateKind() : SGamePlaySettings::eGameState_Other;
}

// The dialog is looked up first so that a volume or switch change made by key asks for a refresh
// only when there is an options window to bring up to date.
void MapperRefreshAudioOptions() {
    if (MapperDialog(kMapperAudioOptions)) KInputCommandTargets::Get()->AudioOptionsRefreshUI();
}

void MapperShowMessage(uint32_t id) { CStringInfoManager::Instance()->ShowGameMessage(id); }

// A message of fixed payload bytes through the bridge's sender.
int MapperSend(uint8_t route, uint8_t mainType, uint8_t sub, const uint8_t* payload, int32_t length) {
    CMessageWriter message;
    WriteProtoHeader(message, route, mainType, sub);
    message.WriteBytes(payload, size_t(length));
    return SendGameMessage(message, false);
}

// Map types on which the world map is refused. The large map is refused on them too, except for
// types 0 and 4 when a switch allows it (see ProcessMapCommand).
bool MapperIsSpecialMapType(int32_t type) {
    return type == 0 || type == 1 || type == 4 || type == 11 || type == 12 || type == 15;
}

}  // namespace

// ---- construction and the key tables ----

KOrvansInputMapper::KOrvansInputMapper() {
    K_GUARD_BEGIN
    for (const SMapperCommandRow& row : kMapperCommands)
        if (row.szName) m_mapCmdName.InsertUnique(KBasicString(row.szName), row.wId);
    // The id-to-name map is built from the name map, not from the table, so it holds the named
    // commands only.
    for (auto it = m_mapCmdName.Begin(); !it.IsEnd(); it.Next()) m_mapCmdId.InsertUnique(it.Value(), it.Key());
    // Defaults come first because LoadMapping changes just the commands it finds in the saved
    // section; the rest keep what is set here.
    ResetDefaultMapping();
    LoadMapping();
    K_GUARD_END(u"KOrvansInputMapper::KOrvansInputMapper")
}

KOrvansInputMapper::~KOrvansInputMapper() = default;

// Rebuilds m_mapKeyToCmd alone. The reverse maps are made in LoadMapping, so after a reset they
// still describe the former keys until they are built again.
int KOrvansInputMapper::ResetDefaultMapping() {
    K_GUARD_BEGIN
    m_mapKeyToCmd.Clear();
    const bool china = CSysFunctionManager::SwitchValue(FO_ENABLECHINADEFAULTHOTKEY) != 0;
    for (const SMapperCommandRow& row : kMapperCommands) {
        uint16_t key = row.wKey;
        // Row 11 has 0 as its second key and stays on 0x203B with the switch on. Row 49 has
        // kMapperNoKey, which becomes 0 and is then skipped by the test below.
        if (china && row.wChinaKey) key = row.wChinaKey == kMapperNoKey ? 0 : row.wChinaKey;
        if (key) m_mapKeyToCmd.InsertUnique(key, row.wId);  // a key bound already keeps its first command
    }
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ResetDefaultMapping")
}

// The map is keyed by key, so finding a command takes a walk over the values. One hit is enough
// because a command never holds two keys: the defaults list each id once and Bind calls this
// before inserting.
void KOrvansInputMapper::UnbindCommand(uint16_t command) {
    K_GUARD_BEGIN
    for (auto it = m_mapKeyToCmd.Begin(); !it.IsEnd(); it.Next())
        if (it.Value() == command) {
            // Leave the loop straight after erasing; the iterator pointed at the removed entry and
            // must not be advanced.
            m_mapKeyToCmd.Erase(it);
            return;
        }
    K_GUARD_END(u"KOrvansInputMapper::UnbindCommand")
}

// Moves a command to a key and takes that key from any other command. Binding 50 to 0x17 frees
// 0x2E, removes 0x17 from command 51, then stores 0x17 for 50; command 51 is left without a key.
void KOrvansInputMapper::Bind(uint16_t command, uint16_t key) {
    K_GUARD_BEGIN
    UnbindCommand(command);
    // Needed before the insert: InsertUnique keeps an existing entry, so without this the old
    // command would hold on to the key.
    m_mapKeyToCmd.Erase(key);
    m_mapKeyToCmd.InsertUnique(key, command);
    K_GUARD_END(u"KOrvansInputMapper::Bind")
}

// Splits text such as "CTRL-SHIFT-A" at its dashes and ORs together the codes of the parts. On a
// false result key may already hold modifier bits, so callers must use it only when true is
// returned.
bool KOrvansInputMapper::ParseKeyText(const KBasicString& value, uint16_t& key) const {
    K_GUARD_BEGIN
    auto& names = const_cast<KHashMap<KBasicString, SKeyMapData>&>(m_mapKeyName);
    key = 0;
    std::u16string_view text = value.View();
    // Finds the first dash that separates two parts. A dash at the very start belongs to a key
    // name, so the search goes on from index 1, and a dash at the very end is part of the last
    // name and does not split.
    auto findDash = [](std::u16string_view t) -> size_t {
        size_t p = t.find(u'-');
        if (p == 0) p = t.find(u'-', 1);
        if (p != std::u16string_view::npos && p + 1 == t.size()) p = std::u16string_view::npos;
        return p;
    };
    size_t dash = findDash(text);
    while (dash != std::u16string_view::npos) {
        const KBasicString prefix(text.substr(0, dash));
        text = text.substr(dash + 1, 4096);
        // A prefix that is not a known key name adds nothing and is passed over; only the last
        // part decides whether the text is valid.
        if (const SKeyMapData* info = names.FindValue(prefix)) key |= info->GetKeyCode();
        dash = text.find(u'-');
        // For "CTRL--" the first dash is at 4, which leaves "-" as the text. Its dash is at 0, so
        // splitting ends here and "-" itself is looked up below; going on would cut off an empty
        // prefix.
        if (dash == 0) break;  // the text is the key name "-"
        if (dash != std::u16string_view::npos && dash + 1 == text.size()) dash = std::u16string_view::npos;
    }
    const SKeyMapData* info = names.FindValue(KBasicString(text));
    if (!info) return false;
    key |= info->GetKeyCode();
    return true;
    K_GUARD_END(u"KOrvansInputMapper::ParseKeyText")
}

// The reverse of ParseKeyText: 0x203B gives "CTRL-" followed by the name of 0x3B. Key 0 and codes
// without a name end in "NONE".
KBasicString KOrvansInputMapper::MakeKeyText(uint16_t key) const {
    K_GUARD_BEGIN
    KBasicString text;
    if (key & kMapperCtrl) text += u"CTRL-";
    if (key & kMapperAlt) text += u"ALT-";
    if (key & kMapperShift) text += u"SHIFT-";
    const KBasicString* name = key ? const_cast<KHashMap<uint8_t, KBasicString>&>(m_mapKeyText).FindValue(uint8_t(key))
                                   : nullptr;
    text += name ? *name : KBasicString(u"NONE");
    return text;
    K_GUARD_END(u"KOrvansInputMapper::MakeKeyText")
}

// Lays the saved section over the keys already bound, without clearing them first. When two lines
// claim the same key the later one wins, because Bind takes it from the earlier command.
int KOrvansInputMapper::LoadMapping() {
    K_GUARD_BEGIN
    KKbSetConfig* settings = KKbSetConfig::Instance();
    // The settings calls return 0 for success, so a missing section skips the loop and leaves the
    // defaults in place.
    if (settings->SetSectionEnumBegin(KBasicString(kKeyMappingSection)) == 0) {
        KBasicString name, value;
        while (settings->GetSectionEnumNext(name, value) == 0) {
            // Names the table does not know are skipped, so a leftover line in the file does not
            // stop the rest from loading.
            const uint16_t* command = m_mapCmdName.FindValue(name);
            if (!command) continue;
            uint16_t key = 0;
            if (ParseKeyText(value, key))
                Bind(*command, key);
            else
                UnbindCommand(*command);  // "NONE", empty or unknown: no key
        }
    }
    // Outside the section test on purpose of order: the reverse maps have to be built after the
    // last Bind or UnbindCommand, and also when there was nothing to load.
    CreateCmdToKeyMap();
    CreateCmdToStrMap();
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::LoadMapping")
}

// Writes from m_mapCmdToKey, not from m_mapKeyToCmd, so a changed binding reaches the file only
// after the reverse map has been rebuilt.
int KOrvansInputMapper::SaveMapping() {
    K_GUARD_BEGIN
    KKbSetConfig* settings = KKbSetConfig::Instance();
    const KBasicString section(kKeyMappingSection);
    for (auto it = m_mapCmdId.Begin(); !it.IsEnd(); it.Next()) {
        const uint16_t* key = m_mapCmdToKey.FindValue(it.Key());
        // A command without a key is written as "NONE" rather than left out. If it were missing,
        // the next load would leave its default key in place and the player's unbinding would be
        // lost.
        settings->SetVarValue(section, it.Value(), MakeKeyText(key ? *key : 0));
    }
    settings->SaveKbSetFile();
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::SaveMapping")
}

// ---- screenshot and hiding players ----

KBasicString KOrvansInputMapper::MakeScreenShotName(const Platform::SystemTime& t) {
    K_GUARD_BEGIN
    KBasicString name;
    // The year is counted from 1900 and so has three digits in this century: 5 March 2024,
    // 14:07:09 gives shot1240305_140709.jpg. The name goes down to seconds, so two shots within
    // one second get the same name.
    name.sprintf(u"..\\Game\\Screenshots\\shot%02d%02d%02d_%02d%02d%02d.jpg", int32_t(t.wYear) - 1900,
                 int32_t(t.wMonth), int32_t(t.wDay), int32_t(t.wHour), int32_t(t.wMinute), int32_t(t.wSecond));
    return name;
    K_GUARD_END(u"KOrvansInputMapper::MakeScreenShotName")
}

// Returns 1 only when the picture was saved; without a renderer it takes the failure path. The
// message and the sound come in both cases.
int KOrvansInputMapper::TakeScreenShot() {
    K_GUARD_BEGIN
    // Game paths resolve against the game folder: the working folder is
    // never changed, so the loader threads' paths stay right.
    const KBasicString name = MakeScreenShotName(Platform::LocalTime());
    const int saved = g_KRenderInterface ? g_KRenderInterface->ScreenShot(g_pActiveWindowRecord, name) : 0;
    const int32_t parse = KOrvansWindowManager::GetRichTextParse();
    // Rich text parsing is turned off while the message is shown, so that the file path in it is
    // taken as plain text.
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::SetRichTextParse(0);
    if (saved)
        CStringInfoManager::Instance()->ShowGameMessage(1213, name);
    else
        CStringInfoManager::Instance()->ShowGameMessage(u"save fail.");
    // Puts the former setting back, but a stored 0 becomes 1, so parsing is on after a screenshot
    // whatever it was before.
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::SetRichTextParse(parse ? parse : 1);
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(23);
    return saved ? 1 : 0;
    K_GUARD_END(u"KOrvansInputMapper::TakeScreenShot")
}

// Brings one actor in line with s_bHideOtherPlayers, in both directions: it shows the actor again
// when the flag is 0. SetHideOtherPlayers reaches only actors in the level at that moment, so one
// that joins later needs its own call.
void KOrvansInputMapper::ApplyHideOtherPlayers(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor || actor->IsDestroyed()) return;
    const uint32_t kind = actor->GetActorKind();
    const bool player = kind == KPawnBase::kPlayerActorKind && !KPlayerFace::IsMainPlayer(actor);
    // Pets are matched by kind alone with no look at the owner, so the main player's own pet is
    // hidden too, although the main player is not.
    const bool pet = kind == 0x11100001u;
    if (player || pet) actor->m_bHide = s_bHideOtherPlayers;
    K_GUARD_END(u"KOrvansInputMapper::ApplyHideOtherPlayers")
}

void KOrvansInputMapper::SetHideOtherPlayers(int32_t hide) {
    K_GUARD_BEGIN
    s_bHideOtherPlayers = hide ? 1 : 0;
    if (!g_pActiveLevel) return;
    for (KActor* actor : g_pActiveLevel->GetActorList()) ApplyHideOtherPlayers(actor);
    K_GUARD_END(u"KOrvansInputMapper::SetHideOtherPlayers")
}

int KOrvansInputMapper::ToggleHidePlayers() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEHIDEPLAYERBTN)) return 0;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    // The function bar decides whether players may be hidden here; without
    // it (the log-in screen, a layout without the bar) the key does nothing.
    KDialogBase* functionBar = MapperDialog(kMapperFunctionBar);
    if (!functionBar) return 0;
    // On a map where hiding is refused the player gets a message and the flag stays as it was.
    // This is the one path that returns 1.
    if (!targets->FunctionBarAllowsHidePlayers(CurrentMap())) {
        MapperShowMessage(4707);
        return 1;
    }
    // Must come before the picture is chosen, since the picture name is picked from the new value
    // of the flag.
    SetHideOtherPlayers(!s_bHideOtherPlayers);
    targets->FunctionBarSetHidePlayerPicture(
        KBasicString(s_bHideOtherPlayers ? u"NFUNCTION.FUNC16DCN" : u"NFUNCTION.FUNC16CN"));
    functionBar->OnDirtyNotify();
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ToggleHidePlayers")
}

// ---- the four operations ----

int KOrvansInputMapper::PreProcessCommand(uint16_t command) {
    K_GUARD_BEGIN
    switch (command) {
        case eICmd_VolumeUp:
        case eICmd_VolumeDown: {
            KAudioManager* audio = KAudioManager::Instance();
            // One press moves the volume by 0.05, so a value of 0.50 becomes 0.55 or 0.45. The sum
            // is handed on without being limited here.
            audio->SetMainVolume(audio->m_dMainVolume + (command == eICmd_VolumeUp ? 0.05 : -0.05));
            MapperRefreshAudioOptions();
            return 0;
        }
        case eICmd_ScreenShot:
            TakeScreenShot();
            return 1;
        case eICmd_ToggleUI: {
            // During a mini game the key counts as handled, but the interface stays as it is.
            if (KPlayerFace::MainPlayer() && KInputCommandTargets::Get()->PlayingMiniGame()) return 1;
            // Hiding tells the windows first (event 0: the effects drawn over
            // the interface go with it), showing tells them after (event 1:
            // they come back), so that a round trip leaves them as it found
            // them (docs/ui.md).
            KWindowManager* windows = KWindowManager::Instance();
            if (!windows->m_bUIEnable) {
                windows->m_bUIEnable = 1;
                KWindowManager::NotifyGameUIEvent(1);
            } else {
                KWindowManager::NotifyGameUIEvent(0);
                windows->m_bUIEnable = 0;
            }
            return 1;
        }
        // Despite its name this command is the key for hiding other players.
        case eICmd_Test: return ToggleHidePlayers();
        case eICmd_MoveFurnitureAC: KInputCommandTargets::Get()->RotateSelectFurniture(0); return 0;
        case eICmd_MoveFurnitureC: KInputCommandTargets::Get()->RotateSelectFurniture(1); return 0;
        default: return 0;
    }
    K_GUARD_END(u"KOrvansInputMapper::PreProcessCommand")
}

int KOrvansInputMapper::ProcessCommand(uint16_t command) {
    K_GUARD_BEGIN
    if (command == eICmd_Music || command == eICmd_Sound) {
        KAudioManager* audio = KAudioManager::Instance();
        if (command == eICmd_Music) {
            audio->SetMainSwitch(!audio->m_bMainSwitch);
        } else {
            audio->SetSoundSwitch(1, !audio->m_abSoundSwitch[1], 1);
            audio->SetSoundSwitch(0, !audio->m_abSoundSwitch[0], 1);
        }
        MapperRefreshAudioOptions();
    }
    if (MapperState() == SGamePlaySettings::eGameState_Playing) return ProcessPlayingCommand(command);
    // With the tutorial switched off, the tutorial state is treated like the remaining states and
    // the command gives 0.
    if (MapperState() == SGamePlaySettings::eGameState_Tutorial && CSysFunctionManager::SwitchValue(FO_ENABLETUTORIAL))
        return ProcessTutorialCommand(command);
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ProcessCommand")
}

// The main player's map comes first; without one a fixed map stands in. The result can still be
// null, when there is no map manager or the lookup leaves the pointer unset, so callers fall back
// to eMapInstanceType_None.
const SMapData* KOrvansInputMapper::CurrentMap() {
    K_GUARD_BEGIN
    if (const SMapData* map = KInputCommandTargets::Get()->MainPlayerMap()) return map;
    if (!CMapManager::Exists()) return nullptr;
    SMapData* map = nullptr;
    CMapManager::Instance()->GetMapDataByIDStr(KBasicString(u"S035R000"), map);
    return map;
    K_GUARD_END(u"KOrvansInputMapper::CurrentMap")
}

// Returns -1 when the command is not for the debug modes and should be handled as usual; 0 or more
// means it was used up. ProcessPlayingCommand relies on that sign.
int KOrvansInputMapper::ProcessDebugAdjust(uint16_t command) {
    K_GUARD_BEGIN
    const bool camera = command >= eICmd_CameraNear && command <= eICmd_CameraYawRight;
    const bool move = command >= eICmd_MoveForward && command <= eICmd_MoveRight;
    if (!camera && !move) return -1;
    if (!s_bCSCameraMode && !SDebugBoundingBoxMode::s_bOn) return -1;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    if (camera && s_bCSCameraMode) {
        switch (command) {
            case eICmd_CameraPitchUp: s_fDollCameraPitch += 1.0f; break;
            case eICmd_CameraPitchDown: s_fDollCameraPitch -= 1.0f; break;
            case eICmd_CameraYawLeft: s_fDollCameraYaw -= 1.0f; break;
            case eICmd_CameraYawRight: s_fDollCameraYaw += 1.0f; break;
            default: break;
        }
        // Near and far change neither angle, yet they also end up here and are used up, so they do
        // not reach the game camera in this mode.
        targets->RolePageCameraMoved();
        // With both modes on, one press turns the doll camera and then goes on to change the
        // bounding box as well.
        if (!SDebugBoundingBoxMode::s_bOn) return 1;
    }
    // Reached with the box mode off only by move commands in camera mode; -1 lets them through, so
    // the character can still walk.
    if (!SDebugBoundingBoxMode::s_bOn) return -1;
    if (KPlayerFace::MainPlayer()) {
        switch (command) {
            case eICmd_CameraNear: targets->AdjustBoundingBox(3, 0.5f); break;
            case eICmd_CameraFar: targets->AdjustBoundingBox(3, -0.5f); break;
            case eICmd_CameraPitchUp: targets->AdjustBoundingBox(2, 0.5f); break;
            case eICmd_CameraPitchDown: targets->AdjustBoundingBox(2, -0.5f); break;
            case eICmd_CameraYawLeft: targets->AdjustBoundingBox(1, 0.5f); break;
            case eICmd_CameraYawRight: targets->AdjustBoundingBox(1, -0.5f); break;
            case eICmd_MoveForward: targets->AdjustBoundingBox(0, 0.5f); break;
            case eICmd_MoveBackward: targets->AdjustBoundingBox(0, -0.5f); break;
            default: break;
        }
    }
    // All move and camera keys are used up in box mode, including left and right, which adjust
    // nothing, and also when there is no main player.
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::ProcessDebugAdjust")
}

int KOrvansInputMapper::ProcessPlayingCommand(uint16_t command) {
    K_GUARD_BEGIN
    // While the world map is shown only its own key acts.
    if (command != eICmd_ToggleWorldMap && MapperShown(MapperDialog(kMapperWorldMap))) return 1;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    // Has to come before the camera and move ranges below, which would otherwise take the same
    // commands first.
    const int debug = ProcessDebugAdjust(command);
    if (debug >= 0) return debug;
    // Icons are counted from 1: the third command of the run gives 2 + 1 = 3. The first argument
    // tells the two bars apart, 0 here and 1 for the next range.
    if (command >= eICmd_Function1 && command <= eICmd_Function1 + 9)
        return targets->ShortcutUseIcon(0, command - eICmd_Function1 + 1) ? 1 : 0;
    if (command >= eICmd_Function2_1 && command <= eICmd_Function2_1 + 9)
        return targets->ShortcutUseIcon(1, command - eICmd_Function2_1 + 1) ? 1 : 0;
    if (command >= eICmd_FunctionPage1 && command <= eICmd_FunctionPage1 + 5)
        return targets->ShortcutGotoPage(command - eICmd_FunctionPage1) ? 1 : 0;
    // The first target command means the main player and is handled in the switch below. The four
    // after it are team members counted from 0, so eICmd_Target1 + 1 asks for member 0.
    if (command >= eICmd_Target1 + 1 && command <= eICmd_Target1 + 4) {
        KActor* member = targets->TeamMemberActor(command - eICmd_Target1 - 1);
        // A member may have no actor at the moment, so null is an ordinary case and the key then
        // does nothing.
        if (!member || member->GetActorKind() != KPawnBase::kPlayerActorKind) return 0;
        return targets->ClickPlayer(member) ? 1 : 0;
    }
    if (command >= eICmd_ChannelPrivate && command <= eICmd_ChannelRaid) return ProcessChannelCommand(command);
    if (command >= eICmd_TeamSign1 && command <= eICmd_TeamSign1 + 9)
        return targets->TeamSignRegister(command - eICmd_TeamSign1) ? 1 : 0;
    if (command >= eICmd_MobControl1 && command <= eICmd_MobControl1 + 8)
        return targets->MobControlHotKey(command - eICmd_MobControl1) ? 1 : 0;
    // Splits one run of ids into five groups, each counted from 0. Id 113 falls in the third group
    // and gives 113 - 112 = 1; id 121 gives group 5, index 1. The subtracted numbers are the
    // table's ids, so renumbering those commands means changing them here too.
    if (command >= eICmd_PetControl1 && command <= eICmd_PetShortcut1 + 5) {
        if (command <= eICmd_PetControl1 + 1) targets->PetBotHotKey(1, command - 108);
        else if (command <= eICmd_PetControl1 + 3) targets->PetBotHotKey(2, command - 110);
        else if (command <= eICmd_PetControl1 + 7) targets->PetBotHotKey(3, command - 112);
        else if (command <= eICmd_PetControl1 + 11) targets->PetBotHotKey(4, command - 116);
        else targets->PetBotHotKey(5, command - 120);
        return 1;
    }
    // A press sets the camera direction to 1 and ProcessKeyUpCommand sets it back to 0. That
    // release has no world map test, so a key held while the map opens is still let go.
    if (command >= eICmd_CameraNear && command <= eICmd_CameraYawRight)
        return targets->SetPressKeyBoardCamera(command - eICmd_CameraNear, 1) ? 1 : 0;
    // Movement keys are only marked as handled; no walking is started from here.
    if (command >= eICmd_MoveForward && command <= eICmd_MoveRight) return 1;
    switch (command) {
        case eICmd_FunctionPageUp: return targets->ShortcutTurnPage(-1) ? 1 : 0;
        case eICmd_FunctionPageDown: return targets->ShortcutTurnPage(1) ? 1 : 0;
        case eICmd_TargetEnemy: return targets->TargetNearPawn(1) ? 1 : 0;
        case eICmd_TargetNotEnemy: return targets->TargetNearPawn(0) ? 1 : 0;
        case eICmd_TargetTarget: return targets->TargetTarget() ? 1 : 0;
        case eICmd_TargetAction:
        case eICmd_TargetActionUnnamed: return targets->TargetAction(0) ? 1 : 0;
        case eICmd_Target1:
            return KPlayerFace::MainPlayer() && targets->ClickPlayer(KPlayerFace::MainPlayer().AsActor()) ? 1 : 0;
        case eICmd_ChatInputFocus: return targets->ChatFocusInputBar() ? 1 : 0;
        case eICmd_ClearHoverBoard: return targets->ChatClearHoverBoardMessage() ? 1 : 0;
        // The page is chosen before the window is toggled, so an opening quest log already stands
        // on the random mission page.
        case eICmd_ToggleRandomMission:
            if (MapperDialog(kMapperQuestLog)) {
                targets->QuestLogSetRandomMissionPage();
                MapperToggle(kMapperQuestLog);
            }
            return 0;
        // The switch picks between two character windows. TogglePetPage uses the same choice, so
        // both keys act on one window and either can close it.
        case eICmd_ToggleCharacter:
            return MapperToggle(CSysFunctionManager::SwitchValue(FO_ENABLEEXTNEWGAMEUI) ? kMapperCharStateExtend : kMapperCharState);
        case eICmd_ToggleInventory: return MapperToggle(kMapperBackpack);
        case eICmd_ToggleSkill: return MapperToggle(kMapperSkillTree);
        case eICmd_TogglePetDlg: TogglePetPage(); return 0;
        case eICmd_ToggleGuildDlg: ToggleGuild(); return 0;
        case eICmd_ToggleSocial: return MapperToggle(kMapperSocial);
        case eICmd_ToggleMission: return MapperToggle(kMapperQuestLog);
        case eICmd_ToggleEmotion: return MapperToggle(kMapperEmotion);
        case eICmd_ToggleZuStore: ToggleZuStore(); return 0;
        case eICmd_ToggleHelp: return MapperToggle(MapperEnglishRegion() ? kMapperHelpEnglish : kMapperHelp);
        case eICmd_ToggleSystem: return MapperToggle(kMapperSystem);
        case eICmd_ToggleLargeMap:
        case eICmd_ToggleWorldMap: return ProcessMapCommand(command);
        // In the window calls of this mapper 18 opens and 1 closes. The key counts as handled even
        // when the window does not exist.
        case eICmd_ToggleDeityKey: {
            KDialogBase* deity = MapperDialog(MapperEnglishRegion() ? kMapperDeityKeyEnglish : kMapperDeityKey);
            if (deity) deity->ShowWindow(deity->m_bHidden ? 18 : 1, 0);
            return 1;
        }
        case eICmd_ToggleMobCollect: return ToggleMobCollect();
        // Opening only sends a request and does not show the window here; closing is done at once,
        // without asking.
        case eICmd_ToggleBattleGroundInfo: {
            KDialogBase* info = MapperDialog(kMapperBattleInfo);
            if (!info) return 0;
            if (info->m_bHidden)
                targets->BattleInfoRequest();
            else
                info->ShowWindow(1, 0);
            return 1;
        }
        case eICmd_ToggleChatRoom: return ToggleChatRoom();
        case eICmd_ToggleSelectBranchInstance: targets->SubBranchWarp(); return 0;
        default: return 0;
    }
    K_GUARD_END(u"KOrvansInputMapper::ProcessPlayingCommand")
}

int KOrvansInputMapper::ProcessChannelCommand(uint16_t command) {
    K_GUARD_BEGIN
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    // Blocks the whole channel group on such maps, not just the team channel that the debug text
    // names, and counts the key as handled.
    if (targets->IsCountryWarMap()) {
        if (IsDebugOutputOn())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug: KOrvansInputMapper ProcessCmd eICmd_ChannelTeam COUNTRYWAR FORBID");
        return 1;
    }
    switch (command) {
        case eICmd_ChannelPrivate: {
            bool has = false;
            // Without a whisper target the input bar is filled with "/w " so the player can type a
            // name; with one, the chat type goes straight to 80.
            if (!targets->ChatHasWhisperTarget(has)) return 0;  // no chat window
            if (!has)
                targets->ChatSetInputText(KBasicString(u"/w "));
            else
                targets->ChatSetNowChatType(80);
            targets->ChatFocusInputBar();
            return 1;
        }
        case eICmd_ChannelPrivateReply: {
            KBasicString name;
            // With nobody to answer the key gives 0 and leaves the chat type and the input focus
            // alone.
            if (!targets->ChatPrevReplyTarget(name) || name.IsEmpty()) return 0;
            targets->ChatSetWhisperTarget(name);
            targets->ChatSetNowChatType(80);
            targets->ChatFocusInputBar();
            return 1;
        }
        default: break;
    }
    int32_t type = 0;
    switch (command) {
        case eICmd_ChannelRange: type = 16; break;
        case eICmd_ChannelMap: type = 32; break;
        case eICmd_ChannelTeam: type = 48; break;
        case eICmd_ChannelRaid: type = 64; break;
        case eICmd_ChannelTrade: type = 112; break;
        case eICmd_ChannelGuild: type = 128; break;
        default: return 0;
    }
    if (!targets->ChatSetNowChatType(type)) return 0;  // no chat window
    targets->ChatFocusInputBar();
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::ProcessChannelCommand")
}

int KOrvansInputMapper::ProcessMapCommand(uint16_t command) {
    K_GUARD_BEGIN
    const SMapData* map = CurrentMap();
    const int32_t type = map ? map->m_eInstanceType : eMapInstanceType_None;
    if (command == eICmd_ToggleLargeMap) {
        // The switch opens up types 0 and 4 for the large map only. On type 4 with the switch on
        // the large map toggles, while the world map is still refused further down.
        const bool allowedSpecial = CSysFunctionManager::SwitchValue(FO_ENABLEINSTANCELARGEMAP) && (type == 0 || type == 4);
        if (MapperIsSpecialMapType(type) && !allowedSpecial) return 0;
        if (type == 7 || type == 8 || type == 9) return 0;
        return MapperToggle(kMapperLargeMap);  // 0 without the window
    }
    // Type 9 is not in this test, so the world map can open there although the large map cannot.
    if (MapperIsSpecialMapType(type) || type == 7 || type == 8) return 0;
    KDialogBase* worldMap = MapperDialog(kMapperWorldMap);
    if (!worldMap) return 0;
    // Closing goes through OnCancel rather than a plain hide. This line is reachable while the map
    // is shown because ProcessPlayingCommand lets this one command past its world map test.
    if (worldMap->m_bHidden)
        KWindowManager::Instance()->ShowDialog(18, kMapperWorldMap, 0);
    else
        worldMap->OnCancel();
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::ProcessMapCommand")
}

int KOrvansInputMapper::TogglePetPage() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEPETSYS)) {
        MapperShowMessage(1291);
        return 0;
    }
    KDialogBase* page = MapperDialog(CSysFunctionManager::SwitchValue(FO_ENABLEEXTNEWGAMEUI) ? kMapperCharStateExtend : kMapperCharState);
    if (!page) return 0;
    // Only a hidden window is turned to page 4. If it is already open on another page, the key
    // closes it instead of changing the page.
    if (page->m_bHidden) {
        page->ShowWindow(18, 0);
        KInputCommandTargets::Get()->CharStateSwitchPage(4);
    } else {
        page->ShowWindow(1, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::TogglePetPage")
}

int KOrvansInputMapper::ToggleGuild() {
    K_GUARD_BEGIN
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    if (!targets->InGuild()) return 0;
    // The kind is kept because closing uses it as well. Closing needs no server, while opening
    // waits for the answer, so the window does not appear within this call.
    const uint16_t kind = CSysFunctionManager::SwitchValue(FO_ENABLENEWGUILDSETUPUI) ? kMapperGuildNew : kMapperGuild;
    KDialogBase* guild = MapperDialog(kind);
    if (MapperShown(guild)) {
        KWindowManager::Instance()->ShowDialog(1, kind, 0);
        return 0;
    }
    // The window opens on the server's answer.
    targets->GuildSetNotifyState();
    KOrvanFunctionDlg::SendGuildWindowRequest();
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ToggleGuild")
}

int KOrvansInputMapper::SendIBShopClose(uint32_t first, uint32_t second) {
    K_GUARD_BEGIN
    return CIBShopManager::SendIBShopClose(first, second);
    K_GUARD_END(u"KOrvansInputMapper::SendIBShopClose")
}

// Works through a chain of refusals, then either asks to close or asks to open. The window itself
// is not shown or hidden here; in each case the change is left to what follows the request.
int KOrvansInputMapper::ToggleZuStore() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEIBSHOP)) {
        MapperShowMessage(1253);
        return 0;
    }
    const SMapData* map = CurrentMap();
    const int32_t type = map ? map->m_eInstanceType : eMapInstanceType_None;
    if (type == 1 || type == 11 || type == 12) {
        MapperShowMessage(18044);
        return 0;
    }
    const bool newMall = CSysFunctionManager::SwitchValue(FO_ENABLENEWIBSHOPUI) != 0;
    KDialogBase* mall = MapperDialog(newMall ? kMapperIBShopNew : kMapperIBShop);
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    // The window is tested first, so TakeIBShopReady is not called when there is no window to open
    // or close. The argument says which of the two shop windows is meant.
    if (!mall || !targets->TakeIBShopReady(newMall ? 1 : 0)) return 0;
    if (!mall->m_bHidden) {
        uint32_t first = 0, second = 0;
        targets->IBShopValues(first, second);
        SendIBShopClose(first, second);
        targets->IBShopUpdateLuckyBarCart();
        return 0;
    }
    if (newMall) {
        targets->IBShopNewSession();
        return 0;
    }
    // The open request is given a way to get each bar's checksum and asks for it by bar number as
    // it needs it.
    CIBShopManager::SendIBShopOpen([](int32_t bar) { return KInputCommandTargets::Get()->LuckyBarCheckSum(bar); });
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ToggleZuStore")
}

// Toggles the info window until the book is activated. After that a shown book is closed, and a
// hidden one is not opened here: two messages ask for the zone and the page.
int KOrvansInputMapper::ToggleMobCollect() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEMOBCOLLECT)) return 1;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    if (!targets->MonsterBookActivated()) {
        MapperToggle(kMapperMonsterBookInfo);
        return 1;
    }
    KDialogBase* book = MapperDialog(kMapperMonsterBook);
    if (MapperShown(book)) {
        book->ToggleShow();
        return 1;
    }
    int32_t zone = 0, page = 0;
    if (CSysFunctionManager::SwitchValue(FO_ENABLEMCBZONERECORD)) {
        int32_t rememberedZone = -1, rememberedPage = -1;
        targets->MonsterBookZonePage(rememberedZone, rememberedPage);
        // The start value -1 means nothing was remembered and turns into 0. A remembered zone
        // beyond the highest one also falls back to 0, while the page has only a lower bound.
        zone = rememberedZone >= 0 && rememberedZone <= targets->MonsterBookMaxZone() ? rememberedZone : 0;
        page = rememberedPage >= 0 ? rememberedPage : 0;
    } else {
        targets->MonsterBookSelectFirstNode();
    }
    // Zone and page travel as one byte each. For zone 3 and page 2 the first message carries
    // 3,0,0,0 and the second 3,2,0,0; the first names the zone alone, the second the page within
    // it.
    const uint8_t first[4] = {uint8_t(zone), 0, 0, 0};
    MapperSend(3, 33, 1, first, 4);
    const uint8_t second[4] = {uint8_t(zone), uint8_t(page), 0, 0};
    MapperSend(3, 33, 3, second, 4);
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::ToggleMobCollect")
}

int KOrvansInputMapper::ToggleChatRoom() {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLECHATROOM)) return 1;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // A room id above 0 means the player is already in a room, so the key toggles that room's
    // window and never reaches the one for creating a room.
    if (player && player.GetChatRoomId() > 0) {
        MapperToggle(MapperEnglishRegion() ? kMapperChatRoomEnglish : kMapperChatRoom);
        return 1;
    }
    if (!targets->ChatRoomAllowed()) return 1;
    KDialogBase* create = MapperDialog(kMapperNewChatRoom);
    if (!create) return 1;
    if (create->m_bHidden) {
        // The dialog is prepared before LockDialog brings it up.
        targets->ChatRoomPrepareNew();
        KWindowManager::Instance()->LockDialog(kMapperNewChatRoom, 0, 1, 0);
    } else {
        create->ShowWindow(1, 0);
    }
    return 1;
    K_GUARD_END(u"KOrvansInputMapper::ToggleChatRoom")
}

// Ends held camera keys and runs the one command that acts on release. It needs a controller to
// act on: the tutorial's in the tutorial, otherwise that of the main player.
int KOrvansInputMapper::ProcessKeyUpCommand(uint16_t command) {
    K_GUARD_BEGIN
    if (MapperState() == SGamePlaySettings::eGameState_Login) return 0;
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    // In the tutorial the tutorial player's controller takes the keys.
    if (MapperState() == SGamePlaySettings::eGameState_Tutorial && CSysFunctionManager::SwitchValue(FO_ENABLETUTORIAL)) {
        if (!targets->TutorialControllerExists()) return 0;
    } else if (!KPlayerFace::MainPlayer() || !KPlayerFace::MainPlayer().GetController()) {
        return 0;
    }
    if (command >= eICmd_MoveForward && command <= eICmd_MoveRight) return 1;
    if (command >= eICmd_CameraNear && command <= eICmd_CameraYawRight) {
        targets->SetPressKeyBoardCamera(command - eICmd_CameraNear, 0);
        return 1;
    }
    // Acts on release only; ProcessPlayingCommand has no case for it, so the press does nothing.
    if (command == eICmd_CameraRecoverDirection) {
        targets->RecoverDirection();
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ProcessKeyUpCommand")
}

// A short list of what the tutorial accepts: the first bar's icons, the action key and movement.
// Other commands give 0, and without the tutorial controller all of them are used up.
int KOrvansInputMapper::ProcessTutorialCommand(uint16_t command) {
    K_GUARD_BEGIN
    KInputCommandTargets* targets = KInputCommandTargets::Get();
    if (!targets->TutorialControllerExists()) return 1;
    if (command >= eICmd_Function1 && command <= eICmd_Function1 + 9)
        return targets->ShortcutUseIcon(0, command - eICmd_Function1 + 1) ? 1 : 0;
    // Passes 1 where normal play passes 0, and counts as handled whatever TargetAction returns.
    // The unnamed second action command is not accepted here.
    if (command == eICmd_TargetAction) {
        targets->TargetAction(1);
        return 1;
    }
    if (command >= eICmd_MoveForward && command <= eICmd_MoveRight) return 1;
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ProcessTutorialCommand")
}

int KOrvansInputMapper::OnRButtonUp(SClientPoint*) {
    K_GUARD_BEGIN
    if (MapperShown(MapperDialog(kMapperMessageBox))) return 1;
    if (KOrvansWindowManager::IsMouseSelectItemMode()) {
        KOrvansWindowManager::Instance()->CancelMouseSelectItemMode(0);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::OnRButtonUp")
}
