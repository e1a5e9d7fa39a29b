/*
 * Checks what Save writes and what it leaves alone when it fails. Documents are built by setters
 * or loaded from bytes, saved into a temporary folder, and then compared as raw bytes or reopened
 * in a second IniFile. The failure tests also save the same document again afterwards, to show
 * that an unsuccessful save did not spoil it. Two tests change process-wide state, the file size
 * limit and the locale, and must restore it before other tests run.
 */
#include "ini/IniFile.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace sv2::ini {
namespace {

using test::TempFolder;

// Gives a path that can be embedded in an ANSI document. Each unit is cut to its low byte, so the
// folder's path has to be plain ASCII.
std::string InternalAnsi(const TempFolder& folder, std::string_view name) {
    std::string out;
    for (char16_t c : folder.Internal(name))
        out += static_cast<char>(c);
    return out;
}

// Every section and key with its text, in order.
std::vector<std::u16string> Contents(const IniFile& doc) {
    std::vector<std::u16string> out;
    for (const IniSection* s : doc.Sections()) {
        out.push_back(u"[" + std::u16string(s->Name()) + u"]");
        for (const IniEntry* e : s->Entries())
            out.push_back(std::u16string(e->Key()) + u"=" + std::u16string(e->Text()));
    }
    return out;
}

TEST(IniFileSaveTest, WritesUtf16WithMarkAndCrLf) {
    TempFolder folder;
    IniFile doc;
    // Nothing is on disk yet; noLoad starts an empty document that already has its path, which the
    // later Save() without an argument uses.
    doc.Open(folder.Internal("out.ini"), 0, 1);
    doc.SetString(u"S\u00E9", u"Name", u"\u20AC uro");
    doc.SetInt(u"S\u00E9", u"Count", -12);
    doc.SetString(u"Empty", u"e", u"");
    ASSERT_EQ(doc.Save(), 1);
    const std::string bytes = folder.ReadBytes("out.ini");
    // Each section is followed by one blank line, the last one included, and a key with empty text
    // keeps its equals sign.
    EXPECT_EQ(bytes,
              test::Utf16Bytes(u"[S\u00E9]\r\nName=\u20AC uro\r\nCount=-12\r\n\r\n[Empty]\r\ne=\r\n\r\n"));
}

TEST(IniFileSaveTest, RoundTripKeepsEverySectionAndKeyOfADocumentWithIncludes) {
    TempFolder folder;
    folder.WriteBytes("inc.ini", "[Inc]\nFrom=include\n; comment\n[Main]\nLost=1\n");
    folder.WriteBytes("main.ini", "; header\n[Main]\n  Mass = 250.5 \nName=Caf\xE9\nEmpty=\n#include \"" +
                                      InternalAnsi(folder, "inc.ini") + "\"\n[Second]\nA=1\nB = two words\n");
    IniFile first;
    ASSERT_EQ(first.Open(folder.Internal("main.ini")), 1);
    // Included sections come last, although the directive stands before [Second]. Lost=1 is
    // missing because [Main] already exists in the including file.
    const std::vector<std::u16string> expected = {u"[Main]",      u"Mass=250.5", u"Name=Caf\u00E9",
                                                  u"Empty=",      u"[Second]",   u"A=1",
                                                  u"B=two words", u"[Inc]",      u"From=include"};
    EXPECT_EQ(Contents(first), expected);
    ASSERT_EQ(first.Save(folder.Internal("copy.ini")), 1);
    // A successful save under a new name makes that name the document's path.
    EXPECT_EQ(first.Path(), folder.Internal("copy.ini"));

    IniFile second;
    ASSERT_EQ(second.Open(folder.Internal("copy.ini")), 1);
    EXPECT_EQ(Contents(second), expected);
    // Saving the reloaded copy gives the same bytes again.
    ASSERT_EQ(second.Save(folder.Internal("copy2.ini")), 1);
    EXPECT_EQ(folder.ReadBytes("copy.ini"), folder.ReadBytes("copy2.ini"));
}

TEST(IniFileSaveTest, SaveThatCannotCreateTheFileFailsAndKeepsThePath) {
    TempFolder folder;
    IniFile doc;
    doc.Open(folder.Internal("doc.ini"), 0, 1);
    doc.SetInt(u"S", u"k", 1);
    // The folder in this path does not exist. Since the old path is kept, the plain Save() below
    // still has a place to write to.
    EXPECT_EQ(doc.Save(folder.Internal("no such folder\\x.ini")), 0);
    EXPECT_EQ(doc.Path(), folder.Internal("doc.ini"));
    EXPECT_EQ(doc.Save(), 1);
}

TEST(IniFileSaveTest, WriteErrorReturnsZeroAndLeavesTheOldFile) {
    TempFolder folder;
    folder.WriteBytes("doc.ini", "[Old]\nk=1\n");
    IniFile doc;
    ASSERT_EQ(doc.Open(folder.Internal("doc.ini")), 1);
    // Each line takes at least 47 UTF-16 units (Key0=, 40 letters, CR LF), or 94 bytes, so the
    // output exceeds 188,000 bytes and is sure to hit the 8,192 byte limit.
    for (int i = 0; i < 2000; ++i)
        doc.SetString(u"Big", u"Key" + test::U(std::to_string(i)), std::u16string(40, u'x'));

    // Let writes beyond 8 KB fail (EFBIG) instead of raising a signal, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Set before the limit is lowered, because the default action of SIGXFSZ ends the process.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered; an unprivileged process may raise it again up to the hard
    // limit, which stays as it was.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored, not checked here: a returning assertion would leave the limit in force
    // for the tests that follow.
    const int result = doc.Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    // The old bytes survive in full, so a failed save must not have written over the target.
    EXPECT_EQ(folder.ReadBytes("doc.ini"), "[Old]\nk=1\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Host()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    EXPECT_EQ(doc.Save(), 1) << "the document itself is unchanged";
}

TEST(IniFileSaveTest, GrowingPastTheInitialRoomKeepsEveryKey) {
    TempFolder folder;
    folder.WriteBytes("small.ini", "[Loaded]\nk=v\n");
    IniFile doc;
    // Room for 16 extra is far less than what follows, so the storage has to grow many times while
    // earlier entries stay readable.
    ASSERT_EQ(doc.Open(folder.Internal("small.ini"), 0, 0, 16), 1);
    constexpr int kKeys = 5000;
    for (int i = 0; i < kKeys; ++i) {
        const std::u16string n = test::U(std::to_string(i));
        // The first two digits choose the section: 1234 goes to Section12 as Key1234, and 5 to
        // Section5. That spreads the keys over 100 sections.
        ASSERT_EQ(doc.SetString(u"Section" + n.substr(0, 2), u"Key" + n, u"Value number " + n + u" padded"),
                  1);
    }
    // Replaces a loaded one-letter value with a very long one, so growth is also tested on text
    // that came from the file.
    ASSERT_EQ(doc.SetString(u"Loaded", u"k", std::u16string(100000, u'z')), 1);
    EXPECT_EQ(doc.GetString(u"Loaded", u"k").size(), 100000u);
    for (int i = 0; i < kKeys; ++i) {
        const std::u16string n = test::U(std::to_string(i));
        ASSERT_EQ(doc.GetString(u"Section" + n.substr(0, 2), u"key" + n), u"Value number " + n + u" padded");
    }
    ASSERT_EQ(doc.Save(), 1);
    IniFile reloaded;
    ASSERT_EQ(reloaded.Open(folder.Internal("small.ini")), 1);
    int keys = 0;
    for (const IniSection* s : reloaded.Sections())
        keys += s->KeyCount();
    // The extra one is k in [Loaded].
    EXPECT_EQ(keys, kKeys + 1);
}

// Restores the process locale when a test ends.
class LocaleGuard {
public:
    // Passing nullptr only queries the locale. The name is copied because a later setlocale call
    // may overwrite the buffer it returns.
    LocaleGuard() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST(IniFileSaveTest, NumbersIgnoreADecimalCommaLocale) {
    LocaleGuard guard;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    char probe[16];
    // Without this check the test would pass without proving anything if the locale were accepted
    // but still printed a point.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale really uses a decimal comma";

    TempFolder folder;
    folder.WriteBytes("doc.ini", "[W]\nMass = 250.5\nDrag=1,5\n");
    IniFile doc;
    ASSERT_EQ(doc.Open(folder.Internal("doc.ini")), 1);
    EXPECT_EQ(doc.GetFloat(u"W", u"Mass", 0), 250.5f);
    EXPECT_EQ(doc.GetFloat(u"W", u"Drag", 0), 1.0f) << "a comma ends the number";
    doc.SetFloat(u"W", u"Span", 0.125f);
    ASSERT_EQ(doc.Save(), 1);
    // Mass and Drag were only read, yet they are saved in the six-decimal form: reading through
    // GetFloat changes the text that Save writes. "1,5" was read as 1 and so loses its ",5". The
    // round trip test, which does not read Mass as a number, keeps "250.5".
    EXPECT_EQ(test::FromUtf16File(folder.ReadBytes("doc.ini")),
              u"[W]\r\nMass=250.500000\r\nDrag=1.000000\r\nSpan=0.125000\r\n\r\n");
}

} // namespace
} // namespace sv2::ini
