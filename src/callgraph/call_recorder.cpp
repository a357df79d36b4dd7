// Recording routine starts and call sites line by line (see call_recorder.h).
//
// A line is read for calls as a program would run it: DO name, SET KEY n TO
// name, ON ... DO name and SET FORMAT TO name by their statement words, then
// every name directly followed by "("; obj:name( sends a message, which
// reaches the methods of that name.
// A string or code block is read for the same forms inside it; a string's
// names count only when the program defines them, since most strings are
// prose. Nothing behind "&&" is read.
#include "callgraph/call_recorder.h"

#include <array>

#include "callgraph/call_graph_state.h"
#include "config/settings.h"
#include "engine/classify.h"
#include "engine/reserved_words.h"
#include "engine/statements.h"
#include "engine/tokens.h"
#include "modules/discovery.h"
#include "modules/project_files.h"
#include "pass/pass_observer.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// A name begins with a letter or '_'.
bool startsName(char c) { return isAsciiLetter(c) || c == '_'; }

// The form of an ON ... DO line by its second word.
CallForm onForm(std::string_view second) {
    if (equalsUpper(second, "KEY")) return CallForm::OnKey;
    if (equalsUpper(second, "ERROR")) return CallForm::OnError;
    if (equalsUpper(second, "ESCAPE")) return CallForm::OnEscape;
    return CallForm::OnEvent;
}

// The routine kinds of the graph follow its module kind in the lexicon's order.
static_assert(int(NodeKind::Procedure) == int(RoutineKind::Procedure) + 1 &&
              int(NodeKind::StaticFunction) == int(RoutineKind::StaticFunction) + 1 &&
              int(NodeKind::Method) == int(RoutineKind::Method) + 1);
NodeKind nodeKindOf(RoutineKind kind) {
    return NodeKind(uint8_t(kind) + 1);
}

// CLASS ... ENDCLASS declares a class; none of it runs where it stands.
bool declaresClass(const Session& s) {
    return InClassBody(s) ||
           (s.flow.LineFlags == LineKind::EndBlock && s.flow.BlockKind == LineKind::Class);
}

// A string names a call when it holds "(" or is a command that calls (DO,
// ON ... DO, SET KEY): most strings are prose and are passed over at once.
bool mayNameACall(std::string_view text) {
    if (text.find('(') != std::string_view::npos) return true;
    const std::string_view trimmed = TrimLeft(text);
    const std::size_t end = trimmed.find(' ');
    const std::string_view first = trimmed.substr(0, end);
    return equalsUpper(first, "DO") || equalsUpper(first, "ON") || equalsUpper(first, "SET");
}

uint32_t internName(CallGraphState& g, std::string_view upper) {
    const uint32_t id = g.names.intern(upper);
    if (id >= g.nameFlags.size()) g.nameFlags.resize(id + 1, 0);
    return id;
}

// The calls of the current line, recorded for the current node.
class LineCalls {
   public:
    // kind: the statement's, of the line's statements the one in the word table.
    LineCalls(Session& s, LineKind kind) : s_(s), g_(s.callGraph), kind_(kind) {}

    void scan() {
        const std::string_view first = s_.line.FirstWord;
        const LineKind kind = kind_;
        int from = 2;  // a keyword of the statement itself (IF(, RETURN() is no call
        if (first == "DO" && kind != LineKind::DoWhile && kind != LineKind::DoCase)
            from = doCall(2, CallForm::Do);
        else if (first == "SET")
            from = setCall();
        else if (first == "ON")
            from = onCall();
        else if (first.starts_with('&') && isMacroStatement())
            unresolved();
        else if (isArrayDeclaration(first))
            from = arrays();
        else if (kind == LineKind::None)
            from = 1;
        expressions(from);
    }

   private:
    std::string_view word(int n) const { return Word(s_, n); }
    TokenKind kindOf(int n) const {
        return n >= 1 && n <= s_.line.WordCount ? s_.line.WordKind[std::size_t(n)]
                                                : TokenKind::None;
    }

    void unresolved() { ++g_.nodes[std::size_t(g_.currentNode)].unresolved; }

    void record(std::string_view name, CallForm form, uint8_t flags) {
        if (name.empty()) return;
        const UpperCopy<MaxTextLength> upper(name);
        const uint32_t id = internName(g_, upper.view());
        g_.sites.push_back({uint32_t(g_.currentNode), id, s_.line.LineNumber, form, flags});
        if (form == CallForm::Function && (flags & CallSiteQuiet) == 0) discoverFile(id);
    }

    // A function that no module read so far defines may live in its own file.
    void discoverFile(uint32_t id) {
        uint8_t& flags = g_.nameFlags[id];
        if (!options().modules || !readsNewerDialect(s_) ||
            (flags & (NameDefined | NameFileChecked)) != 0)
            return;
        flags |= NameFileChecked;
        addFunctionModule(s_, g_.names.name(id));
    }

