#include "ini/IniFile.h"

#include "IniTestSupport.h"

#include <gtest/gtest.h>

namespace sv2::ini {
namespace {

using test::TempFolder;

class IniFileParseTest : public ::testing::Test {
protected:
    // Loads ANSI bytes as a document.
    void Load(std::string_view bytes, int writeDefaults = 0) {
        folder.WriteBytes("doc.ini", bytes);
        ASSERT_EQ(doc.Open(folder.Internal("doc.ini"), writeDefaults, 0, IniFile::kReadExtraRoom), 1);
        ASSERT_EQ(doc.NotLoaded(), 0);
    }
    TempFolder folder;
    IniFile doc;
};

TEST_F(IniFileParseTest, MassWithBlanksReadsAsFloatAndInt) {
    Load("[W]\r\nMass = 250.5\r\n");
    EXPECT_EQ(doc.HasKey(u"W", u"Mass"), 1);
    EXPECT_FLOAT_EQ(doc.GetFloat(u"W", u"mass", 0), 250.5f);
    EXPECT_EQ(doc.GetInt(u"w", u"MASS", 0), 250);
}

} // namespace
} // namespace sv2::ini
