// The team-search requirement windows: the old form (1545) and the new one
// (1566) with areas, instances, career pictures and race boxes.
#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/PopupCallbackData.h"
#include "base/SocialChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {
constexpr int32_t kTrFontSize = 14;
constexpr int32_t kTrLogCategory = 13;
// Button states handed to SetButtonDefaultState. OnAdd and OnEdit switch their button to the
// disabled one before sending, and RefreshButtonState decides again which of the two is enabled.
constexpr int32_t kTrEnabled = 0;
constexpr int32_t kTrDisabled = 2;
// Base of a run of text ids, one for each race: race 2 takes 18038 + 2 = 18040.
constexpr uint32_t kTrRaceLabelText = 18038;
constexpr uint32_t kTrRaceBoxText = 25075;
constexpr uint32_t kTrForbiddenWordText = 14437;
constexpr uint32_t kTrNoChoiceText = 1111;
constexpr uint32_t kTrMinAboveMaxText = 18225;
constexpr uint32_t kTrMaxBelowMinText = 18224;
constexpr uint32_t kTrZeroLevelText = 2805;
// Sub-commands written into the message header. OnAdd sends the first and OnEdit the second, each
// followed by the same record layout.
constexpr uint8_t kTrPublish = 1;
constexpr uint8_t kTrChange = 3;

// Gives an empty string when there is no string manager, so callers can use the result without a
// test.
KBasicString TrText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void TrMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void TrOkBox(uint32_t id) {
    if (!KWindowManager::Exists()) return;
    const KBasicString text = TrText(id);
    KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// Without a renderer the width is 0, and the boxes sized from it keep only the 12 pixels that are
// added for the check mark.
int32_t TrTextWidth(const KBasicString& text) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), kTrFontSize, 0)) : 0;
}

// The floor of 2 keeps highest - 1 at 1 or more. BindCommon uses that as the limit of the minimum
// edit, which starts at 1.
int32_t TrHighestLevel() { return std::max(2, CSysFunctionManager::SwitchValue(FO_MAXPLAYERLEV)); }

// The edit's leading digits as a number (0 for none).
int32_t TrEditNumber(const KEdit* edit) {
    if (!edit) return 0;
    // The const_cast lets const callers such as BuildRequire read the text.
    const KBasicString text = const_cast<KEdit*>(edit)->GetWindowText();
    int32_t value = 0;
    for (int32_t i = 0; i < text.Length(); ++i) {
        const char16_t c = text.c_str()[i];
        if (c < u'0' || c > u'9') break;
        // The cap is applied after each digit, so the largest product is 100000 * 10 + 9, which
        // fits an int32_t however long the text is. "12a3" stops at the letter and gives 12.
        value = std::min(value * 10 + (c - u'0'), 100000);
    }
    return value;
}

void TrSetState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The check-box pictures: off at (87, 101), on at (75, 101), 12 x 12.
void TrBoxPictures(KCheckBox& box) {
    static constexpr float kCut[2][2] = {{87, 101}, {75, 101}};
    box.SetIconSize(12, 12);
    for (int32_t state = 0; state < 2; ++state) {
        box.SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
        KSpellTileFun* tile = box.m_pSpellTile;
        if (!tile) return;
        tile->CutPicX(state, kCut[state][0]);
        tile->CutPicY(state, kCut[state][1]);
        tile->CutPicWidth(state, 12);
        tile->CutPicHeight(state, 12);
    }
}

// The id is what ties the box to its click: OnCommand gets it back and tells careers and race
// boxes apart by it. The box becomes a child of the parent window, and the pointers kept to it are
// not deleted in this code.
KCheckBox* TrMakeBox(KWindowBase& parent, int32_t x, int32_t y, int32_t width, int32_t id) {
    auto* box = dynamic_cast<KCheckBox*>(parent.AddClientWindow(u"KCheckBox", x, y, width, 12, 0, 1));
    if (!box) return nullptr;
    TrBoxPictures(*box);
    box->m_wID = uint16_t(id);
    return box;
}

// Turns a combo's position into the value stored at the same position of its parallel list, so
// both must be filled in step. No selection, a missing combo or a position past the list all give
// 0, which the result does not distinguish from a stored 0.
int32_t TrSelected(const std::vector<int32_t>& values, const KComboBox* combo) {
    const int32_t sel = combo ? combo->GetCurSel() : -1;
    return sel >= 0 && sel < int32_t(values.size()) ? values[size_t(sel)] : 0;
}

void TrEmptyCombo(KComboBox* combo) {
    if (combo) combo->ClearAllString();
}

// Finds a child by its position in the dialog. A position past the end or a child of another type
// gives null, so the members taken this way are tested before use. The position must not be
// negative.
template <class T>
T* TrChild(const KDialogBase& dialog, int32_t n) {
    return n < dialog.m_vecChild.Count() ? dynamic_cast<T*>(dialog.m_vecChild[n]) : nullptr;
}
}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg_NEW, KOrvanTeamSearchRequireDlg, 0)

void KOrvanTeamSearchRequireDlg::class_PropertiesSetup() {}
void KOrvanTeamSearchRequireDlg_NEW::class_PropertiesSetup() {}

