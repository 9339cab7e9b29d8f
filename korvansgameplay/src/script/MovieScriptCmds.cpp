// MovieMode, MovieSpeak, MovieTxt, Speak, MovieFunction, MovieWait,
// GuideTip and JumpByGuideTip.
#include "base/KPlayerFace.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "pawn/KPawnBase.h"
#include "script/KOrvanMovieDlg.h"
#include "script/MovieScriptCmds.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// Each command class defined below has an entry here that names KScriptCmd as its base; a new
// command follows the same pattern.
IMPLEMENT_KRUNTIME_CLASS(KScriptMovieMode, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMovieSpeak, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMovieTxt, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptSpeak, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMovieFunction, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptMovieWait, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptGuideTip, KScriptCmd, 0)
IMPLEMENT_KRUNTIME_CLASS(KScriptJumpByGuideTip, KScriptCmd, 0)

namespace {

// Gives the labels and stored values for one selection property. The class and member strings must
// match the K_PROPERTY call they belong to. The number is the value kept in the member, not the
// position in the list, so the values may have gaps or stand out of order.
void MovieCmdChoices(const char16_t* cls, const char16_t* member,
                     std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices) CClassPropertiesRiri::Instance()->AddSelEnumName(cls, member, label, value);
}

// Whether the main player has had the guide tip of a type (flag group 0).
bool HadGuideTip(int32_t type) {
    // The null test comes first, so the flag is not read without a main player. In that case the
    // answer is false, and callers treat the tip as not yet had.
    const KPlayerFace player = KPlayerFace::MainPlayer();
    return player && player.GetGameFunctionFlag(0, type) != 0;
}

}  // namespace

// Returns null both when there is no window manager and when the dialog is not found. The Run
// methods below that use it then return Next, so a script carries on without the movie window.
KOrvanMovieDlg* FindMovieDialog() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanMovieDlg>(KOrvanMovieDlg::kKind);
}

// ---- MovieMode ----

void KScriptMovieMode::class_PropertiesSetup() {
    // The other three properties matter only for type 2. Run passes them to the dialog and
    // ToScript saves them in that case alone.
    K_PROPERTY(KScriptMovieMode, m_nType, u"開關種類", CLASSVAR_SELECTION, u"MovieMode");
    MovieCmdChoices(u"KScriptMovieMode", u"m_nType", {{u"關閉Movie", 0}, {u"一般開啟Movie", 1}, {u"特殊開啟Movie", 2}});
    K_PROPERTY(KScriptMovieMode, m_strEndScriptName, u"中斷時執行的Script名稱", CLASSVAR_STRING, u"MovieMode");
    K_PROPERTY(KScriptMovieMode, m_bIsAboutTeam, u"是否與隊伍有關", CLASSVAR_BYTEBOOL, u"MovieMode");
    K_PROPERTY(KScriptMovieMode, m_bIsCanBeCancel, u"是否可以中斷", CLASSVAR_BYTEBOOL, u"MovieMode");
}

int KScriptMovieMode::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KOrvanMovieDlg* movie = FindMovieDialog();
    if (!movie) return eScriptRun_Next;
    // This runs before the switch, so it applies to every type, including 0, which hides the
    // dialog, and values the switch does not know.
    movie->SetBlack(0);
    switch (m_nType) {
        case 1:
            // Type 1 registers a null owner, an empty script name and zero flags, so this mode has
            // no script of its own to run on interruption.
            movie->RegMovieEndScript(nullptr, KBasicString(), 0, 0);
            // Instance() needs no Exists() check here, because a non-null movie already proves
            // that the manager exists.
            KWindowManager::Instance()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
            break;
        case 2:
            movie->RegMovieEndScript(owner, m_strEndScriptName, m_bIsAboutTeam, m_bIsCanBeCancel);
            KWindowManager::Instance()->LockDialog(KOrvanMovieDlg::kKind, 0, 1, 0);
            break;
        case 0: movie->ShowWindow(eShow_Hide, 0); break;
        default: break;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMovieMode::Run")
}

