#pragma once
// KIBMyWalletPage_CN: the wallet page of the region mall (811, child 11 in
// region 4, else 12): the gem-point balance (a placeholder while it is
// negative, that is while region 4 waits for the server's answer), an
// exchange of gem points for one of four amounts (100, 200, 500, 1000 at
// a tenth of it in points) and two links to the recharge web page.
//
// The exchange asks first (29101) and sends 28/115 on yes; with nothing
// chosen nothing is asked or sent; too few points offer the recharge page
// instead (18104). The recharge page (string 18064) opens only through
// Platform::OpenUrl, for an http or https address; anything else is logged.
//
// Children: 0 first link editor, 1 the amount choice (KComboBox), 2 the
// exchange button, 3 second link editor.
//
// KIBMyWalletPage_R5: the short form (caption, information text, one link
// button that asks 29100 and opens the same page), the wallet page of the
// region-5 mall (811, child 12).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KFormattedTextData.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KComboBox;
class KRichEditorBase;

class KIBMyWalletPage_CN : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBMyWalletPage_CN)
public:
    static constexpr int32_t kAmounts[4] = {100, 200, 500, 1000};
    static constexpr uint16_t kBoxTag = 811;
    static constexpr int32_t kEventSelect = 5;
    static constexpr int32_t kEventLink = 1;
    static constexpr int32_t kEventLinkTip = 57;
    static constexpr int32_t kLinkKind = 29;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t parameter) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void HideHyperLinkTip() override;

    void UpdateMyWalletData(int32_t balance, const KBasicString& text);
    void OnExchangeGemPoint();
    // Chooses amount i (0-3; any other index chooses nothing).
    void ChooseAmount(int32_t index);
    static void OnConfirmExchangeGemPoint(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmRecharge(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnOpenStorageWeb(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // 28/115 for the amount; 0 when sent.
    static int SendExchange(int32_t amount);

    // The text the balance line shows.
    KBasicString BalanceText() const;

    KRichEditorBase* m_pLink0 = nullptr;
    KComboBox* m_pAmounts = nullptr;
    KButtonBase* m_pExchangeBtn = nullptr;
    KRichEditorBase* m_pLink1 = nullptr;
    int32_t m_nBalance = 0;
    KBasicString m_strBalanceText;
    int32_t m_nRequired = 0;
    int32_t m_anAmount[4] = {100, 200, 500, 1000};
    int32_t m_nChosen = 0;
    KBasicString m_astrText[13];
    KFormattedTextData m_TipData;

private:
    void PutLink(KRichEditorBase* editor, const KBasicString& text);
};

class KIBMyWalletPage_R5 : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KIBMyWalletPage_R5)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void HideHyperLinkTip() override;

    void OnLinkToWeb();
    static void OnConfirmLinkToWeb(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KRichEditorBase* m_pInfoText = nullptr;
    KButtonBase* m_pLinkButton = nullptr;
    KBasicString m_strCaption;
    KBasicString m_strInfo;
    KOrvanTipReferenceData m_TipData;
};