// ---- the old window ------------------------------------------------------

void KOrvanTeamSearchRequireDlg::TakeCommonChildren(int32_t levelAt, int32_t raceLabelAt) {
    // Both windows share this order of children and differ in where it starts. The old one passes
    // 1 and 11: levels at 1 and 2, note at 3, buttons at 4 and 5, spares at 6 to 10, race labels
    // from 11 on. The new one passes 3 and 13, because two more combos come before the levels. A
    // child inserted into the layout shifts all that follow it.
    K_GUARD_BEGIN
    m_pKindCombo = TrChild<KComboBox>(*this, 0);
    m_pMinLevel = TrChild<KEdit>(*this, levelAt);
    m_pMaxLevel = TrChild<KEdit>(*this, levelAt + 1);
    m_pNoteEdit = TrChild<KEdit>(*this, levelAt + 2);
    m_pBtnAdd = TrChild<KButtonBase>(*this, levelAt + 3);
    m_pBtnEdit = TrChild<KButtonBase>(*this, levelAt + 4);
    for (int32_t i = 0; i < 5; ++i) m_apSpare[i] = TrChild<KWindowBase>(*this, levelAt + 5 + i);
    for (int32_t r = 0; r < kRaces; ++r) m_apRaceLabel[r] = TrChild<KWindowBase>(*this, raceLabelAt + r);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::TakeCommonChildren")
}

// Needs the members that TakeCommonChildren fills, so it has to run after it. The full range from
// 1 to the highest level stands in the edits until ClearData or SetRequireData replaces it.
void KOrvanTeamSearchRequireDlg::BindCommon() {
    K_GUARD_BEGIN
    const int32_t highest = TrHighestLevel();
    if (m_pMinLevel) m_pMinLevel->SetWindowText(1);
    if (m_pMaxLevel) m_pMaxLevel->SetWindowText(highest);
    // The edits are held as plain KEdit. The limit and the callback exist on the popup kind, so an
    // edit of another type just keeps its starting text.
    if (auto* edit = dynamic_cast<KOrvanPopupEdit*>(m_pMinLevel)) {
        // One below the highest level, while the maximum edit may go up to the highest level
        // itself.
        edit->SetMaxValue(highest - 1);
        edit->SetPopupCallBack(this, &KOrvanTeamSearchRequireDlg::OnUpdateMinLevel);
    }
    if (auto* edit = dynamic_cast<KOrvanPopupEdit*>(m_pMaxLevel)) {
        edit->SetMaxValue(highest);
        edit->SetPopupCallBack(this, &KOrvanTeamSearchRequireDlg::OnUpdateMaxLevel);
    }
    if (m_pNoteEdit) m_pNoteEdit->SetMaxLength(int32_t(STeamSearchRequire::kMaxNote));
    if (m_pBtnAdd) m_pBtnAdd->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAdd(); };
    if (m_pBtnEdit) m_pBtnEdit->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnEdit(); };
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::BindCommon")
}

// Labels of races that are not released are hidden rather than removed, so a later call can show
// them again.
void KOrvanTeamSearchRequireDlg::ShowRaceLabels() {
    K_GUARD_BEGIN
    for (int32_t r = 0; r < kRaces; ++r) {
        KWindowBase* label = m_apRaceLabel[r];
        if (!label) continue;
        if (CCareerManager::IsRaceReleased(r)) {
            label->SetStaticText(TrText(kTrRaceLabelText + uint32_t(r)), 0);
            label->ShowWindow(eShow_Display, 0);
        } else {
            label->ShowWindow(eShow_Hide, 0);
        }
    }
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::ShowRaceLabels")
}

void KOrvanTeamSearchRequireDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Must come before the career boxes are added below and before BindCommon, which works on the
    // members taken here.
    TakeCommonChildren(1, 11);
    if (m_pKindCombo && m_pKindCombo->GetCount() > 0) m_pKindCombo->SetCurSel(0, 0);
    BindCommon();
    ShowRaceLabels();
    // The boxes are made once. A second InitWindow finds the list filled and adds no duplicates.
    if (m_vecCareerBoxes.empty() && CCareerManager::Exists()) {
        for (int32_t r = 0; r < kRaces; ++r) {
            KVector<SCAREERATTR*> careers;
            if (!CCareerManager::Instance()->GetCareerByRace(r, careers)) continue;
            for (int32_t k = 0; k < careers.Count(); ++k) {
                // A null entry is passed over but still uses up its k, so its place in the grid
                // stays empty.
                if (!careers[k]) continue;
                const KBasicString& name = careers[k]->strName;
                // Four boxes to a row, 83 pixels apart, rows 23 apart and races 66 apart. The
                // sixth career (k = 5) of race 1 lands at x = 214 + 83 * 1 = 297 and y = 107 + 66
                // + 23 = 196.
                KCheckBox* box = TrMakeBox(*this, 214 + 83 * (k % 4), 107 + 66 * r + 23 * (k / 4),
                                           TrTextWidth(name) + 12, careers[k]->wCareerID);
                if (!box) continue;
                SStaticText caption;
                caption.m_strText = name;
                caption.m_Color = KColor{255, 255, 255, 255};
                box->SetTxt(caption, 6, 4);
                m_vecCareerBoxes.push_back(box);
            }
        }
    }
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::InitWindow")
}

