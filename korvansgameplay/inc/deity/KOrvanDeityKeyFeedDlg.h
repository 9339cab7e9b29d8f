#pragma once
// KOrvanDeityKeyFeedDlg (dialog 266): gives a deity key experience. The
// player chooses a key, puts an experience item (class 510) into the one
// slot and confirms; 32/1 goes out with the key id (byte 4) and the item id
// (bytes 8-11), zero-filled between. The window stays open with the item,
// keeps a log of what was fed and which levels were reached, and plays the
// level-up effect only when the chosen key's level rises.
//
// Children by position: 0 close, 1 confirm, 2 kept (the input-item base's),
// 3 log scroll bar, 4 key picture, 5-14 function-key lines 32-41, 15 feed
// log, 16-23 element-key lines 1-8, 24 level label, 25 name window, 26
// kept, 27 main experience bar, 28 slot back picture, 29-38 and 39-46 key
// panels (keys 32-41, then 1-8), 47-64 damaged overlays, 65-82 small bars,
// in the same orders. A shorter layout leaves the rest unbound.
//
// Main thread only.
#include <cstdint>

#include "ui/KOrvanInputItemBaseDlg.h"
#include "ui/KOrvanTipReferenceData.h"

class KDeityKeySubLine;
class KItemPicture;
class KLabel;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanDeityKeyFeedDlg : public KOrvanInputItemBaseDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyFeedDlg)
public:
    static constexpr uint16_t kKind = 266;
    static constexpr uint16_t kExpItemClass = 510;
    static constexpr int32_t kExpTipIndex = 101;
    static constexpr int32_t kSmallBarScale = 5;  // small bars are a fifth of the main bar
    static constexpr uint32_t kLevelFormat = 18804;
    static constexpr uint32_t kNoLevel = 18818;
    static constexpr uint32_t kSlotCountFormat = 18881;

    ~KOrvanDeityKeyFeedDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderChilds(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    int32_t IsCountInput() override { return 0; }
    int32_t IsTakeOutItem() override { return 0; }
    int32_t CheckCorrectItem(SDragData* data) override;
    void UpdateButtonState() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanDeityKeyFeedDlg* Find();

    // The backpack's offer of an item (double click): 1 taken, 0 refused.
    int32_t OnDropped(uint32_t itemId, uint8_t backpackIndex);
    using KOrvanInputItemBaseDlg::OnDropped;
    void ShowFeedSuccess();
    void OnUpdate(int32_t mask);
    void OnSelectMainDeityKey(int32_t id);
    void UpdateElementDeityKeyInfo();
    void UpdateFunctionDeityKeyInfo();
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateDeityKeyLev();
    void OnLevUp();
    // The confirm callback of the input-item base.
    void OnFeedExpKey();
    static void OnFeedExpKeyCallback(void* owner, const void* data, int32_t size);

    KDeityKeySubLine* Line(int32_t id) const;
    // The widths the last cache pass drew (-1: not drawn), for the window
    // tree and the tests.
    int32_t m_nDrawnMainBar = -1;
    int32_t m_anDrawnSmallBar[18] = {};

    uint8_t m_byKnownLevel = 0;
    int32_t m_nChosenKey = -1;
    SInputItemSlot* m_pSlot = nullptr;
    KDeityKeySubLine* m_apElementLine[8] = {};
    KDeityKeySubLine* m_apFunctionLine[10] = {};
    KLabel* m_pLevelLabel = nullptr;
    KWindowBase* m_pNameWindow = nullptr;
    KWindowBase* m_pMainBar = nullptr;
    KItemPicture* m_pKeyPicture = nullptr;
    KRichEditorBase* m_pLog = nullptr;
    KWindowBase* m_pChild26 = nullptr;
    KOrvanTipReferenceData m_Tip;
    KScrollBarBase* m_pLogScroll = nullptr;
    int32_t m_nLogFirstLine = 0;
    // Function keys 32-41 first, then element keys 1-8.
    KWindowBase* m_apPanel[18] = {};
    KWindowBase* m_apDamaged[18] = {};
    KWindowBase* m_apSmallBar[18] = {};
    KBasicString m_strLevelFormat;
    // The names of keys not held (same order as the panels).
    uint32_t m_adwUnheldName[18] = {};
    // The log's lines as added, for the window tree and the tests.
    KVector<KBasicString> m_vecLogLines;

private:
    void AddLogLine(const KBasicString& line);
    void SendFeed();
    void LocalResult(uint8_t result);
};
