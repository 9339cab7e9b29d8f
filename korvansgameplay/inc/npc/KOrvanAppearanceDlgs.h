#pragma once
// The windows of the appearance tickets:
//   KOrvanCoiffureDlg     (261) the hair-style choice of a hair-style ticket,
//   KOrvanSexTransformDlg (271) the gender change of a gender-change ticket.
//
// The least forms: each keeps the ticket the server's opening message
// names; their choices and requests come with the windows' contents.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"

class KOrvanCoiffureDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCoiffureDlg)
public:
    static constexpr uint16_t kKind = 261;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void SetCoiffureItemID(uint32_t itemId, uint8_t backpackIndex) {
        m_unItemID = itemId;
        m_byItemIndex = backpackIndex;
    }
    uint32_t GetCoiffureItemID() const { return m_unItemID; }
    uint8_t GetCoiffureItemIndex() const { return m_byItemIndex; }
    static KOrvanCoiffureDlg* Find();

private:
    uint32_t m_unItemID = 0;
    uint8_t m_byItemIndex = 0;
};

class KOrvanSexTransformDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSexTransformDlg)
public:
    static constexpr uint16_t kKind = 271;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void SetItemIndex(uint8_t backpackIndex) { m_byItemIndex = backpackIndex; }
    uint8_t GetItemIndex() const { return m_byItemIndex; }
    static KOrvanSexTransformDlg* Find();

private:
    uint8_t m_byItemIndex = 0;
};
