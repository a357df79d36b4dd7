// The sources and outputs of a run (see run_files.h).
#include "output/run_files.h"

#include <algorithm>
#include <cerrno>

#include "config/settings.h"
#include "output/writer.h"
#include "platform/device_names.h"
#include "platform/host_files.h"
#include "platform/kept_files.h"
#include "run/session.h"

namespace tarvo {

namespace {

bool isSource(const RunFiles& files, const FileIdentity& id) {
    return std::find(files.sources.begin(), files.sources.end(), id) != files.sources.end();
}

RunOutputFile* outputOf(RunFiles& files, const FileIdentity& id) {
    for (RunOutputFile& output : files.outputs)
        if (output.identity == id) return &output;
    return nullptr;
}

// The file the output replaced takes its place again, if it is still kept.
bool putBack(RunOutputFile& output) {
    if (output.keptOriginal.empty() || putOriginalBack(output.keptOriginal, output.path) != 0) return false;
    output.keptOriginal.clear();
    return true;
}

// The run stops as it does for an output over the module being read; a
// command-line run ends with EEXIST.
void stopOverSource(Session& s) {
    writeAt(s, s.screen.whereX(), s.screen.whereY(), setup().errorColor,
            "Output file is the same as the input file.", true);
    s.output.writeError = EEXIST;
    s.run.RunState = 'Q';
}

}  // namespace

void startRunFiles(Session& s) {
    RunFiles& files = s.output.files;
    files.sources.clear();
    files.outputs.clear();
    files.phase = RunFiles::Phase::ModulePass;
    for (std::string_view name : {"MODULES.", "RESERVED"})
        if (std::optional<FileIdentity> id = fileIdentity(name)) files.sources.push_back(*id);
}

bool noteSourceFile(Session& s, std::string_view name) {
    RunFiles& files = s.output.files;
    if (files.phase == RunFiles::Phase::NoRun) return true;
    const std::optional<FileIdentity> id = fileIdentity(name);
    if (!id) return true;
    if (RunOutputFile* output = outputOf(files, *id)) {
        putBack(*output);
        stopOverSource(s);
        return false;
    }
    if (!isSource(files, *id)) files.sources.push_back(*id);
    return true;
}

FreshOutput prepareFreshOutput(Session& s, std::string_view name) {
    RunFiles& files = s.output.files;
    FreshOutput prepared;
    if (files.phase == RunFiles::Phase::NoRun || isDeviceName(name))
        return prepared;
    const std::optional<FileIdentity> id = fileIdentity(name);
    if (!id) return prepared;
    if (isSource(files, *id)) {
        stopOverSource(s);
        prepared.kind = FreshOutput::Kind::Refused;
    } else if (outputOf(files, *id)) {
        prepared.kind = FreshOutput::Kind::Continue;
    } else if (files.phase == RunFiles::Phase::ModulePass && id->regular) {
        const std::optional<std::string> path = resolveExisting(name);
        const std::optional<std::string> kept = path ? replaceKeepingOriginal(*path) : std::nullopt;
        if (kept) {
            prepared.path = *path;
            prepared.keptOriginal = *kept;
        }
    }
    return prepared;
}

void noteOutputFile(Session& s, std::string_view name, const FreshOutput& prepared) {
    if (prepared.kind != FreshOutput::Kind::Fresh || s.output.files.phase == RunFiles::Phase::NoRun) return;
    const std::optional<FileIdentity> id = fileIdentity(name);
    const std::optional<std::string> path = resolveExisting(name);
    if (!id || !id->regular || !path) return;
    s.output.files.outputs.push_back({*id, *path, prepared.keptOriginal});
}

void undoFreshOutput(const FreshOutput& prepared) {
    if (!prepared.keptOriginal.empty()) putOriginalBack(prepared.keptOriginal, prepared.path);
}

bool restoreReplacedFile(Session& s, std::string_view name) {
    const std::optional<FileIdentity> id = fileIdentity(name);
    RunOutputFile* output = id ? outputOf(s.output.files, *id) : nullptr;
    return output && putBack(*output);
}

void dropKeptOriginals(Session& s) {
    RunFiles& files = s.output.files;
    for (RunOutputFile& output : files.outputs) {
        if (!output.keptOriginal.empty()) dropOriginal(output.keptOriginal);
        output.keptOriginal.clear();
    }
    if (files.phase == RunFiles::Phase::ModulePass) files.phase = RunFiles::Phase::AfterPass;
}

}  // namespace tarvo