    // DO name [WITH ...] from word first; the word after the name.
    int doCall(int first, CallForm form) {
        const std::string_view w = word(first);
        const int end = doNameEnd(s_, first);
        if (w.empty()) return end;
        if (w == "(" || w.starts_with('&')) {
            unresolved();
            return end;
        }
        // The pieces the tokeniser split a name into (C:\LIB\PROG, MY-PROG)
        // are joined; a name with an extension calls that file. FoxPro's
        // DO name IN file names the routine before IN.
        std::array<char, MaxTextLength> joined;
        std::size_t length = 0;
        for (int n = first; n < end && !(n > first && equalsUpper(word(n), "IN")); ++n)
            for (char c : word(n))
                if (length < joined.size()) joined[length++] = c;
        const std::string_view name = FileNamePart(std::string_view(joined.data(), length));
        record(name, form, name.find('.') == std::string_view::npos ? 0 : CallSiteFile);
        return end;
    }

    int setCall() {
        if (setFileKind(s_) == SetFile::Format && equalsUpper(word(3), "TO")) {
            // Completed as module discovery completes it: SCREEN1 is SCREEN1.FMT.
            std::string file = UpperCase(FileNamePart(setTargetName(s_)));
            if (file.empty()) return 2;
            if (file.find('.') == std::string::npos) file += ".FMT";
            g_.nameFlags[internName(g_, file)] |= NameFormatFile;
            record(file, CallForm::SetFormat, CallSiteFile);
            return s_.line.WordCount + 1;
        }
        if (!equalsUpper(word(2), "KEY")) return 2;
        for (int n = 3; n <= s_.line.WordCount; ++n) {
            if (kindOf(n) == TokenKind::CommentMark) return n;
            if (!equalsUpper(word(n), "TO")) continue;
            const std::string_view target = word(n + 1);
            if (target == "(" || target.starts_with('&'))
                unresolved();
            else if (kindOf(n + 1) == TokenKind::Identifier)
                record(target, CallForm::SetKey, 0);
            return n + 2;
        }
        return 3;
    }

    int onCall() {
        for (int n = 3; n <= s_.line.WordCount; ++n) {
            if (kindOf(n) == TokenKind::CommentMark) return n;
            if (equalsUpper(word(n), "DO")) return doCall(n + 1, onForm(word(2)));
        }
        return 2;
    }

    // DIMENSION and DECLARE name arrays, which FoxPro indexes with ( ).
    static bool isArrayDeclaration(std::string_view first) {
        return first.size() >= 4 && (std::string_view("DIMENSION").starts_with(first) ||
                                     std::string_view("DECLARE").starts_with(first));
    }
    // The names declared; calls in their sizes are read as calls.
    int arrays() {
        int depth = 0;
        for (int n = 2; n < s_.line.WordCount; ++n) {
            const std::string_view w = word(n);
            if (w == "(") ++depth;
            if (w == ")") --depth;
            if (depth == 0 && kindOf(n) == TokenKind::Identifier && word(n + 1) == "(") {
                g_.nameFlags[internName(g_, UpperCopy<MaxTextLength>(w).view())] |= NameArray;
                ++n;  // past its "(", which opens the sizes
                ++depth;
            }
        }
        return 2;
    }

    // A statement made of a macro (&cCommand) runs whatever the macro holds;
    // &cName = 1 and the like only assign.
    bool isMacroStatement() const {
        const TokenKind second = kindOf(2);
        return second == TokenKind::None || second == TokenKind::Identifier ||
               second == TokenKind::Literal;
    }

    void expressions(int from) {
        const int count = s_.line.WordCount;
        for (int n = from; n <= count; ++n) {
            const TokenKind kind = kindOf(n);
            if (kind == TokenKind::CommentMark) return;
            if (kind == TokenKind::Literal) {
                quoted(word(n));
                continue;
            }
            if (word(n + 1) != "(") continue;
            const std::string_view w = word(n);
            if (w == "&") {
                unresolved();  // &( expression )
            } else if (kind == TokenKind::Identifier && w.starts_with('&')) {
                unresolved();
            } else if (kind == TokenKind::Identifier && word(n - 1) == ":") {
                record(w, CallForm::Send, CallSiteQuiet | CallSiteMethod);  // obj:name(, ::name(
            } else if (kind == TokenKind::Identifier) {
                record(w, CallForm::Function, isReservedAnyCase(s_, w) ? CallSiteQuiet : 0);
            }
        }
    }