KBasicString KScriptMovieMode::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    // Types 0 and 1 are saved as name and type only, because FromScript rejects them with anything
    // more. Type 2 adds three tokens, which gives the count of 5 that FromScript demands.
    if (m_nType == 2) {
        Write(line, m_strEndScriptName);
        // Any nonzero byte is saved as 1, so a member holding 5 comes back as 1 after a save and
        // load.
        Write(line, int32_t(m_bIsAboutTeam ? 1 : 0));
        Write(line, int32_t(m_bIsCanBeCancel ? 1 : 0));
    }
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMovieMode::ToScript")
}

// The token count depends on the type, and tokens[0] is the command name. For example, the tokens
// MovieMode, 2, Ending, 1, 0 make a count of 5 and load with the team flag on and the cancel flag
// off. The same five tokens with type 1 return -1.
int KScriptMovieMode::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    // The type is stored before its count is checked, so a line that fails below still leaves
    // m_nType changed.
    m_nType = ReadInt(tokens[1]);
    if (m_nType == 0 || m_nType == 1) return count == 2 ? 0 : -1;
    // An unlisted type is accepted with any further tokens, which are ignored; the name and flags
    // keep their earlier values.
    if (m_nType != 2) return 0;
    if (count != 5) return -1;
    m_strEndScriptName = tokens[2];
    m_bIsAboutTeam = uint8_t(ReadBool(tokens[3]));
    m_bIsCanBeCancel = uint8_t(ReadBool(tokens[4]));
    return 0;
    K_GUARD_END(u"KScriptMovieMode::FromScript")
}

// ---- MovieSpeak ----

void KScriptMovieSpeak::class_PropertiesSetup() {
    // Type 0 sets the speaker's name and any other type sets the spoken text. Run uses the wait
    // flag and the keep time only for the spoken text.
    K_PROPERTY(KScriptMovieSpeak, m_nType, u"種類", CLASSVAR_SELECTION, u"MovieSpeak");
    MovieCmdChoices(u"KScriptMovieSpeak", u"m_nType", {{u"說話者名字", 0}, {u"說話內容", 1}});
    K_PROPERTY(KScriptMovieSpeak, m_strMsg, u"內容", CLASSVAR_STRING, u"MovieSpeak");
    K_PROPERTY(KScriptMovieSpeak, m_bWaitInput, u"是否等待輸入", CLASSVAR_BOOL, u"MovieSpeak");
    K_PROPERTY(KScriptMovieSpeak, m_fMsgKeepTime, u"整句話停留的時間(不含淡出)", CLASSVAR_FLOAT, u"MovieSpeak");
}

// The copy keeps the text but starts with message ID 0, so two commands do not carry the same ID
// into WriteScriptText. Later edits to one text then cannot be tied to the other through a shared
// ID. A null result from CloneAs is passed on.
KScriptCmd* KScriptMovieSpeak::Clone() {
    K_GUARD_BEGIN
    auto* copy = static_cast<KScriptMovieSpeak*>(CloneAs(*this));
    if (copy) copy->m_nMsgID = 0;
    return copy;
    K_GUARD_END(u"KScriptMovieSpeak::Clone")
}

int KScriptMovieSpeak::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KOrvanMovieDlg* movie = FindMovieDialog();
    if (!movie) return eScriptRun_Next;
    if (m_nType == 0)
        movie->SetSpeakName(m_strMsg);
    else
        movie->SetSpeakInfo(m_strMsg, m_bWaitInput, m_fMsgKeepTime);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMovieSpeak::Run")
}

KBasicString KScriptMovieSpeak::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    // The wait flag is written for type 1 alone, so the keep time is token 2 for a name and token
    // 3 for spoken text. FromScript must test the same condition, or every later token would be
    // read one place off.
    if (m_nType == 1) Write(line, m_bWaitInput);
    Write(line, m_fMsgKeepTime);
    WriteScriptText(line, useStringIds, m_nMsgID, m_strMsg);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMovieSpeak::ToScript")
}

