/*
 * Gives script commands their default behaviour and the helpers for turning members into a script
 * line and back. Write functions append fields to a line that begins with the command's name, and
 * EndScriptLine finishes it; the read functions take single tokens, or a text spread over several.
 * Dialogue text may appear in a line as a string id or as the words themselves, and texts without
 * an id get one from CScriptManager. Derived commands override Run, ToScript and FromScript and
 * use the rest.
 */
#include "script/ScriptCmd.h"

#include "core/KException.h"

#include "actors/KActor.h"
#include "core/KMath.h"
#include "pawn/KPawnBase.h"
#include "script/ScriptManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KScriptCmd, KObject, 0)

void KScriptCmd::class_PropertiesSetup() {}

// A command that doesn't override this does nothing: KScriptController::Tick moves past Skip in
// the same tick.
int KScriptCmd::Run(double, KPawnBase*) { return eScriptRun_Skip; }

KBasicString KScriptCmd::ToScript(int32_t) { K_GUARD_BEGIN return KBasicString();  K_GUARD_END(u"KScriptCmd::ToScript") }

int KScriptCmd::FromScript(int32_t, const KBasicString*) { return 0; }

// Each value brings its own leading space, so fields can be appended in turn without a separator:
// a name followed by 5 and 7 gives "Name 5 7".
void KScriptCmd::Write(KBasicString& line, int32_t value) {
    KStringStream s;
    s << u" " << value;
    line += s;
}

void KScriptCmd::Write(KBasicString& line, float value) {
    KStringStream s;
    s << u" " << value;
    line += s;
}

// The text goes in without quoting, so one that contains spaces no longer stands as a single
// field. An empty text leaves just the space.
void KScriptCmd::Write(KBasicString& line, const KBasicString& text) {
    line += u" ";
    line += text;
}

void KScriptCmd::WriteBoolWord(KBasicString& line, int32_t value) { line += value ? u" True" : u" False"; }

// Removes the trailing spaces that empty text fields leave at the end of a line; spaces inside the
// line stay.
KBasicString KScriptCmd::EndScriptLine(const KBasicString& line) {
    K_GUARD_BEGIN
    int32_t length = line.Length();
    while (length > 0 && line[length - 1] == u' ') --length;
    return length == line.Length() ? line : line.Mid(0, length);
    K_GUARD_END(u"KScriptCmd::EndScriptLine")
}

// Accepts either a string id or literal text in one token. A token that reads as 0 without being
// empty or "0" is taken as text and given an id.
void KScriptCmd::ReadScriptText(const KBasicString& token, int32_t& id, KBasicString& text) {
    K_GUARD_BEGIN
    id = ReadInt(token);
    CStringInfoManager* strings = CStringInfoManager::Instance();
    // Looked up before the test below, so text is filled from the table even for id 0; a literal
    // token then replaces it.
    strings->GetScriptStringbyID(id, text);
    if (id != 0 || token.IsEmpty() || token == u"0") return;
    text = token;
    // One id per distinct text of a load: a map's scripts repeat their
    // lines, and every reload would otherwise take new ids until none is left.
    id = CScriptManager::Instance()->TakeScriptStringID(text);
    K_GUARD_END(u"KScriptCmd::ReadScriptText")
}

KBasicString KScriptCmd::GetFromScriptErrorName() { K_GUARD_BEGIN return KBasicString(GetRuntimeClass()->m_pszClassName);  K_GUARD_END(u"KScriptCmd::GetFromScriptErrorName") }

// Like ReadScriptText, but literal text may run to the end of the line: "Good" and "day" are
// joined again as "Good day". A first token that reads as a non-zero number is an id, and the
// tokens after it are ignored. zeroIsText decides whether a lone "0" is text or the id 0.
void KScriptCmd::ReadScriptTextWithRest(int32_t count, const KBasicString* tokens, int32_t first, int32_t& id,
                                        KBasicString& text, int32_t zeroIsText) {
    K_GUARD_BEGIN
    const KBasicString token = TokenAt(count, tokens, first);
    id = ReadInt(token);
    if (id != 0 || token.IsEmpty() || (token == u"0" && !zeroIsText)) {
        CStringInfoManager::Instance()->GetScriptStringbyID(id, text);
        return;
    }
    text = token;
    for (int32_t i = first + 1; i < count && i < kScriptMaxTokens; ++i) {
        text += u" ";
        text += tokens[i];
    }
    id = CScriptManager::Instance()->TakeScriptStringID(text);
    K_GUARD_END(u"KScriptCmd::ReadScriptTextWithRest")
}

// Returns an empty string for a null array or an index outside the line or the token limit, so
// callers can ask for optional fields without testing count.
KBasicString KScriptCmd::TokenAt(int32_t count, const KBasicString* tokens, int32_t index) {
    K_GUARD_BEGIN
    if (!tokens || index < 0 || index >= count || index >= kScriptMaxTokens) return KBasicString();
    return tokens[index];
    K_GUARD_END(u"KScriptCmd::TokenAt")
}

void KScriptCmd::WriteScriptText(KBasicString& line, int32_t useStringIds, int32_t& id, const KBasicString& text) {
    K_GUARD_BEGIN
    if (!useStringIds) {
        Write(line, text);
        return;
    }
    // id is a reference, so an id taken here stays with the command and the next write uses it
    // again. Empty text keeps id 0.
    if (id == 0 && !text.IsEmpty()) id = CScriptManager::Instance()->TakeScriptStringID(text);
    Write(line, id);
    K_GUARD_END(u"KScriptCmd::WriteScriptText")
}

// Goes by the actor's kind rather than the pointer's type: an owner of another kind gives null, as
// does a null owner.
KPawnBase* KScriptCmd::AsPawn(KPawnBase* owner) {
    K_GUARD_BEGIN
    if (!owner || !KPawnBase::IsPawnKind(owner->GetActorKind())) return nullptr;
    return owner;
    K_GUARD_END(u"KScriptCmd::AsPawn")
}

// The offset is in the reference actor's own axes: it is turned by the actor's rotation first and
// then added to its position.
KVector3 KScriptCmd::RelativePoint(const KActor& reference, const KVector3& offset) {
    K_GUARD_BEGIN
    const KRotationMatrix turn(reference.m_Rot);
    return reference.m_Pos + turn.TransformPoint(offset);
    K_GUARD_END(u"KScriptCmd::RelativePoint")
}
