#pragma once
// The readable source form of particle packages (data/Archives/Emitter/*.txt,
// described in docs/particles.md): a line-based text that names a package,
// its objects, their emitter definitions of each kind and the definitions'
// key lists, field by field under the engine members' names. The package
// writer turns each object into a ".kwea" block (PackageWriter::ParticleBlock);
// the tests compare what the engine loads with what the source says.
//
//     ParticleSourceFile source;
//     std::string error;
//     if (!ReadParticleSource(text, 5000, source, &error)) ... // error names the line
//     for (const ParticleRecord& object : source.Objects()) ... // emitters owned by 'source'
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PackageWriter.h"

class KObject;

namespace PackageWriter {

// The packages, definitions and keys of one source file, read at one archive
// version. Owns every definition and key its records point to.
class ParticleSourceFile {
public:
    ParticleSourceFile() = default;
    ParticleSourceFile(const ParticleSourceFile&) = delete;
    ParticleSourceFile& operator=(const ParticleSourceFile&) = delete;
    ParticleSourceFile(ParticleSourceFile&& other) noexcept { *this = std::move(other); }
    ParticleSourceFile& operator=(ParticleSourceFile&& other) noexcept;
    ~ParticleSourceFile();

    const std::u16string& Package() const { return m_strPackage; }
    const std::vector<int32_t>& Versions() const { return m_Versions; }
    // The package's objects in source order; each record's fullName is
    // PACKAGE.OBJECT and its emitters point into this file.
    const std::vector<ParticleRecord>& Objects() const { return m_Objects; }
    // The object's name (the part after the point of its full name).
    static std::u16string ObjectName(const ParticleRecord& record);

private:
    void Clear() noexcept;
    friend bool ReadParticleSource(std::string_view, int32_t, ParticleSourceFile&, std::string*);
    std::u16string m_strPackage;
    std::vector<int32_t> m_Versions;
    std::vector<ParticleRecord> m_Objects;
    std::vector<std::unique_ptr<KEmitter>> m_Emitters;
    std::vector<std::unique_ptr<KObject>> m_Keys;
};

// Reads a source text (UTF-8) at an archive version: "{version}" inside any
// text value and the package name stands for the version's digits. False,
// with "line N: reason" in *error, for an unknown word or field, a field of
// another kind, a value that does not parse or does not fit its field, a
// field before its object or definition, or a package without a name.
bool ReadParticleSource(std::string_view text, int32_t version, ParticleSourceFile& out, std::string* error);

// The field names a source may give, in the order the package writer
// stores them: the package's, the common definition's, and each kind's own
// (kind 0 sprite to 4 track), and each key list's ("color", "size", ...).
std::vector<std::string> ParticleSourcePackageFields();
std::vector<std::string> ParticleSourceEmitterFields(uint32_t kind);
std::vector<std::string> ParticleSourceKeyFields(std::string_view list);

// The folder of particle sources below a data folder ("Archives/Emitter").
std::filesystem::path ParticleSourceFolder(const std::filesystem::path& dataFolder);

// Every "*.txt" source of the folder (sorted by file name) as the packages
// it writes, one per listed version. False with the file and line in
// *error when a source cannot be read.
bool ParticleSourcePackages(const std::filesystem::path& dataFolder, std::vector<SamplePackage>& out,
                            std::string* error);

}  // namespace PackageWriter
