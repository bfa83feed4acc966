/*
 * Turns PNG bytes into a Bitmap, or into nothing plus a reason. DecodeFile loads the bytes and
 * Decode walks the chunks, joins their image data, unpacks the stored blocks into raw rows, and
 * copies those rows into the bitmap without their filter bytes. The first failed check ends the
 * work and fills `why`, which must not be null; success leaves it untouched.
 */
#pragma once

// A reader for the PNGs the screenshot writer makes (8-bit RGBA, stored deflate blocks,
// filter 0), written apart from the writer and checking every checksum bit by bit, so that a
// fault in the writer's tables cannot hide behind the same fault here.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/TextureBuilder.h"

namespace cw::testpng {

inline std::uint32_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::uint32_t SlowAdler(const std::vector<std::uint8_t>& data) {
  std::uint64_t a = 1, b = 0;
  for (std::uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return static_cast<std::uint32_t>((b << 16) | a);
}

inline std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

inline std::optional<Bitmap> Decode(const std::vector<std::uint8_t>& png, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<Bitmap> {
    *why = reason;
    return std::nullopt;
  };
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin()))
    return fail("no PNG signature");
  std::size_t at = 8;
  int width = 0, height = 0;
  std::vector<std::uint8_t> z;
  bool ended = false;
  // Length, type and CRC take 4 bytes each, so even an empty chunk needs 12. Bytes after IEND are
  // not looked at.
  while (at + 12 <= png.size() && !ended) {
    std::uint32_t length = Be32(&png[at]);
    if (at + 12 + length > png.size()) return fail("chunk runs past the end");
    std::string type(png.begin() + at + 4, png.begin() + at + 8);
    const std::uint8_t* data = &png[at + 8];
    // The CRC covers the type and the data but not the length field, hence the 4 extra bytes.
    if (BitwiseCrc(&png[at + 4], length + 4) != Be32(&png[at + 8 + length]))
      return fail("bad CRC on " + type);
    if (type == "IHDR") {
      if (length != 13) return fail("IHDR length");
      width = static_cast<int>(Be32(data));
      height = static_cast<int>(Be32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) return fail("not 8-bit RGBA");
    } else if (type == "IDAT") {
      // The zlib stream may be split across several IDAT chunks, so it is joined before unpacking.
      z.insert(z.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended) return fail("no IEND");
  if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0f) != 8)
    return fail("bad zlib header");
  std::vector<std::uint8_t> raw;
  std::size_t p = 2;
  for (bool last = false; !last;) {
    if (p + 5 > z.size()) return fail("deflate stream cut short");
    last = z[p] & 1;
    // Besides the two type bits, this wants the five padding bits to be zero.
    if ((z[p] >> 1) != 0) return fail("a block that is not stored");
    // Block lengths are little-endian, unlike the chunk fields. A length of 5 must be paired with
    // 0xfffa.
    std::size_t len = z[p + 1] | (z[p + 2] << 8);
    std::size_t nlen = z[p + 3] | (z[p + 4] << 8);
    if ((len ^ 0xffff) != nlen) return fail("stored block length check");
    p += 5;
    if (p + len > z.size()) return fail("stored block past the end");
    raw.insert(raw.end(), z.begin() + p, z.begin() + p + len);
    p += len;
  }
  if (p + 4 != z.size()) return fail("bytes after the Adler checksum");
  if (Be32(&z[p]) != SlowAdler(raw)) return fail("bad Adler checksum");
  std::size_t row = static_cast<std::size_t>(width) * 4;
  // Each row carries one filter byte before its pixels: a 2 x 3 picture needs (8 + 1) * 3 = 27
  // bytes.
  if (raw.size() != (row + 1) * height) return fail("wrong amount of pixel data");
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    if (raw[y * (row + 1)] != 0) return fail("a row filter other than none");
    std::copy_n(raw.begin() + y * (row + 1) + 1, row, out.pixels.begin() + y * row);
  }
  return out;
}

// A PNG file read whole and decoded; a file that cannot be read decodes as nothing.
inline std::optional<Bitmap> DecodeFile(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *why = "cannot read " + file.string();
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return Decode(bytes, why);
}

}  // namespace cw::testpng