// There is no count check here: the method returns 0 for any number of tokens and passes count to
// TokenAt for each read.
int KScriptMovieSpeak::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    int32_t at = 1;
    m_nType = ReadInt(TokenAt(count, tokens, at++));
    m_bWaitInput = m_nType == 1 ? ReadInt(TokenAt(count, tokens, at++)) : 0;
    m_fMsgKeepTime = ReadFloat(TokenAt(count, tokens, at++));
    // The text reader gets the start index and the full count, so the text has to stay the last
    // item on the line. A new field must go before it in both ToScript and FromScript.
    ReadScriptTextWithRest(count, tokens, at, m_nMsgID, m_strMsg);
    return 0;
    K_GUARD_END(u"KScriptMovieSpeak::FromScript")
}

// ---- MovieTxt ----

void KScriptMovieTxt::class_PropertiesSetup() {
    K_PROPERTY(KScriptMovieTxt, m_fShowWordTime, u"出現字的速度", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptMovieTxt, m_fHideWordTime, u"消失字的速度", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptMovieTxt, m_fFadeWordInTime, u"字淡入的時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptMovieTxt, m_fFadeWordKeepTime, u"字停留的時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptMovieTxt, m_fFadeWordOutTime, u"字淡出的時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptMovieTxt, m_nRowHeight, u"行高", CLASSVAR_INT, u"排版");
    K_PROPERTY(KScriptMovieTxt, m_nAlignType, u"對齊", CLASSVAR_SELECTION, u"排版");
    // The stored values are 0, 4 and 1 in list order, and they go to AddTxt unchanged. Renumbering
    // them by position would change the alignment of saved scripts.
    MovieCmdChoices(u"KScriptMovieTxt", u"m_nAlignType", {{u"靠左", 0}, {u"靠中", 4}, {u"靠右", 1}});
    // As the labels say, both start values are fractions of the screen size, not pixels.
    K_PROPERTY(KScriptMovieTxt, m_fStartX, u"起始X(螢幕寬的比例)", CLASSVAR_FLOAT, u"排版");
    K_PROPERTY(KScriptMovieTxt, m_fStartY, u"起始Y(螢幕高的比例)", CLASSVAR_FLOAT, u"排版");
    K_PROPERTY(KScriptMovieTxt, m_strMsg, u"內容", CLASSVAR_STRING, u"其他");
    K_PROPERTY(KScriptMovieTxt, m_bWaitInput, u"是否等待輸入", CLASSVAR_BOOL, u"其他");
}

// As with MovieSpeak, the copy keeps its text but not the message ID.
KScriptCmd* KScriptMovieTxt::Clone() {
    K_GUARD_BEGIN
    auto* copy = static_cast<KScriptMovieTxt*>(CloneAs(*this));
    if (copy) copy->m_nMsgID = 0;
    return copy;
    K_GUARD_END(u"KScriptMovieTxt::Clone")
}

int KScriptMovieTxt::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KOrvanMovieDlg* movie = FindMovieDialog();
    if (!movie) return eScriptRun_Next;
    // The command only hands its values to the dialog and returns Next at once. A script that has
    // to hold until the text is done needs a MovieWait after it.
    movie->AddTxt(m_strMsg, m_fShowWordTime, m_fHideWordTime, m_fFadeWordInTime, m_fFadeWordKeepTime,
                  m_fFadeWordOutTime, m_nRowHeight, m_nAlignType, m_fStartX, m_fStartY, m_bWaitInput);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMovieTxt::Run")
}

// Ten values follow the name in a fixed order, so the text starts at token 11. FromScript reads by
// those fixed indexes, so inserting a field means renumbering everything after it there.
KBasicString KScriptMovieTxt::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_fShowWordTime);
    Write(line, m_fHideWordTime);
    Write(line, m_fFadeWordInTime);
    Write(line, m_fFadeWordKeepTime);
    Write(line, m_fFadeWordOutTime);
    Write(line, m_nRowHeight);
    Write(line, m_nAlignType);
    Write(line, m_fStartX);
    Write(line, m_fStartY);
    Write(line, m_bWaitInput);
    WriteScriptText(line, useStringIds, m_nMsgID, m_strMsg);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMovieTxt::ToScript")
}

