/*
 * Encodes an RGBA bitmap as a PNG in memory and writes it to disk. EncodePng emits the signature,
 * then the chunks through Chunk, which frames data with its length and Crc32. The pixel rows
 * travel in a zlib stream of stored blocks that ends in their Adler32. WritePng takes an empty
 * result to mean there is no picture.
 */
#include "platform/render/Png.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"

namespace cw {

namespace {

// Built once, on first use. Entry n is the remainder of the single byte n, so Crc32 needs one
// lookup per byte instead of eight bit steps.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// High byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4],
           const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and data but not the
  // length.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  // Inverting on entry and exit lets an earlier result be passed back in as crc to continue over
  // more data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = adler & 0xffff, b = adler >> 16;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
  while (size > 0) {
    std::size_t run = size < 5552 ? size : 5552;
    size -= run;
    while (run--) {
      a += *data++;
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const Bitmap& image) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Too few pixel bytes count as no picture, which keeps the row copies below within the buffer.
  if (image.empty() ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return {};

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(),
                {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  Chunk(out, "IHDR", header);

  // The raw stream: each row behind a filter byte of 0 (none).
  std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row = image.pixels.data() + rowBytes * y;
    raw.insert(raw.end(), row, row + rowBytes);
  }

  std::vector<std::uint8_t> z = {0x78, 0x01};
  constexpr std::size_t kBlock = 65535;  // the most a stored block can hold
  std::size_t offset = 0;
  do {
    // Raw data of 70000 bytes gives a block of 65535 flagged 0, then one of 4465 flagged 1 as the
    // last.
    std::size_t n = raw.size() - offset < kBlock ? raw.size() - offset : kBlock;
    bool last = offset + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Deflate stores the length and its complement low byte first, unlike the PNG fields around
    // it.
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
             raw.begin() + static_cast<std::ptrdiff_t>(offset + n));
    offset += n;
  } while (offset < raw.size());
  PutU32(z, Adler32(raw.data(), raw.size()));
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::string& path, const Bitmap& image) {
  std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Error("Screenshot " + path + ": there is no picture to write");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("Screenshot " + path + ": " + std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered bytes, so it can fail after a full fwrite. It comes before the && so
  // that the file is closed even when the write fell short.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) Log::Error("Screenshot " + path + ": the file could not be written in full");
  return ok;
}

}  // namespace cw
