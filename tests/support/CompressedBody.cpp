/*
 * Compresses a whole string in one zlib call and throws when zlib reports anything but a complete
 * stream.
 */
#include "CompressedBody.h"

#include <zlib.h>

#include <stdexcept>

std::string CompressedBody(const std::string& data, Compression format)
{
    z_stream stream{};
    // 16 added to the window bits asks zlib for a gzip wrapper instead of its own.
    const int windowBits = format == Compression::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    // deflateBound gives the largest size the output can need, so a single deflate call with
    // Z_FINISH has room to end the stream.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Frees zlib's state before the result is checked, so the throw below does not leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib did not finish the stream");
    return out;
}
