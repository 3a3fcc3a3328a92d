#include "render/PngWriter.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

#include "engine/AtomicFile.h"

namespace render {

namespace {

void PutU32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 24) & 0xFF));
  out.push_back(static_cast<char>((v >> 16) & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string body(type);
  body.append(data);
  out.append(body);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  PutU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::string PngWriter::Encode(const Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    throw std::invalid_argument("PNG: empty picture");
  }
  const size_t w = static_cast<size_t>(pixels.width), h = static_cast<size_t>(pixels.height);
  const size_t stride = w * 4;
  if (pixels.rgba.size() != stride * h) throw std::invalid_argument("PNG: size mismatch");

  // Each row is stored with filter 0 (none): screenshots of flat shapes compress well
  // enough without the per-row filter search.
  std::string raw;
  raw.reserve((stride + 1) * h);
  for (size_t y = 0; y < h; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(&pixels.rgba[y * stride]), stride);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                6) != Z_OK) {
    throw std::runtime_error("PNG: compression failed");
  }
  packed.resize(packedSize);

  std::string header;
  PutU32(header, static_cast<uint32_t>(w));
  PutU32(header, static_cast<uint32_t>(h));
  header.push_back(8);     // bits per channel
  header.push_back(6);     // colour type: RGBA
  header.append(3, '\0');  // deflate, adaptive filtering, no interlace

  std::string out("\x89PNG\r\n\x1a\n", 8);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

void PngWriter::Write(const std::filesystem::path& path, const Pixels& pixels) {
  engine::AtomicFile::Write(path, Encode(pixels));
  // A screenshot is for anyone to look at, unlike the private files the atomic write is
  // otherwise made for.
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::permissions(path,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  ignored);
}

}  // namespace render
