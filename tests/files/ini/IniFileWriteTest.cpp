/*
 * Checks IniFile writes byte for byte. Each kEdits case is applied in every stored form and
 * through three targets: an in-memory stream, a path kept open, and a path closed after each call.
 * The result must equal the expected text re-encoded, leave only one file in the folder, and read
 * back with everything else unchanged. Target bundles a scratch folder, an optional MemoryStream
 * and the IniFile, so each combination starts fresh. Other tests run several edits through one
 * object, keep the original when the temporary file cannot be created, and show that refused input
 * and read-only streams change nothing.
 */
#include "IniTestSupport.h"
#include "files/ini/IniFile.h"
#include "files/io/FileStream.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Qorv::IO;

// The order must match kModeNames, which is indexed by static_cast<int>(mode).
enum class Mode { kStream, kPathKeptOpen, kPathClosed };

struct Target {
    Mode mode;
    // Members are destroyed in reverse order, so ini goes first, before the stream and the scratch
    // folder it uses.
    IOTest::ScratchDirectory scratch;
    std::string path;
    std::unique_ptr<MemoryStream> stream;
    IniFile ini;

    Target(Mode m, const std::string& bytes)
        : mode(m)
    {
        if (mode == Mode::kStream) {
            stream = IniTest::MakeStream(bytes);
            ini.SetStream(stream.get());
            return;
        }
        path = (scratch.Path() / "game.ini").string();
        // With no bytes no file is written, so an empty case starts from a path that does not
        // exist yet.
        if (!bytes.empty()) {
            scratch.WriteFile("game.ini", bytes);
        }
        ini.SetPath(path.c_str());
        // Only path targets take this option: kPathClosed sets it to 0, so every call opens and
        // closes the file.
        ini.SetOption(IniFile::kOptionKeepOpen, mode == Mode::kPathKeptOpen ? 1 : 0);
    }
    std::string Bytes()
    {
        // Stream targets are read from memory; path targets are read from disk after the write.
        return stream ? IniTest::StreamBytes(*stream) : IOTest::ReadWholeFile(path);
    }
    // The folder holds the file alone: no temporary file is left behind.
    bool Tidy() const
    {
        // For path targets, exactly one folder entry means the temporary file was renamed or
        // removed.
        return mode == Mode::kStream
            || std::distance(std::filesystem::directory_iterator(scratch.Path()),
                   std::filesystem::directory_iterator {})
            == 1;
    }
};

const Mode kModes[] = {Mode::kStream, Mode::kPathKeptOpen, Mode::kPathClosed};
const char* const kModeNames[] = {"stream", "path kept open", "path closed"};

IniTest::Snapshot SnapshotOf(const std::string& bytes)
{
    auto stream = IniTest::MakeStream(bytes);
    IniFile reader(stream.get());
    return IniTest::Take(reader);
}

struct EditCase {
    const char* label;
    const char* before;
    const char16_t* section;
    const char16_t* entry;
    const char16_t* value;
    const char* after;
    bool utf8Only; // an empty file has no encoding of its own: it is written as UTF-8
};

