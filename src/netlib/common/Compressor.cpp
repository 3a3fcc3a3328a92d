#include "netlib/common/Compressor.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "netlib/common/Base64.h"
#include "netlib/common/Utf8.h"

namespace Pallomir::Common {

namespace {

Bytef* In(std::string_view s) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
}

// One stream each way per thread, reset between uses: setting up a deflate stream
// costs more than compressing a small reply, and the hundreds of kilobytes it takes
// would otherwise go back and forth to the kernel on every call. A reset stream
// writes the same bytes as a fresh one.
struct DeflateStream {
  z_stream zs{};
  bool ready = false;
  DeflateStream() { ready = deflateInit(&zs, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~DeflateStream() {
    if (ready) deflateEnd(&zs);
  }
};

struct InflateStream {
  z_stream zs{};
  bool ready = false;
  InflateStream() { ready = inflateInit(&zs) == Z_OK; }
  ~InflateStream() {
    if (ready) inflateEnd(&zs);
  }
};

z_stream& Deflater() {
  thread_local DeflateStream stream;
  if (!stream.ready || deflateReset(&stream.zs) != Z_OK) {
    throw std::runtime_error("Compression could not start");
  }
  return stream.zs;
}

z_stream& Inflater() {
  thread_local InflateStream stream;
  if (!stream.ready || inflateReset(&stream.zs) != Z_OK) {
    throw std::runtime_error("Decompression could not start");
  }
  return stream.zs;
}

constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();

}  // namespace

Bytes Compressor::Deflate(std::string_view bytes) {
  if (bytes.size() > kMaxChunk / 2) throw std::runtime_error("Content too large to compress");
  z_stream& zs = Deflater();
  Bytes out(deflateBound(&zs, static_cast<uLong>(bytes.size())));
  zs.next_in = In(bytes);
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("Compression failed");
  out.resize(zs.total_out);
  return out;
}

std::string Compressor::Inflate(std::string_view bytes, size_t maxBytes) {
  z_stream& zs = Inflater();
  // Output goes into pieces of doubling size joined at the end, so a stream that
  // runs past the cap has cost no more than the cap when it is refused, and one
  // that fits costs twice its size at most.
  std::vector<std::string> pieces;
  size_t before = 0;  // bytes in the pieces
  std::string out(std::min(maxBytes, std::max<size_t>(bytes.size() * 8, 4096)), '\0');
  size_t produced = 0;  // bytes in `out`
  size_t fed = std::min(bytes.size(), kMaxChunk);
  zs.next_in = In(bytes);
  zs.avail_in = static_cast<uInt>(fed);
  for (;;) {
    if (produced == out.size() && before + produced < maxBytes) {
      before += produced;
      size_t next = std::min(maxBytes - before, out.size() * 2);
      pieces.push_back(std::move(out));
      out.assign(next, '\0');
      produced = 0;
    }
    // At the cap a stream must end without one more byte; a one-byte probe tells.
    const bool atCap = produced == out.size();
    unsigned char probe = 0;
    Bytef* begin = atCap ? &probe : reinterpret_cast<Bytef*>(out.data()) + produced;
    zs.next_out = begin;
    zs.avail_out = atCap ? 1 : static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t wrote = static_cast<size_t>(zs.next_out - begin);
    if (atCap && wrote > 0)
      throw std::runtime_error("Compressed data inflates past the size limit");
    produced += wrote;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
      throw std::runtime_error("Compressed data is damaged");
    }
    if (zs.avail_in == 0 && fed < bytes.size()) {
      size_t more = std::min(bytes.size() - fed, kMaxChunk);
      zs.next_in = In(bytes.substr(fed));
      zs.avail_in = static_cast<uInt>(more);
      fed += more;
      continue;
    }
    // Room to write and nothing left to read: the stream stops short.
    if (zs.avail_out > 0) throw std::runtime_error("Compressed data is truncated");
  }
  out.resize(produced);
  if (pieces.empty()) return out;
  std::string whole;
  whole.reserve(before + produced);
  for (auto& piece : pieces) {
    whole += piece;
    std::string().swap(piece);
  }
  whole += out;
  return whole;
}

std::string Compressor::Compress(std::string_view content) {
  return Base64::Encode(Deflate(content));
}

std::string Compressor::DeCompress(std::string_view content, size_t maxBytes) {
  std::string packed;
  try {
    packed = Base64::DecodeText(content);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("Compressed text is not valid Base64");
  }
  return Utf8::Sanitize(Inflate(packed, maxBytes));
}

}  // namespace Pallomir::Common
