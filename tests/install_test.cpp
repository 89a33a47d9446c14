// `cmake --install` puts the program in bin/ without its debugging symbols, while the
// program in the build tree keeps them for the debugger.
#include <gtest/gtest.h>
#include <elf.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The names of an ELF64 file's sections; empty when it is not one.
std::vector<std::string> SectionNames(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is tested first, so memcmp has four bytes to read. A file that cannot be opened
    // gives no bytes and ends here with an empty list.
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return {};
    Elf64_Ehdr eh;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    // Fetches section header i. One that would reach past the end of the file comes back zeroed,
    // and memcpy is used because the offset comes from the file and may not be aligned for the
    // struct.
    auto section = [&](size_t i) {
        Elf64_Shdr sh{};
        size_t at = size_t(eh.e_shoff) + i * eh.e_shentsize;
        if (at + sizeof sh <= bytes.size()) std::memcpy(&sh, bytes.data() + at, sizeof sh);
        return sh;
    };
    // e_shstrndx is the index of the section that holds the names. A file without section headers
    // has 0 for both values, and 0 >= 0 also ends here.
    if (eh.e_shstrndx >= eh.e_shnum) return {};
    Elf64_Shdr names = section(eh.e_shstrndx);
    std::vector<std::string> out;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        // sh_name is an offset into the name table: with the table at 4096 and sh_name 27, the
        // name starts at byte 4123.
        size_t at = size_t(names.sh_offset) + section(i).sh_name;
        // strnlen is held to the bytes left in the file, so a name without a terminator cannot run
        // past the buffer.
        if (at < bytes.size()) out.emplace_back(bytes.data() + at, strnlen(bytes.data() + at, bytes.size() - at));
    }
    return out;
}

// The libraries an ELF64 program names as needed (its DT_NEEDED entries).
std::vector<std::string> NeededLibraries(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) return {};
    Elf64_Ehdr eh;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    std::vector<std::string> out;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh{};
        size_t at = size_t(eh.e_shoff) + i * eh.e_shentsize;
        // Headers lie one after another, so once one does not fit, the later ones do not either.
        if (at + sizeof sh > bytes.size()) break;
        std::memcpy(&sh, bytes.data() + at, sizeof sh);
        // For a dynamic section, sh_link is the index of the string table its entries refer to.
        if (sh.sh_type != SHT_DYNAMIC || sh.sh_link >= eh.e_shnum) continue;
        Elf64_Shdr strings{};
        std::memcpy(&strings, bytes.data() + size_t(eh.e_shoff) + sh.sh_link * eh.e_shentsize, sizeof strings);
        // Entries are 16 bytes, so an sh_size of 48 is read at offsets 0, 16 and 32. The tag test
        // below passes over the closing DT_NULL entries.
        for (size_t off = 0; off + sizeof(Elf64_Dyn) <= sh.sh_size; off += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, bytes.data() + sh.sh_offset + off, sizeof d);
            if (d.d_tag != DT_NEEDED) continue;
            size_t name = size_t(strings.sh_offset) + d.d_un.d_val;
            if (name < bytes.size()) out.emplace_back(bytes.data() + name);
        }
    }
    return out;
}

// rfind with position 0 is a prefix test: ".debug_info" counts, ".rela.debug_info" does not.
// ".dynsym" is not looked for, as a stripped program keeps it for the loader.
bool HasDebugging(const std::vector<std::string>& sections) {
    for (const auto& s : sections)
        if (s == ".symtab" || s.rfind(".debug_", 0) == 0) return true;
    return false;
}

TEST(Install, PutsTheProgramInBinStripped) {
    if (!std::filesystem::exists(std::filesystem::path(QUILTORA_BINARY_DIR) / "quiltoras"))
        GTEST_SKIP() << "this build makes no program (the desktop back end is off)";
    // The process id keeps two runs at the same time apart. The removal that follows clears what
    // an earlier process with the same id may have left.
    auto prefix = std::filesystem::temp_directory_path() / ("quiltora_install_" + std::to_string(getpid()));
    std::filesystem::remove_all(prefix);
    // The quotes keep paths with spaces in one piece. Standard output is dropped, while error
    // messages still reach the test log.
    std::string command = std::string("\"") + QUILTORA_CMAKE_COMMAND + "\" --install \"" + QUILTORA_BINARY_DIR +
                          "\" --prefix \"" + prefix.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::path installed = prefix / "bin" / "quiltoras";
    std::vector<std::string> sections = SectionNames(installed);
    std::filesystem::path built = std::filesystem::path(QUILTORA_BINARY_DIR) / "quiltoras";
    std::vector<std::string> builtSections = SectionNames(built);
    // Names and sizes are taken before the prefix is deleted, so the checks below can stop the
    // test without leaving the installed tree behind.
    auto installedSize = std::filesystem::file_size(installed), builtSize = std::filesystem::file_size(built);
    std::filesystem::remove_all(prefix);

    // An unreadable file gives an empty list, which would pass the check for debugging sections,
    // so it is ruled out first.
    ASSERT_FALSE(sections.empty()) << "not a program: " << installed;
    EXPECT_FALSE(HasDebugging(sections));
    // The build keeps what the install leaves out.
    if (HasDebugging(builtSections)) {
        // Sizes are compared just when the build has symbols to lose; a build without them may
        // install at the same size.
        EXPECT_LT(installedSize, builtSize);
    }
}

// Sound starts switched off: SDL2 is loaded at the first sound, so the program does not
// name it among the libraries every start loads.
TEST(Program, DoesNotLinkSdl) {
    std::filesystem::path built = std::filesystem::path(QUILTORA_BINARY_DIR) / "quiltoras";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "this build makes no program (the desktop back end is off)";
    std::vector<std::string> needed = NeededLibraries(built);
    ASSERT_FALSE(needed.empty()) << "no dynamic section read from " << built;
    bool qt = false;
    for (const auto& n : needed) {
        EXPECT_EQ(n.find("SDL"), std::string::npos) << n;
        // Finding Qt6Widgets shows that real names were read, so the absence of SDL means
        // something.
        qt = qt || n.find("Qt6Widgets") != std::string::npos;
    }
    EXPECT_TRUE(qt) << "the list of needed libraries was not read";
}

}  // namespace
