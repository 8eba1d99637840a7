// The world board server's command line.
#include "board/board_options.h"

#include <charconv>

namespace glyphcave {

const char* const BOARD_USAGE =
    "usage: glyphcave-board [--host ADDRESS] [--port N] [--data DIR] [--database URL]\n"
    "                       [--game DIR] [--site DIR] [--origin URL]... [--body-limit BYTES]\n"
    "                       [--rate PER_MINUTE] [--replay-cpu-ms MS] [--threads N]\n";

namespace {

bool readNumber(const std::string& text, long low, long high, long& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

}  // namespace

BoardOptionsParse parseBoardOptions(const std::vector<std::string>& arguments) {
    BoardOptionsParse parse = {true, false, BoardOptions{}, ""};
    BoardOptions& options = parse.options;
    auto fail = [&parse](const std::string& why) {
        parse.ok = false;
        parse.error = why;
        return parse;
    };
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        if (option == "--help" || option == "-h") {
            parse.helpAsked = true;
            return parse;
        }
        if (at + 1 >= arguments.size()) {
            return fail(option.rfind("--", 0) == 0 ? option + " needs a value"
                                                   : "unknown argument " + option);
        }
        const std::string& value = arguments[++at];
        long number = 0;
        if (option == "--host") {
            options.host = value;
        } else if (option == "--port") {
            if (!readNumber(value, 0, 65535, number)) {
                return fail("--port takes a number from 0 to 65535");
            }
            options.port = static_cast<int>(number);
        } else if (option == "--data") {
            options.dataFolder = value;
        } else if (option == "--database") {
            if (value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
                return fail("--database takes a postgresql:// address");
            }
            options.databaseUrl = value;
        } else if (option == "--game") {
            options.gameFolder = value;
        } else if (option == "--site") {
            options.siteFolder = value;
        } else if (option == "--origin") {
            options.origins.push_back(value);
        } else if (option == "--body-limit") {
            if (!readNumber(value, 1024, 64L << 20, number)) {
                return fail("--body-limit takes a number of bytes from 1024 to 67108864");
            }
            options.bodyLimit = static_cast<size_t>(number);
        } else if (option == "--rate") {
            if (!readNumber(value, 0, 1000000, number)) {
                return fail("--rate takes a number of requests a minute, 0 for no limit");
            }
            options.ratePerMinute = static_cast<int>(number);
        } else if (option == "--replay-cpu-ms") {
            if (!readNumber(value, 10, 600000, number)) {
                return fail("--replay-cpu-ms takes a number from 10 to 600000");
            }
            options.replayCpuMs = static_cast<int>(number);
        } else if (option == "--threads") {
            if (!readNumber(value, 1, 1024, number)) {
                return fail("--threads takes a number from 1 to 1024");
            }
            options.threads = static_cast<int>(number);
        } else {
            return fail("unknown option " + option);
        }
    }
    return parse;
}

}  // namespace glyphcave
