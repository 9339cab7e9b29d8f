// The ghost-file block of a ghost (the lines after its header line in a
// ghost file) and the line reader of ghost files (docs/ghost-npcs.md).
#include "base/ScriptTokens.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KGhostNPC.h"
#include "world/NPCManager.h"

namespace {

// The line number is the reader's current one, so callers log before they push a line back. Group
// ghosts log through here too, under the same method name.
void GhostFileLog(const CGhostFileReader& reader, const char16_t* what) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KGhostNPC::LoadActorProperties2 %s line %d: %s\n",
                                        reader.GetPath(), reader.LineNumber(), what);
}

// The separator goes in front of a token, so a line gets no trailing space. The caller passes
// first for the token that opens a line and appends the line break itself: hour 8, minute 30 and a
// script give "8 30 script".
void GhostFileWrite(KBasicString& text, const KBasicString& token, bool first = false) {
    if (!first) text += u" ";
    text += token;
}

void GhostFileWrite(KBasicString& text, int32_t value, bool first = false) {
    KBasicString token;
    token.sprintf(u"%d", value);
    GhostFileWrite(text, token, first);
}

// %f keeps six decimals: 1.5 is written as 1.500000, and finer fractions are rounded off by a
// save.
void GhostFileWrite(KBasicString& text, float value, bool first = false) {
    KBasicString token;
    token.sprintf(u"%f", double(value));
    GhostFileWrite(text, token, first);
}

}  // namespace

// ---- the reader ----

int CGhostFileReader::Open(const KBasicString& path) {
    // Dropping the push-back flag keeps a line held from an earlier file from being served as the
    // first line of this one.
    K_GUARD_BEGIN
    m_bPushedBack = false;
    m_nCount = 0;
    return m_Reader.Open(path.c_str(), EFileSource::DataTable) == 0 ? 0 : -1;
    K_GUARD_END(u"CGhostFileReader::Open")
}

// Returns 0 with a line split into m_Tokens, or -1 when no line could be read. After a push-back
// it hands out the same tokens again without reading, so a loader can stop at a line that is not
// its own and leave it to its caller.
int CGhostFileReader::Next() {
    K_GUARD_BEGIN
    if (m_bPushedBack) {
        // Cleared at once, so a pushed-back line is repeated a single time. Tokens and count still
        // hold that line.
        m_bPushedBack = false;
        return 0;
    }
    // Emptied so that a short line cannot show tokens of the line before it: LoadGhostBlock takes
    // tokens 0 to 6 without looking at Count.
    for (KBasicString& token : m_Tokens) token.Empty();
    m_nCount = 0;
    if (m_Reader.ReadLine(false) != 0) return -1;
    m_nCount = m_Reader.Split(m_Tokens, kMaxTokens, u' ');
    return 0;
    K_GUARD_END(u"CGhostFileReader::Next")
}

// Tests the form of the whole token, not its size: an optional minus, then at least one digit.
// "-12" passes; an empty token, "-", "+5" and "1.5" fail.
bool CGhostFileReader::IsInteger(const KBasicString& token) {
    K_GUARD_BEGIN
    const std::u16string_view t = token.View();
    size_t i = 0;
    if (i < t.size() && t[i] == u'-') ++i;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
    K_GUARD_END(u"CGhostFileReader::IsInteger")
}

// Accepts a sign, digits with an optional point, and an optional exponent. "5.", ".5" and "-1e-3"
// pass; ".", "1e" and "2x" fail.
bool CGhostFileReader::IsNumber(const KBasicString& token) {
    K_GUARD_BEGIN
    const std::u16string_view t = token.View();
    size_t i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    // One flag serves both sides of the point, so a digit on either side is enough.
    bool digits = false;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i, digits = true;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i, digits = true;
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
        bool exponent = false;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i, exponent = true;
        if (!exponent) return false;
    }
    return i == t.size();
    K_GUARD_END(u"CGhostFileReader::IsNumber")
}

