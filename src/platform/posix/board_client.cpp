// The world board over HTTP or HTTPS on the desktop, through Debian's cpp-httplib.
#include <httplib.h>

#include "platform/platform.h"

namespace glyphcave {

BoardReply askWorldBoard(const std::string& address, const std::string& method,
                         const std::string& path, const std::string& body) {
    httplib::Client client(address);
    if (!client.is_valid()) {
        return {0, ""};
    }
    client.set_connection_timeout(BOARD_WAIT_SECONDS);
    client.set_read_timeout(BOARD_WAIT_SECONDS);
    client.set_write_timeout(BOARD_WAIT_SECONDS);
    httplib::Result result = method == "POST"
                                 ? client.Post(path.c_str(), body, "application/octet-stream")
                                 : client.Get(path.c_str());
    if (!result) {
        return {0, ""};
    }
    return {result->status, result->body};
}

std::string pageBoardAddress() {
    return "";
}

}  // namespace glyphcave