// A replaced line takes the caller's name case ("LONG") and is followed by "\r\n". A second change
// overwrites that blank line instead of adding another, and a shorter value shrinks the file. New
// entries go after the section's last line, comments included, just before the next header, even
// "[]". An unterminated last line first gets "\r\n". New lines always end in CRLF, even in an LF
// file. A value is written with its spaces and read back trimmed.
const EditCase kEdits[] = {
    {"new file", "", u"S", u"v", u"2", "[S]\r\nv = 2\r\n", true},
    {"change", "[S]\r\nv = 2\r\n", u"S", u"v", u"3", "[S]\r\nv = 3\r\n\r\n", false},
    {"change again absorbs the blank line", "[S]\r\nv = 3\r\n\r\n", u"S", u"v", u"4",
        "[S]\r\nv = 4\r\n\r\n", false},
    {"change to a shorter value cuts the file", "[A]\r\nlong = abcdefgh\r\n[B]\r\nq = 1\r\n", u"a",
        u"LONG", u"z", "[A]\r\nLONG = z\r\n\r\n[B]\r\nq = 1\r\n", false},
    {"add before the next section", "[A]\r\nx = 1\r\n[B]\r\ny = 2\r\n", u"A", u"z", u"3",
        "[A]\r\nx = 1\r\nz = 3\r\n[B]\r\ny = 2\r\n", false},
    {"add after comments, before a header naming nothing",
        "[A]\r\n; note = kept\r\nx = 1\r\n; tail\r\n[]\r\nw = 0\r\n", u"A", u"y", u"2",
        "[A]\r\n; note = kept\r\nx = 1\r\n; tail\r\ny = 2\r\n[]\r\nw = 0\r\n", false},
    {"add at the end of an unterminated file", "[A]\r\nx = 1", u"A", u"y", u"2",
        "[A]\r\nx = 1\r\ny = 2\r\n", false},
    {"add at the end after LF", "[A]\nx = 1\n", u"A", u"y", u"2", "[A]\nx = 1\ny = 2\r\n", false},
    {"add a section to an unterminated file", "[A]\r\nx = 1", u"B", u"y", u"2",
        "[A]\r\nx = 1\r\n[B]\r\ny = 2\r\n", false},
    {"add a section", "; only a comment\n", u"New Part", u"k", u"v w",
        "; only a comment\n[New Part]\r\nk = v w\r\n", false},
    {"first of two same-named sections", "[A]\r\nx = 1\r\n[a]\r\nx = 2\r\n", u"A", u"y", u"3",
        "[A]\r\nx = 1\r\ny = 3\r\n[a]\r\nx = 2\r\n", false},
    {"non-ASCII value", "[S]\r\nv = 1\r\n", u"s", u"V", u"caf\u00e9 \u20ac",
        "[S]\r\nV = caf\xC3\xA9 \xE2\x82\xAC\r\n\r\n", false},
    {"value with spaces reads back trimmed", "[S]\r\n", u"S", u"v", u"  x  ",
        "[S]\r\nv =   x  \r\n", false},
};

TEST(IniFileWrite, EditsGiveExactBytesInEveryFormAndReadBack)
{
    for (const EditCase& c : kEdits) {
        for (const IniTest::Form& form : IniTest::AllForms()) {
            // A case with utf8Only starts from an empty file, so only forms with single-byte units
            // are run.
            if (c.utf8Only && form.mnUnitSize != 1) {
                continue;
            }
            // The empty file comes out as AllForms()[0], whichever form the loop is on.
            const IniTest::Form& written = c.utf8Only ? IniTest::AllForms()[0] : form;
            const std::string before = c.utf8Only ? "" : IniTest::Encode(c.before, form);
            for (const Mode mode : kModes) {
                SCOPED_TRACE(std::string(c.label) + " / " + form.mpLabel + " / "
                    + kModeNames[static_cast<int>(mode)]);
                Target target(mode, before);
                ASSERT_TRUE(target.ini.WriteEntry(c.section, c.entry, c.value));
                const std::string after = target.Bytes();
                EXPECT_EQ(after, IniTest::Encode(c.after, written));
                EXPECT_TRUE(target.Tidy());
                // Everything else is kept; the entry reads back (trimmed).
                const std::u16string trimmed = std::u16string(c.value) == u"  x  " ? u"x" : c.value;
                // WithEntry sets one entry in the earlier snapshot, so any other change to the
                // file fails this check.
                EXPECT_EQ(SnapshotOf(after),
                    IniTest::WithEntry(SnapshotOf(before), c.section, c.entry, trimmed));
                IniWString value;
                // The same object reads its own write, which shows its index was updated rather
                // than left stale.
                EXPECT_EQ(target.ini.ReadEntry(c.section, c.entry, value),
                    static_cast<int>(trimmed.size()));
                EXPECT_EQ(std::u16string(value.c_str()), trimmed);
            }
        }
    }
}

