#include "support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs.h"

namespace
{

// The emulator's command line, empty (a lone null) for programs that run
// natively.
const char *const g_emulator[] = {LU_PROGRAM_EMULATOR_WORDS nullptr};

bool under_emulator(const std::string &program)
{
    const std::string dir = LU_PROGRAM_DIR "/";
    return g_emulator[0] != nullptr && program.compare(0, dir.size(), dir) == 0;
}

// What a run hands to execvp: the argument vector itself, or, for a program
// of the suite that runs under an emulator, the emulator's command line with
// the program after it and the program's argument 0 passed through -0. The
// emulator always gives its program an argument 0, so an empty vector cannot
// be passed through it (see can_run_with_empty_argv).
std::vector<std::string> exec_words(const std::string &program,
                                    const std::vector<std::string> &argv)
{
    if (!under_emulator(program)) {
        return argv;
    }
    std::vector<std::string> words(std::begin(g_emulator), std::end(g_emulator) - 1);
    if (!argv.empty()) {
        words.insert(words.end(), {"-0", argv[0]});
    }
    words.push_back(program);
    if (!argv.empty()) {
        words.insert(words.end(), argv.begin() + 1, argv.end());
    }
    return words;
}

// Everything a descriptor holds from its start, read after the writer is done.
std::string slurp(int fd)
{
    std::string bytes;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

int scratch_fd()
{
    char name[] = "/tmp/lu-capture-XXXXXX";
    const int fd = mkstemp(name);
    if (fd == -1) {
        std::perror("mkstemp");
        std::abort();
    }
    unlink(name);
    return fd;
}

void write_all(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            std::perror("write");
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
}

// In a child about to become something else: every signal at its default
// action and none blocked, whatever the test process inherited or set up
// (an ignored SIGPIPE would survive exec), and an alarm when bounded.
void default_signals(unsigned timeout_seconds)
{
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP) {
            (void)std::signal(sig, SIG_DFL);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    alarm(timeout_seconds);
}

// The wait status of a child once it has ended.
int reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return status;
}

} // namespace

std::string capture(const std::function<void()> &fn)
{
    (void)std::fflush(stdout);
    const int file = scratch_fd();
    const int saved = dup(1);
    dup2(file, 1);
    seam::clear_log();
    seam::armed(fn);
    dup2(saved, 1);
    close(saved);
    std::string bytes = slurp(file);
    close(file);
    return bytes;
}

TempDir::TempDir()
{
    char name[] = "/tmp/lu-test-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir = name;
}

TempDir::~TempDir()
{
    nftw(
        dir.c_str(),
        [](const char *p, const struct stat *, int, struct FTW *) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::path(const std::string &name) const
{
    return dir + "/" + name;
}

std::string TempDir::file(const std::string &name, const std::string &bytes) const
{
    std::string p = path(name);
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd == -1) {
        std::perror(p.c_str());
        std::abort();
    }
    write_all(fd, bytes);
    close(fd);
    return p;
}

std::string TempDir::sparse(const std::string &name, std::int64_t size, const std::string &head,
                            const std::string &tail) const
{
    std::string p = file(name, head);
    const int fd = open(p.c_str(), O_WRONLY);
    const auto end = static_cast<off_t>(size);
    const auto tail_start = end - static_cast<off_t>(tail.size());
    if (fd == -1 || ftruncate(fd, end) != 0 || lseek(fd, tail_start, SEEK_SET) != tail_start) {
        std::perror(p.c_str());
        std::abort();
    }
    write_all(fd, tail);
    close(fd);
    return p;
}

RunResult run(const std::string &program, const std::vector<std::string> &argv,
              const RunOptions &options)
{
    const int out = scratch_fd();
    const int err = scratch_fd();
    int in = -1;
    if (options.input && !options.input_through_pipe) {
        in = scratch_fd();
        write_all(in, *options.input);
        lseek(in, 0, SEEK_SET);
    }
    const std::vector<std::string> words = exec_words(program, argv);
    const std::string &file = under_emulator(program) ? words[0] : program;
    std::vector<char *> args;
    args.reserve(words.size() + 1);
    for (const std::string &a : words) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);

    (void)std::fflush(nullptr);
    // The writer of a piped input: a process of its own, so that the input
    // may be larger than a pipe holds whatever the program does with it.
    pid_t writer = -1;
    if (options.input && options.input_through_pipe) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            std::perror("pipe2");
            std::abort();
        }
        writer = fork();
        if (writer == 0) {
            default_signals(options.timeout_seconds);
            close(ends[0]);
            const std::string &bytes = *options.input;
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            _exit(0);
        }
        close(ends[1]);
        in = ends[0];
    }
    if (options.output_read_then_closed == std::size_t{0}) {
        (void)std::fputs("run: a reader of no bytes races a short program; use output_closed\n",
                         stderr);
        std::abort();
    }
    // With output_closed the reading end goes before the fork, so the
    // program never shares a moment with a reader.
    const bool piped_output = options.output_read_then_closed || options.output_closed;
    int reader = -1;
    int output = out;
    if (piped_output) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            std::perror("pipe2");
            std::abort();
        }
        output = ends[1];
        if (options.output_closed) {
            close(ends[0]);
        } else {
            reader = ends[0];
        }
    }

    const pid_t pid = fork();
    if (pid == 0) {
        if (in == -1) {
            in = open("/dev/null", O_RDONLY);
        }
        dup2(in, 0);
        dup2(output, 1);
        dup2(err, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
            _exit(126);
        }
        default_signals(options.timeout_seconds);
        execvp(file.c_str(), args.data());
        _exit(127);
    }
    if (in != -1) {
        close(in);
    }
    if (piped_output) {
        close(output);
    }
    std::string piped;
    if (reader != -1) {
        char buf[4096];
        while (piped.size() < *options.output_read_then_closed) {
            const std::size_t want =
                std::min(sizeof buf, *options.output_read_then_closed - piped.size());
            const ssize_t n = read(reader, buf, want);
            if (n <= 0) {
                break;
            }
            piped.append(buf, static_cast<std::size_t>(n));
        }
        close(reader);
    }
    const int status = reap(pid);
    if (writer != -1) {
        reap(writer);
    }
    RunResult result{piped_output ? piped : slurp(out), slurp(err),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
    close(out);
    close(err);
    return result;
}

std::string program_path(const std::string &name)
{
    return std::string(LU_PROGRAM_DIR) + "/" + name;
}

std::string program_command(const std::string &name)
{
    const std::string path = program_path(name);
    std::string command;
    for (const std::string &word : exec_words(path, {path})) {
        command += (command.empty() ? "'" : " '") + word + "'";
    }
    return command;
}

std::string libc_text(int errnum)
{
    std::string text = run(program_path("libc_text"), {"libc_text", std::to_string(errnum)}).out;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

bool can_run_with_empty_argv()
{
    return g_emulator[0] == nullptr;
}

std::string all_bytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

std::string noise(std::size_t n)
{
    std::string bytes;
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245U + 12345U;
        bytes.push_back(static_cast<char>(x >> 16));
    }
    return bytes;
}