int KScriptMovieTxt::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    m_fShowWordTime = ReadFloat(TokenAt(count, tokens, 1));
    m_fHideWordTime = ReadFloat(TokenAt(count, tokens, 2));
    m_fFadeWordInTime = ReadFloat(TokenAt(count, tokens, 3));
    m_fFadeWordKeepTime = ReadFloat(TokenAt(count, tokens, 4));
    m_fFadeWordOutTime = ReadFloat(TokenAt(count, tokens, 5));
    m_nRowHeight = ReadInt(TokenAt(count, tokens, 6));
    m_nAlignType = ReadInt(TokenAt(count, tokens, 7));
    m_fStartX = ReadFloat(TokenAt(count, tokens, 8));
    m_fStartY = ReadFloat(TokenAt(count, tokens, 9));
    m_bWaitInput = ReadInt(TokenAt(count, tokens, 10));
    ReadScriptTextWithRest(count, tokens, 11, m_nMsgID, m_strMsg);
    return 0;
    K_GUARD_END(u"KScriptMovieTxt::FromScript")
}

// ---- Speak ----

void KScriptSpeak::class_PropertiesSetup() {
    K_PROPERTY(KScriptSpeak, m_strMsg, u"說話內容", CLASSVAR_STRING, u"Speak");
}

KScriptCmd* KScriptSpeak::Clone() {
    K_GUARD_BEGIN
    auto* copy = static_cast<KScriptSpeak*>(CloneAs(*this));
    if (copy) copy->m_nMsgID = 0;
    return copy;
    K_GUARD_END(u"KScriptSpeak::Clone")
}

int KScriptSpeak::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    // The bubble belongs to the owner, so this command needs a pawn and returns Skip without one.
    // The movie commands above return Next when their dialog is absent.
    if (!pawn) return eScriptRun_Skip;
    // The bubble is drawn with all four colour components at 255, which is opaque white.
    pawn->SetBubbleMsg(m_strMsg, 0, KColor(255, 255, 255, 255));
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptSpeak::Run")
}

KBasicString KScriptSpeak::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    WriteScriptText(line, useStringIds, m_nMsgID, m_strMsg);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptSpeak::ToScript")
}

// At least one token must follow the name. More are accepted, since the text reader is given
// everything from token 1 onward.
int KScriptSpeak::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count < 2) return -1;
    ReadScriptTextWithRest(count, tokens, 1, m_nMsgID, m_strMsg);
    return 0;
    K_GUARD_END(u"KScriptSpeak::FromScript")
}

// ---- MovieFunction ----

void KScriptMovieFunction::class_PropertiesSetup() {
    K_PROPERTY(KScriptMovieFunction, m_nType, u"種類", CLASSVAR_SELECTION, u"MovieFunction");
    MovieCmdChoices(u"KScriptMovieFunction", u"m_nType",
                    {{u"啟動", 0}, {u"結束", 1}, {u"設定字的時間", 2}, {u"設定字的顏色", 3}});
    K_PROPERTY(KScriptMovieFunction, m_fShowWordTime, u"每個字的時間", CLASSVAR_FLOAT, u"MovieFunction");
    K_PROPERTY(KScriptMovieFunction, m_A, u"A", CLASSVAR_BYTE, u"MovieFunction");
    K_PROPERTY(KScriptMovieFunction, m_R, u"R", CLASSVAR_BYTE, u"MovieFunction");
    K_PROPERTY(KScriptMovieFunction, m_G, u"G", CLASSVAR_BYTE, u"MovieFunction");
    K_PROPERTY(KScriptMovieFunction, m_B, u"B", CLASSVAR_BYTE, u"MovieFunction");
    K_PROPERTY(KScriptMovieFunction, m_AColorShift, u"A變化速度", CLASSVAR_BYTE, u"MovieFunction");
}

int KScriptMovieFunction::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KOrvanMovieDlg* movie = FindMovieDialog();
    if (!movie) return eScriptRun_Next;
    // Only type 2 uses m_fShowWordTime. ToScript still writes it for every type, which keeps the
    // line at a fixed length.
    switch (m_nType) {
        case 0: movie->BeginTxt(); break;
        case 1: movie->EndTxt(); break;
        case 2: movie->SetShowWordTime(m_fShowWordTime); break;
        default: break;
    }
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptMovieFunction::Run")
}

