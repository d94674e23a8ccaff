/*
 * Checks the pure text functions behind the file names: the name proposed for a saved set and the
 * names derived from it for each channel.
 */
#include <gtest/gtest.h>

#include "files/FileNames.h"
#include "files/JobSteps.h"

TEST(ProposedFileName, TakesTheIdentificationUpToItsSecondComma)
{
    const struct {
        const char* id;
        const char* expected;
    } cases[] = {
        {"A,B,C,D", "A,B 1 В 20 мс"},
        {"A,B", "A,B 1 В 20 мс"},
        {"ABC", "ABC 1 В 20 мс"},
        {"", " 1 В 20 мс"},
        {"КВАРТОН DEMO_W5-203/2", "КВАРТОН DEMO_W5-203_2 1 В 20 мс"},  // stays in its folder
        {"..\\up,x,y", ".._up,x 1 В 20 мс"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(QString::fromUtf8(c.id), "1 В", "20 мс"), QString::fromUtf8(c.expected))
            << c.id;
}

TEST(ChannelFileName, ReplacesTheExtension)
{
    EXPECT_EQ(ChannelFileName("/m/run1.sigs", 0, ".sigs"), "/m/run1_ch0.sigs");
    EXPECT_EQ(ChannelFileName("/m.d/run 1.txt", 1, ".txt"), "/m.d/run 1_ch1.txt");
    // The dot in "/m.d" belongs to the folder and is not taken for the start of an extension.
    EXPECT_EQ(ChannelFileName("/m.d/run", 1, ""), "/m.d/run_ch1");
    EXPECT_EQ(ExtensionOf("/m/a.SIGS"), ".SIGS");
    EXPECT_EQ(ExtensionOf("/m.d/a"), "");
}
