// The long options before the classic parameters: what they set, where they
// stop, and how a bad one is reported.
#include "run/long_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

// Wraps parseLongOptions so a test can pass a braced list of views. The RunExtensions is filled in
// place, and the result reports the action, how many leading arguments were taken, and any error
// text.
LongOptionsResult parse(std::vector<std::string_view> arguments, RunExtensions& e) {
    return parseLongOptions(arguments, e);
}

TEST(LongOptions, SetTheRunsExtensionsAndStopAtTheClassicParameters) {
    RunExtensions e;
    const LongOptionsResult r =
        parse({"--dialect=clipper", "--codepage", "850", "--diag=sarif", "--html=site", "MAIN", "XM"}, e);
    EXPECT_EQ(r.action, LongOptionAction::Run);
    // Five arguments are taken. "--codepage" and its separate value "850" count as two, and each
    // of the three "=" forms counts as one, so scanning stops right before "MAIN", the first
    // classic parameter.
    EXPECT_EQ(r.consumed, 5u);
    EXPECT_EQ(e.settings.dialect, DialectClipper);
    EXPECT_EQ(e.settings.codepageName(), "850");
    EXPECT_EQ(e.diagnostics, "sarif");
    EXPECT_EQ(e.htmlDirectory, "site");
}

TEST(LongOptions, DoubleDashEndsThemSoAFileMayLookLikeOne) {
    RunExtensions e;
    const LongOptionsResult r = parse({"--", "--odd.prg", "S"}, e);
    EXPECT_EQ(r.action, LongOptionAction::Run);
    // Only the "--" itself is counted. "--odd.prg" is then left as the first classic parameter
    // instead of being read as an option.
    EXPECT_EQ(r.consumed, 1u);
}

TEST(LongOptions, NoOptionsConsumeNothing) {
    RunExtensions e;
    // An option after a classic parameter is never parsed: scanning stops at "MAIN", and the
    // dialect left at DialectAuto confirms it.
    EXPECT_EQ(parse({"MAIN", "--dialect=clipper"}, e).consumed, 0u);
    EXPECT_EQ(e.settings.dialect, DialectAuto);
    // An empty argument list is accepted and also consumes nothing.
    EXPECT_EQ(parse({}, e).consumed, 0u);
}

TEST(LongOptions, HelpAndVersionAreActions) {
    RunExtensions e;
    // --help is reported as its action even with a classic parameter after it.
    EXPECT_EQ(parse({"--help", "MAIN"}, e).action, LongOptionAction::Help);
    EXPECT_EQ(parse({"--version"}, e).action, LongOptionAction::Version);
}

TEST(LongOptions, BadOptionsAreOneLineErrors) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view error;
    };
    const std::vector<Case> cases = {
        {{"--colour"}, "unrecognized option '--colour'"},
        {{"--dialect=cobol"}, "invalid value 'cobol' for --dialect"},
        {{"--codepage-fallback=1252"}, "invalid value '1252' for --codepage-fallback"},
        {{"--html"}, "option '--html' requires a value"},
        {{"--html="}, "invalid value '' for --html"},
        {{"--fail-on=never"}, "invalid value 'never' for --fail-on"},
    };
    // Each case gets a fresh RunExtensions, so a value set by an earlier case cannot leak into the
    // next. "--html" with no value and "--html=" with an empty value give different messages.
    for (const Case& c : cases) {
        RunExtensions e;
        const LongOptionsResult r = parse(c.arguments, e);
        EXPECT_EQ(r.action, LongOptionAction::Error) << c.error;
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace tarvo