KBasicString KScriptMovieFunction::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nType);
    Write(line, m_fShowWordTime);
    // The order A, R, G, B, shift must match the pointer array in FromScript. The cast makes each
    // byte go out as an integer, because uint8_t is normally a character type.
    for (uint8_t value : {m_A, m_R, m_G, m_B, m_AColorShift}) Write(line, int32_t(value));
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptMovieFunction::ToScript")
}

// The count of 8 is the name, the type, the time and five byte values. Nothing is assigned when
// the count differs.
int KScriptMovieFunction::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 8) return -1;
    m_nType = ReadInt(tokens[1]);
    m_fShowWordTime = ReadFloat(tokens[2]);
    uint8_t* bytes[] = {&m_A, &m_R, &m_G, &m_B, &m_AColorShift};
    // Values outside a byte wrap instead of being clamped: 300 is stored as 44 and -1 as 255. The
    // bytes start at token 3, so i = 4 reads token 7, the last one.
    for (int i = 0; i < 5; ++i) *bytes[i] = uint8_t(uint32_t(ReadInt(tokens[3 + i])) & 0xFFu);
    return 0;
    K_GUARD_END(u"KScriptMovieFunction::FromScript")
}

// ---- MovieWait ----

int KScriptMovieWait::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    KOrvanMovieDlg* movie = FindMovieDialog();
    if (!movie) return eScriptRun_Next;
    // Returns Wait for as long as the dialog reports unfinished text. With no dialog the method
    // has already returned Next, so a missing window cannot hold the script here.
    return movie->IsTxtFinished() ? eScriptRun_Next : eScriptRun_Wait;
    K_GUARD_END(u"KScriptMovieWait::Run")
}

KBasicString KScriptMovieWait::ToScript(int32_t) { K_GUARD_BEGIN return GetName();  K_GUARD_END(u"KScriptMovieWait::ToScript") }

// The command has no parameters, so its line must be the name alone.
int KScriptMovieWait::FromScript(int32_t count, const KBasicString*) { return count == 1 ? 0 : -1; }

// ---- GuideTip ----

void KScriptGuideTip::class_PropertiesSetup() {
    K_PROPERTY(KScriptGuideTip, m_nCheckType, u"曾經發生", CLASSVAR_SELECTION, u"Type");
    // This choice applies only when the player has already had the tip: 0 lets the script go on
    // and 1 ends it.
    MovieCmdChoices(u"KScriptGuideTip", u"m_nCheckType", {{u"不停止Script", 0}, {u"停止Script", 1}});
    K_PROPERTY(KScriptGuideTip, m_nType, u"Type", CLASSVAR_INT, u"GuideTip");
    K_PROPERTY(KScriptGuideTip, m_nInfo, u"Info Num", CLASSVAR_INT, u"GuideTip");
    K_PROPERTY(KScriptGuideTip, m_strTitle, u"標題名稱", CLASSVAR_STRING, u"GuideTip");
    K_PROPERTY(KScriptGuideTip, m_nShowType, u"顯示方式", CLASSVAR_SELECTION, u"TipType");
    // Value 2 shows nothing, but Run still sends the guide tip flag for it, so it can mark a tip
    // as had without displaying it.
    MovieCmdChoices(u"KScriptGuideTip", u"m_nShowType", {{u"小鑰匙", 0}, {u"小鑰匙內容", 1}, {u"不作任何顯示", 2}});
}

// The copy keeps the title text and resets its string ID, for the same reason as the message ID in
// MovieSpeak.
KScriptCmd* KScriptGuideTip::Clone() {
    K_GUARD_BEGIN
    auto* copy = static_cast<KScriptGuideTip*>(CloneAs(*this));
    if (copy) copy->m_nTitleID = 0;
    return copy;
    K_GUARD_END(u"KScriptGuideTip::Clone")
}