    // A string or code block (the tokeniser reads {...} as one literal).
    // Code blocks hold code; strings hold calls only in the statement forms
    // (a command kept for a macro, "DO REPORT") or as name(.
    void quoted(std::string_view literal) {
        if (literal.size() < 2) return;
        const bool code = literal.front() == '{';
        std::string_view text = literal.substr(1);
        if (!code && !mayNameACall(text)) return;
        const uint8_t flags = code ? 0 : CallSiteQuiet;
        int words = 0;
        bool firstIsOn = false, firstIsSet = false, setKey = false, afterDo = false,
             afterTo = false;
        CallForm handler = CallForm::Quoted;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if ((c == '"' || c == '\'') && code) {  // a string inside a code block
                const std::size_t close = text.find(c, i + 1);
                i = close == std::string_view::npos ? text.size() : close + 1;
                continue;
            }
            if (!startsName(c)) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && isNameChar(text[end])) ++end;
            const std::string_view name = text.substr(i, end - i);
            std::size_t next = end;
            while (next < text.size() && text[next] == ' ') ++next;
            ++words;
            const bool send = i > 0 && text[i - 1] == ':';  // obj:name( sends a message
            if (next < text.size() && text[next] == '(') {
                if (send)
                    record(name, CallForm::Send, CallSiteQuiet | CallSiteMethod);
                else
                    record(name, code ? CallForm::Function : CallForm::Quoted, flags);
            } else if (afterDo)
                record(name, handler, CallSiteQuiet);
            else if (afterTo && setKey)
                record(name, CallForm::SetKey, CallSiteQuiet);
            if (words == 1) {
                firstIsOn = equalsUpper(name, "ON");
                firstIsSet = equalsUpper(name, "SET");
            } else if (words == 2) {
                setKey = firstIsSet && equalsUpper(name, "KEY");
                if (firstIsOn) handler = onForm(name);
            }
            afterDo = equalsUpper(name, "DO");
            afterTo = equalsUpper(name, "TO");
            i = end;
        }
    }

    Session& s_;
    CallGraphState& g_;
    LineKind kind_;
};

void startRoutine(Session& s) {
    CallGraphState& g = s.callGraph;
    const RoutineNode& module = g.nodes[std::size_t(g.currentModule)];
    RoutineNode node;
    node.name = s.modules.ModuleName;
    node.kind = nodeKindOf(s.modules.Routine);
    node.file = module.file;
    node.module = module.module;
    node.line = s.line.LineNumber;
    const uint32_t id = internName(g, node.name);
    g.nameFlags[id] |= NameDefined;
    g.currentNode = int(g.nodes.size());
    g.nodes.push_back(std::move(node));
    g.nodeNames.push_back(id);
}

// The pass's observer: a module's node as it starts, and every classified
// line, listed or not.
class CallRecorder final : public PassObserver {
   public:
    void moduleStarted(Session& s) override {
        CallGraphState& g = s.callGraph;
        const ModuleState& m = s.modules;
        RoutineNode node;
        node.file = std::string(m.currentEntry());
        node.name = UpperCase(FileNamePart(node.file));
        node.module = m.ModuleIndex;
        const uint32_t file = internName(g, node.name);
        const std::size_t module = std::size_t(m.ModuleIndex);
        if (module >= g.formatModules.size()) g.formatModules.resize(module + 1);
        g.formatModules[module] = (g.nameFlags[file] & NameFormatFile) != 0;
        g.currentNode = g.currentModule = int(g.nodes.size());
        g.nodes.push_back(std::move(node));
        g.nodeNames.push_back(file);
    }

    void lineClassified(Session& s) override {
        CallGraphState& g = s.callGraph;
        if (g.currentNode < 0) return;
        const LineKind kind = s.flow.LineFlags;
        if (kind == LineKind::Procedure) {
            startRoutine(s);
            return;
        }
        if (isRemark(kind) || kind == LineKind::InText) return;
        if (g.currentNode == g.currentModule && !declaresClass(s))
            g.nodes[std::size_t(g.currentNode)].topLevelCode = true;
        // Without the graph only function calls in a newer reading matter.
        if (!g.wanted && !readsNewerDialect(s)) return;
        ForEachStatement(s, [&](int number) {
            LineCalls(
                s, s.line.SeparatorCount == 0 ? kind : s.flow.StatementKinds[std::size_t(number)])
                .scan();
        });
    }

    // The auto reading found the main program newer: its project files join.
    void moduleEnded(Session& s) override {
        if (s.modules.ModuleIndex == 1 && s.run.extensions.settings.dialect == DialectAuto &&
            readsNewerDialect(s))
            loadProjectFilesBeside(s);
    }
};

CallRecorder recorder;

}  // namespace

uint32_t NameTable::intern(std::string_view name) {
    if (const auto found = ids_.find(name); found != ids_.end()) return found->second;
    const uint32_t id = uint32_t(names_.size());
    const auto inserted = ids_.emplace(std::string(name), id).first;
    names_.push_back(&inserted->first);
    return id;
}

void NameTable::clear() {
    ids_.clear();
    names_.clear();
}

bool callGraphWanted(const Session& s) {
    const RunExtensions& e = s.run.extensions;
    return !e.callGraphFile.empty() || !e.htmlDirectory.empty() || !e.diagnostics.empty();
}

void startCallRecording(Session& s) {
    CallGraphState& g = s.callGraph;
    g = CallGraphState{};
    // With the M option a newer reading may find modules: by function calls,
    // and (auto) by the project files of a main program read newer.
    const bool mayReadNewer = s.run.extensions.settings.dialect != DialectDbase;
    g.wanted = callGraphWanted(s);
    g.recording = g.wanted || (options().modules && mayReadNewer);
    s.observers.remove(recorder);
    if (g.recording) s.observers.add(recorder);
}

}  // namespace tarvo
