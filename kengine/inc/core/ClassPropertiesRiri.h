#pragma once
// Reflected class properties.
//
// For every runtime class, CClassPropertiesRiri keeps a description of its
// editable members: member name, display label, group, type code and byte
// offset, plus an enumeration of choices (type 15) or the class of vector
// elements (type 200). Each class describes its own members in its
// class_PropertiesSetup:
//
//     void KFoo::class_PropertiesSetup()
//     {
//         K_PROPERTY(KFoo, m_fRate, u"Rate", CLASSVAR_FLOAT, u"Axis Shift");
//     }
//
// At start-up Init registers every class of the registration list under its
// record's name and runs its setup on a throw-away instance right after, so a
// setup adds members only. It then merges in the members each class
// inherits, orders each class's members by group and numbers classes and
// members. The records are the program's table of member names and labels
// for editing tools; the game reads and writes no object member through them.
//
// Main thread only (start-up and shutdown); no lock.
#include <cstdint>
#include <type_traits>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"

class KObject;
struct KRuntimeClass;

// Byte offset of a member in the object a class_PropertiesSetup runs on
// (the throw-away instance the registry made for it).
#define KCLASS_VAR_OFFSET(member) \
    int32_t(reinterpret_cast<const char*>(&this->member) - reinterpret_cast<const char*>(this))

// Registering members: each member is named once, as a token, and the
// helpers derive from that token both the member name text and the offset,
// and from the class token the class name text:
//
//     K_PROPERTY(KFoo, m_fRate, u"Rate", CLASSVAR_FLOAT, u"Axis Shift");
//
// registers exactly what
//
//     props->AddClassVar(u"KFoo", u"m_fRate", u"Rate", CLASSVAR_FLOAT, u"Axis Shift",
//                        KCLASS_VAR_OFFSET(m_fRate), u"", 0, nullptr);
//
// did. They are used inside KFoo::class_PropertiesSetup only; naming another
// class than the one being set up, or a member the class does not have, does
// not compile. Members are registered in the order of the calls, as before.
//
//   K_PROPERTY(Class, member, label, type, group)
//   K_PROPERTY_CB(Class, member, label, type, group, callBack)
//       a plain member (AddClassVar; no description, extra value 0)
//   K_PROPERTY_VECTOR(Class, member, elementClass, label, group)
//       a KVector of objects of elementClass (AddVectorVar, type 200)
//   K_PROPERTY_REF(Class, member, type, group, callBack)
//       a resource reference held in the member itself (AddClassVarforUsing
//       with the member's name as label, outer and inner name, and its
//       offset as both offsets)
//   K_PROPERTY_CHOICE(Class, member, value)
//       one choice of a selection member, labelled with the value's token
//       (AddSelEnumName)
#define K_PROPERTY_TEXT(token) u"" #token
#define K_PROPERTY_CLASS_CHECK(Class)                                                     \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Class>,            \
                  "a property helper names " #Class ", which is not the class being set up")

#define K_PROPERTY_CB(Class, member, label, type, group, callBack)                                           \
    do {                                                                                                     \
        K_PROPERTY_CLASS_CHECK(Class);                                                                       \
        CClassPropertiesRiri::Instance()->AddClassVar(K_PROPERTY_TEXT(Class), K_PROPERTY_TEXT(member), label, \
                                                      type, group, KCLASS_VAR_OFFSET(member), u"", 0,        \
                                                      callBack);                                             \
    } while (0)
#define K_PROPERTY(Class, member, label, type, group) K_PROPERTY_CB(Class, member, label, type, group, nullptr)

#define K_PROPERTY_VECTOR(Class, member, elementClass, label, group)                                           \
    do {                                                                                                        \
        K_PROPERTY_CLASS_CHECK(Class);                                                                          \
        CClassPropertiesRiri::Instance()->AddVectorVar(K_PROPERTY_TEXT(Class), K_PROPERTY_TEXT(member),          \
                                                       elementClass, label, group, KCLASS_VAR_OFFSET(member), 0, \
                                                       nullptr);                                                \
    } while (0)

#define K_PROPERTY_REF(Class, member, type, group, callBack)                                                    \
    do {                                                                                                         \
        K_PROPERTY_CLASS_CHECK(Class);                                                                           \
        CClassPropertiesRiri::Instance()->AddClassVarforUsing(                                                   \
            K_PROPERTY_TEXT(Class), K_PROPERTY_TEXT(member), type, K_PROPERTY_TEXT(member),                      \
            KCLASS_VAR_OFFSET(member), K_PROPERTY_TEXT(member), KCLASS_VAR_OFFSET(member), group, 0, callBack);  \
    } while (0)

