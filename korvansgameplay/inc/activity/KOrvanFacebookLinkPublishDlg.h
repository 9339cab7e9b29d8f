#pragma once
// KOrvanFacebookLinkPublishDlg: the social-network publishing window (dialog
// kind 0x613).
//
// The least form the event tips need: the link word from the account data,
// the check of its helper runtime and PublishToWall, which records each
// request. Asking the player before publishing is this window's own job
// and comes with it.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/OrvansDialogKinds_Activity.h"
#include "ui/KDialogBase.h"

class KOrvanFacebookLinkPublishDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFacebookLinkPublishDlg)
public:
    static constexpr uint16_t kKind = eDialog_FacebookLinkPublishDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // Whether the helper runtime publishing needs is installed.
    bool CheckRuntime() const { return m_bRuntimeInstalled != 0; }
    // Starts a publication of a kind (1 an event tip) and id: 0.
    int32_t PublishToWall(int32_t kind, int32_t id);

    uint32_t m_dwLinkWord = 0;  // copied from the server's account data; 0: not linked
    int32_t m_bRuntimeInstalled = 0;
    // The link state the top panel's social-network button shows: 1 linked
    // (its click opens the cancel window), 0 not (it opens this window).
    int32_t m_bLinked = 0;
    std::vector<std::pair<int32_t, int32_t>> m_vecPublished;  // (kind, id) asked so far
};
