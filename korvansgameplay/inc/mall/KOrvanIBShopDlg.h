#pragma once
// KOrvanIBShopDlg: the item mall's window (dialog 768). So far the least
// its openers need: the request-allowed flag that a mall request clears
// and the window's tick sets again 2 seconds later, so that two clicks
// within 2 seconds send one request; the shelves come with the mall.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Mall.h"
#include "ui/KDialogBase.h"

class KOrvanIBShopDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanIBShopDlg)
public:
    static constexpr uint16_t kKind = eDialog_IBShopDlg;
    static constexpr double kRequestInterval = 2.0;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    void TickWindow(KViewport* viewport, double elapsed) override;

    // Whether a request may go out now; when so, the flag is cleared until
    // 2 seconds have passed (read on the injected clock).
    bool TakeRequestAllowed();
    // Keeps the lucky bar's cart (least: counted).
    void UpdateLuckyBarCartTempData(int32_t keep) { m_nCartUpdates += keep ? 1 : 0; }
    // The mall window of a kind (768, or 811 for the new mall), or null.
    static KOrvanIBShopDlg* FindKind(uint16_t kind);

    // The seconds the re-arm is read from (the frame timer's by default).
    static inline double (*s_pfnNow)() = nullptr;
    static double Now();

    int32_t m_bRequestAllowed = 1;
    double m_dClearedAt = 0.0;
    int32_t m_nCartUpdates = 0;

private:
    void RearmWhenDue();
};

// KOrvanIBShopDlg_CN: the new item mall's window (dialog 811), the one the
// function bar and the mall key open while ENABLENEWIBSHOPUI is on. The
// least its openers and the cart answer need: the request-allowed flag of
// the mall window and the count of bought items waiting, which each cart
// answer (50/3) lowers by one, never below 0; the shelves come with the
// mall.
class KOrvanIBShopDlg_CN : public KOrvanIBShopDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanIBShopDlg_CN)
public:
    static constexpr uint16_t kKind = eDialog_IBShopDlgCN;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void DecreaseCartTempCount() {
        if (m_nCartTempCount > 0) --m_nCartTempCount;
    }
    int32_t m_nCartTempCount = 0;
};
