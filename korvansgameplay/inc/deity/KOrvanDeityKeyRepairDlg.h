#pragma once
// KOrvanDeityKeyRepairDlg (dialog 265): repairs a damaged deity key for
// 1000 gold. The player chooses a key; the window shows its picture, name,
// level, experience and description (a damaged key's text says so in red)
// and, for a damaged key, the cost and the player's gold. The repair button
// asks first (message box kind 24), then sends 32/7 with the key id (byte
// 4, zero-filled after). The answer plays "UIEM02.B001" over the picture.
//
// Children by position: 0 close, 1 repair, 2 kept, 3-27 the key card's
// (deity/KDeityKeyCardDlg.h; its text view is the description), 28-30 the
// cost children (28 kept, 29 frame, 30 amount),
// 31 gold amount, 32-41 caption windows of keys 32-41, 42-49 of keys 1-8.
// A shorter layout leaves the rest unbound.
//
// Main thread only.
#include <cstdint>

#include "deity/KDeityKeyCardDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

class KButtonBase;
class KLabel;

class KOrvanDeityKeyRepairDlg : public KDeityKeyCardDlg<KDialogBase> {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyRepairDlg)
public:
    static constexpr uint16_t kKind = 265;
    static constexpr int64_t kRepairCost = 1000;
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
    void RenderChilds(const KPoint& origin, int32_t mode) override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanDeityKeyRepairDlg* Find();

    void PlayRepairResult();
    void OnSelectMainDeityKey(int32_t id) override;
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateDeityKeyLev() override;
    void UpdateButtonState();
    void UpdateRenderString(int32_t showCost);
    // The button's handler: the gold check, then the box.
    void OnRepairDeityKey();
    // The message itself (the box's OK).
    void RepairDeityKey();
    static void OnConfirmRepairDeityKey(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pRepairBtn = nullptr;
    KWindowBase* m_pChild2 = nullptr;
    KWindowBase* m_pCostFrame = nullptr;
    KLabel* m_pCostAmount = nullptr;
    KLabel* m_pGoldAmount = nullptr;
    KWindowBase* m_pCostChild = nullptr;
    KWindowBase* m_apCaption[18] = {};
    // The description's paragraphs as added, for the window tree and the
    // tests.
    KVector<KBasicString> m_vecParagraphs;
    KBasicString m_strLastEffect;

protected:
    void OnKeyWindowShown() override;
    void AfterKeyUpdate() override { UpdateDeityKeyDescribeUI(m_nChosenKey); }
    bool LineTipShowsExp() const override { return false; }

private:
    void AddParagraph(const KBasicString& text);
};
