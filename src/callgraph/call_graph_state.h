// The call-graph state of one run: what the module pass records line by line
// (the routines met, each call site with the name it calls), the table of
// names those refer to, and the graph resolved from them after the pass.
// Memory grows with the routines and calls of the program, not its lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callgraph/call_graph.h"

namespace tarvo {

// Upper-case names, each stored once and known by its number. Lookup takes
// a view, so a name met in a line costs no allocation once it is known.
class NameTable {
   public:
    // The number of name (already upper case), entered when new.
    uint32_t intern(std::string_view name);
    std::string_view name(uint32_t id) const { return *names_[id]; }
    std::size_t size() const { return names_.size(); }
    void clear();

   private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
    std::vector<const std::string*> names_;  // into ids_' keys, which never move
};

// One call as the line showed it; resolved after the pass.
struct CallSite {
    uint32_t caller = 0;  // node number
    uint32_t name = 0;    // NameTable number of the name called
    int32_t line = 0;
    CallForm form = CallForm::Do;
    uint8_t flags = 0;  // CallSite* flags below
};
// The name counts only when the program defines it: a name in a string, a
// reserved word before "(", which are no external calls when undefined.
constexpr uint8_t CallSiteQuiet = 1;
// The name is a file name with its extension (DO LIB.X, SET FORMAT TO S.FMT).
constexpr uint8_t CallSiteFile = 2;
// A message send, obj:name(: it reaches a METHOD of that name, of any class.
constexpr uint8_t CallSiteMethod = 4;

// What the table knows of a name while the pass runs.
constexpr uint8_t NameDefined = 1;      // a routine of this name was met
constexpr uint8_t NameFileChecked = 2;  // its function file was looked for
constexpr uint8_t NameFormatFile = 4;   // a SET FORMAT TO names this file
constexpr uint8_t NameArray = 8;        // DIMENSION or DECLARE names an array of it: name( indexes

struct CallGraphState {
    bool recording = false;  // this run watches the pass
    bool wanted = false;     // an output of the run needs the graph
    NameTable names;
    std::vector<uint8_t> nameFlags;   // by name number
    std::vector<RoutineNode> nodes;   // as met: name, kind, file, module, line, code, unresolved
    std::vector<uint32_t> nodeNames;  // NameTable number of each node's name
    std::vector<bool> formatModules;  // by module number: a SET FORMAT TO named it
    std::vector<CallSite> sites;
    int currentNode = -1;    // the routine the lines being read belong to
    int currentModule = -1;  // its module's node

    bool graphBuilt = false;
    CallGraph graph;
};

}  // namespace tarvo
