#pragma once
// KOrvanPetSoulPactDlg: the soul-pact window (dialog kind 1056) and its
// contract game. The pet choice window (function type 10) keeps the chosen
// pet's id here (SetPetID) and shows it. The window shows the pet's
// contract stones as fifteen pact icons (three a row, scrolled by rows),
// the sum of what the filled stones give, two item slots (the required
// item, class 223, and an optional lucky stone, class 224) and a board of
// twelve cells, one group talent a cell (an unknown talent is a bomb).
//
// Start sends 82/27 operation 11 for the first stone without stone data;
// the server answers with the rounds and their step values, and the
// window's tick runs a pointer round the board, one stop a round. The
// pointer never decides anything: where it stops follows from the server's
// step values. A stop on a bomb reports 82/27 operation 12 (with the
// protection value) or 14; a game without a bomb ends in the confirmation
// window (1057), whose yes sends operation 13.
//
// Timing (the tick's elapsed seconds, never the wall clock): 0.2 s to the
// first drawing, 0.3 s pauses, then 0.6, 0.3 or 0.1 s a step by the running
// round's counter (0-4, 5-9, the rest).
//
// Outside input: a start message for another pet, a filled stone, a bad
// stone index, a round count that is not the stone id, more than 20 rounds
// or fewer step bytes than rounds is dropped with a log line. The slots keep
// the item's whole backpack index; a slot whose item left the backpack is
// emptied, and a start with an item gone, or for a pet gone, logs a line
// and sends nothing.
//
// Children by position: 0 the item-mall guide element, 1-2 unused, 3 the
// third button, 4 close, 5 start, 6 help, 7 the round text, 8 the lucky
// stone icon, 9 the requirement icon, 10 unused, 11 the pact-icon scroll
// bar, 12 the info text, 13 unused, 14 the info scroll bar, 15-26 the board
// cells, 27 the auto-put widget.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "base/PetAttrInfo.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KOrvanAutoPutItem;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanPetSoulPactDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetSoulPactDlg)
public:
    static constexpr uint16_t kKind = 1056;
    static constexpr uint16_t kConfirmKind = 1057;
    static constexpr int32_t kCells = 12;
    static constexpr int32_t kPactIcons = 15;
    static constexpr int32_t kIconColumns = 3;
    static constexpr int32_t kIconRows = 5;
    static constexpr int32_t kMaxRounds = 20;
    static constexpr int32_t kChildren = 28;
    static constexpr uint16_t kRequirementClass = 223;
    static constexpr uint16_t kLuckyStoneClass = 224;
    static constexpr uint16_t kOwnDragSource = 26;
    static constexpr int32_t kGuideFunction = 34;
    static constexpr int32_t kBombKind = 255;
    static constexpr uint8_t kBombByte = 255;
    static constexpr int32_t kIconIndexBase = 100;
    static constexpr int32_t kRequirementTip = 40;
    static constexpr int32_t kLuckyStoneTip = 41;
    static constexpr int32_t kAttributeTypes = 93;
    static constexpr size_t kStartHead = 20;  // the server's start message before its step values
    enum EContractOperation : uint8_t {
        eContract_Start = 11,
        eContract_BombProtected = 12,
        eContract_Take = 13,
        eContract_Bomb = 14,
    };

    // An item slot: the item's whole backpack index and its id (0 empty).
    struct SPactSlot {
        int32_t nIndex = 0;
        uint32_t unItemID = 0;
        bool IsEmpty() const { return unItemID == 0; }
    };
    // One board cell: its index, its tip lines and its kind (the group
    // talent's 1, 2 or 3, or 255 for a bomb).
    struct SContrastEntry {
        int32_t nIndex = 0;
        std::vector<KBasicString> vecLine;
        int32_t nKind = 0;
    };
    // The kept copy of the last start message.
    struct SStartCopy {
        uint64_t qwPetID = 0;
        uint8_t byRounds = 0;
        uint8_t byStone = 0;
        uint16_t awStep[kMaxRounds] = {};
    };

    ~KOrvanPetSoulPactDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    using KDialogBase::OnScrollBarNotify;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    static KOrvanPetSoulPactDlg* Find();
    // The window when it exists and is shown (the pet messages' gate).
    static KOrvanPetSoulPactDlg* FindShown();

    // ---- the window ----
    void SetPetID(uint64_t petId) { m_qwPetID = petId; }
    uint64_t GetPetID() const { return m_qwPetID; }
    // The kept pet in the player's list, or null (none kept, or it went).
    SPetAttrInfo* Pet() const;
    void RefreshUI();
    void UpdateRequirementIcon();
    void UpdateLuckyStoneIcon();
    void UpdateAutoPutItem();
    void RefreashSoulPactIcon(uint64_t petId);
    void SetScollPos(int32_t position);
    void RefreshPetInfoString();
    void ClearData();
    void OnOpenSystemDlg();
    void OnBtnClose();
    // Puts a backpack item into its slot by its class (the drop's steps);
    // false when refused.
    bool PutItem(uint32_t itemId, int32_t index);

    // ---- the game ----
    void SetSkillIcon(uint64_t petId);
    static KBasicString GetGroupTalentIconName(uint32_t groupId);
    void ClearContrastTableTextInfo();
    void OnBtnStart();
    static void ConfirmNoPreventBombMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void StartSeletSoulPace();
    int C2SContractGameReq(uint64_t petId, uint8_t stone, uint8_t operation, uint32_t valueA, uint32_t valueB);
    // The server's 82/27 (the payload after the header); 0, or -1 when it
    // was dropped.
    int S2CUpdateMoveCountAndStart(const uint8_t* payload, size_t size);
    void CheckNowMovePos();
    void CycleRoundMoveTime();
    void ReSortSelected();
    void CheckIsBomb();
    void RefreshRoundString(int32_t position);
    void OnAgreeGetSoulPact();
    void AddSoulPact();
    void UpdateBtnState();
    bool Running() const { return m_bRunning != 0; }

    // ---- texts ----
    // The name of an attribute type (its additive token's text); empty for
    // a type the merge table lacks or whose text is empty.
    static KBasicString AttributeName(int32_t type);
    // A bonus line: the name, then ": + %d" for types 0-5, ": + %d%" for
    // 44, else ": + %2.1f%" with the value in tenths.
    static KBasicString FormatBonusLine(const KBasicString& name, int32_t type, int32_t value);
    // The summary's and the stone tips' line: empty for a nameless type
    // (those lines are left out).
    static KBasicString BonusLine(int32_t type, int32_t value);
    // The board's line: every attribute of a cell's lists gives one, a
    // nameless one with an empty name (": + 5"), so a cell's tip and the
    // confirmation's list hold every value the cell gives.
    static KBasicString BoardBonusLine(int32_t type, int32_t value);
    // The colour word of a stone id and the pact icon's picture name.
    static KBasicString PactIconName(const SPetContractStone& stone);
    // The pact-icon scroll range for a number of stones: whole rows past
    // the five shown, at least 0.
    static int32_t PactScrollRange(int32_t stones);

    // children
    KWindowBase* m_pGuide = nullptr;
    KWindowBase* m_apUnused[4] = {};
    KButtonBase* m_pThirdBtn = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pStartBtn = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
    KRichEditorBase* m_pRoundText = nullptr;
    KItemPicture* m_pLuckyIcon = nullptr;
    KItemPicture* m_pRequirementIcon = nullptr;
    KScrollBarBase* m_pIconScroll = nullptr;
    KRichEditorBase* m_pInfoText = nullptr;
    KScrollBarBase* m_pInfoScroll = nullptr;
    KItemPicture* m_apCell[kCells] = {};
    KOrvanAutoPutItem* m_pAutoPut = nullptr;

    SPactSlot m_oLuckyStone;
    SPactSlot m_oRequirement;
    KVector<KItemPicture*> m_vecPactIcon;

    // game state
    std::vector<SContrastEntry> m_vecContrast;
    std::vector<int32_t> m_vecStop;
    std::vector<int32_t> m_vecRound;  // the last round first, round 0 last
    float m_fStepTimer = 0.0f;
    int32_t m_nRoundIndex = 0;
    int32_t m_nPosition = 0;
    int32_t m_bRunning = 0;
    int32_t m_bBomb = 0;
    int32_t m_bPause = 0;
    int32_t m_abBombCell[kCells] = {};
    SStartCopy m_oStart;
    int32_t m_nProtection = 0;

    uint64_t m_qwPetID = 0;
    KBasicString m_strTitle;
    KOrvanTipReferenceData m_TipData;

private:
    void ResetGameState();
    void SetCellPressed(int32_t cell, int32_t pressed);
    // Empties a slot whose item the backpack no longer holds; true when it
    // still holds it (or the slot is empty).
    bool CheckSlotInBackpack(SPactSlot& slot, const char16_t* where);
    static void ReleaseSlot(SPactSlot& slot);
};
