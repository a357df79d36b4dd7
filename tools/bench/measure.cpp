// Runs a shell command several times and prints its median wall time in
// seconds, the largest peak resident memory of a run in KiB and the median
// processor time (user and system) in seconds. On a busy machine the wall
// time swells with the waiting; the processor time does not.
//
//   measure RUNS 'command' ['before each run']
//                               ->  "<median seconds> <peak KiB> <median cpu seconds>"
//
// The optional second command runs before each run and is not timed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: measure RUNS 'command' ['before each run']\n");
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> times;
    std::vector<double> cpu;
    long peak = 0;
    for (int r = 0; r < runs; ++r) {
        if (argc == 4 && std::system(argv[3]) != 0) {
            std::fprintf(stderr, "measure: command failed: %s\n", argv[3]);
            return 1;
        }
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", argv[2], static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) {
            std::perror("measure");
            return 1;
        }
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, usage.ru_maxrss);
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        cpu.push_back(seconds(usage.ru_utime) + seconds(usage.ru_stime));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "measure: command failed: %s\n", argv[2]);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%.3f %ld %.3f\n", times[times.size() / 2], peak, cpu[cpu.size() / 2]);
    return 0;
}
