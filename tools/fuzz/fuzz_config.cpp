// Configuration files are outside input: any bytes must load as sections
// (or be refused) without an out-of-bounds access or a stray exception,
// plain and scrambled, in the plain and the serial load, and survive a save
// and a reload unchanged.
//
// Input: one control byte (bit 0: scrambled form, bit 1: serial load,
// bit 2: through the option table, which creates sections on demand), then
// the file.
#include "ConfigTreeWriter.h"
#include "FileFuzzSupport.h"
#include "files/KConfigTokenBase.h"
#include "core/KException.h"

namespace {

// A table whose hook creates missing sections, as the option file's does.
class CreatingTable : public KConfigTokenBase {
public:
    int SetVarValue(const KBasicString& section, const KBasicString& key, const KBasicString& value) override {
        AddSection(section);
        return KConfigTokenBase::SetVarValue(section, key, value);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace GameTreeWriter;
    const ConfigFile user = ConfigFile::FromUtf8(
        "[SYSTEMOPTION]\nOPENVERSION=1\nREGIONNO=0\n  KEY = value  \n[IDSCSERVERINFO]\nIDSCSERVER0=127.0.0.1:6200\n");
    const ConfigFile system = ConfigFile::FromUtf8("[EMITTERLOADPACKAGELIST]\nLOADEMITTER=A\nLOADEMITTER=B\n");
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0x00, user.Ini()), FileFuzz::Prefixed(0x01, user.Inc()),
                          FileFuzz::Prefixed(0x02, system.Ini()), FileFuzz::Prefixed(0x03, system.Inc()),
                          FileFuzz::Prefixed(0x04, Utf16Text(u";c\n[a]\nx\n=\n[]\n[b\nk=v=w\n"))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("config");
    FileFuzz::WriteFile(root / "Game" / "c.ini", data + 1, size - 1);
    const uint8_t control = data[0];
    const int scrambled = control & 1;
    const bool serial = (control & 2) != 0;

    CreatingTable creating;
    KConfigTokenBase plain;
    KConfigTokenBase& table = (control & 4) ? static_cast<KConfigTokenBase&>(creating) : plain;
    int rc = -1;
    try {
        rc = serial ? table.LoadFileDataByAutoSerial(u"../Game/c.ini", scrambled)
                    : table.LoadFileData(u"../Game/c.ini", scrambled);
    } catch (const char16_t*) {
        // Only the serial load's rules may raise the fatal assertion.
        if (!serial) __builtin_trap();
        ResetExceptionHistory();
        return 0;
    }
    if (rc != 0 && rc != -1) __builtin_trap();

    // Whatever loaded is written back line for line (no saved line is longer
    // than the line it came from), so a save always reloads, with the same
    // sections and entries.
    if (table.SaveFileData(u"../Game/saved.ini") == 0) {
        KConfigTokenBase again;
        if (again.LoadFileData(u"../Game/saved.ini", 0) != 0) __builtin_trap();
        if (again.GetSectionCount() != table.GetSectionCount()) __builtin_trap();
        if (again.BuildFileText().size() != table.BuildFileText().size()) __builtin_trap();
    }
    ResetExceptionHistory();
    return 0;
}
