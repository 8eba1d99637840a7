// The board's HTTP server on cpp-httplib: requests counted per address, bodies capped, browsers
// let in from the origins the operator names.
#include "board/board_http.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "board/board_json.h"
#include "board/board_limits.h"
#include "board/board_routes.h"

namespace glyphcave {

namespace {

// An idle connection holds a worker thread; let it go soon, so fifty clients do not wait.
constexpr time_t KEEP_ALIVE_SECONDS = 2;
constexpr time_t READ_SECONDS = 10;

void send(httplib::Response& response, const BoardAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, "application/json");
}

std::string allowedOrigin(const BoardOptions& options, const httplib::Request& request) {
    if (!request.has_header("Origin")) {
        return "";
    }
    const std::string origin = request.get_header_value("Origin");
    for (const std::string& allowed : options.origins) {
        if (allowed == "*" || allowed == origin) {
            return origin;
        }
    }
    return "";
}

std::string errorWords(int status) {
    switch (status) {
        case 400:
            return "the request is not one this board understands";
        case 404:
            return "there is nothing at this address on the board";
        case 405:
            return "this address does not take that method";
        case 413:
            return "the body is larger than this board takes";
        case 414:
            return "the address is too long";
        case 415:
            return "this board takes bodies as they are, not compressed";
        default:
            return "the board could not answer this request";
    }
}

// Reads a whole body of at most `limit` bytes; false when it is longer or cannot be read.
bool readBody(const httplib::ContentReader& reader, size_t limit, std::string& body) {
    bool fits = true;
    bool read = reader([&](const char* bytes, size_t size) {
        fits = body.size() + size <= limit;
        if (fits) {
            body.append(bytes, size);
        }
        return fits;
    });
    return read && fits;
}

int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int serveBoard(BoardStore& store, const BoardOptions& options) {
    // SIGINT and SIGTERM are taken by one thread of our own, which stops the server; every
    // thread started from here on keeps them blocked.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    RequestCounter counter;
    const int threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(options.bodyLimit);
    server.set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    server.set_keep_alive_max_count(1000);
    server.set_read_timeout(READ_SECONDS);
    server.set_tcp_nodelay(true);
    server.set_write_timeout(READ_SECONDS);
    // The library listens with a queue of 5 connections not yet taken, which fifty players
    // sending at once overflow, and their connections then wait for the kernel's retries or are
    // lost; so its listening socket is taken as it is made and listened on with a longer queue.
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });

    // Before the body is read: the count per address, and no compressed bodies, whose size
    // after inflating the cap would not see.
    server.set_pre_routing_handler([&](const httplib::Request& request,
                                       httplib::Response& response) {
        if (!countRequest(counter, request.remote_addr, secondsNow(), options.ratePerMinute)) {
            response.set_header("Retry-After", std::to_string(60 - secondsNow() % 60));
            send(response, {429, errorJson("too many requests from this address; wait a minute")});
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.has_header("Content-Encoding") &&
            request.get_header_value("Content-Encoding") != "identity") {
            send(response, {415, errorJson(errorWords(415))});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_post_routing_handler(
        [&](const httplib::Request& request, httplib::Response& response) {
            // How the game's page, when served from here, knows its own site is a board.
            response.set_header("Server-Timing", "glyphcave-board");
            const std::string origin = allowedOrigin(options, request);
            if (!origin.empty()) {
                response.set_header("Access-Control-Allow-Origin", origin);
                response.set_header("Vary", "Origin");
            }
        });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            send(response, {response.status, errorJson(errorWords(response.status))});
        }
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            send(response, {500, errorJson(errorWords(500))});
        });

    server.Options("/api/.*", [&](const httplib::Request& request, httplib::Response& response) {
        response.status = 204;
        if (!allowedOrigin(options, request).empty()) {
            response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            response.set_header("Access-Control-Allow-Headers", "Content-Type");
            response.set_header("Access-Control-Max-Age", "86400");
        }
    });
    // Bodies are read here, whatever their type says: the library would cap a form's body at
    // 8 KB, and a map is more.
    server.Post("/api/maps", [&](const httplib::Request&, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        std::string body;
        if (readBody(reader, options.bodyLimit, body)) {
            send(response, answerMapPost(store, body));
        } else {
            send(response, {413, errorJson(errorWords(413))});
        }
    });
    server.Post("/api/runs", [&](const httplib::Request&, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        std::string body;
        if (readBody(reader, options.bodyLimit, body)) {
            send(response, answerRunPost(store, body, options.replayCpuMs));
        } else {
            send(response, {413, errorJson(errorWords(413))});
        }
    });
    server.Get("/api/boards/([^/]*)", [&](const httplib::Request& request,
                                          httplib::Response& response) {
        send(response, answerBoardGet(store, request.matches[1], request.get_param_value("limit"),
                                      request.has_param("limit")));
    });

    if (!options.siteFolder.empty() && !server.set_mount_point("/", options.siteFolder)) {
        std::fprintf(stderr, "glyphcave-board: no page to serve in %s\n",
                     options.siteFolder.c_str());
        return 1;
    }
    int port = options.port;
    bool bound = port == 0 ? (port = server.bind_to_any_port(options.host)) > 0
                           : server.bind_to_port(options.host, port);
    if (!bound) {
        std::fprintf(stderr, "glyphcave-board: cannot listen on %s port %d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    if (::listen(listening, SOMAXCONN) != 0) {
        std::perror("glyphcave-board: the queue of connections stays short");
    }
    std::thread stopper([&server, stopping] {
        int taken = 0;
        sigwait(&stopping, &taken);
        server.stop();
    });
    std::printf("glyphcave-board: listening on http://%s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    server.listen_after_bind();
    // Stopped by a signal, or the listening socket failed: the stopper may still be waiting.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}

}  // namespace glyphcave