// In the old window the position in the combo is itself the kind. No selection (-1) counts as kind
// 0.
int32_t KOrvanTeamSearchRequireDlg::SelectedKindValue() const {
    K_GUARD_BEGIN
    return m_pKindCombo ? std::max(0, m_pKindCombo->GetCurSel()) : 0;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::SelectedKindValue")
}

// A nonzero button state means publishing: the add button is shown and enabled, the edit button
// hidden and disabled. Zero gives the reverse. This is also what makes a button usable again after
// OnAdd or OnEdit has disabled it.
void KOrvanTeamSearchRequireDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    ++m_nRefreshCount;
    const bool publish = m_nButtonState != 0;
    TrSetState(m_pBtnAdd, publish ? kTrEnabled : kTrDisabled);
    TrSetState(m_pBtnEdit, publish ? kTrDisabled : kTrEnabled);
    if (m_pBtnAdd) m_pBtnAdd->ShowWindow(publish ? eShow_Display : eShow_Hide, 0);
    if (m_pBtnEdit) m_pBtnEdit->ShowWindow(publish ? eShow_Hide : eShow_Display, 0);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::RefreshButtonState")
}

// Spreads kLevelRange to both sides of the level and cuts the result at 1 and at the highest
// level. A level 1 player therefore gets 1 as minimum, and a player at the highest level gets that
// level as maximum.
void KOrvanTeamSearchRequireDlg::ProposedRange(int32_t level, int32_t highest, int32_t& minimum, int32_t& maximum) {
    minimum = level - kLevelRange >= 1 ? level - kLevelRange : 1;
    maximum = level + kLevelRange <= highest ? level + kLevelRange : highest;
}

void KOrvanTeamSearchRequireDlg::SetLevelTexts(int32_t minimum, int32_t maximum) {
    K_GUARD_BEGIN
    if (m_pMinLevel) m_pMinLevel->SetWindowText(minimum);
    if (m_pMaxLevel) m_pMaxLevel->SetWindowText(maximum);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::SetLevelTexts")
}

// Puts the window back to its defaults: first kind, a range around the main player's level, empty
// note, no careers. Without a main player the range is built around level 1.
void KOrvanTeamSearchRequireDlg::ClearData() {
    K_GUARD_BEGIN
    if (m_pKindCombo && m_pKindCombo->GetCount() > 0) m_pKindCombo->SetCurSel(0, 0);
    const int32_t level = KPlayerFace::MainPlayer() ? KPlayerFace::MainPlayer().GetLev() : 1;
    int32_t minimum = 1, maximum = 1;
    ProposedRange(level, TrHighestLevel(), minimum, maximum);
    SetLevelTexts(minimum, maximum);
    if (m_pNoteEdit) m_pNoteEdit->SetWindowText(KBasicString(), 0);
    for (KCheckBox* box : m_vecCareerBoxes) box->SetCheck(0);
    // The mask is cleared along with the boxes because BuildRequire sends the mask and does not
    // look at the boxes.
    m_qwWantCareers = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::ClearData")
}

// Fills the window from a serialized record. The raw bytes are kept in m_vecRequire before
// parsing, so they are replaced even when the record can't be read. In that case the controls stay
// as they were.
void KOrvanTeamSearchRequireDlg::SetRequireData(const uint8_t* data, size_t size) {
    K_GUARD_BEGIN
    m_vecRequire.assign(data, data + size);
    STeamSearchRequire record;
    CMessageReader reader(data, size);
    if (!data || !record.Read(reader)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kTrLogCategory,
                                            u"KOrvanTeamSearchRequireDlg::SetRequireData record of %d bytes\n",
                                            int32_t(size));
        return;
    }
    // The reset comes first so that a value the record can't set, such as a kind outside the
    // combo, falls back to its default instead of keeping the previous entry.
    ClearData();
    if (m_pKindCombo && record.byKind < m_pKindCombo->GetCount()) m_pKindCombo->SetCurSel(record.byKind, 0);
    SetLevelTexts(record.byMinLevel, record.byMaxLevel);
    if (m_pNoteEdit) {
        const KBasicString note(std::u16string_view(record.strNote));
        m_pNoteEdit->SetWindowText(note, note.Length());
    }
    // One bit per career id, split over two 32-bit halves. Career 33 is bit 1 of dwCareerHigh: 2
    // << 32 gives bit 33. The cast to 64 bits has to come before the shift, or the high half would
    // be lost.
    m_qwWantCareers = uint64_t(record.dwCareerHigh) << 32 | record.dwCareerLow;
    // Ids from 64 on have no bit in the mask and a shift by them would be undefined. Such boxes
    // stay unchecked from ClearData.
    for (KCheckBox* box : m_vecCareerBoxes)
        if (box->m_wID < 64) box->SetCheck((m_qwWantCareers >> box->m_wID) & 1 ? 1 : 0);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::SetRequireData")
}

