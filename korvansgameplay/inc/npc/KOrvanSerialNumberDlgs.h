#pragma once
// The gift-code windows of the gift NPC (NPC functions 31 and 32).
//
// KOrvanSerialNumberInputDlg (dialog kind 0x0808): the player types a
// four-digit prefix number and a 20-character code; OK sends them (59/22)
// and the server judges the code. The client checks only the form: a
// prefix group above 2, a rest above 999, a code of any length but 20 or a
// code character outside printable ASCII is refused here with string 19450
// and nothing is sent (a wide character is never cut down to its low byte).
// Children, taken by position: 0 the confirm button (a KOKButton: its click
// runs OnOK), 1 the second button, 2 the prefix edit (MaxLength 4), 3 the
// code edit (MaxLength 20). The confirm button is usable only while each
// edit is filled to its maximum length.
//
// KOrvanSerialNumberHistoryDlg (dialog kind 0x0809): the redeemed codes, as
// the server reports them in pages of eight (59/12, SSerialNumberHistoryPage).
// Children: 0 previous page, 1 next page, 2 the list (three text cells a
// row: the entry's text, the code, the date "y/m/d"), 3 the page label
// (string 16081 and the page number). The pages seen since the window was
// shown stay in a cache (a page already there is shown without asking the
// server again); hiding empties it. After each page request both page
// buttons wait kPageCoolDown seconds of the window's tick.
//
// Both windows draw their back picture into their cache at full opacity,
// whatever the interface's transparency.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_SerialNumber.h"
#include "ui/KDialogBase.h"

class CMessageReader;
class KButtonBase;
class KEdit;
class KListCtrl;

// One history page (the payload of 59/12 and the element of the history
// window's cache): 492 bytes. [0..7] the main player's id, [8] more pages
// follow when nonzero, [9] the entry count (0-8), [10] the page number,
// [11] unused, then eight 60-byte entries at 12 + 60 i: [+0..1] year, [+2]
// month, [+3] day, [+4..25] the code (8-bit text ending inside its 22
// bytes), [+26..59] a UTF-16 text ending inside its 34 bytes.
struct SSerialNumberHistoryPage {
    static constexpr size_t kSize = 492;
    static constexpr int32_t kEntries = 8;
    static constexpr size_t kEntrySize = 60;
    static constexpr size_t kCodeBytes = 22;
    static constexpr size_t kTextBytes = 34;

    struct SEntry {
        uint16_t wYear = 0;
        uint8_t byMonth = 0;
        uint8_t byDay = 0;
        KBasicString strCode;
        KBasicString strText;
    };

    std::array<uint8_t, kSize> abyRaw{};

    uint8_t MorePages() const { return abyRaw[8]; }
    uint8_t EntryCount() const { return abyRaw[9]; }
    uint8_t PageNumber() const { return abyRaw[10]; }
    // Entry i (below EntryCount) as read from the raw bytes.
    SEntry Entry(int32_t i) const;
    // Copies a payload of at least kSize bytes and checks it: the entry
    // count at most 8, every shown entry's two fields ending inside their
    // bytes. False (with `why` telling which check failed) leaves the
    // record unusable.
    bool Parse(const uint8_t* data, size_t size, const char16_t** why);
};

class KOrvanSerialNumberInputDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSerialNumberInputDlg)
public:
    static constexpr uint16_t kKind = eDialog_SerialNumberInputDlg;
    static constexpr int32_t kChildren = 4;
    static constexpr int32_t kCodeLength = 20;
    static constexpr uint32_t kMalformedText = 19450;
    static constexpr uint8_t kSerialMainType = 59;
    static constexpr uint8_t kRedeemCommand = 22;
    static constexpr size_t kRedeemSize = 30;

    ~KOrvanSerialNumberInputDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    void OnOK() override;
    void OnCancel() override;
    // The back picture goes into the cache at full opacity.
    uint8_t CacheBackPicAlpha() override { return 255; }

    // The second button normal; the confirm button normal while every shown
    // edit is filled to its maximum length, else disabled.
    void RefreshEnableButton();
    // After an answer or a refused input: the prefix edit takes the focus,
    // both edits are emptied.
    void UpdateForResult();
    // The message box's answer: the window shows again as a lock dialog.
    static void OnReShow(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);

    // The 30 bytes of 59/22 for the prefix and code texts, or an empty
    // vector when the input is not well formed.
    static std::vector<uint8_t> RedeemMessage(const KBasicString& prefix, const KBasicString& code);

    static KOrvanSerialNumberInputDlg* Find();
    // The window is shown as a lock dialog; hiding it lifts its lock too, so
    // the lock layer never keeps a hidden window that takes the keys. Asked
    // while the message box is still shown (its answer's callback), the lock
    // waits for the window's next tick after the box has closed.
    static void ShowLocked(int32_t shareLayer);
    static void Hide();

    KButtonBase* m_pConfirmButton = nullptr;
    KButtonBase* m_pSecondButton = nullptr;
    KEdit* m_pPrefixEdit = nullptr;
    KEdit* m_pCodeEdit = nullptr;

private:
    static bool Filled(KEdit* edit);

    int32_t m_nReShowPending = -1;  // the share-layer value of a lock waiting for the next tick
};

class KOrvanSerialNumberHistoryDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSerialNumberHistoryDlg)
public:
    static constexpr uint16_t kKind = eDialog_SerialNumberHistoryDlg;
    static constexpr int32_t kChildren = 4;
    static constexpr float kPageCoolDown = 0.5f;
    static constexpr int32_t kRowHeight = 22;
    static constexpr uint32_t kPageText = 16081;
    static constexpr uint8_t kPageCommand = 11;

    ~KOrvanSerialNumberHistoryDlg() noexcept(false) override;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    // As the input window: the back picture at full opacity.
    uint8_t CacheBackPicAlpha() override { return 255; }

    // Keeps a page in the cache: the next page in order grows it, a page
    // already there is overwritten, one beyond it is not kept.
    void AddSerialNumberHistory(const SSerialNumberHistoryPage& page);
    // Shows a page: cached when it is the next in order, the page count
    // grown by the more-pages flag, the rows, the label and the buttons.
    void UpdatePageData(const SSerialNumberHistoryPage& page);
    void UpdatePage();
    // Asks for a page (the cache answers when it holds it, else 59/11) and
    // starts the cool-down with both page buttons disabled.
    void C2CSSerialNumberData(int32_t page);
    void OnPageUp();
    void OnPageDown();

    // The date cell's text: "y/m/d" in decimal.
    static KBasicString DateText(uint16_t year, uint8_t month, uint8_t day);

    static KOrvanSerialNumberHistoryDlg* Find();

    int32_t GetCurrentPage() const { return m_nCurrentPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetCachedPages() const { return int32_t(m_vecPageCache.size()); }
    float GetCoolDown() const { return m_fCoolDown; }

    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    KListCtrl* m_pList = nullptr;
    KWindowBase* m_pPageLabel = nullptr;

private:
    void SetPageButtons();

    int32_t m_nCurrentPage = 0;
    int32_t m_nPageCount = 1;
    float m_fCoolDown = 0.0f;
    std::vector<SSerialNumberHistoryPage> m_vecPageCache;
};
