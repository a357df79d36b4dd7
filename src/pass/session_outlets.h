// The engine's outlets as the session fills them: report lines go to the
// one writer, stored messages to the pass's observers, and the statements
// that name modules or start routines to the module discovery.
#pragma once

#include "engine/engine_outlets.h"

namespace tarvo {

struct Session;

class SessionOutlets final : public EngineOutlets {
public:
    explicit SessionOutlets(Session& s) : s_(s) {}

    void writeReport(std::string_view text, uint8_t colour, bool endLine) override;
    void messageAdded(std::string_view text, int openEntry) override;
    void doStatement() override;
    void setStatement() override;
    void routineStarted(const RoutineStart& routine) override;

private:
    Session& s_;
};

}  // namespace tarvo
