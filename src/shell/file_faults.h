// file_faults.h -- the system calls under file_access, where a test can make the n-th one fail or
// stop the program there as a kill would
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace glyphcave {

// The calls a fault can be armed on. CREATE is an open that may make a new file.
enum class FileCall : uint8_t { CREATE, READ, WRITE, TRUNCATE, SYNC, RENAME };
enum class FaultKind : uint8_t {
    FAIL,  // the call fails with the armed error and changes nothing
    KILL,  // the program is gone there: a write puts down half its bytes first, and from then on
           // no call reaches the disk
};

inline constexpr int FILE_CALL_KINDS = 6;
inline constexpr int MOST_FILE_FAULTS = 4;

// One armed fault: the nth call of a kind after it was armed.
struct FileFault {
    FileCall call;
    int nth;  // 1: the first such call
    FaultKind kind;
    int error;       // what a FAIL sets errno to
    int armedAfter;  // calls of the kind before it was armed
    bool struck;     // it has happened
};

// The faults a test has armed and what they have done so far. Empty for the game and the
// editor; filled by armFileFault, emptied by clearFileFaults.
struct FileFaultPlan {
    FileFault faults[MOST_FILE_FAULTS];
    int faultCount;
    int seen[FILE_CALL_KINDS];  // calls of each kind so far
    bool killed;                // a KILL has struck: every later call fails and does nothing
};
extern FileFaultPlan fileFaultPlan;

// Tests only: arms one more fault on the nth call of a kind from now on (at most
// MOST_FILE_FAULTS; more are ignored).
void armFileFault(FileCall call, int nth, FaultKind kind, int error = EIO);
// Tests only: no fault, every count 0, and the program alive again.
void clearFileFaults();

// The calls file_access makes, each the system's own unless a fault is armed on it. After a kill
// each fails with EIO and changes nothing, except closing, which only lets go of the descriptor.
namespace fileio {
int open(const char* path, int flags, mode_t mode = 0);  // CREATE when flags hold O_CREAT
ssize_t read(int fd, void* buffer, size_t size);
ssize_t pread(int fd, void* buffer, size_t size, off_t offset);  // READ
ssize_t write(int fd, const void* bytes, size_t size);
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset);  // WRITE
int truncate(int fd, off_t length);
int sync(int fd);
int rename(const char* from, const char* to);
int unlink(const char* path);  // never faulted, but nothing after a kill
int close(int fd);
}  // namespace fileio

}  // namespace glyphcave
