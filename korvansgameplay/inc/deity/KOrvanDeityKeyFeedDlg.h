#pragma once
// KOrvanDeityKeyFeedDlg (dialog 266): gives a deity key experience. The
// player chooses a key, puts an experience item (class 510) into the one
// slot and confirms; 32/1 goes out with the key id (byte 4) and the item id
// (bytes 8-11), zero-filled between. The window stays open with the item,
// keeps a log of what was fed and which levels were reached, and plays the
// level-up effect only when the chosen key's level rises.
//
// Children by position: 0 close, 1 confirm, 2 kept (the input-item base's),
// 3-27 the key card's (deity/KDeityKeyCardDlg.h; its text view is the feed
// log), 28 slot back picture, 29-38 and 39-46 key
// panels (keys 32-41, then 1-8), 47-64 damaged overlays, 65-82 small bars,
// in the same orders. A shorter layout leaves the rest unbound.
//
// Main thread only.
#include <cstdint>

#include "deity/KDeityKeyCardDlg.h"
#include "items/KOrvanInputItemBaseDlg.h"

class KItemPicture;

class KOrvanDeityKeyFeedDlg : public KDeityKeyCardDlg<KOrvanInputItemBaseDlg> {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyFeedDlg)
public:
    static constexpr uint16_t kKind = 266;
    static constexpr uint16_t kExpItemClass = 510;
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
    void OnSelectMainDeityKey(int32_t id) override;
    void UpdateElementDeityKeyInfo() override;
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateDeityKeyLev() override;
    void OnLevUp();
    // The confirm callback of the input-item base.
    void OnFeedExpKey();
    static void OnFeedExpKeyCallback(void* owner, const void* data, int32_t size);

    // The small bars' widths the last cache pass drew (-1: not drawn), for
    // the window tree and the tests.
    int32_t m_anDrawnSmallBar[18] = {};

    uint8_t m_byKnownLevel = 0;
    SInputItemSlot* m_pSlot = nullptr;
    // Function keys 32-41 first, then element keys 1-8.
    KWindowBase* m_apPanel[18] = {};
    KWindowBase* m_apDamaged[18] = {};
    KWindowBase* m_apSmallBar[18] = {};
    KBasicString m_strLevelFormat;
    // The names of keys not held (same order as the panels).
    uint32_t m_adwUnheldName[18] = {};
    // The log's lines as added, for the window tree and the tests.
    KVector<KBasicString> m_vecLogLines;

protected:
    void OnKeyWindowShown() override;
    void AfterKeyUpdate() override { UpdateButtonState(); }
    bool LineTipShowsExp() const override { return true; }

private:
    // The cache pass's key panels, names, levels, small bars and damaged
    // overlays (function keys 32-41, then element keys 1-8).
    void RenderKeyPanels(const KPoint& origin);
    void AddLogLine(const KBasicString& line);
    void SendFeed();
    void LocalResult(uint8_t result);
};
