#include "ScriptTestSupport.h"

#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(ScriptTestPawn, KPawnBase, 0)
IMPLEMENT_KRUNTIME_CLASS(ScriptTestProbe, KScriptCmd, 0)

int32_t ScriptTestProbe::s_nDestroyed = 0;

void ScriptTestPawn::class_PropertiesSetup() {}

void ScriptTestProbe::class_PropertiesSetup() {}

int ScriptTestProbe::Run(double dt, KPawnBase* owner) {
    // With results {Wait, Next}, run 0 answers Wait and run 1 and later answer Next. The list must
    // hold at least one result, since size() - 1 would wrap on an empty one.
    const size_t i = static_cast<size_t>(runs) < results.size() ? static_cast<size_t>(runs) : results.size() - 1;
    ++runs;
    dts.push_back(dt);
    lastOwner = owner;
    // The guard keeps a second run from destroying the target twice. The return below still reads
    // a member, which works because destroyed objects stay allocated until the sweep.
    if (destroyOnRun && !destroyOnRun->IsDestroyed()) destroyOnRun->Destroy();
    return results[i];
}

KScriptCmd* ScriptTestProbe::Clone() {
    auto* copy = static_cast<ScriptTestProbe*>(KObject::CreateObject(KRUNTIME_CLASS(ScriptTestProbe)));
    if (!copy) return nullptr;
    // Run counts, events and destroyOnRun are left at their defaults, so each clone starts its own
    // record.
    copy->results = results;
    copy->count = count;
    copy->tokens = tokens;
    copy->text = text;  // a clone's script-string id is 0
    return copy;
}

int ScriptTestProbe::FromScript(int32_t n, const KBasicString* t) {
    count = n;
    tokens.clear();
    // Copies the full array, not just n entries, so tests may index any token; the caller must
    // pass kScriptMaxTokens strings.
    for (int32_t i = 0; i < kScriptMaxTokens; ++i) tokens.emplace_back(t[i].View());
    if (n > 1 && t[1] == u"refuse") return -1;
    if (n > 2 && t[1] == u"text") ReadScriptText(t[2], textId, text);
    return 0;
}

KBasicString ScriptTestProbe::ToScript(int32_t useStringIds) {
    KBasicString line = GetName();
    Write(line, KBasicString(u"text"));
    WriteScriptText(line, useStringIds, textId, text);
    return line;
}

ScriptTestFixture::ScriptTestFixture() {
    Singletons().Fresh<CStringInfoManager>();
    m_pScripts = Singletons().Fresh<CScriptManager>();
    m_pScripts->Init();
    KOrvansScriptManager::Init();
    m_pScripts->InserScriptCmd(static_cast<KScriptCmd*>(KObject::CreateObject(KRUNTIME_CLASS(ScriptTestProbe))));
    // Comes last, so that destructions from earlier tests do not enter the counts.
    ScriptTestProbe::s_nDestroyed = 0;
}

ScriptTestFixture::~ScriptTestFixture() {
    // The objects go with the object system; the tables only forget them.
    m_pScripts->m_pController = nullptr;
    m_pScripts->m_pWaitPawn = nullptr;
    for (auto& [name, list] : m_pScripts->m_mapScript) delete list;
    m_pScripts->m_mapScript.clear();
    m_pScripts->m_mapScriptCmd.clear();
}

int ScriptTestFixture::Load(const std::string& name, const std::u16string& text) {
    WriteScript("RiriData/ClientSide1/" + name, text);
    KBasicString path(u"..\\RiriData\\ClientSide1\\");
    path += KBasicString(std::u16string(name.begin(), name.end()));
    return m_pScripts->LoadScript(path);
}

KScriptCmd* ScriptTestFixture::Read(const std::u16string& line) {
    KBasicString tokens[kScriptMaxTokens];
    const int32_t count = KParseWideStringToToken(line.c_str(), tokens, u' ', kScriptMaxTokens);
    KScriptCmd* prototype = m_pScripts->FindScriptCmd(tokens[0]);
    if (!prototype) return nullptr;
    // The line is read into a clone because FromScript changes the command, and the prototype has
    // to stay blank for the next line.
    KScriptCmd* cmd = prototype->Clone();
    if (!cmd) return nullptr;
    if (cmd->FromScript(count, tokens) != 0) {
        cmd->Destroy();
        return nullptr;
    }
    return cmd;
}

ScriptTestPawn* ScriptTestFixture::NewPawn(const KVector3& position) {
    auto* pawn = static_cast<ScriptTestPawn*>(KObject::CreateObject(KRUNTIME_CLASS(ScriptTestPawn)));
    pawn->m_Pos = position;
    return pawn;
}
