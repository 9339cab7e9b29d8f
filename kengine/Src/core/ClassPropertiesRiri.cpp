#include "core/ClassPropertiesRiri.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"

namespace {

constexpr const char16_t* kClassPropertiesRiriSource = u"Src\\ClassPropertiesRiri";

// The fixed bound of member offsets, kept for a class without a record.
constexpr uint32_t kLegacyOffsetLimit = 5000;

// Offsets are compared unsigned, so a negative one fails too. A member lies
// inside its class's object: the bound is the class's own object size
// (objects are larger with 64-bit pointers than the 5000 bytes once allowed).
bool OffsetInsideClass(const char16_t* className, int32_t offset) {
    const KRuntimeClass* pClass = KRuntimeClass::FindKRuntimeClass(className);
    if (!pClass) return uint32_t(offset) <= kLegacyOffsetLimit;
    return uint32_t(offset) < uint32_t(pClass->m_nObjectSize);
}

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// A member registration for a class that has no description: logged with the
// class's name, and the registration is skipped.
void LogCantFound(const char16_t* className) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CClassPropertiesRiri::AddClassVar: Can't found %s\n",
                                        OrEmpty(className));
}

// The fatal assertion of a registration, its text naming the class (and the
// member) it is about.
template <class... A>
[[noreturn]] void RegistrationFatal(int line, const char16_t* format, const A&... args) {
    const std::u16string text = WideFormat(format, args...);
    K_FATAL_ASSERT(kClassPropertiesRiriSource, line, text.c_str());
}

// An offset outside the class's object: the warning line, then the fatal
// assertion naming the member and the offset.
[[noreturn]] void OffsetFatal(const char16_t* warning, int line, const char16_t* what, const char16_t* className,
                              const char16_t* varName, int32_t offset) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, warning);
    RegistrationFatal(line, u"%s %d of %s::%s is outside the class's object", what, offset, OrEmpty(className),
                      OrEmpty(varName));
}

// The member names met while merging one class: open addressing over views
// of the names, reused from class to class without allocating per name. A
// free slot holds a view without data (a name's view always has some).
class ClassPropertiesNameSet {
public:
    void Reset(size_t expected) {
        size_t n = 16;
        while (n < expected * 2) n *= 2;
        m_Slots.assign(n, std::u16string_view());
    }
    // True when the name was not in the set yet.
    bool Insert(std::u16string_view name) {
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = std::hash<std::u16string_view>{}(name) & mask;; i = (i + 1) & mask) {
            std::u16string_view& slot = m_Slots[i];
            if (slot.data() == nullptr) {
                slot = name;
                return true;
            }
            if (slot == name) return false;
        }
    }

private:
    std::vector<std::u16string_view> m_Slots;
};

}  // namespace

CClassPropertiesRiri::~CClassPropertiesRiri() { FreeAll(); }

void CClassPropertiesRiri::FreeAll() {
    for (SClassStruct* pStruct : m_vecClassStructs) {
        if (!pStruct) continue;
        // A class's own members are its to free; inherited ones belong to
        // the ancestor that registered them.
        for (SClassVarInfo* pVar : pStruct->m_vecOwnVars) delete pVar;
        delete pStruct;
    }
    m_vecClassStructs.Resize(0);
    m_vecClassNames.Resize(0);
    m_ClassMap.Clear();
    m_ReplicationSet.Clear();
    m_ClassPropIter = ClassMap::Iterator();
    m_ReplicationIter = NameSet::Iterator();
}

void CClassPropertiesRiri::Destroy() {
    K_GUARD_BEGIN
    if (!Exists()) return;
    // The records point into the descriptions about to go.
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass)
        pClass->m_pClassData = nullptr;
    DestroyInstance();
    K_GUARD_END(u"CClassPropertiesRiri::Destroy")
}

int CClassPropertiesRiri::Init() {
    K_GUARD_BEGIN
    // These classes take the class indices 0 to 4. Each lives in the game
    // library; one that is not part of this program is passed over.
    static const char16_t* const kReplicationClasses[] = {u"KPlayerBase", u"KMonsterMaster", u"KNPCBase",
                                                          u"KInteractiveActor", u"KCrystal"};
    for (const char16_t* name : kReplicationClasses)
        if (KRuntimeClass::FindKRuntimeClass(name)) RegisterReplictionClassName(name);
    MakeAllClassPropertiesStruct();
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass)
        pClass->SetClassDataAndMappingTab();
    KObject::SetSystemUp(true);
    return 0;
    K_GUARD_END(u"CClassPropertiesRiri::Init")
}

