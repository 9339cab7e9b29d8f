#pragma once
// The mail box window (KOrvanMailDlg_NEW, dialog 1807) with its receive and
// send-and-back pages, and the read-mail window (KOrvanReadMailDlg_NEW,
// dialog 1805).
//
// The least forms the mail manager drives: each page keeps its selected row
// and counts its rebuilds; the mail box window loads the three kind
// captions (13004, 13005, 13006) the saved mail file names; the read-mail
// window keeps the mail it was given. Their drawing and buttons come with
// the mail windows themselves.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Mail.h"
#include "core/KBasicString.h"
#include "mail/MailManager.h"
#include "ui/KDialogBase.h"

// One list page of the mail box window.
class KMailListPage_NEW {
public:
    explicit KMailListPage_NEW(uint8_t listType) : m_byListType(listType) {}
    // Rebuilds the page from CMailManager (counted).
    void UpdateMemberData() { ++m_nUpdates; }
    // The selected row, -1 for none.
    int32_t GetSelectRow() const { return m_nSelectRow; }

    uint8_t m_byListType;
    int32_t m_nSelectRow = -1;
    int32_t m_nUpdates = 0;
};
class KMailReceivePage_NEW : public KMailListPage_NEW {
public:
    KMailReceivePage_NEW() : KMailListPage_NEW(EMLT_Receive) {}
};
class KMailSendAndBackPage_NEW : public KMailListPage_NEW {
public:
    KMailSendAndBackPage_NEW() : KMailListPage_NEW(EMLT_SendAndBack) {}
};

class KOrvanMailDlg_NEW : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanMailDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_MailDlg_NEW;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    static KOrvanMailDlg_NEW* Find();

    KMailListPage_NEW* GetPage(uint8_t listType) {
        return listType == EMLT_Receive ? static_cast<KMailListPage_NEW*>(&m_ReceivePage)
                                        : static_cast<KMailListPage_NEW*>(&m_SendAndBackPage);
    }
    // The kind captions: 13004 (kind 2), 13006 (kind 4), 13005 (kind 8).
    const KBasicString (&Captions())[3];

    KMailReceivePage_NEW m_ReceivePage;
    KMailSendAndBackPage_NEW m_SendAndBackPage;
    KBasicString m_astrCaption[3];
    bool m_bCaptions = false;
};

class KOrvanReadMailDlg_NEW : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanReadMailDlg_NEW)
public:
    static constexpr uint16_t kKind = eDialog_ReadMailDlg_NEW;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    static KOrvanReadMailDlg_NEW* Find();
    // Takes a mail detail (and the second name of its list entry).
    void UpdateData(const SUIMAILCONTENT& detail);
    // The save button.
    int OnSaveMail();

    SUIMAILCONTENT m_MailContent;
    int32_t m_nUpdates = 0;
};
