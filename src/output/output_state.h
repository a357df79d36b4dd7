// The output side of a run: the print jobs of the printer ports, the two text
// channels (the listing and, with one file per module, the module's
// cross-reference), which of them channel writes go to, the page count of
// printed output, and what the writer needs to stop a run in order after a
// failed write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/run_files.h"
#include "platform/text_output.h"

namespace tarvo {

// A margin is at most a prefix, a corner and an arrow's shaft.
constexpr std::size_t MarginRoom = 2 * 256 + 2;

struct OutputState {
    OutputState() { Margin.reserve(MarginRoom); }

    // A run prints one job per port, however often its channels open and
    // close on the port; declared first, so the channels close into it.
    PrinterJobs printerJobs;
    TextOutput ListingChannel;
    TextOutput XrefChannel;
    bool XrefActive = false;  // channel writes go to XrefChannel
    // The diagram part of the line being rendered (prefix, corner, arrows and
    // shafts) as it is drawn; empty when the line has none.
    std::string Margin;
    int PageNumber = 0;       // printed pages begun in this run

    // The file names the channels were last opened on, so that a quit module's
    // partial files can be deleted. xrefName is empty when no cross-reference
    // file was opened for the current module.
    std::string listingName;
    std::string xrefName;
    // The file listingName led to when it was opened (outputTarget).
    std::string listingPath;

    // The host error number of the output failure that stopped the run; 0 when none.
    // A command-line run ends with it as its exit code.
    int writeError = 0;
    // A printed page break is being written: its heading does not break again.
    bool inPageBreak = false;
    // The run's sources and the files its channels opened fresh.
    RunFiles files;
    // The F, O and P outputs are written in UTF-8 (--output-encoding=utf-8).
    bool utf8Output = false;
    // Room for a text on its way out decoded or encoded; it keeps its
    // capacity, so converting a line allocates nothing after the first ones.
    std::u32string decoded;
    std::string encoded;
    // Where the characters of a UTF-8 line being split begin (output/render_split.cpp).
    std::vector<uint32_t> charStarts;
};

}  // namespace tarvo
