// The loop of analysis runs and one run: the per-run initialisation, the
// status banner, the module pass over the growing module table, the global
// cross-reference and table of contents, the printer's end of run and the
// end-of-analysis prompt. Interactively each run happens in a frameless
// window over the main menu, which reappears afterwards; in command-line mode
// there is exactly one run.
#pragma once

namespace tarvo {

struct Session;

// Widths, diagram characters, page and line counters, empty tables and lists
// (at start-up and at the start of every run).
void initialiseRun(Session& s);
// One analysis run, from clearing the screen to the end-of-analysis prompt.
void analysisRun(Session& s);
// "[END OF ANALYSIS]": in command-line mode only written; interactively it
// waits for a key and leaves it in RunState ('Q' for Q and Esc).
void endOfAnalysisPrompt(Session& s);
// Runs until the user quits (menu or end-of-analysis prompt) or the one
// command-line run is done; returns the program's exit code.
int runLoop(Session& s);

}  // namespace tarvo
