/*
 * Shows the state of an admission in a text editor inside an item input dialog.
 * UpAdmissionMarryType takes the state and the remaining seconds, stores them and rebuilds the
 * text; dropping an item or a use command from a slot clears the text again. The wording comes
 * from the string table by id.
 */
#include "ui/KOrvanAdmissionMarryDlg.h"

#include "core/KException.h"
#include "core/KWideFormat.h"
#include "ui/KRichEditor.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAdmissionMarryDlg, KOrvanInputItemBaseDlg, 0)

void KOrvanAdmissionMarryDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kAdmissionWhite{255, 255, 255, 255};

// The lookup result is not checked here; without a string manager the text is empty.
KBasicString AdmissionString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

}  // namespace

void KOrvanAdmissionMarryDlg::InitWindow() {
    K_GUARD_BEGIN
    KOrvanInputItemBaseDlg::InitWindow();
    // Takes the first child that is a rich editor. If none is found the pointer stays null, and
    // the text methods then do nothing with it.
    for (int32_t i = 0; i < m_vecChild.Count() && !m_pStatusEditor; ++i)
        m_pStatusEditor = dynamic_cast<KRichEditorBase*>(m_vecChild[i]);
    KOrvanInputItemBaseDlg::InitWindow(1);
    // Points into m_vecSlots, so it is taken after the slots are set up and holds only until that
    // vector is resized.
    m_pSlotRecord = m_vecSlots.empty() ? nullptr : &m_vecSlots[0];
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::InitWindow")
}

// Returns the command's high word on every path, so 0x00070003 gives 7. A hidden dialog does not
// act on commands.
int KOrvanAdmissionMarryDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (IsHidden()) return int(command >> 16);
    KOrvanInputItemBaseDlg::OnCommand(command, param);
    if ((command & 0xFFFF) == 3) {
        // Low word 3 with high word 7 is what KItemPicture sends for a double click on a slot.
        if ((command >> 16) == 7) {
            ClearAdmissionData();
            RestartBackpackIBGuideTime();
        } else {
            DebugLine(u"Debug:KOrvanAdmissionMarryDlg::OnCommand wHighCmd != EUE_UseSelf");
        }
    }
    return int(command >> 16);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::OnCommand")
}

void KOrvanAdmissionMarryDlg::OnDropped(int32_t) { ClearAdmissionData(); }

// Clears only the shown text. The stored state and seconds remain, so UpdateTicketStateString can
// build it again.
void KOrvanAdmissionMarryDlg::ClearAdmissionData() {
    if (m_pStatusEditor) m_pStatusEditor->ClearData(1);
    OnDirtyNotify();
}

// The members are set first because both updates work without arguments.
void KOrvanAdmissionMarryDlg::UpAdmissionMarryType(int32_t state, int32_t remainSeconds) {
    K_GUARD_BEGIN
    m_nAdmissionState = state;
    m_nRemainSeconds = remainSeconds;
    UpdateTicketStateString();
    UpdateButtonState();
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpAdmissionMarryType")
}

void KOrvanAdmissionMarryDlg::UpdateTicketStateString() {
    K_GUARD_BEGIN
    if (m_vecSlots.empty() || m_nAdmissionState == kNoAdmission || !m_pStatusEditor) return;
    // Remembered before clearing and restored at the end, so a refresh does not lose the reader's
    // scroll position.
    const int32_t row = m_pStatusEditor->m_wCurrentPos;
    m_pStatusEditor->ClearData(1);
    const auto add = [this](const KBasicString& text) { m_pStatusEditor->AddParagraph(text, kAdmissionWhite, 0, 0); };
    switch (m_nAdmissionState) {
        case 0: {
            add(AdmissionString(8153));
            const int32_t seconds = m_nRemainSeconds > 0 ? m_nRemainSeconds : 0;
            KBasicString time;
            const auto number = [&time](int32_t value, uint32_t unit) {
                time += KBasicString(WideFormat(u"%d", value).c_str());
                time += AdmissionString(unit);
            };
            // Hours and minutes appear only when above zero, seconds always. 3725 gives 1, 2 and
            // 5, each followed by its unit; 3605 gives 1 and 5; a negative time counts as 0. Hours
            // are not wrapped into days, so 90000 gives 25.
            if (seconds >= 3600) number(seconds / 3600, 18966);
            if (seconds % 3600 / 60 > 0) number(seconds % 3600 / 60, 18963);
            number(seconds % 60, 18321);
            add(time);
            add(AdmissionString(8152));
            break;
        }
        case 1: add(AdmissionString(13996)); break;
        case 4: add(AdmissionString(13998)); break;
        case 2:
        case 3: add(AdmissionString(13997)); break;
        // The editor was cleared above, so an unlisted state leaves it empty.
        default: break;
    }
    m_pStatusEditor->SetCurrentPos(row);
    K_GUARD_END(u"KOrvanAdmissionMarryDlg::UpdateTicketStateString")
}
