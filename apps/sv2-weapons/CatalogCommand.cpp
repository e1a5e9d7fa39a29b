// sv2-weapons catalog: list, extract and build catalog archives.
//
//   catalog list ARCHIVE [--listing FILE]
//   catalog extract ARCHIVE NAME [-o FILE]
//   catalog extract ARCHIVE --all -o DIR
//   catalog build OUT.CAT [--version N] [--scrambled] [--ansi] [--number N] FILE...
//
// Arguments are host paths. Entry names inside an archive are Windows-form relative paths; when
// extracting, a name that would land outside the output folder (a ".." component, a leading
// separator, a drive colon) is refused and the other entries are still written.

#include "Commands.h"
#include "Options.h"

#include "files/Catalog.h"
#include "files/CatalogBuilder.h"
#include "files/CatalogExtractor.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::cli {

namespace {

using files::Catalog;

constexpr const char* kUsage =
    "usage: sv2-weapons catalog list ARCHIVE [--listing FILE]\n"
    "       sv2-weapons catalog extract ARCHIVE NAME [-o FILE]\n"
    "       sv2-weapons catalog extract ARCHIVE --all -o DIR\n"
    "       sv2-weapons catalog build OUT.CAT [--version N] [--scrambled] [--ansi] [--number N] FILE...\n"
    "  build names each entry after the FILE argument: a relative path keeps its folders\n"
    "  (a/b.ini becomes A\\B.INI in look-ups), an absolute one keeps only its file name.\n";

constexpr std::string_view kCommand = "sv2-weapons catalog";

int Usage() {
    return UsageError(kCommand, "", kUsage);
}

// Looks through a subcommand's words for --help and for options it does not know. The word after
// an option that takes a value is that value, even when it starts with '-' (--number -3). Returns
// the exit code when the run ends here, nothing when the words may be parsed on.
std::optional<int> CheckOptions(const Arguments& args, std::initializer_list<std::string_view> flags,
                                std::initializer_list<std::string_view> withValue) {
    const auto known = [](std::initializer_list<std::string_view> options, std::string_view word) {
        for (std::string_view option : options) {
            if (option == word)
                return true;
        }
        return false;
    };
    // Word 0 is the subcommand's own name, so the scan starts at 1. The first help word or unknown
    // option met decides the result: "list --bogus --help" reports --bogus and never reaches the
    // help.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (IsHelpOption(args[i]))
            return ShowHelp(kUsage);
        // Skipping the value means "--listing --help" names a file called --help instead of
        // showing the usage. When the option is the last word, the skip just ends the loop; the
        // missing value is then caught by the caller's own checks.
        if (known(withValue, args[i]))
            ++i;
        else if (IsOption(args[i]) && !known(flags, args[i]))
            return UnknownOption(kCommand, args[i], kUsage);
    }
    return std::nullopt;
}

// Prints the line but chooses no exit code; callers return 1 for a file or archive that failed and
// 2 for a bad option value. In the second case the first argument is the rejected value, not a
// file name.
void Error(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "sv2-weapons catalog: %s: %s\n", file.c_str(), what.c_str());
}

std::u16string Internal(const std::string& hostPath) {
    return platform::ToInternalPath(hostPath);
}

std::string Utf8(std::u16string_view s) {
    return platform::Utf16ToUtf8(s);
}

// Reports a failure itself, so callers just return 1 without printing anything more.
bool Load(Catalog& catalog, const std::string& archive) {
    if (catalog.ReadDirectory(Internal(archive)))
        return true;
    Error(archive, "not a readable catalog archive");
    return false;
}