bool CClassPropertiesRiri::IsClassNameTaken(const KBasicString& name) {
    m_ReplicationIter = m_ReplicationSet.Find(name);
    if (!m_ReplicationIter.IsEnd()) return true;
    // Registered once: a second call would leave a second description
    // behind the first one's name.
    return !m_ClassMap.Find(name).IsEnd();
}

void CClassPropertiesRiri::AddClassName(const char16_t* className) {
    K_GUARD_BEGIN
    if (!className) return;
    if (IsClassNameTaken(KBasicString(className))) return;
    KRuntimeClass* pClass = KRuntimeClass::FindKRuntimeClass(className);
    if (!pClass) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"WARNING!! No Such RuntimeClass \xFF0CPlease recheck!!!\n");
        RegistrationFatal(128, u"No runtime class is named %s", className);
    }
    AddClass(pClass);
    K_GUARD_END(u"CClassPropertiesRiri::AddClassName")
}

void CClassPropertiesRiri::AddClass(KRuntimeClass* pClass) {
    K_GUARD_BEGIN
    if (!pClass || !pClass->m_pszClassName) return;
    const KBasicString name(pClass->m_pszClassName);
    if (IsClassNameTaken(name)) return;
    SClassStruct* pStruct = new (std::nothrow) SClassStruct();
    if (!pStruct) RegistrationFatal(118, u"No memory for the description of %s", pClass->m_pszClassName);
    pStruct->m_pRuntimeClass = pClass;
    m_ClassMap.InsertUniqueResize(name, pStruct);
    m_vecClassNames.PushBack(name);
    m_vecClassStructs.PushBack(pStruct);
    K_GUARD_END(u"CClassPropertiesRiri::AddClass")
}

SClassVarInfo* CClassPropertiesRiri::PrepareVar(const char16_t* className, const char16_t* varName,
                                                const char16_t* label, int32_t type, const char16_t* group,
                                                int32_t offset, int32_t extraValue, KClassVarCallBack callBack) {
    SClassStruct* pStruct = GetClassStructByName(className);
    if (!pStruct || !varName) {
        LogCantFound(className);
        return nullptr;
    }
    // The class is found once; its member's existing record, or a new one.
    SClassVarInfo* pVar = GetVarStructByName(pStruct, varName);
    const bool isNew = pVar == nullptr;
    if (isNew) {
        pVar = new (std::nothrow) SClassVarInfo();
        if (!pVar) RegistrationFatal(167, u"No memory for the member %s::%s", className, varName);
    }
    pVar->m_strVarName = varName;
    pVar->m_strLabel = OrEmpty(label);
    pVar->m_strGroup = OrEmpty(group);
    pVar->m_nType = type;
    pVar->m_nOffset = offset;
    pVar->m_nOffset2 = -1;
    pVar->m_nExtraValue = extraValue;
    pVar->m_pfnCallBack = callBack;
    pVar->m_nWord0 = 0;
    pVar->m_nWord1 = 1;
    // A member registered again keeps its one record and its place; its
    // choices start over, as the setup that registers it adds them right
    // after (so a second Init lists each choice once).
    if (!isNew) pVar->m_vecEnum.Resize(0);
    if (isNew) {
        pStruct->m_VarMap.InsertUniqueResize(pVar->m_strVarName, pVar);
        pStruct->m_vecOwnVars.PushBack(pVar);
    }
    return pVar;
}

void CClassPropertiesRiri::AddClassVar(const char16_t* className, const char16_t* varName, const char16_t* label,
                                       int32_t type, const char16_t* group, int32_t offset,
                                       const char16_t* description, int32_t extraValue, KClassVarCallBack callBack) {
    K_GUARD_BEGIN
    SClassVarInfo* pVar = PrepareVar(className, varName, label, type, group, offset, extraValue, callBack);
    if (pVar) pVar->m_strDescription = OrEmpty(description);
    K_GUARD_END(u"CClassPropertiesRiri::AddClassVar")
}

void CClassPropertiesRiri::AddVectorVar(const char16_t* className, const char16_t* varName,
                                        const char16_t* elementClass, const char16_t* label, const char16_t* group,
                                        int32_t offset, int32_t extraValue, KClassVarCallBack callBack) {
    K_GUARD_BEGIN
    if (!OffsetInsideClass(className, offset))
        OffsetFatal(u"WARNING!! nStartOffset exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n", 233, u"Offset",
                    className, varName, offset);
    SClassVarInfo* pVar =
        PrepareVar(className, varName, label, CLASSVAR_OBJECTVECTOR, group, offset, extraValue, callBack);
    if (pVar) {
        pVar->m_strElementClass = OrEmpty(elementClass);
        pVar->m_strDescription.Empty();
    }
    K_GUARD_END(u"CClassPropertiesRiri::AddVectorVar")
}

