#pragma once
// The two help windows of the help book, made through the window manager
// and recording what their callers ask of them, for the suites of the game
// windows with a help button:
//
//     RegionHelpWindows help(UI().Manager());
//     for (int32_t region : {1, 3}) {        // 2055 elsewhere, 2085 in English regions
//         Region().Set(region);
//         help.Reset();
//         window->OnOpenHelpDlg();
//         EXPECT_EQ(help.Requests(), RegionHelpWindows::Expected(region, "page 1004"));
//     }
//
// Each request is one text: "2055 shown 18", "2085 page 1004", "2055 tag a\b".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/KOrvanHelpDlg.h"

class KWindowManager;

class KRecordingHelpDlg : public KOrvanHelpDlg {
    DECLARE_KRUNTIME_CLASS(KRecordingHelpDlg)
public:
    void class_PropertiesSetup() override {}
    void ShowWindow(int32_t flags, int32_t arg) override;
    void ShowExposition(int32_t index) override;
    int32_t GotoHelpTag(const KBasicString& tag, char16_t separator) override;
    std::vector<std::string>* m_pRequests = nullptr;
};

class KRecordingHelpExtendDlg : public KOrvanHelpExtendDlg {
    DECLARE_KRUNTIME_CLASS(KRecordingHelpExtendDlg)
public:
    void class_PropertiesSetup() override {}
    void ShowWindow(int32_t flags, int32_t arg) override;
    void ShowExposition(int32_t index) override;
    int32_t GotoHelpTag(const KBasicString& tag, char16_t separator) override;
    std::vector<std::string>* m_pRequests = nullptr;
};

class RegionHelpWindows {
public:
    // Both windows, hidden, in the manager's layout 0 (its layouts must hold
    // group 8 up to index 37).
    explicit RegionHelpWindows(KWindowManager* manager);
    RegionHelpWindows(const RegionHelpWindows&) = delete;
    RegionHelpWindows& operator=(const RegionHelpWindows&) = delete;

    bool Made() const { return m_pPlain && m_pEnglish; }
    // Hides both windows and forgets the requests.
    void Reset();
    const std::vector<std::string>& Requests() const { return m_vecRequests; }
    // What a help button asks in that region: the region's window shown with
    // flags 18, then the request ("page 1004"), both of that window.
    static std::vector<std::string> Expected(int32_t region, const std::string& request);
    // For each of the regions 1, 3, 6 and 7: setRegion (region), Reset, open,
    // and the requests compared with Expected (region, request). Empty when
    // every region asked as it should, else a line per region that did not.
    std::string CheckEveryRegion(const std::function<void(int32_t)>& setRegion, const std::function<void()>& open,
                                 const std::string& request);

    KRecordingHelpDlg* m_pPlain = nullptr;
    KRecordingHelpExtendDlg* m_pEnglish = nullptr;

private:
    std::vector<std::string> m_vecRequests;
};
