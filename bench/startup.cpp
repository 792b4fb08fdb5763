// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The KRDatePicker developers
//
// kr_bench_startup: process start to first frame, the demo's window with pickers against
// the same window with four QDateEdits. The clock starts before the process is spawned and
// stops when the program reports on its standard output:
//   first frame   kr_bench_window --window picker|dateedit --first-frame, which prints
//                 "frame" once the first frame is painted and flushed
//   --render      PickerDemo --render FILE against kr_bench_window --window dateedit
//                 --render FILE: window shown, rendered, written as PNG, "wrote FILE";
//                 writing the PNG is a good part of it
// The runs take turns, the order rotating every repetition; medians are reported, with
// the CPU time the processes used (user + system, start to exit) beside them.
//
//   kr_bench_startup [--reps N] --out DIR WINDOW_PROGRAM [PICKERDEMO]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double frameMs = -1; // spawn to the "wrote" line
    double cpuMs = 0;    // user + system time of the whole process
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs \a command; the clock stops at the first output line holding \a marker.
Run runOnce(const std::vector<std::string> &command, const char *marker)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> words = command;
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string &program = command.front();

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "kr_bench_startup: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return run;
    }
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
        if (run.frameMs < 0 && text.find(marker) != std::string::npos && text.find('\n') != std::string::npos)
            run.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.frameMs = -1;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    int reps = 15;
    std::string dir;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reps" && i + 1 < argc)
            reps = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--out" && i + 1 < argc)
            dir = argv[++i];
        else
            programs.push_back(arg);
    }
    if (programs.empty() || programs.size() > 2 || dir.empty()) {
        std::fprintf(stderr, "usage: kr_bench_startup [--reps N] --out DIR WINDOW_PROGRAM [PICKERDEMO]\n");
        return 2;
    }
    const std::string &window = programs[0];
    struct Contender {
        const char *name;
        std::vector<std::string> command;
        const char *marker;
        std::vector<double> frame, cpu;
    };
    std::vector<Contender> contenders = {
        {"pickers, first frame", {window, "--window", "picker", "--first-frame"}, "frame", {}, {}},
        {"QDateEdits, first frame", {window, "--window", "dateedit", "--first-frame"}, "frame", {}, {}},
    };
    if (programs.size() == 2) {
        contenders.push_back({"PickerDemo --render", {programs[1], "--render", dir + "/demo.png"}, "wrote", {}, {}});
        contenders.push_back({"QDateEdits --render",
                              {window, "--window", "dateedit", "--render", dir + "/dateedit.png"}, "wrote", {}, {}});
    }

    // One untimed run each: the programs and libraries come into the page cache.
    for (Contender &c : contenders)
        runOnce(c.command, c.marker);
    const size_t count = contenders.size();
    for (int rep = 0; rep < reps; ++rep) {
        for (size_t turn = 0; turn < count; ++turn) {
            Contender &c = contenders[(turn + size_t(rep)) % count];
            const Run run = runOnce(c.command, c.marker);
            if (run.frameMs < 0) {
                std::fprintf(stderr, "kr_bench_startup: %s failed\n", c.name);
                return 1;
            }
            c.frame.push_back(run.frameMs);
            c.cpu.push_back(run.cpuMs);
        }
    }
    for (const Contender &c : contenders)
        std::fprintf(stderr, "%s: median of %d, %.1f ms to the frame, %.1f ms CPU\n", c.name, reps, median(c.frame),
                     median(c.cpu));
    for (size_t i = 0; i + 1 < count; i += 2) {
        const Contender &ours = contenders[i];
        const Contender &theirs = contenders[i + 1];
        const double a = median(ours.frame), b = median(theirs.frame);
        const double ca = median(ours.cpu), cb = median(theirs.cpu);
        // Both ran in every repetition, one right after the other: their ratio per repetition
        // gives the figure (the median) and its spread (the middle half).
        std::vector<double> ratios;
        for (size_t r = 0; r < ours.frame.size() && r < theirs.frame.size(); ++r)
            ratios.push_back(ours.frame[r] / theirs.frame[r]);
        std::sort(ratios.begin(), ratios.end());
        const auto at = [&ratios](double q) {
            const double position = q * double(ratios.size() - 1);
            const size_t below = size_t(position);
            const size_t above = std::min(below + 1, ratios.size() - 1);
            return ratios[below] + (ratios[above] - ratios[below]) * (position - double(below));
        };
        std::printf("ROW\t%s\t%.3f\t%s\t%.1f ms / %.1f ms; CPU time %.1f ms / %.1f ms = %.3f\t%.2f-%.2f (%zu runs)\n",
                    i == 0 ? "demo window start to first frame / four-QDateEdit window"
                           : "PickerDemo --render / four-QDateEdit window --render",
                    median(ratios), i == 0 ? "<= 0.95" : "-", a, b, ca, cb, ca / cb, at(0.25), at(0.75),
                    ratios.size());
    }
    return 0;
}
