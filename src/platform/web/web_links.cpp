// The browser backend's part in links: the browser's own raw DEFLATE (CompressionStream), the
// clipboard, and the address of the game's page.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/web/packed_length.h"

namespace glyphcave {
namespace {

// clang-format off
// Packs (`pack` 1) or unpacks `size` bytes at `input` through the browser's streams, while the
// game sleeps; unpacking stops once more than `limit` bytes come out. The result waits in the
// module for takeStreamResult; the sleep's value is its length, -2 past the limit, or -1 on a
// failure.
EM_JS(int, runDeflateStream, (int pack, const uint8_t* input, int size, int limit), {
    return Asyncify.handleSleep((wakeUp) => {
        const done = (result, failure) => {
            Module.glyphcave.streamResult = result;
            Module.glyphcave.resume(wakeUp, result ? result.length : failure);
        };
        try {
            const Stream = pack ? CompressionStream : DecompressionStream;
            const stream = new Stream('deflate-raw');
            const writer = stream.writable.getWriter();
            writer.write(HEAPU8.slice(input, input + size)).catch(() => {});
            writer.close().catch(() => {});
            const reader = stream.readable.getReader();
            const parts = [];
            let total = 0;
            const next = () => {
                reader.read().then((step) => {
                    if (step.done) {
                        const whole = new Uint8Array(total);
                        let at = 0;
                        parts.forEach((part) => {
                            whole.set(part, at);
                            at += part.length;
                        });
                        done(whole);
                        return;
                    }
                    parts.push(step.value);
                    total += step.value.length;
                    if (!pack && total > limit) {
                        reader.cancel().catch(() => {});
                        done(null, -2);
                        return;
                    }
                    next();
                }, () => done(null, -1));
            };
            next();
        } catch (error) {
            done(null, -1);
        }
    });
});

EM_JS(void, takeStreamResult, (uint8_t* output), {
    HEAPU8.set(Module.glyphcave.streamResult, output);
    Module.glyphcave.streamResult = null;
});

// The game's page shows the link too, so it can be copied by hand where the browser keeps the
// clipboard to itself; the editor's frame hands it to the game's page for that.
EM_JS(void, putTextOnClipboard, (const char* text), {
    const link = UTF8ToString(text);
    try {
        navigator.clipboard.writeText(link).catch(() => {});
    } catch (error) {
    }
    if (window.parent !== window) {
        const origin = location.protocol === 'file:' ? '*' : location.origin;
        window.parent.postMessage({glyphcaveLink: link}, origin);
    } else if (Module.glyphcave.showLink) {
        Module.glyphcave.showLink(link);
    }
});

// The game's page, also from the editor's frame: the game's address is its parent's, or for a
// page of another origin (opened from a file) its own folder's index.html.
EM_JS(char*, gamePageAddress, (), {
    let address;
    try {
        address = window.parent.location.href;
    } catch (error) {
        const own = location.href.split('#')[0].split('?')[0];
        address = own.substring(0, own.lastIndexOf('/') + 1) + 'index.html';
    }
    address = address.split('#')[0];
    const size = lengthBytesUTF8(address) + 1;
    const text = _malloc(size);
    stringToUTF8(address, text, size);
    return text;
});
// clang-format on

Inflated runStream(bool pack, const std::vector<uint8_t>& input, size_t limit,
                   std::vector<uint8_t>& output) {
    output.clear();
    const int length = runDeflateStream(pack ? 1 : 0, input.data(), static_cast<int>(input.size()),
                                        static_cast<int>(limit));
    const Inflated result = web::packedLengthMeans(pack, length, limit);
    if (result == Inflated::WHOLE) {
        output.resize(static_cast<size_t>(length));
        takeStreamResult(output.data());
    }
    return result;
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