// Counterpart of SetRequireData: collects the record from the controls, except for the careers,
// which come from the mask that SetCareerSelected maintains.
STeamSearchRequire KOrvanTeamSearchRequireDlg::BuildRequire() const {
    K_GUARD_BEGIN
    STeamSearchRequire record;
    record.byKind = uint8_t(SelectedKindValue());
    record.byMinLevel = uint8_t(TrEditNumber(m_pMinLevel));
    record.byMaxLevel = uint8_t(TrEditNumber(m_pMaxLevel));
    // The cast keeps bits 0 to 31, and the next line takes bits 32 to 63.
    record.dwCareerLow = uint32_t(m_qwWantCareers);
    record.dwCareerHigh = uint32_t(m_qwWantCareers >> 32);
    if (m_pNoteEdit) record.strNote = std::u16string(const_cast<KEdit*>(m_pNoteEdit)->GetWindowText().View());
    return record;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::BuildRequire")
}

// Publishes a new requirement. The choice check and the forbidden-word check both end the call
// before the button is touched, so after a refusal the player can correct the entry and press
// again.
void KOrvanTeamSearchRequireDlg::OnAdd() {
    K_GUARD_BEGIN
    if (!DoSelectCheck()) return;
    const STeamSearchRequire record = BuildRequire();
    if (SSocialChatHooks::HasForbiddenChatWord(KBasicString(std::u16string_view(record.strNote)))) {
        TrMessage(kTrForbiddenWordText);
        return;
    }
    // Disabled before the message goes out, so that a second press does not publish twice while
    // the answer is pending.
    TrSetState(m_pBtnAdd, kTrDisabled);
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, kTrPublish);
    record.Write(message);
    SendGameMessage(message, false);
    // The window stays open: the server's notice 4 releases it.
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnAdd")
}

// Sends a changed requirement after the same two checks as OnAdd. Unlike OnAdd it does not wait
// for a notice: the window closes as soon as the message is sent.
void KOrvanTeamSearchRequireDlg::OnEdit() {
    K_GUARD_BEGIN
    if (!DoSelectCheck()) return;
    const STeamSearchRequire record = BuildRequire();
    if (SSocialChatHooks::HasForbiddenChatWord(KBasicString(std::u16string_view(record.strNote)))) {
        TrMessage(kTrForbiddenWordText);
        return;
    }
    TrSetState(m_pBtnEdit, kTrDisabled);
    CMessageWriter message;
    WriteProtoHeader(message, 2, eMainFuncType_SearchTeam, kTrChange);
    record.Write(message);
    SendGameMessage(message, false);
    // The 1 asks the new window's version to have the list refilled. OnCancel passes 0.
    CloseAndRefreshList(1);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnEdit")
}

// The argument has no effect here; the new window's version hands it on to its list. The window is
// hidden even if there is no window manager to find the list with.
void KOrvanTeamSearchRequireDlg::CloseAndRefreshList(int32_t) {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    if (!KWindowManager::Exists()) return;
    if (auto* list = KWindowManager::Instance()->FindDialog<KOrvanTeamSearchListDlg>(KOrvanTeamSearchListDlg::kKind))
        list->RefreshUI();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::CloseAndRefreshList")
}

void KOrvanTeamSearchRequireDlg::OnCancel() {
    // The entries are dropped before the window closes, so a cancelled edit does not show up when
    // it is next opened.
    K_GUARD_BEGIN
    ClearData();
    CloseAndRefreshList(0);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnCancel")
}

// Returns null for a career that has no box, and the callers test for that.
KCheckBox* KOrvanTeamSearchRequireDlg::CareerBox(int32_t id) const {
    K_GUARD_BEGIN
    for (KCheckBox* box : m_vecCareerBoxes)
        if (box->m_wID == id) return box;
    return nullptr;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::CareerBox")
}

// Copies the state of the box into the mask instead of toggling the bit, so the box must already
// show the new state when this is called. Calling it twice does no harm.
void KOrvanTeamSearchRequireDlg::SetCareerSelected(int32_t id) {
    K_GUARD_BEGIN
    if (KCheckBox* box = CareerBox(id); box && id >= 0 && id < 64) {
        // The 1 is widened to 64 bits before the shift; a plain int could not reach careers 32 and
        // up. The test above keeps the shift below 64.
        if (box->GetCheck()) m_qwWantCareers |= uint64_t(1) << id;
        else m_qwWantCareers &= ~(uint64_t(1) << id);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::SetCareerSelected")
}

int KOrvanTeamSearchRequireDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnCommand(command, param);
    // Code 7 in the low word of the command is a click on a check box, whose id is in bits 16 to
    // 31 of param: 0x00050000 names career 5.
    if ((command & 0xFFFF) == 7) SetCareerSelected(int32_t(uint32_t(param) >> 16));
    return result;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnCommand")
}

// Returns the id of the text that explains the refusal, or 0 if the level is accepted. Equal
// levels pass: against a maximum of 30 a minimum of 30 is accepted and 31 is refused.
uint32_t KOrvanTeamSearchRequireDlg::CheckLevelEntry(int32_t value, int32_t other, bool minimum) {
    // A 0 is refused first: the maximum edit then says so rather than that
    // it lies below the minimum.
    if (value == 0) return kTrZeroLevelText;
    if (minimum && value > other) return kTrMinAboveMaxText;
    if (!minimum && value < other) return kTrMaxBelowMinText;
    return 0;
}