// ---- the ghost's block ----

int KGhostNPC::LoadGhostBlock(CGhostFileReader& reader) {
    // Reads the property line, the timer count and that many timer lines. On -1 the fields and
    // timers read so far stay set, and timers are appended to whatever the vector already holds.
    K_GUARD_BEGIN
    if (reader.Next() != 0) return -1;
    m_nNPCID = ScriptTokenInt(reader.Token(0));
    m_strScriptName_A = reader.Token(1);
    m_strScriptName_B = reader.Token(2);
    m_strScriptName_C = reader.Token(3);
    m_fCheckDangerRange = ScriptTokenFloat(reader.Token(4));
    m_fCheckDangerCircleTime = ScriptTokenFloat(reader.Token(5));
    m_bGravity = ScriptTokenBool(reader.Token(6));
    // Runs as soon as the id is known, so it has happened even when the timer lines below turn out
    // bad.
    CNPCManager::Instance()->InitNpcResource(m_nNPCID);

    if (reader.Next() != 0) return -1;
    if (!CGhostFileReader::IsInteger(reader.Token(0))) {
        GhostFileLog(reader, u"the timer count is not a number");
        reader.PushBack();
        return -1;
    }
    const int32_t timers = ScriptTokenInt(reader.Token(0));
    // A count of zero or less skips the loop and still counts as success.
    for (int32_t i = 0; i < timers; ++i) {
        if (reader.Next() != 0) return -1;
        if (reader.Count() < 3 || !CGhostFileReader::IsInteger(reader.Token(0)) ||
            !CGhostFileReader::IsInteger(reader.Token(1))) {
            // Not a timer line: most likely the next ghost's header, which
            // the file reads again.
            GhostFileLog(reader, u"a timer line is not \"hour minute script\"");
            reader.PushBack();
            return -1;
        }
        auto* timer = static_cast<KTimerScriptData*>(KObject::CreateObject(KRUNTIME_CLASS(KTimerScriptData)));
        // The line is already consumed here, so skipping one timer keeps the following lines in
        // step.
        if (!timer) continue;
        timer->m_fTimerHour = ScriptTokenInt(reader.Token(0));
        timer->m_fTimerMinute = ScriptTokenInt(reader.Token(1));
        timer->m_strScriptName_D = reader.Token(2);
        m_vecTimerScript.PushBack(timer);
    }
    return 0;
    K_GUARD_END(u"KGhostNPC::LoadGhostBlock")
}

// The facing step runs whether or not the block loaded, which is why the result is held back until
// after it.
int KGhostNPC::LoadActorProperties2(CGhostFileReader& reader) {
    K_GUARD_BEGIN
    const int result = LoadGhostBlock(reader);
    FaceDirFromRotation();
    return result;
    K_GUARD_END(u"KGhostNPC::LoadActorProperties2")
}

// Must keep the token order that LoadGhostBlock reads. The header line is not written here.
void KGhostNPC::SaveActorProperties2(KBasicString& text) {
    K_GUARD_BEGIN
    GhostFileWrite(text, m_nNPCID, true);
    GhostFileWrite(text, m_strScriptName_A);
    GhostFileWrite(text, m_strScriptName_B);
    GhostFileWrite(text, m_strScriptName_C);
    GhostFileWrite(text, m_fCheckDangerRange);
    GhostFileWrite(text, m_fCheckDangerCircleTime);
    GhostFileWrite(text, m_bGravity ? 1 : 0);
    text += u"\n";
    // Null entries are left out of the count as well as of the lines, because the loader reads
    // exactly as many lines as the count says. Two timers with a null between them give "2" and
    // two lines.
    int32_t timers = 0;
    for (KTimerScriptData* timer : m_vecTimerScript)
        if (timer) ++timers;
    GhostFileWrite(text, timers, true);
    text += u"\n";
    for (KTimerScriptData* timer : m_vecTimerScript) {
        if (!timer) continue;
        GhostFileWrite(text, timer->m_fTimerHour, true);
        GhostFileWrite(text, timer->m_fTimerMinute);
        GhostFileWrite(text, timer->m_strScriptName_D);
        text += u"\n";
    }
    K_GUARD_END(u"KGhostNPC::SaveActorProperties2")
}

