#pragma once
// KAccessRecordPage: one of the guild storage window's two record pages
// (deposits, kind 1; takes, kind 0): ten records of the guild manager's
// list a page, one line each (who, the floor, the item and its count or
// the gold, the merge's attribute, the date), with previous and next
// buttons that move the manager's page and ask for it.
//
// Children: 0 the record list (a rich editor), 1 previous, 2 next.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KRichEditorBase;
struct SACCESSRECORD;

class KAccessRecordPage : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KAccessRecordPage)
public:
    static constexpr int32_t kLines = 10;
    static constexpr int32_t kAttributeRows = 88;
    struct SAttributeRow {
        int32_t nAdditive;
        const char16_t* pszCode;
        uint32_t dwStringID;
    };
    // The attribute table: kinds 0-5 and 11-92, one row each.
    static const SAttributeRow* AttributeTable();
    // The string of an additive kind (0 for a kind without a row).
    static uint32_t AttributeString(int32_t additive);

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void UpdateAccessRecord_Save(int32_t page);
    void UpdateAccessRecord_Take(int32_t page);
    void SetShowPage();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    // One record's line; false when the record is to be passed over (an
    // access type above 3, a merge or date that cannot be read).
    // false when a check fails; 'failed' then names it ("eAccessType",
    // "wMergeID", "eAdditiveCap", "TransHoursTotm") for the debug line.
    static bool RecordLine(const SACCESSRECORD& record, bool deposit, bool english, KBasicString& out,
                           const char16_t** failed = nullptr);

    KRichEditorBase* m_pRecordList = nullptr;
    KButtonBase* m_pPrevBtn = nullptr;
    KButtonBase* m_pNextBtn = nullptr;
    KBasicString m_strPage;
    int32_t m_nCurrentPage = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nRecordKind = 0;  // 1 deposits, 0 takes
    // The lines shown, as added (the tests and the window dump read them).
    KVector<KBasicString> m_vecShownLines;

private:
    void Rebuild(bool deposit);
};
