// The sources and outputs of a run (see run_files.h).
#include "output/run_files.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "config/settings.h"
#include "output/writer.h"
#include "run/session.h"
#include "text/text_routines.h"

namespace tarvo {

namespace {

// Searches linearly by identity, so a source reached under another name, case or link is found;
// the pointer returned points into sources and is invalidated once that vector grows.
const RunSource* sourceOf(const RunFiles& files, const FileIdentity& id) {
    for (const RunSource& source : files.sources)
        if (source.identity == id) return &source;
    return nullptr;
}

void addSource(RunFiles& files, const FileIdentity& id, std::string_view name) {
    // A file already noted keeps the name it was first met under, so each identity appears once.
    if (!sourceOf(files, id)) files.sources.push_back({id, std::string(name)});
}

// Matches on the resolved path, compared without case, because a new file has no identity until it
// is committed.
RunOutput* outputTo(RunFiles& files, std::string_view path) {
    for (RunOutput& output : files.outputs)
        if (samePath(output.file.target(), path)) return &output;
    return nullptr;
}

// A line of the run's screen output, then the run stops as after a failed
// write; a command-line run ends with error.
void stopRun(Session& s, std::string_view message, int error) {
    writeAt(s, s.screen.whereX(), s.screen.whereY(), setup().errorColor, message, true);
    s.output.writeError = error;
    // With RunState 'Q', sendBytes in writer.cpp skips every later channel write, and the staged
    // outputs are dropped instead of committed.
    s.run.RunState = 'Q';
}

void stopOverSource(Session& s, std::string_view output, std::string_view source) {
    stopRun(s, "Output file " + std::string(output) + " is the same as the input file " + std::string(source) + ".",
            EEXIST);
}

// Outputs still staged whose file is now a source stop the run.
void checkStagedAgainstSources(Session& s) {
    for (const RunOutput& output : s.output.files.outputs) {
        // Once one clash has stopped the run, the rest are skipped, so only the first clash is
        // reported.
        if (!output.file.staged() || s.run.RunState == 'Q') continue;
        // An output with no identity yet (a file that did not exist when staged) cannot match a
        // source.
        if (const RunSource* source = output.identity ? sourceOf(s.output.files, *output.identity) : nullptr)
            stopOverSource(s, output.name, source->name);
    }
}

// Every output still staged takes its name, or is dropped after a quit.
void settleOutputs(Session& s) {
    // The check runs first so that a clash sets 'Q' and the loop below drops the outputs rather
    // than renaming them over a source.
    checkStagedAgainstSources(s);
    for (RunOutput& output : s.output.files.outputs) {
        if (!output.file.staged()) continue;
        if (s.run.RunState == 'Q') {
            output.file.drop();
        } else if (const int error = output.file.commit()) {
            outputFailed(s, error);
        } else {
            // The identity now names the committed file, so noteSourceFile catches a later module
            // that is this output.
            output.identity = fileIdentity(output.file.target());
        }
    }
}

}  // namespace

void startRunFiles(Session& s) {
    s.output.files = RunFiles{};
    // A file that does not exist yields no identity and is simply not noted.
    for (std::string_view name : {"MODULES.", "RESERVED"}) noteFileToRead(s, name);
    for (const std::string& name : s.modules.projectFiles) noteFileToRead(s, name);
}

void noteFileToRead(Session& s, std::string_view name) {
    if (const std::optional<FileIdentity> id = fileIdentity(name)) addSource(s.output.files, *id, name);
}

bool noteSourceFile(Session& s, std::string_view name) {
    const std::optional<FileIdentity> id = fileIdentity(name);
    // A name with no identity cannot be any output; it is allowed but not noted.
    if (!id) return true;
    for (const RunOutput& output : s.output.files.outputs) {
        // Comparing the optionals also skips outputs with no identity, since an empty optional
        // never equals an engaged one.
        if (output.identity != id) continue;
        stopOverSource(s, output.name, name);
        return false;
    }
    addSource(s.output.files, *id, name);
    return true;
}

OutputFile openOutputFile(Session& s, std::string_view name, const OutputTarget& target, bool fresh) {
    RunFiles& files = s.output.files;
    switch (target.kind) {
        case OutputTarget::Kind::Directory:
            // openChannel turns Failed into a fatal fault carrying EISDIR.
            return {OutputFile::Kind::Failed, {}, EISDIR};
        case OutputTarget::Kind::Other:
            stopRun(s, "Output file " + std::string(name) + " is not a plain file.", ENXIO);
            return {OutputFile::Kind::Refused, {}, 0};
        case OutputTarget::Kind::Device:
            return {OutputFile::Kind::Device, target.path, 0};
        case OutputTarget::Kind::PlainFile:
            if (const RunSource* source = sourceOf(files, target.identity)) {
                stopOverSource(s, name, source->name);
                return {OutputFile::Kind::Refused, {}, 0};
            }
            break;
        case OutputTarget::Kind::NewFile:
            break;
    }
    RunOutput* output = outputTo(files, target.path);
    // A second open of a file still staged gets the same temporary, which openChannel opens in
    // Append mode, so the earlier text stays.
    if (output && output->file.staged()) return {OutputFile::Kind::Staged, output->file.temporary(), 0};
    // What this run wrote to the file already is continued, as is any file
    // that is extended rather than replaced.
    const bool keepContents = output || !fresh;
    // emplace_back can move the other RunOutput entries, so no reference to them may be held
    // across this call.
    if (!output) output = &files.outputs.emplace_back(RunOutput{std::string(name), {}, {}});
    if (target.kind == OutputTarget::Kind::PlainFile) output->identity = target.identity;
    if (const int error = output->file.stage(target.path, keepContents)) return {OutputFile::Kind::Failed, {}, error};
    return {OutputFile::Kind::Staged, output->file.temporary(), 0};
}

// Output names meet as DOS names do: whatever their case.
bool samePath(std::string_view first, std::string_view second) {
    return UpperCase(first) == UpperCase(second);
}

void finishModuleFiles(Session& s) {
    // With a single output, the staged file must stay staged across modules; only finishRunFiles
    // settles it.
    if (!s.run.SingleOutput) settleOutputs(s);
}

void finishRunFiles(Session& s) {
    settleOutputs(s);
}

const RunSource* runSourceOf(const Session& s, std::string_view name) {
    const std::optional<FileIdentity> id = fileIdentity(name);
    // A name that leads to no existing file gives nullptr.
    return id ? sourceOf(s.output.files, *id) : nullptr;
}

}  // namespace tarvo
