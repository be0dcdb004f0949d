#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bytetail.h"
#include "lu.h"

namespace
{

// The name under which standard input appears in error lines.
constexpr const char *stdin_name = "standard input";

// Standard input, and any file that is not a regular file or a directory, is
// kept in blocks taken as it arrives: the first of 4 KiB, each later one as
// large as all before it, and none past the count. A large count on a short
// input so costs about what the input needs, never a block of the count's
// size taken on trust; a short count costs the count.
// The blocks are never moved or copied: once they hold count bytes they are
// reused as one ring, the newest byte overwriting the oldest.
constexpr std::uint32_t first_block = 4096;
constexpr std::int32_t max_blocks = 32;
static_assert((std::uint64_t{first_block} << (max_blocks - 1)) >= INT32_MAX,
              "enough blocks for the largest count");

struct Ring {
    unsigned char *block[max_blocks];
    std::uint32_t size[max_blocks];
    std::int32_t blocks;    // blocks taken so far
    std::uint32_t capacity; // their sizes added up, at most the count
    std::uint32_t held;     // bytes held, at most the capacity
    std::int32_t at;        // block that received the last byte
    std::uint32_t offset;   // the place after that byte in its block
};

// Stores one byte, taking a new block when the last one is full and the
// count allows more; false when the memory for it cannot be had.
bool keep(Ring &ring, unsigned char byte, std::uint32_t count)
{
    if (ring.blocks == 0 || ring.offset == ring.size[ring.at]) {
        if (ring.at + 1 < ring.blocks) {
            ++ring.at;
        } else if (ring.capacity < count) {
            std::uint32_t size = ring.blocks == 0 ? first_block : ring.capacity;
            if (size > count - ring.capacity) {
                size = count - ring.capacity;
            }
            auto *block = static_cast<unsigned char *>(std::malloc(size));
            if (block == nullptr) {
                return false;
            }
            ring.block[ring.blocks] = block;
            ring.size[ring.blocks] = size;
            ring.capacity += size;
            ring.at = ring.blocks;
            ++ring.blocks;
        } else {
            ring.at = 0;
        }
        ring.offset = 0;
    }
    ring.block[ring.at][ring.offset] = byte;
    ++ring.offset;
    if (ring.held < ring.capacity) {
        ++ring.held;
    }
    return true;
}

// Writes what the ring holds, oldest byte first, one write per byte. Until
// the blocks have all been filled the bytes lie in order from the start;
// after that the oldest is the one after the newest.
void show(const Ring &ring)
{
    std::int32_t at = 0;
    std::uint32_t offset = 0;
    if (ring.blocks > 0 && ring.held == ring.capacity) {
        at = ring.at;
        offset = ring.offset;
    }
    for (std::uint32_t i = 0; i < ring.held; ++i) {
        if (offset == ring.size[at]) {
            at = at + 1 == ring.blocks ? 0 : at + 1;
            offset = 0;
        }
        static_cast<void>(write(1, &ring.block[at][offset], 1));
        ++offset;
    }
}

// The last count bytes of what a descriptor delivers until it ends: standard
// input, or a file that can be read only once (a pipe, a terminal, a
// device). Nothing can be shown before the input ends, so a failing read or
// a failing allocation reports itself under the given name and shows
// nothing, as a failing skip does for a file. A count of 0 or less reads
// nothing.
void tail_stream(int fd, const char *name, std::int32_t count)
{
    if (count <= 0) {
        return;
    }
    Ring ring{};
    unsigned char byte = 0;
    for (;;) {
        const ssize_t n = read(fd, &byte, 1);
        if (n == 0) {
            show(ring);
            break;
        }
        if (n < 0) {
            lu_display_custom_error(errno, name);
            break;
        }
        if (!keep(ring, byte, static_cast<std::uint32_t>(count))) {
            lu_display_custom_error(ENOMEM, name);
            break;
        }
    }
    for (std::int32_t i = 0; i < ring.blocks; ++i) {
        std::free(ring.block[i]);
    }
}

} // namespace

// bytetail -c N [FILE]...: the last N bytes of each file, in the order
// named, or of standard input when no file is named. A file that cannot be
// opened is reported and passed over; the others keep their header lines,
// since the header rule counts the names given, not the files found.
//
// Regular files and directories are counted through a second opening and
// then skipped (lu_display_file). Anything else can be read only once: a
// second opening of a named pipe waits for a writer that may be gone, and
// counting through it would drain a pipe or a terminal of the very bytes to
// show. Such a file is read once, from the descriptor opened here, as
// standard input is; one fstat tells the kinds apart.
void lu_tail(std::int32_t argc, char **argv)
{
    g_progname = "bytetail";
    if (argc > 0 && argv[0][0] != '\0') {
        g_progname = basename(argv[0]);
    }
    if (argc < 3 || argv[1][0] != '-' || (argv[1][1] != 'c' && argv[1][1] != 'C')) {
        lu_putstr("usage: ");
        lu_putstr(g_progname);
        lu_putstr(" -c N [FILE]...\n");
        return;
    }
    if (argc == 3) {
        tail_stream(0, stdin_name, lu_atoi(argv[2]));
        return;
    }
    for (std::int32_t i = 3; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY);
        if (fd == -1) {
            lu_display_custom_error(errno, argv[i]);
            continue;
        }
        // A file whose kind cannot be told is reported as one that cannot
        // be opened: an error line and no header.
        struct stat st {
        };
        if (fstat(fd, &st) != 0) {
            lu_display_custom_error(errno, argv[i]);
        } else if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
            lu_display_file(i, fd, argc, argv);
        } else {
            lu_print_name(i, argc, argv[i]);
            tail_stream(fd, argv[i], lu_atoi(argv[2]));
        }
        if (close(fd) != 0) {
            lu_display_custom_error(errno, argv[i]);
        }
    }
}
