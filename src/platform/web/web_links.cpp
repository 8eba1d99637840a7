// The browser backend's part in links: the browser's own raw DEFLATE (CompressionStream), the
// clipboard, and the address of the game's page.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

namespace glyphcave {
namespace {

// What the script answers for a stream that holds more than the limit.
constexpr int TOO_LONG_LENGTH = -2;

// clang-format off
// Packs (`pack` 1) or unpacks `size` bytes at `input` through the browser's streams, while the
// game sleeps; unpacking stops once more than `limit` bytes come out. The result waits in the
// module for takeStreamResult; the sleep's value is its length, -2 past the limit, or -1 on a
// failure.
EM_JS(int, runDeflateStream, (int pack, const uint8_t* input, int size, int limit), {
    return Asyncify.handleSleep(function(wakeUp) {
        var done = function(result, failure) {
            Module.glyphcaveStreamResult = result;
            resumeGame(wakeUp, result ? result.length : failure);
        };
        try {
            var Stream = pack ? CompressionStream : DecompressionStream;
            var stream = new Stream('deflate-raw');
            var writer = stream.writable.getWriter();
            writer.write(HEAPU8.slice(input, input + size)).catch(function() {});
            writer.close().catch(function() {});
            var reader = stream.readable.getReader();
            var parts = [];
            var total = 0;
            var next = function() {
                reader.read().then(function(step) {
                    if (step.done) {
                        var whole = new Uint8Array(total);
                        var at = 0;
                        parts.forEach(function(part) { whole.set(part, at); at += part.length; });
                        done(whole);
                        return;
                    }
                    parts.push(step.value);
                    total += step.value.length;
                    if (!pack && total > limit) {
                        reader.cancel().catch(function() {});
                        done(null, -2);
                        return;
                    }
                    next();
                }, function() { done(null, -1); });
            };
            next();
        } catch (error) {
            done(null, -1);
        }
    });
});

EM_JS(void, takeStreamResult, (uint8_t* output), {
    HEAPU8.set(Module.glyphcaveStreamResult, output);
    Module.glyphcaveStreamResult = null;
});

// The game's page shows the link too, so it can be copied by hand where the browser keeps the
// clipboard to itself; the editor's frame hands it to the game's page for that.
EM_JS(void, putTextOnClipboard, (const char* text), {
    var link = UTF8ToString(text);
    try {
        navigator.clipboard.writeText(link).catch(function() {});
    } catch (error) {
    }
    if (window.parent !== window) {
        var origin = location.protocol === 'file:' ? '*' : location.origin;
        window.parent.postMessage({glyphcaveLink: link}, origin);
    } else if (window.glyphcaveShowLink) {
        window.glyphcaveShowLink(link);
    }
});

// The game's page, also from the editor's frame: the game's address is its parent's, or for a
// page of another origin (opened from a file) its own folder's index.html.
EM_JS(char*, gamePageAddress, (), {
    var address;
    try {
        address = window.parent.location.href;
    } catch (error) {
        var own = location.href.split('#')[0].split('?')[0];
        address = own.substring(0, own.lastIndexOf('/') + 1) + 'index.html';
    }
    address = address.split('#')[0];
    var size = lengthBytesUTF8(address) + 1;
    var text = _malloc(size);
    stringToUTF8(address, text, size);
    return text;
});
// clang-format on

Inflated runStream(bool pack, const std::vector<uint8_t>& input, size_t limit,
                   std::vector<uint8_t>& output) {
    output.clear();
    const int length = runDeflateStream(pack ? 1 : 0, input.data(), static_cast<int>(input.size()),
                                        static_cast<int>(limit));
    if (length == TOO_LONG_LENGTH ||
        (!pack && length >= 0 && static_cast<size_t>(length) > limit)) {
        return Inflated::TOO_LONG;
    }
    if (length < 0) {
        return Inflated::BROKEN;
    }
    output.resize(static_cast<size_t>(length));
    takeStreamResult(output.data());
    return Inflated::WHOLE;
}

}  // namespace

bool deflateBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& packed) {
    return runStream(true, bytes, 0, packed) == Inflated::WHOLE;
}

Inflated inflateBytes(const std::vector<uint8_t>& packed, size_t limit,
                      std::vector<uint8_t>& bytes) {
    return runStream(false, packed, limit, bytes);
}

void putOnClipboard(const std::string& text) {
    putTextOnClipboard(text.c_str());
}

std::string pageAddress() {
    char* address = gamePageAddress();
    std::string text = address;
    std::free(address);
    return text;
}

}  // namespace glyphcave
