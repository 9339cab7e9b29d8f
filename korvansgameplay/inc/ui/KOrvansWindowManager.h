#pragma once
// KOrvansWindowManager: the game's layer over the toolkit's window manager
// (KWindowManager, which it uses and never copies).
//
// When a game state begins, Init builds that state's windows from the layout
// files in "..\RiriData\ClientSide2\": the state files "WindowState.xml",
// "WindowState2.xml", "WindowState3.xml" (with ENABLERENEWXML the "_Renew"
// forms of the last two) hold the sections "Main", "Login" and "Tutorial",
// each taken from the first file of the chain that holds it; the main layout
// also reads the separated files. It sets up the toolkit's shared windows,
// captions the message box, caches the seven dialogs the game addresses
// directly, loads the UI caption table once (installed as the toolkit's
// UI-string callback) and the pop-up menu tables every time. When the state
// ends, CloseAllDialog destroys them.
//
// It also carries the dialog show sounds and the refresh helpers, the
// string-table message box, the mouse item-select modes and the visibility
// rules of the player and item pop-up menus.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/PopupMenuData.h"
#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/KWideFormat.h"
#include "ui/KWindowManager.h"

class KDialogBase;
class KPawnBase;
class KPlayerBase;
class KActor;
class KMenuItemData;
class TiXmlElement;
class KOrvanShortcutDlg;
class KOrvanChannelSetDlg;
class KOrvanCenterInfoDlg;
class KOrvanGuideTipDlg;
struct SRAIDMember;

// The layouts Init builds.
enum EOrvansWindowState : int32_t {
    eWindowState_None = 0,
    eWindowState_Main = 1,
    eWindowState_Login = 2,
    eWindowState_Tutorial = 3,
};

// A row of a player pop-up table (32 states) and of an item table (12).
struct SPlayerPopMenuRow {
    int32_t m_anState[32];
};
struct SItemPopMenuRow {
    int32_t m_anState[12];
};

class KOrvansWindowManager : public KSingleton<KOrvansWindowManager> {
    friend class KSingleton<KOrvansWindowManager>;

public:
    static constexpr int32_t kUIStringCount = 32767;
    static constexpr int32_t kPlayerPopMenuSize = 32;
    static constexpr int32_t kItemPopMenuSize = 12;
    static constexpr int32_t kMessageBoxBufferSize = 384;
    static constexpr const char16_t* kLayoutFolder = u"..\\RiriData\\ClientSide2\\";
    static constexpr const char16_t* kUIStringBasePath = u"..\\RiriData\\ClientSide2\\UIStringInfo.KDat";
    static constexpr const char16_t* kUIStringLangFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\UIStringInfo_R%d_L%d.KDat";
    static constexpr const char16_t* kPopupMenuFolder = u"..\\RiriData\\ClientSide1\\PopupMenu\\";

    // ---- layouts (Init, state files, separated files) ----
    // Builds the dialog set of a layout (eWindowState_Main, _Login or
    // _Tutorial); 0, or -1 when the toolkit or the UI string table fails.
    // Broken layouts and tables are fatal (logged, thrown).
    int32_t Init(int32_t layout);
    int32_t CreateStateDialog(const char16_t* section);
    int32_t CreateStateDialog(const char16_t* section, const char16_t* fileName);
    int32_t CreateSeparatedDialog();
    int32_t InitEngineWinObjects(int32_t type);
    // "NormalMode", "MovieMode", "WorldMapMode", "EditGuildTerriorMode", or empty.
    static const char16_t* EModeGroupConvertToString(int32_t mode);
    // Clears the cached dialogs, then destroys every dialog.
    void CloseAllDialog();
    // Frees the tables and deletes the singleton; nothing without one.
    static void Destroy();
    // The layout Init was given (eWindowState_None before).
    int32_t GetLayoutType() const { return m_nLayoutType; }
    // Whether a kind may come from a state file.
    static bool IsAcceptedDialogKind(uint16_t kind);

