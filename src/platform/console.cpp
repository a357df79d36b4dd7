// The start-up choice of screen and keyboard back ends.
#include "platform/console.h"

#include <unistd.h>

#include "platform/keyboard_script.h"
#include "platform/keyboard_stream.h"
#include "platform/keyboard_terminal.h"
#include "platform/screen_grid.h"
#include "platform/screen_stream.h"
#include "platform/screen_terminal.h"
#include "platform/terminal.h"

namespace tarvo {

std::unique_ptr<Screen> makeScreen(ScreenKind kind) {
    switch (kind) {
    case ScreenKind::Terminal:
        return std::make_unique<TerminalScreen>();
    case ScreenKind::Stream: {
        auto stream = std::make_unique<StreamScreen>(standardOutputStream());
        stream->finishAtExit();
        return stream;
    }
    case ScreenKind::Headless:
        break;
    }
    return std::make_unique<GridScreen>();
}

std::unique_ptr<Keyboard> makeKeyboard(ScreenKind kind, Screen& screen) {
    if (kind == ScreenKind::Headless) return std::make_unique<ScriptKeyboard>();
    if (!isatty(STDIN_FILENO)) return std::make_unique<StreamKeyboard>(STDIN_FILENO, &screen);
    TerminalKeys mode = TerminalKeys::FullScreen;
    if (kind == ScreenKind::Stream)
        mode = isatty(STDOUT_FILENO) ? TerminalKeys::LineMode : TerminalKeys::LineModeOnWait;
    return std::make_unique<TerminalKeyboard>(STDIN_FILENO, &screen, mode);
}

bool FullScreenInterlude::available(std::string& why) {
    why.clear();
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && terminalLargeEnough(why);
}

FullScreenInterlude::FullScreenInterlude(Keyboard& lineKeyboard)
    : lineKeyboard_(lineKeyboard),
      screen_(makeScreen(ScreenKind::Terminal)),
      keyboard_(makeKeyboard(ScreenKind::Terminal, *screen_)) {}

FullScreenInterlude::~FullScreenInterlude() {
    // A cleared screen leaves no rows to be printed on the terminal's own
    // screen: this is not the program's last screen.
    screen_->setWindow({});
    screen_->clearWindow();
    keyboard_.reset();
    screen_.reset();  // the terminal back as it was at the start
    if (auto* terminalKeys = dynamic_cast<TerminalKeyboard*>(&lineKeyboard_)) terminalKeys->resume();
}

}  // namespace tarvo
