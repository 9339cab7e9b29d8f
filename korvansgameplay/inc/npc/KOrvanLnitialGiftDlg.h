#pragma once
// KOrvanLnitialGiftDlg: the career choice of an empty soul-key slot
// (dialog kind 0x011D), opened by the multi-career page's switch button
// after SetKeyIndex. It lists the careers that follow the base career of the
// main player's race as check boxes (one at 20, 80 + 30 k; the window grows
// to 120 + 30 n and its bottom strip and confirm button stand at 85 + 30 n);
// exactly one box is ticked at a time (a click on the ticked one keeps it).
// Confirm asks with a Yes/No box (82618: the career's name and the key's,
// the main player's confirmation flag set while it is open); Yes sends
// 36/4 action 42 with the key index and the career's low byte and closes
// the window. Hiding unticks the boxes and forgets the key index (3), so
// confirm does nothing until the next SetKeyIndex.
//
// Children, taken by position: 0 the bottom strip, 1 the confirm button,
// 2 the key label ("82616 : key name"), 3 kept unused.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_LnitialGift.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KLabel;

class KOrvanLnitialGiftDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanLnitialGiftDlg)
public:
    static constexpr uint16_t kKind = eDialog_LnitialGiftDlg;
    static constexpr int32_t kNoKey = 3;
    static constexpr uint32_t kQuestionText = 82618;  // "%s" the career, "%s" the key
    static constexpr uint32_t kKeyLabelText = 82616;
    static constexpr uint8_t kChooseAction = 42;
    static constexpr int32_t kBoxX = 20, kBoxTop = 80, kBoxStep = 30, kBoxSize = 12;

    ~KOrvanLnitialGiftDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Event 7 (a box changed), the box index in the parameter's high half.
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    // The back picture goes into the cached picture at full opacity, before
    // the children, whatever the window's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }

    // Keys 0 to 2 are stored (201); another index is refused (200).
    int32_t SetKeyIndex(int32_t key);
    int32_t GetKeyIndex() const { return m_nKeyIndex; }
    // 82602 for key 1, 82603 for key 2, empty otherwise.
    void GetKeyName(KBasicString& out) const;
    void UpdateData();
    // Makes the missing boxes up to count; the height that fits count boxes.
    int32_t ResizeCheckBox(int32_t count);
    void OnBtnConfirm();
    void SendToServer();
    static void MessageBoxCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);
    void OnMessageBoxYes();

    uint16_t GetChosenCareer() const { return m_wChosenCareer; }
    const std::vector<KCheckBox*>& CheckBoxes() const { return m_vecCheckBoxes; }
    const std::vector<uint16_t>& CareerIds() const { return m_vecCareerIds; }

    KWindowBase* m_pBottom = nullptr;
    KButtonBase* m_pConfirmButton = nullptr;
    KLabel* m_pKeyLabel = nullptr;
    KWindowBase* m_pFourthChild = nullptr;

private:
    std::vector<KCheckBox*> m_vecCheckBoxes;
    std::vector<uint16_t> m_vecCareerIds;
    uint16_t m_wChosenCareer = 0;
    int32_t m_nKeyIndex = 1;
};
