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

struct SITEMATTR;

class KOrvanCoiffureDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCoiffureDlg)
public:
    static constexpr uint16_t kKind = 261;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Loads the offer of the hair-style ticket: its styles are the item's
    // arguments 1 to count (argument 0); the current style starts at the
    // main player's own hair when it is among them, else at the first.
    void SetCoiffureItemID(uint32_t itemId, uint8_t backpackIndex) {
        m_unItemID = itemId;
        m_byItemIndex = backpackIndex;
        LoadOffer();
    }
    uint32_t GetCoiffureItemID() const { return m_unItemID; }
    uint8_t GetCoiffureItemIndex() const { return m_byItemIndex; }
    static KOrvanCoiffureDlg* Find();

    // Step the style backwards or forwards with wrap. Without a loaded
    // offer (unknown ticket or no styles) they do nothing.
    void OnChooseHairStyleL();
    void OnChooseHairStyleR();
    // Sends the choice (50/2: slot, style number from 1, ticket id) and
    // hides the window; without a loaded offer nothing is sent.
    void OnOK() override;
    // The hair item the current style shows: character type x 100 plus the
    // style's argument; 0 without an offer or a main player.
    uint32_t CurrentHairItemID() const;
    bool HasOffer() const { return m_pItemAttr && m_nStyleCount > 0; }
    int32_t GetStyleCount() const { return m_nStyleCount; }
    int32_t GetStyleIndex() const { return m_nStyleIndex; }

    // The portrait camera's eye (x, side y, height) by character type;
    // false for a type outside 0-5 (the eye is then left unchanged).
    static bool PortraitEye(int32_t characterType, float& eyeX, float& eyeY, float& eyeHeight);

private:
    void LoadOffer();

    uint32_t m_unItemID = 0;
    uint8_t m_byItemIndex = 0;
    const SITEMATTR* m_pItemAttr = nullptr;
    int32_t m_nStyleCount = 0;
    int32_t m_nStyleIndex = 0;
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
