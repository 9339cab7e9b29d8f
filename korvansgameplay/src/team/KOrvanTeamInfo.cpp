/*
 * Shows a dialog with a team's members and a note text, drawn through a cached picture. The two
 * AddTeamInfo overloads keep their data, append a white paragraph to a rich text child and mark
 * the cache stale. The next RenderWindow rebuilds the picture and draws from it. Adding appends to
 * what is already shown, so ClearTeamInfo has to run before another team is filled in.
 */
#include "team/KOrvanTeamInfo.h"

#include "ui/DialogCacheDraw.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButton.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamInfo, KDialogBase, 0)

namespace {
constexpr int32_t kLeaderText = 21308;
constexpr int32_t kMemberText = 6189;
constexpr int32_t kLevelSuffixText = 21309;

KBasicString UIText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}
}  // namespace

void KOrvanTeamInfo::class_PropertiesSetup() {}

void KOrvanTeamInfo::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // The layout's child order decides which control is which. A missing child or one of another
    // class leaves its pointer null, so later code tests the pointers before use.
    auto child = [&](int32_t i) { return i < n ? m_vecChild[i] : nullptr; };
    m_pCloseButton = dynamic_cast<KButton*>(child(0));
    m_pCloseButton2 = dynamic_cast<KButton*>(child(1));
    m_pMemberText = dynamic_cast<KRichEditorBase*>(child(2));
    m_pNoteText = dynamic_cast<KRichEditorBase*>(child(3));
    for (KButton* button : {m_pCloseButton, m_pCloseButton2})
        if (button) button->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnExit(); };
    K_GUARD_END(u"KOrvanTeamInfo::InitWindow")
}

void KOrvanTeamInfo::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(1, 0);  // hiding a locked window also ends its lock
    K_GUARD_END(u"KOrvanTeamInfo::OnCancel")
}

void KOrvanTeamInfo::ClearTeamInfo() {
    K_GUARD_BEGIN
    m_vecMembers.clear();
    m_strTeamText.Empty();
    if (m_pMemberText) m_pMemberText->ClearData(1);
    if (m_pNoteText) m_pNoteText->ClearData(1);
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanTeamInfo::ClearTeamInfo")
}

KBasicString KOrvanTeamInfo::MemberLine(const KBasicString& name, const KBasicString& career, int32_t level,
                                        int32_t leader) {
    K_GUARD_BEGIN
    KBasicString line;
    // For level 30 this gives the name, two spaces, the career, the leader or member text, then 30
    // with the suffix text directly behind it.
    line.sprintf(u"%s  %s %s %d%s", name, career, UIText(leader ? kLeaderText : kMemberText), level,
                 UIText(kLevelSuffixText));
    return line;
    K_GUARD_END(u"KOrvanTeamInfo::MemberLine")
}

void KOrvanTeamInfo::AddTeamInfo(const KBasicString& name, const KBasicString& career, int32_t level, int32_t leader) {
    K_GUARD_BEGIN
    m_vecMembers.push_back(SMemberRow{name, career, level, leader});
    if (m_pMemberText)
        m_pMemberText->AddParagraph(MemberLine(name, career, level, leader), KColor{m_byAlphaLevel, 255, 255, 255}, 0, 0);
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanTeamInfo::AddTeamInfo")
}

void KOrvanTeamInfo::AddTeamInfo(const KBasicString& teamText) {
    K_GUARD_BEGIN
    m_strTeamText = teamText;
    if (m_pNoteText) m_pNoteText->AddParagraph(teamText, KColor{m_byAlphaLevel, 255, 255, 255}, 0, 0);
    m_bCacheValid = 0;
    K_GUARD_END(u"KOrvanTeamInfo::AddTeamInfo")
}

void KOrvanTeamInfo::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        StartCache();
        DrawBackPicInCache(KColor{m_byAlphaLevel, 255, 255, 255});
        // The cache picture has its own origin, so the children are drawn from 0,0 and not from
        // the screen position.
        RenderChilds(KPoint{0, 0}, 1);
        EndCache();
    }
    // Tested again because the rebuild may have left no usable cache. The fallback passes origin
    // on, not abs, as the base call gets the same arguments as this one.
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        DialogCache::DrawCachePicture(*this, abs);
        RenderChilds(abs, mode);
        return;
    }
    // No cache (no device): the window as it is.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTeamInfo::RenderWindow")
}