// The accepted shapes are told apart by word count, the subcommand included: "list A.CAT" is 2
// words, "list A.CAT --listing F" is 4. Any other count or order gets the usage.
int List(const Arguments& args) {
    if (const auto exitCode = CheckOptions(args, {}, {"--listing"}))
        return *exitCode;
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--listing"))
        return Usage();
    if (IsOption(args[1]))
        return Usage();
    Catalog catalog;
    if (!Load(catalog, args[1]))
        return 1;
    if (args.size() == 4) {
        if (!catalog.WriteListing(Internal(args[3]))) {
            Error(args[3], "cannot write the listing");
            return 1;
        }
        return 0;
    }
    // Without --listing, the text is built here with the current date and time and goes to
    // standard output as UTF-8.
    const std::string text = Utf8(catalog.ListingText(Catalog::CurrentDateTimeText()));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A null output sends the entry's bytes to standard output unchanged, with no message mixed in;
// errors go to standard error.
int ExtractOne(Catalog& catalog, const std::string& archive, const std::string& name,
               const std::string* output) {
    const std::u16string wanted = platform::Utf8ToUtf16(name);
    int index = -1;
    // The search ignores case and stops at the first match, so when several entries differ just in
    // case, the one with the lowest index is taken.
    for (int i = 0; i < catalog.EntryCount() && index < 0; ++i) {
        if (platform::EqualsNoCase(catalog.EntryName(i), wanted))
            index = i;
    }
    std::vector<std::uint8_t> bytes;
    // The index test has to come first: it keeps -1 from being passed on to ReadWholeEntry when
    // nothing matched.
    if (index < 0 || !files::ReadWholeEntry(catalog, index, bytes)) {
        Error(archive, "no entry named " + name);
        return 1;
    }
    if (output) {
        if (!platform::WriteFileAtomically(Internal(*output), bytes)) {
            Error(*output, "cannot write the file");
            return 1;
        }
        return 0;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Entries are reported in two groups, refused names before failed ones. A single entry in either
// group makes the exit code 1, even though other entries may have been written, so 1 does not mean
// that the folder is empty.
int ExtractAll(Catalog& catalog, const std::string& archive, const std::string& outputDir) {
    const files::CatalogExtractResult result = files::ExtractAllEntries(catalog, Internal(outputDir));
    for (const std::u16string& name : result.refused)
        Error(archive, "refusing to extract '" + Utf8(name) + "': the name leads outside the output folder");
    for (const std::u16string& name : result.failed)
        Error(archive, "cannot extract '" + Utf8(name) + "' into " + outputDir);
    return result.refused.empty() && result.failed.empty() ? 0 : 1;
}

// Word positions are fixed: args[1] is the archive and args[2] is either the entry name or --all.
// "extract A.CAT -o DIR --all" therefore gets the usage, because -o stands where the name belongs.
// The shape is checked before the archive is loaded.
int Extract(const Arguments& args) {
    if (const auto exitCode = CheckOptions(args, {"--all"}, {"-o"}))
        return *exitCode;
    if (args.size() < 3 || IsOption(args[1]))
        return Usage();
    Catalog catalog;
    if (args[2] == "--all") {
        if (args.size() != 5 || args[3] != "-o")
            return Usage();
        if (!Load(catalog, args[1]))
            return 1;
        return ExtractAll(catalog, args[1], args[4]);
    }
    if (IsOption(args[2]) || (args.size() != 3 && !(args.size() == 5 && args[3] == "-o")))
        return Usage();
    if (!Load(catalog, args[1]))
        return 1;
    // With 5 words, args[4] is the file after -o; with 3 there is none and the null pointer
    // selects standard output. The pointer stays valid because args outlives the call.
    return ExtractOne(catalog, args[1], args[2], args.size() == 5 ? &args[4] : nullptr);
}

// The entry name for a FILE argument: a relative path keeps its folders, an absolute one only its
// file name.
std::u16string EntryNameFor(const std::string& file) {
    std::u16string name = platform::Utf8ToUtf16(file);
    for (char16_t& c : name) {
        if (c == u'/')
            c = u'\\';
    }
    // Rebuilding the name from the parts SafeEntryPath yields keeps the folders: "a/b.ini" becomes
    // "a\b.ini". A leading separator or a name SafeEntryPath turns down skips this branch and
    // loses its folders below.
    std::vector<std::u16string> parts;
    if (!name.empty() && name.front() != u'\\' && files::SafeEntryPath(name, parts)) {
        std::u16string joined;
        for (const std::u16string& p : parts)
            joined += (joined.empty() ? u"" : u"\\") + p;
        return joined;
    }
    // "/home/x/b.ini" has become "\home\x\b.ini" by now, and what follows the last backslash is
    // "b.ini". A name without any backslash is kept whole.
    const std::size_t slash = name.rfind(u'\\');
    return slash == std::u16string::npos ? name : name.substr(slash + 1);
}

// The whole text must be a number: "3x" converts to 3 but uses 1 of 2 characters, so it is
// refused. Empty text and values outside the range of int make stoi throw, which also gives false.
// After a false result, value may already have been overwritten, so callers must not go on with
// it.
bool ParseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Collects options and input files in whatever order they come after OUT.CAT, adds the inputs to
// the builder in the order given, and writes the archive last.
int Build(const Arguments& args) {
    if (const auto exitCode = CheckOptions(args, {"--scrambled", "--ansi"}, {"--version", "--number"}))
        return *exitCode;
    // The output comes first: an option there would otherwise be taken for the file to write.
    if (args.size() < 2 || IsOption(args[1]))
        return Usage();
    files::CatalogBuildOptions options;
    std::vector<std::string> inputs;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // With no word after it, --version fails this test and drops to the IsOption branch, which
        // prints the usage; --number behaves the same way. Otherwise ++i consumes the value, so a
        // negative number is not taken for an option.
        if (a == "--version" && i + 1 < args.size()) {
            // ParseInt has to run before the range tests, which read the value it stores. After
            // ++i, args[i] is the rejected value, so the message names it: "9: --version takes 1
            // to 4".
            if (!ParseInt(args[++i], options.version) || options.version < 1 || options.version > 4) {
                Error(args[i], "--version takes 1 to 4");
                return 2;
            }
        } else if (a == "--number" && i + 1 < args.size()) {
            if (!ParseInt(args[++i], options.catalogNumber)) {
                Error(args[i], "--number takes an integer");
                return 2;
            }
        } else if (a == "--scrambled") {
            options.scrambled = true;
        } else if (a == "--ansi") {
            options.ansi = true;
        } else if (IsOption(a)) {
            return Usage();
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty())
        return Usage();
    // Checked after the loop because --scrambled may come before --version; a test inside the loop
    // would still see the default version.
    if (options.scrambled && options.version < 2) {
        Error(args[1], "scrambled catalogs need --version 2 or more");
        return 2;
    }
    // Fresh key words are drawn for each scrambled build, so two runs over the same files use
    // different keys. Otherwise the options keep their default key words.
    if (options.scrambled) {
        std::random_device random;
        for (std::uint32_t& k : options.keyWords)
            k = random();
    }
    files::CatalogBuilder builder(options);
    // The builder learns the output path in WriteTo, after the last input has been added. An
    // unreadable or rejected input therefore ends the run before an existing OUT.CAT is touched.
    for (const std::string& input : inputs) {
        const auto bytes = platform::ReadWholeFile(Internal(input));
        if (!bytes) {
            Error(input, "cannot read the file");
            return 1;
        }
        std::u16string error;
        if (!builder.AddFile(EntryNameFor(input), *bytes, &error)) {
            Error(input, Utf8(error));
            return 1;
        }
    }
    std::u16string error;
    if (!builder.WriteTo(Internal(args[1]), &error)) {
        Error(args[1], Utf8(error));
        return 1;
    }
    return 0;
}

} // namespace

// Passes args on whole, with the subcommand's name still at index 0; the handlers count their
// words and positions from there.
int RunCatalog(const Arguments& args) {
    if (args.empty())
        return Usage();
    if (IsHelpOption(args[0]))
        return ShowHelp(kUsage);
    if (IsOption(args[0]))
        return UnknownOption(kCommand, args[0], kUsage);
    if (args[0] == "list")
        return List(args);
    if (args[0] == "extract")
        return Extract(args);
    if (args[0] == "build")
        return Build(args);
    return Usage();
}

} // namespace sv2::cli