    // ---- UI caption table ----
    int32_t InitUIStringData();
    int32_t InitUIStringMultiLangData(uint8_t* presence);
    int32_t GetUIStringbyID(int32_t id, KBasicString* out);
    static int32_t GetUIStringbyIDCallBack(int32_t id, KBasicString* out);
    bool IsUIStringLoaded() const { return m_bUIStringLoaded != 0; }

    // ---- show sounds and refreshes ----
    void PlayShowDlgSound(KDialogBase* dialog);
    void PlayShowDlgSound_Check(KDialogBase* dialog);
    void PlayShowDlgSound_Do(KDialogBase* dialog);
    void SetNpcMenuSoundPlayed(int32_t played) { m_bNpcMenuSoundPlayed = played; }
    int32_t GetNpcMenuSoundPlayed() const { return m_bNpcMenuSoundPlayed; }
    void UpdateBackpackUI(KPlayerBase* player);
    void UpdatePlayerDollUI(KPlayerBase* player);
    void UpdateCharStateUI(KPlayerBase* player, int32_t mode);
    void UpdateEquipmentUI(KPlayerBase* player);
    // The state icons of the main player (258) and of his target (259).
    void UpdateSkillStateUI(KPawnBase* pawn);
    // A message box of a string id's text formatted with up to three
    // arguments (typed; counted as present up to the first null/0).
    template <class A1 = std::nullptr_t, class A2 = std::nullptr_t, class A3 = int32_t>
    static int32_t MessageBox(uint32_t stringId, const A1& arg1, const A2& arg2, const A3& arg3, uint32_t msgType,
                              void* owner, MsgBoxCallBack callBack, int32_t hAlign, int32_t vAlign, int32_t modal,
                              int32_t userValue, uint32_t tag, int32_t notifyOnClose, const void* data,
                              int32_t dataSize, float countDownSeconds, int32_t countDownText, int32_t spare,
                              int32_t cancelOnTimeOut) {
        KWideFormatArg list[3] = {KMakeWideFormatArg(arg1), KMakeWideFormatArg(arg2), KMakeWideFormatArg(arg3)};
        return MessageBoxArgs(stringId, list, msgType, owner, callBack, hAlign, vAlign, modal, userValue, tag,
                              notifyOnClose, data, dataSize, countDownSeconds, countDownText, spare, cancelOnTimeOut);
    }
    static int32_t MessageBoxArgs(uint32_t stringId, const KWideFormatArg (&args)[3], uint32_t msgType, void* owner,
                                  MsgBoxCallBack callBack, int32_t hAlign, int32_t vAlign, int32_t modal,
                                  int32_t userValue, uint32_t tag, int32_t notifyOnClose, const void* data,
                                  int32_t dataSize, float countDownSeconds, int32_t countDownText, int32_t spare,
                                  int32_t cancelOnTimeOut);
    // Game-master aid: the texts of the window under the mouse as chat lines.
    void DebugShowTargetWindowString();

    // ---- mouse item-select modes ----
    int32_t StartMouseSelectItem(int32_t functionType, int32_t slot, void* item);
    void SetManualRepairSelectMode(int32_t on);
    void SetManualRepairHorseSelectMode(int32_t on);
    void SetIdentifyUndoSelectMode(int32_t on);
    void SetPetHatchToolSelectMode(int32_t on);
    void CancelMouseSelectItemMode(int32_t closeQuestion);
    static int32_t IsMouseSelectItemMode();