namespace {
// Shared end of the four level callbacks, for the requirement windows and the list windows. The
// entered number is compared with what the other edit shows at that moment, and a refused number
// leaves the edit unchanged.
void TrTakeLevel(KDialogBase* dialog, KEdit* edit, KEdit* other, bool minimum, const void* data, int32_t size) {
    // The data must be large enough for two int32_t values before the result and the number are
    // read from it.
    if (!dialog || !data || size < int32_t(2 * sizeof(int32_t))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    // A zero result means the popup was not confirmed, so nothing is changed and no message
    // appears.
    if (!answer->nResult) return;
    const uint32_t refusal =
        KOrvanTeamSearchRequireDlg::CheckLevelEntry(answer->nNumber, TrEditNumber(other), minimum);
    if (refusal) {
        TrOkBox(refusal);
        return;
    }
    if (edit) edit->SetWindowText(answer->nNumber);
    dialog->OnDirtyNotify();
}
}  // namespace

// The owner comes back as the untyped pointer that BindCommon registered. It was registered as a
// KOrvanTeamSearchRequireDlg, also for the new window, so the cast has to name that same type.
void KOrvanTeamSearchRequireDlg::OnUpdateMinLevel(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanTeamSearchRequireDlg*>(owner);
    if (self) TrTakeLevel(self, self->m_pMinLevel, self->m_pMaxLevel, true, data, size);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnUpdateMinLevel")
}

void KOrvanTeamSearchRequireDlg::OnUpdateMaxLevel(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanTeamSearchRequireDlg*>(owner);
    if (self) TrTakeLevel(self, self->m_pMaxLevel, self->m_pMinLevel, false, data, size);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg::OnUpdateMaxLevel")
}

// The list windows' counterpart of the callback above. Their level members need a cast to KEdit
// first, and TrTakeLevel accepts a null edit if that fails.
void KOrvanTeamSearchList_NEWVirClass::OnUpdateMinLevel(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanTeamSearchList_NEWVirClass*>(owner);
    if (self)
        TrTakeLevel(self, dynamic_cast<KEdit*>(self->m_pMinLevel), dynamic_cast<KEdit*>(self->m_pMaxLevel), true, data,
                    size);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnUpdateMinLevel")
}

void KOrvanTeamSearchList_NEWVirClass::OnUpdateMaxLevel(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* self = static_cast<KOrvanTeamSearchList_NEWVirClass*>(owner);
    if (self)
        TrTakeLevel(self, dynamic_cast<KEdit*>(self->m_pMaxLevel), dynamic_cast<KEdit*>(self->m_pMinLevel), false, data,
                    size);
    K_GUARD_END(u"KOrvanTeamSearchList_NEWVirClass::OnUpdateMaxLevel")
}

// ---- the new window ------------------------------------------------------

KOrvanTeamSearchRequireDlg_NEW::KOrvanTeamSearchRequireDlg_NEW() : m_pTipData(new KOrvanTipReferenceData) {}

// The tip object made in the constructor belongs to the window. QueryTipData lends out the same
// pointer, so it must not be used after the window is gone.
KOrvanTeamSearchRequireDlg_NEW::~KOrvanTeamSearchRequireDlg_NEW() { delete m_pTipData; }

// The table is indexed by career id - 1, and its names do not run in id order: career 3 gives A04
// and career 5 gives A03. Ids outside 1 to 33 give a default string instead of reading past the
// table.
KBasicString KOrvanTeamSearchRequireDlg_NEW::CareerIconName(int32_t career) {
    K_GUARD_BEGIN
    static constexpr const char16_t* kIcons[33] = {
        u"A01", u"A02", u"A04", u"A05", u"A03", u"A07", u"A06",        // 1-7
        u"B01", u"B02", u"B04", u"B05", u"B03", u"B06",                // 8-13
        u"D01", u"D02", u"D06", u"",    u"D03", u"D05", u"D04",        // 14-20
        u"C01", u"C02", u"C04", u"C05", u"C03", u"C06",                // 21-26
        u"E01", u"E02", u"E04", u"E05", u"E03", u"E06", u"E07"};       // 27-33
    return career >= 1 && career <= 33 ? KBasicString(kIcons[career - 1]) : KBasicString();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::CareerIconName")
}

void KOrvanTeamSearchRequireDlg_NEW::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    TakeCommonChildren(3, 13);
    m_pAreaCombo = TrChild<KComboBox>(*this, 1);
    m_pInstanceCombo = TrChild<KComboBox>(*this, 2);
    if (m_pKindCombo && m_pKindCombo->GetCount() > 0) m_pKindCombo->SetCurSel(0, 0);
    BindCommon();
    ShowRaceLabels();
    m_vecCareerIcons.clear();
    // Position id - 1 of the list holds the icon of career id, the same offset as in
    // CareerIconName.
    for (int32_t id = 1; id <= 33; ++id) m_vecCareerIcons.push_back(CareerIconName(id));
    if (m_vecCareerBoxes.empty() && CCareerManager::Exists()) {
        // The tips are emptied together with making the pictures, because each picture stores its
        // position in this list.
        m_vecCareerTips.clear();
        const KBasicString raceText = TrText(kTrRaceBoxText);
        for (int32_t r = 0; r < kRaces; ++r) {
            m_avecRaceCareers[r].clear();
            // Stays null for a race whose careers can't be fetched; the code that uses the race
            // boxes skips such a race.
            m_apRaceBox[r] = nullptr;
            KVector<SCAREERATTR*> careers;
            if (!CCareerManager::Instance()->GetCareerByRace(r, careers)) continue;
            for (int32_t k = 0; k < careers.Count(); ++k) {
                if (!careers[k]) continue;
                const int32_t id = careers[k]->wCareerID;
                // The 12 pixel box sits centred below its 32 pixel picture, 10 pixels in from the
                // left. For k = 2 of race 1 the picture is at (314, 198) and the box at (324,
                // 236).
                if (KCheckBox* box = TrMakeBox(*this, 234 + 45 * k, 170 + 66 * r, 12, id)) m_vecCareerBoxes.push_back(box);
                m_avecRaceCareers[r].push_back(id);
                auto* picture = dynamic_cast<KItemPicture*>(
                    AddClientWindow(u"KItemPicture", 224 + 45 * k, 132 + 66 * r, 32, 32, 0, 1));
                if (picture) {
                    picture->SetItemPic(KBasicString(u"ENMIX.") + CareerIconName(id), 0);
                    if (KSpellTileFun* tile = picture->m_pSpellTile) {
                        tile->CutPicWidth(0, 32);
                        tile->CutPicHeight(0, 32);
                    }
                    // The size before the push below is the position this career's name is about
                    // to take, so QueryTipData can look the name up by the picture's index.
                    picture->SetItemIndex(int32_t(m_vecCareerTips.size()));
                }
                // Added even if the picture could not be made, which keeps the positions of the
                // following ones correct.
                m_vecCareerTips.push_back(careers[k]->strName);
            }
            // Race boxes get ids from kRaceBoxID up. The career ids must stay below that value,
            // since OnCommand separates the two groups by it.
            m_apRaceBox[r] = TrMakeBox(*this, 119, 160 + 66 * r, TrTextWidth(raceText) + 12, kRaceBoxID + r);
            if (auto* label = dynamic_cast<KLabel*>(AddClientWindow(u"KLabel", 139, 160 + 66 * r, 70, 6, 0, 1))) {
                label->SetFontColor(KColor{0xFF, 0xF1, 0xFA, 0x03});
                label->SetText(raceText);
            }
        }
    }
    // The value for each entry of the kind combo, by position. It must be set before
    // UpdateTeamCombo, which looks the chosen kind up in it.
    m_vecKindValues = {0, 1, 2};
    UpdateTeamCombo();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::InitWindow")
}

