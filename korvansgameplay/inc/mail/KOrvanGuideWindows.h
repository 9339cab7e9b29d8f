#pragma once
// The guide (mentor) windows the player's guide messages drive:
//   KOrvanInviteGuideListDlg    (1557) the list of guides to invite,
//   KOrvanGuideSystemDlg        (1558) the guide system window,
//   KOrvanInviteGuideWaitingDlg (1559) an invitation waiting for its answer.
//
// The least forms: each keeps what the player's handlers give it (the list
// record, the relation flag, the waiting invitation); their pages, buttons
// and requests come with the guide windows.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

// The guide list the list window shows: two header values, a count and
// room for 12 entries.
struct SGuideListRecord {
    static constexpr int32_t kEntries = 12;
    static constexpr int32_t kNameUnits = 17;  // the 34-byte name field
    struct SEntry {
        uint64_t qwPlayerID = 0;
        uint8_t byValueA = 0;  // shown as a number; above 70 no invitation is offered
        uint8_t byValueB = 0;
        char16_t szName[kNameUnits] = {};  // zero-filled before the copy; not always terminated
    };
    uint8_t byHeader0 = 0;
    uint8_t byHeader1 = 0;
    uint8_t byCount = 0;  // at most kEntries
    SEntry aEntries[kEntries];
};

class KOrvanInviteGuideListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanInviteGuideListDlg)
public:
    static constexpr uint16_t kKind = 1557;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Takes the record and frees the one before.
    void UpdateGuideList(std::unique_ptr<SGuideListRecord> record) { m_pGuideList = std::move(record); }
    const SGuideListRecord* GetGuideList() const { return m_pGuideList.get(); }
    void RefreshUI() { ++m_nRefreshCount; }
    int32_t m_nRefreshCount = 0;
    static KOrvanInviteGuideListDlg* Find();

private:
    std::unique_ptr<SGuideListRecord> m_pGuideList;
};

class KOrvanGuideSystemDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuideSystemDlg)
public:
    static constexpr uint16_t kKind = 1558;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // 1 while the player has a guide relation.
    void SetRelationFlag(int32_t flag) { m_nRelationFlag = flag; }
    int32_t GetRelationFlag() const { return m_nRelationFlag; }
    // Redraws the guide points' text.
    void UpdateRenderString() { ++m_nRenderCount; }
    int32_t m_nRenderCount = 0;
    static KOrvanGuideSystemDlg* Find();

private:
    int32_t m_nRelationFlag = 0;
};

class KOrvanInviteGuideWaitingDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanInviteGuideWaitingDlg)
public:
    static constexpr uint16_t kKind = 1559;
    // Mode 0: the player's own invitation waits for an answer (the id is the
    // player's own); 1: an invitation to the player waits for its answer
    // (the id is the inviter's).
    static constexpr int32_t kModeOwn = 0, kModeInvited = 1;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void SetName(const KBasicString& name) { m_strName = name; }
    const KBasicString& GetName() const { return m_strName; }
    void SetMode(int32_t mode) { m_nMode = mode; }
    int32_t GetMode() const { return m_nMode; }
    void SetPlayerID(uint64_t id) { m_qwPlayerID = id; }
    uint64_t GetPlayerID() const { return m_qwPlayerID; }
    static KOrvanInviteGuideWaitingDlg* Find();

private:
    KBasicString m_strName;
    int32_t m_nMode = kModeOwn;
    uint64_t m_qwPlayerID = 0;
};
