#pragma once
// KOrvanPetHatchDlg: the pet hatch window (dialog kind 1045), opened by the
// NPC's pet services beside the backpack. While nothing hatches the player
// drags an egg (item class 523) into its slot; with 1000 gold or more and
// the egg still in its backpack slot the hatch button sends 82/9. While a
// pet hatches (the player's hatch list holds its record) the window shows
// the egg, the hatching's end (the record's add-time value, a game minute)
// and a state line; once the game clock is past that end plus one minute
// the button, now the take-out, sends 82/0 command 8.
//
// An egg in a backpack slot above 255 is refused with a line (82/9 carries
// the slot in one byte). The gold text is the whole signed 64-bit amount.
//
// KOrvanPetHatchRes: the result panel (a text box and its scroll bar).
//
// Children by position: 0 unused, 1 close, 2 hatch, 3 and 4 unused, 5 the
// end-time label, 6-8 unused, 9 the needed-gold label, 10 and 11 unused,
// 12 the result panel, 13 the egg picture.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KRichEditorBase;
class KScrollBarBase;
struct SGameTm;

class KOrvanPetHatchRes : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetHatchRes)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    void AddPetHatchRes(const KBasicString& text, const KColor& colour);
    void ClearPetHatchRes();

    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    KBasicString m_strLast;  // the last line added (empty after a clear)
};

class KOrvanPetHatchDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetHatchDlg)
public:
    static constexpr uint16_t kKind = 1045;
    static constexpr uint16_t kEggClass = 523;
    static constexpr int64_t kHatchGold = 1000;
    static constexpr int32_t kHatchParam = 2201;
    static constexpr int32_t kCloseParam = 2202;
    static constexpr int32_t kEggSubId = 5;
    // The title and the gold in the window's own coordinates: the title from
    // (65, 23), the gold ending at x 273 on y 382.
    static constexpr int32_t kTitleX = 65;
    static constexpr int32_t kTitleY = 23;
    static constexpr int32_t kMoneyRightX = 273;
    static constexpr int32_t kMoneyY = 382;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    void OnCancel() override;

    static KOrvanPetHatchDlg* Find();
    void OnPetHatch();
    void RefreshUI();
    void UpdatePetHatchData();
    void UpdateRenderString();
    void UpdateEggIcon();
    void UpdateBtnState();
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void ClearData();
    // Puts a backpack item into the egg slot (the drop's steps): false when
    // refused (a pet hatching, no such item at the slot, not an egg, a slot
    // past 255).
    bool PutEgg(uint32_t itemId, int32_t slot);
    bool Hatching() const;
    // The end-time text of a calendar record: the English form zero-filled,
    // the other regions' from their parts.
    static KBasicString EndTimeText(const SGameTm& tm, bool english);

    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pHatchBtn = nullptr;
    KBasicString m_strTitle;
    KWindowBase* m_pNeedLabel = nullptr;
    KBasicString m_strMoney;
    KOrvanPetHatchRes* m_pResult = nullptr;
    KItemPicture* m_pEggPicture = nullptr;
    SItemOpSlot m_oEgg;
    KWindowBase* m_pEndLabel = nullptr;
};
