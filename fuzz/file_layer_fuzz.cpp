// The file layer under random writes, reads, failures and kills at exact system calls: after
// every step the file holds its old bytes or its new ones, or the write said where a copy of the
// old bytes is kept; a read either fails or gives the file's own bytes; hard links stay links,
// and nothing a write leaves behind outlives the next write that succeeds.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/file_access.h"
#include "shell/file_faults.h"

using namespace glyphcave;
using namespace glyphcave::fuzz;

namespace {

namespace fs = std::filesystem;

const std::string FOLDER = "layer/";
const std::string FILE_PATH = FOLDER + "file";
const std::string TWIN_PATH = FOLDER + "twin";
constexpr int MOST_STEPS = 24;
constexpr int FAULT_CALLS = 6;  // the kinds of FileCall

// Every kept copy of the file: beside it or in the working directory.
std::vector<std::string> keptCopies() {
    std::vector<std::string> copies;
    for (const std::string& folder : {FOLDER, std::string(".")}) {
        std::error_code fault;
        for (fs::directory_iterator entry(folder, fault), end; !fault && entry != end;
             entry.increment(fault)) {
            if (entry->path().filename().string().starts_with("file.bak")) {
                copies.push_back(entry->path().string());
            }
        }
    }
    return copies;
}

bool leftTemporary() {
    for (const std::string& folder : {FOLDER, std::string(".")}) {
        std::error_code fault;
        for (fs::directory_iterator entry(folder, fault), end; !fault && entry != end;
             entry.increment(fault)) {
            const std::string name = entry->path().filename().string();
            if (name.starts_with("file.tmp")) {
                return true;
            }
        }
    }
    return false;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_ino == second.st_ino && first.st_dev == second.st_dev;
}

// The fault of a step: none, or one system call that fails or is where the program dies; and
// whether the folder takes no new file, which sends the write over the file itself.
void armStepFaults(FuzzInput& input) {
    const uint8_t flags = takeByte(input);
    if (flags & 1) {
        armFileFault(FileCall::CREATE, 1, FaultKind::FAIL, EACCES);
    }
    const int call = (flags >> 1) % (FAULT_CALLS + 1);
    if (call < FAULT_CALLS) {
        const FaultKind kind = (flags & 0x80) != 0 ? FaultKind::KILL : FaultKind::FAIL;
        armFileFault(static_cast<FileCall>(call), 1 + takeBelow(input, 4), kind);
    }
}

void writeStep(FuzzInput& input, int step) {
    const bool twinned = fs::exists(TWIN_PATH);
    const std::string oldBytes = readWholeScratch(FILE_PATH);
    const size_t length = static_cast<size_t>(takeByte(input)) * 29 % 4000;
    const std::string newBytes =
        takeBytes(input, 8) + std::string(length, static_cast<char>('a' + step % 26));
    armStepFaults(input);
    const WriteResult result = writeFileAtomically(FILE_PATH, newBytes);
    const bool killed = fileFaultPlan.killed;
    clearFileFaults();

    const std::string now = readWholeScratch(FILE_PATH);
    const char* where = "writeFileAtomically";
    if (killed) {
        bool kept = false;
        for (const std::string& copy : keptCopies()) {
            kept = kept || readWholeScratch(copy) == oldBytes;
        }
        check(now == oldBytes || now == newBytes || kept,
              "a kill leaves the old bytes, the new, or a copy of the old", where);
    } else if (result.written) {
        check(now == newBytes, "a write that succeeded leaves the new bytes", where);
        check(!leftTemporary(), "a write that succeeded leaves no temporary file", where);
    } else if (result.oldBytesAt.empty()) {
        check(now == oldBytes, "a write that failed and says so leaves the old bytes", where);
    } else {
        check(readWholeScratch(result.oldBytesAt) == oldBytes,
              "a write that failed in place keeps the old bytes where it says", where);
    }
    if (twinned) {
        check(sameFile(FILE_PATH, TWIN_PATH), "a hard link stays a link", where);
    }
}

void readStep(FuzzInput& input) {
    const std::string onDisk = readWholeScratch(FILE_PATH);
    const size_t limit = static_cast<size_t>(takeByte(input)) * 20 + 1;
    if (takeBelow(input, 2) == 1) {
        armFileFault(FileCall::READ, 1 + takeBelow(input, 3), FaultKind::FAIL);
    }
    const FileRead file = readFileStart(FILE_PATH, limit, false);
    clearFileFaults();
    const char* where = "readFileStart";
    if (file.read) {
        check(std::string(file.bytes.begin(), file.bytes.end()) == onDisk.substr(0, limit),
              "a read gives the file's own first bytes", where);
        check(file.length == onDisk.size(), "a read gives the file's length", where);
    } else {
        check(file.bytes.empty(), "a failed read gives no bytes", where);
        check(file.missing == (onDisk == "<missing>"), "only a missing file reads as missing",
              where);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchWorkFolder();
    clearFileFaults();
    std::error_code ignored;
    fs::remove_all(FOLDER, ignored);
    for (const std::string& copy : keptCopies()) {
        fs::remove(copy, ignored);
    }
    fs::create_directory(FOLDER);
    FuzzInput input = fuzzInput(data, size);
    for (int step = 0; step < MOST_STEPS && inputLeft(input); ++step) {
        switch (takeBelow(input, 6)) {
            case 0:
            case 1:
            case 2:
                writeStep(input, step);
                break;
            case 3:
                readStep(input);
                break;
            case 4:
                // A second name for the file, so later writes must keep the two as one.
                if (fs::exists(FILE_PATH) && !fs::exists(TWIN_PATH)) {
                    fs::create_hard_link(FILE_PATH, TWIN_PATH, ignored);
                }
                break;
            case 5:
                // What a writer killed long ago left: its process number is no one's now.
                writeScratchFile(FOLDER + "file.tmp999999999", data, std::min<size_t>(size, 9));
                break;
        }
    }
    return 0;
}