TEST(IniFileWrite, SuccessiveEditsThroughOneObjectKeepTheIndexRight)
{
    struct Step {
        const char16_t* section;
        const char16_t* entry;
        const char16_t* value;
    };
    const Step steps[] = {
        {u"B", u"z", u"3"}, // appended at the end
        {u"A", u"w", u"4"}, // inserted: section B moves
        {u"b", u"y", u"5"}, // replaced at B's new place
        {u"C", u"k", u"6"}, // new section
        {u"c", u"k", u"7"}, // replaced in the new section
    };
    const char* const start = "[A]\r\nx = 1\r\n[B]\r\ny = 2\r\n";
    // After z = 3 is appended, the insert of w moves [B] later, and y must still be found there.
    // Its replacement puts the blank line before z. [C] is appended, then replaced in place with
    // its own blank line.
    const char* const end
        = "[A]\r\nx = 1\r\nw = 4\r\n[B]\r\ny = 5\r\n\r\nz = 3\r\n[C]\r\nk = 7\r\n\r\n";
    for (const IniTest::Form& form : IniTest::AllForms()) {
        for (const Mode mode : kModes) {
            SCOPED_TRACE(std::string(form.mpLabel) + " / " + kModeNames[static_cast<int>(mode)]);
            Target target(mode, IniTest::Encode(start, form));
            for (const Step& step : steps) {
                EXPECT_TRUE(target.ini.WriteEntry(step.section, step.entry, step.value));
            }
            EXPECT_EQ(target.Bytes(), IniTest::Encode(end, form));
            EXPECT_TRUE(target.Tidy());
        }
    }
}

TEST(IniFileWrite, OriginalSurvivesWhenTheTemporaryFileCannotBeWritten)
{
    const char* const original = "[S]\r\nv = 1\r\n; keep me\r\n";
    for (const bool exists : {true, false}) {
        for (const bool keepOpen : {true, false}) {
            SCOPED_TRACE(
                std::string(exists ? "existing" : "new") + (keepOpen ? ", kept open" : ""));
            IOTest::ScratchDirectory scratch;
            const std::string path = (scratch.Path() / "game.ini").string();
            if (exists) {
                scratch.WriteFile("game.ini", original);
            }
            // A folder in the temporary file's place: no user (root included)
            // can open it for writing.
            std::filesystem::create_directory(path + ".tmp");
            IniFile ini;
            ASSERT_TRUE(ini.SetPath(path.c_str()));
            ini.SetOption(IniFile::kOptionKeepOpen, keepOpen ? 1 : 0);
            IniWString value;
            if (exists) {
                // The index is loaded before the failed writes, so the check below also shows that
                // the index still matches the file.
                EXPECT_EQ(ini.ReadEntry(u"s", u"v", value), 1); // index loaded first
            }
            EXPECT_FALSE(ini.WriteEntry(u"S", u"v", u"2"));
            EXPECT_FALSE(ini.WriteEntry(u"T", u"n", u"1"));
            if (exists) {
                EXPECT_EQ(IOTest::ReadWholeFile(path), original);
                EXPECT_EQ(ini.ReadEntry(u"s", u"v", value), 1);
                EXPECT_EQ(std::u16string(value.c_str()), u"1");
            } else {
                // A failed first write must not leave an empty file behind.
                EXPECT_FALSE(std::filesystem::exists(path));
            }
            std::filesystem::remove(path + ".tmp");
            // With the folder gone, the same object writes, which shows the failures left it
            // usable.
            EXPECT_TRUE(ini.WriteEntry(u"S", u"v", u"2"));
            EXPECT_EQ(ini.ReadEntry(u"s", u"v", value), 1);
            EXPECT_EQ(std::u16string(value.c_str()), u"2");
        }
    }
}

