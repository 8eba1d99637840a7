// The file system calls of file_access, each passing the armed fault, if any, on the way.
#include "shell/file_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace glyphcave {

// Passes file system calls on to the system unless the shared plan says otherwise. A wrapper whose
// call has a FileCall kind asks verdictFor, which counts the call, looks for an armed fault that
// is due and marks it struck; the wrapper then makes the real call, fails with the chosen errno,
// or acts out the moment of a kill. Once a kill has struck, the plan's `killed` flag turns later
// calls away until clearFileFaults, while close still works.
FileFaultPlan fileFaultPlan;

namespace {

// KILL_NOW goes only to the call the kill strikes, so that a write can leave half its bytes;
// counted calls after it get KILLED.
enum class Verdict : uint8_t { GO_ON, FAIL, KILLED, KILL_NOW };

// Counts the call and says whether a fault strikes it, and which.
Verdict verdictFor(FileCall call, int& error) {
    FileFaultPlan& plan = fileFaultPlan;
    if (plan.killed) {
        error = EIO;
        return Verdict::KILLED;
    }
    // Counted before the faults are looked at, so `seen` includes this call. A fault armed with
    // nth 2 after 3 calls has armedAfter 3 and strikes when `seen` is 5, as 5 - 3 = 2.
    const int seen = ++plan.seen[static_cast<int>(call)];
    for (int k = 0; k < plan.faultCount; ++k) {
        FileFault& fault = plan.faults[k];
        if (fault.struck || fault.call != call || fault.nth != seen - fault.armedAfter) {
            continue;
        }
        fault.struck = true;
        error = fault.kind == FaultKind::KILL ? EIO : fault.error;
        plan.killed = fault.kind == FaultKind::KILL;
        // One call takes one fault, the earliest armed. Another due on the same call is not marked
        // struck, but its turn has passed and it cannot strike later.
        return plan.killed ? Verdict::KILL_NOW : Verdict::FAIL;
    }
    return Verdict::GO_ON;
}

int failWith(int error) {
    // The same shape as a failed system call, so callers read errno as usual.
    errno = error;
    return -1;
}

}  // namespace

void armFileFault(FileCall call, int nth, FaultKind kind, int error) {
    FileFaultPlan& plan = fileFaultPlan;
    if (plan.faultCount < MOST_FILE_FAULTS) {
        // Storing the present count makes nth run from the moment of arming, whatever calls came
        // before.
        plan.faults[plan.faultCount++] =
            FileFault{call, nth, kind, error, plan.seen[static_cast<int>(call)], false};
    }
}

void clearFileFaults() {
    fileFaultPlan = FileFaultPlan{};
}

namespace fileio {

int open(const char* path, int flags, mode_t mode) {
    if ((flags & O_CREAT) != 0) {
        int error = 0;
        switch (verdictFor(FileCall::CREATE, error)) {
            case Verdict::GO_ON:
                break;
            case Verdict::FAIL:
                return failWith(error);
            // Both kill verdicts end here, before the real open, so a kill on a create leaves no
            // new file.
            default:
                return failWith(EIO);
        }
    } else if (fileFaultPlan.killed) {
        // Opens without O_CREAT are not counted, so they never shift which create is the nth; they
        // only have to fail after a kill.
        return failWith(EIO);
    }
    return ::open(path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
    int error = 0;
    switch (verdictFor(FileCall::READ, error)) {
        case Verdict::GO_ON:
            return ::read(fd, buffer, size);
        case Verdict::FAIL:
            return failWith(error);
        default:
            return failWith(error);
    }
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    int error = 0;
    switch (verdictFor(FileCall::READ, error)) {
        case Verdict::GO_ON:
            return ::pread(fd, buffer, size, offset);
        case Verdict::FAIL:
            return failWith(error);
        default:
            return failWith(error);
    }
}

ssize_t write(int fd, const void* bytes, size_t size) {
    int error = 0;
    switch (verdictFor(FileCall::WRITE, error)) {
        case Verdict::GO_ON:
            return ::write(fd, bytes, size);
        case Verdict::FAIL:
            return failWith(error);
        case Verdict::KILL_NOW: {
            // A torn write: of 7 bytes, 3 go down. The result is dropped because the caller is
            // told EIO either way.
            [[maybe_unused]] ssize_t half = ::write(fd, bytes, size / 2);
            return failWith(EIO);
        }
        default:
            return failWith(error);
    }
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    int error = 0;
    switch (verdictFor(FileCall::WRITE, error)) {
        case Verdict::GO_ON:
            return ::pwrite(fd, bytes, size, offset);
        case Verdict::FAIL:
            return failWith(error);
        case Verdict::KILL_NOW: {
            // The half lands at the offset asked for, so in an existing file the old bytes after
            // it remain.
            [[maybe_unused]] ssize_t half = ::pwrite(fd, bytes, size / 2, offset);
            return failWith(EIO);
        }
        default:
            return failWith(error);
    }
}

int truncate(int fd, off_t length) {
    int error = 0;
    switch (verdictFor(FileCall::TRUNCATE, error)) {
        case Verdict::GO_ON:
            return ::ftruncate(fd, length);
        case Verdict::FAIL:
            return failWith(error);
        default:
            return failWith(error);
    }
}

int sync(int fd) {
    int error = 0;
    switch (verdictFor(FileCall::SYNC, error)) {
        case Verdict::GO_ON:
            return ::fsync(fd);
        case Verdict::FAIL:
            return failWith(error);
        default:
            return failWith(error);
    }
}

int rename(const char* from, const char* to) {
    int error = 0;
    switch (verdictFor(FileCall::RENAME, error)) {
        case Verdict::GO_ON:
            return ::rename(from, to);
        case Verdict::FAIL:
            return failWith(error);
        default:
            return failWith(error);
    }
}

int unlink(const char* path) {
    // Has no FileCall kind, so only `killed` is asked; leftovers of a killed write therefore stay
    // on disk for the next writer to find.
    return fileFaultPlan.killed ? failWith(EIO) : ::unlink(path);
}

int close(int fd) {
    return ::close(fd);
}

}  // namespace fileio

}  // namespace glyphcave