void KOrvanTeamSearchRequireDlg_NEW::SetSelectdComboBox() {
    K_GUARD_BEGIN
    // The kind's first area (and its first instance) stay chosen: a window
    // opened without a chosen area would publish area 0 although its
    // choices are usable.
    if (m_pKindCombo && m_pKindCombo->GetCount() > 0) m_pKindCombo->SetCurSel(0, 0);
    UpdateTeamCombo();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::SetSelectdComboBox")
}

// Top of the chain from kind to area to instance: empties both lower combos and their id lists,
// then lets RefreshArea fill them for the chosen kind.
void KOrvanTeamSearchRequireDlg_NEW::UpdateTeamCombo() {
    K_GUARD_BEGIN
    TrEmptyCombo(m_pInstanceCombo);
    TrEmptyCombo(m_pAreaCombo);
    const int32_t kind = TrSelected(m_vecKindValues, m_pKindCombo);
    if (kind < 0 || kind > 2) return;
    // Instances exist for kind 1 alone, so the combo is locked for the others.
    if (m_pInstanceCombo) m_pInstanceCombo->SetEnable(kind == 1 ? 1 : 0);
    m_vecAreaIds.clear();
    m_vecInstanceIds.clear();
    RefreshArea(1);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::UpdateTeamCombo")
}

// Appends to the area combo and m_vecAreaIds without clearing them, so UpdateTeamCombo has to
// empty both first.
void KOrvanTeamSearchRequireDlg_NEW::RefreshArea(int32_t select) {
    K_GUARD_BEGIN
    const int32_t kind = TrSelected(m_vecKindValues, m_pKindCombo);
    if (CMapManager::Exists()) {
        KVector<STeamSearchOption*> options;
        // Kinds 0 and 1 share option set 0, and kind 2 has its own set. Set 1 holds the instances
        // and is read in RefreshInstance.
        CMapManager::Instance()->GetTeamSearchOptionData(kind == 2 ? 2 : 0, options);
        for (int32_t i = 0; i < options.Count(); ++i) {
            if (m_pAreaCombo) m_pAreaCombo->AddString(TrText(uint32_t(options[i]->m_nStringID)));
            // Pushed in the same round as the combo text, so a position in the combo is also the
            // position of its area id.
            m_vecAreaIds.push_back(options[i]->m_nNumber);
        }
    }
    if (select && !m_vecAreaIds.empty()) {
        if (m_pAreaCombo) m_pAreaCombo->SetCurSel(0, 0);
        if (kind == 1) RefreshInstance(1);
    } else if (m_pAreaCombo) {
        m_pAreaCombo->ClearSel();  // no area, told as a selection change
    }
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::RefreshArea")
}

