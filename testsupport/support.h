// Test support shared by every test of the suite.
//
//  - capture(): what a piece of code writes on descriptor 1, byte for byte.
//  - seam::: link-time seams on write, read, open, close, malloc and fstat. The
//    test executables are linked with --wrap, so the product's calls land in
//    the wrappers; while the seams are armed each call is recorded and can be
//    made to fail. Disarmed, the wrappers pass straight through, so the test
//    framework's own calls are never counted.
//  - TempDir: a scratch folder with small fixture files.
//  - run(): a built program run as a child process, with its standard output
//    and exit status; standard input and output may be pipes, and a run may
//    be bounded in time.
#ifndef LU_TESTSUPPORT_H
#define LU_TESTSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace seam
{

enum class Call { write, read, open, close, malloc, fstat, count_ };

struct Record {
    Call call;
    int fd;           // write, read, close, fstat: the descriptor; open: the result
    std::size_t size; // write, read, malloc: the length asked for
    long result;      // what the call returned (-1 or 0 when made to fail)
    std::string text; // open: the path
};

// Every call made while armed, in order.
const std::vector<Record> &log();
// The number of calls of one kind made while armed, optionally on one fd.
std::size_t count(Call call);
std::size_t count(Call call, int fd);

// Make the nth call of a kind (counted from 1 since the last reset) fail with
// err; with always set, that call and every later one fail.
void fail(Call call, std::size_t nth, int err, bool always = false);

// Stop (false) or resume (true) recording calls in the log; they are still
// counted and can still be made to fail. For runs that make more calls than
// a log could hold. reset() resumes recording.
void record(bool on);

// Every descriptor that an armed open gets on this path stands at position
// when the caller receives it, as if the file began there: a file too large
// to read through in a test is so read from near its end, while its opening
// stays real. reset() forgets it.
void start_at(const std::string &path, std::int64_t position);

// Forget the log, the failures and the start position.
void reset();
// Forget the log and the call counts; failures that are set stay.
void clear_log();

// Arm the seams for the length of one call of fn.
void armed(const std::function<void()> &fn);

} // namespace seam

// Run fn with descriptor 1 sent to a scratch file and the seams armed;
// return exactly the bytes written. The log is cleared first, so seam::log()
// afterwards holds the calls that fn made; failures set up with seam::fail()
// before the call apply to them.
std::string capture(const std::function<void()> &fn);

// A scratch folder, removed with all it holds when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // Create (or replace) a file in the folder; returns its path.
    std::string file(const std::string &name, const std::string &bytes) const;
    // The same for a sparse file of size bytes: head at its start, tail at
    // its end and a hole between them, which takes no room on the disk.
    std::string sparse(const std::string &name, std::int64_t size, const std::string &head,
                       const std::string &tail) const;
    std::string path(const std::string &name) const;
    std::string dir;
};

struct RunResult {
    std::string out; // every byte of standard output
    std::string err; // every byte of standard error
    int status;      // the exit status, or -(signal number)
};

struct RunOptions {
    std::optional<std::string> input = {}; // standard input; /dev/null when absent
    std::string cwd = {};                  // working directory; inherited when empty
    // Standard input is a pipe that a process of its own fills with `input`
    // and then closes, instead of a file holding it (with `input` set).
    bool input_through_pipe = false;
    // Standard output is a pipe of which this many bytes are read (fewer if
    // the program ends first) before its reading end is closed, as when a
    // pipeline's reader goes away; out is then the bytes read. At least one:
    // a reader that reads nothing could close only after a short program
    // had already ended, so that case is output_closed.
    std::optional<std::size_t> output_read_then_closed = {};
    // Standard output is a pipe whose reading end is closed before the
    // program starts, as when a pipeline's reader has already gone: its
    // first write ends it with SIGPIPE however little it writes, with no
    // race against the reader. out is then empty.
    bool output_closed = false;
    // When above 0, a run still going after this many seconds is ended by
    // SIGALRM (status -14), so that a program that hangs fails its test
    // instead of stalling the suite. A writer of input_through_pipe gets the
    // same bound.
    unsigned timeout_seconds = 0;
};

// Run a program with exactly the given argument vector (argv[0] included;
// an empty vector gives the program argc == 0). The program starts with
// every signal at its default action and none blocked, as from a shell,
// whatever the test process has set up: a write into a pipe that nobody
// reads any more ends it with SIGPIPE.
RunResult run(const std::string &program, const std::vector<std::string> &argv,
              const RunOptions &options = {});

// Path of a built program of the suite, by its name. run() starts such a
// path under the build's emulator when it has one.
std::string program_path(const std::string &name);

// A shell command that runs a built program of the suite, by its name, with
// its path as argument 0; arguments may follow it.
std::string program_command(const std::string &name);

// The text that the programs' C library has for an error number, which
// their error lines carry: asked of a helper built next to them, against
// their C library, which need not be the tests' own.
std::string libc_text(int errnum);

// Whether a program of the suite can be started with no argument at all, not
// even argument 0; under an emulator it cannot.
bool can_run_with_empty_argv();

// A text holding the bytes 0 to 255 in ascending order.
std::string all_bytes();

// n bytes that repeat with no short period, so that bytes taken from the
// wrong place of a file cannot pass for the right ones.
std::string noise(std::size_t n);

#endif
