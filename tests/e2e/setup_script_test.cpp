// The set-up's package installation (tools/setup/install-prerequisites.sh)
// run against stand-ins for dpkg-query, apt-get, id and sudo: it installs
// exactly the listed packages that are missing, counts a name that an
// installed package provides as present, goes through sudo when not root,
// and README names every package it installs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "e2e/run_tarvo.h"

namespace tarvo::e2e {
namespace {

const std::string SetupDirectory = std::string(TARVO_SOURCE_DIR) + "/tools/setup";

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The package names of packages.txt, in its order.
std::vector<std::string> listedPackages() {
    std::vector<std::string> names;
    std::istringstream lines(readText(SetupDirectory + "/packages.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#') names.push_back(name);
    }
    return names;
}

void writeScript(const FixtureRun& dir, const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body);
    chmod((dir.path() + "/" + name).c_str(), 0755);
}

struct Machine {
    std::string statusLines;  // what dpkg-query -W prints: "ii |name|provides"
    bool root = true;
};

// Runs the script with the stand-ins first on the PATH; returns what apt-get
// and sudo were asked to do, one call a line.
std::string runSetup(const Machine& machine, int& exitCode) {
    FixtureRun dir;
    dir.write("status", machine.statusLines);
    writeScript(dir, "dpkg-query", "cat \"$(dirname \"$0\")/status\"\n");
    writeScript(dir, "apt-get", "echo \"apt-get $*\" >> \"$(dirname \"$0\")/calls\"\n");
    writeScript(dir, "id", machine.root ? "echo 0\n" : "echo 1000\n");
    writeScript(dir, "sudo", "echo sudo >> \"$(dirname \"$0\")/calls\"; exec \"$@\"\n");
    RunSettings settings;
    settings.env = {{"PATH", dir.path() + ":/usr/bin:/bin"}};
    const RunResult r = runProgram("/bin/bash", {SetupDirectory + "/install-prerequisites.sh"}, dir.path(), settings);
    exitCode = r.exitCode;
    return dir.exists("calls") ? dir.read("calls") : "";
}

std::string installedLines(const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names) lines += "ii |" + name + "|\n";
    return lines;
}

TEST(SetupScript, InstallsNothingWhenEverythingIsThere) {
    int exitCode = -1;
    EXPECT_EQ(runSetup({installedLines(listedPackages())}, exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

TEST(SetupScript, InstallsWhatIsMissingInOneCall) {
    const std::vector<std::string> listed = listedPackages();
    ASSERT_GE(listed.size(), 3u);
    // The first package is missing, the second removed with its configuration
    // kept, and npm comes with the installed nodejs of some machines.
    std::vector<std::string> installed(listed.begin() + 2, listed.end());
    std::erase(installed, "npm");
    std::erase(installed, "nodejs");
    const std::string status = installedLines(installed) + "rc |" + listed[1] + "|\nii |nodejs|nodejs-doc, npm (= 1)\n";
    const std::string install = "apt-get install -y " + listed[0] + " " + listed[1] + "\n";
    int exitCode = -1;
    EXPECT_EQ(runSetup({status, true}, exitCode), "apt-get update -y\n" + install);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(runSetup({status, false}, exitCode), "sudo\napt-get update -y\nsudo\n" + install);
    EXPECT_EQ(exitCode, 0);
}

TEST(SetupScript, ReadmeNamesEveryPackageItInstalls) {
    const std::string readme = readText(std::string(TARVO_SOURCE_DIR) + "/README.md");
    for (const std::string& name : listedPackages())
        EXPECT_NE(readme.find("| `" + name + "` |"), std::string::npos) << name << " is not in README's table";
}

}  // namespace
}  // namespace tarvo::e2e