// After a change of area the instances are rebuilt for kind 1; the other kinds leave the instance
// list empty.
void KOrvanTeamSearchRequireDlg_NEW::UpdateAreaCombo() {
    K_GUARD_BEGIN
    if (TrSelected(m_vecKindValues, m_pKindCombo) == 1) RefreshInstance(1);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::UpdateAreaCombo")
}

// Rebuilds the instance choices for the chosen area. Without a valid area both the combo and the
// id list stay empty, and DoSelectCheck then refuses kind 1.
void KOrvanTeamSearchRequireDlg_NEW::RefreshInstance(int32_t select) {
    K_GUARD_BEGIN
    TrEmptyCombo(m_pInstanceCombo);
    m_vecInstanceIds.clear();
    const int32_t sel = m_pAreaCombo ? m_pAreaCombo->GetCurSel() : -1;
    if (sel < 0 || sel >= int32_t(m_vecAreaIds.size()) || !CMapManager::Exists()) return;
    // Held in 64 bits so that area * 100 can't overflow.
    const int64_t area = m_vecAreaIds[size_t(sel)];
    KVector<STeamSearchOption*> options;
    CMapManager::Instance()->GetTeamSearchOptionData(1, options);
    for (int32_t i = 0; i < options.Count(); ++i) {
        const int64_t id = uint32_t(options[i]->m_nNumber);
        // An instance belongs to the area that its number without the last two digits names: area
        // 12 takes 1200 to 1299. The test for 0 matters for area 0, whose range of 0 to 99 would
        // otherwise include it.
        if (id == 0 || id < area * 100 || id > area * 100 + 99) continue;
        if (m_pInstanceCombo) m_pInstanceCombo->AddString(TrText(uint32_t(options[i]->m_nStringID)));
        m_vecInstanceIds.push_back(options[i]->m_nNumber);
    }
    if (select && !m_vecInstanceIds.empty() && m_pInstanceCombo) m_pInstanceCombo->SetCurSel(0, 0);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::RefreshInstance")
}

// Gate for OnAdd and OnEdit. Kinds 0 and 2 need a chosen area, kind 1 an area and an instance;
// otherwise the player gets a message and nothing is sent.
bool KOrvanTeamSearchRequireDlg_NEW::DoSelectCheck() {
    K_GUARD_BEGIN
    const int32_t kind = TrSelected(m_vecKindValues, m_pKindCombo);
    bool usable = true;
    // An area (and for kind 1 an instance) must be there and chosen.
    auto chosen = [](const std::vector<int32_t>& ids, const KComboBox* combo) {
        // A missing combo counts as position 0, so in that case a non-empty id list is enough.
        const int32_t sel = combo ? combo->GetCurSel() : 0;
        return !ids.empty() && sel >= 0 && sel < int32_t(ids.size());
    };
    if (kind == 0 || kind == 2) usable = chosen(m_vecAreaIds, m_pAreaCombo);
    else if (kind == 1) usable = chosen(m_vecAreaIds, m_pAreaCombo) && chosen(m_vecInstanceIds, m_pInstanceCombo);
    if (!usable) TrMessage(kTrNoChoiceText);
    return usable;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::DoSelectCheck")
}

void KOrvanTeamSearchRequireDlg_NEW::ClearData() {
    K_GUARD_BEGIN
    KOrvanTeamSearchRequireDlg::ClearData();
    UpdateTeamCombo();
    for (KCheckBox* box : m_apRaceBox)
        if (box) box->SetCheck(0);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::ClearData")
}

// The shared part resets the window and sets kind, levels, note and careers. The record is then
// read a second time here, because that call does not hand it back; it has already logged an
// unreadable one.
void KOrvanTeamSearchRequireDlg_NEW::SetRequireData(const uint8_t* data, size_t size) {
    K_GUARD_BEGIN
    KOrvanTeamSearchRequireDlg::SetRequireData(data, size);
    STeamSearchRequire record;
    CMessageReader reader(data, size);
    if (!data || !record.Read(reader)) return;
    // Needs the kind that the call above has chosen, since the area ids searched next depend on
    // it.
    UpdateTeamCombo();
    const auto area = std::find(m_vecAreaIds.begin(), m_vecAreaIds.end(), int32_t(record.wArea));
    if (area != m_vecAreaIds.end() && m_pAreaCombo) {
        m_pAreaCombo->SetCurSel(int32_t(area - m_vecAreaIds.begin()), 0);
        // Refills the instances for the area just set. Without this the search below would run
        // over the first area's instances: for area 12 and instance 1203 it needs the list of 1200
        // to 1299.
        UpdateAreaCombo();
    }
    const auto instance = std::find(m_vecInstanceIds.begin(), m_vecInstanceIds.end(), int32_t(record.wInstance));
    if (instance != m_vecInstanceIds.end() && m_pInstanceCombo)
        m_pInstanceCombo->SetCurSel(int32_t(instance - m_vecInstanceIds.begin()), 0);
    // The record holds no race flags, so the race boxes are worked out from the career boxes once
    // those are set.
    RefreshRaceCheckBox();
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::SetRequireData")
}

