// Writes a program's map file: its functions by ELF section header index and offset from
// the section's start, in the layout that framework/app/CrashMapFile.h reads, so that the
// report run after a crash can name the report's logical addresses.
//
//   map_file_writer PROGRAM OUTPUT.map
//
// PROGRAM is a 64-bit little-endian x86-64 ELF file. The functions come from its symbol
// table, or from its dynamic symbol table when it has none. Only the headers and the two
// tables are read, which keeps the step fast on large sanitized programs. The map file is
// replaced in one step.

#include "framework/app/CrashMapFile.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/StringHelpers.h"

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ElfFile {
    std::unique_ptr<FILE, decltype(&std::fclose)> mFile{nullptr, &std::fclose};
    uint64_t mSize = 0;
};

struct MapSymbol {
    Zest::LogicalAddress mAddress;
    // Of several functions at one address the map keeps the last: global before weak
    // before local.
    int mBindingRank = 0;
    std::string_view mName;
    uint64_t mVirtualAddress = 0;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "map_file_writer: %s\n", message.c_str());
    return 1;
}

// The bytes at [offset, offset + length) of the file; false when they lie outside it or
// cannot be read.
bool ReadBytes(const ElfFile& elf, const uint64_t offset, const uint64_t length, void* out)
{
    if (offset > elf.mSize || length > elf.mSize - offset)
        return false;
    if (length == 0)
        return true;
    return fseeko(elf.mFile.get(), static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, length, elf.mFile.get()) == length;
}

template <typename Record>
bool ReadTable(const ElfFile& elf, const uint64_t offset, const uint64_t count, std::vector<Record>* out)
{
    if (count > elf.mSize / sizeof(Record))
        return false;
    out->resize(count);
    return ReadBytes(elf, offset, count * sizeof(Record), out->data());
}

std::string CheckHeader(const Elf64_Ehdr& header)
{
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "is not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != EM_X86_64)
        return Zest::FormatString("is not a 64-bit little-endian x86-64 program (class %d, data %d, machine %d)",
                                  header.e_ident[EI_CLASS], header.e_ident[EI_DATA], header.e_machine);
    if (header.e_shoff == 0)
        return "has no section headers";
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return Zest::FormatString("has section headers of %d bytes", header.e_shentsize);
    return {};
}

// The section headers; an ELF file with more sections than its header can count keeps the
// count in the first section header.
bool ReadSections(const ElfFile& elf, const Elf64_Ehdr& header, std::vector<Elf64_Shdr>* sections)
{
    uint64_t count = header.e_shnum;
    if (count == 0) {
        Elf64_Shdr first{};
        if (!ReadBytes(elf, header.e_shoff, sizeof(first), &first))
            return false;
        count = first.sh_size;
    }
    return ReadTable(elf, header.e_shoff, count, sections);
}

const Elf64_Shdr* FindSymbolTable(const std::vector<Elf64_Shdr>& sections)
{
    for (const Elf32_Word type : {SHT_SYMTAB, SHT_DYNSYM}) {
        const auto table = std::find_if(sections.begin(), sections.end(),
                                        [type](const Elf64_Shdr& section) { return section.sh_type == type; });
        if (table != sections.end())
            return &*table;
    }
    return nullptr;
}

int BindingRank(const unsigned char info)
{
    switch (ELF64_ST_BIND(info)) {
    case STB_GLOBAL:
        return 2;
    case STB_WEAK:
        return 1;
    default:
        return 0;
    }
}

// The functions that a logical address can name: defined in a section of the file at an
// offset that fits the map's eight digits. False when a name lies outside the string table.
bool CollectFunctions(const std::vector<Elf64_Sym>& symbols, const std::vector<char>& names,
                      const std::vector<Elf64_Shdr>& sections, std::vector<MapSymbol>* functions)
{
    for (const Elf64_Sym& symbol : symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_shndx >= SHN_LORESERVE || symbol.st_shndx >= sections.size())
            continue;
        if (symbol.st_name >= names.size())
            return false;
        const char* const name = names.data() + symbol.st_name;
        const void* const nameEnd = std::memchr(name, '\0', names.size() - symbol.st_name);
        if (nameEnd == nullptr)
            return false;
        const Elf64_Shdr& section = sections[symbol.st_shndx];
        if (symbol.st_value < section.sh_addr || symbol.st_value - section.sh_addr > UINT32_MAX)
            continue;
        functions->push_back(MapSymbol{{symbol.st_shndx, static_cast<uint32_t>(symbol.st_value - section.sh_addr)},
                                       BindingRank(symbol.st_info),
                                       std::string_view(name, static_cast<const char*>(nameEnd) - name),
                                       symbol.st_value});
    }
    return true;
}