TEST(IniFileWrite, RefusedWritesChangeNothing)
{
    struct Case {
        const char* label;
        const char16_t* section;
        const char16_t* entry;
        const char16_t* value;
    };
    // A null section, an empty entry name, or a CR or LF in any of the three strings is refused. A
    // CR or LF would start a new line in the file, such as the "[Forged]" header in one value.
    const Case cases[] = {
        {"null section", nullptr, u"v", u"1"},
        {"empty entry", u"S", u"", u"1"},
        {"line break in a value", u"S", u"v", u"1\r\n[Forged]"},
        {"line break in an entry", u"S", u"v\n", u"1"},
        {"line break in a section", u"S\rT", u"v", u"1"},
    };
    const std::string original = "[S]\r\nv = 0\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const Mode mode : kModes) {
            Target target(mode, original);
            EXPECT_FALSE(target.ini.WriteEntry(c.section, c.entry, c.value));
            EXPECT_EQ(target.Bytes(), original);
        }
    }
}

TEST(IniFileWrite, ReadOnlyCallerStreamIsNeverTouched)
{
    IOTest::ScratchDirectory scratch;
    const std::string path = scratch.WriteFile("ro.ini", "[S]\nv = 0\n");
    FileStream file(path.c_str());
    // The caller opened the file for reading only.
    ASSERT_TRUE(file.Open(kAccessRead, kOpenExisting, 1, 0));
    IniFile ini(&file);
    EXPECT_FALSE(ini.WriteEntry(u"S", u"v", u"1"));
    EXPECT_FALSE(ini.WriteEntry(u"T", u"v", u"1"));
    EXPECT_EQ(IOTest::ReadWholeFile(path), "[S]\nv = 0\n");
    // IniFile does not reopen the caller's stream with write access; its flags stay as given.
    EXPECT_EQ(file.GetAccessFlags(), kAccessRead);
}

TEST(IniFileWrite, BinaryFormattedAndEightBitWrites)
{
    auto stream = IniTest::MakeStream("");
    // Each write below goes to a new section, so each one appends a header and one line in call
    // order.
    IniFile ini(stream.get());
    const uint8_t bytes[] = {0x0A, 0xFF};
    // Bytes are stored as upper-case hex pairs, so 0x0A 0xFF becomes "0AFF".
    EXPECT_TRUE(ini.WriteBinary(u"Bin", u"data", bytes, 2));
    EXPECT_TRUE(ini.WriteEntryFormatted(u"Fmt", u"n", u"%d-%ls", 42, u"x"));
    // The formatted value is 300 characters long: 299 zeros and the 7.
    EXPECT_TRUE(ini.WriteEntryFormatted("Fmt", "long", "%0300d", 7));
    EXPECT_TRUE(ini.WriteEntry("S\xC3\xA9", "cl\xC3\xA9", "v\xC3\xA4lue"));
    // A name that is not valid UTF-8 is refused and writes nothing.
    EXPECT_FALSE(ini.WriteEntry("S", "bad\xFF", "1"));
    EXPECT_EQ(IniTest::StreamBytes(*stream),
        "[Bin]\r\ndata = 0AFF\r\n[Fmt]\r\nn = 42-x\r\nlong = " + std::string(299, '0')
            + "7\r\n[S\xC3\xA9]\r\ncl\xC3\xA9 = v\xC3\xA4lue\r\n");
    IniString8 value;
    // The 8-bit read returns UTF-8 bytes: "v", the two-byte ä and "lue" make 6.
    EXPECT_EQ(ini.ReadEntry("s\xC3\xA9", "CL\xC3\xA9", value), 6);
    EXPECT_EQ(std::string(value.c_str()), "v\xC3\xA4lue");
    uint8_t back[2] = {};
    // Reading back gives 4 hex digits and refills both bytes, which are then joined high byte
    // first.
    EXPECT_EQ(ini.ReadBinary(u"bin", u"DATA", back, 2), 4);
    EXPECT_EQ(back[0] << 8 | back[1], 0x0AFF);
}

} // namespace