void CClassPropertiesRiri::AddClassVarforUsing(const char16_t* className, const char16_t* label, int32_t type,
                                               const char16_t* varName, int32_t offset1,
                                               const char16_t* innerVarName, int32_t offset2, const char16_t* group,
                                               int32_t extraValue, KClassVarCallBack callBack) {
    K_GUARD_BEGIN
    if (!OffsetInsideClass(className, offset1))
        OffsetFatal(u"WARNING!! nStartOffset1 exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n", 374, u"Offset",
                    className, varName, offset1);
    if (!OffsetInsideClass(className, offset2))
        OffsetFatal(u"WARNING!! nStartOffset2 exceed the range : 0 ~ 5000 \xFF0CPlease recheck!!!\n", 382,
                    u"Inner offset", className, varName, offset2);
    SClassVarInfo* pVar = PrepareVar(className, varName, label, type, group, offset1, extraValue, callBack);
    if (pVar) {
        pVar->m_nOffset2 = offset2;
        pVar->m_strInnerVarName = OrEmpty(innerVarName);
        pVar->m_strDescription.Empty();
    }
    K_GUARD_END(u"CClassPropertiesRiri::AddClassVarforUsing")
}

void CClassPropertiesRiri::AddSelEnumName(const char16_t* className, const char16_t* varName, const char16_t* label,
                                          int32_t value) {
    K_GUARD_BEGIN
    if (!GetClassStructByName(className)) {
        LogCantFound(className);
        return;
    }
    SClassVarInfo* pVar = GetVarStructByName(className, varName);
    if (!pVar || pVar->m_nType != CLASSVAR_SELECTION) return;
    SClassEnumEntry* pEntry = pVar->m_vecEnum.PushBackEmpty();
    pEntry->m_strLabel = OrEmpty(label);
    pEntry->m_nValue = value;
    K_GUARD_END(u"CClassPropertiesRiri::AddSelEnumName")
}

void CClassPropertiesRiri::DelEnumData(const char16_t* className, const char16_t* varName) {
    K_GUARD_BEGIN
    if (!GetClassStructByName(className)) {
        LogCantFound(className);
        return;
    }
    SClassVarInfo* pVar = GetVarStructByName(className, varName);
    if (!pVar) return;
    pVar->m_vecEnum.Resize(0);
    K_GUARD_END(u"CClassPropertiesRiri::DelEnumData")
}

SClassStruct* CClassPropertiesRiri::GetClassStructByName(const char16_t* className) {
    K_GUARD_BEGIN
    if (!className) {
        m_ClassPropIter = m_ClassMap.End();
        return nullptr;
    }
    m_ClassPropIter = m_ClassMap.Find(KBasicString(className));
    return m_ClassPropIter.IsEnd() ? nullptr : m_ClassPropIter.Value();
    K_GUARD_END(u"CClassPropertiesRiri::GetClassStructByName")
}

SClassVarInfo* CClassPropertiesRiri::GetVarStructByName(const char16_t* className, const char16_t* varName) {
    K_GUARD_BEGIN
    return GetVarStructByName(GetClassStructByName(className), varName);
    K_GUARD_END(u"CClassPropertiesRiri::GetVarStructByName")
}

SClassVarInfo* CClassPropertiesRiri::GetVarStructByName(SClassStruct* pStruct, const char16_t* varName) {
    if (!pStruct || !varName) return nullptr;
    SClassVarInfo** found = pStruct->m_VarMap.FindValue(KBasicString(varName));
    return found ? *found : nullptr;
}

void CClassPropertiesRiri::RegisterReplictionClassName(const char16_t* className) {
    K_GUARD_BEGIN
    if (!className) return;
    AddClassName(className);
    m_ReplicationSet.InsertUniqueResize(KBasicString(className), 0);
    K_GUARD_END(u"CClassPropertiesRiri::RegisterReplictionClassName")
}

SClassStruct* CClassPropertiesRiri::GetClassStruct(int32_t index) {
    if (index < 0 || index >= m_vecClassStructs.Count()) return nullptr;
    return m_vecClassStructs[index];
}

const KBasicString* CClassPropertiesRiri::GetClassNameAt(int32_t index) {
    if (index < 0 || index >= m_vecClassNames.Count()) return nullptr;
    return &m_vecClassNames[index];
}

