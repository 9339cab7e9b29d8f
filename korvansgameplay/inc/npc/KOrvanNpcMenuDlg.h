#pragma once
// KOrvanNpcMenuDlg: the NPC menu window (dialog kind 0x0402), the menu of
// the NPC the player talks to: its name, a description and a scrolling
// list of lines (headers, the NPC's functions and, with the new menu
// switch ENABLENEWNPCMENU, the NPC's mission and conversation lines).
//
// It also keeps the talking NPC's object id: every NPC function window
// asks it for that NPC (GetTalkNpcPawn). The mission lines come from a talk
// reply (SetNPCMenu2); those operations and the clicks on mission lines
// live beside the talk window (missions/KOrvanNpcMenuDlg_MissionLines.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/NpcTalkResponse.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KPawnBase;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;
struct SMISSIONATTR;

// One menu line. A header has function -1 and no mission record and is
// drawn as plain text, never as a button.
struct SNpcMenuItem {
    SStaticText stCaption;
    int32_t nNpcFunc = -1;
    const SMISSIONATTR* pMissionAttr = nullptr;
    // The talk reply's item of a mission or conversation line (zero on the
    // other lines); handed back to the talk window on a click.
    SNpcTalkItem dwTalkEntry;
    int32_t nEventTipIndex = 0;
    bool IsHeader() const { return nNpcFunc == -1 && !pMissionAttr; }
};

class KOrvanNpcMenuDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNpcMenuDlg)
public:
    static const uint16_t kKind;  // eDialog_NpcMenuDlg, defined in its source
    static constexpr int32_t kMaxLineButtons = 13;
    static constexpr int32_t kNewMenuLineButtons = 11;
    static constexpr int32_t kViewRange = 11;
    static constexpr int32_t kFuncMax = 112;  // ENF_MAX
    // The lines' top and bottom in the dialog, and the steps of a header
    // and of a button line.
    static constexpr int32_t kLinesTop = 160;
    static constexpr int32_t kLinesBottom = 426;
    static constexpr int32_t kHeaderStep = 30;
    static constexpr int32_t kLineStep = 25;
    // Functions with rules of their own.
    enum : int32_t {
        eFunc_Mission = 0,
        eFunc_Forfeit = 21,
        eFunc_GuildStorage = 35,
        eFunc_PvpBillboard = 37,
        eFunc_Complete = 65,
        eFunc_InProcess = 66,
        eFunc_CanAccept = 67,
        eFunc_Conversation = 68,
    };

    ~KOrvanNpcMenuDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    // No line button bound, then the window's own.
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    // The NPC the player talks to (0: none).
    void SetTalkNpcID(uint64_t id) { m_i64TalkNpcID = id; }
    uint64_t GetTalkNpcID() const { return m_i64TalkNpcID; }
    // That NPC's pawn as the open bridge knows it; null without a talking
    // NPC, without a bridge, or when the id names no pawn (any more).
    // Defined beside the pawns (pawn/KPlayerBase_GamePlay_WarpNpc.cpp).
    KPawnBase* GetTalkNpcPawn() const;
    // 0 and the title line; -1 and the text untouched without a talking NPC.
    int32_t GetTalkNpcName(KBasicString& out);
    void SetNpcName(const KBasicString& name);
    void SetDescript(const KBasicString& text);

    // Appends a line (function -1: a header); a function of 112 or more is
    // refused.
    void AddData(int32_t function, const KBasicString& text, uint16_t missionId, const SNpcTalkItem* entry,
                 int32_t eventTip, const KColor& colour);
    void ClearData();
    void RefreshTxtBtnState();
    void RefreshUI() { RefreshTxtBtnState(); }

    // Builds the NPC's function lines (below the mission lines when
    // fromMissionLines is 1) and shows the menu, or starts the NPC's one
    // function at once, or asks the server for the mission lines: 1; 0 when
    // nothing was built.
    int32_t ShowNpcMenu(int32_t fromMissionLines, int32_t clear);
    // The title and the description of the pawn, then the first form.
    int32_t ShowNpcMenu(KPawnBase* pawn);
    // 0 when the function's feature switch is on; -1 when off or when the
    // function has none.
    int32_t IsEnableNpcFunc(int32_t function);
    // 1 when the NPC's function-limit records let the player open it.
    int32_t IsLimitNPCFunctionPermitOpen(int32_t function, KPawnBase* pawn);
    // 0 go on; -1 refused after a message (the guild storage).
    int32_t PreCheckNPCFunc(int32_t function);
    static int32_t IsTradeNpcFunc(int32_t function) {
        return function == 1 || function == 4 || function == 57 || function == 70;
    }

    // ---- the mission lines (missions/KOrvanNpcMenuDlg_MissionLines.cpp) ----
    // Fills the menu from a talk reply; the reply goes on to the talk
    // window's cache (dropped with it where there is no talk window).
    void SetNPCMenu2(NpcTalkResponsePtr reply);
    int32_t HandleMissionMsg_RefreshUI(const SNpcTalkResponse& reply);
    int32_t HandleMissionMsg_Parse(const SNpcTalkResponse& reply);
    void ReturmMission();
    // A click on a line of the new menu (functions 65 to 68 and the rest).
    void OnNewMenuLineCommand(const SNpcMenuItem& line);

    // The menu window of the current layout, or null.
    static KOrvanNpcMenuDlg* Find();

    // ---- state ----
    KRichEditorBase* m_pDescript = nullptr;
    KTextButton* m_pLineButton[kMaxLineButtons] = {};
    std::vector<std::unique_ptr<SNpcMenuItem>> m_vecMenuItem;
    KScrollBarBase* m_pScrollBar = nullptr;
    // The first line shown (an int: a list of more than 255 lines scrolls
    // on past them).
    int32_t m_byTopLine = 0;
    uint64_t m_i64TalkNpcID = 0;
    // 1 after an accept in the talk window, 2 after a completion; 0 after
    // OnCancel.
    int32_t m_nTalkAction = 0;
    int32_t m_bHasCanAccept = 0;
    const SNpcMenuItem* m_pFirstCanAccept = nullptr;

    int32_t LineButtonCount() const;
    // The scroll range of the line count (a position that shows the last
    // line on the last button at most).
    int32_t ScrollRange() const;

private:
    // A function line of the describe file, or nothing.
    void AddFunctionLine(int32_t function, KPawnBase* pawn, const KBasicString& header, bool& headerAdded,
                         int32_t& added);
};