int KScriptGuideTip::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    if (HadGuideTip(m_nType)) return m_nCheckType ? eScriptRun_End : eScriptRun_Next;
    if (m_nShowType == 0) {
        // This path uses the window manager's static dialog pointer and returns before
        // C2SSetGuideTip, so Run itself sends no flag for a popped tip. If the pointer is null,
        // the script simply goes on.
        if (KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg) tips->PopTip(m_nType, m_nInfo, m_strTitle, 0);
        return eScriptRun_Next;
    }
    if (!KWindowManager::Exists()) return eScriptRun_Next;
    auto* guide = KWindowManager::Instance()->FindDialog<KOrvanGuideTipDlg>(KOrvanGuideTipDlg::kKind);
    // Without the guide dialog the flag is not sent either, even for show type 2, which displays
    // nothing.
    if (!guide) return eScriptRun_Next;
    // A missing info panel skips only the display; the flag below is still sent.
    if (m_nShowType == 1 && guide->m_pTipInfo) guide->m_pTipInfo->SetTip(m_nInfo, m_strTitle, 0);
    KPlayerFace::C2SSetGuideTip(1, m_nType, 1);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptGuideTip::Run")
}

KBasicString KScriptGuideTip::ToScript(int32_t useStringIds) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nCheckType);
    Write(line, m_nType);
    Write(line, m_nInfo);
    Write(line, m_nShowType);
    WriteScriptText(line, useStringIds, m_nTitleID, m_strTitle);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptGuideTip::ToScript")
}

// The count of 6 is the name, four integers and one title token. ReadScriptText takes just that
// token, so a title split into several tokens is rejected, unlike the text of MovieSpeak or Speak.
int KScriptGuideTip::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 6) return -1;
    m_nCheckType = ReadInt(tokens[1]);
    m_nType = ReadInt(tokens[2]);
    m_nInfo = ReadInt(tokens[3]);
    m_nShowType = ReadInt(tokens[4]);
    ReadScriptText(tokens[5], m_nTitleID, m_strTitle);
    return 0;
    K_GUARD_END(u"KScriptGuideTip::FromScript")
}

// ---- JumpByGuideTip ----

void KScriptJumpByGuideTip::class_PropertiesSetup() {
    K_PROPERTY(KScriptJumpByGuideTip, m_nCheckType, u"GuideTip發生", CLASSVAR_SELECTION, u"Type");
    MovieCmdChoices(u"KScriptJumpByGuideTip", u"m_nCheckType", {{u"不曾經發生", 0}, {u"曾經發生", 1}});
    K_PROPERTY(KScriptJumpByGuideTip, m_nType, u"Type", CLASSVAR_INT, u"GuideTip");
    K_PROPERTY(KScriptJumpByGuideTip, m_strScriptName, u"Script名稱", CLASSVAR_STRING, u"JumpByGuideTip");
}

int KScriptJumpByGuideTip::Run(double, KPawnBase* owner) {
    K_GUARD_BEGIN
    KPawnBase* pawn = AsPawn(owner);
    if (!pawn) return eScriptRun_Skip;
    // With no main player HadGuideTip is false, so the jump below is taken in that case too.
    if (HadGuideTip(m_nType)) return eScriptRun_Next;
    // The target must be set on the pawn before Jump is returned, since the return value itself
    // does not carry the script name.
    pawn->SetJumpScript(m_strScriptName, 0, 0);
    return eScriptRun_Jump;
    K_GUARD_END(u"KScriptJumpByGuideTip::Run")
}

KBasicString KScriptJumpByGuideTip::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_nCheckType);
    Write(line, m_nType);
    Write(line, m_strScriptName);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptJumpByGuideTip::ToScript")
}

// The count of 4 is the name, the check type, the tip type and the script name. The script name is
// a single token with no string ID, so ToScript has no use for its argument.
int KScriptJumpByGuideTip::FromScript(int32_t count, const KBasicString* tokens) {
    K_GUARD_BEGIN
    if (count != 4) return -1;
    m_nCheckType = ReadInt(tokens[1]);
    m_nType = ReadInt(tokens[2]);
    m_strScriptName = tokens[3];
    return 0;
    K_GUARD_END(u"KScriptJumpByGuideTip::FromScript")
}