#define K_PROPERTY_CHOICE(Class, member, value)                                                          \
    do {                                                                                                  \
        K_PROPERTY_CLASS_CHECK(Class);                                                                    \
        static_cast<void>(sizeof(this->member));                                                          \
        CClassPropertiesRiri::Instance()->AddSelEnumName(K_PROPERTY_TEXT(Class), K_PROPERTY_TEXT(member), \
                                                         K_PROPERTY_TEXT(value), value);                  \
    } while (0)

// Runs after a tool has changed the member; gets the object.
using KClassVarCallBack = void (*)(KObject*);

// Type codes of registered members. The registry itself acts only on
// CLASSVAR_SELECTION (takes enumeration entries) and CLASSVAR_OBJECTVECTOR.
enum EClassVarType : int32_t {
    CLASSVAR_BOOL = 2,             // 32-bit on/off (m_b...)
    CLASSVAR_BYTE = 3,             // unsigned 8-bit (m_by...)
    CLASSVAR_WORD = 4,             // 16-bit (m_w...)
    CLASSVAR_INT = 7,              // signed 32-bit (m_n...)
    CLASSVAR_UINT = 8,             // unsigned 32-bit (m_un...)
    CLASSVAR_FLOAT = 10,           // 32-bit float (m_f...)
    CLASSVAR_DURATION = 11,        // a duration in seconds
    CLASSVAR_BYTEBOOL = 12,        // 8-bit on/off
    CLASSVAR_STRING = 14,          // KBasicString
    CLASSVAR_SELECTION = 15,       // 32-bit value chosen from the member's enumeration
    CLASSVAR_COLOR = 16,
    CLASSVAR_VECTOR3 = 17,         // three components
    CLASSVAR_ROTATOR = 19,
    CLASSVAR_RANGE = 20,
    CLASSVAR_VECTORRANGE = 21,
    CLASSVAR_FLOAT4 = 22,          // four 32-bit floats (red, green, blue, alpha factors)
    CLASSVAR_COLORRANGE = 26,      // a range per colour channel (red, green, blue)
    CLASSVAR_PROPOBJECT = 27,      // an owned property object
    CLASSVAR_MATERIALREF = 100,
    CLASSVAR_ATTACHMENTREF = 101,
    CLASSVAR_STATICMESHREF = 102,
    CLASSVAR_SKELMESHREF = 104,
    CLASSVAR_SKELANIMREF = 105,
    CLASSVAR_OBJECTVECTOR = 200,   // KVector of runtime-class objects
};

// One choice of a selection member.
struct SClassEnumEntry {
    KBasicString m_strLabel;
    int32_t m_nValue = 0;
};

// One registered member.
struct SClassVarInfo {
    KBasicString m_strVarName;       // "m_fXAxisRate"
    KBasicString m_strLabel;         // "X Axis Rate"
    KBasicString m_strGroup;         // "Axis Shift"
    KVector<SClassEnumEntry> m_vecEnum;  // type 15 only
    KBasicString m_strElementClass;  // runtime class of the elements of a type-200 member
    KBasicString m_strDescription;
    int32_t m_nOffset = 0;           // byte offset in the object
    int32_t m_nOffset2 = -1;         // offset inside an embedded object, -1 for plain members
    int32_t m_nExtraValue = 0;
    KClassVarCallBack m_pfnCallBack = nullptr;     // after a tool changed the member
    KClassVarCallBack m_pfnPreCallBack = nullptr;  // before a tool changes it (set after registration)
    int32_t m_nWord0 = 0;            // set to 0 by every registration
    int32_t m_nWord1 = 1;            // set to 1 by every registration
    int32_t m_nType = 0;             // EClassVarType
    int32_t m_nVarIndex = 0;         // position in the class's full member list
    KBasicString m_strInnerVarName;  // the member inside the embedded object (AddClassVarforUsing)
};

// The description of one class. The class index is the first word: the
// runtime class record's property pointer leads to it.
struct SClassStruct {
    int32_t m_nClassIndex = 0;
    KHashMap<KBasicString, SClassVarInfo*> m_VarMap;  // own and, after Init, inherited members
    KVector<SClassVarInfo*> m_vecOwnVars;             // registration order
    KVector<SClassVarInfo*> m_vecDisplayVars;         // own and inherited, ordered by group
    KVector<SClassVarInfo*> m_vecAllVars;             // farthest ancestor's own first, the class's own last
    KVector<SClassStruct*> m_vecAncestors;            // nearest base first
    KRuntimeClass* m_pRuntimeClass = nullptr;
};

