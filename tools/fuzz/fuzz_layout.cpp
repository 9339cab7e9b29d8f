// Layout files are outside input: any text must parse or be refused, and
// every element read into windows, dialogs, pictures and labels, without an
// out-of-bounds access, an endless loop or a stray exception; the windows
// are then drawn without a renderer and destroyed.
//
// Input: the layout text. The root element is read as a dialog, each
// "Child" makes what its "Kind" names.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KDialogBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    KWindowManager::Instance()->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    if (!LayoutParseText(document, text.c_str(), u"fuzz")) return 0;
    // An exception escaping here is a finding: bad layouts are logged, never
    // fatal.
    for (const char16_t* cls : {u"KDialogBase", u"KSimplePicture", u"KSimpleLabel"}) {
        auto* window = static_cast<KWindowBase*>(KObject::CreateObject(cls));
        if (!window) continue;
        window->XMLSetProperties(document.RootElement());
        window->InitWindow();
        // A dialog comes back on a 1024 x 768 screen from wherever the
        // layout placed it.
        if (auto* dialog = dynamic_cast<KDialogBase*>(window)) dialog->OnAdjustLayout(1024, 768);
        window->RenderWindow(KPoint{0, 0}, 0);
        window->RenderWindow(KPoint{0, 0}, 1);
        if (!window->IsDestroyed()) window->Destroy();
    }
    // The game sweeps destroyed objects every 10 s; without the sweep the
    // object table grows over the whole run and every input pays for the
    // inputs before it.
    KObject::RoutineWork(11.0);
    return 0;
}
