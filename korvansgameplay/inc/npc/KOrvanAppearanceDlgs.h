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

#include "npc/KPlayerDollPreview.h"
#include "ui/KDialogBase.h"

struct SITEMATTR;
class KButtonBase;
class KEdit;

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

    // ---- the window ----
    // Children by position: 1 the OK side, 3 previous, 4 the style name,
    // 5 next, 6 and 7 turn forward and backward (0 and 2 are kept only).
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    // The portrait wears the current style: the style's hair item in the
    // main player's hair form, colour and hidden state. An unknown hair
    // item, or a main player without a hair mesh, leaves the portrait's
    // hair as it is (a log line for the latter).
    void UpdateHairStyle();
    // The camera for the character type, then the portrait reloaded.
    void UpdatePlayerDoll();
    // Copies the main player's head gear, cape, face and hair onto the
    // portrait while a reload is due; whether the portrait is ready.
    int32_t LoadingPlayerDoll();
    // The name shown in the style-name box.
    KBasicString StyleName() const;

    KPlayerDollPreview m_Preview{0};
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pPreviousButton = nullptr;
    KEdit* m_pStyleName = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    KButtonBase* m_pTurnForward = nullptr;
    KButtonBase* m_pTurnBackward = nullptr;
    float m_fEyeX = 0.0f, m_fEyeY = 0.0f, m_fEyeHeight = 0.0f;
    int32_t m_bReloadDoll = 1;

private:
    void LoadOffer();
    void ShowStyleName(const KBasicString& name);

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
