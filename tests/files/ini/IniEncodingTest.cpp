/*
 * Checks that DetectIniEncoding chooses an encoding value from a byte-order mark first, and
 * otherwise from where zero bytes fall in the sample. It also checks that IniFile::Open runs that
 * detection from offset 0 without moving the caller's stream position. The labels pair the values:
 * 8 with ASCII and UTF-8, 1200 and 1201 with 16-bit zeros odd and even, 1202 with the UTF-32LE
 * mark or a set first byte, and 1203 with a zero first byte.
 */
#include "files/ini/IniEncoding.h"
#include "IniTestSupport.h"
#include "files/ini/IniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::IO;

TEST(IniEncoding, DetectionFollowsMarksThenZeroCounts)
{
    struct Case {
        const char* label;
        std::string bytes;
        int encoding;
    };
    // A literal's embedded "\0" ends the C string, so NULs come from z. "\xFF\xFE[\0" + z is four
    // bytes, FF FE '[' 00. That is not the FF FE 00 00 of the UTF-32LE mark, so the expected value
    // is 1200.
    const std::string z(1, '\0');
    const Case cases[] = {
        {"empty", "", 8},
        {"one byte", "\xFF", 8},
        {"UTF-16LE mark", "\xFF\xFE", 1200},
        {"UTF-16BE mark", "\xFE\xFF", 1201},
        {"UTF-8 mark", "\xEF\xBB\xBF", 8},
        {"UTF-8 mark cut to two bytes", "\xEF\xBB", 8},
        {"UTF-32LE mark", "\xFF\xFE" + z + z + "[" + z + z + z, 1202},
        {"UTF-16LE mark then a character", "\xFF\xFE[\0" + z, 1200},
        {"all ASCII", "[Main]\r\nkey = 1\r\n", 8},
        {"16-bit, zeros odd", "a" + z + "b" + z, 1200},
        {"16-bit, zeros even", z + "a" + z + "b", 1201},
        {"32-bit, first byte set", "a" + z + z + z + "b" + z + z + z, 1202},
        {"32-bit, first byte 0", z + z + z + "a" + z + z + z + "b", 1203},
        // Few zeros: 16-bit only when there are over 20 and few UTF-8 leads.
        {"21 zeros, no leads", std::string(21, '\0') + std::string(79, '\x80'), 1200},
        {"20 zeros, no leads", std::string(20, '\0') + std::string(80, '\x80'), 8},
        {"21 zeros, many leads", std::string(21, '\0') + std::string(79, '\xC3'), 8},
        {"UTF-8 text", "na\xC3\xAFve caf\xC3\xA9", 8},
        // Only the first 128 bytes count.
        {"zeros beyond the sample", std::string(128, 'a') + std::string(64, '\0'), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The table stores char strings, but the detector takes unsigned bytes and a 32-bit
        // length.
        EXPECT_EQ(DetectIniEncoding(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                      static_cast<uint32_t>(c.bytes.size())),
            c.encoding);
    }
}

TEST(IniEncoding, OpenDetectsEveryStoredFormFromTheStart)
{
    const std::string sample = IniTest::ReadFixture("sample.ini");
    ASSERT_FALSE(sample.empty());
    for (const IniTest::Form& form : IniTest::AllForms()) {
        SCOPED_TRACE(form.mpLabel);
        auto stream = IniTest::MakeStream(IniTest::Encode(sample, form));
        stream->SetPosition(7); // left by an earlier user; detection still starts at 0
        IniFile ini(stream.get());
        // Before Open, the object reports the default value 8 whatever the stream holds.
        EXPECT_EQ(ini.GetEncodingValue(), 8);
        ASSERT_TRUE(ini.Open(kAccessRead));
        EXPECT_EQ(ini.GetEncodingValue(), form.mnEncoding);
        EXPECT_EQ(stream->GetPosition(), 7);
    }
}

} // namespace
