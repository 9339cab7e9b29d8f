#pragma once
// The sample player's look for the model-drawing tests: item records of the
// sample tree's head, face, body and cape meshes (all in the checker
// material) and the look record of character type 0 that wears them.
//
//     CItemManager* items = singletons.Fresh<CItemManager>();
//     CPlayerAttrManager* attrs = singletons.Fresh<CPlayerAttrManager>();
//     InstallSampleLook(*items, *attrs, 2000);           // items 101 to 104, the look of type 0
//     items->m_arrpItemAttr[kSampleCape] = SampleLookItem(kSampleCape, 114, u"ACIB01.001", u"NONE", u"ACIB01.A01");
#include <cstddef>
#include <cstdint>
#include <memory>

#include "character/PlayerAttrManager.h"
#include "core/KBasicString.h"
#include "items/ItemManager.h"

class KPlayerBase;

inline constexpr const char16_t* kSampleLookChecker = u"TEXTURE5000.CHECKER";
// The cape of the sample tree (the cloak item of the look tests).
inline constexpr uint32_t kSampleCape = 1105;

// An item record: its static mesh `mesh`, skeletal body `body` and
// animation, each in the material (the checker unless another is named). Body parts (classes 109 and 110)
// keep their material name (system flag 4).
inline std::unique_ptr<SITEMATTR> SampleLookItem(uint32_t id, uint16_t cls, const char16_t* mesh, const char16_t* body,
                                                 const char16_t* animation = u"NONE",
                                                 const char16_t* material = kSampleLookChecker) {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = cls;
    attr->pbCareer[0] = 1;  // usable by every career
    attr->vecstrStatMesh1PkName = {KBasicString(mesh)};
    attr->strStatMeshMaterial1PkName = {KBasicString(material)};
    attr->vecstrStatMesh2PkName = {KBasicString(u"NONE")};
    attr->vecstrStatMeshMaterial2PkName = {KBasicString(u"NONE")};
    attr->strResourceName1 = KBasicString(body);
    attr->strResourceName2 = KBasicString(material);
    attr->strResourceName3 = KBasicString(animation);
    if (cls == 109 || cls == 110) attr->dwSystemFunctionFlag = ESFF_KeepMaterialName;
    return attr;
}

// The look of character type 0 that wears items 101 (hair), 102 (face), 103
// (upper body) and 104 (lower body) with the idle motion "A001.001".
inline void InstallSampleLookRecord(CPlayerAttrManager& attrs) {
    SPCAttrData look;
    look.m_strDefaultSkelAnim = KBasicString(u"A001.001");
    look.m_unHairItemID = 101;
    look.m_unFaceItemID = 102;
    look.m_unUpperBodyItemID = 103;
    look.m_unLowBodyItemID = 104;
    look.m_oBoxData = SBoundingBoxData{100, 20, 100, 0};
    attrs.SetSkelMeshData(0, look);
}

// Items 101 (hair), 102 (face), 103 (upper body) and 104 (lower body) in a
// table of `itemSlots` rows, and the look of character type 0 that wears
// them.
inline void InstallSampleLook(CItemManager& items, CPlayerAttrManager& attrs, size_t itemSlots) {
    items.m_arrpItemAttr.resize(itemSlots);
    items.m_arrpItemAttr[101] = SampleLookItem(101, 601, u"HEAD5000.HAIRM", u"NONE");
    items.m_arrpItemAttr[102] = SampleLookItem(102, 600, u"HEAD5000.FACEM", u"NONE");
    items.m_arrpItemAttr[103] = SampleLookItem(103, 109, u"NONE", u"A01.U01");
    items.m_arrpItemAttr[104] = SampleLookItem(104, 110, u"NONE", u"A01.L01");
    InstallSampleLookRecord(attrs);
}

// The same look from the sample tree's own packages: face and hair of
// "CHARHEAD", body parts "U01" and "L01" of "ABODY", coloured from
// "CHARSKIN.ATLAS" (the dolls' read-back tests).
inline void InstallSampleTreeLook(CItemManager& items, CPlayerAttrManager& attrs, size_t itemSlots) {
    constexpr const char16_t* kSkin = u"CHARSKIN.ATLAS";
    items.m_arrpItemAttr.resize(itemSlots);
    items.m_arrpItemAttr[101] = SampleLookItem(101, 601, u"CHARHEAD.H000", u"NONE", u"NONE", kSkin);
    items.m_arrpItemAttr[102] = SampleLookItem(102, 600, u"CHARHEAD.F000", u"NONE", u"NONE", kSkin);
    items.m_arrpItemAttr[103] = SampleLookItem(103, 109, u"NONE", u"ABODY.U01", u"NONE", kSkin);
    items.m_arrpItemAttr[104] = SampleLookItem(104, 110, u"NONE", u"ABODY.L01", u"NONE", kSkin);
    InstallSampleLookRecord(attrs);
}

// A player pawn of the installed look: created, set up and given the
// character type's default model (its resources not loaded yet); null when
// the model cannot be built.
KPlayerBase* NewSampleLookPlayer(uint8_t characterType);
