// The engine's way up. While a line is classified and checked, the engine
// hands on what the layers above it deal with: report lines (its messages)
// for the one writer, each stored message for whoever watches the pass, and
// the statements that name another module or start a routine. The pass fills
// it in (pass/session_outlets.h), so that the engine depends on nothing above it.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

struct RoutineStart;

class EngineOutlets {
public:
    // A piece of a report line, through the one writer.
    virtual void writeReport(std::string_view text, uint8_t colour, bool endLine) = 0;
    // AddMessage stored a message (text without the "Line n: " start);
    // openEntry: the BlockStack index of the structure an end-of-module
    // message reports as left open, else 0.
    virtual void messageAdded(std::string_view text, int openEntry) = 0;
    // A DO line that opens no DO WHILE or DO CASE: it calls a module.
    virtual void doStatement() = 0;
    // A SET line: SET PROCEDURE TO and SET FORMAT TO name a module.
    virtual void setStatement() = 0;
    // A routine starts (PROCEDURE, FUNCTION and their newer kin).
    virtual void routineStarted(const RoutineStart& routine) = 0;

protected:
    ~EngineOutlets() = default;
};

}  // namespace tarvo
