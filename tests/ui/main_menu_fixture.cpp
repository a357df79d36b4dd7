// The main menu test fixture.
#include "ui/main_menu_fixture.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "ui/main_menu.h"

namespace tarvo::menu_test {

// Copies of the options and setup records are taken before any test changes them, so the
// destructor can put both back. The input name is preset so that every drawn menu shows "MAIN.PRG"
// unless a test changes it.
MainMenuTest::MainMenuTest() : savedOptions_(options()), savedSetup_(setup()) {
    s.run.InputFileName = "MAIN.PRG";
}

MainMenuTest::~MainMenuTest() {
    // Both records are assigned back in full, so a switch or colour changed by one test never
    // reaches the next test.
    options() = savedOptions_;
    setup() = savedSetup_;
    // Cleanup runs only if useScratchDirectory got as far as setting scratch_. The fixture first
    // returns to the saved directory, then removes the tree. Failures are recorded with
    // ADD_FAILURE, which does not return, so both steps are always attempted.
    if (!scratch_.empty()) {
        if (chdir(savedDirectory_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedDirectory_;
        std::string remove = "rm -rf '" + scratch_ + "'";
        if (std::system(remove.c_str()) != 0) ADD_FAILURE() << "cannot remove " << scratch_;
    }
}

void MainMenuTest::drawMenu() { drawMainMenu(s); }

int MainMenuTest::runMenu(std::string_view keyText) {
    keys.push(keyText);
    return runMainMenu(s);
}

std::string MainMenuTest::textAt(int column, int row, int length) const {
    std::string text;
    // Each cell's character byte becomes one char, so box-drawing bytes come back unchanged.
    for (int c = column; c < column + length; ++c) text += char(screen.cell(c, row).ch);
    return text;
}

::testing::AssertionResult MainMenuTest::shows(int column, int row, std::string_view text, uint8_t attr) const {
    // The cells are checked in order, and the first one whose character or attribute differs ends
    // the check. The message gives that cell's coordinates, the expected and found character, both
    // attributes in hex, and the whole row. Empty text always succeeds.
    for (size_t n = 0; n < text.size(); ++n) {
        ScreenCell cell = screen.cell(column + int(n), row);
        if (cell.ch != uint8_t(text[n]) || cell.attr != attr) {
            std::ostringstream why;
            why << "at (" << column + int(n) << ", " << row << ") expected '" << text[n] << "' in 0x" << std::hex
                << int(attr) << ", found '" << char(cell.ch) << "' in 0x" << int(cell.attr) << "; the row reads \""
                << screen.rowText(row) << "\"";
            return ::testing::AssertionFailure() << why.str();
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MainMenuTest::showsField(int column, int row, std::string_view text, int width,
                                                   uint8_t textAttr, uint8_t padAttr) const {
    // The text is checked first in textAttr, then the rest of the field is checked as blanks in
    // padAttr. For example, "B.PRG" in a width of 50 leaves 45 blanks starting at column 29. Width
    // is expected to be at least the text's length.
    if (::testing::AssertionResult head = shows(column, row, text, textAttr); !head) return head;
    const int length = int(text.size());
    return shows(column + length, row, std::string(size_t(width - length), ' '), padAttr);
}

// The current directory is saved before scratch_ is set. If getcwd or mkdtemp fails, the ASSERT
// returns with scratch_ still empty, so the destructor neither changes directory nor removes
// anything.
void MainMenuTest::useScratchDirectory() {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedDirectory_ = cwd;
    char pattern[] = "/tmp/tarvo-menu-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    ASSERT_EQ(chdir(scratch_.c_str()), 0);
}

void MainMenuTest::makeFile(const std::string& name, const std::string& bytes) {
    // The temporary stream writes the bytes and closes at the end of the statement, so the file is
    // complete before the next call. Binary mode keeps the bytes exactly as given.
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string MainMenuTest::readFile(const std::string& name) const {
    std::ifstream in(name, std::ios::binary);
    // The whole file is read byte for byte. A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tarvo::menu_test
