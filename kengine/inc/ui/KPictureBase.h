#pragma once
// KPictureBase: the window that shows one cut picture (its painter's current
// picture over the window's rectangle, with its back pictures) and its
// static texts on top. KSimplePicture is the concrete class layouts, back
// pictures and the game's icon pictures are made of.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KPictureBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPictureBase)
public:
    void class_PropertiesSetup() override;

    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The window's keys, then "TextAlphaWrite".
    int XMLSetProperties(TiXmlElement* element) override;
    // Neither handled nor passed to children.
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override { return 0; }

    // The current picture: the name (an empty one keeps the old), then the
    // six values through the painter's accessors.
    void SetPic(const KBasicString& name, float cutX, float cutY, float cutWidth, float cutHeight, float jambWidth,
                float jambHeight);
    // Only the name; a painter without pictures gets one of the window's size.
    void SetPic(const KBasicString& name);
    // A copy of the record replaces the current one.
    void SetPic(const SCutPicData& record);
    void SetTextAlphaWrite(int32_t flag) { m_bTextAlphaWrite = flag; }

    int32_t m_bTextAlphaWrite = 0;  // "TextAlphaWrite": the alpha-write flag of every picture drawn
};

class KSimplePicture : public KPictureBase {
    DECLARE_KRUNTIME_CLASS(KSimplePicture)
public:
    void class_PropertiesSetup() override;
};
