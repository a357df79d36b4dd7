// The option word of command-line mode: toggles against the saved defaults,
// destinations and their file names, the arguments with their closing
// characters and quirks, and the errors-only rule after the whole word.
#include "ui/command_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "run/run_fixture.h"

namespace tarvo::testing {
namespace {

// Each test starts from these settings, so a test sees only the changes its own words make.
class CommandOptionsTest : public SessionTest {
   protected:
    CommandOptionsTest() {
        // The factory defaults, as far as these tests read them.
        OptionDefaults& o = options();
        o.destination = 'S';
        o.diagramming = 1;
        o.lineNumbers = o.controlsOnly = o.errorsOnly = o.crossReference = o.modules = o.wordFixup =
            0;
        o.yourReservedWords = o.suppressComments = 0;
        o.outputFileName.assign("(screen)");
        o.procedureToDisplay.assign("");
        o.firstLine = 1;
        o.lastLine = 0;
        s.run.InputFileName = "MAIN.PRG";
    }
    // The returned reference is the saved defaults themselves, so successive parses build on one
    // another unless a test resets them.
    const OptionDefaults& parse(std::string_view word) {
        parseCommandOptions(s, word);
        return options();
    }
};

// Even an empty word switches the run into command-line mode.
TEST_F(CommandOptionsTest, SetsCommandLineModeEvenForAnEmptyWord) {
    parse("");
    EXPECT_TRUE(s.run.CommandLineMode);
}

// Each switch letter inverts the saved value rather than setting it: "D" takes diagramming from 1
// to 0 and "DD" back to 1. "xm" shows lower case is accepted. The expected value for 'N' is the
// default as read when the table is built.
TEST_F(CommandOptionsTest, SwitchLettersToggleTheSavedDefaults) {
    struct Case {
        const char* word;
        uint8_t OptionDefaults::*field;
        uint8_t expected;
    };
    const Case cases[] = {
        {"D", &OptionDefaults::diagramming, 0},
        {"DD", &OptionDefaults::diagramming, 1},
        {"DL", &OptionDefaults::lineNumbers, 1},
        {"C", &OptionDefaults::controlsOnly, 1},
        {"X", &OptionDefaults::crossReference, 1},
        {"M", &OptionDefaults::modules, 1},
        {"W", &OptionDefaults::wordFixup, 1},
        {"Y", &OptionDefaults::yourReservedWords, 1},
        {"xm", &OptionDefaults::modules, 1},
        {"E", &OptionDefaults::errorsOnly, 1},
        // '&', '*' and 'N' have no command-line letter.
        {"*", &OptionDefaults::suppressComments, 0},
        {"N", &OptionDefaults::nonStopScroll, options().nonStopScroll},
    };
    // The copy is restored before each case so that toggles from one word do not carry into the
    // next.
    const OptionDefaults defaults = options();
    for (const Case& c : cases) {
        options() = defaults;
        EXPECT_EQ(parse(c.word).*c.field, c.expected) << c.word;
    }
}

// "EDLC" turns diagramming, line numbers and controls-only on, and the errors-only rule, applied
// once the whole word is read, turns all three off again.
TEST_F(CommandOptionsTest, ErrorsOnlyRuleComesAfterTheWholeWord) {
    options().diagramming = 0;
    const OptionDefaults& o = parse("EDLC");  // D, L and C turn their switches on
    EXPECT_EQ(o.errorsOnly, 1);
    EXPECT_EQ(o.diagramming, 0);
    EXPECT_EQ(o.lineNumbers, 0);
    EXPECT_EQ(o.controlsOnly, 0);
}

TEST_F(CommandOptionsTest, ErrorsOnlyLeavesSuppressCommentsAlone) {
    options().suppressComments = 1;
    EXPECT_EQ(parse("E").suppressComments, 1);
}

TEST_F(CommandOptionsTest, DestinationsAndTheirFileNames) {
    struct Case {
        const char* input;
        const char* word;
        char destination;
        const char* outputFile;
    };
    // F gives "*.FLO" and O gives the input name with PRN; S and P keep the old name. A "(name)"
    // after F replaces the name, but one before F is overwritten by F's default. Names are
    // upper-cased, and a dot in a directory part is not taken for the extension.
    const Case cases[] = {
        {"MAIN.PRG", "F", 'F', "*.FLO"},
        {"MAIN.PRG", "O", 'O', "MAIN.PRN"},
        {"MAIN.PRG", "P", 'P', "(screen)"},  // S and P keep the name
        {"MAIN.PRG", "F(LIST.TXT)", 'F', "LIST.TXT"},
        {"MAIN.PRG", "(LIST.TXT)F", 'F', "*.FLO"},
        {"MAIN.PRG", "(out.lst)S", 'S', "OUT.LST"},
        // The extension of the file-name part is replaced; the directory stays.
        {"PROGS.V2/MAIN.PRG", "O", 'O', "PROGS.V2/MAIN.PRN"},
        {"../SRC/MAIN.PRG", "O", 'O', "../SRC/MAIN.PRN"},
        {"..\\SRC\\MAIN.PRG", "O", 'O', "..\\SRC\\MAIN.PRN"},
    };
    const OptionDefaults defaults = options();
    for (const Case& c : cases) {
        options() = defaults;
        s.run.InputFileName = c.input;
        const OptionDefaults& o = parse(c.word);
        EXPECT_EQ(o.destination, c.destination) << c.word;
        EXPECT_EQ(o.outputFileName.view(), c.outputFile) << c.input << " " << c.word;
    }
}

// The F and O names take their extensions from the setup instead of FLO and PRN.
TEST_F(CommandOptionsTest, ExtensionsComeFromTheSetup) {
    setup().programFileExtension.assign("GEN");
    EXPECT_EQ(parse("F").outputFileName.view(), "*.GEN");
    setup().printStyleExtension.assign("LST");
    EXPECT_EQ(parse("O").outputFileName.view(), "MAIN.LST");
}

// "-n/" sets the first line and "+n/" the last, with no check that the range is in order.
TEST_F(CommandOptionsTest, LineRangeIsStoredAsWritten) {
    const OptionDefaults& o = parse("-10/+5/");
    EXPECT_EQ(o.firstLine, 10);
    EXPECT_EQ(o.lastLine, 5);  // the menu would have made it 0
}

// A number may start with one sign, after the '-' or '+' that introduces it, and must fit a signed
// 16-bit value; anything else gives 0. So "-32768/" gives 0 but "--32768/" gives -32768, and
// "-7A/" and "-1-/" give 0.
TEST_F(CommandOptionsTest, LineNumbersThatAreNoNumbersGiveZero) {
    struct Case {
        const char* word;
        int expected;
    };
    const Case cases[] = {
        {"-7/", 7},     {"-0/", 0},  {"--7/", -7},       {"-+7/", 7},    {"-/", 0},
        {"-ABC/", 0},   {"-7A/", 0}, {"-32767/", 32767}, {"-32768/", 0}, {"--32768/", -32768},
        {"-99999/", 0}, {"-1-/", 0}, {"-007/", 7},
    };
    // Setting 99 first shows that each 0 comes from the parse and not from the defaults.
    for (const Case& c : cases) {
        options().firstLine = 99;
        EXPECT_EQ(parse(c.word).firstLine, c.expected) << c.word;
    }
}

// The '/' ends the name, and the character after it is passed over. "=init/D" therefore leaves
// diagramming at 1, and in "=INIT/XD" the X is skipped while the D toggles diagramming from 1 to
// 0.
TEST_F(CommandOptionsTest, TheCharacterAfterAProcedureNameIsSkipped) {
    const OptionDefaults& o = parse("=init/D");
    EXPECT_EQ(o.procedureToDisplay.view(), "INIT");
    EXPECT_EQ(o.diagramming, 1);  // the D was skipped unread

    options().diagramming = 1;
    options().crossReference = 0;
    parse("=INIT/XD");
    EXPECT_EQ(options().crossReference, 0);
    EXPECT_EQ(options().diagramming, 0);
}

// After a line number the '/' closes the argument and nothing is skipped, so the D toggles
// diagramming from 1 to 0 in both words.
TEST_F(CommandOptionsTest, AfterALineNumberTheNextCharacterIsAnOption) {
    EXPECT_EQ(parse("-10/D").diagramming, 0);
    options().diagramming = 1;
    EXPECT_EQ(parse("+5/D").diagramming, 0);
}

// A closing '/' at the very end leaves nothing to skip; the D before the name toggled diagramming.
TEST_F(CommandOptionsTest, AProcedureNameAtTheEndOfTheWord) {
    EXPECT_EQ(parse("D=PRINTIT/").procedureToDisplay.view(), "PRINTIT");
    EXPECT_EQ(options().diagramming, 0);
}

TEST_F(CommandOptionsTest, AMissingClosingCharacterEmptiesTheArgument) {
    // '(' without ')': the name becomes empty, then O, U, T, '.', L, S, T
    // are read as options: O sets destination O and its name, L inverts line
    // numbers, S sets the screen.
    const OptionDefaults& o = parse("(OUT.LST");
    EXPECT_EQ(o.destination, 'S');
    EXPECT_EQ(o.outputFileName.view(), "MAIN.PRN");
    EXPECT_EQ(o.lineNumbers, 1);

    // An argument never closed comes out empty, and the characters after it are read as options or
    // ignored.
    options().procedureToDisplay.assign("OLD");
    EXPECT_EQ(parse("=").procedureToDisplay.view(), "");
    options().firstLine = 5;
    EXPECT_EQ(parse("-12").firstLine, 0);  // and 1, 2 are ignored
    options().lastLine = 5;
    EXPECT_EQ(parse("+").lastLine, 0);
}

// "()" and "=/" give empty names as well.
TEST_F(CommandOptionsTest, AnEmptyArgument) {
    options().outputFileName.assign("X");
    EXPECT_EQ(parse("()").outputFileName.view(), "");
    EXPECT_EQ(parse("=/").procedureToDisplay.view(), "");
}

// memcmp over the whole struct shows that unknown characters change no byte of the options.
TEST_F(CommandOptionsTest, UnknownCharactersAreIgnored) {
    const OptionDefaults before = options();
    parse("ZQ!#.,123");
    EXPECT_EQ(std::memcmp(&before, &options(), sizeof before), 0);
}

}  // namespace
}  // namespace tarvo::testing
