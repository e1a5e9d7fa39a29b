/*
 * Checks the debug channels through the file they append to. The SV2_DEBUG_LOG environment
 * variable names that file, and output is off while it is unset, so each test fixes the variable
 * with a scoped guard before calling a channel. UTF-16 formats and arguments come out as UTF-8
 * lines that start with the channel's name.
 */
#include "framework/DebugChannels.h"

#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace sv2::framework;
using sv2::framework::test::ScopedEnv;
using sv2::framework::test::TempFolder;

// Binary mode keeps line ends and UTF-8 bytes exactly as they were written.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DebugChannelsTest, WithoutTheVariableNothingIsWritten) {
    TempFolder folder;
    const ScopedEnv off("SV2_DEBUG_LOG", std::nullopt);
    EXPECT_FALSE(DebugOutputEnabled());
    dbgWarning(u"Unable to get Interface %s!", u"WEB");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(DebugChannelsTest, EachChannelAppendsOneFormattedLine) {
    TempFolder folder;
    const std::filesystem::path log = folder.Path() / "debug.log";
    {
        // The inner scope closes this stream, so the line is in the file before the channels
        // append to it.
        std::ofstream existing(log);
        existing << "earlier line\n";
    }
    const ScopedEnv on("SV2_DEBUG_LOG", log.string());
    ASSERT_TRUE(DebugOutputEnabled());
    dbgLog(1, u"Debug System initialized...");
    dbgTrace(u"Freeing Delayed DLL library %s...", u"plug");
    dbgNotice(u"Catalog file %s already opened...", std::u16string(u"Ob\u00e9.CAT"));
    dbgWarning(u"Register count for Interface %s is non-zero (%d)!", u"FMG", 2);
    dbgError(u"Flags 0x%08lx %f", 0xABu, 0.5f);
    // Text cannot fill %d. The message is not lost: the raw format is logged behind a "(bad
    // format)" mark.
    dbgError(u"%d needs a number", u"not a number");
    EXPECT_EQ(ReadAll(log), "earlier line\n"
                            "LOG1: Debug System initialized...\n"
                            "TRACE: Freeing Delayed DLL library plug...\n"
                            "NOTICE: Catalog file Ob\xC3\xA9.CAT already opened...\n"
                            "WARNING: Register count for Interface FMG is non-zero (2)!\n"
                            "ERROR: Flags 0x000000ab 0.500000\n"
                            "ERROR: (bad format) %d needs a number\n");
}

} // namespace