// Calls LoadGhostBlock rather than the base override, so the facing step runs once, after the
// members.
int KGroupGhostNPC::LoadActorProperties2(CGhostFileReader& reader) {
    K_GUARD_BEGIN
    int result = LoadGhostBlock(reader);
    // After a failed block the reader may stand at the next ghost's header, so no member count is
    // looked for.
    if (result == 0) {
        if (reader.Next() != 0) {
            result = -1;
        } else if (!CGhostFileReader::IsInteger(reader.Token(0))) {
            GhostFileLog(reader, u"the member count is not a number");
            reader.PushBack();
            result = -1;
        } else {
            const int32_t members = ScriptTokenInt(reader.Token(0));
            for (int32_t i = 0; i < members; ++i) {
                if (reader.Next() != 0) {
                    result = -1;
                    break;
                }
                // Tokens 0 to 2 may be fractions, 3 to 6 must be integers. The length test comes
                // first and each loop stops at the first misfit; tokens past the seventh are
                // ignored.
                bool fits = reader.Count() >= 7;
                for (int32_t k = 0; fits && k < 3; ++k) fits = CGhostFileReader::IsNumber(reader.Token(k));
                for (int32_t k = 3; fits && k < 7; ++k) fits = CGhostFileReader::IsInteger(reader.Token(k));
                if (!fits) {
                    GhostFileLog(reader, u"a member line is not \"x y z pitch roll yaw npc\"");
                    reader.PushBack();
                    result = -1;
                    // Leaves the loop instead of returning, so the facing step below still runs.
                    // Members already added are kept.
                    break;
                }
                auto* member =
                    static_cast<KGhostMemberData*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostMemberData)));
                if (!member) continue;
                member->m_Pos = KVector3{ScriptTokenFloat(reader.Token(0)), ScriptTokenFloat(reader.Token(1)),
                                         ScriptTokenFloat(reader.Token(2))};
                // The file order is pitch, roll, yaw: "1.5 2 0 0 0 16384 7" gives yaw 16384 and
                // NPC id 7.
                member->m_Rot.pitch = ScriptTokenInt(reader.Token(3));
                member->m_Rot.roll = ScriptTokenInt(reader.Token(4));
                member->m_Rot.yaw = ScriptTokenInt(reader.Token(5));
                member->m_nNPCID = ScriptTokenInt(reader.Token(6));
                m_vecKMembers.PushBack(member);
            }
        }
    }
    FaceDirFromRotation();
    return result;
    K_GUARD_END(u"KGroupGhostNPC::LoadActorProperties2")
}

// The member list follows directly on the base block, as the group loader expects, and its count
// leaves out null entries just as the timer count does.
void KGroupGhostNPC::SaveActorProperties2(KBasicString& text) {
    K_GUARD_BEGIN
    KGhostNPC::SaveActorProperties2(text);
    int32_t members = 0;
    for (KGhostMemberData* member : m_vecKMembers)
        if (member) ++members;
    GhostFileWrite(text, members, true);
    text += u"\n";
    for (KGhostMemberData* member : m_vecKMembers) {
        if (!member) continue;
        GhostFileWrite(text, member->m_Pos.x, true);
        GhostFileWrite(text, member->m_Pos.y);
        GhostFileWrite(text, member->m_Pos.z);
        GhostFileWrite(text, member->m_Rot.pitch);
        GhostFileWrite(text, member->m_Rot.roll);
        GhostFileWrite(text, member->m_Rot.yaw);
        GhostFileWrite(text, member->m_nNPCID);
        text += u"\n";
    }
    K_GUARD_END(u"KGroupGhostNPC::SaveActorProperties2")
}
