// --html=DIR through the real binary: the site beside an unchanged listing,
// pages complete (no temporary file left), source text escaped and shown in
// Unicode, and the site opened in headless Chromium as a reader would: the
// elements present, every internal link resolving, no console error, a
// screenshot of each page.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "e2e/node_tools.h"
#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Keeps the files under "site/" and strips those five characters, so names are relative to the
// site. The order of dir.files() is kept, and the exact list comparison below depends on it.
std::vector<std::string> siteFiles(const FixtureRun& dir) {
    std::vector<std::string> pages;
    for (const std::string& file : dir.files())
        if (file.starts_with("site/")) pages.push_back(file.substr(5));
    return pages;
}

// The plain run comes first. The --html run must print the same standard output, so the site adds
// nothing to the listing. The exact file list allows one page per source file, including the
// format file CUSTSCR.FMT, plus index.html, and nothing else, such as a leftover temporary file.
TEST(HtmlSite, WrittenBesideTheUnchangedListing) {
    FixtureRun dir("examples_xm");
    const RunResult classic = dir.run({"MAIN.PRG", "XM"});
    const RunResult result = dir.run({"--html=site", "MAIN.PRG", "XM"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, classic.out);
    EXPECT_EQ(siteFiles(dir), (std::vector<std::string>{"BACKUP.PRG.html", "CUSTOMER.PRG.html", "CUSTSCR.FMT.html",
                                                        "INVOICE.PRG.html", "LIBRARY.PRG.html", "MAIN.PRG.html",
                                                        "REPORTS.PRG.html", "index.html"}));
    const std::string reports = dir.read("site/REPORTS.PRG.html");
    // Line 54 is anchored and marked with its message; its margin is the listing's.
    EXPECT_TRUE(contains(reports, "<span class=\"r f\" id=\"L54\">")) << reports;
    EXPECT_TRUE(contains(reports, "ENDDO without DO WHILE [tarvo-enddo-without-do-while]"));
    EXPECT_TRUE(contains(reports, "<span class=\"d\">\xE2\x94\x82   \xE2\x95\x99</span>ENDDO"));  // │   ╙
    // The open DO CASE is reported at the module's end, with a link back to its opening line.
    EXPECT_TRUE(contains(reports, "DO CASE is never closed (opened at <a href=\"#L13\">line 13</a>"));
    EXPECT_TRUE(contains(reports, "<tr id=\"x--MREPORT\"><th>mreport</th>"));
    const std::string index = dir.read("site/index.html");
    EXPECT_TRUE(contains(index, "<svg"));
    // The call graph too, its routines linked to their lines.
    EXPECT_TRUE(contains(index, "<section id=\"calls\"><h2>Call graph</h2>")) << index;
    EXPECT_TRUE(contains(index, "LIBRARY.PRG.html#L4")) << index;
    EXPECT_TRUE(contains(index, "<a href=\"REPORTS.PRG.html#L54\">REPORTS.PRG:54:4</a>"));
    EXPECT_TRUE(contains(index, "<a href=\"LIBRARY.PRG.html#L"));  // routines
    EXPECT_TRUE(contains(index, "href=\"MAIN.PRG.html#x--MCOMPANY\""));
}

// Every markup character is escaped, including '&', so the source text "&amp;" appears as
// "&amp;amp;". The bytes above 127 appear as UTF-8 in the page. The nested out/site directory is
// created. A program without findings gives "No findings." in the index.
TEST(HtmlSite, SourceTextIsEscapedAndDecoded) {
    FixtureRun dir;
    dir.write("T.PRG", "? \"<b>&amp;</b>\" + '\xB0\xC9'\n&& 'quoted' \"x\"\n");
    const RunResult result = dir.run({"--diagnostics=gnu", "--html=out/site", "T.PRG"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string page = dir.read("out/site/T.PRG.html");
    EXPECT_TRUE(contains(page, "? &quot;&lt;b&gt;&amp;amp;&lt;/b&gt;&quot; + &#39;\xE2\x96\x91\xE2\x95\x94&#39;"))
        << page;
    EXPECT_TRUE(contains(dir.read("out/site/index.html"), "No findings."));
}

TEST(HtmlSite, SourceTextIsShownInTheModulesCodePage) {
    FixtureRun dir;
    // "Aten\xe7\xe3o" and the name nN\xfamero in code page 850.
    dir.write("T.PRG", "nN\xA3mero = 1\n? \"Aten\x87\xC6o\" + '<'\n");
    // The word X asks for the cross-reference. The code page applies both to the source text and
    // to the variable name in its cross-reference row.
    const RunResult result = dir.run({"--codepage=850", "--html=site", "T.PRG", "X"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string page = dir.read("site/T.PRG.html");
    EXPECT_TRUE(contains(page, "? &quot;Aten\xC3\xA7\xC3\xA3o&quot; + &#39;&lt;&#39;")) << page;
    EXPECT_TRUE(contains(page, "<th>nN\xC3\xBAmero</th>")) << page;
}

// T.PRG is a file, so the directory T.PRG/site cannot be made, and the exit status equals ENOTDIR.
// The listing run reports the error on standard output. The diagnostics run reports it on standard
// error. Neither leaves a file behind.
TEST(HtmlSite, ADirectoryThatCannotBeMadeEndsTheRunWithItsError) {
    FixtureRun dir;
    dir.write("T.PRG", "x = 1\n");
    const RunResult listing = dir.run({"--html=T.PRG/site", "T.PRG", "S"});
    EXPECT_EQ(listing.exitCode, ENOTDIR);
    EXPECT_TRUE(contains(listing.out, "Tarvo v3.0 error 20 at"));
    const RunResult diagnostics = dir.run({"--diagnostics=gnu", "--html=T.PRG/site", "T.PRG"});
    EXPECT_EQ(diagnostics.exitCode, ENOTDIR);
    EXPECT_TRUE(contains(diagnostics.err, "Tarvo v3.0 error 20 at")) << diagnostics.err;
    EXPECT_EQ(dir.files(), std::vector<std::string>{"T.PRG"});
}

// Skipped without node or chromium. browse_site.mjs gets the browser, the site directory, the
// directory for screenshots, and then each page name. It prints one line per check, and "broken "
// or "console " lines report dead links and console errors.
TEST(HtmlSite, OpenedInHeadlessChromium) {
    const std::string node = findOnPath("node");
    const std::string chromium = findOnPath("chromium");
    if (node.empty()) GTEST_SKIP() << "node is not installed: the browser check needs it";
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed: the browser check needs it";
    FixtureRun dir("examples_xm");
    ASSERT_EQ(dir.run({"--html=site", "MAIN.PRG", "XMW"}).exitCode, 0);
    std::vector<std::string> arguments = {nodeToolsDirectory() + "/browse_site.mjs", chromium, dir.path() + "/site",
                                          dir.path()};
    for (const std::string& page : siteFiles(dir)) arguments.push_back(page);
    RunSettings settings;
    // Starting the browser and taking screenshots can take long, so the limit is raised to 120
    // seconds.
    settings.timeoutSeconds = 120;
    const RunResult browsed = runProgram(node, arguments, dir.path(), settings);
    ASSERT_EQ(browsed.exitCode, 0) << browsed.out << browsed.err;
    const std::string& out = browsed.out;
    EXPECT_FALSE(contains(out, "\nbroken ")) << out;
    EXPECT_FALSE(contains(out, "\nconsole ")) << out;
    for (const char* line : {"title index.html MAIN.PRG - Tarvo", "count index.html svg 2", "count index.html #graph 1",
                             "count index.html #contents 1", "count index.html #findings 1", "count index.html #xref 1",
                             "title REPORTS.PRG.html REPORTS.PRG - Tarvo", "count REPORTS.PRG.html pre.listing 1",
                             "count REPORTS.PRG.html .f 2", "count REPORTS.PRG.html section.xref 1"})
        EXPECT_TRUE(contains(out, std::string(line) + "\n")) << line << "\n" << out;
    // Every box of both pictures links: the module graph and the call graph.
    EXPECT_TRUE(contains(out, "count index.html svg a 36\n")) << out;
    // Each screenshot is written into the working directory as the page name plus ".png". The
    // checks ask for more than 10000 bytes and the PNG signature at the start.
    for (const char* shot : {"index.html.png", "REPORTS.PRG.html.png"}) {
        const std::string png = dir.read(shot);
        EXPECT_GT(png.size(), 10000u) << shot;
        EXPECT_TRUE(png.starts_with("\x89PNG")) << shot;
    }
}

}  // namespace
}  // namespace tarvo::e2e