void CClassPropertiesRiri::MakeAllClassPropertiesStruct() {
    K_GUARD_BEGIN
    // 1. Every class is registered under its record's name, then describes
    // its members on a throw-away instance. KObject, linked first and so met
    // last, makes no instance of itself.
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass) {
        AddClass(pClass);
        KObject* pObject = pClass->NewObject();
        if (!pObject) continue;
        pObject->class_PropertiesSetup();
        delete pObject;
    }

    // The lists below are rebuilt from scratch, so a second build gives the
    // same result as the first.
    for (SClassStruct* pStruct : m_vecClassStructs) {
        pStruct->m_vecAncestors.Resize(0);
        pStruct->m_vecDisplayVars.Resize(0);
        pStruct->m_vecAllVars.Resize(0);
    }

    // 2. Ancestors, nearest base first.
    for (KRuntimeClass* pClass = KRuntimeClass::GetFirstClass(); pClass; pClass = pClass->m_pNextClass) {
        if (!pClass->m_pBaseClass) continue;
        SClassStruct* pStruct = GetClassStructByName(pClass->m_pszClassName);
        if (!pStruct) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"WARNING!! m_ClassPropIter error \xFF0CPlease recheck!!!\n");
            RegistrationFatal(532, u"%s has no class description", pClass->m_pszClassName);
        }
        for (KRuntimeClass* pBase = pClass->m_pBaseClass; pBase; pBase = pBase->m_pBaseClass) {
            SClassStruct* pBaseStruct = GetClassStructByName(pBase->m_pszClassName);
            if (!pBaseStruct) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                    u"WARNING!! m_ClassPropIter error \xFF0CPlease recheck!!!\n");
                RegistrationFatal(523, u"%s, base of %s, has no class description", pBase->m_pszClassName,
                                  pClass->m_pszClassName);
            }
            pStruct->m_vecAncestors.PushBack(pBaseStruct);
        }
    }

    // 3. Merge the inherited members, then order the result by group:
    // groups in the order of their first member, members in collection order
    // inside a group. Names met are views of the members' own names, which
    // the merge does not change; groups are numbered as they first appear.
    std::vector<SClassVarInfo*> collection;
    ClassPropertiesNameSet collected;
    std::vector<std::u16string_view> groups;
    std::vector<int32_t> groupOf;
    for (ClassMap::Iterator it = m_ClassMap.Begin(); !it.IsEnd(); it.Next()) {
        SClassStruct* pStruct = it.Value();
        size_t candidates = size_t(pStruct->m_vecOwnVars.Count());
        for (SClassStruct* pAncestor : pStruct->m_vecAncestors) candidates += pAncestor->m_VarMap.Count();
        collection.clear();
        collection.reserve(candidates);
        collected.Reset(candidates);
        for (SClassVarInfo* pVar : pStruct->m_vecOwnVars) {
            collection.push_back(pVar);
            collected.Insert(pVar->m_strVarName.View());
        }
        for (SClassStruct* pAncestor : pStruct->m_vecAncestors) {
            for (auto anc = pAncestor->m_VarMap.Begin(); !anc.IsEnd(); anc.Next()) {
                SClassVarInfo* pVar = anc.Value();
                if (!collected.Insert(pVar->m_strVarName.View())) continue;
                collection.push_back(pVar);
                pStruct->m_VarMap.InsertUniqueResize(pVar->m_strVarName, pVar);
            }
        }
        groups.clear();
        groupOf.clear();
        for (SClassVarInfo* pVar : collection) {
            const std::u16string_view group = pVar->m_strGroup.View();
            const auto known = std::find(groups.begin(), groups.end(), group);
            groupOf.push_back(int32_t(known - groups.begin()));
            if (known == groups.end()) groups.push_back(group);
        }
        for (int32_t g = 0; g < int32_t(groups.size()); ++g)
            for (size_t i = 0; i < collection.size(); ++i)
                if (groupOf[i] == g) pStruct->m_vecDisplayVars.PushBack(collection[i]);
    }

    // 4. Full member lists: farthest ancestor's own members first.
    for (SClassStruct* pStruct : m_vecClassStructs) {
        for (int32_t a = pStruct->m_vecAncestors.Count() - 1; a >= 0; --a)
            for (SClassVarInfo* pVar : pStruct->m_vecAncestors[a]->m_vecOwnVars) pStruct->m_vecAllVars.PushBack(pVar);
        for (SClassVarInfo* pVar : pStruct->m_vecOwnVars) pStruct->m_vecAllVars.PushBack(pVar);
    }

    // 5. Numbers.
    for (int32_t c = 0; c < m_vecClassStructs.Count(); ++c) {
        SClassStruct* pStruct = m_vecClassStructs[c];
        pStruct->m_nClassIndex = c;
        for (int32_t v = 0; v < pStruct->m_vecAllVars.Count(); ++v) pStruct->m_vecAllVars[v]->m_nVarIndex = v;
    }
    K_GUARD_END(u"CClassPropertiesRiri::MakeAllClassPropertiesStruct")
}
