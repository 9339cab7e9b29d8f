#pragma once
// KOrvanDeityKeyRepairDlg (dialog 265): repairs a damaged deity key for
// 1000 gold. The player chooses a key; the window shows its picture, name,
// level, experience and description (a damaged key's text says so in red)
// and, for a damaged key, the cost and the player's gold. The repair button
// asks first (message box kind 24), then sends 32/7 with the key id (byte
// 4, zero-filled after). The answer plays "UIEM02.B001" over the picture.
//
// Children by position: 0 close, 1 repair, 2 kept, 3 description scroll
// bar, 4 key picture, 5-14 function-key lines 32-41, 15 description, 16-23
// element-key lines 1-8, 24 level label, 25 name window, 26 kept, 27 main
// experience bar, 28-30 the cost children (28 kept, 29 frame, 30 amount),
// 31 gold amount, 32-41 caption windows of keys 32-41, 42-49 of keys 1-8.
// A shorter layout leaves the rest unbound.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

class KButtonBase;
class KDeityKeySubLine;
class KItemPicture;
class KLabel;
class KRichEditorBase;
class KScrollBarBase;

class KOrvanDeityKeyRepairDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyRepairDlg)
public:
    static constexpr uint16_t kKind = 265;
    static constexpr int64_t kRepairCost = 1000;
    static constexpr int32_t kExpTipIndex = 101;
    static constexpr uint16_t kConfirmBoxKind = 24;
    static constexpr uint32_t kConfirmText = 6500;
    static constexpr uint16_t kRepairBoxTag = 266;
    static constexpr int32_t kBoxOK = 8;
    static constexpr uint32_t kNoGoldMessage = 2100;

    ~KOrvanDeityKeyRepairDlg() noexcept(false) override;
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
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanDeityKeyRepairDlg* Find();

    void PlayRepairResult();
    void OnUpdate(int32_t mask);
    void OnSelectMainDeityKey(int32_t id);
    void UpdateElementDeityKeyInfo();
    void UpdateFunctionDeityKeyInfo();
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateDeityKeyLev();
    void UpdateButtonState();
    void UpdateRenderString(int32_t showCost);
    // The button's handler: the gold check, then the box.
    void OnRepairDeityKey();
    // The message itself (the box's OK).
    void RepairDeityKey();
    static void OnConfirmRepairDeityKey(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KDeityKeySubLine* Line(int32_t id) const;

    int32_t m_nChosenKey = -1;
    KDeityKeySubLine* m_apElementLine[8] = {};
    KDeityKeySubLine* m_apFunctionLine[10] = {};
    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pRepairBtn = nullptr;
    KWindowBase* m_pChild2 = nullptr;
    KLabel* m_pLevelLabel = nullptr;
    KWindowBase* m_pNameWindow = nullptr;
    KWindowBase* m_pCostFrame = nullptr;
    KLabel* m_pCostAmount = nullptr;
    KLabel* m_pGoldAmount = nullptr;
    KItemPicture* m_pKeyPicture = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KWindowBase* m_pChild26 = nullptr;
    KOrvanTipReferenceData m_Tip;
    KScrollBarBase* m_pScroll = nullptr;
    int32_t m_nFirstLine = 0;
    KWindowBase* m_pMainBar = nullptr;
    KWindowBase* m_pCostChild = nullptr;
    KWindowBase* m_apCaption[18] = {};
    // The description's paragraphs as added, and the main bar's width at
    // the last cache pass (-1: not drawn), for the window tree and the tests.
    KVector<KBasicString> m_vecParagraphs;
    int32_t m_nDrawnMainBar = -1;
    KBasicString m_strLastEffect;

private:
    void AddParagraph(const KBasicString& text);
};
