#pragma once
// The loot-buffer windows' common parts. KSubItemBase is one row: a waiting
// item's picture and name, the first button (the derived rows give it its
// action), the give-up button and the time bar of the time left.
// KOrvanBufferDlgBase keeps up to five rows, applies the server's buffer
// notices to them (add, remove with an optional replacement, the whole
// list) and stacks the shown rows 76 pixels apart. An inconsistent notice (a
// repeated key, an unknown key, a replacement while not every row is in
// use) is logged and empties the window: the server's next whole list
// rebuilds it. The non-pick window (771), the leader's allocation window
// (772) and the dice window (809) derive from it.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "core/KBasicString.h"
#include "team/LootMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KTimeBar;

class KSubItemBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubItemBase)
public:
    static constexpr int32_t kFreeKey = 255;
    enum EBufferType : int32_t { eBuffer_NonPick = 0, eBuffer_Allocate = 1, eBuffer_Dice = 2, eBuffer_None = 3 };
    static constexpr int32_t kLootNameLimit = 8;
    static constexpr int32_t kDiceNameLimit = 11;

    void class_PropertiesSetup() override {}
    // Children in layout order: the first button, the give-up button, the
    // item picture, the time bar (missing ones stay null).
    void InitWindow() override;
    // "Key" (a number) presets the key; "BufferType" as a number, else as
    // a word (GetItemBufferTypeEnum).
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // "NonPickItem" 0, "ForAllocateItem" 1, "ForDiceAllocItem" 2, else 3.
    static int32_t GetItemBufferTypeEnum(const KBasicString& word);
    // Fills the row: 0, or -1 (nothing but the key, id, picture value and
    // bind flag changed) when the item table does not know the item. A name
    // longer than the limit keeps limit - 1 characters and UI text 16229.
    int32_t UpdateSubData(uint32_t itemId, uint8_t key, uint8_t picture, int32_t takeBind, int32_t limit);
    // The timed form: the time bar's full time becomes the seconds first.
    int32_t UpdateSubData(uint32_t itemId, uint8_t key, uint8_t picture, int32_t takeBind, int32_t limit,
                          uint16_t seconds);
    int32_t GetBufferIndex() const { return m_nKey; }
    // The give-up button: decision 1 on the row's item (nothing while the
    // button is disabled).
    void OnBtnGiveup();
    // The name cut to the limit (exposed for its table test).
    static KBasicString CutName(const KBasicString& name, int32_t limit);
    // The loot rows' tips (kind 3): the item's tip over the picture (index
    // 0), the first button's and the give-up button's line, the seconds
    // left over the time bar (UI text 14066); 1 when there is none.
    int QueryLootTip(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index, uint32_t firstTip, uint32_t giveUpTip);
    // The whole seconds the time bar has left, truncated.
    int32_t SecondsLeft() const;
    // The item tip reads the row's window kind and, for the item tip itself
    // (index 0), the row's take-bind flag from the tip manager.
    void HandTipContext(int32_t index);

    KButtonBase* m_pFirstButton = nullptr;
    KButtonBase* m_pGiveupButton = nullptr;
    int32_t m_nKey = 0;
    KBasicString m_strName;
    uint32_t m_dwItemID = 0;
    KItemPicture* m_pItemPic = nullptr;
    int32_t m_nPicture = 0;
    int32_t m_bTakeBind = 0;
    int32_t m_nBufferType = eBuffer_None;
    KTimeBar* m_pTimeBar = nullptr;
    KOrvanTipReferenceData m_TipData;
    // Where the name is drawn: centred on x + 75 at y + 18 (the dice row
    // draws it left-aligned at x + 70, y + 29).
    int32_t m_nNameX = 75;
    int32_t m_nNameY = 18;
    int32_t m_bNameCentred = 1;
};

class KOrvanBufferDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBufferDlgBase)
public:
    static constexpr int32_t kMaxRows = 5;
    static constexpr int32_t kRowStep = 76;
    static constexpr int32_t kNoRow = 255;

    void class_PropertiesSetup() override {}
    void Init() override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KWindowBase::MouseCursorInWindow;

    // One change; the allocation window first hides itself for a player who
    // leads nothing.
    virtual void UpdateItem(const SItemBufferNotify& notify);
    // The whole list (at most five entries, each with its elapsed time).
    virtual void UpdateItemAll(const SItemBufferList& list);
    // Hides every row, no row shown, hides the window.
    virtual void ClearData();
    // Shown row i at (0, 76 i), up to the first hidden row.
    virtual void AlignmentSubWindow();

    // The place (0 to count - 1) of the shown row with the key, else 255.
    int32_t GetIndexByKey(int32_t key) const;
    int32_t GetVisibleCount() const { return m_nVisibleItem; }
    KSubItemBase* Row(int32_t place) const {
        return place >= 0 && place < kMaxRows ? m_apSubItem[size_t(place)] : nullptr;
    }

    std::array<KSubItemBase*, kMaxRows> m_apSubItem{};
    int32_t m_nVisibleItem = 0;

protected:
    // Takes the first `rows` children as rows.
    void TakeRows(int32_t rows);
    // Frees the row at a place: key 255, hidden, moved to the last place.
    void FreeRow(int32_t place);
    // The name of the class in the log lines of the inconsistencies.
    virtual const char16_t* LogName() const { return u"KOrvanBufferDlgBase"; }
    void LogInconsistency(const char16_t* what);
    // Hides any open pop-up menu.
    static void HidePopupMenu();
};
