// Message storage and placement. The first message of a short line stands on
// the source line itself, from the middle of the listing width; further
// messages, and messages of lines that reach the middle, go on lines of their
// own, indented to the middle. With the E option (errors only) a message is
// a line of its own.
#include "engine/messages.h"

#include "config/settings.h"
#include "engine/classify.h"
#include "engine/engine_state.h"
#include "platform/screen.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

void writeMessage(EngineState& s, int blanksFrom, int blanksTo, std::string_view message, bool endLine) {
    std::string text = Spaces(blanksFrom, blanksTo);
    text.append(message);
    s.outlets.writeReport(text, setup().errorColor, endLine);
}

}  // namespace

void AddMessage(EngineState& s, std::string_view text, int openEntry) {
    s.outlets.messageAdded(text, openEntry);
    MessageState& messages = s.messages;
    messages.MessagesPending = true;
    ++messages.ModuleErrorCount;
    if (messages.LineMessageCount >= MaxLineMessages) return;  // counted, but no slot left
    std::string& message = messages.LineMessages[std::size_t(++messages.LineMessageCount)];
    message.clear();
    if (!options().lineNumbers) {
        message = "Line ";
        message.append(Trim(IntToText(s.line.LineNumber, 4)));
        message.append(": ");
    }
    message.append(text);
    cutTo(message, MaxMessageLength);
}

void PrintMessage(EngineState& s, bool endOfModule, int index) {
    if (index < 1 || index > MaxLineMessages) return;
    std::string& message = s.messages.LineMessages[std::size_t(index)];
    const char destination = options().destination;
    if (destination == 'F')
        message.insert(0, "&& ");  // a comment keeps the generated program valid
    else if (destination == 'O' || destination == 'P')
        message.insert(0, "** ");
    cutTo(message, MaxMessageLength);

    const int half = s.layout.ListingWidth / 2;
    if (options().errorsOnly) {
        writeMessage(s, 1, 0, message, true);
        return;
    }
    if (endOfModule) {
        writeMessage(s, 1, half, message, true);
        return;
    }
    const int used = OutputLineLength(s);
    if (half < used || index > 1) {
        s.outlets.writeReport("", PlainText, true);
        writeMessage(s, 1, half, message, false);
    } else if (!LineShown(s)) {
        writeMessage(s, 1, half, message, false);
    } else if (options().diagramming) {
        writeMessage(s, used, half - 1, message, false);
    } else {
        writeMessage(s, used, half, message, false);
    }
}

void ResetMessages(EngineState& s) {
    MessageState& messages = s.messages;
    for (std::string& message : messages.LineMessages) message.clear();
    messages.LineMessageCount = 0;
    messages.MessagesPending = false;
    messages.AfterReturn = messages.AfterDoCase = messages.AfterLoop = messages.AfterExit = false;
    messages.ModuleErrorCount = 0;
}

}  // namespace tarvo