    // ---- pop-up menu tables ----
    int32_t InitPlayerPopupMenuTable();
    int32_t InitItemPopupMenuTable();
    const int32_t* GetPlayerPopMenuShow(uint32_t table, int32_t id);
    const int32_t* GetItemPopMenuShow(uint32_t table, int32_t id);
    // The states a player or item menu's situation merges in, through
    // base/PopupMenuHooks.h.
    void CheckPlayerPopMenuShow(const SPopupMenuData& request, int32_t* states);
    void CheckItemPopMenuShow(const SPopupMenuData& request, int32_t* states);
    // The two merge rules: a hidden entry stays hidden, a greyed one is
    // never made usable again.
    static void MergePopMenuRow(int32_t* states, const int32_t* row, int32_t count);
    static void SetPopMenuState(int32_t* states, int32_t position, int32_t value);
    // Fills the request's menu data with the entries its states leave
    // (player menu: 32 positions, item menu: 12), then refreshes a shown
    // pop-up menu; the player's area decides them (base/PopupMenuHooks.h).
    void CommonUpdatePopupMenu(SPopupMenuData& request);
    // Shows the shared pop-up menu (dialog kind 3) for the request; nothing
    // without one or with empty menu data.
    void CommonShowPopupMenu(SPopupMenuData& request);
    // Carries out a clicked menu entry (messages, windows, confirmations),
    // through base/PopupMenuHooks.h.
    void CommonPopupMenuCallback(const SPopupMenuChoice& choice);
    // A character name fits the chat-room invitation's 17-unit field with its
    // terminator: at most 16 units.
    static constexpr int32_t kChatRoomNameUnits = 16;


    // ---- rich-text flag ----
    static void SetRichTextParse(int32_t on) { Instance()->m_bRichTextParse = on; }
    static int32_t GetRichTextParse() { return Exists() ? Instance()->m_bRichTextParse : 1; }

    // The cached dialogs: filled by Init, cleared by CloseAllDialog. The
    // function bar (hud/KOrvanFunctionDlg.h, above this area) is held as its
    // dialog and reached through base/FunctionBarHooks.h; the two bulletin
    // boards (npc/) are held as their dialogs, found by their kinds.
    static KDialogBase* s_pFunctionDlg;
    static KOrvanShortcutDlg* s_pShortcutDlg;
    static KOrvanChannelSetDlg* s_pChannelSetDlg;
    static KOrvanCenterInfoDlg* s_pCenterInfoDlg;
    static KOrvanGuideTipDlg* s_pGuideTipDlg;
    static KDialogBase* s_pBulletinDlg;
    static KDialogBase* s_pSimpleBulletinDlg;
    // The shortcut bar (skills/) and the chat window and centre text
    // (chat/) are found by their areas, which set these when the program
    // loads (skills/ShortcutDialogCache_Set.cpp, chat/ChatDialogsCache_Set.cpp);
    // without them the three stay null.
    static inline void (*s_pfnFindShortcutDialog)(KWindowManager& toolkit) = nullptr;
    static inline void (*s_pfnFindChatDialogs)(KWindowManager& toolkit) = nullptr;

    // Pop-up tables: rows and their ids, index for index.
    KVector<SPlayerPopMenuRow> m_avecPlayerPopMenu[5];
    KVector<int32_t> m_avecPlayerPopMenuID[5];
    KVector<SItemPopMenuRow> m_avecItemPopMenu[2];
    KVector<int32_t> m_avecItemPopMenuID[2];
    int32_t m_nLayoutType = eWindowState_None;
    std::unique_ptr<KBasicString> m_apUIString[kUIStringCount];
    int32_t m_bUIStringLoaded = 0;
    int32_t m_bRichTextParse = 1;
    int32_t m_bNpcMenuSoundPlayed = 0;
    int32_t m_bManualRepairSelectMode = 0;
    int32_t m_bManualRepairHorseSelectMode = 0;
    int32_t m_bIdentifyUndoSelectMode = 0;
    int32_t m_bPetHatchToolSelectMode = 0;

private:
    KOrvansWindowManager() = default;
    ~KOrvansWindowManager() = default;

    // Creates one Window element's dialog (steps shared by both file kinds);
    // null when skipped.
    KDialogBase* CreateWindowElement(TiXmlElement* element);
    void SetMouseSelectMode(int32_t& flag, uint8_t cursor, int32_t on, bool manualRepair);
    void CacheDialogs(bool mainLayout);
    void ApplyKeyPadPictures();
};

// The drag kind of a layout word (exact, case-sensitive); 0 for any other.
int32_t GetDragType(const KBasicString& word);
