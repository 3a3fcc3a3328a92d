#include "netlib/common/Compressor.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "netlib/common/Base64.h"
#include "netlib/common/Utf8.h"

namespace Pallomir::Common {

namespace {

Bytef* In(std::string_view s) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
}

}  // namespace

Bytes Compressor::Deflate(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uLong>::max() / 2) {
    throw std::runtime_error("Content too large to compress");
  }
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  Bytes out(size);
  int rc = compress2(out.data(), &size, In(bytes), static_cast<uLong>(bytes.size()),
                     Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw std::runtime_error("Compression failed");
  out.resize(size);
  return out;
}

std::string Compressor::Inflate(std::string_view bytes, size_t maxBytes) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw std::runtime_error("Decompression could not start");
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&zs};

  std::string out;
  char chunk[16384];
  zs.next_in = In(bytes);
  zs.avail_in = static_cast<uInt>(std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max()));
  size_t fed = zs.avail_in;
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof(chunk);
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t produced = sizeof(chunk) - zs.avail_out;
    if (produced > maxBytes - out.size()) {
      throw std::runtime_error("Compressed data inflates past the size limit");
    }
    out.append(chunk, produced);
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
      throw std::runtime_error("Compressed data is damaged");
    }
    if (zs.avail_in == 0 && fed < bytes.size()) {
      size_t more = std::min<size_t>(bytes.size() - fed, std::numeric_limits<uInt>::max());
      zs.next_in = In(bytes.substr(fed));
      zs.avail_in = static_cast<uInt>(more);
      fed += more;
      continue;
    }
    if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && produced == 0)) {
      throw std::runtime_error("Compressed data is truncated");
    }
  }
  return out;
}

std::string Compressor::Compress(std::string_view content) {
  return Base64::Encode(Deflate(content));
}

std::string Compressor::DeCompress(std::string_view content, size_t maxBytes) {
  Bytes bytes;
  try {
    bytes = Base64::Decode(content);
  } catch (const std::invalid_argument&) {
    throw std::runtime_error("Compressed text is not valid Base64");
  }
  return Utf8::Sanitize(Inflate(AsText(bytes), maxBytes));
}

}  // namespace Pallomir::Common
