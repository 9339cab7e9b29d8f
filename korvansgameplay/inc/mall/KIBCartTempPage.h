#pragma once
// KIBCartTempPage: the holding area of the base mall window (768, child
// 11): goods bought and lucky-bar prizes the server keeps until the player
// moves them into the backpack. Each held record is an icon (40 shown);
// select one and press Move, or double-click it: when the backpack has
// room, 28/19 asks the server to move it, and the server's 50/3 removes the
// record by its index and number. Double clicks start at most one move each
// half second of ticked time; one that comes too early waits for the tick.
//
// Move disables its button until 50/3, the server's refusal or ClearData;
// a local refusal for lack of room sends nothing and enables it again. The
// held list is indexed by a byte on the wire, so it holds at most 256
// records; more are logged and dropped.
//
// Children, by position: 0 the move button; 1-40 the icons (sub command 7,
// their index as parameter).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "mall/IBShopMessages.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KIBFruitMachine;

class KIBCartTempPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBCartTempPage)
public:
    static constexpr int32_t kIcons = 40;
    static constexpr size_t kMaxHeld = 256;
    static constexpr uint16_t kIconSubCommand = 7;
    static constexpr double kDoubleClickGap = 0.5;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void UpdateCartTempData(const SIBCartTempData& record);
    void RefreshCartTempData();
    void ClearData();
    // 1 when the record at the index had that number and was removed.
    int RemoveCartTempData(int32_t index, uint32_t cartTempId);
    int RemoveCartTempDataByItemID(int32_t index, uint32_t itemId);
    void ShowData(int32_t show);
    void SetErrorMsg(const KBasicString& text);
    void SetErrorMsg(uint32_t stringId);
    void RefreshButtonState();
    void RefreshSelectIcon();
    // 1 when the request was sent.
    int OnPutInBackPack(int32_t index);

    // The page of the base mall window, or null (also in the region mall).
    static KIBCartTempPage* Find();
    // The click of a lucky-bar machine's tile and back buttons: the machine
    // becomes the lucky-bar page's current one and expands or collapses;
    // after a collapse a prize still waiting goes into the holding area
    // (base mall), the ready flag is set and the result board hidden.
    static void OnEnterFruitMachine(KIBFruitMachine* machine);

    // What the page asks of higher areas (null: no backpack, nothing shown).
    // How many of the item still fit into the main player's backpack, or -1
    // without a backpack window.
    static inline int32_t (*s_pfnRoomFor)(uint32_t itemId) = nullptr;
    // Whether the item stacks, and its maximum stack.
    static inline bool (*s_pfnStackOf)(uint32_t itemId, int32_t& maxStack) = nullptr;
    // An icon's pressed (selected) look.
    static inline void (*s_pfnSetIconPressed)(KWindowBase* icon, bool pressed) = nullptr;

    KWindowBase* m_apIcon[kIcons] = {};
    std::vector<SIBCartTempData> m_vecHeld;
    KButtonBase* m_pMoveBtn = nullptr;
    int32_t m_bShown = 0;
    KBasicString m_strMessage;
    int32_t m_bError = 0;
    int32_t m_nSelected = -1;
    KFormattedTextData m_TipData;
    KFormattedTextData m_CompareTipData;
    double m_dClickTimer = 0.0;
    uint32_t m_dwPendingCommand = 0;
    int32_t m_nPendingParam = 0;
    int32_t m_bPending = 0;

private:
    int RemoveAt(int32_t index, bool matches);
};