class CClassPropertiesRiri : public KSingleton<CClassPropertiesRiri> {
    friend class KSingleton<CClassPropertiesRiri>;

public:
    // Frees every class description, clears the records' property pointers
    // and deletes the registry (engine shutdown). Nothing when none exists.
    static void Destroy();

    // Builds every class's description and arms the object system's checks;
    // 0 on success. Needs KObject::SystemStaticInit first.
    int Init();

    // Registers a class once (nothing for a replication class or a class
    // already registered). Init registers every class of the registration
    // list itself; this is for a name known only as text. A name without a
    // runtime class record is fatal, the error naming it.
    void AddClassName(const char16_t* className);
    void AddClassVar(const char16_t* className, const char16_t* varName, const char16_t* label, int32_t type,
                     const char16_t* group, int32_t offset, const char16_t* description, int32_t extraValue,
                     KClassVarCallBack callBack);
    // A KVector of objects of elementClass (type 200). An offset outside the
    // class's object is fatal.
    void AddVectorVar(const char16_t* className, const char16_t* varName, const char16_t* elementClass,
                      const char16_t* label, const char16_t* group, int32_t offset, int32_t extraValue,
                      KClassVarCallBack callBack);
    // A member of an embedded object: offset1 places the embedded object in
    // the class, offset2 the member in it. Offsets outside the class's
    // object are fatal.
    void AddClassVarforUsing(const char16_t* className, const char16_t* label, int32_t type, const char16_t* varName,
                             int32_t offset1, const char16_t* innerVarName, int32_t offset2, const char16_t* group,
                             int32_t extraValue, KClassVarCallBack callBack);
    // Appends a choice to a selection member; other members are left alone.
    void AddSelEnumName(const char16_t* className, const char16_t* varName, const char16_t* label, int32_t value);
    // Empties a member's enumeration.
    void DelEnumData(const char16_t* className, const char16_t* varName);

    // Lookups; null when unknown. The class lookup is remembered in m_ClassPropIter.
    SClassStruct* GetClassStructByName(const char16_t* className);
    SClassVarInfo* GetVarStructByName(const char16_t* className, const char16_t* varName);
    // The same lookup in a class already found (a registration finds its
    // class once, then its member through this).
    static SClassVarInfo* GetVarStructByName(SClassStruct* pStruct, const char16_t* varName);

    // Registers the class now and ignores its later registrations.
    void RegisterReplictionClassName(const char16_t* className);
    // Registers every class, runs its setup and builds the merged, ordered
    // member lists.
    void MakeAllClassPropertiesStruct();

    int32_t GetClassCount() const { return m_vecClassStructs.Count(); }
    // The class with that index, or null.
    SClassStruct* GetClassStruct(int32_t index);
    const KBasicString* GetClassNameAt(int32_t index);

    using ClassMap = KHashMap<KBasicString, SClassStruct*>;
    using NameSet = KHashMap<KBasicString, int32_t>;

private:
    CClassPropertiesRiri() = default;
    ~CClassPropertiesRiri();
    CClassPropertiesRiri(const CClassPropertiesRiri&) = delete;
    CClassPropertiesRiri& operator=(const CClassPropertiesRiri&) = delete;

    // True (and nothing to do) when the name is a replication class or
    // already registered.
    bool IsClassNameTaken(const KBasicString& name);
    // Registers the record's class under its name once.
    void AddClass(KRuntimeClass* pClass);
    // New or existing member record of a registered class, filled with the
    // fields every adder shares; null (after the "Can't found" line naming
    // the class) when the class is not registered.
    SClassVarInfo* PrepareVar(const char16_t* className, const char16_t* varName, const char16_t* label,
                              int32_t type, const char16_t* group, int32_t offset, int32_t extraValue,
                              KClassVarCallBack callBack);
    void FreeAll();

    KVector<KBasicString> m_vecClassNames;     // registration order
    KVector<SClassStruct*> m_vecClassStructs;  // registration order; position = class index
    ClassMap m_ClassMap;
    ClassMap::Iterator m_ClassPropIter;        // last class lookup
    NameSet m_ReplicationSet;
    NameSet::Iterator m_ReplicationIter;       // last replication-set lookup
};