// Takes levels, careers and note from the shared version, then overwrites the kind with its mapped
// value and adds area and instance.
STeamSearchRequire KOrvanTeamSearchRequireDlg_NEW::BuildRequire() const {
    K_GUARD_BEGIN
    STeamSearchRequire record = KOrvanTeamSearchRequireDlg::BuildRequire();
    record.byKind = uint8_t(TrSelected(m_vecKindValues, m_pKindCombo));
    record.wArea = uint16_t(TrSelected(m_vecAreaIds, m_pAreaCombo));
    // The list is empty for kinds 0 and 2, so their records carry instance 0.
    record.wInstance = m_vecInstanceIds.empty() ? 0 : uint16_t(TrSelected(m_vecInstanceIds, m_pInstanceCombo));
    return record;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::BuildRequire")
}

// A race box is on when none of the race's career boxes is off. Careers without a box do not count
// against it.
void KOrvanTeamSearchRequireDlg_NEW::RefreshRaceCheckBox() {
    K_GUARD_BEGIN
    for (int32_t r = 0; r < kRaces; ++r) {
        if (!m_apRaceBox[r]) continue;
        bool all = true;
        for (int32_t id : m_avecRaceCareers[r])
            if (KCheckBox* box = CareerBox(id); box && !box->GetCheck()) all = false;
        m_apRaceBox[r]->SetCheck(all ? 1 : 0);
    }
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::RefreshRaceCheckBox")
}

// Gives all careers of a race the state of its race box. Ids that belong to no existing race box
// are ignored.
void KOrvanTeamSearchRequireDlg_NEW::SetAllCareerSelectedOfRace(int32_t id) {
    K_GUARD_BEGIN
    const int32_t r = id - kRaceBoxID;
    if (r < 0 || r >= kRaces || !m_apRaceBox[r]) return;
    const int32_t on = m_apRaceBox[r]->GetCheck();
    for (int32_t career : m_avecRaceCareers[r]) {
        KCheckBox* box = CareerBox(career);
        if (!box) continue;
        // Has to come before SetCareerSelected, which reads the box to set or clear the bit in the
        // mask.
        box->SetCheck(on);
        SetCareerSelected(career);
    }
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::SetAllCareerSelectedOfRace")
}

int KOrvanTeamSearchRequireDlg_NEW::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnCommand(command, param);
    const uint32_t code = command & 0xFFFF;
    const int32_t id = int32_t(uint32_t(param) >> 16);
    if (code == 7) {
        // A race box sets its careers, and a career box in turn updates the race boxes. Unchecking
        // one career therefore also clears its race's box.
        if (id >= kRaceBoxID) {
            SetAllCareerSelectedOfRace(id);
        } else {
            SetCareerSelected(id);
            RefreshRaceCheckBox();
        }
    } else if (code == 5 && (command >> 16) == 1) {
        // Id 0 is the kind combo, whose change rebuilds areas and instances. Id 1 is the area
        // combo, whose change rebuilds the instances.
        if (id == 0) UpdateTeamCombo();
        else if (id == 1) UpdateAreaCombo();
    }
    return result;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::OnCommand")
}

void KOrvanTeamSearchRequireDlg_NEW::CloseAndRefreshList(int32_t refill) {
    K_GUARD_BEGIN
    ShowWindow(0x40, 0);  // ends the lock, which closes the locked window
    if (!KWindowManager::Exists()) return;
    // The region decides which of two list windows is in use. Both are reached through their
    // common base class, and the refill flag is passed on to it.
    const uint16_t kind = KSystemConfig::IsEnglishRegionLoaded() ? KOrvanTeamSearchListExtendDlg_NEW::kKind
                                                                 : KOrvanTeamSearchListDlg_NEW::kKind;
    if (auto* list = KWindowManager::Instance()->FindDialog<KOrvanTeamSearchList_NEWVirClass>(kind))
        list->RefreshUI(refill);
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::CloseAndRefreshList")
}

// Returns 0 when tip data is handed out and 1 when this window has no tip to give.
int KOrvanTeamSearchRequireDlg_NEW::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    // Only the career pictures have tips of the window; the other children
    // answer for themselves.
    if (!hovered || hovered->m_pParent != this || !dynamic_cast<KItemPicture*>(hovered)) return 1;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The one tip object is reused for all pictures, so the previous name has to go before a new
    // one is added.
    m_pTipData->ClearTipData();
    if (index == -1) return 1;
    // The index is a position in the list of names built by InitWindow. One past its end adds no
    // text, and the emptied tip data is still handed out.
    if (index >= 0 && index < int32_t(m_vecCareerTips.size()))
        m_pTipData->AddTipString(m_vecCareerTips[size_t(index)], KColor{255, 255, 255, 255}, 0, 0);
    if (data) *data = m_pTipData;
    return 0;
    K_GUARD_END(u"KOrvanTeamSearchRequireDlg_NEW::QueryTipData")
}