std::string FormatMap(const std::string& programName, std::vector<MapSymbol>& functions)
{
    std::sort(functions.begin(), functions.end(), [](const MapSymbol& a, const MapSymbol& b) {
        if (a.mAddress != b.mAddress)
            return a.mAddress < b.mAddress;
        if (a.mBindingRank != b.mBindingRank)
            return a.mBindingRank < b.mBindingRank;
        return a.mName < b.mName;
    });
    std::string map = " " + programName + "\n\n" +
                      " Address         Publics by Value              Rva+Base       Lib:Object\n\n";
    // Of the functions at one address only the one the reader would keep is written; names
    // that would not read back (holding a space, or too long for a line) are left out.
    std::string pending;
    for (size_t i = 0; i < functions.size(); ++i) {
        const MapSymbol& function = functions[i];
        const std::string line =
            Zest::FormatMapSymbolLine(function.mAddress, std::string(function.mName), function.mVirtualAddress);
        if (!line.empty())
            pending = line;
        const bool lastAtAddress = i + 1 == functions.size() || functions[i + 1].mAddress != function.mAddress;
        if (lastAtAddress && !pending.empty()) {
            map += pending + "\n";
            pending.clear();
        }
    }
    return map;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: map_file_writer PROGRAM OUTPUT.map");
    const std::string programPath = argv[1];
    const std::string mapPath = argv[2];

    ElfFile elf;
    elf.mFile.reset(std::fopen(programPath.c_str(), "rb"));
    if (!elf.mFile)
        return Fail("cannot read " + programPath + ": " + std::strerror(errno));
    std::error_code sizeError;
    elf.mSize = std::filesystem::file_size(programPath, sizeError);
    if (sizeError)
        return Fail("cannot read " + programPath + ": " + sizeError.message());

    Elf64_Ehdr header{};
    if (!ReadBytes(elf, 0, sizeof(header), &header))
        return Fail(programPath + " is not an ELF file");
    if (const std::string problem = CheckHeader(header); !problem.empty())
        return Fail(programPath + " " + problem);

    std::vector<Elf64_Shdr> sections;
    if (!ReadSections(elf, header, &sections))
        return Fail(programPath + ": the section headers lie outside the file");
    const Elf64_Shdr* const symbolTable = FindSymbolTable(sections);
    if (symbolTable == nullptr)
        return Fail(programPath + " has no symbol table");
    if (symbolTable->sh_entsize != sizeof(Elf64_Sym) || symbolTable->sh_link >= sections.size() ||
        sections[symbolTable->sh_link].sh_type != SHT_STRTAB)
        return Fail(programPath + ": the symbol table is malformed");

    std::vector<Elf64_Sym> symbols;
    std::vector<char> names;
    const Elf64_Shdr& nameTable = sections[symbolTable->sh_link];
    if (!ReadTable(elf, symbolTable->sh_offset, symbolTable->sh_size / sizeof(Elf64_Sym), &symbols) ||
        !ReadTable(elf, nameTable.sh_offset, nameTable.sh_size, &names))
        return Fail(programPath + ": the symbol table lies outside the file");

    std::vector<MapSymbol> functions;
    if (!CollectFunctions(symbols, names, sections, &functions))
        return Fail(programPath + ": a symbol's name lies outside the string table");

    const std::string map = FormatMap(std::filesystem::path(programPath).filename().string(), functions);
    if (!Zest::WriteFileAtomically(mapPath, reinterpret_cast<const uint8_t*>(map.data()), map.size()))
        return Fail("cannot write " + mapPath + ": " + std::strerror(errno));
    return 0;
}
